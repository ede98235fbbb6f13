// Reading the symbol an "img" tag names with a leading '@' ("@star(7)",
// "@polygon(0,0,10,0,5,10)", "@arrow 90 1 0.5 0.5"): the symbol's ShapeCode
// and the numbers of its parameter list. Pure text work, no drawing.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

// The ShapeCode of a custom polygon whose points are the numbers read.
inline constexpr int32_t kShapeCustomPolygon = 14;

// What a parameter list entry starting with "newshape" stands for: the marker
// that begins a new polygon inside a custom polygon.
inline constexpr double kNewShapeMarker = -1342177279.0;

struct MarkupSymbolSpec {
  int32_t shapeCode = 0;
  // The parameter list as read; NaN reads as 0, infinities stay.
  std::vector<double> numbers;
};

// Reads the specification that follows the '@' (null is the empty text). True
// with spec filled when the name is one of the built-in symbols; false when it
// is not, and the whole source is then a file name.
[[nodiscard]] bool parseMarkupSymbolSpec(const wchar_t* text, MarkupSymbolSpec& spec);

// A parameter rounded to the nearest integer (floor(x + 0.5)), limited to the
// int32 range; NaN gives 0.
[[nodiscard]] int32_t roundSymbolNumber(double value);

}  // namespace zd
