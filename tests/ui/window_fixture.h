#pragma once
// A main window on a fresh program folder with a scripted host, started as the program starts it.

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <memory>
#include <string>

#include "core/program_folders.h"
#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace vorn::testing {

struct WindowRun {
    explicit WindowRun(const std::string& home) {
        ws.folders = ResolveProgramFolders(home);
        CreateProgramFolders(ws.folders, nullptr);
        window = std::make_unique<MainWindow>(ws, &host);
        window->StartUp();
    }
    template <typename Widget>
    Widget* Find(const std::string& name) const {
        return window->findChild<Widget*>(QString::fromStdString(name));
    }
    // Clicks a button or toggle of the window as the user does.
    void Click(const std::string& name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }

    Workspace ws;
    FakeHost host;
    std::unique_ptr<MainWindow> window;
};

// Brings the tab captioned `caption` to the front (nothing else: callers wait or tick as they need).
inline void SelectTab(WindowRun& run, const QString& caption) {
    QTabWidget* tabs = run.window->Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
}

}  // namespace vorn::testing
