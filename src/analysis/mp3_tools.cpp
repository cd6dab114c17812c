/*
 * Turns compressed audio into WAV files, either by running an outside decoder program or with the
 * built-in converter, and can import the results into the database. DecodeMp3 handles one file: it
 * looks for the program first and uses the built-in converter only when none is found.
 * OpenMp3Converter takes a batch through the built-in converter one file at a time and keeps the
 * list of those written, which the import step then works through. Both report through the
 * workspace's status and error state, and an empty path or list from a helper means the user
 * backed out or a dialog failed.
 */
#include "analysis/mp3_tools.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "analysis/import_commands.h"
#include "analysis/import_texts.h"
#include "audio/wav16_converter.h"
#include "core/command_map.h"
#include "core/free_file_name.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_folders.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/file_choice.h"

namespace vorn {
namespace {

// Follows symbolic links, so a link to a program counts. One execute bit of the three is enough;
// whether the current user holds that right is not checked.
bool IsExecutableFile(const std::string& path) {
    namespace fs = std::filesystem;
    // With the error code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) return false;
    const fs::perms perms = status.permissions();
    return (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
           fs::perms::none;
}

// "-a.mp3" becomes "./-a.mp3", the same file seen from the current directory. Absolute paths begin
// with "/" and pass unchanged, as does an empty one.
std::string SafeArgument(const std::string& path) {
    return !path.empty() && path[0] == '-' ? "./" + path : path;
}

// Joined with plain spaces and no quoting, so the text is for showing in a message; the program
// itself is started with the argument list.
std::string CommandText(const std::string& program, const std::vector<std::string>& arguments) {
    std::string text = program;
    for (const std::string& argument : arguments) text += " " + argument;
    return text;
}

// True when `program` is a path to a program, or a name found as a program on the PATH.
bool ProgramIsInstalled(const std::string& program) {
    // A name with a slash is taken as a path and is never searched for on the PATH.
    if (program.find('/') != std::string::npos) return IsExecutableFile(program);
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    // The "<=" lets the last entry, which has no colon after it, be handled like the others. For
    // "/bin:/usr/bin" (13 characters) the pieces are 0 to 4 and 5 to 13; start then becomes 14 and
    // the loop ends. An unset PATH gives one empty piece and so false.
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        // Without the check for an empty entry, "" + "/" + program would look in the root folder.
        if (!folder.empty() && IsExecutableFile(folder + "/" + program)) return true;
        start = end + 1;
    }
    return false;
}

// Converts one file with the progress bar moving; true when written, else the error is raised.
bool ConvertWithProgress(Workspace& ws, Host& host, const std::string& input, const std::string& output) {
    ConversionOptions options;
    // Holds references to the workspace and host, which is sound because the options do not
    // outlive this call. A part of 0.5 sets the bar to 49.95, and a part of 1 to 99.9.
    options.progress = [&ws, &host](double part) {
        ws.run.progress = part * 99.9;
        host.Yield();
        return true;
    };
    AudioFileInfo info;
    std::string error;
    // A failed probe only leaves out the status line; the conversion is still tried, and its own
    // result decides.
    if (ProbeAudioFile(input, info, error))
        SetStatus(
            ws, host,
            "Converting " + FileNamePart(input) + " (" + DescribeAudioFormat(info) + ") to 16-bit 44100 Hz");
    const ConversionResult result = ConvertToWav16(input, output, options);
    // Reset before the result is looked at, so the bar is cleared after a failure as well.
    ws.run.progress = 0;
    if (!result.ok) {
        RaiseError(ws, input + "  cannot be converted: " + result.error);
        return false;
    }
    // Clipping is reported but does not count as a failure: the file is kept and true is returned.
    if (result.clippedSamples > 0)
        SetStatus(ws, host,
                  FileNamePart(input) + ": " + std::to_string(result.clippedSamples) +
                      " samples were beyond full scale and were clipped");
    return true;
}

constexpr const char* kAudioFilter =
    "Audio Files (*.wav *.flac *.mp3 *.ogg *.opus *.aif *.aiff)|"
    "*.wav;*.flac;*.mp3;*.ogg;*.opus;*.aif;*.aiff;*.WAV;*.FLAC;*.MP3;*.OGG;*.OPUS;*.AIF;*.AIFF|";

// The files the user chose in a dialog that takes several.
std::vector<std::string> ChooseAudioFiles(Workspace& ws, Host& host) {
    FileDialogRequest request = OpenRequest(ImportFolder(ws), kAudioFilter);
    request.multiple = true;
    const FileDialogResult result = host.ShowFileDialog(request);
    // After the message a failed dialog takes the same way out as a cancelled one, with an empty
    // list.
    if (result.status == FileDialogResult::Status::kFailed)
        host.ShowMessage("Error" + SignedPlainText(result.errorNumber) + " selecting file.\r\n" +
                         result.errorDescription);
    if (result.status != FileDialogResult::Status::kOk) return {};
    // The list comes first; the single path is used only when the dialog filled in no list.
    if (!result.paths.empty()) return result.paths;
    return result.path.empty() ? std::vector<std::string>{} : std::vector<std::string>{result.path};
}

// The folder to write into, ending with "/"; "" when cancelled.
std::string ChooseOutputFolder(Host& host, const std::string& startFolder) {
    FileDialogRequest request;
    request.title = "Folder for the converted WAV files";
    request.startFolder = startFolder;
    request.folder = true;
    const FileDialogResult result = host.ShowFileDialog(request);
    if (result.status != FileDialogResult::Status::kOk || result.path.empty()) return "";
    return result.path.back() == '/' ? result.path : result.path + "/";
}

// Where a file meant for `natural` is written. One file: an existing file there is replaced only when the
// user says so ("" when not). Several files: a taken name gives way to a free one ("b (2).wav"), noted in
// `renamed` and in the status line, so that no file is replaced and two inputs never share an output.
std::string OutputPathFor(Workspace& ws, Host& host, const std::string& natural, bool several,
                          std::vector<std::string>& renamed) {
    // The disk is asked just before each file is written. In a batch, a second input with the same
    // natural path therefore finds the first one's output there and gets a free name; choosing all
    // the names before converting would lose that.
    if (!PathIsTaken(natural)) return natural;
    if (!several) {
        if (host.AskYesNo(ReplaceQuestion(natural))) return natural;
        SetStatus(ws, host, FileNamePart(natural) + " kept as it was");
        return "";
    }
    const std::string free = FreeFilePath(natural);
    renamed.push_back(FileNamePart(free));
    SetStatus(ws, host, FileNamePart(natural) + " already exists: writing " + FileNamePart(free));
    return free;
}

// ", 2 under free names: b (2).wav, c (2).wav" or "".
std::string RenamedNote(const std::vector<std::string>& renamed) {
    // Begins with a comma because it is appended to a finished count, and adds nothing when no
    // file was renamed.
    if (renamed.empty()) return "";
    std::string note = renamed.size() == 1 ? ", 1 under a free name: "
                                           : ", " + std::to_string(renamed.size()) + " under free names: ";
    for (size_t i = 0; i < renamed.size(); ++i) note += (i ? ", " : "") + renamed[i];
    return note;
}

}  // namespace

// The name is appended directly, so the folder text must already end with its separator. The bare
// "lame" returned last has no slash, which makes ProgramIsInstalled search the PATH.
std::string FindLameProgram(const Workspace& ws) {
    for (const char* name : {"lame", "lame.exe"}) {
        const std::string candidate = ws.folders.lame + name;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return "lame";
}

std::vector<std::string> DecodeArguments(const std::string& mp3Path, const std::string& wavPath) {
    return {"--decode", SafeArgument(mp3Path), SafeArgument(wavPath)};
}

void DecodeMp3(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Decode MP3 to Wav");
    SetStatus(ws, host, "Select MP3 File to Load");
    const auto mp3 = ChooseFile(host, OpenRequest(ws.folders.program, "Mpeg Audio File (*.mp3)|*.mp3|"));
    if (!mp3) return;
    SetStatus(ws, host, "Select File to Save Wav");
    const auto wav = ChooseSaveFile(
        ws, host, SaveRequest(ws.folders.program, "Wav Audio File (*.wav)|*.wav|"), "Wav File");
    if (!wav) return;
    const std::string program = FindLameProgram(ws);
    // Checked before starting, so that a missing program leads to the built-in decoder. That
    // conversion runs to its end inside this call, unlike the watched program below.
    if (!ProgramIsInstalled(program)) {
        // No LAME here: the built-in decoder writes the WAV file (16-bit, 44100 Hz).
        if (ConvertWithProgress(ws, host, *mp3, *wav))
            SetStatus(ws, host, "Decoded " + FileNamePart(*wav));
        else
            host.ShowMessage(ws.run.errorMessage);
        return;
    }
    const std::vector<std::string> arguments = DecodeArguments(*mp3, *wav);
    // The decoder runs beside the window; when it ends its result shows in the status line, a failure
    // also as an error.
    auto ended = [&ws, mp3 = *mp3, wav = *wav](const ProgramEnd& end) {
        if (end.ok) {
            ws.ui.Text("Progress1") = "Decoded " + FileNamePart(wav);
            return;
        }
        ws.ui.Text("Progress1") = "Decoding failed: " + FileNamePart(mp3);
        RaiseError(ws, "The MP3 decoder could not decode " + mp3 + ": " + end.message);
    };
    const ProgramStart start = host.StartWatchedProgram(program, arguments, ended);
    // From here on the outcome is reported by `ended`; the lines below handle only a program that
    // was found but did not start.
    if (start.started) return;
    const std::string message =
        "The MP3 decoder could not be started (" + start.error + "): " + CommandText(program, arguments) +
        "\r\nInstall LAME (the Debian package \"lame\") or put the lame program into " + ws.folders.lame;
    RaiseError(ws, program + "  could not be started: " + start.error);
    host.ShowMessage(message);
}

void OpenMp3Converter(Workspace& ws, Host& host) {
    SetStatus(ws, host, "Select Audio Files to Convert");
    const std::vector<std::string> inputs = ChooseAudioFiles(ws, host);
    if (inputs.empty()) return;
    SetStatus(ws, host, "Select Folder for the WAV Files");
    const std::string folder = ChooseOutputFolder(host, FolderPart(inputs.front()));
    if (folder.empty()) return;
    const bool several = inputs.size() > 1;
    std::vector<std::string> written;
    std::vector<std::string> renamed;
    for (const std::string& input : inputs) {
        const std::string output = OutputPathFor(ws, host, ConvertedWavPath(input, folder), several, renamed);
        // An empty output means the user kept the existing file, so nothing is converted. A failed
        // conversion does not stop the batch; it is only missing from `written` and from the
        // count.
        if (!output.empty() && ConvertWithProgress(ws, host, input, output)) written.push_back(output);
    }
    SetStatus(ws, host,
              "Converted " + std::to_string(written.size()) + " of " + std::to_string(inputs.size()) +
                  " files to 16-bit 44100 Hz WAV" + RenamedNote(renamed));
    if (written.empty() || !host.AskYesNo("Import the converted files into the database?")) return;
    // Cleared so that the import's note does not repeat the WAV names from the conversion.
    renamed.clear();
    int imported = 0;
    for (const std::string& wav : written) {
        const std::string natural = ImportFolder(ws) + BaseName(wav) + ".vrn";
        // Goes by the files written, not the files chosen: with three inputs and one converted, a
        // taken database name brings the replace question instead of a free name.
        const std::string target = OutputPathFor(ws, host, natural, written.size() > 1, renamed);
        if (!target.empty() && ImportWavFile(ws, host, wav, target)) ++imported;
    }
    SetStatus(ws, host, "Imported " + std::to_string(imported) + " converted files" + RenamedNote(renamed));
}

void RegisterMp3Commands(CommandMap& map) {
    map.Add("Decodemp3_Click", DecodeMp3);
    map.Add("File|Covert Audio MP3 WAV", OpenMp3Converter);
}

}  // namespace vorn
