// The line layer's hot spots: bands along the line, symbol boxes, the 3D
// swept areas, their clipping, and the containment test of the image map.
#include "xy/line_hot_spots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "axis/axis.h"
#include "core/shape_codes.h"
#include "draw/draw_area.h"
#include "xy/line_layer_impl.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t L = 20, T = 30, W = 100, H = 100;

struct Pt {
  double x;
  double y;
};

std::vector<int32_t> copyOf(IntArray a) { return std::vector<int32_t>(a.begin(), a.end()); }

// Whether (x, y) lies in a hot spot: a rectangle of 4 values (edges
// included) or an even-odd polygon.
bool covers(const std::vector<int32_t>& s, double x, double y) {
  if (s.size() == 4) {
    return std::min(s[0], s[2]) <= x && x <= std::max(s[0], s[2]) && std::min(s[1], s[3]) <= y &&
           y <= std::max(s[1], s[3]);
  }
  bool in = false;
  const size_t n = s.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = s[2 * i], yi = s[2 * i + 1], xj = s[2 * j], yj = s[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

double segmentDistance(Pt q, Pt a, Pt b, double* t = nullptr) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double u = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
  if (t) *t = u;
  u = std::clamp(u, 0.0, 1.0);
  return std::hypot(q.x - a.x - u * dx, q.y - a.y - u * dy);
}

double shoelace(const std::vector<double>& xy) {
  double s = 0;
  const size_t n = xy.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    s += xy[2 * j] * xy[2 * i + 1] - xy[2 * i] * xy[2 * j + 1];
  return std::fabs(s) / 2;
}

// A 200 x 200 chart with a 100 x 100 plot at (20, 30) and one line layer.
struct LineChart {
  ChartPtr c{static_cast<XYChartImpl*>(createXYChart(200, 200, 0xFFFFFF, -1, 0))};
  LineLayerImpl* layer = nullptr;

  explicit LineChart(bool swap = false, int32_t depth = 0) {
    c->getChartDrawArea()->setSize(200, 200, 0xFFFFFF);
    c->setPlotArea(L, T, W, H, kNoColor, -1, kNoColor, kNoColor, -1);
    c->swapXY(swap);
    c->xAxis()->setLinearScale(0, 10, 1, 0);
    c->yAxis()->setLinearScale(0, 100, 10, 0);
    layer = dynamic_cast<LineLayerImpl*>(c->addLineLayer2(0, depth));
  }
  DataSet* add(const std::vector<double>& v, int32_t color = 0xFF0000) {
    return layer->addDataSet(arr(v), color, "");
  }
  void layout() { c->layout(); }
  // The layer-frame pixel of index j of data set d (no depth shift).
  [[nodiscard]] Pt pixel(int32_t d, int32_t j) const {
    return {static_cast<double>(layer->getXCoor(layer->getXPosition(j))),
            static_cast<double>(layer->getYCoor2(layer->getValue(d, j), nullptr))};
  }
  std::vector<int32_t> spot(int32_t d, int32_t j) { return copyOf(layer->getPointHotSpot(d, j)); }
};

// --- clipping ------------------------------------------------------------------------

TEST(LineHotSpotsTest, PipelineClipsPolygonsToTheRectangle) {
  struct Case {
    std::vector<double> polygon;
    double area;  // of the part inside (0, 0)-(100, 50)
  };
  const Case cases[] = {
      {{10, 10, 30, 10, 30, 20, 10, 20}, 200},     // inside
      {{-10, 10, 10, 10, 10, 20, -10, 20}, 100},   // across the left edge
      {{90, 40, 110, 40, 110, 60, 90, 60}, 100},   // across the bottom right corner
      {{-5, -5, 105, -5, 105, 55, -5, 55}, 5000},  // covering the rectangle
      {{50, -20, 80, 25, 20, 25}, 1350 * (1 - (20.0 / 45) * (20.0 / 45))},  // apex cut off
      {{120, 10, 140, 10, 130, 30}, 0},                                     // outside
      {{-30, -30, -10, -30, -20, -10}, 0},  // outside, beyond a corner
  };
  LineLayerImpl::ClipPipeline p(0, 0, 100, 50);
  // One pipeline for all cases: every flush must leave it clean.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.polygon[0]);
    p.buffer.values.clear();
    for (size_t i = 0; i + 1 < k.polygon.size(); i += 2)
      p.left.addPoint(k.polygon[i], k.polygon[i + 1]);
    p.left.flush();
    const std::vector<double>& out = p.buffer.values;
    if (k.area == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_GE(out.size(), 6u);
    EXPECT_NEAR(shoelace(out), k.area, 1e-6);
    for (size_t i = 0; i < out.size(); i += 2) {
      EXPECT_TRUE(out[i] >= 0 && out[i] <= 100 && out[i + 1] >= 0 && out[i + 1] <= 50)
          << out[i] << "," << out[i + 1];
    }
  }
}

// Through the chart: without plot clipping the whole chart is the clip
// rectangle; with setClipping(0) the plot area, and a band reaching past its
// left edge is cut exactly there.
TEST(LineHotSpotsTest, HotSpotsAreCutAtThePlotAreaEdge) {
  LineChart lc;
  lc.c->setClipping(0);
  const std::vector<double> x{0, 4, 8, 9};
  lc.layer->setXData(arr(x));
  lc.add({50, 50, 50, 5000})->setDataSymbol(kShapeSquare, 7, -1, -1, 1);
  lc.layout();
  const Pt p = lc.pixel(0, 0);
  ASSERT_EQ(p.x, L);
  const std::vector<int32_t> first = lc.spot(0, 0);
  ASSERT_GE(first.size(), 6u);
  int32_t minX = INT32_MAX;
  for (size_t i = 0; i < first.size(); i += 2) minX = std::min(minX, first[i]);
  EXPECT_EQ(minX, L);
  EXPECT_TRUE(covers(first, L + 1, p.y));
  EXPECT_TRUE(covers(first, L + 1, p.y + 4));
  // Far above the plot: nothing of its band is left, nor of its box.
  EXPECT_TRUE(lc.spot(0, 3).empty());
  lc.layer->setImageMapWidth(0);
  EXPECT_TRUE(lc.spot(0, 3).empty());
  // A box reaching past the left edge is limited to it.
  const auto y = static_cast<int32_t>(p.y);
  EXPECT_EQ(lc.spot(0, 0), (std::vector<int32_t>{L, y - 3, L + 4, y + 4}));
}

// --- rectangles ------------------------------------------------------------------------

TEST(LineHotSpotsTest, ImageMapWidthSetsTheHalfWidth) {
  struct Case {
    int32_t width;
    int32_t half;
  };
  for (const Case k : {Case{9, 5}, Case{10, 5}, Case{-3, 0}, Case{1, 1}, Case{0, 0}}) {
    LineChart lc;
    lc.layer->setImageMapWidth(k.width);
    EXPECT_EQ(lc.layer->imageMapHalfWidth, k.half) << k.width;
  }
  // Half width 0: the middle of a line gets its symbol's box, not a band.
  LineChart lc;
  lc.layer->setImageMapWidth(-3);
  lc.add({20, 40, 60})->setDataSymbol(kShapeSquare, 7, -1, -1, 1);
  lc.layout();
  const Pt p = lc.pixel(0, 1);
  const auto x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
  EXPECT_EQ(lc.spot(0, 1), (std::vector<int32_t>{x - 3, y - 3, x + 4, y + 4}));
}

// A point without neighbours (missing values on both sides, gaps not
// bridged) gets a box; bridged gaps give it neighbours and a band.
TEST(LineHotSpotsTest, IsolatedPointsGetBoxes) {
  struct Case {
    bool swap;
    int32_t symbolSize;    // 0: no symbol
    int32_t widthSetting;  // -1: default
    int32_t offsetX, offsetY;
    int32_t halfW, halfH;  // expected: x - halfW .. x + (size - halfW)
    int32_t sizeW, sizeH;
  };
  const Case cases[] = {
      {false, 0, -1, 0, 0, 5, 5, 10, 10},  // default half width, no symbol
      {false, 7, -1, 0, 0, 3, 3, 7, 7},    // the symbol's box
      {false, 7, 0, 2, -3, 3, 3, 7, 7},    // half width 0: offset by the symbol offset
      {true, 0, -1, 0, 0, 5, 5, 10, 10},  {true, 7, 0, 2, -3, 3, 3, 7, 7},
  };
  const double noValue = MissingValue;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.swap << " " << k.symbolSize << " " << k.widthSetting);
    LineChart lc(k.swap);
    if (k.widthSetting >= 0) lc.layer->setImageMapWidth(k.widthSetting);
    DataSet* ds = lc.add({30, noValue, 50, noValue, 70});
    if (k.symbolSize) ds->setDataSymbol(kShapeSquare, k.symbolSize, -1, -1, 1);
    ds->setSymbolOffset(k.offsetX, k.offsetY);
    lc.layout();
    const Pt p = lc.pixel(0, 2);
    // On the screen the x axis runs down when the axes are swapped.
    const int32_t sx = static_cast<int32_t>(k.swap ? p.y : p.x) + k.offsetX;
    const int32_t sy = static_cast<int32_t>(k.swap ? p.x : p.y) + k.offsetY;
    EXPECT_EQ(lc.spot(0, 2),
              (std::vector<int32_t>{sx - k.halfW, sy - k.halfH, sx - k.halfW + k.sizeW,
                                    sy - k.halfH + k.sizeH}));
  }
  LineChart lc;
  lc.layer->setGapColor(0x00FF00, -1);
  lc.add({30, noValue, 50, noValue, 70});
  lc.layout();
  const std::vector<int32_t> bridged = lc.spot(0, 2);
  EXPECT_GT(bridged.size(), 4u);
  // Reaches halfway toward the next present point.
  const Pt p = lc.pixel(0, 2), q = lc.pixel(0, 4);
  EXPECT_TRUE(covers(bridged, (p.x + q.x) / 2 - 3, (p.y + q.y) / 2));
  EXPECT_FALSE(covers(bridged, (p.x + q.x) / 2 + 3, (p.y + q.y) / 2));
  // A missing value has no hot spot at all.
  EXPECT_TRUE(lc.spot(0, 1).empty());
  EXPECT_TRUE(lc.spot(0, 7).empty());
}

// --- flat bands ------------------------------------------------------------------------

// A midpoint within the half width of the point: the band runs to the other
// midpoint only, starting w behind the point; folding back: the band of the
// longer half.
TEST(LineHotSpotsTest, ShortOrFoldingHalvesGiveOneBand) {
  struct Case {
    std::vector<double> x;
    int32_t index;
    int32_t towardIndex;  // the band runs toward the midpoint with this neighbour
  };
  const Case cases[] = {
      {{0, 0.6, 5, 10}, 1, 2},  // previous midpoint 3 pixels away
      {{0, 4.4, 5, 10}, 1, 0},  // next midpoint 3 pixels away
      {{0, 5, 2}, 1, 0},        // folds back; the half toward 0 is longer
      {{3, 5, 0}, 1, 2},        // folds back; the half toward 2 is longer
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x[1]);
    LineChart lc;
    lc.layer->setXData(arr(k.x));
    lc.add(std::vector<double>(k.x.size(), 50));
    lc.layout();
    const Pt p = lc.pixel(0, k.index), q = lc.pixel(0, k.towardIndex);
    const double end = std::trunc((p.x + q.x) / 2);
    const double dir = q.x > p.x ? 1 : -1;
    const std::vector<int32_t> s = lc.spot(0, k.index);
    ASSERT_EQ(s.size(), 8u);
    EXPECT_TRUE(covers(s, p.x - 4 * dir, p.y));
    EXPECT_FALSE(covers(s, p.x - 6 * dir, p.y));
    EXPECT_TRUE(covers(s, end - dir, p.y));
    EXPECT_FALSE(covers(s, end + dir, p.y));
    EXPECT_TRUE(covers(s, (p.x + end) / 2, p.y + 4));
    EXPECT_FALSE(covers(s, (p.x + end) / 2, p.y - 6));
  }
}

// The band around a bent line: everything within the half width of the line
// is covered, nothing clearly beyond it, the outer corner mitred for gentle
// bends and bevelled (at the half width) for sharp ones.
TEST(LineHotSpotsTest, BentLinesGetMitredOrBevelledBands) {
  struct Case {
    Pt a, p, c;
    bool bevel;
  };
  const Case cases[] = {
      {{100, 100}, {150, 100}, {190, 130}, false},  // gentle right turn (on the screen)
      {{100, 100}, {150, 100}, {190, 70}, false},   // gentle left turn
      {{100, 100}, {150, 100}, {130, 140}, true},   // sharp
      {{100, 100}, {150, 100}, {130, 60}, true},    // sharp, turning the other way
      {{150, 150}, {100, 100}, {150, 85}, true},    // sharp, the other way
      {{60, 60}, {100, 100}, {140, 140}, false},    // straight
      {{60, 140}, {100, 100}, {100, 40}, false},
  };
  LineChart lc;
  lc.layout();
  const double w = lc.layer->imageMapHalfWidth;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.c.x << "," << k.c.y);
    const auto xi = [](double v) { return static_cast<int32_t>(v); };
    const int32_t n = lc.layer->buildHotSpotPolygon(xi(k.a.x), xi(k.a.y), xi(k.p.x), xi(k.p.y),
                                                    xi(k.c.x), xi(k.c.y));
    ASSERT_GT(n, 4);
    const std::vector<int32_t> s(lc.layer->hotSpotCoords.begin(),
                                 lc.layer->hotSpotCoords.begin() + n);
    // The half angle of the bend and the mitre length.
    const double ux = k.p.x - k.a.x, uy = k.p.y - k.a.y, vx = k.c.x - k.p.x, vy = k.c.y - k.p.y;
    const double cosTurn = (ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy);
    const double mitre = w / std::cos(std::acos(std::clamp(cosTurn, -1.0, 1.0)) / 2);
    for (double y = 0; y < 200; y += 1) {
      for (double x = 0; x < 200; x += 1) {
        const Pt q{x, y};
        double t1 = 0, t2 = 0;
        const double d1 = segmentDistance(q, k.a, k.p, &t1), d2 = segmentDistance(q, k.p, k.c, &t2);
        const double len1 = std::hypot(ux, uy), len2 = std::hypot(vx, vy);
        const bool nearLine = (d1 <= w - 1.5 && t1 * len1 >= 1.5 && t1 <= 1) ||
                              (d2 <= w - 1.5 && t2 >= 0 && (1 - t2) * len2 >= 1.5);
        const bool farFromLine =
            std::min(d1, d2) >= w + 1.5 && std::hypot(x - k.p.x, y - k.p.y) >= mitre + 1.5;
        if (nearLine || farFromLine) {
          ASSERT_EQ(covers(s, x, y), nearLine) << x << "," << y;
        }
      }
    }
    // Along the outer bisector: a mitre reaches its full length, a bevel
    // stops at the half width.
    const double bx = ux / std::hypot(ux, uy) - vx / std::hypot(vx, vy);
    const double by = uy / std::hypot(ux, uy) - vy / std::hypot(vx, vy);
    const double bl = std::hypot(bx, by);
    if (bl < 1e-9) continue;
    const auto outer = [&](double r) {
      return covers(s, k.p.x + bx / bl * r, k.p.y + by / bl * r);
    };
    if (k.bevel) {
      ASSERT_GT(mitre, w + 4);
      EXPECT_TRUE(outer(w - 1));
      EXPECT_FALSE(outer(w + 2));
    } else {
      EXPECT_TRUE(outer(mitre - 1));
      EXPECT_FALSE(outer(mitre + 1.5));
    }
  }
}

// With the axes swapped the same layer-frame outline comes out transposed.
TEST(LineHotSpotsTest, SwappedAxesTransposeTheOutline) {
  struct Case {
    int32_t ax, ay, px, py, cx, cy;
  };
  const Case cases[] = {{60, 80, 100, 90, 150, 40},
                        {100, 100, 100, 100, 140, 100},
                        {50, 50, 100, 100, 150, 50},
                        {100, 100, 103, 100, 150, 100},
                        {100, 100, 100, 100, 103, 100}};
  LineChart lc;
  lc.layout();
  for (const Case& k : cases) {
    lc.layer->swapXY = false;
    const int32_t n = lc.layer->buildHotSpotPolygon(k.ax, k.ay, k.px, k.py, k.cx, k.cy);
    ASSERT_GE(n, 4);
    std::vector<int32_t> plain(lc.layer->hotSpotCoords.begin(),
                               lc.layer->hotSpotCoords.begin() + n);
    lc.layer->swapXY = true;
    ASSERT_EQ(lc.layer->buildHotSpotPolygon(k.ax, k.ay, k.px, k.py, k.cx, k.cy), n);
    for (int32_t i = 0; i + 1 < n; i += 2) {
      EXPECT_EQ(lc.layer->hotSpotCoords[static_cast<size_t>(i)], plain[static_cast<size_t>(i) + 1]);
      EXPECT_EQ(lc.layer->hotSpotCoords[static_cast<size_t>(i) + 1], plain[static_cast<size_t>(i)]);
    }
  }
}

// --- 3D ----------------------------------------------------------------------------------

bool inParallelogram(Pt q, Pt x, Pt y, Pt f) {
  // q = x + s (y - x) + t f with s, t in [0, 1].
  const double ex = y.x - x.x, ey = y.y - x.y;
  const double det = ex * f.y - ey * f.x;
  if (det == 0) return false;
  const double rx = q.x - x.x, ry = q.y - x.y;
  const double s = (rx * f.y - ry * f.x) / det;
  const double t = (ex * ry - ey * rx) / det;
  return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

double parallelogramEdgeDistance(Pt q, Pt x, Pt y, Pt f) {
  const Pt fy{y.x + f.x, y.y + f.y}, fx{x.x + f.x, x.y + f.y};
  return std::min({segmentDistance(q, x, y), segmentDistance(q, y, fy), segmentDistance(q, fy, fx),
                   segmentDistance(q, fx, x)});
}

// Points clearly inside or outside the area swept by A - P - C moved by f
// (on the screen) lie inside or outside the outline.
void expectSweptArea(const std::vector<int32_t>& s, Pt a, Pt p, Pt c, Pt f, double step = 0.5) {
  const double x0 = std::min({a.x, p.x, c.x}) + std::min(0.0, f.x) - 3;
  const double x1 = std::max({a.x, p.x, c.x}) + std::max(0.0, f.x) + 3;
  const double y0 = std::min({a.y, p.y, c.y}) + std::min(0.0, f.y) - 3;
  const double y1 = std::max({a.y, p.y, c.y}) + std::max(0.0, f.y) + 3;
  int32_t checked = 0;
  for (double y = y0; y <= y1; y += step) {
    for (double x = x0; x <= x1; x += step) {
      const Pt q{x, y};
      if (std::min(parallelogramEdgeDistance(q, a, p, f), parallelogramEdgeDistance(q, p, c, f)) <
          1)
        continue;
      const bool in = inParallelogram(q, a, p, f) || inParallelogram(q, p, c, f);
      ASSERT_EQ(covers(s, x, y), in) << x << "," << y;
      checked += in;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(LineHotSpotsTest, DepthSweepsTheBandAlongTheDepth) {
  struct Case {
    int32_t ax, ay, px, py, cx, cy;
    int32_t depthX, depthY;
    bool swap;
  };
  const Case cases[] = {
      {40, 100, 80, 60, 120, 100, 10, 10, false},  // peak: A and C on either side of the sweep
      {40, 100, 80, 60, 120, 40, 10, 10, false},   // rising then steeper
      {40, 40, 80, 60, 120, 40, 12, 6, false},     // valley
      {40, 100, 80, 90, 20, 120, 10, 10, false},   // bends back: union of two strips
      {40, 100, 80, 90, 50, 97, 20, 20, false},    // bends back, strips part before the end
      {40, 100, 80, 90, 110, 60, 16, 30, false},
      {40, 100, 80, 90, 120, 80, 10, 10, false},  // straight on
      {40, 100, 80, 90, 60, 95, 10, 10, false},   // straight, folding back
      {80, 90, 80, 90, 120, 60, 10, 10, false},   // first point: no previous half
      {40, 100, 80, 60, 120, 100, 12, 6, true},
      {40, 100, 80, 90, 20, 120, 10, 10, true},
  };
  LineChart lc;
  lc.add({1});
  lc.layout();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.cx << "," << k.cy << " swap " << k.swap);
    lc.layer->depthX = k.depthX;
    lc.layer->depthY = k.depthY;
    lc.layer->swapXY = k.swap;
    const int32_t n = lc.layer->buildHotSpotPolygon(k.ax, k.ay, k.px, k.py, k.cx, k.cy);
    ASSERT_GE(n, 6);
    const std::vector<int32_t> s(lc.layer->hotSpotCoords.begin(),
                                 lc.layer->hotSpotCoords.begin() + n);
    // The far copy in the layer frame, then everything on the screen.
    const Pt f = k.swap ? Pt{-static_cast<double>(k.depthY), static_cast<double>(k.depthX)}
                        : Pt{static_cast<double>(k.depthX), -static_cast<double>(k.depthY)};
    const auto screen = [&](Pt v) { return k.swap ? Pt{v.y, v.x} : v; };
    const Pt a{static_cast<double>(k.ax), static_cast<double>(k.ay)};
    const Pt p{static_cast<double>(k.px), static_cast<double>(k.py)};
    const Pt c{static_cast<double>(k.cx), static_cast<double>(k.cy)};
    expectSweptArea(s, screen(a), screen(p), screen(c), screen(f));
  }
}

// The union outline against the two strips it joins, for many corners.
TEST(LineHotSpotsTest, SweptCornerOutlineIsTheUnionOfBothStrips) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-40, 40), depth(1, 25);
  int32_t tried = 0;
  while (tried < 60) {
    const Pt p{0, 0};
    const Pt a{static_cast<double>(coord(rng)), static_cast<double>(coord(rng))};
    const Pt c{static_cast<double>(coord(rng)), static_cast<double>(coord(rng))};
    const Pt f{static_cast<double>(depth(rng)), -static_cast<double>(depth(rng))};
    const double ca = f.x * a.y - f.y * a.x, cc = f.x * c.y - f.y * c.x;
    // Only corners whose halves lie on the same side of the sweep.
    if (!((ca > 0 && cc > 0) || (ca < 0 && cc < 0)) || a.x * c.y == a.y * c.x) continue;
    ++tried;
    const std::vector<double> xy =
        detail::sweptCornerOutline(a.x, a.y, p.x, p.y, c.x, c.y, f.x, f.y);
    ASSERT_GE(xy.size(), 8u);
    for (size_t i = 2; i < xy.size(); i += 2) {
      EXPECT_TRUE(xy[i] > xy[0] || (xy[i] == xy[0] && xy[i + 1] >= xy[1]));
    }
    // Scaled up 4 times, so that rounding to integers stays well inside the
    // one-pixel margin of the check.
    std::vector<int32_t> s;
    for (double v : xy) s.push_back(static_cast<int32_t>(std::lround(v * 4)));
    const auto up = [](Pt v) { return Pt{v.x * 4, v.y * 4}; };
    SCOPED_TRACE(testing::Message()
                 << a.x << "," << a.y << " " << c.x << "," << c.y << " " << f.x << "," << f.y);
    expectSweptArea(s, up(a), up(p), up(c), up(f), 2);
  }
}

// The general union of the two strips, which share an edge and a corner,
// against the area they sweep; the strips are given in both orientations.
TEST(LineHotSpotsTest, PolygonUnionOfTwoStripsIsTheirSweptArea) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-40, 40), depth(1, 25);
  int32_t tried = 0;
  while (tried < 60) {
    const Pt p{0, 0};
    const Pt a{static_cast<double>(coord(rng)), static_cast<double>(coord(rng))};
    const Pt c{static_cast<double>(coord(rng)), static_cast<double>(coord(rng))};
    const Pt f{static_cast<double>(depth(rng)), -static_cast<double>(depth(rng))};
    const double ca = f.x * a.y - f.y * a.x, cc = f.x * c.y - f.y * c.x;
    if (!((ca > 0 && cc > 0) || (ca < 0 && cc < 0)) || a.x * c.y == a.y * c.x) continue;
    ++tried;
    const std::vector<double> stripA{p.x, p.y, a.x, a.y, a.x + f.x, a.y + f.y, f.x, f.y};
    const std::vector<double> stripC{f.x, f.y, c.x + f.x, c.y + f.y, c.x, c.y, p.x, p.y};
    const std::vector<double> xy = detail::polygonUnion(stripA, stripC);
    ASSERT_GE(xy.size(), 8u);
    std::vector<int32_t> s;
    for (double v : xy) s.push_back(static_cast<int32_t>(std::lround(v * 4)));
    const auto up = [](Pt v) { return Pt{v.x * 4, v.y * 4}; };
    SCOPED_TRACE(testing::Message()
                 << a.x << "," << a.y << " " << c.x << "," << c.y << " " << f.x << "," << f.y);
    expectSweptArea(s, up(a), up(p), up(c), up(f), 2);
  }
  // An empty side gives the other polygon.
  const std::vector<double> square{0, 0, 2, 0, 2, 2, 0, 2};
  EXPECT_EQ(detail::polygonUnion({}, square), square);
  EXPECT_EQ(detail::polygonUnion(square, {}), square);
}

// Each data set of a 3D layer is moved back by its share of the depth, on
// the screen the same way in both orientations.
TEST(LineHotSpotsTest, DataSetsAreShiftedByTheirDepth) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    LineChart lc(swap, 10);
    lc.add({40, 60, 30});
    lc.add({40, 60, 30});
    lc.layout();
    for (int32_t j = 0; j < 3; ++j) {
      const std::vector<int32_t> front = lc.spot(0, j), back = lc.spot(1, j);
      ASSERT_GE(front.size(), 6u);
      ASSERT_EQ(front.size(), back.size());
      for (size_t i = 0; i < front.size(); i += 2) {
        EXPECT_EQ(back[i], front[i] + 5);
        EXPECT_EQ(back[i + 1], front[i + 1] - 5);
      }
    }
  }
}

// Coordinates and depths at the ends of the range: no overflow, and what
// comes out lies in the clip rectangle (the 200 x 200 chart).
TEST(LineHotSpotsTest, ExtremeCoordinatesStayInsideTheClipRectangle) {
  constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    int32_t ax, ay, px, py, cx, cy, depth;
  };
  const Case cases[] = {
      {kMin, kMin, 100, 100, kMax, kMax, 0},     {kMin, kMax, 100, 100, kMax, kMin, 0},
      {kMin, kMin, kMax, kMax, kMin, kMax, 0},   {kMin, kMin, 100, 100, kMax, kMax, kMax},
      {kMax, kMin, 100, 100, kMin, kMin, kMax},  {0, 0, 100, 100, 200, 0, kMin},
      {kMax, kMax, kMax, kMax, kMax, kMax, kMax}};
  for (bool swap : {false, true}) {
    LineChart lc(swap);
    lc.add({50, 1e300, -1e300, 50});
    lc.layout();
    for (const Case& k : cases) {
      lc.layer->depthX = lc.layer->depthY = k.depth;
      const int32_t n = lc.layer->buildHotSpotPolygon(k.ax, k.ay, k.px, k.py, k.cx, k.cy);
      for (int32_t i = 0; i < n; ++i) {
        const int32_t v = lc.layer->hotSpotCoords[static_cast<size_t>(i)];
        EXPECT_TRUE(v >= 0 && v <= 200) << k.ax << " " << k.depth << ": " << v;
      }
      for (int32_t j = 0; j < 4; ++j) {
        for (int32_t v : lc.spot(0, j)) EXPECT_TRUE(v >= 0 && v <= 200) << j << ": " << v;
      }
    }
  }
}

// A plot whose outer rectangle reaches past the pixel limit (a depth and a
// clip margin beyond it) still cuts every hot spot at the limit.
TEST(LineHotSpotsTest, ClipRectangleIsHeldToThePixelLimit) {
  for (bool swap : {false, true}) {
    LineChart lc(swap, kCoordinateLimit);
    lc.c->setClipping(100);
    lc.add({50, 1e300, -1e300})->setDataSymbol(kShapeSquare, 7, -1, -1, 1);
    lc.layer->setImageMapWidth(0);
    lc.layout();
    for (int32_t j = 0; j < 3; ++j) {
      const std::vector<int32_t> s = lc.spot(0, j);
      for (int32_t v : s) {
        EXPECT_TRUE(v >= -kCoordinateLimit && v <= kCoordinateLimit)
            << "swap " << swap << " item " << j << ": " << v;
      }
    }
    EXPECT_FALSE(lc.spot(0, 1).empty()) << "the point above the plot lies in the clip rectangle";
  }
}

// --- all data sets, containment ---------------------------------------------------------

TEST(LineHotSpotsTest, NegativeDataSetGivesTheBoxOfAllDataSets) {
  LineChart lc;
  lc.add({20, 50, 30});
  lc.add({60, 80});
  lc.layout();
  for (int32_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t d = 0; d < 2; ++d) {
      const std::vector<int32_t> s = lc.spot(d, j);
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        box[0] = std::min(box[0], s[i]);
        box[1] = std::min(box[1], s[i + 1]);
        box[2] = std::max(box[2], s[i]);
        box[3] = std::max(box[3], s[i + 1]);
      }
    }
    EXPECT_EQ(lc.spot(-1, j), std::vector<int32_t>(box, box + 4));
  }
  EXPECT_TRUE(lc.spot(-1, 3).empty());
  EXPECT_TRUE(lc.spot(-1, -1).empty());
}

TEST(LineHotSpotsTest, ContainmentGrowsTheOuterBox) {
  struct Case {
    std::vector<int32_t> inner, outer;
    bool contained;
  };
  // Half width 5.
  const Case cases[] = {
      {{2, 2, 18, 18}, {0, 0, 20, 20}, true},
      {{-5, 0, 20, 25}, {0, 0, 20, 20}, true},  // grown by 5 on every side
      {{-6, 0, 20, 20}, {0, 0, 20, 20}, false},
      {{0, 0, 20, 26}, {0, 0, 20, 20}, false},
      {{20, 20, -5, 0}, {20, 0, 0, 20}, true},  // corners in any order
      {{-4, 0, 2, 20}, {0, 0, 20, 20}, false},  // a 6 wide box grows the outer one by 3 only
      {{-3, 0, 3, 20}, {0, 0, 20, 20}, true},
      {{-2, -1, 30, 0}, {0, 0, 26, 20}, false},  // 1 high: no vertical growth
      {{-1, 0, 30, 1}, {0, 0, 26, 20}, true},
      {{0, 0, 10, 10}, {}, false},  // no previous box
  };
  LineChart lc;
  for (const Case& k : cases) {
    EXPECT_EQ(lc.layer->containsHotSpot(static_cast<int32_t>(k.inner.size()), k.inner.data(),
                                        static_cast<int32_t>(k.outer.size()), k.outer.data()),
              k.contained)
        << k.inner[0] << "," << k.inner[1] << "," << k.inner[2] << "," << k.inner[3];
  }
}

}  // namespace
}  // namespace zd
