// vorn album --reference REFERENCE.vrn TRACK.vrn... [--json]: the album table of the tracks against one
// reference, as text or as one JSON object.
#include <iostream>

#include "batch/album_table.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "cli/json_output.h"
#include "cli/progress_line.h"
#include "core/command_map.h"
#include "core/workspace.h"
#include "dynamics/loudness_figures_standard.h"

namespace vorn {
namespace {

constexpr const char* kAlbumUsage =
    "usage: vorn [--home DIR] album --reference REFERENCE.vrn TRACK.vrn... [--json]\n";

struct AlbumOptions {
    std::string reference;
    std::vector<std::string> tracks;
    bool json = false;
};

// Fills `options`; returns an error text for bad arguments ("" when they are fine).
std::string ParseAlbumArgs(const std::vector<std::string>& args, AlbumOptions& options) {
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument that does not start with two dashes is a track, so `-x.vrn` with one dash is
        // too; after `--` even `--x.vrn` is.
        if (operandsOnly || arg.rfind("--", 0) != 0) {
            options.tracks.push_back(arg);
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--reference") {
            if (i + 1 >= args.size()) return "--reference needs a file";
            // The next argument is taken whatever it looks like, and a later --reference replaces
            // an earlier one.
            options.reference = args[++i];
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    if (options.reference.empty()) return "give the reference with --reference";
    if (options.tracks.empty()) return "give the analyzer files of the tracks";
    return "";
}

// A figure as JSON: the grid's two decimals, or null.
std::string FigureJson(const std::optional<double>& value) {
    // LoudnessText is called just for a present value, so a missing figure becomes a bare JSON
    // null.
    return value ? LoudnessText(value) : "null";
}

// Builds one object by hand: the reference, one object per track, the spread of each column, then
// the distinct errors. The tracks and the album both take their keys from AlbumColumns, so a
// column added there appears in both.
std::string AlbumJson(const AlbumTable& table, const Workspace& ws) {
    std::string json = "{\"Reference\":" + JsonString(table.reference) + ",\"Tracks\":[";
    for (size_t t = 0; t < table.tracks.size(); ++t) {
        const AlbumTrack& track = table.tracks[t];
        // The comma goes before each element but the first, which keeps an empty list valid as [].
        json += (t > 0 ? ",{\"File\":" : "{\"File\":") + JsonString(track.name);
        for (const AlbumColumn& column : AlbumColumns())
            json += ",\"" + std::string(column.jsonName) + "\":" + FigureJson(track.*column.value);
        json += "}";
    }
    json += "],\"Album\":{";
    bool first = true;
    for (const AlbumColumn& column : AlbumColumns()) {
        const AlbumSpread spread = SpreadOfColumn(table, column);
        json += (first ? "\"" : ",\"") + std::string(column.jsonName) +
                "\":{\"Lowest\":" + FigureJson(spread.lowest) + ",\"Highest\":" + FigureJson(spread.highest) +
                ",\"Spread\":" + FigureJson(spread.spread) + "}";
        first = false;
    }
    json += "},\"ErrorMessages\":[";
    const std::vector<std::string> errors = DistinctErrors(ws);
    for (size_t e = 0; e < errors.size(); ++e) json += (e > 0 ? "," : "") + JsonString(errors[e]);
    return json + "]}";
}

}  // namespace

int RunAlbumCommand(const CommandContext& context, const std::vector<std::string>& args) {
    AlbumOptions options;
    if (const std::string error = ParseAlbumArgs(args, options); !error.empty()) {
        std::cerr << "vorn album: " << error << "\n" << kAlbumUsage;
        return 2;
    }
    HeadlessSession session;
    session.host.quiet = context.quiet;
    if (!StartHeadless(session, context.home)) return 1;
    const CommandMap commands = BuildCommandMap();
    // Queued before the menu command runs, because CliHost answers a file dialog from this queue
    // and reports cancelling when it is empty.
    session.host.QueueDialogAnswer(options.reference);
    commands.Run("File|Load Reference", session.ws, session.host);
    ProgressLine progress("vorn album", static_cast<int>(options.tracks.size()), !context.quiet);
    // Both callbacks hold references to locals of this function and are cleared once the table is
    // built.
    session.host.onYield = [&] { progress.Show(session.ws.ui.Text("Progress1")); };
    session.host.beforeMessage = [&] { progress.Erase(); };
    AlbumTable table;
    // When the reference did not load, the table stays empty: JSON is still printed, with the
    // errors in it, while the text table is skipped because it has no reference name.
    if (IsLoaded(session.ws, "Chart2Label", "Reference not Loaded"))
        table = BuildAlbumTable(session.ws, session.host, options.tracks);
    session.host.onYield = nullptr;
    session.host.beforeMessage = nullptr;
    progress.Clear();
    // --quiet silences the text table but not the JSON.
    if (options.json) {
        std::cout << AlbumJson(table, session.ws) << '\n';
    } else if (!table.reference.empty() && !context.quiet) {
        Grid grid;
        FillAlbumGrid(grid, table);
        std::cout << "Album against " << table.reference << "\n" << AlbumGridText(grid);
    }
    return FinishHeadless(session);
}

}  // namespace vorn
