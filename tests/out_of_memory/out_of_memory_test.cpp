// Running out of memory inside the library, seen from a C caller: every
// exported function answers its failure value, the objects stay usable and
// destroyable, and the process goes on (no exception reaches the caller, none
// ends in std::terminate).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "out_of_memory/failing_allocator.h"
#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);
constexpr int kPng = 0;
constexpr int kSvg = 5;
constexpr int kPdf = 7;
constexpr int kKvg = 8;

bool isPng(const char* data, int length) {
  return data != nullptr && length > 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
}

std::vector<double> ramp(int n) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = 1 + i % 97;
  return v;
}

// A small chart drawn once the limit is lifted: the object a failed call
// left behind is still a working chart.
void expectDrawsAgain(CBaseChart* chart) {
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CBaseChart_makeChart2(chart, kPng, &data, &length));
  EXPECT_TRUE(isPng(data, length));
}

// A large labelled chart under a limit far below what it needs: the call
// fails, the refusals show the limit was reached, and the chart, given small
// data, draws again.
TEST(OutOfMemory, LabelledBarLayerAnswersFalse) {
  const std::vector<double> big = ramp(1000000);
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
  ASSERT_NE(xy, nullptr);
  CXYChart_setPlotArea(xy, 50, 30, 700, 500, 0xFFFFFF, -1, kNone, kNone, kNone);
  CBarLayer* bars = CXYChart_addBarLayer(xy, big.data(), static_cast<int>(big.size()), 0x3366CC,
                                         "bars", 0);
  ASSERT_NE(bars, nullptr);
  CLayer_setDataLabelFormat(BarLayer2Layer(bars), "{value}");
  const char* data = "not touched";
  int length = 1;
  {
    auto limit = zdtest::AllocationLimit::liveBytes(64 << 20);
    EXPECT_FALSE(CBaseChart_makeChart2(XYChart2BaseChart(xy), kPng, &data, &length));
    EXPECT_GT(zdtest::unlimit(), 0);
  }
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0);
  // The same chart object, its big layer's data replaced by a few values.
  const double few[3] = {3, 1, 2};
  CDataSet_setData(CLayer_getDataSet(BarLayer2Layer(bars), 0), few, 3);
  expectDrawsAgain(XYChart2BaseChart(xy));
  CBaseChart_destroy(XYChart2BaseChart(xy));
}

TEST(OutOfMemory, HugePieAnswersFalse) {
  const std::vector<double> big = ramp(1000000);
  const int n = static_cast<int>(big.size());
  CPieChart* pie = CPieChart_create(600, 400, 0xFFFFFF, kNone, 0);
  ASSERT_NE(pie, nullptr);
  CPieChart_setPieSize(pie, 300, 200, 120);
  const double few[4] = {4, 3, 2, 1};
  const char* const names[4] = {"a", "b", "c", "d"};
  CPieChart_setData(pie, few, 4, names, 4);
  {
    // The sectors are made in one array: data that does not fit leaves the
    // chart as it was.
    auto limit = zdtest::AllocationLimit::liveBytes(64 << 20);
    CPieChart_setData(pie, big.data(), n, nullptr, 0);
    EXPECT_GT(zdtest::unlimit(), 0);
  }
  EXPECT_NE(CPieChart_sector(pie, 3), nullptr);
  EXPECT_EQ(CPieChart_sector(pie, 4), nullptr);
  // The sectors made, their faces drawn under the limit (blank labels, which
  // take no layout, keep the run short).
  CPieChart_setData(pie, big.data(), n, nullptr, 0);
  CPieChart_setLabelFormat(pie, " ");
  bool drawn = true;
  {
    auto limit = zdtest::AllocationLimit::liveBytes(64 << 20);
    const char* data = nullptr;
    int length = 0;
    drawn = CBaseChart_makeChart2(PieChart2BaseChart(pie), kPng, &data, &length);
    EXPECT_GT(zdtest::unlimit(), 0);
  }
  EXPECT_FALSE(drawn);
  CPieChart_setData(pie, few, 4, nullptr, 0);
  expectDrawsAgain(PieChart2BaseChart(pie));
  CBaseChart_destroy(PieChart2BaseChart(pie));
}

TEST(OutOfMemory, CreateAnswersNull) {
  auto limit = zdtest::AllocationLimit::failingAt(1);
  EXPECT_EQ(CXYChart_create(400, 300, 0xFFFFFF, kNone, 0), nullptr);
  EXPECT_EQ(CPieChart_create(400, 300, 0xFFFFFF, kNone, 0), nullptr);
  EXPECT_EQ(CDrawArea_create(), nullptr);
}

// One small chart of each kind built and written step by step, with the n-th
// allocation and every later one refused, for every n the sequence makes:
// each call answers (success or its failure value), and once the limit is
// lifted the chart draws again and is destroyed without a leak or a
// sanitizer report.
using Builder = CBaseChart* (*)(int& failures);

CBaseChart* buildXY(int& failures) {
  static const double kValues[6] = {5, 3, 8, 1, 9, 4};
  static const char* const kLabels[6] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  CXYChart* xy = CXYChart_create(320, 240, 0xFFFFFF, kNone, 0);
  if (xy == nullptr) return nullptr;
  CBaseChart* base = XYChart2BaseChart(xy);
  if (CBaseChart_addTitle(base, "<*b*>Weekly<*/*> totals", "", 12, 0x000000, kNone, kNone) ==
      nullptr)
    ++failures;
  if (CBaseChart_addLegend(base, 50, 20, false, "", 8) == nullptr) ++failures;
  CXYChart_setPlotArea(xy, 40, 40, 260, 160, 0xFFFFFF, -1, kNone, 0xCCCCCC, kNone);
  CBarLayer* bars = CXYChart_addBarLayer(xy, kValues, 6, 0x3366CC, "bars", 0);
  if (bars == nullptr) {
    ++failures;
  } else {
    CLayer_setDataLabelFormat(BarLayer2Layer(bars), "{value}");
  }
  if (CXYChart_addLineLayer(xy, kValues, 6, 0xCC3333, "line", 0) == nullptr) ++failures;
  CAxis_setLabels(CXYChart_xAxis(xy), kLabels, 6);
  return base;
}

CBaseChart* buildPie(int& failures) {
  static const double kValues[5] = {25, 18, 15, 12, 8};
  static const char* const kLabels[5] = {"Labor", "Machinery", "Rent", "Tax", "Other"};
  CPieChart* pie = CPieChart_create(360, 240, 0xFFFFFF, kNone, 0);
  if (pie == nullptr) return nullptr;
  CPieChart_setPieSize(pie, 180, 120, 70);
  CPieChart_set3D(pie, 15, 45, false);
  CPieChart_setData(pie, kValues, 5, kLabels, 5);
  CPieChart_setLabelLayout(pie, 1, -1, -1, -1);
  if (CPieChart_sector(pie, 2) == nullptr) ++failures;
  return PieChart2BaseChart(pie);
}

CBaseChart* buildPolar(int& failures) {
  static const double kValues[6] = {5, 3, 8, 1, 9, 4};
  static const char* const kLabels[6] = {"N", "NE", "SE", "S", "SW", "NW"};
  CPolarChart* polar = CPolarChart_create(300, 300, 0xFFFFFF, kNone, 0);
  if (polar == nullptr) return nullptr;
  CPolarChart_setPlotArea(polar, 150, 150, 110, 0xFFFFFF, 0x888888, 1);
  if (CPolarChart_addSplineAreaLayer(polar, kValues, 6, 0x3366CC, "area") == nullptr) ++failures;
  CAngularAxis_setLabels(CPolarChart_angularAxis(polar), kLabels, 6);
  return PolarChart2BaseChart(polar);
}

CBaseChart* buildMeter(int& failures) {
  CAngularMeter* meter = CAngularMeter_create(240, 240, 0xFFFFFF, kNone, 0);
  if (meter == nullptr) return nullptr;
  CBaseMeter* base = AngularMeter2BaseMeter(meter);
  CBaseMeter_setScale(base, 0, 100, 10, 5, 1);
  if (CBaseMeter_addPointer(base, 42, 0xCC3333, -1) == nullptr) ++failures;
  return BaseMeter2BaseChart(base);
}

CBaseChart* buildSurface(int& failures) {
  (void)failures;
  static double z[64];
  static const double kAxis[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 64; ++i) z[i] = (i % 8) * (i / 8) * 0.1;
  CSurfaceChart* surface = CSurfaceChart_create(300, 240, 0xFFFFFF, kNone, 0);
  if (surface == nullptr) return nullptr;
  CSurfaceChart_setData(surface, kAxis, 8, kAxis, 8, z, 64);
  return ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(surface));
}

CBaseChart* buildPyramid(int& failures) {
  (void)failures;
  static const double kValues[4] = {10, 20, 30, 40};
  static const char* const kLabels[4] = {"A", "B", "C", "D"};
  CPyramidChart* pyramid = CPyramidChart_create(300, 300, 0xFFFFFF, kNone, 0);
  if (pyramid == nullptr) return nullptr;
  CPyramidChart_setPyramidSize(pyramid, 150, 150, 100, 200);
  CPyramidChart_setData(pyramid, kValues, 4, kLabels, 4);
  return PyramidChart2BaseChart(pyramid);
}

CBaseChart* buildTreeMap(int& failures) {
  static const double kValues[5] = {40, 25, 15, 12, 8};
  static const char* const kLabels[5] = {"One", "Two", "Three", "Four", "Five"};
  CTreeMapChart* map = CTreeMapChart_create(300, 200, 0xFFFFFF, kNone, 0);
  if (map == nullptr) return nullptr;
  CTreeMapNode* root = CTreeMapChart_getRootNode(map);
  if (root == nullptr) {
    ++failures;
  } else {
    CTreeMapNode_setData(root, kValues, 5, kLabels, 5, nullptr, 0);
  }
  return TreeMapChart2BaseChart(map);
}

void runSteps(Builder build, CBaseChart*& chart, int& failures) {
  chart = build(failures);
  if (chart == nullptr) return;
  for (int format : {kPng, kSvg, kPdf, kKvg}) {
    const char* data = nullptr;
    int length = 0;
    if (!CBaseChart_makeChart2(chart, format, &data, &length)) {
      ++failures;
      if (data != nullptr || length != 0) ADD_FAILURE() << "a failed output handed back bytes";
    }
  }
  if (CBaseChart_getHTMLImageMap(chart, "x", "", "", 0, 0) == nullptr) ++failures;
}

class EveryAllocationMayFail : public ::testing::TestWithParam<Builder> {};

TEST_P(EveryAllocationMayFail, ChartAnswersAndStaysWhole) {
  // The first run also fills the library's caches (fonts, glyphs); the
  // second counts what every later run allocates.
  // A chart without clickable areas answers null for its image map: the
  // failures of a run with memory enough are the baseline.
  long long total = 0;
  int baseline = 0;
  for (int warm = 0; warm < 2; ++warm) {
    CBaseChart* chart = nullptr;
    baseline = 0;
    zdtest::failAt(1LL << 62);
    runSteps(GetParam(), chart, baseline);
    total = zdtest::allocationsSinceMark();
    zdtest::unlimit();
    ASSERT_NE(chart, nullptr);
    EXPECT_LE(baseline, 1);
    CBaseChart_destroy(chart);
  }
  ASSERT_GT(total, 100);
  // Every allocation near the start, where the objects are made, then a
  // stride through the drawing and the outputs.
  const long long stride = total / 300 + 1;
  for (long long n = 1; n <= total; n += n < 150 ? 1 : stride) {
    CBaseChart* chart = nullptr;
    int failures = 0;
    zdtest::failAt(n);
    runSteps(GetParam(), chart, failures);
    EXPECT_GT(zdtest::unlimit(), 0) << "allocation " << n;
    if (chart == nullptr) continue;
    EXPECT_GT(failures, baseline) << "allocation " << n << " was refused and every call succeeded";
    expectDrawsAgain(chart);
    CBaseChart_destroy(chart);
  }
}

std::string kindName(const ::testing::TestParamInfo<Builder>& param) {
  static const char* const kNames[] = {"XY",      "Pie",     "Polar",  "Meter",
                                       "Surface", "Pyramid", "TreeMap"};
  return kNames[param.index];
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryAllocationMayFail,
                         ::testing::Values(&buildXY, &buildPie, &buildPolar, &buildMeter,
                                           &buildSurface, &buildPyramid, &buildTreeMap),
                         kindName);

}  // namespace
