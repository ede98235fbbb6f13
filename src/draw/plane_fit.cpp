// The plane through three points.
#include "draw/plane_fit.h"

#include <cmath>

namespace zd {

namespace {

// Solves for the plane by Cramer's rule on the two edges leaving the first point, after nudging
// apart edges that are almost parallel.
double planeSign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

}  // namespace

PlaneFit fitPlane(double x0, double y0, double q0, double x1, double y1, double q1, double x2,
                  double y2, double q2) {
  double dx1 = x1 - x0, dy1 = y1 - y0, dx2 = x2 - x0, dy2 = y2 - y0;
  double det = dx1 * dy2 - dy1 * dx2;
  // Written negated so that a NaN determinant also takes this branch.
  if (!(std::fabs(det) >= 1e-9)) {
    if (std::fabs(dx1) + std::fabs(dx2) > std::fabs(dy1) + std::fabs(dy2)) {
      // For (0,0), (1,0), (2,0) the y parts become 0.2 and -0.2, and det -0.6.
      dy1 += planeSign(dx2) * 0.2;
      dy2 -= planeSign(dx1) * 0.2;
    } else {
      dx1 += planeSign(dy2) * 0.2;
      dx2 -= planeSign(dy1) * 0.2;
    }
    det = dx1 * dy2 - dy1 * dx2;
    if (!(std::fabs(det) >= 1e-9)) return {0, 0, (q0 + q1 + q2) / 3};
  }
  const double dq1 = q1 - q0;
  const double dq2 = q2 - q0;
  PlaneFit p;
  p.a = (dq1 * dy2 - dq2 * dy1) / det;
  p.b = (dq2 * dx1 - dq1 * dx2) / det;
  p.c = q0 - p.a * x0 - p.b * y0;
  return p;
}

}  // namespace zd
