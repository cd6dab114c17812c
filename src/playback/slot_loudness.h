#pragma once
// The loudness a slot plays at, measured from its audio file when no analyzer file brings it: the whole
// file streamed once through the loudness meter at the file's own rate (memory stays flat).

#include <string>

#include "playback/play_gains.h"

namespace vorn {

// The integrated loudness and true peak of `path`. False with `error` when the file cannot be read;
// silence gives true with no figures.
bool MeasureSlotLevel(const std::string& path, SlotLevel& level, std::string& error);

}  // namespace vorn
