#pragma once
// One adapter for every grid of the window: a table model over a `Grid` of the workspace, found by its
// control name at each call, so the view always shows the core's texts, alignment and colours.

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <string>

namespace vorn {

struct Workspace;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    GridModel(Workspace& ws, std::string name, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Shows the grid's current content: a new shape resets the model, the same shape only repaints, so
    // the scroll position stays.
    void Reload();
    const std::string& Name() const { return name_; }

  private:
    Workspace& ws_;
    std::string name_;
    int rows_ = 0;
    int cols_ = 0;
};

// A grid control: the model above in a table view without headers (row 0 and column 0 of the grid are
// its fixed headings, drawn grey), column widths from the grid (twips), a click sets the grid's current
// cell and runs `<name>_Click`.
class GridWidget : public QTableView {
    Q_OBJECT
  public:
    GridWidget(Workspace& ws, const std::string& name, std::function<void(const std::string&)> runCommand,
               QWidget* parent = nullptr);
    void Reload();
    GridModel* Model() const { return model_; }

  private:
    void ApplyColumnWidths();
    Workspace& ws_;
    GridModel* model_;
};

}  // namespace vorn
