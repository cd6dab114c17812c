// The window's way to the rendered preview: dialogs, the check of the mix before rendering, and the
// report at the end.
#include <optional>
#include <string>
#include <vector>

#include "analysis/import_texts.h"
#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"
#include "core/host.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/eq_final_curve.h"
#include "render/render_preview.h"

namespace vorn {
namespace {

constexpr const char* kAudioFilter =
    "Audio Files (*.wav *.flac *.mp3 *.ogg *.opus *.aif *.aiff)|"
    "*.wav;*.flac;*.mp3;*.ogg;*.opus;*.aif;*.aiff;*.WAV;*.FLAC;*.MP3;*.OGG;*.OPUS;*.AIF;*.AIFF|";

// The mix's integrated loudness, measured with the progress bar moving; none when the source carries no
// loudness to compare with or the mix cannot be read (the render then says why).
std::optional<double> MixLoudness(Workspace& ws, Host& host, const std::string& mixPath) {
    if (!ws.loudness.source.integrated) return std::nullopt;
    AudioDecoder decoder;
    if (!decoder.Open(mixPath)) return std::nullopt;
    const AudioFileInfo& info = decoder.Info();
    SetStatus(ws, host, "Checking " + FileNamePart(mixPath) + " against the source");
    LoudnessMeter meter(info.channels, info.sampleRate);
    constexpr std::int64_t kBlock = 8192;
    std::vector<float> block(static_cast<size_t>(kBlock * info.channels));
    std::int64_t done = 0;
    for (std::int64_t frames; !ws.run.cancelRequested && (frames = decoder.Read(block.data(), kBlock)) > 0;) {
        meter.AddFrames(block.data(), frames);
        done += frames;
        if (info.frames > 0)
            SetProgress(ws, host, static_cast<double>(done), static_cast<double>(info.frames));
    }
    ws.run.progress = 0;
    return meter.IntegratedLoudness();
}

// The whole report of a render, as the command line prints it, for one message box.
std::string ReportText(const PreviewOutcome& outcome, const std::string& outPath) {
    std::string text = "Preview written: " + outPath + "\n";
    for (const std::string& line : RenderReportLines(outcome)) text += "\n" + line;
    if (!outcome.warnings.empty()) text += "\n";
    for (const std::string& warning : outcome.warnings) text += "\nNote: " + warning;
    return text;
}

}  // namespace

void RenderPreviewFromDialogs(Workspace& ws, Host& host) {
    if (!EqFinalAtAmount(ws)) {
        RaiseError(ws, "Render Preview needs a source and a reference loaded (EQ Final not Loaded).");
        return;
    }
    FileDialogRequest open;
    open.title = "Select the Mix to Render";
    open.startFolder = ws.folders.sources;
    open.filter = kAudioFilter;
    open.mustExist = true;
    SetStatus(ws, host, "Select the Mix to Render");
    const FileDialogResult mix = host.ShowFileDialog(open);
    if (mix.status != FileDialogResult::Status::kOk) return;
    FileDialogRequest save;
    save.mode = FileDialogRequest::Mode::kSave;
    save.title = "Save the Preview";
    save.startFolder = FolderPart(mix.path);
    save.fileName = BaseName(mix.path) + "-preview.wav";
    save.filter = "WAV (*.wav)|*.wav|FLAC (*.flac)|*.flac|";
    const FileDialogResult out = host.ShowFileDialog(save);
    if (out.status != FileDialogResult::Status::kOk) {
        SetStatus(ws, host, "Saving Preview cancelled");
        return;
    }
    // A mix that is not the source's is asked about once, before the render.
    const CancellableWork cancellable(ws.run);
    const std::optional<double> loudness = MixLoudness(ws, host, mix.path);
    if (ws.run.cancelRequested) {
        SetStatus(ws, host, kRenderCancelled);
        return;
    }
    const std::vector<std::string> mismatches = SourceMismatches(ws, mix.path, loudness);
    if (!mismatches.empty()) {
        std::string question;
        for (const std::string& mismatch : mismatches) question += mismatch + "\n";
        if (!host.AskYesNo(question + "\nRender the preview anyway?")) {
            SetStatus(ws, host,
                      "Render Preview stopped: " + FileNamePart(mix.path) + " is not the source's mix");
            return;
        }
    }
    PreviewRequest request;
    request.mixPath = mix.path;
    request.outPath = out.path;
    request.checkSource = false;  // checked above
    const PreviewOutcome outcome = RenderPreview(ws, host, request);
    if (!outcome.ok) return;
    // The player's preview slot plays what was just written, on the mix's timeline.
    ws.listening.renderedMix = mix.path;
    ws.listening.renderedPreview = out.path;
    host.ShowMessage(ReportText(outcome, out.path));
}

}  // namespace vorn
