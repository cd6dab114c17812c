/*
 * Saves a workspace as a full data file, loads it into a second workspace and compares the two,
 * then damages a good file section by section. The fixture gives every workspace it prepares the
 * same folders, scales and 31-band layout, so differences after a load come from the file. Most
 * steps run through the command map with a queued dialog answer, while some tests call the reader
 * directly with a path.
 */
#include "exports/full_data_file.h"

#include <gtest/gtest.h>

#include "core/command_map.h"
#include "core/program_log.h"
#include "eq/comparison_files.h"
#include "eq/eq_layouts.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

class FullDataTest : public ::testing::Test {
  protected:
    void SetUp() override { Prepare(ws); }
    // Takes the workspace as a parameter because the tests also prepare the ones they load into,
    // not just the fixture's own.
    void Prepare(Workspace& w) {
        w.folders.program = folder.Path();
        w.folders.sources = folder.Path();
        w.folders.references = folder.Path();
        w.ui.Text("QFinal") = " 9";
        InitScales(w, host);
        SetCurrentLayout(w, MakeFixedLayout(FixedLayout::kStandard31));
    }
    // Each queued answer serves the load command that follows it, so the pairs must stay together.
    // Starting from the 31 bands of Prepare, the workspace holds 15 bands at the end.
    void Compare() {
        host.AnswerDialog(testing::WriteComparisonFile(
            folder.File("mix.vrn"),
            {[](int row, int channel) { return -40 + row % 17 + channel * 0.5; }, -30}));
        commands.Run("File|Load Source", ws, host);
        host.AnswerDialog(testing::WriteComparisonFile(
            folder.File("master.vrn"), {[](int row, int) { return -35 + row % 11 * 0.25; }, -20}));
        commands.Run("File|Load Reference", ws, host);
        ws.ui.Text("Chart7label") = "EQ Final : Parametric Equalizer";
        commands.Run("PluginBand16eq_Click", ws, host);
    }
    // Returns the bytes as written to disk, which lets a test compare two saves exactly.
    std::string Save(Workspace& w, const std::string& name) {
        host.AnswerDialog(folder.File(name));
        commands.Run("File|Save Full Data", w, host);
        return folder.Read(name);
    }
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
    CommandMap commands = BuildCommandMap();
};

TEST_F(FullDataTest, SaveThenLoadRestoresTheComparison) {
    Compare();
    const std::string saved = Save(ws, "all.vfd");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(saved.rfind("VORN DATA FILE 1.0\r\n", 0), 0u);
    EXPECT_NE(saved.find("\r\nEQBANDS!\r\n 15 \r\n 20 \r\n20\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nBUFFER!\r\n 1002 \r\n 4 \r\n"), std::string::npos);
    EXPECT_EQ(saved.substr(saved.size() - 5), "END\r\n");

    Workspace restored;
    // The target starts with 31 bands, so the 15 found after loading must have come from the file.
    Prepare(restored);
    host.AnswerDialog(folder.File("all.vfd"));
    commands.Run("File|Load Full Data", restored, host);
    EXPECT_NE(ProgramLogText(restored).find("\t" + folder.File("all.vfd") + " Loaded.\r\n"),
              std::string::npos);
    for (const char* label : {"Chart1Label", "Chart2Label", "Chart3label", "Chart7label", "Chart8label",
                              "NewFileName1", "VRNtext1"})
        EXPECT_EQ(restored.ui.Text(label), ws.ui.Text(label)) << label;
    EXPECT_EQ(restored.eq.bandCount, 15);
    EXPECT_EQ(restored.eq.bandLabel[3], "64");
    for (int b = 1; b <= 15; ++b) EXPECT_DOUBLE_EQ(restored.eq.bandGainLeft[b], ws.eq.bandGainLeft[b]);
    for (int row : {1, 500, 1000})
        for (int column : {kSource, kRef, kEQS, kEQF, kPreset})
            EXPECT_EQ(restored.spectrum.Value(row, kLeft, column), ws.spectrum.Value(row, kLeft, column));
    EXPECT_EQ(restored.bufferInfo.At(kEQS, kInfoFileName), ws.bufferInfo.At(kEQS, kInfoFileName));
    // Saving again gives the same file.
    EXPECT_EQ(Save(restored, "again.vfd"), saved);
}

TEST_F(FullDataTest, StoredColumnsStayWhenNothingIsLoaded) {
    // Puts text into the column without loading a source or reference, so the cells must be stored
    // whatever the labels say.
    ws.spectrum.SetText(10, kLeft, kEQS, "3.5");
    ws.spectrum.SetText(10, kRight, kEQS, "");
    const std::string saved = Save(ws, "empty.vfd");
    Workspace restored;
    Prepare(restored);
    // A label from earlier work, which the load has to replace with the "not Loaded" text.
    restored.ui.Text("Chart1Label") = "Source : elsewhere";
    ReadFullDataFile(restored, host, folder.File("empty.vfd"));
    EXPECT_EQ(restored.ui.Text("Chart1Label"), "Source not Loaded");
    EXPECT_EQ(restored.ui.Text("Chart2Label"), "Reference not Loaded");
    EXPECT_EQ(restored.spectrum.Text(10, kLeft, kEQS), "3.5");
    EXPECT_EQ(restored.spectrum.Text(10, kRight, kEQS), "0");  // an empty cell is stored as " 0"
    EXPECT_TRUE(restored.run.errorsRaised.empty());
}

TEST_F(FullDataTest, DamagedFilesAreReported) {
    const std::string good = Save(ws, "good.vfd");
    // Changes the first occurrence only. The searched text must be present in the good file: find
    // would otherwise give npos, and replace throws on that position.
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string text = good;
        text.replace(text.find(what), what.size(), with);
        return text;
    };
    struct Case {
        std::string name;
        std::string content;
        std::string error;  // after the path, or before it for the two "Error ... Loading" texts
    };
    const std::string path = folder.File("bad.vfd");
    // Each case spoils one place. The 102 bands are one more than the 101 allowed below, and the
    // last case drops the five bytes of "END\r\n".
    const Case cases[] = {
        {"magic", "VORN DATA FILE 2.0\r\n", path + " Is not an VORN Data File."},
        {"names", replaced("NAMES!", "NAMES"), path + " Error Reading File."},
        {"buffer", replaced("BUFFER!", "BUFFERS"), path + " Error Reading File."},
        {"signals", replaced("SIGNALS!", "SIGNAL"), "Error Signals Loading  " + path},
        {"bands", replaced("EQBANDS!", "BANDS"), "Error EQ Preset Loading  " + path},
        {"too many bands", replaced("EQBANDS!\r\n 31 ", "EQBANDS!\r\n 102 "), path + " Error Reading File."},
        {"end", good.substr(0, good.size() - 5), path + " Not loaded ok, error in file"},
    };
    for (const Case& c : cases) {
        Workspace w;
        Prepare(w);
        folder.Write("bad.vfd", c.content);
        ReadFullDataFile(w, host, path);
        ASSERT_FALSE(w.run.errorsRaised.empty()) << c.name;
        // Only the first error raised is compared, so a case may raise others after it.
        EXPECT_EQ(w.run.errorsRaised.front(), c.error) << c.name;
        EXPECT_LE(w.eq.bandCount, 101);
    }
    // This workspace is not prepared: a zero-length file is refused without needing scales or a
    // layout.
    Workspace w;
    ReadFullDataFile(w, host, folder.Write("zero.vfd", ""));
    EXPECT_EQ(w.run.errorMessage, folder.File("zero.vfd") + "  File Length is to short.");
    EXPECT_EQ(host.messages.back(), folder.File("zero.vfd") + "  File is corrupt and unreadable.");
}

}  // namespace
}  // namespace vorn
