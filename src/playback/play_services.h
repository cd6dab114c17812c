#pragma once
// The services "Play as" offers, read from the shipped data file resources/play_services.txt: one service
// a line, "name | target LUFS | down or up | ceiling dBTP"; lines starting with '#' and empty lines are
// comments.

#include <string>
#include <vector>

#include "playback/play_gains.h"

namespace vorn {

inline constexpr const char* kPlayServicesName = "play_services.txt";

// Reads the services of `text`. Returns "" or the first bad line's number and why: not four fields, a level
// that is not a number within -70 .. 0, a rule that is not "down" or "up".
std::string ParsePlayServices(const std::string& text, std::vector<PlayService>& services);

// The shipped services; empty with `error` when the file is missing or damaged.
std::vector<PlayService> LoadPlayServices(std::string& error);

// The service called `name` (letter case ignored), or nullptr.
const PlayService* FindPlayService(const std::vector<PlayService>& services, const std::string& name);

}  // namespace vorn
