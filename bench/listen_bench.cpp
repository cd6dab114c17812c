/*
 * Plays two generated tracks through the audio output and measures the CPU share of steady
 * playback, then the delay of switching between them. The main thread drives the sequence: it
 * opens the output, adds and level-matches the tracks, starts playback, and compares the player's
 * count of filled frames with the output's count of handed frames to see when a switch arrives.
 * Without VORN_HAS_UI the report only prints that there is no audio output and fails.
 */
#include "listen_bench.h"

#ifdef VORN_HAS_UI

#include <sndfile.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "playback/playback_engine.h"
#include "playback/slot_loudness.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/temp_folder.h"
#include "ui/audio_sink_output.h"

namespace vorn::bench {
namespace {

using Clock = std::chrono::steady_clock;
using vorn::testing::MusicTrack;
using vorn::testing::TempFolder;
using vorn::testing::TrackStyle;

constexpr int kSwitches = 60;
constexpr double kPlaySeconds = 20;

// User plus system time of the whole process, so the difference of two calls also covers work done
// off the main thread.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Waits `ms`, handling the main thread's events as `vorn listen` does.
void Wait(double ms) {
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(static_cast<long>(ms * 1000));
    while (Clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// Two level-matched music tracks, 44.1 kHz, resampled to the device's rate as the player plays them.
bool AddTracks(const TempFolder& folder, PlaybackEngine& engine) {
    const std::string mix = folder.File("mix.wav"), reference = folder.File("reference.wav");
    std::vector<float> quiet = MusicTrack(TrackStyle{}, kPlaySeconds + 10);
    // Halving the samples puts the mix about 6 dB below its generated level before its loudness is
    // measured.
    for (float& v : quiet) v *= 0.5f;
    const int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (!testing::WriteAudio(mix, format, 44100, 2, quiet) ||
        !testing::WriteAudio(
            reference, format, 44100, 2,
            MusicTrack(TrackStyle{.seed = 5, .bpm = 100, .rootMidi = 41}, kPlaySeconds + 10)))
        return false;
    SlotLevel mixLevel, referenceLevel;
    std::string error;
    if (!MeasureSlotLevel(mix, mixLevel, error) || !MeasureSlotLevel(reference, referenceLevel, error))
        return false;
    // Slot 0 is the mix and slot 1 the reference; MeasureSwitches toggles with 1 - Current() and
    // so relies on there being just these two.
    return engine.With([&](Player& player) {
        player.AddSlot(SlotKind::kMix, "Mix", mix);
        player.AddSlot(SlotKind::kReference, "Ref 1", reference);
        player.SetSlotLevel(0, mixLevel);
        player.SetSlotLevel(1, referenceLevel);
        player.SetSync(true);
        return player.Select(0) && player.Play();
    });
}

struct SwitchDelays {
    std::vector<double> toServer;   // ms from the key to the new slot's first frame handed to the server
    std::vector<double> toSpeaker;  // the same plus what the server held ahead of it, ms
    int late = 0;                   // switches not at the server within a second
};

SwitchDelays MeasureSwitches(PlaybackEngine& engine, AudioSinkOutput& output, int rate) {
    SwitchDelays delays;
    std::uint64_t random = 7;
    for (int i = 0; i < kSwitches; ++i) {
        // The fixed seed repeats the same waits in each run. The top 10 bits give 0 to 1023, and a
        // quarter of that adds at most 255.75 ms to the 150.
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        Wait(150 + static_cast<double>(random >> 54) / 4);  // 150..406 ms, at any phase of the periods
        const Clock::time_point key = Clock::now();
        // The switch and the frame count are taken in one call: the frames counted so far were
        // filled before the switch, so the new slot begins at index `frame`.
        const std::int64_t frame = engine.With([](Player& player) {
            player.Select(1 - player.Current());
            return player.FramesFilled();
        });
        std::optional<Clock::time_point> atServer;
        while (!atServer && Clock::now() - key < std::chrono::seconds(1)) {
            // Strictly greater, because a handed count equal to `frame` covers only the frames
            // before the switch.
            if (output.HandedFrames() > frame)
                atServer = Clock::now();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        // A late switch goes into neither list, so the percentiles describe only the switches that
        // arrived.
        if (!atServer) {
            ++delays.late;
            continue;
        }
        // At 48000 Hz, 2400 queued frames add 50 ms.
        const double queuedMs = 1000.0 * static_cast<double>(output.QueuedFrames()) / rate;
        delays.toServer.push_back(Ms(*atServer - key));
        delays.toSpeaker.push_back(Ms(*atServer - key) + queuedMs);
    }
    return delays;
}

void PrintDelays(const char* what, const std::vector<double>& ms) {
    std::printf("  %-34s median %5.1f ms, 90th percentile %5.1f ms, largest %5.1f ms\n", what,
                Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 1.0));
}

}  // namespace

bool ListenReport() {
    int argc = 1;
    // QCoreApplication keeps references to argc and argv, so both are declared ahead of `app` and
    // outlive it.
    char name[] = "vorn_bench";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    AudioSinkOutput output;
    std::string error;
    if (!output.Open(error)) {
        std::printf("Listening benchmark: %s (scripts/with-sound-server.sh starts one)\n", error.c_str());
        return false;
    }
    const int rate = output.Rate();
    TempFolder folder;
    PlaybackEngine engine(rate, rate * kFillBufferMs / 1000);
    if (!AddTracks(folder, engine) || !output.Start(engine, kSinkBufferMs, error)) {
        std::printf("Listening benchmark: the tracks could not be played: %s\n", error.c_str());
        return false;
    }
    std::printf("Listening benchmark: %s at %d Hz, fill buffer %d ms, sink buffer %d ms, load average %s\n",
                output.DeviceName().c_str(), rate, kFillBufferMs, kSinkBufferMs, LoadAverage().c_str());
    Wait(500);
    const Clock::time_point playStart = Clock::now();
    const double cpuStart = CpuSeconds();
    // 20 times 500 ms is 10 s of playback, which the report prints as kPlaySeconds / 2.
    Wait(kPlaySeconds * 500);
    const double cpuShare = (CpuSeconds() - cpuStart) / (Ms(Clock::now() - playStart) / 1000);
    const std::int64_t underrunsBefore = engine.Underruns();
    const SwitchDelays delays = MeasureSwitches(engine, output, rate);
    // Stops the output while the engine still exists: `engine` is declared after `output` and so
    // is destroyed first.
    output.Stop();
    std::printf("  playback (%.0f s, resampled from 44.1 kHz): %.1f %% of one core, the whole process\n",
                kPlaySeconds / 2, 100 * cpuShare);
    std::printf("  %d switches, every one at the server within a second: %s; fill buffer underruns: %lld\n",
                kSwitches, delays.late == 0 ? "yes" : "NO",
                static_cast<long long>(engine.Underruns() - underrunsBefore));
    if (delays.toServer.empty()) return false;
    PrintDelays("key to the sound server:", delays.toServer);
    PrintDelays("key to the speaker (server queue):", delays.toSpeaker);
    return delays.late == 0;
}

}  // namespace vorn::bench

#else

#include <cstdio>

namespace vorn::bench {

// Returning false makes --listen-only exit with 1 in such a build.
bool ListenReport() {
    std::printf("Listening benchmark: this build has no audio output (built without Qt)\n");
    return false;
}

}  // namespace vorn::bench

#endif
