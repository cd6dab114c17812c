#pragma once
// One widget for every chart: paints the named canvas of the workspace with the chart painter, gives the
// canvas the widget's size (in the chart's own units) when it is resized, and shows the pointer readout
// as the mouse moves over it.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

namespace vorn {

struct Workspace;

class ChartWidget : public QWidget {
    Q_OBJECT
  public:
    // `sizeChanged` is called after the canvas took a new size, so that the window can redraw the charts.
    ChartWidget(Workspace& ws, std::string name, std::function<void()> sizeChanged,
                std::function<void()> pointerMoved, QWidget* parent = nullptr);
    const std::string& Name() const { return name_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The texts of the display list as it was when the widget last painted it.
    const QStringList& PaintedTexts() const { return paintedTexts_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Workspace& ws_;
    std::string name_;
    std::function<void()> sizeChanged_;
    std::function<void()> pointerMoved_;
    QStringList paintedTexts_;
};

}  // namespace vorn
