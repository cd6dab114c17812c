#include "core/timer_tick.h"

#include "charts/refresh_charts.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/options.h"
#include "core/workspace.h"
#include "database/listing_timer.h"

namespace vorn {
namespace {

constexpr const char* kErrorCount = "Errorscount1";

// A message with a reason on its second line, on one line (caption and error log show one line each).
std::string OneLine(std::string text) {
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "  ");
    return text;
}

std::string CaptionText(const Workspace& ws, const LocalDateTime& now) {
    const std::string clock = "Date :  " + DateText(now) + "   Time : " + TimeText(now);
    if (ws.run.captionHold == 0) return "VORN Ostrevanic V1.00" + std::string(150, ' ') + clock;
    if (ws.run.busyFlag == 0.0f)
        return "Error Message : " + OneLine(ws.run.errorMessage) + std::string(380, ' ');
    return "VORN Ostrevanic V1.00" + std::string(49, ' ') + "*** Please Wait ***" + std::string(63, ' ') +
           clock;
}

// The error count beside the error log follows every error raised. The label's value holds how many of
// ws.run.errorsRaised are counted already; an operation that counts an error itself (the average batch)
// adds it there too, so that it is not counted twice.
void CountNewErrors(Workspace& ws) {
    double& counted = ws.ui.Value(kErrorCount);
    const auto raised = static_cast<double>(ws.run.errorsRaised.size());
    if (raised > counted)
        ws.ui.Text(kErrorCount) = PlainText(Val(ws.ui.Text(kErrorCount)) + raised - counted);
    counted = raised;
}

}  // namespace

void TimerTick(Workspace& ws, Host& host) {
    RunState& run = ws.run;
    if (run.refreshPending) {
        run.refreshPending = false;
        RefreshCharts(ws, host);
    }
    if (run.errorMessage != run.lastLoggedError) {
        const LocalDateTime now = host.Now();
        run.errorLog.push_front(DateText(now) + "\t" + TimeText(now) + "\t" + OneLine(run.errorMessage) +
                                "\r\n");
        run.lastLoggedError = run.errorMessage;
    }
    CountNewErrors(ws);
    if (run.errorFlag == 1) {
        run.captionHold = 5;
        run.errorFlag = 0;
    }
    if (run.busyFlag == 1.0f && run.captionHold == 0) run.captionHold = 5;
    ListingTimerCheck(ws, host);
    AccuracyTimerCheck(ws, host);
    if (run.captionHold > 0) --run.captionHold;
    run.chunkSeconds += 1;
    ws.ui.Text("MAIN") = CaptionText(ws, host.Now());
}

}  // namespace vorn
