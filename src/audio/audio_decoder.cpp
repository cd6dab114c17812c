/*
 * Wraps libsndfile to open an audio file, check its header and hand out float frames. Open first
 * proves that the path is a non-empty regular file, then passes the descriptor to libsndfile and
 * fills info_ only when channels and rate are acceptable. Read and Seek then work on that handle
 * and share its position. Failures leave their text in error_, which Open clears.
 */
#include "audio/audio_decoder.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {
namespace {

// The refusal text in Open spells out these two limits itself, so it has to change along with
// them.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 768000;

// The mask keeps only the container bits, since format also carries the sample encoding and byte
// order.
std::string ContainerName(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
            return "WAV";
        case SF_FORMAT_WAVEX:
            return "WAV";
        case SF_FORMAT_RF64:
            return "RF64";
        case SF_FORMAT_AIFF:
            return "AIFF";
        case SF_FORMAT_FLAC:
            return "FLAC";
        case SF_FORMAT_OGG:
            return "OGG";
        case SF_FORMAT_MPEG:
            return "MP3";
        case SF_FORMAT_W64:
            return "W64";
        case SF_FORMAT_CAF:
            return "CAF";
        case SF_FORMAT_AU:
            return "AU";
        default:
            return "audio";
    }
}

// The four plain numbers matter to DescribeAudioFormat, which adds "-bit" to exactly those; signed
// and unsigned 8-bit both give "8".
std::string DepthName(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return "8";
        case SF_FORMAT_PCM_16:
            return "16";
        case SF_FORMAT_PCM_24:
            return "24";
        case SF_FORMAT_PCM_32:
            return "32";
        case SF_FORMAT_FLOAT:
            return "float";
        case SF_FORMAT_DOUBLE:
            return "double";
        case SF_FORMAT_VORBIS:
            return "Vorbis";
        case SF_FORMAT_OPUS:
            return "Opus";
        case SF_FORMAT_MPEG_LAYER_I:
        case SF_FORMAT_MPEG_LAYER_II:
        case SF_FORMAT_MPEG_LAYER_III:
            return "MP3";
        default:
            return "compressed";
    }
}

bool IsWavContainer(int format) {
    const int type = format & SF_FORMAT_TYPEMASK;
    return type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX || type == SF_FORMAT_RF64;
}

// Opens a regular file without blocking on pipes; -1 with `error` otherwise.
int OpenRegularFile(const std::string& path, std::string& error) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer. The flag is cleared again once
    // the file is known to be regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        // status starts zeroed, so a failed fstat is reported as not a regular file.
        error = S_ISDIR(status.st_mode) ? "is a folder, not an audio file" : "is not a regular file";
        ::close(fd);
        return -1;
    }
    if (status.st_size == 0) {
        error = "the file is empty";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::string DescribeAudioFormat(const AudioFileInfo& info) {
    std::string depth = info.depth;
    // Depths that are words stay as they are: "float" in a WAV at 44100 gives "WAV, float, 44100
    // Hz".
    if (depth == "8" || depth == "16" || depth == "24" || depth == "32") depth += "-bit";
    return info.container + ", " + depth + ", " + std::to_string(info.sampleRate) + " Hz";
}

AudioDecoder::~AudioDecoder() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

bool AudioDecoder::Open(const std::string& path) {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
    file_ = nullptr;
    // Reset before anything can fail, so a refused file does not show the facts of the one opened
    // before.
    info_ = {};
    error_.clear();
    const int fd = OpenRegularFile(path, error_);
    if (fd < 0) return false;
    SF_INFO sf{};
    // SF_TRUE hands the descriptor over to libsndfile, so sf_close closes it too and it must not
    // be closed here.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &sf, SF_TRUE);
    if (!file) {
        // There is no handle to ask after a failed open; a null one yields the library's last open
        // error.
        error_ = sf_strerror(nullptr);
        return false;
    }
    // Stored before the header checks, so a file refused below is still closed by the next Open or
    // the destructor. Until then info_.channels stays 0, which makes Read return 0.
    file_ = file;
    if (sf.channels < 1 || sf.channels > 2) {
        error_ = sf.channels < 1 ? "the file declares no channels"
                                 : "the file has " + std::to_string(sf.channels) +
                                       " channels; only mono and stereo can be analysed";
        return false;
    }
    if (sf.samplerate < kLowestRate || sf.samplerate > kHighestRate) {
        error_ = "the sample rate " + std::to_string(sf.samplerate) + " Hz is outside 1000 .. 768000 Hz";
        return false;
    }
    info_.channels = sf.channels;
    info_.sampleRate = sf.samplerate;
    info_.frames = sf.frames > 0 ? static_cast<std::int64_t>(sf.frames) : 0;
    info_.container = ContainerName(sf.format);
    info_.depth = DepthName(sf.format);
    // Both parts must match: a 16-bit FLAC and a 24-bit WAV each give false.
    info_.wav16 = IsWavContainer(sf.format) && (sf.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    // Float files are handed out as stored; integer files scaled to -1 .. 1 without clipping.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    return true;
}

std::int64_t AudioDecoder::Read(float* out, std::int64_t frames) {
    if (!file_ || info_.channels == 0 || frames <= 0) return 0;
    SNDFILE* file = static_cast<SNDFILE*>(file_);
    // Counts are in frames, not floats: 4096 stereo frames fill 8192 entries of out.
    const sf_count_t got = sf_readf_float(file, out, static_cast<sf_count_t>(frames));
    // A short read can be the plain end of the file, so the library is asked before an error is
    // noted. The count looks the same in both cases; a caller tells them apart by Error().
    if (got < frames && sf_error(file) != SF_ERR_NO_ERROR) error_ = sf_strerror(file);
    return got > 0 ? static_cast<std::int64_t>(got) : 0;
}

bool AudioDecoder::Seek(std::int64_t frame) {
    if (!file_) return false;
    SNDFILE* file = static_cast<SNDFILE*>(file_);
    if (sf_seek(file, static_cast<sf_count_t>(frame), SEEK_SET) < 0) {
        error_ = "cannot move to frame " + std::to_string(frame) + ": " + sf_strerror(file);
        return false;
    }
    return true;
}

// Both outputs are written either way: on refusal info holds the defaults, with 0 channels, and on
// success error is empty. The decoder closes the file as it goes out of scope.
bool ProbeAudioFile(const std::string& path, AudioFileInfo& info, std::string& error) {
    AudioDecoder decoder;
    const bool ok = decoder.Open(path);
    info = decoder.Info();
    error = decoder.Error();
    return ok;
}

}  // namespace vorn
