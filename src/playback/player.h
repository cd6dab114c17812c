#pragma once
// The level-matched player: slots for the mix, its preview and the references, one of them audible at a
// time, and a mixer that fills the next block of the output on request (a pull) as stereo float frames at
// the output's rate. Not thread-safe: one owner calls everything (the playback engine holds it under a
// lock).
//
// Timelines: the mix and its preview share one position, so switching between them keeps the place in
// the music to the sample. Each reference keeps a position of its own, or follows the mix's with Sync.
// Switching while playing crossfades over kCrossfadeMs with equal power (cos/sin), both slots read at
// the same positions. Only the audible slot's file is open (two during a crossfade), so memory does not
// grow with the number of slots or the files' lengths.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "playback/play_gains.h"
#include "playback/slot_stream.h"

namespace vorn {

enum class SlotKind { kMix, kPreview, kReference };

struct PlaySlot {
    SlotKind kind = SlotKind::kMix;
    std::string name;  // what the bar and the command line call it: "Mix", "Preview", "Ref 1", ...
    std::string path;  // "" while the slot waits for its file (the preview before a render)
    SlotLevel level;
    double gainDb = 0;        // what it plays at now
    std::int64_t length = 0;  // output frames
    std::string error;        // why the slot cannot play, "" when it can
};

class Player {
  public:
    static constexpr int kMaxSlots = 12;
    static constexpr double kCrossfadeMs = 15;

    explicit Player(int outputRate);
    int OutputRate() const { return rate_; }

    // Adds a slot; its file is opened once to learn its length. Returns the slot's index, or -1 when all
    // kMaxSlots are taken. A file that cannot be read still gets its slot, with the reason in its error.
    int AddSlot(SlotKind kind, const std::string& name, const std::string& path);
    // Gives slot `slot` another file (the preview after a render). The position is kept.
    void SetSlotFile(int slot, const std::string& path);
    void SetSlotLevel(int slot, const SlotLevel& level);
    const std::vector<PlaySlot>& Slots() const { return slots_; }

    void SetGainMode(GainMode mode, const PlayService& service = {});
    GainMode Mode() const { return mode_; }
    const PlayService& Service() const { return service_; }

    // Makes `slot` the audible one, at its timeline's position. False with the reason in Error() when the
    // slot has no file or its file cannot be read now; the slot playing plays on.
    bool Select(int slot);
    int Current() const { return current_; }

    // Play starts the current slot (or the first playable one); at the end it starts from the start.
    bool Play();
    void Pause() { playing_ = false; }
    // Playing pauses when the current timeline reaches `position` (a stretch for scripts); once.
    void PauseAt(std::int64_t position) { pauseAt_ = position; }
    bool Playing() const { return playing_; }

    // The current timeline's position and the current slot's length, in output frames.
    std::int64_t Position() const;
    std::int64_t Length() const;
    // Position() as a share of Length() (0..1), or none while no slot is chosen or it has no length.
    std::optional<double> PlayedShare() const;
    // Moves the current timeline to `position`, clamped to 0 .. Length(); at the length playing stops.
    void Seek(std::int64_t position);

    // A loop region [start, end) of the current timeline; playback wraps from end to start. Refused
    // (false) when it holds no frames.
    bool SetLoop(std::int64_t start, std::int64_t end);
    void ClearLoop() { loop_.reset(); }
    // The loop by marks: the first call marks the start at the position, the second sets the loop from the
    // mark to the position (either order), a third clears it.
    void MarkLoop();
    std::optional<std::int64_t> LoopMark() const { return loopMark_; }
    std::optional<std::pair<std::int64_t, std::int64_t>> Loop() const { return loop_; }

    void SetSync(bool sync);
    bool Sync() const { return sync_; }

    // Writes `frames` stereo frames into `out` (2 * frames floats): the audible slot at its gain, silence
    // when paused, at the end, or when nothing can play.
    void Fill(float* out, std::int64_t frames);
    // Frames Fill has written so far, silence included: the output frame at which a command given now is
    // first heard.
    std::int64_t FramesFilled() const { return filled_; }

    // The last thing that went wrong, for the user: a slot that cannot be read, a refused switch.
    const std::string& Error() const { return error_; }

  private:
    int TimelineOf(int slot) const;
    std::int64_t& PositionOf(int slot);
    bool OpenStream(int slot, std::int64_t position, std::unique_ptr<SlotStream>& stream);
    void UpdateGains();
    std::int64_t PlayRun(float* out, std::int64_t frames);
    void MixCrossfade(float* out, std::int64_t frames);
    void FailCurrent(const std::string& reason);

    int rate_;
    std::vector<PlaySlot> slots_;
    std::vector<std::int64_t> positions_;  // per timeline: 0 the mix's, 1 + i reference slot i's own
    GainMode mode_ = GainMode::kMatched;
    PlayService service_;
    int current_ = -1;
    bool playing_ = false;
    bool sync_ = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> loop_;
    std::optional<std::int64_t> pauseAt_;
    std::optional<std::int64_t> loopMark_;
    std::unique_ptr<SlotStream> stream_;
    // The slot being faded out, read at the same positions as the new one.
    std::unique_ptr<SlotStream> fading_;
    double fadingGain_ = 1;
    std::int64_t fadeDone_ = 0;
    std::int64_t fadeFrames_;
    std::vector<float> fadeBuffer_;
    std::string error_;
    std::int64_t filled_ = 0;
};

}  // namespace vorn
