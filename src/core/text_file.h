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

// Writes `content` to a temporary file beside `path` (named `path` + kTemporaryMarker + a random text),
// flushes it to disk, renames it over `path` and flushes the folder, so that a crash, a power cut or a
// failed write leaves either the old file or the new one under `path`. A running save holds a lock on its
// temporary file; temporary files of saves that were killed are removed first. Returns false and fills
// `error` (what failed and the system's reason) when any step fails; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);

// What the names of the temporary files of saves hold after the target's name.
inline constexpr std::string_view kTemporaryMarker = ".vorn-save-";

// Removes the temporary files in `folder` that no running save holds, left there by saves that were
// killed. Silent: a file that cannot be removed stays.
void RemoveStaleTemporaryFiles(const std::string& folder);

// Flushes an open file or folder to disk: 0, or -1 with errno set (fsync's contract).
using SyncFunction = int (*)(int descriptor);
// Makes saves flush through `sync` and returns the function used before; for tests. The default is fsync.
SyncFunction ReplaceSyncFunction(SyncFunction sync);

// Reads the whole file into `content`. Returns false (and fills `error`) when the file cannot be opened,
// is not a regular file (a folder, pipe or device) or is larger than `maxBytes`. The default bound is far
// above any text file the program writes, so that a hostile file cannot take the memory.
bool ReadWholeFile(const std::string& path, std::string& content, std::string* error = nullptr,
                   std::uintmax_t maxBytes = std::uintmax_t{64} << 20);

// The longest line a reader takes, in bytes without the line end: `text` for lines whose first field is
// read as a text, `number` for lines whose first field is a number (a quoted text field is held to `text`
// as well, whatever lines it spans).
struct FieldLimits {
    size_t text = std::string::npos;
    size_t number = std::string::npos;
};
// The limits of every file the program reads: the longest text the program writes is a path or a
// metadata text (a few hundred bytes), the longest number text about 25 bytes.
inline constexpr FieldLimits kFileFieldLimits{4096, 64};

// Reads the fields of a text file held in memory. Accepts CR LF, LF and CR line ends.
class FieldReader {
  public:
    explicit FieldReader(std::string content, FieldLimits limits = {})
        : content_(std::move(content)), limits_(limits) {}

    // True when every byte has been consumed.
    bool AtEnd() const { return pos_ >= content_.size(); }
    // True once a read was attempted at the end of the file (the read returned "" or 0).
    bool PastEnd() const { return pastEnd_; }

    // One field: leading blanks and tabs skipped; a field starting with a double quote runs to the next
    // double quote (quotes dropped, the rest up to the comma or line end skipped); any other field runs to
    // the next comma or line end. The comma or line end is consumed.
    std::string ReadField();
    // ReadField held to the number limit, as text.
    std::string ReadNumberField();
    // ReadNumberField converted with the leading-number reading.
    double ReadNumber();
    // The rest of the current line, whole, and its line end consumed.
    std::string ReadLine();

    // True once a line beyond its limit was met: that read and every later one returned "" or 0 and
    // PastEnd() is true, as at the end of the file.
    bool TooLong() const { return tooLongLine_ > 0; }
    // The complaint that follows the path when TooLong(): "  Line 2 is longer than 4096 bytes."
    std::string TooLongComplaint() const;

  private:
    bool AtLineEnd() const;
    void ConsumeLineEnd();
    // False (and the reader stopped) when the line a read starts on, or a quoted field of `length`
    // bytes, is longer than `limit`.
    bool WithinLimit(size_t limit, size_t length = 0);
    std::string ReadFieldWithin(size_t limit);
    std::string content_;
    FieldLimits limits_;
    size_t pos_ = 0;
    size_t line_ = 1;         // the 1-based line that pos_ lies on
    size_t checkedTo_ = 0;    // the end of the line whose length was checked last
    size_t tooLongLine_ = 0;  // the line beyond its limit, 0 while none
    size_t tooLongLimit_ = 0;
    bool pastEnd_ = false;
};

}  // namespace vorn
