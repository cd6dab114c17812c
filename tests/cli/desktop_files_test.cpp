// The files installed for the desktop: the file types recognised by xdg-mime after installing the
// definition into a scratch data folder, the desktop entry and AppStream metadata accepted by their
// validators, and the man page and the completion knowing every command and option of the help.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_help.h"
#include "core/text_file.h"
#include "support/temp_folder.h"

namespace vorn::testing {
namespace {

const std::string kData = std::string(VORN_SOURCE_DIR) + "/data/";

struct Result {
    std::string out;
    int status = 0;
};

Result Shell(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    result.status = WEXITSTATUS(pclose(pipe));
    return result;
}

bool Have(const std::string& program) {
    return Shell("command -v " + program).status == 0;
}

std::string ReadData(const std::string& name) {
    std::string content;
    EXPECT_TRUE(ReadWholeFile(kData + name, content)) << name;
    return content;
}

TEST(DesktopFiles, FileTypesByExtensionAndByFirstLine) {
    if (!Have("xdg-mime") || !Have("update-mime-database"))
        GTEST_SKIP() << "xdg-utils or shared-mime-info missing";
    TempFolder folder;
    const std::string share = folder.File("share");
    std::filesystem::create_directories(share + "/mime/packages");
    std::filesystem::copy_file(kData + "vorn-mime.xml", share + "/mime/packages/vorn.xml");
    ASSERT_EQ(Shell("update-mime-database " + share + "/mime").status, 0);
    struct Case {
        std::string name;
        std::string content;
        std::string type;
    };
    const Case cases[] = {
        {"song.vrn", "VORN ANALYZER FILE 1.2\r\n 1\r\n", "application/x-vorn-analyzer"},
        {"SONG.VRN", "", "application/x-vorn-analyzer"},
        {"song analysis", "VORN ANALYZER FILE 1.2\r\n 1\r\n", "application/x-vorn-analyzer"},
        {"mix.vfd", "VORN DATA FILE 1.0\r\n", "application/x-vorn-full-data"},
        {"mix-saved", "VORN DATA FILE 1.0\r\n", "application/x-vorn-full-data"},
        {"layout.vue", "VORN USER EQ PRESET V1.0\r\n 31\r\n", "application/x-vorn-user-eq"},
        {"layout", "VORN USER EQ PRESET V1.0\r\n 31\r\n", "application/x-vorn-user-eq"},
        {"bands.vmp", "VORN MULTIBAND PRESET V1.0\r\n 120\r\n", "application/x-vorn-multiband-preset"},
        {"bands", "VORN MULTIBAND PRESET V1.0\r\n 120\r\n", "application/x-vorn-multiband-preset"},
        {"audio.vub", "VORN BATCH FILE 1.0\r\n", "application/x-vorn-audio-batch"},
        {"audio-batch", "VORN BATCH FILE 1.0\r\n", "application/x-vorn-audio-batch"},
        {"sources.vdb", "VORN DB FILE 1.0\r\n", "application/x-vorn-source-batch"},
        {"references.vrb", "VORN DB FILE 1.0\r\n", "application/x-vorn-reference-batch"},
        {"notes", "VORN ANALYZER is a program\n", "text/plain"},
    };
    const std::string env = "XDG_DATA_HOME=" + share + " XDG_DATA_DIRS=/usr/share ";
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.name, c.content);
        const Result result = Shell(env + "xdg-mime query filetype '" + path + "'");
        EXPECT_EQ(result.out, c.type + "\n") << c.name;
    }
}

TEST(DesktopFiles, DesktopEntryAndAppStreamMetadataValidate) {
    if (Have("desktop-file-validate")) {
        const Result desktop = Shell("desktop-file-validate " + kData + "vorn.desktop");
        EXPECT_EQ(desktop.status, 0) << desktop.out;
    }
    if (Have("appstreamcli")) {
        const Result appstream =
            Shell("appstreamcli validate --no-net " + kData + "org.vorn.Ostrevan.metainfo.xml");
        EXPECT_EQ(appstream.status, 0) << appstream.out;
    }
    // Every file type the window opens is in the desktop entry and the metadata.
    const std::string desktop = ReadData("vorn.desktop");
    const std::string metainfo = ReadData("org.vorn.Ostrevan.metainfo.xml");
    for (const char* type : {"application/x-vorn-analyzer", "application/x-vorn-full-data",
                             "application/x-vorn-user-eq", "application/x-vorn-multiband-preset"}) {
        EXPECT_NE(desktop.find(std::string(type) + ";"), std::string::npos) << type;
        EXPECT_NE(metainfo.find(std::string(">") + type + "<"), std::string::npos) << type;
        const std::string icon = std::string(type).replace(11, 1, "-");
        EXPECT_TRUE(std::filesystem::exists(kData + "icons/" + icon + ".svg")) << icon;
    }
    EXPECT_NE(desktop.find("Exec=vorn %F"), std::string::npos);
}

// Whether `word` stands in `text` with no letter, digit, dash or backslash right before or after it.
bool HasWord(const std::string& text, const std::string& word) {
    const auto joins = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '\\';
    };
    for (size_t i = text.find(word); i != std::string::npos; i = text.find(word, i + 1)) {
        const size_t end = i + word.size();
        if ((i == 0 || !joins(text[i - 1])) && (end == text.size() || !joins(text[end]))) return true;
    }
    return false;
}

// Each command and option in the help is in the man page (with roff's "\-") and in the completion.
TEST(DesktopFiles, ManPageAndCompletionKnowEveryCommandAndOption) {
    const std::string man = ReadData("vorn.1");
    const std::string completion = ReadData("vorn.bash-completion");
    const auto roff = [](std::string text) {
        for (size_t i = text.find('-'); i != std::string::npos; i = text.find('-', i + 2))
            text.insert(i, "\\");
        return text;
    };
    for (const char* global : {"--home", "--quiet", "--help", "--version"}) {
        EXPECT_TRUE(HasWord(man, roff(global))) << global;
        EXPECT_TRUE(HasWord(completion, global)) << global;
    }
    for (const CommandHelp& command : CommandHelps()) {
        EXPECT_NE(man.find(std::string(".SS \"") + command.name), std::string::npos) << command.name;
        EXPECT_NE(completion.find(std::string(command.name) + ")"), std::string::npos) << command.name;
        for (const OptionHelp& option : command.options) {
            EXPECT_TRUE(HasWord(man, ".B" + std::string(*option.value ? "I " : " ") + roff(option.name)))
                << command.name << " " << option.name;
            EXPECT_TRUE(HasWord(completion, option.name)) << command.name << " " << option.name;
        }
    }
}

// Every option a command's parser names is in that command's help, so the help, the
// man page and the completion (checked above against the help) cannot miss a new option.
TEST(DesktopFiles, EveryOptionACommandReadsIsInItsHelp) {
    for (const CommandHelp& command : CommandHelps()) {
        std::string source;
        const std::string path = std::string(VORN_SOURCE_DIR) + "/src/cli/" + command.name + "_command.cpp";
        ASSERT_TRUE(ReadWholeFile(path, source)) << path;
        int found = 0;
        // Every string literal that is a whole option name ("--out", not "--out needs a value").
        const std::string marker = "\"--";
        for (size_t i = source.find(marker); i != std::string::npos; i = source.find(marker, i + 1)) {
            const size_t start = i + 1;
            const std::string option = source.substr(start, source.find('"', start) - start);
            if (option == "--" || option.find_first_not_of("-abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                continue;
            ++found;
            bool inHelp = false;
            for (const OptionHelp& o : command.options) inHelp = inHelp || option == o.name;
            EXPECT_TRUE(inHelp) << command.name << " reads " << option << " but its help does not list it";
        }
        EXPECT_GT(found, 0) << command.name;
    }
}

}  // namespace
}  // namespace vorn::testing
