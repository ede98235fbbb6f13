// Surface data: storing, reordering, gridding by resampling or triangulation,
// axis scaling and the scene vertices.
#include "threed/surface_data.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "interact/array_math.h"
#include "threed/data_grid.h"
#include "threed/grid_form.h"
#include "threed/resample_grid.h"
#include "threed/three_d_scene.h"
#include "threed/triangulation.h"

namespace zd {

namespace {

// Replaces the whole content of out. A null pointer or a count below 1 leaves it empty, which
// later steps read as "not given".
void copyData(std::vector<double>& out, const double* v, int32_t n) {
  out.clear();
  if (!v || n < 1) return;
  // The grid values are read in the drawing's distance order, all over the
  // grid: on large pages.
  reserveLargePages(out, static_cast<size_t>(n));
  out.assign(v, v + n);
  // NaN is the one value that differs from itself. It becomes the missing marker here so that
  // later code needs a single equality test for holes.
  for (double& e : out)
    if (e != e) e = kSurfaceMissing;
}

DoubleArray arrayOf(const std::vector<double>& v) {
  return DoubleArray(static_cast<int32_t>(std::min<size_t>(v.size(), INT32_MAX)), v.data());
}

bool hasMissing(const std::vector<double>& v, size_t n) {
  // Limiting n to the size keeps both iterators inside the vector. Entries from n on are not
  // looked at.
  n = std::min(n, v.size());
  return std::find(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), kSurfaceMissing) !=
         v.begin() + static_cast<std::ptrdiff_t>(n);
}

// Non-decreasing when the last value is not below the first, otherwise
// non-increasing.
bool monotonic(const std::vector<double>& v) {
  if (v.size() < 2) return true;
  // The two ends alone decide the direction, then each step is held to it. For 1, 3, 2, 4 the ends
  // say rising, and 2 after 3 makes the answer false. Equal neighbours pass in either direction.
  const bool rising = !(v.back() < v.front());
  for (size_t k = 1; k < v.size(); ++k)
    if (rising ? v[k] < v[k - 1] : v[k] > v[k - 1]) return false;
  return true;
}

// The accepted range of an axis: its scale widened by 0.01% of its span;
// values beyond become MissingValue.
void dropOutside(AxisImpl* axis, std::vector<double>& v) {
  const double lo = axis->getMinValue(), hi = axis->getMaxValue();
  // For a scale of 0 to 100 this is 0.01, so -0.01 to 100.01 is accepted. On a reversed scale t
  // turns negative, and the min and max below still give the same two bounds.
  const double t = (hi - lo) * 0.0001;
  const double a = std::min(lo - t, hi + t), b = std::max(lo - t, hi + t);
  // An outside entry is marked, not erased, so that the positions still match those of the z and w
  // values.
  for (double& e : v)
    if (e != kSurfaceMissing && !(e >= a && e <= b)) e = kSurfaceMissing;
}

// Node coordinates: 256 units per output step, 0 at the smallest pixel
// coordinate of the data.
struct NodeMap {
  double p0 = 0;  // smallest pixel coordinate
  // Node units per pixel.
  double scale = 1;
  // Stays false when the data give no usable range. The layout step then stops before any vertex
  // is made.
  bool ok = false;

  [[nodiscard]] int32_t node(AxisImpl* axis, double v) const {
    const double u = std::floor((axis->valueToCoor(v) - p0) * scale + 0.5);
    // A NaN has no integer value, so it is caught before the cast; the clamp below does the same
    // for results beyond 32 bits.
    if (!(u == u)) return 0;
    return static_cast<int32_t>(std::clamp(u, -2147483648.0, 2147483647.0));
  }
};

NodeMap nodeMapFor(AxisImpl* axis, const std::vector<double>& data, int32_t steps) {
  NodeMap m;
  const double lo = arrayMin(arrayOf(data)), hi = arrayMax(arrayOf(data));
  if (lo > hi) return m;
  const double c0 = axis->valueToCoor(lo), c1 = axis->valueToCoor(hi);
  // The span is steps - 1 intervals of 256. With 5 steps over pixels 100 to 500 the scale is 1024
  // / 400 = 2.56, and pixel 500 lands on node 1024 = 4 * 256, the last step. Equal end pixels
  // would divide by zero, so the scale is then 1.
  m.scale = c0 == c1 ? 1.0 : (256.0 * steps - 256.0) / std::fabs(c1 - c0);
  m.p0 = std::min(c0, c1);
  m.ok = std::isfinite(m.scale) && std::isfinite(m.p0);
  return m;
}

// Parallel arrays with one entry per data point in node coordinates. w stays empty when no w
// values were given, otherwise it has as many entries as z.
struct Points {
  std::vector<int32_t> x, y;
  std::vector<double> z, w;
};

// Triangulates the points once and interpolates w and z over the same triangles. The step of 256
// must agree with the node units of NodeMap. Without a triangulation the grid keeps the missing
// values the caller filled it with.
void interpolateOnto(SurfaceState& s, const Points& p, std::vector<double>& grid, int32_t cols) {
  TriangulationPtr t(createTriangulation(p.x.data(), p.y.data(), static_cast<int32_t>(p.x.size())));
  if (!t) return;
  if (!s.wData.empty()) {
    // w gets a buffer of the output grid's size and replaces the input values, so that afterwards
    // one index addresses both z and w.
    std::vector<double> w(grid.size(), kSurfaceMissing);
    t->interpolate(p.w, w, cols, 256, s.isSmoothW);
    s.wData = std::move(w);
  }
  t->interpolate(p.z, grid, cols, 256, s.isSmoothZ);
}

}  // namespace

bool storeSurfaceData(SurfaceState& s, const double* x, int32_t xLen, const double* y,
                      int32_t yLen, const double* z, int32_t zLen, const double* w, int32_t wLen) {
  copyData(s.xData, x, xLen);
  copyData(s.yData, y, yLen);
  copyData(s.zData, z, zLen);
  const bool haveW = w && wLen >= 1;
  copyData(s.wData, w, haveW ? wLen : 0);
  if (haveW) {
    // w follows the length of z: extra values are cut and absent ones become 0. With 6 z values
    // and 4 w values the last two w values are 0.
    s.wData.resize(s.zData.size(), 0.0);
    // A present z needs a usable colour value, so a missing w becomes 0 there. Where z is missing
    // too, w stays missing.
    for (size_t k = 0; k < s.wData.size(); ++k)
      if (s.wData[k] == kSurfaceMissing && s.zData[k] != kSurfaceMissing) s.wData[k] = 0;
  }
  // Runs after w has been fitted to z, because the vectors are handed over together and entry k of
  // each must belong to the same point.
  extractDataGrid(&s.xData, &s.yData, &s.zData, s.wData.empty() ? nullptr : &s.wData);
  return haveW;
}

std::vector<int32_t> sortedValueIndex(const std::vector<double>& values) {
  std::vector<int32_t> index;
  for (size_t k = 0; k < values.size(); ++k)
    if (values[k] != kSurfaceMissing) index.push_back(static_cast<int32_t>(k));
  // The stable sort keeps equal values in input order, so duplicate columns or rows do not change
  // places. For 5, missing, 2, 5 the result is 2, 0, 3.
  std::stable_sort(index.begin(), index.end(), [&](int32_t a, int32_t b) {
    return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)];
  });
  return index;
}

int32_t surfaceSamplesFor(int32_t extent) {
  // 808 is the first extent for which the division below would give more than 100. 807 still gives
  // 100, 120 gives 15, and 10 is raised from 1 to 2, the fewest that form a cell.
  if (extent >= 808) return 100;
  return std::max(extent / 8, 2);
}

// Rewrites the stored data in place: scale x and y, sort a grid's columns and rows, choose a route
// to the output grid, scale the value axes, then create the vertices. The outputs are cleared
// first, so every early return leaves nothing to draw.
void layoutSurfaceData(SurfaceState& s, const SurfaceView& view) {
  s.gridVertices.clear();
  s.gridXCoor.clear();
  s.gridYCoor.clear();
  AxisImpl* xAxis = view.xAxis;
  AxisImpl* yAxis = view.yAxis;
  AxisImpl* zAxis = view.zAxis;
  size_t nx = s.xData.size(), ny = s.yData.size(), nz = s.zData.size();
  // At least one coordinate list must have two entries. This also keeps the two divisions below
  // from dividing by zero.
  if (nz < 3 || (nx < 2 && ny < 2)) return;

  // Default coordinates 0, 1, 2, ...
  if (nx == 0) {
    // 12 z values with 3 y values give 4 columns, numbered 0 to 3. The division rounds down, so an
    // incomplete last row adds no column.
    nx = nz / ny;
    if (nx < 2) return;
    s.xData.resize(nx);
    std::iota(s.xData.begin(), s.xData.end(), 0.0);
  }
  if (ny == 0) {
    ny = nz / nx;
    if (ny < 2) return;
    s.yData.resize(ny);
    std::iota(s.yData.begin(), s.yData.end(), 0.0);
  }

  // The scales must be set before dropOutside reads their limits and before values are turned into
  // pixel coordinates further down.
  xAxis->autoScale(arrayMin(arrayOf(s.xData)), arrayMax(arrayOf(s.xData)));
  yAxis->autoScale(arrayMin(arrayOf(s.yData)), arrayMax(arrayOf(s.yData)));
  dropOutside(xAxis, s.xData);
  dropOutside(yAxis, s.yData);

  // Decided after default coordinates are filled in, since it compares the three lengths. holes
  // starts as true and is worked out for a grid alone.
  const bool grid = isGridForm(nx, ny, nz);
  bool holes = true;
  if (grid) {
    // A missing coordinate also leads here: sorting by index leaves its whole column or row out.
    if (hasMissing(s.xData, nx) || !monotonic(s.xData) || hasMissing(s.yData, ny) ||
        !monotonic(s.yData)) {
      const std::vector<int32_t> ix = sortedValueIndex(s.xData);
      const std::vector<int32_t> iy = sortedValueIndex(s.yData);
      if (ix.empty() || iy.empty()) {
        s.xData.clear();
        s.yData.clear();
        s.zData.clear();
        s.wData.clear();
        return;
      }
      // Reads with nx as the old row width, so nx may be updated only after both calls. For x
      // values 3, 1, 2 the index is 1, 2, 0, and each new row takes the old columns in that order.
      auto reorder = [&](const std::vector<double>& old) {
        std::vector<double> out(ix.size() * iy.size());
        for (size_t j = 0; j < iy.size(); ++j)
          for (size_t i = 0; i < ix.size(); ++i)
            out[j * ix.size() + i] =
                old[static_cast<size_t>(iy[j]) * nx + static_cast<size_t>(ix[i])];
        return out;
      };
      s.zData = reorder(s.zData);
      if (!s.wData.empty()) s.wData = reorder(s.wData);
      std::vector<double> x(ix.size()), y(iy.size());
      for (size_t i = 0; i < ix.size(); ++i) x[i] = s.xData[static_cast<size_t>(ix[i])];
      for (size_t j = 0; j < iy.size(); ++j) y[j] = s.yData[static_cast<size_t>(iy[j])];
      s.xData = std::move(x);
      s.yData = std::move(y);
    }
    // Dropped columns or rows may have made the grid too small, so the sizes are taken again and
    // tested again.
    nx = s.xData.size();
    ny = s.yData.size();
    nz = s.zData.size();
    if (nz < 3 || ny < 2 || nx < 2) return;
    holes = hasMissing(s.zData, nx * ny);
  }

  // Route and output size; the drawn grid is held to kSurfaceMaxSamples a
  // side, larger requests and larger caller grids being resampled to it.
  const auto cap = [](size_t n) { return static_cast<int32_t>(std::min<size_t>(n, kSurfaceMaxSamples)); };
  // These stay 0 until a route sets them. kNone keeps the data's own nodes, kResample needs a
  // complete grid, and kTriangulate also takes holes and scattered points.
  int32_t cols = 0, rows = 0;
  enum { kNone, kResample, kTriangulate } route = kNone;
  // A requested column count outranks the data's own size. A row count below 2 is raised to 2, so
  // that cells exist.
  if (s.xSamples >= 2) {
    cols = cap(static_cast<size_t>(s.xSamples));
    rows = cap(static_cast<size_t>(std::max(s.ySamples, 2)));
    route = (grid && !holes) ? kResample : kTriangulate;
  } else if (grid && !holes) {
    if (nx > kSurfaceMaxSamples || ny > kSurfaceMaxSamples) {
      cols = cap(nx);
      rows = cap(ny);
      route = kResample;
    }
  } else if (grid) {
    // A grid with holes keeps its own column count but is rebuilt from the nodes that are present.
    cols = cap(nx);
    rows = s.ySamples >= 2 ? cap(static_cast<size_t>(s.ySamples)) : cap(ny);
    route = kTriangulate;
  } else {
    cols = surfaceSamplesFor(view.plotWidth);
    rows = s.ySamples >= 2 ? cap(static_cast<size_t>(s.ySamples)) : surfaceSamplesFor(view.plotDepth);
    route = kTriangulate;
  }

  if (route != kNone) {
    if (s.xData.empty() || s.yData.empty() || s.zData.empty() || cols <= 0 || rows <= 0) return;
    std::vector<double> G(static_cast<size_t>(cols) * static_cast<size_t>(rows), kSurfaceMissing);
    // Both maps are taken after out-of-range coordinates were dropped, so the output grid spans
    // just the accepted data.
    const NodeMap mx = nodeMapFor(xAxis, s.xData, cols);
    const NodeMap my = nodeMapFor(yAxis, s.yData, rows);
    if (!mx.ok || !my.ok) return;
    if (route == kResample) {
      std::vector<int32_t> IX(nx), IY(ny);
      for (size_t i = 0; i < nx; ++i) IX[i] = mx.node(xAxis, s.xData[i]);
      for (size_t j = 0; j < ny; ++j) IY[j] = my.node(yAxis, s.yData[j]);
      if (!s.wData.empty()) {
        std::vector<double> W(G.size(), kSurfaceMissing);
        // The w pass works on copies, so the z pass below starts from the node coordinates as
        // computed.
        std::vector<int32_t> cx = IX, cy = IY;
        resampleGrid(cx, cy, cols, s.wData, W, 256, s.isSmoothW);
        s.wData = std::move(W);
      }
      resampleGrid(IX, IY, cols, s.zData, G, 256, s.isSmoothZ);
    } else {
      Points p;
      const bool hasW = !s.wData.empty();
      if (grid) {
        std::vector<int32_t> IX(nx), IY(ny);
        for (size_t i = 0; i < nx; ++i) IX[i] = mx.node(xAxis, s.xData[i]);
        for (size_t j = 0; j < ny; ++j) IY[j] = my.node(yAxis, s.yData[j]);
        for (size_t j = 0; j < ny; ++j) {
          for (size_t i = 0; i < nx; ++i) {
            const size_t at = j * nx + i;
            // A hole gives no point, so the missing marker does not enter the interpolation as if
            // it were a height.
            if (s.zData[at] == kSurfaceMissing) continue;
            p.x.push_back(IX[i]);
            p.y.push_back(IY[j]);
            p.z.push_back(s.zData[at]);
            if (hasW) p.w.push_back(s.wData[at]);
          }
        }
      } else {
        // Scattered lists are paired by position up to the shortest one: 10 x, 10 y and 8 z values
        // give at most 8 points.
        const size_t n = std::min({nx, ny, nz});
        for (size_t k = 0; k < n; ++k) {
          if (s.xData[k] == kSurfaceMissing || s.yData[k] == kSurfaceMissing ||
              s.zData[k] == kSurfaceMissing)
            continue;
          p.x.push_back(mx.node(xAxis, s.xData[k]));
          p.y.push_back(my.node(yAxis, s.yData[k]));
          p.z.push_back(s.zData[k]);
          if (hasW) p.w.push_back(k < s.wData.size() ? s.wData[k] : 0.0);
        }
      }
      // The triangulation takes its point count as a 32-bit integer.
      if (p.x.size() > static_cast<size_t>(INT32_MAX)) return;
      interpolateOnto(s, p, G, cols);
    }
    s.gridXCoor.resize(static_cast<size_t>(cols));
    s.gridYCoor.resize(static_cast<size_t>(rows));
    // The inverse of NodeMap::node. With p0 100 and scale 2.56, column 4 lies at 100 + 4 / 2.56 *
    // 256 = 500, the pixel that was mapped to node 1024.
    for (int32_t c = 0; c < cols; ++c) s.gridXCoor[static_cast<size_t>(c)] = mx.p0 + (c / mx.scale) * 256;
    for (int32_t m = 0; m < rows; ++m) s.gridYCoor[static_cast<size_t>(m)] = my.p0 + (m / my.scale) * 256;
    // Done last, because both routes read the original z values while they fill G.
    s.zData = std::move(G);
  } else {
    cols = static_cast<int32_t>(nx);
    rows = static_cast<int32_t>(ny);
    s.gridXCoor.resize(nx);
    s.gridYCoor.resize(ny);
    for (size_t i = 0; i < nx; ++i) s.gridXCoor[i] = xAxis->valueToCoor(s.xData[i]);
    for (size_t j = 0; j < ny; ++j) s.gridYCoor[j] = yAxis->valueToCoor(s.yData[j]);
    // Only the first cols x rows values are grid values.
    s.zData.resize(nx * ny);
    if (!s.wData.empty()) s.wData.resize(nx * ny, 0.0);
  }

  // Value axes.
  const double zmin = arrayMin(arrayOf(s.zData)), zmax = arrayMax(arrayOf(s.zData));
  zAxis->autoScale(zmin, zmax);
  if (!s.wData.empty())
    view.colorAxis->autoScale(arrayMin(arrayOf(s.wData)), arrayMax(arrayOf(s.wData)));
  else
    view.colorAxis->autoScale(zmin, zmax);
  xAxis->applySyncedScale();
  yAxis->applySyncedScale();
  zAxis->applySyncedScale();
  if (!s.wData.empty()) view.colorAxis->applySyncedScale();

  // z beyond a fixed scale is clamped, but only when the data reach beyond
  // its 0.01% margin.
  const double zlo = zAxis->getMinValue(), zhi = zAxis->getMaxValue();
  const double t = (zhi - zlo) * 0.0001;
  const double a = std::min(zlo - t, zhi + t), b = std::max(zlo - t, zhi + t);
  // On a scale of 0 to 100 a maximum of 100.005 is within the margin and nothing is changed, while
  // 120 clamps the whole grid to 0 to 100. Holes are passed over, or they would turn into nodes at
  // the scale's end.
  if (!(zmin >= a && zmin <= b) || !(zmax >= a && zmax <= b)) {
    const double lo = std::min(zlo, zhi), hi = std::max(zlo, zhi);
    for (double& v : s.zData)
      if (v != kSurfaceMissing) v = std::clamp(v, lo, hi);
  }

  // Depth runs against the y coordinate: with a depth of 200, coordinate 0 moves to 200 and 200 to
  // 0.
  for (double& g : s.gridYCoor) g = view.plotDepth - g;
  // Rows are turned round when they run against the columns. The corners 00, 01, 11 of a cell then
  // wind the same way whichever way the axes run, and drawSurface relies on that when it tells
  // front from back by the sign of a normal.
  if (s.gridXCoor.size() >= 2 && s.gridYCoor.size() >= 2 &&
      (s.gridYCoor.front() > s.gridYCoor.back()) != (s.gridXCoor.front() > s.gridXCoor.back())) {
    std::reverse(s.gridYCoor.begin(), s.gridYCoor.end());
    std::reverse(s.yData.begin(), s.yData.end());
    // Swaps row r with row rows - 1 - r. With 5 rows that is 0 with 4 and 1 with 3; the middle row
    // stays. z and w must be turned together with the row coordinates, or the values would move to
    // other nodes.
    auto flip = [&](std::vector<double>& v) {
      const auto c = static_cast<size_t>(cols);
      for (size_t r = 0; r < static_cast<size_t>(rows) / 2; ++r)
        std::swap_ranges(v.begin() + static_cast<std::ptrdiff_t>(r * c),
                         v.begin() + static_cast<std::ptrdiff_t>((r + 1) * c),
                         v.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(rows) - 1 - r) * c));
    };
    flip(s.zData);
    if (!s.wData.empty()) flip(s.wData);
  }

  // Indexed by column, then row, unlike z, which is stored row by row. A null entry marks a hole,
  // and the drawing skips the cells around it.
  s.gridVertices.assign(static_cast<size_t>(cols),
                        std::vector<ThreeDPoint*>(static_cast<size_t>(rows), nullptr));
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t i = 0; i < cols; ++i) {
      const double v = s.zData[static_cast<size_t>(j) * static_cast<size_t>(cols) + static_cast<size_t>(i)];
      if (v == kSurfaceMissing) continue;
      // The value becomes the scene's height, and the row coordinate its depth.
      s.gridVertices[static_cast<size_t>(i)][static_cast<size_t>(j)] = view.scene->addVertex(
          s.gridXCoor[static_cast<size_t>(i)], zAxis->valueToCoor(v), s.gridYCoor[static_cast<size_t>(j)]);
    }
  }
}

}  // namespace zd
