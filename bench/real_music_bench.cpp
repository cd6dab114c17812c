/*
 * Runs the built vorn program as a child process on real recordings and measures the files it
 * writes. Clips are cut from the recordings, stored as 16-bit WAV and imported once; the known
 * EQs, the track pairs and the speed run then work from those files. One Program object carries
 * the temp folder and the private home through all steps. Output names such as out.wav are reused,
 * so each result must be read before the next render. Limiter and correction figures are parsed
 * from the text that render prints, so a change of its wording has to be followed in the labels
 * here.
 */
#include "real_music_bench.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "bench_audio.h"
#include "child_process.h"
#include "render/audio_file_writer.h"
#include "render_bench.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/temp_folder.h"

namespace vorn::bench {
namespace {

using testing::ThirdOctaves;

constexpr int kRate = kBenchRate;
// The clip runs from 30 s to 70 s, so a file shorter than 70 s is passed over.
constexpr double kClipFromSeconds = 30;
constexpr double kClipSeconds = 40;
// The pairs grow as n * (n - 1), with two renders each: 6 tracks make 30 pairs and 60 renders.
constexpr size_t kMostTracks = 6;
constexpr double kLongSeconds = 600;
// The limiting the speed run aims at (the largest gain reduction, dB), as real masters often need.
constexpr double kLeastLimitingDb = 5;
constexpr double kMostLimitingDb = 6;
constexpr double kCloseEnoughDb = 0.05;  // the known-EQ aim, per 1/3 octave, Mid and Side

// `whole` is joined into the long mix of the speed run; `clip` and the two files made from it,
// `wav` and `vrn`, serve the tone tests.
struct Track {
    std::string name;
    std::vector<float> whole;  // the file's frames, stereo
    std::vector<float> clip;   // kClipSeconds of them, as the 16-bit clip holds them
    std::string wav, vrn;
};

// The whole of a stereo 44.1 kHz file; empty for other files.
std::vector<float> Decode(const std::string& path) {
    AudioDecoder decoder;
    if (!decoder.Open(path) || decoder.Info().channels != 2 || decoder.Info().sampleRate != kRate) return {};
    // Read counts frames while the buffer holds interleaved samples, hence two floats per frame
    // here and in the insert below.
    std::vector<float> frames, block(2 * 65536);
    for (std::int64_t got; (got = decoder.Read(block.data(), 65536)) > 0;)
        frames.insert(frames.end(), block.begin(), block.begin() + 2 * got);
    return frames;
}

// Writes `frames` as 16-bit WAV; they then hold exactly what the file holds.
bool Write16(const std::string& path, std::vector<float>& frames) {
    // `frames` is not const because it comes back holding the 16-bit values, so later measurements
    // see what the program reads. Commit is reached only when opening and writing succeeded.
    AudioFileWriter writer;
    return writer.Open(path, 2, kRate, {false, SampleDepth::kInt16}) &&
           writer.Write(frames.data(), static_cast<std::int64_t>(frames.size() / 2)) && writer.Commit();
}

// Takes a copy, so the caller's frames keep their level; -6 dB multiplies by about 0.5.
std::vector<float> Scaled(std::vector<float> frames, double db) {
    const auto gain = static_cast<float>(std::pow(10.0, db / 20));
    for (float& v : frames) v *= gain;
    return frames;
}

double Loudness(const std::vector<float>& frames) {
    // -99 stands for a clip without a measurable loudness and lets it lose against a measured one.
    return IntegratedLoudnessOf(frames).value_or(-99);
}

// The figure after `label` in a report; NaN when it has none.
double Figure(const std::string& report, const std::string& label) {
    // Uses the first occurrence of the label, and atof stops at the first character that is not
    // part of a number: "Tone: within 0.04 dB" gives 0.04. The label has to match the report's
    // wording exactly.
    const size_t at = report.find(label);
    return at == std::string::npos ? std::nan("") : std::atof(report.c_str() + at + label.size());
}

// The count after `label` in a report; `otherwise` when it has none.
double Count(const std::string& report, const std::string& label, double otherwise) {
    const double n = Figure(report, label);
    return std::isnan(n) ? otherwise : n;
}

struct Miss {
    double mid = 0, side = 0;
    double Sum() const { return mid + side; }
};

Miss Distance(const std::vector<float>& frames, const ThirdOctaves& target) {
    const ThirdOctaves bands = testing::MeasureThirdOctaves(frames);
    return {testing::ToneDistance(bands.mid, target.mid), testing::ToneDistance(bands.side, target.side)};
}

// The same median as in the generated-music benchmark, so the two reports can be compared: 1, 2,
// 3, 4 gives 3, where Median gives 2.5. Both take a copy to sort and need at least one value.
double UpperMiddle(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program as the user runs it, from the folder this bench was built in, with a program folder of
// its own.
class Program {
  public:
    explicit Program(testing::TempFolder& folder) : folder_(folder), home_(folder.File("home")) {
        // Errors are ignored here because the constructor has no way to return them; a program
        // that cannot be started shows up as a failed Run.
        std::error_code ignored;
        std::filesystem::create_directories(home_, ignored);
        // On Linux this link names the running executable, so vorn is found beside the bench
        // whatever the working directory is.
        path_ = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "vorn";
    }
    bool Run(std::vector<std::string> arguments, std::string* printed = nullptr,
             Measurement* measured = nullptr) {
        // The home option goes before the subcommand. It takes two places, so arguments[2] below
        // is the caller's first argument, and callers must pass at least one.
        arguments.insert(arguments.begin(), {"--home", home_});
        const Measurement m = RunProgramMeasured(path_.string(), arguments, true, printed);
        if (measured) *measured = m;
        if (!m.ok) std::printf("    the program failed: vorn %s ...\n", arguments[2].c_str());
        return m.ok;
    }
    bool Import(const std::string& wav, const std::string& vrn) {
        // --force is needed because the same output names are imported over and over, once for
        // each EQ and for each level tried.
        return Run({"-q", "import", "--force", "--out", vrn, "--", wav});
    }
    // The preview of `mix` against `reference` as 32-bit float; `report` gets what render printed.
    bool Render(const std::string& mix, const std::string& mixVrn, const std::string& reference,
                const std::string& out, std::string& report, const std::string& more = "") {
        std::vector<std::string> arguments = {"render", "--source", mixVrn,   "--reference", reference,
                                              "--out",  out,        "--bits", "32f"};
        // Extra options must come before the "--", which ends the options; after it they would be
        // taken for file names.
        if (!more.empty()) arguments.push_back(more);
        arguments.insert(arguments.end(), {"--", mix});
        return Run(arguments, &report);
    }
    const std::string& Path() const { return path_.native(); }
    testing::TempFolder& Folder() { return folder_; }

  private:
    testing::TempFolder& folder_;
    std::string home_;
    std::filesystem::path path_;
};

std::vector<Track> LoadTracks(const std::string& folder, Program& program) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that cannot be opened gives an empty loop instead of an exception, and the report
    // then stops for having fewer than two tracks.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string ext = entry.path().extension().string();
        // The cast to unsigned char matters: tolower is undefined for negative values, which plain
        // char can hold for non-ASCII names.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && (ext == ".ogg" || ext == ".flac" || ext == ".wav" || ext == ".mp3"))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the same tracks be picked on every run.
    std::sort(files.begin(), files.end());
    std::vector<Track> tracks;
    // Offsets in interleaved samples: 2 * 30 * 44100 = 2646000 to start and 3528000 for the
    // length. The factor 2 keeps the cut on a frame boundary, so left and right do not swap.
    const auto from = static_cast<size_t>(2 * kClipFromSeconds * kRate);
    const auto length = static_cast<size_t>(2 * kClipSeconds * kRate);
    for (const auto& file : files) {
        if (tracks.size() == kMostTracks) break;
        Track track;
        track.name = file.stem().string();
        track.whole = Decode(file.string());
        if (track.whole.size() < from + length) continue;  // not stereo 44.1 kHz, or too short
        track.clip.assign(track.whole.begin() + static_cast<std::ptrdiff_t>(from),
                          track.whole.begin() + static_cast<std::ptrdiff_t>(from + length));
        track.wav = program.Folder().File(track.name + ".wav");
        track.vrn = program.Folder().File(track.name + ".vrn");
        // A track that cannot be written or imported is dropped without counting towards
        // kMostTracks, so a later file can take its place.
        if (!Write16(track.wav, track.clip) || !program.Import(track.wav, track.vrn)) continue;
        tracks.push_back(std::move(track));
    }
    return tracks;
}

// The five known EQs undone on every clip, against the clip itself as the reference.
bool KnownEqs(Program& program, const std::vector<Track>& tracks) {
    std::printf(
        "  known EQs undone (Mid / Side dB left, by the tests' meter; the report's Tone in brackets):\n");
    const std::string mixWav = program.Folder().File("worse.wav"),
                      mixVrn = program.Folder().File("worse.vrn");
    const std::string out = program.Folder().File("out.wav");
    int cases = 0, within = 0;
    double worst = 0, worstReport = 0;
    for (const Track& track : tracks) {
        const ThirdOctaves target = testing::MeasureThirdOctaves(track.clip);
        std::printf("    %-10s", track.name.c_str());
        for (const testing::KnownEq& eq : testing::WorseningEqs()) {
            // Peaking at 0.7, about -3 dBFS, leaves room so that an EQ with boosts does not clip
            // in the 16-bit file. The level change itself does not count as a miss, because the
            // tone distance has its mean removed.
            std::vector<float> mix = testing::Peaking(testing::ApplyKnownEq(track.clip, eq), 0.7f);
            std::string report;
            if (!Write16(mixWav, mix) || !program.Import(mixWav, mixVrn) ||
                !program.Render(mixWav, mixVrn, track.vrn, out, report))
                return false;
            const Miss miss = Distance(testing::ReadFloats(out), target);
            // Without the label this is NaN: it prints as nan, and std::max below keeps the
            // earlier worstReport because comparing with NaN is false.
            const double tone = Figure(report, "Tone: within ");
            std::printf(" %.3f/%.3f (%.2f)", miss.mid, miss.side, tone);
            ++cases;
            // Adds 1 only when both Mid and Side are close enough: 0.04 / 0.06 dB does not count.
            within += std::max(miss.mid, miss.side) <= kCloseEnoughDb;
            worst = std::max({worst, miss.mid, miss.side});
            // The report's figure is compared with the Mid distance only, not with Side.
            worstReport = std::max(worstReport, std::fabs(tone - miss.mid));
        }
        std::printf("\n");
    }
    std::printf(
        "    (the EQs: shelves and a peak, dark tilt, bright tilt with a narrow side, boomy mid with a wide\n"
        "    side, side only)\n"
        "    %d of %d cases within %.2f dB in Mid and Side; the worst %.3f dB; the report's Tone within %.3f "
        "dB\n"
        "    of the tests' meter\n",
        within, cases, kCloseEnoughDb, worst, worstReport);
    return true;
}

// Every ordered pair of different clips, with the limiter and without it.
bool Pairs(Program& program, const std::vector<Track>& tracks) {
    std::printf("  different tracks (share of the mix's distance kept; without the limiter in brackets):\n");
    const std::string out = program.Folder().File("out.wav");
    std::vector<double> limited, open;
    for (const Track& mix : tracks)
        for (const Track& reference : tracks) {
            // Both loops walk the same vector, so equal addresses mean the same track, whatever
            // the names are.
            if (&mix == &reference) continue;
            const ThirdOctaves target = testing::MeasureThirdOctaves(reference.clip);
            // Measured once per pair, since both renders start from the same mix and share this
            // divisor.
            const Miss before = Distance(mix.clip, target);
            std::string report, openReport;
            if (!program.Render(mix.wav, mix.vrn, reference.vrn, out, report)) return false;
            const Miss after = Distance(testing::ReadFloats(out), target);
            // Overwrites out.wav, so the limited result has to be measured before this call.
            if (!program.Render(mix.wav, mix.vrn, reference.vrn, out, openReport, "--no-limiter"))
                return false;
            const Miss unlimited = Distance(testing::ReadFloats(out), target);
            limited.push_back(after.Sum() / before.Sum());
            open.push_back(unlimited.Sum() / before.Sum());
            // A report without this sentence is taken as no correction, hence 0; a missing gain
            // reduction prints as nan instead.
            const double corrections = Count(report, "Match EQ was corrected after the limiter ", 0);
            std::printf(
                "    %-10s -> %-10s kept %5.1f %% (%5.1f %%); limiter %5.2f dB, %g tone corrections\n",
                mix.name.c_str(), reference.name.c_str(), 100 * limited.back(), 100 * open.back(),
                Figure(report, "largest gain reduction "), corrections);
        }
    std::printf(
        "    median share kept %.1f %% (%.1f %% without the limiter); the upper middle %.1f %% (%.1f %%)\n",
        100 * Median(limited), 100 * Median(open), 100 * UpperMiddle(limited), 100 * UpperMiddle(open));
    return true;
}

// The loudest clip as the reference, turned down until the 10-minute mix needs 5 to 6 dB of limiting to
// reach it; false when no level gives that.
bool LoudReference(Program& program, const std::vector<Track>& tracks, const std::string& mix,
                   const std::string& mixVrn, std::string& reference, double& limitingDb) {
    // Needs at least one track; the caller has already made sure of two.
    const Track* loudest = &tracks.front();
    for (const Track& track : tracks)
        if (Loudness(track.clip) > Loudness(loudest->clip)) loudest = &track;
    const std::string wav = program.Folder().File("reference.wav"),
                      out = program.Folder().File("long-out.wav");
    reference = program.Folder().File("reference.vrn");
    // A secant search on how far the reference is turned down. lastLimiting is -1 until a first
    // render exists, and slope, the dB of limiting lost per dB turned down, starts from a guess.
    // With 10 dB of limiting at full level the next step is (10 - 5.5) / 1.5 = 3 dB down.
    double downDb = 0, lastDown = 0, lastLimiting = -1, slope = 1.5;
    for (int attempt = 0; attempt < 6; ++attempt) {
        std::vector<float> frames = Scaled(loudest->clip, -downDb);
        std::string report;
        if (!Write16(wav, frames) || !program.Import(wav, reference) ||
            !program.Render(mix, mixVrn, reference, out, report))
            return false;
        limitingDb = Figure(report, "largest gain reduction ");
        // On success reference.vrn is left at the level just tried, which the speed run then uses.
        if (limitingDb >= kLeastLimitingDb && limitingDb <= kMostLimitingDb) return true;
        // If 3 dB down brought 10 dB to 7 dB, the slope becomes 1 and the next step is 1.5 dB
        // more. The clamp keeps a flat or reversed reading from causing a division by zero or a
        // step the wrong way.
        if (lastLimiting >= 0 && downDb != lastDown)
            slope = std::clamp((lastLimiting - limitingDb) / (downDb - lastDown), 0.5, 4.0);
        lastDown = downDb, lastLimiting = limitingDb;
        // Never below 0, so the reference is not raised above its own level. A NaN from a report
        // without the figure also ends up as 0 here.
        downDb = std::max(0.0, downDb + (limitingDb - (kLeastLimitingDb + kMostLimitingDb) / 2) / slope);
        if (downDb == lastDown) break;  // the loudest clip at full level is not loud enough
    }
    return false;
}

// 10 minutes of the tracks one after another, rendered with compression against a reference that needs
// 5 to 6 dB of limiting, against sox's fir of 16384 taps; three runs each, taken in turn.
bool Speed(Program& program, const std::vector<Track>& tracks) {
    std::vector<float> frames;
    // Interleaved samples: 2 * 600 * 44100 = 52920000.
    const auto want = static_cast<size_t>(2 * kLongSeconds * kRate);
    // Each insert is capped to what is still wanted, so the mix ends at exactly `want`; once it is
    // full, the remaining tracks of the round add nothing. The loop ends because each loaded track
    // holds at least 70 s.
    while (frames.size() < want)
        for (const Track& track : tracks)
            frames.insert(frames.end(), track.whole.begin(),
                          track.whole.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(track.whole.size(), want - frames.size())));
    const std::string mix = program.Folder().File("long.wav"), mixVrn = program.Folder().File("long.vrn");
    const std::string coefficients = program.Folder().File("fir.txt");
    if (!Write16(mix, frames) || !program.Import(mix, mixVrn) || !WriteCoefficients(coefficients))
        return false;
    std::string reference;
    double limitingDb = 0;
    // The search runs before the timed runs, so its renders do not count in the times.
    if (!LoudReference(program, tracks, mix, mixVrn, reference, limitingDb)) {
        std::printf("  speed: no reference level made the 10-minute mix need %g to %g dB of limiting\n",
                    kLeastLimitingDb, kMostLimitingDb);
        return false;
    }
    std::vector<double> sox, vorn;
    std::string report;
    // sox and vorn alternate within each round, so a slow spell of the machine is likely to touch
    // both and not just one.
    for (int run = 0; run < 3; ++run) {
        const Measurement filtered = RunProgramMeasured(
            "sox", {"-V1", mix, program.Folder().File("sox.wav"), "fir", coefficients}, true);
        Measurement rendered;
        if (!filtered.ok || !program.Run({"render", "--source", mixVrn, "--reference", reference, "--out",
                                          program.Folder().File("long-out.wav"), "--", mix},
                                         &report, &rendered))
            return false;
        // Wall time of the whole process, so start-up and file access are included on both sides.
        sox.push_back(filtered.wall);
        vorn.push_back(rendered.wall);
    }
    // The ratios are vorn's time over sox's, so below 1 means vorn was faster. A report without
    // the limiter sentence counts as 1 pass, one without the tone sentence as 0 corrections.
    std::printf(
        "  speed: 10 min of the tracks in turn, with compression, limiter up to %.2f dB; whole processes\n"
        "    sox fir (16384 taps) median %.2f s (best %.2f s); vorn render median %.2f s (best %.2f s)\n"
        "    %.2f times sox's median (%.2f times its best); %g limiter passes, %g tone corrections\n",
        limitingDb, Median(sox), *std::min_element(sox.begin(), sox.end()), Median(vorn),
        *std::min_element(vorn.begin(), vorn.end()), Median(vorn) / Median(sox),
        *std::min_element(vorn.begin(), vorn.end()) / *std::min_element(sox.begin(), sox.end()),
        Count(report, "the gain was corrected after the limiter in ", 1),
        Count(report, "Match EQ was corrected after the limiter ", 0));
    return true;
}

}  // namespace

bool RealMusicReport(const std::string& folder) {
    // Only the speed run at the end uses sox, but checking here avoids going through all the other
    // renders first.
    if (!RunProgramMeasured("sox", {"--version"}, true).ok) {
        std::printf("Real music benchmark: sox is not installed (Debian package \"sox\")\n");
        return false;
    }
    // Declared before `program`, which keeps a reference to it, so the folder outlives its user.
    testing::TempFolder temp;
    Program program(temp);
    const std::vector<Track> tracks = LoadTracks(folder, program);
    std::printf(
        "\nReal music benchmark: %zu tracks of %s, clips of %g s from %g s in, through `vorn import` and\n"
        "`vorn render` (the defaults: compression, Match EQ, loudness, limiter at -1 dBTP)\n",
        tracks.size(), folder.c_str(), kClipSeconds, kClipFromSeconds);
    // One track would leave no pairs, and the medians would then index an empty vector.
    if (tracks.size() < 2) {
        std::printf("  needs at least two stereo 44.1 kHz files of %g s or more\n",
                    kClipFromSeconds + kClipSeconds);
        return false;
    }
    for (const Track& track : tracks)
        std::printf("    %-10s %.1f min, clip %.2f LUFS\n", track.name.c_str(),
                    static_cast<double>(track.whole.size()) / 2 / kRate / 60, Loudness(track.clip));
    // The order goes from tone to speed, and && stops at the first part that fails, so the later
    // parts are not run.
    return KnownEqs(program, tracks) && Pairs(program, tracks) && Speed(program, tracks);
}

}  // namespace vorn::bench
