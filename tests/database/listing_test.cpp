/*
 * Checks how a folder becomes rows of the listing in the Audio, Source and Reference modes, and
 * how mounts and file names are judged. The listing tests put files into a mode's folder, choose
 * the mode and read the grid. Each mode keeps its own folder and selected row, so switching away
 * and back must restore both, while choosing a mode always scans the disk again. The last two
 * tests call the folder functions directly and need no workspace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/timer_tick.h"
#include "database/database_fixture.h"
#include "database/folder_scan.h"
#include "database/listing.h"
#include "support/audio_maker.h"
#include "support/wav_containers.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

using ListingTest = DatabaseTest;

// The order in which a folder is listed is not relied on, so names are compared after sorting a
// copy.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Finds a file's row by its name in column 1, skipping the headings. The result is -1 when the
// name is not listed, so it must not be used as a row unchecked where that can happen.
int RowOf(Grid& grid, const std::string& name) {
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.Text(r, 1) == name) return r;
    return -1;
}

TEST_F(ListingTest, AudioModeListsLowerCaseWavFilesWithTheirHeaderFields) {
    WriteFile(Music() + "a.wav", WavHeaderBytes(2, 16, 44100));
    WriteFile(Music() + "b.wav", WavHeaderBytes(1, 8, 22050, 100));
    WriteFile(Music() + "song.WAV", WavHeaderBytes(2, 16, 44100));
    WriteFile(Music() + "notes.txt", "text");
    // A folder with a matching name, a link to a missing file and a link to itself must all be
    // left out, without raising an error or ending the scan.
    fs::create_directory(Music() + "folder.wav");
    fs::create_symlink(Music() + "missing", Music() + "dead.wav");
    fs::create_symlink(Music() + "loop.wav", Music() + "loop.wav");
    Choose("AudioCheck");

    Grid& grid = Listing();
    ASSERT_EQ(Sorted(ListedNames()), (std::vector<std::string>{"a.wav", "b.wav"}));
    ASSERT_EQ(grid.Cols(), 8);
    const std::vector<std::string> headings{"",     "File Name",  "Length", "Channels",
                                            "Bits", "Samplerate", "Date",   "Mark"};
    const std::vector<int> widths{600, 6000, 2500, 1000, 500, 1000, 2000, 1000};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(grid.Text(0, c), headings[static_cast<size_t>(c)]);
        EXPECT_EQ(grid.ColWidth(c), widths[static_cast<size_t>(c)]);
    }
    const int a = RowOf(grid, "a.wav");
    EXPECT_EQ(grid.Text(a, 2), "44");
    EXPECT_EQ(grid.Text(a, 3), "Stereo");
    EXPECT_EQ(grid.Text(a, 4), "16");
    EXPECT_EQ(grid.Text(a, 5), "44100");
    EXPECT_EQ(grid.Text(a, 6).size(), 19u);  // mm-dd-yyyy hh:mm:ss
    EXPECT_EQ(grid.Text(a, 7), "");
    const int b = RowOf(grid, "b.wav");
    // The length is that of the whole file in bytes: the 44-byte header plus 100 data bytes.
    EXPECT_EQ(grid.Text(b, 2), "144");
    EXPECT_EQ(grid.Text(b, 3), "Mono");
    EXPECT_EQ(grid.Text(b, 4), "8");
    EXPECT_EQ(grid.Text(b, 5), "22050");
    EXPECT_EQ(ws.ui.Text("Label11aadx"), "Listing Audio Files *.Wav");
    EXPECT_EQ(ws.ui.Text("loadin1"), "Analyze Audio File");
    // The label is compared with whichever file came first, since either of the two may be in row
    // 1.
    EXPECT_EQ(ws.ui.Text("loadin2"), "Analyze (" + grid.Text(1, 1) + ")");
    EXPECT_EQ(ws.ui.Text("InfoTxt"), "None");
    EXPECT_EQ(ws.settings.listingMode, "AUDIO");
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(ListingTest, AudioModeAlsoListsTheOtherFormatsTheDecoderReads) {
    WriteFile(Music() + "a.wav", WavHeaderBytes(2, 16, 44100));
    // Writing each sample file is asserted, because the checks below mean nothing if the sound
    // library cannot produce the format.
    ASSERT_TRUE(WriteAudio(Music() + "b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2,
                           StereoSine(440, 48000, 0.1, 0.3)));
    ASSERT_TRUE(WriteAudio(Music() + "c.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 96000, 1,
                           std::vector<float>(100, 0.1f)));
    ASSERT_TRUE(WriteAudio(Music() + "d.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2,
                           StereoSine(440, 44100, 0.2, 0.3)));
    // The extension alone decides whether a file is listed. This one gets its row although its
    // content cannot be read.
    WriteFile(Music() + "e.ogg", "not an ogg file");
    WriteFile(Music() + "f.FLAC", "upper-case extensions are not listed");
    Choose("AudioCheck");
    Grid& grid = Listing();
    ASSERT_EQ(Sorted(ListedNames()),
              (std::vector<std::string>{"a.wav", "b.flac", "c.aiff", "d.mp3", "e.ogg"}));
    const auto cells = [&](const std::string& name) {
        const int row = RowOf(grid, name);
        return std::vector<std::string>{grid.Text(row, 3), grid.Text(row, 4), grid.Text(row, 5)};
    };
    EXPECT_EQ(cells("a.wav"), (std::vector<std::string>{"Stereo", "16", "44100"}));
    EXPECT_EQ(cells("b.flac"), (std::vector<std::string>{"Stereo", "24", "48000"}));
    EXPECT_EQ(cells("c.aiff"), (std::vector<std::string>{"Mono", "float", "96000"}));
    // MP3 audio has no fixed sample size, so the Bits column shows the format's name instead.
    EXPECT_EQ(cells("d.mp3"), (std::vector<std::string>{"Stereo", "MP3", "44100"}));
    // A find from the end limited to position 0 succeeds only at the start, so this checks that
    // the cell begins with "Error: ". The failure stays in the row and is not raised as an error.
    EXPECT_EQ(grid.Text(RowOf(grid, "e.ogg"), 3).rfind("Error: ", 0), 0u);
    EXPECT_TRUE(ws.run.errorsRaised.empty());
}

TEST_F(ListingTest, AudioRowsTakeTheirFieldsFromTheFmtChunkWhateverTheLayout) {
    const std::vector<std::int16_t> samples(2000, 7);
    std::vector<std::string> names;
    for (const NamedWav& wav : WavContainers(samples)) {
        WriteFile(Music() + wav.name + ".wav", wav.file);
        names.push_back(std::string(wav.name) + ".wav");
    }
    // The 3-byte LIST chunk comes before the format chunk and moves the fields away from their
    // places in a plain 44-byte header. A reader with fixed offsets would show wrong values here.
    WriteFile(Music() + "mono48.wav",
              RiffWave({{"LIST", "abc"}, {"fmt ", PcmFormat(1, 48000)}, {"data", "xy"}}));
    Choose("AudioCheck");
    Grid& grid = Listing();
    for (const std::string& name : names) {
        const int row = RowOf(grid, name);
        // Stops the test when the name is missing, before the row -1 is used to read cells.
        ASSERT_GT(row, 0) << name;
        EXPECT_EQ(grid.Text(row, 3) + " " + grid.Text(row, 4) + " " + grid.Text(row, 5), "Stereo 16 44100")
            << name;
    }
    const int mono = RowOf(grid, "mono48.wav");
    EXPECT_EQ(grid.Text(mono, 3) + " " + grid.Text(mono, 4) + " " + grid.Text(mono, 5), "Mono 16 48000");
}

// Unlike the unreadable ogg file, which gets an error text in its row, a WAV file of zero bytes
// raises an error and shows a message. The grid is left with the headings and one row.
TEST_F(ListingTest, AnEmptyWavFileStopsTheAudioListingWithItsMessages) {
    WriteFile(Music() + "empty.wav", "");
    Choose("AudioCheck");
    const std::string path = Music() + "empty.wav";
    ASSERT_EQ(ws.run.errorsRaised.size(), 1u);
    EXPECT_EQ(ws.run.errorsRaised[0], path + "  File Length is to short.");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], path + "  File is corrupt and unreadable.");
    EXPECT_EQ(Listing().Rows(), 2);
}

TEST_F(ListingTest, SourceAndReferenceModesSplitAnalyzerFilesByTheirFirstCharacter) {
    AnalyzerTexts mix;
    mix.artist = "Mix Artist";
    mix.info = "mix info";
    AnalyzerTexts ref;
    ref.artist = "Ref Artist";
    ref.date = "01-02-2026  03:04:05";
    ref.info = "ref info";
    // All four files go into one folder, so only the names separate them: a leading "@" marks a
    // reference, the upper-case extension does not match, and "plainvrn" lacks the dot.
    WriteFile(Sources() + "mix.vrn", AnalyzerFileText(mix, -20, -21, -30));
    WriteFile(Sources() + "@ref.vrn", AnalyzerFileText(ref, -20, -21, -30));
    WriteFile(Sources() + "upper.VRN", AnalyzerFileText(mix, -20, -21, -30));
    WriteFile(Sources() + "plainvrn", AnalyzerFileText(mix, -20, -21, -30));

    Choose("SourceCheck");
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"mix.vrn"});
    Grid& grid = Listing();
    EXPECT_EQ(grid.Cols(), 9);
    EXPECT_EQ(grid.Text(0, 8), "Info");
    EXPECT_EQ(grid.ColWidth(8), 20000);
    EXPECT_EQ(grid.Text(1, 2), "Mix Artist");
    EXPECT_EQ(grid.Text(1, 8), "mix info");
    EXPECT_EQ(ws.ui.Text("loadin1"), "Load Source (mix.vrn)");
    EXPECT_EQ(ws.ui.Text("loadin2"), "Load Reference (mix.vrn)");

    ws.ui.Text("Dir2") = Sources();  // look at the same folder in the Reference mode
    Choose("ReferenceCheck");
    // Choosing a mode puts that mode's own folder into Dir2, so the path is set again here, and
    // Dir2_Change then makes the listing use it.
    ws.ui.Text("Dir2") = Sources();
    Run("Dir2_Change");
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"@ref.vrn"});
    // The Reference mode arranges its columns differently from the Source mode: the info text
    // moves from column 8 to 2, the mark is in column 3 and the artist in 4 instead of 2.
    EXPECT_EQ(grid.Text(0, 3), "Mark");
    EXPECT_EQ(grid.Text(1, 2), "ref info");
    EXPECT_EQ(grid.Text(1, 4), "Ref Artist");
    EXPECT_EQ(grid.Text(1, 8), "01-02-2026  03:04:05");
    EXPECT_EQ(ws.database.selectedFile, "@ref.vrn");
    EXPECT_EQ(ws.database.referenceFolder.path, Sources());
}

TEST_F(ListingTest, AFileThatIsNotAnAnalyzerFileStillGetsItsRow) {
    WriteFile(Sources() + "junk.vrn", "not an analyzer file\r\n");
    Choose("SourceCheck");
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"junk.vrn"});
    // The artist cell reads "None" when the file cannot be understood. The error is raised as
    // well, but the row remains.
    EXPECT_EQ(Listing().Text(1, 2), "None");
    EXPECT_FALSE(ws.run.errorsRaised.empty());
}

TEST_F(ListingTest, AnEmptyFolderKeepsOneEmptyRowAndSelectsIt) {
    for (const char* toggle : {"AudioCheck", "SourceCheck", "ReferenceCheck"}) {
        Choose(toggle);
        // The two rows are the headings and one blank row, which takes the selection so that the
        // stored row never has to be 0.
        EXPECT_EQ(Listing().Rows(), 2) << toggle;
        EXPECT_EQ(Listing().Text(1, 0), ">1<") << toggle;
    }
    EXPECT_EQ(Listing().Text(1, 1), "");
    EXPECT_EQ(ws.database.referenceRow, 1);
}

// Selecting row 3 of 5, leaving the mode and coming back after the folder shrank to 2 files.
TEST_F(ListingTest, SelectionIsCorrectedByEachModesRuleAfterTheFolderShrinks) {
    struct Case {
        const char* toggle;
        std::string folder;
        std::string prefix;
        std::string extension;
        int expectedRow;
    };
    // With row 3 stored and two files left, the Audio and Reference modes fall back to the last
    // row, 2, while the Source mode goes to row 1.
    const std::vector<Case> cases{{"AudioCheck", Music(), "", ".wav", 2},
                                  {"SourceCheck", Sources(), "", ".vrn", 1},
                                  {"ReferenceCheck", References(), "@", ".vrn", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        const std::string bytes =
            c.extension == ".wav" ? WavHeaderBytes(2, 16, 44100) : AnalyzerFileText({}, -20, -20, -20);
        for (int i = 1; i <= 5; ++i)
            WriteFile(c.folder + c.prefix + "f" + std::to_string(i) + c.extension, bytes);
        Choose(c.toggle);
        ASSERT_EQ(Listing().Rows(), 6);
        Listing().row = 3;
        Run("MSFlexGrid2_Click");
        EXPECT_EQ(Listing().Text(3, 0), ">3<");
        EXPECT_EQ(Listing().At(3, 0).backColor, MakeRgb(0, 0, 128));
        EXPECT_EQ(Listing().Text(2, 0), "2");

        // Any other mode will do for leaving, so the Audio case goes to Source and the others go
        // to Audio. With the folder unchanged, coming back must still show row 3.
        Choose(std::string(c.toggle) == "AudioCheck" ? "SourceCheck" : "AudioCheck");
        Choose(c.toggle);
        EXPECT_EQ(Listing().Text(3, 0), ">3<");

        Choose(std::string(c.toggle) == "AudioCheck" ? "SourceCheck" : "AudioCheck");
        // The files are removed while another mode is listed, so the stored row 3 is out of range
        // only when this mode is chosen again. Files 1 and 2 remain, which makes 3 rows with the
        // headings.
        for (int i = 3; i <= 5; ++i) fs::remove(c.folder + c.prefix + "f" + std::to_string(i) + c.extension);
        Choose(c.toggle);
        ASSERT_EQ(Listing().Rows(), 3);
        const std::string marker = ">" + std::to_string(c.expectedRow) + "<";
        EXPECT_EQ(Listing().Text(c.expectedRow, 0), marker);
        EXPECT_EQ(Listing().row, c.expectedRow);
    }
}

TEST_F(ListingTest, EachModeRemembersItsOwnFolder) {
    const std::string other = temp.Path() + "other/";
    fs::create_directories(other);
    WriteFile(other + "x.wav", WavHeaderBytes(2, 16, 44100));
    Choose("AudioCheck");
    ws.ui.Text("Dir2") = other;
    // Setting the text alone does not run the handler; the change command makes the listing take
    // the new folder.
    Run("Dir2_Change");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"x.wav"});
    Choose("SourceCheck");
    EXPECT_EQ(ws.ui.Text("Dir2"), Sources());
    Choose("AudioCheck");
    EXPECT_EQ(ws.ui.Text("Dir2"), other);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"x.wav"});
    // The folder change made in the Audio mode must not reach the folder stored for the Source
    // mode.
    EXPECT_EQ(ws.database.sourceFolder.path, Sources());
}

TEST_F(ListingTest, ClickingTheToggleThatIsOnRelistsAndTheTimerTurnsItOnAgain) {
    Choose("SourceCheck");
    WriteFile(Sources() + "late.vrn", AnalyzerFileText({}, -20, -20, -20));
    ClickToggle("SourceCheck");  // it was on: the click turns it off
    EXPECT_FALSE(ws.ui.Checked("SourceCheck"));
    // The mode setting works as a request that waits for the timer: the click leaves "SOURCE" in
    // it, and the tick switches the toggle on again and sets it to "NONE". That is why the second
    // tick changes nothing.
    EXPECT_EQ(ws.settings.listingMode, "SOURCE");
    TimerTick(ws, host);
    EXPECT_TRUE(ws.ui.Checked("SourceCheck"));
    EXPECT_FALSE(ws.ui.Checked("AudioCheck"));
    EXPECT_EQ(ws.settings.listingMode, "NONE");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"late.vrn"});
    TimerTick(ws, host);  // nothing more to do
    EXPECT_TRUE(ws.ui.Checked("SourceCheck"));
}

TEST_F(ListingTest, ADriveChangeListsTheRootOfThatDrive) {
    const std::string drive = temp.Path();
    // The drive list is replaced by hand so that the temporary folder can act as a drive, whatever
    // is mounted on the machine.
    ws.database.drives = {"/", drive};
    WriteFile(drive + "top.wav", WavHeaderBytes(2, 16, 44100));
    Choose("AudioCheck");
    ws.ui.Text("Drive2") = drive;
    Run("Drive2_Change");
    EXPECT_EQ(ws.ui.Text("Dir2"), drive);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"top.wav"});
    EXPECT_EQ(ws.database.audioFolder.path, drive);
    // The root "/" also contains this folder, but the stored drive must be the one that was
    // chosen.
    EXPECT_EQ(ws.database.audioFolder.drive, drive);
}

TEST_F(ListingTest, ThousandsOfFilesAreListed) {
    const std::string bytes = WavHeaderBytes(2, 16, 44100);
    for (int i = 0; i < 3000; ++i) WriteFile(Music() + "t" + std::to_string(i) + ".wav", bytes);
    Choose("AudioCheck");
    // 3000 files and the heading row.
    EXPECT_EQ(Listing().Rows(), 3001);
    EXPECT_EQ(Listing().Text(1, 0), ">1<");
}

TEST(FolderScan, DrivesAreTheRootAndTheUsersMountPoints) {
    // Covers what is kept and what is left out: proc, tmpfs, the boot partition and the snap image
    // are dropped, while the root, home, media and network mounts stay. The mount table writes a
    // space as \040, which must be turned back into a space.
    const std::string mounts =
        "proc /proc proc rw 0 0\n"
        "/dev/vda / ext4 rw 0 0\n"
        "/dev/sdb1 /media/ann/My\\040Stick vfat rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "server:/music /mnt/music nfs4 rw 0 0\n"
        "/dev/sdc1 /run/media/ann/DISK exfat rw 0 0\n"
        "/dev/loop0 /snap/core/1 squashfs ro 0 0\n";
    const std::vector<std::string> drives = DrivesFromMounts(mounts);
    // The drives keep the order of the table and each ends with one slash, also the root, which is
    // not doubled.
    EXPECT_EQ(drives, (std::vector<std::string>{"/", "/media/ann/My Stick/", "/home/", "/mnt/music/",
                                                "/run/media/ann/DISK/"}));
    // Both "/" and "/home/" contain this folder, and the more specific one is expected even though
    // the root comes first in the list.
    EXPECT_EQ(DriveOfFolder("/home/ann/VORN/", drives), "/home/");
    EXPECT_EQ(DriveOfFolder("/media/ann/My Stick/songs/", drives), "/media/ann/My Stick/");
    EXPECT_EQ(DriveOfFolder("/opt/x/", drives), "/");
    // The closing slash of "/home/" keeps a folder that merely starts with the same letters from
    // matching, so the root is the answer.
    EXPECT_EQ(DriveOfFolder("/homework/", drives), "/");
}

TEST(FolderScan, PlainFileNames) {
    // Both kinds of slash are refused, and so are the empty name and the two names that stand for
    // folders.
    for (const char* bad : {"", ".", "..", "a/b.wav", "..\\x.vrn", "/etc/passwd"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    // Two leading dots are fine as long as more follows; only the exact name ".." is refused.
    for (const char* good : {"a.wav", "@ref.vrn", "..hidden.vrn", "Smith, John.vrn"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
}

}  // namespace
}  // namespace vorn::testing
