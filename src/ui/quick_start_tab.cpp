/*
 * Builds the page that leads through the program's first steps: a text on top, a grid with a
 * button and a line of help for each command, and a label row at the foot. The buttons and labels
 * come from the binder, which is given a control name for each button and for the foot label; the
 * page only arranges them.
 */
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {

QuickStartTab::QuickStartTab(ViewBinder& view) {
    auto* steps = new QGridLayout;
    // `name` is what the binder ties the button to a control by, while `caption` and `help` are
    // text for the user.
    const struct {
        const char* name;
        const char* caption;
        const char* help;
    } commands[] = {
        {"Command1aaaddded", "Import Audio ",
         "Analyse an audio file (WAV, FLAC, MP3, Ogg, Opus, AIFF) into an analyzer file of the database."},
        {"Command1aaa1234556", "Load Source ", "Load the analyzer file of your mix as the SOURCE."},
        {"Command1eefrde", "Load Reference", "Load the analyzer file of a mastered track as the REFERENCE."},
        {"LoadVornFullDataFile1a2ad", "Load Full Data", "Load a whole comparison saved before."},
        {"SaveVORNfullData2axcd", "Save Full Data", "Save the whole comparison."},
        {"Decodemp3", "Decode MP3", "Decode an MP3 file to a WAV file with LAME."},
        {"RenderPreview", "Render Preview",
         "Hear the advice: your mix with the compression advice, the EQ chosen (the Match EQ unless "
         "\"final\"), "
         "the reference's loudness and a true-peak limiter."},
    };
    int row = 0;
    for (const auto& command : commands) {
        QPushButton* button = view.Button(command.name, command.caption);
        button->setMinimumWidth(180);
        steps->addWidget(button, row, 0);
        steps->addWidget(view.Caption(command.help), row, 1);
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        view.Caption(QStringLiteral("Import an audio file, load one analyzer file as source and one as "
                                    "reference, then read the advice on "
                                    "the EQ Suggestion, EQ Preset, Multiband, Signals and Process tabs.")));
    layout->addLayout(steps);
    // The stretch takes the spare height, so the grid stays under the text and the label row sits
    // at the bottom edge.
    layout->addStretch(1);
    layout->addLayout(Row({view.Label("Label11")}));
}

}  // namespace vorn
