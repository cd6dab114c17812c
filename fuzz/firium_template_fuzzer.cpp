// A Firium template read from the program folder as the preset writer reads it, then patched with the
// band gains; the patcher also gets the raw bytes whatever the reader thought of them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "exports/firium_template.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    vorn::fuzzing::WriteInput(vorn::kFiriumTemplateName, data, size);
    vorn::FiriumGains left{};
    vorn::FiriumGains right{};
    for (int band = 0; band < vorn::kFiriumBands; ++band) {
        left[static_cast<std::size_t>(band)] = -12.3456 + band;
        right[static_cast<std::size_t>(band)] = band * 0.5;
    }
    if (std::optional<std::string> bytes = vorn::ReadFiriumTemplate(session.ws, session.host))
        vorn::PatchFiriumTemplate(*bytes, left, right);
    std::string raw(reinterpret_cast<const char*>(data), size);
    vorn::PatchFiriumTemplate(raw, left, right);
    return 0;
}
