/*
 * Turns the player's keys into calls on Player and its state into text. PressTransportKey keeps no
 * state of its own, so toggles read the player first and then ask for the opposite. TransportLine
 * builds its line from PositionText and GainText.
 */
#include "playback/transport_keys.h"

#include <cmath>
#include <cstdio>

namespace vorn {

bool PressTransportKey(Player& player, TransportKey key, int slot) {
    // Positions are frames of the output's rate: 5 s at 48000 Hz are 240000 frames.
    const auto step = static_cast<std::int64_t>(kSeekStepSeconds * player.OutputRate());
    switch (key) {
        case TransportKey::kPlayPause:
            if (player.Playing()) {
                player.Pause();
                return true;
            }
            return player.Play();
        case TransportKey::kSlot:
            return player.Select(slot);
        case TransportKey::kBack:
            player.Seek(player.Position() - step);
            return true;
        case TransportKey::kForward:
            player.Seek(player.Position() + step);
            return true;
        case TransportKey::kLoop:
            player.MarkLoop();
            return true;
        case TransportKey::kSync:
            player.SetSync(!player.Sync());
            return true;
    }
    // Reached only by a value outside the enumeration, as each key returns above.
    return false;
}

std::string PositionText(std::int64_t frames, int rate) {
    // 4006080 frames at 48000 Hz give 834 tenths: 834 / 600 is 1 minute, 83 % 60 is 23 seconds and
    // 4 tenths remain. Minutes run on past 59, and a rate of 0 shows "0:00.0".
    const std::int64_t tenths = rate > 0 ? frames * 10 / rate : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
    return text;
}

std::string GainText(double db) {
    char text[32];
    // Rounded before the sign is chosen, so 0.04 shows as "0.0 dB" without a plus. -0.04 rounds to
    // negative zero, which printf would show as "-0.0"; it equals 0 and is replaced by plain 0.0.
    const double rounded = std::round(db * 10) / 10;
    std::snprintf(text, sizeof text, rounded > 0 ? "+%.1f dB" : "%.1f dB", rounded == 0 ? 0.0 : rounded);
    return text;
}

std::string TransportLine(const Player& player) {
    const int current = player.Current();
    std::string line = current < 0 ? "[-]"
                                   : "[" + std::to_string(current + 1) + " " +
                                         player.Slots()[static_cast<std::size_t>(current)].name + "]";
    line += " " + PositionText(player.Position(), player.OutputRate()) + " / " +
            PositionText(player.Length(), player.OutputRate());
    // Both words are padded to the same width, so the slots after them stay put when playback
    // pauses.
    line += player.Playing() ? "  playing " : "  paused  ";
    for (std::size_t i = 0; i < player.Slots().size(); ++i) {
        const PlaySlot& slot = player.Slots()[i];
        line += (i == 0 ? " " : " | ") + slot.name + " " +
                (slot.error.empty() ? GainText(slot.gainDb) : "unreadable");
    }
    if (const auto loop = player.Loop())
        line += "  loop " + PositionText(loop->first, player.OutputRate()) + "-" +
                PositionText(loop->second, player.OutputRate());
    if (player.Sync()) line += "  sync";
    return line;
}

}  // namespace vorn
