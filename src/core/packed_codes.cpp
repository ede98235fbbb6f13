/*
 * Packs label filter settings, or a text mode and its gamma, into one integer, and splits filter
 * codes again. Decoding shifts unsigned values, so types 8 to 15 come back positive.
 */
#include "core/packed_codes.h"

#include <cmath>

namespace zd {

namespace {

// floor(x + 0.5) of x limited to [lo, hi]; NaN gives lo.
uint32_t roundLimited(double x, double lo, double hi) {
  // Written as a negation so that NaN is caught too; converting it to an integer would be
  // undefined.
  if (!(x > lo)) x = lo;
  if (x > hi) x = hi;
  return static_cast<uint32_t>(std::floor(x + 0.5));
}

}  // namespace

int32_t encodeFilter(int type, int parameter, double fraction) {
  double f = fraction;
  if (!(f > 0.0)) f = 0.0;
  if (f > 1.0) f = 1.0;
  // Type 1, parameter 5 and fraction 0.5 give 2048 in the middle field, hence 0x18000005.
  uint32_t code = (static_cast<uint32_t>(parameter) & 0xFFFFu) | (static_cast<uint32_t>(type) << 28) |
                  (static_cast<uint32_t>(std::floor(f * 4095.0 + 0.5)) << 16);
  return static_cast<int32_t>(code);
}

int filterType(int32_t code) { return static_cast<int>(static_cast<uint32_t>(code) >> 28); }

int filterParameter(int32_t code) { return static_cast<int>(static_cast<uint32_t>(code) & 0xFFFFu); }

double filterFraction(int32_t code) {
  return static_cast<double>((static_cast<uint32_t>(code) >> 16) & 0xFFFu) / 4095.0;
}

int32_t clearTypeModePart(int mode, double gamma) {
  uint32_t g = roundLimited(gamma * 100.0, 0.0, 1023.0);
  return static_cast<int32_t>((static_cast<uint32_t>(mode) & 0x3Fu) | (g << 6));
}

int32_t clearTypeMono(double gamma) { return clearTypeModePart(4, gamma); }

int32_t clearTypeColor(double gamma) { return clearTypeModePart(5, gamma); }

}  // namespace zd
