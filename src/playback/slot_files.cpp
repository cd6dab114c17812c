/*
 * Turns names and recorded paths from the workspace into audio file paths for the player.
 * SlotsOfWorkspace gathers names, files and levels without asking the user; LocateAudioFile goes
 * further and opens a dialog. Both rely on ws.listening.located, which LocateAudioFile fills and
 * KnownAudioFile reads before it searches the folders. An empty path stored there is an answer
 * too: it stops the folder search for that name.
 */
#include "playback/slot_files.h"

#include <filesystem>

#include "core/host.h"
#include "core/spectrum_table.h"
#include "core/workspace.h"

namespace vorn {
namespace {

// Order is preference within a folder. The empty first entry matches a name that already ends in
// its extension, as MemberAudioFile passes.
constexpr const char* kAudioExtensions[] = {"",      ".wav", ".flac", ".aif", ".aiff", ".mp3", ".ogg",
                                            ".opus", ".WAV", ".FLAC", ".AIF", ".AIFF", ".MP3", ".OGG"};

// The text "None" counts as not loaded, which the code below tests as an empty name.
std::string LoadedName(const Workspace& ws, int column) {
    const std::string& name = ws.bufferInfo.At(column, kInfoFileName);
    return name == "None" ? "" : name;
}

SlotLevel LevelOf(const StandardLoudness& loudness) {
    if (!loudness.measured) return {};
    return {loudness.integrated, loudness.truePeak};
}

std::vector<std::string> SearchFolders(const Workspace& ws) {
    std::vector<std::string> folders = {ws.database.audioFolder.path, ws.folders.sources,
                                        ws.folders.references, ws.database.sourceFolder.path,
                                        ws.database.referenceFolder.path};
    // FindAudioFile joins folder and name as plain text, and parent_path drops the last slash, so
    // it is put back.
    if (!ws.listening.renderedMix.empty())
        folders.push_back(std::filesystem::path(ws.listening.renderedMix).parent_path().string() + "/");
    return folders;
}

std::string KnownAudioFile(const Workspace& ws, const std::string& nameText) {
    if (nameText.empty()) return "";
    const auto located = ws.listening.located.find(nameText);
    if (located != ws.listening.located.end()) return located->second;
    return FindAudioFile(nameText, SearchFolders(ws));
}

// The loaded file's audio: where its analyzer file recorded it when it is there, else by its name.
std::string LoadedAudioFile(const Workspace& ws, const std::string& nameText, const std::string& recorded) {
    std::error_code ec;
    // Without a name the recorded path is not used. The error_code form makes an unreachable path
    // count as no file instead of throwing.
    if (!nameText.empty() && !recorded.empty() && std::filesystem::is_regular_file(recorded, ec))
        return recorded;
    return KnownAudioFile(ws, nameText);
}

// A member's audio file: where it was recorded, else by its file name in the folders.
std::string MemberAudioFile(const Workspace& ws, const std::string& recorded) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(recorded, ec)) return recorded;
    const std::string found =
        FindAudioFile(std::filesystem::path(recorded).filename().string(), SearchFolders(ws));
    return found.empty() ? recorded : found;
}

}  // namespace

std::string FindAudioFile(const std::string& nameText, const std::vector<std::string>& folders) {
    if (nameText.empty()) return "";
    // Folders come before extensions: song.ogg in the first folder wins over song.wav in the
    // second.
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        for (const char* extension : kAudioExtensions) {
            const std::filesystem::path candidate = folder + nameText + extension;
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
        }
    }
    return "";
}

WorkspaceSlots SlotsOfWorkspace(const Workspace& ws) {
    WorkspaceSlots slots;
    slots.mixName = LoadedName(ws, kSource);
    slots.referenceName = LoadedName(ws, kRef);
    slots.mix = LoadedAudioFile(ws, slots.mixName, ws.profile.source.audioPath);
    // The preview plays on the mix's timeline: it belongs only to the mix it was rendered from.
    if (!ws.listening.renderedPreview.empty() &&
        (slots.mix.empty() || slots.mix == ws.listening.renderedMix)) {
        slots.mix = ws.listening.renderedMix;
        slots.preview = ws.listening.renderedPreview;
    }
    if (!slots.referenceName.empty())
        for (const std::string& member : ws.profile.reference.memberAudioPaths)
            slots.referenceMembers.push_back(MemberAudioFile(ws, member));
    // A reference set has no audio of its own (its name is the analyzer file's): the members play in slots
    // of their own, and nothing is looked for or asked for under its name.
    if (!slots.referenceMembers.empty()) slots.referenceName.clear();
    // For a set the name is empty by now, so the path comes back empty and the level below keeps
    // its default.
    slots.reference = LoadedAudioFile(ws, slots.referenceName, ws.profile.reference.audioPath);
    if (!slots.mixName.empty()) slots.mixLevel = LevelOf(ws.loudness.source);
    if (!slots.referenceName.empty()) slots.referenceLevel = LevelOf(ws.loudness.reference);
    return slots;
}

std::string LocateAudioFile(Workspace& ws, Host& host, const std::string& nameText) {
    if (nameText.empty()) return "";
    const std::string known = KnownAudioFile(ws, nameText);
    // An empty `known` with an entry in `located` is an earlier refusal, so it is returned without
    // a dialog.
    if (!known.empty() || ws.listening.located.count(nameText)) return known;
    FileDialogRequest request;
    request.title = "Where is the audio file of " + nameText + "?";
    request.startFolder = ws.folders.sources;
    request.filter =
        "Audio Files (*.wav *.flac *.mp3 *.ogg *.opus *.aif *.aiff)|"
        "*.wav;*.flac;*.mp3;*.ogg;*.opus;*.aif;*.aiff;*.WAV;*.FLAC;*.MP3;*.AIF;*.AIFF|";
    request.mustExist = true;
    const FileDialogResult answer = host.ShowFileDialog(request);
    const std::string path = answer.status == FileDialogResult::Status::kOk ? answer.path : "";
    // A refusal is stored as an empty path; without it the dialog would open again on the next
    // call.
    ws.listening.located[nameText] = path;
    return path;
}

}  // namespace vorn
