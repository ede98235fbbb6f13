// A chart rendered to PNG in memory, as the chart benchmarks time it; the
// bytes are kept from being optimised away. True when a PNG came out.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>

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

// The heap in use, in bytes: what the allocator handed out, large blocks
// included. Unlike the resident size, it drops as soon as memory is freed.
inline int64_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

// The number of drawing records the chart makes: it is laid out, then written
// as a KVG script, one record a line.
inline int64_t recordsOf(CBaseChart* chart) {
  CBaseChart_makeChart3(chart);
  const char* bytes = nullptr;
  int length = 0;
  CBaseChart_makeChart2(chart, 8, &bytes, &length);
  int64_t lines = 0;
  for (int i = 0; i < length; ++i) lines += bytes[i] == '\n';
  return lines;
}

}  // namespace zd::bench
