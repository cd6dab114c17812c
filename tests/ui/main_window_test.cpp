/*
 * Exercises the main window from the outside: tabs, captions, menus, toggles, metadata boxes,
 * grids, the settings file and the lock on commands during an operation. Most tests build a window
 * over a temporary home folder, act on it through clicks, commands or emitted edit signals, and
 * then compare the workspace state with what the widgets show. Changes made directly to the
 * workspace reach the widgets on Tick(), so tests that alter a grid or wait for the timer call it
 * before looking.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "core/command_map.h"
#include "ui/grid_model.h"
#include "ui/main_menus.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

// The order matters beyond looks: the About menu test relies on "About" being at index 10, the
// last of the eleven.
TEST(MainWindow, ShowsTheElevenTabsInOrder) {
    TempFolder home;
    WindowRun run(home.Path());
    QTabWidget* tabs = run.window->Tabs();
    ASSERT_EQ(tabs->count(), 11);
    const char* captions[] = {"Quick Start", "Database", "DB Info", "Spectrum", "EQ Suggestion", "EQ Preset",
                              "Multiband",   "Signals",  "Process", "Options",  "About"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(tabs->tabText(i).toStdString(), captions[i]);
    EXPECT_EQ(run.window->objectName(), "MAIN");
}

TEST(MainWindow, ControlsShowTheirCaptions) {
    TempFolder home;
    WindowRun run(home.Path());
    // Texts are compared exactly, so the trailing space in "Load Source " counts. Looking the
    // controls up as QAbstractButton lets push buttons and check boxes share one table.
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"Command1aaa1234556", "Load Source "},
                   {"Command1eefrde", "Load Reference"},
                   {"Command1aaaddded", "Import Audio "},
                   {"LoadVornFullDataFile1a2ad", "Load Full Data"},
                   {"Decodemp3", "Decode MP3"},
                   {"BatchStart", "Start Batch"},
                   {"ComRenderSpect", "Render Again"},
                   {"PluginBand16eq", "Standard 15 Band EQ"},
                   {"ComFirium50bandBut1", "Firium Plugin 50 Band EQ Plugin"},
                   {"SaveToTextDOc111ad", "Print Mastering Document"},
                   {"ComSaveMultiband", "Save"},
                   {"ComDefpathOption1", "Default to Program Path"},
                   {"ChunksFast2", "Average "},
                   {"EQDSPpref", "Scale Max 100 dB (Default)"},
                   {"AutoDiviation1", "Adjust Deviation Reference RMS"}};
    for (const auto& button : buttons) {
        auto* widget = run.Find<QAbstractButton>(button.name);
        ASSERT_NE(widget, nullptr) << button.name;
        EXPECT_EQ(widget->text().toStdString(), button.caption) << button.name;
    }
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"Chart1Label", "Source not Loaded"},
                  {"Chart2Label", "Reference not Loaded"},
                  {"Chart7label", "EQ Final not Loaded"},
                  {"Chart9Label", "EQ Multiband not Loaded"},
                  {"Label11", "Version : 1.0"},
                  {"VORNsettingsloaded", "Loaded."},
                  {"PicDSPfreqlabel", "None"}};
    for (const auto& label : labels) {
        auto* widget = run.Find<QLabel>(label.name);
        ASSERT_NE(widget, nullptr) << label.name;
        EXPECT_EQ(widget->text().toStdString(), label.text) << label.name;
    }
    EXPECT_EQ(run.Find<QLineEdit>("NewArtistName1")->text(), "None");
    EXPECT_EQ(run.Find<QLineEdit>("txtBO")->text(), "4097");
}

TEST(MainWindow, MenusHoldEveryItem) {
    TempFolder home;
    WindowRun run(home.Path());
    QStringList titles;
    for (QAction* action : run.window->menuBar()->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"File", "Database", "Snapshot", "Print", "About"}));
    // The expected items come from MenuItems(), so an item in that table must appear in its menu
    // under the same text and in the same order. Separators are skipped in the comparison.
    for (const auto& [title, items] : MenuItems()) {
        // Stays null when no menu bar entry has this title; the ASSERT then ends the test before
        // the pointer is used.
        QMenu* menu = nullptr;
        for (QAction* action : run.window->menuBar()->actions())
            if (action->text() == title) menu = action->menu();
        ASSERT_NE(menu, nullptr) << title.toStdString();
        QStringList shown;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) shown << action->text();
        QStringList expected;
        for (const QString& item : items) expected << item;
        EXPECT_EQ(shown, expected) << title.toStdString();
    }
}

TEST(MainWindow, AboutMenuOnlySelectsTheAboutTab) {
    TempFolder home;
    WindowRun run(home.Path());
    // Taken as a copy, so the comparison at the end is with the entry as it stood before the menu
    // was triggered. front() needs a log that already holds an entry after start-up.
    const std::string log = run.ws.run.programLog.front();
    for (QAction* action : run.window->menuBar()->actions())
        if (action->text() == "About") action->trigger();
    EXPECT_EQ(run.window->Tabs()->currentIndex(), 10);
    EXPECT_EQ(run.ws.run.programLog.front(), log);
}

TEST(MainWindow, AToggleClickReachesTheCoreAndTheViewFollows) {
    TempFolder home;
    WindowRun run(home.Path());
    run.Click("ChunksFast4");
    EXPECT_EQ(run.ws.ui.Value("ChunksFast4"), 1);
    EXPECT_EQ(run.ws.ui.Value("ChunksFast3"), 0);
    EXPECT_EQ(run.ws.settings.chunkBaseStep, 1);
    EXPECT_FALSE(run.Find<QCheckBox>("ChunksFast3")->isChecked());
    // Clicking the checked toggle turns it off; the timer checks it again within a tick.
    run.Click("ChunksFast4");
    // Has to be checked before Tick(), which sets the box back from the core's value.
    EXPECT_FALSE(run.Find<QCheckBox>("ChunksFast4")->isChecked());
    run.window->Tick();
    EXPECT_TRUE(run.Find<QCheckBox>("ChunksFast4")->isChecked());
}

TEST(MainWindow, CaptionComesFromTheTimer) {
    TempFolder home;
    WindowRun run(home.Path());
    run.window->Tick();
    // The date and time are part of the exact text, so the match holds only with the fixture's
    // fixed clock.
    EXPECT_EQ(run.window->windowTitle().toStdString(),
              "VORN Ostrevanic V1.00" + std::string(150, ' ') + "Date :  12-11-2026   Time : 18:46:05");
}

TEST(MainWindow, CloseBoxWritesTheSettingsAndExitDoesNot) {
    {
        // Each half has its own home folder and window, so the settings written by the first
        // cannot reach the second.
        TempFolder home;
        WindowRun run(home.Path());
        run.Click("ChunksFast4");
        run.window->close();
        // Four settings lines in a row, with the 1 in the fourth place after ChunksFast4 was
        // clicked.
        EXPECT_NE(home.Read("VORN.ini").find(" 0 \r\n 0 \r\n 0 \r\n 1 \r\n"), std::string::npos);
    }
    {
        TempFolder home;
        // Its flags begin 0, 0, 1, 0, which differs from the 0, 0, 0, 1 that saving after the
        // click gives above.
        const std::string old =
            "VORN INI FILE 1.1\r\n/\r\n/old/\r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n";
        // Written before the window is built, so the file is already there at start-up.
        home.Write("VORN.ini", old);
        WindowRun run(home.Path());
        // Changes a setting first; otherwise a save on exit could write the same values back and
        // go unnoticed.
        run.Click("ChunksFast4");
        EXPECT_TRUE(run.window->RunCommand("File|Exit VORN"));
        EXPECT_FALSE(run.window->isVisible());
        EXPECT_EQ(home.Read("VORN.ini"), old);
    }
}

TEST(MainWindow, MetadataBoxesKeepCommasAndLeadingQuotesOut) {
    TempFolder home;
    WindowRun run(home.Path());
    auto* box = run.Find<QLineEdit>("NewArtistName1");
    box->setText("\"Ann, Bob");
    // setText() does not emit textEdited, which Qt keeps for typing, so the signal is sent by
    // hand.
    Q_EMIT box->textEdited(box->text());
    // The leading quote is dropped and the comma becomes a semicolon: "Ann, Bob with its opening
    // quote turns into Ann; Bob, in the workspace and in the box alike.
    EXPECT_EQ(run.ws.ui.Text("NewArtistName1"), "Ann; Bob");
    EXPECT_EQ(box->text(), "Ann; Bob");
    auto* offset = run.Find<QLineEdit>("txtBO");
    offset->setText("4,5");
    Q_EMIT offset->textEdited(offset->text());
    EXPECT_EQ(run.ws.ui.Text("txtBO"), "4,5") << "only the metadata boxes are cleaned";
}

TEST(MainWindow, GridsShowTheCoreTextsAlignmentAndColours) {
    TempFolder home;
    WindowRun run(home.Path());
    Grid& grid = run.ws.ui.GridOf("MSFlexGrid6");
    grid.Resize(3, 2);
    grid.SetText(0, 1, "Band");
    grid.SetText(2, 1, "-3.5");
    grid.At(2, 1).align = CellAlign::kCenter;
    grid.At(2, 1).foreColor = MakeRgb(255, 0, 0);
    grid.SetColWidth(1, 1500);
    run.window->Tick();
    auto* view = run.Find<GridWidget>("MSFlexGrid6");
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // The model counts the heading row too, so grid row 0 is model row 0 and the indexes below
    // match those of the grid.
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->index(0, 1).data().toString(), "Band");
    EXPECT_EQ(model->index(2, 1).data().toString(), "-3.5");
    EXPECT_EQ(model->index(2, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(model->index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // Grid widths are in units of 15 to a pixel: 1500 / 15 = 100. The short texts in this column
    // need less than that, so the set width stands.
    EXPECT_EQ(view->columnWidth(1), 100);
}

// A host that checks, while a command shows its dialog, that the window's commands are disabled.
class ObservingHost : public testing::FakeHost {
  public:
    std::function<void()> onDialog;
    FileDialogResult ShowFileDialog(const FileDialogRequest& request) override {
        // Runs before the answer is handed back, while the command that asked is still in
        // progress.
        if (onDialog) onDialog();
        return FakeHost::ShowFileDialog(request);
    }
};

TEST(MainWindow, CommandsAreDisabledWhileAnOperationRuns) {
    TempFolder home;
    // Set up by hand because the window needs an ObservingHost. The workspace and host are
    // declared before the window, so they are destroyed after it, and the folders are created
    // before StartUp().
    Workspace ws;
    ws.folders = ResolveProgramFolders(home.Path());
    CreateProgramFolders(ws.folders, nullptr);
    ObservingHost host;
    MainWindow window(ws, &host);
    window.StartUp();
    const std::string command = "File|Load Source";
    bool sawDisabled = false;
    host.onDialog = [&] {
        auto* button = window.findChild<QPushButton*>("Command1eefrde");
        // True only if the button was found, is disabled and the window reports itself busy, all
        // at the moment the dialog is shown.
        sawDisabled = button && !button->isEnabled() && window.Busy();
        EXPECT_FALSE(window.RunCommand("Command1eefrde_Click")) << "a second operation must not start";
    };
    // Queues a cancelled dialog, so the load ends without a file; RunCommand still returns true,
    // as the command was accepted.
    host.CancelDialog();
    EXPECT_TRUE(window.RunCommand(command));
    // Also proves that the dialog was reached, since the flag stays false if the callback never
    // runs.
    EXPECT_TRUE(sawDisabled);
    // The lock must be lifted after a cancelled operation too, or the window would stay unusable.
    EXPECT_TRUE(window.findChild<QPushButton*>("Command1eefrde")->isEnabled());
}

}  // namespace
}  // namespace vorn
