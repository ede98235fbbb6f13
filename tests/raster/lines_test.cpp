#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr uint32_t kBlack = 0x00000000u;

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, bool aa = true) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, kNone);
  canvas->setAntiAlias(aa, 2);
  return canvas;
}

uint32_t at(DrawBMPImpl& c, int32_t x, int32_t y) { return c.row(y)[x]; }

// Rows of column x that hold any ink.
std::vector<int32_t> inkedRows(DrawBMPImpl& c, int32_t x) {
  std::vector<int32_t> rows;
  for (int32_t y = 0; y < c.height; ++y) {
    if (at(c, x, y) != kNone) rows.push_back(y);
  }
  return rows;
}

// --- single lines ------------------------------------------------------------------

TEST(Lines, WhollyBeyondOneSideDrawsNothing) {
  auto canvas = makeCanvas(100, 100);
  canvas->line(-1, 10, -1, 60, kBlack, 30);  // its sections would reach in
  canvas->line(10, 100, 90, 120, kBlack, 5);
  canvas->line(10, 10, 90, 90, kNone, 5);
  canvas->line(10, 10, 90, 90, kBlack, 0);
  EXPECT_EQ(canvas->pixels, std::vector<uint32_t>(10000, kNone));
}

// A horizontal line at y = 10.3, 3 wide, covers 8.8 to 11.8: rows 10 and 11
// full, row 9 at 11/16, row 12 at 5/16; its first and last sections are
// softened.
TEST(Lines, AntiAliasedSectionsShadeTheirEdgesInSixteenths) {
  auto canvas = makeCanvas(60, 20);
  canvas->line(5, 10.3, 50, 10.3, kBlack, 3);
  const uint32_t row9 = 79;    // trunc(255 - 255 x 11/16)
  const uint32_t row12 = 175;  // trunc(255 - 255 x 5/16)
  for (int32_t x = 6; x <= 49; ++x) {
    EXPECT_EQ(at(*canvas, x, 8), kNone) << x;
    EXPECT_EQ(at(*canvas, x, 9), row9 << 24) << x;
    EXPECT_EQ(at(*canvas, x, 10), kBlack) << x;
    EXPECT_EQ(at(*canvas, x, 11), kBlack) << x;
    EXPECT_EQ(at(*canvas, x, 12), row12 << 24) << x;
    EXPECT_EQ(at(*canvas, x, 13), kNone) << x;
  }
  // End sections: transparency t becomes trunc(sqrt(t) x 16).
  for (int32_t x : {5, 50}) {
    EXPECT_EQ(at(*canvas, x, 9), 142u << 24) << x;  // sqrt(79) x 16 = 142.2
    EXPECT_EQ(at(*canvas, x, 10), kBlack) << x;
    EXPECT_EQ(at(*canvas, x, 12), 211u << 24) << x;  // sqrt(175) x 16 = 211.7
  }
  EXPECT_EQ(at(*canvas, 4, 10), kNone);
  EXPECT_EQ(at(*canvas, 51, 10), kNone);
}

TEST(Lines, DiagonalsOnPixelCentresAreExact) {
  auto canvas = makeCanvas(20, 20);
  canvas->line(0, 0, 10, 10, kBlack, 1);
  for (int32_t i = 0; i <= 10; ++i) {
    EXPECT_EQ(at(*canvas, i, i), kBlack) << i;
    if (i < 10) {
      EXPECT_EQ(at(*canvas, i, i + 1), kNone) << i;
      EXPECT_EQ(at(*canvas, i + 1, i), kNone) << i;
    }
  }
  auto wide = makeCanvas(20, 20);
  wide->line(2, 2, 12, 12, kBlack, 3);
  EXPECT_EQ(inkedRows(*wide, 7), (std::vector<int32_t>{6, 7, 8}));
}

// An even width puts the extra pixel on the left of the direction of travel.
TEST(Lines, EvenWidthsLeanLeftOfTheDirection) {
  struct Case {
    double x0, y0, x1, y1;
    bool aa;
    std::vector<int32_t> rowsAt20;
  };
  const Case cases[] = {
      {10, 20, 30, 20, false, {18, 19, 20, 21}},
      {30, 20, 10, 20, false, {19, 20, 21, 22}},
      {10, 20, 30, 20, true, {18, 19, 20, 21}},
      {30, 20, 10, 20, true, {19, 20, 21, 22}},
  };
  for (const Case& c : cases) {
    auto canvas = makeCanvas(40, 40, c.aa);
    canvas->line(c.x0, c.y0, c.x1, c.y1, kBlack, 4);
    EXPECT_EQ(inkedRows(*canvas, 20), c.rowsAt20) << c.x0 << (c.aa ? " aa" : "");
  }
  // Steep lines: going down the canvas, the left of travel is the larger x.
  auto down = makeCanvas(40, 40, false);
  down->line(20, 5, 20, 35, kBlack, 4);
  EXPECT_EQ(at(*down, 18, 20), kNone);
  EXPECT_EQ(at(*down, 19, 20), kBlack);
  EXPECT_EQ(at(*down, 21, 20), kBlack);
  EXPECT_EQ(at(*down, 22, 20), kBlack);
}

TEST(Lines, WidthIsLimitedToTheLongerCanvasSide) {
  auto canvas = makeCanvas(200, 100, false);
  canvas->line(100, 10, 100, 20, kBlack, 5000);  // drawn as 200: columns 1 to 200
  EXPECT_EQ(at(*canvas, 0, 15), kNone);
  EXPECT_EQ(at(*canvas, 1, 15), kBlack);
  EXPECT_EQ(at(*canvas, 199, 15), kBlack);
  EXPECT_EQ(at(*canvas, 100, 21), kNone);
}

TEST(Lines, AliasedLinesFollowBresenhamBetweenRoundedEnds) {
  auto canvas = makeCanvas(30, 30, false);
  canvas->line(2.4, 3.6, 12.4, 8.4, kBlack, 1);  // (2, 4) to (12, 8)
  const int32_t expected[] = {4, 4, 5, 5, 6, 6, 6, 7, 7, 8, 8};
  for (int32_t x = 2; x <= 12; ++x) {
    EXPECT_EQ(inkedRows(*canvas, x), std::vector<int32_t>{expected[x - 2]}) << x;
  }
  EXPECT_TRUE(inkedRows(*canvas, 1).empty());
  EXPECT_TRUE(inkedRows(*canvas, 13).empty());
  // Drawn the other way round it picks the same pixels.
  auto back = makeCanvas(30, 30, false);
  back->line(12.4, 8.4, 2.4, 3.6, kBlack, 1);
  EXPECT_EQ(back->pixels, canvas->pixels);
}

TEST(Lines, LinesAreClippedToTheCanvasBeforeTheWalk) {
  for (const bool aa : {false, true}) {
    auto canvas = makeCanvas(50, 50, aa);
    canvas->line(-1e9, 25, 1e9, 25, kBlack, 1);
    EXPECT_EQ(at(*canvas, 0, 25), kBlack);
    EXPECT_EQ(at(*canvas, 49, 25), kBlack);
    // Ends far beyond 2^29 are cut back along the line, which keeps its
    // direction: this one passes through (25, 10).
    canvas->line(25 - 1e12, 10 - 1e12, 25 + 1e12, 10 + 1e12, kBlack, 1);
    EXPECT_EQ(at(*canvas, 25, 10), kBlack) << aa;
    EXPECT_EQ(at(*canvas, 40, 25), kBlack) << aa;
  }
}

TEST(Lines, HostileValuesDrawNothingOrFinishQuickly) {
  auto canvas = makeCanvas(60, 40);
  const double nan = std::nan("");
  canvas->line(nan, 0, 10, 10, kBlack, 1);
  canvas->line(0, 0, 10, nan, kBlack, INT_MAX);
  EXPECT_EQ(canvas->pixels, std::vector<uint32_t>(2400, kNone));
  canvas->line(-INFINITY, 20, INFINITY, 20, kBlack, 1);
  EXPECT_EQ(at(*canvas, 30, 20), kBlack);
  canvas->line(1e308, -1e308, -1e308, 1e308, kBlack, INT_MAX);
  canvas->beginPolyline();
  canvas->polylineSegment(kBlack, INT_MAX, 30, 5, 1e300, 5);
  canvas->polylineSegment(kBlack, INT_MAX, 1e300, 5, 1e300, 1e300);
  canvas->polylineSegment(kBlack, INT_MAX, 1e300, 1e300, nan, 3);
  canvas->beginJoinedPolyline(INT_MAX, 0, 0, 30, 20);
  canvas->polylineSegment(kBlack, INT_MAX, 30, 20, 30, -1e300);
}

TEST(Lines, DynamicColoursAreResolvedOncePerSection) {
  // A brush whose colour is the column: every pixel of a vertical section
  // of a horizontal line gets the colour of its centre pixel.
  class ColumnBrush : public ColorBrush {
   public:
    uint32_t colorAt(int32_t x, int32_t y) override {
      ++calls;
      return static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
    }
    int calls = 0;
  };
  auto canvas = makeCanvas(40, 40, false);
  auto brush = std::make_unique<ColumnBrush>();
  ColumnBrush* b = brush.get();
  canvas->registerBrush(0xFFFE0003u, std::move(brush));
  canvas->line(10, 20, 30, 20, 0xFFFE0003u, 5);
  EXPECT_EQ(b->calls, 21);
  for (int32_t y = 18; y <= 22; ++y) EXPECT_EQ(at(*canvas, 15, y), 15u << 8 | 20u) << y;
}

TEST(Lines, AntiAliasedSectionsResolveTheirBrushEvenWhereClipped) {
  // Brushes that count their calls (dashes) must see every section, also
  // those whose pixels the clip drops.
  class CountingBrush : public ColorBrush {
   public:
    uint32_t colorAt(int32_t, int32_t) override {
      ++calls;
      return 0x00204080u;
    }
    int calls = 0;
  };
  auto canvas = makeCanvas(40, 40);
  auto brush = std::make_unique<CountingBrush>();
  CountingBrush* b = brush.get();
  canvas->registerBrush(0xFFFE0005u, std::move(brush));
  canvas->setClipRect(12, 0, 15, 39);
  canvas->line(10, 20.25, 30, 20.25, 0xFFFE0005u, 1);
  EXPECT_EQ(b->calls, 21);
  EXPECT_EQ(at(*canvas, 11, 20), kNone);
  EXPECT_NE(at(*canvas, 13, 20), kNone);
  EXPECT_EQ(at(*canvas, 16, 20), kNone);
}

// The section painter writes into the pixel buffer itself: what it leaves
// must be what the canvas's pixel operation makes of the same colours, over
// every kind of stored pixel, the line's own opaque colour (left as it is)
// and super-pixel markers included.
TEST(Lines, AntiAliasedSectionsCompositeAsThePixelOperation) {
  constexpr uint32_t kInk = 0x00204080u;
  const auto prepare = [](DrawBMPImpl& c) {
    const uint32_t stored[] = {kInk, 0x40204080u, 0x00204081u, 0x80FF0000u, kNone, 0x00FFFFFFu};
    for (int32_t x = 0; x < 40; ++x) {
      for (int32_t y : {20, 21}) c.row(y)[x] = stored[static_cast<size_t>(x + y) % 6];
    }
    for (int32_t x = 12; x < 30; x += 5) {
      c.storeMixed(c.row(20)[x], 0x00000000u, 0x00FFFFFFu, 0x0F0F);
    }
    c.storeMixed(c.row(21)[17], 0x00204080u, 0x00FFFFFFu, 0x00FF);
  };
  // y = 20.25: the centre row is 0.25 from the line (4 sixteenths away,
  // transparency 63), the row below 0.75 (12 sixteenths away, 191).
  auto drawn = makeCanvas(40, 40);
  auto expected = makeCanvas(40, 40);
  prepare(*drawn);
  prepare(*expected);
  drawn->line(10, 20.25, 30, 20.25, kInk, 1);
  for (int32_t x = 11; x <= 29; ++x) {
    expected->pixel(x, 20, 63u << 24 | kInk);
    expected->pixel(x, 21, 191u << 24 | kInk);
  }
  drawn->commitSuperPixels();
  expected->commitSuperPixels();
  for (int32_t x = 11; x <= 29; ++x) {
    for (int32_t y = 18; y <= 23; ++y) {
      EXPECT_EQ(at(*drawn, x, y), at(*expected, x, y)) << x << "," << y;
    }
  }
  // The line's own opaque colour stays as it is.
  EXPECT_EQ(at(*drawn, 15, 21), kInk);
  EXPECT_EQ(at(*drawn, 16, 20), kInk);
}

// --- polylines ---------------------------------------------------------------------

// The pixels where a polyline differs from its segments drawn as lines: what
// the joint added.
std::set<std::pair<int32_t, int32_t>> jointPixels(
    int32_t width, const std::vector<std::pair<double, double>>& points, bool aa = false) {
  auto poly = makeCanvas(60, 60, aa);
  auto lines = makeCanvas(60, 60, aa);
  poly->beginPolyline();
  for (size_t i = 1; i < points.size(); ++i) {
    poly->polylineSegment(kBlack, width, points[i - 1].first, points[i - 1].second, points[i].first,
                          points[i].second);
    lines->line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second,
                kBlack, width);
  }
  std::set<std::pair<int32_t, int32_t>> diff;
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      if (at(*poly, x, y) != at(*lines, x, y)) diff.insert({x, y});
    }
  }
  return diff;
}

TEST(Lines, PolylineTurnsGetABevelInTheOuterCorner) {
  using Set = std::set<std::pair<int32_t, int32_t>>;
  struct Case {
    int32_t width;
    std::vector<std::pair<double, double>> points;
    Set added;
  };
  const Case cases[] = {
      // right then down: half = 2, outer corner top-right
      {5, {{10, 20}, {30, 20}, {30, 45}}, Set{{31, 19}}},
      // right then up: n = 4, half = 2, outer corner bottom-right
      {5, {{10, 20}, {30, 20}, {30, 2}}, Set{{31, 21}}},
      {4, {{10, 20}, {30, 20}, {30, 45}}, Set{{31, 19}}},
      // half = 1 adds only pixels the sections already cover
      {4, {{10, 20}, {30, 20}, {30, 2}}, Set{}},
      // both mostly horizontal: no joint
      {5, {{10, 20}, {30, 20}, {50, 28}}, Set{}},
      // width 1: no joint
      {1, {{10, 20}, {30, 20}, {30, 45}}, Set{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jointPixels(c.width, c.points), c.added) << "width " << c.width;
  }
}

TEST(Lines, JointsNeedTheSameWidthAndAStartAtThePreviousEnd) {
  auto differentWidth = makeCanvas(60, 60, false);
  auto reference = makeCanvas(60, 60, false);
  differentWidth->beginPolyline();
  differentWidth->polylineSegment(kBlack, 5, 10, 20, 30, 20);
  differentWidth->polylineSegment(kBlack, 6, 30, 20, 30, 45);
  reference->line(10, 20, 30, 20, kBlack, 5);
  reference->line(30, 20, 30, 45, kBlack, 6);
  EXPECT_EQ(differentWidth->pixels, reference->pixels);

  // A segment of no colour is skipped and leaves the joint state: the next
  // segment from the same point still joins the one before it.
  auto skipped = makeCanvas(60, 60, false);
  skipped->beginPolyline();
  skipped->polylineSegment(kBlack, 5, 10, 20, 30, 20);
  skipped->polylineSegment(kNone, 5, 30, 20, 50, 20);
  skipped->polylineSegment(kBlack, 5, 30, 20, 30, 45);
  EXPECT_EQ(at(*skipped, 31, 19), kBlack);

  // beginPolyline forgets the previous segment.
  auto restarted = makeCanvas(60, 60, false);
  restarted->beginPolyline();
  restarted->polylineSegment(kBlack, 5, 10, 20, 30, 20);
  restarted->beginPolyline();
  restarted->polylineSegment(kBlack, 5, 30, 20, 30, 45);
  EXPECT_EQ(at(*restarted, 31, 19), kNone);
}

TEST(Lines, RingsJoinTheirFirstSegmentToTheLeadIn) {
  for (const bool joined : {false, true}) {
    auto canvas = makeCanvas(60, 60, false);
    if (joined) {
      canvas->beginJoinedPolyline(5, 10, 20, 30, 20);  // not drawn
    } else {
      canvas->beginPolyline();
    }
    canvas->polylineSegment(kBlack, 5, 30, 20, 30, 45);
    EXPECT_EQ(at(*canvas, 31, 19), joined ? kBlack : kNone);
    EXPECT_EQ(at(*canvas, 30, 18), joined ? kBlack : kNone);
    EXPECT_EQ(at(*canvas, 20, 20), kNone);  // the lead-in itself
  }
}

// With anti-aliasing the wedge's column and first row through the joint use
// the softened colour, and its far pixel the fraction left over.
TEST(Lines, AntiAliasedJointsUseTheSoftenedColour) {
  auto canvas = makeCanvas(60, 60, true);
  canvas->beginPolyline();
  canvas->polylineSegment(0x80000000u, 5, 10, 20, 30, 20);
  canvas->polylineSegment(0x80000000u, 5, 30, 20, 30, 45);
  // (31, 19) is outside both segments' sections: only the wedge paints it,
  // with the row colour (the joint's second row).
  EXPECT_EQ(at(*canvas, 31, 19), 0x80000000u);
  EXPECT_EQ(at(*canvas, 32, 18), kNone);
}

// --- one-pixel lines in runs --------------------------------------------------------

// A 32-bit LCG for the random lines below.
struct Lcg {
  uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return state / 4294967296.0;
  }
};

// Runs of one-pixel sections painted at once give the pixels the walk
// section by section gives, for lines of every slope and length, ends with
// every bit of their fraction in use, coordinates whose steps are exact and
// ones whose steps round, clipped lines, over opaque, translucent and
// transparent pixels.
TEST(Lines, RunsPaintWhatTheSectionWalkPaints) {
  Lcg rng{2024u};
  int32_t differing = 0;
  int32_t lines = 0;
  for (int32_t i = 0; i < 3000; ++i) {
    auto byRuns = makeCanvas(64, 64);
    auto bySections = makeCanvas(64, 64);
    bySections->linesBySection = true;
    // A background of some opaque, some translucent and some empty pixels.
    for (size_t k = 0; k < byRuns->pixels.size(); ++k) {
      const double r = rng.next();
      const uint32_t p = r < 0.3 ? 0x00FFFFFFu
                                 : (r < 0.5 ? 0x80406080u : (r < 0.7 ? 0x00102030u : kNone));
      byRuns->pixels[k] = p;
      bySections->pixels[k] = p;
    }
    if (i % 5 == 0) {
      byRuns->setClipRect(5, 7, 50, 58);
      bySections->setClipRect(5, 7, 50, 58);
    }
    const double u = rng.next();
    // Ends with a coarse fraction (exact steps), a full fraction, or a
    // large whole part with a tiny fraction (steps that round).
    const auto coordinate = [&](double base) {
      if (u < 0.3) return base + std::floor(rng.next() * 64) / 64;
      if (u < 0.6) return base + rng.next();
      return base + std::ldexp(std::floor(rng.next() * 1e6), -45);
    };
    const double x0 = coordinate(std::floor(rng.next() * 80) - 8);
    const double y0 = coordinate(std::floor(rng.next() * 80) - 8);
    const double len = 4 + rng.next() * 120;
    const double slope = (rng.next() - 0.5) * (i % 3 == 0 ? 1.0 : (i % 3 == 1 ? 0.1 : 0.002));
    const double dir = rng.next() < 0.5 ? 1 : -1;
    double x1 = 0, y1 = 0;
    if (i % 2 == 0) {
      x1 = x0 + dir * len * slope;
      y1 = y0 + dir * len;
    } else {
      x1 = x0 + dir * len;
      y1 = y0 + dir * len * slope;
    }
    const uint32_t color = i % 4 == 0 ? 0x601F5FBFu : (i % 4 == 1 ? 0x001F5FBFu : 0x20C03010u);
    byRuns->line(x0, y0, x1, y1, color, 1);
    bySections->line(x0, y0, x1, y1, color, 1);
    ++lines;
    if (byRuns->pixels != bySections->pixels) {
      ++differing;
      ADD_FAILURE() << "line " << i << ": (" << x0 << ", " << y0 << ") - (" << x1 << ", " << y1
                    << ")";
      if (differing > 5) break;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << lines << " lines";
}

// Near-axis lines whose decision values are large against the finest bit of
// their step, so that the additions of the walk may round: the runs still
// paint what the section walk paints.
TEST(Lines, RunsWalkWhereTheStepsRound) {
  int32_t differing = 0;
  for (int32_t k = 1; k < 400; ++k) {
    auto byRuns = makeCanvas(300, 300);
    auto bySections = makeCanvas(300, 300);
    bySections->linesBySection = true;
    const double x0 = 150 + std::ldexp(k, -44);
    const double x1 = x0 + 3 * std::ldexp(1.0 + k * 0x1p-40, -2);
    byRuns->line(x0, 2.25, x1, 297.5, 0x001F5FBFu, 1);
    bySections->line(x0, 2.25, x1, 297.5, 0x001F5FBFu, 1);
    byRuns->line(2.25, x0, 297.5, x1, 0x001F5FBFu, 1);
    bySections->line(2.25, x0, 297.5, x1, 0x001F5FBFu, 1);
    if (byRuns->pixels != bySections->pixels) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace zd
