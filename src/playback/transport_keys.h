#pragma once
// The player's keys, the same in the window and in `vorn listen`: Space plays and pauses, 1 .. 9 choose a
// slot, Left and Right seek 5 s, L marks the loop's start, then its end, then clears it, S toggles Sync.
// And the texts both show: a position as "m:ss.t", a gain as "-3.2 dB".

#include <cstdint>
#include <string>

#include "playback/player.h"

namespace vorn {

enum class TransportKey { kPlayPause, kSlot, kBack, kForward, kLoop, kSync };

inline constexpr double kSeekStepSeconds = 5;

// Does what `key` does (`slot`: 0-based, for kSlot). False when it did nothing (no such slot, a slot that
// cannot play: the player's Error() says why).
bool PressTransportKey(Player& player, TransportKey key, int slot = 0);

// `frames` at `rate` as "m:ss.t" (tenths cut, not rounded): 83.46 s -> "1:23.4".
std::string PositionText(std::int64_t frames, int rate);
// A gain as "+1.5 dB", "-3.2 dB", "0.0 dB".
std::string GainText(double db);
// "[2 Preview] 1:23.4 / 3:10.0  playing  Mix -0.0 dB | Preview -3.2 dB | Ref 1 -5.1 dB" and the loop and
// Sync when on: one line for a terminal.
std::string TransportLine(const Player& player);

}  // namespace vorn
