// The linear meter's zones and colour scale.
#include "charts/linear_meter_elements.h"

#include <algorithm>
#include <cmath>

#include "charts/linear_meter_impl.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Across positions of a colour scale are held this far out.
constexpr double kAcrossLimit = 4194303;

}  // namespace

// Keeps the values and not pixels, so changes to the box or the scale made before painting still
// take effect.
LinearMeterZone::LinearMeterZone(LinearMeterImpl* meter, DrawArea* d, double startValue,
                                 double endValue)
    : TextBoxImpl2(d), meter_(meter), startValue_(startValue), endValue_(endValue) {}

// Recomputes the box's size on each paint, replacing a size set earlier, and then draws it at the
// range's position.
void LinearMeterZone::paint(DrawArea* d) {
  const int32_t c1 = meter_->getCoor(startValue_);
  const int32_t c2 = meter_->getCoor(endValue_);
  // On an unreversed vertical meter the larger value has the smaller coordinate, so the pixels are
  // sorted and not the values.
  const int32_t lo = std::min(c1, c2);
  // Both end pixels belong to the zone: 50 and 80 give a span of 31. The sum is made in 64 bits
  // because far apart coordinates would overflow an int32_t.
  const int32_t span = clampToInt32(int64_t{std::max(c1, c2)} - lo + 1);
  if (meter_->isHorizontal()) {
    setSize(span, clampToInt32(int64_t{meter_->getMeterHeight()} + 1));
    drawAt(d, lo, meter_->getMeterTopY());
  } else {
    setSize(clampToInt32(int64_t{meter_->getMeterWidth()} + 1), span);
    drawAt(d, meter_->getMeterLeftX(), lo);
  }
}

LinearColorScale::LinearColorScale(LinearMeterImpl* meter, std::vector<double> stops,
                                   double startPos, double startWidth, double endPos,
                                   double endWidth, int32_t edgeColor)
    : ColorScale(meter, std::move(stops), startPos, startWidth, endPos, endWidth, edgeColor),
      linear_(meter) {}

// Draws a four-cornered band: one pair of coordinates runs along the scale, the other across the
// box, and the meter's direction decides which is x and which is y.
void LinearColorScale::paint(DrawArea* d) {
  const bool horizontal = linear_->isHorizontal();
  // Unset values cover the whole depth of the box, and an unset end copies the start. In a
  // vertical box at left 20 with width 15, an end width of 5 alone tapers the band from 20..35 to
  // 20..25.
  const double p0 = startPos_ != BaseMeterImpl::kUnset ? startPos_
                    : horizontal                       ? linear_->getMeterTopY()
                                                       : linear_->getMeterLeftX();
  const double w0 = startWidth_ != BaseMeterImpl::kUnset ? startWidth_
                    : horizontal                         ? linear_->getMeterHeight()
                                                         : linear_->getMeterWidth();
  const double p1 = endPos_ != BaseMeterImpl::kUnset ? endPos_ : p0;
  const double pOut1 = endWidth_ != BaseMeterImpl::kUnset ? p1 + endWidth_ : p1 + w0;
  const auto held = [](double v) { return std::clamp(v, -kAcrossLimit, kAcrossLimit); };
  // The corners go around the outline, both at the start and then both at the end; this order must
  // match that of the along array or the sides cross.
  const double across[4] = {held(p0), held(p0 + w0), held(pOut1), held(p1)};

  // Equal first and last values give no gradient positions: nothing drawn.
  const std::vector<int32_t> stops = gradientStops();
  if (stops.empty()) return;
  const double vStart = stops_.front();
  const double vEnd = stops_[stops_.size() / 2 * 2 - 2];
  const double limit = kCoordinateLimit;
  // Held before meterPixel turns them into whole pixels for the gradient; the polygon uses the
  // unrounded positions.
  const double aStart = std::clamp(linear_->valueToCoor(vStart), -limit, limit);
  const double aEnd = std::clamp(linear_->valueToCoor(vEnd), -limit, limit);
  const int32_t cStart = meterPixel(aStart);
  const int32_t cEnd = meterPixel(aEnd);
  const int32_t count = static_cast<int32_t>(stops.size());
  const int32_t brush = horizontal
                            ? d->linearGradientColor2(cStart, 0, cEnd, 0, false, count, stops.data())
                            : d->linearGradientColor2(0, cStart, 0, cEnd, false, count, stops.data());
  const double along[4] = {aStart, aStart, aEnd, aEnd};
  const double* xs = horizontal ? along : across;
  const double* ys = horizontal ? across : along;
  // Without an edge colour of its own the outline takes the gradient, so it blends into the fill.
  const int32_t edgeColor = edgeColor_ == kMeterNoColor || edgeColor_ == -1 ? brush : edgeColor_;
  d->polygon(DoubleArray(4, xs), DoubleArray(4, ys), edgeColor, brush);
}

}  // namespace zd
