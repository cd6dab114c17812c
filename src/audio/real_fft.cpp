/*
 * Runs double-precision real transforms of one fixed size through buffers and plans owned by the
 * object. Forward and Inverse copy the caller's data in, execute and copy the result out. Both
 * work in the same two buffers, so one object must not be used by two threads at once.
 */
#include "audio/real_fft.h"

#include <fftw3.h>

#include <algorithm>
#include <stdexcept>

namespace vorn {

std::mutex& FftwPlannerMutex() {
    // A function-local static is built on first use, thread-safely, so the lock is ready even for
    // callers in static initialisation.
    static std::mutex mutex;
    return mutex;
}

RealFft::RealFft(int size) : size_(size) {
    if (size < 2 || size % 2 != 0) throw std::invalid_argument("FFT size must be even and at least 2");
    const std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    real_ = fftw_alloc_real(static_cast<size_t>(size));
    auto* bins = fftw_alloc_complex(static_cast<size_t>(size / 2 + 1));
    complex_ = bins;
    if (!real_ || !bins) {
        // A throwing constructor gets no destructor call, so the buffers are released by hand.
        fftw_free(real_);
        fftw_free(bins);
        throw std::bad_alloc();
    }
    forward_ = fftw_plan_dft_r2c_1d(size, real_, bins, FFTW_ESTIMATE);
    inverse_ = fftw_plan_dft_c2r_1d(size, bins, real_, FFTW_ESTIMATE);
}

RealFft::~RealFft() {
    const std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    fftw_destroy_plan(static_cast<fftw_plan>(forward_));
    fftw_destroy_plan(static_cast<fftw_plan>(inverse_));
    fftw_free(real_);
    fftw_free(complex_);
}

void RealFft::Forward(const std::vector<double>& samples, std::vector<std::complex<double>>& bins) {
    const size_t n = static_cast<size_t>(size_);
    // Clears what the last call left, so samples shorter than the transform are padded with zeros;
    // longer ones are cut.
    std::fill(real_, real_ + n, 0.0);
    std::copy_n(samples.begin(), std::min(n, samples.size()), real_);
    fftw_execute(static_cast<fftw_plan>(forward_));
    const auto* out = static_cast<const fftw_complex*>(complex_);
    bins.resize(n / 2 + 1);
    for (size_t k = 0; k < bins.size(); ++k) bins[k] = {out[k][0], out[k][1]};
}

void RealFft::Inverse(const std::vector<std::complex<double>>& bins, std::vector<double>& samples) {
    const size_t n = static_cast<size_t>(size_);
    auto* in = static_cast<fftw_complex*>(complex_);
    for (size_t k = 0; k <= n / 2; ++k) {
        // Missing bins count as zero and surplus ones are ignored.
        const std::complex<double> bin = k < bins.size() ? bins[k] : std::complex<double>{};
        in[k][0] = bin.real();
        in[k][1] = bin.imag();
    }
    // The c2r plan may overwrite its input; it is refilled on every call.
    fftw_execute(static_cast<fftw_plan>(inverse_));
    samples.assign(real_, real_ + n);
    // FFTW scales neither direction, so a round trip comes back size_ times too large without
    // this.
    for (double& s : samples) s /= size_;
}

}  // namespace vorn
