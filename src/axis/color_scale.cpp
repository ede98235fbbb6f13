// ColorScale: the building of colour scales from the caller's levels or from
// a gradient over the ticks, and the look-up of a value's colour.
#include <algorithm>
#include <cmath>
#include <utility>

#include "axis/color_axis_impl.h"
#include "core/int_clamp.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// A colour scale holds about this many bands when it is smooth.
constexpr int32_t kSmoothBands = 1024;

uint32_t byteOf(int32_t c, int shift) { return (static_cast<uint32_t>(c) >> shift) & 0xFFu; }

// w out of 256 of upper, the rest of lower, byte by byte.
int32_t blend256(int32_t lower, int32_t upper, int32_t w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t v = (static_cast<uint32_t>(w) * byteOf(upper, shift) +
                        static_cast<uint32_t>(256 - w) * byteOf(lower, shift) + 128) /
                       256;
    out |= v << shift;
  }
  return static_cast<int32_t>(out);
}

// Colours from 0xFFFF8000 to 0xFFFFFFFE stand for palette entries by their
// low 16 bits.
int32_t paletteColor(int64_t c) {
  return (c >= -32768 && c <= -2) ? static_cast<int32_t>(c & 0xFFFF) : static_cast<int32_t>(c);
}

// A colour entry given as a number: rounded, NaN or out of range taken as -1
// (the gradient colour at its place).
int32_t colorEntry(double v) {
  if (!std::isfinite(v) || v < -2147483648.0 || v > 4294967295.0) return -1;
  return paletteColor(static_cast<int64_t>(std::floor(v + 0.5)));
}

void raiseLastBound(std::vector<double>& bounds) {
  if (bounds.empty()) return;
  double& last = bounds.back();
  last *= 1 + 1e-12;
  if (last == 0) last = 1e-300;
}

// The point j/s of the way from a to b, geometric on a logarithmic axis.
double subBound(double a, double b, double j, int32_t s, bool log) {
  if (!log) return a + j * (b - a) / s;
  const double r = a == 0 ? 0.0 : std::pow(std::fabs(b / a), 1.0 / s);
  return a * std::pow(r, j);
}

}  // namespace

int32_t ColorScale::colorOf(double v) const {
  if (colors.empty()) return kNoColor;
  if (std::isnan(v)) return colors.back();
  const size_t i = static_cast<size_t>(std::upper_bound(bounds.begin(), bounds.end(), v) -
                                       bounds.begin());
  return colors[std::min(i, colors.size() - 1)];
}

const std::vector<int32_t>& defaultColorGradient() {
  static const std::vector<int32_t> g = {
      0x0000C0, 0x0000FF, 0x0030FF, 0x0060FF, 0x0090FF, 0x00C0FF, 0x00FFFF, 0x30FFC0,
      0x60FF90, 0x90FF60, 0xC0FF30, 0xFFFF00, 0xFFCC00, 0xFF8800, 0xFF5500, 0xFF0000};
  return g;
}

int32_t gradientColorAt(const std::vector<int32_t>& c, double t) {
  const int32_t n = static_cast<int32_t>(c.size());
  if (n == 0) return kNoColor;
  const double x = (n - 1) * t;
  if (!std::isfinite(x)) return c.back();
  const double p = std::floor(x);
  if (p < 0) return c.front();
  if (p >= n - 1) return c.back();
  const auto i = static_cast<size_t>(p);
  if (x == p) return c[i];
  int32_t a = c[i];
  int32_t b = c[i + 1];
  if (a == kNoColor) a = b | kNoColor;
  if (b == kNoColor) b = a | kNoColor;
  const double f = x - p;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double v = std::floor(byteOf(a, shift) * (1 - f) + byteOf(b, shift) * f + 0.5);
    out |= static_cast<uint32_t>(v) << shift;
  }
  return static_cast<int32_t>(out);
}

std::unique_ptr<ColorScale> buildColorScale(DoubleArray numbers, int32_t below, int32_t above,
                                            const std::vector<int32_t>& gradient, bool logScale) {
  // (level, colour) pairs; a level that is not finite is dropped with its
  // colour, so that the levels left still bound their bands.
  std::vector<std::pair<double, int32_t>> pairs;
  const bool endsWithLevel = numbers.size() % 2 == 1;
  for (int32_t i = 0; i < numbers.size(); i += 2) {
    const double level = numbers[i];
    const bool hasColor = i + 1 < numbers.size();
    if (!std::isfinite(level)) continue;
    pairs.emplace_back(level, hasColor ? colorEntry(numbers[i + 1]) : -1);
  }
  if (numbers.size() < 3 || pairs.size() < 2) return nullptr;
  if (pairs.front().first > pairs.back().first) {
    if (endsWithLevel) {
      // level, colour, ..., level: the colours sit between the levels, so the
      // reversed list keeps each colour between the same two levels.
      std::vector<std::pair<double, int32_t>> r(pairs.size());
      for (size_t i = 0; i < pairs.size(); ++i) {
        r[i].first = pairs[pairs.size() - 1 - i].first;
        r[i].second = i + 1 < pairs.size() ? pairs[pairs.size() - 2 - i].second : -1;
      }
      pairs = std::move(r);
    } else {
      std::reverse(pairs.begin(), pairs.end());
    }
  }

  auto s = std::make_unique<ColorScale>();
  const int32_t k = static_cast<int32_t>(pairs.size());
  for (const auto& p : pairs) s->levels.push_back(p.first);
  if (endsWithLevel) {
    // Stepped: band i (between level i-1 and level i) takes the colour
    // entered between them.
    s->bounds = s->levels;
    s->colors.assign(static_cast<size_t>(k) + 1, 0);
    for (int32_t i = 1; i < k; ++i) {
      int32_t c = pairs[static_cast<size_t>(i - 1)].second;
      if (c == -1) c = gradientColorAt(gradient, k == 2 ? 0.5 : double(i - 1) / (k - 2));
      s->colors[static_cast<size_t>(i)] = c;
    }
  } else {
    // Smooth: each interval cut into sub-bands blended between its ends.
    const int32_t sub = std::max((k + kSmoothBands - 2) / (k - 1), 2);
    auto endColor = [&](int32_t i) {
      const int32_t c = pairs[static_cast<size_t>(i)].second;
      return c == -1 ? gradientColorAt(gradient, double(i) / (k - 1)) : c;
    };
    s->bounds.push_back(s->levels.front());
    s->colors.push_back(0);
    for (int32_t i = 0; i + 1 < k; ++i) {
      const double a = s->levels[static_cast<size_t>(i)];
      const double b = s->levels[static_cast<size_t>(i) + 1];
      const int32_t lower = endColor(i);
      const int32_t upper = endColor(i + 1);
      for (int32_t j = 0; j < sub; ++j) {
        s->bounds.push_back(subBound(a, b, j + 0.5, sub, logScale));
        s->colors.push_back(blend256(lower, upper, (256 * j + sub / 2) / sub));
      }
    }
    s->bounds.push_back(s->levels.back());
    s->colors.push_back(endColor(k - 1));
    s->colors.push_back(0);
  }
  raiseLastBound(s->bounds);
  const size_t n = s->colors.size();
  s->colors.front() = below == -1 ? s->colors[1] : below;
  s->colors.back() = above == -1 ? s->colors[n - 2] : above;
  return s;
}

std::unique_ptr<ColorScale> buildGradientScale(std::vector<double> values,
                                               const std::vector<int32_t>& gradient,
                                               bool ownGradient, bool smooth, int32_t below,
                                               int32_t above, bool logScale) {
  if (values.empty()) values.push_back(0.0);
  auto s = std::make_unique<ColorScale>();
  const int32_t n = static_cast<int32_t>(values.size());
  s->levels = values;
  if (smooth && n >= 2 && n <= kSmoothBands) {
    const int32_t sub = (n + kSmoothBands - 2) / (n - 1);
    for (int32_t i = 0; i + 1 < n; ++i)
      for (int32_t j = 0; j < sub; ++j)
        s->bounds.push_back(subBound(values[static_cast<size_t>(i)],
                                     values[static_cast<size_t>(i) + 1], j, sub, logScale));
    s->bounds.push_back(values.back());
    if (ownGradient) {
      // The levels shown are where the caller's colours sit.
      const int32_t m = static_cast<int32_t>(gradient.size());
      s->levels.clear();
      for (int32_t i = 0; i < m; ++i) {
        const double x = m == 1 ? 0.0 : double(i) / (m - 1) * (n - 1);
        const auto p = static_cast<size_t>(std::floor(x));
        if (p + 1 >= values.size()) {
          s->levels.push_back(values.back());
          continue;
        }
        const double f = x - static_cast<double>(p);
        const double a = values[p];
        const double b = values[p + 1];
        s->levels.push_back(logScale && a != 0 && b / a > 0 ? a * std::pow(b / a, f)
                                                           : a + (b - a) * f);
      }
    }
  } else {
    s->bounds = values;
  }
  raiseLastBound(s->bounds);
  const int32_t bands = static_cast<int32_t>(s->bounds.size()) - 1;
  s->colors.reserve(static_cast<size_t>(bands) + 2);
  s->colors.push_back(below == -1 ? gradient.front() : below);
  for (int32_t i = 0; i < bands; ++i)
    s->colors.push_back(gradientColorAt(gradient, bands == 1 ? 0.5 : double(i) / (bands - 1)));
  s->colors.push_back(above == -1 ? gradient.back() : above);
  return s;
}

}  // namespace zd
