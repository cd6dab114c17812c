#pragma once
// Line-oriented text files: one value per CR LF line, texts bare, whole numbers written as numbers with a
// blank on each side. Files are built in memory and replaced atomically; readers take the whole file and
// read it field by field, never past its end.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// Builds the content of a text file line by line.
class TextFileWriter {
public:
    // A text written bare, followed by CR LF.
    void WriteText(std::string_view text);
    // A number written as a number: signed plain text followed by one blank (" 1002 ", "-1.5 ").
    void WriteNumber(double value);
    // Appends raw bytes (no line end).
    void WriteRaw(std::string_view bytes) { content_.append(bytes); }
    const std::string& Content() const { return content_; }

private:
    std::string content_;
};

// Writes `content` to a temporary file beside `path`, then renames it over `path`, so that a crash or a
// failed write leaves the old file intact. Returns false and fills `error` when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);

// Reads the whole file into `content`. Returns false (and fills `error`) when the file cannot be opened,
// is not a regular file (a folder, pipe or device) or is larger than `maxBytes`. The default bound is far
// above any text file the program writes, so that a hostile file cannot take the memory.
bool ReadWholeFile(const std::string& path, std::string& content, std::string* error = nullptr,
                   std::uintmax_t maxBytes = std::uintmax_t{64} << 20);

// Reads the fields of a text file held in memory. Accepts CR LF, LF and CR line ends.
class FieldReader {
public:
    explicit FieldReader(std::string content) : content_(std::move(content)) {}

    // True when every byte has been consumed.
    bool AtEnd() const { return pos_ >= content_.size(); }
    // True once a read was attempted at the end of the file (the read returned "" or 0).
    bool PastEnd() const { return pastEnd_; }

    // One field: leading blanks and tabs skipped; a field starting with a double quote runs to the next
    // double quote (quotes dropped, the rest up to the comma or line end skipped); any other field runs to
    // the next comma or line end. The comma or line end is consumed.
    std::string ReadField();
    // ReadField converted with the leading-number reading.
    double ReadNumber();
    // The rest of the current line, whole, and its line end consumed.
    std::string ReadLine();

private:
    bool AtLineEnd() const;
    void ConsumeLineEnd();
    std::string content_;
    size_t pos_ = 0;
    bool pastEnd_ = false;
};

}  // namespace vorn
