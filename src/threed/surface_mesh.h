// The cells of a filled surface handed to the drawing surface as shaded
// meshes: triangles gathered in painting order over a table of the nodes they
// use, each node and each lighting factor kept once, and written as one
// ShadedMesh record per batch. A triangle in the z colour carries no
// transform of its own: the replay fits it from the nodes' values, as the
// colouring would have. Without a z colour the drawing surface can transform,
// a batch is drawn triangle by triangle as before.
#pragma once

#include <cstdint>
#include <vector>

#include "threed/surface_color.h"

namespace zd {

class DrawArea;

class SurfaceMesh {
 public:
  // nodeCount: the grid's nodes; node indices given to add are below it.
  SurfaceMesh(DrawArea* d, size_t nodeCount);

  // One triangle in painting order: its corners' grid node indices and nodes
  // (pixel position and colour value), its colour, whether that colour is the
  // z colour to be fitted to the values, the corners' brightness factors and,
  // for factors shared between triangles, their keys (below 2 * nodeCount;
  // -1 for a factor of this triangle alone).
  void add(const int64_t node[3], const SurfaceNode* corner[3], int32_t color, bool zColor,
           const double factor[3], const int64_t factorKey[3]);
  // The factor stored under key by a triangle of the present batch.
  [[nodiscard]] bool sharedFactor(int64_t key, double& factor) const;
  // Asks for the entries of a node that a later triangle will use.
  void prefetch(int64_t node) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[static_cast<size_t>(node)]);
  }
  // Draws what was gathered; called before anything else is drawn.
  void flush();

 private:
  [[nodiscard]] int32_t nodeAt(int64_t node, const SurfaceNode& n);
  [[nodiscard]] int32_t factorAt(int64_t key, double f);
  void drawEach();

  DrawArea* d_;
  int32_t zColor_ = 0;
  std::vector<double> nodes_;    // x, y, value
  std::vector<double> factors_;
  std::vector<int32_t> triangles_;
  // Per grid node its entry in nodes_ and its factor on either side in
  // factors_ (-1: none yet), side by side so that a node costs one cache
  // line; reset through touched_ at each flush.
  struct Slot {
    int32_t node = -1;
    int32_t factor[2] = {-1, -1};
  };
  std::vector<Slot> slots_;
  std::vector<int64_t> touched_;
};

}  // namespace zd
