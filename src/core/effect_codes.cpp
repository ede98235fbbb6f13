/*
 * Packs effect parameters into bit fields of one integer and reads them back. The packers clamp
 * each number to its field before combining, and factors pass through encodeEffectScale, which
 * decodeEffectScale undoes to within rounding. The predicates recognise a code by its bits or
 * value, and the decoders turn lighting codes into factors or brightness ramps in the caller's
 * buffer. No state is kept between calls.
 */
#include "core/effect_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/int_clamp.h"

namespace zd {

namespace {

int32_t clampInt(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// |code| on unsigned bits: the most negative code has no signed magnitude.
uint32_t magnitude(int32_t code) {
  const uint32_t u = static_cast<uint32_t>(code);
  return code < 0 ? 0u - u : u;
}

uint32_t lightingClass(int32_t code) { return static_cast<uint32_t>(code) & 0xE0000000u; }

uint32_t scaleByte(int32_t code, int shift) { return (static_cast<uint32_t>(code) >> shift) & 0xFFu; }

// Exponents 1 to 32 are held as 0 to 31 in five bits; 40 is held as 31 and reads back as 32.
uint32_t exponentField(int32_t exponent) {
  return static_cast<uint32_t>(clampInt(static_cast<int64_t>(exponent) - 1, 0, 31)) << 24;
}

uint32_t scaleFields(double a, double b, double c) {
  return static_cast<uint32_t>(encodeEffectScale(a)) | static_cast<uint32_t>(encodeEffectScale(b)) << 8 |
         static_cast<uint32_t>(encodeEffectScale(c)) << 16;
}

// The border of glass and soft lighting: a positive raised effect is widened
// by 50 so that it never meets the small widths of a sunken one.
uint32_t borderWidth(int32_t raisedEffect) {
  // The limit of 4095 keeps the width within 12 bits: 3 gives 53, -7 gives 7 and -80 gives 50.
  if (raisedEffect > 0)
    return static_cast<uint32_t>(clampInt(static_cast<int64_t>(raisedEffect) + 50, 0, 4095));
  return static_cast<uint32_t>(clampInt(-static_cast<int64_t>(raisedEffect), 0, 50));
}

}  // namespace

int32_t encodeEffectScale(double x) {
  if (!(x > 0.0)) return 0;  // negative factors and NaN
  if (x <= 1.0) return roundToInt32(x * 100.0);
  // The reciprocal squeezes an unbounded factor into a byte: 2 gives 100 + 64 = 164, and infinity
  // gives 228.
  return 100 + roundToInt32(128.0 - 128.0 / x);
}

double decodeEffectScale(int32_t b) {
  if (b <= 100) return b / 100.0;
  // For 164 this is 128 / 64 = 2; the floor of 0.1 prevents a zero or negative divisor from 228
  // up.
  return 128.0 / std::fmax(228.0 - b, 0.1);
}

int32_t glassEffect(int32_t glareSize, int32_t glareDirection, int32_t raisedEffect) {
  uint32_t direction = 0;
  if (glareDirection == 2)
    direction = 8;
  else if (glareDirection == 4)
    direction = 4;
  else if (glareDirection == 6)
    direction = 12;
  const uint32_t size = static_cast<uint32_t>(clampInt(glareSize, 0, 3));
  // Size takes bits 16 and 17, direction bits 18 and 19: size 2, direction 4 and raised effect 10
  // give 0x96303C.
  return static_cast<int32_t>(0x903000u | (size + direction) << 16 | borderWidth(raisedEffect));
}

int32_t softLighting(int32_t direction, int32_t raisedEffect) {
  // The four bases follow glassEffect's layout with size 1, so hasShapeEffect finds soft lighting
  // by the bits that hold a glare size.
  uint32_t base = 0x993000u;
  if (direction == 2)
    base = 0x913000u;
  else if (direction == 4)
    base = 0x9D3000u;
  else if (direction == 6)
    base = 0x953000u;
  return static_cast<int32_t>(base | borderWidth(raisedEffect));
}

int32_t barLighting(double farEnd, double nearEnd) {
  return static_cast<int32_t>(0x10000000u | scaleFields(farEnd, nearEnd, 0.0));
}

int32_t cylinderEffect(int32_t orientation, int32_t exponent, double ambient, double diffuse,
                       double specular) {
  int32_t cls = kLightingClassAny;
  if (orientation == 2 || orientation == 8)
    cls = kLightingClass28;
  else if (orientation == 4 || orientation == 6)
    cls = kLightingClass46;
  return static_cast<int32_t>(static_cast<uint32_t>(cls) | exponentField(exponent) |
                              scaleFields(ambient, diffuse, specular));
}

int32_t phongLighting(int32_t exponent, double ambient, double diffuse, double specular) {
  return static_cast<int32_t>(static_cast<uint32_t>(kLightingClassAny) | exponentField(exponent) |
                              scaleFields(ambient, diffuse, specular));
}

int32_t flatBorder(int32_t thickness) {
  const int32_t code = static_cast<int32_t>(
      0x600000u | static_cast<uint32_t>(std::min<uint32_t>(magnitude(thickness), 4095u)));
  // The sign covers the whole code: -3 gives -0x600003, which is why isFlatBorder tests the
  // magnitude.
  return thickness < 0 ? -code : code;
}

bool isLightingEffect(int32_t code) { return code >= 0x20000000; }

bool isBarLightingEffect(int32_t code) { return (static_cast<uint32_t>(code) & 0xF0000000u) == 0x10000000u; }

bool isFlatBorder(int32_t code) { return (magnitude(code) & 0xF02000u) == 0x600000u; }

bool hasShapeEffect(int32_t code) { return isLightingEffect(code) || (magnitude(code) & 0x30000u) != 0; }

int32_t effectClassForKind(int32_t kind) {
  // Indexed by kind - 2; kinds 2, 4, 6 and 8 get the classes cylinderEffect gives those
  // orientations.
  static constexpr int32_t kByKind[] = {kLightingClass28,  kLightingClassAny, kLightingClass46,
                                        kLightingClassAny, kLightingClass46,  kLightingClassAny,
                                        kLightingClass28};
  if (kind >= 2 && kind <= 8) return kByKind[kind - 2];
  return kLightingClassAny;
}

int32_t effectClassIndex(int32_t code) {
  const uint32_t cls = lightingClass(code);
  if (cls == static_cast<uint32_t>(kLightingClass46)) return 4;
  if (cls == static_cast<uint32_t>(kLightingClass28)) return 8;
  return 5;
}

int32_t effectForShapeKind(int32_t code, int32_t kind) {
  if (!isLightingEffect(code) || lightingClass(code) != static_cast<uint32_t>(kLightingClassAny)) return code;
  // Only the class bits change; exponent and scale bytes are kept.
  return static_cast<int32_t>((static_cast<uint32_t>(code) & 0x1FFFFFFFu) |
                              static_cast<uint32_t>(effectClassForKind(kind)));
}

DoubleArray decodeCylinderEffect(double out[4], int32_t code) {
  out[0] = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 0)));
  out[1] = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 8)));
  out[2] = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 16)));
  out[3] = static_cast<double>(((static_cast<uint32_t>(code) >> 24) & 31u) + 1u);
  return DoubleArray(4, out);
}

IntArray barLightingTransform(int32_t out[4], int32_t code, double size) {
  const double a = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 0)));
  const double b = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 8)));
  double s = size * 1024.0;
  double start = b;
  double end = a;
  if (s < 0.0) {
    // The end must be replaced first, since start averages the new one with b: a = 1 and b = 0.4
    // narrow the ramp from 0.4..1 to 0.6..0.8.
    end = (2.0 * a + b) / 3.0;
    start = (end + b) / 2.0;
    s = -s;
  }
  out[0] = 0;
  out[1] = roundToInt32(start * s);
  out[2] = 256;
  out[3] = roundToInt32(end * s);
  return IntArray(4, out);
}

IntArray decodeLightingEffect(int32_t* out, int32_t code, int32_t dx, int32_t dy) {
  const double fx = dx;
  const double fy = dy;
  const double len2 = fx * fx + fy * fy;
  if (len2 == 0.0) return IntArray();
  const double len = std::sqrt(len2);
  // At most about 6.1e9 for int32 directions, so the column count is done in
  // 64 bits; m stays below 128 whatever the length.
  int64_t n = 2 * static_cast<int64_t>(std::ceil(len));
  if (n < 16) n = 16;
  // Long directions are thinned: length 100 gives n = 200 and m = 200 / 2 = 100. With m at most
  // 127, the m + 1 pairs take at most 256 ints, the room the caller must supply.
  const int64_t m = n / (n / 128 + 1);

  const double ambient = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 0)));
  const double diffuse = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 8)));
  const double specular = decodeEffectScale(static_cast<int32_t>(scaleByte(code, 16)));
  const int exponent = static_cast<int>((static_cast<uint32_t>(code) >> 24) & 31u) + 1;

  for (int64_t i = 0; i <= m; ++i) {
    const double t = 1.0 - static_cast<double>(i) * 2.0 / static_cast<double>(m);
    // c is the cosine between the light direction and the normal (sqrt(1 - t * t), t) of a
    // half-round section; fmax keeps rounding from putting a negative under the root.
    const double c = std::sqrt(std::fmax(1.0 - t * t, 0.0)) * fx / len + fy / len * t;
    double v = ambient;
    if (c > 0.0) {
      v = diffuse * c + ambient;
      // 2 * c * c - 1 is the cosine of twice the angle and crosses zero near 0.707, so the
      // highlight starts from almost nothing; a larger exponent narrows it.
      if (c > 0.707) v += std::pow(2.0 * c * c - 1.0, exponent) * specular;
    }
    // Positions run from exactly 0 to exactly 256 whatever m is.
    out[2 * i] = static_cast<int32_t>(256 * i / m);
    out[2 * i + 1] = roundToInt32(v * 1024.0);
  }
  return IntArray(static_cast<int32_t>(2 * (m + 1)), out);
}

}  // namespace zd
