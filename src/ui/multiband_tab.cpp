#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/chart_widget.h"
#include "ui/grid_model.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {
namespace {

QLineEdit* SettingBox(ViewBinder& view, const std::string& name) {
    QLineEdit* box = view.TextBox(name);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(70);
    box->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(224, 224, 224); }"));
    return box;
}

}  // namespace

MultibandTab::MultibandTab(ViewBinder& view) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    title->addWidget(view.Label("Chart9Label"), 1);
    title->addWidget(view.Label("PicEQ3freqlabel"));
    layout->addLayout(title);
    layout->addWidget(view.Chart("PicEQ3"), 7695);
    GridWidget* bands = view.Grid("MSFlexGrid4");
    bands->SetFitRows(true);  // every band row in view; the chart takes the rest
    layout->addWidget(bands);

    QPlainTextEdit* info = view.MultiLineBox("InfoTxt");
    info->setMaximumHeight(60);
    auto* settings = new QHBoxLayout;
    settings->addWidget(info, 1);
    settings->addWidget(view.Caption("Q-Factor"));
    settings->addWidget(SettingBox(view, "Qmulti"));
    settings->addWidget(view.Caption("Multiband"));
    for (const char* crossover : {"Multiband1", "Multiband2", "Multiband3"})
        settings->addWidget(SettingBox(view, crossover));
    settings->addWidget(view.Button("ComRenderAgainMulti", "Render Again"));
    settings->addWidget(view.Button("ComLoadMulti1", "Load"));
    settings->addWidget(view.Button("ComSaveMultiband", "Save"));
    settings->addLayout(Column({view.Toggle("MultiLeft", "Left", QColor(255, 128, 128)),
                                view.Toggle("Multiright", "Right", QColor(128, 128, 255))},
                               false));
    layout->addLayout(settings);
}

}  // namespace vorn
