// Holders for the charts of these tests: each chart ends with its holder,
// through the chart's own destroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chart/base_chart.h"
#include "draw/draw_area.h"

namespace zd::test {

struct ChartDestroyer {
  void operator()(BaseChart* chart) const {
    if (chart) chart->destroy();
  }
};

template <class Impl>
using Holder = std::unique_ptr<Impl, ChartDestroyer>;

// The chart's recording as KVG script text.
inline std::string kvgOf(BaseChart* chart) {
  const ByteBlock b = chart->getChartDrawArea()->outKVG2();
  return b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
}

// The RGB of a pixel of the rendered chart.
inline uint32_t rgbAt(BaseChart* chart, int32_t x, int32_t y) {
  return static_cast<uint32_t>(chart->makeChart3()->getPixel(x, y)) & 0xFFFFFFu;
}

}  // namespace zd::test
