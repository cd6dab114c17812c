#pragma once
// One adapter for every grid of the window: a table model over a `Grid` of the workspace, found by its
// control name at each call, so the view always shows the core's texts, alignment and colours.

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    GridModel(Workspace& ws, std::string name, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Shows the grid's current content: a new shape resets the model, the same shape only repaints, so
    // the scroll position stays. True when the shape was new.
    bool Reload();
    const std::string& Name() const { return name_; }

  private:
    Workspace& ws_;
    std::string name_;
    int rows_ = 0;
    int cols_ = 0;
};

// A grid control: the model above in a table view. The grid's first fixed row is the column header,
// which the user can drag to widen a column; column 0 (fixed) is drawn grey; a column is as wide as the
// grid's width (twips) or as its widest text, whichever is more, and the columns share the room the grid
// has beside them; a cell's whole text is its tooltip; a click sets the grid's current cell and runs
// `<name>_Click`.
class GridWidget : public QTableView {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 18;

    GridWidget(Workspace& ws, const std::string& name, std::function<void(const std::string&)> runCommand,
               QWidget* parent = nullptr);
    void Reload();
    GridModel* Model() const { return model_; }
    // A grid of a few rows asks for the height that shows every row, and keeps it.
    void SetFitRows(bool fit);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width in pixels column `col` needs to show its heading and every cell whole.
    int TextWidth(int col) const;

  protected:
    // The view's sizes changed (the grid, its scroll bars): the spare room is shared again.
    void updateGeometries() override;

  private:
    void ShowHeaderRow();
    void ApplyColumnWidths();
    void ShareSpareWidth();
    void ScrollToCurrentRow();
    int ContentHeight() const;
    Workspace& ws_;
    GridModel* model_;
    std::vector<int> appliedTwips_;  // the grid's width of each column when it was last applied
    std::vector<int> fitted_;        // each column's width for its texts (at least the grid's width)
    std::vector<int> shown_;         // each column's width as last set here (another: the user dragged it)
    bool userSized_ = false;         // the user dragged a column: widths stay as they are
    bool fitRows_ = false;
    bool sharing_ = false;
    int scrolledRow_ = -1;  // the grid's current row when it was last brought into view
};

}  // namespace vorn
