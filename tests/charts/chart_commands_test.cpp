// The chart commands: toggles, deferred refresh, "Render Again", and snapshots written as BMP files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "chart_fixture.h"
#include "charts/snapshots.h"
#include "cli/cli_host.h"
#include "core/command_map.h"
#include "core/program_log.h"
#include "core/timer_tick.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

// A Windows bitmap read back: size and the colour of a pixel (x from the left, y from the top).
struct Bitmap {
    // The whole file is kept because Pixel reads the colours straight from it.
    std::string bytes;
    int width = 0, height = 0, bitsPerPixel = 0;
    // Stays 0 with the sizes when the data is no bitmap, so a check of the width fails before a
    // pixel is read.
    size_t dataOffset = 0;

    // Reads a little-endian number by starting at its last byte: D9 03 gives 0x03D9 = 985. The
    // cast to unsigned char keeps bytes of 0x80 and above from turning negative. The count may be
    // at most 4, and the caller must make sure that the bytes exist.
    static std::uint32_t Le(const std::string& b, size_t at, int count) {
        std::uint32_t v = 0;
        for (int i = count - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
        return v;
    }
    // The fixed positions are those of the 14-byte file header and the 40-byte info header after
    // it, hence the minimum of 54 bytes.
    explicit Bitmap(std::string data) : bytes(std::move(data)) {
        if (bytes.size() < 54 || bytes.substr(0, 2) != "BM") return;
        dataOffset = Le(bytes, 10, 4);
        width = static_cast<int>(Le(bytes, 18, 4));
        // Going through a signed 32-bit value keeps a negative height negative. That sign marks a
        // picture stored from the top row down, and Pixel depends on it.
        height = static_cast<int>(static_cast<std::int32_t>(Le(bytes, 22, 4)));
        bitsPerPixel = static_cast<int>(Le(bytes, 28, 2));
    }
    // Works for 24 and 32 bits per pixel only, and checks neither the coordinates nor the data
    // size. Callers assert the dimensions and the depth first.
    Rgb Pixel(int x, int y) const {
        const size_t bytesPerPixel = static_cast<size_t>(bitsPerPixel / 8);
        // Rows are padded to a multiple of 4 bytes. At 24 bits a width of 985 needs 2955 bytes,
        // and (2955 + 3) / 4 * 4 gives 2956. Leaving out the padding would shift the colours
        // further with each row.
        const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) / 4 * 4;
        const int row = height > 0 ? height - 1 - y : y;  // bottom-up unless the height is negative
        const size_t at =
            dataOffset + static_cast<size_t>(row) * stride + static_cast<size_t>(x) * bytesPerPixel;
        // A bitmap stores blue, green, red, so red is the third byte.
        return MakeRgb(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
                       static_cast<unsigned char>(bytes[at]));
    }
};

// Records the pictures asked for instead of writing them.
class PictureHost : public FakeHost {
  public:
    // Holds the address of the canvas, not a copy, so an entry can be compared with a workspace's
    // canvas only while that workspace lives.
    std::vector<std::pair<const Canvas*, std::string>> pictures;
    // Runs parallel to pictures: the same index belongs to the same request.
    std::vector<PictureFormat> formats;
    // Reports success without opening a file, so the tests can answer dialogs with paths that are
    // never written.
    bool SaveCanvasPicture(const Canvas& canvas, const std::string& path, PictureFormat format,
                           std::string*) override {
        pictures.emplace_back(&canvas, path);
        formats.push_back(format);
        return true;
    }
};

// A click only changes the toggles and sets refreshPending. The canvas heights move when TimerTick
// picks up that flag and clears it, so both sides of the tick are checked.
TEST(ChartCommands, LayoutTogglesExcludeEachOtherAndApplyAtTheNextTick) {
    ChartFixture f;
    const CommandMap map = BuildCommandMap();
    f.ws.ui.Value("EQprFinalEQ") = 1;  // the view flips the toggle before the handler runs
    ASSERT_TRUE(map.Run("EQprFinalEQ_Click", f.ws, f.host));
    EXPECT_EQ(f.ws.ui.Value("EQsuggALL"), 0);
    EXPECT_EQ(f.ws.ui.Value("EQprSuggEQ"), 0);
    EXPECT_TRUE(f.ws.run.refreshPending);
    EXPECT_EQ(f.CanvasOf("PicEQ2").layoutHeightTwips, 4695);  // nothing redrawn yet
    TimerTick(f.ws, f.host);
    EXPECT_FALSE(f.ws.run.refreshPending);
    EXPECT_EQ(f.CanvasOf("PicEQ1").layoutHeightTwips, 1335);
    EXPECT_EQ(f.CanvasOf("PicEQ2").layoutHeightTwips, 8070);
    // 8070 twips at 15 twips per pixel are 538 pixels.
    EXPECT_EQ(f.CanvasOf("PicEQ2").PixelHeight(), 538);
    // Turning the clicked toggle off leaves the others alone.
    f.ws.ui.Value("EQprFinalEQ") = 0;
    // Set by hand to have another toggle that is on. The handler must not clear it when its own
    // toggle goes off, yet it still asks for a refresh.
    f.ws.ui.Value("EQsuggMono") = 1;
    map.Run("EQprFinalEQ_Click", f.ws, f.host);
    EXPECT_EQ(f.ws.ui.Value("EQsuggMono"), 1);
    EXPECT_TRUE(f.ws.run.refreshPending);
}

// No TimerTick runs here, so the lines can only come from the handler itself. With Left switched
// off the red lines are gone, while Right keeps 1000 blue lines, as many as there are filled rows.
TEST(ChartCommands, SpectrumTogglesRedrawAtOnce) {
    ChartFixture f;
    f.LoadSource();
    f.FillSpectrum(kSource, -40, -40);
    const CommandMap map = BuildCommandMap();
    f.ws.ui.Value("LeftCheck1") = 0;
    map.Run("LeftCheck1_Click", f.ws, f.host);
    EXPECT_TRUE(OpsOf(f.CanvasOf("PicDSP"), DrawOp::Kind::kLine, kRed).empty());
    EXPECT_EQ(OpsOf(f.CanvasOf("PicDSP"), DrawOp::Kind::kLine, kBlue).size(), 1000u);
}

TEST(ChartCommands, MultibandCommandsNeedAQ) {
    ChartFixture f;
    const CommandMap map = BuildCommandMap();
    f.ws.ui.Text("Qmulti") = "";
    for (const char* name : {"ComRenderAgainMulti_Click", "MultiLeft_Click", "Multiright_Click"}) {
        // The flag is reset and the marker text drawn again for each command, so no round can pass
        // on what the one before left behind.
        f.ws.run.errorFlag = 0;
        f.ws.ui.CanvasOf("PicEQ3").Text(0, 0, "old", kBlack);
        map.Run(name, f.ws, f.host);
        EXPECT_EQ(f.ws.run.errorFlag, 1) << name;
        EXPECT_EQ(f.ws.run.errorMessage, "Enter Value");
        EXPECT_NE(FindText(f.CanvasOf("PicEQ3"), "old"), nullptr) << name;  // not redrawn
    }
}

TEST(ChartCommands, SignalTogglesRedrawOnlyTheSignalsChart) {
    ChartFixture f;
    const CommandMap map = BuildCommandMap();
    // The text old serves as a marker: a redraw starts from an empty display list, so the marker
    // survives only on a chart that was not redrawn.
    f.CanvasOf("PicSig").Text(0, 0, "old", kBlack);
    f.CanvasOf("PicDSP").Text(0, 0, "old", kBlack);
    map.Run("SignalRMS_Click", f.ws, f.host);
    EXPECT_EQ(FindText(f.CanvasOf("PicSig"), "old"), nullptr);
    // No signal values were filled in, so 38 is what the chart draws without them. Adding or
    // removing a grid line or label changes this number.
    EXPECT_EQ(f.CanvasOf("PicSig").ops.size(), 38u);
    EXPECT_NE(FindText(f.CanvasOf("PicDSP"), "old"), nullptr);
}

TEST(Snapshots, PreconditionsStatusAndDialog) {
    struct Case {
        const char* command;
        const char* chart;
        // True where a loaded source is enough. The other charts also need the Chart7label text
        // before they can be saved.
        bool allowedWithSourceOnly;
        const char* refusal;
        const char* status;
        const char* name;
    };
    // The texts are compared exactly as spelled here. The menu entry and the button for PicBD must
    // behave alike, so both are listed with the same expectations.
    const Case cases[] = {
        {"Snapshot|Save Spectrum Analyzer as BMP Picture", "PicDSP", true,
         "No Source or Reference Spectrum Loaded.", "Save Spectrum as BMP", "Spectrum1"},
        {"Snapshot|Save EQ Suggestion as BMP Picture", "PicEQ1", true, "No EQ Suggestion Loaded.",
         "Save EQ Suggestion as BMP", "EQsuggestion1"},
        {"Snapshot|Save EQ Final as BMP Picture", "PicEQ2", true, "No EQ Final Loaded.",
         "Save EQ Final as BMP", "EQfinal1"},
        {"Snapshot|Save EQ Preset as BMP Picture", "PicBD", false,
         "No Final EQ Loaded, can't calculate preset", "Save EQ Preset as BMP", "EQpreset1"},
        {"SaveAsBmp1_Click", "PicBD", false, "No Final EQ Loaded, can't calculate preset",
         "Save EQ Preset as BMP", "EQpreset1"},
        {"Snapshot|Save Multiband as BMP Picture", "PicEQ3", false,
         "No Final EQ Loaded, can't calculate preset", "Save Mutilband as BMP", "Multiband1"},
        {"Snapshot|Save Signals as BMP picture", "PicSig", false,
         "No Final EQ Loaded, can't calculate preset", "Save Signals as BMP", "Signals1"},
    };
    const CommandMap map = BuildCommandMap();
    for (const Case& c : cases) {
        // Each case starts afresh, since a label left by an earlier case would satisfy the
        // precondition that has to fail first.
        Workspace ws;
        PictureHost host;
        ws.database.sourceFolder.path = "/data/VORN Files/Sources/";
        ASSERT_TRUE(map.Run(c.command, ws, host)) << c.command;
        EXPECT_EQ(ws.run.errorMessage, c.refusal) << c.command;
        // The refusal comes before the dialog, so the user is not asked for a name in vain.
        EXPECT_TRUE(host.dialogsShown.empty());

        // Clears the message of the refused first run, which would otherwise still be there for
        // the next comparison.
        ws.run = RunState{};
        ws.ui.Text("Chart1Label") = "Source : mix.vrn";
        // One answer is enough for both runs below: a refused command opens no dialog and leaves
        // it queued for the run that succeeds.
        host.AnswerDialog("/tmp/picture.bmp");
        map.Run(c.command, ws, host);
        if (!c.allowedWithSourceOnly) {
            EXPECT_EQ(ws.run.errorMessage, c.refusal) << c.command;
            ws.run = RunState{};
            ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
            map.Run(c.command, ws, host);
        }
        EXPECT_EQ(ws.run.errorFlag, 0) << c.command;
        // The command's status is shown while the dialog is open; the saved picture has the last word.
        EXPECT_NE(ProgramLogText(ws).find("\t" + std::string(c.status) + "\r\n"), std::string::npos)
            << c.command;
        EXPECT_EQ(ws.ui.Text("Progress1"), "Picture saved: /tmp/picture.bmp") << c.command;
        // Exactly one dialog over all runs of the case confirms that the refused ones opened none.
        ASSERT_EQ(host.dialogsShown.size(), 1u) << c.command;
        const FileDialogRequest& request = host.dialogsShown[0];
        EXPECT_EQ(request.mode, FileDialogRequest::Mode::kSave);
        EXPECT_EQ(request.fileName, c.name);
        EXPECT_EQ(request.filter, "Bitmap Picture File (*.bmp)|*.bmp|PNG Picture File (*.png)|*.png|");
        EXPECT_EQ(request.startFolder, "/data/VORN Files/Sources/");
        ASSERT_EQ(host.pictures.size(), 1u);
        // Comparing addresses proves that the workspace's own canvas was handed over, and the
        // right one of the charts.
        EXPECT_EQ(host.pictures[0].first, &ws.ui.CanvasOf(c.chart));
        EXPECT_EQ(ws.currentPath, "/tmp/picture.bmp");
    }
}

TEST(Snapshots, TheMenuSavesPngWhereTheChosenNameEndsInPng) {
    Workspace ws;
    PictureHost host;
    ws.ui.Text("Chart1Label") = "Source : mix.vrn";
    const CommandMap map = BuildCommandMap();
    // The ending decides the format whatever its case. A name without an ending falls back to BMP.
    for (const char* path : {"/tmp/Spectrum1.PNG", "/tmp/Spectrum1.bmp", "/tmp/Spectrum1"}) {
        host.AnswerDialog(path);
        map.Run("Snapshot|Save Spectrum Analyzer as BMP Picture", ws, host);
    }
    EXPECT_EQ(host.formats,
              (std::vector<PictureFormat>{PictureFormat::kPng, PictureFormat::kBmp, PictureFormat::kBmp}));
    EXPECT_EQ(ws.run.errorFlag, 0);
}

TEST(Snapshots, CancelIsSilentAndADialogFailureIsShown) {
    Workspace ws;
    PictureHost host;
    ws.ui.Text("Chart2Label") = "Reference : master.vrn";
    // The host uses up its answers in the order they were queued, so the first command meets the
    // cancel and the second the failure. The reference label alone is enough to reach the dialog.
    host.CancelDialog();
    host.FailDialog(5, "Invalid procedure call");
    const CommandMap map = BuildCommandMap();
    map.Run("Snapshot|Save Spectrum Analyzer as BMP Picture", ws, host);
    EXPECT_TRUE(host.messages.empty());
    map.Run("Snapshot|Save Spectrum Analyzer as BMP Picture", ws, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error 5 selecting file.\r\nInvalid procedure call");
    EXPECT_TRUE(host.pictures.empty());
    // A failed dialog is reported in a message box and does not set the error flag.
    EXPECT_EQ(ws.run.errorFlag, 0);
}

TEST(Snapshots, BmpOfTheMultibandChartShowsItsFramesAndGrid) {
    TempFolder folder;
    const std::string path = folder.Path() + "Multiband1.bmp";
    Workspace ws;
    // Unlike the recording host, this one writes a real file, which is then decoded pixel by
    // pixel.
    CliHost host;
    InitScales(ws, host);
    // The charts have to be drawn before the command runs, because a snapshot saves the canvas as
    // it stands.
    RefreshCharts(ws, host);
    ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
    host.QueueDialogAnswer(path);
    BuildCommandMap().Run("Snapshot|Save Multiband as BMP Picture", ws, host);
    ASSERT_EQ(ws.run.errorFlag, 0) << ws.run.errorMessage;

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Bitmap image(bytes);
    ASSERT_EQ(image.width, 985);
    // The sign is ignored because a bitmap may be stored in either direction, and Pixel handles
    // both.
    ASSERT_EQ(std::abs(image.height), 513);
    ASSERT_TRUE(image.bitsPerPixel == 24 || image.bitsPerPixel == 32);
    EXPECT_EQ(image.Pixel(200, 100), MakeRgb(240, 240, 240));  // button-face background
    EXPECT_EQ(image.Pixel(373, 100), kGreen);                  // band 1's frame, two left of crossover 1
    EXPECT_EQ(image.Pixel(375, 100), kYellow);                 // band 2's frame drawn over crossover 1
    EXPECT_EQ(image.Pixel(79, 300), kBlack);                   // the "10" grid line
    // The zero line lies at the middle of 513 rows, and rounding may put it on row 256 or 257.
    EXPECT_TRUE(image.Pixel(500, 256) == kBlack || image.Pixel(500, 257) == kBlack);  // zero line
    EXPECT_EQ(image.Pixel(984, 100), kMagenta);  // right edge of the last band
}

}  // namespace
}  // namespace vorn::testing
