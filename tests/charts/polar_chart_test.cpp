// Polar chart: defaults, the coordinate mapping and its limits, the radial
// scale without data, the grid as circles or a spider web, background bands
// and angular zones, read back from the rendered image.
#include "charts/polar_chart_impl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "axis/axis.h"
#include "charts/angular_axis_impl.h"
#include "charts/chart_holder.h"
#include "charts/polar_chart_radial_axis.h"
#include "charts/polar_layer.h"

namespace zd {
namespace {

using test::Holder;
using test::rgbAt;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979;
constexpr uint32_t kWhite = 0xFFFFFF;

Holder<PolarChartImpl> makePolar(int32_t w = 200, int32_t h = 200) {
  auto chart = Holder<PolarChartImpl>(
      static_cast<PolarChartImpl*>(createPolarChart(w, h, 0xFFFFFF, -1, 0)));
  chart->setPlotArea(100, 100, 80, -1, -1, 1);
  return chart;
}

// The pixel at distance d in screen direction a (degrees) from (100, 100).
uint32_t at(BaseChart* chart, double d, double a) {
  const double t = a * kPi / 180;
  return rgbAt(chart, static_cast<int32_t>(std::lround(100 + d * std::sin(t))),
               static_cast<int32_t>(std::lround(100 - d * std::cos(t))));
}

TEST(PolarChart, NewChartHasItsDefaults) {
  auto chart = Holder<PolarChartImpl>(
      static_cast<PolarChartImpl*>(createPolarChart(300, 200, 0xFFFFFF, -1, 0)));
  const PolarSettings& s = chart->settings();
  EXPECT_EQ(s.centerX, 150);
  EXPECT_EQ(s.centerY, 100);
  EXPECT_EQ(s.radius, 70);
  EXPECT_EQ(s.edgeColor, static_cast<int32_t>(0xFF000000u));
  EXPECT_EQ(s.edgeWidth, 1);
  EXPECT_EQ(s.spokeColor, static_cast<int32_t>(0x80000000u));
  EXPECT_TRUE(s.gridOnTop);
  EXPECT_TRUE(s.polygonGrid);
  chart->setPlotArea(1, 2, -4, 0, 0, 0);
  EXPECT_EQ(chart->settings().radius, 1);
}

TEST(PolarChart, CoordinatesFollowBothAxesAndAreHeldToTheLimit) {
  auto chart = makePolar();
  chart->radialAxis()->setLinearScale(0, 10, 5, 0);
  const double r[] = {10, 10};
  chart->addLineLayer(DoubleArray(2, r), 0xFF0000, "");
  chart->makeChart3();
  EXPECT_EQ(chart->getXCoor(10, 90), 180);
  EXPECT_EQ(chart->getYCoor(10, 90), 100);
  EXPECT_EQ(chart->getXCoor(5, 180), 100);
  EXPECT_EQ(chart->getYCoor(5, 180), 140);
  chart->setStartAngle(90, false);
  EXPECT_EQ(chart->getXCoor(10, 0), 180);  // the scale starts at 3 o'clock
  EXPECT_EQ(chart->getYCoor(10, 90), 20);  // and runs anticlockwise
  for (const double big : {1e308, -1e308, kInf}) {
    EXPECT_LE(std::abs(chart->getXCoor(big, 45)), 1073741823);
    EXPECT_LE(std::abs(chart->getYCoor(big, 45)), 1073741823);
  }
  EXPECT_EQ(chart->getXCoor(kNaN, 0), 100);
}

TEST(PolarChart, NoUsableRadiusScalesLikeAnEmptyAxis) {
  auto empty = makePolar();
  ASSERT_NE(empty->makeChart3(), nullptr);
  auto missing = makePolar();
  const double r[] = {kNaN, MissingValue, kInf};
  missing->addLineLayer(DoubleArray(3, r), -1, "m");
  ASSERT_NE(missing->makeChart3(), nullptr);
  // Both scale the radial axis from the same no-data pair.
  EXPECT_EQ(empty->radialAxis()->getMinValue(), missing->radialAxis()->getMinValue());
  EXPECT_EQ(empty->radialAxis()->getMaxValue(), missing->radialAxis()->getMaxValue());
  EXPECT_EQ(missing->getChartImageMap("u", "", "", 0, 0), std::string());
}

// The border circle (blue) between two spokes: on the circle with two
// spokes, inside it on the web of three.
TEST(PolarChart, PolygonGridNeedsThreeSpokes) {
  for (const int spokes : {2, 3}) {
    SCOPED_TRACE(spokes);
    auto chart = makePolar();
    chart->setPlotArea(100, 100, 80, -1, 0x0000FF, 1);
    chart->setGridColor(static_cast<int32_t>(0xFF000000u), 1, static_cast<int32_t>(0xFF000000u), 1);
    chart->angular().setLinearScale(0, 360, 360.0 / spokes, 0);
    chart->angular().setLabelStyle("", 8, static_cast<int32_t>(0xFF000000u), 0);
    const uint32_t rim = at(chart.get(), 80, 60);
    const uint32_t chord = at(chart.get(), 40, 60);  // R cos 60: the web's edge
    if (spokes == 2) {
      EXPECT_NE(rim, kWhite);
      EXPECT_EQ(chord, kWhite);
    } else {
      EXPECT_EQ(rim, kWhite);
      EXPECT_NE(chord, kWhite);
    }
  }
}

TEST(PolarChart, RingBandsStartWithTheBackgroundColour) {
  auto chart = makePolar();
  chart->setGridColor(static_cast<int32_t>(0xFF000000u), 1, static_cast<int32_t>(0xFF000000u), 1);
  chart->setGridStyle(false, true);
  chart->radialAxis()->setLinearScale(0, 4, 1, 0);
  chart->radialAxis()->setColors(static_cast<int32_t>(0xFF000000u),
                                 static_cast<int32_t>(0xFF000000u),
                                 static_cast<int32_t>(0xFF000000u),
                                 static_cast<int32_t>(0xFF000000u));
  chart->setPlotAreaBg(0xFF0000, 0x00FF00, true);
  EXPECT_EQ(at(chart.get(), 10, 135), 0xFF0000u);
  EXPECT_EQ(at(chart.get(), 30, 135), 0x00FF00u);
  EXPECT_EQ(at(chart.get(), 50, 135), 0xFF0000u);
  EXPECT_EQ(at(chart.get(), 70, 135), 0x00FF00u);
}

TEST(PolarChart, AlternatingSectorsStartWithTheAlternateColour) {
  auto chart = makePolar();
  chart->setGridColor(static_cast<int32_t>(0xFF000000u), 1, static_cast<int32_t>(0xFF000000u), 1);
  chart->angular().setLinearScale(0, 360, 90, 0);
  chart->angular().setLabelStyle("", 8, static_cast<int32_t>(0xFF000000u), 0);
  chart->radialAxis()->setColors(static_cast<int32_t>(0xFF000000u),
                                 static_cast<int32_t>(0xFF000000u),
                                 static_cast<int32_t>(0xFF000000u),
                                 static_cast<int32_t>(0xFF000000u));
  chart->setGridStyle(false, true);
  chart->setPlotAreaBg(0xFF0000, 0x00FF00, false);
  // The sector ending at the first spoke (270 .. 0) takes the alternate.
  EXPECT_EQ(at(chart.get(), 40, 315), 0x00FF00u);
  EXPECT_EQ(at(chart.get(), 40, 45), 0xFF0000u);
  EXPECT_EQ(at(chart.get(), 40, 135), 0x00FF00u);
}

// addZone2 (45, 90): the whole sector as a circle; with the spokes at 0, 90,
// 180 and 270 the triangle through the centre, the middle of the chord
// between the 0 and 90 degree spokes and the rim point of the 90 degree
// spoke.
TEST(PolarChart, AngularZoneFollowsTheSpokesOnAPolygonGrid) {
  for (const bool polygon : {false, true}) {
    SCOPED_TRACE(polygon);
    auto chart = makePolar();
    chart->setGridColor(static_cast<int32_t>(0xFF000000u), 1, static_cast<int32_t>(0xFF000000u), 1);
    chart->setGridStyle(polygon, true);
    chart->angular().setLinearScale(0, 360, 90, 0);
    chart->angular().setLabelStyle("", 8, static_cast<int32_t>(0xFF000000u), 0);
    chart->angular().addZone2(45, 90, 0xFF0000, -1);
    EXPECT_EQ(at(chart.get(), 30, 67), 0xFF0000u);
    EXPECT_EQ(at(chart.get(), 30, 30), kWhite);
    // Inside the sector but beyond the chord from (45, 56.6) to (90, 80).
    EXPECT_EQ(at(chart.get(), 75, 50), polygon ? kWhite : 0xFF0000u);
  }
}

TEST(PolarChart, ImageMapJoinsTheLayers) {
  auto chart = makePolar();
  const double r[] = {1, 2};
  PolarLineLayer* a = chart->addLineLayer(DoubleArray(2, r), -1, "a");
  chart->makeChart3();
  const std::string one = a->getHTMLImageMap("u", "", "", 0, 0);
  EXPECT_EQ(chart->getChartImageMap("u", "", "", 0, 0), one);
  auto two = makePolar();
  PolarLineLayer* b = two->addLineLayer(DoubleArray(2, r), -1, "a");
  PolarAreaLayer* c = two->addAreaLayer(DoubleArray(2, r), -1, "b");
  two->makeChart3();
  const std::string joined = std::string(b->getHTMLImageMap("u", "", "", 0, 0)) +
                             c->getHTMLImageMap("u", "", "", 0, 0);
  EXPECT_EQ(two->getChartImageMap("u", "", "", 0, 0), joined);
}

// Plot-area and grid settings at the ends of the int32 range: the chart
// renders without a sanitizer report, which fails the run.
TEST(PolarChart, ExtremeGeometryRendersWithoutOverflow) {
  const struct {
    const char* what;
    void (*set)(PolarChartImpl&);
  } cases[] = {
      {"centre at INT_MAX", [](PolarChartImpl& c) { c.setPlotArea(INT_MAX, INT_MAX, 50, 0xEEEEEE, 0, 1); }},
      {"centre at INT_MIN", [](PolarChartImpl& c) { c.setPlotArea(INT_MIN, INT_MIN, 50, 0xEEEEEE, 0, 1); }},
      {"radius INT_MAX", [](PolarChartImpl& c) { c.setPlotArea(100, 100, INT_MAX, 0xEEEEEE, 0, INT_MAX); }},
      {"all at the ends", [](PolarChartImpl& c) { c.setPlotArea(INT_MIN, INT_MAX, INT_MAX, 0xEEEEEE, 0, INT_MIN); }},
      {"grid widths", [](PolarChartImpl& c) { c.setGridColor(0x808080, INT_MAX, 0x808080, INT_MAX); }},
      {"grid widths min", [](PolarChartImpl& c) { c.setGridColor(0x808080, INT_MIN, 0x808080, INT_MIN); }},
  };
  const double data[] = {1, 3, 2, 5};
  for (const auto& c : cases) {
    auto chart = makePolar();
    (void)chart->addLineLayer(DoubleArray(4, data), 0xFF0000, "line");
    (void)chart->addAreaLayer(DoubleArray(4, data), 0x00FF00, "area");
    c.set(*chart);
    EXPECT_NE(chart->makeChart3(), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace zd
