// The main road in the window: import two WAV files, load one as source and one as reference, and look
// at what every tab shows. With VORN_SCREENSHOT_DIR set, a picture of every tab is saved there.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "core/command_map.h"
#include "test_audio.h"
#include "ui/chart_widget.h"
#include "ui/grid_model.h"
#include "ui/tab_pages.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;
using testing::WriteWav;

void SaveTabPictures(WindowRun& run) {
    const char* folder = std::getenv("VORN_SCREENSHOT_DIR");
    if (!folder) return;
    QDir().mkpath(folder);
    run.window->resize(1280, 800);
    run.window->show();
    run.window->RunCommand("Dir2_Change");
    QTabWidget* tabs = run.window->Tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        for (int tick = 0; tick < 2; ++tick) {
            QApplication::processEvents();
            run.window->Tick();
        }
        QApplication::processEvents();
        const QString name = tabs->tabText(i).toLower().replace(' ', '-');
        EXPECT_TRUE(run.window->grab().save(QString(folder) + "/tab-" + name + ".png")) << name.toStdString();
    }
}

TEST(MainRoad, ImportLoadAndReadTheAdvice) {
    TempFolder home;
    TempFolder audio;
    WindowRun run(home.Path());
    LoadMixAndMaster(run, audio);
    const std::string mixVrn = run.ws.folders.sources + "My Mix.vrn";

    EXPECT_EQ(run.Find<QLabel>("Chart1Label")->text().toStdString(), "Source : " + mixVrn);
    EXPECT_EQ(run.Find<QLabel>("Chart7label")->text(), "EQ Final : Parametric Equalizer");
    for (const char* chart : {"PicDSP", "PicEQ", "PicEQ1", "PicEQ2", "PicEQ3", "PicSig", "PicBD"})
        EXPECT_FALSE(run.ws.ui.CanvasOf(chart).ops.empty()) << chart << " has no drawing";
    for (const char* grid : {"MSFlexGrid1", "MSFlexGrid4", "MSFlexGrid5", "MSFlexGrid7", "MSFlexGrid9"}) {
        auto* view = run.Find<GridWidget>(grid);
        ASSERT_NE(view, nullptr) << grid;
        const Grid& data = run.ws.ui.GridOf(grid);
        ASSERT_EQ(view->model()->rowCount(), data.Rows()) << grid;
        ASSERT_GT(data.Rows(), 1) << grid;
        EXPECT_EQ(view->model()->index(1, 1).data().toString().toStdString(), data.Text(1, 1)) << grid;
    }

    // A layout of fifteen bands, then the mastering document of the comparison.
    run.Click("PluginBand16eq");
    const Grid& bands = run.ws.ui.GridOf("MSFlexGrid7");
    EXPECT_EQ(bands.Text(1, 0), " 20");
    EXPECT_EQ(bands.Text(15, 0), " 16000");
    EXPECT_EQ(bands.Text(16, 0), "");
    EXPECT_EQ(run.Find<GridWidget>("MSFlexGrid7")->model()->index(15, 2).data().toString().toStdString(),
              bands.Text(15, 2));
    run.Click("SaveToTextDOc111ad");
    ASSERT_EQ(run.host.printed.size(), 1u);
    EXPECT_GT(run.host.printed[0].size(), 15u);

    // The Database tab: the sources listed, every one marked, and averaged by the batch.
    const std::string average = run.ws.folders.sources + "Average.vrn";
    run.host.AnswerDialog(average);
    run.Click("SourceCheck");  // on already: the click turns it off and the timer lists the mode again
    run.window->Tick();
    EXPECT_TRUE(run.Find<QAbstractButton>("SourceCheck")->isChecked());
    EXPECT_EQ(run.ws.ui.GridOf("MSFlexGrid2").Text(1, 1), "My Mix.vrn");
    run.Click("MarkAll1");
    run.Click("BatchStart");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(average)));
    EXPECT_EQ(run.Find<QLabel>("PassLabel")->text(), "1");
    EXPECT_TRUE(run.ws.run.errorsRaised.empty()) << run.ws.run.errorMessage;
    SaveTabPictures(run);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(MainRoad, ADroppedWavFileIsImported) {
    TempFolder home;
    TempFolder audio;
    const std::string wav = WriteWav(audio, "Dropped.wav", 0.2, 0.2, 0.1);
    WindowRun run(home.Path());
    const std::string vrn = run.ws.folders.sources + "Dropped.vrn";
    run.host.AnswerDialog(vrn);  // only the save dialog is shown: the dropped file answers the open dialog
    run.window->OpenDroppedFiles({QString::fromStdString(wav)});
    EXPECT_TRUE(QFile::exists(QString::fromStdString(vrn)));
    ASSERT_EQ(run.host.dialogsShown.size(), 1u);
    EXPECT_EQ(run.host.dialogsShown[0].mode, FileDialogRequest::Mode::kSave);
    EXPECT_TRUE(run.host.dialogAnswers.empty());
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Files opened from the file manager or the command line go the way of a drop: each is loaded by its own
// command with the file answering the open dialog; a file of another kind is refused with a message.
TEST(MainRoad, OpenedPresetsAndFullDataFilesAreLoaded) {
    TempFolder home;
    TempFolder files;
    const std::string vmp = files.Write(
        "bands.vmp", "VORN MULTIBAND PRESET V1.0\r\n 150\r\n 2500\r\n 9000\r\n 18000\r\nEND!\r\n");
    WindowRun run(home.Path());
    run.ws.ui.Text("NewArtistName1") = "Saved Artist";
    const std::string vfd = files.File("saved.vfd");
    run.host.AnswerDialog(vfd);
    ASSERT_TRUE(run.window->RunCommand("File|Save Full Data"));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(vfd)));
    const std::string vue = files.Write(
        "layout.vue", "VORN USER EQ PRESET V1.0\r\n 3\r\n 100\r\n 1000\r\n 10000\r\nThree Bands\r\nEND!\r\n");
    run.ws.ui.Text("NewArtistName1") = "";
    const size_t dialogsBefore = run.host.dialogsShown.size();

    run.window->OpenDroppedFiles({QString::fromStdString(vmp), QString::fromStdString(vfd),
                                  QString::fromStdString(vue),
                                  QString::fromStdString(files.Write("notes.txt", "x"))});
    EXPECT_EQ(run.ws.ui.Text("Multiband1"), "150");
    EXPECT_EQ(run.ws.ui.Text("Qmulti"), "18000");
    EXPECT_EQ(run.ws.ui.Text("NewArtistName1"), "Saved Artist");
    EXPECT_EQ(run.ws.ui.Text("PluginBandsLabel"), "Three Bands");
    EXPECT_TRUE(run.ws.run.errorsRaised.empty()) << run.ws.run.errorsRaised.front();
    EXPECT_EQ(run.host.dialogsShown.size(), dialogsBefore);  // the files answered the open dialogs
    ASSERT_EQ(run.host.messages.size(), 1u);
    EXPECT_NE(run.host.messages[0].find("VORN cannot open notes.txt"), std::string::npos);
}

}  // namespace
}  // namespace vorn
