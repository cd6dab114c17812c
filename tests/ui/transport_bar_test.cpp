// The player's bar of the main window: its buttons, keys and position bar drive the player of the core,
// the mix and reference slots fill from the loaded source and reference, and the preview slot after a
// render. Works with or without an output device (offscreen there may be none).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "analysis/import_commands.h"
#include "batch/batch_runner.h"
#include "charts/play_mark.h"
#include "playback/playback_engine.h"
#include "playback/transport_keys.h"
#include "support/audio_maker.h"
#include "support/music_maker.h"
#include "ui/chart_widget.h"
#include "ui/transport_bar.h"
#include "window_fixture.h"

namespace vorn {
namespace {

using testing::TempFolder;
using testing::WindowRun;

// A mix and a reference about 6 dB louder in the Sources folder, imported and loaded in the window.
void LoadMixAndReference(WindowRun& run) {
    std::vector<float> mix = testing::MusicTrack(testing::TrackStyle{}, 6);
    // Half the amplitude is 20 * log10(0.5), about -6.02 dB; the reference keeps its full level.
    for (float& v : mix) v *= 0.5f;
    const std::vector<float> reference =
        testing::MusicTrack(testing::TrackStyle{.seed = 3, .brightness = 0.9}, 6);
    const std::string folder = run.ws.folders.sources;
    ASSERT_TRUE(testing::WriteAudio(folder + "song.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, mix));
    ASSERT_TRUE(
        testing::WriteAudio(folder + "goal.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, reference));
    // Each import gets a workspace and host of its own, so the window's run starts without their
    // state or messages.
    for (const char* name : {"song", "goal"}) {
        Workspace ws;
        testing::FakeHost host;
        ASSERT_TRUE(ImportWavFile(ws, host, folder + name + ".wav", folder + name + ".vrn"));
    }
    // The answer is queued before the command, which asks for its file while it runs.
    run.host.AnswerDialog(folder + "song.vrn");
    run.window->RunCommand("File|Load Source");
    run.host.AnswerDialog(folder + "goal.vrn");
    run.window->RunCommand("File|Load Reference");
    // The message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(run.ws.run.errorsRaised.empty()) << run.ws.run.errorsRaised.front();
}

// Runs a query on the player inside the engine's With and hands the result back by value, so it
// can be used after With returns. Callers name Result themselves, as it cannot be deduced from the
// arguments.
template <class Result, class Query>
Result Ask(TransportBar& bar, Query query) {
    return bar.Engine().With([&](Player& player) -> Result { return query(player); });
}

TEST(TransportBar, ButtonsKeysAndPositionBarDriveThePlayer) {
    TempFolder home;
    WindowRun run(home.Path());
    auto* bar = run.Find<TransportBar>("TransportBar");
    ASSERT_NE(bar, nullptr);
    LoadMixAndReference(run);
    const auto slots = Ask<std::vector<PlaySlot>>(*bar, [](Player& p) { return p.Slots(); });
    ASSERT_EQ(slots.size(), static_cast<std::size_t>(Player::kMaxSlots));
    for (std::size_t i = TransportBar::kFirstMember; i < slots.size(); ++i)
        EXPECT_TRUE(slots[i].path.empty()) << "no reference set, no member slot " << i + 1;
    EXPECT_EQ(slots[0].path, run.ws.folders.sources + "song.wav");
    EXPECT_EQ(slots[2].path, run.ws.folders.sources + "goal.wav");
    EXPECT_TRUE(slots[1].path.empty()) << "no preview before a render";
    // The loudness blocks of the loaded files give the gains: the louder reference is turned down.
    EXPECT_EQ(slots[0].gainDb, 0.0);
    EXPECT_LT(slots[2].gainDb, -1.0);
    QTest::qWait(100);
    EXPECT_EQ(run.Find<QPushButton>("PlaySlot3")->text().toStdString(),
              "3 Ref  " + GainText(slots[2].gainDb));

    QWidget* window = run.window.get();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(Ask<bool>(*bar, [](Player& p) { return p.Playing(); }));
    EXPECT_EQ(Ask<int>(*bar, [](Player& p) { return p.Current(); }), 0);
    QTest::keyClick(window, Qt::Key_3);
    EXPECT_EQ(Ask<int>(*bar, [](Player& p) { return p.Current(); }), 2);
    run.Click("PlaySlot1");
    EXPECT_EQ(Ask<int>(*bar, [](Player& p) { return p.Current(); }), 0);
    run.Click("PlayPause");
    EXPECT_FALSE(Ask<bool>(*bar, [](Player& p) { return p.Playing(); }));

    // Paused, the position moves only by the keys and the bar.
    const auto position = [&] { return Ask<std::int64_t>(*bar, [](Player& p) { return p.Position(); }); };
    const auto rate = Ask<int>(*bar, [](Player& p) { return p.OutputRate(); });
    const std::int64_t at = position();
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(position(), at + 5 * rate);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(position(), at);
    QTest::keyClick(window, Qt::Key_L);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_L);
    const auto loop =
        Ask<std::optional<std::pair<std::int64_t, std::int64_t>>>(*bar, [](Player& p) { return p.Loop(); });
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->first, at);
    EXPECT_EQ(loop->second, at + 5 * rate);
    QTest::keyClick(window, Qt::Key_S);
    EXPECT_TRUE(Ask<bool>(*bar, [](Player& p) { return p.Sync(); }));
    QTest::qWait(100);
    EXPECT_TRUE(run.Find<QCheckBox>("PlaySync")->isChecked());

    auto* positionBar = run.Find<PositionBar>("PlayPosition");
    ASSERT_NE(positionBar, nullptr);
    const auto length = Ask<std::int64_t>(*bar, [](Player& p) { return p.Length(); });
    QTest::mouseClick(positionBar, Qt::LeftButton, {},
                      QPoint((positionBar->width() - 1) / 4, positionBar->height() / 2));
    EXPECT_NEAR(static_cast<double>(position()), static_cast<double>(length) / 4,
                0.01 * static_cast<double>(length));

    // The state line: the output device's state, or nothing wrong.
    const std::string state = run.Find<QLabel>("PlayState")->text().toStdString();
    EXPECT_TRUE(bar->HasOutput() ? state.empty() : state == "No output device") << state;
}

TEST(TransportBar, PreviewSlotFillsAfterRenderPreview) {
    TempFolder home;
    WindowRun run(home.Path());
    LoadMixAndReference(run);
    auto* bar = run.Find<TransportBar>("TransportBar");
    const std::string preview = home.File("song-preview.wav");
    // The answers are taken in order: first the WAV to render, then the file to write.
    run.host.AnswerDialog(run.ws.folders.sources + "song.wav");
    run.host.AnswerDialog(preview);
    ASSERT_TRUE(run.window->RunCommand("RenderPreview_Click"));
    ASSERT_TRUE(std::filesystem::exists(preview));
    const auto slots = Ask<std::vector<PlaySlot>>(*bar, [](Player& p) { return p.Slots(); });
    EXPECT_EQ(slots[1].path, preview);
    EXPECT_TRUE(slots[1].level.integrated) << "the preview's loudness is measured from its file";
    QTest::keyClick(run.window.get(), Qt::Key_2);
    EXPECT_EQ(Ask<int>(*bar, [](Player& p) { return p.Current(); }), 1);
    // The length is in frames at the output rate, not the file's: 6 seconds make 288000 frames on
    // a 48000 Hz output, though the source was written at 44100 Hz.
    EXPECT_EQ(Ask<std::int64_t>(*bar, [](Player& p) { return p.Length(); }),
              6 * Ask<int>(*bar, [](Player& p) { return p.OutputRate(); }));
}

// A mix imported from a folder VORN does not search: its analyzer file recorded where the audio is, so
// its slot fills from there, and pressing Play asks nothing.
TEST(TransportBar, TheMixSlotTakesTheAudioPathTheAnalyzerFileRecorded) {
    TempFolder home;
    WindowRun run(home.Path());
    auto* bar = run.Find<TransportBar>("TransportBar");
    std::filesystem::create_directories(home.File("elsewhere"));
    const std::string audio = home.File("elsewhere/song.wav");
    ASSERT_TRUE(testing::WriteAudio(audio, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                                    testing::MusicTrack(testing::TrackStyle{}, 3)));
    {
        Workspace ws;
        testing::FakeHost host;
        ASSERT_TRUE(ImportWavFile(ws, host, audio, run.ws.folders.sources + "song.vrn"));
    }
    run.host.AnswerDialog(run.ws.folders.sources + "song.vrn");
    run.window->RunCommand("File|Load Source");
    const std::size_t asked = run.host.dialogsShown.size();
    EXPECT_EQ(Ask<std::vector<PlaySlot>>(*bar, [](Player& p) { return p.Slots(); })[0].path, audio);
    QTest::keyClick(run.window.get(), Qt::Key_Space);
    EXPECT_EQ(run.host.dialogsShown.size(), asked) << "the audio file was asked for";
    EXPECT_TRUE(Ask<bool>(*bar, [](Player& p) { return p.Playing(); }));
}

// A reference set of nine references loaded as the reference: each member gets a slot of its own, at its
// matched gain, chosen in the set's list or by its key; the set itself has no audio; and nine members
// keep the window as narrow as it was.
TEST(TransportBar, MembersOfAReferenceSetGetSlotsOfTheirOwn) {
    TempFolder home;
    WindowRun run(home.Path());
    auto* bar = run.Find<TransportBar>("TransportBar");
    const std::string folder = run.ws.folders.references;
    std::vector<AverageItem> members;
    for (int i = 0; i < TransportBar::kMemberSlots; ++i) {
        std::vector<float> music =
            testing::MusicTrack(testing::TrackStyle{.seed = static_cast<std::uint64_t>(i + 7)}, 2 + 0.5 * i);
        for (float& v : music) v *= i == 0 ? 0.25f : 0.5f + 0.05f * static_cast<float>(i);
        const std::string name = "member " + std::to_string(i + 1);
        ASSERT_TRUE(
            testing::WriteAudio(folder + name + ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, music));
        Workspace ws;
        testing::FakeHost host;
        ASSERT_TRUE(ImportWavFile(ws, host, folder + name + ".wav", folder + "@" + name + ".vrn"));
        members.push_back({0, "@" + name + ".vrn", folder + "@" + name + ".vrn", 1});
    }
    {
        Workspace ws;
        testing::FakeHost host;
        host.AnswerDialog(folder + "@set.vrn");
        AverageAnalyzerFiles(ws, host, AverageKind::kReference, members);
        ASSERT_TRUE(ws.run.errorsRaised.empty()) << ws.run.errorsRaised.front();
    }
    run.host.AnswerDialog(folder + "@set.vrn");
    run.window->RunCommand("File|Load Reference");
    ASSERT_TRUE(run.ws.run.errorsRaised.empty()) << run.ws.run.errorsRaised.front();
    QTest::qWait(100);
    const auto slots = Ask<std::vector<PlaySlot>>(*bar, [](Player& p) { return p.Slots(); });
    const auto first = static_cast<std::size_t>(TransportBar::kFirstMember);
    EXPECT_TRUE(slots[TransportBar::kReference].path.empty()) << "the set itself has no audio";
    for (std::size_t i = 0; i < static_cast<std::size_t>(TransportBar::kMemberSlots); ++i) {
        const PlaySlot& member = slots[first + i];
        EXPECT_EQ(member.path, folder + "member " + std::to_string(i + 1) + ".wav");
        // Measured from their files: every member is turned down to the quietest, the first.
        ASSERT_TRUE(member.level.integrated && slots[first].level.integrated);
        EXPECT_NEAR(member.gainDb, *slots[first].level.integrated - *member.level.integrated, 1e-9) << i;
    }
    EXPECT_EQ(slots[first].gainDb, 0.0);
    EXPECT_LT(slots[first + 1].gainDb, -5);

    auto* list = run.Find<QComboBox>("PlaySetMember");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisibleTo(bar));
    ASSERT_EQ(list->count(), TransportBar::kMemberSlots);
    EXPECT_EQ(list->itemText(1).toStdString(), "5 Ref 2  " + GainText(slots[first + 1].gainDb));
    QTest::keyClick(run.window.get(), Qt::Key_5);
    EXPECT_EQ(Ask<int>(*bar, [](Player& p) { return p.Current(); }), static_cast<int>(first + 1));
    EXPECT_EQ(Ask<std::int64_t>(*bar, [](Player& p) { return p.Length(); }),
              5 * Ask<int>(*bar, [](Player& p) { return p.OutputRate(); }) / 2);
    EXPECT_EQ(list->currentIndex(), 1);
    Q_EMIT list->activated(8);
    EXPECT_EQ(Ask<int>(*bar, [](Player& p) { return p.Current(); }), static_cast<int>(first + 8));
    EXPECT_LE(run.window->minimumSizeHint().width(), 1200) << "the bar widened the window";
    // At 1200 pixels every part of the bar is in view.
    run.window->resize(1200, 760);
    run.window->show();
    QTest::qWait(200);
    for (QWidget* part : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (part->isVisible()) {
            EXPECT_LE(part->geometry().right(), bar->width()) << part->objectName().toStdString();
        }
    }
}

TEST(TransportBar, SignalsChartMarksWhereThePlayerIs) {
    TempFolder home;
    WindowRun run(home.Path());
    auto* bar = run.Find<TransportBar>("TransportBar");
    auto* chart = run.Find<ChartWidget>("PicSig");
    ASSERT_NE(chart, nullptr);
    QTest::qWait(100);
    EXPECT_TRUE(chart->Overlay().empty()) << "no file, no mark";
    LoadMixAndReference(run);
    const Canvas& canvas = run.ws.ui.CanvasOf("PicSig");
    // The mix's timeline at a quarter, the reference's own at the start: the mark follows the slot chosen.
    for (const auto& step : {std::pair{Qt::Key_1, 0.25}, std::pair{Qt::Key_3, 0.0}}) {
        const double share = step.second;
        const Qt::Key key = step.first;
        QTest::keyClick(run.window.get(), key);
        if (share > 0)
            bar->Engine().With([&](Player& p) {
                p.Seek(static_cast<std::int64_t>(share * static_cast<double>(p.Length())));
            });
        QTest::qWait(150);
        ASSERT_EQ(chart->Overlay().size(), 1u);
        const DrawOp& mark = chart->Overlay().front();
        EXPECT_EQ(mark.color, kPlayMarkColor);
        EXPECT_NEAR(mark.x1, share * canvas.width, 1e-6 * canvas.width);
        EXPECT_EQ(mark.x2, mark.x1);
        EXPECT_EQ(mark.y1, 0);
        EXPECT_EQ(mark.y2, canvas.height);
    }
    // The mark is the window's: the chart's own display list has no such line.
    for (const DrawOp& op : canvas.ops) EXPECT_NE(op.color, kPlayMarkColor);
}

}  // namespace
}  // namespace vorn
