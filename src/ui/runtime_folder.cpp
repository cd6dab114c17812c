#include "ui/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorn {
namespace {

// A folder (not a link) owned by this user, open to no one else.
bool PrivateFolder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
    return (info.st_mode & 0777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

std::string TempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string root = tmp && *tmp ? tmp : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string MakeRuntimeFolder() {
    const std::string named = TempRoot() + "/vorn-runtime-" + std::to_string(geteuid());
    if (mkdir(named.c_str(), 0700) == 0 || errno == EEXIST)
        if (PrivateFolder(named)) return named;
    // Someone else holds the name: a fresh folder of our own.
    std::string pattern = named + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return {};
    return buffer.data();
}

}  // namespace

std::string PrepareRuntimeFolder() {
    const char* current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current && PrivateFolder(current)) return current;
    const std::string folder = MakeRuntimeFolder();
    if (!folder.empty()) setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    return folder;
}

}  // namespace vorn
