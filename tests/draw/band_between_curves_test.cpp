// The band between two curves: the outline of one run, and its recording.
#include "draw/band_between_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "core/value_array.h"
#include "draw/meta_draw_impl.h"
#include "draw/meta_draw_stream.h"

namespace {

using zd::MissingValue;
using Points = std::vector<std::pair<double, double>>;

Points outline(int32_t s, int32_t e, const std::vector<double>& a, const std::vector<double>& b,
               int32_t xOffset = 0, int32_t yOffset = 0, int32_t extent = 1000) {
  const zd::BandPolygon p =
      zd::bandPolygon(s, e, a.data(), b.data(), static_cast<int32_t>(a.size()), xOffset, yOffset, extent);
  EXPECT_EQ(p.x.size(), p.y.size());
  Points out;
  for (std::size_t i = 0; i < p.x.size(); ++i) out.emplace_back(p.x[i], p.y[i]);
  return out;
}

TEST(BandPolygon, ClosesAtTheCrossing) {
  // The curves cross between columns 9 and 10, and again between 12 and 13.
  std::vector<double> a(14, 0.0), b(14, 0.0);
  const double av[] = {4, 5, 8, 9, 12, 10}, bv[] = {8, 7, 6, 5, 3, 13};
  for (int i = 0; i < 6; ++i) a[8 + i] = av[i], b[8 + i] = bv[i];
  const Points p = outline(10, 13, a, b);
  // t = 2 / (2 + 2) on the left; t = 9 / (3 + 9) on the right. B's (10, 6)
  // lies on the line from the crossing to (11, 5) and is thinned away.
  EXPECT_EQ(p, (Points{{9.5, 6.5},
                       {10, 8},
                       {11, 9},
                       {12, 12},
                       {12.75, 10.5},
                       {12.75, 10.5},
                       {12, 3},
                       {11, 5},
                       {9.5, 6.5}}));
}

// The four end points of an outline: boundary A runs left to right, then
// boundary B right to left; the right ends are the first two points of the
// largest x.
struct Ends {
  std::pair<double, double> leftA, rightA, rightB, leftB;
  bool operator==(const Ends&) const = default;
};

Ends endsOf(const Points& p) {
  std::size_t right = 0;
  for (std::size_t i = 1; i < p.size(); ++i)
    if (p[i].first > p[right].first) right = i;
  EXPECT_TRUE(right + 1 < p.size());
  if (right + 1 >= p.size()) return {};
  return {p.front(), p[right], p[right + 1], p.back()};
}

TEST(BandPolygon, OpenEndsReachHalfAColumnOut) {
  // From column 0 the curves are extrapolated towards column 1.
  EXPECT_EQ(endsOf(outline(0, 2, {2, 4, 1, 1}, {10, 9, 12, 12})),
            (Ends{{-0.5, 1}, {1.5, 2.5}, {1.5, 10.5}, {-0.5, 10.5}}));
  // After a column where curve A is missing, A takes the slope to the next column.
  EXPECT_EQ(endsOf(outline(2, 4, {1, MissingValue, 2, 4, 20}, {0, 5, 10, 9, 30})),
            (Ends{{1.5, 1}, {3.5, 12}, {3.5, 19.5}, {1.5, 7.5}}));
  // At the band's right edge the slope comes from the column before.
  EXPECT_EQ(endsOf(outline(1, 3, {1, 2, 4}, {5, 10, 9})),
            (Ends{{0.5, 1.5}, {2.5, 5}, {2.5, 8.5}, {0.5, 7.5}}));
}

TEST(BandPolygon, FlatCurvesTouchingAreClosedHalfAColumnOut) {
  const std::vector<double> a = {5, 5, 5, 5, 5, 5}, b = {3, 3, 3, 5, 5, 5};
  // The run left of the meeting column ends at 2.5, not at the meeting point (3, 5).
  EXPECT_EQ(outline(0, 3, a, b), (Points{{-0.5, 5}, {2.5, 5}, {2.5, 3}, {-0.5, 3}}));
  // The run right of it starts at 2.5 with its own values.
  const Points right = outline(3, 6, a, b);
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(right.front(), (std::pair<double, double>{2.5, 5}));
  EXPECT_EQ(right.back(), (std::pair<double, double>{2.5, 5}));
}

TEST(BandPolygon, OneColumnRun) {
  // Three points per boundary; the flat one is thinned to its two ends.
  EXPECT_EQ(outline(2, 3, {10, 10, 12, 10, 10}, {1, 1, 1, 1, 1}),
            (Points{{1.5, 11}, {2, 12}, {2.5, 11}, {2.5, 1}, {1.5, 1}}));
}

TEST(BandPolygon, ExtentAndOffsets) {
  // Values are kept inside 0.5 .. E - 0.5 before the offsets are added.
  EXPECT_EQ(outline(1, 2, {20, 20, 20}, {-3, -3, -3}, 100, 1000, 10),
            (Points{{100.5, 1009.5}, {101.5, 1009.5}, {101.5, 1000.5}, {100.5, 1000.5}}));
  // With E = 0 the bounds are -0.5 and 0.5.
  EXPECT_EQ(outline(1, 2, {20, 20, 20}, {-3, -3, -3}, 0, 0, 0),
            (Points{{0.5, 0.5}, {1.5, 0.5}, {1.5, -0.5}, {0.5, -0.5}}));
}

TEST(BandPolygon, InvalidRunsGiveNothing) {
  const std::vector<double> a = {1, 2, 3}, b = {3, 2, 1};
  struct Case {
    int32_t s, e;
  };
  for (const Case& c : {Case{-1, 2}, Case{0, 4}, Case{2, 2}, Case{2, 1}, Case{3, 4}})
    EXPECT_TRUE(outline(c.s, c.e, a, b).empty()) << c.s << " " << c.e;
  EXPECT_TRUE(zd::bandPolygon(0, 1, nullptr, b.data(), 3, 0, 0, 100).x.empty());
  EXPECT_TRUE(zd::bandPolygon(0, 1, a.data(), nullptr, 3, 0, 0, 100).x.empty());
  EXPECT_TRUE(zd::bandPolygon(0, 0, nullptr, nullptr, 0, 0, 0, 100).x.empty());
}

TEST(BandPolygon, HostileNeighboursStayOutOfTheOutline) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Columns outside the run may hold anything the run's cutting left out.
  for (double bad : {nan, inf, -inf, MissingValue}) {
    const std::vector<double> a = {bad, bad, 4, 6, bad, bad};
    const std::vector<double> b = {bad, 1, 2, 3, 5, bad};
    const Points p = outline(2, 4, a, b, 0, 0, 100);
    ASSERT_GE(p.size(), 4u) << bad;
    for (const auto& [x, y] : p) {
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << bad;
      EXPECT_GE(y, 0.5);
      EXPECT_LE(y, 99.5);
    }
    EXPECT_EQ(p.front(), (std::pair<double, double>{1.5, 3})) << bad;  // slope towards column 3
  }
  // Extreme finite values stay inside the extent.
  const double big = std::numeric_limits<double>::max();
  const Points p = outline(1, 3, {-big, big, -big, big}, {big, -big, big, -big}, 0, 0, 50);
  ASSERT_FALSE(p.empty());
  for (const auto& [x, y] : p) {
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_GE(y, 0.5);
    EXPECT_LE(y, 49.5);
  }
}

struct RecordedPolygon {
  uint32_t edge = 0, fill = 0;
  std::vector<double> x, y;
};

// The Polygon records of a recording, read back from its stream.
std::vector<RecordedPolygon> polygonsOf(zd::MetaDrawImpl& recording) {
  std::vector<RecordedPolygon> out;
  const int32_t stop = recording.closeForReading();
  const uint32_t* words = recording.stream().words();
  for (int32_t pos = 0; pos < stop;) {
    const zd::RecordSpan r = zd::recordAt(words, pos, stop);
    if (!r.valid) {
      ADD_FAILURE() << "malformed record at " << pos;
      break;
    }
    if (r.opcode == zd::opcodeOf(zd::Op::Polygon)) {
      zd::RecordReader in(words, r);
      RecordedPolygon p;
      p.edge = in.readColor();
      p.fill = in.readColor();
      EXPECT_TRUE(in.readDoubles(p.x));
      EXPECT_TRUE(in.readDoubles(p.y));
      EXPECT_TRUE(in.ok() && in.atEnd());
      out.push_back(std::move(p));
    }
    pos = r.end;
  }
  return out;
}

TEST(FillBand, RecordsOnePolygonWithoutAnEdge) {
  const std::vector<double> a = {20, 20, 20}, b = {-3, -3, -3};
  for (bool swap : {false, true}) {
    zd::MetaDrawImpl recording(nullptr);
    zd::fillBand(recording, swap, 1, 2, a.data(), b.data(), 3, 0x0000FF00u, 100, 1000, 10);
    const std::vector<RecordedPolygon> polygons = polygonsOf(recording);
    ASSERT_EQ(polygons.size(), 1u) << swap;
    EXPECT_EQ(polygons[0].edge, 0xFF000000u);
    EXPECT_EQ(polygons[0].fill, 0x0000FF00u);
    const std::vector<double> columns = {100.5, 101.5, 101.5, 100.5};
    const std::vector<double> values = {1009.5, 1009.5, 1000.5, 1000.5};
    // Swapped, x holds the clamped values and y the column positions.
    EXPECT_EQ(polygons[0].x, swap ? values : columns);
    EXPECT_EQ(polygons[0].y, swap ? columns : values);
  }
}

TEST(FillBand, InvalidRunRecordsNothing) {
  const std::vector<double> a = {1, 2, 3}, b = {3, 2, 1};
  zd::MetaDrawImpl recording(nullptr);
  zd::fillBand(recording, false, 2, 2, a.data(), b.data(), 3, 0x123456u, 0, 0, 100);
  zd::fillBand(recording, false, 0, 4, a.data(), b.data(), 3, 0x123456u, 0, 0, 100);
  zd::fillBand(recording, true, 0, 1, nullptr, b.data(), 3, 0x123456u, 0, 0, 100);
  EXPECT_TRUE(polygonsOf(recording).empty());
}

}  // namespace
