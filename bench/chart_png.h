// A chart rendered to PNG in memory, as the chart benchmarks time it; the
// bytes are kept from being optimised away. True when a PNG came out.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "zudori/zudori.h"

namespace zd::bench {

inline bool renderPng(CBaseChart* chart) {
  const char* png = nullptr;
  int length = 0;
  const bool ok = CBaseChart_makeChart2(chart, 0, &png, &length);
  benchmark::DoNotOptimize(png);
  return ok && length > 0;
}

inline bool renderPng(CXYChart* xy) { return renderPng(XYChart2BaseChart(xy)); }

// The process's peak resident size in megabytes so far.
inline double peakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

}  // namespace zd::bench
