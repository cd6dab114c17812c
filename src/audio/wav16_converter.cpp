/*
 * Streams one audio file through decoding, resampling, quantizing and writing, a block at a time.
 * ConvertToWav16 opens the input and the output and hands both to a Conversion, whose Run loop
 * passes decoded blocks to Emit. The header goes out first with a data size of 0, because the size
 * is known only at the end; Finish then writes it again at offset 0 and commits the file. Failures
 * put their reason into the shared ConversionResult and end the run before the commit.
 */
#include "audio/wav16_converter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "audio/resampler.h"
#include "audio/tpdf_noise.h"
#include "core/atomic_file.h"

namespace vorn {
namespace {

constexpr std::int64_t kBlockFrames = 16384;
constexpr double kFullScale = 32768.0;
// The RIFF size field holds 36 + data bytes in 32 bits, so the data may take at most 4294967295 -
// 36 = 4294967259 bytes.
constexpr std::int64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - 36;

// Puts the lowest byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Turns float samples into 16-bit little-endian bytes, counting the limited ones.
class SampleQuantizer {
  public:
    explicit SampleQuantizer(bool dither) : dither_(dither) {}

    // Adds 2 bytes per sample behind what `bytes` already holds; `count` is samples over all
    // channels, not frames. Without dither, 1.0 scales to 32768, is limited to 32767 and counted,
    // while -1.0 fits exactly as -32768.
    void Append(const float* samples, size_t count, std::string& bytes) {
        const size_t start = bytes.size();
        bytes.resize(start + 2 * count);
        char* out = bytes.data() + start;
        for (size_t i = 0; i < count; ++i) {
            double scaled = static_cast<double>(samples[i]) * kFullScale;
            if (dither_) scaled += noise_.Next();
            double rounded = std::nearbyint(scaled);
            // The limit must come before the cast, since converting an out-of-range double to
            // int16 is undefined. NaN compares false with both bounds, hence its own test; it
            // becomes 0 and is counted too.
            if (rounded > 32767.0 || rounded < -32768.0 || std::isnan(rounded)) {
                ++clipped_;
                rounded = std::isnan(rounded) ? 0.0 : std::clamp(rounded, -32768.0, 32767.0);
            }
            // Going through int16 keeps the two's complement bits: -2 becomes 0xFFFE and is stored
            // as FE FF.
            const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(rounded));
            out[2 * i] = static_cast<char>(value & 0xFF);
            out[2 * i + 1] = static_cast<char>(value >> 8);
        }
    }
    std::int64_t Clipped() const { return clipped_; }

  private:
    bool dither_;
    TpdfNoise noise_{0x9E3779B97F4A7C15ULL};
    std::int64_t clipped_ = 0;
};

// The conversion of one open file into one open output.
class Conversion {
  public:
    Conversion(AudioDecoder& decoder, AtomicFile& out, const ConversionOptions& options,
               ConversionResult& result)
        : decoder_(decoder), out_(out), options_(options), result_(result), quantizer_(options.dither) {}

    bool Run() {
        const AudioFileInfo& info = decoder_.Info();
        channels_ = info.channels;
        // At a matching rate `resampler_` stays null, which Emit takes as the sign to pass the
        // samples straight on.
        if (info.sampleRate != kAnalysisRate) {
            resampler_ = std::make_unique<Resampler>(info.sampleRate, kAnalysisRate, channels_,
                                                     options_.resamplerThreads);
            if (!resampler_->Error().empty()) return Fail("the resampler: " + resampler_->Error());
        }
        if (!out_.Write(Wav16Header(channels_, kAnalysisRate, 0))) return Fail(out_.Error());
        std::vector<float> block(static_cast<size_t>(kBlockFrames * channels_));
        std::int64_t framesRead = 0;
        for (;;) {
            const std::int64_t got = decoder_.Read(block.data(), kBlockFrames);
            // Tested before the count, so that a failed read is not taken for the end of the file.
            if (!decoder_.Error().empty()) return Fail(decoder_.Error());
            if (got == 0) break;
            // Counts frames at the input's rate, the same unit as info.frames, so the progress is
            // right when resampling as well.
            framesRead += got;
            if (!Emit(block.data(), got)) return false;
            if (!ReportProgress(framesRead, info.frames)) return Fail("the conversion was stopped");
        }
        if (framesRead == 0) return Fail("the file holds no audio");
        // The resampler may still hold the last frames; without this drain the end of the audio
        // would be missing.
        if (resampler_ && !Emit(nullptr, 0)) return false;
        return Finish();
    }

  private:
    bool Fail(const std::string& reason) {
        result_.error = reason;
        return false;
    }

    bool ReportProgress(std::int64_t done, std::int64_t total) {
        // Without a callback or a known length the conversion simply goes on. The cap at 1.0
        // covers files that hold more frames than they declare.
        if (!options_.progress || total <= 0) return true;
        return options_.progress(std::min(1.0, static_cast<double>(done) / static_cast<double>(total)));
    }

    // Resamples (when needed), quantizes and writes one block; nullptr drains the resampler.
    bool Emit(const float* frames, std::int64_t count) {
        const float* samples = frames;
        size_t sampleCount = static_cast<size_t>(count * channels_);
        if (resampler_) {
            resampled_.clear();
            if (!resampler_->Process(frames, count, resampled_))
                return Fail("the resampler: " + resampler_->Error());
            samples = resampled_.data();
            // Resampling changes the number of samples, so the count comes from its output.
            sampleCount = resampled_.size();
        }
        // Append adds to the end, so a buffer left filled would write the previous block again.
        bytes_.clear();
        quantizer_.Append(samples, sampleCount, bytes_);
        dataBytes_ += static_cast<std::int64_t>(bytes_.size());
        // Checked before the write; this also guarantees that Finish can narrow the size to 32
        // bits without loss.
        if (dataBytes_ > kMaxDataBytes) return Fail("the audio is too long for a 16-bit WAV file (4 GB)");
        return out_.Write(bytes_) || Fail(out_.Error());
    }

    bool Finish() {
        const std::string header =
            Wav16Header(channels_, kAnalysisRate, static_cast<std::uint32_t>(dataBytes_));
        if (!out_.WriteAt(0, header) || !out_.Commit()) return Fail(out_.Error());
        // A frame takes 2 bytes per channel: 176400 bytes of stereo are 44100 frames.
        result_.framesWritten = dataBytes_ / (2 * channels_);
        result_.clippedSamples = quantizer_.Clipped();
        return true;
    }

    AudioDecoder& decoder_;
    AtomicFile& out_;
    const ConversionOptions& options_;
    ConversionResult& result_;
    SampleQuantizer quantizer_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> resampled_;
    std::string bytes_;
    std::int64_t dataBytes_ = 0;
    int channels_ = 0;
};

}  // namespace

// Input "music/a.wav" with folder "music/" would land on itself and gives "music/a-16bit.wav". The
// plain comparison of the normalized paths still decides when the file system cannot resolve one
// of them.
std::string ConvertedWavPath(const std::string& input, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path in = fs::path(input);
    const std::string stem = in.stem().string();
    std::string output = folder + stem + ".wav";
    std::error_code outError, inError;
    const fs::path outCanonical = fs::weakly_canonical(output, outError);
    const fs::path inCanonical = fs::weakly_canonical(in, inError);
    const bool same = (!outError && !inError && outCanonical == inCanonical) ||
                      fs::path(output).lexically_normal() == in.lexically_normal();
    return same ? folder + stem + "-16bit.wav" : output;
}

std::string Wav16Header(int channels, int rate, std::uint32_t dataBytes) {
    std::string h = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36 plus the data.
    PutLe(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);
    PutLe(h, static_cast<std::uint32_t>(channels), 2);
    PutLe(h, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    PutLe(h, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLe(h, static_cast<std::uint32_t>(channels * 2), 2);
    PutLe(h, 16, 2);
    h += "data";
    PutLe(h, dataBytes, 4);
    return h;
}

ConversionResult ConvertToWav16(const std::string& inPath, const std::string& outPath,
                                const ConversionOptions& options) {
    ConversionResult result;
    AudioDecoder decoder;
    // The input is opened first, so an unreadable one never touches the output path.
    if (!decoder.Open(inPath)) {
        result.error = decoder.Error();
        result.input = decoder.Info();
        return result;
    }
    result.input = decoder.Info();
    AtomicFile out;
    if (!out.Open(outPath)) {
        result.error = out.Error();
        return result;
    }
    Conversion conversion(decoder, out, options, result);
    result.ok = conversion.Run();
    return result;
}

}  // namespace vorn
