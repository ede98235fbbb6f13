// The shapes the raster benchmarks draw, the same in each: a wandering series
// and a set of small polygons, from one deterministic noise.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd::bench {

// Deterministic noise in [-1, 1).
struct Noise {
  uint32_t state = 12345;
  double next() {
    state = state * 1103515245u + 12345u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// A wandering series across the width: x steps evenly, y is a slow wave plus
// noise, as a dense line chart has it. Pairs of x and y.
inline std::vector<double> seriesPoints(int n, double width, double height) {
  Noise noise;
  std::vector<double> xy;
  xy.reserve(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    xy.push_back(width * i / n);
    xy.push_back(height / 2 + height * 0.35 * std::sin(i / 2000.0) + 20 * noise.next());
  }
  return xy;
}

// Quadrilaterals to octagons of 10 to 40 pixels scattered over an 800 x 600
// area, each in its own opaque colour.
struct PolygonSet {
  std::vector<std::vector<double>> xs, ys;
  std::vector<uint32_t> colors;
};

inline PolygonSet polygons(int count) {
  Noise noise;
  PolygonSet set;
  for (int p = 0; p < count; ++p) {
    const double cx = 400 + 390 * noise.next();
    const double cy = 300 + 290 * noise.next();
    const double r = 12.5 + 7.5 * noise.next();
    const int sides = 4 + static_cast<int>((noise.next() + 1) * 2.5);
    std::vector<double> x, y;
    for (int i = 0; i < sides; ++i) {
      const double a = 2 * 3.14159265358979 * i / sides + noise.next() * 0.3;
      x.push_back(cx + r * std::cos(a));
      y.push_back(cy + r * std::sin(a));
    }
    set.xs.push_back(std::move(x));
    set.ys.push_back(std::move(y));
    set.colors.push_back(static_cast<uint32_t>(p * 2654435761u) & 0x00FFFFFFu);
  }
  return set;
}

}  // namespace zd::bench
