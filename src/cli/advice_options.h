#pragma once
// The options `compare` and `render` share, typed into the boxes they stand for: the Q of the EQ Final,
// the EQ amount, the true peak ceiling, the EQ applied (`--eq match|final`), the Match EQ's width and the
// preview's Max Limiting.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;

struct AdviceOptions {
    std::optional<std::string> qFinal;
    std::optional<std::string> amount;
    std::optional<std::string> ceiling;
    std::optional<std::string> eq;              // "match" or "final"
    std::optional<std::string> width;           // %, 0 .. 200
    std::optional<std::string> maxLimiting;     // dB
    std::optional<std::string> dynamics;        // "on" or "off" (render only)
    std::optional<std::string> dynamicsAmount;  // %, 0 .. 100
};

void ApplyAdviceOptions(const AdviceOptions& options, Workspace& ws);

// Takes `--eq`, `--width`, `--max-limiting`, `--dynamics` and `--dynamics-amount` into `options`: "" when
// `name` is one of them and `value` is good, the complaint when the value is not, nothing when `name` is
// another option.
std::optional<std::string> TakeMatchOption(const std::string& name, const std::string& value,
                                           AdviceOptions& options);

// "" when `value` is an EQ amount (`--amount`) within the Amount box's range, else the complaint that
// names the range.
std::string AmountComplaint(const std::string& value);

// Whether `name` is an option only `render` takes (the preview's loudness correction and dynamics).
bool IsRenderOnlyOption(const std::string& name);

}  // namespace vorn
