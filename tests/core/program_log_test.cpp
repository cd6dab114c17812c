/*
 * Follows status texts and errors from the call that reports them to the place where the user sees
 * them. SetStatus writes to the interface and the program log at once, while an error given to
 * RaiseError reaches the caption and the error log through TimerTick, so those tests count ticks.
 * Each test has its own workspace and a fake host whose clock stands still unless the test moves
 * it.
 */
#include "core/program_log.h"

#include <gtest/gtest.h>

#include "core/timer_tick.h"
#include "core/workspace.h"
#include "support/fake_host.h"

namespace vorn {
namespace {

// The fake clock's time in the caption's layout, with two blanks after the first colon where a log
// entry has one.
const std::string kClock = "Date :  12-11-2026   Time : 18:46:05";

TEST(ProgramLog, StatusStepsAreLoggedNewestFirst) {
    Workspace ws;
    testing::FakeHost host;
    SetStatus(ws, host, "Creating Source Buffer");
    // Moves the clock by a second, so that the times show which entry is the newer one.
    host.clock.second = 6;
    SetStatus(ws, host, "Saving VORN Analyzer File");
    EXPECT_EQ(ws.ui.Text("Progress1"), "Saving VORN Analyzer File");
    EXPECT_EQ(ProgramLogText(ws),
              "Date : 12-11-2026\tTime : 18:46:06\tSaving VORN Analyzer File\r\n"
              "Date : 12-11-2026\tTime : 18:46:05\tCreating Source Buffer\r\n");
    EXPECT_GE(host.yields, 2);
}

TEST(ProgramLog, ProgressOfAWalkEndsAt99_9) {
    Workspace ws;
    testing::FakeHost host;
    // The last call passes step 1000 of 1000 and still leaves 99.9, the share of 999 finished
    // steps.
    for (int i = 1; i <= 1000; ++i) SetProgress(ws, host, i, 1000);
    EXPECT_DOUBLE_EQ(ws.run.progress, 99.9);
}

TEST(TimerTick, CaptionWithoutErrorsShowsVersionAndClock) {
    Workspace ws;
    testing::FakeHost host;
    TimerTick(ws, host);
    EXPECT_EQ(ws.ui.Text("MAIN"), "VORN Ostrevanic V1.00" + std::string(150, ' ') + kClock);
    EXPECT_EQ(ws.run.chunkSeconds, 1);
    EXPECT_TRUE(ws.run.errorLog.empty());
}

TEST(TimerTick, AnErrorStaysInTheCaptionForFourTicks) {
    Workspace ws;
    testing::FakeHost host;
    RaiseError(ws, "/x.vrn  File Length is to short.");
    const std::string errorCaption = "Error Message : /x.vrn  File Length is to short." + std::string(380, ' ');
    std::vector<std::string> captions;
    // Two ticks more than the error is shown for, so that the return to the normal caption is seen
    // as well.
    for (int i = 0; i < 6; ++i) {
        TimerTick(ws, host);
        captions.push_back(ws.ui.Text("MAIN"));
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(captions[static_cast<size_t>(i)], errorCaption) << i;
    EXPECT_EQ(captions[4].substr(0, 21), "VORN Ostrevanic V1.00");
    EXPECT_EQ(ws.run.errorFlag, 0);
    ASSERT_EQ(ws.run.errorLog.size(), 1u);
    EXPECT_EQ(ws.run.errorLog[0], "12-11-2026\t18:46:05\t/x.vrn  File Length is to short.\r\n");
}

TEST(TimerTick, TwoErrorsWithinOneTickLogOnlyTheSecond) {
    Workspace ws;
    testing::FakeHost host;
    RaiseError(ws, "first");
    RaiseError(ws, "second");
    TimerTick(ws, host);
    // The same message again after its tick adds no second log entry, while errorsRaised still
    // counts all three calls.
    RaiseError(ws, "second");
    TimerTick(ws, host);
    ASSERT_EQ(ws.run.errorLog.size(), 1u);
    EXPECT_NE(ws.run.errorLog[0].find("second"), std::string::npos);
    EXPECT_EQ(ws.run.errorsRaised.size(), 3u);
}

TEST(TimerTick, WhileBusyTheWaitCaptionShowsFourTicksOutOfFive) {
    Workspace ws;
    testing::FakeHost host;
    ws.run.busyFlag = 1.0f;
    RaiseError(ws, "during import");
    const std::string wait = "VORN Ostrevanic V1.00" + std::string(49, ' ') + "*** Please Wait ***" +
                             std::string(63, ' ') + kClock;
    std::vector<bool> waiting;
    for (int i = 0; i < 10; ++i) {
        TimerTick(ws, host);
        waiting.push_back(ws.ui.Text("MAIN") == wait);
    }
    // Only the fifth and tenth captions differ from the waiting one. The error is logged although
    // the program is busy.
    EXPECT_EQ(waiting, (std::vector<bool>{true, true, true, true, false, true, true, true, true, false}));
    EXPECT_EQ(ws.run.errorLog.size(), 1u);
}

}  // namespace
}  // namespace vorn
