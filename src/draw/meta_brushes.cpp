#include "draw/meta_brushes.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace detail {

int32_t floorToInt(double v) { return clampToInt32(std::floor(v)); }

uint32_t colorFromDouble(double v) {
  const double r = std::floor(v + 0.5);
  if (!(std::fabs(r) < 9223372036854775808.0)) return 0xFF000000u;
  return static_cast<uint32_t>(static_cast<int64_t>(r));
}

}  // namespace detail

namespace {

constexpr double kPi = 3.14159265358979;

// p + d, kept inside the int32 range.
int32_t addClamped(int32_t p, int32_t d) { return clampToInt32(int64_t{p} + d); }

// The stop position floor(v + 0.5) + add as a word.
uint32_t position(double v, int32_t add) {
  return static_cast<uint32_t>(addClamped(detail::floorToInt(v + 0.5), add));
}

// The two ends of a relative gradient line, in fractions of the box.
struct RelativeLine {
  double x0, y0, x1, y1;
};
RelativeLine relativeLine(double dirX, double dirY, double offset) {
  return {offset * dirX, offset * dirY, (offset + 1) * dirX, (offset + 1) * dirY};
}

bool sizeKnown(const MetaDrawImpl* target) {
  return target->resolutionWidth() > 0 && target->resolutionHeight() > 0;
}

}  // namespace

// MetaBrush - brightness and dashed line ---------------------------------------

void MetaBrightnessAdjustmentBrush::realise(MetaDrawImpl* target) {
  detail::RealiseGuard guard(busy_);
  if (!guard.entered()) return;
  const uint32_t r = target->resolveColor(baseColor_);
  const auto self = static_cast<uint32_t>(id);
  if (r == lastColor_ && lastColor_ != self) return;
  lastColor_ = r;
  target->record<Op::AdjustBrightness>(self, r, factor_);
}

void MetaDashLineBrush::realise(MetaDrawImpl* target) {
  detail::RealiseGuard guard(busy_);
  if (!guard.entered()) return;
  const uint32_t r = target->resolveColor(baseColor_);
  const auto self = static_cast<uint32_t>(id);
  if (r == lastColor_ && lastColor_ != self) return;
  lastColor_ = r;
  target->record<Op::DashLineColor>(self, r, dashPattern_);
}

// MetaBrush - relative gradient and lighting ----------------------------------

MetaRelativeLinearGradientBrush::MetaRelativeLinearGradientBrush(int32_t brushId, ColorArray stops,
                                                                 double angle, double length,
                                                                 double offset)
    : MetaBrush(brushId), stops_(stops.begin(), stops.end()), offset_(offset) {
  const double a = angle * kPi / 180;
  dirX_ = -std::sin(a) * length;
  dirY_ = std::cos(a) * length;
}

void MetaRelativeLinearGradientBrush::realise(MetaDrawImpl* target) {
  detail::RealiseGuard guard(busy_);
  if (!guard.entered()) return;
  const RelativeLine p = relativeLine(dirX_, dirY_, offset_);
  const auto self = static_cast<uint32_t>(id);
  // Both calls below end by erasing the id from the target, which destroys
  // this brush when the target is where it is registered: nothing of it is
  // used after them.
  guard.leave();
  if (sizeKnown(target)) {
    const double w = target->resolutionWidth();
    const double h = target->resolutionHeight();
    target->linearGradientColor(self, stops(), false, p.x0 * w, p.y0 * h, p.x1 * w, p.y1 * h);
    return;
  }
  target->record<Op::RelativeLinearGradientColor>(self, p.x0, p.y0, p.x1, p.y1, false, stops());
  target->eraseBrush(id);
}

MetaRelativeLinearLightingBrush::MetaRelativeLinearLightingBrush(int32_t brushId, IntArray stops,
                                                                 uint32_t baseColor, double angle,
                                                                 double length, double offset)
    : MetaBrush(brushId), baseColor_(baseColor), lastColor_(static_cast<uint32_t>(brushId)),
      stops_(stops.begin(), stops.end()), offset_(offset) {
  const double a = angle * kPi / 180;
  dirX_ = std::sin(a) * length;
  dirY_ = std::cos(a) * length;
}

void MetaRelativeLinearLightingBrush::realise(MetaDrawImpl* target) {
  detail::RealiseGuard guard(busy_);
  if (!guard.entered()) return;
  const uint32_t r = target->resolveColor(baseColor_);
  baseColor_ = r;
  if (r == lastColor_) return;
  lastColor_ = r;
  const RelativeLine p = relativeLine(dirX_, dirY_, offset_);
  const auto self = static_cast<uint32_t>(id);
  // The id passes to a dependent brush of r, which releases this one when it
  // is registered in the target. The stops are written before that.
  guard.leave();
  if (sizeKnown(target)) {
    const double w = target->resolutionWidth();
    const double h = target->resolutionHeight();
    target->linearLightingColor(self, stops(), r, false, p.x0 * w, p.y0 * h, p.x1 * w, p.y1 * h);
    return;
  }
  target->record<Op::RelativeLinearLightingColor>(self, r, p.x0, p.y0, p.x1, p.y1, false,
                                                  stops());
  target->storeBrush(id, new RegisterDependentBrush(id, r));
}

// MetaBrush - dependent colours ---------------------------------------------------

RegisterDependentBrush::RegisterDependentBrush(int32_t brushId, ColorArray colors)
    : MetaBrush(brushId), count_(colors.len), colors_(colors.begin(), colors.end()), list_(true) {}

void RegisterDependentBrush::realise(MetaDrawImpl* target) {
  detail::RealiseGuard guard(busy_);
  if (!guard.entered()) return;
  if (!list_) {
    (void)target->resolveColor(color_);
    return;
  }
  // Indexing, not iterators: a realised colour may record new brushes, but
  // never touches this list.
  for (size_t i = 0; i < colors_.size(); ++i) (void)target->resolveColor(colors_[i]);
}

// MetaBrush - axis zones and scales -------------------------------------------

void MetaXYZoneBrush::realise(MetaDrawImpl* target) {
  detail::RealiseGuard guard(busy_);
  if (!guard.entered()) return;
  if (!prepared_) {
    vertical_ = axis_->isVertical();
    coordinate_ = detail::floorToInt(axis_->toCoordinate(threshold_));
    if (axis_->isDescending()) std::swap(color1_, color2_);
  }
  const uint32_t s = target->resolveColor(color2_);
  const uint32_t f = target->resolveColor(color1_);
  if (!prepared_ || s != lastSecond_ || f != lastFirst_) {
    lastSecond_ = s;
    lastFirst_ = f;
    target->record<Op::ZoneColor>(static_cast<uint32_t>(id), vertical_, coordinate_, s, f);
  }
  prepared_ = true;
}

MetaScaleColorBrush::MetaScaleColorBrush(int32_t brushId, AbstractAxisPtr axis, DoubleArray scale)
    : MetaBrush(brushId), axis_(std::move(axis)), scale_(scale.begin(), scale.end()) {}

void MetaScaleColorBrush::realise(MetaDrawImpl* target) {
  if (realised_) return;
  realised_ = true;
  const std::vector<double>& S = scale_;
  const size_t n = S.size();
  // Without a value and a colour there is nothing to draw: the id keeps no
  // colour record.
  if (n < 2) return;
  const bool smooth = n % 2 == 0;
  const uint32_t under = detail::colorFromDouble(S[1]);
  const uint32_t over = detail::colorFromDouble(smooth ? S[n - 1] : S[n - 2]);

  // Duplicate end values add a band of no width: drop the first pair and
  // the last two entries when they repeat the value next to them. Each check
  // reads only entries that exist.
  size_t first = 0;
  size_t last = n;
  if (n >= 3 && S[2] == S[0]) first = 2;
  if (smooth ? (n >= 4 && S[n - 2] == S[n - 4]) : (n >= 3 && S[n - 1] == S[n - 3])) last = n - 2;
  // Both ends dropped from a scale of one band leave nothing between them;
  // the scale then still separates its lowest and highest colour at its
  // first value.
  const size_t m = last > first ? last - first : 0;
  const double* v = S.data() + (m > 0 ? first : 0);

  const AbstractAxis& axis = *axis_;
  double pMin = axis.toCoordinate(v[0]);
  double pMax = m > 0 ? axis.toCoordinate(smooth ? v[m - 2] : v[m - 1]) : pMin;
  if (pMin == pMax) {
    pMin -= 1;
    pMax += 1;
  }
  // Coordinates too large to widen by 1, or undefined ones, leave no length
  // to divide: all stops then fall on the start of a line of two pixels.
  const double range = pMax - pMin;
  const bool hasLength = std::isfinite(range) && range != 0;
  const double k = hasLength ? 999998 / range : 0.0;

  const size_t pairs = m / 2;
  const size_t len = smooth ? 2 * pairs + 4 : 4 * pairs + 4;
  std::vector<uint32_t> T(len, 0);
  T[0] = 0;
  T[1] = under;
  T[len - 2] = 1000000;
  T[len - 1] = over;
  if (smooth) {
    for (size_t i = 0; i + 1 < m; i += 2) {
      T[2 + i] = position((axis.toCoordinate(v[i]) - pMin) * k, 1);
      T[3 + i] = detail::colorFromDouble(v[i + 1]);
    }
  } else {
    for (size_t j = 0; j < pairs; ++j) {
      const bool lastBand = j + 1 == pairs;
      const uint32_t c = detail::colorFromDouble(v[2 * j + 1]);
      T[4 * j + 2] = static_cast<uint32_t>(addClamped(static_cast<int32_t>(T[4 * j]), 1));
      T[4 * j + 3] = c;
      T[4 * j + 4] = position((axis.toCoordinate(v[2 * j + 2]) - pMin) * k, lastBand ? 1 : 0);
      T[4 * j + 5] = c;
    }
  }
  const double lo = hasLength ? pMin - 1 / k : pMin - 1;
  const double hi = hasLength ? pMax + 1 / k : pMax + 1;
  const bool vertical = axis.isVertical();
  const auto self = static_cast<uint32_t>(id);
  const ColorArray stops(static_cast<int32_t>(len), T.data());
  // The call erases the id, which destroys this brush when the target holds
  // it; T is a local and outlives it.
  if (vertical)
    target->linearGradientColor(self, stops, false, 0, lo, 0, hi);
  else
    target->linearGradientColor(self, stops, false, lo, 0, hi, 0);
}

// MetaBrush - transformable z colour --------------------------------------------

void MetaTransformableZColor::prepareZColor(MetaDrawImpl* target) {
  if (prepared_) return;
  prepared_ = true;
  const DoubleArray levels = gradient_->getColorLevels();
  const int32_t count = levels.size();
  // A gradient without levels has no range: it is treated as one level at 0.
  lowest_ = count > 0 ? levels[0] : 0.0;
  highest_ = count > 0 ? levels[count - 1] : 0.0;
  if (lowest_ == highest_) {
    lowest_ -= 1;
    highest_ += 1;
  }
  const bool smooth = gradient_->isSmoothScale();
  const int64_t len = smooth ? 2 * int64_t{count} + 4 : 4 * int64_t{count} + 4;
  // No stream can hold a record of more than 2^31 words.
  if (len >= std::numeric_limits<int32_t>::max()) return;

  const TransformableGradient& g = *gradient_;
  auto margin = [](double level) { return 0.01 * (level == 0 ? 1.0 : std::fabs(level)); };
  std::vector<uint32_t> s(static_cast<size_t>(len), 0);
  s[0] = 0;
  s[1] = g.getColor(lowest_ - margin(lowest_));
  s[s.size() - 2] = 1000000;
  s[s.size() - 1] = g.getColor(highest_ + margin(highest_));
  // Equal levels too large to widen by 1, or undefined ones, give no range:
  // every level then sits at the start of the strip.
  const double range = highest_ - lowest_;
  const double k = std::isfinite(range) && range != 0 ? 999996 / range : 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const double z = levels[i];
    const auto at = static_cast<size_t>(i);
    if (smooth) {
      s[2 * at + 2] = position((z - lowest_) * k, 2);
      s[2 * at + 3] = g.getColor(z);
    } else {
      const int32_t e = i + 1 == count ? 1 : 0;
      const int32_t p = detail::floorToInt((z - lowest_) * k + 0.5);
      s[4 * at + 2] = static_cast<uint32_t>(addClamped(p, 1 + e));
      s[4 * at + 3] = s[4 * at + 1];
      s[4 * at + 4] = static_cast<uint32_t>(addClamped(p, 2 + e));
      s[4 * at + 5] = g.getColor(z);
    }
  }

  DrawArea* surface = target->owner();
  if (!surface) return;
  const auto strip = static_cast<uint32_t>(surface->newDynamicColor());
  // A surface out of ids answers with a plain colour; an id that is this
  // brush's own (handed out again on request) would erase the brush when the
  // strip is written under it. The strip stays unwritten then.
  if ((strip & 0xFFFF0000u) != 0xFFFE0000u || strip == static_cast<uint32_t>(id)) return;
  strip_ = strip;
  target->linearGradientColor(strip, ColorArray(static_cast<int32_t>(len), s.data()), false, -0.5,
                              -0.5, 4095.5, -0.5);
}

}  // namespace zd
