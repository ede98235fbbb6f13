// The polar vector layer: where each arrow starts, where it points and how
// long it is, on the rendered chart and through the layer's placement; its
// fields, labels, legend key and image-map areas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "charts/angular_axis_impl.h"
#include "charts/chart_holder.h"
#include "charts/polar_chart_impl.h"
#include "charts/polar_vector_layer_impl.h"

namespace zd {
namespace {

using test::Holder;
using test::rgbAt;

// Builds small polar charts on which only the layers leave a mark, then compares the numbers a
// vector layer computes with the pixels it paints. The usual path is makePolar for a fixed
// geometry, a call that adds a vector layer, makeChart3 to lay out and render, and only then
// computeVector, the image-map calls or single pixels read with rgbAt. No chart is shared between
// tests or table rows, so a setting made for one case can't leak into the next. Positions are
// screen pixels with y growing downwards, and directions are degrees clockwise from 12 o'clock.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// A 200 x 200 chart centred at (100, 100), radius 80, radial scale 0 .. 10,
// nothing drawn but the layers.
Holder<PolarChartImpl> makePolar() {
  auto chart = Holder<PolarChartImpl>(
      static_cast<PolarChartImpl*>(createPolarChart(200, 200, 0xFFFFFF, -1, 0)));
  chart->setPlotArea(100, 100, 80, -1, -1, 1);
  // Grid, labels and axes all get kNone so that a pixel next to an arrow is plain background; a
  // visible grid line through the centre would break the checks against kWhite.
  chart->setGridColor(kNone, 1, kNone, 1);
  chart->angular().setLabelStyle("", 8, kNone, 0);
  chart->radialAxis()->setColors(kNone, kNone, kNone, kNone);
  // A fixed scale of 0 .. 10 over a radius of 80 makes one radial unit 8 pixels, the figure the
  // position and length checks are worked out from.
  chart->radialAxis()->setLinearScale(0, 10, 5, 0);
  return chart;
}

// The layer must be non-null and really a PolarVectorLayerImpl: the cast gives null for any other
// type, and the result is dereferenced unchecked.
PolarVectorLayerImpl& impl(PolarVectorLayer* layer) {
  return *dynamic_cast<PolarVectorLayerImpl*>(layer);
}

// One vector at the centre (radius 0, angle 0), red.
PolarVectorLayer* addOne(PolarChartImpl* chart, double length, double direction,
                         int32_t scale = 0) {
  // Radius 0 puts the point on the centre whatever the scales are, so the arrow depends only on
  // length, direction and alignment. These arrays end with the call although the vectors are read
  // later, so the tests rely on the layer not pointing into them.
  const double r[] = {0};
  const double a[] = {0};
  return chart->addVectorLayer(DoubleArray(1, r), DoubleArray(1, a), DoubleArray(1, &length),
                               DoubleArray(1, &direction), scale, 0xFF0000, "v");
}

// The match is exact, so a blended edge pixel doesn't count as red; probe points have to lie well
// inside the stem or head.
bool isRed(uint32_t rgb) { return rgb == kRed; }

TEST(PolarVectorLayer, PixelLengthsPointAlongTheDirectionAndNegativeOnesTurnRound) {
  struct Case {
    double length;
    double direction;
    double bearing;  // where the arrow points on screen
  };
  // A negative length flips the direction by half a turn and is then reported as positive: -20 at
  // 90 becomes 20 at 270.
  const Case cases[] = {{20, 90, 90}, {-20, 90, 270}, {20, 180, 180}};
  for (const Case& c : cases) {
    auto chart = makePolar();
    PolarVectorLayer* layer = addOne(chart.get(), c.length, c.direction);
    ASSERT_NE(chart->makeChart3(), nullptr);
    const auto p = impl(layer).computeVector(0);
    ASSERT_TRUE(p.drawn);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
    EXPECT_DOUBLE_EQ(p.direction, c.bearing);
    EXPECT_DOUBLE_EQ(p.length, 20);
    // The stem and head are on the pointing side, nothing behind the start.
    const double s = std::sin(c.bearing * M_PI / 180);
    const double co = std::cos(c.bearing * M_PI / 180);
    // Gives the pixel d along the arrow from the centre, with negative d lying behind it. The
    // cosine is subtracted because screen y grows downwards: bearing 180 and d = 5 give (100,
    // 105).
    auto at = [&](double d) {
      return rgbAt(chart.get(), static_cast<int32_t>(std::lround(100 + s * d)),
                   static_cast<int32_t>(std::lround(100 - co * d)));
    };
    SCOPED_TRACE(c.length);
    EXPECT_TRUE(isRed(at(5)));
    EXPECT_TRUE(isRed(at(17)));
    // The probes at -6 and 25 stay a few pixels clear of the arrow's span of 0 .. 20, leaving room
    // for the width of the stem and for soft edges.
    EXPECT_EQ(at(-6), kWhite);
    EXPECT_EQ(at(25), kWhite);
  }
}

TEST(PolarVectorLayer, AlignmentAndMarginsMoveTheStartAndShortenTheArrow) {
  struct Case {
    int32_t alignment;
    double startMargin;
    double endMargin;
    double length;
    bool drawn;
    int32_t x;  // start, the arrow pointing to 3 o'clock from (100, 100)
    double drawnLength;
  };
  // With length 20, alignment 2 starts at the point (100), 8 ends there (start 80), 5 is centred
  // on it (start 90), and 7 acts like 2. Margins come off both ends: 5 and 5 move the start to 105
  // and leave 10. A length of 10 leaves nothing, so no arrow is drawn. A missing end margin takes
  // the start margin's value.
  const Case cases[] = {
      {2, 0, 0, 20, true, 100, 20},  {8, 0, 0, 20, true, 80, 20},
      {5, 0, 0, 20, true, 90, 20},   {2, 5, 5, 20, true, 105, 10},
      {2, 5, 5, 10, false, 0, 0},    {2, 5, MissingValue, 20, true, 105, 10},
      {7, 0, 0, 20, true, 100, 20},
  };
  for (const Case& c : cases) {
    auto chart = makePolar();
    PolarVectorLayer* layer = addOne(chart.get(), c.length, 90);
    layer->setArrowAlignment(c.alignment);
    layer->setVectorMargin(c.startMargin, c.endMargin);
    chart->makeChart3();
    const auto p = impl(layer).computeVector(0);
    SCOPED_TRACE(c.alignment * 100 + c.startMargin);
    ASSERT_EQ(p.drawn, c.drawn);
    EXPECT_EQ(layer->getImageCoor(0, 0, 0) != nullptr, c.drawn);
    if (!c.drawn) {
      // Without margins this arrow would cover x = 100 .. 110, so the scan of 90 .. 114 would
      // catch any leftover stem or head.
      for (int x = 90; x < 115; ++x) EXPECT_EQ(rgbAt(chart.get(), x, 100), kWhite);
      continue;
    }
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, 100);
    EXPECT_DOUBLE_EQ(p.length, c.drawnLength);
    // The three probes lie just before the start, just inside it and just past the tip. For the
    // centred row, which starts at 90, they are x = 87, 92 and 113.
    EXPECT_EQ(rgbAt(chart.get(), c.x - 3, 100), kWhite);
    EXPECT_TRUE(isRed(rgbAt(chart.get(), c.x + 2, 100)));
    EXPECT_EQ(rgbAt(chart.get(), c.x + static_cast<int32_t>(c.drawnLength) + 3, 100), kWhite);
  }
}

TEST(PolarVectorLayer, EndPointsRunToTheNextPointAndTheLastHasNone) {
  auto chart = makePolar();
  const double r[] = {5, 5, 5};
  const double a[] = {0, 90, 180};
  // Scale 3 with empty length and direction arrays makes each point's successor its end point, so
  // three points yield two arrows.
  PolarVectorLayer* layer = chart->addVectorLayer(DoubleArray(3, r), DoubleArray(3, a),
                                                  DoubleArray(), DoubleArray(), 3, 0xFF0000, "");
  chart->angular().setLinearScale(0, 360, 90, 0);
  chart->makeChart3();
  // (5, 0) is (100, 60), (5, 90) is (140, 100), (5, 180) is (100, 140).
  const auto p0 = impl(layer).computeVector(0);
  ASSERT_TRUE(p0.drawn);
  EXPECT_EQ(p0.x, 100);
  EXPECT_EQ(p0.y, 60);
  // From (100, 60) to (140, 100) is 40 right and 40 down: bearing 135 and length 40 times the root
  // of 2. The next arrow goes 40 left and 40 down, hence 225.
  EXPECT_DOUBLE_EQ(p0.direction, 135);
  EXPECT_NEAR(p0.length, 40 * std::sqrt(2.0), 1e-9);
  const auto p1 = impl(layer).computeVector(1);
  ASSERT_TRUE(p1.drawn);
  EXPECT_DOUBLE_EQ(p1.direction, 225);
  EXPECT_FALSE(impl(layer).computeVector(2).drawn);
  EXPECT_EQ(layer->getImageCoor(2, 0, 0), nullptr);
  // The middle of the first arrow is drawn.
  EXPECT_TRUE(isRed(rgbAt(chart.get(), 120, 80)));
  // The default label gives the start and the end point.
  FieldTemplate t(impl(layer).getDefaultDataLabel(), 0);
  EXPECT_EQ(impl(layer).expandFields(t, 0), "(0,5)->(5,90)");
  // Arrow ends do not widen the radial scale.
  EXPECT_DOUBLE_EQ(chart->radialAxis()->getMaxValue(), 10);
}

TEST(PolarVectorLayer, RadialUnitsMeasureAlongTheRadiusWhateverTheDirection) {
  // Were the length stretched by the angular scale, the 90 and 233 degree cases would differ from
  // the 0 degree one; all three must give the same 8 pixels.
  for (const double dir : {0.0, 90.0, 233.0}) {
    auto chart = makePolar();
    const double r[] = {4};
    const double a[] = {0};
    const double len[] = {1};
    PolarVectorLayer* layer =
        chart->addVectorLayer(DoubleArray(1, r), DoubleArray(1, a), DoubleArray(1, len),
                              DoubleArray(1, &dir), 1, 0xFF0000, "v");
    chart->makeChart3();
    const auto p = impl(layer).computeVector(0);
    ASSERT_TRUE(p.drawn);
    EXPECT_NEAR(p.length, 8, 1e-9);  // one unit of 0 .. 10 over 80 pixels
    EXPECT_DOUBLE_EQ(p.direction, dir);
  }
}

TEST(PolarVectorLayer, MissingAndNonFiniteValuesDrawNoArrow) {
  auto chart = makePolar();
  // Read the three arrays by column: each index except 4 has one unusable value, in the direction
  // for 0, 2 and 6, the length for 1 and 3, and the radius for 5. Index 4 is huge but finite, so
  // it still counts as drawn.
  const double r[] = {2, 2, 2, 2, 2, kNaN, 2};
  const double len[] = {20, kNaN, 20, kInf, 1e300, 20, 20};
  const double dir[] = {kNaN, 90, kInf, 90, 90, 90, MissingValue};
  PolarVectorLayer* layer = chart->addVectorLayer(DoubleArray(7, r), DoubleArray(),
                                                  DoubleArray(7, len), DoubleArray(7, dir), 0,
                                                  0xFF0000, "v");
  ASSERT_NE(chart->makeChart3(), nullptr);
  for (int32_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(impl(layer).computeVector(i).drawn, i == 4);
  }
  // NaN is held as a missing value.
  EXPECT_EQ(impl(layer).lengthOf(1), MissingValue);
  EXPECT_EQ(impl(layer).directionOf(0), MissingValue);
  // The huge arrow stays a bounded outline.
  int32_t coords[8];
  ASSERT_EQ(impl(layer).getAreaCoords(coords, 4), 8);
  // The bound is 2^30 - 1, so the sum or difference of any two coordinates still fits in an
  // int32_t.
  for (const int32_t v : coords) EXPECT_LE(std::abs(v), 1073741823);
  // Unequal arrays: the points beyond the vectors have none.
  layer->setVector(DoubleArray(2, len), DoubleArray(1, dir + 1), 0);
  EXPECT_FALSE(impl(layer).computeVector(1).drawn);
  EXPECT_FALSE(impl(layer).computeVector(5).drawn);
}

TEST(PolarVectorLayer, FieldsLabelsAreasAndLegendKey) {
  auto chart = makePolar();
  chart->addLegend(0, 0, true, "", 8);
  const double len = 20;
  const double dir = 90.4;
  PolarVectorLayer* layer = addOne(chart.get(), len, dir);
  layer->setDataLabelFormat("");
  chart->makeChart3();
  FieldTemplate label(impl(layer).getDefaultDataLabel(), 0);
  // The label rounds 90.4 to 90, while the image map checked below keeps the full 90.4.
  EXPECT_EQ(impl(layer).expandFields(label, 0), "(20,90)");
  EXPECT_EQ(impl(layer).borderColor(), 0xFF0000);  // the layer colour itself
  const char* area = layer->getImageCoor(0, 0, 0);
  ASSERT_NE(area, nullptr);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: 0 on a match, npos otherwise.
  EXPECT_EQ(std::string(area).rfind("shape=\"poly\"", 0), 0u) << area;
  const std::string map = layer->getHTMLImageMap("u", "", "", 0, 0);
  EXPECT_NE(map.find("dir=90.4&amp;len=20"), std::string::npos) << map;
}

}  // namespace
}  // namespace zd
