// Surface colouring: the colour source, the plane fit and the colour of one
// element with its texture and zone layers.
#include "threed/surface_color.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "draw/draw_area.h"

namespace zd {

DoubleArray SurfaceColor::getColorLevels() const { return axis_->getColorLevels(); }

// Asks the axis each time, so a change to the axis shows without making a new SurfaceColor; the
// cast keeps the colour's bits.
uint32_t SurfaceColor::getColor(double value) const {
  return static_cast<uint32_t>(axis_->getColor(value));
}

bool SurfaceColor::isSmoothScale() const { return axis_->isSmoothScale(); }

// The reverse of setBackSideColor. The negated test also catches NaN, which gives 0. The step
// through int64_t is needed because 4278190080 doesn't fit int32_t, and converting such a double
// directly would be undefined.
int32_t surfaceBackColor(double value) {
  if (!(std::fabs(value) <= 4294967295.0)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

namespace {

// The z colour, made the first time a gradient is needed and kept for the
// chart's life.
int32_t surfaceZColor(SurfaceState& s, const SurfaceView& view) {
  // An id of 0 means not made yet. restoreLayout puts back the earlier id after a failed drawing,
  // so the colour is then made again if needed.
  if (s.zColorId == 0) s.zColorId = view.drawArea->transformableZColor(new SurfaceColor(view.colorAxis));
  return s.zColorId;
}

// A c without a pixel position marks a line from a to b instead of a triangle. Gradients share the
// single z colour and merely change its transform, so an element must be painted before the colour
// of the next one is requested.
int32_t surfaceBaseColor(SurfaceState& s, const SurfaceView& view, const SurfaceNode& a,
                         const SurfaceNode& b, const SurfaceNode& c) {
  ColorAxisImpl* axis = view.colorAxis;
  DrawArea* d = view.drawArea;
  if (c.px != kSurfaceMissing) {
    const SurfaceTriangleColor t = surfaceTriangleColor(s, view, a, b, c);
    if (t.zColor) d->setZColorTransform(t.color, t.plane.a, t.plane.b, t.plane.c, 1.0);
    return t.color;
  }
  const double lo = std::min(a.v, b.v);
  const double hi = std::max(a.v, b.v);
  const double dx = b.px - a.px;
  const double dy = b.py - a.py;
  const int32_t cLo = axis->getColor(lo);
  const int32_t cHi = axis->getColor(hi);
  // Less than half a pixel long in both directions, the line shows no gradient and takes the
  // colour of its middle value. This also keeps the divisions below away from tiny lengths.
  if (std::fabs(dx) < 0.5 && std::fabs(dy) < 0.5 && cLo != cHi) return axis->getColor((lo + hi) * 0.5);
  if (cLo == cHi) return cLo;
  const int32_t z = surfaceZColor(s, view);
  // The gradient follows the longer direction. From pixel 10 with value 2 to pixel 30 with value
  // 6, k = 0.2 and the offset is 0, so pixel 20 gets 4.
  if (std::fabs(dx) >= std::fabs(dy)) {
    const double k = (b.v - a.v) / dx;
    d->setZColorTransform(z, k, 0, a.v - k * a.px, 1.0);
  } else {
    const double k = (b.v - a.v) / dy;
    d->setZColorTransform(z, 0, k, a.v - k * a.py, 1.0);
  }
  return z;
}

// The zone's plane bounds and rectangle colour, made on first use.
void prepareZone(SurfaceZone& zone, const SurfaceView& view) {
  // A zone with a colour id is ready, bounds included, and isn't computed again until that id is
  // reset.
  if (zone.fillColorId != kSurfaceNoColor) return;
  const double x1 = view.xAxis->valueToCoor(zone.x1);
  const double x2 = view.xAxis->valueToCoor(zone.x2);
  // Depth runs against the y axis: with a plot depth of 200, coordinate 50 becomes 150.
  const double y1 = view.plotDepth - view.yAxis->valueToCoor(zone.y1);
  const double y2 = view.plotDepth - view.yAxis->valueToCoor(zone.y2);
  zone.minX = std::min(x1, x2);
  zone.maxX = std::max(x1, x2);
  zone.minDepth = std::min(y1, y2);
  zone.maxDepth = std::max(y1, y2);
  zone.fillColorId = view.drawArea->rectColor(zone.fillColor, zone.minX, zone.minDepth,
                                              zone.maxX, zone.maxDepth);
}

}  // namespace

// Only chooses the colour. When zColor is set, the caller must pass the plane to
// setZColorTransform before painting, as surfaceBaseColor does.
SurfaceTriangleColor surfaceTriangleColor(SurfaceState& s, const SurfaceView& view,
                                          const SurfaceNode& a, const SurfaceNode& b,
                                          const SurfaceNode& c) {
  SurfaceTriangleColor t;
  t.plane = fitPlane(a.px, a.py, a.v, b.px, b.py, b.v, c.px, c.py, c.v);
  // No slope in either direction means one value throughout, so a plain axis colour is enough and
  // no gradient is needed.
  if (t.plane.a == 0 && t.plane.b == 0) {
    t.color = view.colorAxis->getColor(t.plane.c);
    return t;
  }
  t.color = surfaceZColor(s, view);
  t.zColor = true;
  return t;
}

// Puts the texture and the zones near the element over its base colour. The three cache slots hold
// the mapped layer, the final pair and the zone stack; each old id is offered for reuse before a
// new one is made, so the result holds only until the next call.
int32_t surfaceElementColor(SurfaceState& s, const SurfaceView& view, const SurfaceNode& a,
                            const SurfaceNode& b, const SurfaceNode& c) {
  DrawArea* d = view.drawArea;
  const int32_t base = surfaceBaseColor(s, view, a, b, c);
  int32_t layer = s.surfaceTexture;
  if (!surfaceLayered(s)) return base;

  const double minX = std::min({a.x, b.x, c.x});
  const double maxX = std::max({a.x, b.x, c.x});
  const double minY = std::min({a.y, b.y, c.y});
  const double maxY = std::max({a.y, b.y, c.y});
  std::vector<int32_t> layers;
  for (const auto& zone : s.surfaceZones) {
    if (zone->fillColor == kSurfaceNoColor) continue;
    // A zone with a corner that is not a number has no place on the plane.
    if (!(std::isfinite(zone->x1) && std::isfinite(zone->y1) && std::isfinite(zone->x2) &&
          std::isfinite(zone->y2)))
      continue;
    prepareZone(*zone, view);
    // Compares bounding boxes, so a zone close to a slanted triangle may be included without
    // touching it. Bounds that are NaN fail the test and skip the zone.
    if (!(zone->maxX >= minX && zone->minX <= maxX && zone->maxDepth >= minY &&
          zone->minDepth <= maxY))
      continue;
    if (layer == kSurfaceNoColor) {
      layer = zone->fillColorId;
    } else {
      // A single layer needs no stack. The second one starts it with the first: texture T and zone
      // A give T, A, while zones A and B without a texture give A, B.
      if (layers.empty()) layers.push_back(layer);
      layers.push_back(zone->fillColorId);
    }
  }
  if (!layers.empty()) {
    d->reuseDynamicColor(s.surfaceColorCache[2]);
    s.surfaceColorCache[2] = d->multiLayerColor(static_cast<int32_t>(layers.size()), layers.data());
    layer = s.surfaceColorCache[2];
  }
  if (layer == kSurfaceNoColor) return base;

  int32_t mapped = d->getARGBColor(layer);
  // A plain colour looks the same everywhere, but a dynamic one depends on position and must be
  // mapped from pixels to the surface's plane.
  if (d->isDynamicColor(mapped)) {
    SurfacePlane X, Y;
    if (c.px != kSurfaceMissing) {
      X = fitPlane(a.px, a.py, a.x, b.px, b.py, b.x, c.px, c.py, c.x);
      Y = fitPlane(a.px, a.py, a.y, b.px, b.py, b.y, c.px, c.py, c.y);
    } else {
      const double dx = b.px - a.px;
      const double dy = b.py - a.py;
      // Both ends on one pixel give no direction to divide by, so the middle of the line stands
      // for all of it.
      if (dx == 0 && dy == 0) {
        X.c = (a.x + b.x) * 0.5;
        Y.c = (a.y + b.y) * 0.5;
      } else if (std::fabs(dx) >= std::fabs(dy)) {
        // With pixels 0 to 10 and plane x 100 to 150, X.a = 5 and X.c = 100, so pixel 4 reads the
        // texture at 120.
        X.a = (b.x - a.x) / dx;
        X.c = a.x - X.a * a.px;
        Y.a = (b.y - a.y) / dx;
        Y.c = a.y - Y.a * a.px;
      } else {
        X.b = (b.x - a.x) / dy;
        X.c = a.x - X.b * a.py;
        Y.b = (b.y - a.y) / dy;
        Y.c = a.y - Y.b * a.py;
      }
    }
    d->reuseDynamicColor(s.surfaceColorCache[0]);
    s.surfaceColorCache[0] = d->preciseTransformColor(mapped, X.a * 4096, X.b * 4096, X.c * 4096,
                                                      Y.a * 4096, Y.b * 4096, Y.c * 4096);
    mapped = s.surfaceColorCache[0];
  }
  d->reuseDynamicColor(s.surfaceColorCache[1]);
  // The base goes first, beneath the texture and zones.
  const int32_t pair[2] = {base, mapped};
  s.surfaceColorCache[1] = d->multiLayerColor(2, pair);
  return s.surfaceColorCache[1];
}

}  // namespace zd
