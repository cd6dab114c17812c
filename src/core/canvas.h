#pragma once
// A chart's drawing as a display list in the chart's own units (pixels, twips, ...). The Qt painter
// interprets it for the window and for pictures alike; tests read it as data.
//
// Units: x is divided by `unitsPerPixel`, y by `YUnitsPerPixel()` to give pixels, so a chart may use one
// unit across (pixels) and another down (1/15 pixel). The origin is the top-left corner, y grows downwards.

#include <string>
#include <vector>

#include "core/color.h"

namespace vorn {

struct DrawOp {
    enum class Kind { kLine, kBox, kFilledBox, kText, kPoint };
    Kind kind = Kind::kLine;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // kText/kPoint use x1, y1 (top-left of the text)
    Rgb color = 0;
    int width = 1;        // pen width in pixels
    std::string text;     // kText only
    double fontSize = 8;  // kText only, points (at 96 dots per inch)
};

class Canvas {
  public:
    // Inner size in the chart's own unit; `unitsPerPixel` converts to pixels (1, 15 for twips, ...).
    double width = 0;
    double height = 0;
    double unitsPerPixel = 1;
    // Vertical units per pixel when they differ from the horizontal ones (0: the same as `unitsPerPixel`).
    double unitsPerPixelY = 0;
    Rgb background = kButtonFace;
    bool visible = true;
    // Place of the picture area in its tab, in twips, as the layout sets it (-1: the window decides).
    // The window positions its widget from these; without a window they only record the layout.
    double layoutTopTwips = -1;
    double layoutHeightTwips = -1;
    std::vector<DrawOp> ops;

    double YUnitsPerPixel() const { return unitsPerPixelY > 0 ? unitsPerPixelY : unitsPerPixel; }
    int PixelWidth() const { return static_cast<int>(width / unitsPerPixel + 0.5); }
    int PixelHeight() const { return static_cast<int>(height / YUnitsPerPixel() + 0.5); }
    // Sets the inner size from a size in pixels (the window calls this when a widget is resized).
    void SetPixelSize(int pixelWidth, int pixelHeight) {
        width = pixelWidth * unitsPerPixel;
        height = pixelHeight * YUnitsPerPixel();
    }

    void Clear() { ops.clear(); }
    void Line(double x1, double y1, double x2, double y2, Rgb color, int penWidth = 1) {
        ops.push_back({DrawOp::Kind::kLine, x1, y1, x2, y2, color, penWidth, {}, 8});
    }
    void Box(double x1, double y1, double x2, double y2, Rgb color, bool filled) {
        ops.push_back(
            {filled ? DrawOp::Kind::kFilledBox : DrawOp::Kind::kBox, x1, y1, x2, y2, color, 1, {}, 8});
    }
    void Text(double x, double y, std::string text, Rgb color, double fontSize = 8) {
        ops.push_back({DrawOp::Kind::kText, x, y, x, y, color, 1, std::move(text), fontSize});
    }
    void Point(double x, double y, Rgb color) {
        ops.push_back({DrawOp::Kind::kPoint, x, y, x, y, color, 1, {}, 8});
    }
};

}  // namespace vorn
