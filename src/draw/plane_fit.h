// The plane through three points, shared by the surface colouring, which fits
// an element's values over its pixels, and the replays of a shaded mesh,
// which fit them again from the mesh's nodes: both must give the same
// doubles, so there is one function.
#pragma once

namespace zd {

// q = a x + b y + c.
struct PlaneFit {
  double a = 0;
  double b = 0;
  double c = 0;
};

// The plane through three points (x, y, q). A degenerate triangle is opened
// by 0.2 before the fit; one still degenerate gives the flat mean.
[[nodiscard]] PlaneFit fitPlane(double x0, double y0, double q0, double x1, double y1, double q1,
                                double x2, double y2, double q2);

}  // namespace zd
