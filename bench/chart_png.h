// A chart rendered to PNG in memory, as the chart benchmarks time it; the
// bytes are kept from being optimised away. True when a PNG came out.
#pragma once

#include <benchmark/benchmark.h>

#include "zudori/zudori.h"

namespace zd::bench {

inline bool renderPng(CXYChart* xy) {
  const char* png = nullptr;
  int length = 0;
  const bool ok = CBaseChart_makeChart2(XYChart2BaseChart(xy), 0, &png, &length);
  benchmark::DoNotOptimize(png);
  return ok && length > 0;
}

}  // namespace zd::bench
