/*
 * Builds the options page as a grid of framed groups. Small functions each make one group from
 * widgets that the ViewBinder supplies by name, and the constructor places the results in rows and
 * columns. Only appearance is set here: which box excludes another, and what a change does, is not
 * decided in these functions.
 */
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>

#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

QGroupBox* AccuracyFrame(ViewBinder& view) {
    return Frame("Analyzer Audio Accuracy", Column({view.CheckBox("ChunksFast1", "Fast but Inaccurate"),
                                                    view.CheckBox("ChunksFast2", "Average "),
                                                    view.CheckBox("ChunksFast3", "Good and Slow"),
                                                    view.CheckBox("ChunksFast4", "Best and Slowest")}));
}

// The tooltip states the import rule for both positions of the box, so it has to change together
// with the formats the import accepts.
QCheckBox* ConvertToggle(ViewBinder& view) {
    QCheckBox* toggle = view.CheckBox("ConvertAudio", "Convert Other Audio to 16-bit 44100 Hz");
    toggle->setToolTip(
        "On: FLAC, MP3, Ogg, Opus, AIFF and WAV files of other depths or rates are converted "
        "before the analysis. Off: only 16-bit 44100 Hz WAV files are imported");
    return toggle;
}

QGroupBox* ChunkFrame(ViewBinder& view) {
    auto* column = Column({view.CheckBox("AutoSlider", "Automatic Detection of Chunks (Default)"),
                           view.CheckBox("Autoslider1", "Manual Detection of Chunks")},
                          false);
    // The slider runs from 1 to 1000, so it cannot deliver zero.
    column->addLayout(Row({view.Caption("ManualSkip Chunks"), view.Slider("Slider2", 1, 1000)}, false));
    column->addLayout(Row({view.Caption("Divider"), view.Label("AVEChunkdivider")}));
    QLineEdit* offset = view.TextBox("txtBO");
    offset->setMaximumWidth(90);
    column->addLayout(Row({view.Caption("Offset in bytes to chunk"), offset}));
    // The stretch at the end takes the spare height, which keeps the rows together at the top when
    // the neighbouring frame is taller.
    column->addStretch(1);
    return Frame("Chunks", column);
}

// A check box whose caption changes with its value keeps the width of its widest caption, so that the
// tab does not move under the mouse when it changes.
QCheckBox* WidestOf(QCheckBox* box, const QStringList& captions) {
    // The caption is overwritten while measuring, so the current one is kept and put back
    // afterwards.
    const QString shown = box->text();
    int widest = 0;
    for (const QString& caption : captions) {
        box->setText(caption);
        // The size hint includes the check mark and its spacing, not just the text. Captions
        // needing 180, 210 and 140 pixels give a minimum width of 210.
        widest = std::max(widest, box->sizeHint().width());
    }
    box->setText(shown);
    box->setMinimumWidth(widest);
    return box;
}

// The lists must hold each caption the boxes can show later; a longer one missing here could still
// widen the box and move the tab.
QGroupBox* ScaleFrame(ViewBinder& view) {
    return Frame("Charts", Column({WidestOf(view.CheckBox("EQDSPpref", "Scale Max 100 dB (Default)"),
                                            {"Scale Max 100 dB (Default)", "Scale Max 100 dB (Recommended)",
                                             "Scale Full Spectrum"}),
                                   WidestOf(view.CheckBox("EQFinalRef", "Reference dB (Default)"),
                                            {"Reference dB (Default)", "Free dB"})}));
}

QGroupBox* DeviationFrame(ViewBinder& view) {
    return Frame("Automatic Adjust Diviation",
                 Column({view.CheckBox("AutoDiviation", "Adjust Deviation Source RMS (Default)"),
                         view.CheckBox("AutoDiviation1", "Adjust Deviation Reference RMS")}));
}

QGroupBox* ProgramDirectoryFrame(ViewBinder& view) {
    auto* column = new QVBoxLayout;
    column->addWidget(view.DriveList("Drive3"));
    auto* lists = new QHBoxLayout;
    lists->addWidget(view.FolderList("Dir3"), 1);
    lists->addWidget(view.FileList("File3"), 1);
    column->addLayout(lists, 1);
    column->addLayout(Row({view.Button("ComDefpathOption1", "Default to Program Path")}));
    return Frame("Program Directory", column);
}

}  // namespace

OptionsTab::OptionsTab(ViewBinder& view) {
    // Two columns: the first two rows hold a pair of frames each, and the rows below span both
    // columns.
    auto* layout = new QGridLayout(this);
    layout->addWidget(AccuracyFrame(view), 0, 0);
    layout->addWidget(ChunkFrame(view), 0, 1);
    layout->addWidget(ScaleFrame(view), 1, 0);
    layout->addWidget(DeviationFrame(view), 1, 1);
    layout->addWidget(Frame("Audio Import", Column({ConvertToggle(view)})), 2, 0, 1, 2);
    layout->addWidget(ProgramDirectoryFrame(view), 3, 0, 1, 2);
    layout->addLayout(Row({view.Caption("Settings"), view.Label("VORNsettingsloaded")}), 4, 0, 1, 2);
    // Row 3 holds the folder and file lists, which gain from more height; the other rows keep
    // their natural size.
    layout->setRowStretch(3, 1);
}

}  // namespace vorn
