#include "core/metal_color.h"

namespace zd {

namespace {

constexpr uint32_t kNoColour = 0xFF000000u;
constexpr uint32_t kMetal = 0xFF800000u;

// A byte reduced to four bits, rounded to the nearest of 0, 17, 34 ... 255.
uint32_t nibble(uint32_t colour, int shift) { return (((colour >> shift) & 0xFFu) + 8u) / 17u; }

}  // namespace

int32_t metalColor(int32_t colour, int32_t angle) {
  int32_t a = angle % 180;
  if (a < 0) a += 180;
  const uint32_t q = static_cast<uint32_t>(a + 22) / 45u << 16;

  uint32_t c = static_cast<uint32_t>(colour);
  if ((c >> 16) == 0xFFFFu) {
    const uint32_t index = c & 0xFFFFu;
    if (index == 0xFFFFu) return static_cast<int32_t>(kNoColour);
    if (index < 0x8000u) return static_cast<int32_t>(kMetal | 0xF800u | q | (index & 0x7FFu));
    c = index;  // a plain colour written in its low 16 bits
  } else if ((c >> 16) == 0xFFFEu) {
    return static_cast<int32_t>(kMetal | 0xF000u | q | (c & 0x7FFu));
  }
  if ((c >> 24) >= 247u) return static_cast<int32_t>(kNoColour);
  return static_cast<int32_t>(kMetal | q | nibble(c, 24) << 12 | nibble(c, 16) << 8 | nibble(c, 8) << 4 |
                              nibble(c, 0));
}

}  // namespace zd
