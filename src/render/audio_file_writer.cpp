/*
 * Writes audio through libsndfile into an atomic file. Open creates an Output, which joins the two
 * by callbacks; Write quantizes a block and passes it to libsndfile, whose bytes come back through
 * those callbacks; Commit closes libsndfile and then commits the file. A failure in Write or
 * Commit drops the Output, and both return false from then on until Open succeeds again.
 */
#include "render/audio_file_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/tpdf_noise.h"
#include "core/atomic_file.h"

namespace vorn {
namespace {

std::string LowerCase(std::string text) {
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size is compared first because the subtraction would wrap around for a text shorter than
    // `end`.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// libsndfile writes through its virtual file interface into the atomic file, which knows only appends
// and writes at an offset: the position and the length are kept here.
struct AudioFileWriter::Output {
    AtomicFile file;
    SNDFILE* sound = nullptr;
    SF_VIRTUAL_IO io{};
    sf_count_t position = 0;
    sf_count_t length = 0;
    // Set by the first failed write and not cleared: later writes are refused, and Write and
    // Commit report the file's error instead of libsndfile's.
    bool failed = false;
    TpdfNoise noise{0x2545F4914F6CDD1DULL};
    SampleDepth depth = SampleDepth::kInt24;
    int channels = 1;
    std::vector<int> samples;

    static Output& Of(void* user) { return *static_cast<Output*>(user); }

    // The lambdas capture nothing, so that they convert to the plain function pointers libsndfile
    // takes; they reach their Output through `user`.
    Output() {
        io.get_filelen = [](void* user) -> sf_count_t { return Of(user).length; };
        io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
            Output& out = Of(user);
            // With a length of 1000, SEEK_END and an offset of -4 give 996. Seeking only moves the
            // number; the next write uses it.
            const sf_count_t base = whence == SEEK_CUR ? out.position : whence == SEEK_END ? out.length : 0;
            out.position = std::max<sf_count_t>(0, base + offset);
            return out.position;
        };
        io.read = [](void*, sf_count_t, void*) -> sf_count_t { return 0; };
        io.write = [](const void* bytes, sf_count_t count, void* user) -> sf_count_t {
            Output& out = Of(user);
            if (out.failed) return 0;
            const std::string_view view(static_cast<const char*>(bytes), static_cast<size_t>(count));
            // Audio arrives at the end and is appended. libsndfile also goes back to fill in
            // header fields such as sizes, and those bytes overwrite in place.
            const bool ok =
                out.position == out.length ? out.file.Write(view) : out.file.WriteAt(out.position, view);
            if (!ok) {
                out.failed = true;
                return 0;
            }
            out.position += count;
            // Rewriting 4 bytes at offset 4 of 1000 moves the position to 8 and leaves the length
            // at 1000.
            out.length = std::max(out.length, out.position);
            return count;
        };
        io.tell = [](void* user) -> sf_count_t { return Of(user).position; };
    }
    ~Output() {
        // Closing can still call the write callback; it runs in the destructor's body, while the
        // members are alive.
        if (sound) sf_close(sound);
    }
};

// Sets only `flac`: the depth stays the caller's choice, and an unknown extension leaves `format`
// untouched.
bool OutputFormatForPath(const std::string& path, OutputFormat& format) {
    const std::string lower = LowerCase(path);
    if (EndsWith(lower, ".wav")) {
        format.flac = false;
        return true;
    }
    if (EndsWith(lower, ".flac")) {
        format.flac = true;
        return true;
    }
    return false;
}

AudioFileWriter::AudioFileWriter() = default;
AudioFileWriter::~AudioFileWriter() = default;

bool AudioFileWriter::Open(const std::string& path, int channels, int rate, const OutputFormat& format) {
    if (format.flac && format.depth == SampleDepth::kFloat32) {
        error_ = "FLAC files hold 16 or 24-bit samples, not 32-bit float";
        return false;
    }
    output_ = std::make_unique<Output>();
    output_->depth = format.depth;
    output_->channels = channels;
    if (!output_->file.Open(path)) {
        error_ = output_->file.Error();
        output_.reset();
        return false;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    const int subtype = format.depth == SampleDepth::kInt16   ? SF_FORMAT_PCM_16
                        : format.depth == SampleDepth::kInt24 ? SF_FORMAT_PCM_24
                                                              : SF_FORMAT_FLOAT;
    info.format = (format.flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | subtype;
    // The Output is passed as `user` for the callbacks, so it must stay at this address while the
    // sound is open; the unique_ptr keeps it there.
    output_->sound = sf_open_virtual(&output_->io, SFM_WRITE, &info, output_.get());
    if (!output_->sound) {
        error_ = std::string("cannot write ") + path + ": " + sf_strerror(nullptr);
        output_.reset();
        return false;
    }
    return true;
}

bool AudioFileWriter::Write(float* interleaved, std::int64_t frames) {
    if (!output_ || !output_->sound) return false;
    Output& out = *output_;
    const auto count = static_cast<size_t>(frames * out.channels);
    sf_count_t written = 0;
    if (out.depth == SampleDepth::kFloat32) {
        // Float samples go out as they are, without dither, limiting or counting.
        written = sf_writef_float(out.sound, interleaved, frames);
    } else {
        const int bits = out.depth == SampleDepth::kInt16 ? 16 : 24;
        // For 16 bits the scale is 32768 and the highest step 32767, so a sample of 0.5 is step
        // 16384 before the noise.
        const double scale = std::ldexp(1.0, bits - 1);
        const double highest = scale - 1;
        out.samples.resize(count);
        for (size_t i = 0; i < count; ++i) {
            double value = std::nearbyint(static_cast<double>(interleaved[i]) * scale + out.noise.Next());
            // Written as a negation so that NaN, which fails every comparison, comes in here too;
            // it becomes 0 and is counted as clipped.
            if (!(value <= highest && value >= -scale)) {
                ++clipped_;
                value = std::isnan(value) ? 0.0 : std::clamp(value, -scale, highest);
            }
            interleaved[i] = static_cast<float>(value / scale);
            // libsndfile takes ints at 32-bit full scale, so the step moves to the top bits: 16384
            // * 65536 for 16 bits. Multiplying keeps negative steps well defined, and -32768 *
            // 65536 just fits.
            out.samples[i] = static_cast<int>(value) * (1 << (32 - bits));
        }
        written = sf_writef_int(out.sound, out.samples.data(), frames);
    }
    if (written == frames && !out.failed) return true;
    // The message is taken before the reset, which destroys both of its sources.
    error_ = out.failed ? out.file.Error() : std::string("cannot write the audio: ") + sf_strerror(out.sound);
    output_.reset();
    return false;
}

bool AudioFileWriter::Commit() {
    if (!output_ || !output_->sound) return false;
    Output& out = *output_;
    // Closed before the file is committed, because closing can still write bytes, and those writes
    // can fail as well.
    const int closed = sf_close(out.sound);
    // Cleared so that the destructor does not close it a second time.
    out.sound = nullptr;
    if (closed != 0 || out.failed) {
        error_ =
            out.failed ? out.file.Error() : "cannot finish the file: " + std::string(sf_error_number(closed));
        output_.reset();
        return false;
    }
    if (!out.file.Commit()) {
        error_ = out.file.Error();
        output_.reset();
        return false;
    }
    output_.reset();
    return true;
}

}  // namespace vorn
