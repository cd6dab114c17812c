/*
 * Builds the equalizer preset page: a title line, one chart, a grid of layout buttons, and rows of
 * commands and curve toggles. Every control comes from the view binder under a name, and this code
 * only arranges them and sets captions and colours. The chart alone has a stretch factor in the
 * main column, so it takes the height the other rows leave.
 */
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/chart_widget.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

// The order of the table is the order on screen, so an entry inserted in the middle moves the
// later buttons along. The returned layout has no parent until the caller puts it into a frame.
QLayout* LayoutButtons(ViewBinder& view) {
    const struct {
        const char* name;
        const char* caption;
    } layouts[] = {{"PluginBand16eq", "Standard 15 Band EQ"},
                   {"PluginBand32eq", "Standard 31 band EQ"},
                   {"PluginSamsung15B", "Samsung 15 Band EQ"},
                   {"PluginAlesis24B", "Alesis D224 24 Band EQ"},
                   {"PluginSonicFoundry10BEQ", "Sony 10 Band EQ"},
                   {"PluginSonicFoundry20BEQ", "Sony 20 Band Graphic EQ"},
                   {"PluginBandKeyeq", "Standard Keys "},
                   {"Complugineqbottomend", "Bottom end EQ"},
                   {"ComPluginLowMidsEQ", "Low Mids EQ"},
                   {"ComPluginHighMidsEQ", "High Mids EQ"},
                   {"ComPluginHighsEQ", "Highs EQ"},
                   {"ComPluginFullBandEQ", "Full Band EQ"},
                   {"ComFirium50bandBut1", "Firium Plugin 50 Band EQ Plugin"}};
    auto* grid = new QGridLayout;
    int index = 0;
    for (const auto& layout : layouts) {
        // Seven buttons to a row: index 9 lands in row 1, column 2, and the thirteen entries fill
        // one row of seven and one of six.
        grid->addWidget(view.Button(layout.name, layout.caption), index / 7, index % 7);
        ++index;
    }
    return grid;
}

}  // namespace

EqPresetTab::EqPresetTab(ViewBinder& view) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    // The stretch gives the title the spare width and pushes the second label to the right edge.
    title->addWidget(view.Label("PluginBandsLabel", true, "Graphic Equalizer "), 1);
    title->addWidget(view.Label("PicBDFreqLabel"));
    layout->addLayout(title);
    layout->addWidget(view.Chart("PicBD"), 1);
    layout->addWidget(Frame("Graphic Equalizer Layouts", LayoutButtons(view)));
    auto* user =
        Row({view.Button("ComUserPluginEQ", "Load Default EQ"), view.Button("ComLoadUserEQ", "Load User EQ"),
             view.Button("ComCreateUserEQ", "Create EQ"), view.Button("ComPlugEditEQ", "Edit EQ Band")},
            false);
    auto* bars = Row({view.Toggle("PluginShowMono", "Mono"),
                      view.Toggle("PluginShowStereo", "Left", QColor(255, 128, 128)),
                      view.Toggle("PluginShowStereo1", "Right", QColor(128, 128, 255))},
                     false);
    auto* commands = new QHBoxLayout;
    commands->addWidget(Frame("User EQ", user));
    commands->addWidget(Frame("Show", bars));
    // Keeps both frames at the left instead of letting them spread over the row.
    commands->addStretch(1);
    layout->addLayout(commands);
    layout->addLayout(Row(
        {view.Button("SaveAsBmp1", "Save As BMP Picture File"),
         view.Button("SaveToTextDOc111ad", "Print Mastering Document"),
         view.Button("FiriumSave111a", "Save to 50 Band L+R Elemental Audio Systems Firium Plugin Preset")}));
}

}  // namespace vorn
