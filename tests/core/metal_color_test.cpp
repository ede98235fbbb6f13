// Metal colours packed from a colour and a shading angle.
#include "core/metal_color.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

uint32_t metal(uint32_t colour, int32_t angle) {
  return static_cast<uint32_t>(zd::metalColor(static_cast<int32_t>(colour), angle));
}

TEST(MetalColor, Packing) {
  struct Case {
    uint32_t colour;
    int32_t angle;
    uint32_t expected;
  };
  const Case cases[] = {
      {0xFF0000, 90, 0xFF820F00},     // q = 2, red 15
      {0xFFFF0003, 200, 0xFF80F803},  // palette entry; 200 reduces to 20, q = 0
      {0xFFFF0003, 170, 0xFF84F803},  // q = 4 sets bit 18
      {0xFFFF7FFF, 0, 0xFF80FFFF},    // palette index kept to its low 11 bits
      {0xFFFFFFFF, 45, 0xFF000000},   // no colour
      {0xFFFF8123, 0, 0xFF800082},    // read as the colour 0x8123
      {0xFFFE0805, 0, 0xFF80F005},    // dynamic id, low 11 bits
      {0x80FF8040, 45, 0xFF818F84},   // nibbles rounded to the nearest
      {0xF6000000, 0, 0xFF80E000},    // alpha 246 is the most that shows
      {0xF7000000, 0, 0xFF000000},       {0xFFFFFF, -90, 0xFF820FFF},  // negative angles count from 180
      {0xFFFFFF, 22, 0xFF800FFF},        {0xFFFFFF, 23, 0xFF810FFF},
      {0x000000, INT32_MIN, 0xFF810000},  // -128 mod 180 gives 52
      {0x000000, INT32_MAX, 0xFF830000},  // 2147483647 mod 180 = 127
  };
  for (const Case& c : cases)
    EXPECT_EQ(metal(c.colour, c.angle), c.expected) << std::hex << c.colour << " " << std::dec << c.angle;
}

}  // namespace
