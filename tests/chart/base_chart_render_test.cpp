/*
 * Follows a chart through its whole rendering: layout, drawing objects in z-order around the body,
 * the legend, the frame and the output in each format. A logging chart and probe objects write the
 * paint order into a shared log, while the drawing script from makeChart2(8) shows what reached
 * the surface and in which order. Layout and body run once per chart; later outputs just append
 * objects added since. The last part renders charts with positions and sizes at the ends of the
 * int32 range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "chart/json_writer.h"
#include "chart/legend_box.h"
#include "chart/test_chart.h"
#include "chart/text_box.h"
#include "chart/value_formatter.h"
#include "core/value_array.h"
#include "draw/draw_area.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/wbmp_reader.h"

namespace zd {
namespace {

// Given to a Probe it means that no line is drawn; in the frame cases it fills the colour
// arguments that are expected to be left out.
constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);

// A chart type whose body notes in the paint log when it is drawn.
class LoggingChart : public test::TestChart {
 public:
  LoggingChart(int32_t width, int32_t height) : TestChart(width, height) {}
  void drawChart() override {
    log.push_back("body");
    // The flag is up just while the base class draws, so a Probe painted from inside the body can
    // be told from one painted by the renderer.
    inBody = true;
    TestChart::drawChart();
    inBody = false;
  }
  std::vector<std::string> log;
  bool inBody = false;
};

struct ChartDeleter {
  // Charts are given back through destroy(), not delete. Taking the base pointer lets the same
  // deleter serve the ModelChart pointers further down.
  void operator()(BaseChart* c) const { c->destroy(); }
};
using ChartPtr = std::unique_ptr<LoggingChart, ChartDeleter>;

ChartPtr newChart(int32_t width = 200, int32_t height = 100) {
  return ChartPtr(new LoggingChart(width, height));
}

// A draw object that writes its name into the chart's paint log (marked
// when the body paints it) and, given a colour, leaves a line of that colour
// in the recording.
class Probe : public DrawObj {
 public:
  // The probe keeps a plain pointer to the chart, so the chart must still be alive whenever the
  // probe is painted.
  Probe(LoggingChart* chart, std::string name, int32_t color)
      : chart_(chart), name_(std::move(name)), color_(color) {}
  void paint(DrawArea* d) override {
    chart_->log.push_back(chart_->inBody ? name_ + "@body" : name_);
    // A probe without a colour adds nothing to the script, which keeps tests that look just at the
    // log free of extra drawing.
    if (color_ != kNone) d->hline(0, 3, 0, color_);
  }

 private:
  LoggingChart* chart_;
  std::string name_;
  int32_t color_;
};

void addProbe(LoggingChart& c, const std::string& name, int32_t z, int32_t color = kNone) {
  auto* p = new Probe(&c, name, color);
  // The z-order is set before the object is handed over, so the chart sees the final value from
  // the start. The test keeps no pointer and does not delete the probe.
  p->setZOrder(z);
  c.addDrawObj(p);
}

std::string text(ByteBlock b) {
  // Copies the bytes, so the string stays valid when a later output call replaces the block. A
  // null or empty block gives an empty string.
  return b.data && b.len > 0 ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
}

// Code 8 selects the drawing script, whose text keeps the order of the drawing calls. Calling this
// renders the chart if that has not happened yet.
std::string kvg(BaseChart& c) { return text(c.makeChart2(8)); }

// How a colour appears in the script.
std::string hex(int32_t color) {
  char buf[16];
  // The mask drops the top byte and the digits come out in lower case, so 0x0A0B0C is searched for
  // as "0x0a0b0c".
  std::snprintf(buf, sizeof buf, "0x%06x", static_cast<unsigned>(color) & 0xFFFFFFu);
  return buf;
}

// --- layout ------------------------------------------------------------------

TEST(BaseChartRender, LayoutCallsRunTheirWorkOnce) {
  ChartPtr c = newChart(150, 90);

  EXPECT_EQ(c->layoutLegend(), nullptr);  // no legend
  // Even without a legend the first call counts as the legend step: it prepares the surface and
  // asks for entries, and neither is repeated once a legend exists.
  EXPECT_EQ(c->legendEntryCalls, 1);
  EXPECT_TRUE(c->surfacePrepared());
  EXPECT_EQ(c->getChartDrawArea()->getWidth(), 150);
  EXPECT_EQ(c->getChartDrawArea()->getHeight(), 90);

  LegendBox* legend = c->getLegend();
  EXPECT_EQ(c->layoutLegend(), legend);  // every call returns the legend
  EXPECT_EQ(c->legendEntryCalls, 1);

  c->layout();
  c->layout();
  EXPECT_EQ(c->layoutCalls, 1);
  // The index stays at -1 until rendering starts, so layout alone paints nothing.
  EXPECT_EQ(c->paintIndex(), -1);

  // Rendering after an explicit layout reuses it; the counters stay at 1 and just the body is new.
  EXPECT_TRUE(c->makeChart(nullptr));
  EXPECT_EQ(c->layoutCalls, 1);
  EXPECT_EQ(c->legendEntryCalls, 1);
  EXPECT_EQ(c->drawCalls, 1);
}

TEST(BaseChartRender, LayoutPreparesTheSurfaceAndTheLegendFirst) {
  ChartPtr c = newChart(70, 40);
  // The starting values cannot come from a correct run, so a callback that is not called makes the
  // test fail. The callbacks record what is ready at that moment: the surface when entries are
  // collected, and the entries when layout runs.
  int32_t widthSeen = -1;
  int legendCallsSeen = -1;
  c->onLegendEntries = [&](test::TestChart& t) { widthSeen = t.getChartDrawArea()->getWidth(); };
  c->onLayout = [&](test::TestChart& t) { legendCallsSeen = t.legendEntryCalls; };
  c->layout();
  EXPECT_EQ(widthSeen, 70);
  EXPECT_EQ(legendCallsSeen, 1);
  EXPECT_EQ(c->layoutCalls, 1);
}

// --- z-order bands -----------------------------------------------------------

TEST(BaseChartRender, ObjectsArePaintedInZOrderBandsAroundTheBody) {
  // The body comes between z-orders 4095 and 4096. The probes are added out of order, with two at
  // 4095 to show that ties keep their order, and one at the int32 minimum, where comparing by
  // subtraction would overflow.
  ChartPtr c = newChart();
  addProbe(*c, "z5000", 5000);
  addProbe(*c, "z4095a", 4095);
  addProbe(*c, "z-3", -3);
  addProbe(*c, "z4096", 4096);
  addProbe(*c, "z4095b", 4095);
  addProbe(*c, "z65535", 65535);
  addProbe(*c, "z0", 0);
  addProbe(*c, "zmin", std::numeric_limits<int32_t>::min());

  EXPECT_TRUE(c->makeChart(nullptr));
  const std::vector<std::string> expected = {"zmin",  "z-3",   "z0",    "z4095a", "z4095b",
                                             "body",  "z4096", "z5000", "z65535"};
  EXPECT_EQ(c->log, expected);
  // After rendering the index equals the number of objects painted, here all eight.
  EXPECT_EQ(c->paintIndex(), 8);
  ASSERT_EQ(c->drawObjects().size(), 8u);
  for (size_t i = 1; i < c->drawObjects().size(); ++i)
    EXPECT_LE(c->drawObjects()[i - 1]->getZOrder(), c->drawObjects()[i]->getZOrder());
}

TEST(BaseChartRender, EqualZOrdersKeepTheOrderOfAddition) {
  ChartPtr c = newChart();
  // Stable sorting gives z 3 as p2, p5, then z 7 as p1, p4, p6, then the body, then 70000 as p0,
  // p3, p7. The last group also shows that values above 65535 still belong after the body.
  const int32_t z[] = {70000, 7, 3, 70000, 7, 3, 7, 70000};
  for (size_t i = 0; i < std::size(z); ++i) addProbe(*c, "p" + std::to_string(i), z[i]);
  EXPECT_TRUE(c->makeChart(nullptr));
  const std::vector<std::string> expected = {"p2", "p5", "p1", "p4", "p6",
                                             "body", "p0", "p3", "p7"};
  EXPECT_EQ(c->log, expected);
}

TEST(BaseChartRender, ObjectsAddedDuringLayoutAreSortedIn) {
  ChartPtr c = newChart();
  addProbe(*c, "z50", 50);
  addProbe(*c, "z9000", 9000);
  // Layout runs before the first object is painted, so objects added in it may still go below the
  // body. The late one at 9000 follows the earlier one with the same z-order.
  c->onLayout = [&](test::TestChart&) {
    addProbe(*c, "z100", 100);
    addProbe(*c, "z9000late", 9000);
    addProbe(*c, "z-1", -1);
  };
  EXPECT_TRUE(c->makeChart(nullptr));
  const std::vector<std::string> expected = {"z-1", "z50", "z100", "body", "z9000", "z9000late"};
  EXPECT_EQ(c->log, expected);
  EXPECT_EQ(c->paintIndex(), 5);
}

TEST(BaseChartRender, BodyMayPaintObjectsUpToABound) {
  ChartPtr c = newChart();
  // The bound is inclusive: the body paints 4096 and 8191 and leaves 8192 to the renderer. The
  // object at 10 was painted before the body and must not appear a second time.
  c->bodyPaintsUpTo = 8191;
  addProbe(*c, "z9000", 9000);
  addProbe(*c, "z8191", 8191);
  addProbe(*c, "z4096", 4096);
  addProbe(*c, "z10", 10);
  addProbe(*c, "z8192", 8192);
  EXPECT_TRUE(c->makeChart(nullptr));
  const std::vector<std::string> expected = {"z10",   "body",  "z4096@body",
                                             "z8191@body", "z8192", "z9000"};
  EXPECT_EQ(c->log, expected);
  EXPECT_EQ(c->paintIndex(), 5);
}

TEST(BaseChartRender, PaintingUpToABoundOutsideARenderingDoesNothing) {
  ChartPtr c = newChart();
  addProbe(*c, "z1", 1);
  // The bound would cover the probe, so an empty log shows that the call depends on a rendering
  // being under way and not on the z-order.
  c->paintDrawObjectsUpTo(65535);
  EXPECT_TRUE(c->log.empty());
  EXPECT_EQ(c->paintIndex(), -1);
}

// The legend lies above the body and the objects the body paints, below the
// objects left for the renderer.
TEST(BaseChartRender, LegendIsPaintedAfterTheBody) {
  // Each element has its own colour, so the position of that colour in the script gives its place
  // in the paint order.
  constexpr int32_t kKey = 0x0A0B0C, kBody = 0x123456, kMid = 0x400000, kTop = 0x500000;
  struct Case {
    int32_t bodyPaintsUpTo;
    bool midBeforeLegend;
  };
  // With -1 the body paints no objects and the one at 4096 comes after the legend. With 8191 the
  // body paints it itself, which puts it before the legend. The one at 9000 is above the legend in
  // both cases.
  for (const Case& k : {Case{-1, false}, Case{8191, true}}) {
    SCOPED_TRACE(k.bodyPaintsUpTo);
    ChartPtr c = newChart(300, 200);
    c->bodyColor = kBody;
    c->bodyPaintsUpTo = k.bodyPaintsUpTo;
    c->addLegend(5, 5, false, "", 10)->addKey("Key", kKey, 0, nullptr);
    addProbe(*c, "mid", 4096, kMid);
    addProbe(*c, "top", 9000, kTop);
    const std::string s = kvg(*c);
    const size_t body = s.find(hex(kBody)), key = s.find(hex(kKey)), mid = s.find(hex(kMid)),
                 top = s.find(hex(kTop));
    // These checks come first because npos is the largest size_t and would let a missing colour
    // pass some of the comparisons below.
    ASSERT_NE(body, std::string::npos);
    ASSERT_NE(key, std::string::npos);
    ASSERT_NE(mid, std::string::npos);
    ASSERT_NE(top, std::string::npos);
    EXPECT_LT(body, key);
    EXPECT_LT(body, mid);
    EXPECT_EQ(mid < key, k.midBeforeLegend);
    EXPECT_LT(key, top);
  }
}

// --- the frame ---------------------------------------------------------------

// What the chart's frame is expected to record, told through the same
// surface operations on a surface of its own.
struct FrameCase {
  const char* name;
  int32_t width, height;
  std::function<void(BaseChart&)> style;
  std::function<void(DrawArea&)> frame;
};

std::string framePart(int32_t width, int32_t height, const std::function<void(DrawArea&)>& frame) {
  DrawArea* d = createDrawArea();
  d->setSize(width, height, static_cast<int32_t>(0xFFFF0000u));
  // Takes the script before and after the frame calls and returns the part that was added. This
  // depends on output being repeatable and append-only, which the check on the common start
  // confirms. The size must match the chart's, since the calls use its coordinates.
  const std::string before = text(d->outKVG2());
  frame(*d);
  const std::string after = text(d->outKVG2());
  // Both scripts are already copied into strings, so the area can be released before they are
  // compared.
  d->release();
  EXPECT_EQ(after.compare(0, before.size(), before), 0);
  return after.substr(before.size());
}

TEST(BaseChartRender, FrameIsPaintedLastWithLimitedRadii) {
  constexpr int32_t kWhite = 0xFFFFFF, kEdge = 0x0D0E0F;
  const FrameCase cases[] = {
      {"one corner keeps the side's length", 300, 200,
       [](BaseChart& c) {
         // Radii are given as top-left, top-right, bottom-right, bottom-left. A corner with square
         // neighbours may use the whole shorter side, so 200 fits on 300 by 200. The box ends at
         // 299 and 199 because its edges are inclusive.
         c.setRoundedFrame(kWhite, 200, 0, 0, 0);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 299, 199, 200, 0, 0, 0, kEdge, kNone, 0);
         d.setBgRoundedClip(200, 0, 0, 0, kWhite);
       }},
      {"four corners take half a side", 300, 200,
       [](BaseChart& c) {
         // Each corner shares both sides with a rounded neighbour, so it gets the smaller of 300 /
         // 2 and 200 / 2, which is 100.
         c.setRoundedFrame(kWhite, 200, 200, 200, 200);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 299, 199, 100, 100, 100, 100, kEdge, kNone, 0);
         d.setBgRoundedClip(100, 100, 100, 100, kWhite);
       }},
      {"limited corners count as neighbours", 300, 200,
       [](BaseChart& c) {
         // The two bottom corners share the width and get 300 / 2 = 150 each. Their neighbours
         // above are square, so the full height of 200 is open to them and does not lower the
         // limit.
         c.setRoundedFrame(kWhite, 0, 0, 300, 300);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 299, 199, 0, 0, 150, 150, kEdge, kNone, 0);
         d.setBgRoundedClip(0, 0, 150, 150, kWhite);
       }},
      // On a surface one pixel wide or high a rounded neighbour leaves no
      // room at all: whether a corner counts as rounded then depends on its
      // limited radius, not the stored one.
      {"limited top-left as neighbour", 1, 300,
       [](BaseChart& c) {
         // Corners are limited in order. Top-left still sees 10 beside it and gets 1 / 2 = 0;
         // top-right then sees that 0, counts it as square and may use the full width of 1.
         c.setRoundedFrame(kWhite, 10, 10, 0, 0);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 0, 299, 0, 1, 0, 0, kEdge, kNone, 0);
         d.setBgRoundedClip(0, 1, 0, 0, kWhite);
       }},
      {"limited bottom-right as neighbour", 1, 300,
       [](BaseChart& c) {
         // Bottom-right is limited first and falls to 0, which leaves the whole pixel to
         // bottom-left.
         c.setRoundedFrame(kWhite, 0, 0, 10, 10);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 0, 299, 0, 0, 0, 1, kEdge, kNone, 0);
         d.setBgRoundedClip(0, 0, 0, 1, kWhite);
       }},
      {"limited top-right as neighbour", 300, 1,
       [](BaseChart& c) {
         // The same halving on the height: top-right falls to 0, so bottom-right below it gets 1.
         c.setRoundedFrame(kWhite, 0, 10, 10, 0);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 299, 0, 0, 0, 1, 0, kEdge, kNone, 0);
         d.setBgRoundedClip(0, 0, 1, 0, kWhite);
       }},
      {"limited top-left as vertical neighbour", 300, 1,
       [](BaseChart& c) {
         // Top-left falls to 0 because bottom-left is still 10 at that point; bottom-left comes
         // last and gets 1.
         c.setRoundedFrame(kWhite, 10, 0, 0, 10);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 299, 0, 0, 0, 0, 1, kEdge, kNone, 0);
         d.setBgRoundedClip(0, 0, 0, 1, kWhite);
       }},
      {"negative radius is square", 300, 200,
       [](BaseChart& c) {
         // The -5 becomes 0 and does not count as a rounded neighbour, so the 40 next to it stays
         // as given.
         c.setRoundedFrame(0xABCDEF, -5, 40, 0, 0);
         c.setBorder(kEdge);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 299, 199, 0, 40, 0, 0, kEdge, kNone, 0);
         d.setBgRoundedClip(0, 40, 0, 0, 0xABCDEF);
       }},
      {"thick frame without border box", 240, 160,
       [](BaseChart& c) {
         // No border colour is set here, so the frame call is followed directly by the clip, with
         // no boxWithEffect in between.
         c.setRoundedFrame(kWhite, 10, 10, 10, 10);
         c.setThickFrame(6, 0x00AA00, 0x0000BB, 0xCC0000);
       },
       [](DrawArea& d) {
         d.roundedFrame(0, 0, 239, 159, 10, 10, 10, 10, 6, 0x00AA00, 0x0000BB, 0xCC0000);
         d.setBgRoundedClip(10, 10, 10, 10, kWhite);
       }},
      {"raised thick frame", 240, 160,
       [](BaseChart& c) {
         c.setRoundedFrame(kWhite, 12, 12, 12, 12);
         c.setThickFrame(6, 0x00AA00, 0x0000BB, 0xCC0000);
         // The raised effect moves the edge colour 0x0000BB out of the frame call, where kNone
         // takes its place, and into a separate box with effect 3 drawn over it.
         c.setBackground(static_cast<int32_t>(0xFFFF0000u), 0x0000BB, 3);
       },
       [](DrawArea& d) {
         d.roundedFrame(0, 0, 239, 159, 12, 12, 12, 12, 6, 0x00AA00, kNone, 0xCC0000);
         d.boxWithEffect(0, 0, 239, 159, 12, 12, 12, 12, 0x0000BB, kNone, 3);
         d.setBgRoundedClip(12, 12, 12, 12, kWhite);
       }},
      {"drop shadow", 200, 150,
       [](BaseChart& c) {
         c.setRoundedFrame(0x112233, 20, 20, 20, 20);
         c.setBorder(kEdge);
         // With a shadow the clip gets kNone, and the colour outside the corners, 0x112233, goes
         // to the shadow call that follows. That call has to come after the clip.
         c.setDropShadow(0x444444, 3, 4, 10);
       },
       [](DrawArea& d) {
         d.boxWithEffect(0, 0, 199, 149, 20, 20, 20, 20, kEdge, kNone, 0);
         d.setBgRoundedClip(20, 20, 20, 20, kNone);
         d.setBgDropShadow(0x444444, 3, 4, 10, 0x112233);
       }},
  };
  for (const FrameCase& k : cases) {
    SCOPED_TRACE(k.name);
    ChartPtr c = newChart(k.width, k.height);
    c->bodyColor = 0x123456;
    // A probe just below the top of the usual range is the last thing painted before the frame, so
    // a frame drawn too early would leave the probe's line at the end of the script.
    addProbe(*c, "top", 65534, 0x400000);
    k.style(*c);
    const std::string s = kvg(*c);
    const std::string frame = framePart(k.width, k.height, k.frame);
    ASSERT_FALSE(frame.empty());
    ASSERT_GE(s.size(), frame.size());
    // Comparing the end of the script checks the frame's calls, their arguments and that nothing
    // follows them.
    EXPECT_EQ(s.substr(s.size() - frame.size()), frame) << s;
    EXPECT_NE(s.find(hex(0x400000)), std::string::npos);
  }
}

TEST(BaseChartRender, DropShadowEnlargesTheSurface) {
  ChartPtr c = newChart(200, 150);
  c->setDropShadow(0x444444, 3, 4, 10);
  EXPECT_TRUE(c->makeChart(nullptr));
  // The blur of 10 is shifted by 3 and 4: 10 + 3 and 10 - 3 are added to the width, 10 + 4 and 10
  // - 4 to the height, giving 220 by 170.
  EXPECT_EQ(c->getChartDrawArea()->getWidth(), 200 + 13 + 7);
  EXPECT_EQ(c->getChartDrawArea()->getHeight(), 150 + 14 + 6);
  EXPECT_EQ(c->getChartDrawArea()->getWidth(), c->getOuterWidth());
  EXPECT_EQ(c->getChartDrawArea()->getHeight(), c->getOuterHeight());
}

// --- incremental output --------------------------------------------------------

TEST(BaseChartRender, LaterOutputsPaintOnlyNewObjects) {
  ChartPtr c = newChart();
  c->bodyColor = 0x123456;
  c->setRoundedFrame(0xFFFFFF, 10, 10, 10, 10);
  c->getLegend()->addKey("Key", 0x0A0B0C, 0, nullptr);
  addProbe(*c, "first", 65535);

  // Script and image outputs alternate to show that neither repeats the rendering nor leaves a
  // trace in the other. The counters below confirm that layout, legend entries and body ran once.
  const std::string s1 = kvg(*c);
  const ByteBlock png1 = c->makeChart2(0);
  const std::string p1 = text(png1);
  const std::string s2 = kvg(*c);
  const std::string p2 = text(c->makeChart2(0));
  EXPECT_EQ(s1, s2);
  EXPECT_FALSE(p1.empty());
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(c->layoutCalls, 1);
  EXPECT_EQ(c->drawCalls, 1);
  EXPECT_EQ(c->legendEntryCalls, 1);
  EXPECT_EQ(c->log, std::vector<std::string>({"body", "first"}));

  // Added after the first output, whatever its z-order: above the frame.
  addProbe(*c, "late", -100, 0x600000);
  addProbe(*c, "later", -200, 0x700000);
  const std::string s3 = kvg(*c);
  ASSERT_GT(s3.size(), s1.size());
  // The old script must be an unchanged start of the new one, since what was painted cannot be
  // taken back or reordered.
  EXPECT_EQ(s3.compare(0, s1.size(), s1), 0);
  const std::string added = s3.substr(s1.size());
  EXPECT_LT(added.find(hex(0x600000)), added.find(hex(0x700000)));
  EXPECT_NE(added.find(hex(0x700000)), std::string::npos);
  EXPECT_EQ(s1.find(hex(0x600000)), std::string::npos);
  EXPECT_EQ(c->log, std::vector<std::string>({"body", "first", "late", "later"}));
  // The index counts the three probes; the legend is not among the draw objects.
  EXPECT_EQ(c->paintIndex(), 3);

  // With nothing new to paint, another output gives the same script and adds no log entry.
  EXPECT_EQ(kvg(*c), s3);
  EXPECT_EQ(c->log.size(), 4u);
  EXPECT_EQ(c->drawCalls, 1);
}

TEST(BaseChartRender, TextAddedAfterOutputIsPaintedAboveTheFrame) {
  ChartPtr c = newChart(200, 100);
  c->setRoundedFrame(0xFFFFFF, 10, 10, 10, 10);
  c->setBorder(0x0D0E0F);
  const std::string s1 = kvg(*c);
  // Makes sure the frame is already in the first script, so text found after that point really
  // lies above it.
  ASSERT_NE(s1.find("SetBgRoundedClip"), std::string::npos);
  c->addText(5, 5, "Late", "", 10, 0x222222, 7, 0, false);
  const std::string s2 = kvg(*c);
  ASSERT_GT(s2.size(), s1.size());
  EXPECT_EQ(s2.compare(0, s1.size(), s1), 0);
  EXPECT_NE(s2.find("Text(\"Late\"", s1.size()), std::string::npos) << s2;
}

// --- output calls ----------------------------------------------------------------

TEST(BaseChartRender, MakeChartWithoutANameRendersAndWritesNothing) {
  // Null and an empty name are treated alike: the chart is rendered in full and the answer is
  // true, although no file is asked for.
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    ChartPtr c = newChart();
    addProbe(*c, "obj", 100);
    EXPECT_TRUE(c->makeChart(name));
    EXPECT_EQ(c->drawCalls, 1);
    EXPECT_EQ(c->log, std::vector<std::string>({"obj", "body"}));
  }
}

TEST(BaseChartRender, MakeChartWritesTheFileItNames) {
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/base_chart_render.png";
  // A file left from an earlier run could hide a failed write, so it is removed first.
  std::remove(path.c_str());
  ChartPtr c = newChart(60, 40);
  c->bodyColor = 0x123456;
  ASSERT_TRUE(c->makeChart(path.c_str()));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char head[8] = {};
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  std::remove(path.c_str());
  ASSERT_EQ(n, sizeof head);
  // The eight bytes are the PNG signature, so the .png ending in the name selected that format.
  EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);

  ChartPtr bad = newChart(60, 40);
  EXPECT_FALSE(bad->makeChart((std::string(ZUDORI_TEST_OUTPUT) + "/no/such/dir/x.png").c_str()));
  // The chart is rendered before the file is opened, so a missing directory turns the answer to
  // false but the body has still been drawn.
  EXPECT_EQ(bad->drawCalls, 1);
}

// The chart's file goes through the surface's output to a file: a write
// that stops at a file-size limit answers false and keeps the older file.
TEST(BaseChartRender, MakeChartThatFailsPartWayKeepsTheOlderFile) {
  test::TempDir dir("make_chart");
  const std::string path = dir.file("chart.pdf");
  // The temporary stream is closed at the end of this statement, so the older content is on disk
  // before the chart writes.
  std::ofstream(path, std::ios::binary) << "older chart";
  ChartPtr c = newChart(60, 40);
  c->bodyColor = 0x123456;
  EXPECT_EQ(test::answerUnderFileSizeLimit(100, [&] { return c->makeChart(path.c_str()); }), 0);
  // A single name in the directory shows that no partly written file stays behind next to the
  // older one.
  EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{"chart.pdf"});
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older chart");
}

TEST(BaseChartRender, MakeChart2GivesTheFormatOfItsCode) {
  struct Case {
    int32_t code;
    std::string head;  // the first bytes
    std::function<ByteBlock(DrawArea&)> same;
  };
  // Each row pairs a code with the first bytes of its format and the surface call that should give
  // the same output. Codes 10, -1 and 1000 stand for unknown ones and fall back to PNG, while code
  // 9 gives a bitmap with alpha that starts with "BM".
  const Case cases[] = {
      {0, "\x89PNG", [](DrawArea& d) { return d.outPNG3(); }},
      {1, "GIF8", [](DrawArea& d) { return d.outGIF3(); }},
      {2, "\xFF\xD8\xFF", [](DrawArea& d) { return d.outJPG3(80); }},
      {3, "", [](DrawArea& d) { return d.outWMP3(); }},
      {4, "BM", [](DrawArea& d) { return d.outBMP3(); }},
      {8, "SetSize(", [](DrawArea& d) { return d.outKVG2(); }},
      {9, "BM", [](DrawArea& d) { return d.outPNGAlpha(); }},
      {10, "\x89PNG", [](DrawArea& d) { return d.outPNG3(); }},
      {-1, "\x89PNG", [](DrawArea& d) { return d.outPNG3(); }},
      {1000, "\x89PNG", [](DrawArea& d) { return d.outPNG3(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    ChartPtr c = newChart(64, 48);
    c->bodyColor = 0x123456;
    const char* data = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(c->makeChart2(k.code, &data, &length));
    ASSERT_NE(data, nullptr);
    ASSERT_GT(length, 0);
    // A copy is taken before the surface encodes a second time for the comparison, so that call
    // cannot disturb the bytes under test.
    const std::string bytes(data, static_cast<size_t>(length));
    EXPECT_EQ(bytes.compare(0, k.head.size(), k.head), 0);
    EXPECT_EQ(bytes, text(k.same(*c->getChartDrawArea())));
    EXPECT_EQ(c->drawCalls, 1);
    // This format is also checked by decoding it: the reader must accept the bytes and find the
    // chart's 64 by 48 pixels.
    if (k.code == 3) {
      const test::WbmpBits w =
          test::readWbmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_TRUE(w.ok);
      EXPECT_EQ(w.width, 64u);
      EXPECT_EQ(w.height, 48u);
    }
  }
}

TEST(BaseChartRender, MakeChart2SvgCodesGiveTheDocument) {
  struct Case {
    int32_t code;
    std::string head;
  };
  // Code 5 gives plain XML text. Code 6 gives the gzip form, recognised by its two magic bytes and
  // the method byte 8 for deflate.
  for (const Case& k : {Case{5, "<?xml "}, Case{6, "\x1f\x8b\x08"}}) {
    SCOPED_TRACE(k.code);
    ChartPtr c = newChart(64, 48);
    const char* data = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(c->makeChart2(k.code, &data, &length));
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(data, static_cast<size_t>(length)).compare(0, k.head.size(), k.head), 0);
    EXPECT_EQ(c->drawCalls, 1);
  }
}

TEST(BaseChartRender, MakeChart2WritesPdfForCodeSeven) {
  ChartPtr c = newChart();
  const char* data = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(c->makeChart2(7, &data, &length));
  // Guards the fixed-length reads below, nine bytes from the start and five from the end.
  ASSERT_GT(length, 9);
  EXPECT_EQ(std::string(data, 9), "%PDF-1.4\n");
  EXPECT_EQ(std::string(data + length - 5, 5), "%%EOF");
  EXPECT_EQ(c->drawCalls, 1);
  const ByteBlock b = c->makeChart2(7);
  // A second call gives a document of the same length, so repeated output does not pile up pages
  // or objects.
  EXPECT_EQ(b.len, length);
}

TEST(BaseChartRender, MakeChart2SecondFormMatchesTheFirst) {
  ChartPtr c = newChart(64, 48);
  c->bodyColor = 0x123456;
  const char* data = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(c->makeChart2(4, &data, &length));
  // The first result is copied before the second call, because the pointer refers to memory the
  // chart side owns and may reuse.
  const std::string first(data, static_cast<size_t>(length));
  EXPECT_EQ(text(c->makeChart2(4)), first);
}

TEST(BaseChartRender, MakeChart2LeavesOutMissingOutParameters) {
  ChartPtr c = newChart(64, 48);
  // Either out parameter may be null on its own or both together; the chart is still rendered and
  // the answer is still true.
  EXPECT_TRUE(c->makeChart2(0, nullptr, nullptr));
  int32_t length = 0;
  EXPECT_TRUE(c->makeChart2(8, nullptr, &length));
  EXPECT_GT(length, 0);
  const char* data = nullptr;
  EXPECT_TRUE(c->makeChart2(1, &data, nullptr));
  EXPECT_NE(data, nullptr);
}

TEST(BaseChartRender, MakeChart3AndTheDynamicLayer) {
  ChartPtr c = newChart(80, 60);
  c->bodyColor = 0x123456;
  // Returns the chart's own surface after rendering, not a copy, so drawing on it changes later
  // outputs of the chart.
  DrawArea* d = c->makeChart3();
  EXPECT_EQ(d, c->getChartDrawArea());
  EXPECT_EQ(c->drawCalls, 1);
  const std::string rendered = text(d->outKVG2());
  EXPECT_NE(rendered.find(hex(0x123456)), std::string::npos);

  // The layer starts from the rendered state. Lines drawn afterwards show up in the script, and
  // removing the layer brings back exactly the script from before, without drawing the body again.
  EXPECT_EQ(c->initDynamicLayer(), d);
  d->hline(0, 10, 5, 0x777777);
  EXPECT_NE(text(d->outKVG2()).find(hex(0x777777)), std::string::npos);
  c->removeDynamicLayer();
  EXPECT_EQ(text(d->outKVG2()), rendered);
  EXPECT_EQ(c->drawCalls, 1);

  ChartPtr fresh = newChart(80, 60);
  // On a chart that has not been rendered, starting the layer does the rendering first.
  EXPECT_EQ(fresh->initDynamicLayer(), fresh->getChartDrawArea());
  EXPECT_EQ(fresh->drawCalls, 1);
}

// --- chart model -----------------------------------------------------------------

class ModelChart : public LoggingChart {
 public:
  ModelChart() : LoggingChart(100, 100) {}
  // The rising number makes a cached model visible: a second call that returned stored text would
  // show 1 again.
  void writeJsChartModel(JsonWriter* writer) override { writer->addIntMember("calls", ++calls); }
  int calls = 0;
};

TEST(BaseChartRender, ChartModelIsBuiltAfreshEachCall) {
  ChartPtr plain = newChart();
  // A chart type that writes no members still gives a valid empty object, and a second call does
  // not append to the first.
  EXPECT_STREQ(plain->getJsChartModel(), "{}");
  EXPECT_STREQ(plain->getJsChartModel(), "{}");

  std::unique_ptr<ModelChart, ChartDeleter> c(new ModelChart());
  EXPECT_STREQ(c->getJsChartModel(), "{\"calls\":1}");
  EXPECT_STREQ(c->getJsChartModel(), "{\"calls\":2}");
}

// --- formatValue -----------------------------------------------------------------

TEST(BaseChartRender, FormatValue) {
  ValueFormatter f;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* format;
    double value;
    std::string expected;
  };
  // A format with a brace field is a template: {value|2} becomes 1234.50, &value|1& is replaced
  // beside it and unknown names stay as written. A format without braces, even "&value&", goes to
  // the number formatter as a whole. A missing value gives no text, and {={value}*2|1} computes 3
  // * 2 before formatting the 6.
  const Case cases[] = {
      {"{value|2} units", 1234.5, "1234.50 units"},
      {"{value|2} units", 1234.5, std::string(f.format("2", 1234.5)) + " units"},
      {"2", 1234.5, f.format("2", 1234.5)},
      {"&value&", 7.25, f.format("&value&", 7.25)},
      {nullptr, 7.25, f.format(nullptr, 7.25)},
      {"", 7.25, f.format("", 7.25)},
      {"x&value|1&y{value}", 2.5, "x" + std::string(f.format("1", 2.5)) + "y" + f.format("", 2.5)},
      {"{value} and {other} and {values}", 3, std::string(f.format("", 3)) + " and {other} and {values}"},
      {"[{value}]", MissingValue, "[]"},
      {"2", MissingValue, ""},
      {"[{value|2}]", nan, "[" + std::string(f.format("2", nan)) + "]"},
      {"{={value}*2|1}", 3, f.format("1", 6)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.format ? k.format : "(null)");
    ChartPtr c = newChart();
    const char* got = c->formatValue(k.value, k.format);
    // The result is a string even for a null format, so the conversion below is valid.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got), k.expected);
  }
}

TEST(BaseChartRender, FormatValueUsesTheChartsNumberSettings) {
  ChartPtr c = newChart();
  c->setNumberFormat(',', '.', '-');
  ValueFormatter f;
  f.setNumberFormat(',', '.', '-');
  const std::string expected = f.format("2", -1234567.5);
  // Checks that the changed separators and sign really alter the text; otherwise the comparisons
  // below would pass with default settings too.
  EXPECT_NE(expected, ValueFormatter().format("2", -1234567.5));
  EXPECT_EQ(std::string(c->formatValue(-1234567.5, "{value|2}")), expected);
  EXPECT_EQ(std::string(c->formatValue(-1234567.5, "2")), expected);
}

// --- extreme geometry ----------------------------------------------------------

// Positions, sizes and margins at the ends of the int32 range on the
// chart's own objects: the chart renders (as an image and as a script)
// without a sanitizer report, which fails the run.
struct ExtremeCase {
  const char* name;
  // Changes the chart before it is rendered; the test then draws whatever was set up here.
  std::function<void(LoggingChart&)> set;
};

TextBox* someText(LoggingChart& c) { return c.addText(20, 20, "Text<*br*>two", "", 10, 0, 7, 0, false); }
// The two keys make row, column and spacing sums take part in the layout, so the extreme values
// set on the legend reach that arithmetic.
LegendBox* someLegend(LoggingChart& c, int32_t x = 5, int32_t y = 5) {
  LegendBox* l = c.addLegend(x, y, true, "", 10);
  l->addKey("One", 0xFF0000, 0, nullptr);
  l->addKey("Two", 0x00FF00, 2, nullptr);
  return l;
}

// Each row pushes one setter, or a few that act together, to the int32 limits. Several come in a
// maximum and a minimum form, because sums overflow at one end and negation or subtraction at the
// other.
const ExtremeCase kExtremeCases[] = {
    {"text at INT_MAX", [](LoggingChart& c) { c.addText(INT_MAX, INT_MAX, "a", "", 10, 0, 7, 0, false); }},
    {"text at INT_MIN", [](LoggingChart& c) { c.addText(INT_MIN, INT_MIN, "a", "", 10, 0, 3, 0, false); }},
    {"text centred at INT_MAX", [](LoggingChart& c) { c.addText(INT_MAX, INT_MIN, "a", "", 10, 0, 5, 0, false); }},
    {"text setPos", [](LoggingChart& c) { someText(c)->setPos(INT_MAX, INT_MIN); }},
    {"text setSize max", [](LoggingChart& c) { someText(c)->setSize(INT_MAX, INT_MAX); }},
    {"text setSize min", [](LoggingChart& c) { someText(c)->setSize(INT_MIN, INT_MIN); }},
    {"text margins max", [](LoggingChart& c) { someText(c)->setMargin2(INT_MAX, INT_MAX, INT_MAX, INT_MAX); }},
    {"text margins min", [](LoggingChart& c) { someText(c)->setMargin2(INT_MIN, INT_MIN, INT_MIN, INT_MIN); }},
    {"text width and height", [](LoggingChart& c) {
       TextBox* t = someText(c);
       t->setWidth(INT_MAX);
       t->setHeight(INT_MAX);
     }},
    {"text anchor", [](LoggingChart& c) { someText(c)->setAnchor(INT_MAX, INT_MIN, 5); }},
    {"text background and corners", [](LoggingChart& c) {
       TextBox* t = someText(c);
       t->setBackground(0xFFFFFF, 0, 1);
       // Background and corners are set so that the box is drawn as well as the text, with extreme
       // radii at an extreme position.
       t->setRoundedCorners(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
       t->setPos(INT_MAX, INT_MAX);
     }},
    {"text truncate", [](LoggingChart& c) { someText(c)->setTruncate(INT_MAX, INT_MAX); }},
    {"title margins", [](LoggingChart& c) {
       // Maximum and minimum margins alternate, so sums and differences of neighbouring margins
       // are both strained.
       c.addTitle2(8, "Title", "", 10, 0, 0xFFFFFF, 0)->setMargin2(INT_MAX, INT_MIN, INT_MAX, INT_MIN);
     }},
    {"legend at INT_MAX", [](LoggingChart& c) { someLegend(c, INT_MAX, INT_MAX); }},
    {"legend at INT_MIN", [](LoggingChart& c) { someLegend(c, INT_MIN, INT_MIN); }},
    {"legend key size", [](LoggingChart& c) { someLegend(c)->setKeySize(INT_MAX, INT_MAX, INT_MAX); }},
    {"legend key size min", [](LoggingChart& c) { someLegend(c)->setKeySize(INT_MIN, INT_MIN, INT_MIN); }},
    {"legend key spacing", [](LoggingChart& c) { someLegend(c)->setKeySpacing(INT_MAX, INT_MAX); }},
    {"legend key spacing min", [](LoggingChart& c) { someLegend(c)->setKeySpacing(INT_MIN, INT_MIN); }},
    {"legend margins", [](LoggingChart& c) { someLegend(c)->setMargin2(INT_MAX, INT_MAX, INT_MAX, INT_MAX); }},
    {"legend size", [](LoggingChart& c) { someLegend(c)->setSize(INT_MAX, INT_MAX); }},
    {"legend columns", [](LoggingChart& c) {
       LegendBox* l = someLegend(c);
       // -INT_MAX is the lowest value whose negation still fits in an int32; INT_MIN would have
       // none.
       l->setCols(-INT_MAX);
       l->setWidth(INT_MAX);
     }},
    {"line", [](LoggingChart& c) { c.addLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, INT_MAX); }},
    {"drop shadow", [](LoggingChart& c) { c.setDropShadow(0x808080, INT_MAX, INT_MIN, INT_MAX); }},
    {"drop shadow min", [](LoggingChart& c) { c.setDropShadow(0x808080, INT_MIN, INT_MAX, INT_MIN); }},
    {"rounded frame", [](LoggingChart& c) { c.setRoundedFrame(0xFFFFFF, INT_MAX, INT_MIN, INT_MAX, INT_MIN); }},
    {"thick frame", [](LoggingChart& c) { c.setThickFrame(INT_MAX, 0x808080, 0, 0); }},
    {"thick frame min", [](LoggingChart& c) { c.setThickFrame(INT_MIN, 0x808080, 0, 0); }},
};

class ExtremeGeometry : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeGeometry, RendersWithoutOverflow) {
  ChartPtr c = newChart(120, 80);
  // The setters run before the first output, since layout happens once and later changes would not
  // reach it.
  GetParam().set(*c);
  // A shadow too large for an image may make the chart refuse the script;
  // the image of the chart's own size is still there.
  (void)kvg(*c);
  DrawArea* image = c->makeChart3();
  ASSERT_NE(image, nullptr);
  // The width stays 120 in every case, shadows included, so extreme settings must not change the
  // size of this surface.
  EXPECT_EQ(image->getWidth(), 120);
}

std::string extremeName(const ::testing::TestParamInfo<ExtremeCase>& param) {
  std::string n;
  // googletest takes letters, digits and underscores in these names, so "text at INT_MAX" becomes
  // "text_at_INT_MAX". The cast is needed because isalnum is undefined for negative char values.
  // Two case names that differ just in spaces or punctuation would collide.
  for (const char* p = param.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

// Creates one test per table row, named after it, so a failing setter can be run alone by a
// filter.
INSTANTIATE_TEST_SUITE_P(Table, ExtremeGeometry, ::testing::ValuesIn(kExtremeCases), extremeName);

}  // namespace
}  // namespace zd
