#pragma once
// A real-to-complex FFT of one size on FFTW, in double precision, and the lock every FFTW planner call of
// the program takes (FFTW's planner is not thread-safe; executing a plan is).

#include <complex>
#include <mutex>
#include <vector>

namespace vorn {

// Held while creating or destroying any FFTW plan, in double or single precision.
std::mutex& FftwPlannerMutex();

class RealFft {
  public:
    explicit RealFft(int size);  // size >= 2, even
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    int Size() const { return size_; }

    // size real samples in, size / 2 + 1 bins out (unnormalised).
    void Forward(const std::vector<double>& samples, std::vector<std::complex<double>>& bins);
    // size / 2 + 1 bins in, size real samples out, divided by size (so Inverse(Forward(x)) == x).
    void Inverse(const std::vector<std::complex<double>>& bins, std::vector<double>& samples);

  private:
    int size_;
    double* real_;
    void* complex_;  // fftw_complex*
    void* forward_;  // fftw_plan
    void* inverse_;  // fftw_plan
};

}  // namespace vorn
