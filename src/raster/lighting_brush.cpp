// Colour brushes - lighting: a base colour darkened or brightened by an
// intensity table along a direction (between two points or by angle) or around
// a centre. Lighting always clamps at both ends of its table.
#include <algorithm>
#include <cmath>
#include <memory>

#include "raster/color_brush.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

constexpr int64_t kCoordLimit = int64_t{1} << 30;
// Intensities beyond 4096 times brighter (or any darker than black) look the
// same; limiting them keeps the table arithmetic within 64 bits.
constexpr int32_t kIntensityLimit = 1 << 22;

// The (offset, multiplier) pair of an intensity in 1024ths: a multiplier up to
// 1024; above it, the distance to white shrinks by 1024 / intensity.
void intensityTerms(int32_t intensity, int64_t& off, int64_t& mul) {
  const int32_t i = std::clamp(intensity, -kIntensityLimit, kIntensityLimit);
  if (i <= 1024) {
    off = 0;
    mul = i;
  } else {
    off = 255 - 261120 / i;
    mul = 1048576 / i;
  }
}

void buildLightingTables(IntArray stops, int32_t* off, int32_t* mul) {
  const int32_t pairs = detail::stopPairs(stops);
  if (pairs < 2) {
    // No steps to interpolate: one intensity everywhere, or none at all,
    // which leaves the colour unchanged.
    int64_t o = 0, m = 1024;
    if (pairs == 1) intensityTerms(stops[1], o, m);
    std::fill(off, off + 256, static_cast<int32_t>(o));
    std::fill(mul, mul + 256, static_cast<int32_t>(m));
    return;
  }
  int32_t j = 0;
  for (int32_t i = 0; i < 256; ++i) {
    if (i > stops[2 * j + 2] && j + 2 < pairs) ++j;
    const int64_t p0 = stops[2 * j];
    const int64_t p1 = std::max<int64_t>(stops[2 * j + 2], p0);
    int64_t o0, m0, o1, m1;
    intensityTerms(stops[2 * j + 1], o0, m0);
    intensityTerms(stops[2 * j + 3], o1, m1);
    if (p1 == p0) {
      // A step of no width: the intensity after it.
      off[i] = static_cast<int32_t>(o1);
      mul[i] = static_cast<int32_t>(m1);
      continue;
    }
    // Outside the pair's positions (before the first stop) its nearer end holds.
    const int64_t at = std::clamp<int64_t>(i, p0, p1);
    const int64_t span = p1 - p0;
    off[i] = static_cast<int32_t>((o0 * (p1 - at) + span / 2 + o1 * (at - p0)) / span);
    mul[i] = static_cast<int32_t>((m0 * (p1 - at) + span / 2 + m1 * (at - p0)) / span);
  }
}

}  // namespace

LightingBrush::LightingBrush(DrawBMP* canvas, IntArray intensities, uint32_t color)
    : canvas_(canvas), color_(color) {
  buildLightingTables(intensities, off_, mul_);
}

LightingBrush::LightingBrush(DrawBMP* canvas, IntArray intensities, uint32_t color, double x0,
                             double y0, double x1, double y1)
    : LightingBrush(canvas, intensities, color) {
  x0_ = detail::nearestCoord(x0);
  y0_ = detail::nearestCoord(y0);
  const double dx = static_cast<double>(int64_t{detail::nearestCoord(x1)} - x0_);
  const double dy = static_cast<double>(int64_t{detail::nearestCoord(y1)} - y0_);
  const double d2 = dx * dx + dy * dy;
  // Both ends on one pixel: entry 0 everywhere.
  if (d2 > 0) {
    ka_ = detail::nearestClamped(dx * 4096 * 255 / d2, -kCoordLimit, kCoordLimit);
    kb_ = detail::nearestClamped(dy * 4096 * 255 / d2, -kCoordLimit, kCoordLimit);
  }
}

std::unique_ptr<LightingBrush> LightingBrush::byAngle(DrawBMP* canvas, IntArray intensities, uint32_t color,
                                      double angle, double length, double x0, double y0) {
  std::unique_ptr<LightingBrush> brush(new LightingBrush(canvas, intensities, color));
  brush->x0_ = detail::nearestCoord(x0);
  brush->y0_ = detail::nearestCoord(y0);
  const double len = length < 0 ? 1.0 : length;
  // A length of 0 (or NaN) has no direction: entry 0 everywhere.
  if (len > 0 && std::isfinite(angle)) {
    const double a = angle * 3.14159265358979 / 180;
    brush->ka_ = detail::nearestClamped(std::sin(a) * 4096 / len, -kCoordLimit, kCoordLimit);
    brush->kb_ = detail::nearestClamped(std::cos(a) * 4096 / len, -kCoordLimit, kCoordLimit);
  }
  return brush;
}

uint32_t LightingBrush::light(uint32_t c, int32_t k) const {
  if (c >= kNoColor) return c;
  const int32_t m = mul_[k], o = off_[k];
  uint32_t out = c & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const auto ch = static_cast<int32_t>((c >> shift) & 0xFF);
    out |= static_cast<uint32_t>(std::clamp(((ch * m) >> 10) + o, 0, 255)) << shift;
  }
  return out;
}

uint32_t LightingBrush::colorAt(int32_t x, int32_t y) {
  const int64_t v = ((int64_t{y} - y0_) * kb_ + (int64_t{x} - x0_) * ka_) >> 12;
  return light(detail::resolveAt(canvas_, color_, x, y),
               static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255)));
}

RadialLightingBrush::RadialLightingBrush(DrawBMP* canvas, IntArray intensities, uint32_t color,
                                         int32_t cx, int32_t cy, int32_t rx, int32_t ry)
    : LightingBrush(canvas, intensities, color), degenerate_(rx == 0 || ry == 0) {
  x0_ = cx;
  y0_ = cy;
  if (rx) ka_ = detail::nearestClamped(1044480.0 / rx, -kCoordLimit, kCoordLimit);
  if (ry) kb_ = detail::nearestClamped(1044480.0 / ry, -kCoordLimit, kCoordLimit);
}

uint32_t RadialLightingBrush::colorAt(int32_t x, int32_t y) {
  const uint32_t c = detail::resolveAt(canvas_, color_, x, y);
  // A radius of 0 has no inside: the rim's entry everywhere.
  if (degenerate_) return light(c, 255);
  const int64_t u = std::clamp(((int64_t{x} - x0_) * ka_) >> 12, -kCoordLimit, kCoordLimit);
  const int64_t v = std::clamp(((int64_t{y} - y0_) * kb_) >> 12, -kCoordLimit, kCoordLimit);
  const int64_t d2 = u * u + v * v;
  return light(c, d2 < detail::kRadialRim ? detail::radialIndexTable()[d2] : 255);
}

// --- factories ---------------------------------------------------------------------------

// The repeat flag of the record is not used: lighting clamps on the raster
// canvas.
uint32_t DrawBMPImpl::linearLightingColor(uint32_t id, IntArray intensities, uint32_t color,
                                          bool, double x0, double y0, double x1, double y1) {
  return registerBrush(
      id, std::make_unique<LightingBrush>(this, intensities, color, x0, y0, x1, y1));
}

uint32_t DrawBMPImpl::lightingColor(uint32_t id, IntArray intensities, uint32_t color,
                                    double angle, double length, double x0, double y0) {
  return registerBrush(
      id, LightingBrush::byAngle(this, intensities, color, angle, length, x0, y0));
}

uint32_t DrawBMPImpl::radialLightingColor(uint32_t id, IntArray intensities, uint32_t color,
                                          int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  return registerBrush(
      id, std::make_unique<RadialLightingBrush>(this, intensities, color, cx, cy, rx, ry));
}

}  // namespace zd
