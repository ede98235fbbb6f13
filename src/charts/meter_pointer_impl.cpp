// Meter pointers: the settings, the built-in outlines of both kinds and the
// placing of an outline on the dial or along the linear scale.
#include "charts/meter_pointer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/angular_meter_impl.h"
#include "charts/linear_meter_impl.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {


// Angular outlines, x across and y along the pointer (tip at 1000).
constexpr int32_t kAngular1[] = {-50, -50, 50, -50, 0, 1000};
constexpr int32_t kAngular2[] = {-20, -150, 20, -150, 20, 800, 64, 800, 0, 1000, -64, 800, -20, 800};
constexpr int32_t kAngular3[] = {-75, -250, 0, -100, 75, -250, 20, 750, 75, 650, 0, 1000, -75, 650, -20, 750};
constexpr int32_t kAngular4[] = {-5, -50, 5, -50, 5, 1000, -5, 1000};
constexpr int32_t kAngular5[] = {0, -100, -35, -50, -20, 800, 0, 1000, 20, 800, 35, -50};
constexpr int32_t kAngular6[] = {-15, 0, 15, 0, 0, 1000};
// A thin bar from the pivot to the tip.
constexpr int32_t kAngular7[] = {-5, 0, 5, 0, 5, 1000, -5, 1000};
constexpr int32_t kAngularDiamond[] = {0, -100, -50, -50, 0, 1000, 50, -50};

// Linear outlines, whose x is in tenths of a pixel before the width ratio, not in thousandths of a
// radius as for the angular ones: 60 is 6 pixels from the middle line at ratio 1.
constexpr int32_t kLinear1[] = {-60, 0, 60, 0, 0, 1000};
constexpr int32_t kLinear2[] = {-20, 0, 20, 0, 20, 650, 50, 650, 0, 1000, -50, 650, -20, 700};
constexpr int32_t kLinear3[] = {-20, 0, 20, 0, 20, 650, 50, 500, 0, 1000, -50, 500, -20, 650};
constexpr int32_t kLinear4[] = {-5, -50, 5, -50, 5, 1000, -5, 1000};
constexpr int32_t kLinear5[] = {-30, 0, 30, 0, 30, 768, 0, 1000, -30, 768};
constexpr int32_t kLinearOther[] = {0, -150, -50, 0, 0, 1000, 50, 0};

// N counts numbers, not points: the 14 numbers of kAngular2 are 7 points. The tables have static
// storage, so a pointer into them stays valid.
template <size_t N>
IntArray outline(const int32_t (&points)[N]) {
  return IntArray(static_cast<int32_t>(N), points);
}

// A value beyond either end of the scale by infinity shows at that end.
double shownValue(double value, double lowerLimit, double upperLimit) {
  // Taking the larger or smaller of the two limits makes this work when the lower limit is above
  // the upper one. Finite values pass unchanged, even those outside the scale.
  if (value == HUGE_VAL) return std::max(lowerLimit, upperLimit);
  if (value == -HUGE_VAL) return std::min(lowerLimit, upperLimit);
  return value;
}

}  // namespace

// --- settings --------------------------------------------------------------------

MeterPointerImpl::MeterPointerImpl(double value, int32_t fillColor, int32_t edgeColor,
                                   int32_t shape, double lengthRatio)
    : shape_(shape),
      fillColor_(fillColor),
      edgeColor_(edgeColor),
      lengthRatio_(lengthRatio),
      value_(value) {}

void MeterPointerImpl::setColor(int32_t fillColor, int32_t edgeColor) {
  fillColor_ = fillColor;
  edgeColor_ = edgeColor;
}

// An infinite value is kept here and only brought to an end of the scale by shownValue when the
// pointer is painted, so it follows later changes of the limits.
void MeterPointerImpl::setPos(double value) { value_ = std::isnan(value) ? 0 : value; }

// Leaves startOffset_ alone, so an offset given earlier through setShapeAndOffset still holds.
void MeterPointerImpl::setShape(int32_t shape, double lengthRatio, double widthRatio) {
  customPoints_.clear();
  shape_ = shape;
  if (lengthRatio != MissingValue) lengthRatio_ = lengthRatio;
  if (widthRatio != MissingValue) widthRatio_ = widthRatio;
}

// The points are copied, so the caller's array may go afterwards. An empty array leaves
// customPoints_ empty, and paint then uses shape_, which is not changed here.
void MeterPointerImpl::setShape2(IntArray points, double lengthRatio, double widthRatio) {
  customPoints_.assign(points.begin(), points.begin() + points.len);
  if (lengthRatio != MissingValue) lengthRatio_ = lengthRatio;
  if (widthRatio != MissingValue) widthRatio_ = widthRatio;
}

// The defaults are filled in before the subtraction, as a MissingValue must not enter the length.
// Shape 7 with nothing given runs from -0.15 to 0.95, a length ratio of 1.1: at radius 100 it
// starts 15 pixels behind the centre and ends 95 in front. Unlike in setShape, a missing width
// ratio goes back to 1.
void MeterPointerImpl::setShapeAndOffset(int32_t shape, double startOffset, double endOffset,
                                         double widthRatio) {
  const bool compact = shape >= 0 && shape <= 5;
  if (startOffset == MissingValue) startOffset = compact ? 0 : -0.15;
  if (endOffset == MissingValue) endOffset = compact ? 1.0 : 0.95;
  if (widthRatio == MissingValue) widthRatio = 1.0;
  setShape(shape, endOffset - startOffset, widthRatio);
  startOffset_ = startOffset;
}

// The points must be stored last, because setShapeAndOffset clears them by way of setShape.
// Passing 6 selects the defaults -0.15 and 0.95 and is the shape shown when no points are given.
void MeterPointerImpl::setShapeAndOffset2(IntArray points, double startOffset, double endOffset,
                                          double widthRatio) {
  setShapeAndOffset(6, startOffset, endOffset, widthRatio);
  customPoints_.assign(points.begin(), points.begin() + points.len);
}

// --- angular -----------------------------------------------------------------------

AngularPointer::AngularPointer(AngularMeterImpl* meter, double value, int32_t fillColor,
                               int32_t edgeColor)
    : MeterPointerImpl(value, fillColor, edgeColor, 0, 1.0), meter_(meter) {}

IntArray AngularPointer::builtInShape(int32_t shape, double startOffset) {
  switch (shape) {
    case 1: return outline(kAngular1);
    case 2: return outline(kAngular2);
    case 3: return outline(kAngular3);
    case 4: return outline(kAngular4);
    case 5: return outline(kAngular5);
    case 6: return outline(kAngular6);
    case 7: return outline(kAngular7);
    // Shape 0 and unknown numbers end up here. The diamond reaches 100 units behind its origin;
    // with a start offset the outline that begins exactly at its origin is used instead.
    default: return startOffset != 0 ? outline(kAngular6) : outline(kAngularDiamond);
  }
}

void AngularPointer::paint(DrawArea* d) {
  const IntArray points =
      customPoints_.empty() ? builtInShape(shape_, startOffset_)
                            : IntArray(static_cast<int32_t>(customPoints_.size()), customPoints_.data());
  const double a =
      meter_->valueToCoor(shownValue(value_, meter_->lowerLimit(), meter_->upperLimit()));
  const double r = meter_->radius();
  const double limit = kCoordinateLimit;
  // The outline's origin is the dial's centre moved along the pointer by the start offset; a
  // negative offset moves it behind the centre. The angle is in degrees until converted here.
  const double ox = std::clamp(meter_->centerX() + std::sin(a * kMeterRadiansPerDegree) * startOffset_ * r, -limit, limit);
  const double oy = std::clamp(meter_->centerY() - std::cos(a * kMeterRadiansPerDegree) * startOffset_ * r, -limit, limit);
  // Scales held so that no point of the outline lands past the coordinate
  // limit, however large the ratios.
  int64_t extent = 1;
  // Taken in 64 bits, so the absolute value of the lowest 32-bit number does not overflow.
  // Starting from 1 keeps the division below valid for an outline of zeros.
  for (int32_t i = 0; i < points.len; ++i) extent = std::max<int64_t>(extent, std::llabs(points[i]));
  const double most = limit / static_cast<double>(extent);
  const double sx = std::clamp(widthRatio_ * r / 1000, -most, most);
  const double sy = std::clamp(lengthRatio_ * r / 1000, -most, most);
  if (std::isfinite(a) && std::isfinite(sx) && std::isfinite(sy))
    d->polyShapeEx(points, edgeColor_, fillColor_, ox, oy, a, sx, sy);
  // Drawn by the last pointer after its own outline, so that the cap covers it. This stands
  // outside the check above, so the cap appears even when the pointer's angle or scale is not
  // finite.
  if (meter_->lastPointer() == this) meter_->drawCap(d);
}

// --- linear ------------------------------------------------------------------------

LinearPointer::LinearPointer(LinearMeterImpl* meter, double value, int32_t fillColor,
                             int32_t edgeColor)
    : MeterPointerImpl(value, fillColor, edgeColor, 5, 0.75), meter_(meter) {}

IntArray LinearPointer::builtInShape(int32_t shape) {
  switch (shape) {
    case 1: return outline(kLinear1);
    case 2: return outline(kLinear2);
    case 3: return outline(kLinear3);
    case 4: return outline(kLinear4);
    case 5: return outline(kLinear5);
    default: return outline(kLinearOther);
  }
}

void LinearPointer::paint(DrawArea* d) {
  const IntArray points =
      customPoints_.empty() ? builtInShape(shape_)
                            : IntArray(static_cast<int32_t>(customPoints_.size()), customPoints_.data());
  // A trailing x without its y is ignored.
  const int32_t count = points.len / 2;
  if (count < 1) return;
  const double c =
      meter_->getCoor(shownValue(value_, meter_->lowerLimit(), meter_->upperLimit()));
  const double left = meter_->getMeterLeftX();
  const double top = meter_->getMeterTopY();
  const double width = meter_->getMeterWidth();
  const double height = meter_->getMeterHeight();
  const double off = meter_->railOffset();
  const double lr = lengthRatio_;
  const double wr = widthRatio_;
  const double limit = kCoordinateLimit;
  std::vector<double> xs(static_cast<size_t>(count));
  std::vector<double> ys(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const double px = points[2 * i];
    const double py = points[2 * i + 1];
    double x = 0;
    double y = 0;
    // Each case turns the outline without mirroring it, hence the changing sign of px. It starts
    // railOffset outside the box on the scale's side and its tip ends lengthRatio of the thickness
    // inside: with alignment 2, top 50, height 40, offset 6 and ratio 0.75, y runs from 44 to 80.
    switch (meter_->alignment()) {
      case 2:
        x = c - 0.1 * wr * px;
        y = (top - off) + py * (height * lr + off) / 1000;
        break;
      case 6:
        x = (left - off) + py * (width * lr + off) / 1000;
        y = c + 0.1 * wr * px;
        break;
      case 8:
        x = c + 0.1 * wr * px;
        y = (top + height + off) - py * (height * lr + off) / 1000;
        break;
      default:
        x = (left + width + off) - py * (width * lr + off) / 1000;
        y = c - 0.1 * wr * px;
        break;
    }
    // std::clamp hands NaN through, so it is caught first; infinities are held to the limit.
    xs[static_cast<size_t>(i)] = std::isnan(x) ? 0 : std::clamp(x, -limit, limit);
    ys[static_cast<size_t>(i)] = std::isnan(y) ? 0 : std::clamp(y, -limit, limit);
  }
  d->polygon(DoubleArray(count, xs.data()), DoubleArray(count, ys.data()), edgeColor_,
             fillColor_);
}

}  // namespace zd
