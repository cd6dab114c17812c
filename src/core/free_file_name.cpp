/*
 * Finds a path that can be written without replacing anything, by testing numbered variants of a
 * name against both the disk and the caller's reserved set. The answer holds only for the moment
 * of the check, since no file is created here.
 */
#include "core/free_file_name.h"

#include <filesystem>
#include <system_error>

#include "core/program_folders.h"

namespace vorn {

bool PathIsTaken(const std::string& path) {
    // A path that cannot be looked at counts as taken.
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as taken.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::string ReplaceQuestion(const std::string& path) {
    return path + " already exists.\nDo you want to replace it?";
}

std::string FreeFilePath(const std::string& path, const std::set<std::string>& reserved) {
    auto free = [&](const std::string& candidate) {
        return reserved.count(candidate) == 0 && !PathIsTaken(candidate);
    };
    if (free(path)) return path;
    const std::string folder = FolderPart(path);
    const std::string name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".wav" becomes ".wav (2)", while "b.tar.gz" becomes
    // "b.tar (2).gz".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    std::string candidate = path;
    for (int n = 2; n < 100000; ++n) {
        candidate = folder + stem + " (" + std::to_string(n) + ")" + extension;
        if (free(candidate)) break;
    }
    return candidate;
}

}  // namespace vorn
