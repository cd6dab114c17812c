/*
 * Exports an EQ curve in each format and checks the bytes by reading them back with separate code:
 * text is split and parsed, filters are evaluated from their coefficients, impulse responses by a
 * direct Fourier sum. The fixture carries a made-up comparison through the suggestion, the EQ
 * Final and the band gains, and the tests export from that workspace. The amount, width and EQ
 * choice boxes are then changed to see which outputs follow. Exports read those boxes when called,
 * while the band gains have to be calculated again.
 */
#include "exports/eq_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include "audio/audio_decoder.h"
#include "core/extra_settings_file.h"
#include "core/number_text.h"
#include "dynamics/dynamics_choice.h"
#include "eq/comparison_fixture.h"
#include "eq/eq_amount.h"
#include "eq/eq_final.h"
#include "eq/eq_final_curve.h"
#include "eq/eq_suggestion.h"
#include "eq/match_eq_choice.h"
#include "eq/plugin_preset.h"
#include "support/profile_maker.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// A final newline adds no empty line, so a heading and 1000 rows count as 1001 lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Unlike Lines, this keeps empty pieces: n separators always give n + 1 fields, "a,,b" gives three
// with an empty one in the middle, and an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// An independent reading of one parametric filter line and its RBJ cookbook response, evaluated as
// H(z) on the unit circle with complex arithmetic.
struct ReadFilter {
    std::string kind;
    double fc = 0, gain = 0, q = 0;
};

ReadFilter ParseFilterLine(const std::string& line) {
    ReadFilter f;
    char kind[8] = {};
    // The filter's number is skipped by %*d and not counted, so a complete line gives 4. %7s
    // leaves room for the terminator in kind's 8 bytes.
    const int n = std::sscanf(line.c_str(), "Filter %*d: ON %7s Fc %lf Hz Gain %lf dB Q %lf", kind, &f.fc,
                              &f.gain, &f.q);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; a line that does not
    // parse is reported and the fields not read keep their zeros.
    EXPECT_EQ(n, 4) << line;
    f.kind = kind;
    return f;
}

// Gives the filter's gain in dB at one frequency, for a sample rate of 44100. A is the square root
// of the linear gain, hence the division by 40: a peak of 6 dB has A = 1.413, and at its centre
// the response is A * A = 1.995, which is 6 dB again.
double IndependentResponseDb(const ReadFilter& f, double freq) {
    const double A = std::pow(10.0, f.gain / 40), w0 = 2 * std::numbers::pi * f.fc / 44100;
    const double alpha = std::sin(w0) / (2 * f.q), c = std::cos(w0), sq = 2 * std::sqrt(A) * alpha;
    double b[3], a[3];
    if (f.kind == "PK") {
        b[0] = 1 + alpha * A, b[1] = -2 * c, b[2] = 1 - alpha * A;
        a[0] = 1 + alpha / A, a[1] = -2 * c, a[2] = 1 - alpha / A;
    } else if (f.kind == "LSC") {
        // The low shelf reaches its full gain at 0 Hz and comes back to 0 dB at half the sample
        // rate; the high shelf below is its mirror image.
        b[0] = A * ((A + 1) - (A - 1) * c + sq), b[1] = 2 * A * ((A - 1) - (A + 1) * c),
        b[2] = A * ((A + 1) - (A - 1) * c - sq);
        a[0] = (A + 1) + (A - 1) * c + sq, a[1] = -2 * ((A - 1) + (A + 1) * c),
        a[2] = (A + 1) + (A - 1) * c - sq;
    } else {
        // An unknown kind fails here but is still evaluated as a high shelf, so the error figures
        // that follow it mean nothing.
        EXPECT_EQ(f.kind, "HSC");
        b[0] = A * ((A + 1) + (A - 1) * c + sq), b[1] = -2 * A * ((A - 1) + (A + 1) * c),
        b[2] = A * ((A + 1) + (A - 1) * c - sq);
        a[0] = (A + 1) - (A - 1) * c + sq, a[1] = 2 * ((A - 1) - (A + 1) * c),
        a[2] = (A + 1) - (A - 1) * c - sq;
    }
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * freq / 44100);
    // The coefficients are not divided by a[0]; the quotient takes care of that, as a[0] stands in
    // the denominator.
    const std::complex<double> h = (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
    return 20 * std::log10(std::abs(h));
}

// The error the export claims beside the one worked out here from its own filter lines; the two
// should differ by no more than the printed rounding.
struct ParametricCheck {
    double printedError = 0;
    double independentError = 0;
    int filters = 0;
};

// Expects a preamp line first, the RMS error last and one filter on each line between. A flat
// curve has just the two outer lines and gives no filters.
ParametricCheck CheckParametric(const std::string& text, const EqCurve& curve) {
    const std::vector<std::string> lines = Lines(text);
    ParametricCheck check;
    // rfind from position 0 can match only at the very start, so a result of 0 means "begins
    // with". The tests below use the same form.
    EXPECT_EQ(lines.front().rfind("Preamp: ", 0), 0u);
    std::vector<ReadFilter> filters;
    for (size_t i = 1; i + 1 < lines.size(); ++i) filters.push_back(ParseFilterLine(lines[i]));
    check.filters = static_cast<int>(filters.size());
    EXPECT_EQ(std::sscanf(lines.back().c_str(), "# RMS error %lf dB", &check.printedError), 1)
        << lines.back();
    const std::vector<double> mono = curve.Mono();
    double squares = 0;
    int rows = 0;
    for (size_t i = 0; i < curve.freqHz.size(); ++i) {
        // The error is taken over 20 Hz to 20 kHz only. Rows outside are neither added nor
        // counted, or the mean would no longer be that of the printed figure.
        if (curve.freqHz[i] < 20 || curve.freqHz[i] > 20000) continue;
        double sum = 0;
        // Filters in series multiply, so their dB values add up. The preamp is left out: it shifts
        // the whole level and is no part of the fit to the curve.
        for (const ReadFilter& f : filters) sum += IndependentResponseDb(f, curve.freqHz[i]);
        squares += (sum - mono[i]) * (sum - mono[i]);
        ++rows;
    }
    check.independentError = std::sqrt(squares / rows);
    return check;
}

// The magnitude (dB) of one channel of an impulse response at `freq`, by a direct Fourier sum.
double DirectResponseDb(const std::vector<float>& interleaved, int channel, double freq, double rate) {
    // The sum is taken at exactly the frequency asked for, not at the nearest bin of a transform,
    // so it can be compared with the curve row by row. It passes over the whole response for each
    // frequency; a lone sample of 1 gives 0 dB.
    std::complex<double> sum;
    const size_t frames = interleaved.size() / 2;
    for (size_t n = 0; n < frames; ++n)
        sum += static_cast<double>(interleaved[2 * n + static_cast<size_t>(channel)]) *
               std::polar(1.0, -2 * std::numbers::pi * freq * static_cast<double>(n) / rate);
    return 20 * std::log10(std::abs(sum));
}

// Reads the whole file as interleaved pairs and hands its properties back through info. The buffer
// holds two samples a frame, so the file must be stereo; lengths passed to Read and returned by it
// are in frames, not samples.
std::vector<float> ReadStereoFloat(const std::string& path, AudioFileInfo& info) {
    AudioDecoder decoder;
    EXPECT_TRUE(decoder.Open(path)) << decoder.Error();
    info = decoder.Info();
    std::vector<float> samples(static_cast<size_t>(info.frames) * 2);
    EXPECT_EQ(decoder.Read(samples.data(), info.frames), info.frames);
    return samples;
}

class EqExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::FillAxis(ws, host);
        ws.ui.Text("QFinal") = "9";
        ws.ui.Value("AutoDiviation") = 0;
        // A broad tilt, a presence bump and a low cut: the kind of curve a comparison gives.
        testing::PutComparison(
            ws, [](int row, int channel) { return -30 + 0.004 * row + (channel == kRight ? 0.3 : 0); },
            [](int row, int channel) {
                // Second curve minus first, on the left: at row 700 it is -22 - (-27.2) = 5.2 dB.
                // The right channel lies 0.8 dB lower throughout, so an export that swapped the
                // channels or used one for both would show.
                return -28 + 6 * std::exp(-std::pow((row - 700) / 60.0, 2)) -
                       (row < 150 ? (150 - row) * 0.04 : 0) + (channel == kRight ? -0.5 : 0);
            });
        // The order matters: the suggestion comes from the comparison just put in, the EQ Final
        // follows it, and the band gains come last.
        RecalcEqSuggestion(ws, host);
        CalcEqFinal(ws, host);
        CalcPluginPreset(ws, host);
    }
    // A refused export is recorded as a failure and returned as an empty text, so the calling test
    // goes on to its own checks.
    std::string Export(EqExportFormat format, const EqExportSettings& settings = {}) {
        const std::optional<std::string> bytes = EqExportBytes(ws, format, settings);
        EXPECT_TRUE(bytes.has_value());
        return bytes.value_or("");
    }
    Workspace ws;
    testing::FakeHost host;
};

TEST_F(EqExportTest, CsvAndJsonAgreeWithTheEqFinalGrid) {
    const Grid& grid = ws.ui.GridOf("MSFlexGrid8");
    const std::vector<std::string> csv = Lines(Export(EqExportFormat::kCsv));
    ASSERT_EQ(csv.size(), 1001u);
    EXPECT_EQ(csv[0], "Freq,Mono,Left,Right,Mid,Side");
    const std::string json = Export(EqExportFormat::kJson);
    EXPECT_EQ(json.rfind("{\"Amount\": 100, \"Freq\": [", 0), 0u);
    std::vector<std::string> jsonColumns;
    // Cuts out the text between each key's bracket and the next closing one. That is enough
    // because the arrays hold plain numbers, with no brackets inside.
    for (const char* key :
         {"\"Freq\": [", "\"Mono\": [", "\"Left\": [", "\"Right\": [", "\"Mid\": [", "\"Side\": ["}) {
        const size_t start = json.find(key) + std::string(key).size();
        jsonColumns.push_back(json.substr(start, json.find(']', start) - start));
    }
    for (int row = 1; row <= 1000; ++row) {
        const std::vector<std::string> fields = Fields(csv[static_cast<size_t>(row)], ',');
        ASSERT_EQ(fields.size(), 6u);
        for (int c = 0; c < 6; ++c) {
            // The EQ Final filters Mid and Side alike: both columns carry its Mono curve.
            const int gridColumn = c < 4 ? c : 1;
            // The grid's text is brought to two decimals first, so the export has to match digit
            // for digit, not merely within a tolerance.
            ASSERT_EQ(fields[static_cast<size_t>(c)], FixedText(Val(grid.Text(row, gridColumn)), 2))
                << "row " << row;
            const std::vector<std::string> column = Fields(jsonColumns[static_cast<size_t>(c)], ',');
            ASSERT_EQ(column.size(), 1000u);
            // The CSV has its heading at index 0, so row fits as it is; the JSON array has no
            // heading and starts at row - 1. The blank after each comma is removed before
            // comparing.
            std::string cell = column[static_cast<size_t>(row - 1)];
            cell.erase(0, cell.find_first_not_of(' '));
            ASSERT_EQ(cell, fields[static_cast<size_t>(c)]);
        }
    }
}

TEST_F(EqExportTest, GraphicEqHas127RisingPointsOfTheMonoCurve) {
    const std::string text = Export(EqExportFormat::kGraphicEq);
    ASSERT_EQ(text.rfind("GraphicEQ: 20 ", 0), 0u);
    ASSERT_EQ(text.back(), '\n');
    // "GraphicEQ: " is 11 characters long; taking size - 12 from there also drops the final
    // newline, which would otherwise stay on the last point.
    const std::vector<std::string> points = Fields(text.substr(11, text.size() - 12), ';');
    ASSERT_EQ(points.size(), 127u);
    const std::optional<EqCurve> curve = EqFinalAtAmount(ws);
    double previous = 0;
    for (const std::string& point : points) {
        double f = 0, g = 0;
        ASSERT_EQ(std::sscanf(point.c_str(), " %lf %lf", &f, &g), 2) << point;
        EXPECT_GT(f, previous);
        // The curve is read at the frequency as printed, so rounding of the frequency cannot
        // excuse a wrong gain. Two decimals allow an error of 0.005; the 1e-9 covers
        // floating-point noise.
        EXPECT_NEAR(g, GainAt(curve->freqHz, curve->Mono(), f), 0.005 + 1e-9);
        previous = f;
    }
    EXPECT_EQ(previous, 20000);
}

TEST_F(EqExportTest, ParametricErrorIsTrueAndFallsAsFiltersAreAdded) {
    const std::optional<EqCurve> curve = EqFinalAtAmount(ws);
    double previous = 1e9;
    for (int filters = 1; filters <= 10; ++filters) {
        const ParametricCheck check =
            CheckParametric(Export(EqExportFormat::kParametric, {filters, 16384}), *curve);
        // Fewer filters than allowed are accepted; more are not.
        EXPECT_LE(check.filters, filters);
        EXPECT_NEAR(check.printedError, check.independentError, 0.005 + 1e-9) << filters << " filters";
        // Equal errors pass, since an added filter may bring nothing that two decimals can show.
        // previous starts at 1e9 so that the first turn has nothing to beat.
        EXPECT_LE(check.printedError, previous) << filters << " filters";
        previous = check.printedError;
    }
    const ParametricCheck one = CheckParametric(Export(EqExportFormat::kParametric, {1, 16384}), *curve);
    EXPECT_LT(previous, one.printedError / 2) << "ten filters should follow the curve far better than one";
}

TEST_F(EqExportTest, FirFollowsTheCurveAndNeverBoostsMoreThanIt) {
    testing::TempFolder folder;
    const std::string path = folder.File("eq.wav");
    ASSERT_TRUE(ExportEqFinal(ws, EqExportFormat::kFir, path, {}));
    AudioFileInfo info;
    const std::vector<float> samples = ReadStereoFloat(path, info);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 16384);
    const std::optional<EqCurve> curve = EqFinalAtAmount(ws);
    double worst = 0, largestBoost = -1e9, largestCurve = -1e9;
    for (int channel : {0, 1}) {
        const std::vector<double>& gains = channel == 0 ? curve->left : curve->right;
        // The highest point is sought over both channels and all rows, while the response is
        // sampled at every third. The boost limit is therefore one ceiling for the whole filter,
        // not a limit at each frequency.
        for (double g : gains) largestCurve = std::max(largestCurve, g);
        for (size_t i = 0; i < curve->freqHz.size(); i += 3) {
            const double f = curve->freqHz[i];
            const double response = DirectResponseDb(samples, channel, f, 44100);
            largestBoost = std::max(largestBoost, response);
            // Deviation is judged only from 50 Hz to 18 kHz, but the boost above is collected at
            // every sampled row, the ends of the range included.
            if (f >= 50 && f <= 18000) worst = std::max(worst, std::fabs(response - gains[i]));
        }
    }
    std::cout << "FIR 16384 taps: largest deviation from the curve 50 Hz - 18 kHz: " << worst << " dB\n";
    EXPECT_LT(worst, 1.0);
    EXPECT_LE(largestBoost, largestCurve + 0.01);
}

TEST_F(EqExportTest, MinimumPhaseFirKeepsTheMagnitudeWithoutLatency) {
    const std::string bytes = Export(EqExportFormat::kFirMin, {10, 8192});
    testing::TempFolder folder;
    AudioFileInfo info;
    const std::vector<float> samples = ReadStereoFloat(folder.Write("min.wav", bytes), info);
    ASSERT_EQ(info.frames, 8192);
    size_t peak = 0;
    for (size_t n = 0; n < 8192; ++n)
        if (std::fabs(samples[2 * n]) > std::fabs(samples[2 * peak])) peak = n;
    // A symmetric linear-phase response of 8192 taps would peak near tap 4096, about 93 ms in.
    // Here the largest left sample must come within the first 64 taps, under 1.5 ms at 44100 Hz.
    EXPECT_LT(peak, 64u);
    const std::optional<EqCurve> curve = EqFinalAtAmount(ws);
    for (size_t i = 0; i < curve->freqHz.size(); i += 25) {
        if (curve->freqHz[i] < 100 || curve->freqHz[i] > 18000) continue;
        EXPECT_NEAR(DirectResponseDb(samples, 0, curve->freqHz[i], 44100), curve->left[i], 1.0)
            << curve->freqHz[i];
    }
}

TEST_F(EqExportTest, AmountScalesBandGainsAndExportsAndZeroIsFlat) {
    // A copy, not a reference: CalcPluginPreset overwrites ws.eq at each amount, and the gains at
    // 100 % are needed as the base throughout.
    const EqState full = ws.eq;
    const std::vector<std::string> csvFull = Lines(Export(EqExportFormat::kCsv));
    for (double amount : {0.0, 50.0, -100.0, 200.0}) {
        ws.ui.Text(kAmountBox) = ShortNumberText(amount);
        CalcPluginPreset(ws, host);
        for (int b = 1; b <= ws.eq.bandCount; ++b) {
            // Bands are numbered from 1. The gains are held unrounded, so they must scale almost
            // exactly; a negative amount turns the curve upside down.
            ASSERT_NEAR(ws.eq.bandGainLeft[static_cast<size_t>(b)],
                        full.bandGainLeft[static_cast<size_t>(b)] * amount / 100, 1e-12);
            ASSERT_NEAR(ws.eq.bandGainRight[static_cast<size_t>(b)],
                        full.bandGainRight[static_cast<size_t>(b)] * amount / 100, 1e-12);
        }
        const std::vector<std::string> csv = Lines(Export(EqExportFormat::kCsv));
        for (size_t row = 1; row < csv.size(); ++row) {
            const std::vector<std::string> fields = Fields(csv[row], ','), before = Fields(csvFull[row], ',');
            ASSERT_EQ(fields[0], before[0]);
            // Both figures are already rounded, and doubling one doubles its error: a gain of
            // 1.004 prints as 1.00, twice that as 2.01, which is 0.01 away from 2.00. Hence 0.011
            // rather than half a decimal.
            ASSERT_NEAR(Val(fields[2]), Val(before[2]) * amount / 100, 0.011) << csv[row];
            if (amount == 0) {
                // Compared as text because "-0.00" would pass as a number.
                ASSERT_EQ(csv[row].substr(csv[row].find(',')), ",0.00,0.00,0.00,0.00,0.00");
            }
        }
    }
    // CalcPluginPreset is not called this time: the exports take the amount from the box
    // themselves.
    ws.ui.Text(kAmountBox) = "0";
    EXPECT_EQ(Export(EqExportFormat::kParametric), "Preamp: 0.00 dB\n# RMS error 0.00 dB\n");
    const std::string graphic = Export(EqExportFormat::kGraphicEq);
    EXPECT_EQ(graphic.find(" -0.00"), std::string::npos);
    // The blank before 0.00 is part of the search, so a gain such as 10.00 does not pass for zero.
    for (const std::string& point : Fields(graphic.substr(11), ';'))
        ASSERT_NE(point.find(" 0.00"), std::string::npos);
}

TEST_F(EqExportTest, AmountWidthAndDynamicsBoxesRefuseWhatLiesOutsideTheirRange) {
    struct Case {
        const RangeBox& box;
        const char* typed;
        double inForce;
        const char* error;  // "" when the value is taken
    };
    // The order of the cases matters, as they share one workspace: a refused entry falls back on
    // what the case before left in force. "-101" stays at 75 only because "75" was taken earlier.
    // Each box keeps its own value, so the width starts from 100 again.
    const Case cases[] = {
        {kAmountRange, "250", 100, "Amount %: '250' is outside -100 to 200; the amount stays 100 %."},
        {kAmountRange, "75", 75, ""},
        {kAmountRange, "-101", 75, "Amount %: '-101' is outside -100 to 200; the amount stays 75 %."},
        {kAmountRange, "abc", 75, "Amount %: 'abc' is not a number; the amount stays 75 %."},
        {kAmountRange, "-100", -100, ""},
        {kAmountRange, "", 100, ""},
        {kWidthRange, "500", 100, "Width %: '500' is outside 0 to 200; the width stays 100 %."},
        {kWidthRange, "0", 0, ""},
        {kWidthRange, "-1", 0, "Width %: '-1' is outside 0 to 200; the width stays 0 %."},
        {kWidthRange, "200", 200, ""},
        {kDynamicsAmountRange, "150", 100, "Dynamics %: '150' is outside 0 to 100; the amount stays 100 %."},
        {kDynamicsAmountRange, "25", 25, ""},
    };
    // Looked up by the control's name, so the reader called is the one that belongs to the box
    // just typed into; a box without an entry here would make at() throw.
    const std::map<std::string, std::function<double()>> readers = {
        {kAmountBox, [this] { return ReadAmountBox(ws); }},
        {kWidthBox, [this] { return ReadWidthBox(ws); }},
        {kDynamicsAmountBox, [this] { return ReadDynamicsAmount(ws); }}};
    for (const Case& c : cases) {
        const size_t errors = ws.run.errorsRaised.size();
        ws.ui.Text(c.box.control) = c.typed;
        EXPECT_EQ(readers.at(c.box.control)(), c.inForce) << c.box.label << " " << c.typed;
        // The reader also writes the box: a refused entry is replaced by the value in force, which
        // is why the second reading below raises nothing.
        EXPECT_EQ(ws.ui.Text(c.box.control), PlainText(c.inForce)) << c.typed;
        EXPECT_EQ(ws.run.errorsRaised.size(), errors + (*c.error ? 1 : 0)) << c.typed;
        if (*c.error) {
            EXPECT_EQ(ws.run.errorMessage, c.error);
        }
        // Once refused, the box reads as the value in force without a second complaint.
        EXPECT_EQ(readers.at(c.box.control)(), c.inForce);
        EXPECT_EQ(ws.run.errorsRaised.size(), errors + (*c.error ? 1 : 0)) << c.typed;
    }
}

TEST_F(EqExportTest, AmountIsKeptBetweenRuns) {
    testing::TempFolder folder;
    ws.folders.program = folder.Path();
    ws.ui.Text(kAmountBox) = "60";
    AmountBoxChanged(ws, host);
    EXPECT_EQ(ReadExtraSettings(folder.Path()).at("EQAmount"), "60");
    // A second workspace on the same program folder stands for the next start; the settings file
    // is all the two have in common.
    Workspace next;
    next.folders.program = folder.Path();
    LoadAmountSetting(next);
    EXPECT_EQ(ReadAmountBox(next), 60);
    // A kept amount outside the range (a hand-edited file) gives way to the default without a word.
    std::string error;
    // Written straight to the file, since typing 500 into the box would be refused and reported
    // before it could be kept.
    ASSERT_TRUE(WriteExtraSetting(folder.Path(), "EQAmount", "500", &error)) << error;
    Workspace edited;
    edited.folders.program = folder.Path();
    LoadAmountSetting(edited);
    EXPECT_EQ(ReadAmountBox(edited), 100);
    EXPECT_TRUE(edited.run.errorsRaised.empty());
}

// The samples of one channel of a stereo float WAV in memory (after its "data" chunk header).
std::vector<float> WavChannel(const std::string& bytes, int channel) {
    const size_t data = bytes.find("data") + 8;
    std::vector<float> samples;
    // A frame is 8 bytes, two floats of 4, so channel 1 starts 4 bytes in and each step passes
    // over the other channel. The 8 added above skip the chunk's name and its length.
    for (size_t at = data + 4 * static_cast<size_t>(channel); at + 4 <= bytes.size(); at += 8) {
        float sample = 0;
        std::memcpy(&sample, bytes.data() + at, 4);
        samples.push_back(sample);
    }
    return samples;
}

// With the Match EQ the exports carry Mid and Side: Width 0 / 100 / 200 moves the Side columns and the
// Side filter, never the Mid; the formats of one curve carry the Mid and say the Side is not in them.
TEST_F(EqExportTest, WidthChangesTheSideOfEveryExportThatCarriesItAndNeverTheMid) {
    using testing::Shelf;
    // With both profiles present the exports speak for the Match EQ. Reference minus source is the
    // 3000 Hz shelf on the Mid, and the same shelf plus one at 1000 Hz on the Side; that extra
    // shelf alone is what the width scales.
    ws.profile.source = testing::ShapedProfile([](double) { return -30.0; }, [](double) { return -40.0; });
    ws.profile.reference =
        testing::ShapedProfile([](double f) { return -30 + Shelf(f, 4, 3000); },
                               [](double f) { return -40 + Shelf(f, 4, 3000) + Shelf(f, 3, 1000); });
    // The tests on these responses compare them with each other, not with the curve, so 1024 taps
    // are enough.
    const EqExportSettings shortFir{10, 1024};
    struct Exported {
        std::vector<std::vector<std::string>> csv;  // rows of fields
        std::string json, graphic, parametric;
        std::vector<float> firMid, firSide;
    };
    std::map<int, Exported> byWidth;
    for (const int width : {0, 100, 200}) {
        ws.ui.Text(kWidthBox) = std::to_string(width);
        Exported& e = byWidth[width];
        for (const std::string& line : Lines(Export(EqExportFormat::kCsv)))
            e.csv.push_back(Fields(line, ','));
        e.json = Export(EqExportFormat::kJson);
        e.graphic = Export(EqExportFormat::kGraphicEq);
        e.parametric = Export(EqExportFormat::kParametric);
        const std::string fir = Export(EqExportFormat::kFir, shortFir);
        EXPECT_NE(fir.find("LIST"), std::string::npos);
        EXPECT_NE(fir.find("channel 1 filters Mid (L+R)/2, channel 2 filters Side (L-R)/2"),
                  std::string::npos);
        e.firMid = WavChannel(fir, 0);
        e.firSide = WavChannel(fir, 1);
    }
    const std::vector<std::vector<std::string>>& at100 = byWidth[100].csv;
    ASSERT_EQ(at100[0], (std::vector<std::string>{"Freq", "Mono", "Left", "Right", "Mid", "Side"}));
    // The Match EQ has one row for each profile band, plus the heading, instead of the 1000 rows
    // of the EQ Final.
    ASSERT_EQ(at100.size(), ProfileBandCentres().size() + 1);
    double widest = 0;
    for (size_t row = 1; row < at100.size(); ++row) {
        const double mid = Val(at100[row][4]), side = Val(at100[row][5]);
        // With Mid 4.00 and Side 7.00 at width 100, the Side must read 4.00 at width 0 and 10.00
        // at width 200, while the five columns before it keep their text.
        for (const int width : {0, 200}) {
            const std::vector<std::string>& other = byWidth[width].csv[row];
            for (int c = 0; c < 5; ++c)
                ASSERT_EQ(other[static_cast<size_t>(c)], at100[row][static_cast<size_t>(c)]);
            // The Side's difference from the Mid scales with the width: none at 0, twice at 200.
            ASSERT_NEAR(Val(other[5]) - mid, (side - mid) * width / 100, 0.011 * 3) << at100[row][0];
        }
        widest = std::max(widest, side - mid);
    }
    // Without a real difference between Side and Mid the scaling check above would hold for any
    // width, 0 being 0 at each of them.
    EXPECT_GT(widest, 2.5);
    EXPECT_NE(byWidth[0].json, byWidth[200].json);
    // Side is the last array, so cutting at its key leaves everything that the width may not
    // touch.
    EXPECT_EQ(byWidth[0].json.substr(0, byWidth[0].json.find("\"Side\"")),
              byWidth[200].json.substr(0, byWidth[200].json.find("\"Side\"")));
    // Equal to the last bit: a wider Side may not even change the level of the Mid channel in the
    // same file.
    EXPECT_EQ(byWidth[0].firMid, byWidth[200].firMid);
    EXPECT_NE(byWidth[0].firSide, byWidth[200].firSide);
    // At width 0 the Side is filtered as the Mid.
    EXPECT_EQ(byWidth[0].firMid, byWidth[0].firSide);
    for (const int width : {0, 200}) {
        EXPECT_EQ(byWidth[width].graphic, byWidth[100].graphic);
        EXPECT_EQ(byWidth[width].parametric, byWidth[100].parametric);
    }
    const std::string note = "# VORN Match EQ, Mid: the Side correction is not in this format\n";
    EXPECT_EQ(byWidth[100].graphic.rfind(note + "GraphicEQ: 20 ", 0), 0u);
    EXPECT_EQ(byWidth[100].parametric.rfind(note + "Preamp: ", 0), 0u);
    EXPECT_EQ(EqExportNote(ws, EqExportFormat::kGraphicEq),
              "Mid only: the Side correction is not in this format");
    EXPECT_EQ(EqExportNote(ws, EqExportFormat::kFirMin), "a Mid/Side pair: channel 1 Mid, channel 2 Side");
    EXPECT_EQ(EqExportNote(ws, EqExportFormat::kCsv), "");
    EXPECT_EQ(EqExportFileName(ws, EqExportFormat::kFir), "Match EQ fir Mid-Side.wav");
    EXPECT_EQ(EqExportFileName(ws, EqExportFormat::kCsv), "Match EQ csv.csv");

    // "final" chosen: the EQ Final on Left and Right, no note, the name says so.
    ws.ui.Text(kEqChoiceBox) = "final";
    // The profiles are still loaded; the choice box alone switches the curve, the note, the
    // channel description in the WAV and the file name.
    EXPECT_EQ(Export(EqExportFormat::kGraphicEq).rfind("GraphicEQ: 20 ", 0), 0u);
    EXPECT_EQ(Export(EqExportFormat::kFir, shortFir).find("LIST"), std::string::npos);
    EXPECT_EQ(EqExportNote(ws, EqExportFormat::kGraphicEq), "");
    EXPECT_EQ(EqExportFileName(ws, EqExportFormat::kCsv), "EQ Final csv.csv");
}

TEST_F(EqExportTest, NothingLoadedOrAnUnwritablePathIsAnErrorAndWritesNothing) {
    testing::TempFolder folder;
    Workspace fresh;
    const std::string path = folder.File("eq.csv");
    // Nothing was calculated in this workspace, so the export must be refused before a file is
    // created.
    EXPECT_FALSE(ExportEqFinal(fresh, EqExportFormat::kCsv, path, {}));
    EXPECT_EQ(fresh.run.errorMessage, "No Final EQ Loaded, can't export EQ");
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string unwritable = folder.File("missing/eq.csv");
    EXPECT_FALSE(ExportEqFinal(ws, EqExportFormat::kCsv, unwritable, {}));
    // Only the beginning of the message is fixed here; whatever follows it is shown if the check
    // fails.
    EXPECT_EQ(ws.run.errorMessage.rfind(unwritable + "  File could not be written. ", 0), 0u)
        << ws.run.errorMessage;
    // Covers both refusals at once: neither a partial file nor the missing folder may have been
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace vorn
