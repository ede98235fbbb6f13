// Image merges of the raster canvas: another canvas drawn into a rectangle
// (scaled when the sizes differ), another canvas drawn rotated about a point,
// and a block of ARGB pixels handed in by the recording.
//
// Sources are read through the DrawBMP interface (getPixels settles their
// pending super pixels). A canvas merged into itself is read from a copy, so
// that no pixel is read after it has been drawn over.
#include "raster/image_merge.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/draw_bmp_impl.h"
#include "raster/resample.h"

namespace zd {
namespace {

// Beyond this distance from the canvas no part of a source (each side at
// most kMaxCanvasPixels) can reach it, whatever its rotation.
constexpr double kFarAway = 1073741824.0;  // 2^30

// The pixels of a source canvas, copied when the source is the canvas
// itself.
struct SourcePixels {
  const uint32_t* data = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> copy;
};

[[nodiscard]] bool readSource(DrawBMP* source, const DrawBMPImpl& target, SourcePixels& out) {
  if (source == nullptr) return false;
  const ValueArray<uint32_t> all = source->getPixels();
  out.width = source->getWidth();
  out.height = source->getHeight();
  if (out.width < 1 || out.height < 1 ||
      int64_t{all.size()} != int64_t{out.width} * int64_t{out.height}) {
    return false;
  }
  out.data = all.data;
  if (source == &target) {
    out.copy.assign(all.begin(), all.end());
    out.data = out.copy.data();
  }
  return true;
}

// The columns (or rows) [first, last] of a block starting at `origin` with
// `extent` pixels that fall inside [lo, hi]; empty when first > last.
struct Range {
  int64_t first, last;
  [[nodiscard]] bool empty() const { return first > last; }
};
[[nodiscard]] Range visible(int64_t origin, int64_t extent, int64_t lo, int64_t hi) {
  return {std::max<int64_t>(0, lo - origin), std::min<int64_t>(extent, hi - origin + 1) - 1};
}

}  // namespace

// --- pixel routines ---------------------------------------------------------------------

void alphaPlot(DrawBMPImpl& canvas, size_t index, uint32_t c) {
  if ((c >> 24) > 254) return;
  uint32_t& p = canvas.pixels[index];
  if (p < kSuperPixelMarker) {
    p = alphaComposite(p, c);
  } else if (c <= 0x00FFFFFFu) {
    canvas.releaseSuperPixel(p);
    p = c;
  } else {
    canvas.compositeIntoSuperPixel(p, c);
  }
}

void mergePixels(DrawBMPImpl& canvas, int32_t count, const uint32_t* pixels, int32_t width,
                 int32_t x, int32_t y, int32_t transparency) {
  if (pixels == nullptr || width < 1 || count < width) return;
  const ClipRect& clip = canvas.clipRect;
  if (clip.empty()) return;
  const int32_t rows = count / width;
  const Range cols = visible(x, width, clip.left, clip.right);
  const Range lines = visible(y, rows, clip.top, clip.bottom);
  if (cols.empty() || lines.empty()) return;
  const uint32_t t = transparency > 0 ? static_cast<uint32_t>(std::min(transparency, 255)) : 0;
  const int64_t canvasWidth = canvas.width;
  for (int64_t r = lines.first; r <= lines.last; ++r) {
    const uint32_t* src = pixels + static_cast<size_t>(r) * static_cast<size_t>(width);
    const int64_t base = (y + r) * canvasWidth + x;
    for (int64_t c = cols.first; c <= cols.last; ++c) {
      const uint32_t s = src[c];
      const auto at = static_cast<size_t>(base + c);
      if (t == 0) {
        if (s <= 0x00FFFFFFu && canvas.pixels[at] < kSuperPixelMarker) {
          canvas.pixels[at] = s;
        } else if (s < 0xFF000000u) {
          alphaPlot(canvas, at, s);
        }
        continue;
      }
      const uint32_t ts = s >> 24;
      const uint32_t merged = t - (t * ts) / 255 + ts;
      if (merged < 255) alphaPlot(canvas, at, merged << 24 | (s & 0xFFFFFFu));
    }
  }
}

// --- merges -----------------------------------------------------------------------------

void DrawBMPImpl::mergeBitMap(int32_t count, const uint32_t* block, int32_t w, int32_t x,
                              int32_t y) {
  mergePixels(*this, count, block, w, x, y, 0);
}

void DrawBMPImpl::mergeWithScaling(DrawBMP* source, int32_t x, int32_t y, int32_t w, int32_t h,
                                   int32_t t) {
  if (source == nullptr || t > 254) return;
  SourcePixels src;
  if (!readSource(source, *this, src)) return;
  const int32_t ws = src.width;
  const int32_t hs = src.height;
  if (w == ws && h == hs) {
    mergePixels(*this, ws * hs, src.data, ws, x, y, t);
    return;
  }
  // From here on the source keeps its own transparency: t is not applied.
  const int32_t targetW = w < 0 ? ws : w;
  const int32_t targetH = h < 0 ? hs : h;
  if (clipRect.empty()) return;
  const Range cols = visible(x, targetW, clipRect.left, clipRect.right);
  const Range lines = visible(y, targetH, clipRect.top, clipRect.bottom);
  if (cols.empty() || lines.empty()) return;
  if (targetW == ws && targetH == hs) {
    for (int64_t r = lines.first; r <= lines.last; ++r) {
      const uint32_t* s = src.data + static_cast<size_t>(r) * static_cast<size_t>(ws);
      const int64_t base = (y + r) * int64_t{width} + x;
      for (int64_t c = cols.first; c <= cols.last; ++c) {
        alphaPlot(*this, static_cast<size_t>(base + c), s[c]);
      }
    }
    return;
  }
  // Only the visible window of the scaled image is computed; it is no larger
  // than the clip.
  const auto x0 = static_cast<int32_t>(cols.first);
  const auto x1 = static_cast<int32_t>(cols.last + 1);
  const auto y0 = static_cast<int32_t>(lines.first);
  const auto y1 = static_cast<int32_t>(lines.last + 1);
  const std::vector<uint32_t> window =
      rescaleImageWindow(src.data, ws, hs, targetW, targetH, x0, x1, y0, y1);
  const auto windowW = static_cast<size_t>(x1 - x0);
  if (window.size() != windowW * static_cast<size_t>(y1 - y0)) return;
  for (int32_t r = y0; r < y1; ++r) {
    const uint32_t* s = window.data() + static_cast<size_t>(r - y0) * windowW;
    const auto base = static_cast<size_t>((int64_t{y} + r) * int64_t{width} + x + x0);
    for (size_t c = 0; c < windowW; ++c) alphaPlot(*this, base + c, s[c]);
  }
}

void DrawBMPImpl::mergeWithRotation(DrawBMP* source, double x, double y, double angle) {
  if (source == nullptr || !std::isfinite(angle) || !(std::fabs(x) < kFarAway) ||
      !(std::fabs(y) < kFarAway)) {
    return;
  }
  SourcePixels src;
  if (!readSource(source, *this, src)) return;
  if (clipRect.empty()) return;
  const int64_t ws = src.width;
  const int64_t hs = src.height;
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  const auto x0 = static_cast<int64_t>(std::floor(x + 0.5));
  const auto y0 = static_cast<int64_t>(std::floor(y + 0.5));
  const auto near = [a](double k) { return std::fabs(a - k) <= 0.1; };

  // Right angles: exact copies. Each case gives the canvas rectangle the
  // rotated source covers and, for a canvas pixel (X, Y) in it, the source
  // column and row.
  int quarter = -1;
  if (near(0)) {
    quarter = 0;
  } else if (near(180)) {
    quarter = 2;
  } else if (near(90)) {
    quarter = 1;
  } else if (near(270)) {
    quarter = 3;
  }
  if (quarter >= 0) {
    int64_t left = 0, top = 0, w = ws, h = hs;
    switch (quarter) {
      case 0:
        left = x0, top = y0;
        break;
      case 2:
        left = x0 - ws, top = y0 - hs;
        break;
      case 1:
        left = x0, top = y0 - ws, w = hs, h = ws;
        break;
      default:
        left = x0 - hs, top = y0, w = hs, h = ws;
        break;
    }
    const int64_t fromX = std::max<int64_t>(left, clipRect.left);
    const int64_t toX = std::min<int64_t>(left + w - 1, clipRect.right);
    const int64_t fromY = std::max<int64_t>(top, clipRect.top);
    const int64_t toY = std::min<int64_t>(top + h - 1, clipRect.bottom);
    const auto canvasWidth = static_cast<size_t>(width);
    for (int64_t py = fromY; py <= toY; ++py) {
      const size_t base = static_cast<size_t>(py) * canvasWidth;
      for (int64_t px = fromX; px <= toX; ++px) {
        int64_t c = 0, r = 0;
        switch (quarter) {
          case 0:
            c = px - x0, r = py - y0;
            break;
          case 2:
            c = x0 - 1 - px, r = y0 - 1 - py;
            break;
          case 1:
            r = px - x0, c = y0 - 1 - py;
            break;
          default:
            r = x0 - 1 - px, c = py - y0;
            break;
        }
        alphaPlot(*this, base + static_cast<size_t>(px), src.data[static_cast<size_t>(r * ws + c)]);
      }
    }
    return;
  }

  // Any other angle: every canvas pixel of the rotated bounding box samples
  // the source at its rotated-back position with the triangle filter.
  const double theta = 3.14159265358979 * a / 180.0;
  const double cs = std::cos(theta);
  const double sn = std::sin(theta);
  const double fw = static_cast<double>(ws);
  const double fh = static_cast<double>(hs);
  double ox = 0, oy = 0, bx = 0, by = 0;
  if (a <= 90) {
    ox = x, oy = y - sn;
    bx = x, by = y - sn - sn * fw;
  } else if (a <= 180) {
    ox = x + cs, oy = y - 1;
    bx = cs * fw + x + cs, by = cs * fh + y - 1 - sn * fw;
  } else if (a <= 270) {
    ox = x - 1, oy = y + cs;
    bx = sn * fh + cs * fw + x - 1, by = cs * fh + y + cs;
  } else {
    ox = x + sn, oy = y;
    bx = sn * fh + x + sn, by = y;
  }
  const auto left = std::max<int64_t>(0, static_cast<int64_t>(std::floor(bx + 0.5)));
  const auto top = std::max<int64_t>(0, static_cast<int64_t>(std::floor(by + 0.5)));
  const int64_t right = std::min<int64_t>(
      left + static_cast<int64_t>(std::ceil(std::fabs(fh * sn) + std::fabs(fw * cs))), width - 1);
  const int64_t bottom = std::min<int64_t>(
      top + static_cast<int64_t>(std::ceil(std::fabs(fw * sn) + std::fabs(fh * cs))), height - 1);
  // The clip bounds what pixel would draw anyway.
  const int64_t fromX = std::max<int64_t>(left, clipRect.left);
  const int64_t toX = std::min<int64_t>(right, clipRect.right);
  const int64_t fromY = std::max<int64_t>(top, clipRect.top);
  const int64_t toY = std::min<int64_t>(bottom, clipRect.bottom);
  const SampleImage image{src.data, src.width, src.height};
  for (int64_t py = fromY; py <= toY; ++py) {
    const double dy = static_cast<double>(py) - oy;
    for (int64_t px = fromX; px <= toX; ++px) {
      const double dx = static_cast<double>(px) - ox;
      const uint32_t c = filteredSample(image, 1, cs * dx - sn * dy, sn * dx + cs * dy, 1.0, 1.0);
      putPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), c);
    }
  }
}

}  // namespace zd
