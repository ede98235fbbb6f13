// The arcs the angular meter's glare is made of: smooth curves appended to a
// list of interleaved x, y points. Angles are radians clockwise from 12
// o'clock.
#pragma once

#include <vector>

namespace zd {

class DrawArea;

namespace detail {

// The arc of the circle of radius g from p1 to p2 (the shorter one, its
// centre on the left of the way from p1 to p2); false when no such circle
// exists.
bool appendArcThrough(DrawArea* d, std::vector<double>& list, double x1, double y1, double x2,
                      double y2, double g);
// The arc of radius rho around (cx, cy) from one angle to another, in steps
// of at most 5 degrees, smoothed.
void appendArc(DrawArea* d, std::vector<double>& list, double cx, double cy, double rho,
               double from, double to);

}  // namespace detail
}  // namespace zd
