// The average batch: marked analyzer files, each times its weight, summed into the Init and signals' Multi
// columns, divided by the sum of the weights read, and saved as a new analyzer file with the spread of the
// files (the lowest and highest value of each spectrum row and channel) and their loudness figures.
#include <algorithm>

#include "batch/batch_runner.h"
#include "batch/loudness_average.h"
#include "charts/refresh_charts.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/file_choice.h"
#include "database/folder_scan.h"
#include "database/listing.h"

namespace vorn {
namespace {

constexpr int kSignalRecords = 4;

void WriteMark(Workspace& ws, int row, const std::string& text) {
    if (row <= 0) return;
    GridCell& cell = ws.ui.GridOf(kListingGrid).At(row, MarkColumnOf(ActiveListing(ws)));
    cell.text = text;
    cell.align = CellAlign::kLeft;
}

void AddToErrorCount(Workspace& ws) {
    ws.ui.Text("Errorscount1") = PlainText(Val(ws.ui.Text("Errorscount1")) + 1);
    ws.ui.Value("Errorscount1") += 1;  // counted: the timer counts every other error raised
}

// One running sum of weighted values: the first file's text is taken as it stands when its weight is 1;
// other sums are kept at full precision as signed plain texts.
template <typename Table>
void AddToSum(Table& table, bool first, double weight, int row, int record, int buffer, int sum) {
    const double weighted = weight * table.Value(row, record, buffer);
    if (first && weight == 1) {
        table.SetText(row, record, sum, table.Text(row, record, buffer));
    } else if (first) {
        table.SetText(row, record, sum, SignedPlainText(weighted));
    } else {
        table.SetText(row, record, sum, SignedPlainText(weighted + table.Value(row, record, sum)));
    }
}

// Widens the spread of the files read so far by the spectrum in the Buffer column.
void AddBufferToSpread(Workspace& ws, bool first) {
    SpectrumSpread& spread = ws.batch.spread;
    for (int n = 1; n <= 1000; ++n) {
        const auto row = static_cast<size_t>(n);
        for (size_t c = 0; c < 2; ++c) {
            const double value = ws.spectrum.Value(n, c == 0 ? kLeft : kRight, kBuffer);
            spread.lowest[row][c] = first ? value : std::min(spread.lowest[row][c], value);
            spread.highest[row][c] = first ? value : std::max(spread.highest[row][c], value);
        }
    }
    spread.files = static_cast<int>(ws.batch.batchPasses);
}

// Adds the Buffer columns just read, times `weight`, to the running sums.
void AddBufferToSums(Workspace& ws, double weight) {
    const bool first = ws.batch.batchPasses == 1;
    ws.batch.totalWeight = first ? weight : ws.batch.totalWeight + weight;
    if (first) ws.batch.profiles = {};
    ws.batch.profiles.Add(ws.profile.buffer, weight);
    for (int n = 1; n <= 1000; ++n) {
        ws.spectrum.SetText(n, kFrequency, kInit, ws.spectrum.Text(n, kFrequency, kBuffer));
        for (int channel : {kLeft, kRight}) AddToSum(ws.spectrum, first, weight, n, channel, kBuffer, kInit);
        for (int signal = 0; signal < kSignalRecords; ++signal)
            AddToSum(ws.signals, first, weight, n, signal, kSignalBuffer, kSignalMulti);
    }
    AddBufferToSpread(ws, first);
}

// Divides the sums by the sum of the weights (the number of files when every weight is 1) and puts the
// means into the Buffer columns.
void DivideSumsIntoBuffer(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Processing All Selected");
    const double passes = ws.batch.totalWeight;
    for (int n = 1; n <= 1000; ++n) {
        for (int channel : {kLeft, kRight})
            ws.spectrum.SetText(n, channel, kInit,
                                ShortNumberText(ws.spectrum.Value(n, channel, kInit) / passes));
        for (int signal = 0; signal < kSignalRecords; ++signal)
            ws.signals.SetText(n, signal, kSignalMulti,
                               ShortNumberText(ws.signals.Value(n, signal, kSignalMulti) / passes));
    }
    for (int n = 1; n <= 1000; ++n) {
        for (int channel : {kLeft, kRight})
            ws.spectrum.SetText(n, channel, kBuffer, ShortNumberText(ws.spectrum.Value(n, channel, kInit)));
        for (int signal = 0; signal < kSignalRecords; ++signal)
            ws.signals.SetText(n, signal, kSignalBuffer,
                               ShortNumberText(ws.signals.Value(n, signal, kSignalMulti)));
    }
}

// Reads and adds one file, with its loudness figures to `loudness`; false when it was passed over or
// could not be read.
bool AddFile(Workspace& ws, Host& host, AverageKind kind, const AverageItem& item,
             LoudnessAverage& loudness) {
    WriteMark(ws, item.row, "B" + PlainText(item.row));
    if (!IsPlainFileName(item.name)) {
        RaiseError(ws, RefusedNameMessage(item.name));
        WriteMark(ws, item.row, "Error ");
        AddToErrorCount(ws);
        return false;
    }
    if (!IsNameOfKind(item.name, kind)) return false;
    if (!ReadAnalyzerFile(ws, host, item.path, AnalyzerReadMode::kFull)) {
        // An unreadable file is left out: the Buffer columns may hold a part of it or the previous file.
        WriteMark(ws, item.row, "Error ");
        AddToErrorCount(ws);
        return false;
    }
    ws.batch.batchPasses += 1;
    ws.ui.Text("PassLabel") = PlainText(ws.batch.batchPasses);
    host.Yield();
    AddBufferToSums(ws, item.weight);
    loudness.Add(ws.loudness.buffer, item.weight);
    WriteMark(ws, item.row, "P" + PlainText(item.row));
    host.Yield();
    return true;
}

// "Average saved: <path>", with the number of files left out when some could not be read.
std::string AverageSavedText(Workspace& ws, const std::string& path) {
    const double errors = Val(ws.ui.Text("Errorscount1"));
    std::string text = "Average saved: " + path;
    if (errors > 0)
        text += " (" + PlainText(errors) + (errors == 1 ? " file" : " files") + " left out with errors)";
    return text;
}

void SaveAverage(Workspace& ws, Host& host, const LoudnessAverage& loudness) {
    const auto path = ChooseSaveFile(
        ws, host, SaveRequest(ListedFolder(ws), "VORN Analyzer File (*.vrn)|*.vrn|"), "Average");
    if (!path) return;
    SetStatus(ws, host, "Saving Wav File");
    ws.ui.Text("NewFileName1") = FileNamePart(*path);
    for (const char* box : {"NewArtistName1", "NewAlbumName1", "NewSongName1", "NewStyleName1"})
        ws.ui.Text(box) = "None";
    const LocalDateTime now = host.Now();
    ws.ui.Text("NewDateName1") = DateText(now) + "  " + TimeText(now);
    ws.currentPath = *path;
    // The average carries the loudness of its members (a reference set gives a loudness goal), the
    // spread of the files it was made of and the power mean of their tonal profiles (none when a file
    // carried none).
    ws.loudness.buffer = loudness.Result();
    ws.range.buffer = ws.batch.spread;
    ws.profile.buffer = ws.batch.profiles.Mean();
    const bool saved = SaveAnalyzerFile(ws, host, *path);
    RefreshCharts(ws, host);
    MarkSelectedRow(ws, host, MarkOccasion::kSelection);
    SetStatus(ws, host,
              Val(ws.ui.Text("Errorscount1")) > 0 ? "Fisisched Source Batch with errors!"
                                                  : "Fisisched Source Batch OK");
    // The batch's verdict is logged; the status line ends on the file the average went to.
    SetStatus(ws, host, saved ? AverageSavedText(ws, *path) : "Average not saved: " + *path);
    host.Yield();
}

}  // namespace

bool IsNameOfKind(const std::string& name, AverageKind kind) {
    const bool reference = !name.empty() && name[0] == '@';
    return reference == (kind == AverageKind::kReference);
}

void AverageAnalyzerFiles(Workspace& ws, Host& host, AverageKind kind,
                          const std::vector<AverageItem>& items) {
    SetStatus(ws, host, kind == AverageKind::kSource ? "Loading Source Batch" : "Loading Reference Batch");
    host.Yield();
    SetStatus(ws, host, "Initsignals");
    ws.ui.Text("Errorscount1") = "0";
    ws.batch.batchPasses = 0;
    ws.ui.Text("PassLabel") = "0";
    LoudnessAverage loudness;
    for (size_t i = 0; i < items.size(); ++i) {
        AddFile(ws, host, kind, items[i], loudness);
        SetProgress(ws, host, static_cast<double>(i + 1), static_cast<double>(items.size()));
    }
    if (ws.batch.batchPasses == 0) {
        RaiseError(ws, "Calculation has 0 passes, please check Database calculations.");
        AddToErrorCount(ws);
        return;
    }
    DivideSumsIntoBuffer(ws, host);
    SaveAverage(ws, host, loudness);
}

void RunAverageBatch(Workspace& ws, Host& host, AverageKind kind) {
    Grid& grid = ws.ui.GridOf(kListingGrid);
    const int markColumn = kind == AverageKind::kSource ? 7 : 3;
    std::vector<AverageItem> items;
    for (int row = 1; row < grid.Rows(); ++row) {
        const std::string& mark = grid.Text(row, markColumn);
        const bool marked = kind == AverageKind::kSource ? mark.rfind("C1", 0) == 0 : mark == "C1";
        if (!marked) continue;
        const std::string name = grid.Text(row, 1);
        if (name.empty()) continue;
        const std::string path = IsPlainFileName(name) ? PathInListedFolder(ws, name) : std::string();
        items.push_back({row, name, path, AverageWeightOf(ws, path)});
    }
    AverageAnalyzerFiles(ws, host, kind, items);
}

}  // namespace vorn
