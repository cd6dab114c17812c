/*
 * Finds the band records in a preset template and overwrites the left and right gain of each in
 * place. PatchFiriumTemplate does the scanning, and CountRecords runs the same scan on a copy, so
 * a template is accepted by the test that later fills it. InstallFiriumTemplate puts a shipped
 * template into the program folder, and ReadFiriumTemplate reads it from there and refuses it
 * unless it holds fifty records.
 */
#include "exports/firium_template.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/resource_folders.h"
#include "core/text_file.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// The last byte a patch touches is i+20, in a two-digit band, so this tail keeps both replacements
// and the look-ahead of IsRecordStart inside the string.
constexpr size_t kRecordTail = 22;  // a record starts no later than 22 bytes before the end

bool IsRecordStart(const std::string& bytes, size_t i) {
    return bytes[i] == 'p' && bytes[i + 1] == 'p' && bytes[i + 2] == ' ' && bytes[i + 3] == 'n';
}

int CountRecords(const std::string& bytes) {
    const FiriumGains zero{};
    std::string copy = bytes;
    return PatchFiriumTemplate(copy, zero, zero);
}

}  // namespace

std::string FiriumValueField(double gain) {
    std::string s = SignedPlainText(gain);
    s += s.find('.') != std::string::npos ? "00000" : ".0000";
    return s.substr(0, 5);
}

std::string ShippedFiriumTemplate() {
    std::string text = "[VORN Firium 50 band preset]\r\n";
    for (int b = 1; b <= kFiriumBands; ++b) text += "pp n" + std::to_string(b) + " = \"+0.00,+0.00\"\r\n";
    text += "[end]\r\n";
    return text;
}

std::string LoadShippedFiriumTemplate() {
    for (const auto& folder : ResourceFolders()) {
        std::string content;
        // A copy with another number of records is passed over and the search goes on with the
        // next folder.
        if (ReadWholeFile((folder / kFiriumTemplateName).string(), content) &&
            CountRecords(content) == kFiriumBands)
            return content;
    }
    return ShippedFiriumTemplate();
}

std::string FiriumTemplatePath(const Workspace& ws) {
    return ws.folders.program + kFiriumTemplateName;
}

bool InstallFiriumTemplate(Workspace& ws) {
    const std::string path = FiriumTemplatePath(ws);
    std::error_code ec;
    // A template already there is kept whatever it holds; ReadFiriumTemplate judges its content.
    if (std::filesystem::exists(path, ec)) return true;
    std::string error;
    if (WriteFileAtomically(path, LoadShippedFiriumTemplate(), &error)) return true;
    RaiseError(ws, path + "  The Firium template could not be installed. " + error);
    return false;
}

std::optional<std::string> ReadFiriumTemplate(Workspace& ws, Host& host) {
    const std::string path = FiriumTemplatePath(ws);
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, &error)) {
        RaiseError(ws, path + "  Firium template not found or unreadable. (" + error + ")");
        return std::nullopt;
    }
    if (bytes.empty()) {
        RefuseEmptyFile(ws, host, path);
        return std::nullopt;
    }
    const int records = CountRecords(bytes);
    if (records != kFiriumBands) {
        RaiseError(ws, path + "  Not a Firium template: it holds " + std::to_string(records) +
                           " band records instead of 50.");
        return std::nullopt;
    }
    return bytes;
}

int PatchFiriumTemplate(std::string& bytes, const FiriumGains& left, const FiriumGains& right) {
    std::replace(bytes.begin(), bytes.end(), '"', '?');
    int found = 0;
    // Positions are 0-based here: q = i + 1 runs 1 .. length - 22.
    for (size_t i = 0; i + kRecordTail < bytes.size(); ++i) {
        if (!IsRecordStart(bytes, i)) continue;
        const int band = ++found;
        // Extra records are still counted, so a file with 51 returns 51 and ReadFiriumTemplate
        // refuses it.
        if (band > kFiriumBands) continue;
        // The width follows the running count, not the number in the file: band 9 has its left
        // value at i+9, band 10 at i+10. Each field is exactly five characters, so later positions
        // do not move.
        const size_t shift = band < 10 ? 0 : 1;
        bytes.replace(i + 9 + shift, 5, FiriumValueField(left[band - 1]));
        bytes.replace(i + 15 + shift, 5, FiriumValueField(right[band - 1]));
    }
    std::replace(bytes.begin(), bytes.end(), '?', '"');
    return found;
}

}  // namespace vorn
