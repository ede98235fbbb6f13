// LinearMeterImpl: the box, the value mapping, the scale line and the rail,
// ticks, labels and bars.
#include "charts/linear_meter_impl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "charts/linear_meter_elements.h"
#include "charts/meter_pointer_impl.h"
#include "core/effect_codes.h"
#include "draw/draw_area.h"

namespace zd {

// Maps values linearly onto a box and draws the scale line, rail, ticks and labels along the side
// chosen by the alignment. Zones and colour scales are separate objects that ask this mapping for
// their place when painted. A bar is a restyled zone, but its lighting and rounded corners are
// worked out as it is added, so the box and the scale limits must be set before it. Adding one
// also switches the whole meter to bar mode, which changes the rail, tick widths and label offset
// the caller has not set. The factory gives up ownership, so its caller must dispose of the meter.
LinearMeter* createLinearMeter(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                               int32_t raisedEffect) {
  return newChart<LinearMeterImpl>(width, height, bgColor, edgeColor, raisedEffect).release();
}

LinearMeterImpl::LinearMeterImpl() {
  labelStyle_.setFontStyle("bold", 0);
  labelStyle_.setFontSize(8, 8);
  labelStyle_.setFontAngle(0, false);
  labelStyle_.setFontColor(static_cast<int32_t>(0xFFFF0002u));
  labelStyle_.setAlignment(-1);
  // These are markers and not lengths: the box is not known yet, so resolvedLength turns them into
  // pixels when drawing.
  majorTickLength_ = kWholeDepth;
  minorTickLength_ = kSixTenths;
  microTickLength_ = kThreeTenths;
  // This call and the next go through the overrides that raise labelPosSet_ and lineWidthSet_, so
  // the flags have to be cleared after them.
  setLabelPos(false, 0);
  setLineWidth(2, 2, 1, 1);
  axisColor_ = kMeterNoColor;
  // The flags record only the caller's calls.
  railSet_ = lineWidthSet_ = labelPosSet_ = false;
}

// --- settings ---------------------------------------------------------------------

void LinearMeterImpl::setLabelPos(bool labelInside, int32_t labelOffset) {
  BaseMeterImpl::setLabelPos(labelInside, labelOffset);
  labelPosSet_ = true;
}

// The flag counts the call and not the values, so passing the default widths again still keeps
// them in bar mode.
void LinearMeterImpl::setLineWidth(int32_t axisWidth, int32_t majorTickWidth,
                                   int32_t minorTickWidth, int32_t microTickWidth) {
  BaseMeterImpl::setLineWidth(axisWidth, majorTickWidth, minorTickWidth, microTickWidth);
  lineWidthSet_ = true;
}

// Only stores the box. The drawing switches treat an alignment other than 2, 6 or 8 as 4, the left
// side.
void LinearMeterImpl::setMeter(int32_t leftX, int32_t topY, int32_t width, int32_t height,
                               int32_t alignment, bool isReversed) {
  meterLeftX_ = leftX;
  meterTopY_ = topY;
  meterWidth_ = width;
  meterHeight_ = height;
  alignment_ = alignment;
  isReversed_ = isReversed;
}

void LinearMeterImpl::setRail(int32_t railColor, int32_t railWidth, int32_t railOffset) {
  railColor_ = railColor;
  railWidth_ = railWidth;
  railOffset_ = railOffset;
  // Keeps the rail visible in bar mode, where it is otherwise hidden.
  railSet_ = true;
}

TextBox* LinearMeterImpl::addZone(double startValue, double endValue, int32_t color,
                                  const char* label) {
  auto* zone = new LinearMeterZone(this, getChartDrawArea(), startValue, endValue);
  zone->setBackground(color, -1, 0);
  zone->setText(label);
  zone->setFontStyle("bold", 0);
  addDrawObj(zone);
  zone->setZOrder(4095);
  return zone;
}

// Adds a zone without colour or label and then restyles it. Bar mode stays on from here, for
// everything the meter draws.
TextBox* LinearMeterImpl::addBar(double startValue, double endValue, int32_t color,
                                 int32_t effect, int32_t roundedCorner) {
  barMode_ = true;
  TextBox* zone = addZone(startValue, endValue, -1, nullptr);
  const double c1 = valueToCoor(startValue);
  const double c2 = valueToCoor(endValue);
  if (isBarLightingEffect(effect)) {
    int32_t profile[4];
    const IntArray ramp = barLightingTransform(profile, effect, 1.0);
    // The lighting runs along the bar, from right to left or from top to bottom. Sorting the ends
    // keeps that direction the same on a reversed scale or with swapped values.
    const int32_t lo = meterPixel(std::min(c1, c2));
    const int32_t hi = meterPixel(std::max(c1, c2));
    color = isHorizontal()
                ? getChartDrawArea()->linearLightingColor(ramp.len, ramp.data, color, hi, 0, lo, 0)
                : getChartDrawArea()->linearLightingColor(ramp.len, ramp.data, color, 0, lo, 0, hi);
    // The colour now carries the lighting, so no further effect is asked for.
    effect = 0;
  } else {
    effect = effectForShapeKind(effect, isHorizontal() ? 4 : 8);
  }
  zone->setBackground(color, color, effect);
  // The corner arguments go clockwise from the top left. On an unreversed vertical meter a bar
  // from 0 to 50 ends at the smaller y, so c2 < c1 and the top pair is rounded.
  const int32_t r = roundedCorner;
  // The corners at the end value's end are rounded.
  if (isHorizontal())
    c2 >= c1 ? zone->setRoundedCorners(0, r, r, 0) : zone->setRoundedCorners(r, 0, 0, r);
  else
    c2 >= c1 ? zone->setRoundedCorners(0, 0, r, r) : zone->setRoundedCorners(r, r, 0, 0);
  return zone;
}

// --- BaseMeterImpl -------------------------------------------------------------------

MeterPointerImpl* LinearMeterImpl::createPointer(double value, int32_t fillColor,
                                                 int32_t edgeColor) {
  return new LinearPointer(this, value, fillColor, edgeColor);
}

BaseMeterImpl::ColorScale* LinearMeterImpl::createColorScale(std::vector<double> stops,
                                                             int32_t startPos,
                                                             int32_t startWidth, int32_t endPos,
                                                             int32_t endWidth,
                                                             int32_t edgeColor) {
  return new LinearColorScale(this, std::move(stops), startPos, startWidth, endPos, endWidth,
                              edgeColor);
}

// With limits 0 and 100, value 25 lands at 70 in a horizontal box at left 20 with width 200, and
// at 85 in a vertical one at top 10 with height 100, or 35 if reversed. Values beyond the limits
// land outside the box, and the two limits must differ.
double LinearMeterImpl::valueToCoor(double value) {
  double t = (value - lowerLimit_) / (upperLimit_ - lowerLimit_);
  const bool vertical = !isHorizontal();
  // Unreversed, a vertical meter grows upwards and a horizontal one to the
  // right.
  if (isReversed_ != vertical) t = 1 - t;
  return isHorizontal() ? meterLeftX_ + t * meterWidth_ : meterTopY_ + t * meterHeight_;
}

// Negative lengths point into the box. A depth of 15 gives -15, -9 and -4, as the division drops
// the fraction; other lengths pass through unchanged. The products are made in 64 bits to avoid
// overflow.
int32_t LinearMeterImpl::resolvedLength(int32_t length) const {
  const int64_t depth = isHorizontal() ? meterHeight_ : meterWidth_;
  switch (length) {
    case kWholeDepth: return clampToInt32(-depth);
    case kSixTenths: return clampToInt32(-(6 * depth) / 10);
    case kThreeTenths: return clampToInt32(-(3 * depth) / 10);
    default: return length;
  }
}

void LinearMeterImpl::drawScale(DrawArea* d, int32_t axisColor, int32_t axisWidth) {
  const int32_t railColor = railSet_ || !barMode_ ? railColor_ : kMeterNoColor;
  const double l = meterLeftX_;
  const double t = meterTopY_;
  const double w = meterWidth_;
  const double h = meterHeight_;
  // The offset moves the rail away from the box on the side opposite the scale: at left 20, width
  // 30 and offset 5, a left-aligned meter has it at x 55. The rail also runs 3 pixels past both
  // ends.
  const double off = railOffset_;
  switch (alignment_) {
    case 2:
      d->line(l, t + h, l + w, t + h, axisColor, axisWidth);
      d->line(l - 3, t - off, l + w + 3, t - off, railColor, railWidth_);
      break;
    case 6:
      d->line(l + w, t, l + w, t + h, axisColor, axisWidth);
      d->line(l - off, t - 3, l - off, t + h + 3, railColor, railWidth_);
      break;
    case 8:
      d->line(l, t, l + w, t, axisColor, axisWidth);
      d->line(l - 3, t + h + off, l + w + 3, t + h + off, railColor, railWidth_);
      break;
    default:
      d->line(l, t, l, t + h, axisColor, axisWidth);
      d->line(l + w + off, t - 3, l + w + off, t + h + 3, railColor, railWidth_);
      break;
  }
}

void LinearMeterImpl::drawTick(DrawArea* d, int32_t length, int32_t width, int32_t color,
                               double position) {
  // Resolved first, so that the test for 0 and the signs below work on real pixels. A width below
  // 1 hides the tick before bar mode could replace it with 1.
  length = resolvedLength(length);
  if (color == kMeterNoColor || width < 1 || length == 0) return;
  // In bar mode unset tick lines are thin, so the bar reads clearly.
  const int32_t lineWidth = !lineWidthSet_ && barMode_ ? 1 : width;
  const double c = getCoor(position);
  const double l = meterLeftX_;
  const double t = meterTopY_;
  const double w = meterWidth_;
  const double h = meterHeight_;
  // Each case applies the sign so that a positive length leaves the box and a negative one enters
  // it.
  switch (alignment_) {
    case 2: d->line(c, t + h, c, t + h + length, color, lineWidth); break;
    case 6: d->line(l + w, c, l + w + length, c, color, lineWidth); break;
    case 8: d->line(c, t, c, t - length, color, lineWidth); break;
    default: d->line(l, c, l - length, c, color, lineWidth); break;
  }
}

void LinearMeterImpl::drawLabel(DrawArea* d, TextBoxImpl& label, double position) {
  const int64_t offset = !labelPosSet_ && barMode_ ? 2 : labelOffset_;
  const int64_t major = resolvedLength(majorTickLength_);
  // Distances count outwards from the scale line, and the label clears a tick only if that tick
  // lies on its own side. With a major tick of -20 and offset 3, an inside label sits at -23 and
  // an outside one at 3.
  const int64_t dist = labelInside_ ? std::min<int64_t>(major, 0) - offset
                                    : std::max<int64_t>(major, 0) + offset;
  const int64_t c = getCoor(position);
  const int64_t l = meterLeftX_;
  const int64_t t = meterTopY_;
  const int64_t w = meterWidth_;
  const int64_t h = meterHeight_;
  int64_t x = 0;
  int64_t y = 0;
  int32_t code = 0;
  // The code anchors the label by its edge nearest the scale line, so the text extends away from
  // it: outside labels under a bottom scale hang from their top edge.
  switch (alignment_) {
    case 2: x = c; y = t + h + dist; code = labelInside_ ? 2 : 8; break;
    case 6: x = l + w + dist; y = c; code = labelInside_ ? 6 : 4; break;
    case 8: x = c; y = t - dist; code = labelInside_ ? 8 : 2; break;
    default: x = l - dist; y = c; code = labelInside_ ? 4 : 6; break;
  }
  // An alignment chosen by the caller wins; -1 marks one that was not set.
  if (label.alignment() == -1) label.setAlignment(code);
  // The label's own left and top serve as a shift from the tick and are then replaced by the final
  // position, so the label must arrive holding only that shift.
  label.setPos(meterPixel(static_cast<double>(x + label.getLeftX())),
               meterPixel(static_cast<double>(y + label.getTopY())));
  label.paint(d);
}

}  // namespace zd
