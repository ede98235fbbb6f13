// The chart-like 800 x 600 image the encoder benchmarks write: white plot
// area, grey grid, flat bars and a line.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

inline uint32_t mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

// White plot area, grey grid, flat bars and a two-pixel line; with
// smooth set, an anti-aliased line and a gradient area below it as well, which
// take the image past 256 colours.
inline std::vector<uint32_t> chartPixels(bool smooth) {
  std::vector<uint32_t> p(static_cast<size_t>(kWidth) * kHeight, 0x00FFFFFF);
  auto at = [&p](int x, int y) -> uint32_t& { return p[static_cast<size_t>(y) * kWidth + x]; };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (x % 80 == 40 || y % 60 == 30) at(x, y) = 0x00DDDDDD;
      if (x < 50 || y > 560) at(x, y) = 0x00F0F0F0;
    }
  for (int bar = 0; bar < 9; ++bar) {
    const int top = 520 - bar * 45 % 400;
    const uint32_t color = bar % 2 ? 0x003366CC : 0x00FF9933;
    for (int y = top; y <= 560; ++y)
      for (int x = 70 + bar * 80; x < 120 + bar * 80; ++x) at(x, y) = color;
  }
  for (int x = 50; x < kWidth; ++x) {
    const double yc = 300 + 200 * std::sin(x / 90.0);
    for (int y = 0; y <= 560; ++y) {
      const double d = std::fabs(y - yc);
      if (smooth) {
        if (y > yc + 1) at(x, y) = mix(at(x, y), 0x0080C0FF, 0.3 + 0.4 * (y - yc) / 560);
        if (d < 2.5) at(x, y) = mix(at(x, y), 0x00CC0000, std::min(1.0, 2.5 - d));
      } else if (d < 1) {
        at(x, y) = 0x00CC0000;
      }
    }
  }
  return p;
}

}  // namespace bench
