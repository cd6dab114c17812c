/*
 * Turns requests for output frames into reads of the current slot's stream, scaled by that slot's
 * gain. Fill calls PlayRun until the block is full, and PlayRun handles one unbroken stretch, so
 * loop ends and pauses fall on exact frames. Places in the music live in positions_, and
 * TimelineOf decides which entry a slot uses. OpenStream starts a fresh stream at that entry, so a
 * stream can be dropped and reopened without losing the place.
 */
#include "playback/player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {
namespace {

float Linear(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

}  // namespace

// The extra entry in positions_ is the timeline the mix and preview share. At 48000 Hz the fade is
// 720 frames; the minimum of 1 keeps MixCrossfade from dividing by zero.
Player::Player(int outputRate)
    : rate_(outputRate),
      positions_(kMaxSlots + 1, 0),
      fadeFrames_(std::max<std::int64_t>(1, std::llround(outputRate * kCrossfadeMs / 1000))) {}

int Player::AddSlot(SlotKind kind, const std::string& name, const std::string& path) {
    if (static_cast<int>(slots_.size()) >= kMaxSlots) {
        error_ = "at most " + std::to_string(kMaxSlots) + " files can be played";
        return -1;
    }
    PlaySlot slot;
    slot.kind = kind;
    slot.name = name;
    slots_.push_back(slot);
    const int index = static_cast<int>(slots_.size()) - 1;
    SetSlotFile(index, path);
    return index;
}

void Player::SetSlotFile(int slot, const std::string& path) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    PlaySlot& s = slots_[static_cast<std::size_t>(slot)];
    s.path = path;
    s.error.clear();
    s.length = 0;
    if (path.empty()) return;
    SlotStream probe;
    if (probe.Open(path, rate_))
        s.length = probe.Length();
    else
        s.error = "cannot read " + path + ": " + probe.Error();
    // The current slot's stream still reads the old file, so it is replaced at the kept position;
    // if the new file cannot be opened, stream_ stays null and Fill writes silence.
    if (slot != current_) return;
    fading_.reset();
    stream_.reset();
    if (s.error.empty()) OpenStream(slot, PositionOf(slot), stream_);
}

void Player::SetSlotLevel(int slot, const SlotLevel& level) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    slots_[static_cast<std::size_t>(slot)].level = level;
    UpdateGains();
}

void Player::SetGainMode(GainMode mode, const PlayService& service) {
    mode_ = mode;
    service_ = service;
    UpdateGains();
}

void Player::UpdateGains() {
    std::vector<SlotLevel> levels;
    for (const PlaySlot& s : slots_) levels.push_back(s.level);
    const std::vector<double> gains = SlotGains(levels, mode_, service_);
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].gainDb = gains[i];
}

// Slot 2 as a reference has timeline 3, or 0 with Sync. Slot -1 also gives 0, so Position works
// before a slot is chosen.
int Player::TimelineOf(int slot) const {
    if (slot < 0 || sync_ || slots_[static_cast<std::size_t>(slot)].kind != SlotKind::kReference) return 0;
    return 1 + slot;
}

std::int64_t& Player::PositionOf(int slot) {
    return positions_[static_cast<std::size_t>(TimelineOf(slot))];
}

std::int64_t Player::Position() const {
    return positions_[static_cast<std::size_t>(TimelineOf(current_))];
}

std::int64_t Player::Length() const {
    return current_ < 0 ? 0 : slots_[static_cast<std::size_t>(current_)].length;
}

std::optional<double> Player::PlayedShare() const {
    const std::int64_t length = Length();
    if (length <= 0) return std::nullopt;
    // The shared position can lie past the end of a shorter slot, hence the clamp.
    return std::clamp(static_cast<double>(Position()) / static_cast<double>(length), 0.0, 1.0);
}

bool Player::OpenStream(int slot, std::int64_t position, std::unique_ptr<SlotStream>& stream) {
    PlaySlot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.path.empty()) {
        error_ = s.name + " has no audio file yet";
        return false;
    }
    // `stream` is replaced only after both open and seek succeed, so a failure leaves the caller's
    // stream as it was.
    auto opened = std::make_unique<SlotStream>();
    if (!opened->Open(s.path, rate_) || !opened->Seek(position)) {
        s.error = "cannot read " + s.path + ": " + opened->Error();
        error_ = s.name + ": " + s.error;
        return false;
    }
    s.error.clear();
    s.length = opened->Length();
    stream = std::move(opened);
    return true;
}

bool Player::Select(int slot) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) {
        error_ = "there is no slot " + std::to_string(slot + 1);
        return false;
    }
    if (slot == current_ && stream_) return true;
    std::unique_ptr<SlotStream> next;
    if (!OpenStream(slot, PositionOf(slot), next)) return false;
    fading_.reset();
    if (playing_ && stream_) {
        fading_ = std::move(stream_);
        // The gain is taken before current_ moves on, and later level changes do not reach the
        // slot fading out.
        fadingGain_ = Linear(slots_[static_cast<std::size_t>(current_)].gainDb);
        fadeDone_ = 0;
    }
    stream_ = std::move(next);
    current_ = slot;
    error_.clear();
    return true;
}

bool Player::Play() {
    if (current_ < 0) {
        // Select sets current_ when it succeeds, which ends the search; a slot that fails to open
        // is passed over.
        for (int i = 0; i < static_cast<int>(slots_.size()) && current_ < 0; ++i)
            if (slots_[static_cast<std::size_t>(i)].error.empty() &&
                !slots_[static_cast<std::size_t>(i)].path.empty())
                Select(i);
        if (current_ < 0) {
            if (error_.empty()) error_ = "there is nothing to play";
            return false;
        }
    }
    if (!stream_ && !OpenStream(current_, PositionOf(current_), stream_)) return false;
    playing_ = true;
    error_.clear();
    return true;
}

void Player::Seek(std::int64_t position) {
    if (current_ < 0) return;
    std::int64_t& at = PositionOf(current_);
    at = std::clamp<std::int64_t>(position, 0, Length());
    fading_.reset();
    if (stream_ && !stream_->Seek(at)) FailCurrent(stream_->Error());
}

bool Player::SetLoop(std::int64_t start, std::int64_t end) {
    start = std::max<std::int64_t>(0, start);
    if (end <= start) return false;
    loop_ = std::make_pair(start, end);
    return true;
}

// Marks at 500 and then 200 give the loop [200, 500). A second mark at the same place sets no loop
// and just drops the mark.
void Player::MarkLoop() {
    const std::int64_t here = Position();
    if (loop_) {
        loop_.reset();
    } else if (!loopMark_) {
        loopMark_ = here;
        return;
    } else if (here != *loopMark_) {
        SetLoop(std::min(here, *loopMark_), std::max(here, *loopMark_));
    }
    loopMark_.reset();
}

void Player::SetSync(bool sync) {
    if (sync == sync_) return;
    // The audible place never jumps: the timeline that takes over starts where the current one stands.
    const std::int64_t here = Position();
    // `here` must be read before this line, as sync_ decides which entry PositionOf returns. With
    // a reference at 4000 and the mix at 9000, turning Sync on moves the shared timeline to 4000.
    sync_ = sync;
    PositionOf(current_) = here;
}

void Player::FailCurrent(const std::string& reason) {
    PlaySlot& s = slots_[static_cast<std::size_t>(current_)];
    // `reason` may refer to the text inside stream_, so both messages are built before the stream
    // is destroyed.
    s.error = "cannot read " + s.path + ": " + reason;
    error_ = s.name + ": " + s.error;
    stream_.reset();
    fading_.reset();
    playing_ = false;
}

void Player::MixCrossfade(float* out, std::int64_t frames) {
    const std::int64_t n = std::min(frames, fadeFrames_ - fadeDone_);
    // Zeros stand in when the outgoing file ends within the fade.
    fadeBuffer_.assign(static_cast<std::size_t>(2 * n), 0.0f);
    fading_->Read(fadeBuffer_.data(), n);
    for (std::int64_t k = 0; k < n; ++k) {
        // Each frame is taken at its middle, and fadeDone_ carries the fade across blocks. At t =
        // 0.5 sine and cosine are both about 0.707; their squares sum to 1 throughout.
        const double t = (static_cast<double>(fadeDone_ + k) + 0.5) / static_cast<double>(fadeFrames_);
        const auto in = static_cast<float>(std::sin(std::numbers::pi / 2 * t));
        const auto away = static_cast<float>(std::cos(std::numbers::pi / 2 * t)) * fadingGain_;
        for (int c = 0; c < 2; ++c) {
            const auto i = static_cast<std::size_t>(2 * k + c);
            out[i] = in * out[i] + away * fadeBuffer_[i];
        }
    }
    fadeDone_ += n;
    if (fadeDone_ >= fadeFrames_) fading_.reset();
}

// A return of 0 means the state changed and Fill must look again. With 1000 frames, a loop [200,
// 600) and position 550, a request for 128 reads 50, the next call wraps to 200 and returns 0, and
// a third reads the other 78.
std::int64_t Player::PlayRun(float* out, std::int64_t frames) {
    std::int64_t& at = PositionOf(current_);
    // A loop applies from anywhere before its end; a position past it plays on to the end of the file.
    const bool looping = loop_ && loop_->first < Length() && at <= loop_->second;
    if (pauseAt_ && at >= *pauseAt_) {
        playing_ = false;
        pauseAt_.reset();
        return 0;
    }
    std::int64_t end = looping ? std::min(Length(), loop_->second) : Length();
    if (pauseAt_) end = std::min(end, *pauseAt_);
    if (at >= end) {
        if (looping && at >= std::min(Length(), loop_->second)) {
            Seek(loop_->first);
        } else {
            playing_ = false;
            Seek(0);
        }
        return 0;
    }
    const std::int64_t want = std::min(frames, end - at);
    const std::int64_t got = stream_->Read(out, want);
    const float gain = Linear(slots_[static_cast<std::size_t>(current_)].gainDb);
    for (std::int64_t i = 0; i < 2 * got; ++i) out[i] *= gain;
    if (fading_) MixCrossfade(out, got);
    at += got;
    // A short read must change the state, or Fill would ask for the missing frames forever: an
    // error stops playing, and an early end sets the length so that the next call finds the end.
    if (got < want) {
        if (!stream_->Error().empty())
            FailCurrent(stream_->Error());
        else
            slots_[static_cast<std::size_t>(current_)].length = at;  // shorter than the file declared
    }
    return got;
}

void Player::Fill(float* out, std::int64_t frames) {
    std::int64_t done = 0;
    while (done < frames && playing_ && stream_) done += PlayRun(out + 2 * done, frames - done);
    std::fill(out + 2 * done, out + 2 * frames, 0.0f);
    filled_ += frames;
}

}  // namespace vorn
