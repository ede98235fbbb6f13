/*
 * Pins down helpers that classify and transform alignment codes numbered like a keypad, with 1 to
 * 3 at the bottom, 4 to 6 in the middle and 7 to 9 on top. One test compares six predicates with
 * two lookup strings, the other compares the mirror and rotation functions with a table, and both
 * include codes outside 1 to 9.
 */
#include "chart/alignment_codes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(AlignmentCodesTest, PredicatesFollowTheKeypad) {
  // Rows and columns of the keypad layout, by code 0 to 10 (0 and 10 outside).
  const char* const rows = "?BBBMMMTTT?";
  const char* const columns = "?LCRLCRLCR?";
  for (int32_t code = -1; code <= 11; ++code) {
    // Code 7 reads 'T' and 'L', so it must count as top and left and as nothing else.
    const char row = code >= 0 && code <= 10 ? rows[code] : '?';
    const char column = code >= 0 && code <= 10 ? columns[code] : '?';
    EXPECT_EQ(zd::isTopAligned(code), row == 'T') << code;
    EXPECT_EQ(zd::isMiddleAligned(code), row == 'M') << code;
    EXPECT_EQ(zd::isBottomAligned(code), row == 'B') << code;
    EXPECT_EQ(zd::isLeftAligned(code), column == 'L') << code;
    EXPECT_EQ(zd::isCenterAligned(code), column == 'C') << code;
    EXPECT_EQ(zd::isRightAligned(code), column == 'R') << code;
  }
  for (int32_t code : {INT32_MIN, INT32_MIN + 1, -9, -7, -3, 12, 13, 15, INT32_MAX}) {
    EXPECT_FALSE(zd::isTopAligned(code) || zd::isMiddleAligned(code) || zd::isBottomAligned(code) ||
                 zd::isLeftAligned(code) || zd::isCenterAligned(code) || zd::isRightAligned(code))
        << code;
  }
}

TEST(AlignmentCodesTest, Transforms) {
  const struct {
    int32_t code, mirrorX, mirrorY, rotated;
  } cases[] = {
      {1, 3, 7, 9},
      {2, 2, 8, 8},
      {3, 1, 9, 7},
      {4, 6, 4, 6},
      {5, 5, 5, 5},
      {6, 4, 6, 4},
      {7, 9, 1, 3},
      {8, 8, 2, 2},
      {9, 7, 3, 1},
      {0, 0, 0, 0},
      {10, 10, 10, 10},
      {-1, -1, -1, -1},
      {-8, -8, -8, -8},
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
  };
  // Rotation equals both mirrors in turn: 1 becomes 3 in X, then 9 in Y.
  for (const auto& c : cases) {
    EXPECT_EQ(zd::mirrorAlignmentX(c.code), c.mirrorX) << c.code;
    EXPECT_EQ(zd::mirrorAlignmentY(c.code), c.mirrorY) << c.code;
    EXPECT_EQ(zd::rotateAlignment180(c.code), c.rotated) << c.code;
  }
  // This compiles only while the functions stay constexpr.
  static_assert(zd::rotateAlignment180(5) == 5 && zd::mirrorAlignmentX(2) == 2 &&
                zd::mirrorAlignmentY(0) == 0);
}

}  // namespace
