// The window on a real X server (Xvfb) whose connection is killed from outside, as xkill does: Qt ends
// the program from inside its event loop, and the settings the close box writes are written all the same.
// Outside CI the test skips when Xvfb, xwininfo or xkill is missing; in CI (CI=true) that is a failure.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(DisplayLoss, AKilledXConnectionStillWritesTheSettings) {
    if (!Installed("Xvfb") || !Installed("xwininfo") || !Installed("xkill")) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "Xvfb, xwininfo and xkill are needed (scripts/install-deps.sh)";
        GTEST_SKIP() << "needs Xvfb, xwininfo and xkill";
    }
    TempFolder folder;
    // The script prints the program's exit status, or "running" when it outlived the kill by 10 s.
    const std::string script = R"sh(
        Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$W/display" >/dev/null 2>&1 &
        x=$!
        for i in $(seq 1 100); do [ -s "$W/display" ] && break; sleep 0.1; done
        export DISPLAY=":$(head -1 "$W/display")"
        env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb PULSE_SERVER=unix:/nonexistent/vorn-display-test \
            "$VORN" --home "$W/home" >/dev/null 2>"$W/err.txt" &
        v=$!
        wid=""
        for i in $(seq 1 200); do
            wid=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "VORN Ostrevanic V1\.00.*/\1/p' | head -n 1)
            [ -n "$wid" ] && break
            sleep 0.1
        done
        sleep 1
        [ -n "$wid" ] && xkill -id "$wid" >/dev/null 2>&1
        for i in $(seq 1 100); do kill -0 $v 2>/dev/null || break; sleep 0.1; done
        if kill -0 $v 2>/dev/null; then echo running; kill -9 $v; else wait $v; echo $?; fi
        kill $x 2>/dev/null; wait $x 2>/dev/null
        exit 0
    )sh";
    folder.Write("run.sh", script);
    const std::string command = "W=" + folder.Path() + " VORN=" + std::string(VORN_BINARY) + " bash " +
                                folder.File("run.sh") + " >" + folder.File("status.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(folder.Read("status.txt"), "1\n") << folder.Read("err.txt");
    EXPECT_EQ(folder.Read("home/VORN.ini").rfind("VORN INI FILE 1.1\r\n", 0), 0u) << folder.Read("err.txt");
}

}  // namespace
}  // namespace vorn
