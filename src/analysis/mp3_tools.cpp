#include "analysis/mp3_tools.h"

#include <filesystem>
#include <system_error>

#include "core/command_map.h"
#include "core/host.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/file_choice.h"

namespace vorn {
namespace {

bool IsExecutableFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) return false;
    const fs::perms perms = status.permissions();
    return (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
           fs::perms::none;
}

std::string SafeArgument(const std::string& path) {
    return !path.empty() && path[0] == '-' ? "./" + path : path;
}

std::string CommandText(const std::string& program, const std::vector<std::string>& arguments) {
    std::string text = program;
    for (const std::string& argument : arguments) text += " " + argument;
    return text;
}

}  // namespace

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
    const auto wav = ChooseFile(host, SaveRequest(ws.folders.program, "Wav Audio File (*.wav)|*.wav|"));
    if (!wav) return;
    const std::string program = FindLameProgram(ws);
    const std::vector<std::string> arguments = DecodeArguments(*mp3, *wav);
    const ProgramStart start = host.StartProgram(program, arguments);
    if (start.started) return;
    const std::string message =
        "The MP3 decoder could not be started (" + start.error + "): " + CommandText(program, arguments) +
        "\r\nInstall LAME (the Debian package \"lame\") or put the lame program into " + ws.folders.lame;
    RaiseError(ws, program + "  could not be started: " + start.error);
    host.ShowMessage(message);
}

void OpenMp3Converter(Workspace& ws, Host& host) {
    host.ShowMessage(
        "The MP3 converter front end is not available on this platform.\r\n"
        "Use \"Decode MP3\" on the Quick Start tab: it runs\r\n" +
        CommandText(FindLameProgram(ws), {"--decode", "FILE.mp3", "FILE.wav"}) +
        "\r\nand the WAV file can then be imported.");
}

void RegisterMp3Commands(CommandMap& map) {
    map.Add("Decodemp3_Click", DecodeMp3);
    map.Add("File|Covert Audio MP3 WAV", OpenMp3Converter);
}

}  // namespace vorn
