/*
 * Turns a planned report into PDF bytes and, on request, into a file. Encoding opens a PDF writer
 * on a memory buffer, works out how many device units a millimetre takes, then walks the pages and
 * sends each item to the painting function for its kind. The plan gives boxes, column widths and
 * legend row breaks in millimetres, and PageScale converts them at the moment of drawing. One
 * painter serves all items, so the painting functions set the pen and font they need instead of
 * counting on what the last item left.
 */
#include "ui/report_painter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include "core/text_file.h"
#include "exports/report_layout.h"
#include "ui/canvas_painter.h"

namespace vorn {
namespace {

constexpr double kCellPadding = 1.2;     // mm, as the plan keeps it
const QColor kRuleColor(150, 150, 150);
const QColor kHeadingFill(225, 225, 225);

QFont ReportFont(double points, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // No ligatures: "fi" stays two letters, so the text found in the PDF is the text written.
    font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Millimetres of the plan to units of the PDF device.
struct PageScale {
    // At 1200 units per inch this is 1200 / 25.4 = 47.24, so a 10 mm cell is about 472 units wide.
    double unitsPerMm = 1;
    double operator()(double mm) const { return mm * unitsPerMm; }
    QRectF Box(double left, double top, double width, double height) const {
        return {(*this)(left), (*this)(top), (*this)(width), (*this)(height)};
    }
};

// One line of text in `box`, shortened with an ellipsis where it would not fit.
void DrawTextLine(QPainter& painter, const QRectF& box, const std::string& text, const QFont& font,
                  Qt::Alignment align) {
    painter.setFont(font);
    // Measured for the PDF device, not the screen: the box is in device units, and widths taken at
    // another resolution would shorten the text at the wrong place.
    const QFontMetricsF metrics(font, painter.device());
    const QString shown = metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, box.width());
    painter.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void PaintText(QPainter& painter, const PageScale& scale, const ReportItem& item) {
    painter.setPen(Qt::black);
    DrawTextLine(painter, scale.Box(item.left, item.top, item.width, item.height), item.text,
                 ReportFont(item.fontPoints, item.bold), Qt::AlignLeft);
}

// A heading of a table column: wrapped at its words within the cell, centred.
void DrawHeading(QPainter& painter, const QRectF& box, const std::string& text, const QFont& font,
                 Qt::Alignment align) {
    painter.setFont(font);
    painter.drawText(box, align | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromStdString(text));
}

// Row 0 is the heading: filled, bold and wrapped. Later rows hold one line per cell, with only the
// first column bold. The column count comes from columnWidths, so a shorter row gets ruled empty
// cells and texts beyond the last width are not drawn.
void PaintTable(QPainter& painter, const PageScale& scale, const ReportItem& item) {
    const ReportTable& table = item.table;
    const QFont plain = ReportFont(table.fontPoints, false);
    const QFont bold = ReportFont(table.fontPoints, true);
    double top = item.top;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        // With an item top of 20, a headingHeight of 8 and a rowHeight of 5 the rows start at 20,
        // 28 and 33; a headingHeight of 0 gives the heading the plain row height.
        const double height = r == 0 && table.headingHeight > 0 ? table.headingHeight : table.rowHeight;
        double left = item.left;
        for (size_t c = 0; c < table.columnWidths.size(); ++c) {
            const double width = table.columnWidths[c];
            const QRectF cell = scale.Box(left, top, width, height);
            if (r == 0) painter.fillRect(cell, kHeadingFill);
            painter.setPen(QPen(kRuleColor, scale(0.2)));
            // drawRect also fills with the current brush, which would cover the heading colour
            // just painted.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            // A column narrower than its two paddings, 2.4 mm together, gets an inner width of 0
            // rather than a negative one.
            const QRectF inside =
                scale.Box(left + kCellPadding, top, std::max(0.0, width - 2 * kCellPadding), height);
            const std::string& text = c < table.rows[r].size() ? table.rows[r][c] : std::string();
            const Qt::Alignment align = c == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
            if (r == 0)
                DrawHeading(painter, inside, text, bold, align);
            else
                DrawTextLine(painter, inside, text, c == 0 ? bold : plain, align);
            left += width;
        }
        top += height;
    }
}

// Colour swatches with their texts, row by row as the plan cut them.
void PaintLegend(QPainter& painter, const PageScale& scale, const ReportItem& item) {
    const QFont font = ReportFont(item.fontPoints, false);
    const QFontMetricsF metrics(font, painter.device());
    for (size_t row = 0; row < item.legendRowStarts.size(); ++row) {
        // A row ends where the next begins, the last one at the end of the legend: with starts 0
        // and 3 and five entries, the rows hold entries 0 to 2 and 3 to 4.
        const size_t end =
            row + 1 < item.legendRowStarts.size() ? item.legendRowStarts[row + 1] : item.legend.size();
        const double top = item.top + static_cast<double>(row) * LegendRowHeight();
        double left = item.left;
        for (size_t i = item.legendRowStarts[row]; i < end; ++i) {
            const LegendEntry& entry = item.legend[i];
            const double swatchTop = top + (LegendRowHeight() - kLegendSwatch) / 2;
            const QRectF swatch = scale.Box(left, swatchTop, kLegendSwatch, kLegendSwatch);
            // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
            painter.fillRect(swatch,
                             QColor((entry.color >> 16) & 255, (entry.color >> 8) & 255, entry.color & 255));
            painter.setPen(QPen(kRuleColor, scale(0.2)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(swatch);
            left += kLegendSwatch + kLegendGap;
            const QString text = QString::fromStdString(entry.text);
            // The advance is in device units while `left` runs in millimetres, so it is divided by
            // the units of one millimetre.
            const double textWidth = metrics.horizontalAdvance(text) / scale(1);
            painter.setPen(Qt::black);
            painter.setFont(font);
            painter.drawText(scale.Box(left, top, textWidth + 1, LegendRowHeight()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            left += textWidth + kLegendSpacing;
        }
    }
}

// The chart's display list, stretched from its pixel size into the item's box.
void PaintChart(QPainter& painter, const PageScale& scale, const ReportItem& item) {
    const Canvas& chart = item.chart;
    // Drawn at the box's own size at 96 dots per inch, as the screen draws it: the chart's labels (8 pt)
    // print at their own size and are not shrunk with the chart below kReportChartLabelPoints.
    const double dotsPerMm = 96 / 25.4;
    // A box 180 mm wide gives 180 * 96 / 25.4 + 0.5 = 680.8, cut to 680 pixels. The floor of 1
    // keeps the scale below from dividing by zero.
    const QSize pixels(std::max(1, static_cast<int>(item.width * dotsPerMm + 0.5)),
                       std::max(1, static_cast<int>(item.height * dotsPerMm + 0.5)));
    const QRectF box = scale.Box(item.left, item.top, item.width, item.height);
    // Clip, shift and scale hold for the chart alone; without the restore the items after it would
    // be drawn in chart pixels.
    painter.save();
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    painter.scale(box.width() / pixels.width(), box.height() / pixels.height());
    PaintCanvas(painter, chart, pixels);
    painter.restore();
    // The frame comes after the restore, so its line width is in page units and the clip does not
    // cut off its outer half.
    painter.setPen(QPen(kRuleColor, scale(0.2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
}

void PaintPage(QPainter& painter, const PageScale& scale, const ReportPage& page) {
    for (const ReportItem& item : page.items) {
        switch (item.kind) {
            case ReportItem::Kind::kText:
                PaintText(painter, scale, item);
                break;
            case ReportItem::Kind::kTable:
                PaintTable(painter, scale, item);
                break;
            case ReportItem::Kind::kChart:
                PaintChart(painter, scale, item);
                break;
            case ReportItem::Kind::kLegend:
                PaintLegend(painter, scale, item);
                break;
        }
    }
}

}  // namespace

// `bytes` must not be null, while `error` may be; on failure `bytes` is left as it was.
bool EncodeReportAsPdf(const MasteringReport& report, std::string* bytes, std::string* error) {
    if (qGuiApp == nullptr) {
        if (error) *error = "No PDF can be made without a graphical application.";
        return false;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(report.pageWidth, report.pageHeight), QPageSize::Millimeter,
                                     QString(), QPageSize::FuzzyMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QString::fromStdString(report.title));
        writer.setCreator(QStringLiteral("VORN"));
        QPainter painter(&writer);
        if (!painter.isActive()) {
            if (error) *error = "The PDF could not be started.";
            return false;
        }
        const PageScale scale{writer.resolution() / 25.4};
        for (size_t p = 0; p < report.pages.size(); ++p) {
            // The writer starts on a first page by itself, so a new one is asked for only between
            // pages.
            if (p > 0) writer.newPage();
            PaintPage(painter, scale, report.pages[p]);
        }
        // Ending the painter completes the PDF, and the writer goes at the end of this block;
        // `data` is read only after both.
        painter.end();
    }
    bytes->assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

// The whole PDF is made in memory first, so a report that cannot be encoded leaves `path`
// untouched.
bool WriteReportPdfFile(const MasteringReport& report, const std::string& path, std::string* error) {
    std::string bytes;
    if (!EncodeReportAsPdf(report, &bytes, error)) return false;
    return WriteFileAtomically(path, bytes, error);
}

}  // namespace vorn
