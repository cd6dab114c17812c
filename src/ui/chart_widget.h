#pragma once
// One widget for every chart: paints the named canvas of the workspace with the chart painter, gives the
// canvas the widget's size (in the chart's own units) when it is resized, and shows the pointer readout
// as the mouse moves over it. Under the chart it draws the chart's legend (the one the report prints:
// what each colour stands for), in as many rows as its width needs; the canvas takes the rest. Charts on
// the light button face are painted on the classic button-face grey, so that light strokes (a white band
// frame, pale curves) stand out.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/color.h"

class QPainter;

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
    // The legend's texts as last painted, in order; empty for a chart without curves.
    const QStringList& PaintedLegend() const { return paintedLegend_; }
    // The legend's rectangle as last painted (empty when there is none).
    QRect LegendRect() const { return QRect(0, height() - legendHeight_, width(), legendHeight_); }
    // Marks drawn over the chart, in its own units (the player's place on the Signals chart); repaints when
    // they change.
    void SetOverlay(std::vector<DrawOp> ops);
    const std::vector<DrawOp>& Overlay() const { return overlay_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Workspace& ws_;
    std::string name_;
    std::function<void()> sizeChanged_;
    std::function<void()> pointerMoved_;
    // The height the legend needs at the widget's width for the legend as it is drawn now.
    int LegendHeightFor(const QStringList& texts) const;
    void PaintLegend(QPainter& painter, const QStringList& texts, const std::vector<Rgb>& colors);
    // Gives the canvas the widget's size less the legend's strip; true when that changed its size.
    bool FitCanvas();

    QStringList paintedTexts_;
    QStringList paintedLegend_;
    int legendHeight_ = 0;
    std::vector<DrawOp> overlay_;
};

}  // namespace vorn
