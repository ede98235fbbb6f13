// MultiLine: stored points with gap flags, and the line's value between them.
#include "xy/multi_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/value_array.h"

namespace zd {
namespace {

TEST(MultiLineTest, MissingValuesMarkTheLastStoredPoint) {
  MultiLine line;
  line.addPoint(MissingValue, 5, 0);  // nothing stored yet: no mark
  line.addPoint(0, 10, 1);
  line.addPoint(10, MissingValue, 2);
  line.addPoint(MissingValue, MissingValue, 3);
  line.addPoint(20, 30, 4);
  line.addPoint(30, 40, 5);
  line.addPoint(40, MissingValue, 6);
  ASSERT_EQ(line.points.size(), 3u);
  EXPECT_TRUE(line.points[0].gapAfter);  // one mark for the run of two
  EXPECT_FALSE(line.points[1].gapAfter);
  EXPECT_TRUE(line.points[2].gapAfter);
  EXPECT_EQ(line.points[1].x, 20);
  EXPECT_EQ(line.points[1].y, 30);
}

struct ValueCase {
  double x;
  double expected;
  bool flag;
};

void expectValues(MultiLine& line, const std::vector<ValueCase>& cases) {
  for (const ValueCase& k : cases) {
    EXPECT_EQ(line.valueAt(k.x), k.expected) << "at " << k.x;
    EXPECT_EQ(line.columnFlag(), k.flag) << "at " << k.x;
  }
}

TEST(MultiLineTest, ValueInterpolatesRelativeToTheOrigin) {
  MultiLine line;
  line.addPoint(110, 60, 0);
  line.addPoint(120, 80, 1);
  line.addPoint(140, 40, 2);
  line.points[1].gapAfter = true;
  line.complete(100, 50, 300, 200);
  expectValues(line, {
                         {10, 10, false},      // exactly the first point
                         {15, 20, false},      // halfway to the second
                         {20, 30, true},       // exactly the flagged point
                         {30, 10, true},       // after it: its flag
                         {40, -10, false},     // the last point
                         {9.5, MissingValue, false},
                         {40.5, MissingValue, false},
                     });
  // A flag set by one query does not outlive the next.
  line.valueAt(25);
  EXPECT_TRUE(line.columnFlag());
  line.valueAt(200);
  EXPECT_FALSE(line.columnFlag());
}

TEST(MultiLineTest, DescendingPointsAreSearchedTheOtherWay) {
  MultiLine line;
  line.addPoint(40, 0, 0);
  line.addPoint(20, 20, 1);
  line.addPoint(0, 100, 2);
  line.points[0].gapAfter = true;
  expectValues(line, {
                         {30, 10, true},
                         {20, 20, false},
                         {10, 60, false},
                         {40, 0, true},
                         {0, 100, false},
                         {41, MissingValue, false},
                         {-1, MissingValue, false},
                     });
}

TEST(MultiLineTest, NoPointsAndHostilePositions) {
  MultiLine empty;
  EXPECT_EQ(empty.valueAt(0), MissingValue);
  MultiLine line;
  line.addPoint(0, 1, 0);
  line.addPoint(10, 2, 1);
  EXPECT_EQ(line.valueAt(0.0 / 0.0), MissingValue);
  EXPECT_EQ(line.valueAt(1e308), MissingValue);
}

}  // namespace
}  // namespace zd
