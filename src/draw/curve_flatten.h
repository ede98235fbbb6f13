// Curves turned into what a recording stores: a cubic piece into polyline
// points, a circular arc into the edges of the recording's path builder.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/meta_draw.h"

namespace zd {

struct CurveVector {
  double x = 0;
  double y = 0;
};

// Appends points (x then y) of the cubic piece from a to d with start tangent
// b and end tangent c (control points a + b / 3 and d - c / 3), halving it
// until each part is flat within about a pixel or depth halvings are used up.
// The end point d is not appended: the next piece starts there. A part still
// bent when the depth runs out appends nothing.
void flattenCurve(std::vector<double>& points, int32_t depth, CurveVector a, CurveVector b, CurveVector c,
                  CurveVector d);

// Adds a circular arc of radius r about (cx, cy) from startAngle to endAngle
// (degrees clockwise from the top) and its closing chord to the path builder:
// an arc edge (flag 0) and a line edge from the arc's end back to its start
// (flag 1), both in colour. Angles at multiples of 90 degrees give exact end
// points. Adds nothing for a radius of 0 or less or an angle that is NaN or
// infinite.
void addArcEdges(MetaDraw::MetaShape& shape, int32_t cx, int32_t cy, int32_t r, uint32_t colour,
                 double startAngle, double endAngle);
// The same on the recording's own path builder.
void addArcEdges(MetaDraw& recording, int32_t cx, int32_t cy, int32_t r, uint32_t colour, double startAngle,
                 double endAngle);

}  // namespace zd
