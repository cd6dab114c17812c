/*
 * Keeps small key and value settings in a text file in the program folder. Reading turns the lines
 * into a sorted map, and writing reads that map back, changes one entry and replaces the file, so
 * the other readable settings survive.
 */
#include "core/extra_settings_file.h"

#include "core/text_file.h"

namespace vorn {
namespace {

constexpr const char* kMagic = "VORN EXTRA SETTINGS 1.0";
constexpr size_t kLongestField = 256;
constexpr std::uintmax_t kLargestFile = 64 * 1024;

std::string PathIn(const std::string& programFolder) {
    return programFolder + "VORNextra.ini";
}

}  // namespace

ExtraSettings ReadExtraSettings(const std::string& programFolder) {
    ExtraSettings settings;
    std::string content;
    if (!ReadWholeFile(PathIn(programFolder), content, nullptr, kLargestFile)) return settings;
    FieldReader reader(std::move(content));
    if (reader.ReadLine() != kMagic) return settings;
    while (!reader.AtEnd()) {
        const std::string line = reader.ReadLine();
        const size_t equals = line.find('=');
        // Skips lines without "=" and lines whose key would be empty.
        if (equals == std::string::npos || equals == 0) continue;
        std::string key = line.substr(0, equals);
        // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c".
        std::string value = line.substr(equals + 1);
        if (key.size() > kLongestField || value.size() > kLongestField) continue;
        // When a key occurs twice, the later line wins.
        settings[std::move(key)] = std::move(value);
    }
    return settings;
}

bool WriteExtraSetting(const std::string& programFolder, const std::string& key, const std::string& value,
                       std::string* error) {
    ExtraSettings settings = ReadExtraSettings(programFolder);
    settings[key] = value;
    TextFileWriter writer;
    writer.WriteText(kMagic);
    for (const auto& [name, text] : settings) writer.WriteText(name + "=" + text);
    return WriteFileAtomically(PathIn(programFolder), writer.Content(), error);
}

}  // namespace vorn
