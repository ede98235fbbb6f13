// A ShadedMesh record read back as the records it stands for: for each
// triangle, the z colour's TransformedColor over the plane of its nodes'
// values (when it takes the z colour) and its GouraudShadedTriangle. The
// raster and the vector replays both walk a mesh through this, so that a
// mesh draws on every output exactly as those records would.
#pragma once

#include <cstdint>

#include "draw/meta_draw_stream.h"
#include "draw/plane_fit.h"
#include "draw/replay_support.h"

namespace zd {

// Words of one triangle of a ShadedMesh: three node indices, the colour,
// three factor indices.
inline constexpr int32_t kMeshTriangleWords = 7;
// Set in a triangle's first node index when it takes the z colour.
inline constexpr uint32_t kMeshZColorFlag = 0x80000000u;

// The six coefficients of the z colour's transform for the plane q = a x + b
// y + c, with the strip's scale k and offset off: the same numbers the
// recording writes for a z colour transform.
struct MeshTransform {
  double m[6];
};
[[nodiscard]] inline MeshTransform meshTransform(const PlaneFit& p, double k, double off) {
  return {{k * p.a, k * p.b, k * p.c + off, -p.b, p.a, 0}};
}

// Reads the record's arguments and calls transform(id, strip, m) and
// triangle(x0, y0, f0, x1, y1, f1, x2, y2, f2, colour) in the order the
// records would come. A triangle whose indices lie outside the tables is
// passed over; false when the record's arguments do not fit it.
template <class Transform, class Triangle>
bool replayShadedMesh(RecordReader& in, Transform&& transform, Triangle&& triangle) {
  static_assert(detail::lettersAre(Op::ShadedMesh, "xxddDDI"));
  const uint32_t id = in.readColor();
  const uint32_t strip = in.readColor();
  const double k = in.readDouble();
  const double off = in.readDouble();
  const StreamDoubles nodes = in.readDoublesInPlace();
  const StreamDoubles factors = in.readDoublesInPlace();
  const IntArray words = in.readInts();
  if (!in.ok()) return false;
  const int64_t nodeCount = nodes.size() / 3;
  const int64_t factorCount = factors.size();
  for (int64_t t = 0; t + kMeshTriangleWords <= int64_t{words.len}; t += kMeshTriangleWords) {
    const int32_t* w = words.data + t;
    const auto first = static_cast<uint32_t>(w[0]);
    const int64_t n[3] = {int64_t{first & ~kMeshZColorFlag}, w[1], w[2]};
    const int64_t f[3] = {w[4], w[5], w[6]};
    bool inside = true;
    for (int c = 0; c < 3; ++c)
      inside = inside && n[c] >= 0 && n[c] < nodeCount && f[c] >= 0 && f[c] < factorCount;
    if (!inside) continue;
    double x[3], y[3], v[3];
    for (int c = 0; c < 3; ++c) {
      const auto at = static_cast<int32_t>(3 * n[c]);
      x[c] = nodes[at];
      y[c] = nodes[at + 1];
      v[c] = nodes[at + 2];
    }
    if (first & kMeshZColorFlag) {
      const PlaneFit p = fitPlane(x[0], y[0], v[0], x[1], y[1], v[1], x[2], y[2], v[2]);
      transform(id, strip, meshTransform(p, k, off));
    }
    triangle(x[0], y[0], factors[static_cast<int32_t>(f[0])], x[1], y[1],
             factors[static_cast<int32_t>(f[1])], x[2], y[2], factors[static_cast<int32_t>(f[2])],
             static_cast<uint32_t>(w[3]));
  }
  return true;
}

}  // namespace zd
