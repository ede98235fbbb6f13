// Boxes, frames, rings, sectors and solid shapes of the drawing surface, seen
// through the records they leave.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "draw/draw_area_records.h"

namespace zd {
namespace {

using test::Area;
using test::PathItem;
using test::Record;
using test::records;

// The literal does not fit in int32_t, so the cast gives the negative number with the same bits.
// Records hold unsigned words, which is why the tests compare against 0xFF000000u there.
constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);

// The box of a RoundedRect or MultiRoundedRect record, with its radii (top-left,
// top-right, bottom-right, bottom-left), side colours (left, top, right,
// bottom) and fill.
struct Box {
  double x0, y0, x1, y1;
  std::vector<int32_t> radii;
  std::vector<uint32_t> edges;
  uint32_t fill;
};
// Each corner coordinate is a double of two words, so the four fill words 0 to 7 and the rest
// starts at word 8. A RoundedRect stores one radius and one side colour, copied four times here so
// that both record kinds compare alike. For another opcode the check fails but reading goes on in
// the longer layout.
Box boxOf(const Record& r) {
  Box b{r.dbl(0), r.dbl(2), r.dbl(4), r.dbl(6), {}, {}, 0};
  if (r.op == Op::RoundedRect) {
    b.radii.assign(4, r.integer(8));
    b.edges.assign(4, r.word(9));
    b.fill = r.word(10);
  } else {
    EXPECT_EQ(r.op, Op::MultiRoundedRect);
    for (size_t i = 0; i < 4; ++i) b.radii.push_back(r.integer(8 + i));
    for (size_t i = 0; i < 4; ++i) b.edges.push_back(r.word(12 + i));
    b.fill = r.word(16);
  }
  return b;
}

// The two calls name opposite corners of the same box but give the radii in the same order, so
// equal records show that radii belong to the ordered box and not to the corner passed first. Two
// radii of 100 do not fit on a side of 60, which leaves 30 for each; the vertical sides then hold
// 30 + 0 within 40 and cut nothing more.
TEST(DrawAreaShapes, BoxCornersAreOrderedAndRadiiLimitedBySharedSides) {
  Area a(200, 200), b(200, 200);
  a.mark();
  b.mark();
  a->boxWithEffect(70, 50, 10, 10, 100, 100, 0, 0, 0x1, 0x2, 0);
  b->boxWithEffect(10, 10, 70, 50, 100, 100, 0, 0, 0x1, 0x2, 0);
  const auto ra = records(a);
  ASSERT_EQ(ra.size(), 1u);
  EXPECT_EQ(records(b)[0].args, ra[0].args);
  const Box box = boxOf(ra[0]);
  EXPECT_EQ(box.x0, 10);
  EXPECT_EQ(box.y1, 50);
  // A 60 x 40 box: the top corners share the top side.
  EXPECT_EQ(box.radii, (std::vector<int32_t>{30, 30, 0, 0}));
}

TEST(DrawAreaShapes, BoxesOutsideTheClipOrWithoutColoursRecordNothing) {
  Area a(200, 200);
  // The clip is set before the mark, so its own record is not among those counted.
  a->setClipRect(50, 50, 100, 100);
  a.mark();
  a->boxWithEffect(0, 0, 40, 40, 0, 0, 0, 0, 0x1, 0x2, 0);
  // The clip's right edge of 100 is inclusive, so 101 is the first column outside it. The rect
  // that follows lies inside the clip and is dropped for its colours alone.
  a->boxWithEffect(101, 60, 150, 70, 0, 0, 0, 0, 0x1, 0x2, 0);
  a->rect(60, 60, 70, 70, kNone, kNone, 0);
  EXPECT_TRUE(records(a).empty());
}

TEST(DrawAreaShapes, RaisedEffectDrawsInsetOutlinesLightAboveDarkBelow) {
  // The size of the effect gives the number of outlines and its sign swaps light and dark. Three
  // outlines and the body make the four records.
  for (int32_t effect : {3, -3}) {
    SCOPED_TRACE(effect);
    Area a(200, 200);
    a.mark();
    a->rect(10, 10, 60, 40, 0x000080, 0x00C0C0, effect);
    const auto rs = records(a);
    ASSERT_EQ(rs.size(), 4u);
    const uint32_t light = effect > 0 ? 0x60FFFFFFu : 0x60000000u;
    const uint32_t dark = effect > 0 ? 0x60000000u : 0x60FFFFFFu;
    EXPECT_EQ(boxOf(rs[0]).fill, 0x00C0C0u);
    for (int level = 1; level <= 3; ++level) {
      // Record 0 is the body, so the level is also the index of its outline. Level 1 has its left
      // side at 11 and its bottom at 39.
      const Box box = boxOf(rs[static_cast<size_t>(level)]);
      EXPECT_EQ(box.x0, 10 + level);
      EXPECT_EQ(box.y1, 40 - level);
      EXPECT_EQ(box.edges, (std::vector<uint32_t>{light, light, dark, dark}));
      EXPECT_EQ(box.fill, 0xFF000000u);
    }
  }
}

TEST(DrawAreaShapes, FlatBorderDrawsTheBodyInsetAndAFrameInTheEdgeColour) {
  Area a(200, 200);
  a.mark();
  a->rect(10, 10, 60, 40, 0x000080, 0x00C0C0, 0x600000 | 4);
  auto rs = records(a);
  ASSERT_EQ(test::opcodes(rs), (std::vector<Op>{Op::RoundedRect, Op::Shape}));
  const Box body = boxOf(rs[0]);
  // A border of width 4 from the side at 10 covers 10 to 13, and the body starts on its last line:
  // 10 + 4 - 1 = 13, and 60 - 4 + 1 = 57 on the right. Body and frame thus overlap by one line and
  // leave no gap.
  EXPECT_EQ(body.x0, 13);
  EXPECT_EQ(body.x1, 57);
  EXPECT_EQ(body.fill, 0x00C0C0u);
  EXPECT_EQ(rs[1].word(0), 0x000080u);  // the frame is filled in the edge colour
  EXPECT_EQ(rs[1].items().size(), 8u);   // two outlines of four sides

  Area b(200, 200);
  b.mark();
  b->rect(10, 10, 60, 40, 0x000080, 0x00C0C0, 0x600000);  // width 0: no edge at all
  rs = records(b);
  ASSERT_EQ(rs.size(), 1u);
  // The edge colour 0x000080 was passed, yet a border of width 0 must not fall back to a plain
  // outline in it.
  EXPECT_EQ(boxOf(rs[0]).edges, std::vector<uint32_t>(4, 0xFF000000u));
}

TEST(DrawAreaShapes, GlassAndLightingEffectsRecordGradientFills) {
  Area a(300, 300);
  a.mark();
  // Glass with a glare: body in a relative lighting gradient, then the
  // highlight band in a gradient brush; then the bevel.
  a->boxWithEffect(10, 10, 110, 60, 5, 5, 5, 5, 0x000000, 0x3366CC, 0x903000 | (2 << 16) | 3);
  auto rs = records(a);
  ASSERT_GE(rs.size(), 2u);
  size_t boxes = 0;
  for (const Record& r : rs)
    if (r.op == Op::RoundedRect || r.op == Op::MultiRoundedRect) {
      ++boxes;
      if (boxes <= 2) {
        // The upper half 0xFFFE marks a dynamic colour and the lower half is its number. The mask
        // keeps the test independent of which number the area hands out.
        EXPECT_EQ(boxOf(r).fill & 0xFFFF0000u, 0xFFFE0000u) << "box " << boxes;
      }
    }
  EXPECT_GE(boxes, 2u);

  Area b(300, 300);
  b.mark();
  b->boxWithEffect(10, 10, 110, 60, 0, 0, 0, 0, kNone, 0x3366CC, 0x20000000 | 0x01020304);
  rs = records(b);
  ASSERT_FALSE(rs.empty());
  // Only the last record is looked at: what comes before it is left open, but the drawing has to
  // end in a box.
  const Record& last = rs.back();
  EXPECT_TRUE(last.op == Op::RoundedRect || last.op == Op::MultiRoundedRect);
}

TEST(DrawAreaShapes, HostileBoxArgumentsNeverOverflow) {
  Area a(100, 100);
  const int32_t effects[] = {INT_MIN, INT_MAX, -1, 0x600FFF, -0x600FFF, 0x903FFF, 0x9D3FFF | (3 << 16),
                             0x1FFFFFFF, 0x2000FFFF};
  // The extremes hit the arithmetic inside the call: INT_MAX - INT_MIN does not fit in 32 bits,
  // and neither does the negation of INT_MIN. The loop has no check of its own, because a signed
  // overflow is undefined behaviour and shows best when the tests run with a checker for it.
  for (int32_t effect : effects) {
    SCOPED_TRACE(effect);
    a->boxWithEffect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX, 0x1, 0x2,
                     effect);
    // A box two units wide with radii of 100 and large effect widths has no room for the insets,
    // which tests the limits at the small end.
    a->boxWithEffect(5, 5, 7, 7, 100, 100, 100, 100, 0x1, 0x2, effect);
  }
  a->roundedFrame(INT_MIN, 0, INT_MAX, 10, INT_MIN, 0, 0, 0, INT_MAX, 0x1, 0x2, 0x3);
  // Boxes that reach past the area on all sides still cover it, so they must not be dropped as
  // being outside.
  EXPECT_FALSE(records(a).empty());
}

TEST(DrawAreaShapes, RoundedFrameNeedsAThicknessAndOutlinesItsInnerSide) {
  Area a(200, 200);
  a.mark();
  a->roundedFrame(0, 0, 199, 199, 10, 10, 10, 10, 0, 0x1, 0x2, 0x3);
  EXPECT_TRUE(records(a).empty());
  // The call with thickness 0 left nothing behind, so the records read next belong to this call
  // alone.
  a->roundedFrame(0, 0, 199, 199, 10, 10, 10, 10, 5, 0x111111, 0x222222, kNone);
  const auto rs = records(a);
  ASSERT_EQ(test::opcodes(rs), (std::vector<Op>{Op::Shape, Op::RoundedRect}));
  EXPECT_EQ(rs[0].word(0), 0x111111u);
  EXPECT_EQ(rs[0].word(1), 1u);
  const auto items = rs[0].items();
  ASSERT_EQ(items.size(), 12u);  // four sides, then four sides and four corners
  EXPECT_EQ(items[0].color, 0xFF000000u);  // the outer edge has a colour of its own
  // The inner outline spans 4 to 195. Its left side runs from 189 up to 10, which leaves 6 at each
  // end for the corner: the radius of 10 less the inset of 4.
  EXPECT_EQ(items[4].v, (std::vector<double>{4, 189, 4, 10}));  // inset by thickness - 1
  EXPECT_EQ(items[4].color, 0x111111u);  // no inner colour: the frame colour
  EXPECT_EQ(boxOf(rs[1]).edges, std::vector<uint32_t>(4, 0x222222u));
}

TEST(DrawAreaShapes, BackgroundClipNeedsARadiusAndRaisesNegativeOnes) {
  Area a(100, 100);
  a.mark();
  a->setBgRoundedClip(0, 0, 0, 0, 0x1);
  // Once raised to 0 these four radii are the same as in the call before, so this one records
  // nothing either.
  a->setBgRoundedClip(-3, -1, 0, -8, 0x1);
  a->setBgRoundedClip(-5, 10, 10, 10, 0x123456);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].op, Op::SetBgRoundedClip);
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>{0, 10, 10, 10, 0x123456}));
}

// The radii along x and along y are ordered separately. From 10, 30 and 20, 15 the outer ellipse
// gets 20 by 30 and the inner one 10 by 15, although neither pair was passed that way.
TEST(DrawAreaShapes, RingRadiiAreOrderedWhicheverComesFirst) {
  Area a(200, 200), b(200, 200);
  a.mark();
  b.mark();
  a->ring(100, 100, 10, 30, 20, 15, 0x1, 0x2);
  b->ring(100, 100, 20, 15, 10, 30, 0x1, 0x2);
  const auto ra = records(a);
  ASSERT_EQ(ra.size(), 1u);
  EXPECT_EQ(records(b)[0].args, ra[0].args);
  const auto items = ra[0].items();
  ASSERT_EQ(items.size(), 4u);
  // After centre and radii come the end points of the arc, from the top at 100 - 30 to the bottom
  // at 100 + 30. Two such halves make an ellipse, hence four items for a ring.
  EXPECT_EQ(items[0].v, (std::vector<double>{100, 100, 20, 30, 100, 70, 100, 130}));
  EXPECT_EQ(items[2].v, (std::vector<double>{100, 100, 10, 15, 100, 85, 100, 115}));
}

TEST(DrawAreaShapes, RingsAndCirclesAtTheIntegerLimitsKeepTheirEndsInRange) {
  Area a(100, 100);
  a.mark();
  // The ends of these ellipses lie at 50 + INT_MAX and beyond, so they have to be limited before
  // they are recorded. A double holds all 32-bit integers exactly, so the comparison loses
  // nothing.
  a->ring(50, 50, INT_MAX, INT_MAX, INT_MAX - 1, INT_MAX - 1, 0x1, 0x2);
  a->circle(50, 50, INT_MAX, INT_MAX, 0x1, 0x2);
  for (const auto& record : records(a)) {
    for (const auto& item : record.items()) {
      for (double v : item.v) {
        EXPECT_GE(v, static_cast<double>(INT_MIN));
        EXPECT_LE(v, static_cast<double>(INT_MAX));
      }
    }
  }
}

TEST(DrawAreaShapes, ThickRingEdgesBecomeBandsAroundTheBody) {
  Area a(200, 200);
  a.mark();
  a->ringEx(100, 100, 50, 40, 20, 16, 0x000080, 0x000080, 4, 0xC0C0C0, false, false);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 3u);  // body, outer band, inner band
  EXPECT_EQ(rs[0].word(0), 0xC0C0C0u);
  const auto body = rs[0].items();
  // The body is drawn between the bands: 50 - 4 = 46 outside and 20 + 4 = 24 inside.
  EXPECT_EQ(body[0].v[2], 46);  // the outer ellipse shrunk by the width
  EXPECT_EQ(body[2].v[2], 24);  // the inner one grown by it
  EXPECT_EQ(rs[1].word(0), 0x000080u);
  EXPECT_EQ(rs[2].word(0), 0x000080u);
}

TEST(DrawAreaShapes, SectorsOfAWholeTurnAreRingsAndOfNoSweepStaySectors) {
  Area ring(200, 200), turn(200, 200), none(200, 200);
  ring.mark();
  turn.mark();
  none.mark();
  ring->circle(100, 100, 40, 40, 0x1, 0x2);
  turn->sector(100, 100, 40, 40, 0, 360, 0x1, 0x2);
  // Equal start and end angles must not be taken for a whole turn, though both would end where
  // they began.
  none->sector(100, 100, 40, 40, 30, 30, 0x1, 0x2);
  EXPECT_EQ(records(turn)[0].args, records(ring)[0].args);
  const auto rs = records(none);
  ASSERT_EQ(rs.size(), 1u);
  const auto items = rs[0].items();
  ASSERT_FALSE(items.empty());
  // This must hold before values 4 and 5 are read: they are the angles of this kind of arc, and a
  // line item has just four values.
  ASSERT_EQ(items[0].kind, 2u);
  EXPECT_EQ(items[0].v[4], 30);
  EXPECT_EQ(items[0].v[5], 30);
}

TEST(DrawAreaShapes, ASectorOutlineRunsOuterArcSideToCentreSideBack) {
  Area a(200, 200);
  a.mark();
  a->sector(100, 100, 40, 20, 0, 90, 0x1, 0x2);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  const auto items = rs[0].items();
  ASSERT_EQ(items.size(), 3u);  // no inner arc without inner radii
  // Angles run clockwise from the top. Angle 0 ends at (100, 100 - 20) and angle 90 at (100 + 40,
  // 100), and the two sides join these points to the centre.
  EXPECT_EQ(items[0].v, (std::vector<double>{100, 100, 40, 20, 0, 90, 100, 80, 140, 100}));
  EXPECT_EQ(items[1].v, (std::vector<double>{140, 100, 100, 100}));
  EXPECT_EQ(items[2].v, (std::vector<double>{100, 100, 100, 80}));
  EXPECT_EQ(items[1].flag, 1);
}

TEST(DrawAreaShapes, ThickRingSectorsRecordAnInnerOutlineAndABand) {
  Area a(300, 300);
  a.mark();
  // The four edge colours are equal here, so one band record serves the arcs and the sides
  // together.
  a->ringSectorEx(150, 150, 100, 100, 40, 40, 20, 110, 0x1, 0x1, 0x1, 0x1, 6, 0x808080);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs[0].word(0), 0x808080u);  // the inside of the inner outline
  EXPECT_EQ(rs[1].word(0), 0x1u);       // the band between the outlines
  for (const PathItem& item : rs[0].items())
    for (double v : item.v) EXPECT_TRUE(std::isfinite(v));
}

TEST(DrawAreaShapes, CircleSegmentDrawsItsBandInsideWithTheBodyFirst) {
  Area plain(200, 200);
  plain.mark();
  // The sweep from 270 to 90 passes through 0, so the end angle is smaller than the start.
  plain->circleSegment(100, 100, 50, 0x00FF00, 0x000000, 270, 90, 0);
  EXPECT_EQ(records(plain).size(), 1u);

  Area banded(200, 200);
  banded.mark();
  banded->circleSegment(100, 100, 50, 0x00FF00, 0x000000, 270, 90, 5);
  const auto rs = records(banded);
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs[0].word(0), 0x00FF00u);  // the inner segment in the fill
  EXPECT_EQ(rs[1].word(0), 0x000000u);  // the band in the edge colour
  EXPECT_EQ(rs[1].items().size(), 4u);  // two arcs with their chords
}

TEST(DrawAreaShapes, CylinderSweepsTheArcAlongTheDepth) {
  Area a(200, 200);
  a.mark();
  a->cylinder(100, 100, 40, 20, 10, -5, 90, 270, 0x1, 0x2);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  const auto items = rs[0].items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].v, (std::vector<double>{100, 100, 40, 20, 90, 270, 140, 100, 60, 100}));
  EXPECT_EQ(items[1].v, (std::vector<double>{60, 100, 70, 95}));
  // The back arc is the front one moved by (10, -5) and keeps its values in forward order, while
  // the outline passes it backwards: item 1 arrives at its second point (70, 95) and item 3 leaves
  // from its first, (150, 95).
  EXPECT_EQ(items[2].v, (std::vector<double>{110, 95, 40, 20, 90, 270, 150, 95, 70, 95}));
  EXPECT_EQ(items[3].v, (std::vector<double>{150, 95, 140, 100}));
}

TEST(DrawAreaShapes, SurfaceWithAPlainColourIsOnePolygonAndNoDynamicColour) {
  Area a(200, 200);
  a.mark();
  a->surfaceEx(10, 50, 60, 50, 10, 5, 0x1, 0x2, true);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  const auto items = rs[0].items();
  ASSERT_EQ(items.size(), 4u);
  // The depth is added to x and subtracted from y: 10 + 10 = 20 and 50 - 5 = 45.
  EXPECT_EQ(items[1].v, (std::vector<double>{10, 50, 20, 45}));
  EXPECT_EQ(a->dynamicColorCounter(), 0);
}

TEST(DrawAreaShapes, SurfaceShearsADynamicFillAndGivesTheTemporaryIdBack) {
  Area a(200, 200);
  const int32_t stops[] = {0, 0xFF0000, 256, 0x0000FF};
  const int32_t gradient = a->linearGradientColor2(0, 0, 100, 0, false, 4, stops);
  ASSERT_EQ(static_cast<uint32_t>(gradient) & 0xFFFF0000u, 0xFFFE0000u);
  a.mark();
  a->surfaceEx(10, 50, 60, 50, 10, 5, 0x1, gradient, true);
  const auto rs = records(a);
  // The sheared colour has to be recorded before the shape, whose fill refers to it by id.
  ASSERT_EQ(test::opcodes(rs), (std::vector<Op>{Op::TransformedColor, Op::Shape}));
  const uint32_t sheared = rs[0].word(0);
  EXPECT_EQ(sheared, static_cast<uint32_t>(gradient) + 1);
  EXPECT_EQ(rs[0].word(1), static_cast<uint32_t>(gradient));
  EXPECT_EQ(rs[0].dbl(4), 10 * 4096 / 5);  // s = dx * 4096 / dy for a wide face
  EXPECT_EQ(rs[1].word(0), sheared);
  // The one colour still counted is the gradient itself.
  EXPECT_EQ(a->dynamicColorCounter(), 1);  // the temporary id was given back
}

TEST(DrawAreaShapes, ShapesOutsideTheAreaRecordNothing) {
  Area a(100, 100);
  a.mark();
  a->circle(-20, 50, 10, 10, 0x1, 0x2);
  a->circle(50, 120, 10, 10, 0x1, 0x2);
  a->sector(200, 50, 10, 10, 0, 90, 0x1, 0x2);
  a->cylinder(50, -50, 10, 10, 5, 5, 0, 90, 0x1, 0x2);
  a->circleSegment(50, 50, -1, 0x1, 0x2, 0, 90, 1);
  a->circle(50, 50, 10, 10, kNone, kNone);
  // The right end of this ring is INT_MIN + INT_MAX = -1, just left of the area, while its left
  // end does not fit in 32 bits at all.
  a->ring(INT_MIN, 50, INT_MAX, 5, 0, 0, 0x1, 0x2);
  EXPECT_TRUE(records(a).empty());
}

}  // namespace
}  // namespace zd
