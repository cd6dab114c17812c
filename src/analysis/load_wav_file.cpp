/*
 * Turns the audio file in ws.currentPath into the levels, time line, spectrum, loudness and
 * profile held in the Workspace. LoadWavFile settles which file is read, then AnalyseAudio fixes
 * the spectrum step and chunk plan before running two passes over one worker pool. The level pass
 * visits every planned chunk, the spectrum pass only every step-th one. Both take their chunks in
 * ascending order and hand results on through ws.analysis, so the step and plan must stand before
 * either starts.
 */
#include "analysis/load_wav_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/chunk_levels.h"
#include "analysis/chunk_plan.h"
#include "analysis/import_conversion.h"
#include "analysis/import_texts.h"
#include "analysis/level_pass_ahead.h"
#include "analysis/loudness_pass.h"
#include "analysis/signals_timeline.h"
#include "analysis/spectrum.h"
#include "analysis/spectrum_ahead.h"
#include "analysis/spectrum_patterns.h"
#include "analysis/wav_reader.h"
#include "analysis/worker_pool.h"
#include "charts/pipeline_steps.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// The path the analyzer file records for its audio: absolute, so that it still leads there from
// another working folder; as given when it cannot be made so.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    // Normalising works on the text alone: "a/../b.wav" in folder /music becomes "/music/b.wav".
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

constexpr double kSliderMaximum = 1000;

void StartImport(Workspace& ws, Host& host) {
    AnalysisState& state = ws.analysis;
    host.Yield();
    ws.run.busyFlag = 1.0f;
    state.analysedChunks = 0;
    state.remainingSeconds = 0;
    state.timeLinePosition = 1;
    ws.ui.Text("AVEChunkdivider") = PlainText(ws.ui.Value("Slider2"));
    // Read anew for each import, before the file is opened, so a header shift added for an earlier
    // file does not carry over.
    state.dataOffset = static_cast<double>(DataOffsetBox(ws));
}

// Step k of the spectrum pass: computed in automatic mode (the slider shows it, at most 1000), the
// slider's value in manual mode.
void ChooseStep(Workspace& ws) {
    AnalysisState& state = ws.analysis;
    // Manual mode needs AutoSlider off and Autoslider1 on; any other combination counts as
    // automatic.
    if (ws.ui.Checked("AutoSlider") || !ws.ui.Checked("Autoslider1")) {
        // Taking the header shift off gives the same audio the same step whatever the size of its
        // header.
        const double frames =
            (static_cast<double>(state.audioEnd - state.headerShift) - 4097) / state.frameBytes;
        state.step = AutomaticStep(frames, ws.settings.chunkBaseStep, ws.ui.Checked("ChunksFast4"));
        // Only the slider is capped: a step of 1500 shows as 1000 there, while state.step and the
        // divider text keep 1500.
        ws.ui.Value("Slider2") = std::min(static_cast<double>(state.step), kSliderMaximum);
    } else {
        // The lower bound matters to SpectrumPass, whose loop would never advance with a step of
        // 0.
        state.step = std::clamp<std::int64_t>(RoundHalfEven(ws.ui.Value("Slider2")), 1,
                                              static_cast<std::int64_t>(kSliderMaximum));
    }
    ws.ui.Text("AVEChunkdivider") = PlainText(static_cast<double>(state.step));
}

void PlanChunks(Workspace& ws) {
    AnalysisState& state = ws.analysis;
    const double frames = (static_cast<double>(state.audioEnd) - state.dataOffset) / state.frameBytes;
    ws.ui.Text("maxdatalvalues") = PlainText(frames);
    ws.ui.Text("maxdatachunks") = PlainText(ChunkCount(frames));
    // M is read back from its text, so the passes work with the number shown. For example,
    // audioEnd 1764044, offset 4097 and 4 bytes per frame give 439986.75 frames, M about 54.998
    // and a last chunk of 54.
    state.chunkCount = Val(ws.ui.Text("maxdatachunks"));
    state.lastChunk = LastChunkNumber(state.chunkCount);
}

// The progress bar at chunk c: c / (M - 1) * 99.9, unchanged when M - 1 is 0.
void ShowChunkProgress(Workspace& ws, std::int64_t chunk) {
    const double span = ws.analysis.chunkCount - 1;
    // M is at least 1, so a span of 0 means no more than one chunk of audio, and the test avoids 0
    // / 0.
    if (span != 0) ws.run.progress = static_cast<double>(chunk) / span * 99.9;
}

void RmsPass(Workspace& ws, Host& host, WavFile& file, WorkerPool& pool) {
    AnalysisState& state = ws.analysis;
    // Must precede the next line, whose constructor copies the 200 Hz reference.
    PrepareChunkLevels(ws);
    LevelPassAhead ahead(ws, file, pool, state.lastChunk);
    for (std::int64_t chunk = 0; chunk <= state.lastChunk; ++chunk) {
        const ChunkLevelValues levels = ahead.LoadChunk(ws, file, chunk);
        ShowChunkProgress(ws, chunk);
        // Keeps the levels in ws.analysis for the time line, hence before WriteChunkToTimeLine.
        ShowChunkLevels(ws, host, levels);
        WriteChunkToTimeLine(ws);
        ws.run.chunkSeconds = 0;
        state.analysedChunks += 1;
        host.Yield();
    }
    CompleteTimeLine(ws);
}

void SpectrumPass(Workspace& ws, Host& host, WavFile& file, WorkerPool& pool) {
    AnalysisState& state = ws.analysis;
    SpectrumAhead ahead(ws, file, pool, state.step, state.lastChunk);
    const double k = static_cast<double>(state.step);
    for (std::int64_t chunk = 0; chunk <= state.lastChunk; chunk += state.step) {
        const ChunkSpectrum& levels = ahead.LoadChunk(ws, file, chunk);
        ShowChunkProgress(ws, chunk);
        ChunkLevels(ws, host);
        PrepareSpectrum(ws, host);
        AddChunkSpectrum(ws, host, levels);
        // Chunks still to come times the seconds the last one took, so it is computed before
        // chunkSeconds is reset. With M = 101, k = 10, chunk 50 and 0.5 s: (10.1 - 5 - 1) * 0.5 =
        // 2.05, shown as 2.
        state.remainingSeconds = static_cast<double>(
            RoundHalfEven((state.chunkCount / k - static_cast<double>(chunk) / k - 1) * ws.run.chunkSeconds));
        ws.run.chunkSeconds = 0;
        state.analysedChunks += 1;
        host.Yield();
    }
    WriteInitSums(ws);
}

// The rate the loudness is measured at: the header's, where it is one a meter can take; the spectrum
// assumes 44100 Hz whatever the header says.
double MeasuringRate(Workspace& ws) {
    const double rate = Val(ws.ui.Text("lblSR"));
    return rate >= 1000 && rate <= 768000 ? rate : 44100;
}

void AnalyseAudio(Workspace& ws, Host& host, WavFile& file) {
    ChooseStep(ws);
    SetStatus(ws, host, "Loading Audio File in Chunks");
    PrepareImportTexts(ws, host);
    PlanChunks(ws);
    ws.analysis.left.assign(kChunkFrames + 1, 0);
    ws.analysis.right.assign(kChunkFrames + 1, 0);
    SetStatus(ws, host, "Loading 16Bit Stereo Wav File");
    SetStatus(ws, host, "RMS Hunting Full Audio");
    WorkerPool pool(ws.analysis.workerThreads);
    {
        // Needs its name: an unnamed temporary would be destroyed before RmsPass began.
        const SpectrumPatternsAhead patterns;  // made on a second thread during the level pass
        RmsPass(ws, host, file, pool);
    }
    SetStatus(
        ws, host,
        "Spectrum Hunting Chunked Audio (" + SignedPlainText(static_cast<double>(ws.analysis.step)) + ") ");
    ws.analysis.analysedChunks = 0;
    SpectrumPass(ws, host, file, pool);
}

}  // namespace

void LoadWavFile(Workspace& ws, Host& host) {
    StartImport(ws, host);
    if (!ws.currentPath.empty()) {
        ws.ui.Text("NewFileName1") = ws.currentPath;
        // Declared before `file` and so destroyed after it: the copy's folder outlasts its reader.
        TemporaryAudioCopy copy;
        const ImportRoute route = PrepareImportAudio(ws, host, copy);
        const std::string chosen = ws.currentPath;
        if (route == ImportRoute::kConverted) ws.currentPath = copy.Path();
        WavFile file;
        if (route == ImportRoute::kRefused || !OpenWav(ws, host, file)) {
            ws.currentPath = chosen;
            ws.run.busyFlag = 0.0f;
            ShowBufferData(ws, host);
            return;
        }
        {
            // Constructed after OpenWav because it takes the opened file and its layout; its
            // results are collected once both passes are over.
            LoudnessPass loudness(ws.analysis, file, MeasuringRate(ws));
            AnalyseAudio(ws, host, file);
            ws.loudness.buffer = loudness.Finish();
            ws.profile.buffer = loudness.Profile();
            // Records the user's own file, since a converted copy is deleted on return.
            ws.profile.buffer.audioPath = FullPath(chosen);
            ws.range.buffer = {};  // one file: no spread
        }
        // Saving derives the analyzer file's name from NewFileName1, which must therefore not keep
        // the temporary copy's path.
        ws.currentPath = chosen;
        ws.ui.Text("NewFileName1") = chosen;
    }
    ws.ui.Text("txtDataCount") = PlainText(ws.analysis.framesInChunk);
    ws.run.busyFlag = 0.0f;
    ShowBufferData(ws, host);
}

long long DataOffsetBox(Workspace& ws) {
    return RoundHalfEven(Val(ws.ui.Text("txtBO")));
}

}  // namespace vorn
