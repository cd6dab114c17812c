/*
 * Streams one audio file through the loudness meter in blocks and hands back its integrated
 * loudness and the higher of its channels' true peaks, writing `level` only once the whole file
 * has been read without an error.
 */
#include "playback/slot_loudness.h"

#include <algorithm>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"

namespace vorn {

bool MeasureSlotLevel(const std::string& path, SlotLevel& level, std::string& error) {
    AudioDecoder decoder;
    if (!decoder.Open(path)) {
        error = decoder.Error();
        return false;
    }
    const AudioFileInfo& info = decoder.Info();
    LoudnessMeter meter(info.channels, info.sampleRate);
    constexpr std::int64_t kBlock = 16384;
    std::vector<float> block(static_cast<std::size_t>(kBlock * info.channels));
    for (std::int64_t got = 0; (got = decoder.Read(block.data(), kBlock)) > 0;)
        meter.AddFrames(block.data(), got);
    // The loop ends alike at the end of the file and on a read error; the error text tells them
    // apart.
    if (!decoder.Error().empty()) {
        error = decoder.Error();
        return false;
    }
    level.integrated = meter.IntegratedLoudness();
    level.truePeak = meter.TruePeak(0);
    if (info.channels == 2) {
        const std::optional<double> right = meter.TruePeak(1);
        if (right && (!level.truePeak || *right > *level.truePeak)) level.truePeak = right;
    }
    return true;
}

}  // namespace vorn
