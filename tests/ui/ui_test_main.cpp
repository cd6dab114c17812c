// The window tests need one application object for the whole run (offscreen platform by default).
//
// They never reach a sound server: what they play would sound into the recording of the sound-server test
// running beside them (and into a desktop's speakers when run by hand).
//
// The run ends as the program does (EndAfterAudioOutput): the windows open the audio output, and its
// library's own teardown at exit can abort the process after every test has passed. Under
// AddressSanitizer the leak check that exit would run is run first, once the application is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ui/audio_sink_output.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VORN_LEAK_CHECK 1
#endif
#endif

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/vorn-window-tests", 1);
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
#ifdef VORN_LEAK_CHECK
    if (__lsan_do_recoverable_leak_check() != 0) status = 1;
#endif
    vorn::EndAfterAudioOutput(status);
}
