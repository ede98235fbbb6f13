// The layer base: data sets and groups, x positions, the ranges it reports to
// the axes, 3D depths, pixel conversions, the chart's passes and painting
// around draw. Most cases use a layer of no chart (no trimming, a null y
// axis for every data set); the ones that need axes, colours or a surface
// use a layer added to a chart.
#include "xy/layer_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "axis/axis.h"
#include "chart/draw_obj.h"
#include "draw/draw_area.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::TestLayer;

// Stands for "no value yet" in a range: minimums start at +kHuge and maximums at -kHuge. It is
// finite, so unlike kInf it also serves below as an extreme but ordinary axis value.
constexpr double kHuge = 1.7e308;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Chart = test::ChartHolder;
using test::arr;

// --- data sets and groups ------------------------------------------------------

TEST(LayerTest, EmptyLayerReportsIdentityRanges) {
  // With no data every minimum is +kHuge and every maximum -kHuge, including the positive-only and
  // negative-only ones. Merging such a range into another by min and max leaves the other
  // unchanged, so an empty layer cannot stretch an axis.
  TestLayer layer;
  EXPECT_EQ(layer.getMinX(), kHuge);
  EXPECT_EQ(layer.getMaxX(), -kHuge);
  EXPECT_EQ(layer.getMinPositiveX(), kHuge);
  EXPECT_EQ(layer.getMaxNegativeX(), -kHuge);
  EXPECT_EQ(layer.getMinY(nullptr), kHuge);
  EXPECT_EQ(layer.getMaxY(nullptr), -kHuge);
  EXPECT_EQ(layer.getMinPositiveY(nullptr), kHuge);
  EXPECT_EQ(layer.getMaxNegativeY(nullptr), -kHuge);
  // Neither x data nor a linear range is set, so the positions are the point indexes.
  EXPECT_TRUE(layer.usesIndexX());
}

TEST(LayerTest, DataGroupsFollowTheLastAddedGroup) {
  TestLayer fresh;
  const std::vector<double> v{1, 2};
  fresh.addDataSet(arr(v), -1, "a");
  ASSERT_EQ(fresh.dataGroups.size(), 1u);
  // Adding a data set with no group open creates an unnamed group 0 for it, so a group number
  // always refers to an entry of dataGroups here.
  EXPECT_EQ(fresh.dataGroups[0], "");
  EXPECT_EQ(fresh.dataSets[0]->group, 0);

  TestLayer grouped;
  grouped.addDataGroup("first");
  grouped.addDataSet(arr(v), -1, "a");
  grouped.addDataSet(arr(v), -1, "b");
  // A null name still opens a group and is stored as an empty string. The next data set therefore
  // lands in group 1, while its index keeps counting through the whole layer: 2, not 0.
  grouped.addDataGroup(nullptr);
  grouped.addDataSet(arr(v), -1, "c");
  ASSERT_EQ(grouped.dataGroups.size(), 2u);
  EXPECT_EQ(grouped.dataGroups[0], "first");
  EXPECT_EQ(grouped.dataGroups[1], "");
  const int32_t groups[] = {0, 0, 1};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(grouped.dataSets[static_cast<size_t>(i)]->group, groups[i]) << i;
    EXPECT_EQ(grouped.dataSets[static_cast<size_t>(i)]->index, i) << i;
  }
}

TEST(LayerTest, AddDataSetStoresItsArguments) {
  TestLayer layer;
  // NaN and both infinities become MissingValue when the data are copied in. MissingValue equals
  // itself, which NaN does not, so the stored vectors can be compared directly here and in the
  // cases below.
  const std::vector<double> v{4, kNaN, -kInf, kInf, 5};
  DataSet* ds = layer.addDataSet(arr(v), 0x336699, nullptr);
  ASSERT_EQ(ds, layer.getDataSet(0));
  const DataSetImpl& d = *layer.dataSets[0];
  EXPECT_EQ(d.values, (std::vector<double>{4, MissingValue, MissingValue, MissingValue, 5}));
  EXPECT_EQ(d.color, 0x336699);
  EXPECT_EQ(d.edgeColor, -1);
  EXPECT_STREQ(ds->getDataName(), "");
  EXPECT_EQ(layer.pointCount, 5);
  DataSet* second = layer.addDataSetAlias(arr({1, 2}), -1, "x");
  EXPECT_EQ(second, layer.getDataSet(1));
  EXPECT_STREQ(second->getDataName(), "x");
  EXPECT_EQ(layer.pointCount, 5);  // a shorter data set leaves it
}

TEST(LayerTest, DataSetLookupByIndexAndZ) {
  TestLayer layer;
  EXPECT_EQ(layer.getDataSetByZ(0), nullptr);
  DataSet* a = layer.addDataSet(arr({1}), -1, "a");
  DataSet* b = layer.addDataSet(arr({2}), -1, "b");
  DataSet* c = layer.addDataSet(arr({3}), -1, "c");
  EXPECT_EQ(layer.getDataSetCount(), 3);
  // The z lookup runs against the order of adding: with three data sets z 0 is the last one and z
  // 2 the first. Numbers out of range give null in both lookups. INT32_MIN is listed because a
  // plain 3 - 1 - z would overflow for it.
  struct Case {
    int32_t index;
    DataSet* byIndex;
    DataSet* byZ;
  } cases[] = {{0, a, c},
               {1, b, b},
               {2, c, a},
               {3, nullptr, nullptr},
               {-1, nullptr, nullptr},
               {INT32_MIN, nullptr, nullptr},
               {INT32_MAX, nullptr, nullptr}};
  for (const Case& k : cases) {
    EXPECT_EQ(layer.getDataSet(k.index), k.byIndex) << k.index;
    EXPECT_EQ(layer.getDataSetByZ(k.index), k.byZ) << k.index;
  }
  // The arguments are data set, then point. A bad data set and a point past the end both read as
  // MissingValue, so callers can walk to the layer's point count even over shorter data sets.
  EXPECT_EQ(layer.getValue(2, 0), 3);
  EXPECT_EQ(layer.getValue(3, 0), MissingValue);
  EXPECT_EQ(layer.getValue(-1, 0), MissingValue);
  EXPECT_EQ(layer.getValue(0, 1), MissingValue);
}

TEST(LayerTest, ExtraFieldsAreColumns) {
  TestLayer layer;
  const char* texts[] = {"a", "b"};
  // Text and number columns share one numbering in the order they were added, and their lengths
  // may differ: two texts in column 0, three numbers in column 1.
  layer.addExtraField(StringArray(2, texts));
  layer.addExtraField2(arr({7, 8, 9}));
  ASSERT_EQ(layer.extraFields.columnCount(), 2);
  EXPECT_STREQ(layer.extraFields.text(0, 1), "b");
  double n = 0;
  ASSERT_TRUE(layer.extraFields.number(1, 2, n));
  EXPECT_EQ(n, 9);
}

// --- copying data ----------------------------------------------------------------

TEST(LayerTest, DataIsTrimmedToTheChartsWindow) {
  // The window is cut to what the array holds: start 3 with length 100 leaves {4, 5}, and start 5,
  // just past the end, leaves nothing. The INT32_MAX pair has a start plus length that does not
  // fit int32, so the end must not be computed by a plain int32 sum.
  struct Case {
    int32_t start, length;
    std::vector<double> expected;
  } cases[] = {{0, 0x7FFFFFFF, {1, 2, 3, 4, 5}},
               {1, 2, {2, 3}},
               {3, 100, {4, 5}},
               {5, 1, {}},
               {INT32_MAX, INT32_MAX, {}},
               {0, 0, {}}};
  const std::vector<double> v{1, 2, 3, 4, 5};
  for (const Case& k : cases) {
    Chart chart;
    // The window has to be set before the data go in: the values are checked right after adding,
    // with no layout in between, so trimming is part of the copy. Data values and x data are cut
    // alike and stay paired by index.
    chart->setTrimData(k.start, k.length);
    TestLayer* layer = test::addTestLayer(chart.c);
    layer->addDataSet(arr(v), -1, "");
    layer->setXData(arr(v));
    EXPECT_EQ(layer->dataSets[0]->values, k.expected) << k.start << " " << k.length;
    EXPECT_EQ(layer->xData, k.expected) << k.start << " " << k.length;
  }
}

TEST(LayerTest, ArrayOfTheTargetItselfIsTrimmedInPlace) {
  Chart chart;
  chart->setTrimData(2, 3);
  TestLayer* layer = test::addTestLayer(chart.c);
  std::vector<double> target{0, 1, 2, kNaN, 4, 5, 6};
  // The source points into the target's own storage, so the copy must not clear or reallocate the
  // target before reading it. Start 2 and length 3 pick {2, NaN, 4}, which move to the front, the
  // NaN turning into MissingValue on the way.
  layer->copyDataArray(target, DoubleArray(static_cast<int32_t>(target.size()), target.data()));
  EXPECT_EQ(target, (std::vector<double>{2, MissingValue, 4}));
  // A window already at the front.
  chart->setTrimData(0, 2);
  // Nothing has to move this time; the three values left from the first copy are just shortened to
  // two.
  layer->copyDataArray(target, DoubleArray(static_cast<int32_t>(target.size()), target.data()));
  EXPECT_EQ(target, (std::vector<double>{2, MissingValue}));
}

TEST(LayerTest, EmptyArrayEmptiesTheTarget) {
  TestLayer layer;
  std::vector<double> target{1, 2};
  // An empty array replaces the old contents with nothing; it does not mean "leave the target as
  // it is".
  layer.copyDataArray(target, DoubleArray());
  EXPECT_TRUE(target.empty());
}

// --- x positions ---------------------------------------------------------------------

TEST(LayerTest, LinearXPositions) {
  // Positions are spread evenly from lo to hi, both ends included: 0 to 10 over 6 points is a step
  // of 10 / 5 = 2. A single point has no step and sits in the middle, at 5. A range with lo above
  // hi runs downwards. With hi missing the points count 0, 1, 2, yet usesIndexX is true only when
  // both ends are missing.
  struct Case {
    double lo, hi;
    int32_t points;
    std::vector<double> positions;  // of indexes 0, 1 ...
    bool indexX;
  } cases[] = {
      {0, 10, 6, {0, 2, 4, 6, 8, 10}, false},
      {0, 10, 1, {5, MissingValue}, false},
      {10, 0, 3, {10, 5, 0}, false},
      {0, MissingValue, 3, {0, 1, 2}, false},
      {MissingValue, MissingValue, 3, {0, 1, 2}, true},
  };
  for (const Case& k : cases) {
    TestLayer layer;
    // The number of points, and with it the step, comes from the data set; the range by itself
    // does not fix it.
    layer.addDataSet(arr(std::vector<double>(static_cast<size_t>(k.points), 1.0)), -1, "");
    // Explicit x data are set first to show that setXData2 discards them. The two ways of giving
    // positions exclude each other, and the later call wins.
    layer.setXData(arr({7}));
    layer.setXData2(k.lo, k.hi);
    EXPECT_TRUE(layer.xData.empty());
    for (size_t i = 0; i < k.positions.size(); ++i) {
      EXPECT_EQ(layer.getXPosition(static_cast<int32_t>(i)), k.positions[i])
          << k.lo << ".." << k.hi << " x" << k.points << " [" << i << "]";
    }
    EXPECT_EQ(layer.usesIndexX(), k.indexX) << k.lo << ".." << k.hi;
  }
}

TEST(LayerTest, ExplicitXPositions) {
  TestLayer layer;
  // The reverse of the case above: explicit x data reset a linear range set earlier to missing.
  layer.setXData2(0, 10);
  layer.setXData(arr({3, kNaN, -2, kInf, 8}));
  EXPECT_EQ(layer.xMin, MissingValue);
  EXPECT_EQ(layer.xMax, MissingValue);
  EXPECT_FALSE(layer.usesIndexX());
  const double expected[] = {3, MissingValue, -2, MissingValue, 8};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(layer.getXPosition(i), expected[i]) << i;
  EXPECT_EQ(layer.getXPosition(5), MissingValue);
  EXPECT_EQ(layer.getXPosition(-1), MissingValue);
  // Missing positions are left out of all four ranges, so {3, -2, 8} remain: smallest -2, largest
  // 8, smallest positive 3, negative closest to zero -2.
  EXPECT_EQ(layer.getMinX(), -2);
  EXPECT_EQ(layer.getMaxX(), 8);
  EXPECT_EQ(layer.getMinPositiveX(), 3);
  EXPECT_EQ(layer.getMaxNegativeX(), -2);
}

TEST(LayerTest, XRangesOfEachKindOfPosition) {
  // For indexes and linear ranges only the two ends are looked at. Four indexes run from 0 to 3,
  // so the smallest positive is 3 and not 1; -5 to 20 gives 20 although the middle point lies at
  // 7.5. Explicit positions are searched one by one, so {-4, -1, 0, 6, 2} gives 2 and -1. Zero
  // counts as neither positive nor negative.
  struct Case {
    const char* what;
    std::vector<double> xData;
    double lo, hi;
    int32_t points;
    double minX, maxX, minPos, maxNeg;
  } cases[] = {
      {"indexes", {}, MissingValue, MissingValue, 4, 0, 3, 3, -kHuge},
      {"one index", {}, MissingValue, MissingValue, 1, 0, 0, kHuge, -kHuge},
      {"linear", {}, -5, 20, 3, -5, 20, 20, -5},
      {"linear positive", {}, 2, 9, 3, 2, 9, 2, -kHuge},
      {"linear negative", {}, -9, -2, 3, -9, -2, kHuge, -2},
      {"explicit", {-4, -1, 0, 6, 2}, MissingValue, MissingValue, 0, -4, 6, 2, -1},
      {"all missing", {kNaN, kNaN}, MissingValue, MissingValue, 0, kHuge, -kHuge, kHuge, -kHuge},
  };
  for (const Case& k : cases) {
    TestLayer layer;
    if (k.points > 0) {
      layer.addDataSet(arr(std::vector<double>(static_cast<size_t>(k.points), 1.0)), -1, "");
    }
    // No case has both x data and a linear range, since the second call would wipe out the first.
    if (!k.xData.empty()) layer.setXData(arr(k.xData));
    if (k.lo != MissingValue) layer.setXData2(k.lo, k.hi);
    EXPECT_EQ(layer.getMinX(), k.minX) << k.what;
    EXPECT_EQ(layer.getMaxX(), k.maxX) << k.what;
    EXPECT_EQ(layer.getMinPositiveX(), k.minPos) << k.what;
    EXPECT_EQ(layer.getMaxNegativeX(), k.maxNeg) << k.what;
  }
}

// --- y ranges ------------------------------------------------------------------------

// Data sets by group: each inner list is one group, each of its entries one
// data set's values.
using Groups = std::vector<std::vector<std::vector<double>>>;

// Opens a group before the data sets of each inner list, so that the groups of the layer match
// those of the table and none is created automatically.
void fill(LayerImpl& layer, const Groups& groups) {
  for (const auto& g : groups) {
    layer.addDataGroup("");
    for (const auto& values : g) layer.addDataSet(arr(values), -1, "");
  }
}

TEST(LayerTest, YRangesByCombineMethod) {
  constexpr double M = MissingValue;
  // A stack adds up positive and negative values separately, per group and position: 3, 4 and -2
  // reach 7 and -2. Single values enter the range beside the sums: in "stack with missing"
  // position 0 holds 5 and 1, the sum is 6, and the minimum is the 1. The same goes for the
  // closest values to zero: -6 and -1 stack to -7, but the largest negative is -1.
  struct Case {
    const char* what;
    int32_t method;
    Groups groups;
    double minY, maxY, minPos, maxNeg;
  } cases[] = {
      {"stack", 1, {{{3}, {4}, {-2}}}, -2, 7, 3, -2},
      {"stack of two groups", 1, {{{3}}, {{4}}}, 3, 4, 3, -kHuge},
      {"stack all positive", 1, {{{3, 1}, {4, 1}}}, 1, 7, 1, -kHuge},
      {"stack all negative", 1, {{{-3}, {-4}}}, -7, -3, kHuge, -3},
      {"stack of positions", 1, {{{1, -6}, {2, -1}}, {{10, 0}}}, -7, 10, 1, -1},
      {"stack with missing", 1, {{{M, 2}, {5, M}, {1, 3}}}, 1, 6, 1, -kHuge},
      {"stack only missing", 1, {{{M}, {M}}}, kHuge, -kHuge, kHuge, -kHuge},
      // Once a value was seen, the sums of a position without values (0)
      // enter the range as well.
      {"stack, a position without values", 1, {{{-3, M}}}, -3, 0, kHuge, -3},
      {"stack, a positive one", 1, {{{M, 4}}, {{2, M}}}, 0, 4, 2, -kHuge},
      {"overlay", 0, {{{3}, {4}, {-2}}}, -2, 4, 3, -2},
      {"side by side", 3, {{{3, M}, {4}, {-2, 9}}}, -2, 9, 3, -2},
      {"percentage", 4, {{{3}, {4}, {-2}}}, 0, 100, 100, -kHuge},
  };
  for (const Case& k : cases) {
    TestLayer layer;
    layer.setDataCombineMethod(k.method);
    fill(layer, k.groups);
    EXPECT_EQ(layer.getMinY(nullptr), k.minY) << k.what;
    EXPECT_EQ(layer.getMaxY(nullptr), k.maxY) << k.what;
    EXPECT_EQ(layer.getMinPositiveY(nullptr), k.minPos) << k.what;
    EXPECT_EQ(layer.getMaxNegativeY(nullptr), k.maxNeg) << k.what;
    // Percentage depends on the combine method here; a null axis matches the data sets of a layer
    // that has no chart.
    EXPECT_EQ(layer.isPercentageOn(nullptr), k.method == 4) << k.what;
  }
}

TEST(LayerTest, YRangesCountOnlyTheDataSetsOnTheAxis) {
  Chart chart;
  Axis* y1 = chart->yAxis();
  Axis* y2 = chart->yAxis2();
  ASSERT_NE(y1, y2);
  struct Case {
    const char* what;
    int32_t method;
    double min1, max1, min2, max2;
  } cases[] = {
      // Data sets: group 0 = {1, 2} on the primary axis, {30} following the
      // group's first; group 1 = {-5, -6} on the secondary axis.
      {"stack", 1, 1, 31, -6, -5},
      {"overlay", 0, 1, 30, -6, -5},
      {"percentage", 4, 0, 100, 0, 100},
  };
  for (const Case& k : cases) {
    // Each case puts another layer on the same chart. The ranges asked for are those of one layer,
    // so the layers of earlier cases do not disturb them.
    TestLayer* layer = test::addTestLayer(chart.c);
    layer->setDataCombineMethod(k.method);
    layer->addDataSet(arr({1, 2}), -1, "");
    layer->addDataSet(arr({30}), -1, "");
    layer->addDataGroup("");
    layer->addDataSet(arr({-5, -6}), -1, "")->setUseYAxis(y2);
    // On a chart, null means the primary axis, hence the same minimum for null and y1. The stack
    // reaches 31 because 30 has only a first point, stacked there on the 1; the second point holds
    // just the 2.
    EXPECT_EQ(layer->getMinY(nullptr), k.min1) << k.what;
    EXPECT_EQ(layer->getMaxY(nullptr), k.max1) << k.what;
    EXPECT_EQ(layer->getMinY(y1), k.min1) << k.what;
    EXPECT_EQ(layer->getMinY(y2), k.min2) << k.what;
    EXPECT_EQ(layer->getMaxY(y2), k.max2) << k.what;
    EXPECT_EQ(layer->isPercentageOn(y2), k.method == 4) << k.what;
    // The layer moved to the secondary axis takes its default data sets along.
    layer->setUseYAxis2(true);
    EXPECT_EQ(layer->yAxis, y2);
    // No data set is left on the primary axis, so it gets the empty range again, and the
    // percentage method no longer applies to it.
    EXPECT_EQ(layer->getMinY(y1), kHuge) << k.what;
    EXPECT_EQ(layer->getMaxY(y1), -kHuge) << k.what;
    EXPECT_FALSE(layer->isPercentageOn(y1)) << k.what;
    // Null takes the layer back to its default, which layerAxis() resolves to the primary axis.
    layer->setUseYAxis(nullptr);
    EXPECT_EQ(layer->layerAxis(), y1);
  }
}

// --- 3D ---------------------------------------------------------------------------------

TEST(LayerTest, AutomaticDepthFollowsTheSmallerSide) {
  // The expected depths fit the smaller side divided by 20 for sides 50, 100 and 119, and by 40
  // for 160 and 252, rounded down. So the larger 160 x 200 plot gets 4 where 119 x 400 gets 5. An
  // empty or negative side still gives a depth of 1.
  struct Case {
    int32_t w, h;
    int32_t depth;
  } cases[] = {{384, 252, 6}, {100, 300, 5}, {300, 100, 5}, {50, 50, 2}, {160, 200, 4},
               {119, 400, 5}, {0, 100, 1},   {-40, 9, 1}};
  for (const Case& k : cases) {
    for (bool swap : {false, true}) {
      TestLayer layer;
      layer.set3D(-1, 0);
      // An automatic depth needs the plot size, so it is read only after setPlotRect. Swapping the
      // sides does not change which one is smaller, so both orientations give the same depth.
      layer.setPlotRect(3, 4, k.w, k.h, swap);
      EXPECT_EQ(layer.depthX, k.depth) << k.w << "x" << k.h << " swap " << swap;
      EXPECT_EQ(layer.depthY, k.depth);
      // set3D (-1, 0) counts the automatic depth as -1 in its offset.
      EXPECT_EQ(layer.offsetX, k.depth);
      EXPECT_EQ(layer.offsetY, k.depth);
    }
  }
}

TEST(LayerTest, DepthsAndOffsets) {
  // An offset is the depth as given plus the gap: 8 + 1 = 9. An automatic depth enters the sum as
  // -1, so a gap of 4 gives 3. With a gap of 0 the sum stays -1, and the offset then takes the
  // computed depth, 6. Only -1 means automatic: INT32_MIN is held to the lower limit like any
  // other number.
  struct Case {
    int32_t xDepth, yDepth, xGap, yGap;
    int32_t depthX, depthY, offsetX, offsetY;
  } cases[] = {
      {-1, -1, 4, 4, 6, 6, 3, 3},    // automatic depth, offsets gap - 1
      {5, 5, 2, 2, 5, 5, 7, 7},      {8, 3, 1, 0, 8, 3, 9, 3},
      {-1, 2, 0, 5, 6, 2, 6, 7},     {0, 0, 0, 0, 0, 0, 0, 0},
      // Depths and gaps are held to the pixel limit, so that halving or
      // negating them cannot overflow.
      {INT32_MAX, 0, INT32_MAX, 0, kCoordinateLimit, 0, 2 * kCoordinateLimit, 0},
      {INT32_MIN, INT32_MIN, INT32_MIN, 1, -kCoordinateLimit, -kCoordinateLimit,
       -2 * kCoordinateLimit, 1 - kCoordinateLimit},
  };
  for (const Case& k : cases) {
    TestLayer layer;
    layer.set3DDepths(k.xDepth, k.yDepth, k.xGap, k.yGap);
    // This size makes the automatic depth 6, the value the -1 rows expect.
    layer.setPlotRect(0, 0, 384, 252, false);
    EXPECT_EQ(layer.depthX, k.depthX) << k.xDepth << "," << k.yDepth;
    EXPECT_EQ(layer.depthY, k.depthY) << k.xDepth << "," << k.yDepth;
    EXPECT_EQ(layer.offsetX, k.offsetX) << k.xDepth << "," << k.yDepth;
    EXPECT_EQ(layer.offsetY, k.offsetY) << k.xDepth << "," << k.yDepth;
    EXPECT_EQ(layer.getXDepthOffset(), k.offsetX);
    EXPECT_EQ(layer.getYDepthOffset(), k.offsetY);
  }
}

TEST(LayerTest, SwappedAxesTransposeWhatComesIn) {
  TestLayer layer;
  layer.setPlotRect(10, 20, 300, 200, true);
  EXPECT_EQ(layer.plotX, 20);
  EXPECT_EQ(layer.plotY, 10);
  EXPECT_EQ(layer.plotWidth, 200);
  EXPECT_EQ(layer.plotHeight, 300);
  EXPECT_TRUE(layer.swapXY);
  // The axes are already swapped, so the arguments are exchanged on the way in: y depth 3 becomes
  // depthX, and x depth 8 with gap 1 becomes depthY 8 and offsetY 9. Code inside the layer can
  // then use its own frame, and only the two depth offset getters turn the result back.
  layer.set3DDepths(8, 3, 1, 0);
  EXPECT_EQ(layer.depthX, 3);
  EXPECT_EQ(layer.depthY, 8);
  EXPECT_EQ(layer.offsetX, 3);
  EXPECT_EQ(layer.offsetY, 9);
  // In the chart's orientation again.
  EXPECT_EQ(layer.getXDepthOffset(), 9);
  EXPECT_EQ(layer.getYDepthOffset(), 3);
  layer.setPlotRect(1, 2, 3, 4, false);
  EXPECT_EQ(layer.plotX, 1);
  EXPECT_EQ(layer.plotHeight, 4);
  EXPECT_FALSE(layer.swapXY);
}

// --- settings ---------------------------------------------------------------------------

TEST(LayerTest, DefaultsAndPlainSettings) {
  TestLayer layer;
  EXPECT_EQ(layer.dataLabelStyle.fontColor(), static_cast<int32_t>(0xFF000000u));
  EXPECT_EQ(layer.aggregateLabelStyle.fontColor(), static_cast<int32_t>(0xFF000000u));
  EXPECT_EQ(layer.dataLabelStyle.alignment(), -1);
  EXPECT_EQ(layer.dataLabelStyle.getFontSize(), 8);
  EXPECT_EQ(layer.combineMethod, 1);
  layer.setLegendOrder(1, 7);
  EXPECT_EQ(layer.legendOrder, 1);
  EXPECT_EQ(layer.legendLayerOrder, 7);
  // setLegend also resets the layer order, so the 7 set above is lost. To keep both settings,
  // setLegendOrder has to be the last call.
  layer.setLegend(2);
  EXPECT_EQ(layer.legendOrder, 2);
  EXPECT_EQ(layer.legendLayerOrder, -1);
  layer.setBorderColor(0x102030, 3);
  EXPECT_EQ(layer.borderColor, 0x102030);
  EXPECT_EQ(layer.borderEffect, 3);
  layer.setLineWidth(4);
  EXPECT_EQ(layer.lineWidth, 4);
  layer.setBaseLine(2.5);
  EXPECT_EQ(layer.baseLine, 2.5);
  TestLayer other;
  layer.alignLayer(&other, 2);
  EXPECT_EQ(layer.alignedLayer, &other);
  EXPECT_EQ(layer.alignedDataSet, 2);
  EXPECT_EQ(layer.resolveDynamicHotSpot(1, nullptr, 0, 0), -1);
  EXPECT_EQ(layer.getDataSetXOffset(0), 0);
}

TEST(LayerTest, AttachStoresTheChart) {
  Chart chart;
  // Another layer goes in first, so that the tested one must get index 1 and not just 0.
  test::addTestLayer(chart.c);
  TestLayer* layer = test::addTestLayer(chart.c);
  EXPECT_EQ(layer->chart, chart.c);
  EXPECT_EQ(layer->drawArea, chart->getChartDrawArea());
  EXPECT_NE(layer->formatter, nullptr);
  EXPECT_EQ(layer->getLayerIndex(), 1);
}

// --- chart passes -----------------------------------------------------------------------

TEST(LayerTest, PrepareDataOnlyGrowsThePointCount) {
  TestLayer layer;
  layer.addDataSet(arr({1, 2, 3}), -1, "");
  // Replacing the values of a data set does not touch the layer's point count; prepareData catches
  // up. The count is a high-water mark: it goes from 3 to 5 and stays at 5 when the data shrink to
  // one value.
  layer.dataSets[0]->setData(arr({1, 2, 3, 4, 5}));
  EXPECT_EQ(layer.pointCount, 3);
  layer.prepareData(100);
  EXPECT_EQ(layer.pointCount, 5);
  layer.dataSets[0]->setData(arr({1}));
  layer.prepareData(100);
  EXPECT_EQ(layer.pointCount, 5);
}

TEST(LayerTest, PrepareSymbolsSettlesAutomaticStyles) {
  Chart chart;
  TestLayer* first = test::addTestLayer(chart.c);
  TestLayer* second = test::addTestLayer(chart.c);
  first->setBorderColor(0x445566, 0);
  first->setLineWidth(3);
  first->addDataSet(arr({1}), -1, "");
  first->addDataSet(arr({1}), 0x123456, "");
  second->addDataSet(arr({1}), -1, "");
  first->dataSets[1]->setDataColor(0x123456, 0x654321);
  first->dataSets[1]->setLineWidth(7);
  // Automatic colours are numbered through the whole chart: the first layer takes entry 8, the
  // second goes on with 9, and the data set with an explicit colour uses up none.
  first->prepareSymbols();
  second->prepareSymbols();
  const DataSetImpl& a = *first->dataSets[0];
  const DataSetImpl& b = *first->dataSets[1];
  const DataSetImpl& c = *second->dataSets[0];
  EXPECT_EQ(a.color, static_cast<int32_t>(0xFFFF0008u));
  EXPECT_EQ(b.color, 0x123456);
  EXPECT_EQ(c.color, static_cast<int32_t>(0xFFFF0009u));
  // A style set on the data set wins, then the layer's own setting, then the default. Here a takes
  // the layer's edge colour and width, b keeps its own, and c, whose layer sets neither, gets the
  // defaults.
  EXPECT_EQ(a.edgeColor, 0x445566);
  EXPECT_EQ(b.edgeColor, 0x654321);
  EXPECT_EQ(c.edgeColor, static_cast<int32_t>(0xFFFF0001u));
  EXPECT_EQ(a.lineWidth, 3);
  EXPECT_EQ(b.lineWidth, 7);
  EXPECT_EQ(c.lineWidth, 1);
  // Palette entry 7 is left at the colour of the last data set prepared.
  DrawArea* d = chart->getChartDrawArea();
  EXPECT_EQ(d->getARGBColor(static_cast<int32_t>(0xFFFF0007u)),
            d->getARGBColor(static_cast<int32_t>(0xFFFF0009u)));
  // Rendering sets entry 7 anew for each data set in turn, so it ends at the colour of the first
  // layer's last one. The comparison uses getARGBColor because the entries can refer to other
  // entries.
  first->renderSymbols();
  EXPECT_EQ(d->getARGBColor(static_cast<int32_t>(0xFFFF0007u)), d->getARGBColor(0x123456));
}

TEST(LayerTest, RenderSymbolsGivesSymbolsTheDataColours) {
  Chart chart;
  TestLayer* layer = test::addTestLayer(chart.c);
  DataSet* ds = layer->addDataSet(arr({1}), 0x00AA00, "");
  // The symbol brings no colours of its own, so it takes the data set's colour as fill and its
  // edge colour as edge. That edge colour is filled in from the layer's border by prepareSymbols,
  // which therefore has to run before renderSymbols.
  ds->setDataSymbol(1, 7, -1, -1, 1);
  layer->setBorderColor(0x0000BB, 0);
  layer->prepareSymbols();
  layer->renderSymbols();
  const DataSymbol& s = layer->dataSets[0]->symbol;
  EXPECT_EQ(s.fillColor(), 0x00AA00);
  EXPECT_EQ(s.edgeColor(), 0x0000BB);
  EXPECT_NE(layer->dataSets[0]->symbol.shape(), 0);
}

// A draw object that notes how often its layer had drawn when it was painted.
class NoteObj : public DrawObj {
 public:
  NoteObj(const TestLayer* layer, int32_t z, std::vector<std::pair<int32_t, int32_t>>* log)
      : layer_(layer), log_(log) {
    setZOrder(z);
  }
  // A count of 0 means the object was painted before the layer's draw, 1 means after it.
  void paint(DrawArea*) override { log_->push_back({getZOrder(), layer_->drawCalls}); }

 private:
  const TestLayer* layer_;
  std::vector<std::pair<int32_t, int32_t>>* log_;
};

TEST(LayerTest, PaintLayerDrawsBetweenTheDrawObjects) {
  Chart chart;
  TestLayer* layer = test::addTestLayer(chart.c);
  std::vector<std::pair<int32_t, int32_t>> log;
  // The objects are added out of order, but painting goes by rising z order. The layer's own
  // drawing comes between 8191 and 8192: lower objects end up beneath it, the others on top.
  for (int32_t z : {9000, 8191, -5, 65535, 8192, 0}) {
    layer->drawObjects.push_back(new NoteObj(layer, z, &log));
  }
  layer->paintLayer();
  EXPECT_EQ(layer->drawCalls, 1);
  const std::vector<std::pair<int32_t, int32_t>> expected{
      {-5, 0}, {0, 0}, {8191, 0}, {8192, 1}, {9000, 1}, {65535, 1}};
  EXPECT_EQ(log, expected);
}


// --- pixels -----------------------------------------------------------------------------

// A chart whose x axis maps 0..100 and whose y axes map 0..10 (primary) and
// 0..1000 (secondary) over the given pixel lengths.
struct ScaledChart : Chart {
  ScaledChart(int32_t xLength, int32_t yLength) {
    // All three tuples need the same type for the braced list to be deduced, hence 100.0 and not
    // 100. The secondary scale is 100 times the primary one, so 5 and 500 share a pixel, which the
    // tests below use to compare the axes.
    for (auto [axis, hi, length] : {std::tuple{c->xAxis(), 100.0, xLength},
                                    std::tuple{c->yAxis(), 10.0, yLength},
                                    std::tuple{c->yAxis2(), 1000.0, yLength}}) {
      axis->setMinMax(0, hi);
      axis->setLength(length);
    }
  }
};

TEST(LayerTest, ValuesToPixelsInTheLayerFrame) {
  ScaledChart chart(200, 100);
  Axis* x = chart->xAxis();
  Axis* y = chart->yAxis();
  // Makes sure the axes really have a scale; if every coordinate were 0, the comparisons below
  // would prove little.
  ASSERT_GT(x->valueToCoor(100) - x->valueToCoor(0), 100);
  ASSERT_GT(y->valueToCoor(10) - y->valueToCoor(0), 50);
  TestLayer* layer = test::addTestLayer(chart.c);
  for (bool swap : {false, true}) {
    // The chart hands in its rectangle; with swapped axes the layer keeps
    // it transposed and the x axis runs upwards.
    layer->setPlotRect(10, 20, 200, 100, swap);
    for (double v : {0.0, 2.5, 50.0, 100.0, -30.0}) {
      const double cx = x->valueToCoor(v);
      const double cy = y->valueToCoor(v / 10);
      // Axis coordinates grow from the start of the axis, while pixels grow rightwards and
      // downwards. An x coordinate of 40 is pixel 10 + 40 = 50 normally, and 20 + 100 - 40 = 80
      // with swapped axes, where the x axis runs upwards in the transposed frame.
      const double px = swap ? 20 + 100 - cx : 10 + cx;
      const double py = swap ? 10 + cy : 20 + 100 - cy;
      EXPECT_DOUBLE_EQ(layer->xValueToPixel(v), px) << v << " swap " << swap;
      EXPECT_DOUBLE_EQ(layer->yValueToPixel(v / 10, nullptr), py) << v << " swap " << swap;
      // Rounding is floor(p + 0.5), so halves go up for negative pixels too: -2.5 becomes -2,
      // where std::round would give -3.
      EXPECT_EQ(layer->getXCoor(v), static_cast<int32_t>(std::floor(px + 0.5)));
      EXPECT_EQ(layer->getYCoor(v / 10, true), static_cast<int32_t>(std::floor(py + 0.5)));
      EXPECT_EQ(layer->getYCoor2(v / 10, y), layer->getYCoor(v / 10, true));
      // The flag picks the axis, true for the primary one. For v = 50 this compares 500 of 1000
      // with 5 of 10.
      EXPECT_EQ(layer->getYCoor(v * 10, false), layer->getYCoor(v / 10, true));
    }
  }
}

TEST(LayerTest, PixelsAreLimitedBeforeTheyBecomeInts) {
  ScaledChart chart(200, 100);
  TestLayer* layer = test::addTestLayer(chart.c);
  layer->setPlotRect(0, 0, 200, 100, false);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Converting a double outside the int32 range is undefined in C++, so the pixel is limited while
  // it is still a double. The signs of y are reversed because larger values lie higher up.
  // Infinity is limited like any large number.
  struct Case {
    double value;
    int32_t x, y;
  } cases[] = {{1e12, 1073741823, -1073741823},
               {-1e12, -1073741823, 1073741823},
               {kHuge, 1073741823, -1073741823},
               {-kInf, -1073741823, 1073741823}};
  for (const Case& k : cases) {
    EXPECT_EQ(layer->getXCoor(k.value), k.x) << k.value;
    EXPECT_EQ(layer->getYCoor(k.value, true), k.y) << k.value;
  }
  // No position at all for a NaN.
  EXPECT_EQ(layer->getXCoor(nan), static_cast<int32_t>(0x80000001u));
  EXPECT_EQ(layer->getYCoor2(nan, nullptr), static_cast<int32_t>(0x80000001u));
}

// Aligned to another layer, whose data-set offset changes after it was asked.
class OffsetLayer : public TestLayer {
 public:
  // Notes each request, so the test can see how often and for which data set the offset was asked.
  int32_t getDataSetXOffset(int32_t dataSet) override {
    asked.push_back(dataSet);
    return offset;
  }
  int32_t offset = 7;
  std::vector<int32_t> asked;
};

TEST(LayerTest, AlignedLayerOffsetIsAskedOnce) {
  ScaledChart chart(200, 100);
  TestLayer* layer = test::addTestLayer(chart.c);
  auto* other = new OffsetLayer;
  chart->addLayer(other);
  layer->setPlotRect(10, 0, 200, 100, false);
  // This conversion comes before the alignment and must not fix the offset at 0 for later ones.
  const double plain = layer->xValueToPixel(40);
  layer->alignLayer(other, 3);
  EXPECT_DOUBLE_EQ(layer->xValueToPixel(40), plain + 7);
  // The first answer is kept: neither a changed offset in the other layer nor aligning to another
  // of its data sets makes the layer ask again. An alignment therefore has to be final before the
  // first conversion that uses it.
  other->offset = 100;
  layer->alignLayer(other, 5);
  EXPECT_DOUBLE_EQ(layer->xValueToPixel(40), plain + 7);
  EXPECT_EQ(other->asked, std::vector<int32_t>{3});
  EXPECT_EQ(layer->getXCoor(40), static_cast<int32_t>(std::floor(plain + 7 + 0.5)));
}

TEST(LayerTest, BaseLineIsPlacedOnTheRightAxisAndKeptInThePlot) {
  ScaledChart chart(200, 100);
  Axis* y1 = chart->yAxis();
  Axis* y2 = chart->yAxis2();
  // A stack takes the axis of its first data set. An overlay takes the primary axis if at least
  // one data set is on it, otherwise the secondary. The baselines suit the expected axis: 300 is
  // inside 0..1000 but far outside 0..10, so a wrong choice gives a different pixel.
  struct Case {
    const char* what;
    int32_t method;
    bool firstOnSecondary, secondOnSecondary;
    double baseLine;
    Axis* axis;  // the axis the baseline is expected on
  } cases[] = {
      {"stack follows the first data set", 1, true, false, 300, y2},
      {"overlay prefers the primary axis", 0, true, false, 3, y1},
      {"overlay without data on the primary", 0, true, true, 300, y2},
      {"stack on the primary", 1, false, true, 4, y1},
  };
  for (const Case& k : cases) {
    TestLayer* layer = test::addTestLayer(chart.c);
    layer->setPlotRect(0, 20, 200, 100, false);
    layer->setDataCombineMethod(k.method);
    layer->addDataSet(arr({1}), -1, "")->setUseYAxis(k.firstOnSecondary ? y2 : nullptr);
    layer->addDataSet(arr({1}), -1, "")->setUseYAxis(k.secondOnSecondary ? y2 : nullptr);
    layer->setBaseLine(k.baseLine);
    EXPECT_DOUBLE_EQ(layer->getBaseLineCoor(), layer->yValueToPixel(k.baseLine, k.axis)) << k.what;
  }
  TestLayer* empty = test::addTestLayer(chart.c);
  empty->setPlotRect(0, 20, 200, 100, false);
  // The plot spans pixels 20 to 120. A baseline far above the scale stops at the top edge, one far
  // below at the bottom edge, and 5 stays where the axis puts it. With no data sets the primary
  // axis is used.
  struct Limit {
    double baseLine, coor;
  } limits[] = {{1e9, 20}, {-1e9, 120}, {5, empty->yValueToPixel(5, y1)}};
  for (const Limit& k : limits) {
    empty->setBaseLine(k.baseLine);
    EXPECT_DOUBLE_EQ(empty->getBaseLineCoor(), k.coor) << k.baseLine;
  }
}

TEST(LayerTest, MovesGoThroughThePlotArea) {
  Chart chart;
  TestLayer* a = test::addTestLayer(chart.c);
  TestLayer* b = test::addTestLayer(chart.c);
  TestLayer* c = test::addTestLayer(chart.c);
  // A reference, so each check sees the list as the last move left it.
  const std::vector<Layer*>& z = chart->plotArea().zList;
  // Null means all the way: to the first place for moveFront, to the last for moveBack. With a
  // layer given, moveBack puts the moved one directly after it in the list.
  c->moveFront(nullptr);
  EXPECT_EQ(z.front(), c);
  c->moveBack(nullptr);
  EXPECT_EQ(z.back(), c);
  a->moveBack(b);
  EXPECT_EQ(std::find(z.begin(), z.end(), a) - std::find(z.begin(), z.end(), b), 1);
}

TEST(LayerTest, TestLayerPaintsItsPoints) {
  ScaledChart chart(200, 100);
  DrawArea* d = chart->getChartDrawArea();
  // Gives the surface a size and a white background, as no chart layout runs here to do it.
  d->setSize(300, 200, 0xFFFFFF);
  TestLayer* layer = test::addTestLayer(chart.c);
  layer->setPlotRect(50, 50, 200, 100, false);
  layer->setXData(arr({10, 60}));
  layer->addDataSet(arr({2, 9}), 0xFF0000, "");
  layer->paintLayer();
  for (int32_t i = 0; i < 2; ++i) {
    // The expected spot comes from the layer's own conversions. The pixel three to the right must
    // still be white, which shows that a small mark was painted and not a larger area.
    const int32_t x = layer->getXCoor(layer->getXPosition(i));
    const int32_t y = layer->getYCoor(layer->getValue(0, i), true);
    EXPECT_EQ(d->getPixel(x, y) & 0xFFFFFF, 0xFF0000) << i;
    EXPECT_EQ(d->getPixel(x + 3, y) & 0xFFFFFF, 0xFFFFFF) << i;
  }
}

}  // namespace
}  // namespace zd
