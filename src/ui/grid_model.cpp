#include "ui/grid_model.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <numeric>

#include "core/workspace.h"

namespace vorn {
namespace {

QColor ToQColor(Rgb rgb) {
    return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

const QColor kFixedCellColor(192, 192, 192);
const QColor kFixedCellDarkColor(80, 80, 80);

// A text colour of the core too light to read on the grey of a fixed cell.
bool IsLight(Rgb rgb) {
    if (rgb == kDefaultColor) return false;
    const QColor color = ToQColor(rgb);
    return 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue() > 170;
}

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

// What a cell shows for the roles cells and headings share; no value for the others.
QVariant SharedRole(const GridCell& cell, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(cell.text);
        case Qt::ToolTipRole: {
            // The whole text of a cell, however narrow its column.
            const QString text = QString::fromStdString(cell.text).trimmed();
            if (text.isEmpty()) return {};
            return text;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentOf(cell.align));
        case Qt::ForegroundRole:
            if (cell.foreColor != kDefaultColor) return QBrush(ToQColor(cell.foreColor));
            return {};
        default:
            return {};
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
    if (role != Qt::BackgroundRole) return SharedRole(cell, role);
    if (cell.backColor != kDefaultColor) return QBrush(ToQColor(cell.backColor));
    // Light texts (yellow, white) on the grey of a fixed cell are unreadable: they get a dark grey.
    if (fixed) return QBrush(IsLight(cell.foreColor) ? kFixedCellDarkColor : kFixedCellColor);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The first fixed row of the grid is shown as the column header, which the user can drag wider.
    const Grid& grid = ws_.ui.GridOf(name_);
    if (orientation != Qt::Horizontal || grid.fixedRows < 1 || section < 0 || section >= cols_ ||
        section >= grid.Cols() || grid.Rows() < 1)
        return {};
    const GridCell& cell = grid.At(0, section);
    return SharedRole(cell, role);
}

bool GridModel::Reload() {
    const Grid& grid = ws_.ui.GridOf(name_);
    if (grid.Rows() != rows_ || grid.Cols() != cols_) {
        beginResetModel();
        rows_ = grid.Rows();
        cols_ = grid.Cols();
        endResetModel();
        return true;
    }
    if (rows_ > 0 && cols_ > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    }
    return false;
}

GridWidget::GridWidget(Workspace& ws, const std::string& name,
                       std::function<void(const std::string&)> runCommand, QWidget* parent)
    : QTableView(parent), ws_(ws), model_(new GridModel(ws, name, this)) {
    setObjectName(QString::fromStdString(name));
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Columns start at the grid's widths; the user may drag them wider or narrower at the header.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setToolTip(QStringLiteral("Drag a column's right edge to widen it"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    connect(this, &QTableView::clicked, this, [this, name, runCommand](const QModelIndex& index) {
        Grid& grid = ws_.ui.GridOf(name);
        grid.row = index.row();
        grid.col = index.column();
        runCommand(name + "_Click");
    });
    ShowHeaderRow();
    ApplyColumnWidths();
}

void GridWidget::Reload() {
    if (model_->Reload()) appliedTwips_.clear();  // a new shape starts at the grid's widths again
    ShowHeaderRow();
    ApplyColumnWidths();
    if (fitRows_) updateGeometry();
    ScrollToCurrentRow();
}

void GridWidget::ScrollToCurrentRow() {
    // The current row the core moved (Up, Down, a selection) comes into view; the user's own scrolling
    // stays while it does not move.
    const Grid& grid = ws_.ui.GridOf(model_->Name());
    const int row = grid.row;
    if (row == scrolledRow_) return;
    scrolledRow_ = row;
    if (row < grid.fixedRows || row >= model_->rowCount() || isRowHidden(row)) return;
    scrollTo(model_->index(row, std::clamp(grid.col, 0, std::max(0, model_->columnCount() - 1))),
             QAbstractItemView::EnsureVisible);
}

void GridWidget::ShowHeaderRow() {
    // A grid with a fixed first row shows it as the header; one without keeps a thin header strip to
    // drag the columns at.
    const bool headerRow = ws_.ui.GridOf(model_->Name()).fixedRows >= 1 && model_->rowCount() > 0;
    const int headerHeight = headerRow ? kRowHeight : 6;
    if (horizontalHeader()->height() != headerHeight || horizontalHeader()->maximumHeight() != headerHeight)
        horizontalHeader()->setFixedHeight(headerHeight);
    for (int row = 0; row < model_->rowCount(); ++row) {
        const bool hidden = headerRow && row == 0;
        if (isRowHidden(row) != hidden) setRowHidden(row, hidden);
    }
}

int GridWidget::TextWidth(int col) const {
    const Grid& grid = ws_.ui.GridOf(model_->Name());
    if (col < 0 || col >= grid.Cols()) return 0;
    // The view's cells keep a margin of the focus frame plus one pixel on each side; the header its
    // own margin; one pixel more for the grid line.
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const int headerMargin =
        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 1;
    const QFontMetrics cells(font());
    const QFontMetrics heading(horizontalHeader()->font());
    const bool headerRow = grid.fixedRows >= 1;
    int width = 0;
    for (int row = 0; row < grid.Rows(); ++row) {
        const QString text = QString::fromStdString(grid.Text(row, col));
        if (text.isEmpty()) continue;
        width = std::max(width, row == 0 && headerRow ? heading.horizontalAdvance(text) + headerMargin
                                                      : cells.horizontalAdvance(text) + cellMargin);
    }
    return width;
}

void GridWidget::ApplyColumnWidths() {
    // A column is as wide as the grid says or as its widest text, whichever is more. A width the core
    // changes is applied again; one the user dragged stays until then.
    const Grid& grid = ws_.ui.GridOf(model_->Name());
    const auto cols = static_cast<size_t>(std::max(0, grid.Cols()));
    if (appliedTwips_.size() != cols) {
        appliedTwips_.assign(cols, -1);
        shown_.assign(cols, -1);
        userSized_ = false;
    }
    fitted_.assign(cols, 0);
    for (size_t col = 0; col < cols; ++col) {
        const int c = static_cast<int>(col);
        const int twips = grid.ColWidth(c);
        if (appliedTwips_[col] != twips) {
            userSized_ = false;
            shown_.assign(cols, -1);
        }
        appliedTwips_[col] = twips;
        fitted_[col] = std::max(twips > 0 ? twips / 15 : 64, TextWidth(c));
    }
    ShareSpareWidth();
}

void GridWidget::ShareSpareWidth() {
    if (sharing_) return;
    for (size_t col = 0; col < shown_.size(); ++col)
        if (shown_[col] >= 0 && columnWidth(static_cast<int>(col)) != shown_[col]) userSized_ = true;
    if (userSized_ || fitted_.size() != shown_.size()) return;
    // A grid on a tab not in front has no size of its own yet: it shares its room once it shows.
    const int spare =
        isVisible() ? viewport()->width() - std::accumulate(fitted_.begin(), fitted_.end(), 0) : 0;
    sharing_ = true;
    const auto cols = static_cast<int>(fitted_.size());
    for (int col = 0; col < cols; ++col) {
        // The room beside the columns is shared among them, so the grid uses the space it has.
        const int share = spare > 0 && cols > 0 ? spare / cols + (col < spare % cols ? 1 : 0) : 0;
        const int width = fitted_[static_cast<size_t>(col)] + share;
        if (columnWidth(col) != width) setColumnWidth(col, width);
        shown_[static_cast<size_t>(col)] = width;
    }
    sharing_ = false;
}

void GridWidget::updateGeometries() {
    QTableView::updateGeometries();
    ShareSpareWidth();
}

void GridWidget::SetFitRows(bool fit) {
    fitRows_ = fit;
    setSizePolicy(sizePolicy().horizontalPolicy(), fit ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateGeometry();
}

int GridWidget::ContentHeight() const {
    int height = 2 * frameWidth() + horizontalHeader()->height();
    for (int row = 0; row < model_->rowCount(); ++row)
        if (!isRowHidden(row)) height += rowHeight(row);
    // Room for a horizontal scroll bar when the columns are wider than the grid.
    int width = 0;
    for (int col = 0; col < model_->columnCount(); ++col) width += columnWidth(col);
    if (width + 2 * frameWidth() > this->width()) height += horizontalScrollBar()->sizeHint().height();
    return height;
}

QSize GridWidget::sizeHint() const {
    QSize hint = QTableView::sizeHint();
    if (fitRows_) hint.setHeight(ContentHeight());
    return hint;
}

QSize GridWidget::minimumSizeHint() const {
    QSize hint = QTableView::minimumSizeHint();
    if (fitRows_) hint.setHeight(ContentHeight());
    return hint;
}

}  // namespace vorn
