// `vorn listen MIX [PREVIEW] [REFERENCE...] [--no-preview] [--slot N] [--start S] [--length S] [--as-is]
// [--play-as NAME]`: the files level-matched on the sound server's default output. On a terminal it takes
// keys and shows one status line; with --slot, --start or --length, or when standard input is not a
// terminal, it plays one stretch and exits.

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/argument_scan.h"
#include "cli/commands.h"
#include "core/number_text.h"
#include "playback/play_services.h"
#include "playback/slot_loudness.h"
#include "playback/transport_keys.h"

#ifdef VORN_HAS_UI
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "playback/playback_engine.h"
#include "ui/audio_sink_output.h"
#endif

namespace vorn {
namespace {

// Filled by ParseArguments and only read after that. Scripted() picks one stretch over key
// control: --slot 1 or --length 0 counts because the option was given, while --start counts only
// above 0, so --start 0 leaves the command interactive.
struct ListenOptions {
    std::vector<std::string> files;
    bool noPreview = false;
    bool asIs = false;
    std::optional<int> slot;
    double start = 0;
    std::optional<double> length;
    std::string playAs;
    bool Scripted() const { return slot || length || start > 0; }
};

// Returns "" and sets `seconds` on success. On text that is not a number, or a negative one, it
// returns the complaint and leaves `seconds` as it was.
std::string TakeSeconds(const std::string& name, const std::string& value, double& seconds) {
    const std::optional<double> number = StrictNumber(value);
    if (!number || *number < 0) return name + " needs seconds (0 or more), not '" + value + "'";
    seconds = *number;
    return "";
}

// The upper limit here is the player's, not the number of files given: operands may still follow
// the option, so ParseArguments compares the slot with the file count afterwards.
std::string TakeOption(const std::string& name, const std::string& value, ListenOptions& options) {
    if (name == "--slot") {
        options.slot = WholeNumber(value, 1, Player::kMaxSlots);
        if (!options.slot) return "--slot needs a slot number from 1 to " + std::to_string(Player::kMaxSlots);
        return "";
    }
    if (name == "--start") return TakeSeconds(name, value, options.start);
    // emplace() makes the optional hold 0 before the text is parsed, giving TakeSeconds a double
    // to write to. After a bad value the length is therefore set, which has no effect because the
    // complaint ends the command.
    if (name == "--length") return TakeSeconds(name, value, options.length.emplace());
    if (name == "--play-as") {
        options.playAs = value;
        return "";
    }
    return "unknown option " + name;
}

std::string ParseArguments(const std::vector<std::string>& args, ListenOptions& options) {
    const std::string complaint = ScanArguments(
        args, {{"--no-preview", &options.noPreview}, {"--as-is", &options.asIs}},
        [&](const std::string& operand) { options.files.push_back(operand); },
        [&](const std::string& name, const std::string& value) { return TakeOption(name, value, options); });
    if (!complaint.empty()) return complaint;
    if (options.files.empty()) return "needs a MIX audio file";
    if (static_cast<int>(options.files.size()) > Player::kMaxSlots)
        return "plays at most " + std::to_string(Player::kMaxSlots) + " files";
    if (options.asIs && !options.playAs.empty()) return "--as-is and --play-as exclude each other";
    // Needs the complete file list, so it runs after the scan. With one file, --slot 2 is refused
    // here.
    if (options.slot && *options.slot > static_cast<int>(options.files.size()))
        return "--slot " + std::to_string(*options.slot) + ", but there are " +
               std::to_string(options.files.size()) + " files";
    return "";
}

// The slots of the files: the mix, the preview (the second file unless --no-preview), the references.
void AddSlots(Player& player, const ListenOptions& options) {
    // Counts references apart from the file index, so their labels start at 1. Files a b c become
    // Mix, Preview, Ref 1; with --no-preview they become Mix, Ref 1, Ref 2. Slots keep the order
    // of the files, which --slot and the measured levels rely on.
    int references = 0;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        if (i == 0)
            player.AddSlot(SlotKind::kMix, "Mix", options.files[i]);
        else if (i == 1 && !options.noPreview)
            player.AddSlot(SlotKind::kPreview, "Preview", options.files[i]);
        else
            player.AddSlot(SlotKind::kReference, "Ref " + std::to_string(++references), options.files[i]);
    }
}

// Measures every file's loudness; false with the message printed when one cannot be read.
bool MeasureLevels(const ListenOptions& options, std::vector<SlotLevel>& levels) {
    for (const std::string& file : options.files) {
        SlotLevel level;
        std::string error;
        if (!MeasureSlotLevel(file, level, error)) {
            std::cerr << "vorn listen: cannot read " << file << ": " << error << '\n';
            return false;
        }
        // One level per file in file order: Listen uses the position in this list as the slot
        // index.
        levels.push_back(level);
    }
    return true;
}

#ifdef VORN_HAS_UI

// The terminal in raw mode for single keys while the command runs; restored at the end.
class RawTerminal {
  public:
    RawTerminal() {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios raw = saved_;
        // Without ICANON a key arrives at once instead of after Enter, and without ECHO it is not
        // printed into the status line. Signal keys such as Ctrl+C keep their meaning because ISIG
        // is left alone.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // A read returns as soon as one byte is there, with no timeout.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    ~RawTerminal() {
        // Restores only what was really changed: when standard input is no terminal or the mode
        // could not be set, `active_` is false.
        if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }

  private:
    termios saved_{};
    bool active_ = false;
};

// One key of the terminal's bytes (arrows come as ESC [ C and ESC [ D); false for q (quit).
bool HandleKey(PlaybackEngine& engine, const std::string& bytes) {
    // The bytes of one read are matched as one key, since an arrow is a sequence of three. Bytes
    // that match nothing are ignored and the command goes on.
    if (bytes == "q" || bytes == "Q") return false;
    engine.With([&](Player& player) {
        if (bytes == " ") PressTransportKey(player, TransportKey::kPlayPause);
        // Keys count slots from 1, the player from 0: "3" selects index 2.
        if (bytes.size() == 1 && bytes[0] >= '1' && bytes[0] <= '9')
            PressTransportKey(player, TransportKey::kSlot, bytes[0] - '1');
        if (bytes == "\x1b[D") PressTransportKey(player, TransportKey::kBack);
        if (bytes == "\x1b[C") PressTransportKey(player, TransportKey::kForward);
        if (bytes == "l" || bytes == "L") PressTransportKey(player, TransportKey::kLoop);
        if (bytes == "s" || bytes == "S") PressTransportKey(player, TransportKey::kSync);
    });
    return true;
}

void RunInteractive(QCoreApplication& app, PlaybackEngine& engine) {
    // Declared first so that it is destroyed last, after the notifier and the timer, on leaving
    // the function.
    RawTerminal raw;
    std::cout << "Space play/pause, 1-9 slot, Left/Right 5 s, L loop, S sync, q quit\n";
    QSocketNotifier keys(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&keys, &QSocketNotifier::activated, [&] {
        char bytes[16];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        // Zero bytes mean end of input and a negative count an error. Both quit, as the notifier
        // would otherwise keep firing on a closed input.
        if (got <= 0 || !HandleKey(engine, std::string(bytes, static_cast<std::size_t>(got)))) app.quit();
    });
    // The last error printed, so that the timer reports each change once and not ten times a
    // second. It stands before the timer because the timer's handler refers to it.
    std::string error;
    QTimer status;
    QObject::connect(&status, &QTimer::timeout, [&] {
        engine.With([&](Player& player) {
            // Back to the first column and erase to the line's end, so a shorter status leaves no
            // remains of a longer one.
            std::cout << "\r\x1b[K" << TransportLine(player);
            if (player.Error() != error) std::cout << "\n" << (error = player.Error()) << '\n';
        });
        // The status line has no newline at its end, so it must be flushed to show up.
        std::cout.flush();
    });
    status.start(100);
    app.exec();
    std::cout << '\n';
}

// Plays until the player stops, then until the buffers have reached the server.
void RunStretch(QCoreApplication& app, PlaybackEngine& engine, int drainMs) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (engine.With([](Player& player) { return player.Playing(); })) return;
        // Stopped before the exit is scheduled; otherwise every further 5 ms tick would schedule
        // another one.
        poll.stop();
        QTimer::singleShot(drainMs, &app, &QCoreApplication::quit);
    });
    poll.start(5);
    app.exec();
}

int Listen(const ListenOptions& options, const std::vector<SlotLevel>& levels, const PlayService& service) {
    // QCoreApplication keeps references to argc and argv, so these are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "vorn";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> ownApp;
    if (!QCoreApplication::instance()) ownApp.emplace(argc, argv);
    QCoreApplication& app = *QCoreApplication::instance();
    AudioSinkOutput output;
    std::string error;
    if (!output.Open(error)) {
        std::cerr << "vorn listen: " << error << '\n';
        return 1;
    }
    // Converts milliseconds to frames: at 48000 frames a second, 100 ms would be 4800.
    PlaybackEngine engine(output.Rate(), output.Rate() * kFillBufferMs / 1000);
    const bool ready = engine.With([&](Player& player) {
        // Slots come first, because the levels and the selection address them by index. Position
        // and stopping point are set before Play, so playback begins at the requested place.
        AddSlots(player, options);
        for (std::size_t i = 0; i < levels.size(); ++i) player.SetSlotLevel(static_cast<int>(i), levels[i]);
        player.SetGainMode(options.asIs             ? GainMode::kAsIs
                           : options.playAs.empty() ? GainMode::kMatched
                                                    : GainMode::kService,
                           service);
        if (!player.Select(options.slot.value_or(1) - 1)) return false;
        // Seconds become frames, with the fraction cut off. The length counts from the start: at
        // 48000 frames a second, --start 1.5 --length 2 seeks to 72000 and pauses at 168000.
        const auto start = static_cast<std::int64_t>(options.start * player.OutputRate());
        player.Seek(start);
        if (options.length)
            player.PauseAt(start + static_cast<std::int64_t>(*options.length * player.OutputRate()));
        return player.Play();
    });
    if (!ready) {
        std::cerr << "vorn listen: " << engine.With([](Player& player) { return player.Error(); }) << '\n';
        return 1;
    }
    if (!output.Start(engine, kSinkBufferMs, error)) {
        std::cerr << "vorn listen: " << error << '\n';
        return 1;
    }
    // Input from a pipe or file cannot supply keys, so it gets the scripted path even without
    // options. The drain time covers both buffers plus 250 ms.
    if (options.Scripted() || !::isatty(STDIN_FILENO))
        RunStretch(app, engine, kFillBufferMs + kSinkBufferMs + 250);
    else
        RunInteractive(app, engine);
    // Stopped while the engine it reads from still exists: the engine is declared later and so
    // destroyed before the output.
    output.Stop();
    return 0;
}

#endif

}  // namespace

int RunListenCommand(const CommandContext&, const std::vector<std::string>& args) {
    ListenOptions options;
    if (const std::string problem = ParseArguments(args, options); !problem.empty()) {
        std::cerr << "vorn listen: " << problem << '\n';
        return 2;
    }
    // Stays default-constructed without --play-as; Listen then chooses a gain mode other than
    // kService.
    PlayService service;
    if (!options.playAs.empty()) {
        std::string error;
        const std::vector<PlayService> services = LoadPlayServices(error);
        const PlayService* found = FindPlayService(services, options.playAs);
        if (!found) {
            std::cerr << "vorn listen: "
                      << (error.empty() ? "no service '" + options.playAs + "'; the services:" : error);
            for (const PlayService& s : services) std::cerr << " \"" << s.name << '"';
            std::cerr << '\n';
            // An unknown name is a usage error (2) and lists the names to choose from; a failure
            // to load the services is an ordinary error (1).
            return error.empty() ? 2 : 1;
        }
        // Copied because `found` points into `services`, which ends with this block.
        service = *found;
    }
    std::vector<SlotLevel> levels;
    // Measured before any output is opened, so an unreadable file ends the command before a sound
    // is played.
    if (!MeasureLevels(options, levels)) return 1;
#ifdef VORN_HAS_UI
    // What the output's library leaves at exit is not run: see EndAfterAudioOutput.
    EndAfterAudioOutput(Listen(options, levels, service));
#else
    // Reached only after arguments, service and files have been checked, so their errors are
    // reported the same way in a build without Qt.
    std::cerr << "vorn listen: no output device: this build has no audio output (built without Qt)\n";
    return 1;
#endif
}

}  // namespace vorn
