// StepLine and StepLineLayerImpl: the staircase through a line's points and
// the hot spots along its horizontal runs.
#include "xy/step_line_layer_impl.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "axis/axis.h"
#include "xy/line_hot_spots.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// The keypad column of an alignment: 0 left, 1 centre, 2 right; drawing
// treats unknown values as the right column.
int32_t column(int32_t alignment) {
  if (alignment == 1 || alignment == 4 || alignment == 7) return 0;
  if (alignment == 2 || alignment == 5 || alignment == 8) return 1;
  return 2;
}

}  // namespace

// The base call places the points first; they are then rounded to whole pixels and rebuilt into
// corners, so runs and risers stay exactly horizontal and vertical.
void StepLine::complete(int32_t x, int32_t y, int32_t width, int32_t height) {
  MultiLine::complete(x, y, width, height);
  if (points.empty()) return;
  std::vector<Point> raw = std::move(points);
  points.clear();
  for (Point& p : raw) {
    p.x = std::floor(p.x + 0.5);
    p.y = std::floor(p.y + 0.5);
  }
  // At most two corners are added ahead of a point, so three slots per input point suffice.
  points.reserve(raw.size() * 3);
  points.push_back(raw[0]);
  const int32_t rule = column(stepAlignment);
  for (size_t k = 1; k < raw.size(); ++k) {
    const Point& q = raw[k];
    // The last point stored is the previous input point, and its gapAfter is copied to the corner
    // so that a gap covers both run and riser.
    const Point r = points.back();
    if (rule == 0) {
      points.push_back({q.x, r.y, r.gapAfter});
    } else if (rule == 2) {
      points.push_back({r.x, q.y, r.gapAfter});
    } else {
      const Point& p = raw[k - 1];
      // Truncated toward 0, as an integer division of the pixel sum would.
      const double m = std::trunc((p.x + q.x) / 2);
      const size_t e = points.size();
      const auto ordered = [](double a, double b, double c) {
        return (a <= b && b <= c) || (a >= b && b >= c);
      };
      // The previous point can be dropped when it lies inside a longer run. Input (0,5), (10,9),
      // (20,3) first gives (5,9), (10,9); then m = 15 turns (10,9) into (15,9). If the line
      // doubles back or the gap flag differs, the point must stay.
      if (e >= 2 && points[e - 1].y == p.y && points[e - 2].y == p.y &&
          points[e - 2].gapAfter == p.gapAfter && ordered(points[e - 2].x, points[e - 1].x, m)) {
        points[e - 1] = {m, p.y, p.gapAfter};
      } else {
        points.push_back({m, p.y, p.gapAfter});
      }
      points.push_back({m, q.y, p.gapAfter});
    }
    points.push_back(q);
  }
}

void StepLineLayerImpl::completeLine(int32_t dx, int32_t dy, MultiLine* line) {
  // Set before the base call because StepLine::complete reads it. The cast relies on createLine
  // making StepLine objects.
  static_cast<StepLine*>(line)->stepAlignment = stepAlignment;
  LineLayerImpl::completeLine(dx, dy, line);
}

int32_t StepLineLayerImpl::buildHotSpotPolygon(int32_t ax, int32_t ay, int32_t px, int32_t py,
                                               int32_t cx, int32_t cy) {
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  const bool reversed = xAxis && xAxis->isReversedRange();
  // A reversed range swaps the two neighbours' roles. 64 bits leave room for the doubling below.
  const int64_t fx = reversed ? ax : cx;
  const int64_t bx = reversed ? cx : ax;
  (void)ay;
  (void)cy;
  int64_t x0 = 0, x1 = 0;
  const int32_t a = stepAlignment;
  if (a == 1 || a == 4 || a == 7) {
    x0 = px;
    // With px = 100 and fx = 110 the run covers 100 to 120.
    x1 = px + 2 * (fx - px);
  } else if (a == 3 || a == 6 || a == 9) {
    x0 = px + 2 * (bx - px);
    x1 = px;
  } else {
    x0 = bx;
    x1 = fx;
  }
  // An empty run at 50 becomes 49 to 51, so the area keeps some width.
  if (x0 == x1) {
    --x0;
    ++x1;
  }
  if (depthX == 0 && depthY == 0) {
    const int64_t w = imageMapHalfWidth;
    return detail::lineRectHotSpot(*this, x0, py - w, x1, py + w);
  }
  int64_t ex = 0, ey = 0;
  detail::hotSpotDepth(*this, ex, ey);
  const auto d = [](int64_t v) { return static_cast<double>(v); };
  // With depth the area is the run's top face: the run and its copy moved by (ex, -ey).
  const std::vector<double> poly{d(x0),      d(py),      d(x1),      d(py),
                                 d(x1 + ex), d(py - ey), d(x0 + ex), d(py - ey)};
  return clipPolygon(poly);
}

}  // namespace zd
