#pragma once
// The chunk plan of an import: how many chunks the audio holds and which of them the spectrum pass
// analyses.

#include <cstdint>

namespace vorn {

// The automatic spectrum step for F frames (F = (file length - 4097) / frame bytes) and the base step of
// the accuracy choice; "Best and Slowest" always gives 1. Every threshold is a strict greater-than.
std::int64_t AutomaticStep(double frames, int baseStep, bool bestAndSlowest);

// The chunk count M shown in maxdatachunks: frames / 8000, and 1 when that is below 1.
double ChunkCount(double frames);

// The last chunk number L: M - 1 rounded to the nearest whole number, halves to even.
std::int64_t LastChunkNumber(double chunkCount);

}  // namespace vorn
