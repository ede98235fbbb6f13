// The calls that build an XY chart, each run with its n-th allocation
// refused, for every n in turn: a call that fails leaves the chart drawing
// the PNG and image map it drew before the call, and one that gets by
// without what was refused draws the chart of a call that never ran out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "out_of_memory/failing_allocator.h"
#include "zudori/zudori.h"

namespace {

// Each entry of the table built by calls() pairs a setup with one library call, and the test runs
// that pair on fresh charts. Two clean runs give the reference pictures, one without the call and
// one with it, and the second also counts the call's allocations. The sweep then refuses the first
// allocation, the second and so on up to that count, and compares the chart's picture with one of
// the two references. Limits are armed around the call alone, so setup and drawing run with memory
// enough. The handles in Chart carry what a setup made over to its call.
constexpr int kNone = static_cast<int>(0xFF000000u);
constexpr int kPng = 0;

const double kValues[4] = {5, 3, 8, 4};
const double kOther[4] = {2, 6, 3, 5};
const char* const kNames[4] = {"north", "east", "south", "west"};
const int kColors[4] = {0x3366CC, 0xCC3333, 0x33CC33, 0xCCCC33};

// The chart a call works on, and the handles its setup made.
struct Chart {
  CXYChart* xy = nullptr;
  CLayer* layer = nullptr;
  CDataSet* dataSet = nullptr;
  CBarLayer* bars = nullptr;
  CLineLayer* line = nullptr;
  CVectorLayer* vectors = nullptr;
  CBoxWhiskerLayer* boxes = nullptr;

  Chart() {
    xy = CXYChart_create(260, 200, 0xFFFFFF, kNone, 0);
    CXYChart_setPlotArea(xy, 30, 40, 200, 130, 0xFFFFFF, -1, kNone, 0xCCCCCC, kNone);
    CBaseChart_addLegend(XYChart2BaseChart(xy), 30, 4, false, "", 8);
  }
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy)); }
  // A copy would hold the same xy, and both destructors would destroy it.
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  void addBars() {
    bars = CXYChart_addBarLayer(xy, kValues, 4, 0x3366CC, "bars", 0);
    layer = BarLayer2Layer(bars);
    dataSet = CLayer_getDataSet(layer, 0);
  }
  void addLine() {
    line = CXYChart_addLineLayer(xy, kValues, 4, 0xCC3333, "line", 0);
    layer = LineLayer2Layer(line);
    dataSet = CLayer_getDataSet(layer, 0);
    // The line starts with a symbol, so the entries that replace or scale symbols work on one that
    // is already drawn.
    CDataSet_setDataSymbol(dataSet, 2, 9, 0xFFFF00, 0x000000, 1);
  }
};

// Joins PNG and image map into one string, so that a single comparison covers both; a change of
// image map templates may show in the map alone. The PNG is copied out before the map is asked
// for. A drawing that fails gives "(failed)" and no map.
std::string picture(Chart& chart) {
  const char* data = nullptr;
  int length = 0;
  if (!CBaseChart_makeChart2(XYChart2BaseChart(chart.xy), kPng, &data, &length)) return "(failed)";
  std::string png(data, static_cast<size_t>(length));
  const char* map = CBaseChart_getHTMLImageMap(XYChart2BaseChart(chart.xy), "", "", "", 0, 0);
  return png + "\n--map--\n" + (map ? map : "(none)");
}

struct Call {
  const char* name;
  // Runs before the limit is armed, so its allocations are neither counted nor refused.
  std::function<void(Chart&)> setUp;
  // The call; false when it reports a failure. A call that reports nothing
  // (a setter) counts as failed when an allocation was refused in it.
  std::function<bool(Chart&)> call;
  // Entries that leave this out get true, and their call's result is then believed; the setters
  // pass false, because the true they return says nothing.
  bool reports = true;
};

std::vector<Call> calls() {
  // These arrays are static because the lambdas use them without capturing them and run long after
  // calls() has returned.
  static const double kTop[4] = {7, 6, 9, 5};
  static const double kBottom[4] = {3, 2, 5, 1};
  static const double kMax[4] = {9, 8, 11, 7};
  static const double kMin[4] = {1, 1, 2, 0};
  static const double kMid[4] = {5, 4, 7, 3};
  const auto nothing = [](Chart&) {};
  return {
      {"BarLayerOfOneDataSetPerValue", nothing,
       [](Chart& c) { return CXYChart_addBarLayer3(c.xy, kValues, 4, kColors, 4, kNames, 4, 0); }},
      {"NamedBoxLayer", nothing,
       [](Chart& c) {
         return CXYChart_addBoxLayer(c.xy, kTop, 4, kBottom, 4, 0x99CCFF, "spread") != nullptr;
       }},
      {"BoxWhiskerLayerWithBoxNames", nothing,
       [](Chart& c) {
         return CXYChart_addBoxWhiskerLayer2(c.xy, kTop, 4, kBottom, 4, kMax, 4, kMin, 4, kMid, 4,
                                             kColors, 4, kNames, 4, 0.5) != nullptr;
       }},
      {"HLOCLayerWithRiseAndFallColours", nothing,
       [](Chart& c) {
         return CXYChart_addHLOCLayer3(c.xy, kMax, 4, kMin, 4, kTop, 4, kBottom, 4, 0x00AA00,
                                       0xCC0000, -1, -1.7e308) != nullptr;
       }},
      // Side by side, where every data set takes a share of the slot.
      {"DataSetAddedToALayer",
       [](Chart& c) {
         c.bars = CXYChart_addBarLayer2(c.xy, 3, 0);
         c.layer = BarLayer2Layer(c.bars);
         CLayer_addDataSet(c.layer, kValues, 4, 0x3366CC, "first");
       },
       [](Chart& c) { return CLayer_addDataSet(c.layer, kOther, 4, 0xCC6600, "more") != nullptr; }},
      // Over the layer's own value labels.
      {"CustomDataLabel",
       [](Chart& c) {
         c.addBars();
         CLayer_setDataLabelFormat(c.layer, "{value}");
       },
       [](Chart& c) {
         // Point 2 of data set 0 is the value 8, the largest of kValues.
         return CLayer_addCustomDataLabel(c.layer, 0, 2, "peak", "", 8, 0x000000, 0) != nullptr;
       }},
      {"DataGrownBeyondItsStorage", [](Chart& c) { c.addLine(); },
       [](Chart& c) {
         static double many[64];
         // The values run 2, 9, 7, 5 and so on, within 2 to 10, and 64 of them take the place of
         // the 4 the line was made with.
         for (int i = 0; i < 64; ++i) many[i] = 2 + (i * 7) % 9;
         CDataSet_setData(c.dataSet, many, 64);
         return true;
       },
       false},
      {"PolygonSymbol", [](Chart& c) { c.addLine(); },
       [](Chart& c) {
         static const int kArrow[6] = {0, 0, 1000, 500, 0, 1000};
         CDataSet_setDataSymbol4(c.dataSet, kArrow, 6, 11, 0x3333CC, 0x000000);
         return true;
       },
       false},
      {"SymbolScale", [](Chart& c) { c.addLine(); },
       [](Chart& c) {
         // Widths rise while heights fall, so the first point has 0.2 by 0.8 and the last 0.8 by
         // 0.2; a call that took over only one of the two arrays would match neither reference.
         static const double kWide[4] = {0.2, 0.4, 0.6, 0.8};
         static const double kHigh[4] = {0.8, 0.6, 0.4, 0.2};
         CLineLayer_setSymbolScale(c.line, kWide, 4, 0, kHigh, 4, 0);
         return true;
       },
       false},
      {"ImageMapTemplates",
       [](Chart& c) {
         c.addBars();
         CLayer_setHTMLImageMap(c.layer, "a.html", "x={x}", "title='{value}'");
       },
       [](Chart& c) {
         // All three templates differ from those of the setup, so a mix of old and new ones shows
         // up in the map.
         CLayer_setHTMLImageMap(c.layer, "b.html", "value={value}&x={x}", "alt='{xLabel}'");
         return true;
       },
       false},
      {"BarOutline", [](Chart& c) { c.addBars(); },
       [](Chart& c) {
         static const int kTriangle[6] = {-500, 0, 500, 0, 0, 1000};
         CBarLayer_setBarShape2(c.bars, kTriangle, 6, 0, -1);
         return true;
       },
       false},
      {"VectorLengthsAndDirections",
       [](Chart& c) {
         static const double kLengths[4] = {1, 2, 1, 2};
         static const double kAngles[4] = {0, 90, 180, 270};
         c.vectors = CXYChart_addVectorLayer(c.xy, nullptr, 0, kValues, 4, kLengths, 4, kAngles, 4,
                                             10, 0x3366CC, "wind");
       },
       [](Chart& c) {
         // Lengths and angles both differ from the setup's at every point, so new lengths left
         // with old angles would be noticed.
         static const double kLengths[4] = {2, 1, 2, 1};
         static const double kAngles[4] = {45, 135, 225, 315};
         CVectorLayer_setVector(c.vectors, kLengths, 4, kAngles, 4, 10);
         return true;
       },
       false},
      // A head in place of one given before.
      {"ArrowHead",
       [](Chart& c) {
         static const double kLengths[4] = {1, 2, 1, 2};
         static const double kAngles[4] = {0, 90, 180, 270};
         static const int kBlunt[6] = {-6, 0, 6, 0, 0, 8};
         c.vectors = CXYChart_addVectorLayer(c.xy, nullptr, 0, kValues, 4, kLengths, 4, kAngles, 4,
                                             10, 0x3366CC, "wind");
         CVectorLayer_setArrowHead2(c.vectors, kBlunt, 6);
       },
       [](Chart& c) {
         // Eight numbers follow the six of the head set before, so the new outline is longer than
         // the one it replaces.
         static const int kSharp[8] = {-4, 0, 0, 12, 4, 0, 0, 3};
         CVectorLayer_setArrowHead2(c.vectors, kSharp, 8);
         return true;
       },
       false},
      {"BoxColoursAndNames",
       [](Chart& c) {
         c.boxes = CXYChart_addBoxWhiskerLayer(c.xy, kTop, 4, kBottom, 4, kMax, 4, kMin, 4, kMid, 4,
                                               0x99CCFF, 0x000000, 0x333333);
       },
       [](Chart& c) {
         CBoxWhiskerLayer_setBoxColors(c.boxes, kColors, 4, kNames, 4);
         return true;
       },
       false},
      {"AxisLabels",
       [](Chart& c) {
         static const char* const kOld[2] = {"a", "b"};
         c.addBars();
         CAxis_setLabels(CXYChart_xAxis(c.xy), kOld, 2);
       },
       [](Chart& c) {
         // Four labels replace two, so both the number of labels and their texts change.
         static const char* const kDays[4] = {"Mon", "Tue", "Wed", "Thu"};
         CAxis_setLabels(CXYChart_xAxis(c.xy), kDays, 4);
         return true;
       },
       false},
      {"AxisLabelsFromValues", [](Chart& c) { c.addBars(); },
       [](Chart& c) {
         static const double kYears[4] = {2021, 2022, 2023, 2024};
         CAxis_setLabels2(CXYChart_xAxis(c.xy), kYears, 4, "'{value}");
         return true;
       },
       false},
  };
}

class XYBuild : public ::testing::TestWithParam<Call> {};

TEST_P(XYBuild, FailedCallLeavesTheChartAsItWas) {
  const Call& c = GetParam();
  std::string before;
  std::string after;
  long long total = 0;
  {
    // This chart is drawn and dropped, not reused for the call: in the sweep the call meets a
    // chart that has never been drawn, and the references have to be made the same way.
    Chart chart;
    c.setUp(chart);
    before = picture(chart);
  }
  {
    Chart chart;
    c.setUp(chart);
    // A limit of 2 to the power 62 is never reached; arming it only restarts the count.
    zdtest::failAt(1LL << 62);
    ASSERT_TRUE(c.call(chart));
    // The count has to be read before unlimit(), which restarts it.
    total = zdtest::allocationsSinceMark();
    zdtest::unlimit();
    after = picture(chart);
  }
  // With equal pictures the sweep could not tell a call that was undone from one that took effect.
  ASSERT_NE(before, after) << "the call changes nothing that the test could see";
  ASSERT_GT(total, 0);
  for (long long n = 1; n <= total; ++n) {
    Chart chart;
    c.setUp(chart);
    zdtest::failAt(n);
    const bool reported = c.call(chart);
    // Lifted before the picture is taken, since the drawing would otherwise be refused its memory
    // as well.
    const long long refused = zdtest::unlimit();
    // The call finished in fewer than n allocations, so a larger n would refuse nothing either.
    if (refused == 0) break;
    // A creating call that returns a handle in spite of a refusal must match after; a setter with
    // any refusal must match before, whatever it returned.
    const bool failed = c.reports ? !reported : true;
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both strings, PNG bytes
    // included, on a mismatch.
    EXPECT_TRUE(picture(chart) == (failed ? before : after))
        << "allocation " << n << " of " << total << " refused: the chart is neither as it was "
        << (failed ? "before the failed call" : "after the call");
    // EXPECT_TRUE does not end the test, so without this return each later n could report the same
    // fault again.
    if (::testing::Test::HasFailure()) return;
  }
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, which
// binds the name of any entry added to calls().
std::string callName(const ::testing::TestParamInfo<Call>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Calls, XYBuild, ::testing::ValuesIn(calls()), callName);

}  // namespace
