#pragma once
// The album table: the tracks of an album, each seen against one reference, and how far the tracks lie
// apart. One row per track with its integrated loudness, true peak and PLR (when the file carries the
// figures by the standard), its spectral tilt, its spectral deviation from the reference and the gain to
// the reference's loudness; then the lowest, highest and spread (highest - lowest) of each column.
// Shown in the grid `AlbumGrid` of the Database tab and printed by `vorn album`.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct Workspace;
class Host;
class Grid;
class SpectrumTable;

struct AlbumTrack {
    std::string name;                  // file name
    std::optional<double> integrated;  // LUFS
    std::optional<double> truePeak;    // dBTP
    std::optional<double> plr;         // dB
    std::optional<double> tilt;        // dB per octave
    std::optional<double> deviation;   // dB
    std::optional<double> gain;        // dB that bring the track to the reference's integrated loudness
};

struct AlbumTable {
    std::string reference;  // the reference caption ("Reference : NAME")
    std::vector<AlbumTrack> tracks;
};

// A column of the table: its heading in the grid and the text, its name in JSON and its value.
struct AlbumColumn {
    const char* heading;
    const char* jsonName;
    std::optional<double> AlbumTrack::*value;
};
const std::vector<AlbumColumn>& AlbumColumns();

// The album's figures of one column over the tracks that have a value; all missing when none has.
struct AlbumSpread {
    std::optional<double> lowest, highest, spread;
};
AlbumSpread SpreadOfColumn(const AlbumTable& table, const AlbumColumn& column);

// The slope of the least-squares line through the mono spectrum ((Left + Right) / 2, dB) of column
// `column` over the rows from 50 Hz to 16 kHz, against log2 of the frequency: dB per octave.
double SpectralTilt(const SpectrumTable& table, int column);

// The mean of |(Left + Right) / 2| of the EQ suggestion over the rows from 30 Hz to 16 kHz, dB.
double SpectralDeviation(const SpectrumTable& table);

// Reads each analyzer file in `paths` as a source against the reference the workspace holds (the
// comparison's options apply: deviation correction, "Correct only outside the reference range") without
// changing the loaded source. Files that cannot be read are left out with their errors raised in `ws`.
// Without a loaded reference: an error and an empty table.
AlbumTable BuildAlbumTable(Workspace& ws, Host& host, const std::vector<std::string>& paths);

// The table as a grid: a heading row, one row per track, then "Lowest", "Highest" and "Spread"; figures
// with two decimals, "n/a" where there is none.
void FillAlbumGrid(Grid& grid, const AlbumTable& table);

// The grid as text: the first column left-aligned, the others right-aligned, two blanks between columns,
// one line per row.
std::string AlbumGridText(const Grid& grid);

// "Album Table" (`AlbumTable1_Click`) on the Database tab: the table of the source files marked in the
// Source listing against the loaded reference, into `AlbumGrid`.
void ShowAlbumOfMarkedSources(Workspace& ws, Host& host);

}  // namespace vorn
