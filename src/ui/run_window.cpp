#include "ui/run_window.h"

#include <QApplication>
#include <QMessageBox>

#include "analysis/spectrum_patterns.h"
#include "core/program_folders.h"
#include "core/workspace.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"

namespace vorn {

int RunWindow(const std::optional<std::string>& home, const std::vector<std::string>& files) {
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
    if (!files.empty()) {
        QStringList paths;
        for (const std::string& file : files) paths << QString::fromStdString(file);
        QMetaObject::invokeMethod(
            &window, [&window, paths] { window.OpenDroppedFiles(paths); }, Qt::QueuedConnection);
    }
    return app.exec();
}

}  // namespace vorn
