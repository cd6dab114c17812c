// Text boxes show the core's value except while the user edits them, and a command started from the
// window never leaves the focus in a text box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "core/workspace.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

// The window shown and active at 1280 x 800 with the tab `caption` in front, so that focus and mouse
// clicks behave as they do for the user.
void ShowTab(WindowRun& run, const QString& caption) {
    run.window->resize(1280, 800);
    run.window->show();
    run.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(run.window.get()));
    QTabWidget* tabs = run.window->Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), caption);
}

void TypeInto(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, text);
}

bool FocusIsInATextBox() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
}

TEST(TextBoxes, TheAmountShowsItsNewSignAfterPlusMinus) {
    TempFolder home;
    WindowRun run(home.Path());
    ShowTab(run, "Spectrum");
    auto* amount = run.Find<QLineEdit>("Addsubstract1");
    TypeInto(amount, "5");
    EXPECT_EQ(run.ws.ui.Text("Addsubstract1"), "5");
    QTest::mouseClick(run.Find<QPushButton>("Plusmin1"), Qt::LeftButton);
    EXPECT_EQ(run.ws.ui.Text("Addsubstract1"), "-5");
    EXPECT_EQ(amount->text(), "-5");
    EXPECT_FALSE(FocusIsInATextBox());
    QTest::mouseClick(run.Find<QPushButton>("Plusmin1"), Qt::LeftButton);
    EXPECT_EQ(amount->text(), "5");
}

TEST(TextBoxes, ABoxFollowsTheCoreOnceTheEditEnded) {
    TempFolder home;
    WindowRun run(home.Path());
    ShowTab(run, "Spectrum");
    auto* amount = run.Find<QLineEdit>("Addsubstract1");
    // While the user types, the box keeps what was typed, whatever the timer shows.
    TypeInto(amount, "7");
    run.ws.ui.Text("Addsubstract1") = "9";
    run.window->Tick();
    EXPECT_EQ(amount->text(), "7");
    // Return ends the edit: the box keeps the focus but shows the core's value again (9, set behind it).
    QTest::keyClick(amount, Qt::Key_Return);
    ASSERT_TRUE(amount->hasFocus());
    EXPECT_TRUE(run.window->RunCommand("Plusmin1_Click"));
    EXPECT_EQ(amount->text().toStdString(), run.ws.ui.Text("Addsubstract1"));
    EXPECT_EQ(amount->text(), "-9");
}

TEST(TextBoxes, DownInTheAudioModeShowsTheNextFileName) {
    TempFolder home;
    WindowRun run(home.Path());
    // Two WAV files (headers only) in the music folder, listed in the Audio mode.
    std::string wav = std::string("RIFF") + std::string("\x24\0\0\0", 4) + "WAVEfmt " +
                      std::string("\x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0", 20) +
                      "data" + std::string(4, '\0');
    for (const char* name : {"first.wav", "second.wav"}) {
        std::ofstream out(run.ws.folders.music + name, std::ios::binary);
        out << wav;
    }
    run.ws.ui.Text("Dir2") = run.ws.folders.music;
    run.ws.ui.Value("AudioCheck") = 0;
    ShowTab(run, "Database");
    QTest::mouseClick(run.Find<QPushButton>("AudioCheck"), Qt::LeftButton);
    run.window->Tick();
    ASSERT_EQ(run.ws.ui.GridOf("MSFlexGrid2").Rows(), 3);
    auto* fileName = run.Find<QLineEdit>("NewFileName1");
    const std::string before = run.ws.ui.Text("NewFileName1");
    for (int step = 0; step < 2; ++step) {
        QTest::mouseClick(run.Find<QPushButton>("BtachDown"), Qt::LeftButton);
        EXPECT_EQ(fileName->text().toStdString(), run.ws.ui.Text("NewFileName1")) << step;
        EXPECT_FALSE(FocusIsInATextBox()) << step;
    }
    EXPECT_EQ(run.ws.ui.Text("NewFileName1"), "second.wav");
    EXPECT_NE(before, "second.wav");
}

TEST(TextBoxes, ACheckBoxClickKeepsTheFocusOutOfTheOffsetBox) {
    TempFolder home;
    WindowRun run(home.Path());
    ShowTab(run, "Options");
    auto* offset = run.Find<QLineEdit>("txtBO");
    for (const char* box : {"ChunksFast4", "ChunksFast2", "AutoDiviation1", "EQDSPpref"}) {
        QTest::mouseClick(run.Find<QCheckBox>(box), Qt::LeftButton);
        EXPECT_FALSE(offset->hasFocus()) << box;
        EXPECT_FALSE(offset->hasSelectedText()) << box;
        EXPECT_FALSE(FocusIsInATextBox()) << box;
        EXPECT_EQ(QApplication::focusWidget(), run.Find<QCheckBox>(box)) << "the focus stays where it was";
    }
    // A key typed now goes to the check box, not into the offset.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(offset->text(), "4097");
    EXPECT_EQ(run.ws.ui.Text("txtBO"), "4097");
}

// The Options tab stays where it is when a caption changes with its value, so the next click lands.
TEST(OptionsTab, ChangingCaptionsDoNotMoveTheTab) {
    TempFolder home;
    WindowRun run(home.Path());
    ShowTab(run, "Options");
    auto placeOf = [&](const char* name) {
        return run.Find<QWidget>(name)->mapTo(run.window.get(), QPoint());
    };
    const char* watched[] = {"ChunksFast4", "AutoSlider", "AutoDiviation1", "EQDSPpref", "txtBO"};
    std::vector<QPoint> before;
    for (const char* name : watched) before.push_back(placeOf(name));
    QStringList captions;
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(run.Find<QCheckBox>("EQDSPpref"), Qt::LeftButton);
        QApplication::processEvents();
        captions << run.Find<QCheckBox>("EQDSPpref")->text();
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(placeOf(watched[i]), before[i]) << watched[i];
    }
    EXPECT_EQ(captions, (QStringList{"Scale Full Spectrum", "Scale Max 100 dB (Recommended)"}));
}

}  // namespace
}  // namespace vorn
