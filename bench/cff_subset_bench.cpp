// CFF subsets of FreeSans.otf (6,272 glyphs, a 769 kB "CFF " table with
// 1,731 local subroutines): 10, 1,000 and all glyphs kept, CID-keyed as a PDF
// font program takes them. The cost is one pass over the CharStrings INDEX
// plus copying the kept charstrings and the subroutines, which are kept whole.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <span>
#include <vector>

#include "vector/cff_subset.h"

namespace {

uint32_t benchBig(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// The bytes of FreeSans.otf's "CFF " table.
const std::vector<uint8_t>& freeSansCff() {
  static const std::vector<uint8_t> cff = [] {
    std::ifstream in(std::string(ZUDORI_BENCH_FONTS) + "/FreeSans.otf", std::ios::binary);
    const std::vector<uint8_t> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> table;
    const uint32_t count = font.size() >= 12 ? benchBig(font, 4, 2) : 0;
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = 12 + 16 * size_t{i};
      if (benchBig(font, at, 4) != 0x43464620) continue;  // "CFF "
      const uint32_t offset = benchBig(font, at + 8, 4), length = benchBig(font, at + 12, 4);
      table.assign(font.begin() + offset, font.begin() + offset + length);
    }
    return table;
  }();
  return cff;
}

// n glyphs spread evenly over the font's 6,272.
void BM_CffSubset(benchmark::State& state) {
  const std::vector<uint8_t>& cff = freeSansCff();
  if (cff.empty()) {
    state.SkipWithError("FreeSans.otf not found");
    return;
  }
  const auto kept = static_cast<int32_t>(state.range(0));
  constexpr int32_t kGlyphs = 6272;
  std::vector<int32_t> used(65536, -1);
  for (int32_t i = 0; i < kept; ++i) used[static_cast<size_t>(1 + static_cast<int64_t>(i) * (kGlyphs - 1) / kept)] = 0x41;
  size_t bytes = 0;
  for (auto _ : state) {
    auto subset = zd::buildCffSubset(cff, used, zd::CffSubsetForm::CidKeyed);
    bytes = subset ? subset->size() : 0;
    benchmark::DoNotOptimize(subset);
  }
  state.counters["subset_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cff.size()));
}
BENCHMARK(BM_CffSubset)->Arg(10)->Arg(1000)->Arg(6272)->Unit(benchmark::kMicrosecond);

}  // namespace
