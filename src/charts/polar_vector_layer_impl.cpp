// The polar vector layer.
#include "charts/polar_vector_layer_impl.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "charts/polar_chart.h"
#include "core/int_clamp.h"

namespace zd {

namespace {

// Turns the points of a polar layer into arrows. The setters store lengths, directions and margins
// or hand shape settings to arrow_. computeVector then joins those values with the point's own
// angle and radius and works out a start pixel, a bearing in degrees and a pixel length. Drawing
// and hot spots both take their placement from computeVector, so the clickable area follows the
// drawn arrow. Template fields go through directionOf and lengthOf instead and show the values
// before any conversion to pixels.
constexpr double kDegree = 3.14159265358979323846 / 180;

// The values copied with NaN stored as MissingValue, so that a NaN length
// or direction is a missing one and draws no arrow.
std::vector<double> copyValues(DoubleArray values) {
  std::vector<double> out;
  // The empty result matters: with length scale 3 an empty array makes directionOf or lengthOf use
  // the next point.
  if (values.len <= 0 || !values.data) return out;
  out.assign(values.data, values.data + values.len);
  for (double& v : out)
    if (std::isnan(v)) v = MissingValue;
  return out;
}

// An index past the end reads as MissingValue, so arrays shorter than the layer leave the
// remaining points without arrows.
double at(const std::vector<double>& v, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : MissingValue;
}

// Rounds to the nearest pixel with halves going up (2.5 gives 3, -2.5 gives -2), held within
// kCoordinateLimit on both sides.
int32_t pixel(double v) {
  return clampToRange(std::floor(v + 0.5), -kCoordinateLimit, kCoordinateLimit);
}

}  // namespace

// --- settings ---------------------------------------------------------------------

void PolarVectorLayerImpl::setVector(DoubleArray lengths, DoubleArray directions,
                                     int32_t lengthScale) {
  lengths_ = copyValues(lengths);
  directions_ = copyValues(directions);
  lengthScale_ = lengthScale;
}

void PolarVectorLayerImpl::setArrowHead2(IntArray polygon) {
  arrow_.setArrowHead2(polygon.len, polygon.data);
}

void PolarVectorLayerImpl::setArrowHead(int32_t width, int32_t height) {
  arrow_.setArrowHead(width, height);
}

void PolarVectorLayerImpl::setArrowStem(IntArray polygon) {
  arrow_.setArrowStem(polygon.len, polygon.data);
}

void PolarVectorLayerImpl::setIconSize(int32_t width, int32_t height) {
  arrow_.setIconSize(width, height);
}

void PolarVectorLayerImpl::setVectorMargin(double startMargin, double endMargin) {
  startMargin_ = startMargin;
  // An end margin that is not given copies the start margin: (5, MissingValue) leaves 5 pixels at
  // both ends.
  endMargin_ = endMargin == MissingValue ? startMargin : endMargin;
}

// --- placement --------------------------------------------------------------------

double PolarVectorLayerImpl::directionOf(int32_t i) const {
  // End points without directions: the next point's angle.
  if (lengthScale_ == 3 && directions_.empty()) return angleOf(i + 1);
  return at(directions_, i);
}

double PolarVectorLayerImpl::lengthOf(int32_t i) const {
  // End points without lengths: the next point's radius.
  if (lengthScale_ == 3 && lengths_.empty()) return radiusOf(i + 1);
  return at(lengths_, i);
}

// Early returns leave drawn false, and x and y may already be set by then, so callers must test
// drawn before using the rest.
PolarVectorLayerImpl::Placement PolarVectorLayerImpl::computeVector(int32_t i) {
  Placement p;
  const double a = angleOf(i);
  const double r = radiusOf(i);
  const double dir = directionOf(i);
  const double len = lengthOf(i);
  if (a == MissingValue || r == MissingValue || dir == MissingValue || len == MissingValue)
    return p;
  if (!std::isfinite(a) || !std::isfinite(r) || !std::isfinite(dir) || !std::isfinite(len))
    return p;
  const int32_t x0 = chart_->getXCoor(r, a);
  const int32_t y0 = chart_->getYCoor(r, a);
  double length = len;
  double direction = dir;
  if (lengthScale_ == 3) {
    // With length scale 3, len and dir are the radius and angle of the end point. dy is taken
    // upwards: from (100, 100) to (103, 96), dx is 3 and dy is 4, so the length is 5 and the
    // bearing about 36.9 degrees clockwise from up.
    const double dx = static_cast<double>(chart_->getXCoor(len, dir)) - x0;
    const double dy = static_cast<double>(y0) - chart_->getYCoor(len, dir);
    length = std::sqrt(dx * dx + dy * dy);
    // atan2 gives -180 to 180; adding 360 before fmod avoids a negative bearing, so -90 becomes
    // 270.
    direction = std::fmod(std::atan2(dx, dy) / kDegree + 360, 360.0);
  } else {
    // A negative length points the arrow the other way: direction 300 becomes 120. The sign is
    // dropped from the length further down.
    if (len < 0) direction = std::fmod(dir + 180, 360.0);
    if (lengthScale_ != 0) {
      // Radial axis units, measured along the radius through the point.
      const double dx = chart_->getXCoorExact(r + len, a) - x0;
      const double dy = chart_->getYCoorExact(r + len, a) - y0;
      length = std::sqrt(dx * dx + dy * dy);
    }
  }
  length = std::fabs(length);
  if (!std::isfinite(length) || !std::isfinite(direction)) return p;
  // The shift moves the start along the bearing, using the length before margins are taken off.
  // For a length of 40 and margins of 5, alignment 5 starts at -15 and draws 30 pixels, centred on
  // the point; alignment 8 starts at -35 and ends 5 short of the point.
  const double shift = alignment_ == 5   ? startMargin_ - length / 2
                       : alignment_ == 8 ? startMargin_ - length
                                         : startMargin_;
  p.x = x0;
  p.y = y0;
  if (shift != 0) {
    const double rad = direction * kDegree;
    p.x = pixel(x0 + std::floor(std::sin(rad) * shift + 0.5));
    p.y = pixel(y0 - std::floor(std::cos(rad) * shift + 0.5));
  }
  length -= startMargin_ + endMargin_;
  // Written as a negated test so that NaN is refused along with zero and negative lengths, such as
  // 15 pixels less two margins of 10.
  if (!(length > 0)) return p;
  p.drawn = true;
  p.direction = direction;
  p.length = length;
  return p;
}

// --- layer hooks ------------------------------------------------------------------

int32_t PolarVectorLayerImpl::getAreaCoords(int32_t* out, int32_t i) {
  const Placement p = computeVector(i);
  if (!p.drawn) return 0;
  int32_t buffer[8];
  const IntArray spot = arrow_.getHotSpot(buffer, p.x, p.y, lineWidth_, p.length, p.direction);
  // Exactly 8 values or none are reported, so out needs room for 8.
  if (spot.len != 8) return 0;
  std::memcpy(out, spot.data, sizeof buffer);
  return 8;
}

void PolarVectorLayerImpl::addLegendEntries() {
  // The arrow's edges take the layer colour itself.
  if (borderColor_ == -1) borderColor_ = color_;
  symbol_.createImage(drawArea_);
  LegendBox* legend = chart_->getLegend();
  if (legend && !name_.empty()) {
    // Both made before the call, which owns them from then on even when it
    // fails.
    auto text = std::make_unique<PolarLegend>(this);
    auto icon = arrow_.createIcon(lineWidth_, color_, borderColor_, color_, borderColor_);
    legend->insertEntry(getLegendOrder(), text.release(), color_, 0, icon.release());
  }
}

void PolarVectorLayerImpl::formatField(FieldTemplate& templ, int32_t i, const char* field) {
  // A negative index stands for no point, so "dir" and "len" then go to the base layer like other
  // names.
  if (i >= 0) {
    const bool dir = std::strcmp(field, "dir") == 0;
    if (dir || std::strcmp(field, "len") == 0) {
      templ.replaceField(
          formatter_->format(templ.fieldBuffer(), dir ? directionOf(i) : lengthOf(i)));
      return;
    }
  }
  PolarLayerImpl::formatField(templ, i, field);
}

void PolarVectorLayerImpl::drawDataShape() {
  const int32_t n = usableCount();
  for (int32_t i = 0; i < n; ++i) {
    const Placement p = computeVector(i);
    if (p.drawn)
      arrow_.draw(drawArea_, p.x, p.y, lineWidth_, color_, borderColor_, color_, borderColor_,
                  p.direction, p.length);
  }
}

const char* PolarVectorLayerImpl::getDefaultImageMap() {
  return "x={x}&label={label}&name={name}&value={value}&dir={dir}&len={len}";
}

const char* PolarVectorLayerImpl::getDefaultDataLabel() {
  return lengthScale_ == 3 ? "({x},{value})->({len},{dir})" : "({len},{dir|0})";
}

}  // namespace zd
