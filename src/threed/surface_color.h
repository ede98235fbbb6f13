// Surface colouring: every element the surface drawing paints (a triangle,
// a wire-frame or projection line) is coloured by the values it carries.
// The values are fitted by a linear function of the pixel position and the
// drawing surface is given a colour that evaluates the colour axis at that
// function for each pixel, so the colour follows the value across the whole
// surface; the texture and the zone fills are laid over it, mapped from
// pixels back to the x-depth plane so that they stay fixed to the surface.
#pragma once

#include <cstdint>

#include "draw/plane_fit.h"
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

// The plane fit of the colouring (shared with the replays of a shaded mesh).
using SurfacePlane = PlaneFit;

// One node of an element: pixel position, plane position (column and depth
// coordinate) and colour value. A segment passes its second node again as
// the third with px and py set to kSurfaceMissing.
struct SurfaceNode {
  double px = 0, py = 0;
  double x = 0, y = 0;
  double v = 0;
};

// The colour of a triangle of a surface without texture and zones, before
// its z colour transform: the colour axis's colour when its values are flat,
// otherwise the z colour (made on first need) to be transformed by plane.
struct SurfaceTriangleColor {
  int32_t color = 0;
  bool zColor = false;
  SurfacePlane plane;
};
[[nodiscard]] SurfaceTriangleColor surfaceTriangleColor(SurfaceState& s, const SurfaceView& view,
                                                        const SurfaceNode& a,
                                                        const SurfaceNode& b,
                                                        const SurfaceNode& c);

// True when elements are painted with texture or zone layers over their
// colour.
[[nodiscard]] inline bool surfaceLayered(const SurfaceState& s) {
  return s.surfaceTexture != kSurfaceNoColor || !s.surfaceZones.empty();
}

// The colour to paint an element with, right before it is painted: it may
// record a z colour transform and reuse the chart's cached dynamic colours.
[[nodiscard]] int32_t surfaceElementColor(SurfaceState& s, const SurfaceView& view,
                                          const SurfaceNode& a, const SurfaceNode& b,
                                          const SurfaceNode& c);

}  // namespace zd
