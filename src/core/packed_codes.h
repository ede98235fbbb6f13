// Packed integer codes handed between callers and the library: label filter
// codes read by the axes, and the mode-and-gamma part of text anti-alias codes.
#pragma once

#include <cstdint>

namespace zd {

// type << 28 | round(fraction * 4095) << 16 | (parameter & 0xFFFF), the
// fraction limited to 0..1; packed on unsigned 32 bits so that types 8 to 15
// reach the sign bit without undefined behaviour.
int32_t encodeFilter(int type, int parameter, double fraction);
// The three fields of a filter code.
int filterType(int32_t code);
int filterParameter(int32_t code);
double filterFraction(int32_t code);

// mode | g << 6 with g = round(gamma * 100) limited to 0..1023; NaN counts as 0.
int32_t clearTypeModePart(int mode, double gamma);
int32_t clearTypeMono(double gamma);
int32_t clearTypeColor(double gamma);

}  // namespace zd
