// The 3D chart base: defaults, the setters' -1 resolution, the view and the
// eye distance, and the image pixel of a data point.
#include "threed/three_d_chart_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "charts/chart_holder.h"
#include "threed/box_chart.h"
#include "threed/three_d_scene.h"

namespace zd {
namespace {

using test::BoxChart;
using Box = test::Holder<BoxChart>;

constexpr double kPi = 3.14159265358979;

Box makeBox(int32_t w = 640, int32_t h = 480) { return Box(new BoxChart(w, h)); }

TEST(ThreeDChart, DefaultsFollowTheChartSize) {
  Box c = makeBox();
  EXPECT_EQ(c->centerX(), 320);
  EXPECT_EQ(c->centerY(), 240);
  EXPECT_EQ(c->getPlotRegionWidth(), 320);
  EXPECT_EQ(c->getPlotRegionHeight(), 240);
  EXPECT_EQ(c->getPlotRegionDepth(), 320);
  EXPECT_EQ(c->getElevationAngle(), 30);
  EXPECT_EQ(c->getRotationAngle(), 45);
  EXPECT_EQ(c->perspective(), 12);
  EXPECT_EQ(c->getXCoor(0, 0, 0), 0);  // no scene before the layout
  c->layout();
  ASSERT_NE(c->scene(), nullptr);
  const double q = 0.12;
  EXPECT_DOUBLE_EQ(c->scene()->getEyeDistance(),
                   0.5 * std::sqrt(320.0 * 320 + 320.0 * 320) * (1 + q) / ((1 + q) - 1));
  EXPECT_EQ(c->xAxisImpl().getLength(), 320);
  EXPECT_EQ(c->yAxisImpl().getLength(), 320);
  EXPECT_EQ(c->zAxisImpl().getLength(), 240);
  EXPECT_EQ(c->colorAxisImpl().getLength(), 240);  // not given: the plot height
}

TEST(ThreeDChart, EyeDistanceOfLongSidesIsComputedInDouble) {
  Box c = makeBox();
  c->setPlotRegion(320, 240, 60000, 50000, 100);
  c->layout();
  const double q = 0.12;
  EXPECT_DOUBLE_EQ(c->scene()->getEyeDistance(),
                   0.5 * std::sqrt(60000.0 * 60000 + 50000.0 * 50000) * (1 + q) / ((1 + q) - 1));
  Box flat = makeBox();
  flat->setPerspective(0);
  flat->layout();
  EXPECT_EQ(flat->scene()->getEyeDistance(), 1e100);  // parallel
}

TEST(ThreeDChart, ViewAnglesSkipMissingAndNonFiniteValues) {
  Box c = makeBox();
  c->setViewAngle(10, 20, 0);
  EXPECT_EQ(c->getRotationAngle(), 20);
  c->setViewAngle(MissingValue, MissingValue, 5);
  EXPECT_EQ(c->getElevationAngle(), 10);
  EXPECT_EQ(c->getRotationAngle(), 20);
  EXPECT_EQ(c->twistAngle(), 5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  c->setViewAngle(nan, inf, -inf);
  EXPECT_EQ(c->getElevationAngle(), 10);
  EXPECT_EQ(c->getRotationAngle(), 20);
  EXPECT_EQ(c->twistAngle(), 5);
  c->setPerspective(nan);
  c->setPerspective(MissingValue);
  c->setPerspective(inf);
  EXPECT_EQ(c->perspective(), 12);
}

TEST(ThreeDChart, ElevationOfNinetyIsDrawnAsNinetyLess1e3) {
  auto rotation = [](double elevation) {
    Box c = makeBox();
    c->setViewAngle(elevation, 0, 0);
    c->layout();
    const double* m = c->scene()->getRotation();
    return std::vector<double>(m, m + 9);
  };
  EXPECT_EQ(rotation(90), rotation(89.999));
  EXPECT_EQ(rotation(270), rotation(269.999));
  const std::vector<double> above = rotation(90.0000001);
  EXPECT_NE(above, rotation(89.999));
  EXPECT_DOUBLE_EQ(above[4], std::cos(90.0000001 * kPi / 180));
}

TEST(ThreeDChart, WallSettersResolveMinusOne) {
  struct Thickness {
    int32_t xy, yz, zx, wantXy, wantYz, wantZx;
  } thick[] = {{5, -1, -1, 5, 5, 5}, {5, -2, -1, 5, 10, 10}, {-1, 3, -1, 10, 3, 3}};
  for (const auto& k : thick) {
    Box t = makeBox();
    t->setWallThickness(k.xy, k.yz, k.zx);
    EXPECT_EQ(t->wallThickness(0), k.wantXy) << k.xy << " " << k.yz;
    EXPECT_EQ(t->wallThickness(1), k.wantYz) << k.xy << " " << k.yz;
    EXPECT_EQ(t->wallThickness(2), k.wantZx) << k.xy << " " << k.yz;
  }
  Box c = makeBox();
  c->setWallColor(0xFF0000, -1, -1, -1);
  EXPECT_EQ(c->wallColor(0), 0xFF0000);
  EXPECT_EQ(c->wallColor(1), 0xFF0000);
  EXPECT_EQ(c->wallColor(2), 0xFF0000);
  EXPECT_EQ(c->wallColor(3), 0x888888);  // the border stays
  c->setWallGrid(0x000000, -1, -1, -1, -1, -1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c->gridColor(i), 0) << i;
  c->setWallGrid(1, 2, -1, -1, 5, -1);
  const int32_t want[6] = {1, 2, 2, 1, 5, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c->gridColor(i), want[i]) << i;
}

// The default view by the formulas: translate to the box centre, turn by
// Rz(0) Rx(30) Ry(-45), put in perspective, map with scale (1, -1).
TEST(ThreeDChart, PixelOfADataPointFollowsTheFormulas) {
  Box c = makeBox();
  c->layout();
  const double W = 320, H = 240, D = 320;
  // (0, 0, 0) in data lies at the lower end of every axis: scene (0, 0, D).
  const double x = 0 - W / 2, y = 0 - H / 2, z = D - D / 2;
  const double r = -45 * kPi / 180, e = 30 * kPi / 180;
  const double x1 = std::cos(r) * x + std::sin(r) * z, z1 = -std::sin(r) * x + std::cos(r) * z;
  const double y2 = std::cos(e) * y - std::sin(e) * z1, z2 = std::sin(e) * y + std::cos(e) * z1;
  const double eye = c->scene()->getEyeDistance();
  const double f = eye / (eye - z2);
  const int32_t px = static_cast<int32_t>(std::floor(x1 * f + 320 + 0.5));
  const int32_t py = static_cast<int32_t>(std::floor(-y2 * f + 240 + 0.5));
  EXPECT_EQ(c->getXCoor(0, 0, 0), px);
  EXPECT_EQ(c->getYCoor(0, 0, 0), py);
  EXPECT_LT(px, 320);  // left of the box centre
  EXPECT_GT(py, 240);  // and below it
}

TEST(ThreeDChart, PointAtOrBehindTheEyeHasNoPixel) {
  // Strong perspective on a tall box: the eye sits just outside the box's
  // width and depth, and the top of the box reaches past it.
  Box c = makeBox();
  c->setPlotRegion(320, 240, 100, 100, 100000);
  c->setPerspective(1e6);
  c->layout();
  constexpr int32_t kUnset = static_cast<int32_t>(0x80000001u);
  EXPECT_EQ(c->getXCoor(5, 5, 10), kUnset);
  EXPECT_EQ(c->getYCoor(5, 5, 10), kUnset);
  EXPECT_NE(c->getXCoor(5, 5, 5), kUnset);
  // The chart still renders, with every coordinate a number.
  const std::string kvg = test::kvgScript(c.get());
  EXPECT_EQ(kvg.find("nan"), std::string::npos);
  EXPECT_EQ(kvg.find("inf"), std::string::npos);
}

TEST(ThreeDChart, HugeValuesAreHeldToTheCoordinateLimit) {
  Box c = makeBox();
  c->setPerspective(0);
  c->layout();
  EXPECT_EQ(c->getXCoor(1e300, 0, 0), 1073741823);
  EXPECT_EQ(c->getYCoor(0, 0, -1e300), 1073741823);
}

}  // namespace
}  // namespace zd
