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

// New pyramid data that runs out of memory part way leaves the old layers
// and the label prototypes' lists of them as they were: the label setters
// and the drawing after it reach only live layers.
TEST(OutOfMemory, PyramidDataThatDoesNotFitKeepsTheOldLayers) {
  const double before[3] = {10, 20, 30};
  const double after[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (long long n = 1; n < 200; n += 3) {
    CPyramidChart* pyramid = CPyramidChart_create(200, 200, 0xFFFFFF, kNone, 0);
    ASSERT_NE(pyramid, nullptr);
    CPyramidChart_setData(pyramid, before, 3, nullptr, 0);
    {
      auto limit = zdtest::AllocationLimit::failingAt(n);
      CPyramidChart_setData(pyramid, after, 8, nullptr, 0);
    }
    CPyramidChart_setCenterLabel(pyramid, "{value}", "", 8, 0x000000);
    CPyramidLayer* last = CPyramidChart_getLayer(pyramid, 7);
    if (last == nullptr) {
      EXPECT_NE(CPyramidChart_getLayer(pyramid, 2), nullptr) << "allocation " << n;
      EXPECT_EQ(CPyramidChart_getLayer(pyramid, 3), nullptr) << "allocation " << n;
    }
    expectDrawsAgain(PyramidChart2BaseChart(pyramid));
    CBaseChart_destroy(PyramidChart2BaseChart(pyramid));
  }
}

// Turned text is drawn through a surface of its own, and images in text are
// surfaces too: a text that runs out of memory part way gives every one of
// them back (the leak check at the end of the program sees any it kept).
TEST(OutOfMemory, TurnedTextAndTextImagesGiveBackTheirSurfaces) {
  CDrawArea* area = CDrawArea_create();
  ASSERT_NE(area, nullptr);
  CDrawArea_setSize(area, 200, 200, 0xFFFFFF);
  const char* const texts[] = {"<*block,angle=90*>Turned <*b*>text",
                               "<*img=*missing.png,width=12,height=9*> and an image"};
  for (const char* text : texts) {
    long long refused = 1;
    long long n = 1;
    for (; refused > 0 && n < 5000; ++n) {
      zdtest::failAt(n);
      CDrawArea_text2(area, text, "", 0, 10, 10, 45, false, 100, 100, 0x000000, 5);
      refused = zdtest::unlimit();
    }
    EXPECT_EQ(refused, 0) << text << ": the sweep did not reach the end of the text";
    EXPECT_GT(n, 20) << text << ": the text made fewer allocations than a turned text takes";
  }
  CDrawArea_destroy(area);
}

TEST(OutOfMemory, CreateAnswersNull) {
  auto limit = zdtest::AllocationLimit::failingAt(1);
  EXPECT_EQ(CXYChart_create(400, 300, 0xFFFFFF, kNone, 0), nullptr);
  EXPECT_EQ(CPieChart_create(400, 300, 0xFFFFFF, kNone, 0), nullptr);
  EXPECT_EQ(CDrawArea_create(), nullptr);
}

}  // namespace
