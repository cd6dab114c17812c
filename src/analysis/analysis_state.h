#pragma once
// State of the audio import that is neither a table nor a window control. Part of the Workspace.

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// Samples per chunk (n) and the last index of the correlation sums (n - 500).
inline constexpr int kChunkFrames = 8000;
inline constexpr int kCorrelationEnd = kChunkFrames - 500;

// What an import does with audio the analysis cannot read as it is (another format, depth or rate):
// never convert (the file is read as a 16-bit 44100 Hz WAV or refused) or always convert.
enum class AudioConversion { kNever, kAlways };

struct AnalysisState {
    // The sample buffers of the chunk in hand: indices 1..8000 hold the samples in frame order, index 0
    // stays 0. Samples are whole numbers -32768..32767; frames past the end of the data read as 0.
    std::vector<std::int32_t> left = std::vector<std::int32_t>(kChunkFrames + 1, 0);
    std::vector<std::int32_t> right = std::vector<std::int32_t>(kChunkFrames + 1, 0);

    int bits = 0;  // the bits value of the last file that showed 8, 16, 24 or 32
    // 1-based byte of frame 0: txtBO, read once per import, moved by the header shift once the file is open
    double dataOffset = 4097;
    std::int64_t fileLength = 0;   // bytes
    std::int64_t headerShift = 0;  // where the data chunk starts, against a plain 44-byte header
    std::int64_t audioEnd = 0;     // one past the last byte of audio data
    int frameBytes = 4;            // 4 in stereo, 2 in mono
    std::int64_t wholeFrames = 0;  // frames that lie completely inside the file
    double chunkCount = 1;         // M, the number shown in maxdatachunks (fractional, at least 1)
    std::int64_t lastChunk = 0;    // L = M - 1 rounded half to even
    std::int64_t step = 1;         // k, the spectrum pass step (may exceed the slider's 1000)
    std::int64_t chunkNumber = 0;  // chunk in the sample buffers
    int framesInChunk = 0;         // whole frames read into the chunk in hand
    double analysedChunks = 0;     // chunks finished by the pass that runs
    double remainingSeconds = 0;   // estimate shown while the spectrum pass runs
    int timeLinePosition = 1;      // row of the signals time line the previous chunk reached
    double gain = 1;               // G = 10^(0 / 20)

    // Levels of the chunk in hand (ChunkLevels): the 200 Hz band level texts ("##.00") and the mean
    // absolute levels in dB with their "##.00" texts.
    std::string bandLeftText, bandRightText;
    double meanLeft = 0, meanRight = 0;
    std::string meanLeftText = ".00", meanRightText = ".00";

    // The 200 Hz reference signs for the sample rate `bandRate` (rebuilt when the rate changes).
    double bandRate = -1;
    int bandQuarter = 0;
    std::vector<std::int8_t> bandSigns;

    // The Init sums of the spectrum pass in whole hundredths of a dB (rows 1..1000): every level added is
    // a two-decimal text, so the running sum of their values is kept exactly and written back as texts.
    std::vector<std::int64_t> initLeft = std::vector<std::int64_t>(1001, 0);
    std::vector<std::int64_t> initRight = std::vector<std::int64_t>(1001, 0);

    AudioConversion conversion = AudioConversion::kNever;
    // The file the user chose when the import reads a converted copy of it ("" otherwise).
    std::string convertedFrom;

    // Worker threads for the spectrum of one chunk; 0 uses every core.
    int workerThreads = 0;
};

}  // namespace vorn
