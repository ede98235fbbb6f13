// AngularMeterImpl: the dial's settings, its value-to-angle mapping, the
// scale line, ticks and labels, and the gradients relative to the dial.
#include "charts/angular_meter_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "charts/dial_elements.h"
#include "charts/meter_pointer_impl.h"
#include "draw/draw_area.h"

namespace zd {

namespace {


// Brings an angle into one positive turn; fmod keeps the sign, so -90 comes out as -90 and is then
// raised to 270.
double reduced360(double a) {
  const double r = std::fmod(a, 360.0);
  return r < 0 ? r + 360 : r;
}

}  // namespace

AngularMeter* createAngularMeter(int32_t width, int32_t height, int32_t bgColor,
                                 int32_t edgeColor, int32_t raisedEffect) {
  // release gives up ownership, so the caller has to dispose of the meter.
  return newChart<AngularMeterImpl>(width, height, bgColor, edgeColor, raisedEffect).release();
}

AngularMeterImpl::AngularMeterImpl() {
  labelStyle_.setFontStyle("bold", 0);
  labelStyle_.setFontSize(10, 10);
  labelStyle_.setFontAngle(0, false);
  labelStyle_.setFontColor(static_cast<int32_t>(0xFFFF0002u));
  labelStyle_.setMargin(0);
  labelStyle_.setAlignment(5);
}

// --- settings -------------------------------------------------------------------------

void AngularMeterImpl::addRing(int32_t startRadius, int32_t endRadius, int32_t fillColor,
                               int32_t edgeColor) {
  // Rings, sectors, scale backgrounds and zones all get the same z order, so that value alone does
  // not rank one kind above another.
  DrawObj* ring = addDrawObj(new MeterRing(this, startRadius, endRadius, fillColor,
                                           edgeColor == -1 ? fillColor : edgeColor));
  ring->setZOrder(4095);
}

void AngularMeterImpl::addRingSector(int32_t startRadius, int32_t endRadius, double startAngle,
                                     double endAngle, int32_t fillColor, int32_t edgeColor) {
  DrawObj* sector =
      addDrawObj(new MeterRingSector(this, startRadius, endRadius, startAngle, endAngle,
                                     fillColor, edgeColor == -1 ? fillColor : edgeColor));
  sector->setZOrder(4095);
}

void AngularMeterImpl::addGlare(double radius, double span, double rotate, double glareRadius,
                                double intensity) {
  // Only stores the settings; drawMeter paints the glare later, so a second call replaces the
  // first.
  glareRadius_ = radius;
  glareSpan_ = span;
  glareRotate_ = rotate;
  glareCircleRadius_ = glareRadius;
  glareIntensity_ = intensity;
}

void AngularMeterImpl::setCap(int32_t radius, int32_t fillColor, int32_t edgeColor) {
  // Clearing capStyle2_ lets this call override an earlier setCap2, with which it shares the two
  // colour fields. capSet_ also keeps addPointer2 from putting in its default cap.
  capSet_ = true;
  capStyle2_ = false;
  capRadius_ = radius;
  capColor_ = fillColor;
  capEdgeColor_ = edgeColor;
}

void AngularMeterImpl::setCap2(int32_t backColor, int32_t frontColor, int32_t frontEdgeColor,
                               double lighting, double backRadiusRatio, double frontRadiusRatio,
                               double frontEdgeWidthRatio) {
  capSet_ = capStyle2_ = true;
  capBackColor_ = backColor;
  capColor_ = frontColor;
  capEdgeColor_ = frontEdgeColor;
  // Each ratio falls back by itself, so a caller can pass MissingValue for some and real numbers
  // for others.
  capLighting_ = lighting == MissingValue ? 0.2 : lighting;
  backRadiusRatio_ = backRadiusRatio == MissingValue ? 0.15 : backRadiusRatio;
  frontRadiusRatio_ = frontRadiusRatio == MissingValue ? 0.11 : frontRadiusRatio;
  frontEdgeWidthRatio_ = frontEdgeWidthRatio == MissingValue ? 0.01 : frontEdgeWidthRatio;
}

void AngularMeterImpl::setMeter(int32_t cx, int32_t cy, int32_t radius, double startAngle,
                                double endAngle) {
  // The angles are kept as given, not reduced, because their difference is the sweep: -90 to 270
  // is a full turn, and an end below the start runs the scale anticlockwise. Call this before
  // addZone2 and the relative gradients, which read the centre or radius at once.
  centerX_ = cx;
  centerY_ = cy;
  radius_ = radius;
  startAngle_ = startAngle;
  endAngle_ = endAngle;
}

void AngularMeterImpl::addScaleBackground(int32_t bgRadius, int32_t fillColor, int32_t edgeWidth,
                                          int32_t edgeColor, int32_t scaleRadius,
                                          double startAngle, double endAngle) {
  // The edge is settled before the test below, so an invisible fill with edge -1 counts as
  // invisible throughout and adds no object.
  if (edgeColor == -1) edgeColor = fillColor;
  if (bgRadius <= 0) return;
  if (fillColor == static_cast<int32_t>(0xFF000000u) &&
      edgeColor == static_cast<int32_t>(0xFF000000u))
    return;
  DrawObj* segment = addDrawObj(new MeterCircleSegment(this, scaleRadius, startAngle, endAngle,
                                                       bgRadius, fillColor, edgeWidth,
                                                       edgeColor));
  segment->setZOrder(4095);
}

void AngularMeterImpl::addZone(double startValue, double endValue, int32_t startRadius,
                               int32_t endRadius, int32_t fillColor, int32_t edgeColor) {
  // Unlike the rings, a zone also replaces the edge colour 0xFF000000 by its fill.
  if (edgeColor == -1 || edgeColor == static_cast<int32_t>(0xFF000000u)) edgeColor = fillColor;
  DrawObj* zone = addDrawObj(
      new AngularMeterZone(this, startValue, endValue, startRadius, endRadius, fillColor,
                           edgeColor));
  zone->setZOrder(4095);
}

void AngularMeterImpl::addZone2(double startValue, double endValue, int32_t fillColor,
                                int32_t edgeColor) {
  // Radius and tick length are taken as they are now; changing them later does not move the zone.
  // A negative length puts the band inside: radius 100 with length -10 spans 100 to 90. The 64-bit
  // sum cannot overflow before it is clamped.
  addZone(startValue, endValue, radius_,
          clampToInt32(int64_t{radius_} + majorTickLength_), fillColor, edgeColor);
}

MeterPointer* AngularMeterImpl::addPointer2(double value, int32_t fillColor, int32_t edgeColor,
                                            int32_t shape, double startOffset, double endOffset,
                                            double widthRatio) {
  // The pointer first: a pointer that does not fit leaves the cap as it was.
  MeterPointer* pointer = addPointer(value, fillColor, edgeColor);
  // The default cap is set once, since setCap2 raises capSet_, and a cap chosen by the user is
  // left alone.
  if (!capSet_)
    setCap2(0x808080, 0x000000, static_cast<int32_t>(0xFF000000u), 0.2, 0.15, 0.11, 0.01);
  pointer->setShapeAndOffset(shape, startOffset, endOffset, widthRatio);
  return pointer;
}

// --- relative gradients ------------------------------------------------------------

int32_t AngularMeterImpl::relativeRadialGradient(DoubleArray gradient, double radius) {
  const double r = radius < 0 ? radius_ : radius;
  if (gradient.len < 2) return static_cast<int32_t>(0xFF000000u);
  // Works on whole pairs, so a trailing odd number is dropped: 5 entries count as 4.
  const int32_t n = gradient.len / 2 * 2;
  // The last position sets the outer radius of the gradient, so 1.2 with a radius of 100 reaches
  // about 120 pixels.
  const double p = gradient[n - 2];
  const int32_t rPix = meterPixel(r * p);
  // A single pair, or a radius that rounds to nothing, leaves no room for a gradient; the last
  // colour is used plain.
  if (n == 2 || rPix <= 0) return meterColour(gradient[n - 1]);
  // Two pairs use a resolution of 256. More pairs get twice the pixel radius within 256 to 4096,
  // so 300 pixels give 600.
  const int32_t res = gradient.len <= 5 ? 256 : std::clamp(2 * rPix, 256, 4096);
  std::vector<int32_t> stops(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; i += 2) {
    // Positions are rescaled so that the last one falls on res: with p 1.2 and res 256, a stop at
    // 0.6 lands on 128.
    stops[static_cast<size_t>(i)] = clampToRange(gradient[i] * res / p, 0, res);
    stops[static_cast<size_t>(i + 1)] = meterColour(gradient[i + 1]);
  }
  return radialGradientColor2(centerX_, centerY_, rPix, rPix,
                              IntArray(n, stops.data()), false);
}

int32_t AngularMeterImpl::relativeLinearGradient(DoubleArray gradient, double angle,
                                                 double radius) {
  const double r = radius < 0 ? radius_ : radius;
  if (gradient.len < 2) return static_cast<int32_t>(0xFF000000u);
  const int32_t n = gradient.len / 2 * 2;
  const double p0 = gradient[0];
  const double pn = gradient[n - 2];
  // The gradient runs along a line through the centre. Angle 0 points up, hence sine for x and
  // minus cosine for y, which grows downwards. At 90 degrees with radius 100, positions -1 and 1
  // give ends 100 pixels left and right of the centre.
  const double dx = std::sin(angle * kMeterRadiansPerDegree) * r;
  const double dy = -std::cos(angle * kMeterRadiansPerDegree) * r;
  const int32_t x0 = meterPixel(centerX_ + dx * p0);
  const int32_t y0 = meterPixel(centerY_ + dy * p0);
  const int32_t x1 = meterPixel(centerX_ + dx * pn);
  const int32_t y1 = meterPixel(centerY_ + dy * pn);
  // Equal first and last positions give the same end points and leave here, which keeps the
  // division by pn - p0 below from being by zero.
  if (n == 2 || (x0 == x1 && y0 == y1)) return meterColour(gradient[n - 1]);
  const double length = std::ceil(r * std::fabs(pn - p0));
  // One step per pixel plus one, at least 256 and at most 4096: a length of 300 gives 301.
  // Comparing as double first keeps a huge or NaN length out of the integer cast.
  const int32_t res = length < 4095 ? std::max(static_cast<int32_t>(length) + 1, 256) : 4096;
  std::vector<int32_t> stops(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; i += 2) {
    // From -1 to 1 with res 256, a stop at 0 lands on 128. Falling positions work too, as both
    // differences change sign.
    stops[static_cast<size_t>(i)] = clampToRange((gradient[i] - p0) * res / (pn - p0), 0, res);
    stops[static_cast<size_t>(i + 1)] = meterColour(gradient[i + 1]);
  }
  return linearGradientColor2(x0, y0, x1, y1, IntArray(n, stops.data()), false);
}

// --- BaseMeterImpl ----------------------------------------------------------------

bool AngularMeterImpl::isFullCircle() {
  // Accepts either direction and a small rounding error, but not several turns: a sweep of 720 is
  // no full circle here.
  return std::fabs(std::fabs(endAngle_ - startAngle_) - 360) < 0.1;
}

void AngularMeterImpl::drawMeter(DrawArea* d) {
  // The glare comes after all that the base paints, so that it lies on top.
  BaseMeterImpl::drawMeter(d);
  drawGlare(d);
}

MeterPointerImpl* AngularMeterImpl::createPointer(double value, int32_t fillColor,
                                                  int32_t edgeColor) {
  return new AngularPointer(this, value, fillColor, edgeColor);
}

// Keeps the latest pointer only; drawTicksAndLabels reads null as a dial without pointers.
void AngularMeterImpl::pointerAdded(MeterPointerImpl* pointer) { lastPointer_ = pointer; }

BaseMeterImpl::ColorScale* AngularMeterImpl::createColorScale(std::vector<double> stops,
                                                              int32_t startPos,
                                                              int32_t startWidth, int32_t endPos,
                                                              int32_t endWidth,
                                                              int32_t edgeColor) {
  return new AngularColorScale(this, std::move(stops), startPos, startWidth, endPos, endWidth,
                               edgeColor);
}

// Linear and not clamped: on 0 to 100 over -135 to 135 degrees, 75 gives 67.5, and a value past a
// limit goes on beyond the arc. The two limits must differ.
double AngularMeterImpl::valueToCoor(double value) {
  return startAngle_ + (endAngle_ - startAngle_) * (value - lowerLimit_) /
                           (upperLimit_ - lowerLimit_);
}

void AngularMeterImpl::drawScale(DrawArea* d, int32_t axisColor, int32_t axisWidth) {
  // Comes before the early return so that an invisible axis line does not take the back cap with
  // it, and before the line so that the line is painted over it.
  drawBackCap(d);
  if (axisColor == static_cast<int32_t>(0xFF000000u) || axisWidth <= 0) return;
  const int32_t r = radius_;
  // The width counts inwards with the radius included: radius 100 and width 3 cover 98 to 100.
  const int32_t inner = clampToInt32(int64_t{r} - axisWidth + 1);
  // Sweeps beyond a full turn are drawn as one closed circle too, where an arc would overlap
  // itself.
  if (std::fabs(endAngle_ - startAngle_) > 359.9) {
    if (axisWidth == 1)
      d->circle(centerX_, centerY_, r, r, axisColor, static_cast<int32_t>(0xFF000000u));
    else
      d->ring(centerX_, centerY_, r, r, inner, inner, axisColor, axisColor);
    return;
  }
  // The line looks the same in both directions, so the angles are passed in rising order; 135 to
  // -135 becomes -135 to 135.
  const double a1 = std::min(startAngle_, endAngle_);
  const double a2 = std::max(startAngle_, endAngle_);
  if (axisWidth == 1)
    d->arc(centerX_, centerY_, r, r, a1, a2, axisColor);
  else
    d->ringSector(centerX_, centerY_, r, r, inner, inner, a1, a2, axisColor, axisColor);
}

void AngularMeterImpl::drawTick(DrawArea* d, int32_t length, int32_t width, int32_t color,
                                double position) {
  // A negative length is valid and draws the tick inwards from the radius.
  if (length == 0 || width < 1 || color == static_cast<int32_t>(0xFF000000u)) return;
  const double a = valueToCoor(position);
  const double s = std::sin(a * kMeterRadiansPerDegree);
  const double c = std::cos(a * kMeterRadiansPerDegree);
  const double x0 = centerX_ + s * radius_;
  const double y0 = centerY_ - c * radius_;
  if (width == 1) {
    const double reach = static_cast<double>(radius_) + length;
    d->line(x0, y0, centerX_ + s * reach, centerY_ - c * reach, color, 1);
    return;
  }
  const int32_t w = width;
  // Wide ticks are built at double size, in step with the 0.5 factors passed below, so that half
  // pixels stay whole numbers: width 4 runs from -3 to 3 and length 10 becomes 20.
  const int32_t l2 = clampToInt32(2 * int64_t{length});
  const int32_t points[8] = {1 - w, 0, w - 1, 0, w - 1, l2, 1 - w, l2};
  d->polyShapeEx(IntArray(8, points), color, color, x0, y0, a, 0.5, 0.5);
}

void AngularMeterImpl::drawLabel(DrawArea* d, TextBoxImpl& label, double position) {
  // Ticks move the label only when they point to its side: outside labels clear a length of 10 but
  // ignore -10, and inside labels the reverse.
  const int64_t r = labelInside_
                        ? int64_t{radius_} - labelOffset_ + std::min(majorTickLength_, 0)
                        : int64_t{radius_} + labelOffset_ + std::max(majorTickLength_, 0);
  const double a = reduced360(valueToCoor(position));
  const double s = std::max(labelStyle_.getFontSize(), labelStyle_.getFontWidth());
  const double rr = std::trunc(labelInside_ ? r - s : r + s);
  // The layout has to come before the width and height are read.
  label.layoutText(d);
  const double w = label.getWidth();
  const double h = label.getHeight();
  const double sinA = std::sin(a * kMeterRadiansPerDegree);
  const double cosA = std::cos(a * kMeterRadiansPerDegree);
  // Counts bytes, not characters, so one multibyte character passes for a longer text.
  const size_t bytes = std::strlen(label.getText());
  double distance = rr;
  // Near 3 and 9 o'clock a label is pushed out (or in) by half its width,
  // so that a wide text does not run into the ticks.
  const double room = 2 * std::fabs((rr - static_cast<double>(r)) * sinA);
  // The cosine bound limits this to about 30 degrees either side of 3 and 9 o'clock. The height
  // and width test asks whether a ray from the label's centre leaves through its side rather than
  // its top or bottom. Two-byte texts keep the plain distance.
  if (bytes > 0 && std::fabs(cosA) < 0.501 && bytes != 2 &&
      h * std::fabs(sinA) > w * std::fabs(cosA) &&
      ((bytes >= 3 && w > room) || (bytes == 1 && room > w + s / 5))) {
    // Half the width measured along the ray plus a gap of a fifth of the font size: size 10 and
    // width 40 at 3 o'clock give 22 instead of 10. The sine cannot be zero here, as the cosine is
    // small.
    const double shift = s / 5 + w / (2 * std::fabs(sinA));
    distance = labelInside_ ? static_cast<double>(r) - shift : static_cast<double>(r) + shift;
  }
  const int32_t x = meterPixel(centerX_ + sinA * distance);
  const int32_t y = meterPixel(centerY_ - cosA * distance);
  label.setPos(clampToInt32(int64_t{x} + label.getLeftX()),
               clampToInt32(int64_t{y} + label.getTopY()));
  label.paint(d);
}

void AngularMeterImpl::drawTicksAndLabels(DrawArea* d) {
  BaseMeterImpl::drawTicksAndLabels(d);
  // A dial without pointers gets its cap here, after the ticks and labels, so that it covers them
  // where they meet.
  if (!lastPointer_) drawCap(d);
}

}  // namespace zd
