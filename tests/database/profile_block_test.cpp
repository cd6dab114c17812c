/*
 * Checks that a tonal profile survives as a text block behind the end line of an analyzer file, in
 * a full data file and through averaging. Synthetic profiles are turned into block text, appended
 * to a comparison file and read into a workspace, whose profile buffer is then compared with the
 * figures that went in. Damaged blocks must cost the profile but not the rest of the load, with
 * one error raised. The later tests follow the profile into the Match EQ, which needs one on both
 * sides, and into the band dynamics stored inside the block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "database/analyzer_file.h"
#include "database/end_blocks.h"
#include "database/profile_block.h"
#include "eq/match_eq_choice.h"
#include "exports/full_data_file.h"
#include "support/reference_sets.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// A profile on the measured bands with a different slope per channel and `offset` dB added.
TonalProfile SlopedProfile(double offset) {
    TonalProfile p;
    p.freqHz = ProfileBandCentres();
    // The channels fall by 1, 2, 3 and 4 dB an octave around 1000 Hz, so swapped channels or bands
    // show up. With offset 0 a band at 1000 Hz would hold -50 in all four, one at 2000 Hz -51,
    // -52, -53 and -54.
    for (double f : p.freqHz)
        for (size_t c = 0; c < 4; ++c)
            p.powerDb[c].push_back(offset - 50 - (1.0 + static_cast<double>(c)) * std::log2(f / 1000));
    p.seconds = 12.5;
    return p;
}

std::string BlockText(const TonalProfile& profile, const char* marker = kProfileMarker) {
    TextFileWriter out;
    WriteProfileBlock(out, profile, marker);
    return out.Content();
}

// An analyzer file of a flat spectrum with `tail` after its end line.
std::string FileWithTail(const TempFolder& folder, const std::string& name, const std::string& tail) {
    const std::string path = WriteComparisonFile(folder.File(name), FlatAt(-30));
    // The comparison file must be on disk before this line, which reads it back and writes it
    // again under the same name with the tail added.
    return folder.Write(name, folder.Read(name) + tail);
}

// Returns void because the ASSERT macros need it. A fatal failure leaves this helper only, and the
// calling test goes on.
void ExpectSameProfile(const TonalProfile& a, const TonalProfile& b) {
    // The size check comes first because the loop indexes both profiles by the length of the
    // first.
    ASSERT_EQ(a.freqHz.size(), b.freqHz.size());
    for (size_t k = 0; k < a.freqHz.size(); ++k) {
        ASSERT_NEAR(a.freqHz[k], b.freqHz[k], 1e-4);
        // The tolerance leaves room for the rounding of figures written as text.
        for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(a.powerDb[c][k], b.powerDb[c][k], 1e-4) << k;
    }
    EXPECT_NEAR(a.seconds, b.seconds, 1e-3);
}

TEST(ProfileBlock, AnalyzerFilesKeepTheProfileAfterTheirEndLine) {
    TempFolder folder;
    const TonalProfile profile = SlopedProfile(0);
    const std::string path = FileWithTail(folder, "mix.vrn", BlockText(profile));
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    ExpectSameProfile(ws.profile.buffer, profile);
    // Saved again, the block comes back as it was, after the loudness and spread blocks.
    ASSERT_TRUE(SaveAnalyzerFile(ws, host, folder.File("again.vrn")));
    const std::string again = folder.Read("again.vrn");
    // The search text begins with the END! line before the marker, so the block has to follow an
    // end line directly. The band count comes next, then the length with three decimals: 12.5 is
    // written as 12.500.
    EXPECT_NE(
        again.find("\r\nEND!\r\nPROFILE!\r\n" + std::to_string(profile.freqHz.size()) + "\r\n12.500\r\n"),
        std::string::npos);
    Workspace back;
    ASSERT_TRUE(ReadAnalyzerFile(back, host, folder.File("again.vrn"), AnalyzerReadMode::kFull));
    ExpectSameProfile(back.profile.buffer, profile);
    // A file without the block reads as before, also after a file that had one.
    const std::string old = WriteComparisonFile(folder.File("old.vrn"), FlatAt(-30));
    // The same workspace still holds the profile of the file before, so this read has to empty the
    // buffer, not just leave it alone.
    ASSERT_TRUE(ReadAnalyzerFile(back, host, old, AnalyzerReadMode::kFull));
    EXPECT_FALSE(back.profile.buffer.Measured());
    EXPECT_TRUE(back.run.errorsRaised.empty());
}

TEST(ProfileBlock, ADamagedBlockLoadsTheRestAndSaysWhy) {
    TempFolder folder;
    const std::string good = BlockText(SlopedProfile(0));
    // A valid block put before each damaged tail. Its -14.00 shows later that what was read before
    // the damage is kept.
    const std::string loudness =
        "LOUDNESS!\r\n-14.00\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nn/a\r\nEND!\r\n";
    // One valid band line: a frequency and four levels. Used twice it gives 100 Hz after 100 Hz,
    // so equal frequencies count as not ascending.
    std::string band = "100.0000 -1 -2 -3 -4\r\n";
    // Each tail breaks one rule of the block. In the last case both blocks are good by themselves,
    // but a second one is damage, and the first is then dropped too.
    const struct {
        const char* name;
        std::string tail;
    } cases[] = {
        {"cut in the bands", good.substr(0, good.size() / 2)},
        {"no count", "PROFILE!\r\nmany\r\n1\r\n" + band + "END!\r\n"},
        {"count zero", "PROFILE!\r\n0\r\n1\r\nEND!\r\n"},
        {"no length", "PROFILE!\r\n1\r\n-5\r\n" + band + "END!\r\n"},
        {"four figures", "PROFILE!\r\n1\r\n1\r\n100 -1 -2 -3\r\nEND!\r\n"},
        {"not a number", "PROFILE!\r\n1\r\n1\r\n100 -1 x -3 -4\r\nEND!\r\n"},
        {"a level beyond 200 dB", "PROFILE!\r\n1\r\n1\r\n100 -1 -2 -3 -900\r\nEND!\r\n"},
        {"frequencies not ascending", "PROFILE!\r\n2\r\n1\r\n" + band + band + "END!\r\n"},
        {"no end", "PROFILE!\r\n1\r\n1\r\n" + band + "MORE\r\n"},
        {"twice", good + good},
    };
    FakeHost host;
    for (const auto& c : cases) {
        const std::string path = FileWithTail(folder, "damaged.vrn", loudness + c.tail);
        Workspace ws;
        EXPECT_TRUE(ReadAnalyzerFile(ws, host, path, AnalyzerReadMode::kFull))
            << c.name << ": the load stands";
        EXPECT_FALSE(ws.profile.buffer.Measured()) << c.name;
        ASSERT_EQ(ws.run.errorsRaised.size(), 1u) << c.name;
        // rfind with position 0 finds a match at the very start only, so this tests that the
        // message begins with the path and the fixed words. The reason after the colon is left
        // open.
        EXPECT_EQ(ws.run.errorsRaised[0].rfind(
                      path + "  Tonal profile not read (re-import for the measured match): ", 0),
                  0u)
            << c.name << ": " << ws.run.errorsRaised[0];
        // The loudness block before the damage stands; so do the tables.
        EXPECT_EQ(ws.loudness.buffer.integrated, -14.0) << c.name;
        EXPECT_EQ(ws.spectrum.Text(1000, kLeft, kBuffer), "-30") << c.name;
    }
}

// The average of files with profiles carries the weighted power mean of them; one member without a
// profile leaves the average without one.
TEST(ProfileBlock, AnAverageCarriesThePowerMeanOfItsMembers) {
    TempFolder folder;
    const TonalProfile a = SlopedProfile(0), b = SlopedProfile(-10);
    const std::string pa = FileWithTail(folder, "@a.vrn", BlockText(a));
    const std::string pb = FileWithTail(folder, "@b.vrn", BlockText(b));
    const std::string plain = WriteComparisonFile(folder.File("@c.vrn"), FlatAt(-30));
    {
        Workspace ws;
        FakeHost host;
        // The weights go with the paths by position: the first file counts once, the second three
        // times.
        AverageInto(ws, host, AverageKind::kReference, {pa, pb}, folder.File("@set.vrn"), {1, 3});
        ASSERT_TRUE(ws.run.errorsRaised.empty());
    }
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadAnalyzerFile(ws, host, folder.File("@set.vrn"), AnalyzerReadMode::kFull));
    const TonalProfile& mean = ws.profile.buffer;
    ASSERT_TRUE(mean.Measured());
    for (size_t k = 0; k < mean.freqHz.size(); k += 17)
        for (size_t c = 0; c < 4; ++c) {
            // The second profile lies 10 dB below the first in each band, so the mean power is (1
            // + 3 * 0.1) / 4 = 0.325 of the first, or 4.88 dB below it. Averaging the decibels
            // would give 7.5 dB below.
            const double power =
                (std::pow(10.0, a.powerDb[c][k] / 10) + 3 * std::pow(10.0, b.powerDb[c][k] / 10)) / 4;
            ASSERT_NEAR(mean.powerDb[c][k], 10 * std::log10(power), 1e-4) << k;
        }
    // The lengths add up without the weights: 12.5 + 12.5 = 25 seconds.
    EXPECT_NEAR(mean.seconds, 25, 1e-9);
    Workspace partial;
    AverageInto(partial, host, AverageKind::kReference, {pa, plain}, folder.File("@part.vrn"));
    Workspace read;
    ASSERT_TRUE(ReadAnalyzerFile(read, host, folder.File("@part.vrn"), AnalyzerReadMode::kFull));
    EXPECT_FALSE(read.profile.buffer.Measured());
}

// The Match EQ applies only with both profiles; without them the EQ Final stands in and says so, and a
// full data file keeps both profiles.
TEST(ProfileBlock, TheMatchNeedsBothProfilesAndFullDataKeepsThem) {
    TempFolder folder;
    const std::string withProfile = FileWithTail(folder, "mix.vrn", BlockText(SlopedProfile(0)));
    const std::string reference = FileWithTail(folder, "@ref.vrn", BlockText(SlopedProfile(-3)));
    const std::string old = WriteComparisonFile(folder.File("@old.vrn"), FlatAt(-30));
    LoadedPair both(withProfile, reference);
    EXPECT_TRUE(MatchEqAtAmount(both.ws));
    EXPECT_EQ(MatchFallbackNote(both.ws), "");
    LoadedPair fallback(withProfile, old);
    // One missing profile is enough to rule the match out, although the source has its own.
    EXPECT_FALSE(MatchEqAtAmount(fallback.ws));
    EXPECT_EQ(
        MatchFallbackNote(fallback.ws),
        "The EQ Final is used: the reference carries no tonal profile (re-import for the measured match).");
    const std::optional<AdviceEq> advice = AdviceEqCurves(fallback.ws);
    const std::optional<EqCurve> final = EqFinalAtAmount(fallback.ws);
    ASSERT_TRUE(advice && final);
    EXPECT_FALSE(advice->match);
    // The advice has to hand out the same curve as EQ Final, not merely one marked as no match.
    EXPECT_EQ(advice->curve.left, final->left);
    const std::string content = FullDataFileContent(both.ws, both.host);
    // Both profiles go into one file, so each block carries its own marker in place of the one
    // used in analyzer files.
    EXPECT_NE(content.find("\r\nSOURCE PROFILE!\r\n"), std::string::npos);
    EXPECT_NE(content.find("\r\nREFERENCE PROFILE!\r\n"), std::string::npos);
    const std::string path = folder.Write("k.vfd", content);
    Workspace ws;
    FakeHost host;
    ASSERT_TRUE(ReadFullDataFields(ws, host, path));
    EXPECT_TRUE(ws.run.errorsRaised.empty());
    // Reading fills the source and reference profiles directly. The comparison is with the pair
    // that was saved.
    ExpectSameProfile(ws.profile.source, both.ws.profile.source);
    ExpectSameProfile(ws.profile.reference, both.ws.profile.reference);
}

// The band dynamics ride in the profile block: written when measured, read back to the thousandth of a
// dB, a damaged line of them makes the block damaged; a power mean carries their weighted mean when every
// member has them.
TEST(ProfileBlock, BandDynamicsRoundTripAndAverage) {
    TonalProfile profile = SlopedProfile(0);
    profile.dynamics.measured = true;
    for (size_t b = 0; b < 4; ++b) {
        const double d = static_cast<double>(b);
        // Each band lies d dB below the one before, while the last figure rises by d, so a mix-up
        // of bands or columns changes a value. The figures have at most three decimals and so
        // survive the text unchanged.
        profile.dynamics.mid[b] = {-40 - d, -30 - d, -20 - d, -18.125 - d, 9.5 + d};
        profile.dynamics.side[b] = {-60 - d, -50 - d, -45 - d, -44 - d, 12 + d};
    }
    const std::string text = BlockText(profile);
    EXPECT_NE(text.find("\r\nDYNAMICS\r\n-40.000 -30.000 -20.000 -18.125 9.500\r\n"), std::string::npos);
    FieldReader in(text);
    // ReadProfileFigures starts behind the marker, so the marker line has to be taken first.
    ASSERT_EQ(in.ReadLine(), kProfileMarker);
    TonalProfile back;
    // An empty string means success; otherwise the return value is the reason.
    ASSERT_EQ(ReadProfileFigures(in, back), "");
    ASSERT_TRUE(back.dynamics.measured);
    // Band 3 was given -18.125 - 3 = -21.125, a value that binary holds exactly, hence the
    // comparison without tolerance.
    EXPECT_EQ(back.dynamics.mid[3].p95, -21.125);
    EXPECT_EQ(back.dynamics.side[2].peakToRmsDb, 14);

    std::string damaged = text;
    // Seven characters replace seven, so one figure becomes unreadable and the layout of the text
    // stays as it was.
    damaged.replace(damaged.find("-40.000 -30.000"), 7, "-40.0x0");
    FieldReader damagedIn(damaged);
    damagedIn.ReadLine();
    EXPECT_EQ(ReadProfileFigures(damagedIn, back),
              "the band dynamics of the profile block are not five levels a band");
    // This profile still held the good figures of the first read, so a failed read must clear
    // them.
    EXPECT_FALSE(back.Measured());

    TonalProfile other = SlopedProfile(3);
    other.dynamics = profile.dynamics;
    // Raises one figure in the Mid bands and leaves Side alone, so the mean should move in one
    // place and stand still in the other.
    for (BandLevels& b : other.dynamics.mid) b.p10 += 8;
    ProfilePowerMean mean;
    mean.Add(profile, 1);
    mean.Add(other, 3);
    const TonalProfile averaged = mean.Mean();
    ASSERT_TRUE(averaged.dynamics.measured);
    // The dynamics are averaged in decibels: (-40 + 3 * -32) / 4 = -34. A mean of powers would
    // give about -33.0.
    EXPECT_NEAR(averaged.dynamics.mid[0].p10, -40 + 6, 1e-12);
    EXPECT_NEAR(averaged.dynamics.side[1].p95, -45, 1e-12);
    other.dynamics = {};
    ProfilePowerMean partial;
    partial.Add(profile, 1);
    partial.Add(other, 1);
    // A member without dynamics costs the mean its dynamics but not its profile.
    EXPECT_TRUE(partial.Mean().Measured());
    EXPECT_FALSE(partial.Mean().dynamics.measured);
}

}  // namespace
}  // namespace vorn
