// The 3D and polar charts laid out (or their legend laid out) by the caller
// before the first drawing, which then runs out of memory at each of its
// allocations in turn: the painting must give back what it changed in the
// laid-out chart (a projected scene, painted symbols, points kept for the
// image map), so that the next drawing is the one a chart that never ran
// out makes, byte for byte.
//
// The allocations are shared out over two cases a chart kind by their
// number.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "out_of_memory/chart_kinds.h"
#include "out_of_memory/chart_output.h"
#include "out_of_memory/failing_allocator.h"
#include "zudori/zudori.h"

namespace {

using zdtest::ChartKind;
using zdtest::ChartUnderTest;

constexpr int kShards = 2;
constexpr int kPng = 0;

enum Prelude { kLayout, kLegend };
const char* const kPreludes[] = {"Layout", "LayoutLegend"};


void build(const ChartKind& kind, Prelude prelude, ChartUnderTest& chart) {
  zdtest::buildChart(kind, chart);
  if (!chart.chart) return;
  if (prelude == kLayout)
    CBaseChart_layout(chart.chart);
  else
    (void)CBaseChart_layoutLegend(chart.chart);
}

class LaidOutFirst : public ::testing::TestWithParam<std::tuple<std::string, Prelude, int>> {};

TEST_P(LaidOutFirst, FirstDrawingThatRunsOutChangesNothing) {
  const auto& [name, prelude, shard] = GetParam();
  const ChartKind* kind = zdtest::findChartKind(name);
  ASSERT_NE(kind, nullptr);
  std::string want;
  std::string wantMap;
  long long total = 0;
  // Twice, so that the library's caches are warm the second time.
  for (int warm = 0; warm < 2; ++warm) {
    ChartUnderTest chart;
    build(*kind, prelude, chart);
    ASSERT_NE(chart.chart, nullptr);
    zdtest::failAt(1LL << 62);
    want = zdtest::chartOutput(chart.chart, kPng);
    total = zdtest::allocationsSinceMark();
    zdtest::unlimit();
    wantMap = zdtest::chartImageMap(chart.chart);
  }
  ASSERT_NE(want, "(failed)");
  ASSERT_GT(total, 20);
  for (long long n = 1 + shard; n <= total; n += kShards) {
    ChartUnderTest chart;
    build(*kind, prelude, chart);
    const char* data = nullptr;
    int length = 0;
    zdtest::failAt(n);
    const bool drawn = CBaseChart_makeChart2(chart.chart, kPng, &data, &length);
    if (zdtest::unlimit() == 0) continue;
    if (drawn) {
      ASSERT_EQ(std::string(data, static_cast<size_t>(length)), want)
          << "allocation " << n << ": a part drawn";
    }
    ASSERT_EQ(zdtest::chartOutput(chart.chart, kPng), want) << "allocation " << n << " refused";
    ASSERT_EQ(zdtest::chartImageMap(chart.chart), wantMap) << "allocation " << n << " refused";
  }
}

std::string caseName(const ::testing::TestParamInfo<LaidOutFirst::ParamType>& info) {
  return std::get<0>(info.param) + "_" + kPreludes[std::get<1>(info.param)] + "_" +
         std::to_string(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LaidOutFirst,
                         ::testing::Combine(::testing::Values("Surface", "Scatter3D", "Polar"),
                                            ::testing::Values(kLayout, kLegend),
                                            ::testing::Range(0, kShards)),
                         caseName);

}  // namespace
