/*
 * Compares a list of analyzer files with the loaded reference and lays the figures out as a grid
 * or as text. ShowAlbumOfMarkedSources collects the marked paths, BuildAlbumTable runs the
 * comparison for each in a copy of the workspace, and FillAlbumGrid adds the summary rows. The
 * list from AlbumColumns drives both the track cells and the summaries through member pointers, so
 * they stay in step. A reference must be loaded beforehand; an empty reference caption in the
 * table tells the caller that there was none.
 */
#include "batch/album_table.h"

#include <algorithm>
#include <cmath>

#include "batch/batch_runner.h"
#include "core/freq_table.h"
#include "core/grid.h"
#include "core/host.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/folder_scan.h"
#include "database/listing.h"
#include "database/source_reference_loading.h"
#include "eq/eq_suggestion.h"

namespace vorn {
namespace {

constexpr const char* kReferenceNotLoaded = "Reference not Loaded";

// Averages the dB values themselves, not the powers: -20 and -30 give -25.
double MonoValue(const SpectrumTable& table, int row, int column) {
    return (table.Value(row, kLeft, column) + table.Value(row, kRight, column)) / 2;
}

bool InBand(int row, double lowest, double highest) {
    const double hz = FreqTable::Frequency(row);
    return hz >= lowest && hz <= highest;
}

// The figures of the track whose comparison `scratch` holds.
AlbumTrack TrackOf(const Workspace& scratch, const std::string& name, const StandardLoudness& reference) {
    AlbumTrack track;
    track.name = name;
    const StandardLoudness& figures = scratch.loudness.source;
    // Without measured figures the loudness fields stay empty, and so does the gain; tilt and
    // deviation come from the spectrum and are filled in either way.
    if (figures.measured) {
        track.integrated = figures.integrated;
        track.truePeak = figures.truePeak;
        track.plr = figures.Plr();
    }
    // Needs both loudness values. A reference at -14 and a track at -9.5 give -4.5, so the track
    // has to come down.
    if (track.integrated && reference.measured && reference.integrated)
        track.gain = *reference.integrated - *track.integrated;
    track.tilt = SpectralTilt(scratch.spectrum, kSource);
    // Reads the EQ suggestion, so CreateEqSuggestion must have run on `scratch` before.
    track.deviation = SpectralDeviation(scratch.spectrum);
    return track;
}

std::string FigureText(const std::optional<double>& value) {
    return LoudnessText(value);
}

}  // namespace

// The order here is the order of the grid columns; a new entry appears in the grid and its summary
// rows without further changes there.
const std::vector<AlbumColumn>& AlbumColumns() {
    static const std::vector<AlbumColumn> columns = {
        {"Integrated LUFS", "IntegratedLUFS", &AlbumTrack::integrated},
        {"True peak dBTP", "TruePeakDBTP", &AlbumTrack::truePeak},
        {"PLR dB", "PLR", &AlbumTrack::plr},
        {"Tilt dB/oct", "TiltDBPerOctave", &AlbumTrack::tilt},
        {"Deviation dB", "DeviationDB", &AlbumTrack::deviation},
        {"Gain to ref dB", "GainToReferenceDB", &AlbumTrack::gain},
    };
    return columns;
}

// Tracks without a value are skipped rather than counted as 0. Values of -9.5, none and -12 give
// lowest -12, highest -9.5 and spread 2.5; a single value gives a spread of 0.
AlbumSpread SpreadOfColumn(const AlbumTable& table, const AlbumColumn& column) {
    AlbumSpread spread;
    for (const AlbumTrack& track : table.tracks) {
        const std::optional<double>& value = track.*column.value;
        if (!value) continue;
        spread.lowest = spread.lowest ? std::min(*spread.lowest, *value) : *value;
        spread.highest = spread.highest ? std::max(*spread.highest, *value) : *value;
    }
    // Lowest and highest are set together, so testing one is enough to read both.
    if (spread.lowest) spread.spread = *spread.highest - *spread.lowest;
    return spread;
}

// Gathers the sums of a straight-line fit in one pass. With log2 as x, one octave is a step of 1,
// so the slope is already in dB per octave: a line from -20 dB at 100 Hz to -23 dB at 200 Hz has
// the slope -3.
double SpectralTilt(const SpectrumTable& table, int column) {
    double n = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (int row = 1; row <= 1000; ++row) {
        if (!InBand(row, 50, 16000)) continue;
        const double x = std::log2(FreqTable::Frequency(row));
        const double y = MonoValue(table, row, column);
        n += 1;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    // This is 0 when no row lies in the band or all share one frequency; the tilt is then 0
    // instead of a division by zero.
    const double spreadX = n * sumXX - sumX * sumX;
    return spreadX > 0 ? (n * sumXY - sumX * sumY) / spreadX : 0;
}

double SpectralDeviation(const SpectrumTable& table) {
    double sum = 0;
    int rows = 0;
    for (int row = 1; row <= 1000; ++row) {
        if (!InBand(row, 30, 16000)) continue;
        // The absolute value is taken after the two channels are averaged, so +3 left and -3 right
        // cancel to 0, while +3 in both counts as 3.
        sum += std::fabs(MonoValue(table, row, kEQS));
        ++rows;
    }
    return rows > 0 ? sum / rows : 0;
}

AlbumTable BuildAlbumTable(Workspace& ws, Host& host, const std::vector<std::string>& paths) {
    AlbumTable table;
    if (!IsLoaded(ws, "Chart2Label", kReferenceNotLoaded)) {
        RaiseError(ws, "Load a reference first: the album table sees each track against it.");
        return table;
    }
    table.reference = ws.ui.Text("Chart2Label");
    const StandardLoudness reference = ws.loudness.reference;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string name = FileNamePart(paths[i]);
        SetStatus(ws, host, "Album: " + name);
        // Each track is compared in a copy of the workspace, so the loaded comparison stays as it is.
        Workspace scratch = ws;
        // The copy brings along the errors already raised in `ws`; without clearing them they
        // would be raised again for each file.
        scratch.run.errorsRaised.clear();
        const bool read = ReadAnalyzerFile(scratch, host, paths[i], AnalyzerReadMode::kFull);
        for (const std::string& error : scratch.run.errorsRaised) RaiseError(ws, error);
        // The copy is dropped after this round, so the value is carried back; the next copy then
        // starts from it.
        ws.loudness.damagedBlocks = scratch.loudness.damagedBlocks;
        if (read) {
            scratch.ui.Text("Chart1Label") = "Source : " + name;
            // The source comes first, then the EQ suggestion, both in the copy; TrackOf reads the
            // results.
            CreateSourceBuffer(scratch, host);
            CreateEqSuggestion(scratch, host);
            table.tracks.push_back(TrackOf(scratch, name, reference));
        }
        // Counts files that could not be read as well, so the progress still reaches its end.
        SetProgress(ws, host, static_cast<double>(i + 1), static_cast<double>(paths.size()));
        host.Yield();
    }
    SetStatus(ws, host, "Album table of " + std::to_string(table.tracks.size()) + " tracks");
    return table;
}

void FillAlbumGrid(Grid& grid, const AlbumTable& table) {
    const std::vector<AlbumColumn>& columns = AlbumColumns();
    // One heading row and three summary rows besides the tracks: 3 tracks take 7 rows, with the
    // tracks in 1 to 3 and the summaries in 4 to 6.
    const int rows = static_cast<int>(table.tracks.size()) + 4;
    // Emptying the grid first keeps cells of an earlier table from staying behind.
    grid.Resize(0, 0);
    grid.Resize(rows, static_cast<int>(columns.size()) + 1);
    grid.fixedRows = 1;
    grid.fixedCols = 1;
    grid.SetText(0, 0, "Track");
    for (size_t c = 0; c < columns.size(); ++c) grid.SetText(0, static_cast<int>(c) + 1, columns[c].heading);
    int row = 1;
    for (const AlbumTrack& track : table.tracks) {
        grid.SetText(row, 0, track.name);
        for (size_t c = 0; c < columns.size(); ++c)
            grid.SetText(row, static_cast<int>(c) + 1, FigureText(track.*columns[c].value));
        ++row;
    }
    const struct {
        const char* label;
        std::optional<double> AlbumSpread::*figure;
    } summaries[] = {{"Lowest", &AlbumSpread::lowest},
                     {"Highest", &AlbumSpread::highest},
                     {"Spread", &AlbumSpread::spread}};
    // `row` goes on from the last track, so the summaries follow directly, even when there are no
    // tracks.
    for (const auto& summary : summaries) {
        grid.SetText(row, 0, summary.label);
        for (size_t c = 0; c < columns.size(); ++c)
            grid.SetText(row, static_cast<int>(c) + 1,
                         FigureText(SpreadOfColumn(table, columns[c]).*summary.figure));
        ++row;
    }
    // Starts at column 1 to leave the track names as they are; the headings are aligned with their
    // figures.
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c) grid.At(r, c).align = CellAlign::kRight;
}

// Works in two passes, because the padding needs the widest cell of each column. As no cell is
// longer than its width, the unsigned subtraction below cannot wrap. In a column of width 6,
// "-9.50" gets one blank of padding after the two separating ones.
std::string AlbumGridText(const Grid& grid) {
    std::vector<size_t> widths(static_cast<size_t>(grid.Cols()), 0);
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], grid.Text(r, c).size());
    std::string text;
    for (int r = 0; r < grid.Rows(); ++r) {
        std::string line;
        for (int c = 0; c < grid.Cols(); ++c) {
            const std::string& cell = grid.Text(r, c);
            const std::string pad(widths[static_cast<size_t>(c)] - cell.size(), ' ');
            line += c == 0 ? cell + pad : "  " + pad + cell;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

void ShowAlbumOfMarkedSources(Workspace& ws, Host& host) {
    if (ActiveListing(ws) != ListingKind::kSource) {
        RaiseError(ws, "Mark the album's tracks in the Source listing first.");
        return;
    }
    const Grid& listing = ws.ui.GridOf(kListingGrid);
    std::vector<std::string> paths;
    // Row 0 holds the headings.
    for (int row = 1; row < listing.Rows(); ++row) {
        const std::string& name = listing.Text(row, 1);
        // Tests only the start of the mark, so text after "C1" does not matter.
        if (listing.Text(row, MarkColumnOf(ListingKind::kSource)).rfind("C1", 0) != 0 || name.empty())
            continue;
        // A refused name raises its error and is left out; the other marked tracks still go into
        // the table.
        if (!IsPlainFileName(name)) {
            RaiseError(ws, RefusedNameMessage(name));
            continue;
        }
        paths.push_back(PathInListedFolder(ws, name));
    }
    if (paths.empty()) {
        RaiseError(ws, "Mark the album's tracks in the Source listing first.");
        return;
    }
    const AlbumTable table = BuildAlbumTable(ws, host, paths);
    // No reference was loaded and the error is already raised, so the grid and its label keep
    // their earlier content.
    if (table.reference.empty()) return;
    FillAlbumGrid(ws.ui.GridOf("AlbumGrid"), table);
    ws.ui.Text("AlbumLabel") = "Album against " + table.reference;
    host.Yield();
}

}  // namespace vorn
