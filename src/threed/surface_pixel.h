// The surface chart's pixel query: the (x, y, z, w) under an image pixel,
// from the nearest drawn cell that covers it; and the resolution of the
// chart's one dynamic image-map area, whose attribute fields are filled
// with those values at the pointer.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "threed/surface_state.h"

namespace zd {

class ValueFormatter;

// The values at pixel (x, y), in the state's pixelValues buffer; empty
// before drawing and off the surface.
[[nodiscard]] DoubleArray surfaceValuesAtPixel(SurfaceState& s, const SurfaceView& view, double x,
                                               double y);

// The attributes of the selected area of an image-map handler, as the
// surface chart rewrites them.
class SurfaceHotSpotAttributes {
 public:
  virtual ~SurfaceHotSpotAttributes() = default;
  // The attribute name at index (null past the end).
  virtual const char* getKey(int32_t index) = 0;
  virtual const char* getValue2(int32_t index) = 0;
  virtual void setValue(int32_t index, const char* text) = 0;
};

// -1 for another area's id, 0 when no value lies under the pixel, 1 once
// every attribute holding a field has its x, y, z and w fields filled.
int32_t resolveSurfaceHotSpot(SurfaceState& s, const SurfaceView& view, ValueFormatter& formatter,
                              int32_t id, SurfaceHotSpotAttributes& attributes, double x, double y);

}  // namespace zd
