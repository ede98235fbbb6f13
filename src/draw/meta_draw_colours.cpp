// MetaDraw - colour operations.
//
// Each takes the dynamic colour id the drawing surface handed out and either
// writes the id's colour record at once or stores a recorded brush under it
// (meta_brushes.h) that writes the record when the id is first used. An
// operation that does both writes the record first, arrays included, and
// stores the brush after: the arrays may belong to the brush being replaced.
// Colour records do not write out pending polyline segments.
#include <cmath>
#include <string_view>
#include <utility>

#include "draw/draw_area.h"
#include "draw/meta_brushes.h"
#include "draw/meta_draw_impl.h"
#include "draw/shaded_mesh.h"

namespace zd {

namespace {

// Stop lists and colour lists resolved through the owner surface (palette
// references and metal colours become values) into its reusable resolution
// buffer; valid until the surface resolves another list. A recording without
// an owner keeps them as given.
ColorArray resolvedStops(DrawArea* owner, ColorArray stops) {
  if (!owner || stops.empty()) return stops;
  return asColors(
      owner->resolveGradientStops(stops.len, reinterpret_cast<const int32_t*>(stops.data)));
}

ColorArray resolvedColors(DrawArea* owner, ColorArray colors) {
  if (!owner || colors.empty()) return colors;
  return asColors(owner->resolveColors(colors.len, reinterpret_cast<const int32_t*>(colors.data)));
}

bool isDynamicId(uint32_t c) { return (c & 0xFFFF0000u) == 0xFFFE0000u; }

// The colour strip of a z colour is 4096 units long; z values are mapped
// onto 33.554432 .. 33.554432 + 4095983616 * 0.004096 of it, the range the
// strip's stops leave between its margins.
constexpr double kStripScale = 4095983616.0;
constexpr double kStripUnit = 0.004096;
constexpr double kStripStart = 33.554432;

}  // namespace

void MetaDrawImpl::adjustBrightness(uint32_t id, uint32_t baseColor, double factor) {
  const auto key = static_cast<int32_t>(id);
  storeBrush(key, new MetaBrightnessAdjustmentBrush(key, baseColor, factor));
}

void MetaDrawImpl::dashLineColor(uint32_t id, uint32_t baseColor, int32_t dashPattern) {
  const auto key = static_cast<int32_t>(id);
  storeBrush(key, new MetaDashLineBrush(key, baseColor, dashPattern));
}

void MetaDrawImpl::relativeLinearGradientColor(uint32_t id, ColorArray stops, double angle,
                                               double length, double offset) {
  const auto key = static_cast<int32_t>(id);
  const ColorArray resolved = resolvedStops(owner_, stops);
  storeBrush(key, new MetaRelativeLinearGradientBrush(key, resolved, angle, length, offset));
}

void MetaDrawImpl::linearGradientColor(uint32_t id, ColorArray stops, bool periodic, double x0,
                                       double y0, double x1, double y1) {
  const ColorArray resolved = resolvedStops(owner_, stops);
  record<Op::LinearGradientColor>(id, x0, y0, x1, y1, periodic, resolved);
  eraseBrush(static_cast<int32_t>(id));
}

void MetaDrawImpl::radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                       ColorArray stops, bool periodic) {
  const ColorArray resolved = resolvedStops(owner_, stops);
  record<Op::RadialGradientColor>(id, cx, cy, rx, ry, periodic, resolved);
  eraseBrush(static_cast<int32_t>(id));
}

void MetaDrawImpl::angleGradientColor(uint32_t id, ColorArray stops, double a, double b, double c,
                                      double d, double e, double f) {
  const ColorArray resolved = resolvedStops(owner_, stops);
  record<Op::AngleGradientColor>(id, a, b, c, d, e, f, resolved);
  eraseBrush(static_cast<int32_t>(id));
}

void MetaDrawImpl::transformedColor(uint32_t id, uint32_t baseColor, double a, double b, double c,
                                    double d, double e, double f) {
  record<Op::TransformedColor>(id, baseColor, a, b, c, d, e, f);
  const auto key = static_cast<int32_t>(id);
  storeBrush(key, new RegisterDependentBrush(key, baseColor));
}

void MetaDrawImpl::preciseTransformColor(uint32_t id, uint32_t baseColor, double a, double b,
                                         double c, double d, double e, double f) {
  // Erased first, so that a base colour naming the id itself resolves to no
  // brush.
  eraseBrush(static_cast<int32_t>(id));
  const uint32_t base = resolveColor(baseColor);
  record<Op::PreciseTransformColor>(id, base, a, b, c, d, e, f);
}

void MetaDrawImpl::patternColor(uint32_t id, ColorArray colors, int32_t width, int32_t height,
                                int32_t originX, int32_t originY) {
  const ColorArray resolved = resolvedColors(owner_, colors);
  record<Op::PatternColor>(id, originX, originY, width, height, resolved);
  eraseBrush(static_cast<int32_t>(id));
}

void MetaDrawImpl::patternColor2(uint32_t id, const char* fileName, int32_t originX,
                                 int32_t originY) {
  record<Op::PatternColor2>(id, originX, originY,
                            std::string_view(fileName ? fileName : ""));
  eraseBrush(static_cast<int32_t>(id));
}

void MetaDrawImpl::lightingColor(uint32_t id, IntArray stops, uint32_t baseColor, bool flag,
                                 double angle, double scale, double x, double y) {
  record<Op::LightingColor>(id, baseColor, angle, scale, x, y, flag, stops);
  const auto key = static_cast<int32_t>(id);
  storeBrush(key, new RegisterDependentBrush(key, baseColor));
}

void MetaDrawImpl::linearLightingColor(uint32_t id, IntArray stops, uint32_t baseColor,
                                       bool periodic, double x0, double y0, double x1, double y1) {
  // The stops may be owned by the brush that the dependent brush replaces
  // (a relative lighting realising itself): they are written first.
  record<Op::LinearLightingColor>(id, baseColor, x0, y0, x1, y1, periodic, stops);
  const auto key = static_cast<int32_t>(id);
  storeBrush(key, new RegisterDependentBrush(key, baseColor));
}

void MetaDrawImpl::relativeLinearLightingColor(uint32_t id, IntArray stops, uint32_t baseColor,
                                               double angle, double length, double offset) {
  const auto key = static_cast<int32_t>(id);
  storeBrush(key,
             new MetaRelativeLinearLightingBrush(key, stops, baseColor, angle, length, offset));
}

void MetaDrawImpl::radialLightingColor(uint32_t id, IntArray stops, uint32_t baseColor,
                                       int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  record<Op::RadialLightingColor>(id, baseColor, cx, cy, rx, ry, stops);
  const auto key = static_cast<int32_t>(id);
  storeBrush(key, new RegisterDependentBrush(key, baseColor));
}

void MetaDrawImpl::brushedTextureColor(uint32_t id, uint32_t baseColor, int32_t textureSize) {
  const uint32_t c = lookupColor(baseColor);
  record<Op::BrushedTextureColor>(id, c, textureSize);
  const auto key = static_cast<int32_t>(id);
  // Only a special value (a dynamic colour) can have a brush to depend on.
  if (c > 0xFF000000u)
    storeBrush(key, new RegisterDependentBrush(key, c));
  else
    eraseBrush(key);
}

void MetaDrawImpl::xyZoneColor(uint32_t id, AbstractAxis* axis, double threshold, uint32_t color1,
                               uint32_t color2) {
  const auto key = static_cast<int32_t>(id);
  // Without an axis there is no threshold coordinate: the id keeps no brush
  // and reaches the devices without a colour record.
  if (!axis) {
    eraseBrush(key);
    return;
  }
  // The axis is owned from the call on, also when the brush finds no room.
  AbstractAxisPtr held(axis);
  storeBrush(key, new MetaXYZoneBrush(key, std::move(held), threshold, color1, color2));
}

void MetaDrawImpl::rectColor(uint32_t id, uint32_t color, double x0, double y0, double x1,
                             double y1) {
  const uint32_t c = lookupColor(color);
  record<Op::RectColor>(id, x0, y0, x1, y1, c);
  const auto key = static_cast<int32_t>(id);
  if (c > 0xFF000000u)
    storeBrush(key, new RegisterDependentBrush(key, c));
  else
    eraseBrush(key);
}

void MetaDrawImpl::scaleColor(uint32_t id, AbstractAxis* axis, DoubleArray scale) {
  const auto key = static_cast<int32_t>(id);
  if (!axis) {
    eraseBrush(key);
    return;
  }
  AbstractAxisPtr held(axis);
  storeBrush(key, new MetaScaleColorBrush(key, std::move(held), scale));
}

void MetaDrawImpl::multiLayerColor(uint32_t id, ColorArray colors) {
  const ColorArray resolved = resolvedColors(owner_, colors);
  record<Op::MultiLayerColor>(id, resolved);
  const auto key = static_cast<int32_t>(id);
  storeBrush(key, new RegisterDependentBrush(key, resolved));
}

void MetaDrawImpl::transformableZColor(uint32_t id, TransformableGradient* gradient) {
  const auto key = static_cast<int32_t>(id);
  if (!gradient) {
    eraseBrush(key);
    return;
  }
  MetaBrush* brush = nullptr;
  try {
    brush = new MetaTransformableZColor(key, gradient);
  } catch (...) {
    gradient->release();
    throw;
  }
  storeBrush(key, brush);
}

MetaTransformableZColor* MetaDrawImpl::zColorStrip(uint32_t id, uint32_t& strip, double& scale,
                                                    double& offset) {
  auto* z = dynamic_cast<MetaTransformableZColor*>(findBrush(static_cast<int32_t>(id)));
  if (!z) return nullptr;
  z->prepareZColor(this);
  strip = z->stripColor();
  if (strip == 0) return nullptr;
  // Levels too large to be widened apart, or undefined ones, leave no range
  // to divide by: every z value then maps to the strip's lowest colour.
  const double lowest = z->lowestLevel();
  const double range = z->highestLevel() - lowest;
  scale = 0;
  offset = kStripStart;
  if (std::isfinite(range) && range != 0) {
    scale = kStripScale / range * kStripUnit;
    offset = kStripStart - lowest * scale;
  }
  return z;
}

void MetaDrawImpl::setZColorTransform(uint32_t id, double a, double b, double c, double f) {
  uint32_t strip = 0;
  double k = 0, off = 0;
  MetaTransformableZColor* z = zColorStrip(id, strip, k, off);
  if (!z) return;
  const MeshTransform t = meshTransform(PlaneFit{a, b, c}, k, off);
  const double m0 = t.m[0], m1 = t.m[1], m2 = t.m[2], m3 = t.m[3], m4 = t.m[4], m5 = t.m[5];

  if (f == 1.0) {
    record<Op::TransformedColor>(id, strip, m0, m1, m2, m3, m4, m5);
    return;
  }
  // The transformed strip goes under an id of its own, kept for later
  // transforms of the same z colour, and the id itself becomes its
  // brightness-adjusted form.
  uint32_t shade = z->brightnessId();
  if (shade == 0) {
    if (!owner_) return;
    shade = static_cast<uint32_t>(owner_->newDynamicColor());
    if (!isDynamicId(shade)) return;
    z->setBrightnessId(shade);
  }
  record<Op::TransformedColor>(shade, strip, m0, m1, m2, m3, m4, m5);
  record<Op::AdjustBrightness>(id, shade, f);
}

}  // namespace zd
