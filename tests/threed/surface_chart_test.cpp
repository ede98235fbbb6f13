// The surface chart's setters and their resolution rules, its image map and
// dynamic hot spot, and a whole chart drawn through the 3D base.
#include "threed/surface_chart_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "axis/color_axis_impl.h"
#include "threed/image_map_reader.h"

namespace zd {
namespace {

// Checks a surface chart through its public calls: setters are judged by the values they leave in
// surfaceState(), and drawn charts by their pixel queries and image maps. The order of calls
// matters for the drawn ones: setData, then makeChart3, then getValuesAtPixel or getHTMLImageMap.
// Each map gives the chart a new dynamicId, which ties the map's single area to the chart and
// decides whether a later hot spot lookup is answered. Charts are held by a pointer that releases
// them through destroy().
struct ChartDelete {
  void operator()(SurfaceChartImpl* c) const { c->destroy(); }
};
using ChartPtr = std::unique_ptr<SurfaceChartImpl, ChartDelete>;

// The cast to the implementation class is what lets the tests reach surfaceState().
ChartPtr makeChart(int32_t w = 400, int32_t h = 300) {
  return ChartPtr(dynamic_cast<SurfaceChartImpl*>(createSurfaceChart(w, h, 0xFFFFFF, -1, 0)));
}

constexpr int32_t N = kSurfaceNoColor;

// An argument of -1 means not given. Y falls back to X, and each minor colour to the resolved
// major colour of its own axis: in the second row d = -1 yields 0x222222, not 0x111111. X has
// nothing to fall back on and becomes N, which minor X then inherits in the last row.
TEST(SurfaceChart, AxisGridColourRules) {
  const struct {
    int32_t a, b, c, d;
    int32_t majorX, majorY, minorX, minorY;
  } cases[] = {
      {0x111111, -1, -1, -1, 0x111111, 0x111111, 0x111111, 0x111111},
      {0x111111, 0x222222, -1, -1, 0x111111, 0x222222, 0x111111, 0x222222},
      {-1, -1, -1, -1, N, N, N, N},
      {-1, 0x222222, -1, 0x333333, N, 0x222222, N, 0x333333},
  };
  for (const auto& c : cases) {
    ChartPtr chart = makeChart();
    chart->setSurfaceAxisGrid(c.a, c.b, c.c, c.d);
    const SurfaceState& s = chart->surfaceState();
    EXPECT_EQ(s.majorXGridColor, c.majorX);
    EXPECT_EQ(s.majorYGridColor, c.majorY);
    EXPECT_EQ(s.minorXGridColor, c.minorX);
    EXPECT_EQ(s.minorYGridColor, c.minorY);
  }
}

TEST(SurfaceChart, PairedColourRules) {
  ChartPtr chart = makeChart();
  chart->setSurfaceDataGrid(0x101010, -1);
  chart->setContourColor(0x202020, -1);
  chart->setWContourColor(0x303030, 0x404040);
  const SurfaceState& s = chart->surfaceState();
  EXPECT_EQ(s.xDataGridColor, 0x101010);
  EXPECT_EQ(s.yDataGridColor, 0x101010);
  EXPECT_EQ(s.contourColor, 0x202020);
  EXPECT_EQ(s.minorContourColor, 0x202020);
  EXPECT_EQ(s.wContourColor, 0x303030);
  EXPECT_EQ(s.minorWContourColor, 0x404040);
  // Unlike the axis grid, where all -1 gives no colour, a pair of -1 here keeps the earlier
  // setting.
  chart->setContourColor(-1, -1);  // both not given: unchanged
  EXPECT_EQ(s.contourColor, 0x202020);
}

TEST(SurfaceChart, InterpolationLightingAndBackSide) {
  ChartPtr chart = makeChart();
  // Taken before the setters run, so the checks below need surfaceState() to return the live state
  // and not a copy.
  const SurfaceState& s = chart->surfaceState();
  // A y sample count of 0 takes the x count, and the one flag governs both z and w smoothing.
  chart->setInterpolation(50, 0, false);
  EXPECT_EQ(s.xSamples, 50);
  EXPECT_EQ(s.ySamples, 50);
  EXPECT_FALSE(s.isSmoothZ);
  EXPECT_FALSE(s.isSmoothW);
  // Only 0.8 is usable; the negative, NaN and infinite arguments are passed over, leaving 0.5, 1.0
  // and 8.0 in place.
  chart->setLighting(-1, 0.8, NAN, INFINITY);
  EXPECT_EQ(s.ambientIntensity, 0.5);
  EXPECT_EQ(s.diffuseIntensity, 0.8);
  EXPECT_EQ(s.specularIntensity, 1.0);
  EXPECT_EQ(s.shininess, 8.0);
  chart->setBackSideColor(static_cast<int32_t>(0xFF0000));
  EXPECT_EQ(s.backSideLighting[0], kSurfaceMissing);
  EXPECT_EQ(s.backSideLighting[1], static_cast<double>(0xFF0000));
  // Brightness and colour exclude each other: setting the brightness clears the colour stored in
  // slot 1 just before.
  chart->setBackSideBrightness(0.3);
  EXPECT_EQ(s.backSideLighting[0], 0.3);
  EXPECT_EQ(s.backSideLighting[1], kSurfaceMissing);
  chart->setBackSideLighting(0.1, -1, NAN, 4);
  EXPECT_EQ(s.backSideLighting[0], 0.1);
  EXPECT_EQ(s.backSideLighting[1], kSurfaceMissing);
  EXPECT_EQ(s.backSideLighting[3], 4);
  chart->setShadingMode(7, -5);
  EXPECT_EQ(s.shadingMode, 7);
  EXPECT_EQ(s.wireWidth, -5);
}

TEST(SurfaceChart, SurfaceLinesAndTexture) {
  ChartPtr chart = makeChart();
  const double x[5] = {0, 1, 2, 3, 4}, y[3] = {0, 1, 2};
  // Unequal arrays are cut to the shorter one: 3 points, stored as 6 values. The next three calls
  // add nothing, because of a 0 in the fourth argument, no colour, and a single point.
  chart->addSurfaceLine(DoubleArray(5, x), DoubleArray(3, y), 0x0000FF, 2, 1);
  chart->addSurfaceLine(DoubleArray(5, x), DoubleArray(3, y), 0x0000FF, 0, 1);
  chart->addSurfaceLine(DoubleArray(5, x), DoubleArray(3, y), N, 1, 1);
  chart->addSurfaceLine(DoubleArray(1, x), DoubleArray(1, y), 0x0000FF, 1, 1);
  const SurfaceState& s = chart->surfaceState();
  ASSERT_EQ(s.surfaceLines.size(), 1u);
  EXPECT_EQ(s.surfaceLines[0]->points.size(), 6u);
  chart->setSurfaceTexture(0x123456);
  EXPECT_EQ(s.surfaceTexture, 0x123456);
  EXPECT_EQ(s.surfaceColorCache[0], N);
}

// Values run row by row with x fastest, the order setData expects, and stay within 10 to 30.
std::vector<double> hillGrid(int n) {
  std::vector<double> z;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) z.push_back(std::sin(i * 0.4) * std::cos(j * 0.3) * 10 + 20);
  return z;
}

TEST(SurfaceChart, ImageMapIsOneDynamicArea) {
  ChartPtr chart = makeChart(400, 300);
  const std::vector<double> z = hillGrid(20);
  // x left out: 0, 1, 2, ... by the count of y.
  const std::vector<double> y = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  // 400 z values over 20 y values make 20 columns, so x becomes 0 to 19.
  chart->setData(DoubleArray(), DoubleArray(20, y.data()), DoubleArray(static_cast<int32_t>(z.size()), z.data()));
  EXPECT_EQ(chart->getValuesAtPixel(200, 150).size(), 0);  // before drawing
  (void)chart->makeChart3();
  const int32_t before = chart->surfaceState().dynamicId;
  // A disabled map returns null and must not use up an id, or the area of a map already handed out
  // would stop resolving.
  EXPECT_EQ(chart->getHTMLImageMap("{disable}", nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(chart->surfaceState().dynamicId, before);
  const std::string map = chart->getHTMLImageMap("p.html", nullptr, "title='{z|1}'", 0, 0);
  const int32_t id = chart->surfaceState().dynamicId;
  // The writer gives every attribute double quotes.
  EXPECT_NE(map.find("dynamic=\"" + std::to_string(id) + "\""), std::string::npos) << map;
  EXPECT_NE(map.find("x={x}&amp;y={y}&amp;z={z}&amp;w={w}"), std::string::npos) << map;
  // The area spans the whole 400 by 300 image, with inclusive corners.
  EXPECT_NE(map.find("0,0,399,299"), std::string::npos) << map;
  // The search restarts one character past the first match, so it finds only a second area.
  EXPECT_EQ(map.find("<area", map.find("<area") + 1), std::string::npos);  // one area
  // A second map draws a new id; only its area resolves.
  (void)chart->getHTMLImageMap("p.html", nullptr, nullptr, 0, 0);
  EXPECT_NE(chart->surfaceState().dynamicId, id);
}

TEST(SurfaceChart, DrawnChartAnswersAtItsCentre) {
  ChartPtr chart = makeChart(400, 300);
  const std::vector<double> z = hillGrid(20);
  // x left out: 0, 1, 2, ... by the count of y.
  const std::vector<double> y = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  chart->setData(DoubleArray(), DoubleArray(20, y.data()), DoubleArray(static_cast<int32_t>(z.size()), z.data()));
  chart->setContourColor(0x000000, -1);
  (void)chart->makeChart3();
  const DoubleArray v = chart->getValuesAtPixel(200, 150);
  ASSERT_EQ(v.size(), 4);
  EXPECT_GE(v[0], 0);
  EXPECT_LE(v[0], 19);
  // The four values are x, y, z and w; without w data, w repeats z.
  EXPECT_EQ(v[2], v[3]);
  EXPECT_FALSE(chart->surfaceState().superPixelPending);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

TEST(SurfaceChart, DynamicHotSpotOfTheLatestMapResolves) {
  ChartPtr chart = makeChart(400, 300);
  const std::vector<double> y = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // A flat surface makes the expected z 42 wherever the pixel falls on it, so the test needs no
  // knowledge of the projection.
  std::vector<double> z(100, 42.0);
  chart->setData(DoubleArray(), DoubleArray(10, y.data()), DoubleArray(100, z.data()));
  (void)chart->makeChart3();
  const std::string older = chart->getHTMLImageMap("p.html", nullptr, "title='z={z|0}'", 0, 0);
  const std::string map = chart->getHTMLImageMap("p.html", nullptr, "title='z={z|0}'", 0, 0);
  // Read after both maps, so this is the id of the second one.
  const int32_t id = chart->surfaceState().dynamicId;
  test::HandlerPtr a = test::readImageMap(map);
  // -1 says the id is not the chart's current one; 0 says it is, but there is nothing to answer
  // with, as at a corner off the surface or without a handler.
  EXPECT_EQ(chart->resolveDynamicHotSpot(id + 1, a.get(), 200, 150), -1);
  EXPECT_EQ(chart->resolveDynamicHotSpot(id, a.get(), 0, 0), 0);
  EXPECT_EQ(chart->resolveDynamicHotSpot(id, nullptr, 200, 150), 0);
  // This lookup has to come first: it fills in the title and z values read below.
  ASSERT_EQ(a->getHotSpot2(200, 150, chart.get()), 1) << map;
  EXPECT_STREQ(a->getValue("title"), "<*gfml*>z=42");
  EXPECT_STREQ(a->getValue("z"), "42");
  // The older map's area is no longer the chart's: passed over.
  test::HandlerPtr b = test::readImageMap(older);
  EXPECT_EQ(b->getHotSpot2(200, 150, chart.get()), 0);
}

}  // namespace
}  // namespace zd
