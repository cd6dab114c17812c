/*
 * Derives the names, folder, date and descriptive texts of an import. A non-empty
 * ws.analysis.convertedFrom makes the names follow the file the user chose instead of the
 * temporary copy. PrepareImportTexts combines the helpers and borrows ws.currentPath on the way.
 */
#include "analysis/import_texts.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/host.h"
#include "core/program_folders.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"

namespace vorn {

std::string BaseName(const std::string& path) {
    const std::string name = FileNamePart(path);
    // The five-character audio extensions the converter reads; every other name loses four characters.
    size_t cut = 4;
    if (name.size() >= 5) {
        std::string tail = name.substr(name.size() - 5);
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".flac" || tail == ".aiff" || tail == ".opus") cut = 5;
    }
    // "song.wav" loses four characters and "song.flac" five, both giving "song". A name shorter
    // than the cut, such as "a.b", gives an empty text.
    return name.size() >= cut ? name.substr(0, name.size() - cut) : std::string();
}

std::string ImportedFileNameText(const Workspace& ws, const std::string& audioPath) {
    return ws.analysis.convertedFrom.empty() ? BaseName(audioPath) : FileNamePart(ws.analysis.convertedFrom);
}

std::string ImportFolder(Workspace& ws) {
    std::string folder = ws.ui.Text("Dir2");
    if (folder.empty()) folder = ws.folders.sources;
    // Either kind of slash counts as an ending, and an empty folder stays empty so that it does
    // not turn into the root "/".
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

std::string ImportDateText(Host& host) {
    const LocalDateTime now = host.Now();
    return DateText(now) + "  " + TimeText(now);
}

void PrepareImportTexts(Workspace& ws, Host& host) {
    const std::string wavPath = ws.currentPath;
    const std::string& chosen = ws.analysis.convertedFrom.empty() ? wavPath : ws.analysis.convertedFrom;
    ws.ui.Text("NewFileName1") = BaseName(chosen) + ".vrn";
    // Points ws.currentPath at the possible analyzer file for the check and the read; the WAV path
    // saved above goes back at the end, because the import still has to read the audio from it.
    ws.currentPath = ImportFolder(ws) + ws.ui.Text("NewFileName1");
    std::error_code ec;
    if (std::filesystem::is_regular_file(ws.currentPath, ec)) {
        ReadAnalyzerFile(ws, host, ws.currentPath, AnalyzerReadMode::kFull);
    } else {
        for (const char* box : {"NewArtistName1", "NewAlbumName1", "NewSongName1", "NewStyleName1"})
            ws.ui.Text(box) = "None";
        ws.ui.Text("NewDateName1") = ImportDateText(host);
    }
    ws.currentPath = wavPath;
    ws.ui.Text("NewFileName1") = wavPath;
}

}  // namespace vorn
