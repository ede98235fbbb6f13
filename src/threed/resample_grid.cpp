/*
 * Interpolation runs in two passes: an input row is first resampled along x into a row buffer,
 * then pairs of buffered rows are interpolated along y into the output. resampleGrid checks the
 * sizes, turns the nodes and values to the expected order and hands over to GridResampler, whose
 * run walks the row pairs from the highest y down. Both passes use ResampleSegment for the piece
 * between two nodes. Pieces cover half-open ranges of output indices, so the closing node of a row
 * or column is copied separately.
 */
#include "threed/resample_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/value_array.h"

namespace zd {

namespace {

// Division truncates toward zero, so a positive remainder needs one added while a negative v is
// already rounded up: with step 4, 5 gives 2 and -5 gives -1. step must be positive.
int64_t resampleCeilDiv(int64_t v, int64_t step) {
  const int64_t q = v / step;
  return q * step < v ? q + 1 : q;
}

// One interpolated piece between two nodes x0 and x1 (values f0, f1), with
// the nodes beyond them when they exist: a straight line, or a cubic whose
// end slopes are weighted from the neighbouring pieces (the second
// derivative made 0 at an end without a neighbour).
class ResampleSegment {
 public:
  struct Neighbour {
    bool present = false;
    double pos = 0;
    double value = 0;
  };

  // x0 and x1 must differ, since at() divides by their distance. Slopes are held per whole piece
  // rather than per unit of position, hence the factor h below.
  ResampleSegment(double x0, double x1, double f0, double f1, bool smooth, Neighbour before,
                  Neighbour after)
      : x0_(x0), h_(x1 - x0), f0_(f0), d_(f1 - f0), smooth_(smooth) {
    if (!smooth) return;
    const double h = h_;
    const double ah = std::fabs(h);
    // A neighbour at the end node's own position would make the slope divide by zero, so it counts
    // as absent.
    const bool has0 = before.present && before.pos != x0;
    const bool has1 = after.present && after.pos != x1;
    double d0 = d_, d1 = d_;
    if (has0) {
      // The shorter the neighbouring piece, the more its slope counts: with h = 10 and the
      // neighbour 5 away, w0 = 10 / 15, two thirds.
      const double w0 = ah / (std::fabs(x0 - before.pos) + ah);
      d0 = (1 - w0) * d_ + (f0 - before.value) * w0 / (x0 - before.pos) * h;
    }
    if (has1) {
      const double w1 = ah / (std::fabs(after.pos - x1) + ah);
      d1 = (after.value - f1) * w1 / (after.pos - x1) * h + (1 - w1) * d_;
    }
    if (has0 && has1) {
      c3_ = d0 + d1 - 2 * d_;
      c2_ = 3 * d_ - 2 * d0 - d1;
    } else if (has0) {
      // c2 = -3 * c3 makes the second derivative 2 * c2 + 6 * c3 * t vanish at t = 1. Values 0 to
      // 10 with an equally distant neighbour of 10 before give d0 = 0, c3 = -5, c2 = 15 and 3.125
      // halfway.
      c3_ = (d0 - d_) / 2;
      c2_ = -3 * c3_;
    } else if (has1) {
      // Here the second derivative vanishes at t = 0, and d0 is derived again so that the curve
      // still reaches f1.
      c3_ = (d1 - d_) / 2;
      c2_ = 0;
      d0 = d1 - 3 * c3_;
    }
    // Without neighbours d0 is still d_ and both higher terms are 0, which leaves the straight
    // line.
    d0_ = d0;
  }

  [[nodiscard]] double at(double pos) const {
    if (!smooth_) return f0_ + d_ * (pos - x0_) / h_;
    const double t = (pos - x0_) / h_;
    return f0_ + d0_ * t + c2_ * t * t + c3_ * t * t * t;
  }

 private:
  double x0_, h_, f0_, d_;
  bool smooth_;
  double d0_ = 0, c2_ = 0, c3_ = 0;
};

// A neighbour node that exists and carries a value.
ResampleSegment::Neighbour resampleNeighbour(bool exists, int64_t pos, double value) {
  if (!exists || value == MissingValue) return {};
  return {true, static_cast<double>(pos), value};
}

// The output indices m with max(0, ceil(x0 / step)) <= m < min(ceil(x1 / step),
// limit) that lie between the nodes x0 and x1, as [first, last).
std::array<int64_t, 2> resampleRange(int64_t x0, int64_t x1, int64_t step, int64_t limit) {
  // A node on an output position belongs to the piece it starts: with step 4, nodes 3 and 8 yield
  // only index 1, and index 2 falls to the next piece. first may exceed last, which means an empty
  // range.
  return {std::max<int64_t>(0, resampleCeilDiv(x0, step)),
          std::min(resampleCeilDiv(x1, step), limit)};
}

// The state of one resampling: the nodes (already in x rising, y falling
// order), the values and the row buffers of input rows interpolated along x.
class GridResampler {
 public:
  GridResampler(std::span<const int32_t> nodeX, std::span<const int32_t> nodeY,
                std::span<const double> values, std::span<double> output, int64_t cols,
                int64_t step, bool smooth)
      : nodeX_(nodeX), nodeY_(nodeY), values_(values), output_(output), cols_(cols),
        rows_(static_cast<int64_t>(output.size()) / cols), step_(step), smooth_(smooth),
        slots_(smooth ? 4 : 2) {
    for (int s = 0; s < slots_; ++s) buffers_[s].assign(static_cast<std::size_t>(cols), 0.0);
  }

  void run() {
    const int64_t nx = static_cast<int64_t>(nodeX_.size());
    const int64_t ny = static_cast<int64_t>(nodeY_.size());
    const int64_t right = (cols_ - 1) * step_;  // the last output column's position
    const int64_t top = (rows_ - 1) * step_;
    // y falls, so nodeY_[0] is the highest row; input wholly outside the output writes nothing.
    // The later index arithmetic relies on this check.
    if (nodeY_[0] < 0 || nodeX_[nx - 1] < 0 || nodeX_[0] > right || nodeY_[ny - 1] > top) return;
    if (nx == 1) {
      // A single node column has no piece to interpolate and goes to the nearest output column:
      // step 16 and position 40 give 48 / 16 = 3.
      cLo_ = cHi_ = (nodeX_[0] + step_ / 2) / step_;
    } else {
      cLo_ = std::max<int64_t>(0, resampleCeilDiv(nodeX_[0], step_));
      cHi_ = std::min(cols_ - 1, nodeX_[nx - 1] / step_);
    }

    if (ny == 1) {
      copyRow(row(0), (nodeY_[0] + step_ / 2) / step_);
      return;
    }
    int64_t k = 0;
    while (nodeY_[k] > top) ++k;
    // Start one row above the output's top edge so that the pair straddling it is interpolated; a
    // row exactly on the edge needs no such pair.
    const int64_t start = k > 0 && nodeY_[k] != top ? k - 1 : k;
    for (int64_t a = start; a + 1 < ny; ++a) {
      const int64_t b = a + 1;
      const int64_t ya = nodeY_[a], yb = nodeY_[b];
      // With ya below 1 the range of output rows would be empty, and equal positions would divide
      // by zero.
      if (ya != yb && ya >= 1) interpolateRows(a, b);
      // Interpolation stops short of ya, so a row lying on an output row is copied. This also
      // replaces what the pair above interpolated there with the node row's own values.
      if (ya >= 0 && ya % step_ == 0) copyRow(row(a), ya / step_);
      if (yb < 0) return;  // nothing lies further down
    }
    const int64_t yLast = nodeY_[ny - 1];
    if (yLast % step_ == 0) copyRow(row(ny - 1), yLast / step_);
  }

 private:
  // Input row j interpolated along x, from a buffer kept while it is one of
  // the 2 (or 4) rows around the current pair.
  const std::vector<double>& row(int64_t j) {
    // Up to 4 consecutive rows fall into different slots, so the references interpolateRows holds
    // at once don't overwrite one another, and moving down a pair refills at most one slot.
    const int s = static_cast<int>(j % slots_);
    if (slotRow_[s] != j) {
      fillRow(j, &buffers_[s]);
      slotRow_[s] = j;
    }
    return buffers_[s];
  }

  void fillRow(int64_t j, std::vector<double>* buffer) const {
    std::fill(buffer->begin(), buffer->end(), MissingValue);
    const int64_t nx = static_cast<int64_t>(nodeX_.size());
    const double* v = values_.data() + j * nx;
    const int64_t right = (cols_ - 1) * step_;
    if (nodeX_[0] > right) return;
    if (nx == 1) {
      (*buffer)[static_cast<std::size_t>((nodeX_[0] + step_ / 2) / step_)] = v[0];
      return;
    }
    int64_t last = 0;
    for (int64_t i = 0; i + 1 < nx; ++i) {
      const int64_t x0 = nodeX_[i], x1 = nodeX_[i + 1];
      last = i + 1;
      // A piece ending before position 1 covers no output column above 0; column 0 itself is
      // written by the piece starting there or by the copy after the loop.
      if (x1 != x0 && x1 >= 1 && v[i] != MissingValue && v[i + 1] != MissingValue) {
        const ResampleSegment piece(
            static_cast<double>(x0), static_cast<double>(x1), v[i], v[i + 1], smooth_,
            resampleNeighbour(i > 0, i > 0 ? nodeX_[i - 1] : 0, i > 0 ? v[i - 1] : 0),
            resampleNeighbour(i + 2 < nx, i + 2 < nx ? nodeX_[i + 2] : 0,
                              i + 2 < nx ? v[i + 2] : 0));
        const auto [first, end] = resampleRange(x0, x1, step_, cols_);
        for (int64_t c = first; c < end; ++c) {
          (*buffer)[static_cast<std::size_t>(c)] = piece.at(static_cast<double>(c * step_));
        }
      }
      if (x1 > right) break;
    }
    // The last node visited is outside the half-open ranges. If the loop stopped beyond the right
    // edge, xEnd > right and nothing is copied.
    const int64_t xEnd = nodeX_[last];
    if (xEnd >= 0 && xEnd <= right && xEnd % step_ == 0) {
      (*buffer)[static_cast<std::size_t>(xEnd / step_)] = v[last];
    }
  }

  // The output rows strictly between input rows b (below) and a (above),
  // and the one at b, column by column along y.
  void interpolateRows(int64_t a, int64_t b) {
    const int64_t ny = static_cast<int64_t>(nodeY_.size());
    const int64_t ya = nodeY_[a], yb = nodeY_[b];
    const auto [first, end] = resampleRange(yb, ya, step_, rows_);
    if (first >= end) return;
    const std::vector<double>& upper = row(a);
    const std::vector<double>& lower = row(b);
    const std::vector<double>* above = smooth_ && a > 0 ? &row(a - 1) : nullptr;
    const std::vector<double>* below = smooth_ && b + 1 < ny ? &row(b + 1) : nullptr;
    for (int64_t c = cLo_; c <= cHi_; ++c) {
      const std::size_t ci = static_cast<std::size_t>(c);
      const double va = upper[ci], vb = lower[ci];
      if (va == MissingValue || vb == MissingValue) continue;
      // Positions must rise along the piece, so it runs from the lower row b to the upper row a,
      // and the row below is the neighbour before it.
      const ResampleSegment piece(
          static_cast<double>(yb), static_cast<double>(ya), vb, va, smooth_,
          resampleNeighbour(below != nullptr, below ? nodeY_[b + 1] : 0, below ? (*below)[ci] : 0),
          resampleNeighbour(above != nullptr, above ? nodeY_[a - 1] : 0, above ? (*above)[ci] : 0));
      for (int64_t m = first; m < end; ++m) {
        output_[static_cast<std::size_t>(m * cols_ + c)] = piece.at(static_cast<double>(m * step_));
      }
    }
  }

  void copyRow(const std::vector<double>& buffer, int64_t m) {
    if (m < 0 || m >= rows_) return;
    for (int64_t c = cLo_; c <= cHi_; ++c) {
      const double v = buffer[static_cast<std::size_t>(c)];
      // Missing columns leave the output as it was, either the caller's fill or a value already
      // interpolated.
      if (v != MissingValue) output_[static_cast<std::size_t>(m * cols_ + c)] = v;
    }
  }

  std::span<const int32_t> nodeX_, nodeY_;
  std::span<const double> values_;
  std::span<double> output_;
  int64_t cols_, rows_, step_;
  bool smooth_;
  int slots_;
  std::array<std::vector<double>, 4> buffers_;
  std::array<int64_t, 4> slotRow_{-1, -1, -1, -1};
  int64_t cLo_ = 0, cHi_ = -1;
};

}  // namespace

std::span<double> resampleGrid(std::span<int32_t> nodeX, std::span<int32_t> nodeY, int32_t cols,
                               std::span<double> values, std::span<double> output, int32_t step,
                               bool smooth) {
  const std::size_t nx = nodeX.size(), ny = nodeY.size();
  if (nx == 0 || ny == 0 || cols < 1 || step < 1) return output;
  // Dividing avoids overflow in nx * ny: 11 values for 3 x 4 nodes give 3 < 4 and are refused.
  if (values.size() / nx < ny) return output;  // fewer than nx x ny values
  if (output.size() < static_cast<std::size_t>(cols)) return output;

  // Bring the nodes to x rising and y falling.
  const std::span<double> grid = values.first(nx * ny);
  // Only the end nodes are compared, so the positions between them must already run in one
  // direction.
  const bool xRising = nodeX[nx - 1] >= nodeX[0];
  const bool yFalling = nodeY[ny - 1] <= nodeY[0];
  if (!xRising && !yFalling) {
    std::reverse(nodeX.begin(), nodeX.end());
    std::reverse(nodeY.begin(), nodeY.end());
    // Reversing the whole block flips rows and columns at once: value (i, j) moves to (nx - 1 - i,
    // ny - 1 - j).
    std::reverse(grid.begin(), grid.end());
  } else if (xRising && !yFalling) {
    std::reverse(nodeY.begin(), nodeY.end());
    // Whole rows are swapped from the outside in; with an odd ny the middle row stays.
    for (std::size_t lo = 0, hi = ny - 1; lo < hi; ++lo, --hi) {
      std::swap_ranges(grid.begin() + static_cast<std::ptrdiff_t>(lo * nx),
                       grid.begin() + static_cast<std::ptrdiff_t>((lo + 1) * nx),
                       grid.begin() + static_cast<std::ptrdiff_t>(hi * nx));
    }
  } else if (!xRising && yFalling) {
    std::reverse(nodeX.begin(), nodeX.end());
    for (std::size_t j = 0; j < ny; ++j) {
      std::reverse(grid.begin() + static_cast<std::ptrdiff_t>(j * nx),
                   grid.begin() + static_cast<std::ptrdiff_t>((j + 1) * nx));
    }
  }

  GridResampler(nodeX, nodeY, grid, output, cols, step, smooth).run();
  return output;
}

}  // namespace zd
