// Cancel beside the progress bar, and Escape, stop a render under way: nothing is left in the output's
// folder and the status line says "Render cancelled".
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "core/workspace.h"
#include "test_audio.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

// A host that does something at the n-th yield of the work, as a user acting while the window repaints.
class ActingHost : public testing::FakeHost {
  public:
    int actAt = -1;
    std::function<void()> act;
    void Yield() override {
        FakeHost::Yield();
        if (yields == actAt && act) act();
    }
};

struct CancelRun {
    TempFolder home, audio;
    Workspace ws;
    ActingHost host;
    std::unique_ptr<MainWindow> window;
    CancelRun() {
        ws.folders = ResolveProgramFolders(home.Path());
        CreateProgramFolders(ws.folders, nullptr);
        window = std::make_unique<MainWindow>(ws, &host);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->StartUp();
    }
    // Imports a mix and a master and loads them, as the window's buttons do.
    void Load() {
        const std::string mix = testing::WriteWav(audio, "My Mix.wav", 0.15, 0.3, 0.05);
        const std::string master = testing::WriteWav(audio, "Master.wav", 0.35, 0.3, 0.15);
        for (const auto& [wav, vrn] : {std::pair{mix, ws.folders.sources + "My Mix.vrn"},
                                       std::pair{master, ws.folders.references + "@Master.vrn"}}) {
            host.AnswerDialog(wav);
            host.AnswerDialog(vrn);
            window->RunCommand("Command1aaaddded_Click");
        }
        host.AnswerDialog(ws.folders.sources + "My Mix.vrn");
        window->RunCommand("Command1aaa1234556_Click");
        host.AnswerDialog(ws.folders.references + "@Master.vrn");
        window->RunCommand("Command1eefrde_Click");
    }
};

TEST(RenderCancel, TheButtonAndEscapeStopTheRenderAndLeaveNothing) {
    for (const bool escape : {false, true}) {
        CancelRun run;
        run.Load();
        auto* cancel = run.window->findChild<QPushButton*>("CancelWork");
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(cancel->isEnabled()) << "nothing to cancel yet";
        const std::string out = run.audio.File("out");
        std::filesystem::create_directory(out);
        // A whole render first, to count its yields.
        const std::string mix = run.audio.File("My Mix.wav");
        run.host.AnswerDialog(mix);
        run.host.AnswerDialog(out + "/whole.wav");
        const int before = run.host.yields;
        ASSERT_TRUE(run.window->RunCommand("File|Render Preview"));
        ASSERT_TRUE(std::filesystem::exists(out + "/whole.wav")) << run.ws.ui.Text("Progress1");
        std::filesystem::remove(out + "/whole.wav");
        const int whole = run.host.yields - before;
        ASSERT_GT(whole, 8);
        // Then one cancelled half way, while the window ticks as its timer does.
        bool enabled = false;
        run.host.actAt = run.host.yields + whole / 2;
        run.host.act = [&] {
            run.window->Tick();
            enabled = cancel->isEnabled();
            if (escape)
                QTest::keyClick(run.window.get(), Qt::Key_Escape);
            else
                cancel->click();
        };
        run.host.messages.clear();
        run.host.AnswerDialog(mix);
        run.host.AnswerDialog(out + "/cancelled.wav");
        ASSERT_TRUE(run.window->RunCommand("File|Render Preview"));
        EXPECT_TRUE(enabled) << "Cancel is offered while the render runs";
        EXPECT_TRUE(std::filesystem::is_empty(out)) << (escape ? "Escape" : "button");
        EXPECT_EQ(run.window->findChild<QLabel*>("Progress1")->text().toStdString(), "Render cancelled");
        EXPECT_TRUE(run.host.messages.empty()) << "no report of a render that was not written";
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_LT(run.host.yields - run.host.actAt, 4) << "it stops at once";
    }
}

}  // namespace
}  // namespace vorn
