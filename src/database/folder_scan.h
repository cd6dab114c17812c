#pragma once
// Reading database folders for the listing: the entries of one folder, the drives a user would pick and
// the drive a folder is on, and the check that a listed name is a plain file name.

#include <string>
#include <vector>

namespace vorn {

// One file of a folder, as the listing needs it.
struct FolderEntry {
    std::string name;             // the file name, without folder
    unsigned long long size = 0;  // bytes
    long long modified = 0;       // modification time, seconds since the epoch
};

// The regular files of `folder` (symbolic links followed; folders, devices, pipes, sockets, broken and
// looping links left out), in the order the file system returns them. Never recurses. An unreadable
// folder gives no entries.
std::vector<FolderEntry> ReadFolderEntries(const std::string& folder);

// True when `name` is a plain file name: not empty, no "/" or "\", not "." or "..".
bool IsPlainFileName(const std::string& name);

// The drives of this machine: "/" first, then the mount points of real file systems a user would pick
// (home, removable media, network shares), in the order of `mountsText` (the text of /proc/mounts).
// Each ends with "/".
std::vector<std::string> DrivesFromMounts(const std::string& mountsText);
// DrivesFromMounts of this machine's /proc/mounts.
std::vector<std::string> ListDrives();

// The drive `folder` is on: the longest of `drives` that holds it ("/" when none does).
std::string DriveOfFolder(const std::string& folder, const std::vector<std::string>& drives);

// `folder` made absolute and normal, ending with "/".
std::string NormalFolder(const std::string& folder);

}  // namespace vorn
