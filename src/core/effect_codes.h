// Effect codes: lighting, glass, soft-lighting and border effects packed into
// one 32-bit integer, so that they travel through the plain integer "raised
// effect" parameters of boxes, bars and symbols.
//
//   lighting      class << 29 (1 to 3) | (exponent - 1) << 24 | c << 16 | b << 8 | a
//   bar lighting  0x10000000 | b << 8 | a
//   glass         0x903000 | (glare size + direction bits) << 16 | border width
//   soft lighting 0x913000, 0x993000, 0x9D3000 or 0x953000 | border width
//   flat border   +-(0x600000 | width)
// a, b and c are effect scale bytes (encodeEffectScale). Any other value is a
// plain raised-effect width.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

// Lighting classes, named by the orientation codes that select them.
inline constexpr int32_t kLightingClass46 = 0x20000000;
inline constexpr int32_t kLightingClass28 = 0x40000000;
inline constexpr int32_t kLightingClassAny = 0x60000000;

// A factor packed into one byte: 0 to 1 in hundredths (0 to 100), above 1 as
// 100 + round(128 - 128 / x) (101 to 228). Negative factors and NaN give 0.
int32_t encodeEffectScale(double x);
// The factor of a scale byte; bytes above 228 read as 1280.
double decodeEffectScale(int32_t b);

// Packers. The border width of glass and soft lighting is raisedEffect + 50
// (at most 4095) for a positive raised effect, else -raisedEffect (at most 50).
int32_t glassEffect(int32_t glareSize, int32_t glareDirection, int32_t raisedEffect);
int32_t softLighting(int32_t direction, int32_t raisedEffect);
int32_t barLighting(double farEnd, double nearEnd);
int32_t cylinderEffect(int32_t orientation, int32_t exponent, double ambient, double diffuse,
                       double specular);
int32_t phongLighting(int32_t exponent, double ambient, double diffuse, double specular);
int32_t flatBorder(int32_t thickness);

// Predicates.
bool isLightingEffect(int32_t code);
bool isBarLightingEffect(int32_t code);
bool isFlatBorder(int32_t code);
// A lighting code, or a glass code with a glare, or soft lighting.
bool hasShapeEffect(int32_t code);

// The lighting class that suits a symbol shape kind (see shape_codes.h).
int32_t effectClassForKind(int32_t kind);
// The orientation code of a lighting class: 4, 8, or 5 for anything else.
int32_t effectClassIndex(int32_t code);
// A lighting code of class kLightingClassAny takes the class that suits the
// shape kind; every other code is returned unchanged.
int32_t effectForShapeKind(int32_t code, int32_t kind);

// Fills out with ambient, diffuse, specular factors and the exponent; returns
// it as an array of 4.
DoubleArray decodeCylinderEffect(double out[4], int32_t code);
// Fills out with the brightness ramp of a bar lighting code across a bar of
// the given size (positions 0 and 256, brightness in 1/1024 units); a negative
// size softens the ramp's ends. Returns out as an array of 4.
IntArray barLightingTransform(int32_t out[4], int32_t code, double size);
// The maximum number of ints decodeLightingEffect writes.
inline constexpr int32_t kLightingProfileMaxInts = 256;
// Fills out (room for kLightingProfileMaxInts ints) with the lighting profile
// across a shape lit from the direction (dx, dy): pairs of position (0 to 256)
// and brightness in 1/1024 units. Empty when the direction is (0, 0).
IntArray decodeLightingEffect(int32_t* out, int32_t code, int32_t dx, int32_t dy);

}  // namespace zd
