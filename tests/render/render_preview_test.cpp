/*
 * Renders mixes to files and judges the results from outside: samples are read back, the output is
 * imported and analysed again, or the session's status, messages and errors are read. The fixture
 * makes two noise mixes once and imports both; each of its tests builds Loaded sessions from those
 * imports, so workspaces are fresh while the folder is shared. Data goes from WAV through Import
 * and the two load commands to the render. The shelf test needs no session and hands RenderMix a
 * filter of its own.
 */
#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/import_commands.h"
#include "analysis/spectrum_patterns.h"
#include "audio/audio_decoder.h"
#include "cli/headless_session.h"
#include "core/command_map.h"
#include "core/workspace.h"
#include "eq/fir_design.h"
#include "render/render_preview.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The samples come back interleaved. The checks are EXPECT because ASSERT returns without a value
// and so compiles only in void functions; after a failure the function still goes on.
std::vector<float> ReadAll(const std::string& path) {
    AudioDecoder decoder;
    EXPECT_TRUE(decoder.Open(path)) << decoder.Error();
    std::vector<float> samples(static_cast<size_t>(decoder.Info().frames * decoder.Info().channels));
    EXPECT_EQ(decoder.Read(samples.data(), decoder.Info().frames), decoder.Info().frames);
    return samples;
}

// Stereo noise through a one-pole low-pass (`dull` near 1 removes the highs) plus a low tone: two mixes
// of one style with different balances.
std::string WriteNoiseMix(const testing::TempFolder& folder, const std::string& name, double dull,
                          double bass, double level) {
    // The seed is the same on every call, so the mixes share their white noise and differ only by
    // filter, tone and level.
    std::uint64_t state = 4242;
    double low[2] = {0, 0};
    const auto frames = static_cast<std::int64_t>(44100 * 30);
    std::vector<std::int16_t> samples;
    for (std::int64_t p = 0; p < frames; ++p) {
        for (int c = 0; c < 2; ++c) {
            const double white = testing::Noise(state, 10000);
            // The filter weakens the noise as `dull` rises, which the factor 1 + 2 * dull below
            // partly makes up. With noise within +/-10000, the mix stays within 0.6 * (27000 +
            // 3000) = 18000 and the reference within 14000 + 9000 = 23000, so both fit 16 bits.
            low[c] = dull * low[c] + (1 - dull) * white;
            const double tone = bass * std::sin(2 * kPi * 80 * static_cast<double>(p) / 44100);
            samples.push_back(
                static_cast<std::int16_t>(std::lround(level * (low[c] * (1 + 2 * dull) + tone))));
        }
    }
    return folder.Write(name, testing::MakeWav(samples));
}

std::string Import(const std::string& wav) {
    Workspace ws;
    testing::FakeHost host;
    ws.analysis.conversion = AudioConversion::kAlways;
    // Swaps the last four characters, mix.wav to mix.vrn, so the name must end in a three-letter
    // extension.
    const std::string vrn = wav.substr(0, wav.size() - 4) + ".vrn";
    EXPECT_TRUE(ImportWavFile(ws, host, wav, vrn));
    return vrn;
}

// A session with the source and the reference loaded, as the command line loads them.
struct Loaded {
    HeadlessSession session;
    // `before` runs once the session has started but ahead of the first load, so the loads already
    // see the options it sets. Each dialog answer is queued just before the command that takes it.
    Loaded(const testing::TempFolder& folder, const std::string& source, const std::string& reference,
           const std::function<void(Workspace&)>& before = {}) {
        session.host.quiet = true;
        EXPECT_TRUE(StartHeadless(session, folder.File("home")));
        if (before) before(session.ws);
        const CommandMap commands = BuildCommandMap();
        session.host.QueueDialogAnswer(source);
        commands.Run("File|Load Source", session.ws, session.host);
        session.host.QueueDialogAnswer(reference);
        commands.Run("File|Load Reference", session.ws, session.host);
        EXPECT_TRUE(session.ws.run.errorsRaised.empty());
    }
};

// The mean, over the rows from 30 Hz to 16 kHz, of |mono EQ suggestion| after its mean is taken out.
double SpectralDeviation(Workspace& ws) {
    // Taking the mean out keeps the shape of the curve and drops the overall level: values of 4, 0
    // and -1 have the mean 1, distances of 3, 1 and 2, and so a deviation of 2. With no row in
    // range both loops are skipped and the result is 0.
    std::vector<double> mono;
    for (int row = 1; row <= 1000; ++row) {
        const double hz = ws.spectrum.Value(row, kFrequency, kEQS);
        if (hz < 30 || hz > 16000) continue;
        mono.push_back((ws.spectrum.Value(row, kLeft, kEQS) + ws.spectrum.Value(row, kRight, kEQS)) / 2);
    }
    double mean = 0;
    for (double v : mono) mean += v / static_cast<double>(mono.size());
    double deviation = 0;
    for (double v : mono) deviation += std::abs(v - mean) / static_cast<double>(mono.size());
    return deviation;
}

class RenderPreviewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testing::TempFolder;
        const SpectrumPatternsAhead patterns;
        mixWav_ = WriteNoiseMix(*folder_, "mix.wav", 0.85, 3000, 0.6);
        refWav_ = WriteNoiseMix(*folder_, "ref.wav", 0.2, 9000, 1.0);
        mix_ = Import(mixWav_);
        ref_ = Import(refWav_);
    }
    // The folder lives until the last test of the suite has run, so each test must write under
    // names that no other test uses.
    static void TearDownTestSuite() { delete folder_; }
    static testing::TempFolder* folder_;
    static std::string mixWav_, refWav_, mix_, ref_;
};
testing::TempFolder* RenderPreviewTest::folder_ = nullptr;
std::string RenderPreviewTest::mixWav_, RenderPreviewTest::refWav_, RenderPreviewTest::mix_,
    RenderPreviewTest::ref_;

// The preview, analysed and compared with the reference, is far closer to it than the mix was, at the
// reference's loudness and under the ceiling.
TEST_F(RenderPreviewTest, PreviewMatchesTheReference) {
    Loaded before(*folder_, mix_, ref_);
    const double mixDeviation = SpectralDeviation(before.session.ws);
    PreviewRequest request;
    request.mixPath = mixWav_;
    request.outPath = folder_->File("preview.wav");
    const PreviewOutcome outcome = RenderPreview(before.session.ws, before.session.host, request);
    ASSERT_TRUE(outcome.ok) << (before.session.ws.run.errorsRaised.empty()
                                    ? ""
                                    : before.session.ws.run.errorsRaised[0]);
    // gtest evaluates the streamed text only when the check fails, so index 0 is read only when
    // there is a warning.
    EXPECT_TRUE(outcome.warnings.empty()) << outcome.warnings[0];
    EXPECT_EQ(outcome.taps, 16384);
    ASSERT_TRUE(outcome.render.outputLoudness && outcome.render.outputTruePeak && outcome.targetLufs);
    EXPECT_LE(*outcome.render.outputTruePeak, -1.0);
    EXPECT_LT(outcome.render.largestReductionDb, 3);
    EXPECT_NEAR(*outcome.render.outputLoudness, *outcome.targetLufs, 0.5);
    Loaded after(*folder_, Import(folder_->File("preview.wav")), ref_);
    const double previewDeviation = SpectralDeviation(after.session.ws);
    // With the mix at a deviation of 5, for example, the preview must come below 3.
    EXPECT_LT(previewDeviation, 0.6 * mixDeviation) << previewDeviation << " against " << mixDeviation;
}

// At amount 0 of the EQ Final without the limiter only the gain changes the mix, sample for sample
// (32-bit float file).
TEST_F(RenderPreviewTest, AmountZeroWithoutLimiterIsOnlyTheGain) {
    Loaded loaded(*folder_, mix_, ref_, [](Workspace& ws) {
        ws.ui.Text("EQAmount") = "0";
        ws.ui.Text("EQChoice") = "final";
        ws.ui.Value("DynamicsOn") = 0;  // the band compressors would change the mix too
    });
    PreviewRequest request;
    request.mixPath = mixWav_;
    request.outPath = folder_->File("flat.wav");
    // A float file keeps the scaled samples without rounding them to integer steps, which the
    // exact comparison below needs.
    request.depth = SampleDepth::kFloat32;
    request.limiter = false;
    const PreviewOutcome outcome = RenderPreview(loaded.session.ws, loaded.session.host, request);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.taps, 0);
    const std::vector<float> in = ReadAll(mixWav_), out = ReadAll(request.outPath);
    ASSERT_EQ(out.size(), in.size());
    const double gain = std::pow(10.0, outcome.render.gainDb / 20);
    // A gain near 0 dB would let a plain copy of the mix pass, so more than 1 dB either way is
    // demanded.
    EXPECT_GT(std::abs(outcome.render.gainDb), 1);
    // The product is formed in double and rounded once to float, so no tolerance is needed. ASSERT
    // ends the test at the first difference instead of reporting up to 2.6 million.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], static_cast<float>(static_cast<double>(in[i]) * gain)) << i;
    EXPECT_NEAR(*outcome.render.outputLoudness, *outcome.targetLufs, 0.02);
}

TEST_F(RenderPreviewTest, WindowCommandAsksForTheFilesAndShowsTheFigures) {
    Loaded loaded(*folder_, mix_, ref_);
    // The answers are taken in order: first the mix to render, then the file to write.
    loaded.session.host.QueueDialogAnswer(mixWav_);
    loaded.session.host.QueueDialogAnswer(folder_->File("window.flac"));
    EXPECT_TRUE(BuildCommandMap().Run("RenderPreview_Click", loaded.session.ws, loaded.session.host));
    EXPECT_TRUE(loaded.session.ws.run.errorsRaised.empty());
    EXPECT_TRUE(std::filesystem::exists(folder_->File("window.flac")));
    const std::string status = loaded.session.ws.ui.Text("Progress1");
    EXPECT_EQ(status.rfind("Preview window.flac: ", 0), 0u) << status;
    EXPECT_NE(status.find("dBTP"), std::string::npos) << status;
    // The whole report in one message box, as the command line prints it.
    ASSERT_EQ(loaded.session.host.messagesShown.size(), 1u);
    const std::string report = loaded.session.host.messagesShown[0];
    EXPECT_EQ(report.rfind("Preview written: " + folder_->File("window.flac") + "\n", 0), 0u) << report;
    for (const std::string& line : {std::string("\nGain: "), std::string("\nLimiter: ceiling -1.00 dBTP"),
                                    std::string(" % of the time"), std::string("\nOutput: integrated ")})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in " << report;
    // Another mix than the source's: one question before anything is rendered; No stops it.
    loaded.session.host.messagesShown.clear();
    loaded.session.host.QueueDialogAnswer(refWav_);
    loaded.session.host.QueueDialogAnswer(folder_->File("other.wav"));
    BuildCommandMap().Run("File|Render Preview", loaded.session.ws, loaded.session.host);
    EXPECT_FALSE(std::filesystem::exists(folder_->File("other.wav")));
    EXPECT_TRUE(loaded.session.host.messagesShown.empty());
    EXPECT_EQ(loaded.session.ws.ui.Text("Progress1"),
              "Render Preview stopped: ref.wav is not the source's mix");
    // The status line holds only the last text by now, so the earlier step is looked for in the
    // program log.
    bool asked = false;
    for (const std::string& line : loaded.session.ws.run.programLog)
        asked |= line.find("Checking ref.wav against the source") != std::string::npos;
    EXPECT_TRUE(asked) << "the mix's loudness is measured before the question";
    // Nothing loaded: an error and no dialog.
    HeadlessSession empty;
    empty.host.quiet = true;
    ASSERT_TRUE(StartHeadless(empty, folder_->File("home")));
    BuildCommandMap().Run("File|Render Preview", empty.ws, empty.host);
    EXPECT_TRUE(empty.host.dialogsShown.empty());
    ASSERT_EQ(empty.ws.run.errorsRaised.size(), 1u);
    EXPECT_NE(empty.ws.run.errorsRaised[0].find("EQ Final not Loaded"), std::string::npos);
}

// The power of the output over the input's in narrow bands of white noise follows a +6 dB high-shelf
// curve within 0.5 dB.
TEST(RenderEq, HighShelfIsReproducedOnWhiteNoise) {
    testing::TempFolder folder;
    const std::int64_t frames = 1 << 20;
    std::uint64_t state = 77;
    std::vector<std::int16_t> noise;
    for (std::int64_t p = 0; p < frames; ++p)
        noise.push_back(static_cast<std::int16_t>(testing::Noise(state, 8000)));
    const std::string mix = folder.Write("noise.wav", testing::MakeWav(noise, 1));
    // The curve in dB: about 0.06 at 200 Hz, 3 at 2000 Hz and 5.94 at 20 kHz.
    const auto shelf = [](double hz) { return 6 / (1 + std::pow(2000 / hz, 2)); };
    std::vector<double> freq, gain;
    for (int i = 0; i < 1000; ++i) {
        freq.push_back(20 * std::pow(1000.0, i / 999.0));
        gain.push_back(shelf(freq.back()));
    }
    RenderJob job;
    job.mixPath = mix;
    job.outPath = folder.File("out.wav");
    job.format.depth = SampleDepth::kFloat32;
    job.limiter = false;
    // The curve is captured by reference, so `freq` and `gain` must outlive the RenderMix call. A
    // linear-phase filter delays the sound by about half its length, hence a latency of 8192 for
    // 16384 taps.
    job.design = [&](int rate, int) {
        RenderFilters filters;
        filters.taps.push_back(DesignLinearPhaseFir(freq, gain, rate, 16384));
        filters.latency = 8192;
        return filters;
    };
    ASSERT_TRUE(RenderMix(job).ok);
    const std::vector<float> in = ReadAll(mix), out = ReadAll(folder.File("out.wav"));
    ASSERT_EQ(in.size(), out.size());
    // The power in each bin up to half the sample rate. It is not normalised, because the scale
    // drops out when the output is divided by the input.
    const auto power = [&](const std::vector<float>& x) {
        std::vector<double> samples(x.begin(), x.end());
        std::vector<fftw_complex> spectrum(samples.size() / 2 + 1);
        // FFTW_ESTIMATE leaves the arrays alone while planning; the measuring modes overwrite
        // them, and the samples would have to be filled in after the plan.
        fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(samples.size()), samples.data(),
                                              spectrum.data(), FFTW_ESTIMATE);
        fftw_execute(plan);
        fftw_destroy_plan(plan);
        std::vector<double> p;
        for (const fftw_complex& bin : spectrum) p.push_back(bin[0] * bin[0] + bin[1] * bin[1]);
        return p;
    };
    const std::vector<double> pin = power(in), pout = power(out);
    const double binHz = 44100.0 / static_cast<double>(frames);
    double worst = 0;
    // The centres are 1/6 octave apart and each band reaches 1/24 octave to either side, so the
    // bands do not overlap. At 50 Hz that is 48.6 to 51.5 Hz, or bins 1155 to 1223, enough to even
    // out the noise in single bins.
    for (double centre = 50; centre <= 18000; centre *= std::pow(2.0, 1.0 / 6)) {
        double sumIn = 0, sumOut = 0;
        for (auto k = static_cast<size_t>(centre * std::pow(2.0, -1.0 / 24) / binHz);
             k <= static_cast<size_t>(centre * std::pow(2.0, 1.0 / 24) / binHz); ++k)
            sumIn += pin[k], sumOut += pout[k];
        worst = std::max(worst, std::abs(10 * std::log10(sumOut / sumIn) - shelf(centre)));
    }
    EXPECT_LT(worst, 0.5);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// The files in `folder`, by name.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A render cancelled in any of its passes (the band compressors, the loudness measure, the
// written pass) stops at the next yield, leaves nothing in the output's folder, raises no error and says
// "Render cancelled"; the next render runs to its end.
TEST_F(RenderPreviewTest, CancelInAnyPassLeavesNothingBehind) {
    Loaded loaded(*folder_, mix_, ref_);
    Workspace& ws = loaded.session.ws;
    // A folder for this render's output alone, so that a partial or temporary file under any name
    // would be found.
    const std::string out = folder_->File("cancel");
    std::filesystem::create_directory(out);
    PreviewRequest request;
    request.mixPath = mixWav_;
    request.outPath = out + "/preview.wav";
    // The status at every yield of a whole render.
    std::vector<std::string> phases;
    // The complete render shows at which yield each pass starts; the cancelled renders below rely
    // on the same sequence of yields.
    loaded.session.host.onYield = [&] { phases.push_back(ws.ui.Text("Progress1")); };
    ASSERT_TRUE(RenderPreview(ws, loaded.session.host, request).ok);
    std::filesystem::remove(request.outPath);
    for (const std::string phase :
         {"Compressing mix.wav", "Rendering mix.wav", "Rendering mix.wav: writing"}) {
        // "Rendering mix.wav" is also the start of the writing pass's text, so the first match is
        // taken, which gives the earliest yield with that prefix.
        const auto first = std::find_if(phases.begin(), phases.end(),
                                        [&](const std::string& s) { return s.rfind(phase, 0) == 0; });
        ASSERT_NE(first, phases.end()) << phase;
        // The index counts from 0 and `yields` from 1: a pass first seen at index 10 is the 11th
        // yield, and the request comes at the 13th.
        const auto at = static_cast<int>(first - phases.begin()) + 3;  // a few blocks into the pass
        int yields = 0, after = 0;
        loaded.session.host.onYield = [&] {
            if (++yields == at) ws.run.cancelRequested = true;
            if (yields > at) ++after;
        };
        const size_t errors = ws.run.errorsRaised.size();
        const PreviewOutcome outcome = RenderPreview(ws, loaded.session.host, request);
        EXPECT_TRUE(outcome.cancelled) << phase;
        EXPECT_FALSE(outcome.ok) << phase;
        EXPECT_LE(after, 2) << phase << ": yields after the request";
        EXPECT_TRUE(FilesIn(out).empty()) << phase << ": " << FilesIn(out)[0];
        EXPECT_EQ(ws.run.errorsRaised.size(), errors) << phase;
        EXPECT_EQ(ws.ui.Text("Progress1"), "Render cancelled") << phase;
        EXPECT_FALSE(ws.run.cancellable);
    }
    // The last hook refers to variables of the loop body, which are gone by now, so it must be
    // removed before another render yields.
    loaded.session.host.onYield = {};
    // The test itself never clears cancelRequested, so a request that carried over from the last
    // cancelled render would show here.
    EXPECT_TRUE(RenderPreview(ws, loaded.session.host, request).ok);
    EXPECT_TRUE(std::filesystem::exists(request.outPath));
}

}  // namespace
}  // namespace vorn
