// Resampling of pixel images: the rescaling that resizes the canvas, draws
// scaled merges and scaled replay blocks (rescaleImage, declared with the
// canvas interface, and rescaleImageWindow), and the point sampling through
// one of fourteen reconstruction filters that the warps and rotated merges
// use (filteredSample).
//
// Pixels are 0xTTRRGGBB (TT transparency, 0 opaque), rows top to bottom with
// no gap. Nothing here resolves dynamic colour ids: sources are plain colours.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/draw_bmp.h"

namespace zd {

// --- reconstruction filters --------------------------------------------------------
//
// Filter numbers: 0 box, 1 triangle, 2 quadratic, 3 cubic B-spline, 4 Hermite,
// 5 Catmull-Rom, 6 Mitchell-Netravali (B = C = 1/3), 7 sinc, 8 Lanczos-3,
// 9 Gaussian, 10 Hanning, 11 Hamming, 12 Blackman, 13 Bessel. A kernel takes
// the distance from the sample point in (stretched) source pixels and is
// meant to be evaluated within its support; box to Mitchell-Netravali and
// Lanczos-3 give 0 outside their own range anyway.

struct ResampleKernel {
  double (*kernel)(double x);
  double support;
};

inline constexpr int32_t kFilterCount = 14;

extern const ResampleKernel kernelTable[kFilterCount];

// The table entry of a filter number; numbers outside 0 to 13 are clamped
// into that range (callers pass the number a caller of the surface gave).
[[nodiscard]] const ResampleKernel& resampleKernel(int32_t filter);

// How far a filter reaches, in source pixels, once stretched by blur: the
// warps move whole pixels instead of resampling when this is at most 1.001.
[[nodiscard]] double filterReach(int32_t filter, double blur);

// --- rescaling ------------------------------------------------------------------------

// The destination columns x0 .. x1 - 1 and rows y0 .. y1 - 1 of the source
// rescaled to dstWidth x dstHeight, rows of x1 - x0 pixels; the caller owns
// the result. Destination pixel (x, y) stands for the source point
// (x * srcWidth / dstWidth, y * srcHeight / dstHeight). Where the image grows
// (or keeps its size) both ways it is interpolated bilinearly in sixteenths,
// premultiplying where neighbours differ in transparency; otherwise a
// separable triangle filter averages every channel, transparency included,
// and a fully transparent result may keep a colour. Where every triangle
// weight of a point is 0 (halfway between two sources along an axis that
// grows while the other shrinks) the sources it lies between share it
// equally.
//
// Empty when the pixels are null, a source side is below 1, the window is
// empty, or the window holds more than kMaxCanvasPixels pixels (measured in
// 64 bits before anything is allocated). dstWidth and dstHeight below 1
// count as 1. Window pixels outside the destination read only the source's
// edge pixels.
[[nodiscard]] std::vector<uint32_t> rescaleImageWindow(const uint32_t* pixels, int32_t srcWidth,
                                                       int32_t srcHeight, int32_t dstWidth,
                                                       int32_t dstHeight, int32_t x0, int32_t x1,
                                                       int32_t y0, int32_t y1);

// Scales n non-negative integer weights whose total is sum to a total of 256
// in place, spreading the rounding error by one unit per weight from both
// ends inwards (first, last, second, second-to-last ...). A sum below 1
// leaves the weights as they are and adds one to min(n, 256) of them in that
// order. A weight at 0 is passed over where one is to be taken away, so that
// none becomes negative.
void normalizeKernel(int32_t* weights, int32_t n, int64_t sum);

// --- point sampling -----------------------------------------------------------------

// A borrowed image: width x height pixels, rows top to bottom.
struct SampleImage {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// The largest kernel stretch filteredSample accepts, per axis; larger
// stretches (a warp's edge or a huge blur) are capped so that one sample
// reads a bounded window. 256 widens the widest kernel to about 1660 pixels.
inline constexpr double kMaxSampleScale = 256.0;

// The image filtered with kernel filter at the source point (x, y) (pixel
// centres on whole numbers), the kernel stretched by scaleX across and
// scaleY down. Outside the image counts as fully transparent, so samples
// near an edge come out partly transparent; colours are weighted by opacity.
// A nearly transparent result (transparency 254.5 or more) is 0xFF000000,
// as is a point whose window misses the image or any non-finite input.
// Scales are taken between 1 and kMaxSampleScale (NaN as 1); filter numbers
// are clamped as in resampleKernel. Allocates nothing up to windows of 128
// pixels per side and reuses one buffer per thread beyond that.
[[nodiscard]] uint32_t filteredSample(const SampleImage& image, int32_t filter, double x, double y,
                                      double scaleX, double scaleY);

}  // namespace zd
