// The polar spline line and spline area layers: the points joined along a
// cardinal spline of adjustable tension, sampled about every 2 pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/polar_line_layer_impl.h"

namespace zd {

// One point of a sampled spline; gap marks a point whose segment to the
// next point crosses skipped data.
struct SplinePoint {
  double x;
  double y;
  bool gap;
};

// The visible region: segments outside it get no interior points, so that
// the sampling follows the visible length of the curve.
struct SplineClip {
  double left;
  double top;
  double right;
  double bottom;
};

// Where the sampled points go: a list of SplinePoint (the line layer), or
// the x and y arrays of a polygon (the area layer, which has no gaps).
class SplineSink {
 public:
  explicit SplineSink(std::vector<SplinePoint>& list) : list_(&list) {}
  SplineSink(std::vector<double>& xs, std::vector<double>& ys) : xs_(&xs), ys_(&ys) {}
  void push(double x, double y, bool gap) {
    if (list_) {
      list_->push_back({x, y, gap});
      return;
    }
    xs_->push_back(x);
    ys_->push_back(y);
  }
  // Drops the last point.
  void pop() {
    if (list_) {
      list_->pop_back();
      return;
    }
    xs_->pop_back();
    ys_->pop_back();
  }
  [[nodiscard]] size_t size() const { return list_ ? list_->size() : xs_->size(); }

 private:
  std::vector<SplinePoint>* list_ = nullptr;
  std::vector<double>* xs_ = nullptr;
  std::vector<double>* ys_ = nullptr;
};

// Appends the cardinal segment from p1 to p2 (neighbours p0 and p3) to the
// sink: p1, then one interior point for about every 2 pixels of the
// segment's larger extent inside the clip box. The end point is not
// appended (it is the next segment's start).
void appendSplineSegment(SplineSink& sink, double tension, bool gap, const SplinePoint& p0,
                         const SplinePoint& p1, const SplinePoint& p2, const SplinePoint& p3,
                         const SplineClip& clip);
inline void appendSplineSegment(std::vector<SplinePoint>& list, double tension, bool gap,
                                const SplinePoint& p0, const SplinePoint& p1,
                                const SplinePoint& p2, const SplinePoint& p3,
                                const SplineClip& clip) {
  SplineSink sink(list);
  appendSplineSegment(sink, tension, gap, p0, p1, p2, p3, clip);
}

// The shared parts of both spline layers.
class PolarSplineBuilder {
 public:
  [[nodiscard]] double tension() const { return tension_; }
  // Non-finite tensions change nothing.
  void storeTension(double tension);

 protected:
  // The open curve through the layer's points (closing segment not
  // included), for m >= 3.
  void buildSplinePoints(PolarLayerImpl& layer, SplineSink& sink, const SplineClip& clip) const;
  // The closing segment from the last point back to the first.
  void appendClosingSegment(PolarLayerImpl& layer, SplineSink& sink, bool gap,
                            const SplineClip& clip) const;
  // The drawing surface and the plot circle, widened.
  [[nodiscard]] static SplineClip clipFor(PolarLayerImpl& layer);

  double tension_ = 0;
};

class PolarSplineLineLayerImpl final : public PolarSplineLineLayer,
                                       public PolarLineLayerImpl,
                                       public PolarSplineBuilder {
 public:
  void setTension(double tension) override { storeTension(tension); }
  void drawDataShape() override;
  void undoDrawing(int32_t borderColor, bool layoutPending, bool paintPending) noexcept override;
  // The sampled points of the last drawing.
  [[nodiscard]] const std::vector<SplinePoint>& splinePoints() const { return points_; }

 private:
  std::vector<SplinePoint> points_;
};

class PolarSplineAreaLayerImpl final : public PolarSplineAreaLayer,
                                       public PolarAreaLayerImpl,
                                       public PolarSplineBuilder {
 public:
  void setTension(double tension) override { storeTension(tension); }
  // The polygon goes to the drawing surface and is not kept: a spline of
  // many points is the most of what the chart would hold.
  void drawDataShape() override;
  void undoDrawing(int32_t borderColor, bool layoutPending, bool paintPending) noexcept override;
  // The points of the polygon of the last drawing.
  [[nodiscard]] size_t splinePointCount() const { return pointCount_; }

 private:
  size_t pointCount_ = 0;
};

}  // namespace zd
