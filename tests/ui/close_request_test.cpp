#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/program_folders.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "test_audio.h"
#include "ui/display_loss.h"
#include "ui/main_window.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;

// A host that asks the window to close (as the close box does) when the work yields for the n-th time.
class ClosingHost : public testing::FakeHost {
  public:
    MainWindow* window = nullptr;
    int closeAt = -1;
    void Yield() override {
        FakeHost::Yield();
        if (yields == closeAt && window) window->close();
    }
};

// Start-up, an import through the window's command, and a tick that draws the charts again; the work
// stops early once the window has closed. Returns the number of yields.
int StartImportAndTick(ClosingHost& host, MainWindow& window, const TempFolder& audio, Workspace& ws) {
    window.StartUp();
    if (window.isVisible()) {
        host.AnswerDialog(audio.File("tone.wav"));
        host.AnswerDialog(ws.folders.sources + "tone.vrn");
        window.RunCommand("File|Import Audio File");
    }
    if (window.isVisible()) {
        ws.run.refreshPending = true;
        window.Tick();
    }
    return host.yields;
}

// Waits up to two seconds for the window to close itself.
bool ClosesSoon(MainWindow& window) {
    QElapsedTimer clock;
    clock.start();
    while (window.isVisible() && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !window.isVisible();
}

// A close requested at any moment of the start-up, of a command or of a tick closes the window once that
// work has ended, and the settings file is written.
TEST(CloseRequest, ClosesAndSavesTheSettingsWhateverWorkItCameDuring) {
    TempFolder audio;
    testing::WriteWav(audio, "tone.wav", 0.2, 0.2, 0.1);
    int total = 0;
    {
        TempFolder home;
        Workspace ws;
        ws.folders = ResolveProgramFolders(home.Path());
        CreateProgramFolders(ws.folders, nullptr);
        ClosingHost host;
        MainWindow window(ws, &host);
        window.show();
        total = StartImportAndTick(host, window, audio, ws);
    }
    ASSERT_GT(total, 20);
    const int step = std::max(1, total / 40);
    for (int at = 1; at <= total; at += step) {
        TempFolder home;
        Workspace ws;
        ws.folders = ResolveProgramFolders(home.Path());
        CreateProgramFolders(ws.folders, nullptr);
        ClosingHost host;
        MainWindow window(ws, &host);
        host.window = &window;
        host.closeAt = at;
        window.show();
        StartImportAndTick(host, window, audio, ws);
        EXPECT_TRUE(ClosesSoon(window)) << "close requested at yield " << at << " of " << total;
        EXPECT_EQ(home.Read("VORN.ini").rfind("VORN INI FILE 1.1\r\n", 0), 0u) << "yield " << at;
    }
}

// The X server's 32-byte DestroyNotify for `window` (event and window fields alike), as Qt's xcb platform
// hands it to the native event filters.
std::array<std::uint8_t, 32> DestroyNotify(std::uint32_t window) {
    std::array<std::uint8_t, 32> event{};
    event[0] = 17;
    std::memcpy(&event[4], &window, 4);
    std::memcpy(&event[8], &window, 4);
    return event;
}

bool PassToNativeFilters(std::array<std::uint8_t, 32>& event) {
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(),
                                                                   &result);
}

// A native window destroyed from outside (no close message: the window is simply gone) ends the window as
// the close box does, with the settings written; the destruction of another window changes nothing.
TEST(CloseRequest, DestroyedNativeWindowClosesAndSaves) {
    TempFolder home;
    Workspace ws;
    ws.folders = ResolveProgramFolders(home.Path());
    CreateProgramFolders(ws.folders, nullptr);
    testing::FakeHost host;
    MainWindow window(ws, &host);
    window.show();
    window.StartUp();
    const auto native = static_cast<std::uint32_t>(window.winId());
    ASSERT_NE(native, 0u);
    auto other = DestroyNotify(native + 1);
    PassToNativeFilters(other);
    QApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    ASSERT_TRUE(home.Read("VORN.ini").empty());
    auto gone = DestroyNotify(native);
    PassToNativeFilters(gone);
    EXPECT_TRUE(ClosesSoon(window));
    EXPECT_EQ(home.Read("VORN.ini").rfind("VORN INI FILE 1.1\r\n", 0), 0u);
}

// Qt ends a program whose display broke with exit(1) from inside its event loop: while the window's guard is
// armed, that exit writes what the guard saves, once, and ends the process at once; once the guard is gone
// an exit saves nothing.
TEST(CloseRequestDeathTest, AnExitWhileTheWindowIsOpenSavesOnce) {
    TempFolder folder;
    EXPECT_EXIT(
        {
            const SaveOnExit guard(
                [&folder] { folder.Write("saved.txt", folder.Read("saved.txt") + "saved"); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(folder.Read("saved.txt"), "saved");
    EXPECT_EXIT(
        {
            {
                const SaveOnExit guard([&folder] { folder.Write("late.txt", "saved"); });
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder.Read("late.txt"), "");
}

// Once the display is gone the window writes its settings without showing anything, and only once: not
// again after the close box wrote them, and not at all after "Exit VORN".
TEST(CloseRequest, SettingsWithoutDisplayAreWrittenOnceAndNotAfterExitVorn) {
    for (const bool exitVorn : {false, true}) {
        TempFolder home;
        testing::WindowRun run(home.Path());
        MainWindow& window = *run.window;
        if (exitVorn) {
            window.RunCommand("File|Exit VORN");
            window.SaveSettingsWithoutDisplay();
            EXPECT_EQ(home.Read("VORN.ini"), "") << "after Exit VORN";
            continue;
        }
        window.SaveSettingsWithoutDisplay();
        EXPECT_EQ(home.Read("VORN.ini").rfind("VORN INI FILE 1.1\r\n", 0), 0u);
        std::filesystem::remove(home.File("VORN.ini"));
        window.SaveSettingsWithoutDisplay();
        EXPECT_EQ(home.Read("VORN.ini"), "") << "written twice";
    }
}

}  // namespace
}  // namespace vorn
