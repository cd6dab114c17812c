#pragma once
// The page plan of the PDF mastering report: blocks of content (titles, headings, lines of text, tables,
// charts, page breaks) placed top-down on A4 pages. Places and sizes are millimetres from the top-left
// corner of the page; font sizes are points. The window's report painter draws the placed items as they
// are; nothing here needs Qt, so what goes on which page is tested as data.
//
// Rules of the plan: a block that does not fit in what is left of a page starts the next one; a table
// longer than a page continues on the next with its heading row repeated; a heading stays on the page of
// what follows it; a chart keeps its aspect ratio, as wide as the text unless that makes it too tall, and
// its legend stays on its page; no page is left nearly empty (see kReportLeastPageFill). Tables are set in
// the body size (9 pt): headings wrap within their column, and a table too wide for the page is cut into
// parts of whole columns, each with the row names again. Widths of texts are estimated from their length (the
// painter shortens a text that would still overflow its box), so the plan is the same on every machine.

#include <string>
#include <vector>

#include "charts/chart_legends.h"
#include "core/canvas.h"

namespace vorn {

// A4 portrait, margins and the room kept for the page footer, in mm.
inline constexpr double kReportPageWidth = 210;
inline constexpr double kReportPageHeight = 297;
inline constexpr double kReportMargin = 15;
inline constexpr double kReportFooterRoom = 10;
// The highest a chart may be drawn, in mm.
inline constexpr double kReportChartMaxHeight = 115;
// The smallest type of the report: body text and tables, and the labels inside the charts.
inline constexpr double kReportBodyPoints = 9;
inline constexpr double kReportChartLabelPoints = 7;

// A table as the report shows it: row 0 is the heading row, column 0 names the rows.
struct ReportTable {
    std::vector<std::vector<std::string>> rows;  // every row has one text per column
    std::vector<double> columnWidths;            // mm, one per column (set by the plan)
    double fontPoints = kReportBodyPoints;       // set by the plan
    double rowHeight = 0;                        // mm (set by the plan)
    double headingHeight = 0;  // mm, the heading row's (its texts may wrap; set by the plan)
};

// What the content asks for, in reading order.
struct ReportBlock {
    enum class Kind { kTitle, kHeading, kLine, kTable, kChart, kPageBreak };
    Kind kind = Kind::kLine;
    std::string text;                            // kTitle, kHeading, kLine
    std::vector<std::vector<std::string>> rows;  // kTable (row 0: headings)
    Canvas chart;                                // kChart
    std::vector<LegendEntry> legend;             // kChart: what its colours stand for, printed under it
};

// One placed item of a page.
struct ReportItem {
    enum class Kind { kText, kTable, kChart, kLegend };
    Kind kind = Kind::kText;
    double left = 0, top = 0, width = 0, height = 0;  // mm
    std::string text;                                 // kText: one line
    double fontPoints = 9;                            // kText
    bool bold = false;                                // kText
    ReportTable table;                                // kTable: the rows that go on this page
    Canvas chart;                                     // kChart: stretched into the box
    std::vector<LegendEntry> legend;                  // kLegend: swatch and text, in rows of the box
    std::vector<size_t> legendRowStarts;              // kLegend: the first entry of each row
};

struct ReportPage {
    std::vector<ReportItem> items;
};

struct MasteringReport {
    double pageWidth = kReportPageWidth;  // mm
    double pageHeight = kReportPageHeight;
    std::string title;  // the PDF's document title
    std::vector<ReportPage> pages;
};

// The estimated width in mm of `text` at `points`, as wide as a bold sans-serif font draws it or wider.
double EstimatedTextWidth(const std::string& text, double points);

// The legend's measures, in mm: the colour swatch, the gap after it and the room after each entry.
inline constexpr double kLegendSwatch = 3.5;
inline constexpr double kLegendGap = 1.5;
inline constexpr double kLegendSpacing = 5;
// The height of one row of a legend, in mm.
double LegendRowHeight();

// No page of a report of several pages is filled less than this share of its height: where the sections
// would leave one so, the charts are drawn smaller (down to kReportSmallestChartShare of their size), or
// else the page before a nearly empty last page ends earlier, so that the last takes more.
inline constexpr double kReportLeastPageFill = 1.0 / 3;
inline constexpr double kReportSmallestChartShare = 0.75;

// The share of the page's height (between the margins, without the footer) its items fill, from the top
// to the bottom of the lowest.
double PageFill(const ReportPage& page);

// Places `blocks` on pages and adds the footer "title - page N of M" to every page. A document without
// blocks still has one page. Rows of a table shorter than its heading row are filled with empty texts.
MasteringReport LayOutReport(const std::string& title, const std::vector<ReportBlock>& blocks);

}  // namespace vorn
