/*
 * Runs the real `vorn` program on generated WAV files in scratch folders and judges it by exit
 * code, output text and the files left on disk. Successful imports are compared byte for byte,
 * against an independent LiteralImport in one test and against one-file runs in another, after the
 * date line has been blanked on both sides. The remaining tests cover refusals: bad arguments,
 * unreadable input and outputs that already exist. Each test has its own folder, and the runs
 * within a test share it, so files written by one run can affect the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/analyzer_parts.h"
#include "support/literal_import.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// Empties the seventh line, which differs between two otherwise equal imports. The content must
// have at least seven lines ending in CRLF, since the searches are not checked for failure.
std::string WithoutDateLine(std::string content) {
    size_t line = 0;
    // Each pass moves just past one CRLF, so after six passes `line` is the start of the seventh
    // line.
    for (int i = 0; i < 6; ++i) line = content.find("\r\n", line) + 2;
    // The CRLF itself stays, so the later lines keep their numbers and a missing or extra line
    // still shows as a difference.
    return content.erase(line, content.find("\r\n", line) - line);
}

std::string SourcesFile(const TempFolder& folder, const std::string& name) {
    return folder.Read("home/VORN Files/Sources/" + name);
}

TEST(ImportCommand, SavesIntoTheSourcesFolderAsTheLiteralRulesSay) {
    TempFolder folder;
    const std::string wav = MakeWav(MusicLikeFrames(21000, 6000));
    folder.Write("mix.wav", wav);
    // The offset and step given here must match the options set for LiteralImport below, or the
    // two results are not comparable.
    const VornRun import =
        RunVorn(folder, "import " + folder.File("mix.wav") + " --offset 45 --manual-step 2");
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(import.out, folder.File("home/VORN Files/Sources/mix.vrn") + "\n");
    LiteralImportOptions options;
    options.dataOffsetText = 45;
    options.manualStep = 2;
    options.fileNameText = "mix";
    const std::optional<std::string> expected = LiteralImport(wav, options).Run();
    ASSERT_TRUE(expected);
    // FixedPart is applied to the saved file only; the literal result is compared whole.
    EXPECT_TRUE(WithoutDateLine(FixedPart(SourcesFile(folder, "mix.vrn"))) == WithoutDateLine(*expected));
}

TEST(ImportCommand, ParallelJobsWriteWhatSeparateImportsWrite) {
    TempFolder folder;
    std::string names;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "t" + std::to_string(i) + ".wav";
        // The three tracks differ in length (12000, 19000 and 26000) and in the second argument,
        // so results swapped between jobs would not compare equal.
        folder.Write(name, MakeWav(MusicLikeFrames(12000 + 7000 * i, 4000 + i)));
        names += " " + folder.File(name);
    }
    ASSERT_EQ(RunVorn(folder, "import" + names + " --jobs 3 --accuracy best").status, 0);
    std::string parallel[3];
    for (int i = 0; i < 3; ++i)
        parallel[i] = WithoutDateLine(SourcesFile(folder, "t" + std::to_string(i) + ".vrn"));
    // Each file alone, in a program folder of its own (an existing analyzer file of the same name would
    // lend its texts and edge rows to the import).
    for (int i = 0; i < 3; ++i) {
        TempFolder alone;
        const std::string name = "t" + std::to_string(i);
        const VornRun single = RunVorn(alone, "import " + folder.File(name + ".wav") + " --out " +
                                                  alone.File(name + ".vrn") + " --jobs 1 --accuracy best");
        ASSERT_EQ(single.status, 0) << single.err;
        EXPECT_TRUE(WithoutDateLine(alone.Read(name + ".vrn")) == parallel[i]) << name;
    }
}

TEST(ImportCommand, BadArgumentsAndRefusedFilesExitWithOne) {
    TempFolder folder;
    folder.Write("a.wav", MakeWav(MusicLikeFrames(9000)));
    folder.Write("b.wav", MakeWav(MusicLikeFrames(9000)));
    folder.Write("empty.wav", "");
    const std::string a = folder.File("a.wav");
    struct Case {
        std::string args;
        std::string message;
    };
    // The clash cases name a.flac and sub/a.wav, which are never created: the clash follows from
    // the names alone, as both would be saved as a.vrn.
    const Case cases[] = {
        {"import", "no audio file given"},
        {"import " + a + " " + folder.File("b.wav") + " --out x.vrn",
         "--out can only be used with a single audio file"},
        {"import " + folder.File("a.flac") + " " + a,
         folder.File("a.flac") + " and " + a + " would be saved as the same analyzer file a.vrn"},
        {"import " + a + " --accuracy slow", "--accuracy must be fast, average, good or best"},
        {"import " + a + " --manual-step 0", "--manual-step must be a whole number from 1 to 1000"},
        {"import " + a + " --jobs", "--jobs needs a value"},
        {"import " + a + " --bogus", "unknown option --bogus"},
        {"import " + a + " --frobnicate 1", "unknown option --frobnicate"},
        {"import " + a + " " + folder.File("sub/a.wav"), "same analyzer file a.vrn"},
        {"import " + folder.File("empty.wav"), folder.File("empty.wav") + "  File Length is to short."},
        {"import " + folder.File("none.wav"), folder.File("none.wav") + "  File not found."},
        {"import " + a + " --out " + folder.File("missing/a.vrn"),
         folder.File("missing/a.vrn") + "  cannot be saved"},
    };
    for (const Case& c : cases) {
        const VornRun run = RunVorn(folder, c.args);
        // `status` is a wait status, not the exit code: on Linux an exit with 1 arrives as 256, so
        // it has to be unpacked. Comparing it directly with 0 works for success.
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("home/VORN Files/Sources/empty.vrn")));
}

// `vorn import` and `vorn convert` keep a file that is already where they would write, say which, and
// write the other files; --force replaces it.
TEST(ImportCommand, ImportAndConvertKeepExistingFilesUnlessForced) {
    TempFolder folder;
    folder.Write("a.wav", MakeWav(MusicLikeFrames(9000)));
    folder.Write("b.wav", MakeWav(MusicLikeFrames(9000)));
    std::filesystem::create_directories(folder.File("out"));
    folder.Write("out/a.wav", "keep me");
    folder.Write("a.vrn", "keep me");
    struct Case {
        std::string args;
        std::string kept;     // the file that must stay, relative to the folder
        std::string written;  // the other output, written all the same ("" for none)
    };
    // The convert case mixes a blocked output with a free one: the run must exit with 1 for a.wav
    // and still write b.wav.
    const Case cases[] = {
        {"import " + folder.File("a.wav") + " --out " + folder.File("a.vrn"), "a.vrn", ""},
        {"convert " + folder.File("a.wav") + " " + folder.File("b.wav") + " --out-dir " + folder.File("out"),
         "out/a.wav", "out/b.wav"},
    };
    for (const Case& c : cases) {
        const VornRun kept = RunVorn(folder, c.args);
        EXPECT_EQ(WEXITSTATUS(kept.status), 1) << c.args;
        EXPECT_NE(kept.err.find(folder.File(c.kept) + " already exists; give --force to replace it"),
                  std::string::npos)
            << kept.err;
        EXPECT_EQ(folder.Read(c.kept), "keep me");
        if (!c.written.empty()) {
            // A search backwards from position 0 can only match at the start, so this tests for
            // the WAV header.
            EXPECT_EQ(folder.Read(c.written).rfind("RIFF", 0), 0u) << c.args;
        }
        // For convert, out/b.wav exists by now as well, written by the run above, so --force has
        // to replace both outputs.
        const VornRun forced = RunVorn(folder, c.args + " --force");
        EXPECT_EQ(forced.status, 0) << c.args << "\n" << forced.err;
        EXPECT_NE(folder.Read(c.kept), "keep me") << c.args;
    }
    // The Sources folder's analyzer file of an earlier import is kept too.
    ASSERT_EQ(RunVorn(folder, "import " + folder.File("b.wav")).status, 0);
    // The cases above never saved a b.vrn in Sources, so the first import succeeds and its own
    // result blocks this one.
    const VornRun again = RunVorn(folder, "import " + folder.File("b.wav"));
    EXPECT_EQ(WEXITSTATUS(again.status), 1);
    EXPECT_NE(again.err.find("Sources/b.vrn already exists"), std::string::npos) << again.err;
}

}  // namespace
}  // namespace vorn
