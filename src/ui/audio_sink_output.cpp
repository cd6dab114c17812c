#include "ui/audio_sink_output.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "playback/playback_engine.h"

namespace vorn {
namespace {

// How often the sink's thread tops up the sink.
constexpr int kFeedMs = 5;

}  // namespace

EngineReader::EngineReader(PlaybackEngine& engine, const QAudioFormat& format)
    : engine_(engine), format_(format) {}

qint64 EngineReader::bytesAvailable() const {
    // The engine always answers, with silence when it has nothing: the sink never runs dry and stops.
    return format_.bytesForFrames(4096) + QIODevice::bytesAvailable();
}

qint64 EngineReader::readData(char* data, qint64 maxSize) {
    const qint64 frames = maxSize / format_.bytesPerFrame();
    frames_.resize(static_cast<std::size_t>(2 * frames));
    engine_.Pull(frames_.data(), frames);
    if (format_.sampleFormat() == QAudioFormat::Float) {
        std::copy(frames_.begin(), frames_.end(), reinterpret_cast<float*>(data));
    } else {
        auto* out = reinterpret_cast<qint16*>(data);
        for (std::size_t i = 0; i < frames_.size(); ++i)
            out[i] =
                static_cast<qint16>(std::lround(std::clamp(frames_[i], -1.0f, 32767.0f / 32768) * 32768));
    }
    return format_.bytesForFrames(static_cast<qint32>(frames));
}

AudioSinkOutput::AudioSinkOutput() = default;

bool AudioSinkOutput::Open(std::string& error) {
    device_ = QMediaDevices::defaultAudioOutput();
    if (device_.isNull()) {
        error = "no output device: the sound server has no audio output, or no sound server is running";
        return false;
    }
    format_ = device_.preferredFormat();
    format_.setChannelCount(2);
    format_.setSampleFormat(QAudioFormat::Float);
    if (!device_.isFormatSupported(format_)) format_.setSampleFormat(QAudioFormat::Int16);
    if (format_.sampleRate() <= 0) format_.setSampleRate(48000);
    return true;
}

void AudioSinkOutput::OnSinkThread(const std::function<void()>& work) {
    if (!thread_) {
        thread_ = std::make_unique<QThread>();
        thread_->setObjectName("vorn audio");
        threadContext_ = std::make_unique<QObject>();
        threadContext_->moveToThread(thread_.get());
        thread_->start(QThread::TimeCriticalPriority);
    }
    QMetaObject::invokeMethod(threadContext_.get(), work, Qt::BlockingQueuedConnection);
}

bool AudioSinkOutput::Start(PlaybackEngine& engine, int bufferMs, std::string& error) {
    Stop();
    handed_.store(0);
    bool started = false;
    OnSinkThread([&] {
        sink_ = std::make_unique<QAudioSink>(device_, format_);
        sink_->setBufferSize(format_.bytesForDuration(static_cast<qint64>(bufferMs) * 1000));
        reader_ = std::make_unique<EngineReader>(engine, format_);
        // Unbuffered: a read takes from the engine exactly the frames asked for, never a block ahead of them.
        reader_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // The sink is fed by a timer of its own thread: whatever room it has is filled from the engine.
        QIODevice* device = sink_->start();
        started = device && sink_->error() == QAudio::NoError;
        if (!started) return;
        feeder_ = std::make_unique<QTimer>();
        feeder_->setTimerType(Qt::PreciseTimer);
        QObject::connect(feeder_.get(), &QTimer::timeout, [this, device, &engine] { Feed(*device, engine); });
        feeder_->start(kFeedMs);
    });
    if (!started) {
        error = "the output device " + DeviceName() + " could not be opened";
        Stop();
    }
    return started;
}

void AudioSinkOutput::Feed(QIODevice& device, PlaybackEngine& engine) {
    if (pending_.isEmpty()) {
        const qint64 room = format_.framesForBytes(static_cast<qint32>(sink_->bytesFree()));
        // Only frames the engine has ready: silence written for want of them would delay everything after.
        const qint64 frames = std::min<qint64>(room, engine.BufferedFrames());
        // Except where the server holds nothing (the start, an underrun): the room the engine's buffer,
        // shallower than the sink's, cannot fill yet is filled with silence ahead of its frames, so the
        // stream starts with its whole buffer. (Without it the first 20 ms of a stretch never reached the
        // test server's monitor; with it the whole stretch does.)
        const bool empty =
            room > 0 && format_.bytesForFrames(static_cast<qint32>(room)) >= sink_->bufferSize();
        const qint64 silence = empty ? room - std::max<qint64>(frames, 0) : 0;
        if (frames <= 0 && silence <= 0) return;
        pendingSilence_ = format_.bytesForFrames(static_cast<qint32>(silence));
        pending_ = QByteArray(static_cast<qsizetype>(pendingSilence_), '\0');
        if (frames > 0) pending_ += reader_->read(format_.bytesForFrames(static_cast<qint32>(frames)));
    }
    // The sink may take less than it is given: what it leaves waits for the next tick, so no frame is
    // ever dropped.
    const qint64 taken = device.write(pending_);
    if (taken <= 0) return;
    pending_.remove(0, static_cast<qsizetype>(taken));
    const qint64 silenceTaken = std::min(taken, pendingSilence_);
    pendingSilence_ -= silenceTaken;
    handed_.fetch_add((taken - silenceTaken) / format_.bytesPerFrame());
}

void AudioSinkOutput::Stop() {
    if (!thread_) return;
    OnSinkThread([this] {
        feeder_.reset();
        pending_.clear();
        pendingSilence_ = 0;
        if (sink_) sink_->stop();
        sink_.reset();
        reader_.reset();
    });
}

AudioSinkOutput::~AudioSinkOutput() {
    Stop();
    if (!thread_) return;
    // The context object belongs to the thread: it goes with it.
    QObject* context = threadContext_.release();
    QMetaObject::invokeMethod(
        context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

qint64 AudioSinkOutput::QueuedFrames() {
    qint64 frames = 0;
    if (sink_)
        OnSinkThread([&] { frames = format_.framesForBytes(sink_->bufferSize() - sink_->bytesFree()); });
    return frames;
}

void EndAfterAudioOutput(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

std::string AudioSinkOutput::DeviceName() const {
    return device_.description().toStdString();
}

}  // namespace vorn
