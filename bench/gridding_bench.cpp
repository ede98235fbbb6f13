// The gridding of z data:
// - BM_Triangulate<Kind>/N: the Delaunay triangulation of N points, N from
//   10^3 to 10^5, for random points, a lattice with holes (co-circular
//   quadruples everywhere) and nearly collinear points (long thin
//   triangles); the time per point should grow as log N. The items
//   processed are the points, so "items_per_second" falls slowly with N.
// - BM_InterpolateScattered/N: the linear and smooth interpolation of N
//   random points' values onto a 600 x 400 node grid (the contour layer's
//   use, 16 units a pixel).
// - BM_Resample<Mode>/W/H: a 50 x 50 grid resampled onto W x H nodes at 16
//   units a node, linear and smooth, for 600 x 400 and 1600 x 1200.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/value_array.h"
#include "threed/resample_grid.h"
#include "threed/triangulation.h"

namespace {

struct Points {
  std::vector<int32_t> x, y;
};

Points randomPoints(int n) {
  std::mt19937 random(1);
  std::uniform_int_distribution<int32_t> coord(0, 600 * 16);
  Points p;
  for (int i = 0; i < n; ++i) {
    p.x.push_back(coord(random));
    p.y.push_back(coord(random) * 2 / 3);
  }
  return p;
}

// A square lattice of about n nodes 16 units apart with every seventh node
// and a round hole in the middle left out.
Points holedLattice(int n) {
  const int side = static_cast<int>(std::sqrt(n * 8.0 / 7 + n * 0.1)) + 1;
  std::mt19937 random(2);
  Points p;
  for (int j = 0; j < side && static_cast<int>(p.x.size()) < n; ++j) {
    for (int i = 0; i < side && static_cast<int>(p.x.size()) < n; ++i) {
      const int di = i - side / 2, dj = j - side / 2;
      if (di * di + dj * dj < side * side / 30 || random() % 7 == 0) continue;
      p.x.push_back(i * 16);
      p.y.push_back(j * 16);
    }
  }
  return p;
}

// Points along a line, each off it by at most one unit.
Points nearlyCollinear(int n) {
  std::mt19937 random(3);
  Points p;
  for (int i = 0; i < n; ++i) {
    const int32_t along = i * 64 + static_cast<int32_t>(random() % 64);
    p.x.push_back(along);
    p.y.push_back(along / 2 + static_cast<int32_t>(random() % 3) - 1);
  }
  return p;
}

template <Points (*make)(int)>
void BM_Triangulate(benchmark::State& state) {
  const Points p = make(static_cast<int>(state.range(0)));
  const int32_t n = static_cast<int32_t>(p.x.size());
  for (auto _ : state) {
    zd::TriangulationPtr t(zd::createTriangulation(p.x.data(), p.y.data(), n));
    benchmark::DoNotOptimize(t.get());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Triangulate<randomPoints>)->Name("BM_TriangulateRandom")
    ->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangulate<holedLattice>)->Name("BM_TriangulateHoledLattice")
    ->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangulate<nearlyCollinear>)->Name("BM_TriangulateNearlyCollinear")
    ->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_InterpolateScattered(benchmark::State& state) {
  const Points p = randomPoints(static_cast<int>(state.range(0)));
  const bool smooth = state.range(1) != 0;
  const int32_t n = static_cast<int32_t>(p.x.size());
  std::vector<double> values;
  for (int32_t i = 0; i < n; ++i) values.push_back(std::sin(p.x[i] / 900.0) * std::cos(p.y[i] / 700.0));
  zd::TriangulationPtr t(zd::createTriangulation(p.x.data(), p.y.data(), n));
  std::vector<double> grid(601 * 401);
  for (auto _ : state) {
    std::fill(grid.begin(), grid.end(), zd::MissingValue);
    t->interpolate(values, grid, 601, 16, smooth);
    benchmark::DoNotOptimize(grid.data());
  }
  state.SetLabel(smooth ? "smooth" : "linear");
}
BENCHMARK(BM_InterpolateScattered)->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_Resample(benchmark::State& state) {
  const int32_t cols = static_cast<int32_t>(state.range(0));
  const int32_t rows = static_cast<int32_t>(state.range(1));
  const bool smooth = state.range(2) != 0;
  const int nodes = 50;
  std::vector<int32_t> nodeX, nodeY;
  for (int i = 0; i < nodes; ++i) {
    nodeX.push_back(i * (cols - 1) * 16 / (nodes - 1));
    nodeY.push_back((nodes - 1 - i) * (rows - 1) * 16 / (nodes - 1));
  }
  std::vector<double> values;
  for (int j = 0; j < nodes; ++j) {
    for (int i = 0; i < nodes; ++i) values.push_back(std::sin(i * 0.3) * std::cos(j * 0.2));
  }
  std::vector<double> out(static_cast<size_t>(cols) * rows);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), zd::MissingValue);
    zd::resampleGrid(nodeX, nodeY, cols, values, out, 16, smooth);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * cols * rows);
  state.SetLabel(smooth ? "smooth" : "linear");
}
BENCHMARK(BM_Resample)->ArgsProduct({{601}, {401}, {0, 1}})->Args({1601, 1201, 0})
    ->Args({1601, 1201, 1})->Unit(benchmark::kMillisecond);

}  // namespace
