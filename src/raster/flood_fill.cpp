// Region fills of the raster canvas: fill2 paints the 4-connected region
// around a start pixel up to a border colour, fill repaints the 4-connected
// region of the start pixel's colour. Both are scanline fills inside the clip
// rectangle that keep their pending start pixels on an explicit stack, so
// that a region of any shape on the largest canvas costs heap memory, never
// call depth.
//
// Both act on settled colours: pending super pixels are resolved first, so
// that every comparison sees a plain value and no marker is overwritten.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;

bool isDynamic(uint32_t c) { return (c >> 16) == 0xFFFEu; }

// One bit per pixel of the clip rectangle: the pixels already filled, where
// a filled pixel can still look fillable (a translucent colour, a brush).
class FilledSet {
 public:
  FilledSet(const ClipRect& clip, bool needed)
      : left_(clip.left),
        top_(clip.top),
        stride_(static_cast<size_t>(int64_t{clip.right} - clip.left + 1)) {
    if (needed) {
      const size_t rows = static_cast<size_t>(int64_t{clip.bottom} - clip.top + 1);
      bits_.assign((stride_ * rows + 63) / 64, 0);
    }
  }
  [[nodiscard]] bool has(int32_t x, int32_t y) const {
    if (bits_.empty()) return false;
    const size_t i = index(x, y);
    return (bits_[i >> 6] >> (i & 63)) & 1u;
  }
  void add(int32_t x, int32_t y) {
    if (bits_.empty()) return;
    const size_t i = index(x, y);
    bits_[i >> 6] |= uint64_t{1} << (i & 63);
  }

 private:
  [[nodiscard]] size_t index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - top_) * stride_ + static_cast<size_t>(x - left_);
  }
  int32_t left_, top_;
  size_t stride_;
  std::vector<uint64_t> bits_;
};

// The scanline fill from (x0, y0), which the caller has found fillable.
// fillable(x, y, value) judges a pixel inside the clip by its current value;
// paint(x, y, value) returns its new value. Each popped start pixel fills its
// whole run; every run of fillable pixels above and below it pushes one new
// start pixel.
template <class Fillable, class Paint>
void scanlineFill(DrawBMPImpl& canvas, int32_t x0, int32_t y0, Fillable&& fillable, Paint&& paint) {
  const ClipRect clip = canvas.clipRect;
  struct Seed {
    int32_t x, y;
  };
  std::vector<Seed> pending;
  pending.push_back({x0, y0});

  // Pushes one start pixel for every run of fillable pixels of row y within
  // columns [from, to].
  const auto pushRuns = [&](int32_t from, int32_t to, int32_t y) {
    const uint32_t* r = canvas.row(y);
    bool inRun = false;
    for (int32_t c = from; c <= to; ++c) {
      const bool f = fillable(c, y, r[c]);
      if (f && !inRun) pending.push_back({c, y});
      inRun = f;
    }
  };

  while (!pending.empty()) {
    const Seed s = pending.back();
    pending.pop_back();
    uint32_t* r = canvas.row(s.y);
    if (!fillable(s.x, s.y, r[s.x])) continue;  // filled meanwhile from another run
    r[s.x] = paint(s.x, s.y, r[s.x]);
    int32_t left = s.x;
    while (left > clip.left && fillable(left - 1, s.y, r[left - 1])) {
      --left;
      r[left] = paint(left, s.y, r[left]);
    }
    int32_t right = s.x;
    while (right < clip.right && fillable(right + 1, s.y, r[right + 1])) {
      ++right;
      r[right] = paint(right, s.y, r[right]);
    }
    if (s.y > clip.top) pushRuns(left, right, s.y - 1);
    if (s.y < clip.bottom) pushRuns(left, right, s.y + 1);
  }
}

}  // namespace

void DrawBMPImpl::fill2(int32_t x, int32_t y, uint32_t fillColor, uint32_t borderColor) {
  if (!clipRect.contains(x, y) || fillColor == kNone) return;
  commitSuperPixels();
  const uint32_t start = row(y)[x];
  if (start == fillColor || start == borderColor) return;
  // An opaque plain fill colour makes every painted pixel equal to fillColor,
  // which is not fillable again by itself; anything else needs the record.
  const bool selfMarking = fillColor <= 0x00FFFFFFu;
  FilledSet filled(clipRect, !selfMarking);
  scanlineFill(
      *this, x, y,
      [&](int32_t px, int32_t py, uint32_t v) {
        return v != borderColor && v != fillColor && !filled.has(px, py);
      },
      [&](int32_t px, int32_t py, uint32_t v) {
        filled.add(px, py);
        return blendPixel(v, fillColor, px, py);
      });
}

void DrawBMPImpl::fill(int32_t x, int32_t y, uint32_t fillColor) {
  if (!clipRect.contains(x, y) || fillColor == kNone) return;
  commitSuperPixels();
  const uint32_t old = row(y)[x];
  if (old == fillColor) return;
  // A dynamic colour is stored as its brush's colour at each pixel (a brush
  // id in the buffer would read as a super-pixel marker); without a brush
  // there is nothing to fill with. Other values from 0xFF800000 up are no
  // colour.
  const bool dynamic = isDynamic(fillColor);
  if (dynamic && findBrush(fillColor) == nullptr) return;
  const uint32_t plain = fillColor >= kSuperPixelMarker ? kNone : fillColor;
  if (!dynamic && plain == old) return;
  FilledSet filled(clipRect, dynamic);
  scanlineFill(
      *this, x, y,
      [&](int32_t px, int32_t py, uint32_t v) { return v == old && !filled.has(px, py); },
      [&](int32_t px, int32_t py, uint32_t) {
        if (!dynamic) return plain;
        filled.add(px, py);
        const uint32_t c = resolve(fillColor, px, py);
        return c >= kSuperPixelMarker ? kNone : c;
      });
}

}  // namespace zd
