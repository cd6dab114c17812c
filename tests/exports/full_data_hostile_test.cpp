// Full data files cut at their lines or holding a band count at the edges of the reading: every load ends
// with an error and leaves a workspace the recompute chain and the charts can work on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/workspace.h"
#include "eq/comparison_fixture.h"
#include "eq/eq_final.h"
#include "eq/eq_layouts.h"
#include "eq/eq_suggestion.h"
#include "exports/full_data_file.h"
#include "support/fake_host.h"
#include "support/hostile_inputs.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

class FullDataHostileTest : public ::testing::Test {
  protected:
    // Builds a workspace with both curves, the suggestion, the final EQ and a 15-band layout. The
    // content is taken last, so that it holds all of them.
    void SetUp() override {
        ws.folders.program = folder.Path();
        testing::FillAxis(ws, host);
        testing::PutComparison(
            ws, [](int row, int channel) { return testing::Shaped(row, channel, 0); },
            [](int row, int channel) { return testing::Shaped(row, channel, 3); });
        RecalcEqSuggestion(ws, host);
        CalcEqFinal(ws, host);
        SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard15));
        whole = FullDataFileContent(ws, host);
    }
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
    // The undamaged file content, kept in memory; the tests cut or edit copies of it and never
    // change it.
    std::string whole;
};

// The header and names at every line, the tables at every 1999th line, the bands at every line.
TEST_F(FullDataHostileTest, AFileCutAtItsLinesEndsWithAnError) {
    std::vector<std::string> cuts = testing::CutAtLines(whole, 1999, 90);
    const size_t bandsAt = whole.find("EQBANDS!");
    // The part from EQBANDS! on is cut separately at each line, and the untouched text before it
    // is put back in front, so every such file is sound up to the bands.
    for (const std::string& cut : testing::CutAtLines(whole.substr(bandsAt)))
        cuts.push_back(whole.substr(0, bandsAt) + cut);
    for (const std::string& cut : cuts) {
        // Each load starts from a copy of the full workspace, so a cut file meets data that is
        // already there, and one failed load cannot affect the next.
        Workspace loaded = ws;
        // The copy brings along any errors of the original; without clearing them the check below
        // could pass on an old one.
        loaded.run.errorsRaised.clear();
        ReadFullDataFile(loaded, host, folder.Write("cut.vfd", cut));
        EXPECT_FALSE(loaded.run.errorsRaised.empty()) << cut.size() << " bytes";
        EXPECT_GE(loaded.eq.bandCount, 0);
        EXPECT_LE(loaded.eq.bandCount, EqState::kMaxBands);
    }
}

TEST_F(FullDataHostileTest, EdgeBandCountsAreRefusedOrHeld) {
    // "EQBANDS!\r\n" is 10 bytes long, so at is the start of the line with the band count and end
    // is its line end; only that number is exchanged.
    const size_t at = whole.find("EQBANDS!\r\n") + 10;
    const size_t end = whole.find("\r\n", at);
    for (const std::string& number : testing::HostileNumberTexts()) {
        std::string content = whole;
        content.replace(at, end - at, number);
        Workspace loaded = ws;
        ReadFullDataFile(loaded, host, folder.Write("edge.vfd", content));
        // A number may be refused or accepted here, so no error is demanded; what must hold is a
        // count from 0 to kMaxBands.
        EXPECT_GE(loaded.eq.bandCount, 0) << number;
        EXPECT_LE(loaded.eq.bandCount, EqState::kMaxBands) << number;
        // Bands are numbered from 1, and each gain within the resulting count must be a finite
        // number.
        for (int b = 1; b <= loaded.eq.bandCount; ++b)
            EXPECT_TRUE(std::isfinite(loaded.eq.bandGainLeft[static_cast<size_t>(b)])) << number;
    }
}

TEST_F(FullDataHostileTest, FilesAtHostilePathsAreSavedAndLoadedBack) {
    for (const std::string& name : testing::HostileFileNames()) {
        const std::string path = folder.File(name + ".vfd");
        host.AnswerDialog(path);
        SaveFullData(ws, host);
        // A new workspace instead of a copy of ws, so that the final EQ value compared below has
        // to come out of the file.
        Workspace loaded;
        testing::FillAxis(loaded, host);
        // The save and the load each open a dialog, so the same path is queued a second time.
        host.AnswerDialog(path);
        LoadFullData(loaded, host);
        EXPECT_TRUE(loaded.run.errorsRaised.empty()) << name;
        EXPECT_EQ(loaded.spectrum.Text(500, kLeft, kEQF), ws.spectrum.Text(500, kLeft, kEQF)) << name;
    }
    // Checked once after the loop, as ws did all the saving and would still hold an error from any
    // of the names.
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

}  // namespace
}  // namespace vorn
