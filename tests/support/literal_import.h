/*
 * Goes through the WAV image twice in chunks of 8000 frames. The first pass measures chunks 0 to L
 * and spreads their levels over 1000 signal rows; the second takes every k-th chunk, measures it
 * at 1000 frequencies and adds up the dB values, which FileContent averages and writes. Both
 * passes share left_ and right_, so LoadChunk has to run before any measuring, and ChunkLevels
 * before WriteTimeLine. Numbers pass through text on the way, and the rounding this brings is part
 * of the result.
 */
#pragma once
// A literal, deliberately simple rendering of the audio import, kept as a test oracle: it follows the
// written rules step by step (a fresh reference table with sin() for every frequency of every chunk,
// sums term by term, every intermediate value as the text it is shown as) and returns the analyzer file
// that a fresh start of the program writes for the WAV file. The program's own import must produce the
// same bytes. Not used by the program.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/freq_table.h"
#include "core/number_text.h"
#include "core/text_file.h"

namespace vorn::testing {

struct LiteralImportOptions {
    double dataOffsetText = 4097;  // txtBO read with Val
    int baseStep = 3;              // accuracy base step (100, 10, 3, 1)
    bool best = false;             // "Best and Slowest"
    // A nonzero manual step wins over both `best` and `baseStep`, as AutoStep is then not called.
    int manualStep = 0;            // 0: automatic detection
    std::string fileNameText;      // the base name stored on line 2
    std::string dateText = "12-11-2026  18:46:05";
};

class LiteralImport {
  public:
    LiteralImport(std::string image, LiteralImportOptions options)
        : image_(std::move(image)), o_(std::move(options)) {}

    // The analyzer file content, or nothing when the file is refused.
    std::optional<std::string> Run() {
        const double length = static_cast<double>(image_.size());
        if (length < 35 || Byte(35) != 16) return std::nullopt;
        const bool mono = Byte(23) == 1;
        frameBytes_ = mono ? 2 : 4;
        rate_ = Byte(25) + 256.0 * Byte(26) + 65536.0 * Byte(27) + 16777216.0 * Byte(28);
        offset_ = static_cast<double>(RoundHalfEven(o_.dataOffsetText));
        const double frames = (length - offset_) / frameBytes_;
        double chunks = frames / 8000;
        if (chunks < 1) chunks = 1;
        // The chunk count keeps its fraction but only the digits PlainText shows. Half-even
        // rounding then decides about a partial last chunk: 20000 frames give 2.5, 1.5 rounds to 2
        // and chunks 0 to 2 are read; 28000 frames give 3.5, 2.5 also rounds to 2 and the last
        // 4000 frames are left out.
        M_ = Val(PlainText(chunks));
        const long long L = RoundHalfEven(M_ - 1);
        // offset_ is a 1-based byte position, and at least one whole frame must fit from there to
        // the end.
        if (rate_ == 0 || offset_ < 1 || length - offset_ + 1 < frameBytes_) return std::nullopt;
        long long k = o_.manualStep;
        // The automatic step counts frames from the fixed 4097, so another data offset does not
        // change it.
        if (k == 0) k = AutoStep((length - 4097) / frameBytes_);
        left_.assign(8001, 0);
        right_.assign(8001, 0);
        signals_.assign(1001, std::vector<std::string>(4));
        position_ = 1;
        for (long long c = 0; c <= L; ++c) {
            LoadChunk(c);
            ChunkLevels();
            WriteTimeLine(c);
        }
        // The last chunk's levels fill the rows that are left. With 3.5 chunks, chunk 2 ends at
        // row 2 / 2.5 * 1000 = 800, and rows 800 to 1000 get its values.
        for (int row = position_; row <= 1000; ++row) WriteSignalRow(row);
        init_.assign(1001, std::vector<std::string>(2));
        long long analysed = 0;
        for (long long c = 0; c <= L; c += k) {
            LoadChunk(c);
            AnalyseChunk(analysed == 0);
            ++analysed;
        }
        return FileContent(static_cast<double>(analysed));
    }

  private:
    int Byte(long long oneBased) const {
        return static_cast<unsigned char>(image_[static_cast<size_t>(oneBased - 1)]);
    }
    static int Sgn(double v) { return (v > 0) - (v < 0); }
    static double Sample(int low, int high) {
        int v = low + 256 * high;
        // Two's complement: the bytes 255 and 255 make 65535, which becomes -1.
        if (v >= 32768) v -= 65536;
        return v;
    }

    // The limits are exclusive: 10000000 frames with base step 3 give 30, while 8000 frames or
    // fewer have every chunk analysed.
    long long AutoStep(double F) const {
        const long long b = o_.baseStep;
        if (o_.best) return 1;
        if (F > 38400000) return 40 * b;
        if (F > 19200000) return 20 * b;
        if (F > 9600000) return 10 * b;
        if (F > 4800000) return 5 * b;
        if (F > 480000) return 2 * b;
        if (F > 8000) return b;
        return 1;
    }

    void LoadChunk(long long c) {
        for (long long p = 8000 * c; p <= 8000 * c + 7999; ++p) {
            // Samples go to indexes 1 to 8000; index 0 keeps the zero from Run, and the level sums
            // do read it. Frames beyond the end of the image become silence.
            const size_t index = static_cast<size_t>(p - 8000 * c + 1);
            const long long first = static_cast<long long>(offset_) + frameBytes_ * p;  // 1-based
            if (first + frameBytes_ - 1 > static_cast<long long>(image_.size())) {
                left_[index] = 0;
                right_[index] = 0;
                continue;
            }
            left_[index] = Sample(Byte(first), Byte(first + 1));
            right_[index] = frameBytes_ == 2 ? left_[index] : Sample(Byte(first + 2), Byte(first + 3));
        }
    }

    std::string BandLevelText(const std::vector<double>& x) const {
        const int n = 8000;
        std::vector<double> t(static_cast<size_t>(n - 500 + 1));
        for (int a = 0; a <= n - 500; ++a)
            t[static_cast<size_t>(a)] = 32768 * std::sin(((6.283185307179586 * 200) * a) / rate_);
        const long long q = RoundHalfEven(rate_ / 44100 * 11025 / 200);
        double I = 0, Q = 0;
        for (long long i = q; i <= n - 500; ++i) {
            I += Sgn(t[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
            Q += Sgn(t[static_cast<size_t>(i)]) * x[static_cast<size_t>(i - q)];
        }
        I = I / static_cast<double>(n - q - 501);
        I = I / 32768;
        Q = Q / static_cast<double>(n - q - 501);
        Q = Q / 32768;
        double m = std::sqrt(I * I + Q * Q) * 1;
        // Keeps log10 away from zero; silence reads -240 dB.
        if (m == 0) m = 1e-12;
        return PatternText(20 * std::log10(m), "##.00");
    }

    static double MeanLevel(const std::vector<double>& x) {
        const int n = 8000;
        double A = 0;
        for (int i = 500; i <= n - 500; ++i) A += std::fabs(x[static_cast<size_t>(i)]);
        // This floor applies to the raw sum, before the two divisions, so silence comes out near
        // -407 dB here and not at the -240 dB of BandLevelText.
        if (A == 0) A = 1e-12;
        A = 1 * A / 32768;
        return 20 * std::log10(A / (n - 1001));
    }

    void ChunkLevels() {
        bbRight_ = BandLevelText(right_);
        bbLeft_ = BandLevelText(left_);
        rmsLeft_ = MeanLevel(left_);
        rmsRight_ = MeanLevel(right_);
    }

    void WriteSignalRow(int row) {
        signals_[static_cast<size_t>(row)] = {PatternText(rmsLeft_, "##.00"), PatternText(rmsRight_, "##.00"),
                                              bbLeft_, bbRight_};
    }

    // Maps chunk c to a row from 1 to 1000 and fills the rows from the previous position up to it,
    // both included, so a later chunk overwrites the row where the earlier one stopped. With M_ =
    // 5, chunk 0 writes row 1, chunk 1 rows 1 to 250 and chunk 2 rows 250 to 500. Chunks that
    // share a row leave the last one's levels. The upper clamp is needed: with M_ = 2.5, chunk 2
    // gives 1333.
    void WriteTimeLine(long long c) {
        int p = 1;
        if (M_ - 1 != 0) {
            const long long raw = FloorToWhole(static_cast<double>(c) / (M_ - 1) * 1000);
            p = static_cast<int>(raw < 1 ? 1 : raw > 1000 ? 1000 : raw);
        }
        if (p != position_) {
            for (int row = position_; row <= p; ++row) WriteSignalRow(row);
        } else {
            WriteSignalRow(p);
        }
        position_ = p;
    }

    void AnalyseChunk(bool first) {
        const int n = 8000;
        std::vector<double> t(7501);
        for (int r = 1; r <= 1000; ++r) {
            const double f = FreqTable::Frequency(r);
            for (int b = 0; b <= 7500; ++b)
                t[static_cast<size_t>(b)] = 32768 * std::sin(f * 6.283185307179586 / 44100 * b);
            // The quarter period on the fixed 44100 scale of the table above, 11 samples at 1000
            // Hz.
            const long long q = RoundHalfEven(11025 / f);
            std::string levels[2];
            // Right is measured first, so levels[1] is Left and goes to init[0].
            const std::vector<double>* channels[2] = {&right_, &left_};
            for (int ch = 0; ch < 2; ++ch) {
                const std::vector<double>& x = *channels[ch];
                double I = 0, Q = 0;
                for (long long i = q; i <= n - 500; ++i) {
                    I += Sgn(t[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
                    Q += Sgn(t[static_cast<size_t>(i)]) * x[static_cast<size_t>(i - q)];
                }
                I = I / static_cast<double>(n - q - 501);
                I = I / 32768;
                Q = Q / static_cast<double>(n - q - 501);
                Q = Q / 32768;
                double m = std::sqrt(I * I + Q * Q) * 1;
                if (m == 0) m = 1e-12;
                levels[ch] = PatternText(20 * std::log10(m), "##.00");
            }
            std::vector<std::string>& init = init_[static_cast<size_t>(r)];
            if (first) {
                init[0] = ShortNumberText(Val(levels[1]));
                init[1] = ShortNumberText(Val(levels[0]));
            } else {
                // The running sum is stored as short text and read back for each chunk, so it is
                // rounded every time; a sum kept in a double could end in other digits.
                init[0] = ShortNumberText(Val(init[0]) + Val(levels[1]));
                init[1] = ShortNumberText(Val(init[1]) + Val(levels[0]));
            }
        }
    }

    // `analysed` is at least 1, because chunk 0 is always taken. The order and number of the texts
    // are the file format, blank ones included, and both tables are written from row 1.
    std::string FileContent(double analysed) const {
        TextFileWriter out;
        out.WriteText("VORN ANALYZER FILE 1.2");
        out.WriteText(o_.fileNameText);
        for (int i = 0; i < 4; ++i) out.WriteText("None");
        out.WriteText(o_.dateText);
        out.WriteText("TEXT!");
        out.WriteText("None");
        out.WriteText("BUFFER!");
        out.WriteNumber(1002);
        out.WriteNumber(4);
        for (int i = 0; i < 3; ++i) out.WriteText("");
        for (int r = 1; r <= 1000; ++r) {
            out.WriteText(ShortNumberText(FreqTable::Frequency(r)));
            out.WriteText(ShortNumberText(Val(init_[static_cast<size_t>(r)][0]) / analysed));
            out.WriteText(ShortNumberText(Val(init_[static_cast<size_t>(r)][1]) / analysed));
        }
        for (int i = 0; i < 3; ++i) out.WriteText("");
        out.WriteText("SIGNALS!");
        for (int i = 0; i < 4; ++i) out.WriteText("");
        for (int r = 1; r <= 1000; ++r)
            for (const std::string& text : signals_[static_cast<size_t>(r)]) out.WriteText(text);
        out.WriteText("END!");
        return out.Content();
    }

    std::string image_;
    LiteralImportOptions o_;
    int frameBytes_ = 4;
    // M_ is the length in chunks, fraction included, and at least 1.
    double rate_ = 0, offset_ = 0, M_ = 1;
    std::vector<double> left_, right_;
    std::string bbLeft_, bbRight_;
    double rmsLeft_ = 0, rmsRight_ = 0;
    int position_ = 1;
    std::vector<std::vector<std::string>> signals_;
    std::vector<std::vector<std::string>> init_;
};

}  // namespace vorn::testing
