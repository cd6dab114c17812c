#pragma once
// "Render Preview": the mix the loaded source was analysed from, rendered with the advice so that it can
// be heard. The Match EQ at the EQ amount and width becomes a Mid/Side linear-phase FIR for the mix's
// sample rate (its Mid curve for a mono mix); with "final" chosen, or without the two tonal profiles, the
// EQ Final does (Left and Right curves; their mean for a mono mix). The gain brings it to the loaded
// reference's integrated loudness, and the true-peak limiter keeps it under the ceiling of the Signals tab
// ("Ceiling dBTP"); with the Match EQ the gain is corrected after the limiter until the output reaches the
// reference's loudness, as long as the limiter stays within "Max Limiting", and the Match EQ is corrected
// by what the limiter did to the tone (tone_loop.h) in the same loop. The exports and the comparison keep
// the open-loop Match EQ: a user's own limiter differs.

#include <optional>
#include <string>
#include <vector>

#include "dynamics/dynamics_advice.h"
#include "render/audio_file_writer.h"
#include "render/mix_render.h"
#include "render/tone_distance.h"

namespace vorn {

struct Workspace;
class Host;

struct PreviewRequest {
    std::string mixPath;
    std::string outPath;  // ".wav" or ".flac"
    SampleDepth depth = SampleDepth::kInt24;
    bool limiter = true;
    // Whether the loaded source is to be checked against the mix (its name and its loudness).
    bool checkSource = true;
};

// The status line's text when the user stopped a render.
inline constexpr const char* kRenderCancelled = "Render cancelled";

struct PreviewOutcome {
    bool ok = false;
    bool cancelled = false;  // the user stopped it (ws.run.cancelRequested): nothing was written
    RenderResult render;
    double amount = 100;               // the EQ amount used, %
    int taps = 0;                      // the FIR's length (0: the EQ was flat and left out)
    bool match = false;                // the Match EQ was applied (else the EQ Final)
    double width = 100;                // the Width used with the Match EQ, %
    double maxLimitingDb = 6;          // the gain loop's bound with the Match EQ
    std::optional<double> targetLufs;  // the reference's integrated loudness
    double ceilingDbtp = -1;
    bool limiter = true;
    std::vector<std::string> warnings;  // also in ws.run.warningsRaised
    // The compression advice applied before the EQ (the "Dynamics in the preview" toggle, both files
    // measured), at the "Dynamics %" amount.
    std::optional<DynamicsAdvice> dynamics;
    double dynamicsAmount = 100;
    // The written output against the reference's tonal profile (both measured).
    std::optional<ToneDistance> tone;
    int toneCorrections = 0;               // the Match EQ corrected after the limiter this many times
    double toneChangeDb = 0;               // the corrected curve's largest change from the open loop's
    std::optional<double> toneResidualDb;  // what the tone loop last found left, dB (1/3 octave, mean)
    bool monoReference = false;            // the Match EQ left the Side's correction out
    double monoWidthDb = 0;                // then: the Side against the Mid that Width set
};

// The length of the FIR for a sample rate: 16384 taps at 44.1 and 48 kHz, scaled by powers of two so that
// the filter spans about the same time at other rates.
int FirTapsForRate(int rate);

// Renders request.mixPath into request.outPath. Needs a loaded source and reference with an EQ Final.
// Shows the two passes in the status line and the progress bar; errors (nothing loaded, an unreadable
// mix, a failed write) are raised through the error protocol and nothing is written. The render can be
// cancelled (ws.run.cancelRequested, looked at whenever it yields): it then stops within a block, leaves
// neither the output nor the compressed mix behind and says "Render cancelled" in the status line.
PreviewOutcome RenderPreview(Workspace& ws, Host& host, const PreviewRequest& request);

// What the render did, one line each: the gain, the limiter, the output's measured figures, and a note
// when the limiter had to take more than 3 dB.
std::vector<std::string> RenderReportLines(const PreviewOutcome& outcome);

// The short form for the status line.
std::string RenderStatusText(const PreviewOutcome& outcome, const std::string& outPath);

// Why the mix at `mixPath` may not be the one the loaded source was analysed from: another file name, or
// an integrated loudness (`measured`, when known) more than 1 LU from the source's. Empty when it fits.
std::vector<std::string> SourceMismatches(const Workspace& ws, const std::string& mixPath,
                                          const std::optional<double>& measured);

// Quick Start "Render Preview" and File > "Render Preview": asks for the mix's audio file and the output
// file; checks the mix against the loaded source first (its name, and its loudness measured in a quick
// pass) and, when it does not fit, asks once whether to go on; renders, and shows the whole report
// (the lines of RenderReportLines and the warnings) in one message box at the end.
void RenderPreviewFromDialogs(Workspace& ws, Host& host);

}  // namespace vorn
