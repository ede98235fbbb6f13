// Lines, polylines and polygons of the drawing surface, seen through the
// records they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "draw/draw_area_records.h"

namespace zd {
namespace {

using test::Area;
using test::PathItem;
using test::Record;
using test::records;

// Passed as a colour this means "none": a shape or line whose colours are all kNone leaves no
// record, and a Shape without fill carries the same value in its first word.
constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);
// Separates the items of a shape list. The count of values between two markers decides what the
// item is: three make a circle, four an ellipse, longer runs a polygon.
constexpr int32_t kMarker = -1073741823;

// The four doubles, colour and width of a Line record.
struct LineArgs {
  double x0, y0, x1, y1;
  uint32_t color;
  int32_t width;
};
// The indices count 32-bit words and a double takes two of them, so the coordinates start at words
// 0, 2, 4 and 6, the colour is word 8 and the width word 9.
LineArgs lineOf(const Record& r) {
  // EXPECT and not ASSERT, because a fatal assertion cannot leave a function that returns a value.
  EXPECT_EQ(r.op, Op::Line);
  return {r.dbl(0), r.dbl(2), r.dbl(4), r.dbl(6), r.word(8), r.integer(9)};
}

TEST(DrawAreaLines, HlineIsCutToTheClipAndDroppedOutsideIt) {
  Area a(100, 100);
  // The clip bounds are inclusive: column 39 still belongs to the clip, which is why the cut line
  // below ends at 39 and not at 38.
  a->setClipRect(0, 0, 39, 99);
  // records() gives back what follows the mark, so anything recorded while the area was set up
  // stays out of the counts.
  a.mark();
  // The arguments are two x values in either order, then y: 50 and 10 are sorted to 10..50, and
  // the right end is then cut to 39.
  a->hline(50, 10, 20, 0x112233);
  a->hline(0, 30, 120, 0x112233);  // below the clip
  a->hline(60, 70, 10, 0x112233);  // right of the clip
  a->hline(0, 30, 10, kNone);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  const LineArgs l = lineOf(rs[0]);
  EXPECT_EQ(l.x0, 10);
  EXPECT_EQ(l.y0, 20);
  EXPECT_EQ(l.x1, 39);
  EXPECT_EQ(l.y1, 20);
  EXPECT_EQ(l.color, 0x112233u);
  EXPECT_EQ(l.width, 1);
}

TEST(DrawAreaLines, VlineIsCutToTheClipWithTheRolesExchanged) {
  Area a(100, 100);
  a->setClipRect(10, 5, 90, 50);
  a.mark();
  // Here the two y values come first, then x: 80 and -3 become -3..80 and are cut to the clip's
  // rows 5..50, at column 20.
  a->vline(80, -3, 20, 0xFFFF0002);  // palette entry of an empty table: its index
  a->vline(0, 30, 5, 0x112233);     // left of the clip
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  const LineArgs l = lineOf(rs[0]);
  EXPECT_EQ(l.x0, 20);
  EXPECT_EQ(l.y0, 5);
  EXPECT_EQ(l.x1, 20);
  EXPECT_EQ(l.y1, 50);
  EXPECT_EQ(l.color, 2u);
}

TEST(DrawAreaLines, LineWidthIsLimitedAndOffAreaLinesAreDropped) {
  Area a(300, 200);
  a.mark();
  // The width of 1000 is cut to 300, the longer side of this 300 by 200 area.
  a->line(10, 10, 100, 100, 0xFF, 1000);
  a->line(-5, 0, -1, 100, 0xFF, 50);         // both x left of the area
  // Rows run from 0 to 199, so y = 200 is the first one outside.
  a->line(0, 200, 100, 250, 0xFF, 1);        // both y below it
  a->line(0, 0, 10, 10, 0xFF, 0);            // no width
  a->line(0, 0, 10, 10, kNone, 3);           // no colour
  a->line(std::nan(""), 0, 10, 10, 0xFF, 3);  // not a position
  a->line(0, 0, INFINITY, 10, 0xFF, 3);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(lineOf(rs[0]).width, 300);
}

TEST(DrawAreaLines, ArcEndsFallExactlyOnTheAxesAndAnglesAreNormalised) {
  Area a(300, 200);
  a.mark();
  a->arc(100, 100, 50, 30, 0, 90, 0x336699);
  // The angles are brought into one turn: -90 becomes 270 and 450 becomes 90, so the arc runs from
  // the left end over the top to the right end.
  a->arc(100, 100, 50, 30, -90, 450, 0x336699);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs[0].op, Op::Shape);
  EXPECT_EQ(rs[0].word(0), 0xFF000000u);  // no fill
  const auto items = rs[0].items();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].kind, 2u);
  // An arc item holds centre, radii, both angles, then start and end point. Angles grow clockwise
  // from the top: 0 gives (100, 100 - 30) and 90 gives (100 + 50, 100).
  EXPECT_EQ(items[0].v, (std::vector<double>{100, 100, 50, 30, 0, 90, 100, 70, 150, 100}));
  EXPECT_EQ(items[0].color, 0x336699u);
  const auto second = rs[1].items();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].v[4], 270);
  EXPECT_EQ(second[0].v[5], 90);
  EXPECT_EQ(second[0].v[6], 50);   // the point at 270 degrees
  EXPECT_EQ(second[0].v[7], 100);
}

TEST(DrawAreaLines, ArcOutsideTheAreaOrWithoutRadiusRecordsNothing) {
  Area a(100, 100);
  a.mark();
  a->arc(-60, 50, 50, 50, 0, 90, 0xFF);
  // This ellipse spans x = 100..200. Its left end only touches column 100, one past the last
  // column of the area, and that already counts as outside.
  a->arc(150, 50, 50, 50, 0, 90, 0xFF);
  a->arc(50, 50, 0, 50, 0, 90, 0xFF);
  // INT_MIN - INT_MAX does not fit 32 bits, so the extent of the ellipse has to be worked out in a
  // wider type.
  a->arc(INT_MIN, INT_MIN, INT_MAX, 5, 0, 90, 0xFF);  // no overflow in the bounds test
  a->arc(50, 50, 10, 10, std::nan(""), 90, 0xFF);
  EXPECT_TRUE(records(a).empty());
}

TEST(DrawAreaLines, PolygonUsesTheShorterArrayAndNeedsThreePointsAndAColour) {
  Area a(100, 100);
  a.mark();
  const double x[] = {0, 10, 10, 0, 5};
  const double y[] = {0, 0, 10, 10};
  // Two points are one too few, although both colours are given.
  a->polygon(DoubleArray(2, x), DoubleArray(2, y), 0xFF, 0xFF);
  // Four usable points, but neither an edge nor a fill colour.
  a->polygon(DoubleArray(5, x), DoubleArray(4, y), kNone, kNone);
  a->polygon(DoubleArray(0, nullptr), DoubleArray(0, nullptr), 0xFF, 0xFF);
  // With five x and four y values the polygon has four points; the fifth x is not used. The edge
  // colour comes before the fill in the call, while in the record the fill is word 0 and the edge
  // colour sits on each item.
  a->polygon(DoubleArray(5, x), DoubleArray(4, y), 0x111111, 0x222222);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].word(0), 0x222222u);
  const auto items = rs[0].items();
  ASSERT_EQ(items.size(), 4u);
  // From the last point to the first, then point to point.
  EXPECT_EQ(items[0].v, (std::vector<double>{0, 10, 0, 0}));
  // The last item ends at the fourth point. The closing edge was item 0, so none follows here.
  EXPECT_EQ(items[3].v, (std::vector<double>{10, 10, 0, 10}));
  for (const PathItem& item : items) {
    EXPECT_EQ(item.kind, 0u);
    EXPECT_EQ(item.color, 0x111111u);
  }
}

TEST(DrawAreaLines, IntegerAndInterleavedPolygonsDrawTheSameShape) {
  const int32_t xi[] = {1, 20, 7};
  const int32_t yi[] = {2, 3, 30};
  const double xy[] = {1, 2, 20, 3, 7, 30, 99};  // the odd last value is ignored
  Area a(100, 100), b(100, 100), c(100, 100);
  a.mark();
  b.mark();
  c.mark();
  // The count here is in points, whereas polygonXY below counts single values: 7 values are 3
  // points and one left over.
  a->polygon3(xi, yi, 3, 0x10, 0x20);
  b->polygon2(IntArray(3, xi), IntArray(3, yi), 0x10, 0x20);
  c->polygonXY(7, xy, 0x10, 0x20);
  const auto ra = records(a);
  ASSERT_EQ(ra.size(), 1u);
  EXPECT_EQ(ra[0].items().size(), 3u);
  // The argument words are compared whole, so integer coordinates must have been widened to the
  // same doubles that the interleaved form passes in.
  EXPECT_EQ(records(b)[0].args, ra[0].args);
  EXPECT_EQ(records(c)[0].args, ra[0].args);
}

TEST(DrawAreaLines, PolyShapeListGivesOneShapeOfItsPolygonsAndEllipses) {
  Area a(100, 100);
  a.mark();
  // Read between the markers: a triangle of six values, a circle (20, 20, 5), an ellipse (50, 60,
  // 8, 3) and a rest of two values, too few for any shape.
  const int32_t list[] = {0, 0, 10, 0, 10, 10, kMarker, 20, 20, 5, kMarker, 50, 60, 8, 3, kMarker, 1, 2};
  a->polyShape(IntArray(18, list), 0x123, 0x456);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  const auto items = rs[0].items();
  // Three edges, two halves of the circle and two of the ellipse make 7; the two values at the end
  // add nothing.
  ASSERT_EQ(items.size(), 7u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[static_cast<size_t>(i)].kind, 0u);
  EXPECT_EQ(items[0].v, (std::vector<double>{10, 10, 0, 0}));
  // The circle of radius 5 about (20, 20), top to bottom and back.
  EXPECT_EQ(items[3].v, (std::vector<double>{20, 20, 5, 5, 20, 15, 20, 25}));
  EXPECT_EQ(items[4].v, (std::vector<double>{20, 20, 5, 5, 20, 25, 20, 15}));
  // A four-value item is an ellipse with both radii.
  EXPECT_EQ(items[5].v, (std::vector<double>{50, 60, 8, 3, 50, 57, 50, 63}));
  EXPECT_EQ(items[6].kind, 1u);
}

TEST(DrawAreaLines, PolyShapeExTurnsAndSnapsOntoWholePixels) {
  Area a(300, 300);
  a.mark();
  const int32_t list[] = {10, 0, 0, 10, -10, 0};
  // Turning by 90 degrees takes (10, 0) to (0, 10), as y grows downwards, and moving it by (100,
  // 100) gives (100, 110).
  a->polyShapeEx(IntArray(6, list), 0x1, 0x2, 100, 100, 90, 1, 1);
  // Chosen to land close to whole pixels: (10, 0) turned by 30 degrees is about (8.66, 5), moved
  // to (108.71, 104.93). The y value lies within a tenth of 105 and has to become whole, while the
  // x value may stay.
  a->polyShapeEx(IntArray(6, list), 0x1, 0x2, 100.05, 99.93, 30, 1, 1);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 2u);
  const auto items = rs[0].items();
  ASSERT_EQ(items.size(), 3u);
  // The first edge runs from the last point to the first: (10, 0) lands on
  // (100, 110) exactly.
  EXPECT_EQ(items[0].v[2], 100);
  EXPECT_EQ(items[0].v[3], 110);
  // The second edge must start at the very point where the first one ended, or the outline would
  // have a gap.
  EXPECT_EQ(items[1].v[0], 100);
  EXPECT_EQ(items[1].v[1], 110);
  for (const PathItem& item : rs[1].items())
    for (double v : item.v) {
      // Subtracting the floor gives a value from 0 up to 1, so 104.93 left unsnapped would show as
      // 0.93 and fail the upper bound.
      const double frac = v - std::floor(v);
      EXPECT_TRUE(frac == 0 || (frac > 0.1 && frac < 0.9)) << v;
    }
}

TEST(DrawAreaLines, EmptyOrColourlessShapeListsRecordNothing) {
  Area a(100, 100);
  a.mark();
  const int32_t list[] = {1, 2, 3};
  a->polyShape(IntArray(0, list), 0x1, 0x2);
  // Three values would be a valid circle, so the missing colours are the only reason for this call
  // to record nothing.
  a->polyShape(IntArray(3, list), kNone, kNone);
  EXPECT_TRUE(records(a).empty());
}

TEST(DrawAreaLines, ASingleSegmentBecomesAPolyLineOfThreePoints) {
  Area a(100, 100);
  a.mark();
  a->polylineSegment(1, 2, 30, 40, 0xABCDEF, 2);
  a->polylineSegment(1, 2, 30, 40, kNone, 2);  // dropped: no colour
  a->polylineSegment(1, 2, 30, 40, 0xABCDEF, 0);  // dropped: no width
  // Segments are gathered in a pending polyline; ending it writes the record that is read below.
  a->endPolyline();
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].op, Op::PolyLine);
  EXPECT_EQ(rs[0].word(0), 0xABCDEFu);
  EXPECT_EQ(rs[0].integer(1), 2);
  ASSERT_EQ(rs[0].integer(2), 6);
  std::vector<double> points;
  // Words 0 to 2 hold colour, width and the count of values; the doubles follow from word 3, two
  // words apiece.
  for (size_t i = 0; i < 6; ++i) points.push_back(rs[0].dbl(3 + 2 * i));
  // The first point stands twice, so one segment gives three points and six values.
  EXPECT_EQ(points, (std::vector<double>{1, 2, 1, 2, 30, 40}));
}

// A run of points records exactly what the segment calls between them
// record: long runs, points that are not finite, runs that continue the
// pending one or change its style, palette, dash and metal colours.
TEST(DrawAreaLines, APolylineRunRecordsWhatItsSegmentsRecord) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // 3000 points with x from 5 to 94.97 and y between 10 and 90, all inside the area. The first is
  // (5, 50), where the starting segment below ends.
  std::vector<double> wave;
  for (int32_t i = 0; i < 3000; ++i) {
    wave.push_back(5 + i * 0.03);
    wave.push_back(50 + 40 * std::sin(i * 0.7));
  }
  // Nine points, the third with a NaN x and the sixth with an infinite y. Each bad point spoils
  // the segment into it and the one out of it.
  const std::vector<double> holes = {1, 1, 5, 9, kNaN, 3, 7, 7, 8, 2, 9, kInf, 4, 4, 6, 6, 2, 8};
  struct Run {
    const std::vector<double>* xy;
    int32_t color, width;
  };
  // The lambda returns nothing, so a failed ASSERT leaves only the current case and the later ones
  // still run.
  const auto same = [&](const char* name, const std::vector<Run>& runs, bool startWithSegment) {
    Area byRuns(100, 100);
    Area bySegments(100, 100);
    const int32_t dash = byRuns->dashLineColor(0x000080, 0x0505);
    // The recordings can match word for word only if both areas hand out the same id for the same
    // dash colour.
    ASSERT_EQ(bySegments->dashLineColor(0x000080, 0x0505), dash);
    const uint32_t metal = 0xFF800000u | (1u << 16) | 0x0F84u;
    // 1 and 2 in the run tables are keys for the dash and metal colours, because a dash id exists
    // only once the areas do.
    const auto colorOf = [&](int32_t c) {
      return c == 1 ? dash : (c == 2 ? static_cast<int32_t>(metal) : c);
    };
    byRuns.mark();
    bySegments.mark();
    if (startWithSegment) {
      byRuns->polylineSegment(0, 0, 5, 50, 0x102030, 1);
      bySegments->polylineSegment(0, 0, 5, 50, 0x102030, 1);
    }
    for (const Run& r : runs) {
      const std::vector<double>& p = *r.xy;
      const auto n = static_cast<int32_t>(p.size() / 2);
      byRuns->polylineRun(p.data(), n, colorOf(r.color), r.width);
      // n points give n - 1 segments, from point i - 1 to point i, so the loop starts at 1.
      for (int32_t i = 1; i < n; ++i) {
        bySegments->polylineSegment(p[2 * i - 2], p[2 * i - 1], p[2 * i], p[2 * i + 1],
                                    colorOf(r.color), r.width);
      }
    }
    byRuns->endPolyline();
    bySegments->endPolyline();
    const int32_t end = byRuns.recording().closeForReading();
    // Equal lengths are required first, as the loop below reads both streams up to the same end.
    ASSERT_EQ(end, bySegments.recording().closeForReading()) << name;
    const uint32_t* a = byRuns.recording().stream().words();
    const uint32_t* b = bySegments.recording().stream().words();
    int32_t differing = 0;
    // Counting the differences gives one message per case instead of one for each word of a long
    // run.
    for (int32_t i = byRuns.markedAt(); i < end; ++i) differing += a[i] != b[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << name;
    // Two empty recordings would also be equal; this makes sure that something was recorded.
    EXPECT_GT(end, byRuns.markedAt()) << name;
  };
  same("a long wave", {{&wave, 0x1F5FBF, 1}}, false);
  // Colour and width match the pending segment and the wave starts at its end point, so the run
  // has to extend that polyline.
  same("continuing a pending segment", {{&wave, 0x102030, 1}}, true);
  same("another style after a pending segment", {{&wave, 0x1F5FBF, 3}}, true);
  // The second run starts at (1, 1) while the first ended at (2, 8): the same style, but not
  // joined.
  same("points that are not finite", {{&holes, 0x1F5FBF, 2}, {&holes, 0x1F5FBF, 2}}, false);
  same("two styles in turn", {{&wave, 0x1F5FBF, 1}, {&wave, 0x00FF0000, 1}}, false);
  same("palette colour", {{&wave, static_cast<int32_t>(0xFFFF0001u), 1}}, false);
  same("dashes", {{&wave, 1, 1}}, false);
  same("metal", {{&holes, 2, 1}}, false);
  same("no width", {{&wave, 0x1F5FBF, 0}, {&holes, 0x1F5FBF, 1}}, false);
}

TEST(DrawAreaLines, ExactPolygonAndShadedTriangleRecordTheirValuesUnchanged) {
  Area a(100, 100);
  a.mark();
  const double x[] = {1, 2, 3};
  const double y[] = {4, 5};
  a->exactPolygon(DoubleArray(3, x), DoubleArray(2, y), 0x777777);
  a->exactPolygon(DoubleArray(3, x), DoubleArray(2, y), kNone);
  a->shadedTriangle(0x888888, 1, 2, 0.5, 3, 4, 1.0, 5, 6, 1.5);
  a->shadedTriangle(kNone, 1, 2, 0.5, 3, 4, 1.0, 5, 6, 1.5);
  const auto rs = records(a);
  ASSERT_EQ(test::opcodes(rs), (std::vector<Op>{Op::ExactPolygon, Op::GouraudShadedTriangle}));
  EXPECT_EQ(rs[0].word(0), 0x777777u);
  EXPECT_EQ(rs[0].integer(1), 3);
  // Word 1 is the x count, its three doubles fill words 2 to 7, and the y count follows at word 8.
  // Unlike polygon, the arrays are not cut to the shorter one.
  EXPECT_EQ(rs[0].integer(8), 2);  // the y array keeps its own count
  EXPECT_EQ(rs[1].dbl(4), 0.5);
  // The nine doubles fill words 0 to 17, so the colour, first in the call, comes last in the
  // record.
  EXPECT_EQ(rs[1].word(18), 0x888888u);
}

TEST(DrawAreaLines, SmoothPathPassesThroughTheInnerPointsAndEndsExactly) {
  Area a;
  const double three[] = {0, 0, 10, 10, 20, 0};
  // Six values are three points, one fewer than a piece of the curve needs.
  EXPECT_TRUE(a->smoothPath(6, three, true).empty());
  const double four[] = {0, 0, 10, 10, 20, 10, 30, 0};
  // The curve is drawn between the second and third of the four points; the outer two only shape
  // it, so it starts at (10, 10) and ends at (20, 10).
  const DoubleArray path = a->smoothPath(8, four, true);
  ASSERT_GE(path.size(), 4);
  EXPECT_EQ(path[0], 10);
  EXPECT_EQ(path[1], 10);
  EXPECT_EQ(path[path.size() - 2], 20);
  EXPECT_EQ(path[path.size() - 1], 10);
  // Without the flag a second piece continues the same buffer.
  const double more[] = {20, 10, 30, 0, 40, 5, 50, 5};
  const int32_t before = path.size();
  const DoubleArray longer = a->smoothPath(8, more, false);
  EXPECT_GT(longer.size(), before);
  // The inner points of the second piece are (30, 0) and (40, 5), so the joined path ends at x =
  // 40.
  EXPECT_EQ(longer[longer.size() - 2], 40);
  // Starting afresh without points empties the buffer, whatever the earlier calls left in it.
  EXPECT_EQ(a->smoothPath(0, nullptr, true).size(), 0);
}

TEST(DrawAreaLines, HostileCountsAndCoordinatesNeverCorruptTheStream) {
  Area a(100, 100);
  a.mark();
  const int32_t xi[] = {1, 2, 3};
  a->polygon3(xi, xi, -5, 0x1, 0x2);
  a->polygon3(nullptr, nullptr, 0, 0x1, 0x2);
  a->polygonXY(-1, nullptr, 0x1, 0x2);
  // A positive count with a null pointer: the pointer has to be tested as well as the count.
  a->polygonXY(5, nullptr, 0x1, 0x2);
  // Two markers in a row enclose an empty item, and INT_MIN as a coordinate must not be taken for
  // a marker or overflow.
  const int32_t markers[] = {kMarker, kMarker, INT_MIN, 1, 2};
  a->polyShapeEx(IntArray(5, markers), 0x1, 0x2, std::nan(""), 0, 1e300, 1e300, -1e300);
  a->closePolyline(3, std::nan(""), 0, 1, 1);
  a->polylineSegment(INFINITY, 0, 1, 1, 0x1, 1);
  a->fillBetweenCurves(false, nullptr, nullptr, 1, 2, 3, 4, 0, 0, 10, 10);
  (void)a->smoothPath(INT_MIN, nullptr, false);
  // records() walks the stream from the mark to its end, so a wrong length would show here. Shapes
  // may remain, but no line or polyline record.
  for (const Record& r : records(a)) EXPECT_EQ(r.op, Op::Shape);
}

}  // namespace
}  // namespace zd
