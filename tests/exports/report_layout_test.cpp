/*
 * Builds small lists of blocks, has LayOutReport place them and checks the returned pages as plain
 * data, without drawing anything. The helpers make the blocks; ExpectTidyPages then checks the
 * geometry that holds for any report, and a test goes on to the items its own case is about. The
 * checks lean on the order of items within a page: from the top down, with the footer last. The
 * tests share no state, and sizes are compared with a tolerance of 1e-9 because they come from
 * floating-point sums and ratios.
 */
#include "exports/report_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

ReportBlock Text(ReportBlock::Kind kind, const std::string& text) {
    ReportBlock block;
    block.kind = kind;
    block.text = text;
    return block;
}

// The first cell of a body row is its number, counted from 1, so a test can tell which rows
// arrived and in what order. Row 3 reads "3", "-3.5", "3.25", "3". The heading comes on top of
// bodyRows: Table(120) holds 121 rows.
ReportBlock Table(int bodyRows) {
    ReportBlock block;
    block.kind = ReportBlock::Kind::kTable;
    block.rows.push_back({"Freq", "Mono", "Left", "Right"});
    for (int r = 1; r <= bodyRows; ++r) {
        const std::string n = std::to_string(r);
        block.rows.push_back({n, "-" + n + ".5", n + ".25", n});
    }
    return block;
}

// The pixel size matters to the layout only as a shape: at a text width of about 180 mm, 985 x 449
// pixels become 180 * 449 / 985 = 82 mm of height. The one line gives the canvas some content.
ReportBlock Chart(int pixelWidth, int pixelHeight) {
    ReportBlock block;
    block.kind = ReportBlock::Kind::kChart;
    block.chart.unitsPerPixel = 15;
    block.chart.SetPixelSize(pixelWidth, pixelHeight);
    block.chart.Line(0, 0, 100, 100, 0);
    return block;
}

double Bottom(const ReportItem& item) {
    return item.top + item.height;
}

// Every item lies inside the page's margins, the footer (the last item) under the text; no two overlap.
void ExpectTidyPages(const MasteringReport& report) {
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const auto& items = report.pages[p].items;
        // An empty page would leave the item checks below with nothing to test and so pass
        // unnoticed.
        ASSERT_FALSE(items.empty()) << "page " << p + 1;
        for (size_t i = 0; i < items.size(); ++i) {
            const ReportItem& item = items[i];
            EXPECT_GE(item.left, kReportMargin - 1e-9) << "page " << p + 1 << " item " << i;
            EXPECT_LE(item.left + item.width, kReportPageWidth - kReportMargin + 1e-9)
                << "page " << p + 1 << " item " << i;
            EXPECT_GE(item.top, kReportMargin - 1e-9) << "page " << p + 1 << " item " << i;
            // Only the last item, the footer, may reach down to the bottom margin. The others must
            // end kReportFooterRoom higher, so text that runs into the footer's strip fails here
            // even if it touches nothing.
            const double limit = i + 1 == items.size()
                                     ? kReportPageHeight - kReportMargin
                                     : kReportPageHeight - kReportMargin - kReportFooterRoom;
            EXPECT_LE(Bottom(item), limit + 1e-9) << "page " << p + 1 << " item " << i;
            if (i > 0) {
                // Comparing with the item before is enough: if each one starts at or below the end
                // of its predecessor, it is also below all earlier ones. It also means that items
                // placed side by side would fail.
                EXPECT_GE(item.top, Bottom(items[i - 1]) - 1e-9) << "page " << p + 1 << " item " << i;
            }
        }
    }
}

// 120 body rows are more than one page holds, so the table is split into several items, and each
// has to be readable by itself.
TEST(ReportLayout, LongTableContinuesWithItsHeadingRepeated) {
    const MasteringReport report = LayOutReport(
        "Report",
        {Text(ReportBlock::Kind::kTitle, "Report"), Text(ReportBlock::Kind::kHeading, "Bands"), Table(120)});
    ExpectTidyPages(report);
    ASSERT_GE(report.pages.size(), 2u);
    std::vector<std::string> firstCells;
    for (const ReportPage& page : report.pages) {
        for (const ReportItem& item : page.items) {
            if (item.kind != ReportItem::Kind::kTable) continue;
            // A part needs at least one body row under its heading; a heading alone at the foot of
            // a page fails. It also keeps the size() - 1 below from being zero.
            ASSERT_GE(item.table.rows.size(), 2u);
            EXPECT_EQ(item.table.rows[0], (std::vector<std::string>{"Freq", "Mono", "Left", "Right"}));
            // The heading row has a height of its own, so only the other rows count at rowHeight:
            // a part with 31 rows is headingHeight + 30 * rowHeight high.
            EXPECT_NEAR(item.height,
                        item.table.headingHeight +
                            item.table.rowHeight * static_cast<double>(item.table.rows.size() - 1),
                        1e-9);
            // Starts at 1 to leave out the repeated heading, which would otherwise turn up among
            // the row numbers once per part.
            for (size_t r = 1; r < item.table.rows.size(); ++r) firstCells.push_back(item.table.rows[r][0]);
        }
    }
    // Every body row once, in order.
    ASSERT_EQ(firstCells.size(), 120u);
    for (int r = 1; r <= 120; ++r) EXPECT_EQ(firstCells[static_cast<size_t>(r - 1)], std::to_string(r));
    // The footer names the total, so its text depends on how many pages the whole report came to,
    // even on page 1.
    EXPECT_EQ(report.pages[0].items.back().text, "Report - page 1 of " + std::to_string(report.pages.size()));
}

TEST(ReportLayout, ChartsKeepTheirAspectAndStartANewPageWhenTheyDoNotFit) {
    const MasteringReport report =
        LayOutReport("R", {Text(ReportBlock::Kind::kHeading, "Spectrum"), Chart(985, 449),
                           Text(ReportBlock::Kind::kHeading, "EQ Final"), Chart(985, 538),
                           Text(ReportBlock::Kind::kHeading, "Signals"), Chart(985, 633),
                           Text(ReportBlock::Kind::kHeading, "Tall"), Chart(300, 900)});
    ExpectTidyPages(report);
    // The pointers go into report, which is const and outlives this list. The page index is kept
    // beside them because an item does not tell its page here.
    std::vector<std::pair<size_t, const ReportItem*>> charts;  // page, item
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const auto& items = report.pages[p].items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind != ReportItem::Kind::kChart) continue;
            charts.emplace_back(p, &items[i]);
            // The heading stays right above its chart.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(items[i - 1].kind, ReportItem::Kind::kText);
            const Canvas& chart = items[i].chart;
            // Compares shapes, not sizes: 449 / 985 = 0.456 must come out whether the chart fills
            // the width or was made smaller to respect the height limit.
            EXPECT_NEAR(items[i].height / items[i].width,
                        static_cast<double>(chart.PixelHeight()) / chart.PixelWidth(), 1e-9);
            EXPECT_LE(items[i].height, kReportChartMaxHeight + 1e-9);
        }
    }
    ASSERT_EQ(charts.size(), 4u);
    // A chart lower than the limit takes the full width between the margins. The 300 x 900 one
    // would be 540 mm high that way, so it is held at 115 mm and becomes about 38 mm wide.
    EXPECT_NEAR(charts[0].second->width, kReportPageWidth - 2 * kReportMargin, 1e-9);
    EXPECT_NEAR(charts[3].second->height, kReportChartMaxHeight, 1e-9);  // too tall: narrower instead
    // 82 mm + 98 mm fit one page; the 116 mm chart (limited to 115) needs the next, where the fourth
    // (115 mm) still fits.
    EXPECT_EQ(charts[0].first, 0u);
    EXPECT_EQ(charts[1].first, 0u);
    EXPECT_EQ(charts[2].first, 1u);
    EXPECT_EQ(charts[3].first, 1u);
}

TEST(ReportLayout, PageBreaksLongLinesAndWideTables) {
    ReportBlock wide;
    wide.kind = ReportBlock::Kind::kTable;
    // The 400 letters without a space cannot be wrapped between words and are wider than the page,
    // so the table can only stay within the margins if its cell gives way.
    wide.rows = {{"", "A"}, {"x", std::string(400, 'W')}, {"short"}};  // a short row is filled
    const std::string words =
        "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron";
    const MasteringReport report = LayOutReport(
        "R", {Text(ReportBlock::Kind::kLine, words + " " + words + " " + words),
              Text(ReportBlock::Kind::kPageBreak, ""), Text(ReportBlock::Kind::kPageBreak, ""), wide});
    ExpectTidyPages(report);
    ASSERT_EQ(report.pages.size(), 2u);  // two breaks in a row make one new page
    // Puts the wrapped lines together again with single spaces. The result equals the input only
    // if lines break at spaces and no word is lost, doubled or cut.
    std::string joined;
    // The footer has to be skipped by its text, as its font size alone may not tell it from the
    // body lines; rfind from position 0 tests for a prefix.
    for (const ReportItem& item : report.pages[0].items)
        if (item.kind == ReportItem::Kind::kText && item.fontPoints == 9 &&
            item.text.rfind("R - page", 0) != 0) {
            EXPECT_LE(EstimatedTextWidth(item.text, 9), kReportPageWidth - 2 * kReportMargin);
            joined += (joined.empty() ? "" : " ") + item.text;
        }
    EXPECT_EQ(joined, words + " " + words + " " + words);
    const ReportItem& table = report.pages[1].items[0];
    ASSERT_EQ(table.kind, ReportItem::Kind::kTable);
    // The row with one cell gets an empty second one, so that code walking the columns can index
    // any row by the same column number.
    EXPECT_EQ(table.table.rows[2], (std::vector<std::string>{"short", ""}));
    EXPECT_EQ(table.table.columnWidths.size(), 2u);
    EXPECT_EQ(table.table.fontPoints, 9);
}

TEST(ReportLayout, WideTablesKeepTheBodySizeWrapTheirHeadingsAndSplitByColumns) {
    // Nine columns of long headings (as the signals grid) and twelve (wider than any page at 9 pt).
    ReportBlock nine;
    nine.kind = ReportBlock::Kind::kTable;
    nine.rows = {{"", "Diviation", "Source Mono", "Source Left", "Source Right", "Ref. Mono", "Ref. Left",
                  "Ref. Right", "SR Diff %"},
                 {"RMS", "-4.32", "-14.41", "-14.41", "-14.41", "-10.09", "-10.09", "-10.09", " 50"}};
    ReportBlock twelve;
    twelve.kind = ReportBlock::Kind::kTable;
    twelve.rows.resize(3);
    for (int c = 0; c < 12; ++c) {
        twelve.rows[0].push_back(c == 0 ? "" : "Column heading " + std::to_string(c));
        twelve.rows[1].push_back(c == 0 ? "Row one" : "-123.45 dB " + std::to_string(c));
        twelve.rows[2].push_back(c == 0 ? "Row two" : std::to_string(c));
    }
    const MasteringReport report = LayOutReport("R", {nine, twelve});
    ExpectTidyPages(report);
    std::vector<const ReportItem*> tables;
    for (const ReportPage& page : report.pages)
        for (const ReportItem& item : page.items)
            if (item.kind == ReportItem::Kind::kTable) tables.push_back(&item);
    // One item for the nine columns and at least two for the twelve; the loop over the parts below
    // relies on this order.
    ASSERT_GE(tables.size(), 3u);
    // The nine columns fit in one part once their headings wrap: "Source Mono" takes two lines.
    EXPECT_EQ(tables[0]->table.rows[0], nine.rows[0]);
    // A heading of one line would be about one row high. More than one and a half rows shows that
    // the text wrapped, while the cell itself still holds it unbroken.
    EXPECT_GT(tables[0]->table.headingHeight, tables[0]->table.rowHeight * 1.5);
    for (const ReportItem* table : tables) {
        EXPECT_EQ(table->table.fontPoints, kReportBodyPoints);
        EXPECT_LE(table->width, kReportPageWidth - 2 * kReportMargin + 1e-9);
        // Row 0 is left out since headings may wrap and so be wider than their column. A body text
        // has to fit on one line.
        for (size_t c = 0; c < table->table.columnWidths.size(); ++c)
            for (size_t r = 1; r < table->table.rows.size(); ++r)  // body texts are never shortened
                EXPECT_LE(EstimatedTextWidth(table->table.rows[r][c], 9), table->table.columnWidths[c]);
    }
    // The twelve columns come in parts, each starting with the row names, every column once.
    std::vector<std::string> headings;
    // Item 0 is the nine-column table. In the parts after it column 0 repeats the row names, so
    // headings are collected from column 1 on; the eleven must come out in their first order,
    // without gaps or repeats.
    for (size_t t = 1; t < tables.size(); ++t) {
        EXPECT_EQ(tables[t]->table.rows[1][0], "Row one");
        EXPECT_EQ(tables[t]->table.rows[2][0], "Row two");
        for (size_t c = 1; c < tables[t]->table.rows[0].size(); ++c)
            headings.push_back(tables[t]->table.rows[0][c]);
    }
    EXPECT_EQ(headings, std::vector<std::string>(twelve.rows[0].begin() + 1, twelve.rows[0].end()));
}

TEST(ReportLayout, ALegendFollowsItsChartOnTheSamePage) {
    ReportBlock first = Chart(300, 900);   // 115 mm high
    // The two charts take 115 + 112 = 227 mm before headings and legend. The height is chosen
    // close to the limit, so that the legend alone decides the page; a change to margins or
    // spacing can upset that.
    ReportBlock second = Chart(985, 613);  // 112 mm high: it would fit under the first, its legend not
    for (int i = 0; i < 7; ++i)
        second.legend.push_back({MakeRgb(255, 0, 0), "Reference set range, left " + std::to_string(i)});
    const MasteringReport report = LayOutReport("R", {Text(ReportBlock::Kind::kHeading, "One"), first,
                                                      Text(ReportBlock::Kind::kHeading, "Two"), second});
    ExpectTidyPages(report);
    const ReportItem* legend = nullptr;
    size_t legendPage = 0, chartPage = 0;
    for (size_t p = 0; p < report.pages.size(); ++p)
        for (size_t i = 0; i < report.pages[p].items.size(); ++i) {
            const ReportItem& item = report.pages[p].items[i];
            if (item.kind != ReportItem::Kind::kLegend) continue;
            legend = &item;
            legendPage = p;
            ASSERT_GT(i, 0u);
            // The legend has to be the very next item, with nothing between it and its chart.
            EXPECT_EQ(report.pages[p].items[i - 1].kind, ReportItem::Kind::kChart);
            chartPage = p;
        }
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legendPage, chartPage);
    EXPECT_EQ(legend->legend.size(), 7u);
    // Seven long entries take more than one row, each row within the text width.
    ASSERT_GE(legend->legendRowStarts.size(), 2u);
    // There is one row start per row, so their number times the row height is the whole height:
    // three rows would take three times LegendRowHeight().
    EXPECT_NEAR(legend->height, LegendRowHeight() * static_cast<double>(legend->legendRowStarts.size()),
                1e-9);
    // The second chart would fit under the first, with its legend it does not: heading, chart and legend
    // go to page 2 together.
    EXPECT_EQ(legendPage, 1u);
    EXPECT_EQ(report.pages[1].items[0].text, "Two");
}

// Without blocks there is still a page to print, and its only item is the footer, which counts
// that page.
TEST(ReportLayout, EmptyPlanStillHasOnePageWithItsFooter) {
    const MasteringReport report = LayOutReport("Nothing", {});
    ASSERT_EQ(report.pages.size(), 1u);
    ASSERT_EQ(report.pages[0].items.size(), 1u);
    EXPECT_EQ(report.pages[0].items[0].text, "Nothing - page 1 of 1");
}

// Charts and a table of any length after them, as the report's sections follow each other: no page, the
// last included, is left filled less than a third, and nothing is lost on the way.
TEST(ReportLayout, NoPageIsLeftNearlyEmpty) {
    // Going up by one row at a time lets the table end at many different heights, including those
    // where just a row or two would spill onto a last page.
    for (int rows = 1; rows <= 80; ++rows) {
        const std::vector<ReportBlock> blocks = {
            Text(ReportBlock::Kind::kHeading, "Spectrum"), Chart(985, 449),
            Text(ReportBlock::Kind::kHeading, "EQ"),       Chart(985, 313),
            Text(ReportBlock::Kind::kHeading, "Bands"),    Table(rows)};
        const MasteringReport report = LayOutReport("T", blocks);
        ASSERT_GE(report.pages.size(), 1u);
        // A report that fits one page has no break to place better, so its fill is not judged.
        if (report.pages.size() < 2) continue;
        size_t tableRows = 0;
        // Each part repeats the heading, so one row is taken off per part: 41 body rows split into
        // 30 and 11 arrive as 31 + 12 rows and count as 41 again.
        for (const ReportPage& page : report.pages)
            for (const ReportItem& item : page.items)
                if (item.kind == ReportItem::Kind::kTable) tableRows += item.table.rows.size() - 1;
        EXPECT_EQ(tableRows, static_cast<size_t>(rows));
        for (size_t p = 0; p < report.pages.size(); ++p)
            EXPECT_GE(PageFill(report.pages[p]), kReportLeastPageFill)
                << rows << " rows: page " << p + 1 << " of " << report.pages.size();
    }
}

}  // namespace
}  // namespace vorn
