/*
 * Draws the player's controls and turns clicks, keys and bar presses into calls on the player
 * inside the playback engine. The constructor opens the output first because its rate sets the
 * engine's, then adds the slots, builds the widgets and starts the timer. The player holds the
 * state: actions change it through `With`, and `Refresh` then copies it back to the widgets, as it
 * also does on each timer tick. `TakeWorkspaceFiles` fills the slots from the workspace and
 * remembers in `taken_` what it gave them, so that the next call touches only slots whose path
 * changed.
 */
#include "ui/transport_bar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

#include "core/workspace.h"
#include "playback/playback_engine.h"
#include "playback/slot_loudness.h"
#include "playback/transport_keys.h"
#include "ui/audio_sink_output.h"

namespace vorn {
namespace {

// The rate the player runs at when there is no output device.
constexpr int kRateWithoutOutput = 48000;

// In slot order: the position of a name here is the index of its slot, its button and its number
// key less one.
const char* const kSlotNames[] = {"Mix", "Preview", "Ref"};

}  // namespace

PositionBar::PositionBar(QWidget* parent) : QWidget(parent) {
    setObjectName("PlayPosition");
    setMinimumWidth(120);
    setCursor(Qt::PointingHandCursor);
}

// Called on every `Refresh`, so unchanged values return early and an idle player causes no
// repainting.
void PositionBar::Show(std::int64_t position, std::int64_t length,
                       std::optional<std::pair<std::int64_t, std::int64_t>> loop) {
    if (position == position_ && length == length_ && loop == loop_) return;
    position_ = position, length_ = length, loop_ = loop;
    update();
}

void PositionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One pixel is left free at the right because `drawRect` draws its outline one pixel beyond
    // the rectangle's width.
    const QRect area = rect().adjusted(0, 3, -1, -4);
    painter.fillRect(area, palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(area);
    // With nothing loaded only the empty frame is drawn; this also keeps the division by `length_`
    // below from meeting zero.
    if (length_ <= 0) return;
    // Maps a frame to a pixel column: in a widget 201 pixels wide the area is 200 wide, so frame
    // 12000 of 48000 lands at 0.25 * 200 = 50.
    const auto x = [&](std::int64_t frame) {
        return area.left() +
               static_cast<int>(static_cast<double>(frame) / static_cast<double>(length_) * area.width());
    };
    if (loop_)
        painter.fillRect(QRect(QPoint(x(loop_->first), area.top()), QPoint(x(loop_->second), area.bottom())),
                         QColor(120, 170, 255, 110));
    // Drawn after the loop and three pixels further in at top and bottom, so the loop's band stays
    // visible above and below the played part.
    painter.fillRect(QRect(QPoint(area.left(), area.top() + 3), QPoint(x(position_), area.bottom() - 3)),
                     palette().highlight());
}

void PositionBar::mousePressEvent(QMouseEvent* event) {
    // A width of 1 would make the divisor below zero. In a bar 301 pixels wide a press at 75 asks
    // for 75 / 300 = 0.25; the clamp catches a press in the fraction of a pixel past 300.
    if (event->button() != Qt::LeftButton || width() <= 1) return;
    Q_EMIT SeekRequested(std::clamp(event->position().x() / (width() - 1), 0.0, 1.0));
}

TransportBar::TransportBar(Workspace& ws, Host& host, QWidget* parent)
    : QWidget(parent), ws_(ws), host_(host) {
    setObjectName("TransportBar");
    auto output = std::make_unique<AudioSinkOutput>();
    // Replaced by the device's own rate when one opens. The engine is made either way, so slots
    // and keys work without a device too.
    int rate = kRateWithoutOutput;
    if (output->Open(outputProblem_)) {
        rate = output->Rate();
        output_ = std::move(output);
    }
    engine_ = std::make_unique<PlaybackEngine>(rate, rate * kFillBufferMs / 1000);
    // A device that opens but does not start is dropped, while the engine keeps the rate it was
    // made with.
    if (output_ && !output_->Start(*engine_, kSinkBufferMs, outputProblem_)) output_.reset();
    std::string ignored;
    // Must come before `BuildWidgets`, which adds one entry to the level list for each service;
    // `ChooseLevels` finds the service again by that entry's position.
    services_ = LoadPlayServices(ignored);
    // The kind is chosen by comparing pointers, not texts. That works because `name` is read from
    // the same array it is compared with; a name from elsewhere would need a text comparison.
    engine_->With([](Player& player) {
        for (const char* name : kSlotNames)
            player.AddSlot(name == kSlotNames[1]   ? SlotKind::kPreview
                           : name == kSlotNames[2] ? SlotKind::kReference
                                                   : SlotKind::kMix,
                           name, "");
        // Slots for the members of a reference set, filled when one is loaded.
        for (int member = 1; member <= kMemberSlots; ++member)
            player.AddSlot(SlotKind::kReference, "Ref " + std::to_string(member), "");
    });
    BuildWidgets();
    timer_ = new QTimer(this);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &TransportBar::Refresh);
    timer_->start();
    Refresh();
    // Installed last, since a key that arrives here uses the engine and, through `Refresh`, every
    // widget. It sits on the application because a key goes first to the focused widget, not to
    // this bar.
    qApp->installEventFilter(this);
}

TransportBar::~TransportBar() {
    // The sink stops pulling before the engine it pulls from goes.
    output_.reset();
}

// The controls listen to `clicked` and `activated`, which Qt emits for user actions only, so
// `Refresh` can set checks and entries without starting an action. None of them takes the focus,
// so a click leaves the keyboard where it was.
void TransportBar::BuildWidgets() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    play_ = new QPushButton("Play");
    play_->setObjectName("PlayPause");
    play_->setFocusPolicy(Qt::NoFocus);
    // Takes the same path as the space key, so the button also looks for a missing file before
    // playing.
    connect(play_, &QPushButton::clicked, this, [this] { HandleKey(Qt::Key_Space); });
    layout->addWidget(play_);
    for (int slot = 0; slot < kFirstMember; ++slot) {
        auto* button = new QPushButton;
        button->setObjectName(QString("PlaySlot%1").arg(slot + 1));
        // A click flips the button by itself, even the one of the current slot; the `Refresh` in
        // `ChooseSlot` sets it back to what the player says.
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, slot] { ChooseSlot(slot); });
        slotButtons_.push_back(button);
        layout->addWidget(button);
    }
    // The members of a reference set share one chooser, so that nine of them keep the bar as wide as it
    // was.
    members_ = new QComboBox;
    members_->setObjectName("PlaySetMember");
    members_->setFocusPolicy(Qt::NoFocus);
    members_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    members_->setMinimumContentsLength(14);
    members_->setToolTip("The members of the loaded reference set (keys 4 to 9)");
    members_->setVisible(false);
    // The slot number comes from the entry's data, not its position, because empty member slots
    // have no entry.
    connect(members_, &QComboBox::activated, this,
            [this](int index) { ChooseSlot(members_->itemData(index).toInt()); });
    layout->addWidget(members_);
    time_ = new QLabel;
    time_->setObjectName("PlayTime");
    layout->addWidget(time_);
    bar_ = new PositionBar;
    connect(bar_, &PositionBar::SeekRequested, this, [this](double fraction) {
        engine_->With([&](Player& player) {
            player.Seek(static_cast<std::int64_t>(fraction * static_cast<double>(player.Length())));
        });
        Refresh();
    });
    layout->addWidget(bar_, 1);
    sync_ = new QCheckBox("Sync");
    sync_->setObjectName("PlaySync");
    sync_->setFocusPolicy(Qt::NoFocus);
    // The box has already flipped when this runs; the player's own switch decides, and `Refresh`
    // sets the box to it.
    connect(sync_, &QCheckBox::clicked, this, [this] { HandleKey(Qt::Key_S); });
    layout->addWidget(sync_);
    levels_ = new QComboBox;
    levels_->setObjectName("PlayAs");
    levels_->setFocusPolicy(Qt::NoFocus);
    levels_->addItem("Matched");
    levels_->addItem("As is");
    for (const PlayService& service : services_)
        levels_->addItem("Play as " + QString::fromStdString(service.name));
    connect(levels_, &QComboBox::activated, this, &TransportBar::ChooseLevels);
    layout->addWidget(levels_);
    state_ = new QLabel;
    state_->setObjectName("PlayState");
    // A long error (a path that cannot be read) is cut in the bar and whole in its tooltip: it never
    // widens the window.
    const int stateWidth = state_->fontMetrics().horizontalAdvance("No output device") + 8;
    state_->setMinimumWidth(stateWidth);
    state_->setMaximumWidth(2 * stateWidth);
    layout->addWidget(state_);
}

// Entries 0 and 1 are the fixed modes and the services follow, so index 3 picks `services_[1]`.
void TransportBar::ChooseLevels(int index) {
    engine_->With([&](Player& player) {
        if (index == 0) player.SetGainMode(GainMode::kMatched);
        if (index == 1) player.SetGainMode(GainMode::kAsIs);
        if (index >= 2 && index - 2 < static_cast<int>(services_.size()))
            player.SetGainMode(GainMode::kService, services_[static_cast<std::size_t>(index - 2)]);
    });
    Refresh();
}

void TransportBar::TakeWorkspaceFiles() {
    WorkspaceSlots now = SlotsOfWorkspace(ws_);
    // Fills one slot if its path changed. Measuring reads the file and is done only when no
    // integrated loudness is known; it happens before `With`, so the player is not held meanwhile.
    // An empty path clears the slot and its level.
    const auto fill = [&](int slot, const std::string& path, const std::string& before,
                          const SlotLevel& known) {
        if (path == before) return;
        SlotLevel level = known;
        std::string error;
        if (!path.empty() && !level.integrated) MeasureSlotLevel(path, level, error);
        engine_->With([&](Player& player) {
            player.SetSlotFile(slot, path);
            player.SetSlotLevel(slot, path.empty() ? SlotLevel{} : level);
        });
    };
    fill(kMix, now.mix, taken_.mix, now.mixLevel);
    // The rendered preview is measured from its file: no analyzer file carries its loudness.
    fill(kPreview, now.preview, taken_.preview, {});
    fill(kReference, now.reference, taken_.reference, now.referenceLevel);
    // The members have no loudness block of their own here: each is measured from its file.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMemberSlots); ++i) {
        // Past the end of a set the path is "". When a set of five gives way to one of three, the
        // fourth and fifth slots therefore change from a path to "" and are emptied.
        const auto member = [&](const WorkspaceSlots& slots) {
            return i < slots.referenceMembers.size() ? slots.referenceMembers[i] : std::string();
        };
        fill(kFirstMember + static_cast<int>(i), member(now), member(taken_), {});
    }
    // Only after all the fills, which compare against the old value.
    taken_ = now;
    Refresh();
}

// Acts only for a mix or reference whose name is known but whose slot has no file. The preview and
// the set members have no name here and return at once.
void TransportBar::LocateMissing(int slot) {
    const std::string& name = slot == kMix         ? taken_.mixName
                              : slot == kReference ? taken_.referenceName
                                                   : std::string();
    const bool empty = engine_->With(
        [&](Player& player) { return player.Slots()[static_cast<std::size_t>(slot)].path.empty(); });
    if (!empty || name.empty()) return;
    LocateAudioFile(ws_, host_, name);
    // Forgetting what was taken makes every path that is not empty count as changed, so those
    // slots are all filled anew.
    taken_ = {};
    TakeWorkspaceFiles();
}

void TransportBar::ChooseSlot(int slot) {
    if (slot >= 0 && slot < 3) LocateMissing(slot);
    engine_->With([&](Player& player) { PressTransportKey(player, TransportKey::kSlot, slot); });
    Refresh();
}

// Returns whether the key belongs to the player; the event filter passes this on, and false lets
// the key go its normal way. Digits count from slot 0: key 5 gives slot 4, and it is used up even
// if that slot is empty.
bool TransportBar::HandleKey(int key) {
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        ChooseSlot(key - Qt::Key_1);
        return true;
    }
    std::optional<TransportKey> action;
    if (key == Qt::Key_Space) action = TransportKey::kPlayPause;
    if (key == Qt::Key_Left) action = TransportKey::kBack;
    if (key == Qt::Key_Right) action = TransportKey::kForward;
    if (key == Qt::Key_L) action = TransportKey::kLoop;
    if (key == Qt::Key_S) action = TransportKey::kSync;
    if (!action) return false;
    if (*action == TransportKey::kPlayPause) {
        // The current slot is negative when none is chosen; play then looks for the mix.
        const int current = engine_->With([](Player& player) { return player.Current(); });
        LocateMissing(current < 0 ? kMix : current);
    }
    engine_->With([&](Player& player) { PressTransportKey(player, *action); });
    Refresh();
    return true;
}

bool TransportBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // Qt offers an ignored key to each parent in turn, and the filter sees every offer. Only the
    // focused widget or the window itself counts, and keys in other windows, such as dialogs, are
    // left alone.
    if (widget->window() != window() || (widget != focus && widget != window())) return false;
    const auto* combo = qobject_cast<QComboBox*>(focus);
    // Where text can be typed, letters, digits, space and arrows belong to the text. A list that
    // is not editable does not hold them back.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
        qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        (combo && combo->isEditable()))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+S or Shift+1 pass through, while digits on the keypad count like the others.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    return HandleKey(key->key());
}

double TransportBar::PositionSeconds() {
    // Frames over rate, in floating point: 72000 frames at 48000 give 1.5 seconds.
    return engine_->With(
        [](Player& player) { return static_cast<double>(player.Position()) / player.OutputRate(); });
}

// The number shown is the key to press, one more than the index. The gain follows only when the
// slot has a file.
QString TransportBar::SlotText(const Player& player, int slot) {
    const PlaySlot& s = player.Slots()[static_cast<std::size_t>(slot)];
    QString text = QString("%1 %2").arg(slot + 1).arg(QString::fromStdString(s.name));
    if (!s.path.empty()) text += "  " + QString::fromStdString(GainText(s.gainDb));
    return text;
}

void TransportBar::ShowSetMembers(const Player& player) {
    QStringList texts;
    std::vector<int> slots;
    for (int slot = kFirstMember; slot < static_cast<int>(player.Slots().size()); ++slot)
        if (!player.Slots()[static_cast<std::size_t>(slot)].path.empty()) {
            texts << SlotText(player, slot);
            slots.push_back(slot);
        }
    QStringList shown;
    for (int i = 0; i < members_->count(); ++i) shown << members_->itemText(i);
    // The list is rebuilt only when a text differs; clearing it on every tick would disturb a user
    // who has it open. With only slots 3 and 5 filled, entries 0 and 1 carry 3 and 5 as data.
    if (shown != texts) {
        const QSignalBlocker quiet(members_);
        members_->clear();
        for (int i = 0; i < texts.size(); ++i) {
            const PlaySlot& s = player.Slots()[static_cast<std::size_t>(slots[static_cast<std::size_t>(i)])];
            members_->addItem(texts[i], slots[static_cast<std::size_t>(i)]);
            members_->setItemData(i, QString::fromStdString(s.error.empty() ? s.path : s.error),
                                  Qt::ToolTipRole);
        }
    }
    // This is -1 while the current slot is not a member, and the list then keeps its last entry.
    const int current = members_->findData(player.Current());
    if (current >= 0 && members_->currentIndex() != current) members_->setCurrentIndex(current);
    // Asks about visibility relative to the bar, because `isVisible` would be false for as long as
    // the bar itself is hidden.
    if (members_->isVisibleTo(this) != !texts.isEmpty()) members_->setVisible(!texts.isEmpty());
}

void TransportBar::Refresh() {
    std::optional<double> played;
    // All values are read in one visit to the player, so position, length and slots belong
    // together. `SlotText` and `ShowSetMembers` take that player and must not call `With`
    // themselves.
    engine_->With([&](Player& player) {
        played = player.PlayedShare();
        play_->setText(player.Playing() ? "Pause" : "Play");
        for (std::size_t i = 0; i < slotButtons_.size(); ++i) {
            const PlaySlot& slot = player.Slots()[i];
            const QString text = SlotText(player, static_cast<int>(i));
            if (slotButtons_[i]->text() != text) slotButtons_[i]->setText(text);
            slotButtons_[i]->setChecked(player.Current() == static_cast<int>(i));
            slotButtons_[i]->setToolTip(QString::fromStdString(slot.error.empty() ? slot.path : slot.error));
        }
        ShowSetMembers(player);
        const QString time =
            QString::fromStdString(PositionText(player.Position(), player.OutputRate()) + " / " +
                                   PositionText(player.Length(), player.OutputRate()));
        if (time_->text() != time) time_->setText(time);
        bar_->Show(player.Position(), player.Length(), player.Loop());
        sync_->setChecked(player.Sync());
        // A problem with the output hides the player's own error.
        const std::string state = !outputProblem_.empty() ? "No output device" : player.Error();
        if (state_->text().toStdString() != state) {
            state_->setText(QString::fromStdString(state));
            state_->setToolTip(QString::fromStdString(outputProblem_.empty() ? state : outputProblem_));
        }
    });
    // Called after `With` has returned, so a listener may ask for `PositionSeconds` without
    // entering `With` from inside it.
    if (playedShareListener_) playedShareListener_(played);
}

}  // namespace vorn
