#pragma once
// JSON output of window controls for the command line: one object keyed by control name. A label or
// text box maps to its text, a grid to an array of rows of cell texts (row 0 first), a toggle or slider
// without a text to its value; a name the program never used maps to "".

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;

// A JSON string literal (quotes, escapes for quote, backslash and control characters). Bytes that are
// not valid UTF-8 are written as \u00XX of their Latin-1 reading, so the output is always valid JSON.
std::string JsonString(const std::string& text);

// A figure with two decimals ("-0.00" written "0.00"); null when there is none.
std::string JsonNumber(const std::optional<double>& value);

// The value of one control as JSON.
std::string ControlJson(const Workspace& ws, const std::string& name);

// The loudness by the standard of the loaded files and the advice: {"Source": {...}, "Reference": {...},
// "CeilingDBTP", "GainToReferenceDB", "PredictedTruePeakDBTP", "LimitingNeededDB", "Targets": [...]},
// with null for every figure that is not measured.
std::string LoudnessStandardJson(const Workspace& ws);

// One object with the controls in `names` (in that order) and "ErrorMessages": the errors raised, in order.
std::string ControlsJson(const Workspace& ws, const std::vector<std::string>& names);

// What a command did with one file: the path read, the file written (none when nothing was written) and
// the error (none when it went well).
struct FileReport {
    std::string input;
    std::optional<std::string> output;
    std::optional<std::string> error;
};

// `--json` of the commands that work on files:
// {"files":[{"input":..,"output":..|null,"error":..|null},...],"errors":[..]}, where "errors" holds the
// errors that belong to no one file.
std::string FileReportsJson(const std::vector<FileReport>& reports,
                            const std::vector<std::string>& errors = {});

}  // namespace vorn
