#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "charts/play_mark.h"
#include "charts/refresh_charts.h"
#include "core/startup.h"
#include "core/startup_steps.h"
#include "core/timer_tick.h"
#include "core/workspace.h"
#include "ui/app_icon.h"
#include "ui/chart_widget.h"
#include "ui/display_loss.h"
#include "ui/qt_host.h"
#include "ui/queued_answer_host.h"
#include "ui/tab_pages.h"
#include "ui/transport_bar.h"
#include "ui/view_binder.h"
#include "ui/window_gone_filter.h"

namespace vorn {
namespace {

constexpr const char* kExitCommand = "File|Exit VORN";

template <typename Tab>
void AddTab(QTabWidget* tabs, ViewBinder& view, const char* caption) {
    auto* tab = new Tab(view);
    tab->setObjectName(caption);
    tabs->addTab(tab, caption);
}

}  // namespace

MainWindow::MainWindow(Workspace& ws, Host* hostOverride) : ws_(ws), commands_(BuildCommandMap()) {
    setObjectName("MAIN");
    setWindowTitle("VORN Ostrevan");
    setWindowIcon(AppIcon());
    setAcceptDrops(true);
    ownHost_ = std::make_unique<QtHost>(this, [this] { ShowProgress(); });
    queuedHost_ = std::make_unique<QueuedAnswerHost>(hostOverride ? *hostOverride : *ownHost_);
    host_ = queuedHost_.get();
    // A question shows over a window that already shows what the command changed so far.
    queuedHost_->SetBeforeQuestion([this] {
        if (view_) view_->Refresh(true);
        ShowProgress();
    });
    ViewBinder::Callbacks callbacks;
    callbacks.runCommand = [this](const std::string& name) { RunCommand(name); };
    callbacks.chartResized = [this] {
        chartsResized_ = true;
        if (resizeTimer_) resizeTimer_->start();
    };
    callbacks.readoutChanged = [this] { view_->Refresh(false); };
    callbacks.refused = [this] {
        // The refusal is the user's latest action: its error replaces the one shown.
        TakeNewErrors();
        ShowProgress();
    };
    view_ = std::make_unique<ViewBinder>(ws_, commands_, callbacks);
    BuildTabs();
    BuildStatusArea();
    menuCommands_ = BuildMainMenus(
        menuBar(), [this](const std::string& name) { RunCommand(name); },
        [this] { tabs_->setCurrentIndex(tabs_->count() - 1); });
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &MainWindow::Tick);
    // A close requested during work is carried out when the work ends; this timer makes sure of it
    // whatever path the work ends by.
    closeRetry_ = new QTimer(this);
    closeRetry_->setInterval(50);
    connect(closeRetry_, &QTimer::timeout, this, &MainWindow::CloseIfRequested);
    // A window dragged to a new size sends many resizes: the charts are drawn once it rests.
    resizeTimer_ = new QTimer(this);
    resizeTimer_->setSingleShot(true);
    resizeTimer_->setInterval(120);
    connect(resizeTimer_, &QTimer::timeout, this, &MainWindow::RedrawResizedCharts);
    // A window destroyed from outside ends the program as a close would, once the events under way are
    // handled.
    goneFilter_ = std::make_unique<WindowGoneFilter>(this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    });
    goneFilter_->Install();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &MainWindow::CancelWork);
    resize(1020, 760);
}

MainWindow::~MainWindow() {
    // The widgets outlive the binder and the command map; a text box that loses the focus while the
    // window is taken down must not reach them.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->blockSignals(true);
}

void MainWindow::BuildTabs() {
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    ViewBinder& view = *view_;
    AddTab<QuickStartTab>(tabs_, view, kTabCaptions[0]);
    AddTab<DatabaseTab>(tabs_, view, kTabCaptions[1]);
    AddTab<DbInfoTab>(tabs_, view, kTabCaptions[2]);
    AddTab<SpectrumTab>(tabs_, view, kTabCaptions[3]);
    AddTab<EqSuggestionTab>(tabs_, view, kTabCaptions[4]);
    AddTab<EqPresetTab>(tabs_, view, kTabCaptions[5]);
    AddTab<MultibandTab>(tabs_, view, kTabCaptions[6]);
    AddTab<SignalsTab>(tabs_, view, kTabCaptions[7]);
    AddTab<ProcessTab>(tabs_, view, kTabCaptions[8]);
    AddTab<OptionsTab>(tabs_, view, kTabCaptions[9]);
    AddTab<AboutTab>(tabs_, view, kTabCaptions[10]);
}

void MainWindow::BuildStatusArea() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(tabs_, 1);
    transport_ = new TransportBar(ws_, *host_);
    layout->addWidget(transport_);
    // The Signals chart marks where the player is in the file.
    auto* signalsChart = tabs_->findChild<ChartWidget*>("PicSig");
    transport_->SetPlayedShareListener([this, signalsChart](std::optional<double> share) {
        if (!signalsChart) return;
        std::vector<DrawOp> marks;
        if (share) marks.push_back(PlayMarkOp(ws_.ui.CanvasOf("PicSig"), *share));
        signalsChart->SetOverlay(std::move(marks));
    });
    status_ = new QLabel;
    status_->setObjectName("Progress1");
    status_->setTextFormat(Qt::PlainText);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    progress_ = new QProgressBar;
    progress_->setObjectName("ProgressBar1");
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(14);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName("CancelWork");
    cancel_->setToolTip(QStringLiteral("Stops the render under way (Esc)"));
    cancel_->setEnabled(false);
    cancel_->setFocusPolicy(Qt::NoFocus);
    connect(cancel_, &QPushButton::clicked, this, &MainWindow::CancelWork);
    cancel_->setMaximumHeight(status_->sizeHint().height());
    // The status line, the progress bar and Cancel share one row, so the tabs keep their height under the
    // player's bar.
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 3);
    statusRow->addWidget(progress_, 1);
    statusRow->addWidget(cancel_);
    layout->addLayout(statusRow);
    setCentralWidget(central);
}

void MainWindow::StartUp() {
    SetBusy(true);
    vorn::StartUp(ws_, *host_);
    if (ws_.eq.drawnLayout.empty()) ws_.eq.drawnLayout = BandLayoutSignature(ws_);
    SetBusy(false);
    TakeNewErrors();
    started_ = true;
    ShowState(true);
    timer_->start();
    CloseIfRequested();
}

void MainWindow::TakeNewErrors() {
    const std::vector<std::string>& raised = ws_.run.errorsRaised;
    if (raised.size() <= errorsSeen_) return;
    errorsSeen_ = raised.size();
    statusError_ = "Error: " + QString::fromStdString(raised.back()).simplified();
}

void MainWindow::ShowProgress() {
    const QString status =
        statusError_.isEmpty() ? QString::fromStdString(ws_.ui.Text("Progress1")) : statusError_;
    if (status_->text() != status) {
        status_->setText(status);
        status_->setToolTip(statusError_);
        status_->setStyleSheet(statusError_.isEmpty() ? QString()
                                                      : QStringLiteral("QLabel { color: #b00000; }"));
    }
    const bool cancellable = ws_.run.cancellable && !ws_.run.cancelRequested;
    if (cancel_->isEnabled() != cancellable) cancel_->setEnabled(cancellable);
    const int value = static_cast<int>(ws_.run.progress * 10 + 0.5);
    if (progress_->value() != value) progress_->setValue(value);
    const std::string& caption = ws_.ui.Text("MAIN");
    const QString title = caption.empty() ? QStringLiteral("VORN Ostrevan") : QString::fromStdString(caption);
    if (windowTitle() != title) setWindowTitle(title);
}

void MainWindow::ShowState(bool withData) {
    view_->Refresh(withData);
    if (withData) transport_->TakeWorkspaceFiles();
    for (const MenuCommand& item : menuCommands_)
        item.action->setEnabled(!busy_ && (item.command == kExitCommand || commands_.Has(item.command)));
    ShowProgress();
}

void MainWindow::SetBusy(bool busy) {
    busy_ = busy;
    view_->SetBusy(busy);
    for (const MenuCommand& item : menuCommands_)
        item.action->setEnabled(!busy && (item.command == kExitCommand || commands_.Has(item.command)));
}

bool MainWindow::RunCommand(const std::string& name) {
    if (busy_) return false;
    if (name == kExitCommand) {
        ExitWithoutSaving();
        return true;
    }
    if (!commands_.Has(name)) return false;
    // A new action: the error of the last one leaves the status line.
    statusError_.clear();
    errorsSeen_ = ws_.run.errorsRaised.size();
    SetBusy(true);
    commands_.Run(name, ws_, *host_);
    SetBusy(false);
    TakeNewErrors();
    ShowState(true);
    // A command that changed the band layout without drawing it: the charts are drawn again now.
    if (BandLayoutSignature(ws_) != ws_.eq.drawnLayout) {
        ws_.run.refreshPending = true;
        Tick();
    }
    CloseIfRequested();
    return true;
}

void MainWindow::Tick() {
    if (inTick_) return;
    inTick_ = true;
    if (chartsResized_ && !busy_) {
        chartsResized_ = false;
        ws_.run.refreshPending = true;
    }
    const bool refreshes = ws_.run.refreshPending && !busy_;
    const bool wasBusy = busy_;
    if (refreshes) SetBusy(true);
    if (!ws_.run.refreshPending || refreshes) TimerTick(ws_, *host_);
    if (refreshes) SetBusy(wasBusy);
    // Errors of the timer's own work; a command's errors are shown when it ends.
    if (!busy_) TakeNewErrors();
    ShowState(refreshes || !busy_);
    inTick_ = false;
    CloseIfRequested();
}

void MainWindow::RedrawResizedCharts() {
    // Before start-up and after the close only the tick's own refresh draws.
    if (!chartsResized_ || busy_ || inTick_ || !timer_->isActive()) return;
    chartsResized_ = false;
    SetBusy(true);
    RefreshCharts(ws_, *host_);
    SetBusy(false);
    ShowState(true);
    CloseIfRequested();
}

void MainWindow::ExitWithoutSaving() {
    exitWithoutSaving_ = true;
    close();
}

void MainWindow::CancelWork() {
    if (!ws_.run.cancellable) return;
    ws_.run.cancelRequested = true;
    cancel_->setEnabled(false);
}

bool MainWindow::CanCloseNow() const {
    return started_ && !busy_ && !inTick_ && QApplication::activeModalWidget() == nullptr;
}

void MainWindow::CloseIfRequested() {
    if (!closeRequested_ || !CanCloseNow()) return;
    closeRetry_->stop();
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!CanCloseNow()) {
        // A render under way stops: the window closes as soon as it has removed what it wrote.
        CancelWork();
        closeRequested_ = true;
        closeRetry_->start();
        event->ignore();
        return;
    }
    closeRequested_ = false;
    closeRetry_->stop();
    timer_->stop();
    // Nothing starts while the settings are written: the window is going.
    SetBusy(true);
    if (!exitWithoutSaving_) SaveSettings(ws_, *host_);
    settingsSaved_ = true;
    event->accept();
}

void MainWindow::SaveSettingsWithoutDisplay() {
    if (!started_ || exitWithoutSaving_ || settingsSaved_) return;
    DisplaylessHost quiet(*host_);
    SaveSettings(ws_, quiet);
    settingsSaved_ = true;
}

}  // namespace vorn
