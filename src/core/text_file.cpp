#include "core/text_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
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

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    namespace fs = std::filesystem;
    std::random_device seed;
    const std::string temporary = path + ".tmp" + std::to_string(seed() % 1000000);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = "cannot create " + temporary;
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temporary;
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path + ": " + ec.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string* error, std::uintmax_t maxBytes) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open";
        return false;
    }
    content.clear();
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

bool FieldReader::AtLineEnd() const { return content_[pos_] == '\r' || content_[pos_] == '\n'; }

void FieldReader::ConsumeLineEnd() {
    if (pos_ < content_.size() && content_[pos_] == '\r') {
        ++pos_;
        if (pos_ < content_.size() && content_[pos_] == '\n') ++pos_;
    } else if (pos_ < content_.size() && content_[pos_] == '\n') {
        ++pos_;
    }
}

std::string FieldReader::ReadField() {
    if (AtEnd()) {
        pastEnd_ = true;
        return {};
    }
    while (pos_ < content_.size() && (content_[pos_] == ' ' || content_[pos_] == '\t')) ++pos_;
    std::string field;
    const bool quoted = pos_ < content_.size() && content_[pos_] == '"';
    if (quoted) {
        const size_t close = content_.find('"', pos_ + 1);
        const size_t end = close == std::string::npos ? content_.size() : close;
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

double FieldReader::ReadNumber() { return Val(ReadField()); }

std::string FieldReader::ReadLine() {
    if (AtEnd()) {
        pastEnd_ = true;
        return {};
    }
    const size_t start = pos_;
    while (pos_ < content_.size() && !AtLineEnd()) ++pos_;
    std::string line = content_.substr(start, pos_ - start);
    ConsumeLineEnd();
    return line;
}

}  // namespace vorn
