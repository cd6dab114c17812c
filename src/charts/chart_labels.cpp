#include "charts/chart_labels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/text_measure.h"

namespace vorn {
namespace {

struct TargetScale {
    double sx = 1, sy = 1;
};

TargetScale ScaleOf(const Canvas& canvas, double targetWidth, double targetHeight) {
    const double pixelWidth = std::max(1, canvas.PixelWidth());
    const double pixelHeight = std::max(1, canvas.PixelHeight());
    return {targetWidth / pixelWidth / canvas.unitsPerPixel,
            targetHeight / pixelHeight / canvas.YUnitsPerPixel()};
}

// The label at its place in the display list, its ink measured; blanks at either end take room across
// but show nothing.
PlacedLabel Measure(const DrawOp& op, size_t index, const TargetScale& scale) {
    PlacedLabel label;
    label.op = index;
    label.fontPixels = ChartFontPixels(op.fontSize);
    label.x = op.x1 * scale.sx;
    label.y = op.y1 * scale.sy;
    const size_t first = op.text.find_first_not_of(' ');
    if (first == std::string::npos) return label;
    const size_t last = op.text.find_last_not_of(' ');
    const double em = label.fontPixels;
    label.ink.left = label.x + TextEms(std::string_view(op.text).substr(0, first)) * em;
    label.ink.right =
        label.ink.left + TextEms(std::string_view(op.text).substr(first, last + 1 - first)) * em;
    label.ink.top = label.y + kLabelInkTop * em;
    label.ink.bottom = label.y + kLabelInkBottom * em;
    return label;
}

void Shift(PlacedLabel& label, double dx, double dy) {
    label.x += dx;
    label.y += dy;
    label.ink.left += dx;
    label.ink.right += dx;
    label.ink.top += dy;
    label.ink.bottom += dy;
}

// Moves a label that would stick out past the right or bottom edge back inside (never past the left or
// top edge); true when it moved in from the right.
bool KeepInside(PlacedLabel& label, double width, double height) {
    const double overRight = label.ink.right - width;
    const double overBottom = label.y + label.fontPixels * kLabelInkBottom - height;
    if (overRight > 0) Shift(label, -std::min(overRight, std::max(0.0, label.ink.left)), 0);
    if (overBottom > 0) Shift(label, 0, -std::min(overBottom, std::max(0.0, label.y)));
    return overRight > 0;
}

// The patch reaches a digit's width to the left of the first character: a line that runs into the label
// there (a zero line into its "0") stops short of it and does not read as a minus sign.
LabelBox PatchOf(const LabelBox& ink, double fontPixels) {
    return {ink.left - kLabelPatchBefore * fontPixels, ink.top - 1, ink.right + 1, ink.bottom + 1};
}

}  // namespace

double ChartFontPixels(double points) {
    return std::max(1.0, std::floor(points * 96.0 / 72.0 + 0.5));
}

bool LabelsTooClose(const LabelBox& a, const LabelBox& b, double fontPixels) {
    if (a.Empty() || b.Empty()) return false;
    const bool oneRow = std::fabs(a.top - b.top) < 0.1 * fontPixels;
    const double across = (oneRow ? kLabelGapAcross : kLabelGapAcrossRows) * fontPixels;
    const double down = kLabelGapDown * fontPixels;
    return a.left - across < b.right && b.left - across < a.right && a.top - down < b.bottom &&
           b.top - down < a.bottom;
}

std::vector<PlacedLabel> PlaceChartLabels(const Canvas& canvas, double targetWidth, double targetHeight) {
    const TargetScale scale = ScaleOf(canvas, targetWidth, targetHeight);
    std::vector<PlacedLabel> labels;
    for (size_t i = 0; i < canvas.ops.size(); ++i) {
        const DrawOp& op = canvas.ops[i];
        if (op.kind != DrawOp::Kind::kText) continue;
        PlacedLabel label = Measure(op, i, scale);
        const bool movedFromTheRight = KeepInside(label, targetWidth, targetHeight);
        label.patch = PatchOf(label.ink, label.fontPixels);
        label.drawn = true;
        for (PlacedLabel& earlier : labels) {
            if (!earlier.drawn || !LabelsTooClose(earlier.ink, label.ink, label.fontPixels)) continue;
            if (movedFromTheRight)
                earlier.drawn = false;
            else
                label.drawn = false;
        }
        labels.push_back(label);
    }
    return labels;
}

}  // namespace vorn
