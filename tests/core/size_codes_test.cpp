// Size codes packed and read back.
#include "core/size_codes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SizeCodes, PackAndRead) {
  EXPECT_EQ(static_cast<uint32_t>(zd::xySize(20, 10)), 0xC00A000Au);
  struct Case {
    int32_t width, height;
  };
  const Case cases[] = {{20, 10}, {0, 0}, {0x7FFF, 0x7FFF}, {1, 0x7FFF}, {0x7FFF, 1}};
  for (const Case& c : cases) {
    const int32_t code = zd::xySize(c.width, c.height);
    EXPECT_EQ(zd::xySizeWidth(code), c.width) << c.width;
    EXPECT_EQ(zd::xySizeHeight(code), c.height) << c.height;
  }
  // The height keeps its low 15 bits; a wide width runs into the top bits.
  EXPECT_EQ(zd::xySizeHeight(zd::xySize(3, 0x8001)), 1);
  EXPECT_EQ(static_cast<uint32_t>(zd::xySize(-1, 5)), 0xFFFF8005u);
  EXPECT_EQ(static_cast<uint32_t>(zd::xySize(INT32_MIN, INT32_MIN)), 0xC0000000u);
}

TEST(SizeCodes, PlainSizes) {
  for (int32_t size : {7, 0, 1000, static_cast<int32_t>(0xBFFFFFFFu)}) {
    EXPECT_EQ(zd::xySizeWidth(size), size) << size;
    EXPECT_EQ(zd::xySizeHeight(size), size) << size;
  }
  // Read unsigned: a negative value is a code, not a plain size.
  EXPECT_EQ(zd::xySizeWidth(-1), 0x7FFF);
  EXPECT_EQ(zd::xySizeHeight(-1), 0x7FFF);
}

}  // namespace
