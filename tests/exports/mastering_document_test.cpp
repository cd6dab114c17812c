/*
 * Fills a workspace with fixed captions, spectrum and signals and compares the text document made
 * from it with the expected lines. The fixture runs the multiband analysis and the loudness
 * figures beforehand, because the document prints their results. BuildMasteringDocument gives the
 * lines or nothing, MasteringDocumentText joins them into one text, and the two click commands
 * send them to the host's printer. Refusals and printer failures are read back from ws.run.
 */
#include "exports/mastering_document.h"

#include <gtest/gtest.h>

#include "charts/pipeline_steps.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/loudness_figures.h"

namespace vorn {
namespace {

using testing::DynamicsFixture;

struct DocumentFixture : DynamicsFixture {
    DocumentFixture() {
        // The captions are printed as they stand. The one in Chart7label also decides whether a
        // document is built: a caption saying that the final EQ is not loaded makes the command
        // refuse.
        ws.ui.Text("Chart1Label") = "Source : mix.vrn";
        ws.ui.Text("Chart2Label") = "Reference : master.vrn";
        ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
        FillSpectrum(kMulti, 1, 381, 2.0);
        // The source steps from -10 down to -30 after row 500 while the reference stays at -14, so
        // the two differ in every row and the loudness section has differences to print.
        FillSignals(kSignalSource, [](int r) { return r <= 500 ? -10.0 : -30.0; });
        FillSignals(kSignalRef, [](int) { return -14.0; });
        MultibandAnalysis(ws, host);
        CalcLoudnessFigures(ws, host);
    }
};

TEST(MasteringDocument, WholeDocumentLineByLine) {
    DocumentFixture fx;
    // A band is given as frequency, left and right. The Mono column is the mean of the two sides:
    // (2 + 1) / 2 = 1.5 and (-1.5 - 1) / 2 = -1.25.
    const auto lines = BuildMasteringDocument(fx.ws, {{31.5, 2, 1}, {63, -1.5, -1}});
    ASSERT_TRUE(lines);
    // A number that is not negative has a blank where the minus sign would stand, and the zero
    // before the point is dropped, so 0.59 reads " .59". The Averages row is the mean over the
    // four bands: LRmin gives (1.27 + 1.27 + 0 + 0) / 4 = 0.635, printed as .64.
    const std::string expected =
        "\r\n"
        "VORN Ostrevanic V1.0 Text Output File\r\n"
        "\r\n\r\n\r\n"
        "Source : \tSource : mix.vrn\r\n"
        "Reference : \tReference : master.vrn\r\n"
        "\r\n\r\n"
        "Equalizer :\r\n"
        "\r\n"
        "EQ Final : \tEQ Final : Parametric Equalizer\r\n"
        "EQ Bands : \t 2\r\n"
        "\r\n"
        "Band :  1\tFreq :  31.5\tMono :  1.5\tLeft :  2\tRight :  1\r\n"
        "Band :  2\tFreq :  63\tMono : -1.25\tLeft : -1.5\tRight : -1\r\n"
        "\r\n\r\n"
        "Multiband Compression :\r\n"
        "\r\n"
        "Band 1 : \t 0 Hz\t to \t 120 Hz\r\n"
        "Band 2 : \t 120 Hz\t to \t 2000 Hz\r\n"
        "Band 3 : \t 2000 Hz\t to \t 10000 Hz\r\n"
        "Band 4 : \t 10000 Hz\t to \t 20000 Hz\r\n"
        "\r\n"
        "Average Compression Band 1 :    .59 dB\r\n"
        "Average Compression Band 2 :    .59 dB\r\n"
        "Average Compression Band 3 :    0 dB\r\n"
        "Average Compression Band 4 :    0 dB\r\n"
        "\r\n"
        "\r\n\r\n"
        "\tLEff\tREff\tLAve\tRAve\tLRmin\tRRmin\tLRms\tRRms\tLRmax\tRRmax\tLMax\tRMax\tAMono\tCMono\tCLeft\tC"
        "Right\t\r\n"
        "Multiband 1\t 0\t 0\t 2\t 2\t 1.27\t 1.27\t 1.41\t 1.41\t 1.57\t 1.57\t 2\t 2\t 1.65\t .59\t .59\t "
        ".59\t\r\n"
        "Multiband 2\t 0\t 0\t .01\t .01\t 1.27\t 1.27\t 1.41\t 1.41\t 1.57\t 1.57\t 2\t 2\t 1.25\t .59\t "
        ".59\t .59\t\r\n"
        "Multiband 3\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t\r\n"
        "Multiband 4\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t\r\n"
        "Averages \t 0\t 0\t .5\t .5\t .64\t .64\t .71\t .71\t .79\t .79\t 1\t 1\t .73\t .3\t .3\t .3\t\r\n"
        "\r\n\r\n\r\n"
        "Loudness Gain :\r\n"
        "\r\n"
        "Loudness\tMono :  4.32\tLeft :  4.32\tRight :  4.32\r\n"
        "Differences in timeline Source and Reference : \t-50 % RMS Diviation\t-50 % L Diviation\t-50 % R "
        "Diviation\r\n"
        "\r\n\r\n";
    EXPECT_EQ(MasteringDocumentText(*lines), expected);
}

TEST(MasteringDocument, ManyBandsEachGetALine) {
    DocumentFixture fx;
    std::vector<DocumentBand> bands(100, DocumentBand{1000, 0, 0});
    const auto lines = BuildMasteringDocument(fx.ws, bands);
    ASSERT_TRUE(lines);
    // The first band stands at index 14, so band 100 is at 14 + 99 = 113, and the two blank lines
    // and the next heading move down behind it.
    EXPECT_EQ((*lines)[12], "EQ Bands : \t 100");
    EXPECT_EQ((*lines)[14], "Band :  1\tFreq :  1000\tMono :  0\tLeft :  0\tRight :  0");
    EXPECT_EQ((*lines)[113], "Band :  100\tFreq :  1000\tMono :  0\tLeft :  0\tRight :  0");
    EXPECT_EQ((*lines)[114], "");
    EXPECT_EQ((*lines)[116], "Multiband Compression :");
}

TEST(MasteringDocument, RefusedWithoutFinalEqOrWithACrossoverThatIsNoNumber) {
    struct Case {
        const char* finalCaption;
        const char* crossover2;
        const char* error;
    };
    // The first case has a usable crossover, so its refusal comes from the EQ caption. In the
    // second the unit behind the digits is enough to make the crossover no number.
    const Case cases[] = {
        {"EQ Final not Loaded", "2000", "No Final EQ Loaded, can't calculate preset"},
        {"EQ Final : Parametric Equalizer", "2000 Hz", "Multiband crossover is not a number."},
        {"EQ Final : Parametric Equalizer", "", "Multiband crossover is not a number."},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        fx.ws.ui.Text("Chart7label") = c.finalCaption;
        fx.ws.ui.Text("Multiband2") = c.crossover2;
        SaveToTextDOc111ad_Click(fx.ws, fx.host);
        EXPECT_TRUE(fx.host.printed.empty());
        EXPECT_EQ(fx.ws.run.errorMessage, c.error);
    }
}

TEST(MasteringDocument, PrintsThroughTheHostAndReportsAPrinterFailure) {
    DocumentFixture fx;
    SaveToTextDOc111ad_Click(fx.ws, fx.host);
    ASSERT_EQ(fx.host.printed.size(), 1u);
    EXPECT_EQ(fx.host.printed[0][1], "VORN Ostrevanic V1.0 Text Output File");
    EXPECT_EQ(fx.ws.run.errorFlag, 0);

    // Without a printer the other print command must raise the error flag, and the count stays at
    // the one document printed before.
    fx.host.printerAvailable = false;
    mnuPrintEqtrpr1_Click(fx.ws, fx.host);
    EXPECT_EQ(fx.ws.run.errorFlag, 1);
    EXPECT_EQ(fx.host.printed.size(), 1u);
}

}  // namespace
}  // namespace vorn
