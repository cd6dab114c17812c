// Pictures on the command line: the window's canvas painter on Qt's offscreen platform.
#include "cli/cli_host.h"

#ifdef VORN_HAS_UI
#include <QGuiApplication>

#include "ui/canvas_painter.h"
#endif

namespace vorn {

#ifdef VORN_HAS_UI
// A graphical application for rendering only, made when the process has none.
struct CliHost::OffscreenGui {
    int argc = 3;
    char name[5] = "vorn";
    char option[10] = "-platform";
    char platform[10] = "offscreen";
    char* argv[4] = {name, option, platform, nullptr};
    QGuiApplication app{argc, argv};
};

bool CliHost::SaveCanvasAsBmp(const Canvas& canvas, const std::string& path, std::string* error) {
    if (qGuiApp == nullptr && !gui_) gui_ = std::make_shared<OffscreenGui>();
    return WriteCanvasBmpFile(canvas, path, error);
}
#else
struct CliHost::OffscreenGui {};

bool CliHost::SaveCanvasAsBmp(const Canvas&, const std::string&, std::string* error) {
    if (error) *error = "This build has no picture support.";
    return false;
}
#endif

}  // namespace vorn
