// The replay of a recording into a raster canvas: MetaDrawImpl::replayToCanvas
// (declared with the recording) and, here, the scaled interpreter that also
// serves the vector devices for super-pixel blocks, with the rounding rules
// both share.
//
// A scaled replay multiplies every position and length by the raster scale
// ("bmpscale" x "dpi" / 96). Integers are rounded to the nearest whole pixel;
// doubles that land within a tenth of a whole pixel are pulled onto it. The
// -1e-7 in both rules makes exact halves and exact integers lean down, so that
// two adjacent edges never round apart.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

class DrawBMP;
class MetaDrawImpl;

// A scaled canvas may hold at most this many pixels; a replay scale that
// would make the surface larger falls back to 1.
inline constexpr int64_t kMaxScaledReplayPixels = 33554431;

namespace detail {

// floor(v x s - 1e-7 + 0.5), kept inside 32 bits (NaN gives 0).
[[nodiscard]] int32_t scaledInt(double v, double s);
// w = v x s - 1e-7, then floor(w) when w lies within 0.1 above it, ceil(w)
// when within 0.1 below it, else w. NaN and infinities pass through.
[[nodiscard]] double scaledDouble(double v, double s);
// The canvas edge width of a replay at scale s: the nearest integer below 2,
// above that the integer part of s after the double rule.
[[nodiscard]] int32_t replayEdgeWidth(double s);
// The raster scale bmpscale x dpi / 96 of a surface of width x height: 1 when
// it is not a positive number, and 1 when the scaled surface,
// I(width) x I(height) counted in 64 bits, would pass
// kMaxScaledReplayPixels.
[[nodiscard]] double replayScale(double bmpscale, double dpi, int32_t width, int32_t height);

}  // namespace detail

// Interprets the records of rec from start to the end of what is recorded into
// canvas with every position and length scaled by rec.lastReplayScale (the
// rounding rules apply even at scale 1). The recording is first closed for
// reading. With blockStart above 0, drawing records are skipped until the
// first BeginSuperPixelMode at or after blockStart (colour records are read
// throughout) and the replay stops after the CommitSuperPixels that ends the
// block, returning that record's position; otherwise it returns the end.
// rec.recordPosition is left on the record where it stopped.
int32_t replayToBitmap(MetaDrawImpl& rec, DrawBMP& canvas, int32_t start, int32_t blockStart);

// The pixels a super-pixel block draws, cropped to the rectangle it touched.
struct SuperPixelBlock {
  std::vector<uint32_t> pixels;  // width x height ARGB, rows from the top
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Renders the block that begins at rec.recordPosition (the BeginSuperPixelMode
// record a vector replay has reached) into a temporary width x height canvas
// at scale 1, every dynamic colour, symbol and clip recorded before it in force,
// and crops it.
// out is first set to (0, 0, width, height) with no pixels. False, with no
// pixels, when width or height is below 1 or the block draws nothing but
// fully transparent pixels. rec.lastReplayScale is the same afterwards;
// rec.recordPosition is left on the block's CommitSuperPixels record.
[[nodiscard]] bool renderSuperPixelBlock(MetaDrawImpl& rec, int32_t width, int32_t height,
                                         SuperPixelBlock& out);

}  // namespace zd
