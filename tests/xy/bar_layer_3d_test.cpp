// Bars with 3D depth: face brightness of boxes, the point counts of
// cylinder bodies and caps, the hot spots of 3D segments, and legend icons,
// read from the recording and the rendered image.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "draw/draw_area.h"
#include "support/png_reader.h"
#include "xy/bar_layer_impl.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kBlue = 0x3366CC;

// A 400 x 300 chart whose plot spans (0, 100) to (400, 300): x = -0.5 to 3.5
// over the 400 pixels, y = 0 to 10 up the 200 (20 a unit); one data set of
// bars with the depth.
struct Plot {
  ChartPtr c;
  BarLayerImpl* layer = nullptr;
};

Plot makePlot(const std::vector<double>& v, int32_t depth) {
  Plot p;
  p.c = ChartPtr(static_cast<XYChartImpl*>(createXYChart(400, 300, 0xFFFFFF, -1, 0)));
  p.c->setPlotArea(0, 100, 400, 200, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  p.c->xAxis()->setLinearScale(-0.5, 3.5, 1, 0);
  p.c->yAxis()->setLinearScale(0, 10, 1, 0);
  p.layer = dynamic_cast<BarLayerImpl*>(p.c->addBarLayer(arr(v), kBlue, "a", depth));
  p.c->xAxis()->setIndent(0);
  return p;
}

test::PngImage render(XYChartImpl* c) {
  const ByteBlock b = c->makeChart2(0);
  return test::readPng(b.data, b.data ? static_cast<size_t>(b.len) : 0);
}

uint32_t at(const test::PngImage& img, int32_t x, int32_t y) {
  return img.pixels[static_cast<size_t>(y) * img.width + static_cast<size_t>(x)] & 0xFFFFFFu;
}

// The point counts of the filled shapes of the recording (a polygon is a
// shape record of one line edge per point), in order.
std::vector<size_t> polygonSizes(XYChartImpl* c) {
  std::vector<size_t> sizes;
  for (const std::string& rec : test::records(test::script(c), "Shape(")) {
    size_t n = 0;
    for (size_t at = rec.find(", Line, "); at != std::string::npos; at = rec.find(", Line, ", at + 1))
      ++n;
    sizes.push_back(n);
  }
  return sizes;
}

// Whether the sizes hold body, then later cap.
bool bodyThenCap(const std::vector<size_t>& sizes, size_t body, size_t cap) {
  for (size_t k = 0; k < sizes.size(); ++k) {
    if (sizes[k] != body) continue;
    for (size_t j = k + 1; j < sizes.size(); ++j)
      if (sizes[j] == cap) return true;
  }
  return false;
}

// The colour a surface makes of the blue at a brightness.
uint32_t shaded(double factor) {
  DrawArea* d = createDrawArea();
  const auto c = static_cast<uint32_t>(d->adjustBrightness(kBlue, factor)) & 0xFFFFFFu;
  d->release();
  return c;
}

TEST(BarLayer3D, BoxFacesTakeTheirBrightness) {
  Plot p = makePlot({5, 5, 5, 5}, 10);
  const test::PngImage img = render(p.c.get());
  // Bar 0: across 13 .. 87, value 5 at y 200, the back shifted by (10, -10).
  EXPECT_EQ(at(img, 50, 250), static_cast<uint32_t>(kBlue));  // front face
  EXPECT_EQ(at(img, 92, 250), shaded(0.5));                   // right side
  EXPECT_EQ(at(img, 55, 195), shaded(0.85));                  // top cap
  EXPECT_EQ(at(img, 8, 250), 0xFFFFFFu);                      // no left face
}

TEST(BarLayer3D, CylinderBodyAndCapPointCounts) {
  // A 21-pixel bar (a = 10) with depth 10 (b = 5): 10 arc steps, 22 body
  // points, and a cap of radii (10, 5): 20 points. Radii (60, 6): 15 steps,
  // a body of 32 and a cap of 30 points; radii (3, 2): 4 steps, 10 and 8.
  struct Case {
    int32_t width;
    int32_t depth;
    size_t body;
    size_t cap;
  };
  for (const Case k : {Case{21, 10, 22, 20}, Case{121, 12, 32, 30}, Case{7, 4, 10, 8}}) {
    Plot p = makePlot({5, 5, 5, 5}, k.depth);
    p.layer->setBarShape(7, -1, -1);
    p.layer->setBarWidth(k.width, 0);
    render(p.c.get());
    EXPECT_TRUE(bodyThenCap(polygonSizes(p.c.get()), k.body, k.cap)) << k.width;
  }
}

TEST(BarLayer3D, HotSpotsFollowTheSilhouette) {
  Plot p = makePlot({5, 5, 5, 5}, 10);
  render(p.c.get());
  // The default box: front side (3 points) at the near end, then the rest of
  // the cap at the far end: 6 points.
  const IntArray box = p.layer->getPointHotSpot(0, 0);
  ASSERT_EQ(box.len, 12);
  int32_t maxX = box[0];
  int32_t minY = box[1];
  for (int32_t k = 0; k < box.len; k += 2) {
    maxX = std::max(maxX, box[k]);
    minY = std::min(minY, box[k + 1]);
  }
  EXPECT_EQ(maxX, 97);
  EXPECT_EQ(minY, 190);

  Plot q = makePlot({5, 5, 5, 5}, 10);
  q.layer->setBarShape(7, -1, -1);
  render(q.c.get());
  // Two half ellipses of k + 1 points each.
  const IntArray cyl = q.layer->getPointHotSpot(0, 0);
  EXPECT_EQ(cyl.len % 4, 0);
  EXPECT_GE(cyl.len, 8);
}

TEST(BarLayer3D, LegendIconsOfCylindersAndPrisms) {
  Plot p = makePlot({5, 5, 5, 5}, 10);
  p.c->addLegend(0, 0, false, "", 10);
  p.layer->setBarShape(7, -1, -1);
  auto icon = p.layer->makeIconShape(0);
  ASSERT_TRUE(icon);
  EXPECT_NE(dynamic_cast<BarIcon2DCircle*>(icon.get()), nullptr);
  p.layer->setBarShape(2, -1, -1);  // a diamond: a prism
  icon = p.layer->makeIconShape(0);
  ASSERT_TRUE(icon);
  EXPECT_NE(dynamic_cast<PolygonShape*>(icon.get()), nullptr);
  EXPECT_EQ(icon->getWidth(), icon->getHeight());
  p.layer->setIconSize(0, 5);
  EXPECT_FALSE(p.layer->makeIconShape(0));
}

}  // namespace
}  // namespace zd
