#include "raster/compositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {

// --- blur ---------------------------------------------------------------------------

void blurPlane(uint8_t* plane, size_t planeSize, int32_t stride, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1, int32_t taps, const uint32_t* weights) {
  if (plane == nullptr || weights == nullptr || y1 <= y0 || x1 <= x0 || stride <= 0 || taps < 3) {
    return;
  }
  if (x0 < 0 || y0 < 0 || x1 > stride ||
      static_cast<uint64_t>(y1 - 1) * static_cast<uint64_t>(stride) + static_cast<uint64_t>(x1) >
          planeSize) {
    return;
  }
  uint64_t total = 0;
  for (int32_t k = 0; k < taps; ++k) total += weights[k];
  if (total == 0) return;

  const int32_t half = (taps - 1) / 2;
  const int32_t longest = std::max(x1 - x0, y1 - y0);
  // Room for the taps past the last value too, so that an even kernel (one
  // more tap after the centre than before it) reads inside the buffer.
  std::vector<uint32_t> line(static_cast<size_t>(longest) + static_cast<size_t>(taps));
  std::vector<uint8_t> out(static_cast<size_t>(longest));

  // Blurs n values read and written through `at`, one line at a time.
  const auto blurLine = [&](int32_t n, auto&& at) {
    const uint32_t first = at(0);
    const uint32_t last = at(n - 1);
    std::fill(line.begin(), line.begin() + half, first);
    for (int32_t i = 0; i < n; ++i) line[static_cast<size_t>(half + i)] = at(i);
    std::fill(line.begin() + half + n, line.end(), last);
    for (int32_t i = 0; i < n; ++i) {
      uint64_t sum = 0;
      const uint32_t* window = line.data() + i;
      for (int32_t k = 0; k < taps; ++k) sum += static_cast<uint64_t>(window[k]) * weights[k];
      out[static_cast<size_t>(i)] = static_cast<uint8_t>(sum / total);
    }
    for (int32_t i = 0; i < n; ++i) at(i) = out[static_cast<size_t>(i)];
  };

  const auto ustride = static_cast<size_t>(stride);
  for (int32_t y = y0; y < y1; ++y) {
    uint8_t* base = plane + static_cast<size_t>(y) * ustride + static_cast<size_t>(x0);
    blurLine(x1 - x0, [base](int32_t i) -> uint8_t& { return base[i]; });
  }
  for (int32_t x = x0; x < x1; ++x) {
    uint8_t* base = plane + static_cast<size_t>(y0) * ustride + static_cast<size_t>(x);
    blurLine(y1 - y0, [base, ustride](int32_t i) -> uint8_t& {
      return base[static_cast<size_t>(i) * ustride];
    });
  }
}

// --- fills and moves -------------------------------------------------------------------

void fillOutsideRect(DrawBMPImpl& canvas, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                     uint32_t fill) {
  const int32_t w = canvas.width;
  const int32_t h = canvas.height;
  const bool dynamic = (fill >> 16) == 0xFFFEu;
  const uint32_t plain = fill >= kSuperPixelMarker ? 0xFF000000u : fill;
  // Columns [from, to) of row y.
  const auto span = [&](int32_t y, int32_t from, int32_t to) {
    from = std::max(from, 0);
    to = std::min(to, w);
    if (from >= to) return;
    uint32_t* r = canvas.row(y);
    if (!dynamic) {
      std::fill(r + from, r + to, plain);
      return;
    }
    for (int32_t x = from; x < to; ++x) {
      const uint32_t c = canvas.resolve(fill, x, y);
      r[x] = (c >> 24) == 0xFFu ? 0xFF000000u : c;
    }
  };
  if (y0 <= y1) {
    for (int32_t y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y) {
      span(y, 0, x0);
      // x1 + 1 computed in 64 bits: x1 may be the largest int.
      span(y, static_cast<int32_t>(std::min<int64_t>(int64_t{x1} + 1, w)), w);
    }
  }
  for (int32_t y = 0; y < std::min(y0, h); ++y) span(y, 0, w);
  for (int32_t y = static_cast<int32_t>(std::max<int64_t>(int64_t{y1} + 1, 0)); y < h; ++y) {
    span(y, 0, w);
  }
}

double filterSupport(int32_t filter) {
  // box, triangle, quadratic, cubic B-spline, Hermite, Catmull-Rom,
  // Mitchell-Netravali, sinc, Lanczos-3, Gaussian, Hanning, Hamming,
  // Blackman, Bessel.
  static constexpr double kSupport[14] = {0.5, 1.0, 1.5,  2.0, 1.0, 2.0, 2.0,
                                          4.0, 3.0, 1.25, 1.0, 1.0, 1.0, 3.2383};
  return kSupport[std::clamp(filter, 0, 13)];
}

void translateImage(DrawBMPImpl& canvas, uint32_t fill, int32_t filter, double dx, double dy,
                    double blur) {
  canvas.commitSuperPixels();
  const bool whole =
      std::isfinite(dx) && std::isfinite(dy) && std::floor(dx) == dx && std::floor(dy) == dy;
  if (!whole || !(filterSupport(filter) * blur <= 1.001)) {
    canvas.rAffineTransform(fill, filter, 1.0, 0.0, dx, 0.0, 1.0, -dy, blur);
    return;
  }
  if (dx == 0.0 && dy == 0.0) return;
  const int64_t w = canvas.width;
  const int64_t h = canvas.height;
  // Destination pixel (x, y) takes source (x + dx, y - dy). Shifts beyond the
  // canvas leave no target, so they are clamped before any conversion.
  const auto sx =
      static_cast<int64_t>(std::clamp(dx, -static_cast<double>(w), static_cast<double>(w)));
  const auto sy =
      static_cast<int64_t>(std::clamp(dy, -static_cast<double>(h), static_cast<double>(h)));
  const int64_t left = std::max<int64_t>(0, -sx);
  const int64_t right = std::min<int64_t>(w - 1, w - 1 - sx);
  const int64_t top = std::max<int64_t>(0, sy);
  const int64_t bottom = std::min<int64_t>(h - 1, h - 1 + sy);
  if (left > right || top > bottom) {
    fillOutsideRect(canvas, 0, -1, 1, 0, fill);
    return;
  }
  const auto count = static_cast<size_t>(right - left + 1);
  const auto moveRow = [&](int64_t y) {
    uint32_t* dst = canvas.row(static_cast<int32_t>(y)) + left;
    const uint32_t* src = canvas.row(static_cast<int32_t>(y - sy)) + left + sx;
    std::memmove(dst, src, count * sizeof(uint32_t));
  };
  // Moving down reads rows above, so go bottom-up; moving up, top-down.
  if (sy > 0) {
    for (int64_t y = bottom; y >= top; --y) moveRow(y);
  } else {
    for (int64_t y = top; y <= bottom; ++y) moveRow(y);
  }
  fillOutsideRect(canvas, static_cast<int32_t>(left), static_cast<int32_t>(right),
                  static_cast<int32_t>(top), static_cast<int32_t>(bottom), fill);
}

}  // namespace zd
