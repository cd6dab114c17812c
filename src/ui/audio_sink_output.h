#pragma once
// The sound server's default output (PipeWire or PulseAudio) through Qt's audio sink, opened at the
// device's own rate and fed from a playback engine's buffer: the sink's thread only copies frames out of
// that buffer. The sink lives on a thread of its own, so a busy window thread never starves it. Used by
// the window's transport bar and by `vorn listen`.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAudioSink;
class QThread;
class QTimer;

namespace vorn {

class PlaybackEngine;

// The playback engine's buffer of mixed frames ahead of the sink: at least one of the sink's periods, so
// each period the server frees is filled at once. A key is heard this much (and a period at most) later at
// the sound server.
constexpr int kFillBufferMs = 25;
// (Shallower than the sink's buffer: where the server holds nothing, the sink starts with silence.)
// Qt's PulseAudio sink is given room by the server in periods of 20 ms: its buffer holds two.
constexpr int kSinkBufferMs = 40;

// What the sink reads: the engine's frames in the sink's sample format.
class EngineReader : public QIODevice {
  public:
    EngineReader(PlaybackEngine& engine, const QAudioFormat& format);
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    PlaybackEngine& engine_;
    QAudioFormat format_;
    std::vector<float> frames_;
};

class AudioSinkOutput {
  public:
    AudioSinkOutput();
    ~AudioSinkOutput();
    AudioSinkOutput(const AudioSinkOutput&) = delete;
    AudioSinkOutput& operator=(const AudioSinkOutput&) = delete;

    // Finds the default output device. False with a sentence for the user when there is none.
    bool Open(std::string& error);
    // The device's rate, Hz (valid after Open).
    int Rate() const { return format_.sampleRate(); }
    // Starts pulling from `engine`, which must outlive the output or be stopped first; `bufferMs` is the
    // sink's own buffer. False with the reason when the device refuses.
    bool Start(PlaybackEngine& engine, int bufferMs, std::string& error);
    void Stop();
    // Frames the sink holds that the server has not taken yet.
    qint64 QueuedFrames();
    // The engine's frames the sink has handed to the sound server since Start (silence it wrote to start
    // the stream not counted): the engine's frame with this index is the next to reach the server. Any
    // thread.
    std::int64_t HandedFrames() const { return handed_.load(); }
    std::string DeviceName() const;

  private:
    // On the sink's thread: tops the sink up from the engine.
    void Feed(QIODevice& device, PlaybackEngine& engine);
    // Runs `work` on the sink's thread and waits for it.
    void OnSinkThread(const std::function<void()>& work);

    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<EngineReader> reader_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QTimer> feeder_;  // on thread_: tops the sink up from the engine
    QByteArray pending_;              // on thread_: frames read from the engine that the sink has not taken
    qint64 pendingSilence_ = 0;       // on thread_: bytes of silence at the head of pending_
    std::atomic<std::int64_t> handed_{0};
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> threadContext_;  // lives on thread_: what OnSinkThread runs through
};

// Ends a process that has opened the audio output, once its own work is done and written: the standard
// streams are flushed, and the process ends without the exit-time teardown of the libraries. Qt
// Multimedia takes its PulseAudio connection down in an exit handler while that connection's own thread
// may still be dispatching, which crashes the process on its way out (SIGSEGV or an assertion in
// pa_pdispatch_run) now and then, the more often the busier the machine.
[[noreturn]] void EndAfterAudioOutput(int status);

}  // namespace vorn
