// Any file the audio decoder may be given (WAV of every depth, AIFF, FLAC, Ogg, MP3 or none of them),
// converted to a 16-bit 44100 Hz WAV file as the import and `vorn convert` do it.

#include <cstddef>
#include <cstdint>

#include "audio/wav16_converter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = vorn::fuzzing::WriteInput("input.audio", data, size);
    vorn::ConvertToWav16(path, vorn::fuzzing::ScratchFolder() + "converted.wav");
    return 0;
}
