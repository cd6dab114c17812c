#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace vorn {
namespace {

// A decimal number as sign, whole digits and fraction digits ("" whole part means 0).
struct DecimalText {
    bool negative = false;
    std::string whole;     // no leading zeros; empty for 0
    std::string fraction;  // exactly the requested number of digits
    bool IsZero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

constexpr double kPowersOfTen[] = {1, 10, 100};

// The whole number nearest to |value| * 10^decimals, when the 15-digit decimal form cannot round
// differently: below 1e6 that form lies within 5e-8 of the value at a scale of up to 100, so away from a
// half (by more than 1e-6) the nearest whole number of the scaled double is the result. Otherwise none.
std::optional<std::int64_t> QuickScaledWhole(double value, int decimals) {
    if (decimals < 0 || decimals > 2) return std::nullopt;
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e6)) return std::nullopt;
    const double scaled = magnitude * kPowersOfTen[decimals];
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    if (std::fabs(fraction - 0.5) <= 1e-6) return std::nullopt;
    return static_cast<std::int64_t>(fraction < 0.5 ? below : below + 1);
}

std::string DigitsOf(std::int64_t whole) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, whole).ptr;
    return std::string(buffer, end);
}

// The decimal form of the whole number `scaled` / 10^decimals.
DecimalText ScaledDecimal(bool negative, std::int64_t scaled, int decimals) {
    DecimalText out;
    std::int64_t divisor = 1;
    for (int i = 0; i < decimals; ++i) divisor *= 10;
    const std::int64_t whole = scaled / divisor;
    if (whole > 0) out.whole = DigitsOf(whole);
    out.fraction = DigitsOf(scaled % divisor + divisor).substr(1);  // with its leading zeros
    out.negative = negative && scaled != 0;
    return out;
}

// "-" when negative, the whole part without leading zeros (nothing for 0), "." and two digits: the
// "##.00" text of a value whose hundredths are `scaled`, written straight into one buffer.
std::string HundredthsText(bool negative, std::int64_t scaled) {
    char buffer[32];
    char* end = buffer;
    if (negative) *end++ = '-';
    if (scaled >= 100) end = std::to_chars(end, buffer + sizeof buffer, scaled / 100).ptr;
    const auto hundredths = static_cast<int>(scaled % 100);
    *end++ = '.';
    *end++ = static_cast<char>('0' + hundredths / 10);
    *end++ = static_cast<char>('0' + hundredths % 10);
    return std::string(buffer, end);
}

// The value's 15-significant-digit decimal form rounded to `decimals` places, halves away from zero.
DecimalText RoundDecimal(double value, int decimals) {
    if (const std::optional<std::int64_t> scaled = QuickScaledWhole(value, decimals))
        return ScaledDecimal(value < 0, *scaled, decimals);
    DecimalText out;
    out.fraction.assign(static_cast<size_t>(decimals), '0');
    if (value == 0.0 || !std::isfinite(value)) return out;
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string text(buffer, written.ptr);
    out.negative = text[0] == '-';
    if (out.negative) text.erase(0, 1);
    const size_t ePos = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);  // 15 digits
    int exponent = std::atoi(text.c_str() + ePos + 1);
    // digits[i] has weight 10^(exponent - i). Keep the digits whose weight is >= 10^-decimals.
    int keep = exponent + 1 + decimals;
    if (keep < 0) {
        out.negative = false;
        return out;
    }
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Place the digits: whole part has exponent + 1 digits.
    const int wholeCount = exponent + 1;
    std::string all;
    if (wholeCount <= 0) {
        all = std::string(static_cast<size_t>(-wholeCount), '0') + digits;
        out.whole.clear();
        all.resize(static_cast<size_t>(decimals), '0');
        out.fraction = all;
    } else {
        if (static_cast<int>(digits.size()) < wholeCount + decimals)
            digits.resize(static_cast<size_t>(wholeCount + decimals), '0');
        out.whole = digits.substr(0, static_cast<size_t>(wholeCount));
        out.fraction = digits.substr(static_cast<size_t>(wholeCount), static_cast<size_t>(decimals));
        const size_t firstNonZero = out.whole.find_first_not_of('0');
        out.whole = firstNonZero == std::string::npos ? std::string() : out.whole.substr(firstNonZero);
    }
    if (out.IsZero()) out.negative = false;
    return out;
}

double ToDouble(const DecimalText& d) {
    std::string text = (d.negative ? "-" : "") + (d.whole.empty() ? std::string("0") : d.whole);
    if (!d.fraction.empty()) text += "." + d.fraction;
    return std::strtod(text.c_str(), nullptr);
}

std::string PadLeft(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Collects the leading number of `text` (blanks skipped) into `out`; returns the index after it, or
// npos where there is no number. `requireDigits` mirrors strtod's need for at least one digit.
size_t ScanNumber(std::string_view text, size_t pos, std::string& out) {
    auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
    };
    skipBlanks();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) out += text[pos++];
    size_t digitCount = 0;
    auto takeDigits = [&] {
        for (;;) {
            skipBlanks();
            if (pos < text.size() && IsDigit(text[pos])) {
                out += text[pos++];
                ++digitCount;
            } else {
                return;
            }
        }
    };
    takeDigits();
    skipBlanks();
    if (pos < text.size() && text[pos] == '.') {
        out += text[pos++];
        takeDigits();
    }
    if (digitCount == 0) return std::string_view::npos;
    size_t beforeExponent = pos;
    std::string exponentText;
    skipBlanks();
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' || text[pos] == 'D')) {
        ++pos;
        skipBlanks();
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) exponentText += text[pos++];
        bool any = false;
        for (;;) {
            skipBlanks();
            if (pos < text.size() && IsDigit(text[pos])) {
                exponentText += text[pos++];
                any = true;
            } else {
                break;
            }
        }
        if (any) {
            out += 'e';
            out += exponentText;
        } else {
            pos = beforeExponent;
        }
    }
    return pos;
}

// The plain decimal texts the tables hold ("-12.35", " 440", ".50"): an optional blank, an optional minus,
// at most 15 digits with at most one point, nothing else. Their value is the whole number of the digits
// divided by a power of ten, both exact, so the one rounding of that division is strtod's. Otherwise none.
std::optional<double> QuickPlainDecimal(std::string_view text) {
    size_t pos = !text.empty() && text[0] == ' ' ? 1 : 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative) ++pos;
    std::int64_t digits = 0;
    int count = 0, decimals = -1;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            if (++count > 15) return std::nullopt;  // before the whole number could overflow
            digits = digits * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0) return std::nullopt;
    static constexpr double kDivisors[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = static_cast<double>(digits) / kDivisors[std::max(decimals, 0)];
    return (negative ? -magnitude : magnitude) + 0.0;
}

double ParseCollected(const std::string& collected) {
    const double v = std::strtod(collected.c_str(), nullptr);
    if (!std::isfinite(v)) return 0.0;
    return v + 0.0;  // -0 becomes +0
}

}  // namespace

std::string SignedPlainText(double value) {
    if (value == 0.0) return " 0";
    char buffer[64];
    char* end;
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        // A whole number of at most 15 digits: %.15G writes its digits.
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
    } else if (std::isfinite(value)) {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
        for (char* c = buffer; c != end; ++c)
            if (*c == 'e') *c = 'E';
    } else {
        end = buffer + std::snprintf(buffer, sizeof buffer, "%.15G", value);
    }
    std::string text(buffer, end);
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    if (text[0] != '-') text.insert(0, 1, ' ');
    return text;
}

std::string PlainText(double value) {
    std::string text = SignedPlainText(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

double RoundToDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (const std::optional<std::int64_t> scaled = QuickScaledWhole(value, decimals)) {
        // The nearest double to the decimal, as reading its text would give.
        const double magnitude = static_cast<double>(*scaled) / kPowersOfTen[decimals];
        return (value < 0 ? -magnitude : magnitude) + 0.0;
    }
    return ToDouble(RoundDecimal(value, decimals)) + 0.0;
}

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
    const double rounded = RoundToDecimals(value, decimals);
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "0";
    std::string text(buffer, result.ptr);
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return text;
}

std::string ShortNumberText(double value) {
    if (!std::isfinite(value)) return SignedPlainText(value);
    if (const std::optional<std::int64_t> scaled = QuickScaledWhole(value, 2)) {
        // At most eight digits, which %.15G writes as they are, without trailing zeros.
        if (*scaled == 0) return " 0";
        DecimalText d = ScaledDecimal(value < 0, *scaled, 2);
        while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
        std::string text(1, d.negative ? '-' : ' ');
        text += d.whole;
        if (!d.fraction.empty()) text += "." + d.fraction;
        return text;
    }
    return SignedPlainText(RoundToDecimals(value, 2));
}

std::string PatternText(double value, std::string_view pattern) {
    if (pattern == "##.00") {
        if (const std::optional<std::int64_t> scaled = QuickScaledWhole(value, 2))
            return HundredthsText(value < 0 && *scaled != 0, *scaled);
        const DecimalText d = RoundDecimal(value, 2);
        return (d.negative ? "-" : "") + d.whole + "." + d.fraction;
    }
    if (pattern == "00.##") {
        DecimalText d = RoundDecimal(value, 2);
        while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
        std::string text = (d.negative ? "-" : "") + PadLeft(d.whole, 2);
        if (!d.fraction.empty()) text += "." + d.fraction;
        return text;
    }
    if (pattern == "##00" || pattern == "00000") {
        const DecimalText d = RoundDecimal(value, 0);
        return (d.negative ? "-" : "") + PadLeft(d.whole, pattern == "##00" ? 2 : 5);
    }
    return {};
}

double Val(std::string_view text) {
    if (const std::optional<double> quick = QuickPlainDecimal(text)) return *quick;
    std::string collected;
    if (ScanNumber(text, 0, collected) == std::string_view::npos) return 0.0;
    return ParseCollected(collected);
}

std::optional<double> StrictNumber(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) ++begin;
    size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1])) --end;
    const std::string_view core = text.substr(begin, end - begin);
    if (core.empty()) return std::nullopt;
    if (const std::optional<double> quick = QuickPlainDecimal(core)) return quick;
    for (char c : core)
        if (IsBlank(c)) return std::nullopt;
    std::string collected;
    const size_t stop = ScanNumber(core, 0, collected);
    if (stop != core.size()) return std::nullopt;
    const double v = std::strtod(collected.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v + 0.0;
}

long long RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = 9.2e18;
    if (value > kMax) return static_cast<long long>(kMax);
    if (value < -kMax) return static_cast<long long>(-kMax);
    return static_cast<long long>(std::nearbyint(value));
}

long long FloorToWhole(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = 9.2e18;
    if (value > kMax) return static_cast<long long>(kMax);
    if (value < -kMax) return static_cast<long long>(-kMax);
    return static_cast<long long>(std::floor(value));
}

}  // namespace vorn
