/*
 * Fills a menu bar from one static table of captions and ties each entry to a callback that
 * receives a command string made from them. The captions thus serve as keys: tooltips, the
 * separator and the main window's exit and file-drop commands match the same text, so a caption
 * changed in the table must change there too.
 */
#include "ui/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vorn {

const std::vector<std::pair<QString, std::vector<QString>>>& MenuItems() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<QString, std::vector<QString>>> items = {
        {"File",
         {"Load Full Data", "Save Full Data", "Load Source", "Load Reference", "Import Audio File",
          "Covert Audio MP3 WAV", "Render Preview", "Exit VORN"}},
        {"Database", {"Save Database Directory as textdocument"}},
        {"Snapshot",
         {"Save Spectrum Analyzer as BMP Picture", "Save EQ Suggestion as BMP Picture",
          "Save EQ Final as BMP Picture", "Save EQ Preset as BMP Picture", "Save Multiband as BMP Picture",
          "Save Signals as BMP picture"}},
        {"Print", {"Print Mastering Document", "Print Current Screen", "Save Report as PDF"}},
    };
    return items;
}

namespace {

// What an item does beyond its caption, shown as its tooltip ("" for none).
QString ItemTip(const QString& menu, const QString& item) {
    if (menu == "Snapshot")
        return QStringLiteral("Saves the chart as a BMP or PNG picture: choose the type in the save dialog");
    if (item == "Covert Audio MP3 WAV")
        return QStringLiteral(
            "Convert audio files (MP3, FLAC, Ogg, Opus, AIFF, WAV) to 16-bit 44100 Hz WAV files");
    if (item == "Render Preview")
        return QStringLiteral(
            "Render your mix with the advice (compression, the EQ in use, gain to the reference's loudness, "
            "limiter)");
    if (item == "Save Report as PDF")
        return QStringLiteral("Save the mastering report with its charts as a PDF file");
    return {};
}

}  // namespace

std::vector<MenuCommand> BuildMainMenus(QMenuBar* bar, const std::function<void(const std::string&)>& run,
                                        const std::function<void()>& showAbout) {
    std::vector<MenuCommand> commands;
    for (const auto& [title, items] : MenuItems()) {
        QMenu* menu = bar->addMenu(title);
        menu->setToolTipsVisible(true);
        for (const QString& item : items) {
            if (item == "Exit VORN") menu->addSeparator();
            QAction* action = menu->addAction(item);
            // An item without a tip keeps Qt's default tooltip, which is its caption.
            if (const QString tip = ItemTip(title, item); !tip.isEmpty()) action->setToolTip(tip);
            // "File" and "Load Source" give "File|Load Source".
            const std::string command = (title + "|" + item).toStdString();
            // Captured by copy, because the slot runs long after `run` and `command` have gone out
            // of scope.
            QObject::connect(action, &QAction::triggered, [run, command] { run(command); });
            // The menu owns the action; the list only points to it, so it must not be used after
            // the bar is destroyed.
            commands.push_back({action, command});
        }
    }
    // Sits directly on the bar and stays out of `commands`, so the main window's busy state never
    // disables it.
    QAction* about = bar->addAction(QStringLiteral("About"));
    QObject::connect(about, &QAction::triggered, showAbout);
    return commands;
}

}  // namespace vorn
