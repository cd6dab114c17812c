/*
 * Stacks two captioned grids from the view binder in one column that fills the tab.
 */
#include <QVBoxLayout>

#include "ui/grid_model.h"
#include "ui/layout_helpers.h"
#include "ui/tab_pages.h"
#include "ui/view_binder.h"

namespace vorn {

DbInfoTab::DbInfoTab(ViewBinder& view) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view.Caption("Database Buffers"));
    layout->addWidget(view.Grid("MSFlexGrid1"), 1);
    layout->addWidget(view.Caption("Database Buffers Data"));
    // Stretch 2 against 1: of 300 pixels shared by the grids, this one gets about 200.
    layout->addWidget(view.Grid("MSFlexGrid3"), 2);
}

}  // namespace vorn
