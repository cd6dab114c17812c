/*
 * Checks the FFT convolver in three ways: against the sum written out directly, with a single
 * impulse, and against itself as a bank of responses and on two threads. Samples are interleaved,
 * and each Process call takes exactly BlockFrames() frames. The blocks must go in order through
 * the same convolver, as each output also depends on the input before it. Output frame n belongs
 * to input frame n, without a delay to take off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/fft_convolver.h"

namespace vorn {
namespace {

// Steps a 64-bit generator whose overflow wraps by definition, so a seed gives the same noise on
// each run. The top 24 bits, 0 to 16777215, are scaled to -1 up to just below 1; a state of 2^63
// gives 8388608 / 16777216 * 2 - 1 = 0.
float Noise(std::uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(static_cast<double>(state >> 40) / 16777216.0 * 2 - 1);
}

// Blocks of stereo noise through two different filters agree with the direct sum, across the block
// boundaries where overlap-save keeps its history.
TEST(FftConvolver, MatchesDirectConvolutionPerChannel) {
    std::uint64_t state = 7;
    std::vector<std::vector<double>> filters(2, std::vector<double>(300));
    for (auto& filter : filters)
        for (double& tap : filter) tap = Noise(state) * 0.1;
    FftConvolver convolver(filters);
    const std::int64_t block = convolver.BlockFrames();
    // With a block at least as long as the filter, the sum reaches back 299 frames at most, never
    // past the block before.
    ASSERT_GE(block, 300);
    const std::int64_t frames = 3 * block;
    std::vector<float> in(static_cast<size_t>(2 * frames)), out(in.size());
    for (float& x : in) x = Noise(state);
    for (std::int64_t b = 0; b < 3; ++b)
        convolver.Process(in.data() + 2 * b * block, out.data() + 2 * b * block);
    double worst = 0;
    // Checking every seventh frame keeps the slow direct sum short and still visits all three
    // blocks.
    for (std::int64_t n = 0; n < frames; n += 7) {
        for (int c = 0; c < 2; ++c) {
            double sum = 0;
            // Frames before the start count as silence, so k stops at n: frame 0 has one term,
            // frame 299 the first full sum.
            for (std::int64_t k = 0; k < 300 && k <= n; ++k)
                sum += filters[static_cast<size_t>(c)][static_cast<size_t>(k)] *
                       in[static_cast<size_t>(2 * (n - k) + c)];
            worst = std::max(worst, std::abs(sum - out[static_cast<size_t>(2 * n + c)]));
        }
    }
    EXPECT_LT(worst, 2e-5);
}

TEST(FftConvolver, MonoImpulseGivesTheFilterBack) {
    const std::vector<std::vector<double>> filters = {{0.0, 0.25, 0.5, 0.25}};
    FftConvolver convolver(filters);
    std::vector<float> in(static_cast<size_t>(convolver.BlockFrames()), 0.0f), out(in.size());
    in[10] = 1;
    convolver.Process(in.data(), out.data());
    for (size_t n = 0; n < 20; ++n) {
        // The impulse at frame 10 brings out the four taps at frames 10 to 13: 0, 0.25, 0.5, 0.25.
        // Anything elsewhere would be a shift or a wrap-around of the transform.
        const double expected = n >= 10 && n < 14 ? filters[0][n - 10] : 0.0;
        EXPECT_NEAR(out[n], expected, 1e-6) << n;
    }
}

// A bank transforms each block once for all its responses: every output is exactly, bit for bit, what a
// convolver of that response alone gives, on every channel and across block boundaries; and so does either
// convolver with its second channel on a thread of its own.
TEST(FftConvolver, BankGivesEachResponsesOwnOutput) {
    std::uint64_t state = 11;
    std::vector<std::vector<double>> bank(3, std::vector<double>(257));
    for (auto& response : bank)
        for (double& tap : response) tap = Noise(state) * 0.1;
    FftConvolver together(2, bank);
    ASSERT_EQ(together.Outputs(), 3);
    const std::int64_t block = together.BlockFrames();
    std::vector<float> in(static_cast<size_t>(2 * 2 * block));
    for (float& x : in) x = Noise(state);
    std::vector<std::vector<float>> outs(3, std::vector<float>(in.size()));
    for (std::int64_t b = 0; b < 2; ++b) {
        // One output pointer per response, each moved on by the same 2 * b * block floats as the
        // input.
        float* const pointers[] = {outs[0].data() + 2 * b * block, outs[1].data() + 2 * b * block,
                                   outs[2].data() + 2 * b * block};
        together.Process(in.data() + 2 * b * block, pointers);
    }
    FftConvolver split(2, bank);
    split.UseTwoThreads();
    std::vector<std::vector<float>> splitOuts(3, std::vector<float>(in.size()));
    for (std::int64_t b = 0; b < 2; ++b) {
        float* const pointers[] = {splitOuts[0].data() + 2 * b * block, splitOuts[1].data() + 2 * b * block,
                                   splitOuts[2].data() + 2 * b * block};
        split.Process(in.data() + 2 * b * block, pointers);
    }
    EXPECT_EQ(splitOuts, outs);
    for (size_t k = 0; k < bank.size(); ++k) {
        for (const bool twoThreads : {false, true}) {
            // This constructor takes one filter per channel, so the response is given twice to
            // match the bank, which applies it to both channels.
            FftConvolver alone(std::vector<std::vector<double>>(2, bank[k]));
            if (twoThreads) alone.UseTwoThreads();
            // The offsets below reuse the bank's block length, and equality to the last bit needs
            // the same cut into blocks.
            ASSERT_EQ(alone.BlockFrames(), block);
            std::vector<float> out(in.size());
            for (std::int64_t b = 0; b < 2; ++b)
                alone.Process(in.data() + 2 * b * block, out.data() + 2 * b * block);
            EXPECT_EQ(out, outs[k]) << "response " << k << (twoThreads ? ", two threads" : "");
        }
    }
}

}  // namespace
}  // namespace vorn
