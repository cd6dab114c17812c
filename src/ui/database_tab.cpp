/*
 * Builds the database page out of controls that the view binder hands out by name; the tab itself
 * stores no pointers and connects no signals. Folders, commands and metadata stand side by side at
 * the top, with the listing grid and the album grid below. The helpers return parts without a
 * parent, which the constructor must add to its layouts so that Qt takes ownership.
 */
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/grid_model.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

QWidget* MetadataBoxes(ViewBinder& view) {
    auto* form = new QFormLayout;
    const struct {
        const char* name;
        const char* caption;
    } boxes[] = {{"NewFileName1", "File Name"}, {"NewArtistName1", "Artist"}, {"NewAlbumName1", "Album"},
                 {"NewSongName1", "Song"},      {"NewStyleName1", "Style"},   {"NewDateName1", "Date"},
                 {"VRNtext1", "Info"}};
    for (const auto& box : boxes) form->addRow(view.Caption(box.caption), view.TextBox(box.name, true));
    form->addRow(view.Caption("Version"), view.Label("VORNver"));
    auto* panel = new QWidget;
    // Installing the layout also makes the panel the parent of the boxes and captions added to the
    // form above.
    panel->setLayout(form);
    return panel;
}

QLayout* ListingCommands(ViewBinder& view) {
    auto* commands = new QVBoxLayout;
    commands->addLayout(
        Row({view.Button("loadin1", "Load Source"), view.Button("loadin2", "Load Reference")}));
    commands->addLayout(
        Row({view.Button("BatchUp", "Up"), view.Button("BtachDown", "Down"), view.Button("Command5", "Mark"),
             view.Button("MarkAll1", "Mark All"), view.Button("ComClearmark", "Clear")}));
    commands->addLayout(
        Row({view.Button("BatchStart", "Start Batch"), view.Caption("Passes"), view.Label("PassLabel")}));
    commands->addLayout(Row({view.Button("SaveBatchPreset1a1", "Save Batch Preset"),
                             view.Button("LoadUserWavBatch11a1", "Load Batch Preset")}));
    // The box and the two buttons after it are fetched ahead of their row because they still need
    // a width limit or a tooltip.
    QLineEdit* weight = view.TextBox("AverageWeight1");
    weight->setMaximumWidth(60);
    weight->setToolTip(
        "The selected analyzer file's weight in the average batch (a number above 0; 1 counts "
        "the file once)");
    QPushButton* setWeight = view.Button("SetWeight1", "Set Weight");
    setWeight->setToolTip("Give the selected analyzer file the weight in the box for the next average batch");
    QPushButton* album = view.Button("AlbumTable1", "Album Table");
    album->setToolTip("Compare the loudness of the marked analyzer files in a table below the listing");
    commands->addLayout(Row({view.Caption("Weight"), weight, setWeight, album}));
    commands->addWidget(view.Label("WeightsLabel"));
    return commands;
}

}  // namespace

DatabaseTab::DatabaseTab(ViewBinder& view) {
    auto* modes = Row({view.Toggle("AudioCheck", "Audio"), view.Toggle("SourceCheck", "Source"),
                       view.Toggle("ReferenceCheck", "Reference")});
    auto* folders = new QVBoxLayout;
    folders->addLayout(modes);
    folders->addWidget(view.DriveList("Drive2"));
    folders->addWidget(view.FolderList("Dir2"), 1);

    // Folders, commands and the file's metadata side by side, so the listing keeps most of the height.
    auto* top = new QHBoxLayout;
    // The stretch factors 2, 3 and 3 divide the width by eighths: of 800 pixels, about 200 go to
    // the folders and 300 to each of the others, as far as their minimum sizes allow.
    top->addWidget(Frame("Database", folders), 2);
    auto* commands = new QVBoxLayout;
    commands->addLayout(ListingCommands(view));
    // The stretch takes the spare height, so the command rows stay together at the top.
    commands->addStretch(1);
    top->addLayout(commands, 3);
    top->addWidget(MetadataBoxes(view), 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view.Label("Label11aadx"));
    // The listing and the album grid share the spare height 3 to 1; the labels between them have
    // no stretch.
    layout->addWidget(view.Grid("MSFlexGrid2"), 3);
    layout->addWidget(view.Label("AlbumLabel"));
    layout->addWidget(view.Grid("AlbumGrid"), 1);
}

}  // namespace vorn
