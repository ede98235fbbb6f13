#include "threed/resample_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/value_array.h"

namespace zd {
namespace {

using Nodes = std::vector<int32_t>;
using Values = std::vector<double>;

constexpr double kFill = -7777;  // what the caller put in before resampling

Values resampled(Nodes nx, Nodes ny, Values v, int32_t cols, int32_t rows, int32_t step,
                 bool smooth) {
  Values out(static_cast<size_t>(cols) * rows, kFill);
  resampleGrid(nx, ny, cols, v, out, step, smooth);
  return out;
}

TEST(ResampleGrid, TheSameNodesGiveTheInputsExactly) {
  for (bool smooth : {false, true}) {
    const Values out = resampled({0, 256}, {0, 256}, {0.1, 0.7, 1.3, 2.9}, 2, 2, 256, smooth);
    EXPECT_EQ(out, (Values{0.1, 0.7, 1.3, 2.9})) << smooth;
  }
}

TEST(ResampleGrid, HalfTheStepPutsTheMeanAtTheCentre) {
  for (bool smooth : {false, true}) {
    // Two nodes a direction: the cubic has no neighbours and is a line.
    const Values out = resampled({0, 256}, {0, 256}, {1, 2, 3, 5}, 3, 3, 128, smooth);
    EXPECT_DOUBLE_EQ(out[4], 2.75) << smooth;
    EXPECT_DOUBLE_EQ(out[1], 1.5) << smooth;   // between (0,0) and (1,0)
    EXPECT_DOUBLE_EQ(out[7], 4.0) << smooth;   // between (0,1) and (1,1)
    EXPECT_DOUBLE_EQ(out[3], 2.0) << smooth;   // between (0,0) and (0,1)
    EXPECT_EQ(out[8], 5) << smooth;
  }
}

TEST(ResampleGrid, AnyNodeOrderGivesOnePictureAndReordersTheInputs) {
  // f = x + 10 y on a 3 x 2 grid, given in each of the four orders.
  const Values expected = resampled({0, 256, 512}, {256, 0}, {10, 11, 12, 0, 1, 2}, 5, 3, 128,
                                    false);
  Nodes nx{0, 256, 512}, ny{0, 256};
  Values v{0, 1, 2, 10, 11, 12};  // y rising
  Values out(15, kFill);
  resampleGrid(nx, ny, 5, v, out, 128, false);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(ny, (Nodes{256, 0}));
  EXPECT_EQ(v, (Values{10, 11, 12, 0, 1, 2}));  // the caller's rows, reversed

  EXPECT_EQ(resampled({512, 256, 0}, {0, 256}, {2, 1, 0, 12, 11, 10}, 5, 3, 128, false),
            expected);
  EXPECT_EQ(resampled({512, 256, 0}, {256, 0}, {12, 11, 10, 2, 1, 0}, 5, 3, 128, false),
            expected);
  for (int m = 0; m < 3; ++m) {
    for (int c = 0; c < 5; ++c) EXPECT_DOUBLE_EQ(expected[m * 5 + c], c * 0.5 + m * 5) << c << m;
  }
}

TEST(ResampleGrid, LinearReproducesABilinearFunctionOnUnevenNodes) {
  const Nodes nx{-40, 100, 333, 900, 1201}, ny{1000, 640, 100, 7};
  const auto f = [](double x, double y) { return 2 * x - 3 * y + 0.01 * x * y + 5; };
  Values v;
  for (int32_t y : ny) {
    for (int32_t x : nx) v.push_back(f(x, y));
  }
  const int32_t cols = 80, rows = 70, step = 16;
  const Values out = resampled(nx, ny, v, cols, rows, step, false);
  for (int m = 0; m < rows; ++m) {
    for (int c = 0; c < cols; ++c) {
      const double got = out[m * cols + c];
      const bool inside = c * step <= 1201 && m * step >= 7 && m * step <= 1000;
      if (inside) {
        EXPECT_NEAR(got, f(c * step, m * step), 1e-9) << c << "," << m;
      } else {
        EXPECT_EQ(got, kFill) << c << "," << m;  // beyond the nodes: the caller's fill
      }
    }
  }
}

TEST(ResampleGrid, SmoothReproducesAPlane) {
  const Nodes nx{0, 90, 256, 700, 1024}, ny{1024, 600, 333, 0};
  Values v;
  for (int32_t y : ny) {
    for (int32_t x : nx) v.push_back(0.5 * x - 0.25 * y + 3);
  }
  const Values out = resampled(nx, ny, v, 65, 65, 16, true);
  for (int m = 0; m < 65; ++m) {
    for (int c = 0; c < 65; ++c) {
      EXPECT_NEAR(out[m * 65 + c], 0.5 * c * 16 - 0.25 * m * 16 + 3, 1e-9) << c << "," << m;
    }
  }
}

TEST(ResampleGrid, SmoothSegmentsFollowTheirNeighbours) {
  // Values 0, 1, 0, 1 at 0, 256, 512, 768: the middle piece has slopes 0 at
  // both ends (weighted from its neighbours), the first only at its end, so
  // its second derivative is 0 at the start.
  const Values row{0, 1, 0, 1};
  Values twoRows = row;
  twoRows.insert(twoRows.end(), row.begin(), row.end());
  const Values along = resampled({0, 256, 512, 768}, {64, 0}, twoRows, 13, 2, 64, true);
  EXPECT_DOUBLE_EQ(along[5], 0.84375);   // x = 320: t = 1/4 of 1 -> 0
  EXPECT_DOUBLE_EQ(along[6], 0.5);       // x = 384, the middle
  EXPECT_DOUBLE_EQ(along[2], 0.6875);    // x = 128: 1.5 t - 0.5 t^3 at 1/2
  EXPECT_DOUBLE_EQ(along[13 + 5], 0.84375);

  // The same along y: the y nodes falling from 768 to 0.
  const Values down = resampled({0, 64}, {768, 512, 256, 0}, {1, 1, 0, 0, 1, 1, 0, 0}, 2, 13, 64,
                                true);
  EXPECT_DOUBLE_EQ(down[5 * 2], 0.84375);
  EXPECT_DOUBLE_EQ(down[2 * 2 + 1], 0.6875);
}

TEST(ResampleGrid, ANodeBetweenOutputNodesIsNotCopied) {
  const Values out = resampled({0, 300, 600}, {0}, {0, 3, 0}, 3, 1, 256, false);
  EXPECT_EQ(out[0], 0);
  EXPECT_DOUBLE_EQ(out[1], 3.0 * 256 / 300);
  EXPECT_DOUBLE_EQ(out[2], 3 - 3.0 * (512 - 300) / 300);
}

TEST(ResampleGrid, OneRowOrOneColumnLandsOnTheNearestNode) {
  // A single row at y = 200 is written on row (200 + 128) / 256 = 1.
  const Values row = resampled({0, 256}, {200}, {4, 6}, 2, 3, 256, true);
  EXPECT_EQ(row, (Values{kFill, kFill, 4, 6, kFill, kFill}));
  const Values column = resampled({200}, {512, 0}, {8, 2}, 3, 3, 256, false);
  EXPECT_EQ(column, (Values{kFill, 2, kFill, kFill, 5, kFill, kFill, 8, kFill}));
}

TEST(ResampleGrid, NodesBeyondTheOutputAreClipped) {
  // Nodes from -256 to 1024 onto 3 x 3 nodes at step 256: f = x + y.
  const Nodes nx{-256, 1024}, ny{1024, -256};
  const Values out = resampled(nx, ny, {768, 2048, -512, 768}, 3, 3, 256, false);
  for (int m = 0; m < 3; ++m) {
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(out[m * 3 + c], 256.0 * (c + m)) << c << m;
  }
  // Entirely outside: nothing written.
  const Values left = resampled({-900, -300}, {512, 0}, {1, 2, 3, 4}, 3, 3, 256, true);
  EXPECT_EQ(left, Values(9, kFill));
  const Values above = resampled({0, 512}, {4000, 3000}, {1, 2, 3, 4}, 3, 3, 256, true);
  EXPECT_EQ(above, Values(9, kFill));
}

TEST(ResampleGrid, BadSizesWriteNothing) {
  struct Case {
    const char* name;
    Nodes nx, ny;
    Values v;
    int32_t cols, step;
  };
  const Case cases[] = {
      {"too few values", {0, 256}, {256, 0}, {1, 2, 3}, 2, 256},
      {"no x nodes", {}, {256, 0}, {1, 2, 3, 4}, 2, 256},
      {"no columns", {0, 256}, {256, 0}, {1, 2, 3, 4}, 0, 256},
      {"negative columns", {0, 256}, {256, 0}, {1, 2, 3, 4}, -3, 256},
      {"zero step", {0, 256}, {256, 0}, {1, 2, 3, 4}, 2, 0},
  };
  for (const Case& c : cases) {
    Nodes nx = c.nx, ny = c.ny;
    Values v = c.v, out(4, kFill);
    resampleGrid(nx, ny, c.cols, v, out, c.step, true);
    EXPECT_EQ(out, Values(4, kFill)) << c.name;
  }
}

TEST(ResampleGrid, AMissingValueLeavesItsPiecesUnwritten) {
  // Callers resample complete grids only; a hole that slips through must not
  // turn into arithmetic on 1.7e308. The nodes around it keep the fill and
  // every written node lies within the values given.
  const Values v{1, 2, 3, 4, MissingValue, 6, 7, 8, 9};
  for (bool smooth : {false, true}) {
    const Values out = resampled({0, 256, 512}, {512, 256, 0}, v, 9, 9, 64, smooth);
    int kept = 0;
    for (double o : out) {
      if (o == kFill) {
        ++kept;
        continue;
      }
      EXPECT_GE(o, 0.5) << smooth;
      EXPECT_LE(o, 9.5) << smooth;
    }
    EXPECT_GT(kept, 0) << smooth;
    EXPECT_EQ(out[0], 7) << smooth;  // (0, 0) is row 2 of the values, far from the hole
  }
}

TEST(ResampleGrid, ExtremeNodePositionsStayInRange) {
  // Positions at the ends of int32 neither wrap nor reach outside the output.
  const Nodes nx{INT32_MIN, INT32_MAX}, ny{INT32_MAX, INT32_MIN};
  for (bool smooth : {false, true}) {
    const Values out = resampled(nx, ny, {1, 1, 1, 1}, 4, 4, 16, smooth);
    for (double v : out) EXPECT_NEAR(v, 1.0, 1e-9) << smooth;
  }
}

}  // namespace
}  // namespace zd
