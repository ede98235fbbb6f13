/*
 * Checks how extractDataGrid turns scattered points into a grid, working in place on the vectors
 * it is given. When the points fill a grid, x and y shrink to their sorted distinct values and z
 * is reordered row by row, x running fastest, with w following if it is given. Otherwise the
 * points keep their order, though missing ones may still be moved to the end. Each test builds its
 * own vectors, makes one or two calls and compares the results exactly.
 */
#include "threed/data_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "core/value_array.h"

namespace zd {
namespace {

using Values = std::vector<double>;

TEST(ExtractDataGrid, FourPointsInAnyOrderBecomeATwoByTwoGrid) {
  Values x{1, 0, 1, 0}, y{1, 1, 0, 0}, z{4, 3, 2, 1}, w;
  extractDataGrid(&x, &y, &z, &w);
  EXPECT_EQ(x, (Values{0, 1}));
  EXPECT_EQ(y, (Values{0, 1}));
  // (1, 0) is column 1 of row 0, (0, 1) column 0 of row 1.
  EXPECT_EQ(z, (Values{1, 2, 3, 4}));
  EXPECT_TRUE(w.empty());
}

// Two distinct x times two distinct y gives 4, the number of points, so counting alone would
// accept this. But (0, 0) and (1, 1) each occur twice while (1, 0) and (0, 1) never do.
TEST(ExtractDataGrid, EveryValueTwiceButOnePairTwiceIsNoGrid) {
  Values x{0, 0, 1, 1}, y{0, 0, 1, 1}, z{5, 6, 7, 8}, w;
  const Values x0 = x, y0 = y, z0 = z;
  extractDataGrid(&x, &y, &z, &w);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
  EXPECT_EQ(z, z0);
}

TEST(ExtractDataGrid, AMissingValueIsMovedBehindAndTheCountsStay) {
  // A 3 x 2 grid whose point (1, 0) has no z: 5 points over 3 columns.
  Values x{0, 1, 2, 0, 1, 2}, y{0, 0, 0, 1, 1, 1};
  Values z{1, MissingValue, 3, 4, 5, 6}, w{10, 20, 30, 40, 50, 60};
  extractDataGrid(&x, &y, &z, &w);
  // Five complete points cannot fill 3 x 2 nodes, so no grid forms. They close up in their given
  // order, and the freed sixth slot is filled with MissingValue in all four vectors, which keeps
  // their length at 6.
  EXPECT_EQ(x, (Values{0, 2, 0, 1, 2, MissingValue}));
  EXPECT_EQ(y, (Values{0, 0, 1, 1, 1, MissingValue}));
  EXPECT_EQ(z, (Values{1, 3, 4, 5, 6, MissingValue}));
  EXPECT_EQ(w, (Values{10, 30, 40, 50, 60, MissingValue}));
}

TEST(ExtractDataGrid, DataThatCannotBeAGridStayAsGiven) {
  struct Case {
    const char* name;
    Values x, y, z;
  };
  // In the last case x holds each value three times, but y holds 0 three times, 1 twice and 2
  // once, so the rows differ in length.
  const Case cases[] = {
      {"one column", {2, 2, 2, 2}, {0, 1, 2, 3}, {1, 2, 3, 4}},
      {"three points", {0, 1, 0}, {0, 0, 1}, {1, 2, 3}},
      {"scattered", {0, 1, 2, 3, 4, 5}, {3, 1, 4, 1, 5, 9}, {1, 2, 3, 4, 5, 6}},
      {"unequal row counts", {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 2, 0}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    Values x = c.x, y = c.y, z = c.z, w;
    extractDataGrid(&x, &y, &z, &w);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
    EXPECT_EQ(z, c.z) << c.name;
  }
}

TEST(ExtractDataGrid, CountsThatDifferLeaveEverythingAlone) {
  Values x{0, 1, 0, 1, MissingValue}, y{0, 0, 1, 1}, z{1, 2, 3, 4, 5}, w;
  const Values x0 = x;
  extractDataGrid(&x, &y, &z, &w);
  EXPECT_EQ(x, x0);  // not even compacted
  EXPECT_EQ(z.size(), 5u);
  // A w shorter than the points cannot follow them.
  Values x2{0, 1, 0, 1}, y2{0, 0, 1, 1}, z2{4, 3, 2, 1}, w2{1, 2};
  extractDataGrid(&x2, &y2, &z2, &w2);
  EXPECT_EQ(z2, (Values{4, 3, 2, 1}));
  EXPECT_EQ(w2, (Values{1, 2}));
}

TEST(ExtractDataGrid, NegativeZeroIsTheSameColumnAsZero) {
  // The two zeros compare equal but differ in their sign bit; telling them apart would give three
  // columns.
  Values x{0.0, 1, -0.0, 1}, y{0, 0, 1, 1}, z{1, 2, 3, 4}, w;
  extractDataGrid(&x, &y, &z, &w);
  ASSERT_EQ(x.size(), 2u);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(z, (Values{1, 2, 3, 4}));
}

TEST(ExtractDataGrid, ANanCoordinateCountsAsMissing) {
  // A NaN left in by a caller would break the ordering of the columns; it
  // is dropped like MissingValue and the other 4 points still form a grid.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Values x{0, 1, nan, 0, 1}, y{0, 0, 5, 1, 1}, z{1, 2, 9, 3, 4}, w;
  extractDataGrid(&x, &y, &z, &w);
  EXPECT_EQ(x, (Values{0, 1}));
  EXPECT_EQ(y, (Values{0, 1}));
  EXPECT_EQ(z, (Values{1, 2, 3, 4}));
}

TEST(ExtractDataGrid, AShuffledGridIsSortedWithItsWValues) {
  const int nx = 37, ny = 23;
  std::vector<int> order(nx * ny);
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 random(7);
  std::shuffle(order.begin(), order.end(), random);
  Values x, y, z, w;
  for (int k : order) {
    const int i = k % nx, j = k / nx;
    // The smallest x, 100 - 2.5 * 36 = 10, belongs to i = 36, so sorting must reverse the columns.
    // As z holds k and w holds -k, each value names the point it came from.
    x.push_back(100.0 - 2.5 * i);  // falling column values
    y.push_back(std::ldexp(1.0, j - 10));
    z.push_back(k);
    w.push_back(-k);
  }
  extractDataGrid(&x, &y, &z, &w);
  ASSERT_EQ(x.size(), size_t{nx});
  ASSERT_EQ(y.size(), size_t{ny});
  ASSERT_EQ(z.size(), size_t{nx * ny});
  ASSERT_EQ(w.size(), size_t{nx * ny});
  EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
  EXPECT_TRUE(std::is_sorted(y.begin(), y.end()));
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      // Sorted column i holds the original column nx - 1 - i.
      const double k = j * nx + (nx - 1 - i);
      EXPECT_EQ(z[j * nx + i], k);
      EXPECT_EQ(w[j * nx + i], -k);
    }
  }
}

}  // namespace
}  // namespace zd
