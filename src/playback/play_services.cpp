/*
 * Reads the list of loudness services and looks one up by name. LoadPlayServices finds the file
 * and hands its text to ParsePlayServices, which passes each trimmed line that is neither empty
 * nor a comment to ParseService. Failures travel back as text, "" meaning success, and gain the
 * line number and then the file's path on the way up.
 */
#include "playback/play_services.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "core/resource_folders.h"
#include "core/text_file.h"

namespace vorn {
namespace {

// Also drops the '\r' that CRLF line ends leave after getline.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ReadLevel(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole field must be the number, so "-14 LUFS" is refused; "nan" fails the range check.
    return error == std::errc() && stop == end && value >= -70 && value <= 0;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One line's service, or why it is not one.
std::string ParseService(const std::string& line, PlayService& service) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // An empty field between two bars counts, but nothing after a last bar makes no field: "A |
    // -14 | up |" has three and is refused.
    for (std::string field; std::getline(in, field, '|');) fields.push_back(Trimmed(field));
    if (fields.size() != 4 || fields[0].empty())
        return "a service needs a name, a level, a rule and a ceiling";
    service.name = fields[0];
    if (!ReadLevel(fields[1], service.target))
        return "the target \"" + fields[1] + "\" is not a level in LUFS";
    if (!ReadLevel(fields[3], service.ceiling))
        return "the ceiling \"" + fields[3] + "\" is not a level in dBTP";
    if (fields[2] != "down" && fields[2] != "up")
        return "the rule \"" + fields[2] + "\" is neither down nor up";
    service.raises = fields[2] == "up";
    return "";
}

}  // namespace

std::string ParsePlayServices(const std::string& text, std::vector<PlayService>& services) {
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        PlayService service;
        const std::string why = ParseService(line, service);
        // Services of earlier lines stay in `services`, so callers must check the returned text
        // first.
        if (!why.empty()) return "line " + std::to_string(number) + ": " + why;
        services.push_back(service);
    }
    return "";
}

std::vector<PlayService> LoadPlayServices(std::string& error) {
    for (const auto& folder : ResourceFolders()) {
        std::string text;
        // The first folder with a readable file decides; a damaged file there is reported, and
        // later folders are not tried.
        if (!ReadWholeFile((folder / kPlayServicesName).string(), text)) continue;
        std::vector<PlayService> services;
        error = ParsePlayServices(text, services);
        if (!error.empty()) error = (folder / kPlayServicesName).string() + ", " + error;
        return error.empty() ? services : std::vector<PlayService>{};
    }
    error = std::string("the list of services ") + kPlayServicesName + " was not found";
    return {};
}

const PlayService* FindPlayService(const std::vector<PlayService>& services, const std::string& name) {
    const auto found = std::find_if(services.begin(), services.end(),
                                    [&](const PlayService& s) { return Lowered(s.name) == Lowered(name); });
    // Points into `services`, so it lasts only until that vector changes; of equal names the first
    // wins.
    return found == services.end() ? nullptr : &*found;
}

}  // namespace vorn
