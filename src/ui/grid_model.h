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
// which the user can drag to widen a column; column 0 (fixed) is drawn grey; the column widths start at
// the grid's widths (twips); a cell's whole text is its tooltip; a click sets the grid's current cell and
// runs `<name>_Click`.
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

  private:
    void ShowHeaderRow();
    void ApplyColumnWidths();
    int ContentHeight() const;
    Workspace& ws_;
    GridModel* model_;
    std::vector<int> appliedTwips_;  // the grid's width of each column when it was last applied
    bool fitRows_ = false;
};

}  // namespace vorn
