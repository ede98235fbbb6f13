/*
 * Turns bytes into base64 text three at a time through a 24-bit group cut into four 6-bit alphabet
 * indexes, with the length function deciding first whether the result fits.
 */
#include "core/base64.h"

namespace zd {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

int32_t base64EncodedLength(int32_t n) {
  if (n <= 0) return 1;
  // Widened before the +2 so it cannot overflow; n = 4 gives 6 / 3 * 4 + 1 = 9.
  const int64_t len = (static_cast<int64_t>(n) + 2) / 3 * 4 + 1;
  return len > INT32_MAX ? 0 : static_cast<int32_t>(len);
}

char* base64Encode(char* out, const unsigned char* in, int32_t n) {
  if (!out || base64EncodedLength(n) == 0) return nullptr;
  char* w = out;
  int32_t i = 0;
  // With null input the result is an empty string, whatever n is.
  if (in) {
    for (; n - i >= 3; i += 3) {
      const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
      *w++ = kAlphabet[v >> 18];
      *w++ = kAlphabet[(v >> 12) & 0x3F];
      *w++ = kAlphabet[(v >> 6) & 0x3F];
      *w++ = kAlphabet[v & 0x3F];
    }
    // The missing low bits are zero: the single byte 0x4D gives indexes 19 and 16, so "TQ==".
    if (n - i == 1) {
      const uint32_t v = uint32_t{in[i]} << 16;
      *w++ = kAlphabet[v >> 18];
      *w++ = kAlphabet[(v >> 12) & 0x3F];
      *w++ = '=';
      *w++ = '=';
    } else if (n - i == 2) {
      const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8);
      *w++ = kAlphabet[v >> 18];
      *w++ = kAlphabet[(v >> 12) & 0x3F];
      *w++ = kAlphabet[(v >> 6) & 0x3F];
      *w++ = '=';
    }
  }
  *w = '\0';
  return out;
}

}  // namespace zd
