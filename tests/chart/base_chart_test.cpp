// The chart object: defaults, surface preparation, draw objects it makes,
// geometry questions, shadow extent and teardown.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/base_chart_impl.h"
#include "chart/gfml_table.h"
#include "chart/legend_box_impl.h"
#include "chart/line.h"
#include "chart/multi_chart.h"
#include "chart/text_box_impl2.h"
#include "chart/title_text_box.h"
#include "core/stream.h"
#include "draw/draw_area.h"
#include "test_chart.h"

namespace {

using zd::DrawArea;
using zd::test::TestChart;

// Brings hex colour literals above 0x7FFFFFFF into int32_t, the type the chart's colour parameters
// and results use; without it the braced case tables would be rejected as narrowing.
constexpr int32_t c(uint32_t v) { return static_cast<int32_t>(v); }

// Returns a copy of the recording, so the text stays valid while the surface goes on recording. An
// empty block gives an empty string.
std::string kvg(DrawArea* d) {
  const zd::ByteBlock b = d->outKVG2();
  return b.empty() ? std::string() : std::string(b.data, static_cast<size_t>(b.len));
}

// Matches only at the start of a line, so the same text inside another command's arguments is not
// counted. Lines come back in recording order, without their newline.
std::vector<std::string> linesStartingWith(const std::string& script, const std::string& head) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < script.size()) {
    size_t end = script.find('\n', pos);
    // Keeps a last line that has no newline; pos then moves past the end and stops the loop.
    if (end == std::string::npos) end = script.size();
    std::string line = script.substr(pos, end - pos);
    if (line.rfind(head, 0) == 0) out.push_back(line);
    pos = end + 1;
  }
  return out;
}

// A PNG of w x h opaque pixels, each distinct.
std::string testPng(int32_t w, int32_t h, std::vector<uint32_t>& pixels) {
  pixels.clear();
  // Each step in x adds to the red byte and each step in y to the green one, so pixel (1, 1) is
  // 0x516960. The bytes do not overflow up to 5 x 5 pixels; larger images could carry into the
  // next byte.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      pixels.push_back(0x204060u + static_cast<uint32_t>(x) * 0x310000u +
                       static_cast<uint32_t>(y) * 0x002900u);
  qor::ostrstream out;
  EXPECT_TRUE(zd::encodeArgbAsPng(out, pixels.data(), w, h));
  return std::string(out.start(), static_cast<size_t>(out.size()));
}

uint32_t pixel(DrawArea* d, int32_t x, int32_t y) {
  return static_cast<uint32_t>(d->getPixel(x, y));
}

TEST(BaseChart, NewChartDefaults) {
  TestChart chart;
  EXPECT_EQ(chart.getWidth(), 480);
  EXPECT_EQ(chart.getHeight(), 360);
  EXPECT_EQ(chart.getColor(c(0xFFFF0008u)), 0xFF3333);
  EXPECT_EQ(chart.getColor(c(0xFFFF0000u)), 0xFFFFFF);
  // 0x27 is 39, the last entry of the default palette.
  EXPECT_EQ(chart.getColor(c(0xFFFF0027u)), 0x999999);
  // 40 entries and no more: entry 40 cycles back onto the data colours,
  // so the end marker was not stored as an entry.
  EXPECT_EQ(chart.getColor(c(0xFFFF0028u)), 0xFF3333);
  EXPECT_EQ(chart.legendBox(), nullptr);
  EXPECT_EQ(chart.paintIndex(), -1);
  EXPECT_TRUE(chart.drawObjects().empty());
  EXPECT_FALSE(chart.surfacePrepared());
  EXPECT_EQ(chart.getAbsOffsetX(), 0);
  EXPECT_EQ(chart.getAbsOffsetY(), 0);
  EXPECT_EQ(chart.getFrameWidth(), 0);
}

// setSize before preparation only stores the size. The first getDrawArea prepares the surface, and
// from then on setSize prepares it again itself.
TEST(BaseChart, SurfaceIsSizedOnlyOncePreparedAndAgainBySetSize) {
  TestChart chart;
  chart.setSize(200, 100);
  // getChartDrawArea returns the same surface as getDrawArea but does not prepare it, so the test
  // can look at the recording beforehand.
  DrawArea* d = chart.getChartDrawArea();
  EXPECT_TRUE(linesStartingWith(kvg(d), "SetSize(").empty());
  EXPECT_EQ(chart.getWidth(), 200);
  EXPECT_EQ(chart.getHeight(), 100);

  EXPECT_EQ(chart.getDrawArea(), d);
  EXPECT_TRUE(chart.surfacePrepared());
  std::vector<std::string> sizes = linesStartingWith(kvg(d), "SetSize(");
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].rfind("SetSize(200, 100, ", 0), 0u) << sizes[0];
  // The first preparation records no SetBgColor; it appears only when the surface is prepared
  // again.
  EXPECT_TRUE(linesStartingWith(kvg(d), "SetBgColor(").empty());

  // A second getDrawArea prepares nothing.
  chart.getDrawArea();
  EXPECT_EQ(linesStartingWith(kvg(d), "SetSize(").size(), 1u);

  chart.setSize(300, 150);
  const std::string script = kvg(d);
  sizes = linesStartingWith(script, "SetSize(");
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[1].rfind("SetSize(300, 150, ", 0), 0u) << sizes[1];
  EXPECT_EQ(linesStartingWith(script, "SetBgColor(").size(), 1u);
  // When preparing again, the background colour has to be recorded before the new size.
  EXPECT_LT(script.find("SetBgColor("), script.find("SetSize(300"));
  EXPECT_EQ(d->getWidth(), 300);
  EXPECT_EQ(d->getHeight(), 150);
}

// Codes 1 to 3 lie along the bottom with the chart's width. Codes 4 and 6 are turned by 90 degrees
// at the sides with its height. Code 5 is centred with no fixed size. All other codes tried, even
// 0, 10 and -7, are placed at the top, yet keep their own number as alignment.
TEST(BaseChart, TitlePlacementByAlignment) {
  constexpr int32_t W = 201, H = 101;
  struct Case {
    int32_t alignment;
    int32_t x, y;
    double angle;
    int32_t textAlignment;
    int32_t fixedW, fixedH;
    bool owned;
  };
  // With 201 x 101 the last column is 200 and the last row 100, and the centre is (100, 50) by
  // integer division.
  const Case cases[] = {
      {1, 0, H - 1, 0, 1, W, 0, true},      {2, 0, H - 1, 0, 2, W, 0, true},
      {3, 0, H - 1, 0, 3, W, 0, true},      {4, 0, 0, 90, 4, 0, H, true},
      {5, W / 2, H / 2, 0, 5, 0, 0, false}, {6, W - 1, 0, 90, 6, 0, H, true},
      {7, 0, 0, 0, 7, W, 0, true},          {8, 0, 0, 0, 8, W, 0, true},
      {9, 0, 0, 0, 9, W, 0, true},          {0, 0, 0, 0, 0, W, 0, true},
      {10, 0, 0, 0, 10, W, 0, true},        {-7, 0, 0, 0, -7, W, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.alignment);
    TestChart chart(W, H);
    zd::TextBox* box = chart.addTitle2(k.alignment, "Title <*b*>x", "Liberation Sans", 13.5,
                                       0x112233, 0x445566, 0x778899);
    auto* title = dynamic_cast<zd::TitleTextBox*>(box);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(chart.drawObjects().size(), 1u);
    EXPECT_EQ(chart.drawObjects()[0], static_cast<zd::DrawObj*>(box));
    EXPECT_EQ(title->titleAlignment(), k.alignment);
    EXPECT_EQ(title->getX(), k.x);
    EXPECT_EQ(title->getY(), k.y);
    EXPECT_EQ(title->getFontAngle(), k.angle);
    // Side titles are turned through the font angle; the vertical text flag stays off even for
    // codes 4 and 6.
    EXPECT_FALSE(title->isVertical());
    EXPECT_EQ(title->getAlignment(), k.textAlignment);
    EXPECT_EQ(title->getFixedWidth(), k.fixedW);
    EXPECT_EQ(title->getFixedHeight(), k.fixedH);
    // The centred title is the only one that gets no owner chart.
    EXPECT_EQ(title->ownerChart(), k.owned ? static_cast<zd::BaseChart*>(&chart) : nullptr);
    EXPECT_STREQ(title->getText(), "Title <*b*>x");
    EXPECT_STREQ(title->getFontName(), "Liberation Sans");
    EXPECT_EQ(title->getFontSize(), 13.5);
    EXPECT_EQ(title->getFontColor(), 0x112233);
    EXPECT_EQ(title->getBgColor(), 0x445566);
    EXPECT_EQ(title->getEdgeColor(), 0x778899);
    EXPECT_EQ(title->getEffect(), 0);
    EXPECT_EQ(title->getZOrder(), 65535);
  }
}

// A title treats a null and an empty font name alike and uses "bold". Free text does not: a null
// name is stored as an empty one.
TEST(BaseChart, TitleFontDefaultsToBoldFreeTextKeepsItsFont) {
  TestChart chart;
  struct Case {
    const char* given;
    const char* title;
  };
  const Case cases[] = {{nullptr, "bold"}, {"", "bold"}, {"italic", "italic"}};
  for (const Case& k : cases) {
    auto* t = dynamic_cast<zd::TextBoxImpl2*>(chart.addTitle("T", k.given, 10, 0, 0, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->getFontName(), k.title);
  }
  // addTitle is the top title.
  auto* top = dynamic_cast<zd::TitleTextBox*>(chart.addTitle("T", nullptr, 10, 0, 0, 0));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->titleAlignment(), 8);
  EXPECT_EQ(top->getAlignment(), 8);

  auto* free = dynamic_cast<zd::TextBoxImpl2*>(
      chart.addText(12, 34, "free", nullptr, 9, 0x010203, 3, 45, true));
  ASSERT_NE(free, nullptr);
  // Free text is a plain TextBoxImpl2 with no owner chart, so its position is simply the one
  // given.
  EXPECT_EQ(dynamic_cast<zd::TitleTextBox*>(free), nullptr);
  EXPECT_STREQ(free->getFontName(), "");
  EXPECT_EQ(free->getX(), 12);
  EXPECT_EQ(free->getY(), 34);
  EXPECT_STREQ(free->getText(), "free");
  EXPECT_EQ(free->getFontSize(), 9);
  EXPECT_EQ(free->getFontColor(), 0x010203);
  EXPECT_EQ(free->getAlignment(), 3);
  EXPECT_EQ(free->getFontAngle(), 45);
  EXPECT_TRUE(free->isVertical());
  EXPECT_EQ(free->ownerChart(), nullptr);
  EXPECT_EQ(chart.drawObjects().back(), static_cast<zd::DrawObj*>(free));
}

// The bottom and right edges are size - 1, which would overflow for INT32_MIN. The expected
// coordinates stay at INT32_MIN.
TEST(BaseChart, TitleOnAChartOfExtremeSizeStaysInRange) {
  TestChart chart(INT32_MIN, INT32_MIN);
  auto* bottom = dynamic_cast<zd::TextBoxImpl2*>(chart.addTitle2(2, "b", nullptr, 8, 0, 0, 0));
  auto* right = dynamic_cast<zd::TextBoxImpl2*>(chart.addTitle2(6, "r", nullptr, 8, 0, 0, 0));
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(bottom->getY(), INT32_MIN);
  EXPECT_EQ(right->getX(), INT32_MIN);
}

TEST(BaseChart, LineAndTableAreMadeAndListedInOrder) {
  TestChart chart;
  zd::Line* line = chart.addLine(1, 2, 30, 40, 0x123456, 3);
  zd::GFMLTable* table = chart.addTable(5, 6, 7, 3, 2);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(chart.drawObjects().size(), 2u);
  EXPECT_EQ(chart.drawObjects()[0], line);
  EXPECT_EQ(chart.drawObjects()[1], table);
  EXPECT_EQ(table->getColCount(), 3);
  EXPECT_EQ(table->getRowCount(), 2);

  // The line draws what it was given, as the surface's own line call would.
  DrawArea* painted = zd::createDrawArea();
  DrawArea* direct = zd::createDrawArea();
  line->paint(painted);
  direct->line(1, 2, 30, 40, 0x123456, 3);
  EXPECT_EQ(kvg(painted), kvg(direct));
  // createDrawArea gives the test a reference of its own to each surface, so the test must release
  // both.
  painted->release();
  direct->release();
}

// The colour makers reach the chart's surface with their arguments in the
// surface's own order: the same call made directly on an identical chart's
// surface gives the same colour and the same recording.
TEST(BaseChart, ColourMakersAndSettingsReachTheSurface) {
  // The array holds pairs of a position and a colour, so six numbers describe three stops, at 0,
  // 128 and 256.
  const int32_t stops[] = {0, 0xFF0000, 128, 0x00FF00, 256, 0x0000FF};
  const zd::IntArray stopArray(6, stops);
  const int32_t pattern[] = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666};
  const zd::IntArray patternArray(6, pattern);
  struct Case {
    const char* name;
    std::function<int32_t(zd::BaseChart&)> viaChart;
    std::function<int32_t(DrawArea&)> direct;
  };
  // Several calls differ in shape between the two sides. For linear2 the chart takes the stops
  // before the flag, while the surface takes the flag, then a count and a pointer. A swapped
  // argument in between would change the result or the recording.
  const Case cases[] = {
      {"linear2",
       [&](zd::BaseChart& ch) { return ch.linearGradientColor2(1, 2, 30, 40, stopArray, true); },
       [&](DrawArea& d) { return d.linearGradientColor2(1, 2, 30, 40, true, 6, stops); }},
      {"radial2",
       [&](zd::BaseChart& ch) { return ch.radialGradientColor2(5, 6, 7, 8, stopArray, false); },
       [&](DrawArea& d) { return d.radialGradientColor2(5, 6, 7, 8, false, stopArray); }},
      {"linear",
       [](zd::BaseChart& ch) {
         return ch.linearGradientColor(1, 2, 3, 4, 0x102030, 0x405060, true);
       },
       [](DrawArea& d) { return d.linearGradientColor(1, 2, 3, 4, 0x102030, 0x405060, true); }},
      {"radial",
       [](zd::BaseChart& ch) {
         return ch.radialGradientColor(9, 8, 7, 6, 0x102030, 0x405060, false);
       },
       [](DrawArea& d) { return d.radialGradientColor(9, 8, 7, 6, 0x102030, 0x405060, false); }},
      {"gradient",
       [](zd::BaseChart& ch) { return ch.gradientColor(0, 1, 20, 21, 0x102030, 0x405060); },
       [](DrawArea& d) { return d.gradientColor(0, 1, 20, 21, 0x102030, 0x405060); }},
      {"gradient2", [&](zd::BaseChart& ch) { return ch.gradientColor2(stopArray, 30, 1.5, 3, 4); },
       [&](DrawArea& d) { return d.gradientColor2(stopArray, 30, 1.5, 3, 4); }},
      {"gradient2a", [&](zd::BaseChart& ch) { return ch.gradientColor2a(stops, 60, 0.5, 7, 8); },
       [&](DrawArea& d) { return d.gradientColor2a(stops, 60, 0.5, 7, 8); }},
      {"pattern", [&](zd::BaseChart& ch) { return ch.patternColor(patternArray, 2, 1, 2); },
       [&](DrawArea& d) { return d.patternColor(patternArray, 2, 1, 2); }},
      {"pattern3", [&](zd::BaseChart& ch) { return ch.patternColor3(pattern, 3, 2, 4, 5); },
       [&](DrawArea& d) { return d.patternColor3(pattern, 3, 2, 4, 5); }},
      {"dash", [](zd::BaseChart& ch) { return ch.dashLineColor(0x123456, 0x0505); },
       [](DrawArea& d) { return d.dashLineColor(0x123456, 0x0505); }},
      {"brightness", [](zd::BaseChart& ch) { return ch.adjustBrightness(c(0xFFFF0009u), 0.5); },
       [](DrawArea& d) { return d.adjustBrightness(c(0xFFFF0009u), 0.5); }},
      {"half", [](zd::BaseChart& ch) { return ch.halfColor(0x884422); },
       [](DrawArea& d) { return d.halfColor(0x884422); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Takes two fresh charts for each case, so both surfaces start from the same palette and no
    // colour made earlier can affect the value returned.
    TestChart a, b;
    const int32_t viaChart = k.viaChart(a);
    const int32_t direct = k.direct(*b.getChartDrawArea());
    EXPECT_EQ(viaChart, direct);
    EXPECT_EQ(kvg(a.getChartDrawArea()), kvg(b.getChartDrawArea()));
  }

  // The remaining settings return no colour, so they are read back from the surface. None of them
  // needs the surface to be prepared.
  TestChart chart;
  DrawArea* d = chart.getChartDrawArea();
  chart.setSearchPath("/some/where");
  EXPECT_STREQ(d->getSearchPath(), "/some/where");
  chart.setDefaultFonts("n.ttf", "b.ttf", "i.ttf", "bi.ttf");
  EXPECT_STREQ(d->resolveFontName("bold"), "b.ttf");
  EXPECT_STREQ(d->resolveFontName("boldItalic"), "bi.ttf");
  chart.setFontTable(7, "seven.ttf");
  EXPECT_STREQ(d->resolveFontName("font7"), "seven.ttf");
}

// A null object is handed back as null and not listed, so code that walks the list meets no null
// entry from here.
TEST(BaseChart, NullDrawObjectIsNotListed) {
  TestChart chart;
  EXPECT_EQ(chart.addDrawObj(nullptr), nullptr);
  EXPECT_TRUE(chart.drawObjects().empty());
}

// The first getLegend creates the legend and later calls return the same one. Until an addLegend
// call places it, both coordinates hold kUnplaced.
TEST(BaseChart, LegendIsMadeOnceUnplaced) {
  TestChart chart;
  zd::LegendBox* legend = chart.getLegend();
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(chart.getLegend(), legend);
  EXPECT_EQ(chart.legendBox(), legend);
  auto* impl = dynamic_cast<zd::LegendBoxImpl*>(legend);
  ASSERT_NE(impl, nullptr);
  EXPECT_FALSE(impl->placed());
  EXPECT_EQ(legend->getLeftX(), zd::BaseChartImpl::kUnplaced);
  EXPECT_EQ(legend->getTopY(), zd::BaseChartImpl::kUnplaced);
  // The legend is not a draw object of the list.
  EXPECT_TRUE(chart.drawObjects().empty());
}

// Column counts from 0 to 1000 are kept, and so is -2. Anything else becomes 1, so 1001, -1 and -3
// all give a single column.
TEST(BaseChart, LegendColumnsAndStyle) {
  struct Case {
    int32_t given;
    int32_t columns;
  };
  const Case cases[] = {{0, 0},  {1, 1},   {7, 7},  {1000, 1000},   {1001, 1},
                        {-1, 1}, {-2, -2}, {-3, 1}, {INT32_MIN, 1}, {INT32_MAX, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.given);
    TestChart chart;
    zd::LegendBox* legend = chart.addLegend2(5, 6, k.given, "italic", 11);
    // addLegend2 sets up the chart's one legend and returns it, so it is the object getLegend
    // gives.
    ASSERT_EQ(legend, chart.getLegend());
    auto* impl = dynamic_cast<zd::LegendBoxImpl*>(legend);
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->columns(), k.columns);
    EXPECT_TRUE(impl->placed());
    EXPECT_EQ(legend->getLeftX(), 5);
    EXPECT_EQ(legend->getTopY(), 6);
    EXPECT_EQ(impl->fontName(), "italic");
    EXPECT_EQ(legend->getFontSize(), 11);
    // A newly added legend has no background colour. Its edge is a reference to palette entry 1,
    // not a fixed colour, so it follows the chart's palette.
    EXPECT_EQ(impl->backgroundColor(), c(0xFF000000u));
    EXPECT_EQ(impl->edgeColor(), c(0xFFFF0001u));
    EXPECT_EQ(legend->getEffect(), 0);
  }
}

// The vertical flag becomes a column count: true gives 1 and false gives 0. The second call
// changes the existing object, so impl stays valid and shows the new values.
TEST(BaseChart, AddLegendTwiceRepositionsTheSameLegend) {
  TestChart chart;
  zd::LegendBox* first = chart.addLegend(10, 20, true, nullptr, 8);
  auto* impl = dynamic_cast<zd::LegendBoxImpl*>(first);
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->columns(), 1);
  zd::LegendBox* second = chart.addLegend(30, 40, false, "bold", 9);
  EXPECT_EQ(second, first);
  EXPECT_EQ(impl->columns(), 0);
  EXPECT_EQ(first->getLeftX(), 30);
  EXPECT_EQ(first->getTopY(), 40);
  EXPECT_EQ(impl->fontName(), "bold");
  EXPECT_EQ(first->getFontSize(), 9);
}

// The offset is the sum over the enclosing charts, found when asked: 10 + 5 = 15 across and 20 + 6
// = 26 down. Adding inner to outer therefore also moves the chart already inside inner.
TEST(BaseChart, AbsoluteOffsetComesFromTheMultiCharts) {
  TestChart chart;
  zd::MultiChart* inner = zd::createMultiChart(100, 100, 0xFFFFFF, 0, 0);
  zd::MultiChart* outer = zd::createMultiChart(300, 300, 0xFFFFFF, 0, 0);
  inner->addChart(10, 20, &chart);
  EXPECT_EQ(chart.getAbsOffsetX(), 10);
  EXPECT_EQ(chart.getAbsOffsetY(), 20);
  outer->addChart(5, 6, inner);
  EXPECT_EQ(chart.getAbsOffsetX(), 15);
  EXPECT_EQ(chart.getAbsOffsetY(), 26);
  EXPECT_EQ(inner->getAbsOffsetX(), 5);
  // Destroying outer leaves inner alive, and destroying inner leaves the chart alive. The chart
  // loses its parent and its offset returns to 0.
  outer->destroy();
  inner->destroy();
  EXPECT_EQ(chart.parentChart(), nullptr);
  EXPECT_EQ(chart.getAbsOffsetX(), 0);
  EXPECT_EQ(chart.getAbsOffsetY(), 0);
}

// Codes 0x107, 0x109, 0x103 and 0x101 return the four radii in the order setRoundedFrame takes
// them. 0x202 is height - 1 and 0x206 is width - 1. The other codes tried return 0.
TEST(BaseChart, AttributesByCode) {
  TestChart chart(480, 360);
  chart.setRoundedFrame(0xFFFFFF, 11, 22, 33, 44);
  struct Case {
    int32_t code;
    double value;
  };
  const Case cases[] = {
      {0x107, 11},  {0x109, 22}, {0x103, 33}, {0x101, 44}, {0x105, 0}, {0x100, 0}, {0x202, 359},
      {0x206, 479}, {0x204, 0},  {0x208, 0},  {0x205, 0},  {0x007, 0}, {0x307, 0}, {-1, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(chart.getAttribute(k.code), k.value) << k.code;

  // Radii as set, without limits; edges of a size at the int32 end.
  chart.setRoundedFrame(0xFFFFFF, 100000, -5, -1, INT32_MIN);
  EXPECT_EQ(chart.getAttribute(0x107), 100000);
  EXPECT_EQ(chart.getAttribute(0x109), -5);
  // This radius was given as -1 and so answers with the first one, while -5 above is returned as
  // it is.
  EXPECT_EQ(chart.getAttribute(0x103), 100000);
  EXPECT_EQ(chart.getAttribute(0x101), static_cast<double>(INT32_MIN));
  chart.setSize(INT32_MIN, INT32_MIN);
  // The subtraction has to happen in double; in int32 it would overflow.
  EXPECT_EQ(chart.getAttribute(0x202), static_cast<double>(INT32_MIN) - 1);
  EXPECT_EQ(chart.getAttribute(0x206), static_cast<double>(INT32_MIN) - 1);
}

// On each axis the shadow adds max(0, blur + offset) on one side and max(0, blur - offset) on the
// other. Offset 4 with blur 3 adds 7 + 0. Offset -1 with blur 3 adds 2 + 4 = 6.
TEST(BaseChart, OuterSizeAddsTheShadowExtent) {
  struct Case {
    int32_t color, offsetX, offsetY, blur;
    int32_t width, height;
    int32_t outerW, outerH;
  };
  // This colour means no shadow.
  const int32_t none = c(0xFF000000u);
  const Case cases[] = {
      // Without a shadow colour the offsets do not count.
      {none, 10, 10, 10, 480, 360, 480, 360},
      {none, 500, -20, 99, 100, 50, 100, 50},
      {0x808080, 10, 10, 10, 480, 360, 480 + 20, 360 + 20},
      {0x808080, 4, 7, 3, 100, 50, 100 + 7, 50 + 10},
      // A negative offset widens on the other side.
      {0x808080, -5, -1, 3, 100, 50, 100 + 8, 50 + 6},
      // An offset beyond the blur adds nothing on the far side.
      {0x808080, 20, -20, 5, 100, 50, 100 + 25, 50 + 25},
      {0x808080, 0, 0, 0, 100, 50, 100, 50},
      // A negative blur counts as none.
      {0x808080, 2, 2, -10, 100, 50, 100 + 2, 50 + 2},
      {0x808080, -3, 4, -1, 100, 50, 100 + 3, 50 + 4},
      // Sums past the int32 range stick to its end.
      {0x808080, INT32_MAX, 0, INT32_MAX, INT32_MAX, 5, INT32_MAX, INT32_MAX},
      {0x808080, INT32_MIN, INT32_MIN, INT32_MIN, 100, 100, INT32_MAX, INT32_MAX},
      {0x808080, 0, 0, 10, INT32_MIN, INT32_MIN, INT32_MIN + 20, INT32_MIN + 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.offsetX << " " << k.offsetY << " " << k.blur);
    TestChart chart(k.width, k.height);
    chart.setDropShadow(k.color, k.offsetX, k.offsetY, k.blur);
    EXPECT_EQ(chart.getOuterWidth(), k.outerW);
    EXPECT_EQ(chart.getOuterHeight(), k.outerH);
    // The shadow changes only the outer size; the chart's own width stays as it was set.
    EXPECT_EQ(chart.getWidth(), k.width);
    // The surface grows by the same extent when the shadow is drawn.
    if (k.width > 0 && k.height > 0 && k.outerW <= 1000 && k.outerH <= 1000) {
      // Only rows with positive sizes of up to 1000 get here, because the extreme ones would ask
      // for a surface up to INT32_MAX pixels wide.
      DrawArea* d = chart.makeChart3();
      EXPECT_EQ(d->getWidth(), k.outerW);
      EXPECT_EQ(d->getHeight(), k.outerH);
    }
  }
}

// A background image drawn at preparation: placed by a keypad code, tiled
// for any other.
TEST(BaseChart, BackgroundImagePlacedOrTiled) {
  // The image fits three times across the width but not evenly into the height, so the tiled cases
  // also check a cut bottom row.
  constexpr int32_t W = 9, H = 7, IW = 3, IH = 2;
  std::vector<uint32_t> image;
  const std::string png = testPng(IW, IH, image);
  const uint32_t background = 0x00FFFFFFu;

  // Where the chart's anchor and the image's own anchor of a keypad code lie.
  auto anchorX = [](int32_t w, int32_t a) { return a % 3 == 1 ? 0 : a % 3 == 2 ? w / 2 : w - 1; };
  // Codes 7 to 9 are the top row, 4 to 6 the middle and 1 to 3 the bottom, as on a keypad. Both
  // helpers are called only for codes 1 to 9.
  auto anchorY = [](int32_t h, int32_t a) { return a >= 7 ? 0 : a >= 4 ? h / 2 : h - 1; };

  // Runs one code past the keypad at the top and two at the bottom, so -1, 0 and 10 show the
  // tiling.
  for (int32_t a = -1; a <= 10; ++a) {
    SCOPED_TRACE(a);
    TestChart chart(W, H);
    chart.setResource("bg", zd::ByteBlock(static_cast<int32_t>(png.size()), png.data()));
    chart.setBgImage("@/bg", a);
    DrawArea* d = chart.getDrawArea();
    d->getCanvas();
    const bool placed = a >= 1 && a <= 9;
    // Puts the image's anchor on the chart's anchor. For code 5 the left edge is 4 - 1 = 3 and the
    // top edge 3 - 1 = 2; for code 3 they are 8 - 2 = 6 and 6 - 1 = 5.
    const int32_t left = placed ? anchorX(W, a) - anchorX(IW, a) : 0;
    const int32_t top = placed ? anchorY(H, a) - anchorY(IH, a) : 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        uint32_t expected;
        if (placed) {
          const bool inside = x >= left && x < left + IW && y >= top && y < top + IH;
          expected = inside ? image[static_cast<size_t>((y - top) * IW + (x - left))] : background;
        } else {
          // Tiling starts at the top left corner, so pixel (4, 3) shows image pixel (1, 1), at
          // index 3.
          expected = image[static_cast<size_t>((y % IH) * IW + (x % IW))];
        }
        ASSERT_EQ(pixel(d, x, y), expected) << x << "," << y;
      }
  }
}

TEST(BaseChart, WallpaperTilesAndAMissingImageDrawsNothing) {
  constexpr int32_t W = 5, H = 4, IW = 2, IH = 3;
  std::vector<uint32_t> image;
  const std::string png = testPng(IW, IH, image);
  TestChart chart(W, H);
  chart.setResource("wp", zd::ByteBlock(static_cast<int32_t>(png.size()), png.data()));
  chart.setBgImage("@/wp", 5);
  // Replaces the centred image set just before. If alignment 5 survived, only the middle of the
  // chart would show the image.
  chart.setWallpaper("@/wp");
  DrawArea* d = chart.getDrawArea();
  d->getCanvas();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      ASSERT_EQ(pixel(d, x, y), image[static_cast<size_t>((y % IH) * IW + (x % IW))]);

  // An image that cannot be found does not stop the preparation: the green background still fills
  // the surface.
  TestChart missing(W, H);
  missing.setBackground(0x00FF00, c(0xFF000000u), 0);
  missing.setWallpaper("@/no_such_image");
  DrawArea* m = missing.getDrawArea();
  m->getCanvas();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) ASSERT_EQ(pixel(m, x, y), 0x00FF00u);
}

TEST(BaseChart, TeardownDestroysDrawObjectsInListOrder) {
  // Logs its id when destroyed and then deletes itself, so it must be created with new. It reads
  // nothing after the delete.
  struct Tracked : zd::DrawObj {
    Tracked(std::vector<int>* l, int i) : log(l), id(i) {}
    void paint(DrawArea*) override {}
    void destroy() override {
      log->push_back(id);
      delete this;
    }
    std::vector<int>* log;
    int id;
  };
  std::vector<int> log;
  // Created with new because destroy ends its life; the pointer must not be used after that call.
  auto* chart = new TestChart();
  chart->addDrawObj(new Tracked(&log, 1));
  chart->addTitle("title", nullptr, 10, 0, 0, 0);
  chart->addDrawObj(new Tracked(&log, 2));
  Tracked* last = new Tracked(&log, 3);
  // The lowest z order belongs to the last object listed. Teardown sorted by z order would log 3
  // first, so the expected 1, 2, 3 tells the two orders apart.
  last->setZOrder(-5);
  chart->addDrawObj(last);
  chart->getLegend();
  // The surface outlives the chart while someone else holds it.
  DrawArea* d = chart->getDrawArea();
  // Without this extra reference the surface could go away with the chart, and reading its
  // recording below would use a freed object.
  d->addRef();
  chart->destroy();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(linesStartingWith(kvg(d), "SetSize(").size(), 1u);
  // Gives back the reference taken above, now that the recording has been read.
  d->release();
}

}  // namespace
