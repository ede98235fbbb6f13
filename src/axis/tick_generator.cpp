#include "axis/tick_generator.h"

#include <cmath>

namespace zd {

namespace {

bool isLogMarker(double step) { return step == LogStepDigits || step == LogStep125; }

// The double values of log10 2 and log10 5.
const double kLog2 = std::log10(2.0);
const double kLog5 = std::log10(5.0);

}  // namespace

// TickGenerator - the walk

bool TickGenerator::generate(double min, double max, double first, double step,
                             double minorStep) {
  majorTicks_.clear();
  minorTicks_.clear();

  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(first) ||
      !std::isfinite(step)) {
    return false;
  }
  if (step == 0 || (min > max && step > 0) || (min < max && step < 0)) return false;

  // A reversed walk runs upwards over [max, min]. A negative step over a
  // range of width 0 is turned round the same way, or it would walk away
  // from the only value there is.
  double lo = min;
  double hi = max;
  if (min > max || step < 0) {
    step = -step;
    minorStep = -minorStep;
    first = alignStart(max, first, step);
    lo = max;
    hi = min;
  }
  if (!std::isfinite(hi - lo)) return false;

  if (first > lo) {
    first = isLogMarker(step) ? std::floor(lo) : first - std::ceil((first - lo) / step) * step;
  }
  // A grid too fine to count from first down to lo.
  if (!std::isfinite(first)) return false;

  const double tol = (hi - lo) * 1e-7;
  const double end = hi + tol;
  const double low = lo - tol;
  if (first > end) return true;

  const double m = minorStep < 0 ? 0 : minorStep;
  const bool makeMinor = isLogMarker(m) || (0 < m && m < step);
  const double eps = tol * 0.001;
  auto snapZero = [eps](double v) { return std::fabs(v) < eps ? 0.0 : v; };

  int count = 0;
  double t = first;
  for (;;) {
    if (count > kMaxTickVisits - 1) return true;
    double v = t;
    if (std::fabs(hi - t) < eps) {
      v = hi;
    } else if (std::fabs(t - lo) < eps) {
      v = lo;
    }
    if (low <= v && v <= end) majorTicks_.push_back(snapZero(v));
    ++count;
    const double n = nextTick(v, step);
    // A step below the resolution of the values reached no longer moves the
    // walk; going on would only repeat the same tick.
    if (!(n > v)) return true;

    if (makeMinor) {
      double p = v;
      double u = nextTick(v, m);
      while (n > u) {
        if (!(u > p) || 2 * (n - u) <= u - p || count > kMaxTickVisits - 1) break;
        if (low <= u && u <= end) minorTicks_.push_back(snapZero(u));
        ++count;
        p = u;
        u = nextTick(u, m);
      }
    }

    t = n;
    if (end < t) return true;
  }
}

// LinearTickGenerator

double LinearTickGenerator::nextTick(double value, double step) const { return value + step; }

double LinearTickGenerator::alignStart(double bound, double anchor, double step) const {
  return anchor - std::ceil((anchor - bound) / step) * step;
}

// LogTickGenerator

double LogTickGenerator::nextTick(double value, double step) const {
  const double f = std::floor(value);
  if (step == LogStep125) {
    const double g = value - f;
    if (g < kLog2 - 0.0001) return f + kLog2;
    if (g >= kLog5 - 0.0001) return std::ceil(value);
    return f + kLog5;
  }
  if (step == LogStepDigits) {
    // The digit the value stands on, 1 to 10.
    const double k = std::floor(std::pow(10.0, value - f) + 0.5);
    if (k > 8) return std::ceil(value);
    return f + std::log10(k + 1);
  }
  return value + step;
}

double LogTickGenerator::alignStart(double bound, double anchor, double step) const {
  if (isLogMarker(step)) return std::floor(bound);
  return anchor - std::ceil((anchor - bound) / step) * step;
}

}  // namespace zd
