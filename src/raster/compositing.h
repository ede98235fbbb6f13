// Pixel compositing of the raster canvas: the one rule by which a colour is
// laid over another, the quantisation of anti-aliased coverage to sixteenths,
// the settling of partly covered "super pixels", and the plain buffer routines
// that the drop shadow and the warps share (blur of a byte plane, whole-pixel
// translation, fill outside a rectangle).
//
// Colours are 0xTTRRGGBB with TT the transparency (0 opaque, 0xFF none).
// Everything here works on plain colours; resolving dynamic colour ids is the
// canvas's business (DrawBMPImpl::resolve).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace zd {

class DrawBMPImpl;

// c composited over b. Over an opaque b the channels are mixed two at a time
// in 16-bit lanes (red with blue, green alone) with the weight
// a = ct + (ct >> 7), so that ct 0 keeps c and ct 255 keeps b exactly; over a
// translucent b the colours are weighted by what each contributes and the
// transparencies multiply (ct x bt / 255). Two fully transparent colours give
// 0xFF000000.
// The opaque case of blendOver alone (b's transparency byte 0), small
// enough for the loops over long runs to keep in line.
[[nodiscard]] constexpr uint32_t blendOverOpaque(uint32_t c, uint32_t b) {
  const uint32_t ct = c >> 24;
  const uint32_t a = ct + (ct >> 7);
  const uint32_t rb =
      (((c & 0xFF00FFu) * (256 - a) + (b & 0xFF00FFu) * a + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t g = (((c & 0xFF00u) * (256 - a) + (b & 0xFF00u) * a + 0x8000u) >> 8) & 0xFF00u;
  return rb | g;
}

[[nodiscard]] constexpr uint32_t blendOver(uint32_t c, uint32_t b) {
  const uint32_t ct = c >> 24;
  const uint32_t bt = b >> 24;
  if (bt == 0) return blendOverOpaque(c, b);
  const uint32_t wc = (255 - ct) * 255;
  const uint32_t wb = (255 - bt) * ct;
  const uint32_t w = wc + wb;
  if (w == 0) return 0xFF000000u;
  const auto mix = [&](int shift) {
    return (((c >> shift) & 0xFFu) * wc + ((b >> shift) & 0xFFu) * wb) / w;
  };
  return ((65025 - w) / 255) << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
}

// --- anti-aliased coverage -------------------------------------------------------

// Coverage v (0 = none, 1 = the whole pixel) in sixteenths: floor(v x 16 +
// 0.5). Below 0 and NaN give 0, above 1 gives 16, so the result can always be
// used as a weight.
[[nodiscard]] constexpr int32_t coverageSixteenths(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 1.0) return 16;
  return static_cast<int32_t>(v * 16.0 + 0.5);
}

// The plain colour c drawn at q sixteenths of coverage: its opacity is scaled
// by q / 16 in whole steps, w = q x (255 - T), the new transparency being
// 255 - floor(w / 16). Less than one step of opacity draws nothing
// (0xFF000000).
[[nodiscard]] constexpr uint32_t colorWithCoverage(uint32_t c, int32_t q) {
  if (q <= 0) return 0xFF000000u;
  if (q > 16) q = 16;
  const uint32_t w = static_cast<uint32_t>(q) * (255 - (c >> 24));
  if (w < 16) return 0xFF000000u;
  return (255 - w / 16) << 24 | (c & 0xFFFFFFu);
}

// --- super pixels ------------------------------------------------------------------
//
// A stored pixel value of 0xFF800000 or more is a marker of a pixel whose
// 4 x 4 sub-samples wait in one of the canvas's two record pools: bit 22
// chooses the pool (0 mixed, 1 sampled), bits 0 to 21 are the record index.
// A mixed record is three words: colour A, colour B and a 16-bit mask of the
// sub-samples that have B. A sampled record is sixteen colours. The records
// live in DrawBMPImpl, which hands them out and settles them.

inline constexpr uint32_t kSuperPixelMarker = 0xFF800000u;
inline constexpr uint32_t kSampledMarkerBit = 0x00400000u;
inline constexpr uint32_t kMarkerIndexMask = 0x003FFFFFu;
inline constexpr int32_t kMixedRecordWords = 3;
inline constexpr int32_t kSampledRecordWords = 16;

[[nodiscard]] constexpr bool isSuperPixel(uint32_t value) { return value >= kSuperPixelMarker; }
[[nodiscard]] constexpr uint32_t mixedMarker(int32_t index) {
  return kSuperPixelMarker | static_cast<uint32_t>(index);
}
[[nodiscard]] constexpr uint32_t sampledMarker(int32_t index) {
  return kSuperPixelMarker | kSampledMarkerBit | static_cast<uint32_t>(index);
}

// The settled colour of a mixed record: each byte (B x n + A x (16 - n) + 8)
// >> 4 with n the set bits of the mask; 0xFF000000 when it comes out fully
// transparent.
[[nodiscard]] constexpr uint32_t resolveMixed(uint32_t a, uint32_t b, uint32_t mask) {
  const auto n = static_cast<uint32_t>(std::popcount(mask & 0xFFFFu));
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xFFu;
    const uint32_t cb = (b >> shift) & 0xFFu;
    result |= ((cb * n + ca * (16 - n) + 8) >> 4) << shift;
  }
  return (result >> 24) == 0xFFu ? 0xFF000000u : result;
}

// The settled colour of sixteen samples: each byte the rounded mean; 0xFF000000
// when it comes out fully transparent.
[[nodiscard]] constexpr uint32_t resolveSamples(const uint32_t* samples) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0;
    for (int i = 0; i < 16; ++i) sum += (samples[i] >> shift) & 0xFFu;
    result |= ((sum + 8) >> 4) << shift;
  }
  return (result >> 24) == 0xFFu ? 0xFF000000u : result;
}

// --- buffer routines -------------------------------------------------------------

// Blurs the rectangle x0 <= x < x1, y0 <= y < y1 of an 8-bit plane in place
// with a separable integer kernel of `taps` weights: rows first, then columns
// over the row results, each output the weighted sum divided (truncating) by
// the weights' total, the line extended at both ends with its end values.
// Nothing happens for an empty rectangle, fewer than 3 taps, weights summing
// to 0, or a rectangle that does not lie inside the plane of planeSize bytes
// with the given stride.
void blurPlane(uint8_t* plane, size_t planeSize, int32_t stride, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1, int32_t taps, const uint32_t* weights);

// Stores fill into every canvas pixel outside the inclusive rectangle
// [x0, x1] x [y0, y1] (clip ignored, no blending); with y0 > y1 that is the
// whole canvas. A dynamic colour is resolved per pixel, and any other value
// from 0xFF800000 up is stored as 0xFF000000, so that no raw id or stray
// marker lands in the buffer.
void fillOutsideRect(DrawBMPImpl& canvas, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                     uint32_t fill);

// Moves the canvas content so that pixel (x, y) takes what was at
// (x + dx, y - dy); vacated pixels get fill. Whole-pixel moves with a kernel
// no wider than one pixel (support x blur <= 1.001) are block moves; any other
// move resamples through the canvas's rAffineTransform. Pending super pixels
// are settled first.
void translateImage(DrawBMPImpl& canvas, uint32_t fill, int32_t filter, double dx, double dy,
                    double blur);

// The support radius, in source pixels, of resampling filter `filter` (0 box
// ... 13 Bessel); numbers outside 0 to 13 are clamped into that range.
[[nodiscard]] double filterSupport(int32_t filter);

}  // namespace zd
