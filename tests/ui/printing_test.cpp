// Printing from the window: "Print Current Screen" and the mastering document on the page (a PDF file
// where no printer is installed).
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "core/program_log.h"
#include "exports/mastering_document.h"
#include "exports/mastering_report.h"
#include "test_audio.h"
#include "ui/qt_host.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

QAction* MenuItem(WindowRun& run, const QString& menuTitle, const QString& item) {
    for (QAction* menu : run.window->menuBar()->actions())
        if (menu->text() == menuTitle && menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == item) return action;
    return nullptr;
}

// The page boxes of a PDF file as width and height in points.
std::vector<std::pair<double, double>> PdfPages(const QByteArray& pdf) {
    std::vector<std::pair<double, double>> pages;
    static const QRegularExpression page(
        QStringLiteral("/Type /Page\\b[^>]*?/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto match = it.next();
        pages.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return pages;
}

TEST(PrintCurrentScreen, TheMenuItemPrintsThePictureOfTheWindow) {
    TempFolder home;
    WindowRun run(home.Path());
    QAction* item = MenuItem(run, "Print", "Print Current Screen");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(run.host.windowPrints, 1);
    EXPECT_TRUE(run.ws.run.errorsRaised.empty());

    // Declined (no printer, no PDF file): an error says so, nothing is printed.
    run.host.printerAvailable = false;
    item->trigger();
    EXPECT_EQ(run.host.windowPrints, 1);
    EXPECT_EQ(run.ws.run.errorMessage, "The screen was not printed. no printer");
}

TEST(PrintCurrentScreen, WithoutAPrinterTheWindowGoesToOneLandscapePdfPage) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed here";
    TempFolder home;
    WindowRun run(home.Path());
    run.window->resize(1280, 800);
    run.window->show();
    QtHost host(run.window.get(), {});
    QStringList asked;
    const QString path = QString::fromStdString(home.Path() + "screen.pdf");
    host.SetPdfPathQuestion([&](const QString& proposed) {
        asked << proposed;
        return path;
    });
    std::string error;
    ASSERT_TRUE(host.PrintWindowImage(&error)) << error;
    EXPECT_EQ(asked, QStringList{"VORN Screen.pdf"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].first, pages[0].second) << "landscape";
    // The picture is the whole window, at its own size.
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
    EXPECT_TRUE(pdf.contains("/Width 1280")) << "the image is as wide as the window";

    // Declining the PDF file prints nothing and says why.
    host.SetPdfPathQuestion([](const QString&) { return QString(); });
    EXPECT_FALSE(host.PrintWindowImage(&error));
    EXPECT_EQ(error, "No printer is installed.");
}

// The widest of `lines` in `font` on `printer` (tabs at every eighth column), against the printable width.
double WidestLine(QPrinter& printer, const QFont& font, const std::vector<std::string>& lines) {
    const QFontMetricsF metrics(font, &printer);
    double widest = 0;
    for (const std::string& line : lines) {
        QString printed;
        for (const QChar c : QString::fromStdString(line))
            printed += c == '\t' ? QString(8 - printed.size() % 8, ' ') : QString(c);
        widest = std::max(widest, metrics.horizontalAdvance(printed));
    }
    return widest;
}

double PrintableWidth(QPrinter& printer) {
    return printer.pageLayout().paintRectPixels(printer.resolution()).width();
}

TEST(MasteringDocumentOnPaper, TheLongestLineFitsThePageWidth) {
    TempFolder home;
    TempFolder audio;
    WindowRun run(home.Path());
    testing::LoadMixAndMaster(run, audio);
    const auto document = MasteringDocumentLines(run.ws);
    ASSERT_TRUE(document.has_value());
    const std::vector<std::string> longLine = {"short", std::string(230, 'W')};
    const std::vector<std::string> shortLines = {"EQ Final", "  20 Hz   +1.5 dB"};
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        {"the mastering document", *document}, {"one very long line", longLine}, {"short lines", shortLines}};
    for (const auto& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(home.Path() + "document.pdf"));
        const QFont font = FitDocumentFont(printer, c.lines);
        std::string longest;
        for (const std::string& line : c.lines)
            if (line.size() > longest.size()) longest = line;
        EXPECT_LE(WidestLine(printer, font, c.lines), PrintableWidth(printer))
            << c.name << " at " << font.pointSizeF() << " points, longest line \"" << longest << "\"";
        EXPECT_GE(font.pointSizeF(), 4) << c.name;
        EXPECT_LE(font.pointSizeF(), 10) << c.name;
    }
    // The document is too wide at the old fixed 10 points upright, so the check above can fail.
    QPrinter upright(QPrinter::HighResolution);
    upright.setOutputFormat(QPrinter::PdfFormat);
    const QFont tenPoints = FitDocumentFont(upright, shortLines);
    EXPECT_EQ(tenPoints.pointSizeF(), 10) << "short lines keep the largest size";
    EXPECT_EQ(upright.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_GT(WidestLine(upright, tenPoints, *document), PrintableWidth(upright));
}

// The report of what the window shows: the Print menu item asks for the path, and the window's host paints
// the charts at the size the window gave them into an A4 PDF.
TEST(MasteringReportPdf, TheMenuAsksForAPathAndTheWindowsHostWritesThePdf) {
    TempFolder home;
    TempFolder audio;
    WindowRun run(home.Path());
    QAction* item = MenuItem(run, "Print", "Save Report as PDF");
    ASSERT_NE(item, nullptr);
    item->trigger();  // nothing loaded yet
    EXPECT_EQ(run.ws.run.errorMessage, kReportNothingLoaded);
    EXPECT_TRUE(run.host.dialogsShown.empty());

    run.window->resize(1280, 800);
    run.window->show();
    testing::LoadMixAndMaster(run, audio);
    QApplication::processEvents();
    run.host.dialogsShown.clear();
    run.host.CancelDialog();
    item->trigger();
    ASSERT_EQ(run.host.dialogsShown.size(), 1u);
    EXPECT_EQ(run.host.dialogsShown[0].title, "Save Report as PDF");

    const auto report = BuildMasteringReport(run.ws, run.host);
    ASSERT_TRUE(report.has_value());
    QtHost host(run.window.get(), {});
    const std::string path = home.Path() + "report.pdf";
    std::string error;
    ASSERT_TRUE(host.SaveReportAsPdf(*report, path, &error)) << error;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), report->pages.size());
    for (const auto& [width, height] : pages) {
        EXPECT_NEAR(width, 595.3, 0.5);  // A4 in points
        EXPECT_NEAR(height, 841.9, 0.5);
    }
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "charts are drawn as vectors, not pictures";

    // A folder that does not exist: an error, and nothing written.
    EXPECT_FALSE(host.SaveReportAsPdf(*report, home.Path() + "no/report.pdf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home.Path() + "no")));
}

}  // namespace
}  // namespace vorn
