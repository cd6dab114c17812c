#pragma once
// Where the labels of a chart are painted when its display list is drawn into a target of a given size
// in pixels (the window's widget, a picture, a chart box of the report). The painter draws every curve and
// line first and then each label placed here on a patch of the chart's background, so no curve runs
// through a label; a label that would come within reach of a label placed before it is left out, so no
// two labels run together. A label keeps its place unless it would stick out past the right or bottom
// edge, where it moves back inside; such a label marks where the chart ends and is kept, and the earlier
// labels it would run into are left out instead.
//
// Texts are measured without a font (core/text_measure.h): the chart font is a sans-serif of
// `ChartFontPixels` pixels, its visible characters lying between `kLabelInkTop` and `kLabelInkBottom`
// ems below the text's top; widths are estimated on the wide side, so the glyphs the painter draws lie
// inside the boxes planned here.

#include <cstddef>
#include <vector>

#include "core/canvas.h"

namespace vorn {

inline constexpr double kLabelInkTop = 0.08;
inline constexpr double kLabelInkBottom = 1.02;
// The least room between two labels, in ems: across, between labels on one row (a word's gap) and between
// labels at different heights whose rows overlap (more, so that a "0" and the "-1" or "2" of a tick just
// beside it do not read as one text, "0-1"); and down, between two rows of labels.
inline constexpr double kLabelGapAcross = 0.8;
inline constexpr double kLabelGapAcrossRows = 1.6;
inline constexpr double kLabelGapDown = 0.1;
// How far the background patch under a label reaches before its first character, in ems (a digit's
// width and a little more); within the gap across, so a patch never covers another label.
inline constexpr double kLabelPatchBefore = 0.75;

// Pixels of a box in the target, left and top inclusive.
struct LabelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

struct PlacedLabel {
    size_t op = 0;        // index of the text in the display list
    bool drawn = false;   // false: left out, it would run into a label that is kept
    double x = 0, y = 0;  // top-left of the text in pixels of the target
    double fontPixels = 0;
    LabelBox ink;    // what its visible characters cover (blanks at either end not counted); empty for blanks
    LabelBox patch;  // the background patch painted under it
};

// The pixel size of the chart font for a text of `points` (at 96 dots per inch).
double ChartFontPixels(double points);

// Whether two labels' ink boxes of a font of `fontPixels` come closer than the gaps above.
bool LabelsTooClose(const LabelBox& a, const LabelBox& b, double fontPixels);

// One entry per text of the display list, in its order, for a target of `targetWidth` x `targetHeight`
// pixels (the chart's units stretched to fill it).
std::vector<PlacedLabel> PlaceChartLabels(const Canvas& canvas, double targetWidth, double targetHeight);

}  // namespace vorn
