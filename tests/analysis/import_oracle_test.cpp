// The import against the literal oracle: byte-identical analyzer files for generated WAV files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/import_commands.h"
#include "core/workspace.h"
#include "support/analyzer_parts.h"
#include "support/fake_host.h"
#include "support/literal_import.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using namespace vorn::testing;

struct OracleCase {
    const char* name;
    std::string wav;
    LiteralImportOptions options;
};

// Runs the program's import of `wav` with the options set as the Options tab would hold them.
std::string ProgramImport(const TempFolder& folder, const OracleCase& c, int threads) {
    Workspace ws;
    FakeHost host;
    ws.analysis.workerThreads = threads;
    ws.ui.Text("Dir2") = folder.Path();
    ws.ui.Text("txtBO") = SignedPlainText(c.options.dataOffsetText);
    ws.settings.chunkBaseStep = c.options.baseStep;
    ws.ui.Value("ChunksFast3") = c.options.best ? 0 : 1;
    ws.ui.Value("ChunksFast4") = c.options.best ? 1 : 0;
    if (c.options.manualStep > 0) {
        ws.ui.Value("AutoSlider") = 0;
        ws.ui.Value("Autoslider1") = 1;
        ws.ui.Value("Slider2") = c.options.manualStep;
    }
    const std::string wavPath = folder.Write(std::string(c.name) + ".wav", c.wav);
    const std::string out = folder.File(std::string(c.name) + ".vrn");
    EXPECT_TRUE(ImportWavFile(ws, host, wavPath, out)) << c.name;
    EXPECT_TRUE(ws.run.errorsRaised.empty()) << c.name << ": " << ws.run.errorMessage;
    // The import adds its loudness figures after the end line; the lines before it are the literal ones.
    const std::string content = folder.Read(std::string(c.name) + ".vrn");
    EXPECT_EQ(BlocksAfterEnd(content).rfind("LOUDNESS!\r\n", 0), 0u) << c.name;
    return FixedPart(content);
}

LiteralImportOptions Options(const char* name, double offset = 4097, int baseStep = 3, bool best = false,
                             int manualStep = 0) {
    LiteralImportOptions o;
    o.dataOffsetText = offset;
    o.baseStep = baseStep;
    o.best = best;
    o.manualStep = manualStep;
    o.fileNameText = name;
    return o;
}

std::string WithHeaderPadding(const std::vector<std::int16_t>& samples, int channels = 2) {
    // Data from byte 4097 on: the 44-byte header, then padding up to file offset 4096.
    std::string wav = MakeWav({}, channels);
    wav.resize(4096, '\0');
    for (std::int16_t s : samples) PutLe(wav, static_cast<std::uint16_t>(s), 2);
    return wav;
}

TEST(ImportOracle, AnalyzerFilesMatchTheLiteralRulesByteForByte) {
    std::uint64_t noise = 99;
    std::vector<OracleCase> cases;
    // 2.3 chunks of music-like audio: chunk list 0..1, spectrum step 1.
    cases.push_back({"music", WithHeaderPadding(MusicLikeFrames(18400, 5000)), Options("music")});
    // Mono: 2-byte frames, one sample feeding both channels; M = 2.75 (fraction above .5).
    {
        std::vector<std::int16_t> mono;
        for (int p = 0; p < 22000; ++p)
            mono.push_back(static_cast<std::int16_t>(Sine(p, 440, 20000) + Noise(noise, 500)));
        cases.push_back({"mono", WithHeaderPadding(mono, 1), Options("mono")});
    }
    // Silence shorter than one chunk.
    cases.push_back(
        {"silence", WithHeaderPadding(std::vector<std::int16_t>(2 * 3000, 0)), Options("silence")});
    // Full-scale squares, level steps, data offset 45 (right after the header), a stray byte at the end.
    {
        std::string wav = MakeWav(StereoFrames(
            17000, [](std::int64_t p) { return (p / 50) % 2 ? 32767 : -32768; },
            [](std::int64_t p) { return (p / 8000) % 2 ? 30000 : 300; }));
        wav.push_back('\x7f');
        cases.push_back({"squares", wav, Options("squares", 45)});
    }
    // M = 2.25 (fraction below .5) with "Best and Slowest", and a manual step of 2 over 5 chunks.
    cases.push_back(
        {"best", WithHeaderPadding(MusicLikeFrames(18000, 7000)), Options("best", 4097, 1, true)});
    cases.push_back({"manual", MakeWav(MusicLikeFrames(40000, 9000)), Options("manual", 45, 3, false, 2)});
    // Absurd declared sizes in the header change nothing: the reader takes the file as it is.
    {
        std::string wav = MakeWav(MusicLikeFrames(9000));
        for (int i : {4, 5, 6, 7, 40, 41, 42, 43}) wav[static_cast<size_t>(i)] = '\xff';
        cases.push_back({"absurd", wav, Options("absurd", 45)});
    }
    TempFolder folder;
    for (size_t i = 0; i < cases.size(); ++i) {
        const OracleCase& c = cases[i];
        const std::optional<std::string> expected = LiteralImport(c.wav, c.options).Run();
        ASSERT_TRUE(expected.has_value()) << c.name;
        const std::string actual = ProgramImport(folder, c, i % 2 ? 1 : 2);
        ASSERT_EQ(actual.size(), expected->size()) << c.name;
        EXPECT_TRUE(actual == *expected) << c.name;
        if (actual != *expected) {
            size_t at = 0;
            while (actual[at] == (*expected)[at]) ++at;
            ADD_FAILURE() << c.name << " differs at byte " << at << ": "
                          << actual.substr(at > 40 ? at - 40 : 0, 80) << " | "
                          << expected->substr(at > 40 ? at - 40 : 0, 80);
        }
    }
}

}  // namespace
}  // namespace vorn
