/*
 * Turns the listing grid into a text and saves it where the user chooses. SaveDatabaseDirectory
 * asks for the path first and builds the text only once there is one. DirectoryPrintoutText picks
 * one of two layouts by the ReferenceCheck toggle, then appends the count. Both layouts skip row
 * 0, the headings, and read the grid as it stands.
 */
#include "database/directory_printout.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/program_log.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/file_choice.h"
#include "database/listing.h"

namespace vorn {
namespace {

void WriteReferenceLayout(TextFileWriter& out, const Grid& grid, const std::string& folder) {
    for (const char* line : {"", "VORN Ostrevanic - Printout - ", ""}) out.WriteText(line);
    out.WriteText("Directory : " + folder);
    out.WriteText("");
    out.WriteText("");
    for (int r = 1; r < grid.Rows(); ++r) {
        // The number comes from the loop, not from column 0, where the selected row reads >3<
        // instead of 3.
        out.WriteText(PlainText(r));
        out.WriteText(grid.Text(r, 1));
        out.WriteText(grid.Text(r, 2));
        out.WriteText("");
    }
}

void WriteRowLayout(TextFileWriter& out, const Grid& grid, const std::string& folder) {
    out.WriteText("");
    out.WriteText("VORN Ostrevanic - Printout - (*.vrn files from " + folder + ")");
    out.WriteText("");
    out.WriteText("");
    for (int r = 1; r < grid.Rows(); ++r) {
        std::string line;
        for (int c = 1; c < grid.Cols(); ++c) line += grid.Text(r, c) + "\t";
        out.WriteText(line);
    }
}

}  // namespace

std::string DirectoryPrintoutText(Workspace& ws) {
    const Grid& grid = ws.ui.GridOf(kListingGrid);
    const std::string folder = ListedFolder(ws);
    TextFileWriter out;
    if (ws.ui.Checked("ReferenceCheck")) {
        WriteReferenceLayout(out, grid, folder);
    } else {
        WriteRowLayout(out, grid, folder);
    }
    // Row 0 holds the headings, so 5 rows give 4; a grid without rows gives 0 instead of -1.
    const int files = grid.Rows() > 0 ? grid.Rows() - 1 : 0;
    out.WriteText("");
    out.WriteText("Files : " + PlainText(files));
    out.WriteText("");
    std::string text = out.Content();
    // Runs over the finished text, so quotes in the folder name are replaced as well as those in
    // cells.
    std::replace(text.begin(), text.end(), '"', ' ');
    return text;
}

void SaveDatabaseDirectory(Workspace& ws, Host& host) {
    const auto path = ChooseSaveFile(ws, host, SaveRequest(ListedFolder(ws), "Text Document (*.txt)|*.txt|"),
                                     "Directory Printout");
    if (!path) return;
    ws.currentPath = *path;
    std::string error;
    if (WriteFileAtomically(*path, DirectoryPrintoutText(ws), &error))
        SetStatus(ws, host, "Directory Printout saved: " + *path);
    else
        RaiseError(ws, *path + "  cannot be written: " + error);
}

}  // namespace vorn
