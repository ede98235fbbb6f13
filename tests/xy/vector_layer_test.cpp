// Vector layer: where each arrow stands (length units, end points, negative
// lengths, alignments, margins), the arrows' hot spots, fields, labels and
// legend key, and bad vectors.
#include "xy/vector_layer_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "support/png_reader.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// A 300 x 300 chart whose plot is (0, 0) to (200, 200) with x and y from 0
// to 10: one unit is 20 pixels.
struct Field {
  ChartPtr c;
  VectorLayerImpl* layer = nullptr;
};

Field makeField(const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>& len, const std::vector<double>& dir, int32_t scale) {
  Field f;
  f.c = ChartPtr(static_cast<XYChartImpl*>(createXYChart(300, 300, 0xFFFFFF, -1, 0)));
  f.c->setPlotArea(0, 0, 200, 200, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  f.c->xAxis()->setLinearScale(0, 10, 1, 0);
  f.c->yAxis()->setLinearScale(0, 10, 1, 0);
  f.layer = dynamic_cast<VectorLayerImpl*>(
      f.c->addVectorLayer(arr(x), arr(y), arr(len), arr(dir), scale, 0xCC0000, "wind"));
  f.c->xAxis()->setIndent(0);
  f.c->layoutAxes();
  return f;
}

TEST(VectorLayerTest, LengthUnitsAndNegativeLengths) {
  struct Case {
    int32_t scale;
    double length, direction;
    double expectLength, expectDirection;
  } cases[] = {
      {0, 40, 90, 40, 90},    // pixels
      {1, 2, 90, 40, 90},     // two x units
      {2, 3, 0, 60, 0},       // three y units
      {0, -40, 90, 40, 270},  // negative: the other way
      {1, -1, 0, 20, 180},
  };
  for (const Case& k : cases) {
    Field f = makeField({5}, {5}, {k.length}, {k.direction}, k.scale);
    const ArrowPlacement p = f.layer->placeArrow(0, 0);
    EXPECT_NEAR(p.length, k.expectLength, 1e-9) << k.scale << " " << k.length;
    EXPECT_NEAR(p.direction, k.expectDirection, 1e-9) << k.scale << " " << k.length;
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
  }
}

TEST(VectorLayerTest, EndPointsRunToTheNextPoint) {
  Field f = makeField({1, 2, 2}, {1, 1, 3}, {}, {}, 3);
  const ArrowPlacement a = f.layer->placeArrow(0, 0);  // (1, 1) to (2, 1): right
  EXPECT_NEAR(a.length, 20, 1e-9);
  EXPECT_NEAR(a.direction, 90, 1e-9);
  const ArrowPlacement b = f.layer->placeArrow(0, 1);  // (2, 1) to (2, 3): up
  EXPECT_NEAR(b.length, 40, 1e-9);
  EXPECT_NEAR(b.direction, 0, 1e-9);
  EXPECT_EQ(f.layer->placeArrow(0, 2).length, MissingValue);  // the last has none
  EXPECT_EQ(f.layer->formatText("{len},{dir}", 0, 0, 0, 0), "2,1");
  // Missing end points with explicit arrays: no arrow.
  Field g = makeField({1, 2}, {1, 1}, {2}, {}, 3);
  EXPECT_NEAR(g.layer->placeArrow(0, 0).direction, 90, 1e-9);
  EXPECT_EQ(g.layer->placeArrow(0, 1).length, MissingValue);
}

TEST(VectorLayerTest, AlignmentsAndMargins) {
  struct Case {
    int32_t alignment;
    double start, end;
    int32_t x, y;
    double length;
  } cases[] = {
      {2, 0, 0, 100, 100, 40},            // starts at the point
      {8, 0, 0, 100, 140, 40},            // ends at it: starts 40 below
      {5, 0, 0, 100, 120, 40},            // centred
      {2, 5, MissingValue, 100, 95, 30},  // the start margin at both ends
      {2, 20, 20, 100, 80, MissingValue},  // nothing left
  };
  for (const Case& k : cases) {
    Field f = makeField({5}, {5}, {40}, {0}, 0);
    f.layer->setArrowAlignment(k.alignment);
    f.layer->setVectorMargin(k.start, k.end);
    const ArrowPlacement p = f.layer->placeArrow(0, 0);
    EXPECT_EQ(p.x, k.x) << k.alignment << " " << k.start;
    EXPECT_EQ(p.y, k.y) << k.alignment << " " << k.start;
    EXPECT_EQ(p.length, k.length) << k.alignment << " " << k.start;
    if (k.length == MissingValue) {
      EXPECT_EQ(f.layer->getPointHotSpot(0, 0).size(), 0);
    }
  }
}

TEST(VectorLayerTest, BadVectorsDrawNoArrow) {
  Field f = makeField({1, 2, 3, 4}, {1, 2, 3, 4}, {NAN, 10, 1e300, 10}, {0, INFINITY, 45, 0}, 0);
  EXPECT_EQ(f.layer->placeArrow(0, 0).length, MissingValue);
  EXPECT_EQ(f.layer->placeArrow(0, 1).length, MissingValue);
  EXPECT_EQ(f.layer->placeArrow(0, 3).length, 10);
  // A huge length is drawn and mapped, every pixel inside the limit.
  const IntArray h = f.layer->getPointHotSpot(0, 2);
  ASSERT_EQ(h.size(), 8);
  for (int32_t v : h) EXPECT_LE(std::abs(v), kCoordinateLimit);
  f.layer->setArrowHead(0x7FFFFFFF, 0x7FFFFFFF);
  const ByteBlock png = f.c->makeChart2(0);
  EXPECT_GT(png.len, 0);
}

TEST(VectorLayerTest, HotSpotsLabelsAndTheImageMap) {
  Field f = makeField({5, 2}, {5, 2}, {100, 40}, {0, 200}, 0);
  f.layer->setDataLabelStyle("", 8, 0x000000, 0);
  f.c->makeChart2(0);
  const IntArray h = f.layer->getPointHotSpot(0, 0);
  ASSERT_EQ(h.size(), 8);
  EXPECT_EQ(std::vector<int32_t>(h.begin(), h.end()),
            (std::vector<int32_t>{96, 100, 96, 0, 104, 0, 104, 100}));
  const std::string map = f.layer->getHTMLImageMap("v", "", "", 0, 0);
  EXPECT_NE(map.find("dir=200"), std::string::npos) << map;
  EXPECT_NE(map.find("len=100"), std::string::npos);
  // The default label "({len},{dir|0})".
  EXPECT_EQ(f.layer->formatText(f.layer->getDefaultDataLabel(), 0, 1, 0, 2), "(40,200)");
  const std::string kvg = test::script(f.c.get());
  EXPECT_NE(kvg.find("(100,0)"), std::string::npos);
}

TEST(VectorLayerTest, LegendKeyIsTheArrowPointingRight) {
  Field f = makeField({5}, {5}, {40}, {0}, 0);
  const std::unique_ptr<VectorShape> key = f.layer->arrow().createIcon(1, 1, 1, 1, 1);
  EXPECT_EQ(key->getWidth(), 21);
  EXPECT_EQ(key->getHeight(), 9);
  f.c->addLegend(210, 10, true, "", 8);
  const ByteBlock png = f.c->makeChart2(0);
  const test::PngImage img = test::readPng(png.data, static_cast<size_t>(png.len));
  // Something of the arrow's colour beside the legend's text.
  int red = 0;
  for (uint32_t y = 0; y < 40; ++y)
    for (uint32_t x = 210; x < 300; ++x)
      if ((img.pixels[y * img.width + x] & 0xFFFFFF) == 0xCC0000) ++red;
  EXPECT_GT(red, 10);
}

}  // namespace
}  // namespace zd
