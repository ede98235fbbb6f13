// The angular meter's rings, sectors, scale background, zones and colour
// scales.
#include "charts/dial_elements.h"

#include <algorithm>
#include <cmath>

#include "charts/angular_meter_impl.h"
#include "charts/exact_degrees.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// A colour-scale edge is sampled every 10 degrees; a band from values far
// off the scale is cut to this many samples (100 turns).
constexpr double kMaxBandSamples = 3600;

// An angle from a value held to a turn beyond the dial's own angles, so that
// a value far off the scale draws a bounded shape.
double heldAngle(const AngularMeterImpl& m, double a) {
  // The window reaches one full turn past either end of the dial: with dial angles -135 and 135,
  // angles are held to -495..495.
  const double lo = std::min(m.startAngle(), m.endAngle()) - 360;
  const double hi = std::max(m.startAngle(), m.endAngle()) + 360;
  // std::clamp would hand a NaN straight back, so it is replaced by the smaller of the dial's two
  // angles.
  if (std::isnan(a)) return lo + 360;
  return std::clamp(a, lo, hi);
}

}  // namespace

// --- rings and sectors -------------------------------------------------------------

MeterRing::MeterRing(AngularMeterImpl* meter, int32_t startRadius, int32_t endRadius,
                     int32_t fillColor, int32_t edgeColor)
    : meter_(meter),
      startRadius_(startRadius),
      endRadius_(endRadius),
      fillColor_(fillColor),
      edgeColor_(edgeColor) {}

// The edge colour is passed before the fill colour, the reverse of the constructor's order; both
// are int32_t, so a swap would still compile.
void MeterRing::paint(DrawArea* d) {
  d->ring(meter_->centerX(), meter_->centerY(), startRadius_, startRadius_, endRadius_,
          endRadius_, edgeColor_, fillColor_);
}

MeterRingSector::MeterRingSector(AngularMeterImpl* meter, int32_t startRadius,
                                 int32_t endRadius, double startAngle, double endAngle,
                                 int32_t fillColor, int32_t edgeColor)
    : meter_(meter),
      startRadius_(startRadius),
      endRadius_(endRadius),
      startAngle_(startAngle),
      endAngle_(endAngle),
      fillColor_(fillColor),
      edgeColor_(edgeColor) {}

// The angles are held here and not in the constructor because the limits come from the dial's
// angles, which may still change until painting.
void MeterRingSector::paint(DrawArea* d) {
  d->ringSector(meter_->centerX(), meter_->centerY(), startRadius_, startRadius_, endRadius_,
                endRadius_, heldAngle(*meter_, startAngle_), heldAngle(*meter_, endAngle_),
                edgeColor_, fillColor_);
}

// --- scale background ------------------------------------------------------------

MeterCircleSegment::MeterCircleSegment(AngularMeterImpl* meter, int32_t scaleRadius,
                                       double startAngle, double endAngle, int32_t bgRadius,
                                       int32_t fillColor, int32_t edgeWidth, int32_t edgeColor)
    : meter_(meter),
      scaleRadius_(scaleRadius),
      startAngle_(startAngle),
      endAngle_(endAngle),
      bgRadius_(bgRadius),
      fillColor_(fillColor),
      edgeWidth_(edgeWidth),
      edgeColor_(edgeColor) {}

// Takes half the scale's arc, finds its chord's distance from the centre, moves the chord by the
// radius difference and turns the result back into an angle. With scale radius 100, background
// radius 110 and angles -90 to 90, the chord moves from 0 to -10, t is -10/110 and the arc widens
// by about 5.2 degrees at each end.
void MeterCircleSegment::paint(DrawArea* d) {
  const double r0 = scaleRadius_ == kMeterUnsetInt ? meter_->radius() : scaleRadius_;
  double a1 = startAngle_ == MissingValue ? meter_->startAngle() : startAngle_;
  double a2 = endAngle_ == MissingValue ? meter_->endAngle() : endAngle_;
  a1 = heldAngle(*meter_, a1);
  a2 = heldAngle(*meter_, a2);
  const double delta = bgRadius_ - r0;
  if (delta != 0) {
    // fmod keeps the sign of its first argument, so 270 to 90 gives -180 and is wrapped to 180. A
    // span of 0 is ambiguous: equal angles mean an empty arc, while 0 to 360 means the whole
    // circle and a half angle of 180.
    double span = std::fmod(a2 - a1, 360.0);
    if (span < 0) span += 360;
    const double half = a1 == a2 ? 0 : span == 0 ? 180 : span / 2;
    double c = std::cos(half * kMeterRadiansPerDegree);
    // The computed cosine of a quarter turn is not exactly 0, so these angles get exact values; a
    // whole circle then reaches acosDegrees as -1 and is widened by nothing.
    if (half == 0) c = 1;
    else if (half == 90) c = 0;
    else if (half == 180) c = -1;
    const double t = (c * r0 - delta) / bgRadius_;
    // The moved chord misses the background circle, so nothing is drawn. With scale radius 100 and
    // a half angle of 60 degrees this happens for background radii below 75.
    if (std::fabs(t) > 1) return;
    const double widen = acosDegrees(t) - half;
    // A background smaller than the scale gives a negative widening, which narrows the arc.
    a1 -= widen;
    a2 += widen;
  }
  d->circleSegment(meter_->centerX(), meter_->centerY(), bgRadius_, fillColor_, edgeColor_, a1,
                   a2, edgeWidth_);
}

// --- zones -------------------------------------------------------------------------

AngularMeterZone::AngularMeterZone(AngularMeterImpl* meter, double startValue, double endValue,
                                   int32_t startRadius, int32_t endRadius, int32_t fillColor,
                                   int32_t edgeColor)
    : meter_(meter),
      startValue_(startValue),
      endValue_(endValue),
      startRadius_(startRadius),
      endRadius_(endRadius),
      fillColor_(fillColor),
      edgeColor_(edgeColor) {}

void AngularMeterZone::paint(DrawArea* d) {
  double a1 = heldAngle(*meter_, meter_->valueToCoor(startValue_));
  double a2 = heldAngle(*meter_, meter_->valueToCoor(endValue_));
  // Puts the smaller angle first, whichever end value was given first and whichever way the dial
  // runs.
  if (a1 > a2) std::swap(a1, a2);
  // Issued twice: a translucent zone colour shows at double density.
  for (int i = 0; i < 2; ++i)
    d->ringSector(meter_->centerX(), meter_->centerY(), startRadius_, startRadius_, endRadius_,
                  endRadius_, a1, a2, edgeColor_, fillColor_);
}

// --- colour scales -----------------------------------------------------------------

AngularColorScale::AngularColorScale(AngularMeterImpl* meter, std::vector<double> stops,
                                     double startPos, double startWidth, double endPos,
                                     double endWidth, int32_t edgeColor)
    : ColorScale(meter, std::move(stops), startPos, startWidth, endPos, endWidth, edgeColor),
      dial_(meter) {}

// Builds the band as one outline, along one edge from the first stop to the last and back along
// the other, then fills it with a gradient over the same two angles.
void AngularColorScale::paint(DrawArea* d) {
  const double cx = dial_->centerX();
  const double cy = dial_->centerY();
  const double r0Given = startPos_ == BaseMeterImpl::kUnset ? dial_->radius() : startPos_;
  const double w0 = startWidth_ == BaseMeterImpl::kUnset ? dial_->majorTickLength() : startWidth_;
  const double r1Given = endPos_ == BaseMeterImpl::kUnset ? r0Given : endPos_;
  // An unset end takes over the start's position and width. Start 80, width 10 and end width 20
  // give a band from 80..90 to 80..100.
  const double rOut1Given = endWidth_ == BaseMeterImpl::kUnset ? r1Given + w0 : r1Given + endWidth_;
  const double width = dial_->getWidth();
  const double height = dial_->getHeight();
  const double farX = std::max(std::fabs(cx), std::fabs(width - cx));
  const double farY = std::max(std::fabs(cy), std::fabs(height - cy));
  // The distance from the centre to the farthest chart corner plus 5; for a centred dial on a 200
  // by 200 chart, about 146.
  const double maxR = std::sqrt(farX * farX + farY * farY) + 5;
  const auto held = [maxR](double r) { return std::clamp(r, 0.0, maxR); };
  const double r0 = held(r0Given);
  // The width is added before holding, so a start of -5 with width 10 runs from 0 to 5, not to 10.
  const double rOut0 = held(r0Given + w0);
  const double r1 = held(r1Given);
  const double rOut1 = held(rOut1Given);

  std::vector<int32_t> stops = gradientStops();
  if (stops.empty()) return;
  const double a0 = heldAngle(*dial_, dial_->valueToCoor(stops_.front()));
  // Values sit at the even positions of stops_, so this is the last complete pair's value: index 4
  // for six entries, 2 for five.
  const double aN = heldAngle(*dial_, dial_->valueToCoor(stops_[stops_.size() / 2 * 2 - 2]));
  // Besides having nothing to show, a zero span would make n 0 and the divisions by n below
  // invalid.
  if (std::fabs(a0 - aN) < 1e-5) return;
  if (r0 == 0 && rOut0 == 0 && r1 == 0 && rOut1 == 0) return;

  const double smallest = std::min({r0, rOut0, r1, rOut1});
  const int32_t brush = d->angleGradientColor(static_cast<int32_t>(stops.size()), stops.data(),
                                              cx, cy, a0, aN, smallest, smallest);
  const double span = aN - a0;
  const int32_t n = static_cast<int32_t>(std::min(std::ceil(std::fabs(span) / 10), kMaxBandSamples));
  std::vector<double> points;
  points.reserve(2 * static_cast<size_t>(n + 3));
  const auto edge = [&](double from, double to, bool newPath) {
    points.clear();
    // Runs one step beyond both ends, continuing the same angles and radii, which makes n + 3
    // points; the reserve above counts on that.
    for (int32_t k = -1; k <= n + 1; ++k) {
      const int32_t i = newPath ? k : n - k;
      const double a = (a0 + span * i / n) * kMeterRadiansPerDegree;
      const double r = from + (to - from) * i / n;
      // Angle 0 points up and angles grow clockwise, as y grows downwards.
      points.push_back(cx + std::sin(a) * r);
      points.push_back(cy - std::cos(a) * r);
    }
    return d->smoothPath(static_cast<int32_t>(points.size()), points.data(), newPath);
  };
  (void)edge(r0, r1, true);
  // This edge must come second: it runs backwards with newPath false, from where the first edge
  // ended.
  const DoubleArray path = edge(rOut0, rOut1, false);
  const int32_t edgeColor = edgeColor_ == kMeterNoColor || edgeColor_ == -1 ? brush : edgeColor_;
  d->polygonXY(path.len, path.data, edgeColor, brush);
}

}  // namespace zd
