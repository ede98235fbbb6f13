// Colour brushes - gradients: the stop tables, linear, radial and angle
// gradients, each with the long-table variant for many stops over a long range.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "raster/color_brush.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

constexpr int64_t kCoordLimit = int64_t{1} << 30;

// Offsets from a centre scaled into index units are kept within +-2^30, so
// that the sum of their squares fits 64 bits; beyond that every pixel is far
// outside the rim anyway.
int64_t clampOffset(int64_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// Remainder of a by b (b > 0), never negative.
int64_t floorMod(int64_t a, int64_t b) {
  // The % operator rounds toward zero, so a negative a leaves a negative remainder: -1 by 360000
  // gives -1, which becomes 359999.
  const int64_t r = a % b;
  return r < 0 ? r + b : r;
}

// A top byte of 0xFF is full transparency; whatever colour bits lie beneath, the pixel collapses
// to the one value kNoColor, so a plain comparison recognises it.
uint32_t normalised(uint32_t c) { return (c >> 24) == 0xFF ? kNoColor : c; }

// Blends each of the four bytes, transparency included, with weight t out of 256; t must lie in
// 0..256. The 128 rounds: bytes 0 and 255 at t = 128 give 32768 >> 8 = 128. At t = 256 the result
// is exactly b, unless normalised.
uint32_t mix(uint32_t a, uint32_t b, int64_t t) {
  uint32_t out = 0;
  const auto ut = static_cast<uint32_t>(t);
  for (int shift = 0; shift <= 24; shift += 8) {
    const uint32_t ab = (a >> shift) & 0xFF, bb = (b >> shift) & 0xFF;
    out |= ((ab * (256 - ut) + bb * ut + 128) >> 8) << shift;
  }
  return normalised(out);
}

}  // namespace

// --- stop lists ----------------------------------------------------------------------

namespace detail {

// The list is flat, position then colour; an odd trailing value belongs to no pair and is dropped
// by the division.
int32_t stopPairs(IntArray stops) { return stops.size() / 2; }

int32_t lastStopPosition(IntArray stops) {
  const int32_t pairs = stopPairs(stops);
  return pairs > 0 ? stops[2 * (pairs - 1)] : 0;
}

// Fills n entries in one forward walk, holding the pair of neighbouring stops around the current
// entry. The precise form scales the last stop onto entry n - 1; the other form scales it to 256,
// one past a 256-entry table, so its final entry falls just short of the last colour.
void buildGradientTable(IntArray stops, uint32_t* table, int32_t n, bool precise) {
  const int32_t pairs = stopPairs(stops);
  if (pairs < 2) {
    // Nothing to interpolate: a single stop paints its colour, none paints
    // nothing.
    std::fill(table, table + n, pairs == 1 ? normalised(static_cast<uint32_t>(stops[1])) : kNoColor);
    return;
  }
  const int32_t last = lastStopPosition(stops);
  // A last position below 1 cannot serve as a divisor, so 256 stands in for it.
  const double range = last >= 1 ? last : 256;
  const double scale = precise ? (n - 1) / range : 256 / range;

  int32_t j = -1;
  int64_t a = 0, b = 0, span = 1;
  uint32_t colorA = 0, colorB = 0;
  const auto takePair = [&](int32_t pair) {
    j = pair;
    const int32_t p0 = stops[2 * j], p1 = stops[2 * j + 2];
    a = nearestClamped(p0 * scale, -kCoordLimit, kCoordLimit);
    b = nearestClamped(p1 * scale, -kCoordLimit, kCoordLimit);
    // Two stops on one position would give a width of 0 and a division by it; a width of 1 turns
    // them into a hard step.
    span = std::max<int64_t>(b - a, 1);
    colorA = static_cast<uint32_t>(stops[2 * j + 1]);
    colorB = static_cast<uint32_t>(stops[2 * j + 3]);
    // A stop of no colour fades the neighbour's colour to transparent rather
    // than toward transparent black.
    if (!(precise && p0 == 999999 && p1 == 1000000)) {
      // A stop of no colour beside red becomes fully transparent red, so the entries between keep
      // red in their low bytes. Two stops of no colour stay as they are.
      if (colorA == kNoColor) colorA = colorB | kNoColor;
      if (colorB == kNoColor) colorB = colorA | kNoColor;
    }
  };
  // Reads stops 0 and 1, which the early return for fewer than two pairs guarantees.
  takePair(0);
  for (int32_t i = 0; i < n; ++i) {
    // An entry lying exactly on a stop opens the next pair in the precise form but still closes
    // the old one otherwise. The next pair reads stop j + 2, hence the bound; after the last stop
    // the final pair stays and the clamp on t holds its end colour.
    if ((precise ? i >= b : i > b) && j + 2 < pairs) takePair(j + 1);
    // Before the first stop the first colour holds; the clamp changes nothing
    // inside a pair.
    const int64_t t = std::clamp<int64_t>((span / 2 + (i - a) * 256) / span, 0, 256);
    // Half the span in t rounds the division: with a = 0 and b = 100, entry 25 gives (50 + 6400) /
    // 100 = 64, a quarter of the way to colorB.
    table[i] = mix(colorA, colorB, t);
  }
}

}  // namespace detail

using detail::nearestClamped;
using detail::nearestCoord;

// A two-stop list has four values and so keeps the short table, however long its range.
bool usesPreciseGradient(IntArray stops) {
  return stops.size() >= 5 && detail::lastStopPosition(stops) >= 257;
}

BaseGradientBrush::BaseGradientBrush(IntArray stops, int32_t x0, int32_t y0, bool periodic)
    : x0_(x0), y0_(y0), periodic_(periodic) {
  // The 256 entries are what let the derived brushes wrap an index with & 255.
  detail::buildGradientTable(stops, table_, 256, false);
}

// --- linear ---------------------------------------------------------------------------

GradientBrush::GradientBrush(IntArray stops, bool periodic, double x0, double y0, double x1,
                             double y1)
    : BaseGradientBrush(stops, nearestCoord(x0), nearestCoord(y0), periodic), ka_(0), kb_(0) {
  // Subtracting in 64 bits keeps far-apart coordinates from overflowing.
  const double dx = static_cast<double>(int64_t{nearestCoord(x1)} - x0_);
  const double dy = static_cast<double>(int64_t{nearestCoord(y1)} - y0_);
  const double d2 = dx * dx + dy * dy;
  // Both ends on one pixel: the gradient's first colour everywhere.
  if (d2 > 0) {
    // The factors project a pixel's offset onto the gradient line, in table entries with 12
    // fraction bits. For a horizontal gradient 51 pixels long ka_ is 20480, five entries a pixel,
    // and the end pixel reaches 255.
    ka_ = nearestClamped(dx * 4096 * 255 / d2, -kCoordLimit, kCoordLimit);
    kb_ = nearestClamped(dy * 4096 * 255 / d2, -kCoordLimit, kCoordLimit);
  }
}

// The shift rounds down for negative values too, so a periodic index of -1 wraps to 255 and the
// pattern continues unbroken before the start point.
uint32_t GradientBrush::colorAt(int32_t x, int32_t y) {
  const int64_t v = ((int64_t{y} - y0_) * kb_ + (int64_t{x} - x0_) * ka_) >> 12;
  return table_[periodic_ ? v & 255 : std::clamp<int64_t>(v, 0, 255)];
}

void GradientBrush::fillSpan(DrawBMP&, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                             size_t index) {
  uint32_t* out = pixels + index;
  // Gives the same colours as colorAt with one addition per pixel. The sum keeps its fraction bits
  // and is shifted only when read, so no rounding error builds up along the span.
  int64_t acc = (int64_t{y} - y0_) * kb_ + (int64_t{x0} - x0_) * ka_;
  // Table entries are always plain colours: stored as they are.
  if (periodic_) {
    for (int32_t x = x0; x < x1; ++x, acc += ka_) *out++ = table_[(acc >> 12) & 255];
  } else {
    for (int32_t x = x0; x < x1; ++x, acc += ka_)
      *out++ = table_[std::clamp<int64_t>(acc >> 12, 0, 255)];
  }
}

PreciseGradientBrush::PreciseGradientBrush(IntArray stops, bool periodic, double x0, double y0,
                                           double x1, double y1)
    : ka_(0), kb_(0), kc_(32768), periodic_(periodic) {
  const int64_t px0 = nearestCoord(x0), py0 = nearestCoord(y0);
  const int64_t dxi = nearestCoord(x1) - px0, dyi = nearestCoord(y1) - py0;
  int64_t length;
  // A horizontal or vertical gradient gets one entry per pixel, both ends included: 300 pixels
  // across need 301. A slanted one is sampled more finely: offsets 300 and 400 give 2 * 700 + 2 =
  // 1402 entries.
  if (dxi == 0)
    length = std::clamp<int64_t>(std::llabs(dyi) + 1, 2, 16384);
  else if (dyi == 0)
    length = std::clamp<int64_t>(std::llabs(dxi) + 1, 2, 16384);
  else
    length = std::clamp<int64_t>(2 * (std::llabs(dxi) + std::llabs(dyi)) + 2, 256, 8192);
  table_.resize(static_cast<size_t>(length));
  detail::buildGradientTable(stops, table_.data(), static_cast<int32_t>(length), true);

  const double dx = static_cast<double>(dxi), dy = static_cast<double>(dyi);
  const double d2 = dx * dx + dy * dy;
  if (d2 > 0) {
    // With 16 fraction bits and length - 1 steps, the end point lands on the last entry, where the
    // table has its last stop. The 301-entry table above gives a ka_ of 65536, one entry per
    // pixel.
    const double k = 65536.0 * static_cast<double>(length - 1) / d2;
    ka_ = nearestClamped(dx * k, -kCoordLimit, kCoordLimit);
    kb_ = nearestClamped(dy * k, -kCoordLimit, kCoordLimit);
  }
  // Folds the start point into one constant; the 32768 is half an entry, so the shift in colorAt
  // rounds to the nearest one.
  kc_ = 32768 - (ka_ * px0 + kb_ * py0);

  const int32_t pairs = detail::stopPairs(stops);
  first_ = pairs > 0 ? static_cast<uint32_t>(stops[1]) : kNoColor;
  last_ = pairs > 0 ? static_cast<uint32_t>(stops[2 * pairs - 1]) : kNoColor;
}

uint32_t PreciseGradientBrush::colorAt(int32_t x, int32_t y) {
  const int64_t t = int64_t{y} * kb_ + int64_t{x} * ka_ + kc_;
  const int64_t i = t >> 16;
  const auto length = static_cast<int64_t>(table_.size());
  // The length need not be a power of two, so wrapping takes a true modulo: index -1 in a table of
  // 301 reads entry 300.
  if (t < 0) return periodic_ ? table_[static_cast<size_t>(floorMod(i, length))] : first_;
  if (i >= length) return periodic_ ? table_[static_cast<size_t>(i % length)] : last_;
  return table_[static_cast<size_t>(i)];
}

// --- radial ----------------------------------------------------------------------------

RadialGradientBrush::RadialGradientBrush(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                         IntArray stops, bool periodic)
    : BaseGradientBrush(stops, cx, cy, periodic),
      ka_(rx ? nearestClamped(1044480.0 / rx, -kCoordLimit, kCoordLimit) : 0),
      kb_(ry ? nearestClamped(1044480.0 / ry, -kCoordLimit, kCoordLimit) : 0),
      // A radius of 0 has no inside: every pixel is on or beyond the rim.
      degenerate_(rx == 0 || ry == 0) {}

uint32_t RadialGradientBrush::colorAt(int32_t x, int32_t y) {
  if (degenerate_) return table_[255];
  // ka_ and kb_ scale each radius to 255 index units, which turns the ellipse into a circle.
  const int64_t u = clampOffset(((int64_t{x} - x0_) * ka_) >> 12);
  const int64_t v = clampOffset(((int64_t{y} - y0_) * kb_) >> 12);
  const int64_t d2 = u * u + v * v;
  // Inside the rim the squared distance looks up its index directly, sparing a square root per
  // pixel.
  if (d2 < detail::kRadialRim) return table_[detail::radialIndexTable()[d2]];
  if (!periodic_) return table_[255];
  // Past the rim the rounded distance wraps, so 260 reads entry 4.
  return table_[nearestClamped(std::sqrt(static_cast<double>(d2)), 0, kCoordLimit) & 255];
}

PreciseRadialGradientBrush::PreciseRadialGradientBrush(int32_t cx, int32_t cy, int32_t rx,
                                                       int32_t ry, IntArray stops,
                                                       bool periodic)
    : cx_(cx), cy_(cy), ka_(0), kb_(0), periodic_(periodic), degenerate_(rx == 0 || ry == 0) {
  // Two entries per pixel of the larger radius. The minimum of 2 also keeps table_.back() valid
  // for a radius of 0.
  const int64_t length = std::clamp<int64_t>(2 * int64_t{std::max(rx, ry)}, 2, 8192);
  table_.resize(static_cast<size_t>(length));
  detail::buildGradientTable(stops, table_.data(), static_cast<int32_t>(length), true);
  const double k = static_cast<double>(length) * 65536;
  if (rx) ka_ = nearestClamped(k / rx, -kCoordLimit, kCoordLimit);
  if (ry) kb_ = nearestClamped(k / ry, -kCoordLimit, kCoordLimit);
  // Below this square the root is under length - 1, so even rounded up it stays inside the table.
  // A radius of 100 gives 200 entries and a limit of 199 * 199 = 39601.
  limit_ = (length - 1) * (length - 1);
}

uint32_t PreciseRadialGradientBrush::colorAt(int32_t x, int32_t y) {
  const auto length = static_cast<int64_t>(table_.size());
  if (degenerate_) return table_.back();
  const int64_t u = clampOffset(((int64_t{x} - cx_) * ka_) >> 16);
  const int64_t v = clampOffset(((int64_t{y} - cy_) * kb_) >> 16);
  const int64_t d2 = u * u + v * v;
  if (d2 >= limit_ && !periodic_) return table_.back();
  const int64_t i = nearestClamped(std::sqrt(static_cast<double>(d2)), 0, kCoordLimit);
  return table_[static_cast<size_t>(d2 < limit_ ? i : i % length)];
}

// --- angle ------------------------------------------------------------------------------

AngleGradientBrush::AngleGradientBrush(IntArray stops, double cx, double cy, double startAngle,
                                       double endAngle)
    : cx_(std::isfinite(cx) ? cx : 0), cy_(std::isfinite(cy) ? cy : 0) {
  // Must come before the comparison and the arithmetic below, which need finite angles.
  if (!std::isfinite(startAngle)) startAngle = 0;
  if (!std::isfinite(endAngle)) endAngle = 0;
  detail::buildGradientTable(stops, table_, 1000, true);
  // The sweep is stored from the lower angle upward; reversing the table keeps the first stop at
  // startAngle. From 90 to 0 degrees the sweep runs 0 to 90 and 90 still shows the first colour.
  if (startAngle > endAngle) std::reverse(table_, table_ + 1000);
  // All angles in thousandths of a degree.
  span_ = static_cast<int32_t>(
      std::max<int64_t>(nearestClamped(std::min(std::fabs(endAngle - startAngle), 360.0) * 1000,
                                       0, 360000),
                        1));
  // Taking off two whole turns leaves the direction unchanged and keeps theta - start_ positive in
  // colorAt.
  start_ = static_cast<int32_t>(
      nearestClamped(std::fmod(std::min(startAngle, endAngle), 360.0) * 1000, -360000, 360000) -
      720000);
  // The middle of the arc the sweep leaves open, measured from its start: a 90 degree sweep leaves
  // 90000 to 360000, with its middle at 225000.
  gapMiddle_ = span_ / 2 + 180000;
  // Entries per thousandth of a degree with 16 fraction bits; span_ is at least 1, so the division
  // is defined.
  scale_ = 65536000 / span_;
}

uint32_t AngleGradientBrush::colorAt(int32_t x, int32_t y) {
  // Clockwise from straight up.
  const int64_t theta =
      nearestClamped(std::atan2(x - cx_, cy_ - y) * 57295.77951308238, -180000, 180000);
  const int64_t d = floorMod(theta - start_, 360000);
  // Outside the sweep the nearer end's colour holds: for 90 degrees, d = 200000 takes the last
  // entry and d = 300000 the first. A full turn has no such gap.
  if (d > span_) return d > gapMiddle_ ? table_[0] : table_[999];
  // The cap is needed at the sweep's very end, where a span_ of 1000 gives index 1000.
  return table_[std::min<int64_t>((d * scale_) >> 16, 999)];
}

// --- factories ---------------------------------------------------------------------------

uint32_t DrawBMPImpl::linearGradientColor(uint32_t id, IntArray stops, bool periodic, double x0,
                                          double y0, double x1, double y1) {
  // The stops alone decide; the coordinates only set the size of the long table afterwards.
  if (usesPreciseGradient(stops))
    return registerBrush(id, std::make_unique<PreciseGradientBrush>(stops, periodic, x0, y0, x1, y1));
  return registerBrush(id, std::make_unique<GradientBrush>(stops, periodic, x0, y0, x1, y1));
}

uint32_t DrawBMPImpl::radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx,
                                          int32_t ry, IntArray stops, bool periodic) {
  if (usesPreciseGradient(stops))
    return registerBrush(
        id, std::make_unique<PreciseRadialGradientBrush>(cx, cy, rx, ry, stops, periodic));
  return registerBrush(id, std::make_unique<RadialGradientBrush>(cx, cy, rx, ry, stops, periodic));
}

// The two further lengths of the record belong to the vector devices.
uint32_t DrawBMPImpl::angleGradientColor(uint32_t id, IntArray stops, double cx, double cy,
                                         double startAngle, double endAngle, double, double) {
  // No choice of variant here: the angle brush has a fixed table of 1000 entries, built in the
  // precise form.
  return registerBrush(id,
                       std::make_unique<AngleGradientBrush>(stops, cx, cy, startAngle, endAngle));
}

}  // namespace zd
