// Shape codes: the built-in data-symbol shapes as one 32-bit integer.
//
//   kinds 1 to 17   kind in bits 0 to 6, a 12-bit parameter in bits 12 to 23
//   kind 18 arrow   stem length << 8 | stem width << 14 | head width << 20
//                   (each 0 to 50, in fiftieths) | angle step << 26 (0 to 60,
//                   6 degrees a step)
//
// A shape's polygon lies on a box from -500 to 500 across and 0 to 1000 up,
// centred on (0, 500); the symbol drawer scales it to the symbol's size.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

// Shape kinds with a fixed meaning to the symbol drawer.
inline constexpr int32_t kShapeSquare = 1;
inline constexpr int32_t kShapeDiamond = 2;
inline constexpr int32_t kShapeCircle = 7;
inline constexpr int32_t kShapeArrow = 18;

inline constexpr int32_t shapeKind(int32_t code) {
  return static_cast<int32_t>(static_cast<uint32_t>(code) & 0x7Fu);
}
inline constexpr int32_t shapeParameter(int32_t code) {
  return static_cast<int32_t>((static_cast<uint32_t>(code) >> 12) & 0xFFFu);
}

// An arrow pointing up (tip at (0, 1000)) turned by the angle in degrees (at
// 90 the tip is at (500, 500));
// the widths and the stem length are ratios 0 to 1 (head width of the box
// width, stem width of the head width, stem length of the box height).
int32_t arrowShape(double angle, double headWidth, double stemWidth, double stemLength);

// The shape's polygon as (x, y) pairs of ints, in a new array that the caller
// frees with delete[]; the count is the number of ints. The circle kind gives
// the two points (0, 500) and (500, 0), which its users draw as a circle.
// (0, null) for a kind without a polygon.
[[nodiscard]] IntArray shapeToPolygon(int32_t code);

}  // namespace zd
