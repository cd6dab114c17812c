/*
 * Draws the icon separately at six sizes from 16 to 256 pixels on a grid of 64 units, so small
 * sizes are not shrunk from a large picture.
 */
#include "ui/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vorn {
namespace {

QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined, and the corners outside the rounded square are never
    // painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size / 64.0;
    painter.setBrush(QColor(24, 32, 56));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 10 * s, 10 * s);
    painter.setBrush(QColor(255, 200, 64));
    for (int band = 0; band < 6; ++band) {
        // The remainder gives uneven but fixed bar heights: 10, 18, 26, 34, 13 and 21 units.
        const double height = (10 + ((band * 37) % 29)) * s;
        painter.drawRect(QRectF((9 + band * 8) * s, 54 * s - height, 5 * s, height));
    }
    QPainterPath curve;
    curve.moveTo(8 * s, 40 * s);
    curve.cubicTo(20 * s, 10 * s, 34 * s, 44 * s, 56 * s, 16 * s);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(96, 200, 255), 4 * s, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(curve);
    return pixmap;
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) icon.addPixmap(IconPixmap(size));
    return icon;
}

}  // namespace vorn
