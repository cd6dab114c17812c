/*
 * Stores a tonal profile as text lines and reads it back with strict checks. The block holds a
 * marker, the number of bands, the length in seconds, one line per band, an optional dynamics
 * section and an end line. ReadProfileFigures starts after the marker and expects that same order,
 * so a change to the writer needs the matching change in the reader. Each failure is returned as a
 * sentence, and an empty string means success.
 */
#include "database/profile_block.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/number_text.h"
#include "core/text_file.h"
#include "database/blank_numbers.h"

namespace vorn {
namespace {

constexpr const char* kEnd = "END!";
constexpr const char* kDynamics = "DYNAMICS";
constexpr int kMostBands = 2000;
constexpr double kLimitDb = 200;
constexpr double kHighestHz = 100000;

std::optional<double> WholeCount(const std::string& text) {
    // Only digits pass, so a sign, a point or a blank refuses the text before it is converted.
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return StrictNumber(text);
}

// Five numbers at single blanks, the levels within the limit.
bool ParseBand(const std::string& line, std::array<double, 5>& figures) {
    if (!ReadNumbersAtBlanks(line, figures)) return false;
    // Starts at 1 because a band line opens with its frequency, which may exceed the level limit.
    // ReadDynamics, whose first figure is a level too, checks that one itself.
    for (size_t i = 1; i < figures.size(); ++i)
        if (std::fabs(figures[i]) > kLimitDb) return false;
    return true;
}

void WriteDynamics(TextFileWriter& out, const BandDynamics& dynamics) {
    out.WriteText(kDynamics);
    for (const auto* channel : {&dynamics.mid, &dynamics.side})
        for (const BandLevels& b : *channel)
            out.WriteText(FixedText(b.p10, 3) + ' ' + FixedText(b.p50, 3) + ' ' + FixedText(b.p90, 3) + ' ' +
                          FixedText(b.p95, 3) + ' ' + FixedText(b.peakToRmsDb, 3));
}

// The eight lines after "DYNAMICS": Mid's four bands, then Side's, each the 10th, 50th, 90th and 95th
// percentile and the peak-to-RMS ratio, dB.
std::string ReadDynamics(FieldReader& in, BandDynamics& dynamics) {
    for (auto* channel : {&dynamics.mid, &dynamics.side})
        for (BandLevels& b : *channel) {
            std::array<double, 5> figures{};
            if (in.AtEnd() || in.TooLong() || !ParseBand(in.ReadLine(), figures) ||
                std::fabs(figures[0]) > kLimitDb)
                return "the band dynamics of the profile block are not five levels a band";
            b = {figures[0], figures[1], figures[2], figures[3], figures[4]};
        }
    // Reached only when all eight lines were accepted, so a partly read section is not flagged as
    // measured.
    dynamics.measured = true;
    return "";
}

}  // namespace

// Every channel in `powerDb` needs at least as many entries as `freqHz`, since one index serves
// them all. The limits are enforced on reading only: more than 2000 bands or frequencies that do
// not rise are written here but refused there.
void WriteProfileBlock(TextFileWriter& out, const TonalProfile& profile, const char* marker) {
    if (!profile.Measured()) return;
    out.WriteText(marker);
    out.WriteText(std::to_string(profile.freqHz.size()));
    out.WriteText(FixedText(profile.seconds, 3));
    for (size_t k = 0; k < profile.freqHz.size(); ++k) {
        std::string line = FixedText(profile.freqHz[k], 4);
        for (const std::vector<double>& channel : profile.powerDb) line += ' ' + FixedText(channel[k], 4);
        out.WriteText(line);
    }
    if (profile.dynamics.measured) WriteDynamics(out, profile.dynamics);
    out.WriteText(kEnd);
}

std::string ReadProfileFigures(FieldReader& in, TonalProfile& profile) {
    // Emptied first and filled only after the end line matches, so a caller never sees half a
    // profile after an error.
    profile = {};
    const std::optional<double> bands = WholeCount(in.AtEnd() ? std::string() : in.ReadLine());
    if (!bands || *bands < 1 || *bands > kMostBands)
        return "the profile block does not begin with its number of bands";
    const std::optional<double> seconds = in.AtEnd() ? std::nullopt : StrictNumber(in.ReadLine());
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused as well.
    if (!seconds || !(*seconds >= 0) || *seconds > 1e9)
        return "the profile block does not give its length in seconds";
    TonalProfile read;
    read.seconds = *seconds;
    for (int band = 1; band <= static_cast<int>(*bands); ++band) {
        if (in.AtEnd() || in.TooLong())
            return "the profile block ends after " + std::to_string(band - 1) + " bands";
        std::array<double, 5> figures{};
        const double previous = read.freqHz.empty() ? 0 : read.freqHz.back();
        // Frequencies must rise strictly: after 20 and 25, another 25 is refused as band 3. The
        // first band is compared with 0, so the lower bound of 1 decides there.
        if (!ParseBand(in.ReadLine(), figures) || figures[0] <= previous || figures[0] < 1 ||
            figures[0] > kHighestHz)
            return "band " + std::to_string(band) +
                   " of the profile block is not a frequency and four levels";
        read.freqHz.push_back(figures[0]);
        for (size_t c = 0; c < 4; ++c) read.powerDb[c].push_back(figures[c + 1]);
    }
    // The line after the last band is either the dynamics heading or already the end line, so it
    // is kept and tested for both.
    std::string line = in.AtEnd() ? std::string() : in.ReadLine();
    if (line == kDynamics) {
        if (std::string why = ReadDynamics(in, read.dynamics); !why.empty()) return why;
        line = in.AtEnd() ? std::string() : in.ReadLine();
    }
    if (line != kEnd) return "the profile block does not end with " + std::string(kEnd);
    profile = std::move(read);
    return "";
}

}  // namespace vorn
