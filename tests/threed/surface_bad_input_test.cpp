// Bad input to the surface: each gives a sound drawing or none, never a
// crash, a hang or an unbounded allocation.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "threed/surface_data.h"
#include "threed/surface_pixel.h"
#include "threed/surface_test_scene.h"

namespace zd {
namespace {

using test::SurfaceTestScene;

// Feeds the surface extreme sizes and values and checks that layout and drawing still end in a
// bounded result. The tests share one path: points and options go into the scene's state, layout()
// turns them into a grid, draw() renders it, and the checks then read the grid size, cellOrder,
// the recorded calls or a pixel query. Options are set before layout().
void storePoints(SurfaceState& s, const std::vector<double>& x, const std::vector<double>& y,
                 const std::vector<double>& z) {
  (void)storeSurfaceData(s, x.data(), static_cast<int32_t>(x.size()), y.data(),
                         static_cast<int32_t>(y.size()), z.data(), static_cast<int32_t>(z.size()),
                         nullptr, 0);
}

TEST(SurfaceBadInput, AMillionScatteredPointsGiveABoundedGrid) {
  SurfaceTestScene t(400, 300, 200);
  const size_t n = 1000000;
  std::vector<double> x(n), y(n), z(n);
  uint32_t r = 7;
  // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every run; the top 24
  // bits divided by 2^24 fall in [0, 1).
  auto next = [&] { r = r * 1664525u + 1013904223u; return (r >> 8) / 16777216.0; };
  for (size_t k = 0; k < n; ++k) {
    x[k] = next();
    y[k] = next();
    z[k] = std::sin(6 * x[k]) + y[k];
  }
  storePoints(t.state, x, y, z);
  t.layout();
  EXPECT_EQ(t.state.columns(), 25);
  EXPECT_EQ(t.state.rows(), 25);
  t.draw();
  // 25 by 25 nodes enclose 24 by 24 cells, so there are 576 entries for a million points.
  EXPECT_EQ(t.state.cellOrder.size(), 24u * 24u);
}

TEST(SurfaceBadInput, DegenerateDataDrawNothing) {
  const struct {
    std::vector<double> x, y, z;
  } cases[] = {
      {{1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}},        // one distinct x
      {{0, 1, 2, 3}, {0, 1, 2, 3}, {NAN, NAN, NAN, NAN}},          // all z missing
      {{0, 1}, {0, 1}, {NAN, NAN, NAN, NAN}},                      // a grid of holes
      {{NAN, NAN, NAN}, {NAN, NAN, NAN}, {1, 2, 3}},               // no coordinates
      {{}, {}, {1, 2}},                                            // too few values
  };
  for (const auto& c : cases) {
    SurfaceTestScene t;
    storePoints(t.state, c.x, c.y, c.z);
    t.layout();
    t.draw();
    size_t drawn = 0;
    // cellOrder can hold entries for cells that are not drawn, so its size alone would not do;
    // only keys other than the missing mark count.
    for (int64_t k : t.state.cellOrder) drawn += k != kCellKeyMissing;
    EXPECT_EQ(drawn, 0u);
    EXPECT_EQ(surfaceValuesAtPixel(t.state, t.view, 100, 100).size(), 0);
  }
}

TEST(SurfaceBadInput, TinyPlotRegionAndFarProjections) {
  // INT_MIN has no positive counterpart in 32 bits, so plain negation or addition at these ends
  // would overflow.
  for (const int32_t offset : {0x0FFFFFFF, -0x0FFFFFFF, INT_MIN, INT_MAX}) {
    SurfaceTestScene t(50, 50, 1);
    storePoints(t.state, {0, 1, 2}, {0, 1, 2}, {1, 2, 3, 2, 3, 4, 3, 4, 5});
    t.state.xyProjectionOffset = offset;
    t.state.contourColor = 0;
    t.layout();
    t.draw();
    EXPECT_EQ(t.state.columns(), 3);
    EXPECT_EQ(surfaceValuesAtPixel(t.state, t.view, INT_MIN, INT_MIN).size(), 0);
  }
}

TEST(SurfaceBadInput, HugeAndBrokenSurfaceLines) {
  SurfaceTestScene t;
  storePoints(t.state, {0, 1, 2, 3}, {0, 1, 2, 3},
              {1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6, 4, 5, 6, 7});
  auto line = std::make_unique<SurfaceLine>();
  const size_t n = 1000000;
  for (size_t k = 0; k < n; ++k) {
    const double a = k * 6.283 / 20000;
    // A turn takes about 20000 points, so the line goes round 50 times. x stays within 0.3 to 2.7,
    // inside the grid's 0 to 3, and every third point is pulled inwards to make the path jagged.
    line->points.push_back(1.5 + 1.2 * std::cos(a) * (k % 3 ? 1 : 0.98));
    line->points.push_back(1.5 + 1.2 * std::sin(a));
  }
  line->color = 0x0000FF;
  t.state.surfaceLines.push_back(std::move(line));
  auto broken = std::make_unique<SurfaceLine>();
  // Read as x, y pairs, only the last point, (1, 1), is finite and on the grid.
  broken->points = {NAN, 1, 2, NAN, 1e308, -1e308, INFINITY, 2, 1, 1};
  broken->color = 0xFF0000;
  broken->side = -1;
  t.state.surfaceLines.push_back(std::move(broken));
  t.layout();
  t.draw();
  EXPECT_GT(t.count("PolyLine"), 0u);
}

}  // namespace
}  // namespace zd
