#pragma once
// The PDF mastering report (Print > "Save Report as PDF", `vorn compare ... --report FILE`): the two files
// with their metadata and the settings of the comparison, the charts of the window (spectrum, EQ
// suggestion, EQ Final, graphic EQ, multiband, signals) drawn from their display lists, and the band
// gains, multiband, loudness and process figures as tables of the texts the grids show. Nothing is
// recomputed: the report shows what the window shows. The host paints the planned pages into the PDF.

#include <optional>
#include <string>
#include <vector>

#include "core/host.h"
#include "exports/report_layout.h"

namespace vorn {

struct Workspace;

inline constexpr const char* kReportTitle = "VORN Mastering Report";
// Refusals, raised through the error protocol.
inline constexpr const char* kReportNothingLoaded =
    "No Source or Reference Loaded, can't make a report. Load a source and a reference first.";
inline constexpr const char* kReportNoEqFinal = "No Final EQ Loaded, can't make a report.";

// The content in reading order; `made` is the time printed under the title.
std::vector<ReportBlock> MasteringReportBlocks(Workspace& ws, const LocalDateTime& made);

// The planned report, or nothing (with the refusal raised) when nothing is loaded or there is no EQ Final.
std::optional<MasteringReport> BuildMasteringReport(Workspace& ws, Host& host);

// Builds the report and has the host write it to `path`; a failure raises "PATH  reason". Returns
// whether the file was written.
bool WriteMasteringReport(Workspace& ws, Host& host, const std::string& path);

// Print > "Save Report as PDF": the report's preconditions, then the save dialog (PDF files, in the
// Source listing folder), then the file.
void SaveReportAsPdf_Click(Workspace& ws, Host& host);

}  // namespace vorn
