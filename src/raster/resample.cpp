/*
 * Computes resampled pixels in two independent ways: whole rectangles of a rescaled image, and
 * single points weighted by a selectable kernel. A rectangle goes through one of two integer
 * paths, bilinear when neither axis shrinks and a triangle filter otherwise; both first work out
 * the source positions and weights of each column and row, then combine pixels with weights that
 * total 256. A point sample evaluates its kernel in floating point around the position and divides
 * by the total weight, so its kernels need no particular scale. Pixels are 0xTTRRGGBB with 255 as
 * fully transparent, and fully transparent black stands for "no colour" in the results.
 */
#include "raster/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/thread_spare.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
// The value of pi the filters are defined with.
constexpr double kPi = 3.14159265358979;

// --- kernels ------------------------------------------------------------------------

double sincOf(double x) {
  // The limit at 0; the quotient below would be 0 / 0, which is NaN and would spoil every sum it
  // enters.
  if (x == 0.0) return 1.0;
  const double px = kPi * x;
  return std::sin(px) / px;
}

double boxKernel(double x) { return x >= -0.5 && x < 0.5 ? 1.0 : 0.0; }

double triangleKernel(double x) {
  const double a = std::fabs(x);
  return a < 1.0 ? 1.0 - a : 0.0;
}

double quadraticKernel(double x) {
  const double a = std::fabs(x);
  if (a < 0.5) return 0.75 - x * x;
  if (a < 1.5) return 0.5 * (a - 1.5) * (a - 1.5);
  return 0.0;
}

// Does not interpolate: at a pixel centre the pixel itself weighs 2/3 and each direct neighbour
// 1/6, so even an unscaled sample is smoothed.
double bSplineKernel(double x) {
  const double a = std::fabs(x);
  if (a < 1.0) return (0.5 * a - 1.0) * x * x + 2.0 / 3.0;
  if (a < 2.0) return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
  return 0.0;
}

double hermiteKernel(double x) {
  const double a = std::fabs(x);
  return a < 1.0 ? (2.0 * a - 3.0) * x * x + 1.0 : 0.0;
}

// Is 1 at 0 and 0 at the other whole distances, so a sample at a pixel centre with scale 1 gives
// back that pixel. Between 1 and 2 it is negative, for example -0.0625 at 1.5, which is why sums
// of its weights need the checks at the end of filteredSample.
double catmullRomKernel(double x) {
  const double a = std::fabs(x);
  const double a2 = a * a;
  if (a < 1.0) return 0.5 * (3.0 * a2 * a - 5.0 * a2 + 2.0);
  if (a < 2.0) return 0.5 * (-a2 * a + 5.0 * a2 - 8.0 * a + 4.0);
  return 0.0;
}

double mitchellKernel(double x) {
  const double a = std::fabs(x);
  const double a2 = a * a;
  if (a < 1.0) return (7.0 / 6.0) * a2 * a - 2.0 * a2 + 8.0 / 9.0;
  if (a < 2.0) return -(7.0 / 18.0) * a2 * a + 2.0 * a2 - (10.0 / 3.0) * a + 16.0 / 9.0;
  return 0.0;
}

// Has no cut-off of its own; the support in kernelTable ends it. The Gaussian, cosine and Bessel
// kernels below rely on the same limit.
double sincKernel(double x) { return sincOf(x); }

double lanczosKernel(double x) {
  return std::fabs(x) < 3.0 ? sincOf(x) * sincOf(x / 3.0) : 0.0;
}

double gaussianKernel(double x) { return std::sqrt(2.0 / kPi) * std::exp(-2.0 * x * x); }

// Valid for |x| up to 1, where it reaches 0. Beyond that the cosine rises again, to a full 1 at x
// = 2, so its support must not be raised above 1.0.
double hanningKernel(double x) { return 0.5 + 0.5 * std::cos(kPi * x); }

double hammingKernel(double x) { return 0.54 + 0.46 * std::cos(kPi * x); }

double blackmanKernel(double x) {
  return 0.42 + 0.5 * std::cos(kPi * x) + 0.08 * std::cos(2.0 * kPi * x);
}

// J1(pi x) / (2x) from the power series of J1, which for the support's
// arguments (pi x below 10.2) converges in under 30 terms and loses about
// three digits to cancellation: cheaper than the general special function,
// and pi / 4 at 0 without a special case.
double besselKernel(double x) {
  const double q = kPi * kPi * x * x / 4.0;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k < 60; ++k) {
    // Each term follows from the one before, which avoids computing powers and factorials. At x =
    // 1, q is about 2.467 and the first factor is -q / 2, about -1.234.
    term *= -q / (static_cast<double>(k) * static_cast<double>(k + 1));
    sum += term;
    if (std::fabs(term) < 1e-17) break;
  }
  return kPi / 4.0 * sum;
}

// --- pixels in 16-bit lanes ------------------------------------------------------------
//
// A pixel 0xTTRRGGBB spread to one byte per 16-bit lane (blue, red, green,
// transparency from the bottom), so that one multiply weights all four
// channels; with weights summing to 256 no lane carries into the next.

constexpr uint64_t kLaneMask = 0x00FF00FF00FF00FFull;
// Rounding term just under one half: exact halves go down. Mixing 0 and 1 at 128 each gives 128 +
// 127 = 255, which shifts to 0, whereas kLaneHalf would give 1. The largest lane, 255 x 256 + 127
// = 65407, still fits 16 bits.
constexpr uint64_t kLaneHalfDown = 0x007F007F007F007Full;
constexpr uint64_t kLaneHalf = 0x0080008000800080ull;

constexpr uint64_t spread(uint32_t p) { return (uint64_t{p} | (uint64_t{p} << 24)) & kLaneMask; }
// Expects the upper byte of every lane to be 0, hence the kLaneMask after each shift by 8;
// leftover bits there would be ORed into neighbouring channels.
constexpr uint32_t pack(uint64_t v) { return static_cast<uint32_t>((v | (v >> 24)) & 0xFFFFFFFFu); }

// --- tap lists ---------------------------------------------------------------------------

// One destination column's (or row's) source taps: weights[offset[d] ..
// offset[d + 1]) apply to the sources first[d], first[d] + 1, ...
struct TapList {
  std::vector<int32_t> first;
  // Holds one entry more than there are destinations, starting with 0, so that count also works
  // for the last one.
  std::vector<size_t> offset;
  std::vector<int32_t> weights;

  [[nodiscard]] int32_t count(size_t d) const {
    return static_cast<int32_t>(offset[d + 1] - offset[d]);
  }
  [[nodiscard]] const int32_t* weightsOf(size_t d) const { return weights.data() + offset[d]; }
};

// Triangle taps of the destinations from .. to - 1 along an axis of srcCount
// source pixels, destination d standing for the source point d x f.
TapList triangleTaps(int32_t from, int32_t to, double f, int32_t srcCount) {
  // f is the number of source pixels per destination pixel and also the filter's half-width. With
  // f = 2, destination 1 is centred on source 2 and reads sources 0 to 4 with raw weights 0,
  // 500000, 1000000, 500000, 0, which normalize to 0, 64, 128, 64, 0.
  TapList taps;
  const auto n = static_cast<size_t>(int64_t{to} - from);
  taps.first.reserve(n);
  taps.offset.reserve(n + 1);
  taps.offset.push_back(0);
  const double last = static_cast<double>(srcCount) - 1.0;
  for (int64_t d = from; d < to; ++d) {
    const double c = static_cast<double>(d) * f;
    const double left = std::max(0.0, std::ceil(c - f));
    const double right = std::min(std::floor(c + f), last);
    // Fewer than two source pixels in reach: the nearest one takes the full weight. This happens
    // on an axis that grows (f = 0.25, destination 1 reaches just source 0) and for destinations
    // beyond the image, where right falls below left and the clamp picks the edge pixel.
    if (!(right - left >= 1.0)) {
      const double nearest = std::clamp(std::floor(c + 0.5), 0.0, last);
      taps.first.push_back(static_cast<int32_t>(nearest));
      taps.weights.push_back(256);
    } else {
      const auto l = static_cast<int32_t>(left);
      const auto r = static_cast<int32_t>(right);
      const size_t start = taps.weights.size();
      int64_t sum = 0;
      for (int32_t i = l; i <= r; ++i) {
        const double t = std::fabs(c - i) / f;
        // Fixed point in millionths, because normalizeKernel works on integers and corrects the
        // total exactly.
        const int32_t raw = t < 1.0 ? static_cast<int32_t>(std::floor((1.0 - t) * 1000000.0 + 0.5)) : 0;
        taps.weights.push_back(raw);
        sum += raw;
      }
      const int32_t count = r - l + 1;
      // Taken after the last push_back of this destination, since growing the vector may move its
      // storage.
      int32_t* w = taps.weights.data() + start;
      if (sum == 0) {
        // Every tap sits a whole filter width away (a point halfway between
        // two sources of an axis that grows): they share the pixel equally.
        std::fill(w, w + count, 1);
        // Must match the refilled weights, as normalizeKernel divides by it: two taps of 1 with
        // sum 2 become 128 each.
        sum = count;
      }
      normalizeKernel(w, count, sum);
      taps.first.push_back(l);
    }
    taps.offset.push_back(taps.weights.size());
  }
  return taps;
}

// --- the two rescaling paths ---------------------------------------------------------------

struct LinearTap {
  int32_t at;    // source index
  int32_t next;  // the following source index, the last one repeated
  uint32_t w;    // weight of next in sixteenths
};

// Bilinear positions of the destinations from .. to - 1: the source point is
// clamped into the image, so that positions outside the destination take
// the edge.
std::vector<LinearTap> linearTaps(int32_t from, int32_t to, double f, int32_t srcCount) {
  std::vector<LinearTap> taps;
  taps.reserve(static_cast<size_t>(int64_t{to} - from));
  const double last = static_cast<double>(srcCount) - 1.0;
  for (int64_t d = from; d < to; ++d) {
    // A source position at the last pixel has fraction 0, so the repeated neighbour in next then
    // carries no weight; it merely keeps the read inside the image.
    const double s = std::clamp(static_cast<double>(d) * f, 0.0, last);
    const double i = std::floor(s);
    const auto at = static_cast<int32_t>(i);
    // Rounding lets the weight reach 16 as well as 0: a fraction of 0.97 gives 16, which hands the
    // whole weight to next. The weight 16 - w therefore never goes below 0.
    const auto w = static_cast<uint32_t>(std::floor((s - i) * 16.0 + 0.5));
    taps.push_back({at, at + 1 < srcCount ? at + 1 : at, w});
  }
  return taps;
}

// Opacity in 0 .. 256 and the colour premultiplied by it.
struct Premultiplied {
  uint32_t a, r, g, b;
};

Premultiplied premultiply(uint32_t p) {
  const uint32_t t = p >> 24;
  uint32_t o = 255 - t;
  // Stretches 255 to 256 so that the shift by 8 is exact for opaque pixels: they keep their
  // channels and get a = 255. At transparency 128, o stays 127, a becomes 127 and a red of 200
  // becomes 99.
  if (o >= 128) ++o;
  return {(255 * o + 128) >> 8, (((p >> 16) & 0xFFu) * o + 128) >> 8,
          (((p >> 8) & 0xFFu) * o + 128) >> 8, ((p & 0xFFu) * o + 128) >> 8};
}

// The first digit of each pixel name is the column and the second the row, so p01 lies below p00
// and p10 to its right. The four products of the sixteenths always total 16 x 16 = 256.
uint32_t bilinearPixel(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx,
                       uint32_t wy) {
  // A shortcut for flat areas that also returns the pixel untouched, including any colour bits of
  // a fully transparent one.
  if (p00 == p01 && p00 == p10 && p00 == p11) return p00;
  const uint32_t w00 = (16 - wy) * (16 - wx);
  const uint32_t w01 = wy * (16 - wx);
  const uint32_t w10 = (16 - wy) * wx;
  const uint32_t w11 = wy * wx;
  const uint32_t t = p00 >> 24;
  // With equal transparency, weighting by opacity would change nothing, so the four channels are
  // mixed together in one 64-bit value.
  if (t == p01 >> 24 && t == p10 >> 24 && t == p11 >> 24) {
    const uint64_t v = w00 * spread(p00) + w01 * spread(p01) + w10 * spread(p10) +
                       w11 * spread(p11) + kLaneHalf;
    const uint32_t out = pack((v >> 8) & kLaneMask);
    return out >> 24 == 0xFFu ? kNone : out;
  }
  // Mixed transparency: colours count by their opacity, so that transparent pixels do not tint the
  // result. Opaque red 255 and a fully transparent black at equal weight give a = 128 and
  // premultiplied red 128, which unmixes to 255 again at transparency 127.
  const Premultiplied q00 = premultiply(p00);
  const Premultiplied q01 = premultiply(p01);
  const Premultiplied q10 = premultiply(p10);
  const Premultiplied q11 = premultiply(p11);
  const auto mix = [&](uint32_t Premultiplied::*channel) {
    return (q00.*channel * w00 + q01.*channel * w01 + q10.*channel * w10 + q11.*channel * w11 +
            128) >> 8;
  };
  const uint32_t a = mix(&Premultiplied::a);
  // Also keeps unmix from dividing by 0.
  if (a == 0) return kNone;
  const auto unmix = [&](uint32_t c) { return std::min<uint32_t>((c * 255 + a / 2) / a, 255); };
  return (255 - a) << 24 | unmix(mix(&Premultiplied::r)) << 16 |
         unmix(mix(&Premultiplied::g)) << 8 | unmix(mix(&Premultiplied::b));
}

void rescaleBilinear(const uint32_t* pixels, int32_t srcWidth, int32_t srcHeight, double fx,
                     double fy, int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint32_t* out) {
  const std::vector<LinearTap> cols = linearTaps(x0, x1, fx, srcWidth);
  const std::vector<LinearTap> rows = linearTaps(y0, y1, fy, srcHeight);
  const auto stride = static_cast<size_t>(srcWidth);
  for (const LinearTap& row : rows) {
    const uint32_t* top = pixels + static_cast<size_t>(row.at) * stride;
    const uint32_t* below = pixels + static_cast<size_t>(row.next) * stride;
    for (const LinearTap& col : cols) {
      *out++ = bilinearPixel(top[col.at], below[col.at], top[col.next], below[col.next], col.w,
                             row.w);
    }
  }
}

// Filters in two passes: for each destination row the source rows are summed into one line of
// lanes, then every destination pixel sums its taps from that line. Needs at least one column,
// which rescaleImageWindow ensures; otherwise span would be meaningless. Transparency is averaged
// as a fourth channel, without weighting the colours by it.
void rescaleTriangle(const uint32_t* pixels, int32_t srcWidth, int32_t srcHeight, double fx,
                     double fy, int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint32_t* out) {
  const TapList cols = triangleTaps(x0, x1, fx, srcWidth);
  const TapList rows = triangleTaps(y0, y1, fy, srcHeight);
  const size_t colCount = cols.first.size();
  // The source columns the window reads, vertically filtered once per row.
  int32_t firstColumn = srcWidth;
  int32_t lastColumn = -1;
  for (size_t d = 0; d < colCount; ++d) {
    firstColumn = std::min(firstColumn, cols.first[d]);
    lastColumn = std::max(lastColumn, cols.first[d] + cols.count(d) - 1);
  }
  // Limits the vertical pass to the source columns some tap reads, so a narrow window of a wide
  // image stays cheap. Column indices must therefore be shifted by firstColumn when column is
  // read.
  const auto span = static_cast<size_t>(lastColumn - firstColumn + 1);
  std::vector<uint64_t> column(span);
  const auto stride = static_cast<size_t>(srcWidth);
  for (size_t y = 0; y < rows.first.size(); ++y) {
    std::fill(column.begin(), column.end(), kLaneHalfDown);
    const int32_t* w = rows.weightsOf(y);
    const int32_t n = rows.count(y);
    for (int32_t k = 0; k < n; ++k) {
      const auto weight = static_cast<uint64_t>(w[k]);
      if (weight == 0) continue;
      const uint32_t* src = pixels + static_cast<size_t>(rows.first[y] + k) * stride +
                            static_cast<size_t>(firstColumn);
      for (size_t i = 0; i < span; ++i) column[i] += weight * spread(src[i]);
    }
    // Brings every lane back to a plain byte before the horizontal pass, which multiplies by up to
    // 256 again and would otherwise carry into the next lane.
    for (uint64_t& v : column) v = (v >> 8) & kLaneMask;
    for (size_t x = 0; x < colCount; ++x) {
      const int32_t* cw = cols.weightsOf(x);
      const uint64_t* c = column.data() + (cols.first[x] - firstColumn);
      uint64_t v = kLaneHalfDown;
      const int32_t m = cols.count(x);
      for (int32_t k = 0; k < m; ++k) v += static_cast<uint64_t>(cw[k]) * c[k];
      *out++ = pack((v >> 8) & kLaneMask);
    }
  }
}

// --- point sampling ------------------------------------------------------------------------

constexpr int32_t kFixedWeights = 128;

// Limits a scale to 1 ... kMaxSampleScale: below 1 the kernel would become narrower than its own
// support and could miss every pixel, and the upper limit bounds the sampling window.
double sampleScale(double s) {
  if (!(s >= 1.0)) return 1.0;  // NaN included
  return std::min(s, kMaxSampleScale);
}

// Rounds to the nearest byte. The first test is written so that NaN gives 0 too, and both limits
// come before the cast, which is undefined for values out of range.
uint32_t channelByte(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint32_t>(v + 0.5);
}

}  // namespace

// Indexed by filter number, so the order is part of the interface. The second value is the
// half-width in source pixels at scale 1; filteredSample evaluates no pixel beyond it.
const ResampleKernel kernelTable[kFilterCount] = {
    {boxKernel, 0.5},       {triangleKernel, 1.0}, {quadraticKernel, 1.5},
    {bSplineKernel, 2.0},   {hermiteKernel, 1.0},  {catmullRomKernel, 2.0},
    {mitchellKernel, 2.0},  {sincKernel, 4.0},     {lanczosKernel, 3.0},
    {gaussianKernel, 1.25}, {hanningKernel, 1.0},  {hammingKernel, 1.0},
    {blackmanKernel, 1.0},  {besselKernel, 3.2383},
};

const ResampleKernel& resampleKernel(int32_t filter) {
  return kernelTable[std::clamp(filter, 0, kFilterCount - 1)];
}

// For example, the Lanczos entry with support 3 and blur 2 reaches 6 pixels to each side.
double filterReach(int32_t filter, double blur) { return resampleKernel(filter).support * blur; }

// Scales non-negative weights, whose total is sum, to integers that total exactly 256, as the lane
// arithmetic requires. Rounding leaves an error of at most n / 2, which is spread in steps of one
// from the ends inwards, where a filter's weights are usually smallest. Weights 1, 1, 1 become 85
// each, 255 together, and the first is raised: 86, 85, 85. With sum below 1 nothing is scaled and
// at most 256 weights are raised by one.
void normalizeKernel(int32_t* weights, int32_t n, int64_t sum) {
  if (weights == nullptr || n < 1) return;
  int64_t err = -256;
  if (sum >= 1) {
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int64_t w = (int64_t{weights[i]} * 256 + sum / 2) / sum;
      weights[i] = static_cast<int32_t>(std::clamp<int64_t>(w, 0, INT32_MAX));
      total += weights[i];
    }
    err = total - 256;
  }
  err = std::clamp<int64_t>(err, -n, n);
  // Positions from both ends inwards: first, last, second, second-to-last ...
  const auto position = [n](int32_t k) { return k % 2 == 0 ? k / 2 : n - 1 - k / 2; };
  if (err < 0) {
    for (int32_t k = 0; k < -err; ++k) ++weights[position(k)];
  } else {
    // A weight already at 0 is passed over, so that none turns negative.
    for (int32_t k = 0; k < n && err > 0; ++k) {
      int32_t& w = weights[position(k)];
      if (w > 0) {
        --w;
        --err;
      }
    }
  }
}

// The window is given in destination pixels and may reach outside the destination. Positions and
// weights depend on the full sizes and the destination index, not on the window, so adjoining
// windows fit together without seams. An unusable source or window gives an empty vector.
std::vector<uint32_t> rescaleImageWindow(const uint32_t* pixels, int32_t srcWidth,
                                         int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                         int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  if (pixels == nullptr || srcWidth < 1 || srcHeight < 1) return {};
  const int64_t w = int64_t{x1} - x0;
  const int64_t h = int64_t{y1} - y0;
  // Each side is checked before the product: a side can come close to 2^32, and multiplying two of
  // those would overflow int64_t.
  if (w < 1 || h < 1 || w > kMaxCanvasPixels || h > kMaxCanvasPixels ||
      w * h > kMaxCanvasPixels) {
    return {};
  }
  const double fx = static_cast<double>(srcWidth) / std::max(dstWidth, 1);
  const double fy = static_cast<double>(srcHeight) / std::max(dstHeight, 1);
  std::vector<uint32_t> out(static_cast<size_t>(w * h));
  // One shrinking axis is enough for the triangle path, since bilinear reads just two neighbours
  // per axis and would skip source pixels. Going from 100 x 100 to 50 x 200 gives fx = 2 and fy =
  // 0.5 and so takes the second branch.
  if (fx <= 1.0 && fy <= 1.0) {
    rescaleBilinear(pixels, srcWidth, srcHeight, fx, fy, x0, x1, y0, y1, out.data());
  } else {
    rescaleTriangle(pixels, srcWidth, srcHeight, fx, fy, x0, x1, y0, y1, out.data());
  }
  return out;
}

std::vector<uint32_t> rescaleImage(const uint32_t* pixels, int32_t width, int32_t height,
                                   int32_t newWidth, int32_t newHeight) {
  return rescaleImageWindow(pixels, width, height, newWidth, newHeight, 0, newWidth, 0,
                            newHeight);
}

// Pixel centres lie at whole coordinates, and a scale above 1 widens the kernel so that a
// shrinking transform averages all the pixels it covers. Colours are weighted by kernel and
// opacity, transparency by the kernel alone.
uint32_t filteredSample(const SampleImage& image, int32_t filter, double x, double y,
                        double scaleX, double scaleY) {
  const int32_t width = image.width;
  const int32_t height = image.height;
  if (image.pixels == nullptr || width < 1 || height < 1) return kNone;
  // Has to precede the window computation, whose results are converted to integers.
  if (!std::isfinite(x) || !std::isfinite(y)) return kNone;
  const ResampleKernel& kernel = resampleKernel(filter);
  const double sx = sampleScale(scaleX);
  const double sy = sampleScale(scaleY);
  const double leftD = std::ceil(x - kernel.support * sx);
  const double rightD = std::floor(x + kernel.support * sx);
  const double topD = std::ceil(y - kernel.support * sy);
  const double bottomD = std::floor(y + kernel.support * sy);
  // Compared as doubles, because a far-off position might not fit an int32_t; after this test the
  // window is known to touch the image.
  if (leftD >= width || rightD < 0.0 || topD >= height || bottomD < 0.0) return kNone;
  // The window is at most 2 x support x kMaxSampleScale + 1 wide and overlaps
  // the image, so its bounds are small integers.
  const auto left = static_cast<int32_t>(leftD);
  const auto right = static_cast<int32_t>(rightD);
  const auto top = static_cast<int32_t>(topD);
  const auto bottom = static_cast<int32_t>(bottomD);
  const auto stride = static_cast<size_t>(width);
  const auto at = [&](int32_t i, int32_t j) {
    return image.pixels[static_cast<size_t>(j) * stride + static_cast<size_t>(i)];
  };

  // A window well inside the image whose pixels are all equal has that pixel as its weighted mean,
  // so the kernel need not be evaluated. Near the edges the outside counts as transparent, so the
  // shortcut does not apply.
  if (left >= 0 && right < width - 1 && top >= 0 && bottom < height) {
    const uint32_t first = at(left, top);
    bool uniform = true;
    for (int32_t j = top; j <= bottom && uniform; ++j) {
      for (int32_t i = left; i <= right; ++i) {
        if (at(i, j) != first) {
          uniform = false;
          break;
        }
      }
    }
    if (uniform) return first;
  }

  const int32_t nx = right - left + 1;
  const int32_t ny = bottom - top + 1;
  double fixedX[kFixedWeights];
  double fixedY[kFixedWeights];
  double* wx = fixedX;
  double* wy = fixedY;
  std::optional<std::vector<double>> own;  // when the thread keeps none
  // Wide windows exceed the stack arrays: a support of 4 at scale 16 around a whole coordinate
  // spans 129 pixels. Both axes then share one vector, columns first, which must not be resized
  // again while wx and wy point into it.
  if (nx > kFixedWeights || ny > kFixedWeights) {
    std::vector<double>* weights = ThreadSpare<std::vector<double>>::get();
    if (!weights) weights = &own.emplace();
    weights->resize(static_cast<size_t>(nx) + static_cast<size_t>(ny));
    wx = weights->data();
    wy = weights->data() + nx;
  }
  for (int32_t i = 0; i < nx; ++i) wx[i] = kernel.kernel((x - (left + i)) / sx);
  for (int32_t j = 0; j < ny; ++j) wy[j] = kernel.kernel((y - (top + j)) / sy);

  // Columns outside the image hold 0xFF000000: they weigh in with
  // transparency 255 and no opacity, so only their total weight counts.
  const int32_t inLeft = std::max(left, 0);
  const int32_t inRight = std::min(right, width - 1);
  double rowWeight = 0.0;
  double insideWeight = 0.0;
  for (int32_t i = 0; i < nx; ++i) {
    rowWeight += wx[i];
    if (left + i >= inLeft && left + i <= inRight) insideWeight += wx[i];
  }
  const double outsideWeight = rowWeight - insideWeight;

  double sumW = 0.0, sumT = 0.0, sumO = 0.0, sumR = 0.0, sumG = 0.0, sumB = 0.0;
  for (int32_t j = 0; j < ny; ++j) {
    const int32_t row = top + j;
    const double v = wy[j];
    sumW += v * rowWeight;
    if (row < 0 || row >= height) {
      // A row outside adds its whole weight as full transparency and nothing to the opacity or
      // colour sums, so samples fade out across the border.
      sumT += 255.0 * v * rowWeight;
      continue;
    }
    double t = 255.0 * outsideWeight;
    double o = 0.0, r = 0.0, g = 0.0, b = 0.0;
    for (int32_t i = inLeft; i <= inRight; ++i) {
      const uint32_t p = at(i, row);
      const double u = wx[i - left];
      const auto tp = static_cast<double>(p >> 24);
      // Opacity times column weight, the factor for the colours. For one opaque pixel of red 200
      // and one fully transparent pixel, each of weight 1, the sums give transparency 255 / 2 =
      // 127.5, stored as 128, and red 200 x 255 / 255 = 200.
      const double ou = (255.0 - tp) * u;
      t += tp * u;
      o += ou;
      r += static_cast<double>((p >> 16) & 0xFFu) * ou;
      g += static_cast<double>((p >> 8) & 0xFFu) * ou;
      b += static_cast<double>(p & 0xFFu) * ou;
    }
    sumT += v * t;
    sumO += v * o;
    sumR += v * r;
    sumG += v * g;
    sumB += v * b;
  }
  // Kernels with negative lobes can leave a total near 0 or an opacity that
  // does not add up; such a sample has no colour.
  if (!(sumW > 1e-12)) return kNone;
  const double transparency = sumT / sumW;
  // From 254.5 up the transparency would round to 255, so the uniform empty value is returned in
  // place of an invisible colour. The second test protects the divisions by sumO; both are negated
  // so that NaN is caught as well.
  if (!(transparency < 254.5) || !(sumO > 1e-12)) return kNone;
  return channelByte(transparency) << 24 | channelByte(sumR / sumO) << 16 |
         channelByte(sumG / sumO) << 8 | channelByte(sumB / sumO);
}

}  // namespace zd
