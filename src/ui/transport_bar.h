#pragma once
// The player's bar along the bottom of the main window, on every tab: Play/Pause, one button per slot
// with its gain, the position and length, a position bar that shows the loop and takes clicks to seek,
// Sync, the level choice (matched, as is, or as a service plays it) and a line for the output's state
// ("No output device" when there is none; everything else keeps working). The keys of the player reach it
// through the window (HandleKey). A view: the player in the core holds every state.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playback/play_services.h"
#include "playback/player.h"
#include "playback/slot_files.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vorn {

struct Workspace;
class Host;
class PlaybackEngine;
class AudioSinkOutput;

// The position and the loop, drawn as a bar; a click seeks to where it lands.
class PositionBar : public QWidget {
    Q_OBJECT
  public:
    explicit PositionBar(QWidget* parent = nullptr);
    // `length` 0: nothing to show.
    void Show(std::int64_t position, std::int64_t length,
              std::optional<std::pair<std::int64_t, std::int64_t>> loop);
    QSize sizeHint() const override { return {200, 16}; }

  Q_SIGNALS:
    void SeekRequested(double fraction);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::int64_t position_ = 0, length_ = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> loop_;
};

class TransportBar : public QWidget {
    Q_OBJECT
  public:
    // The slots: 1 the mix, 2 the preview, 3 the reference (a button each), then the members of a loaded
    // reference set ("Ref 1" ...), chosen in one list shown only while a set is loaded.
    static constexpr int kMix = 0, kPreview = 1, kReference = 2, kFirstMember = 3;
    static constexpr int kMemberSlots = Player::kMaxSlots - kFirstMember;

    TransportBar(Workspace& ws, Host& host, QWidget* parent = nullptr);
    ~TransportBar() override;

    // Takes the loaded source and reference and the rendered preview into the slots when they changed.
    void TakeWorkspaceFiles();
    // A key of the player (Qt::Key_Space, Key_1 .. Key_9, Key_Left, Key_Right, Key_L, Key_S). False for
    // any other key.
    bool HandleKey(int key);
    // The player's position in seconds on the current timeline, what the Signals chart marks.
    double PositionSeconds();
    PlaybackEngine& Engine() { return *engine_; }
    bool HasOutput() const { return output_ != nullptr; }
    // Called on every refresh of the bar with the share of the current slot played (Player::PlayedShare).
    void SetPlayedShareListener(std::function<void(std::optional<double>)> listener) {
        playedShareListener_ = std::move(listener);
    }

  protected:
    // The player's keys anywhere in the window, except while a text box or spin box has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildWidgets();
    void Refresh();
    // "4 Ref 1  -3.2 dB": the slot's key, name and gain (the gain once it has a file).
    static QString SlotText(const Player& player, int slot);
    void ShowSetMembers(const Player& player);
    void ChooseSlot(int slot);
    void ChooseLevels(int index);
    // Files that were not found are asked for when their slot is chosen.
    void LocateMissing(int slot);

    Workspace& ws_;
    Host& host_;
    std::unique_ptr<AudioSinkOutput> output_;
    std::unique_ptr<PlaybackEngine> engine_;
    std::vector<PlayService> services_;
    WorkspaceSlots taken_;
    QPushButton* play_ = nullptr;
    std::vector<QPushButton*> slotButtons_;
    QComboBox* members_ = nullptr;  // the members of a reference set, each by its slot
    QLabel* time_ = nullptr;
    PositionBar* bar_ = nullptr;
    QCheckBox* sync_ = nullptr;
    QComboBox* levels_ = nullptr;
    QLabel* state_ = nullptr;
    QTimer* timer_ = nullptr;
    std::string outputProblem_;
    std::function<void(std::optional<double>)> playedShareListener_;
};

}  // namespace vorn
