/*
 * Runs the save and load clicks of the multiband preset against a temporary program folder and a
 * scripted host, then compares files, text boxes, error state and messages. A save takes the four
 * boxes to the file picked in the dialog and to a default file in the program folder; a load takes
 * a picked file back to the boxes. The dialog's answer has to be set before the click that asks
 * for it, and the outcome is read afterwards from the workspace and the host.
 */
#include "dynamics/multiband_preset_file.h"

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::FakeHost;
using testing::TempFolder;

struct PresetFixture {
    TempFolder folder;
    Workspace ws;
    FakeHost host;
    // The default preset file goes to the program folder, so this keeps it inside the temporary
    // folder, where the tests can read it back.
    PresetFixture() { ws.folders.program = folder.Path(); }

    void SetBoxes(const char* m1, const char* m2, const char* m3, const char* q) {
        ws.ui.Text("Multiband1") = m1;
        ws.ui.Text("Multiband2") = m2;
        ws.ui.Text("Multiband3") = m3;
        ws.ui.Text("Qmulti") = q;
    }
    // Joins the boxes in the order of the file's value lines, so one comparison also catches
    // swapped values.
    std::string Boxes() {
        return ws.ui.Text("Multiband1") + "|" + ws.ui.Text("Multiband2") + "|" + ws.ui.Text("Multiband3") +
               "|" + ws.ui.Text("Qmulti");
    }
};

TEST(MultibandPreset, SaveWritesChosenAndDefaultFileThenLoadRestoresBoxes) {
    PresetFixture fx;
    fx.SetBoxes("120", "2000", "10000", "20000");
    const std::string chosen = fx.folder.File("mine.vmp");
    fx.host.AnswerDialog(chosen);
    ComSaveMultiband_Click(fx.ws, fx.host);
    const std::string expected =
        "VORN MULTIBAND PRESET V1.0\r\n 120\r\n 2000\r\n 10000\r\n 20000\r\nEND!\r\n";
    EXPECT_EQ(fx.folder.Read("mine.vmp"), expected);
    EXPECT_EQ(fx.folder.Read("UserMultibandPreset.vmp"), expected);
    ASSERT_EQ(fx.host.dialogsShown.size(), 1u);
    EXPECT_EQ(fx.host.dialogsShown[0].fileName, "MultiBand1");
    EXPECT_EQ(fx.host.dialogsShown[0].filter, "VORN Multiband Preset (*.vmp)|*.vmp|");
    EXPECT_EQ(fx.host.dialogsShown[0].startFolder, fx.folder.Path());

    // Different values go in first, so the match below has to come from the file. The leading
    // space of a value line is dropped: " 120" becomes "120".
    fx.SetBoxes("1", "2", "3", "4");
    fx.host.AnswerDialog(chosen);
    ComLoadMulti1_Click(fx.ws, fx.host);
    EXPECT_EQ(fx.Boxes(), "120|2000|10000|20000");
    EXPECT_EQ(fx.ws.run.errorFlag, 0);
}

// Saving keeps two decimals (120.456 becomes 120.46), drops text after a number and turns an empty
// box into 0.
TEST(MultibandPreset, SavedValuesAreRoundedOrTheirLeadingNumber) {
    PresetFixture fx;
    fx.SetBoxes("120.456", "2000.5", "10000 Hz", "");
    fx.host.AnswerDialog(fx.folder.File("p.vmp"));
    ComSaveMultiband_Click(fx.ws, fx.host);
    EXPECT_EQ(fx.folder.Read("p.vmp"),
              "VORN MULTIBAND PRESET V1.0\r\n 120.46\r\n 2000.5\r\n 10000\r\n 0\r\nEND!\r\n");
    fx.host.AnswerDialog(fx.folder.File("p.vmp"));
    ComLoadMulti1_Click(fx.ws, fx.host);
    EXPECT_EQ(fx.Boxes(), "120.46|2000.5|10000|0");
}

TEST(MultibandPreset, RefusedFilesChangeNothing) {
    struct Case {
        const char* content;
        const char* error;  // after the path where the message names it
        bool messageBox;
    };
    // The second file is one value line short. The last two are long enough but have another
    // header, the last one differing by case alone, so the header comparison is case-sensitive.
    const Case cases[] = {
        {"", "  File Length is to short.", true},
        {"VORN MULTIBAND PRESET V1.0\r\n 100\r\n 200\r\n 300\r\n", "  File Length is to short.", true},
        {"VORN USER EQ PRESET V1.0\r\n 100\r\n 200\r\n 300\r\n 400\r\nEND!\r\n",
         "Not an VORN Multiband Preset.", false},
        {"vorn multiband preset v1.0\r\n 100\r\n 200\r\n 300\r\n 400\r\nEND!\r\n",
         "Not an VORN Multiband Preset.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // A new fixture per case keeps the error flag and messages of one case out of the next.
        PresetFixture fx;
        fx.SetBoxes("120", "2000", "10000", "20000");
        const std::string path = fx.folder.Write("bad.vmp", c.content);
        fx.host.AnswerDialog(path);
        ComLoadMulti1_Click(fx.ws, fx.host);
        EXPECT_EQ(fx.Boxes(), "120|2000|10000|20000");
        EXPECT_EQ(fx.ws.run.errorFlag, 1);
        if (c.messageBox) {
            EXPECT_EQ(fx.ws.run.errorMessage, path + c.error);
            ASSERT_EQ(fx.host.messages.size(), 1u);
            EXPECT_EQ(fx.host.messages[0], path + "  File is corrupt and unreadable.");
        } else {
            EXPECT_EQ(fx.ws.run.errorMessage, c.error);
            EXPECT_TRUE(fx.host.messages.empty());
        }
    }
}

// This file stops right after its fourth value, without END! or a closing line break, and still
// loads: the header and four value lines are enough.
TEST(MultibandPreset, NonNumbersInAValidFileLoadAsZero) {
    PresetFixture fx;
    fx.host.AnswerDialog(
        fx.folder.Write("x.vmp", "VORN MULTIBAND PRESET V1.0\r\nabc\r\n 2000\r\n 9000\r\n 500"));
    ComLoadMulti1_Click(fx.ws, fx.host);
    EXPECT_EQ(fx.Boxes(), "0|2000|9000|500");
    EXPECT_EQ(fx.ws.run.errorFlag, 0);
}

TEST(MultibandPreset, CancelledOrFailedDialogsChangeNothing) {
    PresetFixture fx;
    fx.SetBoxes("120", "2000", "10000", "20000");
    fx.host.CancelDialog();
    ComSaveMultiband_Click(fx.ws, fx.host);
    fx.host.CancelDialog();
    ComLoadMulti1_Click(fx.ws, fx.host);
    // A cancelled save must not write the default file either.
    EXPECT_FALSE(std::filesystem::exists(fx.folder.File("UserMultibandPreset.vmp")));
    EXPECT_TRUE(fx.host.messages.empty());
    EXPECT_EQ(fx.ws.run.errorFlag, 0);

    fx.host.FailDialog(5, "Access denied");
    ComLoadMulti1_Click(fx.ws, fx.host);
    ASSERT_EQ(fx.host.messages.size(), 1u);
    EXPECT_EQ(fx.host.messages[0], "Error 5 selecting file.\r\nAccess denied");
    EXPECT_EQ(fx.Boxes(), "120|2000|10000|20000");
}

// The chosen file cannot be created because its folder does not exist. The save has to stop there,
// before it replaces the default file.
TEST(MultibandPreset, UnwritableTargetRaisesAndKeepsTheDefaultFile) {
    PresetFixture fx;
    fx.folder.Write("UserMultibandPreset.vmp", "old");
    fx.host.AnswerDialog(fx.folder.File("no such folder/p.vmp"));
    ComSaveMultiband_Click(fx.ws, fx.host);
    EXPECT_EQ(fx.ws.run.errorFlag, 1);
    EXPECT_EQ(fx.folder.Read("UserMultibandPreset.vmp"), "old");
}

}  // namespace
}  // namespace vorn
