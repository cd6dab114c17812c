// `vorn render MIX [--source S.vrn] --reference R.vrn --out OUT [--amount P] [--qfinal Q] [--ceiling DBTP]
// [--bits 16|24|32f] [--no-limiter] [--eq match|final] [--width P] [--max-limiting DB] [--dynamics on|off]
// [--dynamics-amount P] [--json]`: the comparison as `vorn compare S R` makes it, then the mix rendered with
// the advised band compression, the Match EQ (or the EQ Final) at the amount, the reference's loudness and
// the true-peak limiter, the gain and the Match EQ corrected after the limiter. Without --source the mix is
// imported first, as `vorn import` would, into a temporary analyzer file.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/advice_options.h"
#include "cli/argument_scan.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "cli/json_output.h"
#include "cli/progress_line.h"
#include "core/command_map.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/loudness_advice.h"
#include "render/render_preview.h"

namespace vorn {
namespace {

// Set by Ctrl+C (SIGINT) or SIGTERM while a render runs; the render looks at it whenever it yields.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// Ctrl+C and SIGTERM stop the render instead of the process while this lives, so that the render can
// remove what it wrote; the former handlers come back after it.
class InterruptAsCancel {
  public:
    InterruptAsCancel() {
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &formerInt_);
        sigaction(SIGTERM, &action, &formerTerm_);
    }
    ~InterruptAsCancel() {
        sigaction(SIGINT, &formerInt_, nullptr);
        sigaction(SIGTERM, &formerTerm_, nullptr);
    }
    InterruptAsCancel(const InterruptAsCancel&) = delete;
    InterruptAsCancel& operator=(const InterruptAsCancel&) = delete;
    static bool Requested() { return interrupted != 0; }

  private:
    struct sigaction formerInt_ {};
    struct sigaction formerTerm_ {};
};

// The exit status of a render stopped by Ctrl+C, as a shell reports a command ended by SIGINT.
constexpr int kCancelledStatus = 130;

int SayCancelled() {
    std::cerr << "vorn render: " << kRenderCancelled << '\n';
    return kCancelledStatus;
}

struct RenderOptions {
    std::vector<std::string> operands;
    std::optional<std::string> source;
    std::string reference;
    std::string out;
    std::optional<std::string> amount;
    std::optional<std::string> qFinal;
    std::optional<std::string> ceiling;
    AdviceOptions match;  // --eq, --width, --max-limiting, --dynamics, --dynamics-amount
    SampleDepth depth = SampleDepth::kInt24;
    bool noLimiter = false;
    bool json = false;
};

std::string TakeOption(const std::string& name, const std::string& value, RenderOptions& options) {
    if (const std::optional<std::string> taken = TakeMatchOption(name, value, options.match)) return *taken;
    if (name == "--source") {
        options.source = value;
    } else if (name == "--reference") {
        options.reference = value;
    } else if (name == "--out") {
        options.out = value;
    } else if (name == "--amount" || name == "--qfinal" || name == "--ceiling") {
        if (!StrictNumber(value)) return name + " needs a number, not '" + value + "'";
        if (name == "--amount" && !AmountComplaint(value).empty()) return AmountComplaint(value);
        (name == "--amount" ? options.amount : name == "--qfinal" ? options.qFinal : options.ceiling) = value;
    } else if (name == "--bits") {
        if (value == "16")
            options.depth = SampleDepth::kInt16;
        else if (value == "24")
            options.depth = SampleDepth::kInt24;
        else if (value == "32f")
            options.depth = SampleDepth::kFloat32;
        else
            return "--bits is 16, 24 or 32f, not '" + value + "'";
    } else {
        return "unknown option " + name;
    }
    return "";
}

std::string ParseArguments(const std::vector<std::string>& args, RenderOptions& options) {
    const std::string complaint = ScanArguments(
        args, {{"--no-limiter", &options.noLimiter}, {"--json", &options.json}},
        [&](const std::string& operand) { options.operands.push_back(operand); },
        [&](const std::string& name, const std::string& value) { return TakeOption(name, value, options); });
    if (!complaint.empty()) return complaint;
    if (options.operands.size() != 1) return "needs one MIX audio file";
    if (options.reference.empty()) return "needs --reference R.vrn";
    if (options.out.empty()) return "needs --out OUT.wav or OUT.flac";
    OutputFormat format;
    if (!OutputFormatForPath(options.out, format)) return "--out must end in .wav or .flac";
    if (format.flac && options.depth == SampleDepth::kFloat32) return "FLAC holds 16 or 24 bits, not 32f";
    return "";
}

// A private folder of the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool Make(std::string& error) {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        if (ec || base.empty()) base = "/tmp";
        std::string pattern = base + "/vorn-render-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            error = "cannot make a temporary folder in " + base + ": " + std::strerror(errno);
            return false;
        }
        path_ = name.data();
        return true;
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Imports the mix as `vorn import` does (a fresh start, the Quick Start import with its dialogs answered)
// into `vrn`. Prints the import's errors; false when it failed.
bool ImportMix(const CommandContext& context, const std::string& mix, const std::string& vrn) {
    HeadlessSession session;
    session.host.quiet = context.quiet;
    if (!StartHeadless(session, context.home)) return false;
    session.ws.analysis.conversion = AudioConversion::kAlways;
    session.host.QueueDialogAnswer(mix);
    session.host.QueueDialogAnswer(vrn);
    BuildCommandMap().Run("Command1aaaddded_Click", session.ws, session.host);
    return FinishHeadless(session) == 0;
}

void ApplyOptions(const RenderOptions& options, Workspace& ws) {
    AdviceOptions advice = options.match;
    advice.qFinal = options.qFinal;
    advice.amount = options.amount;
    advice.ceiling = options.ceiling;
    ApplyAdviceOptions(advice, ws);
}

std::string JsonFlag(bool value) {
    return value ? "true" : "false";
}

std::string JsonTexts(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const std::string& text : texts) out += (out.size() > 1 ? "," : "") + JsonString(text);
    return out + "]";
}

// `--json`: what the render did and how close the preview came, as one object (the figures of the report
// lines, null where a figure is missing, and the lines themselves).
std::string RenderJson(const PreviewOutcome& outcome, const std::string& outPath, const Workspace& ws) {
    const RenderResult& r = outcome.render;
    const std::optional<ToneDistance>& tone = outcome.tone;
    const auto figure = [](const char* name, const std::optional<double>& value) {
        return ",\"" + std::string(name) + "\":" + JsonNumber(value);
    };
    std::string json = "{\"Output\":" + (outcome.ok ? JsonString(outPath) : std::string("null"));
    json += ",\"EQ\":" + JsonString(outcome.match ? "match" : "final") +
            figure("AmountPercent", outcome.amount) +
            figure("WidthPercent", outcome.match ? std::optional<double>(outcome.width) : std::nullopt) +
            ",\"FirTaps\":" + std::to_string(outcome.taps) + figure("GainDB", r.gainDb) +
            figure("EqualizedLUFS", r.equalizedLoudness) + figure("ReferenceLUFS", outcome.targetLufs) +
            ",\"Limiter\":" + JsonFlag(outcome.limiter) + figure("CeilingDBTP", outcome.ceilingDbtp) +
            figure("LargestReductionDB", r.largestReductionDb) +
            figure("LimitingPercent", 100 * r.limitingShare) + figure("OutputLUFS", r.outputLoudness) +
            figure("OutputTruePeakDBTP", r.outputTruePeak) +
            ",\"LimiterPasses\":" + std::to_string(r.writePasses) +
            ",\"MixPasses\":" + std::to_string(r.mixPasses) +
            ",\"StoppedAtMaxLimiting\":" + JsonFlag(r.stoppedAtMaxLimiting);
    json += ",\"Tone\":" + (tone ? "{\"MeanDB\":" + JsonNumber(tone->meanDb) +
                                       ",\"LargestDB\":" + JsonNumber(tone->largestDb) +
                                       ",\"LargestHz\":" + JsonNumber(tone->largestHz) + "}"
                                 : std::string("null"));
    json += figure("WidthDB", tone ? tone->widthDb : std::nullopt) +
            ",\"ToneCorrections\":" + std::to_string(outcome.toneCorrections) +
            figure("ToneLoopLargestChangeDB",
                   outcome.match ? std::optional<double>(outcome.toneChangeDb) : std::nullopt) +
            figure("ToneResidualDB", outcome.toneResidualDb) +
            ",\"MonoReference\":" + JsonFlag(outcome.match && outcome.monoReference);
    json += ",\"Report\":" + JsonTexts(outcome.ok ? RenderReportLines(outcome) : std::vector<std::string>{}) +
            ",\"Warnings\":" + JsonTexts(outcome.warnings) +
            ",\"ErrorMessages\":" + JsonTexts(ws.run.errorsRaised) + "}";
    return json;
}

int Render(const CommandContext& context, const RenderOptions& options, const std::string& source) {
    HeadlessSession session;
    session.host.quiet = context.quiet;
    if (!StartHeadless(session, context.home)) return 1;
    ApplyOptions(options, session.ws);
    const CommandMap commands = BuildCommandMap();
    // The load corrects the compression advice on the mix's audio: a pass worth showing.
    ProgressLine progress("vorn render", 2, !context.quiet);
    session.host.onYield = [&] {
        if (InterruptAsCancel::Requested()) session.ws.run.cancelRequested = true;
        progress.Show(session.ws.ui.Text("Progress1") + "  " +
                      std::to_string(static_cast<int>(session.ws.run.progress)) + " %");
    };
    session.host.QueueDialogAnswer(source);
    commands.Run("File|Load Source", session.ws, session.host);
    session.host.QueueDialogAnswer(options.reference);
    commands.Run("File|Load Reference", session.ws, session.host);
    const auto damaged = static_cast<size_t>(session.ws.loudness.damagedBlocks);
    if (session.ws.run.errorsRaised.size() > damaged) {
        std::cerr << "vorn render: not rendered, the source or the reference did not load\n";
        return FinishHeadless(session);
    }
    PreviewRequest request;
    request.mixPath = options.operands.front();
    request.outPath = options.out;
    request.depth = options.depth;
    request.limiter = !options.noLimiter;
    request.checkSource = options.source.has_value();
    const PreviewOutcome outcome = RenderPreview(session.ws, session.host, request);
    progress.Clear();
    if (outcome.cancelled) {
        FinishHeadless(session);
        return SayCancelled();
    }
    for (const std::string& warning : outcome.warnings) std::cerr << "vorn render: " << warning << '\n';
    if (options.json) {
        std::cout << RenderJson(outcome, request.outPath, session.ws) << '\n';
    } else if (outcome.ok && !context.quiet) {
        std::cout << request.outPath << '\n';
        for (const std::string& line : RenderReportLines(outcome)) std::cout << line << '\n';
    }
    return FinishHeadless(session);
}

}  // namespace

int RunRenderCommand(const CommandContext& context, const std::vector<std::string>& args) {
    RenderOptions options;
    if (const std::string problem = ParseArguments(args, options); !problem.empty()) {
        std::cerr << "vorn render: " << problem << "\n";
        return 2;
    }
    if (options.ceiling) {
        const double ceiling = *StrictNumber(*options.ceiling);
        if (ceiling < -20 || ceiling > 0) {
            std::cerr << "vorn render: the ceiling must be a true peak from -20 to 0 dBTP, not "
                      << *options.ceiling << "\n";
            return 1;
        }
    }
    const InterruptAsCancel interrupt;
    if (options.source) return Render(context, options, *options.source);
    TemporaryFolder folder;
    std::string error;
    if (!folder.Make(error)) {
        std::cerr << "vorn render: " << error << '\n';
        return 1;
    }
    const std::string mix = std::filesystem::absolute(options.operands.front()).lexically_normal().string();
    const std::string vrn = folder.Path() + "/mix.vrn";
    const bool imported = ImportMix(context, mix, vrn);
    if (InterruptAsCancel::Requested()) return SayCancelled();
    if (!imported) {
        std::cerr << "vorn render: not rendered, " << mix << " could not be analysed\n";
        return 1;
    }
    return Render(context, options, vrn);
}

}  // namespace vorn
