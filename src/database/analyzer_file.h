#pragma once
// The analyzer file (".vrn"): one analysed audio file, 7024 lines, magic "VORN ANALYZER FILE 1.2".

#include <string>

namespace vorn {

struct Workspace;
class Host;

enum class AnalyzerReadMode { kFull, kHeaderOnly };

// Reads an analyzer file into the Buffer columns and the metadata boxes (kHeaderOnly: the descriptive
// texts only). Errors go through the error protocol; returns false when any error was raised.
bool ReadAnalyzerFile(Workspace& ws, Host& host, const std::string& path, AnalyzerReadMode mode);

// Writes the Buffer columns and the metadata boxes as an analyzer file, replacing `path` atomically.
// Returns false (error raised) when the file cannot be written.
bool SaveAnalyzerFile(Workspace& ws, Host& host, const std::string& path);

// Smooths the Buffer column of the signals after a read: rows 0 and 1001 take copies of rows 1 and 1000,
// and each block of three rows 1..3, 4..6, ..., 997..999 becomes the mean of its block (short number
// texts); row 1000 keeps its value.
void RecalcSignals(Workspace& ws, Host& host);

}  // namespace vorn
