/*
 * Lays out the About page in two columns: the description above the import figures on the left,
 * the program log above the error log on the right. Labels and log boxes are obtained from the
 * ViewBinder, the value labels by name, and the page fills in no figures itself.
 */
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

QGroupBox* ImportCounters(ViewBinder& view) {
    auto* form = new QFormLayout;
    // The name is what view.Label is asked for and the caption is the text beside it; the order
    // here is the order of the rows.
    const struct {
        const char* name;
        const char* caption;
    } counters[] = {{"lblFILELENGTH", "File Length"},
                    {"lblCH", "Channels"},
                    {"lblBITS", "Bits"},
                    {"lblSR", "Samplerate"},
                    {"maxdatalvalues", "Frames"},
                    {"maxdatachunks", "Chunks"},
                    {"AVEChunkdivider", "Divider"},
                    {"txtDataCount", "Frames in last Chunk"},
                    {"txtLdB", "Level L"},
                    {"txtRdB", "Level R"},
                    {"txtBBLdB", "BB Level L"},
                    {"txtBBRdB", "BB Level R"}};
    for (const auto& counter : counters)
        form->addRow(view.Caption(counter.caption), view.Label(counter.name));
    return Frame("Import", form);
}

}  // namespace

AboutTab::AboutTab(ViewBinder& view) {
    auto* layout = new QGridLayout(this);
    QLabel* about = view.Caption(QStringLiteral(
        "VORN Ostrevan 1.0\n\nMastering advice for a finished mix: compares the spectrum and levels of a "
        "SOURCE with a REFERENCE and tells how to equalize, compress and raise the source."));
    // Without wrapping, the long sentence would force the left column wide.
    about->setWordWrap(true);
    layout->addWidget(about, 0, 0);
    layout->addWidget(ImportCounters(view), 1, 0);
    layout->addWidget(view.Caption("Program Log"), 0, 1, Qt::AlignBottom);
    layout->addWidget(view.LogBox(false), 1, 1);
    layout->addLayout(Row({view.Caption("Error Log"), view.Label("Errorscount1", false, "0")}), 2, 1);
    layout->addWidget(view.LogBox(true), 3, 1);
    // Column 0 has no stretch, so spare width goes to the logs, whose rows share spare height 2 to
    // 1.
    layout->setColumnStretch(1, 3);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(3, 1);
}

}  // namespace vorn
