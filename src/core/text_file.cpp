#include "core/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/number_text.h"

namespace vorn {

void TextFileWriter::WriteText(std::string_view text) {
    content_.append(text);
    content_.append("\r\n");
}

void TextFileWriter::WriteNumber(double value) {
    content_.append(SignedPlainText(value));
    content_.append(" \r\n");
}

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    AtomicFile file;
    const bool written = file.Open(path) && file.Write(content) && file.Commit();
    if (!written && error) *error = file.Error();
    return written;
}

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
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<size_t>(in.gcount()));
        if (content.size() > maxBytes) {
            if (error) *error = "file too large";
            content.clear();
            return false;
        }
    }
    return true;
}

bool FieldReader::AtLineEnd() const {
    return content_[pos_] == '\r' || content_[pos_] == '\n';
}

void FieldReader::ConsumeLineEnd() {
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
    if (pos_ >= checkedTo_ && pos_ < content_.size()) {
        const size_t end = std::min(content_.find_first_of("\r\n", pos_), content_.size());
        checkedTo_ = end;
        length = std::max(length, end - pos_);
    }
    if (length <= limit) return true;
    tooLongLine_ = line_;
    tooLongLimit_ = limit;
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
        const size_t close = content_.find('"', pos_ + 1);
        const size_t end = close == std::string::npos ? content_.size() : close;
        if (end - pos_ - 1 > limits_.text && !WithinLimit(limits_.text, end - pos_ - 1)) return {};
        for (size_t at = pos_; at < end; ++at)
            if (content_[at] == '\n' || (content_[at] == '\r' && (at + 1 >= end || content_[at + 1] != '\n')))
                ++line_;
        field = content_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = close == std::string::npos ? content_.size() : close + 1;
    }
    const size_t start = pos_;
    while (pos_ < content_.size() && content_[pos_] != ',' && !AtLineEnd()) ++pos_;
    if (!quoted) field = content_.substr(start, pos_ - start);
    if (pos_ < content_.size() && content_[pos_] == ',') {
        ++pos_;
    } else {
        ConsumeLineEnd();
    }
    return field;
}

double FieldReader::ReadNumber() {
    return Val(ReadNumberField());
}

std::string FieldReader::ReadLine() {
    if (AtEnd()) {
        pastEnd_ = true;
        return {};
    }
    if (!WithinLimit(limits_.text)) return {};
    const size_t start = pos_;
    while (pos_ < content_.size() && !AtLineEnd()) ++pos_;
    std::string line = content_.substr(start, pos_ - start);
    ConsumeLineEnd();
    return line;
}

}  // namespace vorn
