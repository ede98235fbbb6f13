// Colour brushes - the base class, the shared helpers, and the brushes that
// hold no table: brightness, dashes, transforms, zones, rectangles, layers.
#include "raster/color_brush.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "draw/draw_bmp.h"
#include "raster/compositing.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

// --- helpers ------------------------------------------------------------------

namespace detail {

namespace {
// Depth of brushes asking other brushes directly on this thread; a canvas and
// its brushes are used by one thread at a time.
thread_local int32_t tNesting = 0;
// Bounds the recursion when brushes refer to each other in a loop, which would otherwise exhaust
// the stack.
constexpr int32_t kMaxNesting = 20;
}  // namespace

// Halves round up: 2.5 gives 3 and -2.5 gives -2. The limits are compared as doubles before the
// cast, because converting a double outside the integer's range is undefined; infinities end at a
// limit the same way.
int64_t nearestClamped(double v, int64_t lo, int64_t hi) {
  if (std::isnan(v)) return std::clamp<int64_t>(0, lo, hi);
  const double r = std::floor(v + 0.5);
  if (r <= static_cast<double>(lo)) return lo;
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(r);
}

int32_t nearestCoord(double v) {
  return static_cast<int32_t>(nearestClamped(v, -(int64_t{1} << 30), int64_t{1} << 30));
}

// At the limit the count is left alone and entered_ records that, so the destructor takes back
// only what this object added and the count never passes kMaxNesting.
BrushNesting::BrushNesting() : entered_(tNesting < kMaxNesting) {
  if (entered_) ++tNesting;
}

BrushNesting::~BrushNesting() {
  if (entered_) --tNesting;
}

uint32_t resolveNested(DrawBMP* canvas, uint32_t color, int32_t x, int32_t y) {
  return canvas ? canvas->resolveColor(color, x, y) : kNoColor;
}

// Built on the first call and shared afterwards. The entries fit a byte because the last one, for
// 64959, is floor(254.87 + 0.5) = 255.
const uint8_t* radialIndexTable() {
  static const std::array<uint8_t, kRadialRim> table = [] {
    std::array<uint8_t, kRadialRim> t{};
    for (int32_t d2 = 0; d2 < kRadialRim; ++d2)
      t[static_cast<size_t>(d2)] = static_cast<uint8_t>(std::floor(std::sqrt(d2) + 0.5));
    return t;
  }();
  return table.data();
}

// Top byte 0xFF means no colour or an unresolved id, so callers must resolve first. The top byte
// of other colours passes through unchanged. Up to 1024 the channels scale down: 200 at factor 512
// gives 200 * 512 >> 10 = 100. Negative factors count as 0 and give black.
uint32_t scaleColorBrightness(uint32_t color, int32_t factor) {
  if (color > 0xFEFFFFFFu) return kNoColor;
  if (factor < 0) factor = 0;
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  uint32_t nr, ng, nb;
  if (factor <= 1024) {
    const auto f = static_cast<uint32_t>(factor);
    nr = r * f >> 10;
    ng = g * f >> 10;
    nb = b * f >> 10;
  } else {
    // Above 1024 the distance to white shrinks by 1024 / factor; green is
    // rounded the other way, as the packed arithmetic this follows does.
    const int32_t k = (factor / 2 + 262144) / factor;
    nr = static_cast<uint32_t>(255 - ((255 - static_cast<int32_t>(r)) * k >> 8));
    nb = static_cast<uint32_t>(255 - ((255 - static_cast<int32_t>(b)) * k >> 8));
    ng = static_cast<uint32_t>((65280 - (255 - static_cast<int32_t>(g)) * k) >> 8);
  }
  return (color & 0xFF000000u) | nr << 16 | ng << 8 | nb;
}

}  // namespace detail

using detail::resolveAt;

// --- base class ------------------------------------------------------------------

uint32_t ColorBrush::colorAtPoint(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return kNoColor;
  return colorAt(detail::nearestCoord(x), detail::nearestCoord(y));
}

// Asks for the pixels strictly from left to right, once each, which matters to brushes whose
// answer depends on the previous question. An empty span (x1 <= x0) stores nothing.
void ColorBrush::fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                          size_t index) {
  uint32_t* out = pixels + index;
  for (int32_t x = x0; x < x1; ++x) *out++ = canvas.resolveColor(colorAt(x, y), x, y);
}

// --- brightness ------------------------------------------------------------------

BrightnessAdjustmentBrush::BrightnessAdjustmentBrush(DrawBMP* canvas, uint32_t color,
                                                     double factor)
    : canvas_(canvas),
      color_(color),
      // NaN changes nothing; the range is far beyond any visible effect.
      factor_(std::isnan(factor) ? 1024
                                 : static_cast<int32_t>(detail::nearestClamped(
                                       factor * 1024, -(int64_t{1} << 30), int64_t{1} << 30))) {}

// The base must be resolved before scaling, since the channel arithmetic is meaningless on a
// dynamic id. A base that resolves to no colour stays no colour.
uint32_t BrightnessAdjustmentBrush::colorAt(int32_t x, int32_t y) {
  return detail::scaleColorBrightness(resolveAt(canvas_, color_, x, y), factor_);
}

// --- dashes ------------------------------------------------------------------------

DashLineBrush::DashLineBrush(uint32_t color, int32_t pattern) : color_(color), mask_{} {
  // Pattern 0 is sixteen pixels off: nothing is drawn.
  const uint32_t p = pattern == 0 ? 16u : static_cast<uint32_t>(pattern);
  int32_t n = 0;
  // Expands the run lengths into one flag per step. Pattern 0x03010201 becomes 1 1 1 0 1 1 0,
  // length 7. A nonzero p has at least one nonzero byte, so mask_[0] is always set, and four runs
  // of at most 255 fit the array.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const uint8_t on = shift == 24 || shift == 8 ? 1 : 0;
    for (uint32_t k = (p >> shift) & 0xFF; k > 0; --k) mask_[n++] = on;
  }
  maskLength_ = n;
}

uint32_t DashLineBrush::colorAt(int32_t x, int32_t y) {
  // Asking again about the same position leaves the counter alone and repeats the answer. A step
  // to any of the eight neighbours moves one entry on. The huge initial counter fails the length
  // test below, so the first question starts the pattern at entry 0.
  if (x != lastX_ || y != lastY_) ++counter_;
  // Widened to 64 bits because the difference of two 32-bit positions can overflow.
  const int64_t dx = int64_t{x} - lastX_, dy = int64_t{y} - lastY_;
  if (dx > -2 && dx < 2 && dy > -2 && dy < 2 && counter_ < maskLength_) {
    lastX_ = x;
    lastY_ = y;
    return mask_[counter_] ? color_ : kNoColor;
  }
  // Reached after a jump or at the end of the pattern; both begin again at entry 0, which is what
  // makes the dashes repeat.
  counter_ = 0;
  lastX_ = x;
  lastY_ = y;
  return mask_[0] ? color_ : kNoColor;
}

// --- transforms --------------------------------------------------------------------

namespace {

// trunc(v) within the 32-bit range; false for NaN and infinities.
bool truncToPixel(double v, int32_t& out) {
  if (!std::isfinite(v)) return false;
  const double t = std::trunc(v);
  // Saturates before casting, since converting an out-of-range double to an integer is undefined.
  if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    out = std::numeric_limits<int32_t>::min();
  else if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    out = std::numeric_limits<int32_t>::max();
  else
    out = static_cast<int32_t>(t);
  return true;
}

}  // namespace

TransformedBrushF::TransformedBrushF(DrawBMP* canvas, uint32_t color, double a, double b,
                                     double c, double d, double e, double f)
    : canvas_(canvas), color_(color), m_{a / 4096, b / 4096, c / 4096, d / 4096, e / 4096, f / 4096} {}

uint32_t TransformedBrushF::colorAt(int32_t x, int32_t y) {
  // A plain colour is the same at every position, so the map is not evaluated; only values from
  // 0xFF800000 up need the canvas.
  if (color_ < 0xFF800000u) return color_;
  int32_t tx, ty;
  // Half is added before truncation, so a mapped coordinate of 2.7 samples pixel 3. Coordinates
  // that are not finite draw nothing.
  if (!truncToPixel(m_[0] * x + m_[1] * y + m_[2] + 0.5, tx) ||
      !truncToPixel(m_[3] * x + m_[4] * y + m_[5] + 0.5, ty))
    return kNoColor;
  return detail::resolveNested(canvas_, color_, tx, ty);
}

PreciseTransformBrush::PreciseTransformBrush(DrawBMP* canvas, BrushFinder finder,
                                             uint32_t target, double a, double b, double c,
                                             double d, double e, double f)
    : canvas_(canvas),
      finder_(finder),
      target_(target),
      m_{a / 4096, b / 4096, c / 4096, d / 4096, e / 4096, f / 4096} {}

uint32_t PreciseTransformBrush::colorAt(int32_t x, int32_t y) {
  // Must stay alive across the colorAtPoint call below: this path goes from brush to brush without
  // the canvas, so only this count stops a chain of transforms that leads back to itself.
  detail::BrushNesting level;
  if (!level.entered() || !finder_) return kNoColor;
  ColorBrush* target = finder_(canvas_, target_);
  if (!target) return kNoColor;
  // The point is passed unrounded; brushes without their own colorAtPoint round it to the nearest
  // pixel. The answer may still be a dynamic id, left for the caller to resolve.
  return target->colorAtPoint(m_[0] * x + m_[1] * y + m_[2], m_[3] * x + m_[4] * y + m_[5]);
}

// --- zones, rectangles, layers -------------------------------------------------------

ZoneBrush::ZoneBrush(bool vertical, int32_t position, uint32_t colorAbove, uint32_t colorBelow)
    : vertical_(vertical), position_(position), above_(colorAbove), below_(colorBelow) {}

uint32_t ZoneBrush::colorAt(int32_t x, int32_t y) {
  return (vertical_ ? y : x) > position_ ? above_ : below_;
}

// Same test as colorAt, made inline to spare a virtual call per pixel. Plain colours are stored
// directly and only dynamic ids go through the canvas.
void ZoneBrush::fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                         size_t index) {
  uint32_t* out = pixels + index;
  for (int32_t x = x0; x < x1; ++x) {
    const uint32_t c = (vertical_ ? y : x) > position_ ? above_ : below_;
    *out++ = c < 0xFF800000u ? c : canvas.resolveColor(c, x, y);
  }
}

RectBrush::RectBrush(uint32_t color, double x0, double y0, double x1, double y1)
    : minX_(std::min(x0, x1)),
      minY_(std::min(y0, y1)),
      maxX_(std::max(x0, x1)),
      maxY_(std::max(y0, y1)),
      color_(color) {}

// Tests the unrounded point, so a precise transform sees the exact edges. A NaN coordinate fails
// the comparisons and gives no colour.
uint32_t RectBrush::colorAtPoint(double x, double y) {
  return x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_ ? color_ : kNoColor;
}

uint32_t RectBrush::colorAt(int32_t x, int32_t y) {
  return colorAtPoint(static_cast<double>(x), static_cast<double>(y));
}

// scratch_ is sized once here so that colorAt need not allocate. It reads layers_.size(), so
// layers_ must stay declared before scratch_ in the class.
MultiLayerBrush::MultiLayerBrush(DrawBMP* canvas, ValueArray<uint32_t> colors)
    : canvas_(canvas), layers_(colors.begin(), colors.end()), scratch_(layers_.size()) {}

uint32_t MultiLayerBrush::colorAt(int32_t x, int32_t y) {
  const size_t n = layers_.size();
  if (n == 0) return kNoColor;
  // Resolve from the top down; nothing under an opaque layer can show.
  size_t lowest = 0;
  // A top byte of 0 is opaque and ends the search. With layers 0, 1, 2 and an opaque layer 1,
  // layers 2 and 1 are resolved and layer 0 is skipped. If none is opaque, lowest stays 0 and the
  // whole stack is blended.
  for (size_t i = n; i-- > 0;) {
    scratch_[i] = resolveAt(canvas_, layers_[i], x, y);
    if ((scratch_[i] >> 24) == 0) {
      lowest = i;
      break;
    }
  }
  uint32_t result = scratch_[lowest];
  // Blends upward from the lowest visible layer. Slots below it still hold values from earlier
  // pixels and must not be read.
  for (size_t i = lowest + 1; i < n; ++i) result = blendOver(scratch_[i], result);
  return result;
}

// --- factories ---------------------------------------------------------------------------

uint32_t DrawBMPImpl::adjustBrightness(uint32_t id, uint32_t color, double factor) {
  return registerBrush(id, std::make_unique<BrightnessAdjustmentBrush>(this, color, factor));
}

uint32_t DrawBMPImpl::dashLineColor(uint32_t id, uint32_t color, int32_t pattern) {
  return registerBrush(id, std::make_unique<DashLineBrush>(color, pattern));
}

uint32_t DrawBMPImpl::transformedColor(uint32_t id, uint32_t color, double a, double b, double c,
                                       double d, double e, double f) {
  return registerBrush(id, std::make_unique<TransformedBrushF>(this, color, a, b, c, d, e, f));
}

uint32_t DrawBMPImpl::preciseTransformColor(uint32_t id, uint32_t color, double a, double b,
                                            double c, double d, double e, double f) {
  // Sampling between pixels only pays off when shapes are anti-aliased, and
  // needs a brush to sample.
  if (!shapeAntiAlias || (color >> 16) != 0xFFFEu || findBrush(color) == nullptr)
    return transformedColor(id, color, a, b, c, d, e, f);
  // The lookup above only decides which class to build; the brush it found is not kept, just its
  // id.
  return registerBrush(id, std::make_unique<PreciseTransformBrush>(
                               this, &DrawBMPImpl::findBrushFor, color, a, b, c, d, e, f));
}

uint32_t DrawBMPImpl::zoneColor(uint32_t id, bool vertical, int32_t position,
                                uint32_t colorAbove, uint32_t colorBelow) {
  // No canvas is passed: the brush hands back its colours as given, and whoever asks resolves any
  // dynamic id among them.
  return registerBrush(id, std::make_unique<ZoneBrush>(vertical, position, colorAbove, colorBelow));
}

uint32_t DrawBMPImpl::rectColor(uint32_t id, uint32_t color, double x0, double y0, double x1,
                                double y1) {
  return registerBrush(id, std::make_unique<RectBrush>(color, x0, y0, x1, y1));
}

uint32_t DrawBMPImpl::multiLayerColor(uint32_t id, ValueArray<uint32_t> colors) {
  // This one does need the canvas, because blending works on resolved colours, not on ids.
  return registerBrush(id, std::make_unique<MultiLayerBrush>(this, colors));
}

}  // namespace zd
