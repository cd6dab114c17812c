#pragma once
// Renders a chart's display list with QPainter, for the window and for pictures alike.

#include <QFont>
#include <QImage>
#include <QPainter>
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

// The font the labels of a chart are drawn in, for a text of `points`: DejaVu Sans of the pixel size the
// core's label placing measures with.
QFont ChartFont(double points);

// The canvas as an image of its own pixel size (at least 1 x 1).
QImage RenderCanvas(const Canvas& canvas);

// The canvas as the bytes of a Windows BMP or a PNG file of its pixel size (the same pixels either way).
// False with `error` when no image can be made (no GUI application exists).
bool EncodeCanvasPicture(const Canvas& canvas, PictureFormat format, std::string* bytes, std::string* error);

// Writes the canvas as a picture file, replacing `path` atomically. False with `error` on failure.
bool WriteCanvasPictureFile(const Canvas& canvas, const std::string& path, PictureFormat format,
                            std::string* error);

}  // namespace vorn
