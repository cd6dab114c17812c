/*
 * Writes and reads the program's text files: a writer gathers CR LF lines in memory,
 * WriteFileAtomically puts them on disk, ReadWholeFile loads a file under a size cap, and
 * FieldReader takes the loaded text apart. A save goes through a locked temporary file beside the
 * target, and the lock tells a running save from a leftover one. FieldReader moves a single
 * position forward through the text; running out of text or meeting an overlong line sets a flag
 * instead of throwing, so callers ask for it after reading.
 */
#include "core/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "core/number_text.h"

namespace vorn {

// Nothing is quoted, so a text holding a comma comes back whole through ReadLine but not through
// ReadField.
void TextFileWriter::WriteText(std::string_view text) {
    content_.append(text);
    content_.append("\r\n");
}

void TextFileWriter::WriteNumber(double value) {
    content_.append(SignedPlainText(value));
    content_.append(" \r\n");
}

namespace {

// The flush used for files and folders alike. Atomic, so it can be swapped while another thread is
// saving.
std::atomic<SyncFunction> syncFunction{&::fsync};

std::string Reason(int error) {
    return std::strerror(error);
}

// The folder a save into `path` writes its temporary file in.
std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Creates and locks a new temporary file for `path`; -1 with errno set when none can be made.
int CreateTemporaryFile(const std::string& path, std::string& temporary) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%d-%08x", static_cast<int>(::getpid()), seed());
        // The temporary file sits beside the target, which keeps the later rename within one
        // folder.
        temporary = path + std::string(kTemporaryMarker) + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // O_EXCL refuses a name already in use, and only that is worth a new random suffix;
            // other errors would come back on each try.
            if (errno == EEXIST) continue;
            return -1;
        }
        // A cleaner in another program may have taken the file for stale between the open and the lock.
        struct stat status {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
        ::close(fd);
    }
    // Set anew because the last close or lock may have left another value, and the caller reports
    // errno.
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view content) {
    size_t done = 0;
    // write may take only part of the data, so the rest is offered again; a call interrupted by a
    // signal is repeated.
    while (done < content.size()) {
        const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the message.
            if (wrote == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Flushes the folder that holds a renamed file; folders that cannot be flushed on their file system
// (EINVAL) count as flushed.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncFunction.load()(fd) == 0 || errno == EINVAL;
    // Kept across the close, which may overwrite it before the caller builds its message.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

bool Fail(std::string* error, std::string text, int reason) {
    if (error) *error = std::move(text) + ": " + Reason(reason);
    return false;
}

}  // namespace

// Returns the previous function so that the caller can put it back.
SyncFunction ReplaceSyncFunction(SyncFunction sync) {
    return syncFunction.exchange(sync);
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that cannot be listed ends the loop quietly: cleaning up is optional and does not
    // stop a save.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(kTemporaryMarker) == std::string::npos) continue;
        const std::string file = it->path().string();
        // O_NOFOLLOW refuses symbolic links, and O_NONBLOCK keeps a pipe with a matching name from
        // blocking the open.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // A running save holds its lock until the rename; only a file nobody holds is removed, and only
        // while its name still leads to the file locked here.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(file.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(file.c_str());
        ::close(fd);
    }
}

// Order matters: write, flush the file, rename, flush the folder. Up to the rename the old file is
// untouched, so a failure there leaves it as it was.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    struct stat existing {};
    if ((!path.empty() && path.back() == '/') ||
        (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)))
        return Fail(error, "cannot replace " + path, EISDIR);
    const std::string folder = FolderOf(path);
    // Clears leftovers of saves to any file in this folder, not just to `path`.
    RemoveStaleTemporaryFiles(folder);
    std::string temporary;
    const int fd = CreateTemporaryFile(path, temporary);
    if (fd < 0) return Fail(error, "cannot create " + temporary, errno);
    auto abandon = [&](std::string text) {
        // Read first, since unlink and close may change it.
        const int reason = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        return Fail(error, std::move(text), reason);
    };
    if (!WriteAll(fd, content)) return abandon("cannot write " + temporary);
    // Flushed before the rename, so that the final name does not lead to content still missing
    // from the disk after a crash.
    if (syncFunction.load()(fd) != 0) return abandon("cannot flush " + temporary + " to disk");
    // Renamed while the descriptor is open and locked; closing earlier would let a cleaner take
    // the temporary file for stale.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path);
    ::close(fd);
    // A false from here comes after the rename: `path` already leads to the new content, but the
    // folder entry may not be on disk yet.
    if (!SyncFolder(folder)) return Fail(error, "cannot flush the folder " + folder + " to disk", errno);
    return true;
}

// Error texts leave out the path, so callers put it in front. A refusal before or at the open
// leaves `content` as it was. A file of exactly `maxBytes` is accepted.
bool ReadWholeFile(const std::string& path, std::string& content, std::string* error,
                   std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        if (error) *error = "is a folder";
        return false;
    }
    // Pipes and devices are refused before opening: a pipe without a writer would block the open for
    // good, and a device such as /dev/zero never ends.
    const fs::file_status status = fs::status(path, ec);
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        if (error) *error = "is not a regular file";
        return false;
    }
    if (!ec && fs::is_regular_file(status) && fs::file_size(path, ec) > maxBytes && !ec) {
        if (error) *error = "file too large";
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason for this open.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = errno != 0 ? "cannot open: " + Reason(errno) : "cannot open";
        return false;
    }
    content.clear();
    // Room for the whole file at once, so that a large file never takes twice its size while read.
    if (!ec && fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(path, ec);
        if (!ec && size <= maxBytes) content.reserve(static_cast<size_t>(size));
    }
    char buffer[1 << 16];
    // The last, shorter block makes read fail but still counts in gcount: 70000 bytes arrive as
    // 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<size_t>(in.gcount()));
        // Checked again while reading, because the file may have grown since its size was taken.
        if (content.size() > maxBytes) {
            if (error) *error = "file too large";
            content.clear();
            return false;
        }
    }
    return true;
}

bool FieldReader::AtLineEnd() const {
    // Callers test that `pos_` is inside the content first.
    return content_[pos_] == '\r' || content_[pos_] == '\n';
}

void FieldReader::ConsumeLineEnd() {
    // CR LF, a lone CR and a lone LF each count as one line end; at any other character nothing
    // moves.
    if (pos_ < content_.size() && content_[pos_] == '\r') {
        ++pos_;
        if (pos_ < content_.size() && content_[pos_] == '\n') ++pos_;
        ++line_;
    } else if (pos_ < content_.size() && content_[pos_] == '\n') {
        ++pos_;
        ++line_;
    }
}

bool FieldReader::WithinLimit(size_t limit, size_t length) {
    // Measures from here to the line end once and remembers that end in `checkedTo_`, so further
    // fields of the same line are not scanned again. This keeps a long line of many fields from
    // costing a scan per field.
    if (pos_ >= checkedTo_ && pos_ < content_.size()) {
        const size_t end = std::min(content_.find_first_of("\r\n", pos_), content_.size());
        checkedTo_ = end;
        length = std::max(length, end - pos_);
    }
    if (length <= limit) return true;
    tooLongLine_ = line_;
    tooLongLimit_ = limit;
    // Jumping to the end makes later reads come back empty, so a caller's fixed series of reads
    // finishes quickly and finds PastEnd set.
    pos_ = content_.size();
    pastEnd_ = true;
    return false;
}

std::string FieldReader::TooLongComplaint() const {
    return "  Line " + std::to_string(tooLongLine_) + " is longer than " + std::to_string(tooLongLimit_) +
           " bytes.";
}

std::string FieldReader::ReadField() {
    return ReadFieldWithin(limits_.text);
}

std::string FieldReader::ReadNumberField() {
    return ReadFieldWithin(limits_.number);
}

std::string FieldReader::ReadFieldWithin(size_t limit) {
    if (AtEnd()) {
        pastEnd_ = true;
        return {};
    }
    if (!WithinLimit(limit)) return {};
    while (pos_ < content_.size() && (content_[pos_] == ' ' || content_[pos_] == '\t')) ++pos_;
    std::string field;
    const bool quoted = pos_ < content_.size() && content_[pos_] == '"';
    if (quoted) {
        // A quoted field may hold commas and line ends: "a,b",5 gives a,b and then 5. Without a
        // closing quote it runs to the end of the content.
        const size_t close = content_.find('"', pos_ + 1);
        const size_t end = close == std::string::npos ? content_.size() : close;
        if (end - pos_ - 1 > limits_.text && !WithinLimit(limits_.text, end - pos_ - 1)) return {};
        // Line ends inside the quotes are counted too, keeping the line number in complaints
        // right. CR LF counts once, at its LF.
        for (size_t at = pos_; at < end; ++at)
            if (content_[at] == '\n' || (content_[at] == '\r' && (at + 1 >= end || content_[at + 1] != '\n')))
                ++line_;
        field = content_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = close == std::string::npos ? content_.size() : close + 1;
    }
    // After a quoted field this skips whatever stands between the closing quote and the next
    // separator; an unquoted field is taken from here, trailing blanks included.
    const size_t start = pos_;
    while (pos_ < content_.size() && content_[pos_] != ',' && !AtLineEnd()) ++pos_;
    if (!quoted) field = content_.substr(start, pos_ - start);
    // Takes one separator only, so a comma right before a line end leaves an empty field for the
    // next read.
    if (pos_ < content_.size() && content_[pos_] == ',') {
        ++pos_;
    } else {
        ConsumeLineEnd();
    }
    return field;
}

double FieldReader::ReadNumber() {
    // A missing field reads as 0 like an empty one; only PastEnd tells them apart.
    return Val(ReadNumberField());
}

std::string FieldReader::ReadLine() {
    if (AtEnd()) {
        pastEnd_ = true;
        return {};
    }
    if (!WithinLimit(limits_.text)) return {};
    // Starts at the current position, so after a field ended by a comma it returns the rest of
    // that line. Commas, quotes and leading blanks stay in the text.
    const size_t start = pos_;
    while (pos_ < content_.size() && !AtLineEnd()) ++pos_;
    std::string line = content_.substr(start, pos_ - start);
    ConsumeLineEnd();
    return line;
}

}  // namespace vorn
