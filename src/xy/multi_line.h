// MultiLine: the line of one data set of a line layer, as the points the
// layer stores in pixels, each with a flag for a gap after it. It answers
// the line's y at an x pixel for the band between two lines; the spline and
// step lines derive from it and reshape the points when completed.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "draw/line_obj.h"

namespace zd {

class MultiLine : public LineObj {
 public:
  // Packed: a line that keeps every point of a long series holds 17 bytes
  // a point instead of 24 (the members are read and written by value).
  struct [[gnu::packed]] Point {
    double x;
    double y;
    bool gapAfter;
  };

  MultiLine() = default;
  MultiLine(const MultiLine&) = delete;
  MultiLine& operator=(const MultiLine&) = delete;
  ~MultiLine() override = default;

  virtual void destroy() { delete this; }
  // A missing x or y marks a gap after the last stored point; the index is
  // for the kinds that need it.
  virtual void addPoint(double x, double y, int32_t index);
  // The origin that valueAt positions are relative to; the plot size is for
  // kinds that build their shape here.
  virtual void complete(int32_t x, int32_t y, int32_t width, int32_t height);
  // The line's y (relative to the origin) at x (relative to the origin),
  // interpolated between the stored points, MissingValue outside them. The
  // column flag becomes the gap flag of the segment found.
  double valueAt(double x) override;

  // A line whose points are made only when they are first read: fill is
  // called once, by ensurePoints, and hands the points in as addPoint
  // would. Its owner draws it straight from the data meanwhile, so a long
  // line is not held in memory beside the drawing of it.
  void deferPoints(std::function<void(MultiLine&)> fill) { fill_ = std::move(fill); }
  [[nodiscard]] bool pointsDeferred() const { return static_cast<bool>(fill_); }
  // Makes a deferred line's points; a fill that fails leaves the line
  // deferred, without points.
  void ensurePoints();
  // Back to a line without points, as made: a layout that failed gives up
  // what it built.
  virtual void reset() noexcept {
    points.clear();
    originX = 0;
    originY = 0;
    fill_ = nullptr;
  }

  // Read through ensurePoints where the line may be deferred.
  std::vector<Point> points;
  int32_t originX = 0;
  int32_t originY = 0;

 private:
  std::function<void(MultiLine&)> fill_;
};

// Owning handle of a line: ends it through destroy.
struct MultiLineDeleter {
  void operator()(MultiLine* line) const { line->destroy(); }
};

}  // namespace zd
