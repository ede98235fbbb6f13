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

// Appends the cardinal segment from p1 to p2 (neighbours p0 and p3) to the
// list: p1, then one interior point for about every 2 pixels of the
// segment's larger extent inside the clip box. The end point is not
// appended (it is the next segment's start).
void appendSplineSegment(std::vector<SplinePoint>& list, double tension, bool gap,
                         const SplinePoint& p0, const SplinePoint& p1, const SplinePoint& p2,
                         const SplinePoint& p3, const SplineClip& clip);

// The shared parts of both spline layers.
class PolarSplineBuilder {
 public:
  [[nodiscard]] double tension() const { return tension_; }
  // Non-finite tensions change nothing.
  void storeTension(double tension);

 protected:
  // The open curve through the layer's points (closing segment not
  // included), for m >= 3.
  void buildSplinePoints(PolarLayerImpl& layer, std::vector<SplinePoint>& list,
                         const SplineClip& clip) const;
  // The closing segment from the last point back to the first.
  void appendClosingSegment(PolarLayerImpl& layer, std::vector<SplinePoint>& list, bool gap,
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
  void drawDataShape() override;
  void undoDrawing(int32_t borderColor, bool layoutPending, bool paintPending) noexcept override;
  [[nodiscard]] const std::vector<SplinePoint>& splinePoints() const { return points_; }

 private:
  std::vector<SplinePoint> points_;
};

}  // namespace zd
