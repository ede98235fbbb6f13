// Colour brushes of the raster canvas: what a dynamic colour id 0xFFFE0000 | n
// stands for once its colour record has been replayed. The canvas keeps one
// brush per id in its brush table and asks it for the colour at every pixel a
// drawing operation paints with the id.
//
// Brushes precompute what they can when they are built (gradient and lighting
// tables, step factors in fixed point), so that a pixel costs a few integer
// operations and one table lookup. A brush may answer with another dynamic
// colour id; the canvas resolves that in turn.
//
// Every brush is safe for any pixel position in the 32-bit range, and for any
// parameters a colour record can carry: degenerate geometry (zero radii, a
// zero-length gradient or lighting direction) paints a single colour, and
// malformed stop lists are read only as far as whole pairs go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/value_array.h"

namespace zd {

class DrawBMP;

// The colour of no colour: draws nothing.
inline constexpr uint32_t kNoColor = 0xFF000000u;

class ColorBrush {
 public:
  virtual ~ColorBrush() = default;

  // The colour at pixel (x, y); may be another dynamic colour id.
  [[nodiscard]] virtual uint32_t colorAt(int32_t x, int32_t y) = 0;
  // The colour at a point; by default the pixel nearest to it.
  [[nodiscard]] virtual uint32_t colorAtPoint(double x, double y);
  // Stores the resolved colour of every pixel x0 <= x < x1 of row y into
  // pixels[index + (x - x0)], with no blending. Colours the brush yields as
  // dynamic ids are resolved through `canvas`.
  virtual void fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                        size_t index);

  ColorBrush(const ColorBrush&) = delete;
  ColorBrush& operator=(const ColorBrush&) = delete;

 protected:
  ColorBrush() = default;
};

// --- building blocks shared by the brush files ---------------------------------

namespace detail {

// floor(v + 0.5) limited to [lo, hi]; NaN gives 0 (clamped into the range).
[[nodiscard]] int64_t nearestClamped(double v, int64_t lo, int64_t hi);
// The same for 32-bit results, limited to +-2^30 so that differences of two
// such values stay in range.
[[nodiscard]] int32_t nearestCoord(double v);

// Fills table[0 .. n-1] from gradient stops (pairs of position and colour).
// `precise` selects the rules of the long tables (scale (n - 1) / R, moving to
// the next pair once i reaches its end, and no fade substitution for the pair
// 999999, 1000000); otherwise the 256-entry rules (scale 256 / R). A trailing
// unpaired int is ignored. With a single pair the table holds its colour; with
// none it is transparent.
void buildGradientTable(IntArray stops, uint32_t* table, int32_t n, bool precise);

// Number of whole (position, colour) pairs and the position of the last one
// (0 with no pairs).
[[nodiscard]] int32_t stopPairs(IntArray stops);
[[nodiscard]] int32_t lastStopPosition(IntArray stops);

// A colour as `canvas` resolves it at (x, y): plain colours come back at once,
// dynamic ids go to the canvas (which bounds how deep brushes that resolve
// their base colours may nest); no canvas resolves nothing.
[[nodiscard]] uint32_t resolveNested(DrawBMP* canvas, uint32_t color, int32_t x, int32_t y);
[[nodiscard]] inline uint32_t resolveAt(DrawBMP* canvas, uint32_t color, int32_t x, int32_t y) {
  return color < 0xFF800000u ? color : resolveNested(canvas, color, x, y);
}

// RAII count of one level of brushes asking other brushes directly (not
// through the canvas), on this thread; `entered` is false past 20 levels (a
// chain that leads back to itself), and the caller must then answer with no
// colour instead of asking further.
class BrushNesting {
 public:
  BrushNesting();
  ~BrushNesting();
  BrushNesting(const BrushNesting&) = delete;
  BrushNesting& operator=(const BrushNesting&) = delete;
  [[nodiscard]] bool entered() const { return entered_; }

 private:
  bool entered_;
};

// nearest(sqrt(d2)) for 0 <= d2 < 64960, the radial index inside the rim.
inline constexpr int32_t kRadialRim = 64960;
[[nodiscard]] const uint8_t* radialIndexTable();

// The colour's brightness scaled by factor / 1024 (see BrightnessAdjustmentBrush).
[[nodiscard]] uint32_t scaleColorBrightness(uint32_t color, int32_t factor);

// The noise of the brushed texture at the 32-bit position q.
[[nodiscard]] inline uint32_t textureNoise(uint32_t q) {
  uint32_t h = q * 32767u - 1u;
  h ^= h >> 12;
  h *= 5u;
  h ^= h >> 4;
  h *= 2057u;
  return (h & 0xFFFFu) ^ (h >> 16);
}

}  // namespace detail

// --- brightness, dashes, transforms --------------------------------------------

// The base colour with its brightness scaled: factor below 1 darkens toward
// black, above 1 moves toward white, 1 leaves it unchanged.
class BrightnessAdjustmentBrush final : public ColorBrush {
 public:
  BrightnessAdjustmentBrush(DrawBMP* canvas, uint32_t color, double factor);
  uint32_t colorAt(int32_t x, int32_t y) override;
  [[nodiscard]] int32_t factor1024() const { return factor_; }

 private:
  DrawBMP* canvas_;
  uint32_t color_;
  int32_t factor_;  // in 1024ths
};

// Lines drawn with a dash pattern: the four bytes of the pattern, from the top,
// count pixels on, off, on, off. The line painter asks once per cross-section;
// each new neighbouring position advances the pattern by one step and a jump
// restarts it. Stateful: the answer depends on the order of the questions.
class DashLineBrush final : public ColorBrush {
 public:
  DashLineBrush(uint32_t color, int32_t pattern);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  uint32_t color_;
  uint8_t mask_[4 * 255];
  int32_t maskLength_;
  int32_t counter_ = 0x7FFF0000;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
};

// The base colour sampled at the pixel an affine map sends (x, y) to, the map's
// coefficients given in 4096ths.
class TransformedBrushF final : public ColorBrush {
 public:
  TransformedBrushF(DrawBMP* canvas, uint32_t color, double a, double b, double c, double d,
                    double e, double f);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  DrawBMP* canvas_;
  uint32_t color_;
  double m_[6];
};

// Finds the brush a dynamic colour id stands for, as the canvas would; null
// when there is none. PreciseTransformBrush asks it at each use, so that it
// never holds on to a brush that a later colour record has replaced.
using BrushFinder = ColorBrush* (*)(DrawBMP* canvas, uint32_t id);

// Another brush sampled at the unrounded point an affine map (in 4096ths)
// sends (x, y) to, so that brushes that interpolate (patterns) stay smooth.
class PreciseTransformBrush final : public ColorBrush {
 public:
  PreciseTransformBrush(DrawBMP* canvas, BrushFinder finder, uint32_t target, double a, double b,
                        double c, double d, double e, double f);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  DrawBMP* canvas_;
  BrushFinder finder_;
  uint32_t target_;
  double m_[6];
};

// --- gradients -------------------------------------------------------------------

// A 256-entry gradient table with the starting point of its geometry.
class BaseGradientBrush : public ColorBrush {
 protected:
  BaseGradientBrush(IntArray stops, int32_t x0, int32_t y0, bool periodic);
  int32_t x0_, y0_;
  bool periodic_;
  uint32_t table_[256];
};

// Linear gradient: index 0 at (x0, y0), 255 at (x1, y1), constant across.
class GradientBrush final : public BaseGradientBrush {
 public:
  GradientBrush(IntArray stops, bool periodic, double x0, double y0, double x1, double y1);
  uint32_t colorAt(int32_t x, int32_t y) override;
  void fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                size_t index) override;

 private:
  int64_t ka_, kb_;  // table steps per pixel in 4096ths
};

// Linear gradient over a table as long as the gradient's extent, for many
// stops over a long range.
class PreciseGradientBrush final : public ColorBrush {
 public:
  PreciseGradientBrush(IntArray stops, bool periodic, double x0, double y0, double x1,
                       double y1);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  int64_t ka_, kb_, kc_;
  bool periodic_;
  std::vector<uint32_t> table_;
  uint32_t first_, last_;
};

// Elliptic radial gradient: index 0 at the centre, 255 on the rim.
class RadialGradientBrush final : public BaseGradientBrush {
 public:
  RadialGradientBrush(int32_t cx, int32_t cy, int32_t rx, int32_t ry, IntArray stops,
                      bool periodic);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  int64_t ka_, kb_;
  bool degenerate_;
};

class PreciseRadialGradientBrush final : public ColorBrush {
 public:
  PreciseRadialGradientBrush(int32_t cx, int32_t cy, int32_t rx, int32_t ry, IntArray stops,
                             bool periodic);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  int32_t cx_, cy_;
  int64_t ka_, kb_;
  bool periodic_;
  bool degenerate_;
  std::vector<uint32_t> table_;
  int64_t limit_;  // (L - 1)^2
};

// Gradient swept clockwise from straight up around a centre, between two
// angles in degrees; outside the sweep each half of the gap takes the nearer
// end's colour.
class AngleGradientBrush final : public ColorBrush {
 public:
  AngleGradientBrush(IntArray stops, double cx, double cy, double startAngle, double endAngle);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  double cx_, cy_;
  int32_t start_, span_, gapMiddle_, scale_;
  uint32_t table_[1000];
};

// True when the stops ask for the long-table gradients.
[[nodiscard]] bool usesPreciseGradient(IntArray stops);

// --- lighting --------------------------------------------------------------------

// Lighting of a base colour along a direction: an intensity table of 256
// entries (in 1024ths: below 1024 darkens, above moves toward white), index 0
// at the start, clamped at both ends.
class LightingBrush : public ColorBrush {
 public:
  // Linear: index 255 at (x1, y1).
  LightingBrush(DrawBMP* canvas, IntArray intensities, uint32_t color, double x0, double y0,
                double x1, double y1);
  // By angle: the index grows by one every `length` pixels in the direction
  // (sin a, cos a), angle 0 pointing down the canvas.
  [[nodiscard]] static std::unique_ptr<LightingBrush> byAngle(DrawBMP* canvas, IntArray intensities,
                                              uint32_t color, double angle, double length,
                                              double x0, double y0);
  uint32_t colorAt(int32_t x, int32_t y) override;

  // The colour c lit with table entry k.
  [[nodiscard]] uint32_t light(uint32_t c, int32_t k) const;

 protected:
  LightingBrush(DrawBMP* canvas, IntArray intensities, uint32_t color);
  DrawBMP* canvas_;
  uint32_t color_;
  int32_t off_[256];
  int32_t mul_[256];
  int64_t ka_ = 0, kb_ = 0;
  int32_t x0_ = 0, y0_ = 0;
};

// Lighting around a centre: entry 0 at the centre, 255 on and beyond the rim.
class RadialLightingBrush final : public LightingBrush {
 public:
  RadialLightingBrush(DrawBMP* canvas, IntArray intensities, uint32_t color, int32_t cx,
                      int32_t cy, int32_t rx, int32_t ry);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  bool degenerate_;
};

// --- patterns and texture --------------------------------------------------------

// A tile of colours repeated over the canvas from an origin; colorAtPoint
// interpolates between tile pixels in sixteenths.
class PatternBrush final : public ColorBrush {
 public:
  // colors holds at least width x height colours row by row; otherwise, or
  // for a side outside 1 to 65535, the tile is one transparent pixel.
  PatternBrush(ValueArray<uint32_t> colors, int32_t width, int32_t height, int32_t originX,
               int32_t originY);
  uint32_t colorAt(int32_t x, int32_t y) override;
  uint32_t colorAtPoint(double x, double y) override;
  void fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                size_t index) override;

 private:
  [[nodiscard]] uint32_t tileAt(int64_t ix, int64_t iy) const;
  std::vector<uint32_t> tile_;
  int32_t height_, width_;
  int32_t originX_, originY_;
};

// Brushed metal: the base colour brightened and darkened by a noise averaged
// over the 100 pixels to the left, strength scaling the effect.
class MetalTextureBrush final : public ColorBrush {
 public:
  MetalTextureBrush(DrawBMP* canvas, uint32_t color, int32_t strength);
  uint32_t colorAt(int32_t x, int32_t y) override;
  void fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                size_t index) override;

 private:
  // The noise sum of (x, y) and the 99 pixels left of it, sliding the window
  // from the last pixel when that is close on the same row.
  [[nodiscard]] int64_t windowSum(int32_t x, int32_t y);
  [[nodiscard]] uint32_t textured(uint32_t c, int64_t sum) const;
  DrawBMP* canvas_;
  uint32_t color_;
  int32_t strength_;
  int32_t lastX_ = static_cast<int32_t>(0x80000001u);
  int32_t lastRow_ = static_cast<int32_t>(0x80000001u);
  bool primed_ = false;  // the window holds the noise around (lastX_, lastRow_)
  int64_t sum_ = 0;
  uint32_t window_[100];  // noise of window position p at slot p mod 100
};

// --- zones, rectangles, layers ---------------------------------------------------

// One colour above a threshold coordinate (y when vertical, else x), another
// at and below it.
class ZoneBrush final : public ColorBrush {
 public:
  ZoneBrush(bool vertical, int32_t position, uint32_t colorAbove, uint32_t colorBelow);
  uint32_t colorAt(int32_t x, int32_t y) override;
  void fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                size_t index) override;

 private:
  bool vertical_;
  int32_t position_;
  uint32_t above_, below_;
};

// A colour inside a rectangle (edges included), none outside.
class RectBrush final : public ColorBrush {
 public:
  RectBrush(uint32_t color, double x0, double y0, double x1, double y1);
  uint32_t colorAt(int32_t x, int32_t y) override;
  uint32_t colorAtPoint(double x, double y) override;

 private:
  double minX_, minY_, maxX_, maxY_;
  uint32_t color_;
};

// A stack of colours, bottom first, composited at each pixel; layers under an
// opaque one are never resolved.
class MultiLayerBrush final : public ColorBrush {
 public:
  MultiLayerBrush(DrawBMP* canvas, ValueArray<uint32_t> colors);
  uint32_t colorAt(int32_t x, int32_t y) override;

 private:
  DrawBMP* canvas_;
  std::vector<uint32_t> layers_;
  std::vector<uint32_t> scratch_;
};

}  // namespace zd
