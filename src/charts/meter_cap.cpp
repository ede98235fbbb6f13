// The angular meter's cap: in the first style one disc of a fixed radius
// over the pointers' pivot; in the second a back disc under the scale and a
// front disc over the pointers, both a ratio of the meter radius and lit
// from the upper left.
#include <algorithm>
#include <cmath>

#include "charts/angular_meter_impl.h"
#include "draw/draw_area.h"

namespace zd {

int32_t AngularMeterImpl::ratioRadius(double ratio) const {
  if (!(ratio > 0)) return 0;
  const int32_t limit = clampToInt32(10 * (int64_t{width_} + height_));
  return clampToRange(std::floor(ratio * radius_ + 0.5), 1, std::max(limit, 1));
}

AngularMeterImpl::CapGeometry AngularMeterImpl::capGeometry() const {
  CapGeometry g{};
  g.backRadius = capStyle2_ ? ratioRadius(backRadiusRatio_) : capBackRadius_;
  g.frontRadius = capStyle2_ ? ratioRadius(frontRadiusRatio_) : capRadius_;
  g.frontEdgeWidth = capEdgeWidth_;
  if (capStyle2_) {
    const int32_t limit = clampToInt32(10 * (int64_t{width_} + height_));
    g.frontEdgeWidth =
        clampToRange(std::floor(radius_ * frontEdgeWidthRatio_ + 0.5), -limit, limit);
  }
  g.lighting = capStyle2_ ? clampToInt32(std::floor(capLighting_ * 1024 + 0.5)) : 1024;
  return g;
}

int32_t AngularMeterImpl::litColor(DrawArea* d, int32_t color, int32_t rho) const {
  const int32_t level = capGeometry().lighting;
  if (level == 1024 || color == kMeterNoColor) return color;
  // Full brightness at the upper left, level / 1024 of it at the lower right.
  const int32_t stops[4] = {0, 1024, 256, level};
  const int32_t q1 = 7 * rho / 10;
  const int32_t q2 = 7 * rho / 20;
  return d->linearLightingColor(4, stops, color, centerX_ - q1, centerY_ - q1, centerX_ + q2,
                                centerY_ + q2);
}

void AngularMeterImpl::drawBackCap(DrawArea* d) {
  const int32_t rho = capGeometry().backRadius;
  if (rho <= 0 || capBackColor_ == kMeterNoColor) return;
  const int32_t color = capStyle2_ ? litColor(d, capBackColor_, rho) : capBackColor_;
  d->circle(centerX_, centerY_, rho, rho, color, color);
}

void AngularMeterImpl::drawCap(DrawArea* d) {
  const CapGeometry g = capGeometry();
  const int32_t rho = g.frontRadius;
  if (rho <= 0) return;
  const int32_t edgeWidth = g.frontEdgeWidth;
  int32_t edgeColor = kMeterNoColor;
  if (edgeWidth != 0) edgeColor = capStyle2_ ? litColor(d, capEdgeColor_, rho) : capEdgeColor_;
  const int32_t fillColor = capStyle2_ ? litColor(d, capColor_, rho) : capColor_;
  d->circleSegment(centerX_, centerY_, rho, fillColor, edgeColor, 0, 360, edgeWidth);
}

}  // namespace zd
