// Surface colouring: every element the surface drawing paints (a triangle,
// a wire-frame or projection line) is coloured by the values it carries.
// The values are fitted by a linear function of the pixel position and the
// drawing surface is given a colour that evaluates the colour axis at that
// function for each pixel, so the colour follows the value across the whole
// surface; the texture and the zone fills are laid over it, mapped from
// pixels back to the x-depth plane so that they stay fixed to the surface.
#pragma once

#include <cstdint>

#include "draw/transformable_gradient.h"
#include "threed/surface_state.h"

namespace zd {

// The colour source handed to the drawing surface: the chart's colour axis
// (not owned), evaluated by value.
class SurfaceColor final : public TransformableGradient {
 public:
  explicit SurfaceColor(ColorAxisImpl* axis) : axis_(axis) {}
  [[nodiscard]] DoubleArray getColorLevels() const override;
  [[nodiscard]] uint32_t getColor(double value) const override;
  [[nodiscard]] bool isSmoothScale() const override;

 private:
  ColorAxisImpl* axis_;
};

// q = a x + b y + c.
struct SurfacePlane {
  double a = 0;
  double b = 0;
  double c = 0;
};

// The plane through three points (x, y, q). A degenerate triangle is opened
// by 0.2 before the fit; one still degenerate gives the flat mean.
[[nodiscard]] SurfacePlane fitPlane(double x0, double y0, double q0, double x1, double y1,
                                    double q1, double x2, double y2, double q2);

// One node of an element: pixel position, plane position (column and depth
// coordinate) and colour value. A segment passes its second node again as
// the third with px and py set to kSurfaceMissing.
struct SurfaceNode {
  double px = 0, py = 0;
  double x = 0, y = 0;
  double v = 0;
};

// The colour to paint an element with, right before it is painted: it may
// record a z colour transform and reuse the chart's cached dynamic colours.
[[nodiscard]] int32_t surfaceElementColor(SurfaceState& s, const SurfaceView& view,
                                          const SurfaceNode& a, const SurfaceNode& b,
                                          const SurfaceNode& c);

}  // namespace zd
