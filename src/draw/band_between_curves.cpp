#include "draw/band_between_curves.h"

#include <cmath>
#include <limits>

#include "core/reduce_polyline.h"
#include "core/value_array.h"

namespace zd {

namespace {

// Two curves whose steps on both sides of a meeting column stay within this
// are taken as touching, not crossing: the run is closed half a column out.
constexpr double kFlatStep = 1e-6;
// Each boundary is thinned to this many pixels before it is recorded.
constexpr double kBandTolerance = 0.3;
constexpr uint32_t kNoEdge = 0xFF000000u;

// A value of a column next to the run (which the run's cutting left out when
// it was missing, NaN or infinite) can be used only when finite and present.
bool usable(double v) { return v != MissingValue && std::isfinite(v); }

bool flat(double v1, double v0) { return std::fabs(v1 - v0) <= kFlatStep; }

struct EndPoint {
  double x;
  double ya;
  double yb;
};

class Run {
 public:
  Run(const double* a, const double* b, int32_t n) : a_(a), b_(b), n_(n) {}

  EndPoint leftEnd(int32_t s) const {
    EndPoint p{static_cast<double>(s), a_[s], b_[s]};
    const double pa = s > 0 ? a_[s - 1] : MissingValue;
    const double pb = s > 0 ? b_[s - 1] : MissingValue;
    double t = 0.0;
    if (crossing(a_[s], b_[s], pa, pb, t)) {
      if (s >= 2 && s + 1 < n_ && flatAround(s - 1, s - 2) && flatAround(s + 1, s)) {
        p.x = s - 0.5;
      } else if (s > 0) {
        p.x = s - t;
        p.ya = p.yb = between(b_[s], b_[s - 1], t);
      }
    } else {
      p.x = s - 0.5;
      p.ya = a_[s] - halfStepAtStart(a_, s);
      p.yb = b_[s] - halfStepAtStart(b_, s);
    }
    return p;
  }

  EndPoint rightEnd(int32_t e) const {
    const int32_t last = e - 1;
    EndPoint p{static_cast<double>(last), a_[last], b_[last]};
    const double na = e < n_ ? a_[e] : MissingValue;
    const double nb = e < n_ ? b_[e] : MissingValue;
    double t = 0.0;
    if (crossing(a_[last], b_[last], na, nb, t)) {
      if (e >= 2 && e + 1 < n_ && flatAround(e - 1, e - 2) && flatAround(e + 1, e)) {
        p.x = e - 0.5;
      } else if (e < n_) {
        p.x = last + t;
        p.ya = p.yb = between(b_[last], b_[e], t);
      }
    } else {
      p.x = e - 0.5;
      p.ya = a_[last] + halfStepAtEnd(a_, e);
      p.yb = b_[last] + halfStepAtEnd(b_, e);
    }
    return p;
  }

 private:
  // Where between the end column (values va, vb) and its outer neighbour
  // (wa, wb) the curves meet, as a fraction t of a column from the end
  // column. False when they do not meet there.
  static bool crossing(double va, double vb, double wa, double wb, double& t) {
    if (va == vb) {
      t = 0.0;
      return true;
    }
    if (!usable(wa) || !usable(wb)) return false;
    if (wa == wb) {
      t = 1.0;
      return true;
    }
    if ((va > vb && wb > wa) || (vb > va && wa > wb)) {
      const double f = (va - vb) / ((wb - wa) + (va - vb));
      if (f >= 0.0) {
        t = f;
        return true;
      }
    }
    return false;
  }

  // from + (to - from) t, exact at t = 0 even when to is not a usable value.
  static double between(double from, double to, double t) { return t == 0.0 ? from : from + (to - from) * t; }

  bool flatAround(int32_t i, int32_t j) const { return flat(a_[i], a_[j]) && flat(b_[i], b_[j]); }

  // Half a column's change of curve v before column s, from the column before
  // when it has a value, else from the column after.
  double halfStepAtStart(const double* v, int32_t s) const {
    if (s > 0 && usable(v[s - 1])) return (v[s] - v[s - 1]) / 2.0;
    if (s + 1 < n_ && usable(v[s + 1])) return (v[s + 1] - v[s]) / 2.0;
    return 0.0;
  }

  // Half a column's change of curve v after column e - 1.
  double halfStepAtEnd(const double* v, int32_t e) const {
    if (e < n_ && usable(v[e])) return (v[e] - v[e - 1]) / 2.0;
    if (e >= 2 && usable(v[e - 2])) return (v[e - 1] - v[e - 2]) / 2.0;
    return 0.0;
  }

  const double* a_;
  const double* b_;
  int32_t n_;
};

// y kept inside the plot's extent; NaN goes to the lower bound.
double keepInside(double y, double lo, double hi) {
  if (!(y >= lo)) y = lo;
  if (y > hi) y = hi;
  return y;
}

}  // namespace

BandPolygon bandPolygon(int32_t s, int32_t e, const double* a, const double* b, int32_t n, int32_t xOffset,
                        int32_t yOffset, int32_t extent) {
  BandPolygon out;
  if (!a || !b || s < 0 || s >= e || e > n) return out;
  const int64_t points = static_cast<int64_t>(e) - s + 2;
  if (2 * points > std::numeric_limits<int32_t>::max()) return out;
  const auto count = static_cast<std::size_t>(points);

  // Both boundaries share their x values until each is thinned on its own.
  std::vector<double> xa(count), ya(count), xb(count), yb(count);
  const Run run(a, b, n);
  const EndPoint left = run.leftEnd(s);
  const EndPoint right = run.rightEnd(e);
  xa[0] = left.x;
  ya[0] = left.ya;
  yb[0] = left.yb;
  for (int32_t column = s; column < e; ++column) {
    const auto i = static_cast<std::size_t>(column - s + 1);
    xa[i] = column;
    ya[i] = a[column];
    yb[i] = b[column];
  }
  xa[count - 1] = right.x;
  ya[count - 1] = right.ya;
  yb[count - 1] = right.yb;

  const double lim = extent - 0.5;
  const double lo = lim >= 0.5 ? 0.5 : lim;
  const double hi = lim >= 0.5 ? lim : 0.5;
  for (std::size_t i = 0; i < count; ++i) {
    xa[i] += xOffset;
    xb[i] = xa[i];
    ya[i] = keepInside(ya[i], lo, hi) + yOffset;
    yb[i] = keepInside(yb[i], lo, hi) + yOffset;
  }

  const int32_t last = static_cast<int32_t>(points - 1);
  const auto keptA = static_cast<std::size_t>(reducePolyline(xa.data(), ya.data(), 0, last, kBandTolerance));
  const auto keptB = static_cast<std::size_t>(reducePolyline(xb.data(), yb.data(), 0, last, kBandTolerance));

  out.x.reserve(keptA + keptB);
  out.y.reserve(keptA + keptB);
  out.x.assign(xa.begin(), xa.begin() + static_cast<std::ptrdiff_t>(keptA));
  out.y.assign(ya.begin(), ya.begin() + static_cast<std::ptrdiff_t>(keptA));
  for (std::size_t i = keptB; i-- > 0;) {
    out.x.push_back(xb[i]);
    out.y.push_back(yb[i]);
  }
  return out;
}

void fillBand(MetaDraw& recording, bool swap, int32_t s, int32_t e, const double* a, const double* b,
              int32_t n, uint32_t colour, int32_t xOffset, int32_t yOffset, int32_t extent) {
  const BandPolygon band = bandPolygon(s, e, a, b, n, xOffset, yOffset, extent);
  if (band.x.empty()) return;
  const DoubleArray x(static_cast<int32_t>(band.x.size()), band.x.data());
  const DoubleArray y(static_cast<int32_t>(band.y.size()), band.y.data());
  if (swap)
    recording.polygon(y, x, kNoEdge, colour);
  else
    recording.polygon(x, y, kNoEdge, colour);
}

}  // namespace zd
