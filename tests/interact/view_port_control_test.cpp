#include "interact/view_port_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/base_chart.h"
#include "core/value_array.h"
#include "support/png_reader.h"
#include "xy/xy_chart.h"

namespace zd {
namespace {

struct Viewport {
  double left, top, width, height;
};

// The control chart of every session: 620 x 100, its plot area at (10, 10)
// and 600 x 80, so that a viewport fraction f lies at 10 + 600 f across and
// 10 + 80 f down.
struct ControlChart {
  ControlChart() : chart(createXYChart(620, 100, 0xFFFFFF, -1, 0)) {
    const int32_t none = static_cast<int32_t>(0xFF000000u);
    chart->setPlotArea(10, 10, 600, 80, 0x000080, -1, none, none, none);
  }
  ~ControlChart() { chart->destroy(); }
  XYChart* chart;
};

struct Event {
  char kind;  // 'd' down, 'm' move, 'u' up
  double x, y;
  bool dragging;
  Viewport after;
  int32_t zone;  // property 14 after the event; -1: not checked
  int32_t painted, changed, final;
};

struct Session {
  const char* name;
  Viewport start;
  std::vector<std::pair<int32_t, int32_t>> properties;
  bool keepRatio;
  double zoomInWidthLimit;
  std::vector<Event> events;
};

void run(const Session& s) {
  ControlChart c;
  ViewPortManager m;
  m.setViewPortLeft(s.start.left);
  m.setViewPortTop(s.start.top);
  m.setViewPortWidth(s.start.width);
  m.setViewPortHeight(s.start.height);
  m.setKeepAspectRatio(s.keepRatio);
  m.setZoomInWidthLimit(s.zoomInWidthLimit);
  ViewPortControlBase v;
  v.setChart(c.chart);
  v.setViewPortManager(&m);
  for (const auto& [id, value] : s.properties) v.setProperty(id, value);
  int step = 0;
  for (const Event& e : s.events) {
    const std::string at = std::string(s.name) + " step " + std::to_string(++step);
    if (e.kind == 'd') v.handleMouseDown(e.x, e.y);
    if (e.kind == 'm') v.handleMouseMove(e.x, e.y, e.dragging);
    if (e.kind == 'u') v.handleMouseUp(e.x, e.y);
    EXPECT_NEAR(m.getViewPortLeft(), e.after.left, 1e-9) << at;
    EXPECT_NEAR(m.getViewPortTop(), e.after.top, 1e-9) << at;
    EXPECT_NEAR(m.getViewPortWidth(), e.after.width, 1e-9) << at;
    EXPECT_NEAR(m.getViewPortHeight(), e.after.height, 1e-9) << at;
    if (e.zone >= 0) {
      EXPECT_EQ(v.getProperty(14), e.zone) << at;
    }
    EXPECT_EQ(v.getProperty(15), e.painted) << at;
    EXPECT_EQ(v.getProperty(16), e.changed) << at;
    EXPECT_EQ(v.getProperty(17), e.final) << at;
  }
}

constexpr Viewport kStrip = {0.2, 0, 0.2, 1};   // box x 130 ... 250, y 10 ... 90
constexpr Viewport kBox = {0.2, 0.25, 0.2, 0.5};  // box x 130 ... 250, y 30 ... 70
constexpr double kLimit = 0.01;
const std::vector<std::pair<int32_t, int32_t>> kBoth = {{12, 2}};

TEST(ViewPortControl, MovingTheBox) {
  run({"move", kStrip, {}, false, kLimit,
       {{'d', 190, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 250, 50, true, {0.3, 0, 0.2, 1}, 5, 0, 1, 0},
        {'m', 900, 50, true, {0.8, 0, 0.2, 1}, 5, 0, 1, 0},
        {'m', 900, 50, true, {0.8, 0, 0.2, 1}, 5, 0, 0, 0},
        {'u', 900, 50, false, {0.8, 0, 0.2, 1}, 5, 0, 0, 1}}});
  // Scrolling in both directions keeps the box inside the range.
  run({"move both", kBox, {{13, 2}}, false, kLimit,
       {{'d', 190, 50, false, kBox, -1, 0, 0, 0},
        {'m', 130, 0, true, {0.1, 0, 0.2, 0.5}, 5, 0, 1, 0},
        {'u', 0, 0, false, {0.1, 0, 0.2, 0.5}, 5, 0, 0, 1}}});
}

TEST(ViewPortControl, ResizingByEachEdgeAndCorner) {
  const std::vector<Session> sessions = {
      {"right edge", kStrip, {}, false, kLimit,
       {{'d', 250, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 310, 50, true, {0.2, 0, 0.3, 1}, 6, 0, 1, 0},
        {'u', 310, 50, false, {0.2, 0, 0.3, 1}, 6, 0, 0, 1}}},
      {"left edge", kStrip, {}, false, kLimit,
       {{'d', 130, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 70, 50, true, {0.1, 0, 0.3, 1}, 4, 0, 1, 0}}},
      // Past the opposite edge the box turns over.
      {"right over left", kStrip, {}, false, kLimit,
       {{'d', 250, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 70, 50, true, {0.1, 0, 0.1, 1}, 6, 0, 1, 0}}},
      {"left over right", kStrip, {}, false, kLimit,
       {{'d', 130, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 370, 50, true, {0.4, 0, 0.2, 1}, 4, 0, 1, 0}}},
      // Without room for the zoom-in limit on the left, no turning over.
      {"no room to turn", {0.005, 0, 0.2, 1}, {}, false, kLimit,
       {{'d', 133, 50, false, {0.005, 0, 0.2, 1}, -1, 0, 0, 0},
        {'m', 0, 50, true, {0.005, 0, 0.01, 1}, 6, 0, 1, 0}}},
      {"top edge", kBox, kBoth, false, kLimit,
       {{'d', 190, 30, false, kBox, -1, 0, 0, 0},
        {'m', 190, 22, true, {0.2, 0.15, 0.2, 0.6}, 8, 0, 1, 0}}},
      {"bottom edge", kBox, kBoth, false, kLimit,
       {{'d', 190, 70, false, kBox, -1, 0, 0, 0},
        {'m', 190, 78, true, {0.2, 0.25, 0.2, 0.6}, 2, 0, 1, 0}}},
      {"bottom over top", kBox, kBoth, false, kLimit,
       {{'d', 190, 70, false, kBox, -1, 0, 0, 0},
        {'m', 190, 14, true, {0.2, 0.05, 0.2, 0.2}, 2, 0, 1, 0}}},
      {"corner 3", kBox, kBoth, false, kLimit,
       {{'d', 250, 70, false, kBox, -1, 0, 0, 0},
        {'m', 310, 78, true, {0.2, 0.25, 0.3, 0.6}, 3, 0, 1, 0}}},
      {"corner 7", kBox, kBoth, false, kLimit,
       {{'d', 130, 30, false, kBox, -1, 0, 0, 0},
        {'m', 70, 22, true, {0.1, 0.15, 0.3, 0.6}, 7, 0, 1, 0}}},
      {"corner 9", kBox, kBoth, false, kLimit,
       {{'d', 250, 30, false, kBox, -1, 0, 0, 0},
        {'m', 310, 22, true, {0.2, 0.15, 0.3, 0.6}, 9, 0, 1, 0}}},
      {"corner 1", kBox, kBoth, false, kLimit,
       {{'d', 130, 70, false, kBox, -1, 0, 0, 0},
        {'m', 70, 78, true, {0.1, 0.25, 0.3, 0.6}, 1, 0, 1, 0}}},
      // Zoom direction 1 offers the top and bottom edges alone.
      {"vertical only", kBox, {{12, 1}}, false, kLimit,
       {{'m', 250, 50, false, kBox, 5, 0, 0, 0},
        {'d', 190, 70, false, kBox, -1, 0, 0, 0},
        {'m', 250, 78, true, {0.2, 0.25, 0.2, 0.6}, 2, 0, 1, 0}}},
  };
  for (const Session& s : sessions) run(s);
}

TEST(ViewPortControl, ResizingWithAKeptRatio) {
  // Ratio 0.4: the right edge drags the height along, centred about the old
  // centre since no top or bottom edge is anchored; with zoom direction 0
  // the height stays.
  run({"ratio right edge", kBox, kBoth, true, kLimit,
       {{'d', 250, 50, false, kBox, -1, 0, 0, 0},
        {'m', 310, 50, true, {0.2, 0.125, 0.3, 0.75}, 6, 0, 1, 0}}});
  run({"ratio right edge, horizontal", kBox, {}, true, kLimit,
       {{'d', 250, 50, false, kBox, -1, 0, 0, 0},
        {'m', 310, 50, true, {0.2, 0.25, 0.3, 0.5}, 6, 0, 1, 0}}});
  // The bottom edge drags the width along, and stops at the end of the
  // range.
  run({"ratio bottom edge", kBox, kBoth, true, kLimit,
       {{'d', 190, 70, false, kBox, -1, 0, 0, 0},
        {'m', 190, 78, true, {0.18, 0.25, 0.24, 0.6}, 2, 0, 1, 0},
        {'m', 190, 200, true, {0.15, 0.25, 0.3, 0.75}, 2, 0, 1, 0}}});
}

TEST(ViewPortControl, CompetingZones) {
  // Idle moves report the zone under the mouse; the nearer reference point
  // wins where zones overlap.
  run({"zones", kStrip, {}, false, kLimit,
       {{'m', 190, 50, false, kStrip, 5, 0, 0, 0},
        {'m', 247, 50, false, kStrip, 6, 0, 0, 0},
        {'m', 253, 50, false, kStrip, 6, 0, 0, 0},
        {'m', 258, 50, false, kStrip, 0, 0, 0, 0},
        {'m', 131, 90, false, kStrip, 4, 0, 0, 0},
        {'m', 190, 91, false, kStrip, 0, 0, 0, 0}}});
  run({"corner arms", kStrip, kBoth, false, kLimit,
       {{'m', 248, 16, false, kStrip, 9, 0, 0, 0},
        {'m', 248, 30, false, kStrip, 6, 0, 0, 0},
        {'m', 244, 12, false, kStrip, 9, 0, 0, 0},
        {'m', 236, 12, false, kStrip, 8, 0, 0, 0},
        {'m', 254, 6, false, kStrip, 9, 0, 0, 0}}});
  // Short arms: the corner is a square.
  run({"corner squares", kStrip, {{12, 2}, {5, 2}}, false, kLimit,
       {{'m', 248, 16, false, kStrip, 6, 0, 0, 0},
        {'m', 253, 13, false, kStrip, 9, 0, 0, 0}}});
  // With moving and resizing off there are no zones: a drag selects.
  run({"no zones", kStrip, {{0, 0}, {1, 0}}, false, kLimit,
       {{'m', 190, 50, false, kStrip, 0, 0, 0, 0},
        {'d', 190, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 250, 50, true, kStrip, 0, 1, 0, 0},
        {'u', 250, 50, false, {0.3, 0, 0.1, 1}, 0, 0, 1, 1}}});
}

TEST(ViewPortControl, Selections) {
  const double w = 100.0 / 600;
  const std::vector<Session> sessions = {
      {"select", kStrip, {}, false, kLimit,
       {{'d', 400, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 500, 50, true, kStrip, 0, 1, 0, 0},
        {'u', 500, 50, false, {0.65, 0, w, 1}, 0, 0, 1, 1}}},
      {"select both", kStrip, kBoth, false, kLimit,
       {{'d', 500, 70, false, kStrip, -1, 0, 0, 0},
        {'m', 400, 30, true, kStrip, 0, 1, 0, 0},
        {'u', 400, 30, false, {0.65, 0.25, w, 0.5}, 0, 0, 1, 1}}},
      {"select with ratio", kBox, kBoth, true, kLimit,
       {{'d', 400, 20, false, kBox, -1, 0, 0, 0},
        {'m', 500, 70, true, kBox, 0, 1, 0, 0},
        {'u', 500, 70, false, {0.65, 0.125, 0.25, 0.625}, 0, 0, 1, 1}}},
      // Dragging up and left with a ratio: the box grows from the start
      // point towards the drag.
      {"select with ratio, backwards", kBox, kBoth, true, kLimit,
       {{'d', 500, 70, false, kBox, -1, 0, 0, 0},
        {'m', 400, 60, true, kBox, 0, 1, 0, 0},
        {'u', 400, 60, false, {0.65, 0.75 - w / 0.4, w, w / 0.4}, 0, 0, 1, 1}}},
      // Entirely left of the plot area: not drawn, and nothing changes.
      {"select outside", kStrip, {}, false, kLimit,
       {{'d', 2, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 6, 50, true, kStrip, 0, 1, 0, 0},
        {'u', 6, 50, false, kStrip, 0, 0, 0, 0}}},
      // A move that is not a drag starts no selection; the mouse up is then
      // a click at the last position.
      {"no drag", kStrip, {}, false, kLimit,
       {{'d', 400, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 500, 50, false, kStrip, 0, 0, 0, 0},
        {'u', 500, 50, false, {490.0 / 600 - 0.1, 0, 0.2, 1}, 0, 0, 1, 1}}},
      // A finished selection narrower than the zoom-in limit at the end of
      // the range stays inside it.
      {"select at the end", kStrip, {}, false, 0.1,
       {{'d', 598, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 605, 50, true, kStrip, 0, 1, 0, 0},
        {'u', 605, 50, false, {0.9, 0, 0.1, 1}, 0, 0, 1, 1}}},
      {"select off", kStrip, {{2, 0}}, false, kLimit,
       {{'d', 400, 50, false, kStrip, -1, 0, 0, 0},
        {'m', 500, 50, true, kStrip, 0, 0, 0, 0},
        {'u', 500, 50, false, kStrip, 0, 0, 0, 0}}},
  };
  for (const Session& s : sessions) run(s);
}

TEST(ViewPortControl, ClickToCentre) {
  run({"click", kStrip, {}, false, kLimit,
       {{'d', 400, 50, false, kStrip, -1, 0, 0, 0},
        {'u', 400, 50, false, {0.55, 0, 0.2, 1}, -1, 0, 1, 1},
        {'d', 609, 50, false, {0.55, 0, 0.2, 1}, -1, 0, 0, 0},
        {'u', 609, 50, false, {0.8, 0, 0.2, 1}, -1, 0, 1, 1}}});
  run({"click both", kBox, {{13, 2}}, false, kLimit,
       {{'d', 400, 10, false, kBox, -1, 0, 0, 0},
        {'u', 400, 10, false, {0.55, 0, 0.2, 0.5}, -1, 0, 1, 1}}});
  run({"click off", kStrip, {{3, 0}}, false, kLimit,
       {{'d', 400, 50, false, kStrip, -1, 0, 0, 0},
        {'u', 400, 50, false, kStrip, -1, 0, 0, 0}}});
}

TEST(ViewPortControl, WithoutManagerOrPlotArea) {
  ControlChart c;
  ViewPortControlBase v;
  v.setChart(c.chart);
  v.setProperty(14, 6);
  v.handleMouseDown(190, 50);
  v.handleMouseMove(250, 50, true);
  EXPECT_EQ(v.getProperty(14), 0);
  v.handleMouseUp(250, 50);
  v.paintViewPort();
  EXPECT_EQ(v.getProperty(15), 0);
  EXPECT_TRUE(v.isOnPlotArea(10, 90));
  EXPECT_FALSE(v.isOnPlotArea(9, 50));

  // Without a chart the plot area is 0 x 0: every fraction is 0, nothing is
  // painted, and no drag changes the viewport.
  ViewPortManager m;
  m.setViewPortLeft(0.2);
  m.setViewPortWidth(0.2);
  ViewPortControlBase bare;
  bare.setChart(nullptr);
  bare.setViewPortManager(&m);
  for (const double x : {0.0, 5.0}) {
    bare.handleMouseDown(x, 0);
    bare.handleMouseMove(x + 100, 100, true);
    bare.handleMouseUp(x + 100, 100);
    EXPECT_EQ(m.getViewPortLeft(), 0.2);
    EXPECT_EQ(m.getViewPortWidth(), 0.2);
    EXPECT_EQ(bare.getProperty(15), 0);
  }
  bare.paintViewPort();
  EXPECT_EQ(bare.getProperty(15), 0);
}

TEST(ViewPortControl, Properties) {
  ViewPortControlBase v;
  const int32_t defaults[18] = {1, 1, 1, 1, 4, 8, 0x7fffffff, 0x7f000000, static_cast<int32_t>(0xff000000u),
                                1, 0x7f000000, 1, 0, 0, 0, 0, 0, 0};
  for (int32_t i = 0; i < 18; ++i) EXPECT_EQ(v.getProperty(i), defaults[i]) << i;
  v.setProperty(0, 5);
  EXPECT_EQ(v.getProperty(0), 1);
  v.setProperty(4, 7);
  EXPECT_EQ(v.getProperty(4), 7);
  v.setProperty(18, 3);
  v.setProperty(-1, 3);
  EXPECT_EQ(v.getProperty(18), 0);
  EXPECT_EQ(v.getProperty(-1), 0);
  // The control is a manager: its own viewport is the full view.
  EXPECT_EQ(v.getViewPortWidth(), 1);
}

// The control chart's image with the overlay, as PNG pixels.
test::PngImage image(BaseChart* chart) {
  const ByteBlock png = chart->makeChart2(0);
  return test::readPng(png.data, static_cast<size_t>(png.len));
}

uint32_t at(const test::PngImage& img, int x, int y) {
  return img.pixels[static_cast<size_t>(y) * img.width + static_cast<size_t>(x)] & 0xFFFFFF;
}

TEST(ViewPortControl, PaintedOverlay) {
  ControlChart c;
  ViewPortManager m;
  m.setViewPortLeft(0.25);
  m.setViewPortWidth(0.5);  // box x 160 ... 460
  ViewPortControlBase v;
  v.setChart(c.chart);
  v.setViewPortManager(&m);
  v.setProperty(6, 0xFF0000);   // outside the box: red
  v.setProperty(7, 0x00FF00);   // box edge: green
  v.setProperty(10, 0xFFFF00);  // selection edge: yellow
  v.paintViewPort();
  EXPECT_EQ(v.getProperty(15), 1);
  test::PngImage img = image(c.chart);
  ASSERT_EQ(img.width, 620u);
  EXPECT_EQ(at(img, 60, 50), 0xFF0000u);
  EXPECT_EQ(at(img, 600, 30), 0xFF0000u);
  EXPECT_EQ(at(img, 300, 50), 0x000080u);
  EXPECT_EQ(at(img, 160, 50), 0x00FF00u);
  EXPECT_EQ(at(img, 460, 50), 0x00FF00u);
  EXPECT_EQ(at(img, 300, 10), 0x00FF00u);
  EXPECT_EQ(at(img, 615, 50), 0xFFFFFFu);  // outside the plot area

  // A drag of the box repaints: the old overlay is gone.
  v.handleMouseDown(300, 50);
  v.handleMouseMove(360, 50, true);
  EXPECT_DOUBLE_EQ(m.getViewPortLeft(), 0.35);  // box x 220 ... 520
  v.paintViewPort();
  img = image(c.chart);
  EXPECT_EQ(at(img, 160, 50), 0xFF0000u);
  EXPECT_EQ(at(img, 220, 50), 0x00FF00u);
  EXPECT_EQ(at(img, 500, 50), 0x000080u);
  EXPECT_EQ(at(img, 530, 50), 0xFF0000u);
  v.handleMouseUp(360, 50);

  // A selection spans the box vertically and is drawn at once.
  v.handleMouseDown(540, 40);
  v.handleMouseMove(600, 60, true);
  EXPECT_EQ(v.getProperty(15), 1);
  img = image(c.chart);
  EXPECT_EQ(at(img, 540, 50), 0xFFFF00u);
  EXPECT_EQ(at(img, 600, 20), 0xFFFF00u);
  EXPECT_EQ(at(img, 570, 10), 0xFFFF00u);
  EXPECT_EQ(at(img, 570, 50), 0xFF0000u);
}

TEST(ViewPortControl, DefaultShadingHalfCoversThePlot) {
  ControlChart c;
  ViewPortManager m;
  m.setViewPortLeft(0.25);
  m.setViewPortWidth(0.5);
  ViewPortControlBase v;
  v.setChart(c.chart);
  v.setViewPortManager(&m);
  v.paintViewPort();
  const test::PngImage img = image(c.chart);
  // Half-transparent white over the navy plot outside the box, the plot as
  // it is inside, a half-transparent black edge.
  const uint32_t outside = at(img, 60, 50), inside = at(img, 300, 50), edge = at(img, 160, 50);
  EXPECT_EQ(inside, 0x000080u);
  EXPECT_NEAR(static_cast<int>(outside >> 16), 128, 2);
  EXPECT_NEAR(static_cast<int>(outside & 0xFF), 192, 2);
  EXPECT_LT(static_cast<int>(edge & 0xFF), 100);
}

}  // namespace
}  // namespace zd
