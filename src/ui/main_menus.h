#pragma once
// The menu bar of the main window: "File", "Database", "Snapshot", "Print" and "About". Each item runs
// the command "Menu|Item caption"; "About" only selects the About tab.

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;

namespace vorn {

struct MenuCommand {
    QAction* action;
    std::string command;
};

// The menus and their items in order: {"File", {"Load Full Data", ...}}, ...
const std::vector<std::pair<QString, std::vector<QString>>>& MenuItems();

// Builds the menus into `bar`. `run` gets the command name of a chosen item; `showAbout` selects the
// About tab. Returns every item with its command name (the "About" item excluded).
std::vector<MenuCommand> BuildMainMenus(QMenuBar* bar, const std::function<void(const std::string&)>& run,
                                        const std::function<void()>& showAbout);

}  // namespace vorn
