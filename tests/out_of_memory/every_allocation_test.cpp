// Every allocation of a small chart of each kind refused in turn, while it
// is built, drawn the first time and written again: the call that ran out
// answers its failure value and changes nothing a later call can see, so
// that once memory is back the chart draws the same PNG, image map and KVG
// script as one that never ran out.
//
// The allocations of a phase are shared out over several CTest cases by
// their number, so that the sweep runs in parallel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

#include "out_of_memory/chart_kinds.h"
#include "out_of_memory/chart_output.h"
#include "out_of_memory/failing_allocator.h"
#include "zudori/zudori.h"

namespace {

using zdtest::ChartKind;
using zdtest::ChartUnderTest;

constexpr int kShards = 4;

constexpr int kPng = 0;
constexpr int kGif = 1;
constexpr int kJpeg = 2;
constexpr int kSvg = 5;
constexpr int kPdf = 7;
constexpr int kKvg = 8;

// What a chart shows a later caller.
struct Picture {
  std::string png;
  std::string map;
  std::string kvg;
  bool operator==(const Picture&) const = default;
};

Picture picture(CBaseChart* chart) {
  Picture p;
  p.png = zdtest::chartOutput(chart, kPng);
  p.map = zdtest::chartImageMap(chart);
  p.kvg = zdtest::withSymbolsNumbered(zdtest::chartOutput(chart, kKvg));
  return p;
}


// The picture of a chart of the kind that never ran out of memory.
Picture reference(const ChartKind& kind) {
  ChartUnderTest chart;
  zdtest::buildChart(kind, chart);
  EXPECT_NE(chart.chart, nullptr);
  return chart.chart ? picture(chart.chart) : Picture();
}

// Allocations that fn makes with memory enough, made twice so that the
// library's caches (fonts, glyphs) are warm the second time.
template <class Fn>
long long countAllocations(Fn fn) {
  long long count = 0;
  for (int warm = 0; warm < 2; ++warm) {
    zdtest::failAt(1LL << 62);
    fn();
    count = zdtest::allocationsSinceMark();
    zdtest::unlimit();
  }
  return count;
}

// Writes both sides of a difference into the test output folder.
void keep(const std::string& name, const Picture& got, const Picture& want) {
  const std::string base = std::string(ZUDORI_TEST_OUTPUT) + "/oom_" + name;
  for (const auto& [suffix, bytes] : {std::pair{"got.png", &got.png}, {"want.png", &want.png},
                                      {"got.kvg", &got.kvg}, {"want.kvg", &want.kvg}}) {
    if (FILE* f = std::fopen((base + "_" + suffix).c_str(), "wb")) {
      std::fwrite(bytes->data(), 1, bytes->size(), f);
      std::fclose(f);
    }
  }
}

void expectSamePicture(const Picture& got, const Picture& want, const std::string& where) {
  EXPECT_TRUE(got.png == want.png) << where << ": the PNG differs from a chart that never failed";
  EXPECT_EQ(got.map, want.map) << where;
  EXPECT_TRUE(got.kvg == want.kvg) << where << ": the KVG script differs";
  if (!(got == want)) {
    const std::string name =
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    keep(name.substr(name.find('/') + 1), got, want);
  }
}

// The outputs a caller asks for once the chart is drawn.
void laterOutputs(CBaseChart* chart) {
  for (int format : {kSvg, kPdf, kKvg, kGif, kJpeg, kPng}) {
    const char* data = nullptr;
    int length = 0;
    if (!CBaseChart_makeChart2(chart, format, &data, &length) && (data || length))
      ADD_FAILURE() << "a failed output handed back bytes";
  }
  (void)CBaseChart_getHTMLImageMap(chart, "x.html", "", "", 0, 0);
  (void)CBaseChart_getJsChartModel(chart);
  (void)CBaseChart_getChartMetrics(chart);
}

enum Phase { kBuild, kFirstOutput, kLaterOutputs };

class EveryAllocation
    : public ::testing::TestWithParam<std::tuple<std::string, Phase, int>> {};

// Each step of the build with its n-th allocation refused: the chart then
// draws as if the step had never been called, and once memory is back the
// step runs again and the chart ends as one never refused.
void sweepBuild(const ChartKind& kind, const Picture& want, int shard) {
  const size_t steps = kind.steps.size();
  for (size_t k = 0; k < steps; ++k) {
    // Arming the limit again starts the count at step k.
    const long long total = countAllocations([&] {
      ChartUnderTest chart;
      for (size_t i = 0; i < k; ++i) kind.steps[i](chart);
      zdtest::failAt(1LL << 62);
      kind.steps[k](chart);
    });
    Picture before;
    bool haveBefore = false;
    for (long long n = 1 + shard; n <= total; n += kShards) {
      const std::string where = "step " + std::to_string(k) + ", allocation " + std::to_string(n);
      {
        ChartUnderTest chart;
        for (size_t i = 0; i < k; ++i) kind.steps[i](chart);
        zdtest::failAt(n);
        kind.steps[k](chart);
        if (zdtest::unlimit() == 0) break;
        if (chart.chart) {
          if (!haveBefore) {
            ChartUnderTest earlier;
            for (size_t i = 0; i < k; ++i) kind.steps[i](earlier);
            before = picture(earlier.chart);
            haveBefore = true;
          }
          expectSamePicture(picture(chart.chart), before, where + ", drawn without the step");
        }
      }
      ChartUnderTest chart;
      for (size_t i = 0; i < k; ++i) kind.steps[i](chart);
      zdtest::failAt(n);
      kind.steps[k](chart);
      zdtest::unlimit();
      for (size_t i = k; i < steps; ++i) kind.steps[i](chart);
      ASSERT_NE(chart.chart, nullptr);
      expectSamePicture(picture(chart.chart), want, where + ", the step called again");
      if (::testing::Test::HasFailure()) return;
    }
  }
}

void sweepFirstOutput(const ChartKind& kind, const Picture& want, int shard) {
  const long long total = countAllocations([&] {
    ChartUnderTest chart;
    zdtest::unlimit();
    zdtest::buildChart(kind, chart);
    zdtest::failAt(1LL << 62);
    (void)zdtest::chartOutput(chart.chart, kPng);
  });
  ASSERT_GT(total, 20);
  for (long long n = 1 + shard; n <= total; n += kShards) {
    ChartUnderTest chart;
    zdtest::buildChart(kind, chart);
    const char* data = nullptr;
    int length = 0;
    zdtest::failAt(n);
    const bool drawn = CBaseChart_makeChart2(chart.chart, kPng, &data, &length);
    const long long refused = zdtest::unlimit();
    if (refused == 0) continue;
    // A drawing may get by without what was refused; what it calls a
    // success must then be the whole chart.
    if (drawn) {
      EXPECT_TRUE(std::string(data, static_cast<size_t>(length)) == want.png)
          << "allocation " << n << " was refused and the drawing called a part a success";
    } else {
      EXPECT_TRUE(data == nullptr && length == 0) << "a failed output handed back bytes";
    }
    expectSamePicture(picture(chart.chart), want, "allocation " + std::to_string(n));
    if (::testing::Test::HasFailure()) return;
  }
}

// One chart, drawn once, then asked for every later output with its n-th
// allocation refused, for each n in turn.
void sweepLaterOutputs(const ChartKind& kind, const Picture& want, int shard) {
  ChartUnderTest chart;
  zdtest::buildChart(kind, chart);
  ASSERT_NE(chart.chart, nullptr);
  expectSamePicture(picture(chart.chart), want, "before any refusal");
  const long long total = countAllocations([&] { laterOutputs(chart.chart); });
  ASSERT_GT(total, 20);
  for (long long n = 1 + shard; n <= total; n += kShards) {
    zdtest::failAt(n);
    laterOutputs(chart.chart);
    if (zdtest::unlimit() == 0) continue;
    expectSamePicture(picture(chart.chart), want, "allocation " + std::to_string(n));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST_P(EveryAllocation, LeavesTheChartAsItWas) {
  const auto& [name, phase, shard] = GetParam();
  const ChartKind* found = zdtest::findChartKind(name);
  ASSERT_NE(found, nullptr) << "no chart kind " << name;
  const ChartKind& kind = *found;
  const Picture want = reference(kind);
  ASSERT_FALSE(want.png.empty());
  expectSamePicture(reference(kind), want, "a second clean chart");
  switch (phase) {
    case kBuild:
      sweepBuild(kind, want, shard);
      break;
    case kFirstOutput:
      sweepFirstOutput(kind, want, shard);
      break;
    case kLaterOutputs:
      sweepLaterOutputs(kind, want, shard);
      break;
  }
}

std::vector<std::tuple<std::string, Phase, int>> cases() {
  std::vector<std::tuple<std::string, Phase, int>> all;
  for (const ChartKind& kind : zdtest::chartKinds())
    for (Phase phase : {kBuild, kFirstOutput, kLaterOutputs})
      for (int shard = 0; shard < kShards; ++shard) all.emplace_back(kind.name, phase, shard);
  return all;
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::string, Phase, int>>& info) {
  static const char* const kPhases[] = {"Build", "FirstOutput", "LaterOutputs"};
  const auto& [name, phase, shard] = info.param;
  return name + "_" + kPhases[phase] + "_" + std::to_string(shard);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryAllocation, ::testing::ValuesIn(cases()), caseName);

}  // namespace
