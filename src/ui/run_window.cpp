#include "ui/run_window.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "analysis/spectrum_patterns.h"
#include "core/program_folders.h"
#include "core/workspace.h"
#include "ui/app_icon.h"
#include "ui/audio_sink_output.h"
#include "ui/display_loss.h"
#include "ui/main_window.h"
#include "ui/runtime_folder.h"

namespace vorn {
namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether the window has somewhere to open: a platform chosen that needs no display server (offscreen,
// a frame buffer, VNC), or an X or Wayland display for the default ones.
bool DisplayAvailable() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string platforms = chosen ? chosen : "";
    bool needsDisplayServer = platforms.empty();
    std::string::size_type start = 0;
    while (start <= platforms.size() && !platforms.empty()) {
        const std::string::size_type end = std::min(platforms.find(';', start), platforms.size());
        const std::string platform = platforms.substr(start, end - start);
        if (platform.rfind("xcb", 0) == 0 || platform.rfind("wayland", 0) == 0)
            needsDisplayServer = true;
        else if (!platform.empty())
            return true;
        start = end + 1;
    }
    return !needsDisplayServer || EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

// The window's whole life; its status once it is closed and the settings are written.
int ShowWindow(const std::optional<std::string>& home, const std::vector<std::string>& files) {
    PrepareRuntimeFolder();
    int argc = 1;
    char name[] = "vorn";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName("VORN");
    QApplication::setDesktopFileName("vorn");
    QApplication::setWindowIcon(AppIcon());

    // The sign patterns of the spectrum analysis are made while the window starts, not on the first import.
    const SpectrumPatternsAhead patterns;
    auto ws = std::make_unique<Workspace>();
    ws->folders = ResolveProgramFolders(home);
    std::string error;
    if (!CreateProgramFolders(ws->folders, &error)) {
        QMessageBox::critical(nullptr, QStringLiteral("VORN"), QString::fromStdString(error));
        return 1;
    }
    MainWindow window(*ws);
    window.show();
    window.StartUp();
    // A display that breaks ends the program from inside Qt: the settings are written all the same.
    const SaveOnExit settingsOnExit([&window] { window.SaveSettingsWithoutDisplay(); });
    if (!files.empty()) {
        QStringList paths;
        for (const std::string& file : files) paths << QString::fromStdString(file);
        QMetaObject::invokeMethod(
            &window, [&window, paths] { window.OpenDroppedFiles(paths); }, Qt::QueuedConnection);
    }
    return app.exec();
}

}  // namespace

int RunWindow(const std::optional<std::string>& home, const std::vector<std::string>& files) {
    if (!DisplayAvailable()) {
        std::cerr
            << "vorn: no display to open the window on; `vorn --help` lists the commands that need none\n";
        return 1;
    }
    // The transport bar opened the audio output: what its library leaves at exit is not run.
    EndAfterAudioOutput(ShowWindow(home, files));
}

}  // namespace vorn
