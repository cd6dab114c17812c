#pragma once
// Renders a chart's display list with QPainter, for the window and for pictures alike.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <string>
#include <vector>

#include "core/host.h"

namespace vorn {

class Canvas;
struct DrawOp;

// Paints the background and every drawing operation of `canvas` into a target of `targetSize` pixels.
// The chart's own units map to pixels by the canvas's units per pixel; when the target is not the canvas's
// pixel size the drawing is stretched to fill it.
void PaintCanvas(QPainter& painter, const Canvas& canvas, QSize targetSize);
// The same on another background than the canvas's own (the window's charts).
void PaintCanvas(QPainter& painter, const Canvas& canvas, QSize targetSize, const QColor& background);

// Paints `ops` (lines, boxes, points) over a chart already painted from `canvas` into `targetSize`, in the
// chart's units: marks the window shows over a chart without changing its display list.
void PaintOverlay(QPainter& painter, const Canvas& canvas, const std::vector<DrawOp>& ops, QSize targetSize);

// Where the texts of a canvas go in a target of `targetSize` pixels: one entry per text operation, in
// the order of the display list. A text keeps its position unless it would stick out past the right or
// bottom edge, where it moves back inside; a text whose ink would overprint a text already drawn is
// left out.
struct TextPlacement {
    size_t op = 0;       // index of the operation in the display list
    bool drawn = false;  // false: left out, it would overprint an earlier text
    QPointF topLeft;     // where the text box starts, in pixels of the target
    QRectF ink;          // the pixels its glyphs cover
};
std::vector<TextPlacement> PlaceTexts(const Canvas& canvas, QSize targetSize);

// The canvas as an image of its own pixel size (at least 1 x 1).
QImage RenderCanvas(const Canvas& canvas);

// The canvas as the bytes of a Windows BMP or a PNG file of its pixel size (the same pixels either way).
// False with `error` when no image can be made (no GUI application exists).
bool EncodeCanvasPicture(const Canvas& canvas, PictureFormat format, std::string* bytes, std::string* error);

// Writes the canvas as a picture file, replacing `path` atomically. False with `error` on failure.
bool WriteCanvasPictureFile(const Canvas& canvas, const std::string& path, PictureFormat format,
                            std::string* error);

}  // namespace vorn
