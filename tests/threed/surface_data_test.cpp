// Surface data: what setData2 stores, and the layout routes (reordering,
// default coordinates, size rules, hole filling, clamping, row reversal, the
// size caps, a large triangulated grid).
#include "threed/surface_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "threed/surface_test_scene.h"

namespace zd {
namespace {

using test::SurfaceTestScene;
constexpr double M = kSurfaceMissing;

void store(SurfaceState& s, const std::vector<double>& x, const std::vector<double>& y,
           const std::vector<double>& z, const std::vector<double>& w = {}) {
  (void)storeSurfaceData(s, x.data(), static_cast<int32_t>(x.size()), y.data(),
                         static_cast<int32_t>(y.size()), z.data(), static_cast<int32_t>(z.size()),
                         w.data(), static_cast<int32_t>(w.size()));
}

// A grid in data form: z(x, y) for the x and y values given.
template <class F>
void storeGrid(SurfaceState& s, const std::vector<double>& x, const std::vector<double>& y, F f) {
  std::vector<double> z;
  for (double yy : y)
    for (double xx : x) z.push_back(f(xx, yy));
  store(s, x, y, z);
}

void layout(SurfaceTestScene& t) {
  t.setView(30, 45);
  layoutSurfaceData(t.state, t.view);
}

TEST(SurfaceData, WIsFittedToZ) {
  SurfaceState s;
  const double z[] = {1, 2, NAN, 4};
  const double w[] = {NAN, 5};
  EXPECT_TRUE(storeSurfaceData(s, nullptr, 0, nullptr, 0, z, 4, w, 2));
  EXPECT_EQ(s.zData, (std::vector<double>{1, 2, M, 4}));
  // NaN where z is valid becomes 0, the missing tail 0.
  EXPECT_EQ(s.wData, (std::vector<double>{0, 5, 0, 0}));
  const double longW[] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(storeSurfaceData(s, nullptr, 0, nullptr, 0, z, 4, longW, 6));
  EXPECT_EQ(s.wData.size(), 4u);
  EXPECT_FALSE(storeSurfaceData(s, nullptr, 0, nullptr, 0, z, 4, nullptr, 0));
  EXPECT_TRUE(s.wData.empty());
}

TEST(SurfaceData, SortedValueIndexSkipsMissing) {
  EXPECT_EQ(sortedValueIndex({3, M, 1, 2}), (std::vector<int32_t>{2, 3, 0}));
  EXPECT_TRUE(sortedValueIndex({M, M}).empty());
  EXPECT_TRUE(sortedValueIndex({}).empty());
}

TEST(SurfaceData, DefaultCoordinatesAndStops) {
  SurfaceTestScene t;
  std::vector<double> z(12, 1.0);
  store(t.state, {}, {}, z);
  layout(t);
  EXPECT_TRUE(t.state.gridVertices.empty());
  SurfaceTestScene u;
  for (size_t k = 0; k < z.size(); ++k) z[k] = static_cast<double>(k);
  store(u.state, {}, {0, 1, 2}, z);
  layout(u);
  EXPECT_EQ(u.state.xData, (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(u.state.gridVertices.size(), 4u);
}

TEST(SurfaceData, UnorderedGridIsReorderedFallingStays) {
  SurfaceTestScene t;
  t.state.xData = {3, 1, 2};
  t.state.yData = {0, 1, 2};
  t.state.zData = {30, 10, 20, 31, 11, 21, 32, 12, 22};
  layout(t);
  EXPECT_EQ(t.state.xData, (std::vector<double>{1, 2, 3}));
  // The columns moved along; the rows are turned (depth runs against x),
  // so y = 0 is the last row.
  EXPECT_EQ(t.state.zData[6], 10);
  EXPECT_EQ(t.state.zData[8], 30);
  SurfaceTestScene u;
  u.state.xData = {3, 2, 1};
  u.state.yData = {0, 1, 2};
  u.state.zData = {30, 20, 10, 31, 21, 11, 32, 22, 12};
  layout(u);
  EXPECT_EQ(u.state.xData, (std::vector<double>{3, 2, 1}));
  // x falls, and so does the depth: the rows keep their order.
  EXPECT_EQ(u.state.zData[0], 30);
  EXPECT_EQ(u.state.zData[2], 10);
}

TEST(SurfaceData, HoleIsFilledFromTheOtherNodes) {
  for (const bool smooth : {false, true}) {
    SurfaceTestScene t;
    t.state.isSmoothZ = smooth;
    // A plane: both interpolants give its value back in the hole.
    t.state.xData = {0, 1, 2, 3};
    t.state.yData = {0, 1, 2, 3};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) t.state.zData.push_back(i == 1 && j == 2 ? M : 10 + i + 2 * j);
    layout(t);
    ASSERT_EQ(t.state.gridVertices.size(), 4u);
    // The rows are turned (depth runs against x): y = 2 is row 1.
    EXPECT_NE(t.state.gridVertices[1][1], nullptr) << smooth;
    // Linear gives the plane back exactly; the smooth fill's estimated
    // gradients are a rounding away from it.
    EXPECT_NEAR(t.state.zData[1 * 4 + 1], 10 + 1 + 4, smooth ? 1e-2 : 1e-6) << smooth;
  }
}

TEST(SurfaceData, ScatteredSizeRules) {
  const struct {
    int32_t width, depth, cols, rows;
  } cases[] = {{400, 300, 50, 37}, {1000, 300, 100, 37}, {8, 8, 2, 2}, {809, 7, 100, 2}};
  for (const auto& c : cases) {
    SurfaceTestScene t;
    t.view.plotWidth = c.width;
    t.view.plotDepth = c.depth;
    store(t.state, {0, 10, 0, 7, 3}, {0, 0, 10, 8, 2}, {1, 2, 3, 4, 5});
    layout(t);
    EXPECT_EQ(t.state.columns(), c.cols) << c.width;
    EXPECT_EQ(t.state.rows(), c.rows) << c.depth;
    EXPECT_EQ(t.state.gridVertices.size(), static_cast<size_t>(c.cols));
  }
}

TEST(SurfaceData, ValuesBeyondAFixedXScaleAreDropped) {
  SurfaceTestScene t;
  t.x->setLinearScale(0, 100, 0, 0);
  // 100.005 lies within 0.01 % of the span; 100.02 beyond it.
  t.state.xData = {0, 50, 100.005, 100.02};
  t.state.yData = {0, 1, 2};
  t.state.zData.assign(12, 5.0);
  layout(t);
  EXPECT_EQ(t.state.xData.size(), 3u);
  EXPECT_EQ(t.state.xData.back(), 100.005);
}

TEST(SurfaceData, ZIsClampedOnlyBeyondTheMargin) {
  for (const double top : {100.005, 150.0}) {
    SurfaceTestScene t;
    t.z->setLinearScale(0, 100, 0, 0);
    storeGrid(t.state, {0, 1, 2}, {0, 1, 2}, [&](double x, double) { return x == 2 ? top : 50; });
    layout(t);
    const double expected = top > 101 ? 100 : top;
    EXPECT_EQ(t.state.zData[2], expected) << top;
  }
}

TEST(SurfaceData, RowsAreReversedWhenYRunsAgainstX) {
  SurfaceTestScene t;
  storeGrid(t.state, {0, 1, 2}, {0, 1, 2}, [](double x, double y) { return 10 * y + x; });
  layout(t);
  // Depth = plot depth - y coordinate falls while x rises: the rows turn.
  ASSERT_EQ(t.state.rows(), 3);
  EXPECT_LT(t.state.gridYCoor.front(), t.state.gridYCoor.back());
  EXPECT_EQ(t.state.yData.front(), 2);
  EXPECT_EQ(t.state.zData[0], 20);  // first row now holds y = 2
}

TEST(SurfaceData, SampleRequestsAndLargeGridsAreHeldToTheCap) {
  SurfaceTestScene t;
  t.state.xSamples = 100000;
  t.state.ySamples = 3;
  storeGrid(t.state, {0, 1, 2}, {0, 1, 2}, [](double x, double y) { return x + y; });
  layout(t);
  EXPECT_EQ(t.state.columns(), kSurfaceMaxSamples);
  EXPECT_EQ(t.state.rows(), 3);
  // A caller grid wider than the cap is resampled to it.
  SurfaceTestScene u;
  std::vector<double> x(2100), y{0, 1};
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  storeGrid(u.state, x, y, [](double a, double) { return std::sin(a / 50); });
  layout(u);
  EXPECT_EQ(u.state.columns(), kSurfaceMaxSamples);
  EXPECT_EQ(u.state.rows(), 2);
}

TEST(SurfaceData, LargeTriangulatedSurfaceIsExact) {
  // 400 x 400 nodes with holes: triangulated on 256 units a step, beyond
  // where a 64-bit incircle test overflows.
  SurfaceTestScene t(200, 200, 100);
  const int32_t n = 400;
  for (int32_t i = 0; i < n; ++i) {
    t.state.xData.push_back(i);
    t.state.yData.push_back(i);
  }
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i)
      t.state.zData.push_back((i * 7 + j * 13) % 97 == 0 && i > 0 && j > 0 && i < n - 1 && j < n - 1
                                  ? M
                                  : 0.5 * i + 0.25 * j);
  t.state.isSmoothZ = false;
  layout(t);
  ASSERT_EQ(t.state.columns(), n);
  size_t missing = 0;
  double worst = 0;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      const double v = t.state.zData[static_cast<size_t>(j) * n + static_cast<size_t>(i)];
      if (v == M) {
        ++missing;
        continue;
      }
      // Rows were reversed (depth against x): row j holds y = n - 1 - j.
      worst = std::max(worst, std::fabs(v - (0.5 * i + 0.25 * (n - 1 - j))));
    }
  EXPECT_EQ(missing, 0u);
  EXPECT_LT(worst, 1e-6);
}

}  // namespace
}  // namespace zd
