// The peer chart of the output benchmarks, drawn by the peers on the same
// data: 800 x 600, N = 100,000 points (x_i = 100 i / (N - 1),
// y_i = 50 + 30 sin(2 pi x_i / 25) + 20 (r_i - 0.5), r from the 32-bit LCG
// s = 1664525 s + 1013904223 seeded with 12345), axes, ticks, labels, axis
// titles, title and a light grid.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "zudori/zudori.h"

namespace zd::bench {

struct PeerData {
  std::vector<double> x, y;
};

inline const PeerData& peerData() {
  static const PeerData data = [] {
    constexpr int n = 100000;
    PeerData d;
    d.x.resize(n);
    d.y.resize(n);
    uint32_t s = 12345u;
    for (int i = 0; i < n; ++i) {
      s = 1664525u * s + 1013904223u;
      const double r = s / 4294967296.0;
      const double x = 100.0 * i / (n - 1);
      d.x[static_cast<size_t>(i)] = x;
      d.y[static_cast<size_t>(i)] =
          50 + 30 * std::sin(2 * 3.141592653589793 * x / 25) + 20 * (r - 0.5);
    }
    return d;
  }();
  return data;
}

// The chart, in fast line mode or with every point drawn; the caller destroys
// it.
inline CBaseChart* makePeerChart(bool fast) {
  constexpr int kNone = static_cast<int>(0xFF000000u);
  const PeerData& d = peerData();
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_addTitle(chart, "W1: sine + noise, N = 100000", "", 14, 0x000000, kNone, kNone);
  CXYChart_setPlotArea(xy, 80, 50, 690, 490, 0xFFFFFF, -1, 0x000000, 0xDDDDDD, 0xDDDDDD);
  CAxis_setTitle(CXYChart_xAxis(xy), "x (units)", "", 10, 0x000000);
  CAxis_setTitle(CXYChart_yAxis(xy), "y (units)", "", 10, 0x000000);
  CLineLayer* line =
      CXYChart_addLineLayer(xy, d.y.data(), static_cast<int>(d.y.size()), 0x1F5FBF, "series", 0);
  CLayer_setXData(LineLayer2Layer(line), d.x.data(), static_cast<int>(d.x.size()));
  CLineLayer_setFastLineMode(line, fast);
  return chart;
}

}  // namespace zd::bench
