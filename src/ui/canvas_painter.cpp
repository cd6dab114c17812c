#include "ui/canvas_painter.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPen>
#include <algorithm>

#include "core/canvas.h"
#include "core/text_file.h"

namespace vorn {
namespace {

QColor ToQColor(Rgb rgb) {
    return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

// The chart font: a plain sans-serif whose pixel size follows the point size at 96 dots per inch, so the
// pictures look the same on every screen.
QFont ChartFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(points * 96.0 / 72.0 + 0.5)));
    return font;
}

}  // namespace

void PaintCanvas(QPainter& painter, const Canvas& canvas, QSize targetSize) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), targetSize), ToQColor(canvas.background));
    const double pixelWidth = std::max(1, canvas.PixelWidth());
    const double pixelHeight = std::max(1, canvas.PixelHeight());
    const double sx = targetSize.width() / pixelWidth / canvas.unitsPerPixel;
    const double sy = targetSize.height() / pixelHeight / canvas.YUnitsPerPixel();
    auto at = [&](double x, double y) { return QPointF(x * sx, y * sy); };
    for (const DrawOp& op : canvas.ops) {
        const QColor color = ToQColor(op.color);
        switch (op.kind) {
            case DrawOp::Kind::kLine: {
                QPen pen(color);
                pen.setWidth(op.width);
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.drawLine(at(op.x1, op.y1), at(op.x2, op.y2));
                break;
            }
            case DrawOp::Kind::kBox:
            case DrawOp::Kind::kFilledBox: {
                const QRectF box(at(std::min(op.x1, op.x2), std::min(op.y1, op.y2)),
                                 at(std::max(op.x1, op.x2), std::max(op.y1, op.y2)));
                if (op.kind == DrawOp::Kind::kFilledBox) {
                    painter.fillRect(box, color);
                } else {
                    painter.setPen(QPen(color, op.width));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(box);
                }
                break;
            }
            case DrawOp::Kind::kText: {
                painter.setPen(color);
                painter.setFont(ChartFont(op.fontSize));
                const QPointF topLeft = at(op.x1, op.y1);
                painter.drawText(QRectF(topLeft, QSizeF(4000, 400)),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                                 QString::fromStdString(op.text));
                break;
            }
            case DrawOp::Kind::kPoint:
                painter.setPen(color);
                painter.drawPoint(at(op.x1, op.y1));
                break;
        }
    }
    painter.restore();
}

QImage RenderCanvas(const Canvas& canvas) {
    const QSize size(std::max(1, canvas.PixelWidth()), std::max(1, canvas.PixelHeight()));
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintCanvas(painter, canvas, size);
    painter.end();
    return image;
}

bool EncodeCanvasAsBmp(const Canvas& canvas, std::string* bytes, std::string* error) {
    if (qGuiApp == nullptr) {
        if (error) *error = "No picture can be made without a graphical application.";
        return false;
    }
    const QImage image = RenderCanvas(canvas);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(image)) {
        if (error) *error = writer.errorString().toStdString();
        return false;
    }
    bytes->assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

bool WriteCanvasBmpFile(const Canvas& canvas, const std::string& path, std::string* error) {
    std::string bytes;
    if (!EncodeCanvasAsBmp(canvas, &bytes, error)) return false;
    return WriteFileAtomically(path, bytes, error);
}

}  // namespace vorn
