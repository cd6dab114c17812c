/*
 * Writes and reads the lowest and highest level of each analysis row as plain text lines. The
 * count of files doubles as the sign that the spread is known: the writer does nothing without it,
 * and the reader sets it last, once the end line has matched.
 */
#include "database/spread_block.h"

#include <cmath>

#include "core/number_text.h"
#include "core/text_file.h"
#include "database/blank_numbers.h"

namespace vorn {
namespace {

constexpr const char* kEnd = "END!";
constexpr int kMostFiles = 1000000;
constexpr double kLimitDb = 1000;

// Splits a row line at single blanks into exactly four numbers within the limit.
bool ParseRow(const std::string& line, std::array<double, 4>& figures) {
    if (!ReadNumbersAtBlanks(line, figures)) return false;
    for (double figure : figures)
        if (std::fabs(figure) > kLimitDb) return false;
    return figures[0] <= figures[1] && figures[2] <= figures[3];
}

}  // namespace

void WriteSpreadBlock(TextFileWriter& out, const SpectrumSpread& spread, const char* marker) {
    if (spread.files <= 0) return;
    out.WriteText(marker);
    out.WriteText(PlainText(spread.files));
    for (size_t row = 1; row <= 1000; ++row)
        out.WriteText(PlainText(spread.lowest[row][0]) + ' ' + PlainText(spread.highest[row][0]) + ' ' +
                      PlainText(spread.lowest[row][1]) + ' ' + PlainText(spread.highest[row][1]));
    out.WriteText(kEnd);
}

std::string ReadSpreadFigures(FieldReader& in, SpectrumSpread& spread) {
    const std::string count = in.AtEnd() ? std::string() : in.ReadLine();
    const std::optional<double> files = StrictNumber(count);
    // The digits-only test also turns away other spellings of whole numbers, such as 1e3 or 5.0.
    if (!files || *files < 1 || *files > kMostFiles || *files != std::floor(*files) ||
        count.find_first_not_of("0123456789") != std::string::npos)
        return "the spread block does not begin with its number of files";
    for (size_t row = 1; row <= 1000; ++row) {
        if (in.AtEnd() || in.TooLong())
            return "the spread block ends after " + std::to_string(row - 1) + " rows";
        std::array<double, 4> figures{};
        if (!ParseRow(in.ReadLine(), figures))
            return "row " + std::to_string(row) + " of the spread block is not four figures, lowest first";
        // A line pairs its figures by channel, the arrays by extreme: "-60 -40 -62 -41" gives
        // lowest {-60, -62} and highest {-40, -41}.
        spread.lowest[row] = {figures[0], figures[2]};
        spread.highest[row] = {figures[1], figures[3]};
    }
    if (in.ReadLine() != kEnd) return "the spread block does not end with " + std::string(kEnd);
    // A block that breaks off leaves this count as it came in, although rows read before the break
    // are already overwritten.
    spread.files = static_cast<int>(*files);
    return "";
}

}  // namespace vorn
