/*
 * Checks the text file that holds a user EQ layout and the commands that save, create, edit and
 * install one. A file has a magic line, the band count, one frequency per line, a title and an end
 * mark; band labels are not stored but made from the frequencies on reading. Dialog and input
 * answers are queued in the fake host before a command runs, and the prompts it records show how
 * far the command got. Bands are counted from 1.
 */
#include "eq/user_eq_file.h"

#include <gtest/gtest.h>

#include "core/startup_steps.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "eq/eq_layouts.h"
#include "eq/user_eq_commands.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

class UserEqTest : public ::testing::Test {
  protected:
    // The default layout file lives in the program folder, so this keeps the tests' writes inside
    // the temporary folder.
    void SetUp() override { ws.folders.program = folder.Path(); }
    testing::TempFolder folder;
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(UserEqTest, SavedLayoutReadsBackLabelledWithItsFrequencies) {
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard15));
    host.AnswerDialog(folder.File("mine.vue"));
    SaveUserEq(ws, host);
    // Numbers are written with a leading space in the place of the sign, and lines end in CR LF.
    // The exact bytes matter because the reader checks the first line.
    const std::string expected =
        "VORN USER EQ PRESET V1.0\r\n 15\r\n 20\r\n 40\r\n 63\r\n 100\r\n 160\r\n 250\r\n 400\r\n 630\r\n "
        "1000\r\n"
        " 1600\r\n 2500\r\n 4000\r\n 6300\r\n 10000\r\n 16000\r\nStandard 15 Band Graphic "
        "Equalizer\r\nEND!\r\n";
    EXPECT_EQ(folder.Read("mine.vue"), expected);
    // Saving writes two files, the chosen one and the default in the program folder; the status
    // text names the default.
    EXPECT_EQ(folder.Read("UserEQpreset.vue"), expected);
    EXPECT_EQ(ws.ui.Text("Progress1"), "Saved User EQ  " + folder.File("UserEQpreset.vue"));
    EXPECT_EQ(host.dialogsShown.at(0).fileName, "UserEQ1");

    // A fresh workspace has no layout, so what it holds afterwards must come from the file.
    Workspace other;
    ASSERT_TRUE(ReadUserEqFile(other, host, folder.File("mine.vue")));
    EXPECT_EQ(other.eq.bandCount, 15);
    EXPECT_EQ(other.eq.bandLabel[3], "63");
    EXPECT_EQ(other.eq.bandLabel[9], "1000");
    EXPECT_EQ(other.eq.bandFreq[15], 16000);
    EXPECT_EQ(other.ui.Text("PluginBandsLabel"), "Standard 15 Band Graphic Equalizer");
}

TEST_F(UserEqTest, RefusedFilesLeaveTheLayoutUnchanged) {
    struct Case {
        const char* name;
        const char* content;
        const char* error;
    };
    const Case cases[] = {
        {"magic", "VORN USER EQ PRESET V2.0\r\n 1\r\n 20\r\nT\r\nEND!\r\n",
         "Not a VORN user EQ preset file."},
        {"too many", "VORN USER EQ PRESET V1.0\r\n 102\r\n", "Not a VORN user EQ preset file."},
        {"negative", "VORN USER EQ PRESET V1.0\r\n-1\r\nT\r\nEND!\r\n", "Not a VORN user EQ preset file."},
        {"not a number", "VORN USER EQ PRESET V1.0\r\nmany\r\nT\r\nEND!\r\n",
         "Not a VORN user EQ preset file."},
        {"cut short", "VORN USER EQ PRESET V1.0\r\n 3\r\n 20\r\n", "Not a VORN user EQ preset file."},
    };
    // A layout of 31 bands is loaded first, so a reader that stored the count or title before
    // finding the error would be caught.
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadUserEqFile(ws, host, folder.Write("bad.vue", c.content))) << c.name;
        EXPECT_EQ(ws.run.errorMessage, c.error) << c.name;
        EXPECT_EQ(ws.eq.bandCount, 31);
        EXPECT_EQ(ws.ui.Text("PluginBandsLabel"), "Standard 31 Band Graphic Equalizer");
    }
    const std::string empty = folder.Write("empty.vue", "");
    // An empty file is told apart from a malformed one: the error text speaks of its length, and a
    // second text goes to the host as a message.
    EXPECT_FALSE(ReadUserEqFile(ws, host, empty));
    EXPECT_EQ(ws.run.errorMessage, empty + "  File Length is to short.");
    EXPECT_EQ(host.messages.back(), empty + "  File is corrupt and unreadable.");
}

TEST_F(UserEqTest, TitleIsReadUpToAComma) {
    // The file also lacks the END! line and is still accepted.
    ASSERT_TRUE(ReadUserEqFile(
        ws, host, folder.Write("t.vue", "VORN USER EQ PRESET V1.0\r\n 2\r\n 7.5\r\n 100\r\nMy, EQ\r\n")));
    EXPECT_EQ(ws.ui.Text("PluginBandsLabel"), "My");
    EXPECT_EQ(ws.eq.bandLabel[1], "7.5");
    EXPECT_EQ(ws.eq.bandFreq[1], 7.5);
}

TEST_F(UserEqTest, StartUpInstallsTheShippedStandard31Layout) {
    // The temporary folder holds no default file yet, so this call must write the shipped one and
    // then load it.
    SetUpUserEq(ws, host);
    EXPECT_EQ(folder.Read("UserEQpreset.vue"), ShippedUserEqContent());
    EXPECT_EQ(ws.eq.bandCount, 31);
    EXPECT_EQ(ws.eq.bandFreq[31], 19950);
    EXPECT_EQ(ws.eq.bandLabel[31], "19950");
    EXPECT_EQ(ws.ui.Text("PluginBandsLabel"), "Standard 31 Band Graphic Equalizer");
    EXPECT_EQ(ws.ui.Text("Progress1"), folder.File("UserEQpreset.vue") + "   Default user EQ Preset loaded.");
    // The file kept with the sources is the one the program installs.
    std::string shipped;
    ASSERT_TRUE(ReadWholeFile(std::string(VORN_SOURCE_DIR) + "/resources/UserEQpreset.vue", shipped));
    EXPECT_EQ(shipped, ShippedUserEqContent());

    // An existing default file is kept.
    folder.Write("UserEQpreset.vue", "VORN USER EQ PRESET V1.0\r\n 1\r\n 50\r\nOne\r\nEND!\r\n");
    // The one-band count shows that the existing file was read and not replaced by the shipped
    // layout.
    SetUpUserEq(ws, host);
    EXPECT_EQ(ws.eq.bandCount, 1);
}

TEST_F(UserEqTest, CreateAsksForCountAndFrequencies) {
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard31));
    // The answers are used in order: the band count, three frequencies, then the Q-factor. That
    // puts band 1 at prompt index 1 and the Q-factor at index 4.
    host.inputAnswers = {"3", "100", "1000", "10000", "9"};
    host.AnswerDialog(folder.File("three.vue"));
    ComCreateUserEQ_Click(ws, host);
    EXPECT_EQ(ws.eq.bandCount, 3);
    EXPECT_EQ(ws.eq.bandFreq[2], 1000);
    // "25" is the second label of the 31-band layout loaded above.
    EXPECT_EQ(ws.eq.bandLabel[2], "25");  // labels are not changed by Create
    EXPECT_EQ(host.prompts.at(1), "Band  1 Frequency :");
    EXPECT_EQ(host.prompts.at(4), "Pecify EQ Preset Q-factor :");
    EXPECT_EQ(folder.Read("three.vue"), UserEqFileContent(ws));

    // 0 or 100 keeps the count; 4.5 Hz is stored and then stops the command.
    host.prompts.clear();
    host.inputAnswers = {"100", "4.5"};
    ComCreateUserEQ_Click(ws, host);
    EXPECT_EQ(ws.eq.bandCount, 3);
    EXPECT_EQ(ws.eq.bandFreq[1], 4.5);
    EXPECT_EQ(ws.run.errorMessage, "Creation of user EQ cancelled or failed input requirements. ");
    // The two prompts are the count and band 1, so the command stopped before asking for band 2 or
    // the Q-factor.
    EXPECT_EQ(host.prompts.size(), 2u);
}

TEST_F(UserEqTest, EditChangesOneBandAndReportsBadInput) {
    SetCurrentLayout(ws, MakeFixedLayout(FixedLayout::kStandard15));
    // The limit is the current band count, so 16 is refused for a 15-band layout, and no frequency
    // is asked for.
    host.inputAnswers = {"16"};
    ComPlugEditEQ_Click(ws, host);
    EXPECT_EQ(ws.run.errorMessage, "EQ Band entered is to high.  Maximum is  15 eq bands.");
    EXPECT_EQ(host.prompts.back(), "Specify the EQ band to change (1 to  15)  :");

    // 25000 is reported as too high but is still stored, with its label, and the save question
    // follows; "no" declines it.
    host.inputAnswers = {"2", "25000", "no"};
    ComPlugEditEQ_Click(ws, host);
    EXPECT_EQ(ws.run.errorMessage, "Frequency entered is to high.  Maximum is 20000.");
    EXPECT_EQ(ws.eq.bandFreq[2], 25000);
    EXPECT_EQ(ws.eq.bandLabel[2], "25000");
    // Prompts pile up over both commands: index 0 is from the refused edit, 1 asks for the band
    // and 2 for its frequency.
    EXPECT_EQ(host.prompts.at(2), "SPecify Frequency for band  2  :");
    EXPECT_EQ(host.prompts.back(), "Save EQ Preset ?");

    // An empty answer (a cancelled box) keeps the band.
    host.inputAnswers = {"3", ""};
    ComPlugEditEQ_Click(ws, host);
    EXPECT_EQ(ws.eq.bandFreq[3], 63);
}

}  // namespace
}  // namespace vorn
