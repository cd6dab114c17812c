// The field reader and the number readings under arbitrary bytes. Beyond the sanitizers it checks the
// reader's contract: every read consumes at least one byte until the end, a read at the end reports it,
// a strict number agrees with the leading-number reading, and a short number text reads back to itself.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/number_text.h"
#include "core/text_file.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckNumberReadings(const std::string& field) {
    const double value = vorn::Val(field);
    const std::optional<double> strict = vorn::StrictNumber(field);
    if (strict) Check(*strict == value);
    vorn::RoundHalfEven(value);
    vorn::FloorToWhole(value);
    for (const char* pattern : {"##.00", "00.##", "##00", "00000"}) vorn::PatternText(value, pattern);
    const std::string shortText = vorn::ShortNumberText(value);
    Check(vorn::ShortNumberText(vorn::Val(shortText)) == shortText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the order of field, number and line reads; the rest is the file.
    const unsigned pattern = data[0];
    vorn::FieldReader reader(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::size_t reads = 0;
    while (!reader.AtEnd()) {
        Check(++reads <= size);
        switch ((pattern >> ((reads % 4) * 2)) & 3u) {
            case 0:
                reader.ReadLine();
                break;
            case 1:
                reader.ReadNumber();
                break;
            default:
                CheckNumberReadings(reader.ReadField());
                break;
        }
        Check(!reader.PastEnd());
    }
    Check(reader.ReadField().empty());
    Check(reader.PastEnd());
    return 0;
}
