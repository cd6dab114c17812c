#pragma once
// The analysis frequencies: f(n) = exp(((200 + n) / 1200.0) * log(20000.0)) Hz for n = 1..1000;
// index 0 and the spare rows are 0.

#include <array>
#include <cmath>

namespace vorn {

class FreqTable {
public:
    static constexpr int kRows = 1003;

    // Fills entries 1..1000 (the same values every time).
    void Fill() {
        for (int n = 1; n <= 1000; ++n) hz_[static_cast<size_t>(n)] = Frequency(n);
    }
    double operator[](int n) const { return hz_[static_cast<size_t>(n)]; }

    static double Frequency(int n) { return std::exp(((200 + n) / 1200.0) * std::log(20000.0)); }

private:
    std::array<double, kRows> hz_{};
};

}  // namespace vorn
