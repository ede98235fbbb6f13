// The angle-gradient tile shared by the SVG and PDF devices.
#include "vector/angle_gradient_tile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd::detail {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// A coordinate as a whole number; NaN and infinities become 0 and the rest
// stays within +-4e9, far beyond any drawing, so sums of two stay in range.
int64_t whole(double v) {
  return std::isfinite(v) ? static_cast<int64_t>(std::clamp(v, -4e9, 4e9)) : int64_t{0};
}

}  // namespace

AngleGradientTile::AngleGradientTile(IntArray stops, double cx, double cy, double angle1,
                                     double angle2, double radius1, double radius2,
                                     int32_t width, int32_t height, int64_t maxPixels,
                                     bool fillWhenCovered) {
  const int64_t X = whole(std::floor(cx + 0.5));
  const int64_t Y = whole(std::floor(cy + 0.5));
  // The raster brush colours every point by its angle alone, so the tile
  // covers the whole disc out to the outer radius: a ring round the radius
  // alone would leave the inside of a filled circle unpainted.
  const int64_t outer = whole(std::ceil(std::max(std::max(radius1, radius2) + 4, 0.0)));
  const int64_t left = std::max<int64_t>(X - outer, 0);
  const int64_t top = std::max<int64_t>(Y - outer, 0);
  const int64_t right = std::min<int64_t>(X + outer, width);
  const int64_t bottom = std::min<int64_t>(Y + outer, height);
  const int64_t w = right - left, h = bottom - top;
  if (w < 1 || h < 1 || w * h > maxPixels) return;
  area_ = createDrawArea();
  left_ = static_cast<int32_t>(left);
  top_ = static_cast<int32_t>(top);
  area_->setSize(static_cast<int32_t>(w), static_cast<int32_t>(h), kNoColor);
  const int32_t color = area_->angleGradientColor(stops.len, stops.data,
                                                  static_cast<double>(X - left),
                                                  static_cast<double>(Y - top), angle1, angle2,
                                                  radius1, radius2);
  // Seen from the centre, the farthest corner of the tile: when even it lies
  // inside the disc, so does the whole tile.
  const auto farthest = [](int64_t a0, int64_t a1, int64_t c) {
    return static_cast<double>(std::max(std::llabs(a0 - c), std::llabs(a1 - c)));
  };
  if (fillWhenCovered && std::hypot(farthest(left, right, X), farthest(top, bottom, Y)) <=
                             static_cast<double>(outer)) {
    area_->rect(0, 0, static_cast<int32_t>(w - 1), static_cast<int32_t>(h - 1), color, color, 0);
    return;
  }
  const auto ro = static_cast<int32_t>(std::min<int64_t>(outer, 0x3FFFFFFF));
  area_->ring(clampToInt32(X - left), clampToInt32(Y - top), 0, 0, ro, ro, kNoColor, color);
}

AngleGradientTile::~AngleGradientTile() {
  if (area_) area_->release();
}

}  // namespace zd::detail
