// Errors show where the user acts, the error count follows the error log, boxes never keep a refused
// text, and the Database panel shows the selected file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <string>

#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "support/fake_host.h"
#include "test_audio.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Types `text` into the box and ends the edit, as Return does.
void Enter(WindowRun& run, const std::string& box, const std::string& text) {
    auto* edit = run.Find<QLineEdit>(box);
    ASSERT_NE(edit, nullptr) << box;
    edit->setText(QString::fromStdString(text));
    Q_EMIT edit->textEdited(edit->text());
    Q_EMIT edit->editingFinished();
}

std::string StatusLine(WindowRun& run) {
    return run.Find<QLabel>("Progress1")->text().toStdString();
}

TEST(ErrorsSeen, AnErrorStaysInTheStatusLineUntilTheNextActionAndIsCounted) {
    TempFolder home;
    WindowRun run(home.Path());
    const std::string junk = run.ws.folders.sources + "junk.vrn";
    Write(junk, "not an analyzer file\r\n");
    run.host.AnswerDialog(junk);
    run.Click("Command1aaa1234556");
    ASSERT_FALSE(run.ws.run.errorsRaised.empty());
    const std::string shown =
        "Error: " + QString::fromStdString(run.ws.run.errorsRaised.back()).simplified().toStdString();
    EXPECT_EQ(StatusLine(run), shown);
    EXPECT_NE(run.Find<QLabel>("Progress1")->styleSheet().indexOf("color"), -1);
    for (int tick = 0; tick < 6; ++tick) run.window->Tick();
    EXPECT_EQ(StatusLine(run), shown) << "the error stays after the caption has moved on";
    EXPECT_EQ(run.Find<QLabel>("Errorscount1")->text(), "1");
    // The next action takes the error out of the status line; the count stays.
    run.Click("ChunksFast4");
    EXPECT_EQ(StatusLine(run), run.ws.ui.Text("Progress1"));
    EXPECT_TRUE(run.Find<QLabel>("Progress1")->styleSheet().isEmpty());
    run.window->Tick();
    EXPECT_EQ(run.Find<QLabel>("Errorscount1")->text(), "1");
}

// The Amount, Width, Dynamics, Ceiling and Weight boxes take a number (the amounts within their range);
// any other text is refused with an error and the box shows the value in force again.
TEST(ErrorsSeen, BoxesBeyondTheSpecifiedOnesRefuseTextThatIsNotANumber) {
    TempFolder home, audio;
    WindowRun run(home.Path());
    run.host.AnswerDialog(testing::WriteWav(audio, "mix.wav", 0.2, 0.2, 0.1));
    run.host.AnswerDialog(run.ws.folders.sources + "mix.vrn");
    run.Click("Command1aaaddded");
    run.window->RunCommand("Dir2_Change");
    ASSERT_EQ(run.ws.ui.GridOf("MSFlexGrid2").Text(1, 1), "mix.vrn");
    run.ws.ui.GridOf("MSFlexGrid2").row = 1;
    run.window->RunCommand("MSFlexGrid2_Click");
    struct Case {
        std::string box;
        std::string good;     // a value taken as it is
        std::string command;  // what takes the box's text ("" for its own edit end)
        std::string outside;  // a number outside the box's range ("" when it has none to test)
    };
    const Case cases[] = {{"EQAmount", "50", "", "500"},
                          {"MatchWidth", "150", "", "201"},
                          {"DynamicsAmount", "25", "", "101"},
                          {"txtCeiling", "-2", "", ""},
                          {"AverageWeight1", "2", "", ""}};
    for (const Case& c : cases) {
        Enter(run, c.box, c.good);
        if (!c.command.empty()) run.Click(c.command);
        const QString inForce = run.Find<QLineEdit>(c.box)->text();
        EXPECT_EQ(inForce.trimmed().toStdString(), c.good) << c.box;
        const size_t errors = run.ws.run.errorsRaised.size();
        for (const std::string& bad : {std::string("abc"), std::string(), std::string("5 dB"), c.outside}) {
            // An empty amount box reads as its default.
            if (bad.empty() && (c.box == "EQAmount" || c.box == "MatchWidth" || c.box == "DynamicsAmount"))
                continue;
            Enter(run, c.box, bad);
            if (!c.command.empty()) run.Click(c.command);
            EXPECT_EQ(run.Find<QLineEdit>(c.box)->text(), inForce) << c.box << " '" << bad << "'";
            EXPECT_EQ(StatusLine(run).rfind("Error: ", 0), 0u) << c.box << " '" << bad << "'";
        }
        EXPECT_GT(run.ws.run.errorsRaised.size(), errors) << c.box;
    }
    EXPECT_EQ(run.ws.ui.Value("EQAmount"), 50) << "the amount in force";
    EXPECT_EQ(run.ws.ui.Value("MatchWidth"), 150) << "the width in force";
    EXPECT_EQ(run.ws.loudness.ceiling, -2);
}

// The boxes that read numbers leniently keep their reading ("12 dB" is 12) but refuse a text without a
// number: the status line says so in the error colour and the box shows the value in force again.
TEST(ErrorsSeen, LenientNumberBoxesRefuseTextWithoutANumber) {
    TempFolder home;
    WindowRun run(home.Path());
    struct Case {
        std::string box;
        std::string caption;
    };
    const Case cases[] = {{"QFinal", "Smooth Q"},
                          {"Addsubstract1", "Calculate dB"},
                          {"txtBO", "Offset in bytes to chunk"},
                          {"Multiband1", "Crossover 1"},
                          {"Qmulti", "Multiband Q"},
                          {"MatchWidth", "Width"},
                          {"DFG", "Corrected Diviation"}};
    for (const Case& c : cases) {
        const QString inForce = run.Find<QLineEdit>(c.box)->text();
        for (const std::string bad : {"abc", "xyz", "", " -", ".", "e5"}) {
            Enter(run, c.box, bad);
            EXPECT_EQ(run.Find<QLineEdit>(c.box)->text(), inForce) << c.box << " '" << bad << "'";
            EXPECT_EQ(run.ws.ui.Text(c.box), inForce.toStdString()) << c.box << " '" << bad << "'";
            EXPECT_EQ(StatusLine(run).rfind("Error: " + c.caption + ": \"" + bad + "\" is not a number", 0),
                      0u)
                << StatusLine(run);
            EXPECT_NE(run.Find<QLabel>("Progress1")->styleSheet().indexOf("color"), -1) << c.box;
        }
    }
    // A number, with the box's own reading of what follows it, stands.
    const size_t errors = run.ws.run.errorsRaised.size();
    Enter(run, "QFinal", "12 dB");
    EXPECT_EQ(run.ws.run.errorsRaised.size(), errors);
    Enter(run, "Addsubstract1", "-.5");
    EXPECT_EQ(run.ws.ui.Text("Addsubstract1"), "-.5");
    EXPECT_EQ(run.ws.run.errorsRaised.size(), errors);
}

// With a fresh home, the file an import saved into the listed folder is in the listing at once.
TEST(ErrorsSeen, TheListingShowsAnImportedFileAtOnce) {
    TempFolder home, audio;
    WindowRun run(home.Path());
    ASSERT_NE(run.ws.ui.GridOf("MSFlexGrid2").Text(1, 1), "mix.vrn") << "the Sources folder starts empty";
    run.host.AnswerDialog(testing::WriteWav(audio, "mix.wav", 0.2, 0.2, 0.1));
    run.host.AnswerDialog(run.ws.folders.sources + "mix.vrn");
    run.Click("Command1aaaddded");
    testing::SelectTab(run, "Database");
    run.window->Tick();
    EXPECT_EQ(run.ws.ui.GridOf("MSFlexGrid2").Text(1, 1), "mix.vrn");
}

// Switching the listing shows the selected file of the new listing (or nothing) beside it, with its weight.
TEST(ErrorsSeen, TheDatabasePanelFollowsTheSelectedFileWhenTheListingSwitches) {
    TempFolder home, audio;
    WindowRun run(home.Path());
    const std::string mix = testing::WriteWav(audio, "mix.wav", 0.2, 0.2, 0.1);
    run.host.clock = {2026, 1, 2, 3, 4, 5};
    run.host.AnswerDialog(mix);
    run.host.AnswerDialog(run.ws.folders.sources + "mix.vrn");
    run.Click("Command1aaaddded");
    run.window->RunCommand("Dir2_Change");  // the folder listed again, as the user opens it
    run.ws.ui.GridOf("MSFlexGrid2").row = 1;
    run.window->RunCommand("MSFlexGrid2_Click");
    Enter(run, "AverageWeight1", "3");
    run.Click("SetWeight1");
    EXPECT_EQ(run.ws.ui.Text("NewFileName1"), "mix");
    // No reference yet: the panel is cleared.
    run.Click("ReferenceCheck");
    EXPECT_EQ(run.Find<QLineEdit>("NewFileName1")->text(), "");
    EXPECT_EQ(run.Find<QLineEdit>("NewDateName1")->text(), "");
    EXPECT_EQ(run.Find<QLineEdit>("AverageWeight1")->text(), "1");
    // A reference imported later: the switch shows its texts, not the source's.
    run.host.clock = {2026, 7, 8, 9, 10, 11};
    run.host.AnswerDialog(mix);
    run.host.AnswerDialog(run.ws.folders.references + "@ref.vrn");
    run.Click("Command1aaaddded");
    run.Click("SourceCheck");
    EXPECT_EQ(run.Find<QLineEdit>("NewDateName1")->text(), "01-02-2026  03:04:05");
    EXPECT_EQ(run.Find<QLineEdit>("AverageWeight1")->text(), "3");
    run.Click("ReferenceCheck");
    Workspace file;
    testing::FakeHost quiet;
    ASSERT_TRUE(
        ReadAnalyzerFile(file, quiet, run.ws.folders.references + "@ref.vrn", AnalyzerReadMode::kHeaderOnly));
    for (const char* box : {"NewFileName1", "NewArtistName1", "NewDateName1"})
        EXPECT_EQ(run.Find<QLineEdit>(box)->text().toStdString(), file.ui.Text(box)) << box;
    EXPECT_EQ(run.Find<QLineEdit>("NewDateName1")->text(), "07-08-2026  09:10:11");
    EXPECT_EQ(run.Find<QLineEdit>("AverageWeight1")->text(), "1");
}

}  // namespace
}  // namespace vorn
