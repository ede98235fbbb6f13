// MultiLine: the stored points of a line layer's data set and the line's
// value between them.
#include "xy/multi_line.h"

#include <algorithm>

#include "core/value_array.h"

namespace zd {

void MultiLine::addPoint(double x, double y, int32_t) {
  if (x == MissingValue || y == MissingValue) {
    // A run of missing values marks one gap after the last drawn point.
    if (!points.empty()) points.back().gapAfter = true;
    return;
  }
  points.push_back({x, y, false});
}

void MultiLine::complete(int32_t x, int32_t y, int32_t, int32_t) {
  originX = x;
  originY = y;
}

void MultiLine::ensurePoints() {
  if (!fill_) return;
  // Taken first: the fill adds points through addPoint, never back here.
  std::function<void(MultiLine&)> fill = std::move(fill_);
  fill_ = nullptr;
  try {
    fill(*this);
  } catch (...) {
    // A deferred line had no points of its own.
    points.clear();
    fill_ = std::move(fill);
    throw;
  }
}

double MultiLine::valueAt(double x) {
  ensurePoints();
  setColumnFlag(false);
  if (points.empty()) return MissingValue;
  const double target = x + originX;
  const bool descending = points.back().x < points.front().x;
  // First point at or past the target in the direction the points run.
  const auto found =
      descending ? std::lower_bound(points.begin(), points.end(), target,
                                    [](const Point& p, double t) { return p.x > t; })
                 : std::lower_bound(points.begin(), points.end(), target,
                                    [](const Point& p, double t) { return p.x < t; });
  if (found == points.end()) return MissingValue;
  if (found->x == target) {
    setColumnFlag(found->gapAfter);
    return found->y - originY;
  }
  if (found == points.begin()) return MissingValue;
  const Point& before = *(found - 1);
  setColumnFlag(before.gapAfter);
  // Only x values out of order can put two equal ones around the target.
  if (found->x == before.x) return found->y - originY;
  const double t = (found->x - target) / (found->x - before.x);
  return t * before.y + (1 - t) * found->y - originY;
}

}  // namespace zd
