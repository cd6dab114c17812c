/*
 * Checks the album table at three levels: the tilt calculation on its own, the album command with
 * its text and JSON output, and the grid filled in the window. The inputs are comparison files
 * with artificial spectra of known slope and chosen loudness, so the expected figures can be
 * worked out by hand. The command tests run the program and look at its output and exit status,
 * while the window test works on the fixture's workspace and needs marks and a loaded reference
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "batch/album_table.h"
#include "core/freq_table.h"
#include "database/database_fixture.h"
#include "support/reference_sets.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

// Sets the measured flag along with the figures. Files written without such a value show n/a for
// loudness in the tests below. Both channels get the same peak as the total.
StandardLoudness Measured(double integrated, double truePeak) {
    StandardLoudness f;
    f.measured = true;
    f.integrated = integrated;
    f.truePeak = f.truePeakLeft = f.truePeakRight = truePeak;
    return f;
}

// A spectrum falling by `dbPerOctave` from 1 kHz, with a small ripple the line has to see through.
AnalyzerContent Tilted(double level, double dbPerOctave) {
    // The lambda must copy level and dbPerOctave, since it is called after this function has
    // returned. The right channel lies 0.5 dB higher at all rows, which moves the line without
    // changing its slope. With level -31 and slope -3, the left channel at 2 kHz is -34 dB plus
    // the ripple.
    return AnalyzerContent{[=](int row, int ch) {
        const double octaves = std::log2(FreqTable::Frequency(row) / 1000);
        return RoundToDecimals(
            level + dbPerOctave * octaves + 0.8 * std::sin(row * 0.37) + (ch == kRight ? 0.5 : 0), 2);
    }};
}

TEST(AlbumTable, TheTiltOfAPinkLikeSpectrumIsAboutMinusThreeDbPerOctave) {
    const struct { double slope; } cases[] = {{-3}, {0}, {-4.5}, {1.5}};
    for (const auto& c : cases) {
        SpectrumTable table;
        const AnalyzerContent content = Tilted(-30, c.slope);
        for (int row = 1; row <= 1000; ++row)
            for (int channel : {kLeft, kRight})
                table.SetNumber(row, channel, kBuffer, content.spectrum(row, channel));
        // The margin of 0.05 leaves room for the ripple and for the rounding to two decimals; the
        // fitted slope cannot be exact.
        EXPECT_NEAR(SpectralTilt(table, kBuffer), c.slope, 0.05) << c.slope;
    }
    // Rows outside 50 Hz .. 16 kHz do not count: a wall below 50 Hz and above 16 kHz leaves the tilt flat.
    SpectrumTable walled;
    for (int row = 1; row <= 1000; ++row) {
        const double hz = FreqTable::Frequency(row);
        // The walls begin a little outside the counted range, at 49 and 16500 Hz, so rows close to
        // the limits are still at -30. With the remaining rows flat, a single wall row let into
        // the fit would break the tiny tolerance below.
        const double db = hz < 49 ? -90 : (hz > 16500 ? 20 : -30);
        for (int channel : {kLeft, kRight}) walled.SetNumber(row, channel, kBuffer, db);
    }
    EXPECT_NEAR(SpectralTilt(walled, kBuffer), 0, 1e-9);
}

TEST(AlbumTable, TheCommandPrintsOneRowPerTrackAndTheAlbumsSpread) {
    TempFolder folder;
    const std::string reference =
        WriteComparisonFile(folder.File("@master.vrn"), Tilted(-25, -3), Measured(-9, -0.3));
    const std::string one =
        WriteComparisonFile(folder.File("one.vrn"), Tilted(-31, -3), Measured(-14.5, -1.25));
    const std::string two =
        WriteComparisonFile(folder.File("two.vrn"), Tilted(-28, -4.5), Measured(-11, -0.5));
    // Has no loudness, so its loudness columns must read n/a while tilt and deviation, which need
    // only the spectrum, are still given.
    const std::string three = WriteComparisonFile(folder.File("three.vrn"), Tilted(-30, -3));
    const VornRun text =
        RunVorn(folder, "album --reference " + reference + " " + one + " " + two + " " + three);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "Album against Reference : " + reference);
    const std::string heading =
        "Track      Integrated LUFS  True peak dBTP  PLR dB  Tilt dB/oct  Deviation dB  Gain to ref dB\n";
    EXPECT_NE(text.out.find(heading), std::string::npos) << text.out;
    // PLR is true peak minus integrated loudness: -1.25 + 14.50 = 13.25. The gain is what brings
    // the track to the reference: -9 + 14.50 = 5.50. The deviation is 0.00 although the spectrum
    // is 6 dB lower than the reference, so a constant level offset does not count, only the shape.
    EXPECT_NE(text.out.find("\none.vrn             -14.50           -1.25   13.25        -3.00          0.00 "
                            "           5.50\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nthree.vrn              n/a             n/a     n/a        -3.00          0.00 "
                            "            n/a\n"),
              std::string::npos)
        << text.out;
    // Highest minus lowest over the tracks that have a value; three.vrn adds nothing to the
    // loudness columns. Integrated is -11 + 14.5 = 3.50, peak -0.5 + 1.25 = 0.75, PLR 13.25 -
    // 10.50 = 2.75 and tilt -3 + 4.5 = 1.50.
    EXPECT_NE(text.out.find("\nSpread                3.50            0.75    2.75         1.50"),
              std::string::npos)
        << text.out;

    const VornRun json = RunVorn(folder, "album --json --reference " + reference + " " + one + " " + two);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(
        json.out.find("{\"File\":\"one.vrn\",\"IntegratedLUFS\":-14.50,\"TruePeakDBTP\":-1.25,\"PLR\":13.25,"
                      "\"TiltDBPerOctave\":-3.00,\"DeviationDB\":0.00,\"GainToReferenceDB\":5.50}"),
        std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(
                  "\"Album\":{\"IntegratedLUFS\":{\"Lowest\":-14.50,\"Highest\":-11.00,\"Spread\":3.50},"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(",\"ErrorMessages\":[]}"), std::string::npos);
    // The tilted track strays from the reference; the deviation says by how much on average.
    const size_t deviation = json.out.find("\"DeviationDB\":", json.out.find("two.vrn"));
    // 14 is the length of the searched key with its quotes and colon, so the number starts right
    // there and stod stops at the following character. The search began at two.vrn to pass over
    // the deviation of one.vrn.
    EXPECT_GT(std::stod(json.out.substr(deviation + 14)), 1.0);
}

TEST(AlbumTable, BadFilesAreLeftOutWithTheirErrors) {
    TempFolder folder;
    const std::string reference = WriteComparisonFile(folder.File("@master.vrn"), FlatAt(-25));
    const std::string one = WriteComparisonFile(folder.File("one.vrn"), FlatAt(-30));
    const std::string broken = folder.Write("broken.vrn", "VORN ANALYZER FILE 1.2\r\nx\r\n");
    const VornRun run = RunVorn(folder, "album --json --reference " + reference + " " + one + " " + broken +
                                            " " + folder.File("missing.vrn"));
    // The status is in the form used by wait, with the exit code in the upper byte. Exit code 1
    // reports the bad files even though the good track is still printed.
    EXPECT_EQ(run.status >> 8, 1);
    EXPECT_NE(run.out.find("\"Tracks\":[{\"File\":\"one.vrn\""), std::string::npos) << run.out;
    // Looks for the file name followed by table figures, because the name alone may rightly appear
    // among the error messages.
    EXPECT_EQ(run.out.find("broken.vrn\",\"Integrated"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(folder.File("missing.vrn") + "  File not found."), std::string::npos) << run.err;

    const VornRun noReference = RunVorn(folder, "album --reference " + folder.File("@none.vrn") + " " + one);
    EXPECT_EQ(noReference.status >> 8, 1);
    EXPECT_EQ(noReference.out, "");
    // No reference, no track and an unknown option are mistakes in the command line itself, so
    // they end with exit code 2 and the usage text, apart from the 1 for files that cannot be
    // used.
    for (const std::string& args :
         {"album " + one, "album --reference " + reference, "album --loud " + one}) {
        const VornRun usage = RunVorn(folder, args);
        EXPECT_EQ(usage.status >> 8, 2) << args;
        EXPECT_NE(usage.err.find("usage: vorn [--home DIR] album"), std::string::npos) << args;
    }
}

class AlbumInTheWindow : public DatabaseTest {
  protected:
    // Rewrites the mark of each listed row, so the outcome does not depend on earlier marks. Row 0
    // is the heading; column 1 holds the name and column 7 the mark.
    void MarkAllBut(const std::string& name) {
        for (int row = 1; row < Listing().Rows(); ++row)
            Listing().SetText(row, 7, Listing().Text(row, 1) == name ? "" : "C1");
    }
};

TEST_F(AlbumInTheWindow, TheMarkedSourcesFillTheGridAndTheLoadedComparisonStays) {
    const std::string reference =
        WriteComparisonFile(References() + "@master.vrn", Tilted(-25, -3), Measured(-9, -0.3));
    WriteComparisonFile(Sources() + "a.vrn", Tilted(-31, -3), Measured(-14.5, -1.25));
    WriteComparisonFile(Sources() + "b.vrn", Tilted(-29, -2));
    const std::string loaded = WriteComparisonFile(Sources() + "loaded.vrn", FlatAt(-40));
    Choose("SourceCheck");
    // Neither marks nor a reference exist yet, so this message also fixes the order of the checks:
    // marks come first.
    Run("AlbumTable1_Click");
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_EQ(ws.run.errorsRaised[0], "Mark the album's tracks in the Source listing first.");
    // The list keeps growing across commands, so it is emptied before the next check for exactly
    // one error.
    ws.run.errorsRaised.clear();
    MarkAllBut("loaded.vrn");
    Run("AlbumTable1_Click");
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_EQ(ws.run.errorsRaised[0], "Load a reference first: the album table sees each track against it.");
    ws.run.errorsRaised.clear();
    const CommandMap map = BuildCommandMap();
    // The answer has to be set before the command runs, because the command asks for the file as
    // it goes.
    host.AnswerDialog(loaded);
    map.Run("File|Load Source", ws, host);
    host.AnswerDialog(reference);
    map.Run("File|Load Reference", ws, host);
    // Values of the loaded comparison are noted before the album runs. The table reads other
    // analyzer files, and these must not end up in the workspace's own spectrum.
    const std::string suggestion = ws.spectrum.Text(500, kLeft, kEQS);
    const std::string source = ws.spectrum.Text(500, kLeft, kSource);
    // Marks are set again after the two loads, so the test does not rely on marks surviving them.
    MarkAllBut("loaded.vrn");
    Run("AlbumTable1_Click");
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    const Grid& grid = ws.ui.GridOf("AlbumGrid");
    // A heading, two tracks and three summary rows, with Spread as the last. The tilt spread
    // checked below is -2 + 3 = 1.00.
    ASSERT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.Text(0, 4), "Tilt dB/oct");
    EXPECT_EQ(grid.Text(1, 0), "a.vrn");
    EXPECT_EQ(grid.Text(1, 1), "-14.50");
    EXPECT_EQ(grid.Text(2, 0), "b.vrn");
    EXPECT_EQ(grid.Text(2, 4), "-2.00");
    EXPECT_EQ(grid.Text(5, 0), "Spread");
    EXPECT_EQ(grid.Text(5, 4), "1.00");
    EXPECT_EQ(ws.ui.Text("AlbumLabel"), "Album against Reference : " + reference);
    EXPECT_EQ(ws.ui.Text("Chart1Label"), "Source : " + loaded);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kEQS), suggestion);
    EXPECT_EQ(ws.spectrum.Text(500, kLeft, kSource), source);
}

}  // namespace
}  // namespace vorn::testing
