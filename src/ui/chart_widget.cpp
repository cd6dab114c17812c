#include "ui/chart_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "charts/pointer_readouts.h"
#include "core/canvas.h"
#include "core/workspace.h"
#include "ui/canvas_painter.h"

namespace vorn {

ChartWidget::ChartWidget(Workspace& ws, std::string name, std::function<void()> sizeChanged,
                         std::function<void()> pointerMoved, QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      name_(std::move(name)),
      sizeChanged_(std::move(sizeChanged)),
      pointerMoved_(std::move(pointerMoved)) {
    setObjectName(QString::fromStdString(name_));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize ChartWidget::sizeHint() const {
    const Canvas& canvas = ws_.ui.CanvasOf(name_);
    return {std::max(200, canvas.PixelWidth()), std::max(80, canvas.PixelHeight())};
}

QSize ChartWidget::minimumSizeHint() const {
    return {200, 60};
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Canvas& canvas = ws_.ui.CanvasOf(name_);
    if (!canvas.visible) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    PaintCanvas(painter, canvas, size());
    paintedTexts_.clear();
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::Kind::kText) paintedTexts_ << QString::fromStdString(op.text);
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Canvas& canvas = ws_.ui.CanvasOf(name_);
    if (canvas.PixelWidth() == width() && canvas.PixelHeight() == height()) return;
    canvas.SetPixelSize(width(), height());
    if (sizeChanged_) sizeChanged_();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const Canvas& canvas = ws_.ui.CanvasOf(name_);
    const double sx = canvas.width / std::max(1, width());
    const double sy = canvas.height / std::max(1, height());
    ShowPointerReadout(ws_, name_, event->position().x() * sx, event->position().y() * sy);
    if (pointerMoved_) pointerMoved_();
}

}  // namespace vorn
