#include <QGridLayout>
#include <QLabel>

#include "ui/grid_model.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {

ProcessTab::ProcessTab(ViewBinder& view) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(view.Caption("EQ Final - Paramectric Equalizer"), 0, 0);
    layout->addWidget(view.Grid("MSFlexGrid8"), 1, 0, 12, 1);
    layout->addWidget(view.Label("LabelEQpreset", false, "EQ Preset - Graphic Equalizer"), 0, 1);
    layout->addWidget(view.Grid("MSFlexGrid7"), 1, 1, 12, 1);

    layout->addWidget(view.Caption("Equalizer Regions Average"), 0, 2);
    layout->addWidget(view.Grid("MSFlexGrid10"), 1, 2);
    layout->addWidget(view.Caption("Multiband Compression"), 2, 2);
    layout->addWidget(view.Grid("MSFlexGrid6"), 3, 2);
    layout->addWidget(view.Caption("Loudness, Gain"), 4, 2);
    layout->addWidget(view.Grid("MSFlexGrid9"), 5, 2);
    layout->addWidget(view.Caption("Routing"), 6, 2);
    QLabel* routing = view.Caption("Equalizer - Multiband Compression - Loudness - Gain ");
    routing->setAlignment(Qt::AlignCenter);
    routing->setFrameShape(QFrame::Box);
    routing->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(192, 192, 192); font-size: 12pt; }"));
    layout->addWidget(routing, 7, 2);
    layout->addWidget(view.Caption("Effectiveness"), 8, 2);
    layout->addWidget(view.Grid("MSFlexGrid11"), 9, 2);
    layout->addWidget(view.Caption("Loudness by the standard (BS.1770-4, EBU R128)"), 10, 2);
    layout->addWidget(view.Grid("LoudnessProcess"), 11, 2);
    layout->setRowStretch(1, 3615);
    layout->setRowStretch(3, 1455);
    layout->setRowStretch(5, 975);
    layout->setRowStretch(9, 2415);
    layout->setRowStretch(11, 1700);
    layout->setColumnStretch(0, 3855);
    layout->setColumnStretch(1, 4215);
    layout->setColumnStretch(2, 6495);
}

}  // namespace vorn
