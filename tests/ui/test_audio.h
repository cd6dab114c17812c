#pragma once
// Audio for the window tests: small WAV files of tones, and a window with a mix loaded as the source and
// a master as the reference.

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <cstdint>
#include <string>

#include "support/temp_folder.h"
#include "window_fixture.h"

namespace vorn::testing {

inline void PutLe(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 255);
}

// A 16-bit stereo 44100 Hz WAV file: a bass tone, a mid tone and a little treble, at the given gains.
inline std::string WriteWav(const TempFolder& folder, const std::string& name, double bass, double mid,
                            double treble) {
    const int frames = 44100 * 4;
    std::string data;
    for (int n = 0; n < frames; ++n) {
        const double t = n / 44100.0;
        const double envelope = 0.6 + 0.4 * std::sin(2 * M_PI * 0.5 * t);
        const double left =
            envelope * (bass * std::sin(2 * M_PI * 80 * t) + mid * std::sin(2 * M_PI * 1000 * t) +
                        treble * std::sin(2 * M_PI * 9000 * t));
        const double right =
            envelope * (bass * std::sin(2 * M_PI * 82 * t) + mid * std::sin(2 * M_PI * 1200 * t) +
                        treble * std::sin(2 * M_PI * 8000 * t));
        PutLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(left * 32767)), 2);
        PutLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(right * 32767)), 2);
    }
    std::string wav = "RIFF";
    PutLe(wav, static_cast<std::uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);
    PutLe(wav, 2, 2);
    PutLe(wav, 44100, 4);
    PutLe(wav, 44100 * 4, 4);
    PutLe(wav, 4, 2);
    PutLe(wav, 16, 2);
    wav += "data";
    PutLe(wav, static_cast<std::uint32_t>(data.size()), 4);
    return folder.Write(name, wav + data);
}

// Imports a mix and a master (bass-light against bass-heavy) and loads them as source and reference.
inline void LoadMixAndMaster(WindowRun& run, const TempFolder& audio) {
    const std::string mix = WriteWav(audio, "My Mix.wav", 0.15, 0.3, 0.05);
    const std::string master = WriteWav(audio, "Master.wav", 0.35, 0.3, 0.15);
    const std::string mixVrn = run.ws.folders.sources + "My Mix.vrn";
    const std::string masterVrn = run.ws.folders.references + "@Master.vrn";
    for (const auto& [wav, vrn] : {std::pair{mix, mixVrn}, std::pair{master, masterVrn}}) {
        run.host.AnswerDialog(wav);
        run.host.AnswerDialog(vrn);
        run.Click("Command1aaaddded");
        ASSERT_TRUE(QFile::exists(QString::fromStdString(vrn))) << vrn;
    }
    run.host.AnswerDialog(mixVrn);
    run.Click("Command1aaa1234556");
    run.host.AnswerDialog(masterVrn);
    run.Click("Command1eefrde");
    run.window->Tick();
}

}  // namespace vorn::testing
