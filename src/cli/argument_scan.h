#pragma once
// The walk over a command's arguments that the commands share: operands (and everything after "--") go
// to `operand`, the flags named in `flags` are set, and every other "--name value" pair goes to
// `option`, which returns "" or what is wrong with it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// "" when every argument was taken, else the first complaint ("--out needs a value", or `option`'s). An
// option given last without a value is handed to `option` with the value "0" to learn whether it is
// known: an "unknown option ..." complaint is returned as it is.
std::string ScanArguments(const std::vector<std::string>& args, const std::map<std::string, bool*>& flags,
                          const std::function<void(const std::string&)>& operand,
                          const std::function<std::string(const std::string&, const std::string&)>& option);

// `text` as a whole number within lowest .. highest, or nothing.
std::optional<int> WholeNumber(const std::string& text, int lowest, int highest);

}  // namespace vorn
