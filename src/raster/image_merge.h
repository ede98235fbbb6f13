// The pixel routines of the image merges (mergeWithScaling, mergeWithRotation
// and mergeBitMap of DrawBMPImpl, defined in image_merge.cpp): compositing of
// one plain colour into one pixel, and the copy of a block of pixels into the
// canvas with an extra transparency.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zd {

class DrawBMPImpl;

// The plain colour c composited over the stored pixel p as merged images are:
// c with transparency above 254 leaves p, opaque c or a fully transparent p
// give c; over an opaque p the channels are weighted by v = T + (T >> 7) of
// 256; over a translucent p by what each contributes, the transparencies
// multiplying ((Tp x T x 65794) >> 24, about Tp x T / 255).
[[nodiscard]] constexpr uint32_t alphaComposite(uint32_t p, uint32_t c) {
  const uint32_t t = c >> 24;
  if (t > 254) return p;
  const uint32_t tp = p >> 24;
  if (t == 0 || tp == 255) return c;
  if (tp == 0) {
    const uint32_t v = t + (t >> 7);
    const uint32_t rb =
        (((c & 0xFF00FFu) * (256 - v) + (p & 0xFF00FFu) * v + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t g = (((c & 0xFF00u) * (256 - v) + (p & 0xFF00u) * v + 0x8000u) >> 8) & 0xFF00u;
    return rb | g;
  }
  const uint32_t wc = (255 - t) * 255;
  const uint32_t wp = (255 - tp) * t;
  const uint32_t w = 65025 - tp * t;  // wc + wp, never 0 here
  const auto mix = [&](int shift) {
    return (((c >> shift) & 0xFFu) * wc + ((p >> shift) & 0xFFu) * wp) / w;
  };
  const uint32_t tt = static_cast<uint32_t>((uint64_t{tp} * t * 65794u) >> 24);
  return tt << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
}

// Composites the plain colour c into pixel `index` of the canvas buffer (no
// clip test, no dynamic colours). A pixel that holds a super-pixel marker
// takes c into its samples, or is replaced by an opaque c.
void alphaPlot(DrawBMPImpl& canvas, size_t index, uint32_t c);

// Draws count / width rows of width pixels with the top-left one at (x, y),
// inside the clip. With transparency 0 opaque pixels are stored, fully
// transparent ones skipped and the rest composited; a transparency t > 0
// turns a pixel's Ts into t - t x Ts / 255 + Ts (negative t counts as 0).
// Nothing when width < 1 or count < width or pixels is null.
void mergePixels(DrawBMPImpl& canvas, int32_t count, const uint32_t* pixels, int32_t width,
                 int32_t x, int32_t y, int32_t transparency);

}  // namespace zd
