#include "threed/grid_form.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace zd {
namespace {

struct GridCase {
  std::size_t nx, ny, nz;
  bool grid;
};

TEST(GridForm, DecidesByTheProductWithoutWrapping) {
  const std::size_t big = std::size_t{1} << 33;
  const GridCase cases[] = {
      {3, 4, 12, true},          // exact
      {3, 4, 13, true},          // extra z values are not grid values
      {3, 4, 11, false},         // one short: points
      {12, 12, 12, false},       // paired points
      {0, 3, 12, true},          // x defaulted from z
      {4, 0, 12, true},
      {50000, 50000, 50000, false},  // 2.5e9 wraps 32 bits to below 50,000
      {65536, 65536, 0, false},      // 2^32 wraps 32 bits to 0
      {big, big, SIZE_MAX, false},   // 2^66 wraps 64 bits to 0
      {1, SIZE_MAX, SIZE_MAX, true},
  };
  for (const GridCase& c : cases) {
    EXPECT_EQ(isGridForm(c.nx, c.ny, c.nz), c.grid) << c.nx << " x " << c.ny << " <= " << c.nz;
  }
  // The case the fault was found with: 50,000 scattered points, the product
  // taken in a signed 32-bit integer (wrapped here as the hardware wraps it).
  const std::int64_t n = 50000;
  EXPECT_LE(static_cast<std::int32_t>(n * n), n);  // the wrapped test said "grid"
}

}  // namespace
}  // namespace zd
