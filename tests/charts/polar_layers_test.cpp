// Polar layers: usable points, the default image-map area, symbol sizes
// from a third value, fields and labels, line segments with gaps and the
// closing segment, and the spline's sampling and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "charts/angular_axis_impl.h"
#include "charts/chart_holder.h"
#include "charts/polar_chart_impl.h"
#include "charts/polar_line_layer_impl.h"
#include "charts/polar_spline_layers.h"

namespace zd {
namespace {

using test::Holder;
using test::rgbAt;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The high byte of FF makes this colour draw nothing. The literal is above the int32 range, so the
// cast states the conversion that the int32 colour parameters need.
constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);
constexpr uint32_t kWhite = 0xFFFFFF;

// Builds a chart with the centre at (100, 100) and a rim of 80 pixels for radius 10, so one radial
// unit is 8 pixels. The pixel positions expected below depend on these numbers.
Holder<PolarChartImpl> makePolar(int32_t w = 200, int32_t h = 200) {
  auto chart = Holder<PolarChartImpl>(
      static_cast<PolarChartImpl*>(createPolarChart(w, h, 0xFFFFFF, -1, 0)));
  chart->setPlotArea(100, 100, 80, -1, -1, 1);
  // No grid, labels or axis line: the layers alone on white.
  chart->setGridColor(kNone, 1, kNone, 1);
  chart->angular().setLabelStyle("", 8, kNone, 0);
  chart->radialAxis()->setColors(kNone, kNone, kNone, kNone);
  // A fixed scale keeps the axis from stretching to the data, so a radius of 1e7 really lies far
  // outside the image instead of resizing everything else.
  chart->radialAxis()->setLinearScale(0, 10, 5, 0);
  return chart;
}

// Crosses from the public layer interface to the implementation. The pointer form of dynamic_cast
// gives null on a mismatch and the result is dereferenced at once, so pass only layers whose
// implementation derives from PolarLayerImpl.
template <class Layer>
PolarLayerImpl& impl(Layer* layer) {
  return *dynamic_cast<PolarLayerImpl*>(layer);
}

TEST(PolarLayer, UsesTheShorterOfRadiiAndAnglesAndSkipsBadValues) {
  auto chart = makePolar();
  const double five[] = {1, 2, 3, 4, 5};
  const double three[] = {0, 90, 180};
  PolarLineLayer* a = chart->addLineLayer(DoubleArray(5, five), 0xFF0000, "a");
  a->setAngles(DoubleArray(3, three));
  PolarLineLayer* b = chart->addLineLayer(DoubleArray(3, five), 0xFF0000, "b");
  const double angles5[] = {0, 90, 180, 270, 45};
  b->setAngles(DoubleArray(5, angles5));
  // Four of the six values are unusable: NaN, both infinities and MissingValue. 1e308 is finite
  // and must survive, although at 8 pixels per unit its distance overflows a double.
  const double bad[] = {kNaN, kInf, -kInf, 1e308, 5, MissingValue};
  PolarLineLayer* c = chart->addLineLayer(DoubleArray(6, bad), 0xFF0000, "c");
  ASSERT_NE(chart->makeChart3(), nullptr);
  EXPECT_EQ(impl(a).pointCount(), 3);
  EXPECT_EQ(impl(b).pointCount(), 3);
  // The indices refer to the caller's data, not to the filtered list, so the two usable points
  // keep their numbers 3 and 4.
  EXPECT_EQ(impl(c).pointIndex(), (std::vector<int32_t>{3, 4}));
  for (const double x : impl(c).pointX()) EXPECT_LE(std::fabs(x), 1073741823.0);
  for (const double y : impl(c).pointY()) EXPECT_LE(std::fabs(y), 1073741823.0);
  // The maximum comes from the data value, not from the coordinate that was held to the limit.
  EXPECT_EQ(impl(c).getMaxRadius(), 1e308);
}

TEST(PolarLayer, PointsLieWhereTheChartSaysAndTheDefaultAreaSurroundsThem) {
  auto chart = makePolar();
  const double r[] = {10, 5};
  PolarAreaLayer* layer = chart->addAreaLayer(DoubleArray(2, r), 0xFF0000, "a");
  chart->makeChart3();
  // No angles were set, so a point's index serves as its angle: point 1 lies at radius 5, angle 1.
  const int32_t x = chart->getXCoor(5, 1);
  const int32_t y = chart->getYCoor(5, 1);
  EXPECT_EQ(std::lround(impl(layer).pointX()[1]), x);
  EXPECT_EQ(std::lround(impl(layer).pointY()[1]), y);
  const std::string expected = "shape=\"rect\" coords=\"" + std::to_string(x - 5) + "," +
                               std::to_string(y - 5) + "," + std::to_string(x + 5) + "," +
                               std::to_string(y + 5) + "\"";
  EXPECT_STREQ(layer->getImageCoor(1, 0, 0), expected.c_str());
  // Two points have indices 0 and 1; the index one past the end yields null, not an empty area.
  EXPECT_EQ(layer->getImageCoor(2, 0, 0), nullptr);
  // One text buffer for both image-map calls.
  const char* first = layer->getHTMLImageMap("u", "", "", 0, 0);
  const char* second = layer->getHTMLImageMap("v", "", "", 0, 0);
  // This compares addresses, not text: the second call reuses the buffer, so a caller that needs
  // the first map must copy it before asking again.
  EXPECT_EQ(first, second);
  EXPECT_NE(std::string(second).find("href=\"v?x=0&amp;label=&amp;name=a&amp;value=10\""),
            std::string::npos)
      << second;
  // Disabling the map gives a null pointer, which callers must tell apart from an empty string.
  layer->setHTMLImageMap("{disable}", "", "");
  EXPECT_EQ(layer->getHTMLImageMap("u", "", "", 0, 0), nullptr);
}

TEST(PolarLayer, SymbolScaleSizesAreBoundedAndDoNotWrap) {
  auto chart = makePolar();
  const double r[] = {5, 5, 5, 5, 5, 5};
  PolarLineLayer* layer = chart->addLineLayer(DoubleArray(6, r), 0xFF0000, "a");
  // The layout comes first because modes 1 and 2 measure in axis units. The sizes below follow
  // each later setSymbolScale without another layout.
  chart->makeChart3();
  PolarLayerImpl& l = impl(layer);
  const double z[] = {10, kNaN, -5, 1e12, 1, 400};
  // Mode 1 reads the third value as an angular span. The sign is dropped, so -5 gives 5, NaN gives
  // 0, and 1e12 stops at the cap of 4096.
  layer->setSymbolScale(DoubleArray(6, z), 1);
  EXPECT_EQ(l.getSymbolSize(0).w, 10);  // angle 0, span 10: not 350
  EXPECT_EQ(l.getSymbolSize(1).w, 0);
  EXPECT_EQ(l.getSymbolSize(2).w, 5);
  EXPECT_EQ(l.getSymbolSize(3).w, 4096);
  EXPECT_EQ(l.getSymbolSize(5).w, 400);  // a span beyond the full turn
  layer->setSymbolScale(DoubleArray(6, z), 2);
  EXPECT_EQ(l.getSymbolSize(4).w, 8);  // one radial unit: 80 px / 10
  EXPECT_EQ(l.getSymbolSize(3).w, 4096);
  // Mode 0 takes the values as plain pixels, with the same treatment of the sign.
  layer->setSymbolScale(DoubleArray(6, z), 0);
  EXPECT_EQ(l.getSymbolSize(0).w, 10);
  EXPECT_EQ(l.getSymbolSize(2).h, 5);
}

TEST(PolarLayer, FieldsOfAPointAndOfTheLegend) {
  auto chart = makePolar();
  const char* labels[] = {"N", "~~hidden", "S"};
  chart->angular().setLabels(StringArray(3, labels));
  const double r[] = {3, 4, 5};
  PolarLineLayer* layer = chart->addLineLayer(DoubleArray(3, r), 0xFF0000, "set");
  // One value for three points: point 0 gets 7, and a point without its own value reads as 0.
  const double z[] = {7};
  layer->setSymbolScale(DoubleArray(1, z), 0);
  PolarLayerImpl& l = impl(layer);
  EXPECT_EQ(l.expandPointTemplate("{value} {radius} {x} {label} {i} {z} {value2} {name}", 0, 0),
            "3 3 0 N 0 7 5 set");
  // The leading "~~" of an axis label is stripped before the label reaches a field.
  EXPECT_EQ(l.expandPointTemplate("{label} {z}", 1, 0), "hidden 0");
  // Index -1 means the data set as a whole, as for a legend entry. Point fields expand to nothing,
  // which leaves the trailing space.
  EXPECT_EQ(l.expandPointTemplate("{dataSetName} {value}", -1, 0), "set ");
  PolarLegend legend(layer);
  EXPECT_STREQ(legend.getText("{dataSetName}", 0), "set");
}

TEST(PolarLayer, DataLabelsAreOffUntilStyledAndStandAboveTheSymbol) {
  auto chart = makePolar();
  // Radius 0 puts both points on the centre whatever their angles, so the symbol and label
  // positions are known without any angle arithmetic.
  const double r[] = {0, 0};
  PolarLineLayer* layer = chart->addLineLayer(DoubleArray(2, r), 0xFFFFFF, "a");
  layer->setDataSymbol(1, 11, 0x0000FF, 0x0000FF, 1);
  EXPECT_EQ(impl(layer).dataLabelStyle().fontColor(), kNone);
  layer->setDataLabelFormat("WWWW");
  layer->setDataLabelStyle("", 12, 0xFF0000, 0);
  chart->makeChart3();
  // The symbol at the centre, the label centred above its top edge.
  EXPECT_EQ(rgbAt(chart.get(), 100, 100), 0x0000FFu);
  bool redAbove = false;
  // Red text smoothed over white keeps its red channel at FF and only loses green and blue. The
  // mask therefore accepts faint edge pixels too, and the second test rules out the bare
  // background.
  for (int y = 80; y < 95; ++y)
    for (int x = 90; x < 110; ++x) redAbove |= (rgbAt(chart.get(), x, y) & 0xFF0000u) == 0xFF0000u &&
                                               rgbAt(chart.get(), x, y) != kWhite;
  EXPECT_TRUE(redAbove);
  for (int x = 80; x < 120; ++x) EXPECT_NE(rgbAt(chart.get(), x, 110), 0xFF0000u);
}

// Four points at 0, 90, 180 and 270 degrees, radius 10 (80 px).
struct Square {
  // The corners fall at (100, 20), (180, 100), (100, 180) and (20, 100). The constructor does no
  // layout, so a test can still change the layer before it reads its first pixel.
  Holder<PolarChartImpl> chart = makePolar();
  PolarLineLayer* layer = nullptr;
  explicit Square(std::vector<double> r) {
    layer = chart->addLineLayer(DoubleArray(static_cast<int32_t>(r.size()), r.data()), 0xFF0000,
                                "");
    const double a[] = {0, 90, 180, 270};
    layer->setAngles(DoubleArray(4, a));
    // Three pixels of width keep the sampled pixel inside the line even if an end is rounded by
    // one.
    layer->setLineWidth(3);
  }
  // The middle of the side between the points at angles a and a + 90.
  uint32_t side(int a) {
    // Indexed by a / 90: side 0 joins (100, 20) and (180, 100), so its middle is (140, 60).
    static const int mx[] = {140, 140, 60, 60};
    static const int my[] = {60, 140, 140, 60};
    return rgbAt(chart.get(), mx[a / 90], my[a / 90]);
  }
};

TEST(PolarLineLayer, ClosingAndGapSegments) {
  {
    Square s({10, 10, 10, 10});
    for (int a = 0; a < 360; a += 90) EXPECT_EQ(s.side(a), 0xFF0000u) << a;
  }
  {
    Square s({10, 10, 10, 10});
    s.layer->setCloseLoop(false);
    // Only the segment from the last point back to the first goes; the side from 180 to 270
    // degrees is an ordinary one and stays.
    EXPECT_EQ(s.side(270), kWhite);
    EXPECT_EQ(s.side(180), 0xFF0000u);
  }
  {
    // Point 2 missing: 1 -> 3 is a gap (invisible by default), 3 -> 0 closes.
    Square s({10, 10, MissingValue, 10});
    EXPECT_EQ(s.side(0), 0xFF0000u);
    EXPECT_EQ(s.side(270), 0xFF0000u);
    // The gap from (180, 100) to (20, 100) runs through the centre, so that pixel alone shows
    // whether it was drawn.
    EXPECT_EQ(rgbAt(s.chart.get(), 100, 100), kWhite);
  }
  {
    Square s({10, 10, MissingValue, 10});
    s.layer->setGapColor(0x00FF00, 3);
    EXPECT_EQ(rgbAt(s.chart.get(), 100, 100), 0x00FF00u);
  }
  {
    // The last point missing: the closing segment is a gap.
    Square s({10, 10, 10, MissingValue});
    s.layer->setGapColor(0x00FF00, 3);
    // The closing segment runs from point 2 at (100, 180) to point 0 at (100, 20), again across
    // the centre. It skips the missing point 3, so it takes the gap colour.
    EXPECT_EQ(rgbAt(s.chart.get(), 100, 100), 0x00FF00u);
    EXPECT_EQ(s.side(0), 0xFF0000u);
  }
}

TEST(PolarSpline, SegmentPointsFollowTheLength) {
  // A box this large cuts nothing off, so the counts depend on the segment length alone.
  const SplineClip clip{-1e9, -1e9, 1e9, 1e9};
  std::vector<SplinePoint> list;
  // 1 pixel apart: only the start point.
  appendSplineSegment(list, 0, false, {0, 0, false}, {10, 10, false}, {11, 10, false},
                      {12, 10, false}, clip);
  EXPECT_EQ(list.size(), 1u);
  // 100 pixels: the start and 49 interior points; tension 1 keeps them on
  // the straight line.
  list.clear();
  appendSplineSegment(list, 1, true, {0, 50, false}, {0, 0, false}, {100, 0, false},
                      {100, 50, false}, clip);
  // The curve runs between the middle two of the four points; the outer two only shape it. The end
  // point is left out because the next segment starts with it: 100 pixels at 2 pixels each make 50
  // points.
  ASSERT_EQ(list.size(), 50u);
  for (const SplinePoint& p : list) {
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_TRUE(p.gap);
  }
  // Point 25 of 50 is halfway along the parameter, where symmetry puts it at 50.
  EXPECT_NEAR(list[25].x, 50, 1e-9);
}

TEST(PolarSpline, AFarPointCostsPointsOnlyForTheVisibleLength) {
  // At one point per 2 pixels the whole segment would need about 5e8 points. Only x from 150 to
  // 216 is inside the box, which is some 33 points.
  const SplineClip clip{-16, -16, 216, 216};
  std::vector<SplinePoint> list;
  appendSplineSegment(list, 0, false, {100, 100, false}, {150, 100, false},
                      {1e9, 100, false}, {1e9, 200, false}, clip);
  EXPECT_LT(list.size(), 400u);
  EXPECT_GT(list.size(), 20u);  // the visible part is still sampled
  list.clear();
  appendSplineSegment(list, 1e300, false, {0, 0, false}, {50, 50, false}, {60, 60, false},
                      {70, 0, false}, clip);
  for (const SplinePoint& p : list) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(PolarSpline, LayersSampleTheirPointsAndSkipShortData) {
  auto chart = makePolar();
  const double r[] = {10, 10, 10, 10};
  PolarSplineLineLayer* line = chart->addSplineLineLayer(DoubleArray(4, r), 0xFF0000, "");
  PolarSplineAreaLayer* area = chart->addSplineAreaLayer(DoubleArray(4, r), 0x00FF00, "");
  const double two[] = {10, 10};
  PolarSplineLineLayer* shortLine = chart->addSplineLineLayer(DoubleArray(2, two), 0xFF0000, "");
  const double a4[] = {0, 90, 180, 270};
  line->setAngles(DoubleArray(4, a4));
  area->setAngles(DoubleArray(4, a4));
  // Unusable tensions must not disturb the sampling; the counts below are those of an ordinary
  // curve.
  line->setTension(kNaN);
  area->setTension(kInf);
  chart->makeChart3();
  // The reference form of dynamic_cast throws on a mismatch, unlike the pointer form in impl().
  auto& l = dynamic_cast<PolarSplineLineLayerImpl&>(*line);
  auto& a = dynamic_cast<PolarSplineAreaLayerImpl&>(*area);
  // One point per segment start and one per 2 px of the segment's larger
  // extent (about 80 px here); the closed line adds the first point again.
  size_t expected = 0;
  for (int k = 0; k < 4; ++k) {
    const double dx = l.pointX()[(k + 1) % 4] - l.pointX()[k];
    const double dy = l.pointY()[(k + 1) % 4] - l.pointY()[k];
    // The rim points are 80 pixels apart in x and y, so q is 40. Rounding just above 80 would make
    // it 41, hence the tolerance and a total built from the actual coordinates.
    const double q = std::ceil(std::max(std::fabs(dx), std::fabs(dy)) * 0.5);
    EXPECT_NEAR(q, 40, 1);
    expected += q >= 2 ? static_cast<size_t>(q) : 1;
  }
  EXPECT_EQ(l.splinePoints().size(), expected + 1);
  EXPECT_EQ(a.splinePointCount(), expected);
  // Two points are too few for a spline, so the layer holds no samples at all.
  EXPECT_TRUE(dynamic_cast<PolarSplineLineLayerImpl&>(*shortLine).splinePoints().empty());
  // A Catmull-Rom loop through four rim points bulges out to about the rim
  // at 45 degrees.
  bool nearRim = false;
  for (const SplinePoint& p : l.splinePoints())
    nearRim |= std::hypot(p.x - 100, p.y - 100) > 75 && p.x > 100 && p.y < 100;
  EXPECT_TRUE(nearRim);
}

TEST(PolarSpline, FarPointsOfAFixedScaleDrawQuickly) {
  auto chart = makePolar();
  // Radius 1e7 is 8e7 pixels out. Without clipping to the visible part, its segments would need
  // tens of millions of samples, far above the bound checked below.
  const double r[] = {5, 1e7, 5, 8, -1e9};
  PolarSplineLineLayer* line = chart->addSplineLineLayer(DoubleArray(5, r), 0xFF0000, "");
  line->setTension(-1e300);
  ASSERT_NE(chart->makeChart3(), nullptr);
  EXPECT_LT(dynamic_cast<PolarSplineLineLayerImpl&>(*line).splinePoints().size(), 20000u);
}

}  // namespace
}  // namespace zd
