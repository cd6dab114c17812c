/*
 * Paints a canvas's drawing operations: shapes in list order first, then the labels where
 * PlaceChartLabels put them, so text lies on top. The window and the picture functions share
 * PaintCanvas; for a picture, RenderCanvas paints into an image, EncodeCanvasPicture turns that
 * into bytes and WriteCanvasPictureFile stores them. PaintOverlay adds marks afterwards with the
 * same unit-to-pixel scale, so they line up with the chart.
 */
#include "ui/canvas_painter.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPen>
#include <algorithm>

#include "charts/chart_labels.h"
#include "core/canvas.h"
#include "core/text_file.h"

namespace vorn {
namespace {

// Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xFF8000 gives 255, 128, 0.
QColor ToQColor(Rgb rgb) {
    return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

}  // namespace

// A plain sans-serif whose pixel size follows the point size at 96 dots per inch, so the pictures look the
// same on every screen.
QFont ChartFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Where DejaVu Sans is not installed, Qt is steered to another sans-serif.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(ChartFontPixels(points)));
    return font;
}

namespace {

// Pixels of the target per chart unit, separately for each axis.
struct CanvasScale {
    double sx = 1, sy = 1;
    QPointF At(double x, double y) const { return {x * sx, y * sy}; }
};

CanvasScale ScaleOf(const Canvas& canvas, QSize targetSize) {
    const double pixelWidth = std::max(1, canvas.PixelWidth());
    const double pixelHeight = std::max(1, canvas.PixelHeight());
    // With 15 units per pixel, a canvas 400 pixels wide on a target of 800 gives 800 / 400 / 15 =
    // 0.133, so x = 3000 lands on pixel 400.
    return {targetSize.width() / pixelWidth / canvas.unitsPerPixel,
            targetSize.height() / pixelHeight / canvas.YUnitsPerPixel()};
}

// Only positions are scaled; line widths are used as they stand, so a stretched chart keeps its
// line thickness.
void PaintShape(QPainter& painter, const DrawOp& op, const CanvasScale& scale) {
    auto at = [&](double x, double y) { return scale.At(x, y); };
    const QColor color = ToQColor(op.color);
    switch (op.kind) {
        case DrawOp::Kind::kLine: {
            QPen pen(color);
            pen.setWidth(op.width);
            // Qt's default square cap would carry the line half its width past both ends.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(at(op.x1, op.y1), at(op.x2, op.y2));
            break;
        }
        case DrawOp::Kind::kBox:
        case DrawOp::Kind::kFilledBox: {
            // The two corners may come in any order: (30, 10) and (10, 40) become the box from
            // (10, 10) to (30, 40).
            const QRectF box(at(std::min(op.x1, op.x2), std::min(op.y1, op.y2)),
                             at(std::max(op.x1, op.x2), std::max(op.y1, op.y2)));
            if (op.kind == DrawOp::Kind::kFilledBox) {
                painter.fillRect(box, color);
            } else {
                painter.setPen(QPen(color, op.width));
                // The painter keeps its brush between calls, and a brush left set would fill the
                // outline.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            break;
        }
        case DrawOp::Kind::kPoint:
            painter.setPen(color);
            painter.drawPoint(at(op.x1, op.y1));
            break;
        // PaintCanvas draws text itself after all shapes; in an overlay text is skipped.
        case DrawOp::Kind::kText:
            break;
    }
}

}  // namespace

void PaintCanvas(QPainter& painter, const Canvas& canvas, QSize targetSize) {
    PaintCanvas(painter, canvas, targetSize, ToQColor(canvas.background));
}

void PaintCanvas(QPainter& painter, const Canvas& canvas, QSize targetSize, const QColor& background) {
    // Gives the caller back its pen, brush, font and render hints at the matching restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), targetSize), background);
    const CanvasScale scale = ScaleOf(canvas, targetSize);
    for (const DrawOp& op : canvas.ops) PaintShape(painter, op, scale);
    // The labels go over the curves and lines, each on a patch of the chart's background, as the core
    // placed them for this size.
    for (const PlacedLabel& label : PlaceChartLabels(canvas, targetSize.width(), targetSize.height())) {
        if (!label.drawn) continue;
        // A label names its operation by index, so colour, font size and text come from the list
        // it was placed from.
        const DrawOp& op = canvas.ops[label.op];
        if (!label.patch.Empty())
            painter.fillRect(QRectF(QPointF(label.patch.left, label.patch.top),
                                    QPointF(label.patch.right, label.patch.bottom)),
                             background);
        painter.setPen(ToQColor(op.color));
        painter.setFont(ChartFont(op.fontSize));
        // The rectangle only anchors the text's top left corner; TextDontClip lets longer text run
        // past it.
        painter.drawText(QRectF(QPointF(label.x, label.y), QSizeF(4000, 400)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(op.text));
    }
    painter.restore();
}

QImage RenderCanvas(const Canvas& canvas) {
    // A QImage with a zero side is null and cannot be painted on.
    const QSize size(std::max(1, canvas.PixelWidth()), std::max(1, canvas.PixelHeight()));
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintCanvas(painter, canvas, size);
    // The painter must let go of the image before it is handed to the caller.
    painter.end();
    return image;
}

// `bytes` must not be null and is left untouched on failure; `error` may be null.
bool EncodeCanvasPicture(const Canvas& canvas, PictureFormat format, std::string* bytes, std::string* error) {
    if (qGuiApp == nullptr) {
        if (error) *error = "No picture can be made without a graphical application.";
        return false;
    }
    const QImage image = RenderCanvas(canvas);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::kPng ? "PNG" : "BMP");
    if (!writer.write(image)) {
        if (error) *error = writer.errorString().toStdString();
        return false;
    }
    bytes->assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

bool WriteCanvasPictureFile(const Canvas& canvas, const std::string& path, PictureFormat format,
                            std::string* error) {
    std::string bytes;
    // The file is touched only once the picture is fully encoded.
    if (!EncodeCanvasPicture(canvas, format, &bytes, error)) return false;
    return WriteFileAtomically(path, bytes, error);
}

// Pass the canvas and target size the chart was painted with, or the marks shift against it. Pen
// and brush stay changed afterwards.
void PaintOverlay(QPainter& painter, const Canvas& canvas, const std::vector<DrawOp>& ops, QSize targetSize) {
    const CanvasScale scale = ScaleOf(canvas, targetSize);
    for (const DrawOp& op : ops) PaintShape(painter, op, scale);
}

}  // namespace vorn
