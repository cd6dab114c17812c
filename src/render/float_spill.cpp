/*
 * Keeps float frames in a temporary file through C stdio. The order is Create, Write as often as
 * needed, then Rewind before each reading pass; Close, run by the destructor and by a new Create,
 * deletes the file.
 */
#include "render/float_spill.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vorn {
namespace {

constexpr size_t kBufferBytes = 1 << 20;

}  // namespace

FloatSpill::~FloatSpill() {
    Close();
}

void FloatSpill::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!path_.empty()) {
        // Taking an error code keeps a failed removal from throwing, as this also runs in the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    path_.clear();
}

bool FloatSpill::Create(const std::string& path, int width) {
    Close();
    path_ = path;
    width_ = width;
    frames_ = 0;
    file_ = std::fopen(path.c_str(), "w+b");
    if (!file_) {
        error_ = path + ": cannot write a working file: " + std::strerror(errno);
        // Without a path, Close will not remove a file this object never opened.
        path_.clear();
        return false;
    }
    // Has to come before the first read or write on the stream.
    std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
    return true;
}

bool FloatSpill::Write(const float* frames, std::int64_t count) {
    const auto values = static_cast<size_t>(count * width_);
    if (file_ && std::fwrite(frames, sizeof(float), values, file_) == values) {
        frames_ += count;
        return true;
    }
    error_ = path_ + ": the working file could not be written: " + std::strerror(errno);
    return false;
}

bool FloatSpill::Rewind() {
    // Flushing first reports a late write failure, such as a full disk, as a write error and not
    // as a failed seek.
    if (file_ && std::fflush(file_) != 0) {
        error_ = path_ + ": the working file could not be written: " + std::strerror(errno);
        return false;
    }
    if (file_ && std::fseek(file_, 0, SEEK_SET) == 0) return true;
    error_ = path_ + ": the working file could not be read back";
    return false;
}

std::int64_t FloatSpill::Read(float* frames, std::int64_t count) {
    if (!file_) return -1;
    // One item is a whole frame, so the result counts complete frames.
    const size_t got =
        std::fread(frames, sizeof(float) * static_cast<size_t>(width_), static_cast<size_t>(count), file_);
    if (got == 0 && std::ferror(file_)) {
        error_ = path_ + ": the working file could not be read back";
        return -1;
    }
    return static_cast<std::int64_t>(got);
}

}  // namespace vorn
