// `vorn listen` through a real sound server: scripts/test.sh starts a private PulseAudio with the null
// sink vorn_null; the test records the sink's monitor with parec while the command plays one stretch.
// Outside CI the test skips when no server answers; in CI (CI=true) a missing server is a failure.

#include <ebur128.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "playback/slot_loudness.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

extern char** environ;

namespace vorn {
namespace {

using testing::MusicTrack;
using testing::TempFolder;
using testing::TrackStyle;

constexpr int kRate = 48000;  // the null sink's rate: no resampling between the file and the recording

bool SoundServerAnswers() {
    return std::system("pactl info >/dev/null 2>&1") == 0 &&
           std::system("pactl list short sinks 2>/dev/null | grep -q vorn_null") == 0;
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// parec recording the null sink's monitor as raw stereo float into `path` until Stop.
class MonitorRecording {
  public:
    explicit MonitorRecording(const std::string& path) {
        std::vector<std::string> args = {
            "parec",        "-d",           "vorn_null.monitor", "--format=float32le",
            "--rate=48000", "--channels=2", "--latency-msec=20", "--raw"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        ok_ = posix_spawnp(&pid_, "parec", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~MonitorRecording() { Stop(); }
    bool Ok() const { return ok_; }
    void Stop() {
        if (!ok_) return;
        ::kill(pid_, SIGINT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ok_ = false;
    }

  private:
    pid_t pid_ = 0;
    bool ok_ = false;
};

std::vector<float> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The normalised correlation of recorded frames [at, at + n) with gain-less file frames [at + lag, ...).
double Correlation(const std::vector<float>& rec, const std::vector<float>& file, std::int64_t at,
                   std::int64_t lag, std::int64_t n, double* levelDb = nullptr) {
    double rr = 0, ff = 0, rf = 0;
    for (std::int64_t i = 2 * at; i < 2 * (at + n); ++i) {
        const double r = rec[static_cast<std::size_t>(i)], f = file[static_cast<std::size_t>(i + 2 * lag)];
        rr += r * r, ff += f * f, rf += r * f;
    }
    if (levelDb) *levelDb = 10 * std::log10(rr / ff);
    return rr > 0 && ff > 0 ? rf / std::sqrt(rr * ff) : 0;
}

// The integrated loudness of the sound in recorded stereo float frames, by libebur128: the silence before
// and after it is cut off, as blocks of the meter that hold part silence would lower the figure.
double RecordedLoudness(const std::vector<float>& rec) {
    std::size_t from = 0, to = rec.size() / 2;
    const auto silent = [&](std::size_t frame) {
        return std::fabs(rec[2 * frame]) < 1e-5f && std::fabs(rec[2 * frame + 1]) < 1e-5f;
    };
    while (from < to && silent(from)) ++from;
    while (to > from && silent(to - 1)) --to;
    ebur128_state* meter = ebur128_init(2, kRate, EBUR128_MODE_I);
    ebur128_add_frames_float(meter, rec.data() + 2 * from, to - from);
    double loudness = 0;
    ebur128_loudness_global(meter, &loudness);
    ebur128_destroy(&meter);
    return loudness;
}

// One test plays everything: two recordings of the one monitor must never overlap.
TEST(ListenCommand, PlaysTheStretchAtTheMatchedGainThroughTheSoundServer) {
    if (!SoundServerAnswers()) {
        if (InCi())
            FAIL()
                << "no sound server answers: scripts/test.sh starts PulseAudio with the null sink vorn_null";
        GTEST_SKIP() << "no sound server with the null sink vorn_null (scripts/test.sh starts one)";
    }
    TempFolder folder;
    // The mix, and a reference about 6 dB louder: played as slot 2, the reference is turned down to the mix.
    // Both begin with 50 ms of silence: the null sink's monitor never holds the first 20 ms of a stream
    // (pacat's are missing alike), and a file played whole is then recorded whole.
    const std::vector<float> lead(2 * kRate / 20, 0.0f);
    std::vector<float> mix = lead, reference = lead;
    for (const float v : MusicTrack(TrackStyle{}, 8, kRate)) mix.push_back(0.5f * v);
    for (const float v : MusicTrack(TrackStyle{.seed = 5, .bpm = 100, .rootMidi = 41}, 8, kRate))
        reference.push_back(v);
    const int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    ASSERT_TRUE(testing::WriteAudio(folder.File("mix.wav"), format, kRate, 2, mix));
    ASSERT_TRUE(testing::WriteAudio(folder.File("reference.wav"), format, kRate, 2, reference));
    SlotLevel mixLevel, referenceLevel;
    std::string error;
    ASSERT_TRUE(MeasureSlotLevel(folder.File("mix.wav"), mixLevel, error));
    ASSERT_TRUE(MeasureSlotLevel(folder.File("reference.wav"), referenceLevel, error));
    const double gainDb = *mixLevel.integrated - *referenceLevel.integrated;
    ASSERT_LT(gainDb, -2);

    const double start = 2, length = 3;
    MonitorRecording recording(folder.File("monitor.raw"));
    ASSERT_TRUE(recording.Ok()) << "parec could not be started";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const testing::VornRun run =
        testing::RunVorn(folder, "listen " + folder.File("mix.wav") + " " + folder.File("reference.wav") +
                                     " --no-preview --slot 2 --start 2 --length 3 </dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    recording.Stop();
    ASSERT_EQ(testing::ExitStatus(run), 0) << run.err;

    const std::vector<float> rec = ReadRaw(folder.File("monitor.raw"));
    const auto frames = static_cast<std::int64_t>(rec.size() / 2);
    std::int64_t first = 0, last = frames - 1;
    while (first < frames && std::fabs(rec[static_cast<std::size_t>(2 * first)]) < 1e-4) ++first;
    while (last > first && std::fabs(rec[static_cast<std::size_t>(2 * last)]) < 1e-4) --last;
    ASSERT_GT(last - first, kRate) << "the recording holds less than a second of sound";
    // The lag that maps the recording onto the file: searched around the requested start (the recorder may
    // have missed the first few hundred milliseconds), on half a second from the middle of the sound.
    const std::int64_t window = kRate / 2, middle = (first + last) / 2 - window / 2;
    const auto startFrame = static_cast<std::int64_t>(start * kRate);
    std::int64_t bestLag = 0;
    double best = -1;
    for (std::int64_t lag = startFrame - first - kRate / 20; lag < startFrame - first + kRate; ++lag) {
        if (middle + lag < 0 || 2 * (middle + lag + window) > static_cast<std::int64_t>(reference.size()))
            continue;
        const double c = Correlation(rec, reference, middle, lag, window);
        if (c > best) best = c, bestLag = lag;
    }
    // Starting at the requested place and ending after the requested length: the last sound heard is
    // the stretch's last frame (the recorder misses only the beginning).
    EXPECT_NEAR(static_cast<double>(last + bestLag) / kRate, start + length, 0.01);
    EXPECT_GE(static_cast<double>(first + bestLag) / kRate, start - 0.01);
    // The middle of the stretch: the file at the matched gain.
    const std::int64_t from = first + (last - first) / 5, n = 3 * (last - first) / 5;
    double levelDb = 0;
    const double correlation = Correlation(rec, reference, from, bestLag, n, &levelDb);
    std::printf("recorded: correlation %.5f, level %.3f dB for a matched gain of %.3f dB\n", correlation,
                levelDb, gainDb);
    EXPECT_GT(correlation, 0.99);
    EXPECT_NEAR(levelDb, gainDb, 0.2) << "played at " << levelDb << " dB, matched gain " << gainDb << " dB";

    // Each file played whole: both reach the common level, the quieter mix's, within 0.1 LU as the
    // recording of the server's output measures them.
    for (const char* slot : {"1", "2"}) {
        MonitorRecording whole(folder.File("whole.raw"));
        ASSERT_TRUE(whole.Ok());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const testing::VornRun played =
            testing::RunVorn(folder, "listen " + folder.File("mix.wav") + " " + folder.File("reference.wav") +
                                         " --no-preview --slot " + slot + " </dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        whole.Stop();
        ASSERT_EQ(testing::ExitStatus(played), 0) << played.err;
        const double loudness = RecordedLoudness(ReadRaw(folder.File("whole.raw")));
        std::printf("slot %s recorded at %.3f LUFS, the common level %.3f LUFS\n", slot, loudness,
                    *mixLevel.integrated);
        EXPECT_NEAR(loudness, *mixLevel.integrated, 0.1) << "slot " << slot;
    }
}

TEST(ListenCommand, RefusesUnreadableFilesAndBadOptions) {
    TempFolder folder;
    folder.Write("noise.wav", "not audio at all");
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"listen " + folder.File("missing.wav"), 1, "vorn listen: cannot read " + folder.File("missing.wav")},
        {"listen " + folder.File("noise.wav"), 1, "vorn listen: cannot read " + folder.File("noise.wav")},
        {"listen", 2, "vorn listen: needs a MIX audio file"},
        {"listen a.wav --slot 3", 2, "vorn listen: --slot 3, but there are 1 files"},
        {"listen a.wav --start -1", 2, "vorn listen: --start needs seconds (0 or more), not '-1'"},
        {"listen a.wav --as-is --play-as Spotify", 2,
         "vorn listen: --as-is and --play-as exclude each other"},
        {"listen a.wav --play-as Nowhere", 2, "vorn listen: no service 'Nowhere'; the services: \"Spotify\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const testing::VornRun run = testing::RunVorn(folder, c.args + " </dev/null");
        EXPECT_EQ(testing::ExitStatus(run), c.status);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    }
}

TEST(ListenCommand, SaysSoWhenThereIsNoOutputDevice) {
    TempFolder folder;
    ASSERT_TRUE(testing::WriteAudio(folder.File("mix.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2,
                                    MusicTrack(TrackStyle{}, 1, kRate)));
    // A server address where nothing answers, and no runtime folder to find another.
    const std::string command =
        "env PULSE_SERVER=unix:" + folder.File("none") + " XDG_RUNTIME_DIR=" + folder.Path() +
        " PIPEWIRE_RUNTIME_DIR=" + folder.Path() + " " + VORN_BINARY + " --home " + folder.File("home") +
        " listen " + folder.File("mix.wav") + " --length 1 </dev/null 2>" + folder.File("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(folder.Read("err.txt").find("vorn listen: no output device"), std::string::npos)
        << folder.Read("err.txt");
}

}  // namespace
}  // namespace vorn
