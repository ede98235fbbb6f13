// ContourLayerImpl's data preparation: the caller's (x, y, z) data become a
// z value at every pixel node of the plot area, and the colour axis is
// scaled to them.
//
// Node positions are held in 1/16 pixel, computed in doubles; a position
// more than 2^26 pixels off the plot counts as missing, so that every
// position, its 1/16 multiple and the differences the gridding takes stay
// well inside 32 bits.
#include <algorithm>
#include <cmath>
#include <vector>

#include "interact/array_math.h"
#include "threed/contour_layer_impl.h"
#include "threed/data_grid.h"
#include "threed/grid_form.h"
#include "threed/resample_grid.h"
#include "threed/triangulation.h"

namespace zd {

namespace {

// Turns the caller's data into grid_, one z per pixel node. renderSymbols reduces copies of the
// data, fillGrid converts them to positions and either resamples a regular grid or interpolates
// over a triangulation, and the result is then clamped to the z bounds. The colour axis is scaled
// last, because it needs the final range. Nodes that get no value stay MissingValue, and grid_
// stays empty when there are no data or the plot is too large.
constexpr int32_t kMissingPosition = static_cast<int32_t>(0x80000001u);
constexpr double kFarthestPixel = 67108864.0;  // 2^26
constexpr int32_t kStep = 16;
// The largest pixel grid (about 5,800 x 5,800 nodes, 256 MB of values); a
// larger plot area is left without a grid rather than exhaust memory.
constexpr int64_t kMaxGridNodes = int64_t{1} << 25;
// Has to equal the constant of the same name that setZBounds compares with, or the sentinel would
// be taken for a real bound.
constexpr double kOwnExtreme = -1.7e-100;
// Takes the place of an absent bound, so that the clamping below needs no separate case for it.
constexpr double kHugeBound = 1.69e308;

// Rounds to the nearest sixteenth: pixel 103.28 with origin 100 gives 52.48 and so 52. The negated
// comparison also sends NaN to kMissingPosition, which no real position can equal, as those stay
// within 2^30.
int32_t toSixteenths(double pixel, double origin) {
  const double d = pixel - origin;
  if (!(std::fabs(d) <= kFarthestPixel)) return kMissingPosition;
  return static_cast<int32_t>(std::floor(d * kStep + 0.5));
}

// The two ends choose the direction to test. Equal neighbours are allowed either way: 5, 3, 3, 1
// passes, 1, 3, 2 does not.
template <class T>
bool monotonic(const std::vector<T>& v) {
  if (v.size() < 2) return true;
  if (v.front() <= v.back()) return std::is_sorted(v.begin(), v.end());
  return std::is_sorted(v.begin(), v.end(), [](T a, T b) { return a > b; });
}

}  // namespace

void ContourLayerImpl::renderSymbols() {
  LayerImpl::renderSymbols();
  grid_.clear();
  // A minimum above the maximum marks an empty range, which no level can fall into.
  gridMax_ = -1.5e308;
  gridMin_ = 1.5e308;
  if (!dataSets.empty() && !dataSets.front()->values.empty() && !zData_.empty()) {
    // Copies, because the reduction and fillGrid change the vectors while the caller's data must
    // survive for the next render.
    std::vector<double> x = xData;
    std::vector<double> y = dataSets.front()->values;
    std::vector<double> z = zData_;
    extractDataGrid(&x, &y, &z, nullptr);
    fillGrid(x, y, z);
  }
  if (!colorAxis_) return;

  const DoubleArray all(static_cast<int32_t>(grid_.size()), grid_.data());
  gridMax_ = arrayMax(all);
  gridMin_ = arrayMin(all);
  double lo = gridMin_;
  double hi = gridMax_;
  if (gridMax_ >= gridMin_) {
    const DoubleArray zs(static_cast<int32_t>(zData_.size()), zData_.data());
    // The own extreme is that of the caller's zData_, not of the grid, so interpolated nodes
    // beyond the data are pulled back to it.
    double upper = upperBound_ == MissingValue  ? kHugeBound
                   : upperBound_ == kOwnExtreme ? arrayMax(zs)
                                                : std::max(upperBound_, -kHugeBound);
    double lower = lowerBound_ == MissingValue  ? -kHugeBound
                   : lowerBound_ == kOwnExtreme ? arrayMin(zs)
                                                : std::min(lowerBound_, kHugeBound);
    // The bounds can still cross when one is an own extreme, and then the explicit one wins: lower
    // 50 with a data maximum of 30 moves upper to 50.
    if (lower > upper) {
      if (upperBound_ == kOwnExtreme)
        upper = lower;
      else
        lower = upper;
    }
    if (gridMax_ > upper || gridMin_ < lower) {
      // Missing nodes are passed over, as clamping would turn them into ordinary values.
      for (double& v : grid_)
        if (v != MissingValue) v = std::min(std::max(v, lower), upper);
      gridMin_ = std::min(std::max(gridMin_, lower), upper);
      gridMax_ = std::min(std::max(gridMax_, lower), upper);
      // If clamping leaves a single value, the axis spans the bounds instead: a grid of 20 to 30
      // with bounds 0 to 10 becomes all 10, and the axis runs from 0 to 10.
      lo = gridMin_ == gridMax_ ? lower : gridMin_;
      hi = gridMin_ == gridMax_ ? upper : gridMax_;
    }
  }
  colorAxis_->autoScale(lo, hi);
  colorAxis_->applySyncedScale();
}

void ContourLayerImpl::fillGrid(std::vector<double>& x, std::vector<double>& y,
                                std::vector<double>& z) {
  if (plotWidth < 0 || plotHeight < 0) return;
  // Counted in 64 bits, so that the product cannot overflow before it is compared with the limit.
  const int64_t cols = int64_t{plotWidth} + 1;
  const int64_t rows = int64_t{plotHeight} + 1;
  if (cols * rows > kMaxGridNodes) return;
  grid_.assign(static_cast<size_t>(cols * rows), MissingValue);
  const auto gridCols = static_cast<int32_t>(cols);
  Axis* const yOfZ = zAxisY();
  const auto xAt = [&](double v) {
    return v == MissingValue ? kMissingPosition : toSixteenths(xValueToPixel(v), plotX);
  };
  const auto yAt = [&](double v) {
    return v == MissingValue ? kMissingPosition : toSixteenths(yValueToPixel(v, yOfZ), plotY);
  };

  size_t nx = x.size();
  size_t ny = y.size();
  const size_t nz = z.size();
  std::vector<int32_t> px;
  std::vector<int32_t> py;
  std::vector<double> pz;
  if (isGridForm(nx, ny, nz)) {
    // Without x data the columns are numbered 0, 1, 2 and so on.
    if (nx == 0 && ny > 0) {
      nx = nz / ny;
      x.resize(nx);
      for (size_t i = 0; i < nx; ++i) x[i] = static_cast<double>(i);
    }
    // Drops rows that z does not fill: 4 columns and 10 values give 10 / 4 = 2 rows, and the 2
    // values left over are ignored.
    if (nx > 0 && nz / nx < ny) ny = nz / nx;
    if (nx == 0 || ny == 0) return;
    std::vector<int32_t> gx(nx);
    std::vector<int32_t> gy(ny);
    for (size_t i = 0; i < nx; ++i) gx[i] = xAt(x[i]);
    for (size_t j = 0; j < ny; ++j) gy[j] = yAt(y[j]);
    const bool placed = std::find(gx.begin(), gx.end(), kMissingPosition) == gx.end() &&
                        std::find(gy.begin(), gy.end(), kMissingPosition) == gy.end();
    const std::vector<double> values(z.begin(), z.begin() + static_cast<ptrdiff_t>(nx * ny));
    const bool complete = std::find(values.begin(), values.end(), MissingValue) == values.end();
    // Cut to the rows in use, so that surplus y values do not affect the order test below.
    y.resize(ny);
    // Resampling is used only when every node has a position and a value and both axes run in one
    // direction.
    if (placed && complete && monotonic(x) && monotonic(y)) {
      std::vector<double> v = values;
      resampleGrid(gx, gy, gridCols, v, grid_, kStep, smooth_);
      return;
    }
    // Not a regular grid after all: its nodes go the scattered way.
    for (size_t j = 0; j < ny; ++j)
      for (size_t i = 0; i < nx; ++i) {
        const double v = values[j * nx + i];
        if (gx[i] == kMissingPosition || gy[j] == kMissingPosition || v == MissingValue)
          continue;
        px.push_back(gx[i]);
        py.push_back(gy[j]);
        pz.push_back(v);
      }
  } else {
    // Scattered data pair up by index, so entries beyond the shortest list have no partner and are
    // ignored.
    const size_t n = std::min({nx, ny, nz});
    for (size_t k = 0; k < n; ++k) {
      if (x[k] == MissingValue || y[k] == MissingValue || z[k] == MissingValue) continue;
      const int32_t X = xAt(x[k]);
      const int32_t Y = yAt(y[k]);
      if (X == kMissingPosition || Y == kMissingPosition) continue;
      px.push_back(X);
      py.push_back(Y);
      pz.push_back(z[k]);
    }
  }
  // With no usable point the grid keeps its full size and holds only MissingValue.
  if (pz.empty()) return;
  const TriangulationPtr t(
      createTriangulation(px.data(), py.data(), static_cast<int32_t>(pz.size())));
  if (t) t->interpolate(pz, grid_, gridCols, kStep, smooth_);
}

}  // namespace zd
