#pragma once
// Paints the planned pages of the mastering report into a PDF: texts as real text (selectable and
// searchable), tables as ruled cells, charts as vectors from their display lists through the canvas
// painter the window uses.

#include <string>

namespace vorn {

struct MasteringReport;

// The report as the bytes of a PDF file (one page per planned page, the page size of the plan). False
// with `error` when it cannot be made (no GUI application exists).
bool EncodeReportAsPdf(const MasteringReport& report, std::string* bytes, std::string* error);

// Writes the report as a PDF file, replacing `path` atomically. False with `error` on failure.
bool WriteReportPdfFile(const MasteringReport& report, const std::string& path, std::string* error);

}  // namespace vorn
