// What the line layer's subclasses reuse of its hot spots: the clamped
// rectangle and the outline of a bent 3D ribbon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd {

class LineLayerImpl;

namespace detail {

// The rectangle (left, top, right, bottom in the layer frame) exchanged for
// swapped axes and limited to the layer's clip rectangle, into the layer's
// hotSpotCoords; its count: 4, or 0 when it does not reach into the clip
// rectangle.
int32_t lineRectHotSpot(LineLayerImpl& layer, int64_t left, int64_t top, int64_t right,
                        int64_t bottom);

// The outline (x, y pairs) of the union of the two parallelograms that the
// segments P-A and P-C sweep when moved by (fx, fy), for A and C on the
// same side of the line through P along (fx, fy). Starts at the vertex of
// smallest x (then smallest y); consecutive duplicates are dropped.
std::vector<double> sweptCornerOutline(double ax, double ay, double px, double py, double cx,
                                       double cy, double fx, double fy);

// The depth step of a data set's 3D hot spot in image orientation (each
// component at least a pixel, exchanged and turned for swapped axes): the
// far side is the point moved by (ex, -ey).
void hotSpotDepth(const LineLayerImpl& layer, int64_t& ex, int64_t& ey);

// The band of half width w around a polyline: each point moved w along the
// bisector of the unit left normals of its two segments (the single normal
// at the ends, and where the two cancel, as where the line doubles back, or
// a segment has no length), the points on one side in order, then those on
// the other side in reverse order, as x, y pairs.
std::vector<double> polylineBand(const double* x, const double* y, size_t count, double w);

// The outer outline (x, y pairs) of the union of two simple polygons given
// as x, y pairs in either orientation: traced from the vertex of smallest x
// (then smallest y) along the boundaries, taking at every meeting of the
// two the outgoing edge that keeps the outside nearest. Shared vertices and
// edges are allowed, holes are filled. When either is empty the other is
// the result.
std::vector<double> polygonUnion(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace detail
}  // namespace zd
