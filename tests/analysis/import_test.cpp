/*
 * Tests the WAV import from its arithmetic up to whole runs: the chunk plan, the decoding of
 * samples, the refusal of unusable headers, the spectrum, the time line and the saving. The
 * workspace is the state these steps share. A load reads the header into its labels, chunks of
 * 8000 frames into the sample arrays, level sums into the Init columns and their mean into the
 * Buffer, which a save then writes out. Settings such as the data offset, and the fake host's
 * dialog answers, must be in place before the call that uses them. Unless a test sets another one,
 * the data offset is 4097, counted from 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/chunk_plan.h"
#include "analysis/import_commands.h"
#include "analysis/import_texts.h"
#include "analysis/load_wav_file.h"
#include "analysis/signals_timeline.h"
#include "analysis/spectrum.h"
#include "analysis/wav_reader.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/analyzer_file.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "support/wav_maker.h"

namespace vorn {
namespace {

using namespace vorn::testing;

// A workspace whose database folder is `folder`.
struct ImportFixture {
    // Dir2 is the folder where an import looks for an earlier analyzer file and saves the new one.
    explicit ImportFixture(const TempFolder& folder) { ws.ui.Text("Dir2") = folder.Path(); }
    Workspace ws;
    FakeHost host;
};

// Each stereo frame takes 4 bytes after the 44-byte header, so 100 frames make 444 bytes and 20000
// make 80044.
std::string StereoWav(std::int64_t frames) {
    return MakeWav(MusicLikeFrames(frames));
}

TEST(ChunkPlan, AutomaticStepTable) {
    struct Case {
        double frames;
        int base;
        bool best;
        std::int64_t step;
    };
    // In these rows the step is the base times a factor that grows with the length: 1 at 480,000
    // frames, 2 just above, 5 above 4,800,000, 10 above 9,600,000, 20 at 26,460,000 and 40 above
    // 38,400,000. Lengths of at most one chunk give 1, and so does "Best and Slowest".
    const Case cases[] = {
        {26'460'000, 3, false, 60},  // a 10-minute stereo file, "Good and Slow"
        {26'460'000, 3, true, 1},    // the same with "Best and Slowest"
        {480'000, 3, false, 3},      // thresholds are strict
        {480'000.25, 10, false, 20}, {38'400'001, 100, false, 4000}, {9'600'001, 3, false, 30},
        {4'800'001, 3, false, 15},   {8'000, 3, false, 1},           {8'001, 100, false, 100},
        {-5, 3, false, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(AutomaticStep(c.frames, c.base, c.best), c.step) << c.frames;
}

TEST(ChunkPlan, ChunkCountsAndLastChunk) {
    // The last chunk is the count less 1, rounded half to even: 330.75 gives 329.75 and so 330,
    // while 330.25 gives 329.25 and so 329.
    EXPECT_EQ(LastChunkNumber(330.75), 330);
    EXPECT_EQ(LastChunkNumber(330.25), 329);
    EXPECT_EQ(LastChunkNumber(2.5), 2);  // 1.5 rounds to the even 2
    EXPECT_EQ(LastChunkNumber(3.5), 2);  // 2.5 rounds to the even 2
    // The count keeps its fraction, 2,646,000 / 8000 = 330.75, because the rounding of the last
    // chunk needs it. Lengths below one chunk, even negative ones, count as 1.
    EXPECT_EQ(ChunkCount(2'646'000), 330.75);
    EXPECT_EQ(ChunkCount(100), 1);
    EXPECT_EQ(ChunkCount(-10), 1);
}

TEST(WavReader, SampleBytesDecodeAsSigned16Bit) {
    // The low byte comes first, as in the file: 0x00, 0x80 is 0x8000, the lowest 16-bit value.
    EXPECT_EQ(DecodeSample(0x00, 0x80), -32768);
    EXPECT_EQ(DecodeSample(0xFF, 0xFF), -1);
    EXPECT_EQ(DecodeSample(0xFF, 0x7F), 32767);
    EXPECT_EQ(DecodeSample(0x01, 0x00), 1);
}

TEST(WavReader, HeaderFieldsAndFirstFrameAtTheDataOffset) {
    TempFolder folder;
    std::string wav = StereoWav(20000);
    const char frame[] = {'\x00', '\x80', '\xff', '\x7f'};
    // Offset 4097 counts from 1, so the first data byte has index 4096. The four bytes are one
    // frame: left 0x8000 = -32768, right 0x7FFF = 32767.
    for (int i = 0; i < 4; ++i) wav[static_cast<size_t>(4096 + i)] = frame[i];
    ImportFixture f(folder);
    f.ws.currentPath = folder.Write("song.wav", wav);
    WavFile file;
    ASSERT_TRUE(OpenWav(f.ws, f.host, file));
    EXPECT_EQ(f.ws.ui.Text("lblCH"), "Stereo");
    EXPECT_EQ(f.ws.ui.Text("lblBITS"), "16");
    EXPECT_EQ(f.ws.ui.Text("lblSR"), "44100");
    EXPECT_EQ(f.ws.ui.Text("lblFILELENGTH"), "80044");
    // The label shows (80044 - 4097) / 4. As the offset counts from 1, the bytes from index 4096
    // on make 75948 / 4 = 18987 whole frames, of which 2987 remain after two full chunks.
    EXPECT_EQ(f.ws.ui.Text("maxdatalvalues"), "18986.75");
    EXPECT_EQ(f.ws.ui.Text("MAIN").rfind("Loading Audio File ... Please Wait", 0), 0u);
    EXPECT_EQ(LoadChunk(f.ws, file, 0), 8000);
    EXPECT_EQ(f.ws.analysis.left[1], -32768);
    EXPECT_EQ(f.ws.analysis.right[1], 32767);
    EXPECT_EQ(f.ws.analysis.left[0], 0);
    // The last chunk holds the whole frames that are left; the rest reads as 0.
    EXPECT_EQ(LoadChunk(f.ws, file, 2), 2987);
    // Chunk 0 filled all 8000 slots before, so a 0 right after the 2987 frames shows that the tail
    // is cleared and not left over.
    EXPECT_EQ(f.ws.analysis.left[2988], 0);
    // Chunk 3 would start at frame 24000, past the end: it loads 0 frames and is no error.
    EXPECT_EQ(LoadChunk(f.ws, file, 3), 0);
}

TEST(WavReader, MonoFramesFeedBothChannels) {
    TempFolder folder;
    ImportFixture f(folder);
    // The samples follow the 44-byte header directly, so the data starts at byte 45. The default
    // offset would lie beyond this 50-byte file.
    f.ws.ui.Text("txtBO") = "45";
    std::vector<std::int16_t> samples = {100, -200, 300};
    f.ws.currentPath = folder.Write("mono.wav", MakeWav(samples, 1));
    LoadWavFile(f.ws, f.host);
    EXPECT_EQ(f.ws.ui.Text("lblCH"), "Mono");
    EXPECT_EQ(f.ws.ui.Text("maxdatalvalues"), "2.5");  // (50 - 45) / 2
    // Three whole frames are read though the label says 2.5, because the label subtracts an offset
    // that counts from 1.
    EXPECT_EQ(f.ws.ui.Text("txtDataCount"), "3");
    EXPECT_EQ(f.ws.analysis.left[2], -200);
    EXPECT_EQ(f.ws.analysis.right[2], -200);
    EXPECT_EQ(f.ws.analysis.left[3], 300);
}

// Every refusal: the error text, the message box only for formats the analysis cannot take,
// ImportFailed = 1 and no analyzer file.
TEST(WavReader, RefusedFilesAreNeverSaved) {
    const std::string conversionStart = "Please Convert File   ";
    // The helpers spoil one field of an otherwise good file, so that the refusal can come from
    // that field alone. The bits per sample start at byte 34.
    auto withBits = [](int bits) {
        std::string wav = StereoWav(9000);
        wav[34] = static_cast<char>(bits);
        return wav;
    };
    auto withRate = [](std::uint32_t rate) {
        std::string wav = StereoWav(9000);
        // The rate lies at bytes 24 to 27, lowest byte first: 999 = 0x3E7 is stored as E7 03 00
        // 00.
        for (int i = 0; i < 4; ++i)
            wav[static_cast<size_t>(24 + i)] = static_cast<char>((rate >> (8 * i)) & 0xFF);
        return wav;
    };
    auto withField16 = [](size_t offset, int value) {
        std::string wav = StereoWav(9000);
        wav[offset] = static_cast<char>(value & 0xFF);
        // The upper byte counts as well: 257 channels are stored as 01 01, which would pass for
        // mono if just the low byte were read.
        wav[offset + 1] = static_cast<char>(value >> 8);
        return wav;
    };
    const std::string refused = "   cannot import file.";
    const std::string rateRange = " Hz; only 1000 to 768000 Hz can be imported.";
    const std::string channelsRange = " channels; only 1 (mono) or 2 (stereo) can be imported.";
    struct Case {
        const char* name;
        std::string content;
        std::string complaint;
        bool conversionBox;
        std::string offset = "4097";
    };
    // A file too short to hold the bits field is refused like a wrong bit depth, with the
    // conversion box. Once the field is there, the complaint names the real problem and no box
    // opens. The file song.mp3 holds good WAV data and is refused for its name.
    const std::vector<Case> cases = {
        {"empty.wav", "", "  File Length is to short.", false},
        {"one.wav", "R", refused, true},
        {"thirtyfour.wav", std::string(34, '\x10'), refused, true},
        {"header.wav", WavHeader(2, 44100, 16, 0).substr(0, 40),
         refused + "\nThe file is 40 bytes long: a header and no audio data.", false},
        {"header44.wav", WavHeader(2, 44100, 16, 0),
         refused + "\nThe file is 44 bytes long: a header and no audio data.", false},
        {"bits8.wav", withBits(8), refused, true},
        {"bits24.wav", withBits(24), refused, true},
        {"bits32.wav", withBits(32), refused, true},
        {"bits12.wav", withBits(12), refused, true},
        {"rate0.wav", withRate(0), refused + "\nThe header declares a sample rate of 0" + rateRange, false},
        {"rate999.wav", withRate(999), refused + "\nThe header declares a sample rate of 999" + rateRange,
         false},
        {"rate768001.wav", withRate(768001),
         refused + "\nThe header declares a sample rate of 768001" + rateRange, false},
        {"ratemax.wav", withRate(4294967295u),
         refused + "\nThe header declares a sample rate of 4294967295" + rateRange, false},
        {"channels0.wav", withField16(22, 0), refused + "\nThe header declares 0" + channelsRange, false},
        {"channels3.wav", withField16(22, 3), refused + "\nThe header declares 3" + channelsRange, false},
        {"channels65535.wav", withField16(22, 65535), refused + "\nThe header declares 65535" + channelsRange,
         false},
        {"channels257.wav", withField16(22, 257), refused + "\nThe header declares 257" + channelsRange,
         false},
        {"align0.wav", withField16(32, 0), refused + "\nThe header declares a block align of 0 bytes.",
         false},
        {"offset.wav", StereoWav(100),  // data offset past the end
         refused +
             "\nThe data offset 4097 lies past the end of the file (444 bytes): no whole frame to analyse.",
         false},
        {"zero.wav", StereoWav(9000),
         refused + "\nThe data offset (Offset in bytes to chunk) is 0; it must be 1 or more.", false, "0"},
        {"song.mp3", StereoWav(9000), refused, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ImportFixture f(folder);
        f.ws.ui.Text("txtBO") = c.offset;
        // A mark in the Buffer from before: a refused import must leave the previous analysis as
        // it was.
        f.ws.spectrum.SetText(10, kLeft, kBuffer, "earlier");
        const std::string path = folder.Write(c.name, c.content);
        EXPECT_FALSE(ImportWavFile(f.ws, f.host, path)) << c.name;
        EXPECT_EQ(f.ws.run.errorsRaised.size(), 1u) << c.name;
        EXPECT_EQ(f.ws.run.errorMessage, path + c.complaint) << c.name;
        EXPECT_EQ(f.host.messages.size(), c.conversionBox ? 1u : 0u) << c.name;
        // The size check above lets the test go on after a failure, so the list is tested again
        // before its first element is read.
        if (c.conversionBox && !f.host.messages.empty()) {
            EXPECT_EQ(f.host.messages[0].rfind(conversionStart + path, 0), 0u);
        }
        EXPECT_EQ(f.ws.spectrum.Text(10, kLeft, kBuffer), "earlier") << c.name;
        // The busy flag must be cleared on the way out of a refusal too, not just after a finished
        // import.
        EXPECT_EQ(f.ws.run.busyFlag, 0.0f);
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
        EXPECT_EQ(files, 1u) << c.name;  // only the input
    }
}

// The edges of the accepted header fields still import.
TEST(WavReader, RatesAtTheLimitsAndMonoImport) {
    // 1000 and 768000 Hz are themselves accepted; 999 and 768001 are refused above. The 18000
    // samples make 9000 stereo or 18000 mono frames, enough in both cases to reach past the
    // default offset.
    for (const auto& [channels, rate] :
         std::vector<std::pair<int, std::uint32_t>>{{2, 1000}, {2, 768000}, {1, 44100}}) {
        TempFolder folder;
        ImportFixture f(folder);
        const std::string path =
            folder.Write("edge.wav", MakeWav(std::vector<std::int16_t>(2 * 9000, 100), channels, rate));
        EXPECT_TRUE(ImportWavFile(f.ws, f.host, path)) << channels << " " << rate;
        EXPECT_TRUE(f.ws.run.errorsRaised.empty()) << channels << " " << rate;
    }
}

TEST(WavReader, RefusalSetsImportFailedUntilTheCommandEnds) {
    TempFolder folder;
    ImportFixture f(folder);
    // The 9000 bytes of silence reach past the data offset, so nothing but the 24 bits can cause
    // the refusal.
    f.ws.currentPath = folder.Write("bits24.wav", WavHeader(2, 44100, 24, 0) + std::string(9000, '\0'));
    LoadWavFile(f.ws, f.host);
    // Called on its own, LoadWavFile leaves the flag set for its caller to read.
    EXPECT_EQ(f.ws.run.importFailed, 1);
    // The header labels are filled before the format is judged, so the user sees the value that
    // led to the refusal.
    EXPECT_EQ(f.ws.ui.Text("lblBITS"), "24");
    f.ws.currentPath = folder.Write("good.wav", StereoWav(9000));
    LoadWavFile(f.ws, f.host);
    // A load that succeeds clears the flag of an earlier failure.
    EXPECT_EQ(f.ws.run.importFailed, 0);
}

TEST(Spectrum, SilenceReadsMinus240AndItsMeanLevelMinus407) {
    TempFolder folder;
    ImportFixture f(folder);
    const std::string path = folder.Write("silence.wav", MakeWav(std::vector<std::int16_t>(2 * 30000, 0)));
    ASSERT_TRUE(ImportWavFile(f.ws, f.host, path));
    for (int row : {1, 500, 1000}) {
        // The level of silence is 20 * log10(1e-12) = -240: a small floor stands in for the zero
        // correlation, whose logarithm would be minus infinity.
        EXPECT_EQ(f.ws.spectrum.Text(row, kLeft, kBuffer), "-240") << row;
        EXPECT_EQ(f.ws.spectrum.Text(row, kRight, kBuffer), "-240") << row;
    }
    // The signals grid keeps texts with two decimals, while the spectrum gives the shortest form
    // of the number. Rows 1 and 1000 show that the time line is filled to both ends.
    EXPECT_EQ(f.ws.signals.Text(1, kRmsLeft, kSignalBuffer), "-407.21");
    EXPECT_EQ(f.ws.signals.Text(1000, kRmsRight, kSignalBuffer), "-407.21");
    EXPECT_EQ(f.ws.signals.Text(500, kBbLeft, kSignalBuffer), "-240.00");
    EXPECT_EQ(f.ws.ui.Text("txtLdB"), "-240.00");
    EXPECT_EQ(f.ws.ui.Text("txtBBRdB"), "-407.21");
}

TEST(Spectrum, InitSumsTwoDecimalLevelsAndFinishTakesTheMean) {
    Workspace ws;
    FakeHost host;
    // Levels are rounded to hundredths before they are added: -10.004 becomes -1000, shown as -10.
    // Adding -2000 gives -3000, so the sum is -30 with no remainder from the dropped digits.
    ws.analysis.initLeft[7] = LevelHundredths(-10.004);
    WriteInitSums(ws);
    EXPECT_EQ(ws.spectrum.Text(7, kLeft, kInit), "-10");
    ws.analysis.initLeft[7] += LevelHundredths(-20);
    WriteInitSums(ws);
    EXPECT_EQ(ws.spectrum.Text(7, kLeft, kInit), "-30");
    // The number of analysed chunks is the divisor of the mean, so it must be set before the
    // finish: -30 / 2 = -15.
    ws.analysis.analysedChunks = 2;
    FinishSpectrum(ws, host);
    EXPECT_EQ(ws.spectrum.Text(7, kLeft, kBuffer), "-15");
}

TEST(Spectrum, LevelHundredthsFollowTheLevelText) {
    // The integer form must agree with writing the level as text and reading it back. The values
    // lie on or next to a half hundredth, where binary fractions fall to either side and a
    // differing rounding rule would show.
    for (double level : {-43.216, -43.215, -43.2149999, 0.005, -0.005, 12.345, -240.0, -0.004, 19.995, 1e-9})
        EXPECT_EQ(LevelHundredths(level), std::llround(Val(PatternText(level, "##.00")) * 100)) << level;
    // Two zero sums reach the floor of 1e-12 and do not take the logarithm of 0.
    EXPECT_EQ(CorrelationLevel(0, 0, 1, 1), 20 * std::log10(1e-12));
}

TEST(Spectrum, FullScaleSquareAtTheFrequencyIsNearZeroDb) {
    TempFolder folder;
    ImportFixture f(folder);
    f.ws.ui.Text("txtBO") = "45";
    // A full-scale square at exactly the frequency of row 500, in step with the reference.
    const double hz = FreqTable::Frequency(500);
    const std::string path = folder.Write(
        "square.wav", MakeWav(StereoFrames(
                          8000,
                          [hz](std::int64_t p) {
                              // p counts from 0 but the reference sine numbers its samples from 1,
                              // hence p + 1. One step off would put the square out of phase and
                              // lower the level.
                              return std::sin(6.283185307179586 * hz * (p + 1) / 44100) >= 0 ? 32767 : -32768;
                          },
                          [](std::int64_t) { return 0; })));
    ASSERT_TRUE(ImportWavFile(f.ws, f.host, path));
    EXPECT_GT(f.ws.spectrum.Value(500, kLeft, kBuffer), -0.5);
    EXPECT_LE(f.ws.spectrum.Value(500, kLeft, kBuffer), 0.1);
    EXPECT_LT(f.ws.spectrum.Value(250, kLeft, kBuffer), -10);
    // The right channel is silent and stays at the floor, so nothing of the loud left channel gets
    // into it.
    EXPECT_EQ(f.ws.spectrum.Text(500, kRight, kBuffer), "-240");
    // The "##.00" pattern writes no digit in front of the point for 0, which gives ".00".
    EXPECT_EQ(f.ws.signals.Text(1, kRmsLeft, kSignalBuffer), ".00");  // the mean absolute level of full scale
}

TEST(SignalsTimeLine, PositionsOfTheWorkedExamples) {
    // The values fit c / (count - 1) * 1000, rounded and held within 1..1000. Chunk 1 of 331 gives
    // 1000 / 330 = 3.03, so 3; chunk 0 gives 0 and is raised to 1; chunk 5 of 1.5 would give 10000
    // and is lowered to 1000. A count of 1 gives row 1 without a division by 0.
    EXPECT_EQ(TimeLinePosition(0, 2), 1);
    EXPECT_EQ(TimeLinePosition(1, 2), 1000);
    EXPECT_EQ(TimeLinePosition(1, 331), 3);
    EXPECT_EQ(TimeLinePosition(330, 331), 1000);
    EXPECT_EQ(TimeLinePosition(0, 1), 1);
    EXPECT_EQ(TimeLinePosition(5, 1.5), 1000);
}

TEST(SignalsTimeLine, EachChunkFillsFromThePreviousPosition) {
    Workspace ws;
    // Sets the fields that the writer reads for one chunk. The mean text comes from the chunk
    // number, so a "-2.00" in a row names chunk 2 as its writer. The lambda refers to ws itself
    // and thus still works after ws is replaced below.
    auto chunk = [&](std::int64_t c, double count, const char* band) {
        ws.analysis.chunkNumber = c;
        ws.analysis.chunkCount = count;
        ws.analysis.meanLeftText = PatternText(-static_cast<double>(c), "##.00");
        ws.analysis.bandLeftText = band;
        WriteChunkToTimeLine(ws);
    };
    // M = 2: chunk 0 writes row 1, chunk 1 rows 1..1000.
    ws.analysis.timeLinePosition = 1;
    chunk(0, 2, "a");
    EXPECT_EQ(ws.signals.Text(1, kBbLeft, kSignalBuffer), "a");
    chunk(1, 2, "b");
    CompleteTimeLine(ws);
    for (int row : {1, 500, 1000}) EXPECT_EQ(ws.signals.Text(row, kBbLeft, kSignalBuffer), "b") << row;
    // M = 331: chunk 1 writes rows 1..3; chunk 2 (p = 6) rows 3..6.
    ws = Workspace();
    // The writer starts at the position the chunk before left here, so this must be 1 before the
    // first chunk and the chunks must come in order.
    ws.analysis.timeLinePosition = 1;
    chunk(0, 331, "c0");
    chunk(1, 331, "c1");
    chunk(2, 331, "c2");
    // The starting row is written again by the next chunk: chunk 0 wrote row 1 and chunk 1
    // replaced it, just as chunk 2 replaces row 3.
    EXPECT_EQ(ws.signals.Text(1, kBbLeft, kSignalBuffer), "c1");
    EXPECT_EQ(ws.signals.Text(2, kBbLeft, kSignalBuffer), "c1");
    EXPECT_EQ(ws.signals.Text(3, kBbLeft, kSignalBuffer), "c2");
    EXPECT_EQ(ws.signals.Text(6, kBbLeft, kSignalBuffer), "c2");
    // Rows beyond the last position stay empty until CompleteTimeLine carries the last chunk's
    // texts on to row 1000.
    EXPECT_EQ(ws.signals.Text(7, kBbLeft, kSignalBuffer), "");
    EXPECT_EQ(ws.signals.Text(6, kRmsLeft, kSignalBuffer), "-2.00");
    CompleteTimeLine(ws);
    EXPECT_EQ(ws.signals.Text(1000, kBbLeft, kSignalBuffer), "c2");
}

TEST(LoadWavFile, CountersStatusesAndLog) {
    TempFolder folder;
    ImportFixture f(folder);
    f.ws.currentPath = folder.Write("song.wav", StereoWav(20000));  // 80044 bytes
    LoadWavFile(f.ws, f.host);
    EXPECT_EQ(f.ws.ui.Text("maxdatalvalues"), "18986.75");
    // The chunk count is the frame figure divided by the chunk length: 18986.75 / 8000.
    EXPECT_EQ(f.ws.ui.Text("maxdatachunks"), "2.37334375");
    // With fewer than 480,000 frames the automatic step is the base step itself, 3, and the slider
    // follows it.
    EXPECT_EQ(f.ws.ui.Text("AVEChunkdivider"), "3");
    EXPECT_EQ(f.ws.ui.Value("Slider2"), 3);
    // L = 1 and k = 3: the last chunk read is chunk 0 of the spectrum pass.
    EXPECT_EQ(f.ws.ui.Text("txtDataCount"), "8000");
    EXPECT_EQ(f.ws.ui.Text("NewFileName1"), f.ws.currentPath);
    // The step leads from chunk 0 straight to 3, past the last chunk 1, so the spectrum rests on
    // one chunk.
    EXPECT_EQ(f.ws.analysis.analysedChunks, 1);
    EXPECT_EQ(f.ws.run.busyFlag, 0.0f);
    const std::string log = ProgramLogText(f.ws);
    const std::vector<std::string> steps = {"Loading Audio File in Chunks", "Loading 16Bit Stereo Wav File",
                                            "RMS Hunting Full Audio", "Spectrum Hunting Chunked Audio ( 3) ",
                                            "Buffers Info Refresh"};
    // npos stands for "no step found yet", so the first step has nothing to be compared with.
    size_t last = std::string::npos;
    for (const std::string& step : steps) {  // newest first: each step is logged before the previous one
        // The tab and the line break around the step make the search match a whole entry and not a
        // part of a longer one.
        const size_t at = log.find("\t" + step + "\r\n");
        ASSERT_NE(at, std::string::npos) << step;
        if (last != std::string::npos) {
            EXPECT_LT(at, last) << step;
        }
        last = at;
    }
    EXPECT_EQ(log.find("RMS Chunk"), std::string::npos);  // chunk statuses are shown, not logged
    EXPECT_EQ(f.ws.ui.GridOf("MSFlexGrid3").Text(2, 1), f.ws.spectrum.Text(1, kLeft, kBuffer));
}

TEST(ImportCommands, ImportFromDialogProposesTheBaseNameInTheDatabaseFolder) {
    TempFolder folder;
    ImportFixture f(folder);
    const std::string wav = folder.Write("Song.wav", StereoWav(9000));
    // The answers are used up in the order given: first the file to open, then the name to save
    // under.
    f.host.AnswerDialog(wav);
    f.host.AnswerDialog(folder.File("Song.vrn"));
    ImportFromDialog(f.ws, f.host);
    ASSERT_EQ(f.host.dialogsShown.size(), 2u);
    const FileDialogRequest& open = f.host.dialogsShown[0];
    EXPECT_EQ(open.mode, FileDialogRequest::Mode::kOpen);
    EXPECT_EQ(open.startFolder, folder.Path());
    EXPECT_EQ(open.filter, "All Files (*.wav)|*.wav|");
    EXPECT_TRUE(open.mustExist);
    const FileDialogRequest& save = f.host.dialogsShown[1];
    EXPECT_EQ(save.mode, FileDialogRequest::Mode::kSave);
    EXPECT_EQ(save.fileName, "Song.vrn");
    EXPECT_EQ(save.filter, "VORN Analyzer File (*.vrn)|*.vrn|");
    const std::string saved = folder.Read("Song.vrn");
    // The first 30 characters are the 22 of the format line, the 4 of the name and two line breaks
    // of 2 each.
    EXPECT_EQ(saved.substr(0, 30), "VORN ANALYZER FILE 1.2\r\nSong\r\n");
    // The date comes from the fake host's fixed clock, which is why it can be checked literally.
    EXPECT_NE(saved.find("\r\n12-11-2026  18:46:05\r\n"), std::string::npos);
    // The log entry names the audio path with .vrn added, Song.wav.vrn, and not the file that the
    // dialog chose.
    EXPECT_NE(ProgramLogText(f.ws).find("\tSaving " + wav + ".vrn\r\n"), std::string::npos);
    EXPECT_EQ(f.ws.ui.Text("Progress1"), folder.File("Song.vrn") + " saved.");
    EXPECT_EQ(f.ws.run.importFailed, 0);
}

TEST(ImportCommands, CancelledOrFailedDialogsSaveNothing) {
    TempFolder folder;
    {
        ImportFixture f(folder);
        f.host.CancelDialog();
        ImportFromDialog(f.ws, f.host);
        // A cancelled open dialog ends the command quietly: no save dialog follows and no message
        // is shown.
        EXPECT_EQ(f.host.dialogsShown.size(), 1u);
        EXPECT_TRUE(f.host.messages.empty());
    }
    {
        ImportFixture f(folder);
        f.host.FailDialog(5, "Access denied");
        ImportFromDialog(f.ws, f.host);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0], "Error 5 selecting file.\r\nAccess denied");
    }
    {
        ImportFixture f(folder);
        f.host.AnswerDialog(folder.Write("keep.wav", StereoWav(9000)));
        f.host.CancelDialog();
        ImportFromDialog(f.ws, f.host);
        EXPECT_FALSE(std::filesystem::exists(folder.File("keep.vrn")));
        EXPECT_NE(f.ws.spectrum.Text(500, kLeft, kBuffer), "");  // the analysis stays in Buffer
    }
}

// Keeps what the status line said when each file dialog opened.
class StatusAtDialogHost : public FakeHost {
  public:
    // The host keeps a reference, so the workspace must be declared before it and outlive it.
    explicit StatusAtDialogHost(Workspace& ws) : ws_(ws) {}
    std::vector<std::string> statusAtDialog;
    FileDialogResult ShowFileDialog(const FileDialogRequest& request) override {
        // The status is noted before the base class answers, so entry i of this list belongs to
        // entry i of dialogsShown.
        statusAtDialog.push_back(ws_.ui.Text("Progress1"));
        return FakeHost::ShowFileDialog(request);
    }

  private:
    Workspace& ws_;
};

TEST(ImportCommands, TheSaveDialogsStatusNamesTheProposedFileAndACancelEndsTheSaving) {
    TempFolder database;
    TempFolder music;  // the audio lies elsewhere: its path is not where the analysis is proposed
    const std::string wav = music.Write("Song.wav", StereoWav(9000));
    for (const bool cancel : {true, false}) {
        Workspace ws;
        ws.ui.Text("Dir2") = database.Path();
        StatusAtDialogHost host(ws);
        host.AnswerDialog(wav);
        if (cancel) {
            host.CancelDialog();
        } else {
            host.AnswerDialog(database.File("Chosen.vrn"));
        }
        ImportFromDialog(ws, host);
        ASSERT_EQ(host.statusAtDialog.size(), 2u) << cancel;
        EXPECT_EQ(host.dialogsShown[1].startFolder + host.dialogsShown[1].fileName,
                  database.File("Song.vrn"));
        // The status is noted while the dialog opens, so it names the proposed file whichever
        // answer follows.
        EXPECT_EQ(host.statusAtDialog[1], "Saving " + database.File("Song.vrn")) << cancel;
        if (cancel) {
            EXPECT_EQ(ws.ui.Text("Progress1"),
                      "Saving cancelled: the analysis stays in the Buffer until the next import or load");
            EXPECT_FALSE(std::filesystem::exists(database.File("Song.vrn")));
        } else {
            // After the answer the status names the chosen file, which need not be the proposed
            // one.
            EXPECT_EQ(ws.ui.Text("Progress1"), database.File("Chosen.vrn") + " saved.");
        }
        // The program log keeps the import's own step.
        EXPECT_NE(ProgramLogText(ws).find("\tSaving " + wav + ".vrn\r\n"), std::string::npos) << cancel;
    }
}

TEST(ImportCommands, ReimportKeepsTheStoredTextsButNotTheDate) {
    TempFolder folder;
    const std::string wav = folder.Write("Song.wav", StereoWav(9000));
    {
        ImportFixture f(folder);
        ASSERT_TRUE(ImportWavFile(f.ws, f.host, wav));
        // The texts are set after the import, which would otherwise replace them, and are saved
        // over the analyzer file it made.
        f.ws.ui.Text("NewArtistName1") = "The Band";
        f.ws.ui.Text("NewStyleName1") = "Jazz";
        f.ws.ui.Text("VRNtext1") = "first master";
        f.ws.ui.Text("NewFileName1") = "Song";
        ASSERT_TRUE(SaveAnalyzerFile(f.ws, f.host, folder.File("Song.vrn")));
    }
    ImportFixture f(folder);
    // A fresh workspace can know the texts from the stored file alone, and another clock shows
    // whether the date is new.
    f.host.clock = {2027, 1, 2, 3, 4, 5};
    ASSERT_TRUE(ImportWavFile(f.ws, f.host, wav));
    Workspace reread;
    // The file is read into a third workspace, so the checks see what was written and not what the
    // import kept in memory.
    ASSERT_TRUE(ReadAnalyzerFile(reread, f.host, folder.File("Song.vrn"), AnalyzerReadMode::kHeaderOnly));
    EXPECT_EQ(reread.ui.Text("NewFileName1"), "Song");
    EXPECT_EQ(reread.ui.Text("NewArtistName1"), "The Band");
    EXPECT_EQ(reread.ui.Text("NewStyleName1"), "Jazz");
    EXPECT_EQ(reread.ui.Text("VRNtext1"), "first master");
    EXPECT_EQ(reread.ui.Text("NewDateName1"), "01-02-2027  03:04:05");
}

TEST(ImportCommands, NewFileGetsNoneTextsButKeepsTheInfoText) {
    TempFolder folder;
    ImportFixture f(folder);
    // No analyzer file exists for this name, so the artist typed in before is replaced by "None",
    // while the info text is carried over.
    f.ws.ui.Text("NewArtistName1") = "Someone";
    f.ws.ui.Text("VRNtext1") = "carried";
    ASSERT_TRUE(ImportWavFile(f.ws, f.host, folder.Write("New.wav", StereoWav(9000))));
    EXPECT_EQ(f.ws.ui.Text("NewArtistName1"), "None");
    EXPECT_EQ(f.ws.ui.Text("NewFileName1"), "New");
    EXPECT_EQ(f.ws.ui.Text("VRNtext1"), "carried");
    EXPECT_TRUE(std::filesystem::exists(folder.File("New.vrn")));
}

TEST(ImportCommands, SaveWithoutDialogUsesTheDatabaseFolder) {
    TempFolder folder;
    ImportFixture f(folder);
    // The folder in the name plays no part in the target: just the base name, Track, is taken over
    // into the database folder.
    f.ws.ui.Text("NewFileName1") = "/music/in/Track.wav";
    SaveImportWithoutDialog(f.ws, f.host);
    EXPECT_EQ(f.ws.currentPath, folder.File("Track.vrn"));
    EXPECT_TRUE(std::filesystem::exists(folder.File("Track.vrn")));
    // Backslashes separate folders as well, whatever system the program runs on.
    EXPECT_EQ(BaseName("C:\\Music\\Song.wav"), "Song");
    // A bare name with neither folder nor extension gives an empty base name.
    EXPECT_EQ(BaseName("abc"), "");
}

}  // namespace
}  // namespace vorn
