// SplineLayerImpl: the spline layer. Each data set's line is a
// CardinalSpline: the line layer's points turned, when the chart completes
// its lines, into a cubic Hermite curve with cardinal tangents (tension,
// optional monotonicity) sampled adaptively. Everything but the lines, the
// two settings and the hot spots (which follow the curve) is the line
// layer's.
#pragma once

#include <cstdint>
#include <vector>

#include "xy/line_layer_impl.h"
#include "xy/spline_layer.h"

namespace zd {

class SplineLayerImpl;

class CardinalSpline : public MultiLine {
 public:
  explicit CardinalSpline(SplineLayerImpl* layer) : layer_(layer) {}

  void destroy() override { delete this; }
  void addPoint(double x, double y, int32_t index) override;
  void complete(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void reset() noexcept override {
    indexes.clear();
    indexMap.clear();
    MultiLine::reset();
  }

  // The data index of every stored point, parallel to the points while
  // they are raw.
  std::vector<int32_t> indexes;
  // Data index -> position of that point in the finished curve, -1 for
  // none; empty while the line is a plain polyline (two points or fewer).
  std::vector<int32_t> indexMap;
  double tension = 0;
  int32_t monotonicity = 4;

 private:
  struct Node {
    double x;
    double y;
  };
  void addSegment(const Point* a, const Point& p, const Point& q, const Point* b);
  void sample(Node p0, Node t0, Node p1, Node t1, int32_t depth, bool gap);
  [[nodiscard]] bool culled(Node p0, Node t0, Node p1, Node t1) const;

  SplineLayerImpl* layer_;  // not owned; the layer owns the line
  double cullRight_ = 0;
  double cullBottom_ = 0;
};

class SplineLayerImpl : public virtual SplineLayer, public LineLayerImpl {
 public:
  SplineLayerImpl();

  void destroy() override { delete this; }

  // --- SplineLayer -------------------------------------------------------------
  void setTension(double t) override;
  void setMonotonicity(int32_t m) override { monotonicity = m; }

  // --- LineLayerImpl hooks ----------------------------------------------------------
  MultiLine* createLine() override;
  void completeLine(int32_t dx, int32_t dy, MultiLine* line) override;
  IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem) override;
  // The line layer's, and the monotonicity the lines resolve
  // (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;

  double tension = 0;
  int32_t monotonicity = 4;

 private:
  // The hot spot along the curve between the positions t0 and t1 of the
  // finished polyline (arc-length midpoints toward the neighbours).
  int32_t curveHotSpot(const CardinalSpline& line, int32_t dataSet, double t0, double t1);
};

}  // namespace zd
