/*
 * Lists candidate resource folders from the build's source path and the running executable's
 * location, without checking that they exist.
 */
#include "core/resource_folders.h"

namespace vorn {

std::vector<std::filesystem::path> ResourceFolders() {
    std::vector<std::filesystem::path> folders;
#ifdef VORN_SOURCE_DIR
    folders.emplace_back(std::filesystem::path(VORN_SOURCE_DIR) / "resources");
#endif
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An executable at /usr/bin/vorn gives /usr/bin/resources, /usr/resources and
        // /usr/share/vorn/resources.
        folders.push_back(exe.parent_path() / "resources");
        folders.push_back(exe.parent_path().parent_path() / "resources");
        folders.push_back(exe.parent_path().parent_path() / "share" / "vorn" / "resources");
    }
    return folders;
}

}  // namespace vorn
