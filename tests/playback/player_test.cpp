/*
 * Plays generated audio files through the Player and compares what Fill hands out with the samples
 * of the files. The tests add the slots, select one, seek, play and pull the output block by
 * block, so position, fades, loops and gains can be checked to the frame without a sound device.
 * Most of them set the gain mode to as-is, since any level matching would change the samples. The
 * last test checks the gain rules on plain numbers, with no player.
 */
#include "playback/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "audio/loudness_meter.h"
#include "playback/slot_loudness.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::MusicTrack;
using testing::TempFolder;
using testing::TrackStyle;
using testing::WriteAudio;

constexpr int kRate = 44100;
// Float samples come back from the file without rounding, which the comparisons with ASSERT_EQ
// depend on.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Takes its own copy, so the caller's samples stay as they are. The factor is 10^(db / 20), about
// 1.41 for 3 dB.
std::vector<float> Scaled(std::vector<float> samples, double db) {
    const auto gain = static_cast<float>(std::pow(10.0, db / 20));
    for (float& v : samples) v *= gain;
    return samples;
}

// Pulls `frames` frames from the player in blocks of `block`.
std::vector<float> Pull(Player& player, std::int64_t frames, std::int64_t block = 512) {
    // Two samples per frame, left and right in turn. The last block is cut to what remains: 1100
    // frames in blocks of 512 are asked for as 512, 512 and 76.
    std::vector<float> out(static_cast<std::size_t>(2 * frames));
    for (std::int64_t at = 0; at < frames; at += block)
        player.Fill(out.data() + 2 * at, std::min(block, frames - at));
    return out;
}

// A mix, its preview (the mix a little darker and 3 dB louder) and a reference (another track), as float
// WAV files, so every sample the player hands out can be checked exactly.
struct ThreeFiles {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // the paths below are made from this folder.
    TempFolder folder;
    std::vector<float> mix = MusicTrack(TrackStyle{}, 4);
    std::vector<float> preview;
    std::vector<float> reference = Scaled(MusicTrack(TrackStyle{.seed = 7, .bpm = 96, .rootMidi = 40}, 3), 4);
    std::string mixPath = folder.File("mix.wav"), previewPath = folder.File("preview.wav"),
                referencePath = folder.File("reference.wav");

    ThreeFiles() {
        // Each sample is mixed with the one two places back, the previous sample of the same
        // channel, already filtered. The weights 0.7 and 0.3 add up to 1, so low tones keep their
        // level while the highs are damped.
        preview = Scaled(mix, 3);
        for (std::size_t i = 2; i < preview.size(); ++i)
            preview[i] = 0.7f * preview[i] + 0.3f * preview[i - 2];
        WriteAudio(mixPath, kFloatWav, kRate, 2, mix);
        WriteAudio(previewPath, kFloatWav, kRate, 2, preview);
        WriteAudio(referencePath, kFloatWav, kRate, 2, reference);
    }

    // The order fixes the slot numbers the tests use: 0 is the mix, 1 the preview, 2 the
    // reference.
    void AddTo(Player& player) const {
        player.AddSlot(SlotKind::kMix, "Mix", mixPath);
        player.AddSlot(SlotKind::kPreview, "Preview", previewPath);
        player.AddSlot(SlotKind::kReference, "Ref 1", referencePath);
    }
};

TEST(Player, SwitchesAtTheSamePositionWithAnEqualPowerCrossfade) {
    const ThreeFiles files;
    const std::int64_t fade = std::llround(kRate * Player::kCrossfadeMs / 1000);
    // Block boundaries, a frame either side of them, and a switch close to the end of the file.
    for (const std::int64_t switchAt : {0, 1, 511, 512, 513, 44100, 170000}) {
        SCOPED_TRACE(switchAt);
        Player player(kRate);
        files.AddTo(player);
        player.SetGainMode(GainMode::kAsIs);
        ASSERT_TRUE(player.Select(0));
        // Starts up to 3000 frames before the switch but not before the file: a switch at 44100
        // starts at 41100, one at 512 starts at 0.
        const std::int64_t start = std::max<std::int64_t>(0, switchAt - 3000);
        player.Seek(start);
        ASSERT_TRUE(player.Play());
        const std::vector<float> before = Pull(player, switchAt - start);
        ASSERT_EQ(player.Position(), switchAt);
        for (std::size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(before[i], files.mix[static_cast<std::size_t>(2 * start) + i]);
        ASSERT_TRUE(player.Select(1));
        // Covers twice the length of the fade: the first half is the fade itself, the second must
        // be the preview alone. Blocks of 300 make the fade run across block boundaries.
        const std::vector<float> after = Pull(player, 2 * fade, 300);
        for (std::int64_t k = 0; k < 2 * fade; ++k) {
            // The fade is taken at the middle of each frame, so it starts just above 0 and ends
            // just below 1. Halfway both gains are about 0.707. After the fade t is 1 and the mix
            // has practically no share left.
            const double t = k < fade ? (k + 0.5) / static_cast<double>(fade) : 1.0;
            const double in = std::sin(std::numbers::pi / 2 * t), away = std::cos(std::numbers::pi / 2 * t);
            for (int c = 0; c < 2; ++c) {
                const auto n = static_cast<std::size_t>(2 * (switchAt + k) + c);
                const double expected = in * files.preview[n] + away * files.mix[n];
                ASSERT_NEAR(after[static_cast<std::size_t>(2 * k + c)], expected, 1e-6) << "frame " << k;
            }
        }
        // The two gains of the fade keep the power: sin^2 + cos^2 = 1 at every frame.
        EXPECT_EQ(player.Position(), switchAt + 2 * fade);
    }
}

TEST(Player, ReferenceKeepsItsOwnPositionUnlessSynced) {
    const ThreeFiles files;
    Player player(kRate);
    files.AddTo(player);
    player.SetGainMode(GainMode::kAsIs);
    ASSERT_TRUE(player.Play());
    Pull(player, 10000);
    ASSERT_TRUE(player.Select(2));
    EXPECT_EQ(player.Position(), 0) << "the reference starts at its own start";
    Pull(player, 4000);
    ASSERT_TRUE(player.Select(0));
    EXPECT_EQ(player.Position(), 10000) << "the mix is where it was left";
    // Sync: the reference follows the mix's position.
    player.SetSync(true);
    ASSERT_TRUE(player.Select(2));
    EXPECT_EQ(player.Position(), 10000);
    // Lets the crossfade pass before the exact comparison. The position is then 10000 + 2000 =
    // 12000 frames, and the 100 frames pulled next lead to 12100.
    Pull(player, 2000);
    const std::vector<float> synced = Pull(player, 100);
    for (std::size_t i = 0; i < synced.size(); ++i)
        ASSERT_EQ(synced[i], files.reference[static_cast<std::size_t>(2 * 12000) + i]);
    // Sync off while the reference plays: it goes on from where it is, with no jump.
    player.SetSync(false);
    EXPECT_EQ(player.Position(), 12100);
}

TEST(Player, MatchedGainsBringEverySlotToTheQuietestLoudness) {
    const ThreeFiles files;
    Player player(kRate);
    files.AddTo(player);
    std::vector<double> loudness;
    for (int slot = 0; slot < 3; ++slot) {
        SlotLevel level;
        std::string error;
        ASSERT_TRUE(MeasureSlotLevel(player.Slots()[static_cast<std::size_t>(slot)].path, level, error))
            << error;
        // The player is told the measured levels and sets the gains from them. It has to know all
        // three before the checks below, as the quietest one sets the goal for the others.
        player.SetSlotLevel(slot, level);
        loudness.push_back(*level.integrated);
    }
    const double common = *std::min_element(loudness.begin(), loudness.end());
    EXPECT_NEAR(common, loudness[0], 1e-9) << "the untouched mix is the quietest of the three";
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        // Matching lowers the louder slots and raises none, so it cannot cause clipping by itself.
        EXPECT_LE(player.Slots()[static_cast<std::size_t>(slot)].gainDb, 0.0);
        // What the slot plays, measured on the player's output, is at the common level.
        ASSERT_TRUE(player.Select(slot));
        // Measures the slot from its start to its end. The length is read after the selection, as
        // the files differ in length.
        player.Seek(0);
        ASSERT_TRUE(player.Play());
        const std::int64_t length = player.Length();
        const std::vector<float> out = Pull(player, length, 4096);
        LoudnessMeter meter(2, kRate);
        meter.AddFrames(out.data(), length);
        EXPECT_NEAR(*meter.IntegratedLoudness(), common, 0.1);
    }
    player.SetGainMode(GainMode::kAsIs);
    for (const PlaySlot& slot : player.Slots()) EXPECT_EQ(slot.gainDb, 0.0);
}

TEST(Player, LoopsSeeksAndStopsAtTheEnd) {
    const ThreeFiles files;
    Player player(kRate);
    files.AddTo(player);
    player.SetGainMode(GainMode::kAsIs);
    ASSERT_TRUE(player.Play());
    // The end frame is not played: 1000 to 1700 is a loop of 700 frames, and 2100 frames are three
    // rounds. Output frame 700 is frame 1000 of the mix again.
    ASSERT_TRUE(player.SetLoop(1000, 1700));
    EXPECT_FALSE(player.SetLoop(500, 500)) << "an empty loop is refused";
    player.Seek(1000);
    // 700 is no multiple of 256, so the jump back falls inside a block and not on its edge.
    const std::vector<float> looped = Pull(player, 2100, 256);
    for (std::int64_t k = 0; k < 2100; ++k)
        ASSERT_EQ(looped[static_cast<std::size_t>(2 * k)],
                  files.mix[static_cast<std::size_t>(2 * (1000 + k % 700))])
            << "frame " << k;
    player.ClearLoop();

    // A seek past the end stops at the end: silence, and the next Play starts from the start.
    player.Seek(player.Length() + 5000);
    EXPECT_EQ(player.Position(), player.Length());
    // Playing ends when a block is asked for at the end of the file, not at the seek. The position
    // then goes back to 0.
    const std::vector<float> silent = Pull(player, 1000);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0; }));
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.Position(), 0);

    // The last frames of the file, then silence.
    player.Seek(player.Length() - 300);
    ASSERT_TRUE(player.Play());
    const std::vector<float> tail = Pull(player, 1000);
    // 300 frames are 600 samples, so the output starts 600 samples before the end, and index 599
    // is the last sample of the file.
    EXPECT_EQ(tail[0], files.mix[files.mix.size() - 600]);
    EXPECT_EQ(tail[599], files.mix.back());
    EXPECT_TRUE(std::all_of(tail.begin() + 600, tail.end(), [](float v) { return v == 0; }));
    EXPECT_FALSE(player.Playing());
}

TEST(Player, PlaysOtherRatesAndMonoAtTheOutputRate) {
    TempFolder folder;
    // A mono 48 kHz file of a 1 kHz tone, played at 44.1 kHz: the same length in time, the tone on both
    // channels at its pitch and level.
    std::vector<float> tone(48000 * 2);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] =
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(n) / 48000));
    ASSERT_TRUE(WriteAudio(folder.File("tone.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 1, tone));
    Player player(kRate);
    ASSERT_EQ(player.AddSlot(SlotKind::kMix, "Mix", folder.File("tone.flac")), 0);
    EXPECT_EQ(player.Length(), 0) << "no slot chosen yet";
    ASSERT_TRUE(player.Play());
    // Play has selected the slot, and the length counts in frames of the output: 96000 * 44100 /
    // 48000 = 88200.
    EXPECT_EQ(player.Length(), 2 * kRate);
    player.Seek(kRate / 2);
    const std::vector<float> out = Pull(player, kRate / 2);
    double power = 0, product = 0;
    int crossings = 0;
    for (std::size_t k = 0; k < out.size() / 2; ++k) {
        ASSERT_EQ(out[2 * k], out[2 * k + 1]);
        power += out[2 * k] * out[2 * k];
        // A sine changes its sign twice per period: 1000 Hz for half a second gives about 1000
        // changes.
        if (k > 0 && (out[2 * k - 2] < 0) != (out[2 * k] < 0)) ++crossings;
        // The tone where the seek put it: 0.5 s is a whole number of its periods.
        product += out[2 * k] * 0.5 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(k) / kRate);
    }
    // A sine of amplitude 0.5 has a mean square of 0.5 * 0.5 / 2 = 0.125, about -9 dB.
    EXPECT_NEAR(10 * std::log10(power / (kRate / 2.0)), 10 * std::log10(0.125), 0.05);
    EXPECT_NEAR(crossings, 1000, 2);
    // The product divided by both strengths is 1 for two equal tones and falls with the cosine of
    // a phase shift. The limit of 0.999 allows about 2.6 degrees, less than a third of a frame at
    // this pitch.
    EXPECT_GT(product / std::sqrt(power * 0.125 * kRate / 2), 0.999);
}

TEST(Player, SlotWhoseFileDisappearsGivesAClearErrorAndTheOthersPlayOn) {
    ThreeFiles files;
    Player player(kRate);
    files.AddTo(player);
    // A slot whose file is missing is still added and gets its number, so the numbers of the other
    // slots do not depend on it. The reason is kept in the slot.
    EXPECT_EQ(player.AddSlot(SlotKind::kReference, "Ref 2", files.folder.File("missing.wav")), 3);
    EXPECT_NE(player.Slots()[3].error.find("missing.wav"), std::string::npos);
    player.SetGainMode(GainMode::kAsIs);
    ASSERT_TRUE(player.Play());
    Pull(player, 1000);
    // The reference has not been selected yet, so its file is gone when the player first needs it
    // for playing.
    std::filesystem::remove(files.referencePath);
    EXPECT_FALSE(player.Select(2));
    EXPECT_NE(player.Error().find("Ref 1: cannot read " + files.referencePath), std::string::npos)
        << player.Error();
    EXPECT_EQ(player.Current(), 0);
    EXPECT_TRUE(player.Playing());
    const std::vector<float> on = Pull(player, 100);
    // The failed selection must not disturb the mix: 1000 frames were played, so it goes on at
    // sample 2000.
    for (std::size_t i = 0; i < on.size(); ++i) ASSERT_EQ(on[i], files.mix[2000 + i]);
    EXPECT_TRUE(player.Select(1)) << "the preview still plays";
}

TEST(Player, PreviewSlotWaitsForItsFile) {
    const ThreeFiles files;
    Player player(kRate);
    player.AddSlot(SlotKind::kMix, "Mix", files.mixPath);
    player.AddSlot(SlotKind::kPreview, "Preview", "");
    EXPECT_FALSE(player.Select(1));
    EXPECT_EQ(player.Error(), "Preview has no audio file yet");
    player.SetGainMode(GainMode::kAsIs);
    ASSERT_TRUE(player.Play());
    Pull(player, 700);
    player.SetSlotFile(1, files.previewPath);
    ASSERT_TRUE(player.Select(1));
    // Passes the crossfade, so that the ten frames after it are the preview alone. They start at
    // frame 700 + 1000 = 1700.
    Pull(player, 1000);
    const std::vector<float> out = Pull(player, 10);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], files.preview[2 * 1700 + i]);
}

TEST(PlayGains, MatchedAsIsAndServiceRules) {
    // Both services aim at -14 with a peak limit of -1. They differ in whether a quieter slot may
    // be raised.
    const PlayService down{"down only", -14, false, -1};
    const PlayService up{"up to the peak", -14, true, -1};
    const std::vector<SlotLevel> levels = {
        {-20.0, -6.0}, {-9.0, 0.5}, {-16.0, -2.0}, {std::nullopt, std::nullopt}};
    struct Case {
        GainMode mode;
        const PlayService* service;
        std::vector<double> gains;
    };
    // Matched takes the lowest loudness, -20, as the goal: -20 - (-9) = -11 and -20 - (-16) = -4.
    // The service that does not raise just lowers the second slot, -14 - (-9) = -5. With raising,
    // the first slot would need 6 dB, but its peak of -6 leaves 5 up to -1. The slot without
    // figures keeps a gain of 0.
    const Case cases[] = {
        {GainMode::kMatched, &down, {0, -11, -4, 0}},
        {GainMode::kAsIs, &down, {0, 0, 0, 0}},
        {GainMode::kService, &down, {0, -5, 0, 0}},
        // Raised to the target where the peak allows (-16 -> -14 with 1 dB of room), down as before.
        {GainMode::kService, &up, {5, -5, 1, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> gains = SlotGains(levels, c.mode, *c.service);
        ASSERT_EQ(gains.size(), c.gains.size());
        for (std::size_t i = 0; i < gains.size(); ++i) EXPECT_NEAR(gains[i], c.gains[i], 1e-12) << i;
    }
    // Without any measured loudness there is no common level to match to.
    EXPECT_FALSE(CommonLevel({{}, {}}));
}

}  // namespace
}  // namespace vorn
