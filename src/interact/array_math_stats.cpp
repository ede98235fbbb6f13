// ArrayMath - moving windows, LOWESS smoothing and aggregation.
//
// The window operations count only the elements other than MissingValue,
// which they pass over and leave. The first interval - 1 such elements become
// MissingValue, each later one the statistic of the last interval of them. An
// interval longer than the present elements therefore leaves only
// MissingValue, which is settled before any ring is allocated: a ring never
// has more slots than there are elements.
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <vector>

#include "interact/array_math.h"

namespace zd {

namespace {

int64_t countPresent(const double* a, int32_t count) {
  int64_t k = 0;
  for (int32_t i = 0; i < count; ++i)
    if (a[i] != MissingValue) ++k;
  return k;
}

// True when the window operation has work to do; otherwise every present
// element has been made MissingValue (or, below 2, nothing changes).
bool prepareWindow(double* a, int32_t count, int32_t interval) {
  if (interval < 2) return false;
  if (interval - 1 < countPresent(a, count)) return true;
  for (int32_t i = 0; i < count; ++i) a[i] = MissingValue;
  return false;
}

// The rank position of a percentile among k sorted values: x = (k - 1) p / 100
// with p clamped to [0, 100] (NaN as 0), and j = floor(x).
struct RankPosition {
  double x;
  int32_t j;
  bool whole;
};

RankPosition rankPosition(int32_t k, double percentile) {
  const double p = percentile != percentile ? 0.0 : std::clamp(percentile, 0.0, 100.0);
  const double x = (k - 1) * p / 100;
  const int32_t j = std::min(static_cast<int32_t>(std::floor(x)), k - 1);
  return {x, j, x == j || j + 1 >= k};
}

// A count of present ranks, answering "the r-th smallest present" in log time.
class RankTree {
 public:
  explicit RankTree(size_t size) : tree_(size + 1, 0) {
    while (top_ * 2 <= size) top_ *= 2;
  }
  void add(size_t rank, int32_t delta) {
    for (size_t i = rank + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  // The rank of the r-th (from 0) present element; r must be below the total.
  size_t find(int32_t r) const {
    size_t pos = 0;
    for (size_t step = top_; step > 0; step /= 2) {
      if (pos + step < tree_.size() && tree_[pos + step] <= r) {
        pos += step;
        r -= tree_[pos];
      }
    }
    return pos;
  }

 private:
  std::vector<int32_t> tree_;
  size_t top_ = 1;
};

}  // namespace

// --- moving windows ----------------------------------------------------------

ArrayMath* ArrayMathImpl::movAvg(int32_t interval) {
  double* a = values_.get();
  if (!prepareWindow(a, count_, interval)) return this;
  // The ring starts at 0, so the running sum may subtract a slot before it
  // was ever filled.
  std::vector<double> ring(static_cast<size_t>(interval), 0.0);
  size_t pos = 0;
  double sum = 0;
  int64_t k = 0;
  for (int32_t i = 0; i < count_; ++i) {
    if (a[i] == MissingValue) continue;
    ring[pos] = a[i];
    sum += a[i];
    a[i] = k >= interval - 1 ? sum / interval : MissingValue;
    pos = (pos + 1) % ring.size();
    sum -= ring[pos];
    ++k;
  }
  return this;
}

ArrayMath* ArrayMathImpl::movStdDev(int32_t interval) {
  double* a = values_.get();
  if (!prepareWindow(a, count_, interval)) return this;
  std::vector<double> ring(static_cast<size_t>(interval), 0.0);
  size_t pos = 0;
  double s1 = 0;
  double s2 = 0;
  int64_t k = 0;
  for (int32_t i = 0; i < count_; ++i) {
    if (a[i] == MissingValue) continue;
    const double v = a[i];
    ring[pos] = v;
    s1 += v;
    s2 += v * v;
    if (k >= interval - 1) {
      const double d = interval * s2 - s1 * s1;
      a[i] = (d > 0 ? std::sqrt(d) : 0) / interval;
    } else {
      a[i] = MissingValue;
    }
    pos = (pos + 1) % ring.size();
    s1 -= ring[pos];
    s2 -= ring[pos] * ring[pos];
    ++k;
  }
  return this;
}

ArrayMath* ArrayMathImpl::expAvg(double smoothingFactor) {
  double* a = values_.get();
  bool started = false;
  double average = 0;
  for (int32_t i = 0; i < count_; ++i) {
    if (a[i] == MissingValue) continue;
    average = started ? average * (1 - smoothingFactor) + a[i] * smoothingFactor : a[i];
    started = true;
    a[i] = average;
  }
  return this;
}

// The extreme of each window from a monotonic queue of candidates rather than
// a scan of the window, so the cost stays linear whatever the interval. A NaN
// has no place in an ordering: a window that holds one gives NaN.
template <class Better>
void ArrayMathImpl::movingExtreme(int32_t interval, Better better) {
  double* a = values_.get();
  if (!prepareWindow(a, count_, interval)) return;
  struct Candidate {
    int64_t k;
    double v;
  };
  std::deque<Candidate> queue;
  int64_t lastNaN = -1 - int64_t{interval};
  int64_t k = 0;
  for (int32_t i = 0; i < count_; ++i) {
    if (a[i] == MissingValue) continue;
    const double v = a[i];
    if (v != v) {
      lastNaN = k;
    } else {
      while (!queue.empty() && !better(queue.back().v, v)) queue.pop_back();
      queue.push_back({k, v});
    }
    while (!queue.empty() && queue.front().k <= k - interval) queue.pop_front();
    if (k < interval - 1)
      a[i] = MissingValue;
    else
      a[i] = lastNaN > k - interval ? std::numeric_limits<double>::quiet_NaN() : queue.front().v;
    ++k;
  }
}

ArrayMath* ArrayMathImpl::movMax(int32_t interval) {
  movingExtreme(interval, [](double held, double incoming) { return held > incoming; });
  return this;
}

ArrayMath* ArrayMathImpl::movMin(int32_t interval) {
  movingExtreme(interval, [](double held, double incoming) { return held < incoming; });
  return this;
}

// Each window's ranks come from a count over the ranks of all present values
// (sorted once), so the cost is n log n instead of a selection per window. The
// values found are the window's j-th and (j + 1)-th smallest exactly as a
// selection in the window would find them. A window that holds a NaN, which
// has no rank, gives NaN.
void ArrayMathImpl::movingPercentile(int32_t interval, double percentile) {
  double* a = values_.get();
  if (!prepareWindow(a, count_, interval)) return;
  std::vector<double> present;
  for (int32_t i = 0; i < count_; ++i)
    if (a[i] != MissingValue) present.push_back(a[i]);
  const size_t total = present.size();
  std::vector<size_t> order;
  order.reserve(total);
  for (size_t k = 0; k < total; ++k)
    if (present[k] == present[k]) order.push_back(k);
  std::sort(order.begin(), order.end(), [&present](size_t l, size_t r) {
    return present[l] < present[r] || (present[l] == present[r] && l < r);
  });
  constexpr size_t kNoRank = SIZE_MAX;
  std::vector<size_t> rankOf(total, kNoRank);
  for (size_t r = 0; r < order.size(); ++r) rankOf[order[r]] = r;

  const RankPosition at = rankPosition(interval, percentile);
  RankTree tree(order.size());
  int64_t nanInWindow = 0;
  const auto window = static_cast<size_t>(interval);
  size_t k = 0;
  for (int32_t i = 0; i < count_; ++i) {
    if (a[i] == MissingValue) continue;
    if (rankOf[k] == kNoRank)
      ++nanInWindow;
    else
      tree.add(rankOf[k], 1);
    if (k >= window) {
      const size_t leaving = k - window;
      if (rankOf[leaving] == kNoRank)
        --nanInWindow;
      else
        tree.add(rankOf[leaving], -1);
    }
    if (k + 1 < window) {
      a[i] = MissingValue;
    } else if (nanInWindow > 0) {
      a[i] = std::numeric_limits<double>::quiet_NaN();
    } else {
      const double wj = present[order[tree.find(at.j)]];
      if (at.whole) {
        a[i] = wj;
      } else {
        const double wj1 = present[order[tree.find(at.j + 1)]];
        a[i] = (at.x - at.j) * wj1 + ((1 - at.x) + at.j) * wj;
      }
    }
    ++k;
  }
}

ArrayMath* ArrayMathImpl::movPercentile(int32_t interval, double percentile) {
  movingPercentile(interval, percentile);
  return this;
}

ArrayMath* ArrayMathImpl::movMed(int32_t interval) {
  movingPercentile(interval, 50);
  return this;
}

ArrayMath* ArrayMathImpl::movCorr(int32_t interval, DoubleArray b) {
  double* a = values_.get();
  if (b.empty()) {
    if (count_ < 1) return this;
    std::vector<double> index(static_cast<size_t>(count_));
    std::iota(index.begin(), index.end(), 0.0);
    return movCorr(interval, DoubleArray(count_, index.data()));
  }
  const int32_t m = std::min(count_, b.len);
  for (int32_t i = m; i < count_; ++i) a[i] = MissingValue;
  if (interval <= 1) {
    std::fill(a, a + m, 1.0);
    return this;
  }
  int64_t pairs = 0;
  for (int32_t i = 0; i < m; ++i)
    if (!detail::isAbsent(a[i]) && !detail::isAbsent(b[i])) ++pairs;
  if (interval - 1 >= pairs) {
    std::fill(a, a + m, MissingValue);
    return this;
  }
  const auto window = static_cast<size_t>(interval);
  std::vector<double> rx(window, 0.0);
  std::vector<double> ry(window, 0.0);
  size_t pos = 0;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  int64_t k = 0;
  for (int32_t i = 0; i < m; ++i) {
    const double x = a[i];
    const double y = b[i];
    if (detail::isAbsent(x) || detail::isAbsent(y)) {
      a[i] = MissingValue;
      continue;
    }
    rx[pos] = x;
    ry[pos] = y;
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
    if (k >= interval - 1) {
      const double product = (interval * sxx - sx * sx) * (interval * syy - sy * sy);
      const double r = product > 0 ? std::sqrt(product) : 0;
      a[i] = (interval * sxy - sy * sx) / r;
    } else {
      a[i] = MissingValue;
    }
    pos = (pos + 1) % window;
    sx -= rx[pos];
    sy -= ry[pos];
    sxx -= rx[pos] * rx[pos];
    syy -= ry[pos] * ry[pos];
    sxy -= rx[pos] * ry[pos];
    ++k;
  }
  return this;
}

// --- LOWESS ------------------------------------------------------------------

namespace {

// Robust locally weighted regression over N points with ascending x: tricube
// weights over a neighbourhood of ns points, then bisquare robustness weights
// from the residuals for each further fit.
class Lowess {
 public:
  Lowess(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {}

  std::vector<double> run(double smoothness, int32_t iterations) {
    const auto n = static_cast<int64_t>(x_.size());
    std::vector<double> fitted(x_.size());
    if (n == 1) {
      fitted[0] = y_[0];
      return fitted;
    }
    const double f = smoothness != smoothness ? 0.0 : std::clamp(smoothness, 0.0, 1.0);
    const int64_t ns =
        std::max<int64_t>(2, std::min<int64_t>(n, static_cast<int64_t>(std::floor(n * f + 1e-7))));
    const int32_t passes = std::clamp(iterations, 0, 50) + 1;
    robustness_.assign(x_.size(), 1.0);
    weights_.assign(x_.size(), 0.0);
    for (int32_t pass = 0; pass < passes; ++pass) {
      fit(ns, pass > 0, fitted);
      if (pass + 1 < passes) updateRobustness(fitted);
    }
    return fitted;
  }

 private:
  void fit(int64_t ns, bool robust, std::vector<double>& fitted) {
    const auto n = static_cast<int64_t>(x_.size());
    int64_t left = 0;
    int64_t right = ns - 1;
    int64_t i = 0;
    while (i < n) {
      while (right < n - 1 && x_[i] - x_[left] > x_[right + 1] - x_[i]) {
        ++left;
        ++right;
      }
      fitted[i] = localFit(i, left, right, robust);
      // Points that share the fitted x share its value.
      int64_t next = i + 1;
      while (next < n && x_[next] == x_[i]) fitted[next++] = fitted[i];
      i = next;
    }
  }

  double localFit(int64_t i, int64_t left, int64_t right, bool robust) {
    const auto n = static_cast<int64_t>(x_.size());
    const double xs = x_[i];
    const double h = std::max(xs - x_[left], x_[right] - xs);
    const double h9 = 0.999 * h;
    const double h1 = 0.001 * h;
    double total = 0;
    int64_t j = left;
    for (; j < n; ++j) {
      weights_[j] = 0;
      const double r = std::fabs(x_[j] - xs);
      if (r <= h9) {
        double w = 1;
        if (r > h1) {
          const double q = r / h;
          const double t = 1 - q * q * q;
          w = t * t * t;
        }
        if (robust) w *= robustness_[j];
        weights_[j] = w;
        total += w;
      } else if (x_[j] > xs) {
        break;
      }
    }
    const int64_t last = j - 1;
    if (!(total > 0)) return y_[i];
    for (int64_t k = left; k <= last; ++k) weights_[k] /= total;
    if (h > 0) {
      double a = 0;
      for (int64_t k = left; k <= last; ++k) a += weights_[k] * x_[k];
      double c = 0;
      for (int64_t k = left; k <= last; ++k) c += weights_[k] * (x_[k] - a) * (x_[k] - a);
      if (std::sqrt(c) > 0.001 * (x_[last] - x_[left])) {
        const double b = (xs - a) / c;
        for (int64_t k = left; k <= last; ++k) weights_[k] = ((x_[k] - a) * b + 1) * weights_[k];
      }
    }
    double value = 0;
    for (int64_t k = left; k <= last; ++k) value += weights_[k] * y_[k];
    return value;
  }

  void updateRobustness(const std::vector<double>& fitted) {
    const size_t n = x_.size();
    std::vector<double> residual(n);
    for (size_t i = 0; i < n; ++i) residual[i] = std::fabs(y_[i] - fitted[i]);
    std::vector<double> sorted = residual;
    const size_t m1 = n / 2;
    const size_t m2 = n - n / 2 - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(m1), sorted.end(),
                     detail::lessNaNLast);
    double low = sorted[m1];
    if (m2 < m1)
      low = *std::max_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(m1),
                              detail::lessNaNLast);
    const double cmad = 3 * (sorted[m1] + low);
    for (size_t i = 0; i < n; ++i) {
      const double e = residual[i];
      if (e <= 0.001 * cmad) {
        robustness_[i] = 1;
      } else if (e <= 0.999 * cmad) {
        const double q = e / cmad;
        const double t = 1 - q * q;
        robustness_[i] = t * t;
      } else {
        robustness_[i] = 0;
      }
    }
  }

  std::vector<double> x_;
  std::vector<double> y_;
  std::vector<double> robustness_;
  std::vector<double> weights_;
};

}  // namespace

ArrayMath* ArrayMathImpl::lowess(double smoothness, int32_t iterations) {
  if (count_ < 2) return this;
  std::vector<double> index(static_cast<size_t>(count_));
  std::iota(index.begin(), index.end(), 0.0);
  return lowess2(DoubleArray(count_, index.data()), smoothness, iterations);
}

ArrayMath* ArrayMathImpl::lowess2(DoubleArray x, double smoothness, int32_t iterations) {
  double* a = values_.get();
  const int32_t m = std::min(count_, x.len);
  std::vector<int32_t> at;
  for (int32_t i = 0; i < m; ++i)
    if (!detail::isAbsent(x[i]) && !detail::isAbsent(a[i])) at.push_back(i);
  // The fit needs ascending x. Pairs handed in another order are fitted in
  // ascending order (ties kept in their order) and written back to their own
  // elements.
  if (!std::is_sorted(at.begin(), at.end(), [&x](int32_t l, int32_t r) { return x[l] < x[r]; }))
    std::stable_sort(at.begin(), at.end(), [&x](int32_t l, int32_t r) { return x[l] < x[r]; });
  std::vector<double> fitted;
  if (!at.empty()) {
    std::vector<double> px(at.size());
    std::vector<double> py(at.size());
    for (size_t k = 0; k < at.size(); ++k) {
      px[k] = x[at[k]];
      py[k] = a[at[k]];
    }
    fitted = Lowess(std::move(px), std::move(py)).run(smoothness, iterations);
  }
  // Every element is written: those that formed no pair become MissingValue.
  std::vector<double> out(static_cast<size_t>(count_), MissingValue);
  for (size_t k = 0; k < at.size(); ++k) out[static_cast<size_t>(at[k])] = fitted[k];
  std::copy(out.begin(), out.end(), a);
  return this;
}

// --- aggregation -------------------------------------------------------------

namespace {

double groupResult(const double* s, int32_t first, int32_t end, int32_t method, double parameter) {
  int64_t k = 0;
  double total = 0;
  double squares = 0;
  double low = MissingValue;
  double high = kMinorPosition;
  for (int32_t i = first; i < end; ++i) {
    const double v = s[i];
    if (detail::isAbsent(v)) continue;
    ++k;
    total += v;
    squares += v * v;
    if (k == 1 || v < low) low = v;
    if (k == 1 || v > high) high = v;
  }
  if (k == 0) return method == 9 ? 0 : MissingValue;
  const auto kd = static_cast<double>(k);
  switch (method) {
    case 0:
      return total;
    case 2: {
      const double d = squares * kd - total * total;
      return (d > 0 ? std::sqrt(d) : 0) / kd;
    }
    case 3:
      return low;
    case 4:
      return percentileOf(s, first, end, 50);
    case 5:
      return high;
    case 6:
      return percentileOf(s, first, end, parameter);
    case 7:
      return detail::presentOrMissing(s[first]);
    case 8:
      return detail::presentOrMissing(s[end - 1]);
    case 9:
      return kd;
    default:
      return total / kd;
  }
}

}  // namespace

DoubleArray ArrayMathImpl::aggregate(DoubleArray source, int32_t method, double parameter) {
  if (count_ < 1 || source.empty()) return source;
  // The caller's storage, which this operation is defined to write.
  double* s = const_cast<double*>(source.data);
  const double* marks = values_.get();
  const int32_t m = std::min(count_, source.len);
  // The k-th result lands at index k, never after the k-th group's start, so
  // it overwrites only elements already read, even when source is this
  // object's own array.
  int32_t groups = 0;
  int32_t start = 0;
  for (int64_t next = 1; next <= m; ++next) {  // 64 bits: m may be INT32_MAX
    const auto i = static_cast<int32_t>(next);
    if (i < m && marks[i] == MissingValue) continue;
    s[groups++] = groupResult(s, start, i, method, parameter);
    start = i;
  }
  int32_t length = groups;
  for (int32_t i = count_; i < source.len; ++i) s[length++] = s[i];
  DoubleArray out;
  out.len = length;
  out.data = s;
  return out;
}

}  // namespace zd
