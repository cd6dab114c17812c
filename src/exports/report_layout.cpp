#include "exports/report_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/text_measure.h"

namespace vorn {
namespace {

constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kContentWidth = kReportPageWidth - 2 * kReportMargin;
constexpr double kContentBottom = kReportPageHeight - kReportMargin - kReportFooterRoom;

constexpr double kTitlePoints = 18;
constexpr double kHeadingPoints = 12;
constexpr double kLinePoints = kReportBodyPoints;
constexpr double kFooterPoints = kReportBodyPoints;
constexpr double kTablePoints = kReportBodyPoints;
constexpr double kCellPadding = 1.2;         // mm on each side of a cell's text
constexpr double kHeadingLineSpacing = 1.2;  // line height of a wrapped heading, in font sizes
// No column is planned wider than this share of the text width; a longer text is shortened.
constexpr double kWidestColumnShare = 0.5;
// A column wider than this (mm) holds long texts, which are shortened before a table is cut into parts.
constexpr double kLongColumn = 40;
// A table that does not start at the top of a page starts there only with this many body rows.
constexpr size_t kFewestRowsAtPageEnd = 3;

constexpr double kSpaceAfterTitle = 3;
constexpr double kSpaceBeforeHeading = 4;
constexpr double kSpaceAfterHeading = 1;
constexpr double kSpaceAfterTable = 3;
constexpr double kSpaceAfterChart = 3;
constexpr double kSpaceAfterLegend = 3;

double LineHeight(double points) {
    return points * kMmPerPoint * 1.45;
}

double TableRowHeight(double points) {
    return points * kMmPerPoint * 1.6;
}

// The text cut at word boundaries into lines no wider than `width` (a word wider than that is cut).
std::vector<std::string> WrapText(const std::string& text, double points, double width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (EstimatedTextWidth(joined, points) <= width || (line.empty() && word.empty())) {
            line = joined;
        } else {
            if (!line.empty()) lines.push_back(line);
            line.clear();
            while (EstimatedTextWidth(word, points) > width && word.size() > 1) {
                size_t cut = word.size() - 1;
                while (cut > 1 && EstimatedTextWidth(word.substr(0, cut), points) > width) --cut;
                while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            line = word;
        }
        at = end + 1;
    }
    lines.push_back(line);
    return lines;
}

double TableWidth(const ReportTable& table) {
    double total = 0;
    for (const double width : table.columnWidths) total += width;
    return total;
}

// The widest word of `text` at `points`, in mm.
double WidestWord(const std::string& text, double points) {
    double widest = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, EstimatedTextWidth(text.substr(at, end - at), points));
        at = end + 1;
    }
    return widest;
}

// The width each column asks for: its widest body text, and its heading on one line where there is room
// for every heading so; otherwise the heading wraps at its words. No column is wider than its share.
std::vector<double> ColumnWidths(const std::vector<std::vector<std::string>>& rows, size_t cols) {
    const double cap = kWidestColumnShare * kContentWidth;
    std::vector<double> body(cols, 0), whole(cols, 0), word(cols, 0);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < cols; ++c) {
            const double width = EstimatedTextWidth(rows[r][c], kTablePoints) + 2 * kCellPadding;
            if (r == 0) {
                whole[c] = width;
                word[c] = WidestWord(rows[r][c], kTablePoints) + 2 * kCellPadding;
            } else {
                body[c] = std::max(body[c], width);
            }
        }
    std::vector<double> widths(cols);
    double total = 0;
    for (size_t c = 0; c < cols; ++c) total += widths[c] = std::min(std::max(body[c], whole[c]), cap);
    if (total > kContentWidth) {
        total = 0;
        for (size_t c = 0; c < cols; ++c) total += widths[c] = std::min(std::max(body[c], word[c]), cap);
    }
    // Long texts (file names, info lines) give way before the table is cut into parts: they are
    // shortened, down to kLongColumn each.
    double longColumns = 0;
    for (const double width : widths) longColumns += std::max(0.0, width - kLongColumn);
    if (total > kContentWidth && longColumns > 0) {
        const double keep = std::max(0.0, 1 - (total - kContentWidth) / longColumns);
        for (double& width : widths)
            if (width > kLongColumn) width = kLongColumn + (width - kLongColumn) * keep;
    }
    return widths;
}

// The heading row's height: as many lines as its most wrapped heading needs.
double HeadingHeight(const ReportTable& table) {
    size_t lines = 1;
    if (!table.rows.empty())
        for (size_t c = 0; c < table.columnWidths.size(); ++c)
            lines = std::max(lines, WrapText(table.rows[0][c], kTablePoints,
                                             std::max(1.0, table.columnWidths[c] - 2 * kCellPadding))
                                        .size());
    return TableRowHeight(kTablePoints) +
           static_cast<double>(lines - 1) * kTablePoints * kMmPerPoint * kHeadingLineSpacing;
}

// The table's texts with every row as long as the heading row, in the body size, cut into parts of whole
// columns that each fit the width of the text; every part after the first starts with the row names.
std::vector<ReportTable> SizeTables(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> filled = rows;
    const size_t cols = rows.empty() ? 0 : rows[0].size();
    for (auto& row : filled) row.resize(cols);
    const std::vector<double> widths = ColumnWidths(filled, cols);
    std::vector<std::vector<size_t>> parts(1);
    double used = 0;
    for (size_t c = 0; c < cols; ++c) {
        if (!parts.back().empty() && used + widths[c] > kContentWidth + 1e-9) {
            parts.push_back({0});
            used = widths[0];
        }
        parts.back().push_back(c);
        used += widths[c];
    }
    std::vector<ReportTable> tables;
    for (const std::vector<size_t>& part : parts) {
        ReportTable table;
        table.fontPoints = kTablePoints;
        table.rowHeight = TableRowHeight(kTablePoints);
        for (const size_t c : part) table.columnWidths.push_back(widths[c]);
        for (const auto& row : filled) {
            table.rows.emplace_back();
            for (const size_t c : part) table.rows.back().push_back(row[c]);
        }
        table.headingHeight = HeadingHeight(table);
        tables.push_back(std::move(table));
    }
    return tables;
}

// The box of a chart: as wide as the text, lower when that would make it higher than allowed; then
// `share` of that size.
void SizeChart(const Canvas& chart, double share, double* width, double* height) {
    const double aspect = static_cast<double>(chart.PixelHeight()) / chart.PixelWidth();
    *width = kContentWidth;
    *height = kContentWidth * aspect;
    if (*height > kReportChartMaxHeight) {
        *height = kReportChartMaxHeight;
        *width = kReportChartMaxHeight / aspect;
    }
    *width *= share;
    *height *= share;
}

bool HasPixels(const Canvas& chart) {
    return chart.PixelWidth() > 0 && chart.PixelHeight() > 0;
}

double LegendEntryWidth(const LegendEntry& entry) {
    return kLegendSwatch + kLegendGap + EstimatedTextWidth(entry.text, kLinePoints) + kLegendSpacing;
}

// The first entry of each row of a legend as wide as the text.
std::vector<size_t> LegendRows(const std::vector<LegendEntry>& legend) {
    std::vector<size_t> starts;
    double used = 0;
    for (size_t i = 0; i < legend.size(); ++i) {
        const double width = LegendEntryWidth(legend[i]);
        if (starts.empty() || used + width > kContentWidth) {
            starts.push_back(i);
            used = 0;
        }
        used += width;
    }
    return starts;
}

double LegendHeight(const std::vector<LegendEntry>& legend) {
    return static_cast<double>(LegendRows(legend).size()) * LegendRowHeight();
}

// How the pages are planned: the share of their full size the charts are drawn at, and how much room
// (mm) is left unused at the foot of given pages so that what follows moves on to the next.
struct PagePlan {
    double chartShare = 1;
    std::vector<double> shortenBy;  // by page index; pages beyond it are not shortened
};

class PagePlanner {
  public:
    PagePlanner(MasteringReport& report, const PagePlan& plan)
        : report_(report), chartShare_(plan.chartShare), shortenBy_(plan.shortenBy) {
        NewPage();
    }
    // The share of their full size the charts are drawn at.
    double ChartShare() const { return chartShare_; }

    void NewPage() {
        report_.pages.emplace_back();
        y_ = kReportMargin;
    }
    bool AtTop() const { return report_.pages.back().items.empty(); }
    double Room() const {
        const size_t page = report_.pages.size() - 1;
        return kContentBottom - (page < shortenBy_.size() ? shortenBy_[page] : 0) - y_;
    }
    // Starts a new page unless `height` fits in what is left (a page that is still empty takes anything).
    void MakeRoom(double height) {
        if (!AtTop() && height > Room()) NewPage();
    }
    void Place(ReportItem item, double spaceAfter) {
        item.left = kReportMargin;
        item.top = y_;
        y_ += item.height + spaceAfter;
        report_.pages.back().items.push_back(std::move(item));
    }
    void Skip(double space) {
        if (!AtTop()) y_ += space;
    }

  private:
    MasteringReport& report_;
    double chartShare_ = 1;
    std::vector<double> shortenBy_;
    double y_ = kReportMargin;
};

ReportItem TextItem(const std::string& text, double points, bool bold) {
    ReportItem item;
    item.kind = ReportItem::Kind::kText;
    item.text = text;
    item.fontPoints = points;
    item.bold = bold;
    item.width = kContentWidth;
    item.height = LineHeight(points);
    return item;
}

// The height the first piece of a block needs on a page: what a heading above it keeps it company with.
double FirstPieceHeight(const ReportBlock& block, double chartShare) {
    switch (block.kind) {
        case ReportBlock::Kind::kTitle:
            return LineHeight(kTitlePoints);
        case ReportBlock::Kind::kHeading:
            return LineHeight(kHeadingPoints);
        case ReportBlock::Kind::kLine:
            return LineHeight(kLinePoints);
        case ReportBlock::Kind::kTable: {
            if (block.rows.empty()) return 0;
            const std::vector<ReportTable> parts = SizeTables(block.rows);
            return parts[0].headingHeight +
                   parts[0].rowHeight *
                       static_cast<double>(std::min(block.rows.size(), kFewestRowsAtPageEnd + 1) - 1);
        }
        case ReportBlock::Kind::kChart: {
            if (!HasPixels(block.chart)) return 0;
            double width = 0, height = 0;
            SizeChart(block.chart, chartShare, &width, &height);
            return height + (block.legend.empty() ? 0 : kSpaceAfterChart + LegendHeight(block.legend));
        }
        case ReportBlock::Kind::kPageBreak:
            return 0;
    }
    return 0;
}

void PlaceTablePart(PagePlanner& planner, const ReportTable& sized) {
    size_t next = 1;
    for (;;) {
        const size_t left = sized.rows.size() - next;
        const size_t wanted = std::min(left, kFewestRowsAtPageEnd);
        if (!planner.AtTop() &&
            planner.Room() < sized.headingHeight + sized.rowHeight * static_cast<double>(wanted)) {
            planner.NewPage();
            continue;
        }
        const auto fit = static_cast<size_t>(
            std::max(0.0, std::floor((planner.Room() - sized.headingHeight) / sized.rowHeight)));
        const size_t take = std::min(left, std::max<size_t>(fit, 1));
        ReportItem item;
        item.kind = ReportItem::Kind::kTable;
        item.table = sized;
        item.table.rows.assign(sized.rows.begin(), sized.rows.begin() + 1);
        item.table.rows.insert(item.table.rows.end(), sized.rows.begin() + static_cast<long>(next),
                               sized.rows.begin() + static_cast<long>(next + take));
        item.width = TableWidth(sized);
        item.height = sized.headingHeight + sized.rowHeight * static_cast<double>(item.table.rows.size() - 1);
        next += take;
        planner.Place(std::move(item), kSpaceAfterTable);
        if (next >= sized.rows.size()) break;
        planner.NewPage();
    }
}

void PlaceTable(PagePlanner& planner, const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty()) return;
    for (const ReportTable& part : SizeTables(rows)) PlaceTablePart(planner, part);
}

void PlaceChart(PagePlanner& planner, const Canvas& chart, const std::vector<LegendEntry>& legend) {
    if (!HasPixels(chart)) return;
    ReportItem item;
    item.kind = ReportItem::Kind::kChart;
    SizeChart(chart, planner.ChartShare(), &item.width, &item.height);
    item.chart = chart;
    const double legendHeight = legend.empty() ? 0 : kSpaceAfterChart + LegendHeight(legend);
    planner.MakeRoom(item.height + legendHeight);
    planner.Place(std::move(item), legend.empty() ? kSpaceAfterChart : 1);
    if (legend.empty()) return;
    ReportItem key;
    key.kind = ReportItem::Kind::kLegend;
    key.legend = legend;
    key.legendRowStarts = LegendRows(legend);
    key.fontPoints = kLinePoints;
    key.width = kContentWidth;
    key.height = LegendHeight(legend);
    planner.Place(std::move(key), kSpaceAfterLegend);
}

void PlaceBlock(PagePlanner& planner, const ReportBlock& block, const ReportBlock* following) {
    switch (block.kind) {
        case ReportBlock::Kind::kTitle:
            planner.MakeRoom(LineHeight(kTitlePoints));
            planner.Place(TextItem(block.text, kTitlePoints, true), kSpaceAfterTitle);
            break;
        case ReportBlock::Kind::kHeading:
            planner.Skip(kSpaceBeforeHeading);
            planner.MakeRoom(LineHeight(kHeadingPoints) + kSpaceAfterHeading +
                             (following ? FirstPieceHeight(*following, planner.ChartShare()) : 0));
            planner.Place(TextItem(block.text, kHeadingPoints, true), kSpaceAfterHeading);
            break;
        case ReportBlock::Kind::kLine:
            for (const std::string& line : WrapText(block.text, kLinePoints, kContentWidth)) {
                planner.MakeRoom(LineHeight(kLinePoints));
                planner.Place(TextItem(line, kLinePoints, false), 0);
            }
            break;
        case ReportBlock::Kind::kTable:
            PlaceTable(planner, block.rows);
            break;
        case ReportBlock::Kind::kChart:
            PlaceChart(planner, block.chart, block.legend);
            break;
        case ReportBlock::Kind::kPageBreak:
            if (!planner.AtTop()) planner.NewPage();
            break;
    }
}

void AddFooters(MasteringReport& report) {
    const std::string count = std::to_string(report.pages.size());
    for (size_t p = 0; p < report.pages.size(); ++p) {
        ReportItem footer = TextItem(report.title + " - page " + std::to_string(p + 1) + " of " + count,
                                     kFooterPoints, false);
        footer.left = kReportMargin;
        footer.top = kContentBottom + kReportFooterRoom - LineHeight(kFooterPoints);
        report.pages[p].items.push_back(std::move(footer));
    }
}

}  // namespace

double LegendRowHeight() {
    return LineHeight(kLinePoints);
}

double EstimatedTextWidth(const std::string& text, double points) {
    return TextEms(text) * points * kMmPerPoint;
}

double PageFill(const ReportPage& page) {
    double bottom = kReportMargin;
    for (const ReportItem& item : page.items)
        if (item.top < kContentBottom) bottom = std::max(bottom, item.top + item.height);
    return (bottom - kReportMargin) / (kContentBottom - kReportMargin);
}

namespace {

MasteringReport PlanPages(const std::string& title, const std::vector<ReportBlock>& blocks,
                          const PagePlan& plan) {
    MasteringReport report;
    report.title = title;
    {
        PagePlanner planner(report, plan);
        for (size_t i = 0; i < blocks.size(); ++i)
            PlaceBlock(planner, blocks[i], i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
    }
    if (report.pages.size() > 1 && report.pages.back().items.empty()) report.pages.pop_back();
    return report;
}

bool HasNearlyEmptyPage(const MasteringReport& report) {
    if (report.pages.size() < 2) return false;
    for (const ReportPage& page : report.pages)
        if (PageFill(page) < kReportLeastPageFill) return true;
    return false;
}

// The charts drawn smaller, step by step down to kReportSmallestChartShare, until no page is nearly
// empty; nothing when that does not do it.
std::optional<MasteringReport> WithSmallerCharts(const std::string& title,
                                                 const std::vector<ReportBlock>& blocks) {
    for (int step = 1; 1 - 0.05 * step >= kReportSmallestChartShare - 1e-9; ++step) {
        MasteringReport report = PlanPages(title, blocks, {1 - 0.05 * step, {}});
        if (!HasNearlyEmptyPage(report)) return report;
    }
    return std::nullopt;
}

// A last page left nearly empty takes more of what comes before it: the page before it ends earlier,
// by what the last one lacks, as long as that page stays filled enough itself.
std::optional<MasteringReport> WithTheLastPageFilled(const std::string& title,
                                                     const std::vector<ReportBlock>& blocks,
                                                     const MasteringReport& first) {
    const double height = kContentBottom - kReportMargin;
    PagePlan plan;
    MasteringReport report = first;
    for (int attempt = 0; attempt < 8 && report.pages.size() >= 2; ++attempt) {
        const size_t before = report.pages.size() - 2;
        const double lacking = (kReportLeastPageFill - PageFill(report.pages.back())) * height;
        if (lacking <= 0) break;
        plan.shortenBy.resize(before + 1, 0);
        plan.shortenBy[before] += lacking + 2;
        report = PlanPages(title, blocks, plan);
        if (!HasNearlyEmptyPage(report)) return report;
    }
    return std::nullopt;
}

}  // namespace

MasteringReport LayOutReport(const std::string& title, const std::vector<ReportBlock>& blocks) {
    // A page left nearly empty (mostly the last, holding what did not fit before) is avoided by drawing
    // the charts a little smaller, or else by letting the page before the last end earlier.
    MasteringReport report = PlanPages(title, blocks, {});
    if (HasNearlyEmptyPage(report)) {
        if (std::optional<MasteringReport> smaller = WithSmallerCharts(title, blocks))
            report = std::move(*smaller);
        else if (std::optional<MasteringReport> filled = WithTheLastPageFilled(title, blocks, report))
            report = std::move(*filled);
    }
    AddFooters(report);
    return report;
}

}  // namespace vorn
