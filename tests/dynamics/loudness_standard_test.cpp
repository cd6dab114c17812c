/*
 * Follows the standard loudness figures through the program: measured at a WAV import, written as
 * a text block behind the tables of an analyzer file, read back into ws.loudness.buffer, loaded as
 * source and reference, and turned into gain advice, full data files and JSON. Most tests skip the
 * measurement and write files with made-up figures, so that every expected number can be worked
 * out by hand. Two states are kept apart throughout: a file that was not measured at all, and a
 * measured file in which a single figure has no value.
 */
#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/import_commands.h"
#include "core/command_map.h"
#include "core/number_text.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "dynamics/loudness_advice.h"
#include "eq/comparison_files.h"
#include "exports/full_data_file.h"
#include "support/fake_host.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// Derives a full set of figures from two numbers. The offsets differ between most fields, so a
// swapped line in a file shows up as a wrong value; for example Figures(-20, -3) has a maximum
// momentary loudness of -16, a right sample peak of -3.75 and a right true peak of -3.25.
StandardLoudness Figures(double integrated, double truePeak) {
    StandardLoudness f;
    f.measured = true;
    f.integrated = integrated;
    f.range = 6.5;
    f.maxMomentary = integrated + 4;
    f.maxShortTerm = integrated + 2;
    f.samplePeak = f.samplePeakLeft = truePeak - 0.5;
    f.samplePeakRight = truePeak - 0.75;
    f.truePeak = f.truePeakLeft = truePeak;
    f.truePeakRight = truePeak - 0.25;
    return f;
}

// File content with the same spectrum level everywhere; the tests here care about the loudness
// figures, so the tables only need to be present and readable.
AnalyzerContent Flat(double level) {
    return AnalyzerContent{[level](int, int) { return level; }, -20, "None", false};
}

// Compares exactly, without a tolerance. This works because the compared figures fit the two
// decimals of the file text, or were themselves read from such text. A figure without a value
// equals only another one without a value.
void ExpectSameFigures(const StandardLoudness& a, const StandardLoudness& b) {
    EXPECT_EQ(a.measured, b.measured);
    EXPECT_EQ(a.integrated, b.integrated);
    EXPECT_EQ(a.range, b.range);
    EXPECT_EQ(a.maxMomentary, b.maxMomentary);
    EXPECT_EQ(a.maxShortTerm, b.maxShortTerm);
    EXPECT_EQ(a.samplePeakRight, b.samplePeakRight);
    EXPECT_EQ(a.truePeak, b.truePeak);
    EXPECT_EQ(a.truePeakRight, b.truePeakRight);
}

TEST(LoudnessBlock, AnalyzerFilesCarryTheFiguresAfterTheirEndLine) {
    TempFolder folder;
    StandardLoudness figures = Figures(-14.25, -0.5);
    figures.range.reset();  // not measurable
    const std::string path = WriteComparisonFile(folder.File("a.vrn"), Flat(-30), figures);
    const std::string content = folder.Read("a.vrn");
    // The block has ten lines between its heading and its own END!, in a fixed order: integrated,
    // range, maximum momentary, maximum short-term, then sample peak and true peak, each as
    // overall, left, right. A missing figure keeps its line as n/a, so the later ones do not move
    // up.
    EXPECT_NE(content.find(
                  "\r\nEND!\r\nLOUDNESS!\r\n-14.25\r\nn/a\r\n-10.25\r\n-12.25\r\n-1.00\r\n-1.00\r\n-1.25\r\n"
                  "-0.50\r\n-0.50\r\n-0.75\r\nEND!\r\n"),
              std::string::npos);
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull));
    ExpectSameFigures(ws.loudness.buffer, figures);
    // A file without the block, as older files are: read as before, "not measured".
    WriteComparisonFile(folder.File("old.vrn"), Flat(-30));
    // Without figures no block is written at all, and the file ends with the END! of the tables.
    EXPECT_EQ(folder.Read("old.vrn").substr(folder.Read("old.vrn").size() - 6), "END!\r\n");
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, folder.File("old.vrn"), AnalyzerReadMode::kFull));
    // The same workspace held measured figures from the first file, so the load has to clear them
    // and not just leave the buffer alone.
    EXPECT_FALSE(ws.loudness.buffer.measured);
}

TEST(LoudnessBlock, ADamagedBlockLoadsTheRestAsBeforeAndSaysWhy) {
    TempFolder folder;
    WriteComparisonFile(folder.File("g.vrn"), Flat(-30), Figures(-9, -0.1));
    const std::string good = folder.Read("g.vrn");
    const size_t block = good.find("LOUDNESS!");
    ASSERT_NE(block, std::string::npos);
    // Everything up to the heading, including the END! of the tables; each case puts its own tail
    // behind these intact tables.
    const std::string tables = good.substr(0, block);
    struct Case {
        const char* name;
        std::string tail;
    };
    // The tails cover too few lines, text in place of a number, a value far out of range, an
    // overlong line, nan, a wrong closing line, an unknown heading, and a valid block followed by
    // a second one. Even the last two are reported and not skipped silently.
    const std::vector<Case> cases = {
        {"partial", "LOUDNESS!\r\n-9.00\r\n-1.00\r\n"},
        {"text", "LOUDNESS!\r\nloud\r\n" + std::string(9, '1') + "\r\n"},
        {"huge", "LOUDNESS!\r\n1e308\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\nEND!\r\n"},
        {"digits", "LOUDNESS!\r\n" + std::string(5000, '9') + "\r\n"},
        {"nan", "LOUDNESS!\r\nnan\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\nEND!\r\n"},
        {"no end", "LOUDNESS!\r\n-9\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\nMORE\r\n"},
        {"junk", "SOMETHING ELSE!\r\n"},
        {"twice", good.substr(block) + good.substr(block)},
    };
    Workspace reference;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(reference, host, folder.File("g.vrn"), AnalyzerReadMode::kFull));
    for (const Case& c : cases) {
        const std::string path = folder.Write("damaged.vrn", tables + c.tail);
        Workspace ws;
        // Starts with measured figures, so that the check below fails if a rejected block leaves
        // old or half-read values behind.
        ws.loudness.buffer = Figures(-1, -1);
        EXPECT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull))
            << c.name << ": the load stands";
        EXPECT_FALSE(ws.loudness.buffer.measured) << c.name;
        ASSERT_EQ(ws.run.errorsRaised.size(), 1u) << c.name;
        // A result of 0 from rfind with start position 0 means that the message begins with this
        // text; the reason after it is left open.
        EXPECT_EQ(ws.run.errorsRaised[0].rfind(path + "  Loudness figures not read: ", 0), 0u) << c.name;
        // The first, middle and last rows must match a load of the undamaged file, which shows
        // that the bad tail does not disturb the tables.
        for (int row : {1, 500, 1000})
            EXPECT_EQ(ws.spectrum.Text(row, kLeft, kBuffer), reference.spectrum.Text(row, kLeft, kBuffer))
                << c.name;
        EXPECT_EQ(ws.signals.Text(500, kRmsLeft, kSignalBuffer),
                  reference.signals.Text(500, kRmsLeft, kSignalBuffer));
    }
}

// A workspace with a source and a reference loaded from files carrying `source` and `reference`.
struct Comparison {
    // Loads through the menu commands, so the grids are filled as in real use. Each dialog answer
    // has to be set before the command that asks for it runs.
    Comparison(const TempFolder& folder, const StandardLoudness& source, const StandardLoudness& reference) {
        const CommandMap map = BuildCommandMap();
        host.AnswerDialog(WriteComparisonFile(folder.File("s.vrn"), Flat(-30), source));
        map.Run("File|Load Source", ws, host);
        host.AnswerDialog(WriteComparisonFile(folder.File("r.vrn"), Flat(-25), reference));
        map.Run("File|Load Reference", ws, host);
    }
    Workspace ws;
    FakeHost host;
};

TEST(LoudnessAdvice, GainsPredictedPeaksAndLimitingForEachGoal) {
    TempFolder folder;
    Comparison c(folder, Figures(-20, -3), Figures(-9.5, -0.2));
    const LoudnessAdvice advice = CalcLoudnessAdvice(c.ws.loudness);
    // Gain is reference minus source, -9.5 + 20 = 10.5. The predicted peak is the source's true
    // peak raised by it, -3 + 10.5 = 7.5, and limiting is what then exceeds the ceiling, 7.5 + 1 =
    // 8.5.
    EXPECT_DOUBLE_EQ(*advice.reference.gain, 10.5);
    EXPECT_DOUBLE_EQ(*advice.reference.predictedTruePeak, 7.5);
    EXPECT_DOUBLE_EQ(*advice.reference.limiting, 8.5);  // down to the default ceiling of -1 dBTP
    ASSERT_EQ(advice.targets.size(), 4u);
    const double targets[] = {-14, -16, -23, -24};
    // The source is at -20 with a peak of -3, so -14 LUFS needs a gain of 6, peaks at 3 and needs
    // 4 dB of limiting. For -23 the peak is -6, below the ceiling, and limiting stops at 0 instead
    // of turning negative.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(*advice.targets[i].gain, targets[i] + 20);
        EXPECT_DOUBLE_EQ(*advice.targets[i].predictedTruePeak, targets[i] + 17);
        EXPECT_DOUBLE_EQ(*advice.targets[i].limiting, std::max(0.0, targets[i] + 18));
    }
    const Grid& grid = c.ws.ui.GridOf("LoudnessTargets");
    EXPECT_EQ(grid.Text(1, 0), "Reference -9.50 LUFS");
    EXPECT_EQ(grid.Text(1, 1), "10.50");
    EXPECT_EQ(grid.Text(2, 0), "-14 LUFS (streaming)");
    EXPECT_EQ(grid.Text(4, 3), "0.00");
    EXPECT_EQ(c.ws.ui.GridOf("LoudnessProcess").Text(2, 2), "3.00");
    const Grid& figures = c.ws.ui.GridOf("LoudnessGrid");
    EXPECT_EQ(figures.Text(1, 1), "-20.00");
    EXPECT_EQ(figures.Text(2, 6), "-0.20");
    EXPECT_EQ(figures.Text(2, 7), "9.30");  // PLR: true peak - integrated
    c.ws.ui.Text("txtCeiling") = "-5";
    // Changing the text alone does not recalculate; the change command reads the box and refreshes
    // the grid. With a ceiling of -5 the reference row needs 7.5 + 5 = 12.5 dB.
    BuildCommandMap().Run("txtCeiling_Change", c.ws, c.host);
    EXPECT_EQ(c.ws.ui.GridOf("LoudnessTargets").Text(1, 3), "12.50");
    c.ws.ui.Text("txtCeiling") = "3";
    BuildCommandMap().Run("txtCeiling_Change", c.ws, c.host);
    // A ceiling above 0 is replaced by 0, and the box is rewritten so that it shows the value in
    // use.
    EXPECT_EQ(c.ws.loudness.ceiling, 0);
    EXPECT_EQ(c.ws.ui.Text("txtCeiling"), " 0");
}

TEST(LoudnessAdvice, FilesWithoutFiguresGiveNoAdvice) {
    TempFolder folder;
    Comparison c(folder, Figures(-20, -3), StandardLoudness{});
    const LoudnessAdvice advice = CalcLoudnessAdvice(c.ws.loudness);
    // This gain needs the figures of both files, while the fixed targets need only those of the
    // source and stay available.
    EXPECT_FALSE(advice.reference.gain);
    EXPECT_TRUE(advice.targets[0].gain);
    EXPECT_EQ(c.ws.ui.GridOf("LoudnessGrid").Text(2, 1), "not measured");
    EXPECT_EQ(c.ws.ui.GridOf("LoudnessTargets").Text(1, 1), "n/a");
}

TEST(LoudnessBlock, FullDataFilesKeepBothFilesFigures) {
    TempFolder folder;
    Comparison c(folder, Figures(-20, -3), Figures(-9.5, -0.2));
    const std::string content = FullDataFileContent(c.ws, c.host);
    EXPECT_NE(content.find("\r\nEND\r\nSOURCE LOUDNESS!\r\n-20.00\r\n"), std::string::npos);
    EXPECT_NE(content.find("\r\nREFERENCE LOUDNESS!\r\n-9.50\r\n"), std::string::npos);
    const std::string path = folder.Write("k.vfd", content);
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadFullDataFields(ws, host, path));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    // The file is read into a fresh workspace and fills source and reference separately. The
    // figures it is compared with came from text files too, so exact equality holds.
    ExpectSameFigures(ws.loudness.source, c.ws.loudness.source);
    ExpectSameFigures(ws.loudness.reference, c.ws.loudness.reference);
}

TEST(LoudnessMeasurement, AnImportMeasuresTheAudioItAnalyses) {
    TempFolder folder;
    const std::vector<std::int16_t> samples = MusicLikeFrames(44100 * 12);
    const std::string wav = folder.Write("song.wav", MakeWav(samples));
    Workspace ws;
    FakeHost host;
    ws.ui.Text("txtBO") = "45";
    ASSERT_TRUE(ImportWavFile(ws, host, wav, folder.File("song.vrn")));
    ASSERT_TRUE(ws.loudness.buffer.measured);
    std::vector<float> floats;
    // Dividing by 32768 maps 16-bit samples to the range -1 to just below 1, which libebur128
    // expects for float input.
    for (std::int16_t s : samples) floats.push_back(static_cast<float>(s) / 32768.0f);
    // An independent measurement of the same samples with libebur128. The mode flags must name
    // each figure asked for later, and the results have to be fetched before the state is
    // destroyed.
    ebur128_state* oracle =
        ebur128_init(2, 44100, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_LRA);
    // The count is in frames, not samples, hence the division by the two channels.
    ebur128_add_frames_float(oracle, floats.data(), floats.size() / 2);
    double integrated = 0, range = 0, truePeak = 0;
    ebur128_loudness_global(oracle, &integrated);
    ebur128_loudness_range(oracle, &range);
    ebur128_true_peak(oracle, 0, &truePeak);
    ebur128_destroy(&oracle);
    EXPECT_NEAR(*ws.loudness.buffer.integrated, integrated, 0.05);
    EXPECT_NEAR(*ws.loudness.buffer.range, range, 0.05);
    // libebur128 returns the true peak as a linear amplitude, so it is converted to decibels
    // before comparing.
    EXPECT_NEAR(*ws.loudness.buffer.truePeakLeft, 20 * std::log10(truePeak), 0.05);
    EXPECT_NE(folder.Read("song.vrn").find("\r\nEND!\r\nLOUDNESS!\r\n"), std::string::npos);
    // Silence: every figure "not measurable", the block still written.
    ASSERT_TRUE(ImportWavFile(ws, host,
                              folder.Write("quiet.wav", MakeWav(std::vector<std::int16_t>(2 * 30000, 0))),
                              folder.File("quiet.vrn")));
    // Measured stays true although no figure has a value: the import did measure, but silence has
    // no finite level. The workspace is reused, so the figures of the song must be gone.
    EXPECT_TRUE(ws.loudness.buffer.measured);
    EXPECT_FALSE(ws.loudness.buffer.integrated);
    EXPECT_FALSE(ws.loudness.buffer.truePeak);
    EXPECT_NE(folder.Read("quiet.vrn").find("LOUDNESS!\r\nn/a\r\nn/a\r\n"), std::string::npos);
}

TEST(LoudnessCommandLine, CompareJsonAddsTheFiguresAndAveragesCarryTheirMembers) {
    TempFolder folder;
    const std::string source = WriteComparisonFile(folder.File("mix.vrn"), Flat(-30), Figures(-20, -3));
    const std::string reference = WriteComparisonFile(folder.File("@ref.vrn"), Flat(-25));
    const VornRun run = RunVorn(folder, "compare " + source + " " + reference + " --json --ceiling -2");
    ASSERT_EQ(run.status, 0) << run.err;
    // The source gives PLR = -3 + 20 = 17. The reference was written without figures, so its
    // values and everything derived from them are null, while the targets still get numbers from
    // the source alone.
    for (const char* part :
         {"\"LoudnessStandard\":{\"Source\":{\"IntegratedLUFS\":-20.00,\"RangeLU\":6.50,",
          "\"TruePeakRightDBTP\":-3.25,\"PLR\":17.00},\"Reference\":{\"IntegratedLUFS\":null,",
          "\"CeilingDBTP\":-2.00,\"GainToReferenceDB\":null,\"PredictedTruePeakDBTP\":null,"
          "\"LimitingNeededDB\":null,",
          "\"Targets\":[{\"TargetLUFS\":-14.00,\"GainDB\":6.00,\"PredictedTruePeakDBTP\":3.00},"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n"
                                                         << run.out.substr(run.out.find("\"Loudness"));
    // Unlike the text box, the command line rejects a ceiling above 0. The exit code is held in
    // the upper byte of the status, hence the shift.
    EXPECT_EQ(RunVorn(folder, "compare " + source + " " + reference + " --ceiling 1").status >> 8, 2);
    const VornRun average =
        RunVorn(folder, "average --source " + source + " " + source + " --out " + folder.File("avg.vrn"));
    ASSERT_EQ(average.status, 0) << average.err;
    // The average of one file twice carries that file's figures.
    EXPECT_NE(folder.Read("avg.vrn").find("END!\r\nLOUDNESS!\r\n-20.00\r\n6.50\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vorn
