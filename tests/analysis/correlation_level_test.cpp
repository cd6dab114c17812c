// The level hundredths of the spectrum rows: the single-precision shortcut gives the same whole number
// as the double logarithm and the level text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/spectrum.h"

namespace vorn {
namespace {

// The expected value, computed wholly in double precision; the shortcut must equal it with no
// tolerance.
std::int64_t Exact(std::int64_t in, std::int64_t quad, int q, double gain) {
    return LevelHundredths(CorrelationLevel(static_cast<double>(in), static_cast<double>(quad), q, gain));
}

TEST(CorrelationHundredths, EqualsTheLevelTextForAnySums) {
    // 7501 * 32768 = 245,792,768.
    constexpr std::int64_t kLargest = 7501LL * 32768;  // every term at full scale
    struct Case {
        std::int64_t in, quad;
        int q;
    };
    std::vector<Case> cases = {{0, 0, 1},         {0, 1, 1},          {-1, 0, 2100}, {kLargest, kLargest, 1},
                               {-kLargest, 0, 1}, {kLargest, -1, 55}, {7, -3, 17},   {123456, 654321, 300}};
    // The fixed seed makes a failing case come up again on the next run.
    std::mt19937_64 random(17);
    // Drawing the logarithm evenly makes small sums as frequent as large ones: 1 to 10 is as
    // likely as 1,000 to 10,000.
    std::uniform_real_distribution<double> exponent(0, std::log(static_cast<double>(kLargest)));
    const int quarters[] = {1, 2, 3, 8, 55, 551, 2100};
    for (int i = 0; i < 1'000'000; ++i) {
        const auto magnitude = [&] { return static_cast<std::int64_t>(std::exp(exponent(random))); };
        const std::int64_t in = (random() % 2 ? 1 : -1) * magnitude();
        // exp of a non-negative number is at least 1, so a zero has to be put in on purpose, here
        // about once in 16.
        const std::int64_t quad = random() % 16 == 0 ? 0 : (random() % 2 ? 1 : -1) * magnitude();
        cases.push_back({in, quad, quarters[random() % 7]});
    }
    int mismatches = 0;
    for (const Case& c : cases) {
        for (double gain : {1.0, 0.5}) {
            // The count goes up only on a difference; the first five are printed and the rest just
            // counted.
            if (CorrelationHundredths(c.in, c.quad, c.q, gain) != Exact(c.in, c.quad, c.q, gain) &&
                ++mismatches <= 5)
                ADD_FAILURE() << "I " << c.in << ", Q " << c.quad << ", q " << c.q << ", gain " << gain;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace vorn
