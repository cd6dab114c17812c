#include "ui/grid_model.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>

#include "core/workspace.h"

namespace vorn {
namespace {

QColor ToQColor(Rgb rgb) {
    return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

const QColor kFixedCellColor(192, 192, 192);

Qt::Alignment AlignmentOf(CellAlign align) {
    switch (align) {
        case CellAlign::kLeft:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case CellAlign::kCenter:
            return Qt::AlignCenter;
        case CellAlign::kRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

GridModel::GridModel(Workspace& ws, std::string name, QObject* parent)
    : QAbstractTableModel(parent), ws_(ws), name_(std::move(name)) {
    const Grid& grid = ws_.ui.GridOf(name_);
    rows_ = grid.Rows();
    cols_ = grid.Cols();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}
int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Grid& grid = ws_.ui.GridOf(name_);
    const GridCell& cell = grid.At(index.row(), index.column());
    const bool fixed = index.row() < grid.fixedRows || index.column() < grid.fixedCols;
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(cell.text);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentOf(cell.align));
        case Qt::ForegroundRole:
            if (cell.foreColor != kDefaultColor) return QBrush(ToQColor(cell.foreColor));
            return {};
        case Qt::BackgroundRole:
            if (cell.backColor != kDefaultColor) return QBrush(ToQColor(cell.backColor));
            if (fixed) return QBrush(kFixedCellColor);
            return {};
        default:
            return {};
    }
}

void GridModel::Reload() {
    const Grid& grid = ws_.ui.GridOf(name_);
    if (grid.Rows() != rows_ || grid.Cols() != cols_) {
        beginResetModel();
        rows_ = grid.Rows();
        cols_ = grid.Cols();
        endResetModel();
        return;
    }
    if (rows_ > 0 && cols_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

GridWidget::GridWidget(Workspace& ws, const std::string& name,
                       std::function<void(const std::string&)> runCommand, QWidget* parent)
    : QTableView(parent), ws_(ws), model_(new GridModel(ws, name, this)) {
    setObjectName(QString::fromStdString(name));
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    connect(this, &QTableView::clicked, this, [this, name, runCommand](const QModelIndex& index) {
        Grid& grid = ws_.ui.GridOf(name);
        grid.row = index.row();
        grid.col = index.column();
        runCommand(name + "_Click");
    });
    ApplyColumnWidths();
}

void GridWidget::Reload() {
    model_->Reload();
    ApplyColumnWidths();
}

void GridWidget::ApplyColumnWidths() {
    const Grid& grid = ws_.ui.GridOf(model_->Name());
    for (int col = 0; col < grid.Cols(); ++col) {
        const int twips = grid.ColWidth(col);
        const int pixels = twips > 0 ? twips / 15 : 64;
        if (columnWidth(col) != pixels) setColumnWidth(col, pixels);
    }
}

}  // namespace vorn
