/*
 * Shows one named canvas of the workspace, with its legend in a strip along the bottom. The
 * legend's rows depend on the widget's width, and the chart gets the height they leave: FitCanvas
 * writes that size into the canvas, and sizeChanged_ tells the owner when it changed. This happens
 * on a resize, and again while painting if the legend's entries have come to need another height.
 * Mouse positions go the other way, from pixels to chart units, for the pointer readout.
 */
#include "ui/chart_widget.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "charts/chart_legends.h"
#include "charts/pointer_readouts.h"
#include "core/canvas.h"
#include "core/workspace.h"
#include "ui/canvas_painter.h"

namespace vorn {
namespace {

constexpr int kSwatch = 10;        // the colour square, pixels
constexpr int kSwatchGap = 4;      // between the square and its text
constexpr int kEntrySpacing = 14;  // between one entry and the next
constexpr int kLegendMargin = 4;   // left of the first entry, above and below the rows

// The classic button face the chart colours were chosen against.
const QColor kClassicButtonFace(192, 192, 192);

// Includes the gap after the entry, also for the last one in a row: a text of 50 pixels needs 10 +
// 4 + 50 + 14 = 78.
int EntryWidth(const QFontMetrics& metrics, const QString& text) {
    return kSwatch + kSwatchGap + metrics.horizontalAdvance(text) + kEntrySpacing;
}

// The first entry of each row when the entries flow left to right within `width`.
std::vector<int> RowStarts(const QFontMetrics& metrics, const QStringList& texts, int width) {
    std::vector<int> starts;
    int left = width;  // no row yet
    for (int i = 0; i < texts.size(); ++i) {
        const int needed = EntryWidth(metrics, texts[i]);
        // With a width of 200 and three entries of 78, the row grows from 4 to 82 and 160; the
        // third would reach 238, so the starts are 0 and 2. An entry wider than the widget still
        // gets a row of its own.
        if (starts.empty() || left + needed > width) {
            starts.push_back(i);
            left = kLegendMargin;
        }
        left += needed;
    }
    return starts;
}

QColor ToQColor(Rgb rgb) {
    return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

}  // namespace

ChartWidget::ChartWidget(Workspace& ws, std::string name, std::function<void()> sizeChanged,
                         std::function<void()> pointerMoved, QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      name_(std::move(name)),
      sizeChanged_(std::move(sizeChanged)),
      pointerMoved_(std::move(pointerMoved)) {
    setObjectName(QString::fromStdString(name_));
    // Without tracking, Qt reports moves only while a button is held, and the readout would not
    // follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize ChartWidget::sizeHint() const {
    const Canvas& canvas = ws_.ui.CanvasOf(name_);
    // The legend's height is added because FitCanvas takes it off again.
    return {std::max(200, canvas.PixelWidth()), std::max(80, canvas.PixelHeight() + legendHeight_)};
}

QSize ChartWidget::minimumSizeHint() const {
    return {200, 60};
}

void ChartWidget::SetOverlay(std::vector<DrawOp> ops) {
    // Text and font size are not compared, since an overlay's text is never painted.
    const auto same = [](const DrawOp& a, const DrawOp& b) {
        return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
               a.color == b.color && a.width == b.width;
    };
    // An unchanged overlay causes no repaint. Lists of different length count as different.
    if (std::equal(ops.begin(), ops.end(), overlay_.begin(), overlay_.end(), same)) return;
    overlay_ = std::move(ops);
    update();
}

// Measured at the widget's present width, so a new width needs a new call. Two rows of 15 pixels
// take 2 * 15 + 2 * 4 = 38; no entries take no strip at all.
int ChartWidget::LegendHeightFor(const QStringList& texts) const {
    if (texts.isEmpty()) return 0;
    const QFontMetrics metrics(font());
    const auto rows = static_cast<int>(RowStarts(metrics, texts, width()).size());
    return rows * metrics.height() + 2 * kLegendMargin;
}

// True only when the canvas's size really changed, which keeps callers from asking for a redraw
// each time. legendHeight_ must be up to date before the call.
bool ChartWidget::FitCanvas() {
    Canvas& canvas = ws_.ui.CanvasOf(name_);
    // The chart keeps one pixel of height even where the legend fills the widget.
    const int chartHeight = std::max(1, height() - legendHeight_);
    if (canvas.PixelWidth() == width() && canvas.PixelHeight() == chartHeight) return false;
    canvas.SetPixelSize(width(), chartHeight);
    return true;
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Canvas& canvas = ws_.ui.CanvasOf(name_);
    if (!canvas.visible) {
        painter.fillRect(rect(), palette().window());
        paintedLegend_.clear();
        return;
    }
    QStringList texts;
    std::vector<Rgb> colors;
    for (const LegendEntry& entry : ChartLegend(ws_, name_)) {
        texts << QString::fromStdString(entry.text);
        colors.push_back(entry.color);
    }
    // A legend that needs another height than its strip has: the canvas is fitted to what is left, and
    // the chart is drawn again for that size.
    if (const int needed = LegendHeightFor(texts); needed != legendHeight_) {
        // Set before FitCanvas, which reads it.
        legendHeight_ = needed;
        // `canvas` is still used below, so the callback may redraw its contents but must not
        // remove it from the workspace.
        if (FitCanvas() && sizeChanged_) sizeChanged_();
    }
    const QSize chartSize(width(), std::max(1, height() - legendHeight_));
    // kButtonFace is painted as the fixed classic grey, whatever the desktop's palette says.
    const QColor background =
        canvas.background == kButtonFace ? kClassicButtonFace : ToQColor(canvas.background);
    PaintCanvas(painter, canvas, chartSize, background);
    PaintOverlay(painter, canvas, overlay_, chartSize);
    // Painted last: shapes are not clipped to the chart's area, and the strip covers what runs
    // into it.
    PaintLegend(painter, texts, colors);
    // Holds the text of each text operation, including labels the placing left out.
    paintedTexts_.clear();
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::Kind::kText) paintedTexts_ << QString::fromStdString(op.text);
}

void ChartWidget::PaintLegend(QPainter& painter, const QStringList& texts, const std::vector<Rgb>& colors) {
    // Stored before the early return, so an empty legend also replaces the previous list.
    paintedLegend_ = texts;
    if (legendHeight_ == 0) return;
    const QRect strip = LegendRect();
    painter.fillRect(strip, palette().window());
    const QFontMetrics metrics(font());
    // The same font and width as in LegendHeightFor, so the rows fit the strip measured there.
    const std::vector<int> starts = RowStarts(metrics, texts, width());
    painter.setFont(font());
    for (size_t row = 0; row < starts.size(); ++row) {
        // A row ends where the next begins, the last one at the end of the list: starts 0 and 2
        // with three texts give entries 0 to 1, then 2.
        const int end = row + 1 < starts.size() ? starts[row + 1] : static_cast<int>(texts.size());
        const int top = strip.top() + kLegendMargin + static_cast<int>(row) * metrics.height();
        int left = kLegendMargin;
        for (int i = starts[row]; i < end; ++i) {
            const QRect swatch(left, top + (metrics.height() - kSwatch) / 2, kSwatch, kSwatch);
            painter.fillRect(swatch, ToQColor(colors[static_cast<size_t>(i)]));
            painter.setPen(palette().windowText().color());
            painter.drawRect(swatch);
            left += kSwatch + kSwatchGap;
            const int textWidth = metrics.horizontalAdvance(texts[i]);
            painter.drawText(QRect(left, top, textWidth + 1, metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
            left += textWidth + kEntrySpacing;
        }
    }
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QStringList texts;
    for (const LegendEntry& entry : ChartLegend(ws_, name_)) texts << QString::fromStdString(entry.text);
    // The rows are counted for the new width first, because the canvas gets only the height they
    // leave.
    legendHeight_ = LegendHeightFor(texts);
    if (FitCanvas() && sizeChanged_) sizeChanged_();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const Canvas& canvas = ws_.ui.CanvasOf(name_);
    // Chart units per widget pixel: a canvas 12000 units wide in a widget of 800 pixels gives 15,
    // so pixel 100 reads as 1500.
    const double sx = canvas.width / std::max(1, width());
    const double sy = canvas.height / std::max(1, height() - legendHeight_);
    if (event->position().y() >= height() - legendHeight_) return;  // over the legend
    ShowPointerReadout(ws_, name_, event->position().x() * sx, event->position().y() * sy);
    if (pointerMoved_) pointerMoved_();
}

}  // namespace vorn
