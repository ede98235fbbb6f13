// Image warps of the raster canvas: affine transforms (given forward or by
// their inverse), shears, sphere, cylinders, triangles and waves. Each warp is
// a mapping from a destination pixel to a source point; applyTransform fills
// the clip rectangle by sampling the old content there through the chosen
// reconstruction filter. Rotations by right angles and mirror images move
// whole pixels instead of resampling, on the whole canvas.
//
// The mappings are plain structs handed to a template, so that the per-pixel
// work is one inlined call and one filteredSample.
//
// Backgrounds: where a pixel has no source it takes the background colour,
// stored without blending. A dynamic colour id there is resolved through its
// brush at that pixel (an id in the buffer would read as a super-pixel
// marker); any other value from 0xFF800000 up stores as 0xFF000000.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "raster/draw_bmp_impl.h"
#include "raster/resample.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr double kPi = 3.14159265358979;
// The library's callers use the triangle filter; a number outside the
// fourteen kernels means it too.
constexpr int32_t kDefaultFilter = 1;

int32_t knownFilter(int32_t filter) {
  return filter >= 0 && filter < kFilterCount ? filter : kDefaultFilter;
}

// Kernels no wider than a pixel move whole pixels unchanged.
bool sharp(int32_t filter, double blur) { return filterReach(filter, blur) <= 1.001; }

bool isDynamic(uint32_t c) { return (c >> 16) == 0xFFFEu; }

// The value stored for the background at (x, y).
uint32_t backgroundAt(DrawBMPImpl& canvas, uint32_t bg, int32_t x, int32_t y) {
  if (isDynamic(bg)) {
    const uint32_t c = canvas.resolve(bg, x, y);
    return (c >> 24) == 0xFFu ? kNone : c;
  }
  return bg >= kSuperPixelMarker ? kNone : bg;
}

// v clamped to [lo, hi] and converted; NaN gives lo.
int64_t clampIndex(double v, int64_t lo, int64_t hi) {
  if (!(v >= static_cast<double>(lo))) return lo;
  if (v >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(v);
}

bool isWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }

struct Mapped {
  double sx, sy, scaleX, scaleY;
};

// Fills the clip rectangle with samples of the old content at the points
// `map` gives; points off the canvas keep the background.
template <class Map>
void applyTransform(DrawBMPImpl& canvas, Map&& map, uint32_t bg, int32_t filter, double blur) {
  canvas.commitSuperPixels();
  const ClipRect clip = canvas.clipRect;
  if (clip.empty()) return;
  filter = knownFilter(filter);
  const int32_t w = canvas.width;
  const int32_t h = canvas.height;
  const auto rectW = static_cast<size_t>(clip.right - clip.left + 1);
  const auto rectH = static_cast<size_t>(clip.bottom - clip.top + 1);
  std::vector<uint32_t> out(rectW * rectH);
  const SampleImage image{canvas.pixels.data(), w, h};
  const double maxX = w - 1;
  const double maxY = h - 1;
  for (int32_t y = clip.top; y <= clip.bottom; ++y) {
    uint32_t* dst = out.data() + static_cast<size_t>(y - clip.top) * rectW;
    for (int32_t x = clip.left; x <= clip.right; ++x) {
      const Mapped m = map(x, y);
      uint32_t& p = dst[x - clip.left];
      if (m.sx >= 0.0 && m.sx <= maxX && m.sy >= 0.0 && m.sy <= maxY) {
        p = filteredSample(image, filter, m.sx, m.sy, std::max(1.0, m.scaleX * blur),
                           std::max(1.0, m.scaleY * blur));
      } else {
        p = backgroundAt(canvas, bg, x, y);
      }
    }
  }
  if (rectW == static_cast<size_t>(w) && rectH == static_cast<size_t>(h)) {
    canvas.pixels.swap(out);
    return;
  }
  for (int32_t y = clip.top; y <= clip.bottom; ++y) {
    std::copy_n(out.data() + static_cast<size_t>(y - clip.top) * rectW, rectW,
                canvas.row(y) + clip.left);
  }
}

// sx = a x + b y + c, sy = d x + e y + f.
struct RAffineTransform {
  double a, b, c, d, e, f;
  double scaleX = std::sqrt(a * a + b * b);
  double scaleY = std::sqrt(d * d + e * e);
  Mapped operator()(int32_t x, int32_t y) const {
    return {a * x + b * y + c, d * x + e * y + f, scaleX, scaleY};
  }
};

void reverseRows(DrawBMPImpl& canvas, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
  for (int64_t y = y0; y <= y1; ++y) {
    uint32_t* r = canvas.row(static_cast<int32_t>(y));
    std::reverse(r + x0, r + x1 + 1);
  }
}

void exchangeRows(DrawBMPImpl& canvas, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
  for (; y0 < y1; ++y0, --y1) {
    std::swap_ranges(canvas.row(static_cast<int32_t>(y0)) + x0,
                     canvas.row(static_cast<int32_t>(y0)) + x1 + 1,
                     canvas.row(static_cast<int32_t>(y1)) + x0);
  }
}

// A new buffer in which (x, y) takes the old pixel source(x, y) where that
// lies on the canvas, else the background.
template <class Source>
void remapWhole(DrawBMPImpl& canvas, uint32_t bg, Source&& source) {
  const int64_t w = canvas.width;
  const int64_t h = canvas.height;
  std::vector<uint32_t> out(canvas.pixels.size());
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      const auto [ox, oy] = source(x, y);
      out[static_cast<size_t>(y * w + x)] =
          ox >= 0 && ox < w && oy >= 0 && oy < h
              ? canvas.pixels[static_cast<size_t>(oy * w + ox)]
              : backgroundAt(canvas, bg, static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
  }
  canvas.pixels.swap(out);
}

// The content turned by `angle` degrees about (cx, cy): the source of (x, y)
// is the point rotated by the angle about the centre. Exact paths for right
// angles when the kernel is sharp and the centre lets pixels land on pixels.
void rotateCanvas(DrawBMPImpl& canvas, uint32_t bg, int32_t filter, double angle, double cx,
                  double cy, double blur) {
  canvas.commitSuperPixels();
  filter = knownFilter(filter);
  double theta = std::fmod(angle, 360.0);
  if (theta < 0) theta += 360.0;
  const bool exact = sharp(filter, blur);
  const int64_t w = canvas.width;
  const int64_t h = canvas.height;
  const double midX = static_cast<double>(w - 1) / 2;
  const double midY = static_cast<double>(h - 1) / 2;
  if (theta == 0) {
    if (!exact) canvas.rAffineTransform(bg, filter, 1, 0, 0, 0, 1, 0, blur);
    return;
  }
  if (exact && theta == 180) {
    if (cx == midX && cy == midY) {
      reverseRows(canvas, 0, w - 1, 0, h - 1);
      exchangeRows(canvas, 0, w - 1, 0, h - 1);
      return;
    }
    if (isWhole(2 * cx) && isWhole(2 * cy)) {
      // The largest rectangle symmetric about the centre stays; the rest
      // has no source.
      const double halfH = std::min(std::ceil(static_cast<double>(h - 1) - cy), std::ceil(cy));
      const double halfW = std::min(std::ceil(static_cast<double>(w - 1) - cx), std::ceil(cx));
      const int64_t y0 = clampIndex(std::floor(cy - halfH), 0, h);
      const int64_t y1 = clampIndex(std::floor(cy + halfH), -1, h - 1);
      const int64_t x0 = clampIndex(std::floor(cx - halfW), 0, w);
      const int64_t x1 = clampIndex(std::floor(cx + halfW), -1, w - 1);
      if (x0 > x1 || y0 > y1) {
        fillOutsideRect(canvas, 0, -1, 1, 0, bg);
        return;
      }
      fillOutsideRect(canvas, static_cast<int32_t>(x0), static_cast<int32_t>(x1),
                      static_cast<int32_t>(y0), static_cast<int32_t>(y1), bg);
      reverseRows(canvas, x0, x1, y0, y1);
      exchangeRows(canvas, x0, x1, y0, y1);
      return;
    }
  }
  // Offsets far beyond the canvas all mean "no source"; clamping keeps the
  // index arithmetic small.
  const double far = static_cast<double>(int64_t{1} << 40);
  const auto trunc = [far](double v) {
    return static_cast<int64_t>(std::clamp(std::trunc(v), -far, far));
  };
  if (exact && theta == 90 &&
      (cx == midX || cy == midY || (isWhole(cx + cy) && isWhole(cy - cx)))) {
    const int64_t p = trunc(cx + cy);
    const int64_t q = trunc(cy - cx);
    remapWhole(canvas, bg, [p, q](int64_t x, int64_t y) { return std::pair{p - y, x + q}; });
    return;
  }
  if (exact && theta == 270 &&
      (cx == midX || cy == midY || (isWhole(cx + cy) && isWhole(cx - cy)))) {
    const int64_t p = trunc(cx - cy);
    const int64_t q = trunc(cx + cy);
    remapWhole(canvas, bg, [p, q](int64_t x, int64_t y) { return std::pair{y + p, q - x}; });
    return;
  }
  const double t = kPi * theta / 180.0;
  const double cs = std::cos(t);
  const double sn = std::sin(t);
  canvas.rAffineTransform(bg, filter, cs, -sn, cx - cs * cx + sn * cy, sn, cs,
                          cy - sn * cx - cs * cy, blur);
}

double round6(double v) { return std::floor(v * 1000000.0 + 0.5) / 1000000.0; }

// Radius r of a curved surface over a half-extent c: the factor that maps
// the arc back onto the picture.
double arcFactor(double c, double r, double extent) {
  return r > c ? c / std::asin(c / r) : extent / kPi;
}

}  // namespace

// --- affine -----------------------------------------------------------------------------

void DrawBMPImpl::rAffineTransform(uint32_t bg, int32_t filter, double a, double b, double c,
                                   double d, double e, double f, double blur) {
  for (const double v : {a, b, c, d, e, f}) {
    if (!std::isfinite(v)) return;
  }
  applyTransform(*this, RAffineTransform{a, b, c, d, e, f}, bg, filter, blur);
}

void DrawBMPImpl::affineTransform(double a, double b, double c, double d, double e, double f,
                                  uint32_t bg, int32_t filter, double blur) {
  for (const double v : {a, b, c, d, e, f}) {
    if (!std::isfinite(v)) return;
  }
  filter = knownFilter(filter);
  const double ra = round6(a), rb = round6(b), rd = round6(d), re = round6(e);
  const double wm1 = width - 1;
  const double hm1 = height - 1;
  if (rb == 0 && rd == 0) {
    if (ra == 1 && re == 1) {
      translateImage(*this, bg, filter, -round6(c), round6(f), blur);
      return;
    }
    if (ra == -1 && re == -1) {
      rotateCanvas(*this, bg, filter, 180, c / 2, f / 2, blur);
      return;
    }
    if (ra == -1 && re == 1 && f == 0 && c == wm1) {
      commitSuperPixels();
      reverseRows(*this, 0, width - 1, 0, height - 1);
      return;
    }
    if (ra == 1 && re == -1 && c == 0 && f == hm1) {
      commitSuperPixels();
      exchangeRows(*this, 0, width - 1, 0, height - 1);
      return;
    }
  }
  if (ra == 0 && re == 0) {
    if (rb == 1 && rd == -1) {
      rotateCanvas(*this, bg, filter, 90, (c + f) / 2, (f - c) / 2, blur);
      return;
    }
    if (rb == -1 && rd == 1) {
      rotateCanvas(*this, bg, filter, 270, (c - f) / 2, (c + f) / 2, blur);
      return;
    }
  }
  const double det = a * e - b * d;
  if (det == 0 || !std::isfinite(det)) return;
  rAffineTransform(bg, filter, e / det, -b / det, (b * f - c * e) / det, -d / det, a / det,
                   (c * d - a * f) / det, blur);
}

void DrawBMPImpl::shearTransform(uint32_t bg, int32_t filter, double xShear, double yShear,
                                 double blur) {
  rAffineTransform(bg, filter, 1 + xShear * yShear, -xShear, 0, -yShear, 1, 0, blur);
}

// --- curved surfaces ------------------------------------------------------------------------

void DrawBMPImpl::sphereTransform(int32_t xDiameter, int32_t yDiameter, uint32_t bg, int32_t filter,
                                  double blur) {
  struct SphereTransform {
    double rx, ry, cx, cy, kx, ky;
    int32_t lastY = -1;
    bool rowHasSource = false;
    double rowY = 0, halfWidth = 0;
    Mapped operator()(int32_t x, int32_t y) {
      constexpr Mapped kNoSource{-1, -1, 1, 1};
      if (y != lastY) {
        lastY = y;
        const double u = (cy - y) / ry;
        rowHasSource = u >= -1 && u <= 1;
        if (rowHasSource) {
          const double a = std::asin(u);
          rowY = cy - ky * a;
          halfWidth = rx * std::cos(a);
        }
      }
      if (!rowHasSource || rowY < 0) return kNoSource;
      const double v = (cx - x) / halfWidth;
      if (!(v >= -1 && v <= 1)) return kNoSource;
      return {cx - kx * std::asin(v), rowY, 1, 1};
    }
  };
  const double rx = xDiameter / 2.0;
  const double ry = yDiameter / 2.0;
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  applyTransform(
      *this, SphereTransform{rx, ry, cx, cy, arcFactor(cx, rx, width), arcFactor(cy, ry, height)},
      bg, filter, blur);
}

void DrawBMPImpl::hCylinderTransform(int32_t yDiameter, uint32_t bg, int32_t filter, double blur) {
  struct HCylinderTransform {
    double r, c, k;
    int32_t lastY = -1;
    double rowY = -1;
    Mapped operator()(int32_t x, int32_t y) {
      if (y != lastY) {
        lastY = y;
        const double u = (c - y) / r;
        rowY = u >= -1 && u <= 1 ? c - k * std::asin(u) : -1;
      }
      return {static_cast<double>(x), rowY, 1, 1};
    }
  };
  const double r = yDiameter / 2.0;
  const double c = height / 2.0;
  applyTransform(*this, HCylinderTransform{r, c, arcFactor(c, r, height)}, bg, filter, blur);
}

void DrawBMPImpl::vCylinderTransform(int32_t xDiameter, uint32_t bg, int32_t filter, double blur) {
  const double r = xDiameter / 2.0;
  const double c = width / 2.0;
  const double k = arcFactor(c, r, width);
  std::vector<double> column(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) {
    const double u = (c - x) / r;
    column[static_cast<size_t>(x)] = u >= -1 && u <= 1 ? c - k * std::asin(u) : -1;
  }
  applyTransform(
      *this,
      [&column](int32_t x, int32_t y) {
        return Mapped{column[static_cast<size_t>(x)], static_cast<double>(y), 1, 1};
      },
      bg, filter, blur);
}

// --- triangles and waves ---------------------------------------------------------------------

void DrawBMPImpl::vTriangleTransform(int32_t h, uint32_t bg, int32_t filter, double blur) {
  const double full = h == -1 ? height : h;
  const double w = width;
  const double shift = full > 0 ? full - height : full;
  applyTransform(
      *this,
      [full, w, shift](int32_t x, int32_t y) {
        const double t = (y + shift) / full;
        if (!(t >= 0)) return Mapped{-1, -1, 1, 1};
        if (t == 0) return Mapped{std::floor(w / 2), static_cast<double>(y), w, 1};
        return Mapped{(x - (1 - t) * w / 2) / t, static_cast<double>(y), 1 / t, 1};
      },
      bg, filter, blur);
}

void DrawBMPImpl::hTriangleTransform(int32_t w, uint32_t bg, int32_t filter, double blur) {
  const double full = w == -1 ? width : w;
  const double hh = height;
  const double start = full > 0 ? full : width + full;
  applyTransform(
      *this,
      [full, hh, start](int32_t x, int32_t y) {
        const double t = (start - x) / full;
        if (!(t >= 0)) return Mapped{-1, -1, 1, 1};
        if (t == 0) return Mapped{static_cast<double>(x), std::floor(hh / 2), 1, hh};
        return Mapped{static_cast<double>(x), (y - (1 - t) * hh / 2) / t, 1, 1 / t};
      },
      bg, filter, blur);
}

void DrawBMPImpl::waveTransform(int32_t period, bool mode, uint32_t bg, int32_t filter,
                                double amplitude, double angle, double phase, double blur) {
  // A period below 1 has no wave to draw.
  if (period < 1) return;
  // Indexes are coordinates modulo the period, so no more entries than the
  // longer side are ever read.
  const int32_t n = std::min(period, std::max(width, height));
  const double p = period;
  const double th = kPi * angle / 180.0;
  std::vector<double> ta(static_cast<size_t>(n)), tb(static_cast<size_t>(n));
  const int32_t quarter = period / 4;
  const auto threeQuarters = static_cast<int64_t>(std::trunc(3.0 * p / 4.0));
  for (int32_t i = 0; i < n; ++i) {
    double v = 0;
    if (!mode) {
      v = amplitude * std::sin(kPi * (360.0 * i / p + phase) / 180.0);
      ta[static_cast<size_t>(i)] = v * std::sin(th);
      tb[static_cast<size_t>(i)] = v * std::cos(th);
    } else {
      const double q = 4.0 * i / p;
      v = i < quarter         ? amplitude * q
          : i < threeQuarters ? amplitude * (2 - q)
                              : amplitude * (q - 4);
      ta[static_cast<size_t>(i)] = v * std::cos(th);
      tb[static_cast<size_t>(i)] = v * std::sin(th);
    }
  }
  const auto at = [period](const std::vector<double>& table, int32_t i) {
    return table[static_cast<size_t>(i % period)];
  };
  if (!mode) {
    applyTransform(
        *this,
        [&](int32_t x, int32_t y) {
          return Mapped{x - at(ta, y), y - at(tb, x), 1, 1};
        },
        bg, filter, blur);
  } else {
    applyTransform(
        *this,
        [&](int32_t x, int32_t y) {
          return Mapped{x - at(ta, x), y - at(tb, y), 1, 1};
        },
        bg, filter, blur);
  }
}

}  // namespace zd
