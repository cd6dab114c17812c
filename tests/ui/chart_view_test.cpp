// Charts as the window shows them: labels that never overprint each other and stay inside the chart,
// and charts drawn again as soon as a command changed the band layout.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>

#include "charts/chart_labels.h"
#include "charts/refresh_charts.h"
#include "core/canvas.h"
#include "core/workspace.h"
#include "eq/plugin_preset.h"
#include "test_audio.h"
#include "ui/canvas_painter.h"
#include "ui/chart_widget.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

const char* const kCharts[] = {"PicDSP", "PicEQ", "PicEQ1", "PicEQ2", "PicEQ3", "PicSig", "PicBD"};

void ShowAt1280x800(WindowRun& run) {
    run.window->resize(1280, 800);
    run.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));
}

void ShowTab(WindowRun& run, const QString& caption) {
    testing::SelectTab(run, caption);
    QApplication::processEvents();
    run.window->Tick();  // charts that took a new size are drawn again
    QApplication::processEvents();
}

// Every tab with a chart once in front, so that each chart has its size in the window and is drawn for it.
void DrawEveryChartAtItsSize(WindowRun& run) {
    for (const char* tab : {"Spectrum", "EQ Suggestion", "EQ Preset", "Multiband", "Signals"})
        ShowTab(run, tab);
}

// The part of a chart widget the canvas is painted in: all of it but the legend's strip.
QSize ChartArea(const ChartWidget* chart) {
    return chart->size() - QSize(0, chart->LegendRect().height());
}

// The glyphs the painter draws for `op` where the core placed it, in pixels of the target.
QRectF GlyphsOf(const DrawOp& op, const PlacedLabel& label) {
    const QFontMetricsF metrics(ChartFont(op.fontSize));
    const QString text = QString::fromStdString(op.text);
    const QString shown = text.trimmed();
    const double blanks = metrics.horizontalAdvance(text.left(static_cast<int>(text.indexOf(shown))));
    return metrics.tightBoundingRect(shown).translated(label.x + blanks, label.y + metrics.ascent());
}

// No two drawn labels of `chart` come within reach of each other; each lies inside the chart, its glyphs
// inside the box the core planned for it; each kept the position of its display list unless it was moved
// in from the right or bottom edge. Returns how many labels were left out.
int ExpectLabelsApart(WindowRun& run, const std::string& chart, const std::string& context) {
    const Canvas& canvas = run.ws.ui.CanvasOf(chart);
    const QSize size = ChartArea(run.Find<ChartWidget>(chart));
    const std::vector<PlacedLabel> labels = PlaceChartLabels(canvas, size.width(), size.height());
    int leftOut = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const PlacedLabel& a = labels[i];
        const DrawOp& op = canvas.ops[a.op];
        if (!a.drawn) {
            ++leftOut;
            continue;
        }
        const std::string where = context + " " + chart + " \"" + op.text + "\"";
        if (a.ink.Empty()) continue;
        EXPECT_GE(a.ink.left, 0) << where;
        EXPECT_LE(a.ink.right, size.width()) << where;
        EXPECT_LE(a.ink.bottom, size.height()) << where;
        const QRectF glyphs = GlyphsOf(op, a);
        EXPECT_GE(glyphs.left(), a.ink.left - 0.5) << where;
        EXPECT_LE(glyphs.right(), a.ink.right + 0.5) << where;
        EXPECT_GE(glyphs.top(), a.ink.top - 0.5) << where;
        EXPECT_LE(glyphs.bottom(), a.ink.bottom + 0.5) << where;
        const double sx = size.width() / std::max(1.0, canvas.width);
        EXPECT_LE(a.x, op.x1 * sx + 0.01) << where << " moved right";
        for (size_t j = i + 1; j < labels.size(); ++j) {
            if (!labels[j].drawn) continue;
            EXPECT_FALSE(LabelsTooClose(a.ink, labels[j].ink, a.fontPixels))
                << where << " runs into \"" << canvas.ops[labels[j].op].text << "\"";
        }
    }
    return leftOut;
}

// The EQ Suggestion tab in each of its pane layouts (both panes, the suggestion large, EQ Final large),
// at both window sizes: no two labels of either pane run together. Pictures go to "vorn-chart-labels" in
// the system's temporary folder, for a look by eye.
TEST(ChartLabels, TheEqPanesKeepTheirLabelsApartInEveryLayoutAtBothSizes) {
    const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "vorn-chart-labels";
    std::filesystem::create_directories(pictures);
    for (const QSize size : {QSize(1280, 800), QSize(1200, 760)}) {
        TempFolder home;
        TempFolder audio;
        WindowRun run(home.Path());
        testing::LoadMixAndMaster(run, audio);
        run.window->resize(size);
        run.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));
        int leftOut = 0;
        for (const char* layout : {"EQprFinalEQ", "EQprSuggEQ", "EQsuggALL"}) {
            ShowTab(run, "EQ Suggestion");
            run.Click(layout);
            for (int i = 0; i < 2; ++i) {
                run.window
                    ->Tick();  // the layout takes effect at the tick, then the panes redraw at their size
                QApplication::processEvents();
                run.window->RedrawResizedCharts();
                run.window->grab();
            }
            const std::string where =
                std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + layout;
            run.window->grab().save(QString::fromStdString((pictures / (where + ".png")).string()));
            for (const char* chart : {"PicEQ1", "PicEQ2"}) leftOut += ExpectLabelsApart(run, chart, where);
        }
        // A pane of 89 pixels cannot hold a number at every tick: the check above is not empty.
        EXPECT_GT(leftOut, 0);
    }
}

TEST(ChartLabels, NoTwoDrawnLabelsRunTogetherInAnyBandLayout) {
    TempFolder home;
    TempFolder audio;
    WindowRun run(home.Path());
    testing::LoadMixAndMaster(run, audio);
    ShowAt1280x800(run);
    int leftOut = 0;
    for (const char* layout : {"PluginBand32eq", "ComPluginFullBandEQ", "ComFirium50bandBut1"}) {
        run.Click(layout);
        DrawEveryChartAtItsSize(run);
        for (const char* chart : kCharts) leftOut += ExpectLabelsApart(run, chart, layout);
        if (std::string(layout) == "PluginBand32eq") {
            // 31 bands have room at this width: every band's label is shown, in its two rows.
            const Canvas& bands = run.ws.ui.CanvasOf("PicBD");
            const QSize size = ChartArea(run.Find<ChartWidget>("PicBD"));
            int shown = 0;
            for (const PlacedLabel& label : PlaceChartLabels(bands, size.width(), size.height()))
                shown += label.drawn && bands.ops[label.op].x1 != kGraphicEqScaleLabelX;
            EXPECT_EQ(shown, 31);
        }
    }
    // The dense layouts do have labels that would run together: the check above is not empty.
    EXPECT_GT(leftOut, 0);

    // The last band label of the 100 bands ends inside the chart instead of being cut at its edge.
    run.Click("ComPluginFullBandEQ");
    DrawEveryChartAtItsSize(run);
    const Canvas& bands = run.ws.ui.CanvasOf("PicBD");
    const QSize size = ChartArea(run.Find<ChartWidget>("PicBD"));
    const auto labels = PlaceChartLabels(bands, size.width(), size.height());
    ASSERT_FALSE(labels.empty());
    double rightmost = 0;
    const PlacedLabel* last = nullptr;
    for (const PlacedLabel& label : labels)
        if (bands.ops[label.op].x1 >= rightmost) {
            rightmost = bands.ops[label.op].x1;
            last = &label;
        }
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->drawn) << bands.ops[last->op].text;
    EXPECT_LE(GlyphsOf(bands.ops[last->op], *last).right(), size.width()) << bands.ops[last->op].text;
}

TEST(ChartLabels, NoCurveOrLineRunsThroughALabel) {
    // A curve drawn after its label (as the reference curves come after the spectrum's dB labels) and a
    // grid line crossing it: the label's glyphs stay free of both.
    Canvas canvas;
    canvas.SetPixelSize(200, 100);
    canvas.Text(10, 10, "-40", MakeRgb(0, 0, 0));
    for (int x = 0; x < 200; ++x) canvas.Line(x, 12, x, 22, MakeRgb(0, 255, 0));
    canvas.Line(18, 0, 18, 100, MakeRgb(255, 0, 0));
    const QImage image = RenderCanvas(canvas);
    const auto labels = PlaceChartLabels(canvas, image.width(), image.height());
    ASSERT_EQ(labels.size(), 1u);
    const QRect ink = GlyphsOf(canvas.ops[0], labels[0]).toAlignedRect().intersected(image.rect());
    ASSERT_FALSE(ink.isEmpty());
    int dark = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            EXPECT_FALSE(pixel == QColor(0, 255, 0) || pixel == QColor(255, 0, 0)) << x << "," << y;
            dark += pixel.lightness() < 100;
        }
    EXPECT_GT(dark, 5) << "the label itself is drawn";
    // Outside the label the curve is still there.
    EXPECT_EQ(image.pixelColor(150, 15), QColor(0, 255, 0));
}

// A host that, when the "Save EQ Preset ?" question is shown, lets the window paint as a dialog's event
// loop would and records what the band chart shows then.
class QuestionWatchingHost : public testing::FakeHost {
  public:
    std::function<void(const std::string&)> onPrompt;
    std::string AskInput(const std::string& prompt, const std::string& defaultAnswer, int x, int y) override {
        if (onPrompt) onPrompt(prompt);
        return FakeHost::AskInput(prompt, defaultAnswer, x, y);
    }
};

QStringList CanvasTexts(const Canvas& canvas) {
    QStringList texts;
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::Kind::kText) texts << QString::fromStdString(op.text);
    return texts;
}

bool ShowsBandLabel(const QStringList& texts, const QString& label) {
    for (const QString& text : texts)
        if (text.trimmed() == label) return true;
    return false;
}

TEST(ChartRedraw, TheBandChartShowsANewLayoutAtOnce) {
    TempFolder home;
    TempFolder audio;
    Workspace ws;
    ws.folders = ResolveProgramFolders(home.Path());
    CreateProgramFolders(ws.folders, nullptr);
    QuestionWatchingHost host;
    auto window = std::make_unique<MainWindow>(ws, &host);
    window->StartUp();
    // Load the comparison through the same steps as the other window tests.
    const std::string mix = testing::WriteWav(audio, "My Mix.wav", 0.15, 0.3, 0.05);
    const std::string master = testing::WriteWav(audio, "Master.wav", 0.35, 0.3, 0.15);
    const std::string mixVrn = ws.folders.sources + "My Mix.vrn";
    const std::string masterVrn = ws.folders.references + "@Master.vrn";
    for (const auto& [wav, vrn] : {std::pair{mix, mixVrn}, std::pair{master, masterVrn}}) {
        host.AnswerDialog(wav);
        host.AnswerDialog(vrn);
        ASSERT_TRUE(window->RunCommand("Command1aaaddded_Click"));
    }
    host.AnswerDialog(mixVrn);
    ASSERT_TRUE(window->RunCommand("Command1aaa1234556_Click"));
    host.AnswerDialog(masterVrn);
    ASSERT_TRUE(window->RunCommand("Command1eefrde_Click"));
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTabWidget* tabs = window->Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "EQ Preset") tabs->setCurrentIndex(i);
    window->Tick();
    QApplication::processEvents();
    auto* chart = window->findChild<ChartWidget*>("PicBD");
    ASSERT_NE(chart, nullptr);
    // The user's own layout ("Load Default EQ"), then "Create EQ" with three bands: when the command ends
    // the chart shows the drawing of the new layout (three bands; the labels stay the old ones'), not the
    // drawing of the 31 bands before.
    ASSERT_TRUE(window->RunCommand("ComUserPluginEQ_Click"));
    QApplication::processEvents();
    const QStringList before = chart->PaintedTexts();
    for (const char* answer : {"3", "100", "1000", "10000", "31"}) host.inputAnswers.push_back(answer);
    host.CancelDialog();
    ASSERT_TRUE(window->RunCommand("ComCreateUserEQ_Click"));
    QApplication::processEvents();
    EXPECT_EQ(ws.eq.bandCount, 3);
    EXPECT_EQ(ws.eq.drawnLayout, BandLayoutSignature(ws)) << "the charts were drawn with the new layout";
    EXPECT_EQ(chart->PaintedTexts(), CanvasTexts(ws.ui.CanvasOf("PicBD")));
    EXPECT_NE(chart->PaintedTexts(), before);
    EXPECT_EQ(window->findChild<QLabel*>("LabelEQpreset")->text().toStdString(), ws.ui.Text("LabelEQpreset"));

    // "Edit EQ Band": while "Save EQ Preset ?" is asked, the chart already shows the band's new frequency.
    bool asked = false;
    host.onPrompt = [&](const std::string& prompt) {
        if (prompt != "Save EQ Preset ?") return;
        asked = true;
        QApplication::processEvents();
        EXPECT_TRUE(ShowsBandLabel(chart->PaintedTexts(), "5000"))
            << chart->PaintedTexts().join('|').toStdString();
        EXPECT_EQ(chart->PaintedTexts(), CanvasTexts(ws.ui.CanvasOf("PicBD")));
    };
    for (const char* answer : {"3", "5000", "No"}) host.inputAnswers.push_back(answer);
    ASSERT_TRUE(window->RunCommand("ComPlugEditEQ_Click"));
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace vorn
