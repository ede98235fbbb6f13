// RanSeriesImpl: the fills and the kept arrays.
#include "interact/ran_series.h"

#include <algorithm>
#include <cmath>

#include "interact/ran_table.h"

namespace zd {

RanSeries* RanSeriesImpl::create(int32_t seed) { return new RanSeriesImpl(seed); }

std::vector<double>* RanSeriesImpl::newArray(int64_t count) {
  if (count < 1 || count > kMaxRandomValues) return nullptr;
  // Each vector has its own heap allocation, so growth of arrays_ moves only the pointers and the
  // data of arrays handed out earlier stays in place.
  arrays_.push_back(std::make_unique<std::vector<double>>(static_cast<size_t>(count), 0.0));
  return arrays_.back().get();
}

namespace {

DoubleArray viewOf(const std::vector<double>* a) {
  return a ? DoubleArray(static_cast<int32_t>(a->size()), a->data()) : DoubleArray();
}

}  // namespace

void RanSeriesImpl::fillSeries(double* values, int32_t count, double minValue, double maxValue) {
  if (!values) return;
  for (int32_t i = 0; i < count; ++i) values[i] = random_.uniform(minValue, maxValue);
}

void RanSeriesImpl::fillSeries2(double* values, int32_t count, double start, double stepA,
                                double stepB, double lower, double upper) {
  if (!values) return;
  double v = start;
  for (int32_t i = 0; i < count; ++i) {
    // The value is stored before the step, so the first one is start itself, without a check
    // against the bounds. One step beyond the last stored value is still drawn, which advances the
    // generator.
    values[i] = v;
    v = boundedRandomStep(random_, v, stepA, stepB, lower, upper);
  }
}

void RanSeriesImpl::fillDateSeries(double* values, int32_t count, bool weekdaysOnly,
                                   double startTime, double timeStep) {
  // The generator is not passed on, so filling times leaves the random sequence where it was.
  fillChartTimes(values, count, startTime, timeStep, weekdaysOnly);
}

DoubleArray RanSeriesImpl::getSeries(int32_t count, double minValue, double maxValue) {
  std::vector<double>* a = newArray(count);
  if (a) fillSeries(a->data(), count, minValue, maxValue);
  return viewOf(a);
}

DoubleArray RanSeriesImpl::getSeries2(int32_t count, double start, double stepA, double stepB,
                                      double lower, double upper) {
  std::vector<double>* a = newArray(count);
  if (a) fillSeries2(a->data(), count, start, stepA, stepB, lower, upper);
  return viewOf(a);
}

DoubleArray RanSeriesImpl::getDateSeries(int32_t count, int32_t weekdaysOnly, double startTime,
                                         double timeStep) {
  std::vector<double>* a = newArray(count);
  if (a) fillDateSeries(a->data(), count, weekdaysOnly != 0, startTime, timeStep);
  return viewOf(a);
}

DoubleArray RanSeriesImpl::get2DSeries(int32_t xCount, int32_t yCount, double minValue,
                                       double maxValue) {
  // The product in 64 bits: two large counts must not wrap into a small one,
  // and a negative count gives nothing.
  if (xCount < 0 || yCount < 0) return DoubleArray();
  const int64_t n = int64_t{xCount} * yCount;
  if (n < 1 || n > kMaxRandomValues) return DoubleArray();
  const DoubleArray made = getSeries(static_cast<int32_t>(n), -1.0, 1.0);
  // getSeries has just appended this array, and the range check above ensures that it did. The
  // result in made must refer to this storage, because the values are rewritten below.
  std::vector<double>& g = *arrays_.back();
  const auto nx = static_cast<size_t>(xCount);
  const auto ny = static_cast<size_t>(yCount);
  for (size_t c = 1; c < nx; ++c) g[c] = g[c - 1] + g[c];
  for (size_t r = 1; r < ny; ++r) {
    g[r * nx] = g[(r - 1) * nx] + g[r * nx];
    // Left and upper neighbours are already finished in this row order, so each value is their
    // mean plus its own noise. Noise 0.2, 0.4 over -0.6, 0.5 becomes 0.2, 0.6 over -0.4, 0.6, the
    // last being (-0.4 + 0.6) * 0.5 + 0.5.
    for (size_t c = 1; c < nx; ++c)
      g[r * nx + c] = (g[r * nx + c - 1] + g[(r - 1) * nx + c]) * 0.5 + g[r * nx + c];
  }
  const auto [lo, hi] = std::minmax_element(g.begin(), g.end());
  const double low = *lo;
  const double span = *hi - low;
  // A single value or a flat surface has no span to divide by, so it takes the middle of the
  // range.
  if (span == 0) {
    std::fill(g.begin(), g.end(), (minValue + maxValue) * 0.5);
  } else {
    const double scale = (maxValue - minValue) / span;
    // The lowest value maps to minValue and the highest to maxValue. From -0.4..0.6 to 0..10 the
    // scale is 10 and the offset 4.
    const double offset = minValue - low * scale;
    for (double& v : g) v = v * scale + offset;
  }
  return made;
}

DoubleArray RanSeriesImpl::getGaussianSeries(int32_t count, double mean, double standardDeviation) {
  std::vector<double>* a = newArray(count);
  if (!a) return DoubleArray();
  std::vector<double>& out = *a;
  size_t made = 0;
  while (made < out.size()) {
    const double u1 = random_.next() / 4294967295.0;
    const double u2 = random_.next() / 4294967295.0;
    const double p = 2 * u1 - 1;
    const double q = 2 * u2 - 1;
    const double x = q * q + p * p;
    // This is the polar form of the Box-Muller method: points outside the unit circle are drawn
    // again, and so is the origin, where the logarithm and the division would fail.
    if (x > 1 || x == 0) continue;
    const double f = std::sqrt(-2 * std::log(x) / x) * standardDeviation;
    out[made++] = p * f + mean;
    // One accepted point yields two values; with an odd count the last point's second value is
    // dropped.
    if (made < out.size()) out[made++] = q * f + mean;
  }
  return viewOf(a);
}

}  // namespace zd
