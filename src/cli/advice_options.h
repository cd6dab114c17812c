#pragma once
// The options `compare` and `render` share, typed into the boxes they stand for: the Q of the EQ Final,
// the EQ amount and the true peak ceiling.

#include <optional>
#include <string>

namespace vorn {

struct Workspace;

struct AdviceOptions {
    std::optional<std::string> qFinal;
    std::optional<std::string> amount;
    std::optional<std::string> ceiling;
};

void ApplyAdviceOptions(const AdviceOptions& options, Workspace& ws);

}  // namespace vorn
