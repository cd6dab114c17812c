// "VORN.ini" in the program folder, read as start-up reads it, then the accuracy re-check of the timer.

#include <cstddef>
#include <cstdint>

#include "core/startup_steps.h"
#include "core/timer_tick.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::fuzzing::FuzzSession session;
    vorn::fuzzing::WriteInput("VORN.ini", data, size);
    vorn::LoadSettings(session.ws, session.host);
    vorn::TimerTick(session.ws, session.host);
    return 0;
}
