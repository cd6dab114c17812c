/*
 * Writes EQ curves as text: a table, a JSON object, or one line of frequency and gain pairs. The
 * first two write the curve's own points, while the third samples the mono curve at frequencies of
 * its own.
 */
#include "exports/eq_curve_texts.h"

#include <cmath>
#include <vector>

#include "core/number_text.h"

namespace vorn {
namespace {

// Separators go before each value but the first, so an empty list gives "[]", which is still valid
// JSON.
std::string JsonArray(const std::vector<double>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ", ";
        text += FixedText(values[i], 2);
    }
    return text + "]";
}

// A whole or decimal amount without trailing zeros: 100, 50, 12.5.
std::string AmountText(double amount) {
    // Two decimals guarantee a point, which stops the stripping of zeros: "100.00" becomes "100."
    // and then "100", not "1".
    std::string text = FixedText(amount, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string EqCurveCsv(const AdviceEq& eq) {
    const EqCurve& curve = eq.curve;
    const std::vector<double> mono = curve.Mono();
    std::string text = "Freq,Mono,Left,Right,Mid,Side\n";
    // The row count comes from freqHz, so each of the other columns must be at least as long.
    for (size_t i = 0; i < curve.freqHz.size(); ++i)
        text += FixedText(curve.freqHz[i], 2) + "," + FixedText(mono[i], 2) + "," +
                FixedText(curve.left[i], 2) + "," + FixedText(curve.right[i], 2) + "," +
                FixedText(eq.mid[i], 2) + "," + FixedText(eq.side[i], 2) + "\n";
    return text;
}

std::string EqCurveJson(const AdviceEq& eq, double amountPercent) {
    const EqCurve& curve = eq.curve;
    return "{\"Amount\": " + AmountText(amountPercent) + ", \"Freq\": " + JsonArray(curve.freqHz) +
           ", \"Mono\": " + JsonArray(curve.Mono()) + ", \"Left\": " + JsonArray(curve.left) +
           ", \"Right\": " + JsonArray(curve.right) + ", \"Mid\": " + JsonArray(eq.mid) +
           ", \"Side\": " + JsonArray(eq.side) + "}\n";
}

std::string EqCurveGraphicEq(const EqCurve& curve) {
    const std::vector<double> mono = curve.Mono();
    std::string text = "GraphicEQ: ";
    for (int i = 0; i < kGraphicEqPoints; ++i) {
        // Equal steps of the exponent give equal frequency ratios: i = 0 gives 20 Hz, i = 63 gives
        // 632 Hz and i = 126 gives 20000 Hz.
        const double f = std::round(20 * std::pow(1000.0, static_cast<double>(i) / (kGraphicEqPoints - 1)));
        if (i > 0) text += "; ";
        text += FixedText(f, 0) + " " + FixedText(GainAt(curve.freqHz, mono, f), 2);
    }
    return text + "\n";
}

}  // namespace vorn
