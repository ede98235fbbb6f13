// The plot area: its settings, the layer order it keeps for the chart and
// the drawing calls of its painting steps.
#include "xy/plot_area_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "draw/draw_area.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::TestLayer;

// This value and -1 are both negative as int32_t but play different parts here. kNoColor draws
// nothing, while -1 leaves a colour unset so that another takes its place: the chart's line colour
// for an edge, or the horizontal grid colour for the vertical one.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

using test::ChartPtr;

// The plot rectangle of most tests.
constexpr int32_t L = 20, T = 30, W = 100, H = 100, B = T + H;

// Painting steps are called on this chart directly, without makeChart3, so the draw area gets its
// size and white ground here. The plot starts with its background, edge and grid transparent, so
// the colours found in the record are the ones a test sets afterwards.
ChartPtr makeChart() {
  ChartPtr c(static_cast<XYChartImpl*>(createXYChart(200, 200, 0xFFFFFF, -1, 0)));
  c->getChartDrawArea()->setSize(200, 200, 0xFFFFFF);
  c->setPlotArea(L, T, W, H, kNoColor, -1, kNoColor, kNoColor, -1);
  return c;
}

// An axis of 100 pixels from 0 to 100 with the given steps.
void scale(Axis* axis, double lower, double upper, double major, double minor) {
  // The length must equal W and H, which are both 100. On a 0 to 100 scale a value is then also
  // its distance in pixels: a tick at 40 lies 40 pixels from the start of the axis. On -50 to 50
  // the value 0 falls at pixel 50. A minor step of 0 gives no minor ticks.
  axis->setLinearScale(lower, upper, major, minor);
  axis->setLength(100);
}

// The result is compared with recorded text character by character, so padding and case matter:
// 0x00AA00 must come out as "0x00aa00". The transparent colour has to be caught first, as it is
// recorded by name and not as a number.
std::string colorText(int32_t c) {
  if (c == kNoColor) return "Chart.Transparent";
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06x", static_cast<unsigned>(c));
  return buf;
}

// The block is read by its length, not up to a terminator, and null data gives no lines. Reading
// does not empty the record, so a second call on the same chart returns the earlier drawing calls
// again, followed by the new ones.
std::vector<std::string> recordLines(XYChartImpl* chart) {
  const ByteBlock b = chart->getChartDrawArea()->outKVG2();
  std::vector<std::string> lines;
  std::istringstream in(b.data ? std::string(b.data, static_cast<size_t>(b.len)) : "");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Searching backwards from position 0 can match only at the start of the line. The added
// parenthesis keeps a kind from matching a longer name that begins with it. Records stay in
// drawing order, which some tests compare as it stands.
std::vector<std::string> recordsOf(XYChartImpl* chart, const std::string& kind) {
  std::vector<std::string> out;
  for (const std::string& l : recordLines(chart)) {
    if (l.rfind(kind + "(", 0) == 0) out.push_back(l);
  }
  return out;
}

// A rectangle record with its corners in either order, as the box is the same.
struct Box {
  // Both box and boxesOf put the smaller coordinate first, which the memberwise comparison relies
  // on. Colours are held as record text, so an expected colour has to pass through colorText.
  int32_t x1, y1, x2, y2;
  std::string edge, fill;
  bool operator==(const Box&) const = default;
};

// For example, box(L, B, L + W, T, ...) is called with 20, 130, 120, 30 and yields the corners
// (20, 30) and (120, 130).
Box box(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t edge, int32_t fill) {
  return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb),
          colorText(edge), colorText(fill)};
}

// GoogleTest finds this operator through the argument's namespace and prints boxes readably when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x1 << "," << b.y1 << "," << b.x2 << "," << b.y2 << " " << b.edge << " "
            << b.fill << ")";
}

// The fifth number is parsed only to get past it and takes no part in comparisons. The width 31 in
// each scan set leaves room for the terminator in a 32-byte buffer. A record that does not yield
// all seven fields is dropped, so a change of the record format shows up as missing boxes.
std::vector<Box> boxesOf(XYChartImpl* chart) {
  std::vector<Box> out;
  for (const std::string& l : recordsOf(chart, "RoundedRect")) {
    int32_t a, b, c, d, r;
    char edge[32], fill[32];
    if (std::sscanf(l.c_str(), "RoundedRect(%d, %d, %d, %d, %d, %31[^,], %31[^)])", &a, &b, &c,
                    &d, &r, edge, fill) == 7) {
      out.push_back({std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d), edge, fill});
    }
  }
  return out;
}

// Unlike a box, a line is compared as text, so its end points must be given in the order in which
// they are drawn. The same line with its ends exchanged does not match.
std::string lineRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                       int32_t width) {
  std::ostringstream s;
  s << "Line(" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ", " << colorText(color)
    << ", " << width << ")";
  return s.str();
}

// Takes its argument by value, so the caller's list keeps its order. Used where the set of drawn
// lines matters but not their sequence.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A shape record begins with its fill colour, so the head up to the first comma is enough to
// identify it. Passing kNoColor counts the shapes that are drawn without a fill.
int countWithFill(const std::vector<std::string>& shapes, int32_t fill) {
  const std::string head = "Shape(" + colorText(fill) + ",";
  return static_cast<int>(std::count_if(shapes.begin(), shapes.end(), [&](const std::string& s) {
    return s.rfind(head, 0) == 0;
  }));
}

// --- settings -----------------------------------------------------------------------

TEST(PlotAreaSettings, BackgroundOperationsStoreTheirFields) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  p.setBackground(0x111111, 0x222222, 0x333333);
  EXPECT_EQ(p.bgColor, 0x111111);
  EXPECT_EQ(p.altBgColor, 0x222222);
  EXPECT_EQ(p.edgeColor, 0x333333);
  EXPECT_FALSE(p.altVertical);
  // The first argument says whether the bands are horizontal, and the stored flag is its opposite:
  // false here turns altVertical on. The three colours are replaced by the same call.
  p.setAltBgColor(false, 1, 2, 3);
  EXPECT_TRUE(p.altVertical);
  EXPECT_EQ(p.bgColor, 1);
  EXPECT_EQ(p.altBgColor, 2);
  EXPECT_EQ(p.edgeColor, 3);
  p.setBackground2("tile.png", 12);
  EXPECT_EQ(p.bgImage, "tile.png");
  EXPECT_EQ(p.bgImageAlign, 12);
  // A null name is stored as an empty string, which replaces the earlier name.
  p.setBackground2(nullptr, 5);
  EXPECT_EQ(p.bgImage, "");
  p.setGridWidth(4, 5, 6, 7);
  EXPECT_EQ(p.hGridWidth, 4);
  EXPECT_EQ(p.vGridWidth, 5);
  EXPECT_EQ(p.minorHGridWidth, 6);
  EXPECT_EQ(p.minorVGridWidth, 7);
  EXPECT_EQ(p.getRightX(), L + W);
  EXPECT_EQ(p.getBottomY(), B);
  // The sum 2147483647 + 10 does not fit in int32_t, so the right edge has to stop at the largest
  // value and not wrap to a negative one.
  p.leftX = std::numeric_limits<int32_t>::max();
  p.width = 10;
  EXPECT_EQ(p.getRightX(), std::numeric_limits<int32_t>::max());
}

TEST(PlotAreaSettings, GridAxisKeepsWhatNullDoesNotReplace) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  p.setGridAxis(c->xAxis2(), nullptr);
  EXPECT_EQ(p.xGridAxis, c->xAxis2());
  EXPECT_EQ(p.yGridAxis, nullptr);
  // The x grid axis from the first call must survive this one. Null means "leave as it is", so
  // this call cannot clear an axis once it is set.
  p.setGridAxis(nullptr, c->yAxis2());
  EXPECT_EQ(p.xGridAxis, c->xAxis2());
  EXPECT_EQ(p.yGridAxis, c->yAxis2());
}

TEST(PlotAreaSettings, AxisIndex) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  // Null gets the index of the primary y axis, not an error. The four built-in axes take 0 to 3
  // and added axes follow from 4. An axis that belongs to another chart gives -1.
  EXPECT_EQ(p.getAxisIndex(nullptr), 2);
  EXPECT_EQ(p.getAxisIndex(c->xAxis()), 0);
  EXPECT_EQ(p.getAxisIndex(c->xAxis2()), 1);
  EXPECT_EQ(p.getAxisIndex(c->yAxis()), 2);
  EXPECT_EQ(p.getAxisIndex(c->yAxis2()), 3);
  Axis* added = c->addAxis(6, 5);
  EXPECT_EQ(p.getAxisIndex(added), 4);
  ChartPtr other = makeChart();
  EXPECT_EQ(p.getAxisIndex(other->yAxis()), -1);
}

TEST(PlotAreaSettings, OuterRect) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  // Depth widens the rectangle on the right by depthX and raises its top by depthY, because the
  // back wall is shifted that way. The left and bottom edges do not depend on it.
  p.depthX = 4;
  p.depthY = 3;
  int32_t r[4] = {-7, -7, -7, -7};
  EXPECT_FALSE(p.getOuterRect(r));
  struct Case {
    int32_t margin;
    bool clipped;
  };
  // The two middle values pin the limit: a margin of 0x3FFFFFFE still clips, while 0x3FFFFFFF and
  // the largest int32 value mean no clipping at all. A negative margin shrinks the rectangle and
  // is valid.
  for (const Case k : {Case{0, true}, Case{5, true}, Case{-2, true}, Case{0x3FFFFFFE, true},
                       Case{0x3FFFFFFF, false}, Case{0x7FFFFFFF, false}}) {
    SCOPED_TRACE(k.margin);
    c->setClipping(k.margin);
    ASSERT_EQ(p.getOuterRect(r), k.clipped);
    if (!k.clipped) continue;
    // Computed in 64 bits so that the expected values themselves cannot overflow. With a margin of
    // 5 the rectangle is 20 - 5 = 15, 30 - 3 - 5 = 22, 120 + 4 + 5 = 129 and 130 + 5 = 135.
    const int64_t m = k.margin;
    EXPECT_EQ(r[0], L - m);
    EXPECT_EQ(r[1], T - 3 - m);
    EXPECT_EQ(r[2], std::min<int64_t>(L + W + 4 + m, std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(r[3], std::min<int64_t>(B + m, std::numeric_limits<int32_t>::max()));
  }
  // A hostile margin stays inside int32.
  c->setClipping(std::numeric_limits<int32_t>::min());
  // The left edge would be 20 + 2147483648, which is held at the int32 maximum, while the right
  // edge, 124 - 2147483648, still fits. The call reports clipping although left now lies beyond
  // right.
  ASSERT_TRUE(p.getOuterRect(r));
  EXPECT_EQ(r[0], std::numeric_limits<int32_t>::max());
  EXPECT_EQ(r[2], int64_t{L} + W + 4 + std::numeric_limits<int32_t>::min());
}

// --- layer order ----------------------------------------------------------------------------

struct Layers {
  // The chart must stay the first member: members are initialised in declaration order, and the
  // three layers are added to it by the initialisers that follow.
  ChartPtr chart = makeChart();
  TestLayer* a = test::addTestLayer(chart.get());
  TestLayer* b = test::addTestLayer(chart.get());
  TestLayer* c = test::addTestLayer(chart.get());
  std::vector<Layer*>& z() { return chart->plotArea().zList; }
};

TEST(PlotAreaLayers, MoveFrontAndBack) {
  Layers s;
  ASSERT_EQ(s.z(), (std::vector<Layer*>{s.a, s.b, s.c}));
  PlotAreaImpl& p = s.chart->plotArea();
  // The start of zList is the front. A null reference sends the layer to the very back, and naming
  // a layer puts the mover directly in front of it, which restores a, b, c from b, c, a.
  p.moveLayerBack(s.a, nullptr);
  EXPECT_EQ(s.z(), (std::vector<Layer*>{s.b, s.c, s.a}));
  p.moveLayerFront(s.a, s.b);
  EXPECT_EQ(s.z(), (std::vector<Layer*>{s.a, s.b, s.c}));

  // As the mover, a layer outside the chart changes nothing. As the reference, it counts as null,
  // so the mover goes all the way to the front or the back.
  TestLayer stranger;  // not in the chart
  struct Case {
    bool front;
    int mover, reference;  // 0 a, 1 b, 2 c, 3 null, 4 stranger
    std::vector<int> result;
  };
  // A move places the layer next to its reference, even if that takes it the other way: moving a
  // to the front of c turns a, b, c into b, a, c, so a ends up further back than it was. A layer
  // moved relative to itself stays where it is.
  const Case cases[] = {
      {true, 2, 3, {2, 0, 1}},  {true, 2, 0, {2, 0, 1}},  {true, 0, 2, {1, 0, 2}},
      {true, 2, 4, {2, 0, 1}},  {true, 1, 1, {0, 1, 2}},  {true, 4, 0, {0, 1, 2}},
      {false, 0, 1, {1, 0, 2}}, {false, 0, 2, {1, 2, 0}}, {false, 2, 0, {0, 2, 1}},
      {false, 0, 4, {1, 2, 0}}, {false, 1, 1, {0, 1, 2}}, {false, 4, 3, {0, 1, 2}},
  };
  for (const Case& k : cases) {
    Layers t;
    // The positions in this array must agree with the numbers used in the table. It is built anew
    // for each case because each case has its own chart and layers.
    Layer* const all[] = {t.a, t.b, t.c, nullptr, &stranger};
    SCOPED_TRACE(testing::Message() << k.front << " " << k.mover << " " << k.reference);
    PlotAreaImpl& pa = t.chart->plotArea();
    if (k.front) {
      pa.moveLayerFront(all[k.mover], all[k.reference]);
    } else {
      pa.moveLayerBack(all[k.mover], all[k.reference]);
    }
    std::vector<Layer*> want;
    for (int i : k.result) want.push_back(all[i]);
    EXPECT_EQ(t.z(), want);
    // Only the drawing order may change. The order in which the layers were created stays a, b, c
    // through each of these moves.
    EXPECT_EQ(t.chart->plotArea().creationList, (std::vector<Layer*>{t.a, t.b, t.c}));
  }
  // The layer operations are the same moves.
  Layers u;
  u.c->moveFront(nullptr);
  EXPECT_EQ(u.z(), (std::vector<Layer*>{u.c, u.a, u.b}));
  u.c->moveBack(u.b);
  EXPECT_EQ(u.z(), (std::vector<Layer*>{u.a, u.b, u.c}));
}

TEST(PlotAreaLayers, MoveGridBefore) {
  Layers s;
  PlotArea* p = s.chart->getPlotArea();
  TestLayer stranger;
  struct Case {
    Layer* layer;
    int32_t gridBefore;
  };
  // The stored number counts from the back of zList and includes the named layer. With three
  // layers, c at index 2 gives 3 - 2 = 1 and a at index 0 gives 3. Null and an unknown layer give
  // 0; setting b again before the unknown layer makes sure that its 0 is not left over from null.
  for (const Case k : {Case{s.c, 1}, Case{s.b, 2}, Case{s.a, 3}, Case{nullptr, 0},
                       Case{s.b, 2}, Case{&stranger, 0}}) {
    p->moveGridBefore(k.layer);
    EXPECT_EQ(s.chart->plotArea().gridBefore, k.gridBefore);
  }
}

// --- background --------------------------------------------------------------------------------

TEST(PlotAreaBackground, OneColourIsOneRectangle) {
  struct Case {
    int32_t bg, alt;
    bool painted;
  };
  for (const Case k : {Case{0xFFFFF0, -1, true}, Case{0xFFFFF0, 0xFFFFF0, true},
                       Case{kNoColor, -1, false}, Case{kNoColor, kNoColor, false}}) {
    SCOPED_TRACE(testing::Message() << std::hex << k.bg << " " << k.alt);
    ChartPtr c = makeChart();
    // The ticks would allow bands, so a single rectangle shows that an unset second colour, or one
    // equal to the first, switches the banding off.
    scale(c->yAxis(), 0, 100, 40, 0);
    c->plotArea().setBackground(k.bg, k.alt, kNoColor);
    c->plotArea().paintBackground();
    const std::vector<Box> got = boxesOf(c.get());
    if (k.painted) {
      EXPECT_EQ(got, (std::vector<Box>{box(L, B, L + W, T, kNoColor, k.bg)}));
    } else {
      EXPECT_TRUE(got.empty());
    }
    EXPECT_TRUE(recordsOf(c.get(), "Shape").empty());
  }
}

TEST(PlotAreaBackground, OneColourIn3DCoversWallAndFloor) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  p.depthX = 4;
  p.depthY = 3;
  p.setBackground(0xFFFFF0, -1, kNoColor);
  p.paintBackground();
  // The back wall is the plot moved right by 4 and up by 3, from (24, 27) to (124, 127). The left
  // wall and the floor are slanted, so they are recorded as shapes and not as rectangles.
  EXPECT_EQ(boxesOf(c.get()), (std::vector<Box>{box(L + 4, B - 3, L + 4 + W, T - 3, kNoColor,
                                                    0xFFFFF0)}));
  EXPECT_EQ(countWithFill(recordsOf(c.get(), "Shape"), 0xFFFFF0), 2);
}

// A band between two distances along the axis, in the order painted.
struct Band {
  // On a reversed axis from is larger than to. The order does no harm, as box sorts the
  // coordinates.
  int32_t from, to, color;
};

TEST(PlotAreaBackground, AlternatingBands) {
  constexpr int32_t kWhite = 0xFFFFFF, kGrey = 0x808080;
  struct Case {
    const char* name;
    bool horizontal, swap, reversed, onSecond;
    int32_t bg, alt;
    std::vector<Band> bands;
  };
  const Case cases[] = {
      {"y bands", true, false, false, false, kWhite, kGrey,
       {{0, 40, kWhite}, {40, 80, kGrey}, {80, 100, kWhite}}},
      {"x bands", false, false, false, false, kWhite, kGrey,
       {{0, 40, kWhite}, {40, 80, kGrey}, {80, 100, kWhite}}},
      {"y bands swapped", true, true, false, false, kWhite, kGrey,
       {{0, 40, kWhite}, {40, 80, kGrey}, {80, 100, kWhite}}},
      // Ticks at 0, 40, 80 of a reversed axis lie at 100, 60, 20.
      {"reversed", true, false, true, false, kWhite, kGrey,
       {{100, 60, kWhite}, {60, 20, kGrey}, {20, 0, kWhite}}},
      // A colour that draws nothing still takes its turn.
      {"no first colour", true, false, false, false, kNoColor, kGrey, {{40, 80, kGrey}}},
      {"second axis", true, false, false, true, kWhite, kGrey,
       {{0, 40, kWhite}, {40, 80, kGrey}, {80, 100, kWhite}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ChartPtr c = makeChart();
    c->swapXY(k.swap);
    const bool bandsOnX = !k.horizontal;
    Axis* axis = bandsOnX ? (k.onSecond ? c->xAxis2() : c->xAxis())
                          : (k.onSecond ? c->yAxis2() : c->yAxis());
    // The ticks fall at 0, 40 and 80 only, so the last band runs from 80 to the end of the axis.
    // In the second-axis case only that axis gets a scale here, and the bands must be taken from
    // it.
    scale(axis, 0, 100, 40, 0);
    axis->setReverse(k.reversed);
    c->plotArea().setAltBgColor(k.horizontal, k.bg, k.alt, kNoColor);
    c->plotArea().paintBackground();
    // The axis runs up the screen unless it lies horizontally.
    const bool vertical = k.swap == bandsOnX;
    std::vector<Box> want;
    for (const Band& b : k.bands) {
      // Distances run up from the bottom or right from the left edge. The band 40 to 80 covers y
      // 50 to 90 on a vertical axis and x 60 to 100 on a horizontal one. The list is compared
      // unsorted, so the painting order along the axis is checked too.
      want.push_back(vertical ? box(L, B - b.to, L + W, B - b.from, kNoColor, b.color)
                              : box(L + b.to, B, L + b.from, T, kNoColor, b.color));
    }
    EXPECT_EQ(boxesOf(c.get()), want);
  }
}

TEST(PlotAreaBackground, BandsIn3DPaintTheirWallStripsAndTheOtherWall) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  p.depthX = 4;
  p.depthY = 3;
  scale(c->yAxis(), 0, 100, 40, 0);
  p.setAltBgColor(true, 0xFFFFFF, 0x808080, kNoColor);
  p.paintBackground();
  const auto boxes = boxesOf(c.get());
  ASSERT_EQ(boxes.size(), 3u);
  // The first band, 0 to 40, is drawn on the back wall: y 90 to 130 moves up by 3 to 87 to 127,
  // and x moves right by 4.
  EXPECT_EQ(boxes[0], box(L + 4, B - 40 - 3, L + 4 + W, B - 3, kNoColor, 0xFFFFFF));
  const auto shapes = recordsOf(c.get(), "Shape");
  // Two white strips of the left wall and the floor in white; one grey strip.
  EXPECT_EQ(countWithFill(shapes, 0xFFFFFF), 3);
  EXPECT_EQ(countWithFill(shapes, 0x808080), 1);
}

// Quadrants: x and y both run -50..50 over the 100-pixel plot.
TEST(PlotAreaBackground, FourQuadrants) {
  ChartPtr c = makeChart();
  scale(c->xAxis(), -50, 50, 10, 0);
  scale(c->yAxis(), -50, 50, 10, 0);
  const int32_t q[4] = {0x110000, 0x002200, 0x000033, 0x444400};
  c->plotArea().set4QBgColor(q[0], q[1], q[2], q[3], kNoColor);
  EXPECT_EQ(c->plotArea().altBgColor, -1);
  c->plotArea().paintBackground();
  DrawArea* d = c->getChartDrawArea();
  auto rgb = [&](int32_t x, int32_t y) {
    // Going through unsigned lets the top byte be masked off without sign trouble, leaving red,
    // green and blue to compare.
    return static_cast<int32_t>(static_cast<uint32_t>(d->getPixel(x, y)) & 0xFFFFFFu);
  };
  const int32_t cx = L + W / 2, cy = T + H / 2;
  // The zero point of both axes is the plot's centre, (70, 80). Screen y grows downwards, so cy -
  // 20 is the value +20. The colours go anticlockwise from the upper right quadrant.
  EXPECT_EQ(rgb(cx + 20, cy - 20), q[0]);  // x > 0, y > 0
  EXPECT_EQ(rgb(cx - 20, cy - 20), q[1]);
  EXPECT_EQ(rgb(cx - 20, cy + 20), q[2]);
  EXPECT_EQ(rgb(cx + 20, cy + 20), q[3]);
}

// --- background image -------------------------------------------------------------------------

std::string writeImage(const char* name, int32_t w, int32_t h, int32_t color) {
  // ZUDORI_TEST_OUTPUT must be defined by the build as a directory that can be written to. The
  // draw area is released whether or not the write succeeds, and a failure is reported as an empty
  // path, which the caller asserts against.
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/" + name;
  DrawArea* img = createDrawArea();
  img->setSize(w, h, color);
  const bool ok = img->outPNG(path.c_str());
  img->release();
  return ok ? path : std::string();
}

TEST(PlotAreaImage, AlignedOnceOrTiledInsideThePlot) {
  constexpr int32_t kRed = 0xFF0000;
  const std::string path = writeImage("plot_area_tile.png", 30, 40, kRed);
  ASSERT_FALSE(path.empty());
  auto rgb = [](DrawArea* d, int32_t x, int32_t y) {
    return static_cast<int32_t>(static_cast<uint32_t>(d->getPixel(x, y)) & 0xFFFFFFu);
  };
  {
    // Centred: the image's centre at the plot's centre.
    ChartPtr c = makeChart();
    // The 30 by 40 image centred on (70, 80) covers x 55 to 85 and y 60 to 100. The probes at x 57
    // and y 62 lie just inside, those at x 53 and y 102 just outside.
    c->plotArea().setBackground2(path.c_str(), 5);
    c->plotArea().paintBackgroundImage();
    DrawArea* d = c->getChartDrawArea();
    const int32_t cx = L + W / 2, cy = T + H / 2;
    EXPECT_EQ(rgb(d, cx, cy), kRed);
    EXPECT_EQ(rgb(d, cx - 13, cy - 18), kRed);
    EXPECT_EQ(rgb(d, cx - 17, cy), 0xFFFFFF);
    EXPECT_EQ(rgb(d, cx, cy + 22), 0xFFFFFF);
  }
  {
    // Bottom-left corner on the plot's bottom-left.
    ChartPtr c = makeChart();
    // Alignment 1 puts the image at x 20 to 50 and y 90 to 130, so B - 38 = 92 is still red and L
    // + 33 = 53 is already white.
    c->plotArea().setBackground2(path.c_str(), 1);
    c->plotArea().paintBackgroundImage();
    DrawArea* d = c->getChartDrawArea();
    EXPECT_EQ(rgb(d, L + 1, B - 1), kRed);
    EXPECT_EQ(rgb(d, L + 1, B - 38), kRed);
    EXPECT_EQ(rgb(d, L + 33, B - 1), 0xFFFFFF);
    EXPECT_EQ(rgb(d, L + 1, T + 1), 0xFFFFFF);
  }
  {
    // Tiled: the whole plot covered, nothing outside it; the clip is reset.
    ChartPtr c = makeChart();
    // Alignment 0 repeats the image. A plot of 100 by 100 is no whole multiple of 30 by 40, so the
    // outer tiles would spill over without the clip rectangle around the plot.
    c->plotArea().setBackground2(path.c_str(), 0);
    c->plotArea().paintBackgroundImage();
    DrawArea* d = c->getChartDrawArea();
    for (int32_t x : {L, L + 45, L + W - 1}) {
      for (int32_t y : {T, T + 50, B - 1}) EXPECT_EQ(rgb(d, x, y), kRed) << x << "," << y;
    }
    EXPECT_EQ(rgb(d, L + W + 2, T + 5), 0xFFFFFF);
    EXPECT_EQ(rgb(d, L + 5, B + 2), 0xFFFFFF);
    const auto clips = recordsOf(c.get(), "SetClipRect");
    ASSERT_GE(clips.size(), 2u);
    EXPECT_NE(std::find(clips.begin(), clips.end(),
                        "SetClipRect(" + std::to_string(L) + ", " + std::to_string(T) + ", " +
                            std::to_string(L + W) + ", " + std::to_string(B) + ")"),
              clips.end());
    // The last clip must be the whole picture, 0 to 199 for 200 pixels. Otherwise later drawing
    // would stay confined to the plot.
    EXPECT_EQ(clips.back(), "SetClipRect(0, 0, 199, 199)");
  }
  {
    ChartPtr c = makeChart();
    // An image that cannot be loaded leaves the plot as it was, with nothing painted.
    c->plotArea().setBackground2("/nonexistent/none.png", 5);
    c->plotArea().paintBackgroundImage();
    EXPECT_EQ(rgb(c->getChartDrawArea(), L + W / 2, T + H / 2), 0xFFFFFF);
  }
}

// --- grid --------------------------------------------------------------------------------------

struct GridLine {
  bool horizontal;  // on screen
  int32_t at;       // distance from the bottom or the left
  int32_t color, width;
};

std::vector<std::string> gridRecords(const std::vector<GridLine>& lines) {
  std::vector<std::string> out;
  for (const GridLine& g : lines) {
    // Horizontal lines are expected from left to right and vertical ones from bottom to top, since
    // lineRecord is sensitive to direction.
    out.push_back(g.horizontal ? lineRecord(L, B - g.at, L + W, B - g.at, g.color, g.width)
                               : lineRecord(L + g.at, B, L + g.at, T, g.color, g.width));
  }
  return out;
}

// Major lines at 0, 50, 100 and minor ones at 25, 75 in one direction.
std::vector<GridLine> direction(bool horizontal, int32_t major, int32_t majorWidth,
                                int32_t minor, int32_t minorWidth) {
  std::vector<GridLine> out;
  for (int32_t at : {0, 50, 100}) {
    // A line is expected only if its colour is visible and its width at least 1. Minor ticks that
    // coincide with major ones, at 0, 50 and 100, are not drawn a second time.
    if (major != kNoColor && majorWidth >= 1) out.push_back({horizontal, at, major, majorWidth});
  }
  for (int32_t at : {25, 75}) {
    if (minor != kNoColor && minorWidth >= 1) out.push_back({horizontal, at, minor, minorWidth});
  }
  return out;
}

TEST(PlotAreaGrid, ColourAndWidthResolution) {
  constexpr int32_t kA = 0x0000AA, kB = 0x00BB00, kC = 0xCC0000;
  struct Case {
    const char* name;
    int32_t colors[4];  // h, v, minor h, minor v
    int32_t widths[4];
    bool swap;
    // Expected colour and width of: h major, h minor, v major, v minor.
    int32_t want[8];
  };
  // An unset vertical setting takes the horizontal one, and an unset minor setting takes the major
  // one of its own direction. With widths 0, 2, 1, -1 the horizontal major lines vanish, their
  // minor lines keep width 1, and the vertical minor lines take 2 from their major.
  const Case cases[] = {
      {"v inherits h", {kA, -1, -1, -1}, {1, -1, -1, -1}, false, {kA, 1, kA, 1, kA, 1, kA, 1}},
      {"v none", {kA, kNoColor, -1, -1}, {1, -1, -1, -1}, false,
       {kA, 1, kA, 1, kNoColor, 1, kNoColor, 1}},
      {"own minors", {kA, kB, kNoColor, kC}, {1, -1, -1, -1}, false,
       {kA, 1, kNoColor, 1, kB, 1, kC, 1}},
      {"widths", {kA, kB, -1, -1}, {2, -1, -1, 0}, false, {kA, 2, kA, 2, kB, 2, kB, 0}},
      {"own widths", {kA, kB, -1, -1}, {3, 1, 2, -1}, false, {kA, 3, kA, 2, kB, 1, kB, 1}},
      {"no major width", {kA, kB, -1, -1}, {0, 2, 1, -1}, false, {kA, 0, kA, 1, kB, 2, kB, 2}},
      {"swapped", {kA, kB, -1, -1}, {1, -1, -1, -1}, true, {kA, 1, kA, 1, kB, 1, kB, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ChartPtr c = makeChart();
    c->swapXY(k.swap);
    scale(c->xAxis(), 0, 100, 50, 25);
    scale(c->yAxis(), 0, 100, 50, 25);
    PlotAreaImpl& p = c->plotArea();
    p.setGridColor(k.colors[0], k.colors[1], k.colors[2], k.colors[3]);
    p.setGridWidth(k.widths[0], k.widths[1], k.widths[2], k.widths[3]);
    p.paintGrid();
    // The y axes' lines lie across the plot unless the axes are swapped.
    std::vector<GridLine> want = direction(!k.swap, k.want[0], k.want[1], k.want[2], k.want[3]);
    const auto second = direction(k.swap, k.want[4], k.want[5], k.want[6], k.want[7]);
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(sorted(recordsOf(c.get(), "Line")), sorted(gridRecords(want)));
  }
}

TEST(PlotAreaGrid, TickSources) {
  constexpr int32_t kA = 0x0000AA;
  struct Case {
    const char* name;
    bool scaleY, scaleY2, explicitY2;
    double y2Step;
  };
  // y lines from 0..100 step 50 on yAxis, step 20 on yAxis2 (no minors).
  const Case cases[] = {
      {"first axis", true, true, false, 20},
      {"second when the first has none", false, true, false, 20},
      {"explicit axis", true, true, true, 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ChartPtr c = makeChart();
    if (k.scaleY) scale(c->yAxis(), 0, 100, 50, 0);
    if (k.scaleY2) scale(c->yAxis2(), 0, 100, k.y2Step, 0);
    PlotAreaImpl& p = c->plotArea();
    p.setGridColor(kA, kNoColor, -1, -1);
    if (k.explicitY2) p.setGridAxis(nullptr, c->yAxis2());
    p.paintGrid();
    // An axis set with setGridAxis comes first, then the primary axis, and the second axis only
    // when the primary has no scale. The steps tell the sources apart: 20 gives six lines and 50
    // gives three.
    const bool fromSecond = !k.scaleY || k.explicitY2;
    std::vector<GridLine> want;
    const int32_t step = fromSecond ? 20 : 50;
    for (int32_t at = 0; at <= 100; at += step) want.push_back({true, at, kA, 1});
    EXPECT_EQ(sorted(recordsOf(c.get(), "Line")), sorted(gridRecords(want)));
  }
}

TEST(PlotAreaGrid, NothingWhenNeitherMajorNorMinorCanBeDrawn) {
  ChartPtr c = makeChart();
  scale(c->xAxis(), 0, 100, 50, 25);
  scale(c->yAxis(), 0, 100, 50, 25);
  // The transparent colour is inherited like any other, so setting it for the horizontal major
  // lines alone removes all four kinds of line.
  c->plotArea().setGridColor(kNoColor, -1, -1, -1);
  c->plotArea().paintGrid();
  EXPECT_TRUE(recordsOf(c.get(), "Line").empty());
}

TEST(PlotAreaGrid, In3DEachLineHasItsWallSegment) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  p.depthX = 4;
  p.depthY = 3;
  scale(c->yAxis(), 0, 100, 100, 0);
  scale(c->xAxis(), 0, 100, 100, 0);
  p.setGridColor(0x0000AA, 0x00BB00, -1, -1);
  p.paintGrid();
  std::vector<std::string> want;
  // Each tick gives two lines. For d = 0 on the y axis these are (24, 127) to (124, 127) on the
  // back wall and (20, 130) to (24, 127) on the side wall. An x tick has its slanted piece on the
  // floor.
  for (int32_t d : {0, 100}) {
    const int32_t y = B - d;
    want.push_back(lineRecord(L + 4, y - 3, L + 4 + W, y - 3, 0x0000AA, 1));
    want.push_back(lineRecord(L, y, L + 4, y - 3, 0x0000AA, 1));
    const int32_t x = L + d;
    want.push_back(lineRecord(x + 4, B - 3, x + 4, T - 3, 0x00BB00, 1));
    want.push_back(lineRecord(x, B, x + 4, B - 3, 0x00BB00, 1));
  }
  EXPECT_EQ(sorted(recordsOf(c.get(), "Line")), sorted(want));
}

// --- border --------------------------------------------------------------------------------------

TEST(PlotAreaBorder, EdgeColourResolution) {
  constexpr int32_t kLine = 0x123456;  // the chart's line colour for this test
  struct Case {
    int32_t edge, originMode;
    int32_t drawn;  // kNoColor: no border
  };
  // An unset edge falls back to the chart's line colour only while the axes are not placed at the
  // origin; in modes 1 and 2 it means no border. An explicit colour is drawn in either case.
  for (const Case k : {Case{-1, 0, kLine}, Case{-1, 1, kNoColor}, Case{-1, 2, kNoColor},
                       Case{0x00AA00, 0, 0x00AA00}, Case{0x00AA00, 1, 0x00AA00},
                       Case{kNoColor, 0, kNoColor}}) {
    SCOPED_TRACE(testing::Message() << k.edge << " " << k.originMode);
    ChartPtr c = makeChart();
    // Palette entry 1 is the line colour. Giving it an unusual value shows that the border takes
    // its colour from there and not from a fixed default.
    c->setColor(1, kLine);
    c->setAxisAtOrigin(k.originMode, 0);
    c->plotArea().setBackground(kNoColor, -1, k.edge);
    c->plotArea().paintBorder();
    c->plotArea().paintBackPlane();  // nothing without depth
    const auto boxes = boxesOf(c.get());
    if (k.drawn == kNoColor) {
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(boxes, (std::vector<Box>{box(L, B, L + W, T, k.drawn, kNoColor)}));
    }
    EXPECT_TRUE(recordsOf(c.get(), "Shape").empty());
  }
}

TEST(PlotAreaBorder, In3DBackPlaneAndFrontLines) {
  constexpr int32_t kEdge = 0x00AA00;
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  p.depthX = 4;
  p.depthY = 3;
  p.setBackground(kNoColor, -1, kEdge);
  p.paintBackPlane();
  EXPECT_EQ(boxesOf(c.get()),
            (std::vector<Box>{box(L + 4, B - 3, L + 4 + W, T - 3, kEdge, kNoColor)}));
  EXPECT_EQ(countWithFill(recordsOf(c.get(), "Shape"), kNoColor), 2);
  EXPECT_TRUE(recordsOf(c.get(), "Line").empty());
  p.paintBorder();
  // Once the back plane is painted, the border adds just these four lines, compared in drawing
  // order. The last one joins the front corner (120, 130) to the back corner (124, 127).
  const std::vector<std::string> want = {
      lineRecord(L + 4 + W, B - 3, L + 4 + W, T - 3, kEdge, 1),
      lineRecord(L, B, L, T, kEdge, 1),
      lineRecord(L, B, L + W, B, kEdge, 1),
      lineRecord(L + W, B, L + W + 4, B - 3, kEdge, 1),
  };
  EXPECT_EQ(recordsOf(c.get(), "Line"), want);
  // The record still holds the back plane's rectangle, so a count of 1 means that the border added
  // no rectangle of its own.
  EXPECT_EQ(boxesOf(c.get()).size(), 1u);
}

// The plot area and the axes around it given positions, sizes, margins and
// offsets at the ends of the int32 range: the chart renders without a
// sanitizer report, which fails the run.
TEST(PlotArea, ExtremeGeometryRendersWithoutOverflow) {
  const struct {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so each entry has to work
    // on the chart it is handed and nothing else.
    void (*set)(XYChartImpl&);
  } cases[] = {
      {"plot area at INT_MAX", [](XYChartImpl& c) { (void)c.setPlotArea(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0xEEEEEE, -1, 0, 0xCCCCCC, 0xCCCCCC); }},
      {"plot area at INT_MIN", [](XYChartImpl& c) { (void)c.setPlotArea(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xEEEEEE, -1, 0, 0xCCCCCC, 0xCCCCCC); }},
      {"negative plot size", [](XYChartImpl& c) { (void)c.setPlotArea(INT_MAX, INT_MIN, INT_MIN, INT_MIN, 0xEEEEEE, -1, 0, 0xCCCCCC, 0xCCCCCC); }},
      {"grid widths", [](XYChartImpl& c) { c.getPlotArea()->setGridWidth(INT_MAX, INT_MAX, INT_MIN, INT_MIN); }},
      {"clipping", [](XYChartImpl& c) { c.setClipping(INT_MAX); }},
      {"clipping min", [](XYChartImpl& c) { c.setClipping(INT_MIN); }},
      {"packed", [](XYChartImpl& c) { c.packPlotArea(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX); }},
      {"axis offset", [](XYChartImpl& c) { c.xAxis()->setOffset(INT_MAX, INT_MIN); c.yAxis()->setOffset(INT_MIN, INT_MAX); }},
      {"added axis", [](XYChartImpl& c) { (void)c.addAxis(4, INT_MAX); (void)c.addAxis(8, INT_MIN); }},
      {"ticks", [](XYChartImpl& c) { c.xAxis()->setTickLength2(INT_MAX, INT_MIN); c.yAxis()->setTickWidth(INT_MAX, INT_MAX); }},
      {"label gap", [](XYChartImpl& c) { c.xAxis()->setLabelGap(INT_MAX); c.yAxis()->setLabelGap(INT_MIN); }},
      {"title gap", [](XYChartImpl& c) {
         (void)c.xAxis()->setTitle("x", "", 10, 0);
         c.xAxis()->setTitlePos(2, INT_MAX);
         (void)c.yAxis()->setTitle("y", "", 10, 0);
         c.yAxis()->setTitlePos(4, INT_MIN);
       }},
      {"axis width", [](XYChartImpl& c) { c.xAxis()->setWidth(INT_MAX); c.yAxis()->setWidth(INT_MIN); }},
      {"axis margins", [](XYChartImpl& c) { c.xAxis()->setMargin(INT_MAX, INT_MAX); c.yAxis()->setMargin(INT_MIN, INT_MIN); }},
      {"axis indent", [](XYChartImpl& c) { c.xAxis()->setIndent(INT_MAX); c.yAxis()->setIndent(INT_MIN); }},
      {"tick density", [](XYChartImpl& c) { c.xAxis()->setTickDensity(INT_MAX, INT_MAX); c.yAxis()->setTickDensity(INT_MIN, INT_MIN); }},
      {"label step", [](XYChartImpl& c) { c.xAxis()->setLabelStep(INT_MAX, INT_MAX, INT_MAX, INT_MAX); c.yAxis()->setLabelStep(INT_MIN, INT_MIN, INT_MIN, INT_MIN); }},
      {"label end space", [](XYChartImpl& c) { c.xAxis()->setLabelAlignment(1, INT_MAX); }},
  };
  const double data[] = {1, 3, 2, 5};
  for (const auto& k : cases) {
    ChartPtr c = makeChart();
    (void)c->addLineLayer(DoubleArray(4, data), 0xFF0000, "line", 0);
    // Applied after the layer is added and before rendering, so the extreme values meet real data
    // in layout and drawing.
    k.set(*c);
    EXPECT_NE(c->makeChart3(), nullptr) << k.what;
  }
}

}  // namespace
}  // namespace zd
