// Pictures and PDF reports on the command line: the window's painters on Qt's offscreen platform.
#include "cli/cli_host.h"

#ifdef VORN_HAS_UI
#include <QGuiApplication>

#include "ui/canvas_painter.h"
#include "ui/report_painter.h"
#include "ui/runtime_folder.h"
#endif

namespace vorn {

#ifdef VORN_HAS_UI
// A graphical application for rendering only, made when the process has none.
struct CliHost::OffscreenGui {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // members here. They are declared before app, which makes them ready when it is built and
    // still there when it is destroyed. argc counts the three texts, not the closing null.
    int argc = 3;
    char name[5] = "vorn";
    char option[10] = "-platform";
    char platform[10] = "offscreen";
    char* argv[4] = {name, option, platform, nullptr};
    QGuiApplication app{argc, argv};
};

void CliHost::EnsureGui() {
    // An application made elsewhere is used as it is, since Qt allows just one at a time; a second
    // call finds it set.
    if (qGuiApp != nullptr || gui_) return;
    PrepareRuntimeFolder();
    gui_ = std::make_shared<OffscreenGui>();
}

bool CliHost::SaveCanvasPicture(const Canvas& canvas, const std::string& path, PictureFormat format,
                                std::string* error) {
    // The painter needs an application, so it is made before the painting starts.
    EnsureGui();
    return WriteCanvasPictureFile(canvas, path, format, error);
}

bool CliHost::SaveReportAsPdf(const MasteringReport& report, const std::string& path, std::string* error) {
    EnsureGui();
    return WriteReportPdfFile(report, path, error);
}
#else
struct CliHost::OffscreenGui {};

void CliHost::EnsureGui() {}

bool CliHost::SaveCanvasPicture(const Canvas&, const std::string&, PictureFormat, std::string* error) {
    if (error) *error = "This build has no picture support.";
    return false;
}

bool CliHost::SaveReportAsPdf(const MasteringReport&, const std::string&, std::string* error) {
    if (error) *error = "This build of vorn has no PDF support (it was built without the Qt window).";
    return false;
}
#endif

}  // namespace vorn
