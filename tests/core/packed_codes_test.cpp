// Filter codes read back into their fields, across the whole range of types.
#include <gtest/gtest.h>

#include "core/packed_codes.h"

namespace {

TEST(PackedCodes, FilterCodesDecodeIntoTheirFields) {
  struct Case {
    int type, parameter;
    double fraction;
    int step;  // fraction as bits 16 to 27
  };
  const Case cases[] = {{0, 0, 0.0, 0}, {2, 5, 0.5, 2048}, {7, 0xFFFF, 1.0, 4095},
                        {8, 1, 0.25, 1024}, {11, 300, 0.75, 3071}, {15, 0, 1.0, 4095}};
  for (const Case& c : cases) {
    const int32_t code = zd::encodeFilter(c.type, c.parameter, c.fraction);
    EXPECT_EQ(zd::filterType(code), c.type) << c.type;
    EXPECT_EQ(zd::filterParameter(code), c.parameter) << c.type;
    EXPECT_DOUBLE_EQ(zd::filterFraction(code), c.step / 4095.0) << c.type;
  }
}

TEST(PackedCodes, ParameterKeepsOnlyItsLow16Bits) {
  EXPECT_EQ(zd::filterParameter(zd::encodeFilter(1, 0x12345, 0)), 0x2345);
  EXPECT_EQ(zd::filterType(zd::encodeFilter(1, -1, 0)), 1);
}

}  // namespace
