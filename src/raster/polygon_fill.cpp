// DrawBMPImpl::polygon: every filled polygon of a drawing reaches the raster
// canvas here. The points become a closed path of snapped straight edges,
// filled by the even-odd rule through the anti-aliased scan converter and
// then outlined edge by edge with 1-pixel lines.
//
// The path is a local array of AALineEdge rather than a general AAShape, so
// that a chart's thousands of small polygons cost one allocation each and fill
// through non-virtual calls.
#include <algorithm>
#include <vector>

#include "raster/aa_shape.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

void DrawBMPImpl::polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor, uint32_t fillColor) {
  constexpr uint32_t kNone = 0xFF000000u;
  const int32_t n = std::min(x.size(), y.size());
  if (n < 3 || (edgeColor == kNone && fillColor == kNone)) return;

  // The closing edge first, then the edges from each point to the next.
  std::vector<AALineEdge> edges;
  edges.reserve(static_cast<size_t>(n));
  edges.emplace_back(x[n - 1], y[n - 1], x[0], y[0], edgeColor, false);
  for (int32_t i = 1; i < n; ++i) {
    edges.emplace_back(x[i - 1], y[i - 1], x[i], y[i], edgeColor, false);
  }

  if (fillColor != kNone) {
    std::vector<const AALineEdge*> list(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) list[i] = &edges[i];
    fillEdges<AALineEdge>(*this, std::span<const AALineEdge* const>(list), fillColor, false);
  }
  if (edgeColor == kNone) return;
  for (const AALineEdge& edge : edges) edge.drawOutline(this);
}

}  // namespace zd
