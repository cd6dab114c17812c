#include "analysis/import_texts.h"

#include <filesystem>
#include <system_error>

#include "core/host.h"
#include "core/program_folders.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"

namespace vorn {

std::string BaseName(const std::string& path) {
    const std::string name = FileNamePart(path);
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

std::string ImportFolder(Workspace& ws) {
    std::string folder = ws.ui.Text("Dir2");
    if (folder.empty()) folder = ws.folders.sources;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

std::string ImportDateText(Host& host) {
    const LocalDateTime now = host.Now();
    return DateText(now) + "  " + TimeText(now);
}

void PrepareImportTexts(Workspace& ws, Host& host) {
    const std::string wavPath = ws.currentPath;
    ws.ui.Text("NewFileName1") = BaseName(wavPath) + ".vrn";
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
