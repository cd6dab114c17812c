#include "ui/run_window.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace vorn {

int RunWindow(const std::optional<std::string>&) {
    int argc = 1;
    char name[] = "vorn";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("VORN Ostrevan");
    window.setCentralWidget(new QLabel("VORN Ostrevan"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}

}  // namespace vorn
