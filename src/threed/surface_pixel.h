// The surface chart's pixel query: the (x, y, z, w) under an image pixel,
// from the nearest drawn cell that covers it; and the resolution of the
// chart's one dynamic image-map area, whose attribute fields are filled
// with those values at the pointer.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "threed/surface_state.h"

namespace zd {

class ImageMapHandler;
class ValueFormatter;

// The values at pixel (x, y), in the state's pixelValues buffer; empty
// before drawing and off the surface.
[[nodiscard]] DoubleArray surfaceValuesAtPixel(SurfaceState& s, const SurfaceView& view, double x,
                                               double y);

// A hit on the chart's dynamic area at pixel (x, y): -1 for another area's
// id, 0 when no value lies under the pixel, 1 once every attribute of the
// handler's current area that holds a field has its x, y, z and w fields
// filled (up to the first attribute without a name).
int32_t resolveSurfaceHotSpot(SurfaceState& s, const SurfaceView& view, ValueFormatter& formatter,
                              int32_t id, ImageMapHandler& handler, double x, double y);

}  // namespace zd
