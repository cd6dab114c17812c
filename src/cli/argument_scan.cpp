/*
 * Walks a command line once and hands its parts to callbacks, and turns text into bounded whole
 * numbers. The walk stops at the first complaint, so what earlier arguments set stays set.
 */
#include "cli/argument_scan.h"

#include "core/number_text.h"

namespace vorn {

std::string ScanArguments(const std::vector<std::string>& args, const std::map<std::string, bool*>& flags,
                          const std::function<void(const std::string&)>& operand,
                          const std::function<std::string(const std::string&, const std::string&)>& option) {
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (operandsOnly || arg.rfind("--", 0) != 0) {
            operand(arg);
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (const auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
        } else if (i + 1 >= args.size()) {
            // The last argument, without its value: an option the command does not know says so.
            const std::string probe = option(arg, "0");
            // `--jobs` at the end gives "--jobs needs a value" whether the command accepts or
            // refuses "0" for it; just an unknown name keeps its own complaint.
            return probe.rfind("unknown option", 0) == 0 ? probe : arg + " needs a value";
        } else if (std::string complaint = option(arg, args[++i]); !complaint.empty()) {
            return complaint;
        }
    }
    return "";
}

std::optional<int> WholeNumber(const std::string& text, int lowest, int highest) {
    const std::optional<double> value = StrictNumber(text);
    // The cast drops the fraction, so 2.5 becomes 2 and is refused, while 3.0 equals 3 and passes.
    if (!value || *value != static_cast<double>(static_cast<long long>(*value)) || *value < lowest ||
        *value > highest)
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace vorn
