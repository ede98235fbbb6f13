// Pie charts and tree maps through the exported C functions, as a caller
// makes them, each made, rendered to PNG in memory and destroyed per
// iteration:
// - BM_PieChartPNG: an 800 x 600 pie of 8 sectors (30, 22, 15, 12, 9, 6, 4,
//   2), each labelled with its name and percentage, around the pie;
// - BM_Pie3DSideLabels/N: a 3D pie of N sectors with shading and the labels
//   in two side columns (N = 250, 1,000, 4,000);
// - BM_PieDefaultLabels/N: a flat pie of N sectors, each with its default
//   label (name and share on two lines) around the pie (N = 10,000,
//   100,000); it reports the time per sector ("us_per_sector") and the
//   memory the chart holds once drawn, per sector ("bytes_per_sector": the
//   resident size with the chart drawn less the size before it was made,
//   freed memory given back first; "heap_bytes_per_sector": the same of the
//   heap in use), and the process's peak ("peak_MB");
// - BM_TreeMap/N: a squarified tree map of N leaves in three levels (10
//   groups of N / 1,000 groups of 100 leaves; N = 25,000, 100,000, 400,000).
// - BM_TreeMapChain/N: a chain of N levels, each node one child without a
//   value, built a level at a time, its value read, rendered to PNG and
//   destroyed (N = 32,000, 200,000).
// The sized ones report their growth against n log n ("BigO") and the
// number of drawing records of one chart ("records", the lines of its KVG
// script, counted once outside the timing).
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::peakRssMegabytes;
using zd::bench::recordsOf;
using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

CPieChart* flatPie() {
  static const double data[8] = {30, 22, 15, 12, 9, 6, 4, 2};
  static const char* const names[8] = {"Alpha", "Bravo", "Charlie", "Delta",
                                       "Echo",  "Foxtrot", "Golf", "Hotel"};
  CPieChart* pie = CPieChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CBaseChart_addTitle(PieChart2BaseChart(pie), "Market share", "bold", 14, 0x000000, kNone, kNone);
  CPieChart_setPieSize(pie, 400, 310, 200);
  CPieChart_setData(pie, data, 8, names, 8);
  CPieChart_setLabelFormat(pie, "{label} {percent|1}%");
  CPieChart_setLabelStyle(pie, "", 10, 0x000000);
  return pie;
}

void BM_PieChartPNG(benchmark::State& state) {
  useTestFonts();
  for (auto _ : state) {
    CPieChart* pie = flatPie();
    const char* bytes = nullptr;
    int length = 0;
    CBaseChart_makeChart2(PieChart2BaseChart(pie), 0, &bytes, &length);
    benchmark::DoNotOptimize(length);
    CBaseChart_destroy(PieChart2BaseChart(pie));
  }
  CPieChart* pie = flatPie();
  state.counters["records"] = static_cast<double>(recordsOf(PieChart2BaseChart(pie)));
  CBaseChart_destroy(PieChart2BaseChart(pie));
}
BENCHMARK(BM_PieChartPNG)->Unit(benchmark::kMillisecond);

// n values from 1 to 100 named "Item 0" on, made once per count.
struct SectorData {
  std::vector<double> data;
  std::vector<std::string> names;
  std::vector<const char*> labels;
};

const SectorData& sectorData(int n) {
  static SectorData d;
  if (static_cast<int>(d.data.size()) != n) {
    d.data.resize(static_cast<size_t>(n));
    d.names.resize(static_cast<size_t>(n));
    d.labels.resize(static_cast<size_t>(n));
    uint32_t state = 12345u;
    for (int i = 0; i < n; ++i) {
      state = state * 1103515245u + 12345u;
      d.data[static_cast<size_t>(i)] = 1 + static_cast<double>((state >> 8) % 100);
      d.names[static_cast<size_t>(i)] = "Item " + std::to_string(i);
      d.labels[static_cast<size_t>(i)] = d.names[static_cast<size_t>(i)].c_str();
    }
  }
  return d;
}

CPieChart* sidePie(int n) {
  const SectorData& d = sectorData(n);
  CPieChart* pie = CPieChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CPieChart_setPieSize(pie, 400, 300, 180);
  CPieChart_set3D(pie, 20, 45, false);
  CPieChart_setSectorStyle(pie, 3, -1, -1);
  CPieChart_setData(pie, d.data.data(), n, d.labels.data(), n);
  CPieChart_setLabelLayout(pie, 0, 40, -1, -1);
  return pie;
}

void BM_Pie3DSideLabels(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CPieChart* pie = sidePie(n);
    const char* bytes = nullptr;
    int length = 0;
    CBaseChart_makeChart2(PieChart2BaseChart(pie), 0, &bytes, &length);
    benchmark::DoNotOptimize(length);
    CBaseChart_destroy(PieChart2BaseChart(pie));
  }
  state.SetComplexityN(n);
  CPieChart* pie = sidePie(n);
  state.counters["records"] = static_cast<double>(recordsOf(PieChart2BaseChart(pie)));
  CBaseChart_destroy(PieChart2BaseChart(pie));
}
BENCHMARK(BM_Pie3DSideLabels)
    ->Arg(250)->Arg(1000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// Resident bytes of the process now.
double residentBytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

CPieChart* labelledPie(int n) {
  const SectorData& d = sectorData(n);
  CPieChart* pie = CPieChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CPieChart_setPieSize(pie, 400, 300, 180);
  CPieChart_setData(pie, d.data.data(), n, d.labels.data(), n);
  return pie;
}

void BM_PieDefaultLabels(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  double held = 0;
  double heapHeld = 0;
  double seconds = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const double before = residentBytes();
    const auto heapBefore = static_cast<double>(zd::bench::heapInUse());
    const auto start = std::chrono::steady_clock::now();
    CPieChart* pie = labelledPie(n);
    (void)zd::bench::renderPng(PieChart2BaseChart(pie));
    held = std::max(held, residentBytes() - before);
    heapHeld = std::max(heapHeld, static_cast<double>(zd::bench::heapInUse()) - heapBefore);
    CBaseChart_destroy(PieChart2BaseChart(pie));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["us_per_sector"] =
      seconds * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(n);
  state.counters["bytes_per_sector"] = held / static_cast<double>(n);
  state.counters["heap_bytes_per_sector"] = heapHeld / static_cast<double>(n);
  state.counters["peak_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_PieDefaultLabels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

CTreeMapChart* treeMap(int leaves) {
  const int groups = 10;
  const int perSub = 100;
  const int subs = leaves / (groups * perSub);
  std::vector<double> values(static_cast<size_t>(perSub));
  CTreeMapChart* tm = CTreeMapChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CTreeMapNode* root = CTreeMapChart_getRootNode(tm);
  // No values: ten groups whose values are the sums of their leaves.
  std::vector<double> none(static_cast<size_t>(std::max(groups, subs)), ZUDORI_NO_VALUE);
  CTreeMapNode_setData(root, none.data(), groups, nullptr, 0, nullptr, 0);
  uint32_t state = 12345u;
  for (int g = 0; g < groups; ++g) {
    CTreeMapNode* group = CTreeMapNode_getNode(root, g);
    CTreeMapNode_setData(group, none.data(), subs, nullptr, 0, nullptr, 0);
    for (int s = 0; s < subs; ++s) {
      for (double& v : values) {
        state = state * 1103515245u + 12345u;
        v = 1 + static_cast<double>((state >> 8) % 1000);
      }
      CTreeMapNode_setData(CTreeMapNode_getNode(group, s), values.data(), perSub, nullptr, 0,
                           nullptr, 0);
    }
  }
  return tm;
}

void BM_TreeMap(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CTreeMapChart* tm = treeMap(n);
    const char* bytes = nullptr;
    int length = 0;
    CBaseChart_makeChart2(TreeMapChart2BaseChart(tm), 0, &bytes, &length);
    benchmark::DoNotOptimize(length);
    CBaseChart_destroy(TreeMapChart2BaseChart(tm));
  }
  state.SetComplexityN(n);
  CTreeMapChart* tm = treeMap(n);
  state.counters["records"] = static_cast<double>(recordsOf(TreeMapChart2BaseChart(tm)));
  CBaseChart_destroy(TreeMapChart2BaseChart(tm));
}
BENCHMARK(BM_TreeMap)
    ->Arg(25000)->Arg(100000)->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

CTreeMapChart* treeMapChain(int depth) {
  CTreeMapChart* tm = CTreeMapChart_create(200, 150, 0xFFFFFF, kNone, 0);
  CTreeMapNode* node = CTreeMapChart_getRootNode(tm);
  const double none = ZUDORI_NO_VALUE;
  for (int d = 0; d < depth; ++d) {
    CTreeMapNode_setData(node, &none, 1, nullptr, 0, nullptr, 0);
    node = CTreeMapNode_getNode(node, 0);
  }
  const double leaves[2] = {3, 4};
  CTreeMapNode_setData(node, leaves, 2, nullptr, 0, nullptr, 0);
  return tm;
}

void BM_TreeMapChain(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CTreeMapChart* tm = treeMapChain(n);
    benchmark::DoNotOptimize(CTreeMapNode_getValue(CTreeMapChart_getRootNode(tm)));
    if (!zd::bench::renderPng(TreeMapChart2BaseChart(tm))) state.SkipWithError("no PNG");
    CBaseChart_destroy(TreeMapChart2BaseChart(tm));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TreeMapChain)
    ->Arg(32000)->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
