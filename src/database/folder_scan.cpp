/*
 * Reads one folder's regular files, and works out which drives exist and which one a folder is on.
 * Drives come from the mount table: each line is split, its path decoded and given a closing
 * slash, then filtered by file system type and location. The prefix tests in IsUserMount and
 * DriveOfFolder rely on that slash to match whole folder names. File system calls report through
 * error codes, so a failure shortens or defaults a result instead of throwing.
 */
#include "database/folder_scan.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/text_file.h"

namespace vorn {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 19> kUserFileSystems = {
    "ext2", "ext3", "ext4", "xfs",  "btrfs",   "vfat", "exfat", "ntfs",    "ntfs3", "fuseblk",
    "nfs",  "nfs4", "cifs", "smb3", "hfsplus", "zfs",  "f2fs",  "iso9660", "udf"};

// Mount points under these folders belong to the system, not to the user's data.
constexpr std::array<std::string_view, 10> kSystemFolders = {"/proc/", "/sys/", "/dev/", "/run/", "/boot/",
                                                             "/snap/", "/var/", "/usr/", "/etc/", "/tmp/"};

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// /proc/mounts writes blanks, tabs, newlines and backslashes of a path as octal escapes ("\040").
std::string DecodeMountPath(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Three octal digits must follow the backslash: \040 is 4 * 8 = 32, a blank. Otherwise the
        // backslash is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string digits = text.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool IsUserMount(const std::string& mountPoint, const std::string& type) {
    if (std::find(kUserFileSystems.begin(), kUserFileSystems.end(), type) == kUserFileSystems.end())
        return false;
    // Tested before the system folders, because /run/ is one of them and would shut out media
    // mounted under /run/media/.
    if (mountPoint.rfind("/run/media/", 0) == 0) return true;
    for (std::string_view system : kSystemFolders)
        if (mountPoint.rfind(system, 0) == 0) return false;
    return true;
}

long long SecondsSinceEpoch(fs::file_time_type time) {
    // The file clock's epoch is left open by the C++ standard, so the time is converted to the
    // system clock before counting seconds.
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

std::vector<FolderEntry> ReadFolderEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return entries;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        std::error_code statusError;
        const fs::file_status status = fs::status(path, statusError);  // follows links; loops fail here
        if (statusError || !fs::is_regular_file(status)) continue;
        FolderEntry entry;
        entry.name = path.filename().string();
        std::error_code sizeError;
        const auto size = fs::file_size(path, sizeError);
        // A file whose size or time cannot be read stays in the list, with 0 in that field.
        entry.size = sizeError ? 0 : size;
        std::error_code timeError;
        const auto modified = fs::last_write_time(path, timeError);
        entry.modified = timeError ? 0 : SecondsSinceEpoch(modified);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A name that passes can be appended to a folder and stays directly inside it; a separator or ..
// could lead elsewhere.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos;
}

std::vector<std::string> DrivesFromMounts(const std::string& mountsText) {
    std::vector<std::string> drives{"/"};
    std::istringstream lines(mountsText);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        // Decoding comes after the split at blanks; done earlier, a blank in the path would cut it
        // in two.
        const std::string drive = WithSlash(DecodeMountPath(mountPoint));
        if (!IsUserMount(drive, type)) continue;
        // Drops the root's own line, since / is already first, and keeps a repeated mount point
        // once.
        if (std::find(drives.begin(), drives.end(), drive) == drives.end()) drives.push_back(drive);
    }
    return drives;
}

std::vector<std::string> ListDrives() {
    std::string mounts;
    if (!ReadWholeFile("/proc/mounts", mounts, nullptr, std::uintmax_t{1} << 24)) return {"/"};
    return DrivesFromMounts(mounts);
}

std::string DriveOfFolder(const std::string& folder, const std::vector<std::string>& drives) {
    const std::string path = WithSlash(folder);
    std::string best = "/";
    // The longest match wins: with drives / and /media/usb/, the folder /media/usb/a is on
    // /media/usb/, while /media/usb2 stays on / because of the closing slash.
    for (const std::string& drive : drives)
        if (path.rfind(drive, 0) == 0 && drive.size() > best.size()) best = drive;
    return best;
}

std::string NormalFolder(const std::string& folder) {
    std::error_code ec;
    // An empty folder means the root, not the current folder. Normalizing works on the text alone,
    // so /a/../b becomes /b/ without following links.
    const fs::path absolute = fs::absolute(folder.empty() ? fs::path("/") : fs::path(folder), ec);
    std::string text = ec ? folder : absolute.lexically_normal().string();
    return WithSlash(text);
}

}  // namespace vorn
