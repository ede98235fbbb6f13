// Triangulation: the Delaunay triangulation of points with integer
// coordinates, and the interpolation of values given at those points onto a
// regular grid of nodes, linear over each triangle or by a smooth (C1) cubic
// interpolant from gradients estimated at the points. The surface chart and
// the contour layer use it to fill holes in grids and to grid scattered data.
// Coordinates are integers so that every geometric decision is an exact
// integer test: orientation and incircle are evaluated in 128-bit integers
// (the incircle sum in 256 bits for spans beyond 2^30), exact for any int32
// coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace zd {

class Triangulation {
 public:
  Triangulation() = default;
  Triangulation(const Triangulation&) = delete;
  Triangulation& operator=(const Triangulation&) = delete;
  virtual ~Triangulation() = default;

  // Deletes the triangulation.
  virtual void destroy() = 0;

  // Writes the value interpolated at every grid node inside a triangle;
  // nodes outside every triangle are not touched (callers fill the grid with
  // MissingValue first). values holds one value per point given at creation,
  // indexed by the point's position; shorter values leave the grid as it is.
  // The grid holds cols x rows nodes row by row, node (c, m) at coordinates
  // (step x c, step x m) stored at m x cols + c. Each call starts again from
  // the values, so one triangulation serves several value arrays. Returns
  // the grid.
  virtual std::span<double> interpolate(std::span<const double> values, std::span<double> grid,
                                        int32_t cols, int32_t step, bool smooth) = 0;

  // The triangles (bounded faces) and the edges as positions of the points
  // given at creation, for tests and users that draw the mesh. Triangles are
  // listed counter-clockwise in a frame with y upward.
  [[nodiscard]] virtual std::vector<std::array<int32_t, 3>> triangles() const = 0;
  [[nodiscard]] virtual std::vector<std::pair<int32_t, int32_t>> edges() const = 0;
  // The gradient (per coordinate unit) that the last smooth interpolate
  // estimated at a point; 0, 0 for a point dropped as a duplicate, before
  // any interpolate and after a linear one.
  [[nodiscard]] virtual std::array<double, 2> gradientAt(int32_t point) const = 0;
};

// Triangulates count points (x[k], y[k]); of equal points one is kept (which
// one is not defined). Fewer than 2 distinct points give an empty
// triangulation whose interpolate changes nothing. The caller owns the
// result and releases it with destroy (or holds it in a TriangulationPtr).
[[nodiscard]] Triangulation* createTriangulation(const int32_t* x, const int32_t* y,
                                                 int32_t count);

struct TriangulationDestroy {
  void operator()(Triangulation* t) const {
    if (t) t->destroy();
  }
};
using TriangulationPtr = std::unique_ptr<Triangulation, TriangulationDestroy>;

}  // namespace zd
