/*
 * Turns a finished DynamicsAdvice into JSON, an export text, grid rows and report lines; it
 * decides nothing about compression itself. Each writer walks the bands in index order from low to
 * high and branches on the band's compress flag, so a band left alone never shows a threshold or
 * make-up figure. The grid and the export share the wording that explains why a band was left
 * alone. Nothing is kept between calls, and the results depend on the arguments alone.
 */
#include "dynamics/dynamics_texts.h"

#include "core/number_text.h"
#include "dynamics/dynamics_calibration.h"

namespace vorn {
namespace {

// Band edges for the JSON, indexed like kShortNames and the advice. The export text spells the
// same crossovers out as words, so a changed edge has to be changed in both places.
constexpr int kLowHz[] = {20, 120, 2000, 10000};
constexpr int kHighHz[] = {120, 2000, 10000, 20000};
constexpr const char* kShortNames[] = {"Low", "Low Mid", "High Mid", "High"};

// The plus sign goes by the rounded text, not by the value alone: with one decimal 1.26 gives
// "+1.3", while 0.04 rounds to "0.0" and stays without a sign.
std::string Signed(double value, int decimals) {
    const std::string text = FixedText(value, decimals);
    return value > 0 && text != FixedText(0, decimals) ? "+" + text : text;
}

// Used by the grid; DynamicsAdviceText writes the same words itself, with its own indent and line
// break.
constexpr const char* kNoneAtZero = "no compression (amount 0 %)";

// Why a band is left alone: how much denser (or how little wider) the mix is than the reference.
std::string LeftAloneReason(const BandAdvice& band) {
    // Positive when the mix's spread is larger than the reference's. A mix of 8.0 dB against 9.5
    // dB gives -1.5 and reads "mix 1.5 dB denser"; 10.2 dB against 9.8 dB gives 0.4 and reads "mix
    // only 0.4 dB wider".
    const double wider = band.mixSpreadDb - band.referenceSpreadDb;
    if (wider <= 0) return "mix " + FixedText(-wider, 1) + " dB denser";
    return "mix only " + FixedText(wider, 1) + " dB wider";
}

}  // namespace

// The JSON is joined by hand without escaping, which holds because the only strings in it are the
// fixed names of kShortNames. Ratio, knee, attack and release are written from the settings for a
// band left alone too; threshold and make-up become null there.
std::string DynamicsAdviceJson(const DynamicsAdvice& advice) {
    std::string json = "[";
    for (int b = 0; b < kDynamicsBands; ++b) {
        const BandAdvice& band = advice[static_cast<size_t>(b)];
        const CompressorSettings& s = band.settings;
        json += b ? "," : "";
        // The std::string wrapper makes the first + a string join; two plain character pointers
        // cannot be added.
        json += std::string("{\"Band\":\"") + kShortNames[b] + "\",\"LowHz\":" + std::to_string(kLowHz[b]) +
                ",\"HighHz\":" + std::to_string(kHighHz[b]) +
                ",\"Compress\":" + (band.compress ? "true" : "false") +
                ",\"MixSpreadDB\":" + FixedText(band.mixSpreadDb, 2) +
                ",\"ReferenceSpreadDB\":" + FixedText(band.referenceSpreadDb, 2) +
                ",\"ThresholdDB\":" + (band.compress ? FixedText(s.thresholdDb, 2) : "null") +
                ",\"Ratio\":" + FixedText(s.ratio, 2) + ",\"KneeDB\":" + FixedText(s.kneeDb, 1) +
                ",\"AttackMs\":" + FixedText(s.attackMs, 1) + ",\"ReleaseMs\":" + FixedText(s.releaseMs, 1) +
                ",\"MakeupDB\":" + (band.compress ? FixedText(s.makeupDb, 2) : "null") + "}";
    }
    return json + "]";
}

std::string DynamicsAdviceText(const DynamicsAdvice& advice, const std::string& mixName,
                               const std::string& referenceName, double amountPercent,
                               const std::string& correctedOn) {
    std::string text = "VORN multiband compression advice\n";
    text += "Mix: " + mixName + "\nReference: " + referenceName + "\n";
    // Fixed text, to be kept in step with kLowHz and kHighHz.
    text += "Crossovers: 120 Hz, 2000 Hz, 10000 Hz (linear phase); stereo linked; amount " +
            FixedText(amountPercent, 0) + " %\n";
    text += "Levels are RMS in dB of full scale (a full-scale sine reads -3 dB).\n";
    text += correctedOn.empty() ? std::string("Ratios: ") + kDynamicsEstimateNote + "\n"
                                : "Ratios: as the preview applies them, corrected on " + correctedOn + "\n";
    for (int b = 0; b < kDynamicsBands; ++b) {
        const BandAdvice& band = advice[static_cast<size_t>(b)];
        const CompressorSettings& s = band.settings;
        text += "\nBand " + std::to_string(b + 1) + ": " + DynamicsBandName(b) + "\n";
        text += "  Spread (95th - 10th percentile): mix " + FixedText(band.mixSpreadDb, 1) +
                " dB, reference " + FixedText(band.referenceSpreadDb, 1) + " dB\n";
        // At an amount of 0 % the amount is the reason for leaving the band alone, so the spread
        // comparison is given only above 0.
        if (!band.compress) {
            text += amountPercent <= 0 ? "  No compression (amount 0 %)\n"
                                       : "  No compression (" + LeftAloneReason(band) + ")\n";
            continue;
        }
        text += "  Threshold: " + FixedText(s.thresholdDb, 1) + " dB\n";
        text += "  Ratio: " + FixedText(s.ratio, 2) + ":1\n";
        text += "  Knee: " + FixedText(s.kneeDb, 0) + " dB\n";
        text += "  Attack: " + FixedText(s.attackMs, 0) + " ms\n";
        text += "  Release: " + FixedText(s.releaseMs, 0) + " ms\n";
        text += "  Make-up gain: " + Signed(s.makeupDb, 1) + " dB\n";
    }
    return text;
}

// Every row has to come out nine cells wide to match the headings. Three cells are common to all
// bands; a compressed band adds six, and the other two branches fill up to the same width with
// empty cells.
std::vector<std::vector<std::string>> DynamicsAdviceRows(const DynamicsAdvice& advice, double amountPercent) {
    std::vector<std::vector<std::string>> rows = {{"Band", "Mix Spread dB", "Ref Spread dB", "Threshold dB",
                                                   "Ratio", "Knee dB", "Attack ms", "Release ms",
                                                   "Make-up dB"}};
    for (int b = 0; b < kDynamicsBands; ++b) {
        const BandAdvice& band = advice[static_cast<size_t>(b)];
        const CompressorSettings& s = band.settings;
        std::vector<std::string> row = {DynamicsBandName(b), FixedText(band.mixSpreadDb, 1),
                                        FixedText(band.referenceSpreadDb, 1)};
        if (band.compress) {
            for (const std::string& cell :
                 {FixedText(s.thresholdDb, 1), FixedText(s.ratio, 2) + ":1", FixedText(s.kneeDb, 0),
                  FixedText(s.attackMs, 0), FixedText(s.releaseMs, 0), Signed(s.makeupDb, 1)})
                row.push_back(cell);
        } else if (amountPercent <= 0) {
            row.push_back(kNoneAtZero);
            // 3 common cells, 1 note and 5 blanks make 9.
            row.insert(row.end(), 5, "");
        } else {
            row.push_back("no compression");
            row.push_back(LeftAloneReason(band));
            // 3 common cells, the note, the reason and 4 blanks make 9.
            row.insert(row.end(), 4, "");
        }
        rows.push_back(row);
    }
    return rows;
}

// The reductions have to be in the same band order as the advice, since both are read with one
// index. For a band left alone its reduction entry is ignored.
std::vector<std::string> DynamicsReductionLines(const DynamicsAdvice& advice,
                                                const std::array<BandReduction, kDynamicsBands>& reductions) {
    std::vector<std::string> lines;
    for (int b = 0; b < kDynamicsBands; ++b) {
        const BandAdvice& band = advice[static_cast<size_t>(b)];
        const BandReduction& r = reductions[static_cast<size_t>(b)];
        std::string line = "Compressor " + DynamicsBandName(b) + ": ";
        // The + joins bind tighter than the ?:, so the whole ratio and reduction text is one
        // branch and "no compression" the other.
        line += band.compress ? "ratio " + FixedText(band.settings.ratio, 2) + ":1, gain reduction " +
                                    FixedText(r.averageDb, 2) + " dB on average, up to " +
                                    FixedText(r.largestDb, 2) + " dB"
                              : "no compression";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace vorn
