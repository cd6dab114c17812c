#pragma once
// The main window `MAIN`: the tab control `SSTab1` with its eleven tabs, the status line `Progress1`,
// the progress bar `ProgressBar1`, the menus and the one-second timer `Timer1`. A thin view: every user
// action runs a command of the core by name, and the view then shows the core's state again.

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "core/command_map.h"
#include "ui/main_menus.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace vorn {

struct Workspace;
class Host;
class QtHost;
class QueuedAnswerHost;
class ViewBinder;
class TransportBar;
class WindowGoneFilter;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `hostOverride` replaces the window's own host (tests script the dialogs with it).
    explicit MainWindow(Workspace& ws, Host* hostOverride = nullptr);
    ~MainWindow() override;

    // Start-up of the program (what the window does when it loads), then the first view of the state.
    void StartUp();
    // Runs a command of the core by name, with every command disabled until it ends; then shows the
    // state. Unknown names and calls while a command runs do nothing. Returns whether it ran.
    bool RunCommand(const std::string& name);
    // One tick of the one-second timer.
    void Tick();
    // Draws the charts again for the sizes their widgets took (shortly after a resize or a tab switch,
    // or at the next tick while a command runs).
    void RedrawResizedCharts();
    // File > "Exit VORN": ends at once without writing the settings file.
    void ExitWithoutSaving();
    // The Cancel button beside the progress bar, and Escape: asks the work under way to stop when it can
    // be stopped (a render); does nothing otherwise.
    void CancelWork();

    // Opens dropped files (or files named on the command line): audio files are imported, an analyzer
    // file is loaded as source or reference (the user is asked which), a full data file, user EQ file or
    // multiband preset is loaded; other files are refused with a message.
    void OpenDroppedFiles(const QStringList& paths);

    QTabWidget* Tabs() const { return tabs_; }
    Host& host() { return *host_; }
    ViewBinder& view() { return *view_; }
    bool Busy() const { return busy_; }
    TransportBar& Transport() { return *transport_; }
    // Writes the settings as the close box would, once the display is gone (nothing is shown): unless they
    // were written already, or the window is ending by "Exit VORN", or it never started.
    void SaveSettingsWithoutDisplay();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildTabs();
    void BuildStatusArea();
    void ShowState(bool withData);
    void ShowProgress();
    // Errors raised since the user's last action are shown in the status line until the next one.
    void TakeNewErrors();
    void SetBusy(bool busy);
    void RunWithQueuedFile(const std::string& command, const QString& path);
    // Whether a close request can be carried out now: start-up has run, no command, tick or dialog is
    // under way.
    bool CanCloseNow() const;
    // Closes the window when a close was requested while it could not close.
    void CloseIfRequested();

    Workspace& ws_;
    CommandMap commands_;
    std::unique_ptr<QtHost> ownHost_;
    std::unique_ptr<QueuedAnswerHost> queuedHost_;
    Host* host_;
    std::unique_ptr<ViewBinder> view_;
    QTabWidget* tabs_ = nullptr;
    QLabel* status_ = nullptr;
    TransportBar* transport_ = nullptr;  // the player's bar, on every tab
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Closes the window as the close box would when its native window is destroyed from outside.
    std::unique_ptr<WindowGoneFilter> goneFilter_;
    QTimer* timer_ = nullptr;
    QTimer* closeRetry_ = nullptr;  // tries a deferred close again until it is carried out
    QTimer* resizeTimer_ = nullptr;
    std::vector<MenuCommand> menuCommands_;
    size_t errorsSeen_ = 0;  // errors of ws.run.errorsRaised the status line has dealt with
    QString statusError_;    // the error the status line shows, "" for none
    bool busy_ = false;
    bool started_ = false;
    bool inTick_ = false;
    bool chartsResized_ = false;
    bool closeRequested_ = false;
    bool exitWithoutSaving_ = false;
    bool settingsSaved_ = false;
};

}  // namespace vorn
