// The two effects that act on the whole canvas right after its background is
// set: rounded background corners (the area outside each rounded corner is
// painted with a colour, usually transparency) and the drop shadow (the
// canvas grows and a blurred, offset copy of its opaque shape shows behind
// its transparent pixels and in the new margins).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "raster/aa_shape.h"
#include "raster/compositing.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

constexpr uint32_t kNone = 0xFF000000u;

// The blur kernel of a drop shadow is at most this radius; a larger radius
// still sets the margins, but the blur would cost (pixels x radius) for no
// visible gain.
constexpr int64_t kMaxShadowBlur = 128;

// No colour, or a colour that lets something through.
bool notOpaque(uint32_t c) {
  const uint32_t t = c >> 24;
  return c == kNone || (t >= 1 && t <= 254);
}

// A fully transparent value is stored as no colour, so that no stored pixel
// can be taken for a super-pixel marker.
uint32_t stored(uint32_t c) { return (c >> 24) == 0xFFu ? kNone : c; }

// The quarter disc of radius r centred on (r, r), drawn on an r x r canvas of
// 128 (0x00000080) with colour 0: 0 inside, 128 outside, between on the arc.
std::vector<uint32_t> cornerMask(MetaDraw* options, bool shapeAA, int32_t textAA, int32_t r) {
  DrawBMPImpl mask(options, nullptr);
  mask.setAntiAlias(shapeAA, textAA);
  mask.setSize(r, r, 0x00000080u);
  AAShape disc;
  const double rd = r;
  disc.addArcEdge(rd, rd, rd, rd, 0.0, rd, rd, 0.0, 0u);
  disc.addLineEdge(rd, 0.0, rd, rd, 0u, false);
  disc.addLineEdge(rd, rd, 0.0, rd, 0u, false);
  disc.drawShape(&mask, 0u, false, false);
  return std::vector<uint32_t>(mask.pixels.begin(), mask.pixels.end());
}

}  // namespace

// --- rounded background corners --------------------------------------------------

void DrawBMPImpl::setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3, uint32_t color) {
  if (notOpaque(color)) bgTransparent = true;
  // A corner's mask must land inside the canvas: radii are limited to the
  // shorter side.
  const int32_t shorter = std::min(width, height);
  const int32_t radii[4] = {std::clamp(r0, 0, shorter), std::clamp(r1, 0, shorter),
                            std::clamp(r2, 0, shorter), std::clamp(r3, 0, shorter)};
  std::copy(radii, radii + 4, bgCornerRadii);
  // The mixing below reads colours, not markers.
  commitSuperPixels();

  bool done[4] = {false, false, false, false};
  for (int corner = 0; corner < 4; ++corner) {
    const int32_t r = radii[corner];
    if (r < 1 || done[corner]) continue;
    const std::vector<uint32_t> mask = cornerMask(options, shapeAntiAlias, textAntiAlias, r);
    // Every corner of this radius takes the same mask, mirrored.
    for (int k = corner; k < 4; ++k) {
      if (radii[k] != r) continue;
      done[k] = true;
      const bool leftSide = k == 0 || k == 3;
      const bool topSide = k == 0 || k == 1;
      for (int32_t my = 0; my < r; ++my) {
        const int32_t y = topSide ? my : height - 1 - my;
        uint32_t* row = this->row(y);
        for (int32_t mx = 0; mx < r; ++mx) {
          const uint32_t v =
              mask[static_cast<size_t>(my) * static_cast<size_t>(r) + static_cast<size_t>(mx)];
          if (v == 0) continue;
          const int32_t x = leftSide ? mx : width - 1 - mx;
          const uint32_t c = resolve(color, x, y);
          uint32_t& p = row[x];
          if (v >= 128) {
            p = stored(c);
            continue;
          }
          const uint32_t keep = 128 - v;
          if ((c >> 24) == 0xFFu) {
            const uint32_t t = (255 * v + (p >> 24) * keep) >> 7;
            p = stored(t << 24 | (p & 0xFFFFFFu));
            continue;
          }
          uint32_t mixed = 0;
          for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t cc = (c >> shift) & 0xFFu;
            const uint32_t pc = (p >> shift) & 0xFFu;
            mixed |= ((cc * v + pc * keep) >> 7) << shift;
          }
          p = stored(mixed);
        }
      }
    }
  }
}

// --- drop shadow ---------------------------------------------------------------------

namespace {

// Blurs the shadow's alpha plane (bw x bh, the old canvas at (R, R)) with a
// Gaussian of standard deviation rb / 2, or, for an opaque background whose
// corners leave room, only its corner blocks plus the edge profile along the
// straight sides.
//
// A kernel of radius rb changes nothing farther than rb from the edge of the
// old canvas (outside it the plane is 255, and the inside counts as opaque or
// is blurred whole), so only that band is blurred; with rb = R that is the
// whole plane, and the result is the same as blurring everything.
void blurShadow(std::vector<uint8_t>& alpha, int64_t w, int64_t h, int64_t radius, int64_t rb,
                bool shortcut, const int32_t (&r)[4]) {
  const int64_t bw = w + 2 * radius;
  const int64_t bh = h + 2 * radius;
  const int64_t m = 2 * radius;
  const int64_t taps = 2 * rb + 1;
  std::vector<uint32_t> kernel(static_cast<size_t>(taps));
  const double s = static_cast<double>(rb) * 0.5;
  const double k = s == 0 ? -1.0 : -1.0 / (2 * s * s);
  for (int64_t i = -rb; i <= rb; ++i) {
    const double d = static_cast<double>(i);
    kernel[static_cast<size_t>(i + rb)] =
        static_cast<uint32_t>(std::floor(std::exp(d * d * k) * 10000 + 0.5));
  }
  const auto blur = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    blurPlane(alpha.data(), alpha.size(), static_cast<int32_t>(bw), static_cast<int32_t>(x0),
              static_cast<int32_t>(y0), static_cast<int32_t>(x1), static_cast<int32_t>(y1),
              static_cast<int32_t>(taps), kernel.data());
  };
  const int64_t unreached = radius - rb;  // plane rows and columns the kernel cannot change
  if (!shortcut) {
    blur(unreached, unreached, bw - unreached, bh - unreached);
    return;
  }

  // Corner blocks, in corner order, reaching R + rb past the old canvas's
  // corner; a corner whose radius an earlier one has takes that block
  // mirrored.
  const int64_t reach = radius + rb;
  struct Block {
    int64_t x0, y0, x1, y1;
  };
  const Block blocks[4] = {{unreached, unreached, r[0] + reach, r[0] + reach},
                           {bw - r[1] - reach, unreached, bw - unreached, r[1] + reach},
                           {bw - r[2] - reach, bh - r[2] - reach, bw - unreached, bh - unreached},
                           {unreached, bh - r[3] - reach, r[3] + reach, bh - unreached}};
  const auto isLeft = [](int c) { return c == 0 || c == 3; };
  const auto isTop = [](int c) { return c == 0 || c == 1; };
  const auto at = [&](int64_t x, int64_t y) -> uint8_t& {
    return alpha[static_cast<size_t>(y * bw + x)];
  };
  for (int c = 0; c < 4; ++c) {
    int source = -1;
    for (int e = 0; e < c && source < 0; ++e) {
      if (r[e] == r[c]) source = e;
    }
    const Block& b = blocks[c];
    if (source < 0) {
      blur(b.x0, b.y0, b.x1, b.y1);
      continue;
    }
    const bool flipX = isLeft(c) != isLeft(source);
    const bool flipY = isTop(c) != isTop(source);
    for (int64_t y = b.y0; y < b.y1; ++y) {
      for (int64_t x = b.x0; x < b.x1; ++x) {
        at(x, y) = at(flipX ? bw - 1 - x : x, flipY ? bh - 1 - y : y);
      }
    }
  }

  // The straight sides: one blurred step, the same all along each side,
  // written over the 2R planes rows (columns) around the old edge.
  std::vector<uint64_t> cum(static_cast<size_t>(taps));
  uint64_t sum = 0;
  for (int64_t i = 0; i < taps; ++i) {
    sum += kernel[static_cast<size_t>(i)];
    cum[static_cast<size_t>(i)] = sum;
  }
  std::vector<uint8_t> profile(static_cast<size_t>(m));
  for (int64_t j = 0; j < m; ++j) {
    // j counts outwards from R pixels inside the edge; the kernel reaches rb
    // of them.
    const int64_t i = j - unreached;
    profile[static_cast<size_t>(j)] =
        i < 0 ? 0
              : static_cast<uint8_t>(cum[static_cast<size_t>(std::min(i, taps - 1))] * 255 /
                                     cum[static_cast<size_t>(taps - 1)]);
  }
  const auto put = [&](int64_t x, int64_t y, int64_t j) {
    at(x, y) = profile[static_cast<size_t>(j)];
  };
  for (int64_t x = r[0] + reach; x < bw - r[1] - reach; ++x) {
    for (int64_t j = 0; j < m; ++j) put(x, m - 1 - j, j);
  }
  for (int64_t y = r[1] + reach; y < bh - r[2] - reach; ++y) {
    for (int64_t j = 0; j < m; ++j) put(w + j, y, j);
  }
  for (int64_t x = r[3] + reach; x < bw - r[2] - reach; ++x) {
    for (int64_t j = 0; j < m; ++j) put(x, h + j, j);
  }
  for (int64_t y = r[0] + reach; y < bh - r[3] - reach; ++y) {
    for (int64_t j = 0; j < m; ++j) put(m - 1 - j, y, j);
  }
}

}  // namespace

void DrawBMPImpl::setBgDropShadow(uint32_t shadowColor, int32_t offsetX, int32_t offsetY,
                                  int32_t blurRadius, uint32_t baseColor) {
  // Every size in 64 bits: offsets and radius come from the recording as
  // given. A canvas that would grow past the pixel limit stays as it is.
  const int64_t radius = std::max(blurRadius, 0);
  const int64_t w = width;
  const int64_t h = height;
  const int64_t dx = offsetX;
  const int64_t dy = offsetY;
  const int64_t leftMargin = std::max<int64_t>(0, radius - dx);
  const int64_t rightMargin = std::max<int64_t>(0, radius + dx);
  const int64_t topMargin = std::max<int64_t>(0, radius - dy);
  const int64_t bottomMargin = std::max<int64_t>(0, radius + dy);
  const int64_t newWidth = w + leftMargin + rightMargin;
  const int64_t newHeight = h + topMargin + bottomMargin;
  // Each side alone first: their product could overflow 64 bits.
  if (newWidth > kMaxCanvasPixels || newHeight > kMaxCanvasPixels ||
      !sizeAllowed(newWidth, newHeight)) {
    return;
  }

  // The alpha plane is no larger than the grown canvas (the margins add at
  // least 2R each way).
  commitSuperPixels();
  const int64_t bw = w + 2 * radius;
  const int64_t bh = h + 2 * radius;
  std::vector<uint8_t> alpha(static_cast<size_t>(bw * bh), 255);
  for (int64_t y = 0; y < h; ++y) {
    const uint32_t* src = row(static_cast<int32_t>(y));
    uint8_t* dst = alpha.data() + static_cast<size_t>((y + radius) * bw + radius);
    for (int64_t x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(src[x] >> 24);
  }
  if (radius > 0) {
    const int32_t* r = bgCornerRadii;
    const int64_t m = 2 * radius;
    const bool shortcut = bgColor != kNone && int64_t{r[0]} + r[1] + m <= w &&
                          int64_t{r[1]} + r[2] + m <= h && int64_t{r[2]} + r[3] + m <= w &&
                          int64_t{r[3]} + r[0] + m <= h;
    blurShadow(alpha, w, h, radius, std::min(radius, kMaxShadowBlur), shortcut, bgCornerRadii);
  }

  if (!growKeepingContent(static_cast<int32_t>(newWidth), static_cast<int32_t>(newHeight), kNone)) {
    return;
  }
  translateImage(*this, kNone, 1, -static_cast<double>(leftMargin), static_cast<double>(topMargin),
                 1.0);
  bgTransparent = notOpaque(baseColor);

  // Under every pixel that lets something through: the base colour, the
  // shadow over it, then the pixel over both.
  const uint32_t shadow =
      resolve(shadowColor, static_cast<int32_t>(-leftMargin), static_cast<int32_t>(-topMargin));
  const uint32_t shadowT = shadow >> 24;
  for (int32_t y = 0; y < height; ++y) {
    uint32_t* out = row(y);
    const int64_t oldY = y - topMargin;
    const int64_t ay = oldY - dy + radius;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = out[x];
      if (p < 0x01000000u) continue;
      const int64_t oldX = x - leftMargin;
      uint32_t under = resolve(baseColor, static_cast<int32_t>(oldX), static_cast<int32_t>(oldY));
      const int64_t ax = oldX - dx + radius;
      if (ax >= 0 && ax < bw && ay >= 0 && ay < bh) {
        const uint32_t a = alpha[static_cast<size_t>(ay * bw + ax)];
        if (a != 255) {
          const uint32_t t = shadowT == 0 ? a : 255 - ((255 - a) * (255 - shadowT)) / 255;
          const uint32_t cast = t >= 255 ? kNone : (t << 24 | (shadow & 0xFFFFFFu));
          under = blendOver(cast, under);
        }
      }
      out[x] = blendOver(p, under);
    }
  }
}

}  // namespace zd
