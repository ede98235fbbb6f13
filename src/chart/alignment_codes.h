// Alignment codes 1 to 9 in keypad layout: 7 8 9 the top row, 4 5 6 the
// middle row, 1 2 3 the bottom row. The predicates are false for any other
// code, and the transforms leave any other code as it is.
#pragma once

#include <cstdint>

namespace zd {

namespace detail {
constexpr bool isAlignmentCode(int32_t code) { return code >= 1 && code <= 9; }
}  // namespace detail

constexpr bool isTopAligned(int32_t code) { return code >= 7 && code <= 9; }
constexpr bool isMiddleAligned(int32_t code) { return code >= 4 && code <= 6; }
constexpr bool isBottomAligned(int32_t code) { return code >= 1 && code <= 3; }
constexpr bool isLeftAligned(int32_t code) {
  return detail::isAlignmentCode(code) && code % 3 == 1;
}
constexpr bool isCenterAligned(int32_t code) {
  return detail::isAlignmentCode(code) && code % 3 == 2;
}
constexpr bool isRightAligned(int32_t code) {
  return detail::isAlignmentCode(code) && code % 3 == 0;
}

// Left and right exchanged.
constexpr int32_t mirrorAlignmentX(int32_t code) {
  if (isLeftAligned(code)) return code + 2;
  if (isRightAligned(code)) return code - 2;
  return code;
}

// Top and bottom exchanged.
constexpr int32_t mirrorAlignmentY(int32_t code) {
  if (isTopAligned(code)) return code - 6;
  if (isBottomAligned(code)) return code + 6;
  return code;
}

// Both exchanged: the position seen through a half turn.
constexpr int32_t rotateAlignment180(int32_t code) {
  return detail::isAlignmentCode(code) ? 10 - code : code;
}

}  // namespace zd
