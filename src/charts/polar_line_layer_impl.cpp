// The polar area and line layers.
#include "charts/polar_line_layer_impl.h"

#include "draw/draw_area.h"

namespace zd {

void PolarAreaLayerImpl::drawDataShape() {
  // The points are passed in layout order, so a skipped data point is simply bridged by an edge.
  drawArea_->polygon(DoubleArray(pointCount(), pointX_.data()),
                     DoubleArray(pointCount(), pointY_.data()), borderColor_, color_);
}

void PolarLineLayerImpl::setGapColor(int32_t lineColor, int32_t lineWidth) {
  gapColor_ = lineColor;
  gapWidth_ = lineWidth;
}

// Needs k of at least 1. With the indices 0 and 2, k = 1 compares 2 with 0 + 1 and reports a gap.
bool PolarLineLayerImpl::followsOn(int32_t k) const {
  return pointIndex_[static_cast<size_t>(k)] == pointIndex_[static_cast<size_t>(k - 1)] + 1;
}

bool PolarLineLayerImpl::closesNormally() const {
  return !pointIndex_.empty() && pointIndex_.front() == 0 &&
         pointIndex_.back() == radiusCount() - 1;
}

void PolarLineLayerImpl::drawDataShape() {
  // Ends any polyline still open, so this layer's first segment does not join it.
  drawArea_->endPolyline();
  const int32_t m = pointCount();
  if (m < 2) return;
  auto segment = [&](int32_t from, int32_t to, bool normal) {
    drawArea_->polylineSegment(pointX_[static_cast<size_t>(from)], pointY_[static_cast<size_t>(from)],
                               pointX_[static_cast<size_t>(to)], pointY_[static_cast<size_t>(to)],
                               normal ? color_ : gapColor_, normal ? lineWidth_ : gapWidth_);
  };
  for (int32_t k = 1; k < m; ++k) segment(k - 1, k, followsOn(k));
  // The closing segment comes last, continuing from the final point; with two points it runs back
  // over the first segment.
  if (closeLoop_) segment(m - 1, 0, closesNormally());
  drawArea_->endPolyline();
}

}  // namespace zd
