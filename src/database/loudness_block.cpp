/*
 * Writes and reads the loudness figures as a marker line, ten figure lines and an end line. Writer
 * and reader both walk `kOrder`, so that table alone fixes which line belongs to which figure.
 * ReadLoudnessBlocks leaves finding the markers to ReadEndBlocks and passes on its figures and
 * damage text.
 */
#include "database/loudness_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/text_file.h"
#include "database/end_blocks.h"

namespace vorn {
namespace {

constexpr const char* kEnd = "END!";
constexpr const char* kNotMeasurable = "n/a";
constexpr size_t kLongestFigure = 16;

using FigureField = std::optional<double> StandardLoudness::*;
// The lines carry no names, so reordering entries would make existing files load into the wrong
// fields without an error.
constexpr std::array<FigureField, 10> kOrder = {
    &StandardLoudness::integrated,      &StandardLoudness::range,      &StandardLoudness::maxMomentary,
    &StandardLoudness::maxShortTerm,    &StandardLoudness::samplePeak, &StandardLoudness::samplePeakLeft,
    &StandardLoudness::samplePeakRight, &StandardLoudness::truePeak,   &StandardLoudness::truePeakLeft,
    &StandardLoudness::truePeakRight};

// A figure line: "n/a", or a plain decimal number (sign, digits, point) within -300 .. 100.
bool ParseFigure(const std::string& line, std::optional<double>& value) {
    if (line == kNotMeasurable) {
        value.reset();
        return true;
    }
    if (line.empty() || line.size() > kLongestFigure) return false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Checked before strtod, which would also take forms such as "1e5", "inf" or leading
        // blanks.
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0))) return false;
    }
    char* end = nullptr;
    const double number = std::strtod(line.c_str(), &end);
    // The end test catches what the character test lets through: "1.2.3" stops at the second
    // point, and a lone "-" converts nothing.
    if (end != line.c_str() + line.size() || !std::isfinite(number) || number < -300 || number > 100)
        return false;
    value = number;
    return true;
}

}  // namespace

void WriteLoudnessBlock(TextFileWriter& out, const StandardLoudness& figures, const char* marker) {
    if (!figures.measured) return;
    out.WriteText(marker);
    for (FigureField field : kOrder) out.WriteText(LoudnessText(figures.*field));
    out.WriteText(kEnd);
}

// The figures and the end line of one block whose marker was read; "" or why not.
std::string ReadLoudnessFigures(FieldReader& in, StandardLoudness& figures) {
    int line = 0;
    for (FigureField field : kOrder) {
        ++line;
        // `line` already counts the figure about to be read, so a file that stops before the
        // fourth reports 3 figures.
        if (in.AtEnd() || in.TooLong())
            return "the loudness block ends after " + std::to_string(line - 1) + " figures";
        if (!ParseFigure(in.ReadLine(), figures.*field))
            return "figure " + std::to_string(line) + " of the loudness block is not a loudness figure";
    }
    if (in.ReadLine() != kEnd) return "the loudness block does not end with " + std::string(kEnd);
    // Set only once the end line has matched; after a failure `figures` may hold some values
    // already read.
    figures.measured = true;
    return "";
}

std::map<std::string, StandardLoudness> ReadLoudnessBlocks(FieldReader& in,
                                                           const std::vector<std::string>& markers,
                                                           std::string& damage) {
    EndBlocks blocks = ReadEndBlocks(in, markers, {});
    damage = blocks.damage;
    // A member of a local object is not moved implicitly on return, so std::move spares copying
    // the map.
    return std::move(blocks.loudness);
}

}  // namespace vorn
