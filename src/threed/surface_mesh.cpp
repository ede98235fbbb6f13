// Surface meshes: gathering, writing and the triangle-by-triangle fallback.
#include "threed/surface_mesh.h"

#include "draw/draw_area.h"
#include "draw/shaded_mesh.h"

namespace zd {

namespace {

// Triangles of one ShadedMesh record: large enough that the record's own
// words dominate, small enough that the gathered copy stays a few megabytes.
constexpr size_t kMeshBatchTriangles = 1 << 16;

}  // namespace

SurfaceMesh::SurfaceMesh(DrawArea* d, size_t nodeCount) : d_(d) {
  reserveLargePages(slots_, nodeCount);
  slots_.resize(nodeCount);
}

int32_t SurfaceMesh::nodeAt(int64_t node, const SurfaceNode& n) {
  Slot& slot = slots_[static_cast<size_t>(node)];
  if (slot.node < 0) {
    if (slot.factor[0] < 0 && slot.factor[1] < 0) touched_.push_back(node);
    slot.node = static_cast<int32_t>(nodes_.size() / 3);
    // Element by element: a range insert is a library call per node.
    nodes_.push_back(n.px);
    nodes_.push_back(n.py);
    nodes_.push_back(n.v);
  }
  return slot.node;
}

int32_t SurfaceMesh::factorAt(int64_t key, double f) {
  if (key < 0) {
    // A factor of one triangle or cell: shared with the one before it when
    // equal, as the corners of a flat-lit triangle are.
    if (factors_.empty() || factors_.back() != f) factors_.push_back(f);
    return static_cast<int32_t>(factors_.size() - 1);
  }
  Slot& slot = slots_[static_cast<size_t>(key / 2)];
  int32_t& local = slot.factor[key % 2];
  if (local < 0) {
    if (slot.node < 0 && slot.factor[1 - key % 2] < 0) touched_.push_back(key / 2);
    local = static_cast<int32_t>(factors_.size());
    factors_.push_back(f);
  }
  return local;
}

bool SurfaceMesh::sharedFactor(int64_t key, double& factor) const {
  const int32_t local = slots_[static_cast<size_t>(key / 2)].factor[key % 2];
  if (local < 0) return false;
  factor = factors_[static_cast<size_t>(local)];
  return true;
}

void SurfaceMesh::add(const int64_t node[3], const SurfaceNode* corner[3], int32_t color,
                      bool zColor, const double factor[3], const int64_t factorKey[3]) {
  if (zColor) zColor_ = color;
  int32_t w[kMeshTriangleWords];
  for (int c = 0; c < 3; ++c) {
    w[c] = nodeAt(node[c], *corner[c]);
    w[4 + c] = factorAt(factorKey[c], factor[c]);
  }
  if (zColor) w[0] = static_cast<int32_t>(static_cast<uint32_t>(w[0]) | kMeshZColorFlag);
  w[3] = color;
  for (const int32_t word : w) triangles_.push_back(word);
  if (triangles_.size() >= kMeshBatchTriangles * kMeshTriangleWords) flush();
}

void SurfaceMesh::drawEach() {
  for (size_t t = 0; t < triangles_.size(); t += kMeshTriangleWords) {
    const int32_t* w = triangles_.data() + t;
    const auto first = static_cast<uint32_t>(w[0]);
    const double* n[3] = {&nodes_[3 * static_cast<size_t>(first & ~kMeshZColorFlag)],
                          &nodes_[3 * static_cast<size_t>(w[1])],
                          &nodes_[3 * static_cast<size_t>(w[2])]};
    if (first & kMeshZColorFlag) {
      const PlaneFit p = fitPlane(n[0][0], n[0][1], n[0][2], n[1][0], n[1][1], n[1][2], n[2][0],
                                  n[2][1], n[2][2]);
      d_->setZColorTransform(zColor_, p.a, p.b, p.c, 1.0);
    }
    d_->shadedTriangle(w[3], n[0][0], n[0][1], factors_[static_cast<size_t>(w[4])], n[1][0],
                       n[1][1], factors_[static_cast<size_t>(w[5])], n[2][0], n[2][1],
                       factors_[static_cast<size_t>(w[6])]);
  }
}

void SurfaceMesh::flush() {
  if (triangles_.empty()) return;
  const DoubleArray nodes(static_cast<int32_t>(nodes_.size()), nodes_.data());
  const DoubleArray factors(static_cast<int32_t>(factors_.size()), factors_.data());
  const IntArray triangles(static_cast<int32_t>(triangles_.size()), triangles_.data());
  // A lone triangle (one between two lines of a data grid) is smaller as
  // its own records.
  if (triangles_.size() == kMeshTriangleWords || !d_->shadedMesh(zColor_, nodes, factors, triangles))
    drawEach();
  for (const int64_t node : touched_) slots_[static_cast<size_t>(node)] = Slot();
  touched_.clear();
  nodes_.clear();
  factors_.clear();
  triangles_.clear();
}

}  // namespace zd
