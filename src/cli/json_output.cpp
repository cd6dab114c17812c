/*
 * Builds JSON by joining strings. Keys known in advance are written as literals, while control
 * names and other free text go through JsonString for escaping, and loudness figures go through
 * JsonNumber, which supplies null for a missing one. The larger objects are put together from
 * these pieces and returned as one line without a line end, which the caller adds.
 */
#include "cli/json_output.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "core/workspace.h"
#include "dynamics/loudness_advice.h"

namespace vorn {
namespace {

void AppendEscaped(std::string& out, unsigned char c) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", c);
    out += code;
}

// Length of the valid UTF-8 sequence starting at `i`, or 0 when the bytes there are not one.
size_t Utf8Length(const std::string& text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    // C0, C1 and anything above F4 cannot start a UTF-8 sequence, nor can a continuation byte (80
    // to BF); for these the length stays 0.
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4;
    // Keeps the loop below inside the text: E2 82 at the very end lacks its third byte and gives
    // 0.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// Cells are written as strings even when they hold numbers: two rows of two give
// [["a","1"],["b","2"]], and a grid without rows gives [].
std::string GridJson(const Grid& grid) {
    std::string out = "[";
    for (int r = 0; r < grid.Rows(); ++r) {
        out += r == 0 ? "[" : ",[";
        for (int c = 0; c < grid.Cols(); ++c) {
            if (c > 0) out += ',';
            out += JsonString(grid.Text(r, c));
        }
        out += ']';
    }
    return out + "]";
}

// The array fixes the order of the keys. A figure that was not measured keeps its key with null,
// so readers find the same keys every time.
std::string FiguresJson(const StandardLoudness& f) {
    const std::pair<const char*, std::optional<double>> figures[] = {{"IntegratedLUFS", f.integrated},
                                                                     {"RangeLU", f.range},
                                                                     {"MaxMomentaryLUFS", f.maxMomentary},
                                                                     {"MaxShortTermLUFS", f.maxShortTerm},
                                                                     {"SamplePeakDBFS", f.samplePeak},
                                                                     {"TruePeakDBTP", f.truePeak},
                                                                     {"TruePeakLeftDBTP", f.truePeakLeft},
                                                                     {"TruePeakRightDBTP", f.truePeakRight},
                                                                     {"PLR", f.Plr()}};
    std::string out = "{";
    // A size above 1 means a figure already follows the brace, so a comma is due.
    for (const auto& [name, value] : figures)
        out += (out.size() > 1 ? ",\"" : "\"") + std::string(name) + "\":" + JsonNumber(value);
    return out + "}";
}

}  // namespace

std::string JsonNumber(const std::optional<double>& value) {
    if (!value) return "null";
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", *value);
    // Compared as text because the sign problem appears only after rounding: -0.004 prints as
    // -0.00 and loses its sign, while -0.006 prints as -0.01 and keeps it.
    return std::string(number) == "-0.00" ? "0.00" : number;
}

std::string LoudnessStandardJson(const Workspace& ws) {
    const LoudnessState state = LoadedLoudness(ws);
    const LoudnessAdvice advice = CalcLoudnessAdvice(state);
    std::string out = "{\"Source\":" + FiguresJson(state.source) +
                      ",\"Reference\":" + FiguresJson(state.reference) +
                      ",\"CeilingDBTP\":" + JsonNumber(state.ceiling) +
                      ",\"GainToReferenceDB\":" + JsonNumber(advice.reference.gain) +
                      ",\"PredictedTruePeakDBTP\":" + JsonNumber(advice.reference.predictedTruePeak) +
                      ",\"LimitingNeededDB\":" + JsonNumber(advice.reference.limiting) + ",\"Targets\":[";
    for (size_t i = 0; i < advice.targets.size(); ++i) {
        const LoudnessGoal& goal = advice.targets[i];
        // The std::string is needed: two plain literals cannot be joined with +.
        out += (i > 0 ? ",{" : "{") + std::string("\"TargetLUFS\":") + JsonNumber(goal.target) +
               ",\"GainDB\":" + JsonNumber(goal.gain) +
               ",\"PredictedTruePeakDBTP\":" + JsonNumber(goal.predictedTruePeak) + "}";
    }
    return out + "]}";
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte above 7F would be negative and end up in the branch for
        // control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20)
            AppendEscaped(out, c);
        else if (c < 0x80)
            out += static_cast<char>(c);
        else if (const size_t length = Utf8Length(text, i)) {
            out.append(text, i, length);
            // The loop's own ++i adds the last step: a three-byte character at 4 moves i to 6,
            // then to 7.
            i += length - 1;
        } else {
            // Only this one byte is escaped; the next is examined afresh, so valid text after a
            // stray byte survives.
            AppendEscaped(out, c);
        }
    }
    return out + "\"";
}

// The order of the lookups decides when a name is known in several forms: grid before text, text
// before value.
std::string ControlJson(const Workspace& ws, const std::string& name) {
    const Controls& ui = ws.ui;
    if (auto grid = ui.Grids().find(name); grid != ui.Grids().end()) return GridJson(grid->second);
    if (auto text = ui.Texts().find(name); text != ui.Texts().end()) return JsonString(text->second);
    if (auto value = ui.Values().find(name); value != ui.Values().end()) {
        char number[32];
        // Fifteen digits print 0.1 as 0.1; seventeen would show its binary rounding error.
        std::snprintf(number, sizeof number, "%.15g", value->second);
        return number;
    }
    return "\"\"";
}

std::string ControlsJson(const Workspace& ws, const std::vector<std::string>& names) {
    std::string out = "{";
    // The comma after each control is always right, because ErrorMessages follows even when names
    // is empty.
    for (const std::string& name : names) out += JsonString(name) + ":" + ControlJson(ws, name) + ",";
    out += "\"ErrorMessages\":[";
    // Repeated errors are all listed here, unlike in DistinctErrors.
    for (size_t i = 0; i < ws.run.errorsRaised.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(ws.run.errorsRaised[i]);
    }
    return out + "]}";
}

std::string FileReportsJson(const std::vector<FileReport>& reports, const std::vector<std::string>& errors) {
    // Tells a missing text (null) from an empty one ("").
    const auto optional = [](const std::optional<std::string>& text) {
        return text ? JsonString(*text) : std::string("null");
    };
    std::string out = "{\"files\":[";
    for (size_t i = 0; i < reports.size(); ++i) {
        if (i > 0) out += ',';
        out += "{\"input\":" + JsonString(reports[i].input) + ",\"output\":" + optional(reports[i].output) +
               ",\"error\":" + optional(reports[i].error) + "}";
    }
    out += "],\"errors\":[";
    for (size_t i = 0; i < errors.size(); ++i) out += (i > 0 ? "," : "") + JsonString(errors[i]);
    return out + "]}";
}

}  // namespace vorn
