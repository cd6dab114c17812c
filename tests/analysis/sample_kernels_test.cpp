// The level pass's sample loops: the vector forms against plain loops, on random and extreme samples
// and on lengths that leave a tail after the last whole vector.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/sample_kernels.h"

namespace vorn {
namespace {

// Four sample buffers with indices 0 to 8000: noise, the two 16-bit limits held constant, and the
// limits alternating. The fixed seed makes a failure repeatable. The value -32768 matters because
// its absolute value, 32768, does not fit in 16 bits.
std::vector<std::vector<std::int32_t>> SampleSets() {
    std::mt19937 random(11);
    std::vector<std::int32_t> noise(8001), low(8001, -32768), high(8001, 32767), alternating(8001);
    for (size_t i = 0; i < noise.size(); ++i) {
        // The remainder 0 to 65535 is shifted to -32768 to 32767, the full 16-bit range.
        noise[i] = static_cast<std::int32_t>(random() % 65536) - 32768;
        alternating[i] = i % 2 ? 32767 : -32768;
    }
    return {noise, low, high, alternating};
}

// The reference loops add in 64 bits, while BandSums returns 32-bit sums. The largest case still
// fits: 7501 samples of size 32768 give 245792768.
TEST(SampleKernels, BandAndAbsoluteSumsEqualPlainLoops) {
    std::mt19937 random(5);
    std::vector<std::int8_t> signs(8001);
    // Remainders 0, 1 and 2 become the signs -1, 0 and 1.
    for (std::int8_t& s : signs) s = static_cast<std::int8_t>(static_cast<int>(random() % 3) - 1);
    // With all signs -1 and all samples -32768, every product is +32768, so nothing cancels and
    // the sums reach their largest size.
    std::vector<std::int8_t> negative(8001, -1);
    struct Range {
        int from, to, q;
    };
    // Both ends are included, and q is how far back the second sum reads, so from must not be less
    // than q. The range 7 to 7 is a single sample; 9 to 30 is 22 samples, two vectors of eight
    // 32-bit values and a tail of six.
    const std::vector<Range> ranges = {{55, 7500, 55}, {0, 7500, 0}, {500, 7500, 0}, {7, 7, 3}, {9, 30, 9}};
    for (const std::vector<std::int32_t>& x : SampleSets()) {
        for (const std::vector<std::int8_t>* s : {&signs, &negative}) {
            for (const Range& r : ranges) {
                std::int64_t in = 0, quad = 0, absolute = 0;
                for (int i = r.from; i <= r.to; ++i) {
                    in += (*s)[static_cast<size_t>(i)] * x[static_cast<size_t>(i)];
                    quad += (*s)[static_cast<size_t>(i)] * x[static_cast<size_t>(i - r.q)];
                    absolute += std::abs(x[static_cast<size_t>(i)]);
                }
                const std::string where = std::to_string(r.from) + ".." + std::to_string(r.to);
                for (bool avx2 : {false, true}) {
                    // Starting at -1 shows whether the sums are overwritten: adding to the old
                    // value would leave each one too low by 1.
                    std::int32_t gotIn = -1, gotQuad = -1;
                    BandSums(x.data(), s->data(), r.from, r.to, r.q, gotIn, gotQuad, avx2);
                    EXPECT_EQ(gotIn, in) << where << " avx2 " << avx2;
                    EXPECT_EQ(gotQuad, quad) << where << " avx2 " << avx2;
                    EXPECT_EQ(AbsoluteSum(x.data(), r.from, r.to, avx2), absolute)
                        << where << " avx2 " << avx2;
                }
            }
        }
    }
}

TEST(SampleKernels, StereoFramesDecodeToSignedSamples) {
    std::mt19937 random(3);
    std::vector<unsigned char> bytes(4 * 8000);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    // Extremes at the start: -32768 | 32767, then -1 | 0.
    const unsigned char extremes[] = {0x00, 0x80, 0xff, 0x7f, 0xff, 0xff, 0x00, 0x00};
    // Overwrites the first two frames, so the known values sit where the checks at the end of the
    // loop look for them.
    std::copy(std::begin(extremes), std::end(extremes), bytes.begin());
    // 13 and 7 leave frames that do not fill a vector of eight, and 0 must write nothing at all.
    for (int frames : {8000, 13, 7, 0}) {
        for (bool avx2 : {false, true}) {
            // One element more than the longest run, filled with 99, so that the element just
            // after the last frame can be checked even for 8000 frames.
            std::vector<std::int32_t> left(8001, 99), right(8001, 99);
            DecodeStereo(bytes.data(), frames, left.data(), right.data(), avx2);
            for (int i = 0; i < frames; ++i) {
                const size_t b = 4 * static_cast<size_t>(i);
                // The low byte comes first. Bytes 0x00 and 0x80 join to 0x8000, which the 16-bit
                // cast turns into -32768.
                ASSERT_EQ(left[static_cast<size_t>(i)],
                          static_cast<std::int16_t>(bytes[b] | bytes[b + 1] << 8));
                ASSERT_EQ(right[static_cast<size_t>(i)],
                          static_cast<std::int16_t>(bytes[b + 2] | bytes[b + 3] << 8));
            }
            EXPECT_EQ(left[static_cast<size_t>(frames)], 99) << "wrote past the frames";
            if (frames == 8000) {
                EXPECT_EQ(left[0], -32768);
                EXPECT_EQ(right[0], 32767);
                EXPECT_EQ(left[1], -1);
                EXPECT_EQ(right[1], 0);
            }
        }
    }
}

// The level sums read straight from a chunk's bytes equal the sums of the decoded sample buffers, for
// stereo and mono, whole and short chunks, and quarter periods at and around the edges of the range.
TEST(SampleKernels, ChunkLevelSumsFromBytesEqualTheDecodedSums) {
    std::mt19937 random(17);
    std::vector<unsigned char> noise(4 * 8000), extremes(4 * 8000);
    for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
    for (size_t i = 0; i < extremes.size(); i += 2) {
        // Every third sample is -32768 and the two after it are 32767. As 3 is not a multiple of
        // the two stereo channels, both channels receive both extremes.
        const bool low = (i / 2) % 3 == 0;
        extremes[i] = low ? 0x00 : 0xff;
        extremes[i + 1] = low ? 0x80 : 0x7f;
    }
    std::vector<std::int8_t> signs(kCorrelationEnd + 1);
    for (std::int8_t& s : signs) s = static_cast<std::int8_t>(static_cast<int>(random() % 3) - 1);
    for (const std::vector<unsigned char>* bytes : {&noise, &extremes}) {
        for (int frameBytes : {4, 2}) {
            // With 499 frames the chunk ends just before index 500, where the absolute sums begin,
            // so those must be zero. With 0 frames every sum is zero.
            for (int frames : {8000, 7999, 7501, 4000, 499, 0}) {
                // The decoded buffers x[0..8000] as the level pass held them.
                std::vector<std::int32_t> left(8001, 0), right(8001, 0);
                // Frame i - 1 goes to index i, leaving x[0] at zero. Samples after the last frame
                // also stay zero, so a short chunk is summed as if padded with silence.
                for (int i = 1; i <= frames; ++i) {
                    const size_t b = static_cast<size_t>(i - 1) * static_cast<size_t>(frameBytes);
                    left[static_cast<size_t>(i)] =
                        static_cast<std::int16_t>((*bytes)[b] | (*bytes)[b + 1] << 8);
                    right[static_cast<size_t>(i)] =
                        frameBytes == 2 ? left[static_cast<size_t>(i)]
                                        : static_cast<std::int16_t>((*bytes)[b + 2] | (*bytes)[b + 3] << 8);
                }
                // q is both the first index summed and the distance back, so the second sum starts
                // at x[0]. For a q above kCorrelationEnd the range is empty and both band sums
                // must be zero, without a read beyond the buffers.
                for (int q : {0, 1, 7, 55, 56, 500, 7493, 7499, 7500, 7501, 9000}) {
                    LevelSums expected;
                    // The expected values come from the plain form, which the first test compares
                    // with its own loops.
                    BandSums(left.data(), signs.data(), q, kCorrelationEnd, q, expected.inLeft,
                             expected.quadLeft, false);
                    BandSums(right.data(), signs.data(), q, kCorrelationEnd, q, expected.inRight,
                             expected.quadRight, false);
                    // The absolute sums start at 500 whatever q is, so they must not change along
                    // this loop.
                    expected.absoluteLeft = AbsoluteSum(left.data(), 500, kCorrelationEnd, false);
                    expected.absoluteRight = AbsoluteSum(right.data(), 500, kCorrelationEnd, false);
                    for (bool avx2 : {false, true}) {
                        const LevelSums got =
                            ChunkLevelSums(bytes->data(), frameBytes, frames, signs.data(), q, avx2);
                        EXPECT_TRUE(got == expected) << "frame bytes " << frameBytes << ", frames " << frames
                                                     << ", q " << q << ", avx2 " << avx2;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vorn
