/*
 * Approximates a gain curve by a few shelf and peak filters and writes them as text.
 * FitParametricFilters turns the curve into rows, then lets AddFilter add one filter at a time and
 * tunes all of them again after each, until the count is reached or no candidate lowers the
 * squared error. Fitter holds the shared state, each filter's response and their sum, so a trial
 * evaluates only the filter that changes. The `current` squares passed between the functions must
 * belong to the Fitter passed with them.
 */
#include "eq/parametric_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/number_text.h"

namespace vorn {
namespace {

// The coefficients are not divided by a0. ResponseAt takes the ratio of numerator and denominator,
// so a common factor cancels out.
struct Biquad {
    double b0, b1, b2, a0, a1, a2;
};

Biquad CookbookBiquad(const ParametricFilter& f) {
    // Dividing by 40 makes this the square root of the linear gain: 12 dB gives about 2, and the
    // filter reaches a * a, about 4.
    const double a = std::pow(10.0, f.gainDb / 40);
    const double w0 = 2 * std::numbers::pi * f.freqHz / kParametricSampleRate;
    const double cosW = std::cos(w0);
    // Q is a divisor and must not be 0; Snapped keeps it at 0.1 or more.
    const double alpha = std::sin(w0) / (2 * f.q);
    const double shelf = 2 * std::sqrt(a) * alpha;
    switch (f.kind) {
        // At 0 Hz the coefficients sum to a ratio of a * a, the full gain, and at half the sample
        // rate to 1, which is 0 dB. The high shelf is the mirror image.
        case FilterKind::kLowShelf:
            return {a * ((a + 1) - (a - 1) * cosW + shelf), 2 * a * ((a - 1) - (a + 1) * cosW),
                    a * ((a + 1) - (a - 1) * cosW - shelf), (a + 1) + (a - 1) * cosW + shelf,
                    -2 * ((a - 1) + (a + 1) * cosW),        (a + 1) + (a - 1) * cosW - shelf};
        case FilterKind::kHighShelf:
            return {a * ((a + 1) + (a - 1) * cosW + shelf), -2 * a * ((a - 1) + (a + 1) * cosW),
                    a * ((a + 1) + (a - 1) * cosW - shelf), (a + 1) - (a - 1) * cosW + shelf,
                    2 * ((a - 1) - (a + 1) * cosW),         (a + 1) - (a - 1) * cosW - shelf};
        case FilterKind::kPeak:
        default:
            // With a gain of 0 dB, a is 1 and numerator and denominator are equal, so the filter
            // is flat.
            return {1 + alpha * a, -2 * cosW, 1 - alpha * a, 1 + alpha / a, -2 * cosW, 1 - alpha / a};
    }
}

// |b0 + b1 z^-1 + b2 z^-2|^2 on the unit circle, from cos w and cos 2w.
double PowerAt(double c0, double c1, double c2, double cosW, double cos2W) {
    // At w = 0 both cosines are 1 and this becomes (c0 + c1 + c2) squared.
    return c0 * c0 + c1 * c1 + c2 * c2 + 2 * (c0 * c1 + c1 * c2) * cosW + 2 * c0 * c2 * cos2W;
}

// One band of the target curve. The cosines depend only on the frequency, so they are computed
// once and reused by every trial filter.
struct FitRow {
    double freqHz, target, cosW, cos2W;
};

double ResponseAt(const Biquad& q, const FitRow& row) {
    const double num = PowerAt(q.b0, q.b1, q.b2, row.cosW, row.cos2W);
    const double den = PowerAt(q.a0, q.a1, q.a2, row.cosW, row.cos2W);
    // These are powers, hence 10 and not 20 times the logarithm. The lower bounds keep a zero out
    // of the division and the logarithm.
    return 10 * std::log10(std::max(num, 1e-300) / std::max(den, 1e-300));
}

// Parameters live on the grid they are printed with.
ParametricFilter Snapped(ParametricFilter f) {
    const bool shelf = f.kind != FilterKind::kPeak;
    f.freqHz = RoundToDecimals(std::clamp(f.freqHz, 20.0, 20000.0), 1);
    f.gainDb = RoundToDecimals(std::clamp(f.gainDb, -30.0, 30.0), 2);
    // Shelves get a narrower range of Q than peaks. The bounds lie on the rounding grid
    // themselves, so rounding after the clamp cannot leave the range.
    f.q = RoundToDecimals(std::clamp(f.q, shelf ? 0.4 : 0.1, shelf ? 2.0 : 20.0), 3);
    return f;
}

// The fit's working state: the rows, each filter's response on them and the sum.
class Fitter {
  public:
    // rows_ is declared before sum_ and so is filled first; sum_ takes its size from it. Swapping
    // the two members would size the sum from an empty vector.
    explicit Fitter(std::vector<FitRow> rows) : rows_(std::move(rows)), sum_(rows_.size(), 0.0) {}

    const std::vector<ParametricFilter>& Filters() const { return filters_; }
    const std::vector<FitRow>& Rows() const { return rows_; }

    std::vector<double> ResponseOf(const ParametricFilter& f) const {
        const Biquad q = CookbookBiquad(f);
        std::vector<double> r(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) r[i] = ResponseAt(q, rows_[i]);
        return r;
    }

    // Sum of squares with filter `index` replaced by `response` (index == size: added).
    double SquaresWith(size_t index, const std::vector<double>& response) const {
        double squares = 0;
        for (size_t i = 0; i < rows_.size(); ++i) {
            const double old = index < responses_.size() ? responses_[index][i] : 0.0;
            // With a sum of 3 dB, an old response of 1, a new one of 2 and a target of 5, the
            // error is -1 dB. Nothing is stored, so a trial can be dropped at no cost.
            const double d = sum_[i] - old + response[i] - rows_[i].target;
            squares += d * d;
        }
        return squares;
    }

    // Adding a filter with no effect gives the error of the present set.
    double Squares() const { return SquaresWith(responses_.size(), std::vector<double>(rows_.size(), 0.0)); }

    void Set(size_t index, const ParametricFilter& f, std::vector<double> response) {
        // `index` may be at most the number of filters. A new one starts with a zero response, so
        // the update below serves for adding and replacing alike.
        if (index == filters_.size()) {
            filters_.push_back(f);
            responses_.emplace_back(rows_.size(), 0.0);
        }
        // The old response is still needed here, so it may be overwritten only after the sum is
        // updated.
        for (size_t i = 0; i < rows_.size(); ++i) sum_[i] += response[i] - responses_[index][i];
        filters_[index] = f;
        responses_[index] = std::move(response);
    }

    // Positive where the filters still lack gain, negative where they have too much.
    double Residual(size_t row) const { return rows_[row].target - sum_[row]; }

  private:
    std::vector<FitRow> rows_;
    // Per row, the sum of all entries in responses_, apart from rounding; Set is the only method
    // that changes either.
    std::vector<double> sum_;
    std::vector<ParametricFilter> filters_;
    // Runs parallel to filters_, each entry as long as rows_.
    std::vector<std::vector<double>> responses_;
};

// Moves one parameter of filter `index` in steps that halve when neither direction helps. Starts from
// `current` squares; returns the squares reached.
double RefineParameter(Fitter& fitter, size_t index, ParametricFilter f, int parameter, double current) {
    double step = parameter == 1 ? 1.0 : 0.5;  // dB for the gain, octaves for frequency and Q
    // The gain steps run 1, 0.5, 0.25 down to about 0.016 dB; the next half is below 0.01 and ends
    // the search. Octave steps end at about 0.004.
    const double smallest = parameter == 1 ? 0.01 : 0.002;
    while (step >= smallest) {
        bool moved = false;
        for (double direction : {1.0, -1.0}) {
            ParametricFilter trial = f;
            if (parameter == 0) trial.freqHz *= std::exp2(direction * step);
            if (parameter == 1) trial.gainDb += direction * step;
            if (parameter == 2) trial.q *= std::exp2(direction * step);
            // Snapped before it is measured, so the error belongs to the filter as printed. A step
            // too small to leave the grid point brings no gain and counts as not moved.
            trial = Snapped(trial);
            std::vector<double> response = fitter.ResponseOf(trial);
            const double squares = fitter.SquaresWith(index, response);
            // Only a strict decrease is accepted. Accepting equal errors could move back and forth
            // between two settings forever.
            if (squares < current) {
                current = squares;
                f = trial;
                fitter.Set(index, f, std::move(response));
                moved = true;
                // After a success the same step is tried again from the new place, upwards first.
                break;
            }
        }
        if (!moved) step /= 2;
    }
    return current;
}

double RefineFilter(Fitter& fitter, size_t index, double current) {
    // Gain, frequency, Q, then the gain again, because moving the other two shifts the best gain.
    // The filter is read anew each time, as RefineParameter stores its progress in the Fitter and
    // not in its argument.
    for (int parameter : {1, 0, 2, 1})
        current = RefineParameter(fitter, index, fitter.Filters()[index], parameter, current);
    return current;
}

std::vector<ParametricFilter> Candidates(const Fitter& fitter) {
    const std::vector<FitRow>& rows = fitter.Rows();
    // Needs at least one row, since rows[worst] is read below; FitParametricFilters returns early
    // when there are none. On a tie the first row is kept.
    size_t worst = 0;
    for (size_t i = 1; i < rows.size(); ++i)
        if (std::fabs(fitter.Residual(i)) > std::fabs(fitter.Residual(worst))) worst = i;
    double low = 0, high = 0;
    int lowRows = 0, highRows = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The shelves start from the mean residual of their end of the spectrum: residuals of 2
        // and 4 dB below 120 Hz suggest a low shelf of 3 dB.
        if (rows[i].freqHz < 120) low += fitter.Residual(i), ++lowRows;
        if (rows[i].freqHz > 6000) high += fitter.Residual(i), ++highRows;
    }
    std::vector<ParametricFilter> candidates;
    // Three peaks on the worst band, from wide to narrow, as the search may settle differently
    // from each.
    for (double q : {0.7, 2.0, 5.0})
        candidates.push_back(Snapped({FilterKind::kPeak, rows[worst].freqHz, fitter.Residual(worst), q}));
    if (lowRows > 0) candidates.push_back(Snapped({FilterKind::kLowShelf, 120, low / lowRows, 0.707}));
    if (highRows > 0) candidates.push_back(Snapped({FilterKind::kHighShelf, 6000, high / highRows, 0.707}));
    return candidates;
}

// Adds the candidate that lowers the error most once refined; false when none lowers it.
bool AddFilter(Fitter& fitter, double& current) {
    Fitter best = fitter;
    double bestSquares = current;
    for (const ParametricFilter& candidate : Candidates(fitter)) {
        // Each candidate is refined on its own copy, so a losing one leaves no trace in the
        // fitter.
        Fitter trial = fitter;
        const size_t index = trial.Filters().size();
        std::vector<double> response = trial.ResponseOf(candidate);
        double squares = trial.SquaresWith(index, response);
        trial.Set(index, candidate, std::move(response));
        squares = RefineFilter(trial, index, squares);
        if (squares < bestSquares) {
            bestSquares = squares;
            best = std::move(trial);
        }
    }
    // On false neither the fitter nor `current` has changed, and the caller stops adding.
    if (!(bestSquares < current)) return false;
    fitter = std::move(best);
    current = bestSquares;
    return true;
}

std::vector<FitRow> FitRows(const std::vector<double>& freqHz, const std::vector<double>& gainDb) {
    std::vector<FitRow> rows;
    for (size_t i = 0; i < freqHz.size() && i < gainDb.size(); ++i) {
        // A single gain that is not finite would spoil every sum of squares, so its row is
        // dropped.
        if (freqHz[i] < 20 || freqHz[i] > 20000 || !std::isfinite(gainDb[i])) continue;
        const double w = 2 * std::numbers::pi * freqHz[i] / kParametricSampleRate;
        rows.push_back({freqHz[i], gainDb[i], std::cos(w), std::cos(2 * w)});
    }
    return rows;
}

const char* KindText(FilterKind kind) {
    switch (kind) {
        case FilterKind::kLowShelf:
            return "LSC";
        case FilterKind::kHighShelf:
            return "HSC";
        case FilterKind::kPeak:
        default:
            return "PK";
    }
}

}  // namespace

double FilterResponseDb(const ParametricFilter& filter, double freqHz) {
    const double w = 2 * std::numbers::pi * freqHz / kParametricSampleRate;
    // The 0 is the row's target, which ResponseAt does not read.
    return ResponseAt(CookbookBiquad(filter), {freqHz, 0, std::cos(w), std::cos(2 * w)});
}

ParametricFit FitParametricFilters(const std::vector<double>& freqHz, const std::vector<double>& gainDb,
                                   int maxFilters) {
    Fitter fitter(FitRows(freqHz, gainDb));
    ParametricFit fit;
    if (fitter.Rows().empty()) return fit;
    // With no filters yet this is the sum of the squared targets.
    double current = fitter.Squares();
    // A request for 0 or fewer filters still allows one.
    const int wanted = std::clamp(maxFilters, 1, kMaxParametricFilters);
    while (static_cast<int>(fitter.Filters().size()) < wanted && AddFilter(fitter, current)) {
        // Filters overlap, so a new one changes what is best for the earlier ones; two passes over
        // the whole set let them adjust to each other.
        for (int sweep = 0; sweep < 2; ++sweep)
            for (size_t index = 0; index < fitter.Filters().size(); ++index)
                current = RefineFilter(fitter, index, current);
    }
    fit.filters = fitter.Filters();
    // The error and the preamp are evaluated afresh from the filters as printed, not from the running sum.
    const std::vector<FitRow>& rows = fitter.Rows();
    double largest = 0, squares = 0;
    for (const FitRow& row : rows) {
        double sum = 0;
        for (const ParametricFilter& f : fit.filters) sum += FilterResponseDb(f, row.freqHz);
        // Starts at 0, so a set that only cuts needs no preamp; a highest boost of 4.37 dB gives
        // -4.37.
        largest = std::max(largest, sum);
        squares += (sum - row.target) * (sum - row.target);
    }
    // Adding 0.0 turns a negative zero into a plain one, which keeps a minus sign off a preamp of
    // 0.
    fit.preampDb = -RoundToDecimals(largest, 2) + 0.0;
    fit.rmsErrorDb = std::sqrt(squares / static_cast<double>(rows.size()));
    return fit;
}

std::string ParametricText(const ParametricFit& fit) {
    std::string text = "Preamp: " + FixedText(fit.preampDb, 2) + " dB\n";
    for (size_t i = 0; i < fit.filters.size(); ++i) {
        const ParametricFilter& f = fit.filters[i];
        // The decimals match the grid of Snapped, so the text holds the very values the error was
        // computed from. Numbering starts at 1.
        text += "Filter " + std::to_string(i + 1) + ": ON " + KindText(f.kind) + " Fc " +
                FixedText(f.freqHz, 1) + " Hz Gain " + FixedText(f.gainDb, 2) + " dB Q " + FixedText(f.q, 3) +
                "\n";
    }
    text += "# RMS error " + FixedText(fit.rmsErrorDb, 2) + " dB\n";
    return text;
}

}  // namespace vorn
