// The tile through which the vector devices paint an angle gradient. Neither
// SVG nor PDF has a gradient that turns around a centre, so the raster canvas
// renders it and the device tiles that image from the tile's corner. The
// tile covers the gradient's disc only where it meets the drawing: a disc
// far larger than the drawing costs no more than the drawing.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

class DrawArea;

namespace detail {

class AngleGradientTile {
 public:
  // Renders the gradient of stops (positions and colours, as the raster
  // brush takes them) round (cx, cy) out to the larger radius and 4 pixels
  // beyond, on a drawing of width x height. No tile (area() null) when the
  // disc misses the drawing or the tile would have more than maxPixels.
  // With fillWhenCovered, a tile that lies wholly inside the disc is filled
  // as a rectangle rather than through the disc's outline, which can leave a
  // corner pixel partly unpainted; the PDF device keeps the disc, so that
  // its images stay as they were.
  AngleGradientTile(IntArray stops, double cx, double cy, double angle1, double angle2,
                    double radius1, double radius2, int32_t width, int32_t height,
                    int64_t maxPixels, bool fillWhenCovered);
  ~AngleGradientTile();
  AngleGradientTile(const AngleGradientTile&) = delete;
  AngleGradientTile& operator=(const AngleGradientTile&) = delete;

  // The rendered tile, owned by this object.
  [[nodiscard]] DrawArea* area() const { return area_; }
  // The tile's top-left corner on the drawing.
  [[nodiscard]] int32_t left() const { return left_; }
  [[nodiscard]] int32_t top() const { return top_; }

 private:
  DrawArea* area_ = nullptr;
  int32_t left_ = 0;
  int32_t top_ = 0;
};

}  // namespace detail
}  // namespace zd
