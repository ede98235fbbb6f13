// XY charts and multi-charts whose first drawing, layout or plot packing
// runs out of memory at one allocation, for each allocation in turn. Beyond
// the next drawing, which the sweep compares, what must also look as if the
// call had never been made: the image map asked for at once, before any
// drawing; a change made to the chart before it is drawn again (the layout
// has to resolve its defaults afresh, not keep what the failed one
// resolved); and the layout run in its separate steps.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "out_of_memory/chart_kinds.h"
#include "out_of_memory/chart_output.h"
#include "out_of_memory/failing_allocator.h"
#include "zudori/zudori.h"

namespace {

using zdtest::ChartUnderTest;

constexpr int kNone = static_cast<int>(0xFF000000u);
constexpr int kAuto = -1;
constexpr int kPng = 0;

const double kValues[6] = {5, 3, 8, 1, 9, 4};
const double kOther[6] = {2, 4, 3, 5, 2, 6};
const double kNegative[6] = {-3, 4, -1, 6, 2, -5};
const double kXs[6] = {0, 1, 2, 3, 4, 5};
const char* const kDays[6] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string png(CBaseChart* chart) { return zdtest::chartOutput(chart, kPng); }

std::string imageMap(CBaseChart* chart) { return zdtest::chartImageMap(chart); }

CXYChart* xy(ChartUnderTest& c) { return static_cast<CXYChart*>(c.handles[0]); }

CXYChart* newXY(ChartUnderTest& c, bool legend) {
  CXYChart* chart = CXYChart_create(320, 240, 0xFFFFFF, kNone, 0);
  c.handles[0] = chart;
  c.chart = XYChart2BaseChart(chart);
  if (legend) CBaseChart_addLegend(c.chart, 60, 20, false, "", 8);
  CXYChart_setPlotArea(chart, 40, 44, 250, 160, 0xFFFFFF, -1, kNone, 0xCCCCCC, kNone);
  CAxis_setLabels(CXYChart_xAxis(chart), kDays, 6);
  return chart;
}

// A chart built with memory enough, and a change made to it once it exists
// (after the failed drawing, before the next one).
struct Case {
  const char* name;
  std::function<void(ChartUnderTest&)> build;
  std::function<void(ChartUnderTest&)> change;
};

std::vector<Case> cases() {
  return {
      // Bars read their segments back for the image map; the edge colours
      // resolved by the legend pass must follow the border set later.
      {"StackedBars",
       [](ChartUnderTest& c) {
         CLayer* bars = BarLayer2Layer(CXYChart_addBarLayer2(newXY(c, true), 1, 0));
         c.handles[1] = bars;
         CLayer_addDataSet(bars, kValues, 6, kAuto, "first");
         CLayer_addDataSet(bars, kOther, 6, kAuto, "second");
         CLayer_setDataLabelFormat(bars, "{value}");
         CLayer_setHTMLImageMap(bars, "bar.html", "", "title='{value}'");
       },
       [](ChartUnderTest& c) {
         CLayer_setBorderColor(static_cast<CLayer*>(c.handles[1]), 0x000000, 0);
       }},
      // The automatic colours go to the layers in painting order, which the
      // change turns round; the spline resolves its monotonicity from the
      // data, which the change replaces.
      {"ReorderedLines",
       [](ChartUnderTest& c) {
         CXYChart* chart = newXY(c, true);
         CLayer* line = LineLayer2Layer(CXYChart_addLineLayer(chart, kValues, 6, kAuto, "line", 0));
         CDataSet_setDataSymbol(CLayer_getDataSet(line, 0), 2, 7, kAuto, kAuto, 1);
         CSplineLayer* spline = CXYChart_addSplineLayer(chart, kOther, 6, kAuto, "spline");
         c.handles[1] = line;
         c.handles[2] = spline;
         CAxis_setTitle(CXYChart_yAxis(chart), "Units", "", 8, 0x333333);
       },
       [](ChartUnderTest& c) {
         CLayer_moveFront(static_cast<CLayer*>(c.handles[1]), nullptr);
         CLayer* spline = LineLayer2Layer(SplineLayer2LineLayer(static_cast<CSplineLayer*>(c.handles[2])));
         CDataSet_setData(CLayer_getDataSet(spline, 0), kXs, 6);
       }},
      // A percentage layer on an added axis gives that axis its format and
      // extensions at layout; no longer percentage, the axis has neither.
      {"PercentageOnAddedAxis",
       [](ChartUnderTest& c) {
         CXYChart* chart = newXY(c, true);
         CAxis* axis = CXYChart_addAxis(chart, 6, 30);
         CLayer* areas = AreaLayer2Layer(CXYChart_addAreaLayer2(chart, 4, 0));
         c.handles[1] = areas;
         CLayer_addDataSet(areas, kValues, 6, kAuto, "first");
         CLayer_addDataSet(areas, kOther, 6, kAuto, "second");
         CLayer_setUseYAxis(areas, axis);
         CLayer_setDataLabelFormat(areas, "{value}");
         CXYChart_swapXY(chart, true);
       },
       [](ChartUnderTest& c) {
         CLayer_setDataCombineMethod(static_cast<CLayer*>(c.handles[1]), 1);
       }},
      // Axes at the origin take their sides and tick gaps at layout; vectors
      // with a legend make their entries there.
      {"VectorsAtOrigin",
       [](ChartUnderTest& c) {
         static const double kLengths[6] = {1, 2, 3, 2, 1, 2};
         static const double kAngles[6] = {0, 45, 90, 135, 180, 225};
         CXYChart* chart = newXY(c, true);
         CXYChart_setAxisAtOrigin(chart, 3, 0);
         CVectorLayer* v = CXYChart_addVectorLayer(chart, kXs, 6, kNegative, 6, kLengths, 6,
                                                   kAngles, 6, 10, kAuto, "wind");
         c.handles[1] = v;
         CLayer_setDataLabelFormat(VectorLayer2Layer(v), "{value}");
       },
       [](ChartUnderTest& c) {
         CLayer_setLineWidth(VectorLayer2Layer(static_cast<CVectorLayer*>(c.handles[1])), 2);
       }},
      // Boxes with their own colours and legend entries.
      {"ColouredBoxes",
       [](ChartUnderTest& c) {
         static const double kTop[6] = {7, 6, 9, 5, 8, 7};
         static const double kBottom[6] = {3, 2, 5, 1, 4, 3};
         static const int kColors[2] = {0x3366CC, -1};
         static const char* const kNames[3] = {"one", "two", "three"};
         CXYChart* chart = newXY(c, true);
         CBoxWhiskerLayer* boxes = CXYChart_addBoxWhiskerLayer(
             chart, kTop, 6, kBottom, 6, nullptr, 0, nullptr, 0, kValues, 6, kAuto, kAuto, kAuto);
         CBoxWhiskerLayer_setBoxColors(boxes, kColors, 2, kNames, 3);
         c.handles[1] = boxes;
       },
       [](ChartUnderTest& c) {
         CBoxWhiskerLayer_setBoxColor(static_cast<CBoxWhiskerLayer*>(c.handles[1]), 0, -1);
       }},
      // The members draw inside the multi-chart's drawing and fail with it:
      // a member left drawn would not take the change.
      // The sectors' percentages and angles come from the drawing; the image
      // map asked for before a drawing reads them as a chart never drawn.
      {"Pie",
       [](ChartUnderTest& c) {
         static const char* const kLabels[5] = {"a", "b", "c", "d", "e"};
         CPieChart* pie = CPieChart_create(300, 240, 0xFFFFFF, kNone, 0);
         c.chart = PieChart2BaseChart(pie);
         c.handles[1] = pie;
         CPieChart_setPieSize(pie, 150, 120, 80);
         CPieChart_setData(pie, kValues, 5, kLabels, 5);
       },
       [](ChartUnderTest& c) { CPieChart_setExplode(static_cast<CPieChart*>(c.handles[1]), 1, 15); }},
      {"MultiChart",
       [](ChartUnderTest& c) {
         CMultiChart* multi = CMultiChart_create(480, 260, 0xFFFFFF, kNone, 0);
         c.chart = MultiChart2BaseChart(multi);
         for (int k = 0; k < 2; ++k) {
           CXYChart* chart = CXYChart_create(240, 240, 0xFFFFFF, kNone, 0);
           c.members.push_back(XYChart2BaseChart(chart));
           CXYChart_setPlotArea(chart, 30, 20, 190, 190, 0xFFFFFF, -1, kNone, 0xCCCCCC, kNone);
           CLayer* layer =
               k == 0 ? BarLayer2Layer(CXYChart_addBarLayer(chart, kValues, 6, kAuto, "bars", 0))
                      : LineLayer2Layer(CXYChart_addLineLayer(chart, kOther, 6, kAuto, "line", 0));
           CLayer_setDataLabelFormat(layer, "{value}");
           CLayer_setHTMLImageMap(layer, "member.html", "", "");
           c.handles[1 + k] = layer;
           CMultiChart_addChart(multi, 240 * k, 10, XYChart2BaseChart(chart));
         }
       },
       [](ChartUnderTest& c) {
         for (int k = 0; k < 2; ++k)
           CDataSet_setDataColor(CLayer_getDataSet(static_cast<CLayer*>(c.handles[1 + k]), 0),
                                 0xCC3333, -1);
       }},
  };
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CutFirstDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(CutFirstDrawing, LeavesNothingBehind) {
  const Case& kase = GetParam();
  // The image map before the chart is drawn, and once it is: a call that
  // failed while encoding the PNG leaves the chart drawn, as a layout()
  // would, but never drawn in part.
  // The change comes too late for a chart drawn already.
  std::string undrawnMap;
  std::string drawnMap;
  std::string wantUndrawn;
  std::string wantDrawn;
  {
    ChartUnderTest clean;
    kase.build(clean);
    ASSERT_NE(clean.chart, nullptr);
    undrawnMap = imageMap(clean.chart);
    kase.change(clean);
    wantUndrawn = png(clean.chart);
  }
  {
    ChartUnderTest clean;
    kase.build(clean);
    (void)png(clean.chart);
    drawnMap = imageMap(clean.chart);
    kase.change(clean);
    wantDrawn = png(clean.chart);
  }
  ASSERT_NE(wantUndrawn, wantDrawn) << "the change shows nothing";
  ASSERT_NE(wantUndrawn, "(failed)");
  long long refusals = 0;
  for (long long n = 1;; ++n) {
    ChartUnderTest chart;
    kase.build(chart);
    const char* data = nullptr;
    int length = 0;
    zdtest::failAt(n);
    (void)CBaseChart_makeChart2(chart.chart, kPng, &data, &length);
    if (zdtest::unlimit() == 0) break;
    ++refusals;
    const std::string map = imageMap(chart.chart);
    ASSERT_TRUE(map == undrawnMap || map == drawnMap)
        << "allocation " << n << ": " << map << "\nnot\n" << undrawnMap << "\nnor\n" << drawnMap;
    kase.change(chart);
    const std::string got = png(chart.chart);
    ASSERT_TRUE((map == undrawnMap && got == wantUndrawn) || (map == drawnMap && got == wantDrawn))
        << "allocation " << n << ": the changed chart draws otherwise than one that never failed";
  }
  EXPECT_GT(refusals, 100);
}

std::string caseName(const ::testing::TestParamInfo<Case>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Charts, CutFirstDrawing, ::testing::ValuesIn(cases()), caseName);

// layoutLegend and layout called apart, the layout with one allocation
// refused: the surface keeps the records the legend pass made whole.
class CutLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(CutLayout, KeepsTheLegendPassWhole) {
  const zdtest::ChartKind* kind = nullptr;
  for (const zdtest::ChartKind& k : zdtest::chartKinds())
    if (k.name == GetParam()) kind = &k;
  ASSERT_NE(kind, nullptr);
  std::string want;
  {
    ChartUnderTest clean;
    zdtest::buildChart(*kind, clean);
    want = png(clean.chart);
  }
  long long refusals = 0;
  for (long long n = 1;; ++n) {
    ChartUnderTest chart;
    zdtest::buildChart(*kind, chart);
    (void)CBaseChart_layoutLegend(chart.chart);
    zdtest::failAt(n);
    CBaseChart_layout(chart.chart);
    if (zdtest::unlimit() == 0) break;
    ++refusals;
    ASSERT_TRUE(png(chart.chart) == want) << "allocation " << n;
  }
  EXPECT_GT(refusals, 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CutLayout, ::testing::Values("Pie", "TreeMap", "Bars", "Lines"));

// CXYChart_packPlotArea and CXYChart_layoutAxes lay the axes out before any
// drawing; one that fails leaves the chart to be laid out afresh.
TEST(CutPacking, LeavesTheAxesToTheNextLayout) {
  const zdtest::ChartKind* kind = nullptr;
  for (const zdtest::ChartKind& k : zdtest::chartKinds())
    if (k.name == "Lines") kind = &k;
  ASSERT_NE(kind, nullptr);
  const auto pack = [](ChartUnderTest& c) { CXYChart_packPlotArea(xy(c), 10, 30, 310, 230, 0, 0); };
  const auto plotRect = [](ChartUnderTest& c) {
    CPlotArea* area = CXYChart_getPlotArea(xy(c));
    return std::vector<int>{CPlotArea_getLeftX(area), CPlotArea_getTopY(area),
                            CPlotArea_getWidth(area), CPlotArea_getHeight(area)};
  };
  std::string want;
  std::vector<int> unpacked;
  {
    ChartUnderTest clean;
    zdtest::buildChart(*kind, clean);
    unpacked = plotRect(clean);
    pack(clean);
    ASSERT_NE(plotRect(clean), unpacked);
    want = png(clean.chart);
  }
  for (const bool axesOnly : {false, true}) {
    long long refusals = 0;
    for (long long n = 1;; ++n) {
      ChartUnderTest chart;
      zdtest::buildChart(*kind, chart);
      zdtest::failAt(n);
      if (axesOnly) {
        CXYChart_layoutAxes(xy(chart));
      } else {
        pack(chart);
      }
      if (zdtest::unlimit() == 0) break;
      ++refusals;
      ASSERT_EQ(plotRect(chart), unpacked) << "allocation " << n;
      pack(chart);
      ASSERT_TRUE(png(chart.chart) == want)
          << (axesOnly ? "layoutAxes" : "packPlotArea") << ", allocation " << n;
    }
    EXPECT_GT(refusals, 5);
  }
}

}  // namespace
