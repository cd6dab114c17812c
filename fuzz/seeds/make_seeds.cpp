// Writes the seed corpora of the fuzz targets with the program's own writers: a started workspace, two
// analyzer files of made-up spectra and time lines loaded as source and reference, and the settings,
// user EQ, multiband preset and full data files the program writes from that state.
//
// Usage: vorn_fuzz_seeds CORPUS_FOLDER   (one sub-folder per fuzz target is created)

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "batch/batch_presets.h"
#include "core/number_text.h"
#include "core/program_folders.h"
#include "core/startup.h"
#include "core/startup_steps.h"
#include "core/text_file.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "database/listing.h"
#include "database/source_reference_loading.h"
#include "dynamics/multiband_preset_file.h"
#include "eq/eq_layouts.h"
#include "eq/user_eq_file.h"
#include "exports/firium_template.h"
#include "exports/full_data_file.h"
#include "support/fake_host.h"
#include "support/wav_containers.h"

namespace {

namespace fs = std::filesystem;
using vorn::Workspace;
using vorn::testing::FakeHost;

void Put(const fs::path& corpus, const std::string& target, const std::string& name,
         const std::string& bytes) {
    fs::create_directories(corpus / target);
    if (!vorn::WriteFileAtomically((corpus / target / name).string(), bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
}

// A made-up analysis: a tilted spectrum with a bump, and a time line that swells and fades.
void FillBuffer(Workspace& ws, double tilt, double bumpHz) {
    for (int row = 1; row <= 1000; ++row) {
        const double hz = vorn::FreqTable::Frequency(row);
        const double db =
            -20 - tilt * std::log2(hz / 1000) + 6 * std::exp(-std::pow(std::log2(hz / bumpHz), 2));
        ws.spectrum.SetText(row, vorn::kFrequency, vorn::kBuffer, vorn::ShortNumberText(hz));
        ws.spectrum.SetNumber(row, vorn::kLeft, vorn::kBuffer, vorn::RoundToDecimals(db, 2));
        ws.spectrum.SetNumber(row, vorn::kRight, vorn::kBuffer, vorn::RoundToDecimals(db - 0.5, 2));
    }
    for (int row = 1; row <= 1000; ++row) {
        const double level = -30 + 12 * std::sin(row / 160.0) - tilt;
        for (int signal = 0; signal < vorn::SignalsTable::kSignals; ++signal)
            ws.signals.SetNumber(row, signal, vorn::kSignalBuffer,
                                 vorn::RoundToDecimals(level - 3 * signal, 2));
    }
    ws.ui.Text("NewFileName1") = "mix " + vorn::PlainText(tilt) + ".wav";
    ws.ui.Text("NewArtistName1") = "None";
    ws.ui.Text("NewDateName1") = "12-11-2026  18:46:05";
    ws.ui.Text("VRNtext1") = "made for the fuzz seeds";
}

std::string SaveAnalyzer(Workspace& ws, FakeHost& host, const std::string& path) {
    if (!vorn::SaveAnalyzerFile(ws, host, path)) std::exit(1);
    std::string bytes;
    vorn::ReadWholeFile(path, bytes);
    return bytes;
}

}  // namespace

// A canonical 44-byte WAV header and `frames` frames of a 1 kHz tone at half scale (16-bit samples; the
// header says `channels` and `bits`).
std::string ToneWav(int frames, int channels, int bits) {
    auto le = [](std::string& out, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const unsigned dataBytes = static_cast<unsigned>(frames * channels * 2);
    std::string out = "RIFF";
    le(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, static_cast<unsigned>(channels), 2);
    le(out, 44100, 4);
    le(out, static_cast<unsigned>(44100 * channels * bits / 8), 4);
    le(out, static_cast<unsigned>(channels * bits / 8), 2);
    le(out, static_cast<unsigned>(bits), 2);
    out += "data";
    le(out, dataBytes, 4);
    for (int frame = 0; frame < frames; ++frame) {
        const int sample = static_cast<int>(std::lround(16384 * std::sin(frame * 2 * M_PI * 1000 / 44100)));
        for (int channel = 0; channel < channels; ++channel) le(out, static_cast<unsigned>(sample), 2);
    }
    return out;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn_fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    const fs::path home = fs::temp_directory_path() / ("vorn-seeds-" + std::to_string(::getpid()));
    Workspace ws;
    FakeHost host;
    ws.folders = vorn::ResolveProgramFolders(home.string());
    vorn::CreateProgramFolders(ws.folders, nullptr);
    vorn::StartUp(ws, host);

    FillBuffer(ws, 3, 120);
    const std::string source = SaveAnalyzer(ws, host, ws.folders.sources + "mix.vrn");
    FillBuffer(ws, 4.5, 3000);
    const std::string reference = SaveAnalyzer(ws, host, ws.folders.references + "master.vrn");
    Put(corpus, "analyzer_file", "mix.vrn", source);
    Put(corpus, "analyzer_file", "master.vrn", reference);
    // The header read stops at the first section marker: the start of the file is all it needs.
    Put(corpus, "analyzer_header", "mix.vrn", source.substr(0, 600));
    Put(corpus, "analyzer_header", "no_buffer.vrn", source.substr(0, source.find("BUFFER!")));

    vorn::RefreshDatabaseListing(ws, host);
    Put(corpus, "batch_preset", "sources.vdb", vorn::BatchPresetText(ws));
    Put(corpus, "batch_preset", "audio.vub",
        "VORN BATCH FILE 1.0\r\n 3 \r\n 3 \r\n\r\n>1<\r\n2\r\nFile Name\r\na.wav\r\nb, "
        "c.wav\r\nMark\r\nC1\r\n\r\n");

    host.AnswerDialog(ws.folders.sources + "mix.vrn");
    vorn::LoadSourceFromDialog(ws, host);
    host.AnswerDialog(ws.folders.references + "master.vrn");
    vorn::LoadReferenceFromDialog(ws, host);
    Put(corpus, "full_data_file", "comparison.vfd", vorn::FullDataFileContent(ws, host));

    vorn::SaveSettings(ws, host);
    std::string settings;
    vorn::ReadWholeFile(ws.folders.program + "VORN.ini", settings);
    Put(corpus, "settings_file", "VORN.ini", settings);
    ws.ui.Value("ChunksFast3") = 0;
    ws.ui.Value("ChunksFast1") = 1;
    ws.ui.Value("EQDSPpref") = 0;
    vorn::SaveSettings(ws, host);
    vorn::ReadWholeFile(ws.folders.program + "VORN.ini", settings);
    Put(corpus, "settings_file", "fast.ini", settings);

    Put(corpus, "multiband_preset", "defaults.vmp", vorn::MultibandPresetText(ws));
    ws.ui.Text("Multiband1") = "80.456";
    ws.ui.Text("Qmulti") = "12.5";
    Put(corpus, "multiband_preset", "changed.vmp", vorn::MultibandPresetText(ws));

    for (auto [layout, name] : {std::pair{vorn::FixedLayout::kStandard15, "standard15.vue"},
                                std::pair{vorn::FixedLayout::kFirium50, "firium50.vue"}}) {
        vorn::SetCurrentLayout(ws, vorn::MakeFixedLayout(layout));
        Put(corpus, "user_eq_file", name, vorn::UserEqFileContent(ws));
    }

    // The field reader: the first byte picks the mix of field, number and line reads.
    Put(corpus, "field_reader", "settings", "\xAA" + settings);
    Put(corpus, "field_reader", "fields",
        std::string("\x55") + " 1002 \r\n\"quoted, text\" rest\r\n-.5,1E+300\n\r");
    Put(corpus, "field_reader", "header", "\x0F" + source.substr(0, 400));

    Put(corpus, "wav_file", "tone.wav", ToneWav(17000, 2, 16));
    Put(corpus, "wav_file", "mono.wav", ToneWav(9000, 1, 16));
    Put(corpus, "wav_file", "bits24.wav", ToneWav(100, 2, 24));
    // The same short tone in the chunk layouts of other writers (the JUNK one is past the length fuzzed).
    const auto tone = vorn::testing::StereoFrames(
        600, [](std::int64_t p) { return vorn::testing::Sine(p, 440, 8000); },
        [](std::int64_t p) { return vorn::testing::Sine(p, 3000, 8000); });
    for (const vorn::testing::NamedWav& wav : vorn::testing::WavContainers(tone))
        if (std::string(wav.name) != "plain" && std::string(wav.name) != "junk")
            Put(corpus, "wav_file", std::string("layout-") + wav.name + ".wav", wav.file);
    Put(corpus, "firium_template", vorn::kFiriumTemplateName, vorn::ShippedFiriumTemplate());

    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}
