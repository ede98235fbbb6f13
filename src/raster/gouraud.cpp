// Gouraud-shaded triangles and seamless ("exact") polygons on the raster
// canvas.
//
// A triangle is filled in one colour whose brightness runs linearly between
// its vertices. With anti-aliasing on, a pixel that a triangle covers only in
// part is not blended at once: its 4 x 4 sub-sample coverage goes into a
// super-pixel record, so that the triangle sharing the edge completes the
// very same pixel and no seam shows; the records are settled at the next
// commit or when a later drawing covers the pixel. Without anti-aliasing the
// triangles are filled by a plain scanline rule.
//
// Vertices beyond +-2^29 are handled by cutting the triangle back to that box
// (brightness interpolated along the cut edges) and filling the pieces, so
// that every slope and plane coefficient stays finite; rows and columns are
// walked inside the clip only.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/compositing.h"
#include "raster/draw_bmp_impl.h"
#include "raster/fast_round.h"

namespace zd {

namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr double kTriangleBox = 536870912.0;  // 2^29, far beyond any canvas side
constexpr double kRoundLimit = 1073741823.0;
// Brightness factors beyond this (times 1024) are all white or all black
// anyway; the limit keeps every factor inside 32 bits.
constexpr double kMaxBrightness = 1e6;
// Differences of two coordinates stay finite below this.
constexpr double kFiniteCoord = 1e300;

struct Vertex {
  double x, y, w;  // w: brightness in 1024ths
};

// floor(v + 0.5) kept within +-(2^30 - 1).
double roundRow(double v) {
  return std::clamp(detail::floorOf(v + 0.5), -kRoundLimit, kRoundLimit);
}

// trunc(v + 0.5), the rounding of the brightness factors.
double nearestFactor(double v) { return detail::truncOf(v + 0.5); }

// The sub-samples of pixel column X right of an edge crossing the row centre
// at x with slope s (dx per row), four bits per sub-row from the top.
//
// Per sub-row k the edge lies d = base - (k / 4) s left of the column's
// centre; the sub-samples right of it are four where d > 3/8, three where
// d > 1/8, two from -1/8 up, one from -3/8 up, none below. The thresholds
// rise, so the count's bits are the four comparisons themselves, bit t of
// the sub-row's nibble from the t-th threshold.
#if defined(__SSE2__)
uint32_t rightOf(double X, double x, double s) {
  const double base = (X - x) + 0.375 * s;
  // The two lanes of each vector are sub-rows (0, 1) and (2, 3); the same
  // products and differences as one sub-row at a time.
  const __m128d vs = _mm_set1_pd(s);
  const __m128d vb = _mm_set1_pd(base);
  const __m128d d01 = _mm_sub_pd(vb, _mm_mul_pd(_mm_set_pd(0.25, 0.0), vs));
  const __m128d d23 = _mm_sub_pd(vb, _mm_mul_pd(_mm_set_pd(0.75, 0.5), vs));
  // Bit k of a lane pair's two comparison bits goes to nibble k.
  const auto spread = [](__m128d lo, __m128d hi) {
    const auto a = static_cast<uint32_t>(_mm_movemask_pd(lo));
    const auto b = static_cast<uint32_t>(_mm_movemask_pd(hi));
    return (a & 1u) | ((a & 2u) << 3) | ((b & 1u) << 8) | ((b & 2u) << 11);
  };
  const __m128d t0 = _mm_set1_pd(-0.375), t1 = _mm_set1_pd(-0.125);
  const __m128d t2 = _mm_set1_pd(0.125), t3 = _mm_set1_pd(0.375);
  return spread(_mm_cmpge_pd(d01, t0), _mm_cmpge_pd(d23, t0)) |
         spread(_mm_cmpge_pd(d01, t1), _mm_cmpge_pd(d23, t1)) << 1 |
         spread(_mm_cmpgt_pd(d01, t2), _mm_cmpgt_pd(d23, t2)) << 2 |
         spread(_mm_cmpgt_pd(d01, t3), _mm_cmpgt_pd(d23, t3)) << 3;
}
#else
uint32_t rightOf(double X, double x, double s) {
  uint32_t mask = 0;
  const double base = (X - x) + 0.375 * s;
  for (int k = 0; k < 4; ++k) {
    const double d = base - 0.25 * k * s;
    const uint32_t nibble = static_cast<uint32_t>(d >= -0.375) |
                            static_cast<uint32_t>(d >= -0.125) << 1 |
                            static_cast<uint32_t>(d > 0.125) << 2 |
                            static_cast<uint32_t>(d > 0.375) << 3;
    mask |= nibble << (4 * k);
  }
  return mask;
}
#endif

bool close(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFFu);
    const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFFu);
    if (std::abs(ca - cb) > 10) return false;
  }
  return true;
}

// Per channel (a x wa + b x (total - wa) + total / 2) / total, total a power
// of two given by its shift; a fully transparent result is no colour.
uint32_t mixChannels(uint32_t a, uint32_t wa, uint32_t b, int shift) {
  const uint32_t total = 1u << shift;
  uint32_t result = 0;
  for (int s = 0; s < 32; s += 8) {
    const uint32_t ca = (a >> s) & 0xFFu;
    const uint32_t cb = (b >> s) & 0xFFu;
    result |= ((ca * wa + cb * (total - wa) + total / 2) >> shift) << s;
  }
  return (result >> 24) == 0xFFu ? kNone : result;
}

uint32_t over(uint32_t c, uint32_t under, bool opaque) { return opaque ? c : blendOver(c, under); }

// Lays colour c over the sub-samples `mask` of the pixel p (a plain colour
// or a super-pixel marker).
void coverPixel(DrawBMPImpl& cv, uint32_t& p, uint32_t c, uint32_t mask) {
  const bool opaque = c < 0x01000000u;
  if (mask == 0xFFFFu) {
    if (opaque) {
      if (isSuperPixel(p)) cv.releaseSuperPixel(p);
      p = c;
    } else {
      if (isSuperPixel(p)) p = cv.resolveSuperPixel(p);
      p = blendOver(c, p);
    }
    return;
  }
  uint32_t* record = isSuperPixel(p) ? cv.superPixelRecord(p) : nullptr;
  if (record == nullptr) {
    if (isSuperPixel(p)) p = kNone;  // a marker without a record holds nothing
    cv.storeMixed(p, p, over(c, p, opaque), mask);
    return;
  }
  if ((p & kSampledMarkerBit) == 0) {
    const uint32_t a = record[0];
    const uint32_t b = record[1];
    const uint32_t m = record[2];
    const uint32_t cc = over(c, a, opaque);
    if (m == mask) {
      record[1] = over(c, b, opaque);
      return;
    }
    const auto bitsM = static_cast<uint32_t>(std::popcount(m));
    if (m == (mask ^ 0xFFFFu)) {
      // The new triangle covers exactly the rest of the pixel.
      if (cc == b || close(cc, b)) {
        const uint32_t settled = cc == b ? b : mixChannels(b, bitsM, cc, 4);
        cv.releaseSuperPixel(p);
        p = settled;
      } else {
        record[0] = b;
        record[1] = cc;
        record[2] = mask;
      }
      return;
    }
    if ((m & mask) == 0) {
      if (cc == b) {
        record[2] = m | mask;
        return;
      }
      if (close(cc, b)) {
        const uint32_t q = 256 * bitsM / (bitsM + static_cast<uint32_t>(std::popcount(mask)));
        record[1] = mixChannels(b, q, cc, 8);
        record[2] = m | mask;
        return;
      }
    }
    // Overlapping or distinct coverages: sixteen samples from here on.
    uint32_t samples[16];
    for (int i = 0; i < 16; ++i) samples[i] = ((m >> i) & 1u) != 0 ? b : a;
    for (int i = 0; i < 16; ++i) {
      if (((mask >> i) & 1u) != 0) samples[i] = over(c, samples[i], opaque);
    }
    cv.releaseSuperPixel(p);
    cv.storeSampled(p, samples);
    return;
  }
  for (int i = 0; i < 16; ++i) {
    if (((mask >> i) & 1u) != 0) record[i] = over(c, record[i], opaque);
  }
}

// The brightness plane of a triangle: w(X, Y) = A X + B Y + C, limited to
// the range of its vertices.
struct Plane {
  double a = 0, b = 0, c = 0;
  double lo = 0, hi = 0;
  [[nodiscard]] int32_t at(double x, double y) const {
    const double v = detail::truncOf(a * x + b * y + c + 0.5);
    // NaN (a plane of wild coefficients) counts as the low end.
    return static_cast<int32_t>(std::clamp(std::isnan(v) ? lo : v, lo, hi));
  }
};

// The colour of the triangle at a pixel, brightness-scaled. Consecutive
// pixels mostly share colour and factor, so the last result is kept.
struct Shader {
  DrawBMPImpl& cv;
  uint32_t color;
  const Plane& plane;
  bool dynamic = color >= kSuperPixelMarker;
  uint32_t lastBase = 0;
  int32_t lastFactor = -1;
  uint32_t lastColor = kNone;
  uint32_t at(int32_t x, int32_t y) {
    const uint32_t base = dynamic ? cv.resolve(color, x, y) : color;
    const int32_t w = plane.at(x, y);
    if (w != lastFactor || base != lastBase) {
      lastBase = base;
      lastFactor = w;
      lastColor = detail::scaleColorBrightness(base, w);
    }
    return lastColor;
  }
};

void smoothTriangle(DrawBMPImpl& cv, const Vertex& t, const Vertex& m, const Vertex& b,
                    bool middleLeft, Shader& shade) {
  const ClipRect clip = cv.clipRect;
  const double rowFrom = std::max<double>(clip.top, roundRow(t.y));
  const double rowTo = std::min<double>(clip.bottom, roundRow(b.y));
  if (!(rowFrom <= rowTo)) return;
  const double midRow = std::max<double>(clip.top, roundRow(m.y));
  const double minX = std::min({t.x, m.x, b.x});
  const double maxX = std::max({t.x, m.x, b.x});
  const double colLo = std::max<double>(clip.left, roundRow(minX));
  const double colHi = std::min<double>(clip.right, roundRow(maxX));
  if (!(colLo <= colHi)) return;

  const double sLong = (b.x - t.x) / std::max(b.y - t.y, 1e-6);
  const double s1 = (m.x - t.x) / std::max(m.y - t.y, 1e-6);
  const double s2 = (b.x - m.x) / std::max(b.y - m.y, 1e-6);
  const auto halfWidth = [](double s) { return std::fabs(s) * 0.376 - 0.124; };
  const double eLong = halfWidth(sLong), e1 = halfWidth(s1), e2 = halfWidth(s2);

  const auto y0 = static_cast<int32_t>(rowFrom);
  const auto y1 = static_cast<int32_t>(rowTo);
  const auto mid = static_cast<int32_t>(midRow);
  for (int32_t y = y0; y <= y1; ++y) {
    // The middle vertex's side follows edge 1 down to the middle row and
    // edge 2 below it.
    const bool upper = y <= mid;
    const double xShort = upper ? t.x + s1 * (y - t.y) : m.x + s2 * (y - m.y);
    const double sShort = upper ? s1 : s2;
    const double eShort = upper ? e1 : e2;
    const double xLong = t.x + sLong * (y - t.y);
    const double xL = middleLeft ? xShort : xLong;
    const double sL = middleLeft ? sShort : sLong;
    const double eL = middleLeft ? eShort : eLong;
    const double xR = middleLeft ? xLong : xShort;
    const double sR = middleLeft ? sLong : sShort;
    const double eR = middleLeft ? eLong : eShort;
    const double from = std::max(colLo, detail::floorOf(xL - eL + 0.5));
    const double to = std::min(colHi, detail::floorOf(xR + eR + 0.5));
    if (!(from <= to)) continue;
    // The partial zones, as columns (clamped: they are only compared).
    const double leftZone = std::clamp(detail::floorOf(xL + eL + 0.5), colLo - 1, colHi + 1);
    const double rightZone = std::clamp(detail::floorOf(xR - eR + 0.5), colLo - 1, colHi + 1);
    const double x2 = m.x + s2 * (y - m.y);
    uint32_t* row = cv.row(y);
    for (auto x = static_cast<int32_t>(from); x <= static_cast<int32_t>(to); ++x) {
      uint32_t mask = 0xFFFFu;
      if (x <= leftZone) mask = rightOf(x, xL, sL);
      if (x >= rightZone) mask &= ~rightOf(x, xR, sR) & 0xFFFFu;
      if (y == mid) {
        const uint32_t m2 = rightOf(x, x2, s2);
        mask &= middleLeft ? m2 : (~m2 & 0xFFFFu);
      }
      if (mask == 0) continue;
      coverPixel(cv, row[x], shade.at(x, y), mask);
    }
  }
}

void aliasedTriangle(DrawBMPImpl& cv, const Vertex& t, const Vertex& m, const Vertex& b,
                     bool middleLeft, Shader& shade) {
  const auto slope = [](double dx, double dy) {
    const double s = dy == 0 ? dx * 1000 : dx / dy;
    return std::clamp(s, -1e7, 1e7);
  };
  const double sLong = slope(b.x - t.x, b.y - t.y);
  const double s1 = slope(m.x - t.x, m.y - t.y);
  const double s2 = slope(b.x - m.x, b.y - m.y);
  const ClipRect clip = cv.clipRect;
  const double first = std::max<double>(clip.top, detail::floorOf(t.y));
  const double switchRow = std::max<double>(clip.top, detail::ceilOf(m.y));
  const double last = std::min<double>(clip.bottom, detail::ceilOf(b.y) - 1);
  if (!(first <= last) || clip.left > clip.right) return;
  // Six decimals, then limited and truncated towards zero.
  const auto column = [](double v) {
    const double r = detail::floorOf(v * 1000000 + 0.5) / 1000000;
    return static_cast<int64_t>(std::clamp(r, -kRoundLimit, kRoundLimit));
  };
  for (auto y = static_cast<int32_t>(first); y <= static_cast<int32_t>(last); ++y) {
    const double xLong = t.x + sLong * (y - t.y) + 0.5;
    const double xShort = y < switchRow ? t.x + s1 * (y - t.y) + 0.5 : m.x + s2 * (y - m.y) + 0.5;
    const int64_t xa = column(middleLeft ? xShort : xLong);
    const int64_t xb = column(middleLeft ? xLong : xShort);
    if (xa >= xb) continue;
    const int64_t from = std::max<int64_t>(clip.left, xa);
    const int64_t to = std::min<int64_t>(xb, int64_t{clip.right} + 1) - 1;
    for (int64_t x = from; x <= to; ++x) {
      const auto xi = static_cast<int32_t>(x);
      cv.putPixel(xi, y, shade.at(xi, y));
    }
  }
}

// Steps common to both paths: the degenerate test, the plane and the vertex
// order. Coordinates are within the triangle box here.
void fillTriangle(DrawBMPImpl& cv, Vertex v0, Vertex v1, Vertex v2, uint32_t color) {
  const double cross = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
  if (!(std::fabs(cross) >= (cv.shapeAntiAlias ? 1e-7 : 0.01))) return;
  Plane plane;
  plane.a = ((v2.y - v0.y) * (v1.w - v0.w) - (v1.y - v0.y) * (v2.w - v0.w)) / cross;
  plane.b = ((v1.x - v0.x) * (v2.w - v0.w) - (v1.w - v0.w) * (v2.x - v0.x)) / cross;
  plane.c = v0.w - plane.a * v0.x - plane.b * v0.y;
  plane.lo = nearestFactor(std::min({v0.w, v1.w, v2.w}));
  plane.hi = nearestFactor(std::max({v0.w, v1.w, v2.w}));

  // Top to bottom, left to right on a row: three compare-and-swaps. Corners
  // at one place may come out in either order; only their place is read.
  Vertex v[3] = {v0, v1, v2};
  const auto before = [](const Vertex& a, const Vertex& b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
  };
  if (before(v[1], v[0])) std::swap(v[0], v[1]);
  if (before(v[2], v[1])) std::swap(v[1], v[2]);
  if (before(v[1], v[0])) std::swap(v[0], v[1]);
  const Vertex& t = v[0];
  const Vertex& m = v[1];
  const Vertex& b = v[2];
  const bool middleLeft = (m.x - t.x) * (b.y - t.y) <= (m.y - t.y) * (b.x - t.x);

  Shader shade{cv, color, plane};
  if (cv.shapeAntiAlias) {
    smoothTriangle(cv, t, m, b, middleLeft, shade);
  } else {
    aliasedTriangle(cv, t, m, b, middleLeft, shade);
  }
}

// The triangle cut back to the box (Sutherland-Hodgman), brightness
// interpolated along the cut edges, filled as a fan.
void fillClippedTriangle(DrawBMPImpl& cv, const Vertex (&tri)[3], uint32_t color) {
  Vertex buffer[2][8];
  int count = 3;
  std::copy(tri, tri + 3, buffer[0]);
  int cur = 0;
  // Keeps the side where sign x (coordinate) <= kTriangleBox.
  const auto cut = [&](bool useX, double sign) {
    const Vertex* in = buffer[cur];
    Vertex* out = buffer[1 - cur];
    int n = 0;
    const auto value = [&](const Vertex& p) { return sign * (useX ? p.x : p.y); };
    for (int i = 0; i < count; ++i) {
      const Vertex& a = in[i];
      const Vertex& b = in[(i + 1) % count];
      const double va = value(a), vb = value(b);
      const bool aIn = va <= kTriangleBox, bIn = vb <= kTriangleBox;
      if (aIn) out[n++] = a;
      if (aIn != bIn) {
        const double s = (kTriangleBox - va) / (vb - va);
        Vertex p{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.w + s * (b.w - a.w)};
        if (useX) {
          p.x = sign * kTriangleBox;
        } else {
          p.y = sign * kTriangleBox;
        }
        out[n++] = p;
      }
    }
    count = n;
    cur = 1 - cur;
  };
  cut(true, 1.0);
  cut(true, -1.0);
  cut(false, 1.0);
  cut(false, -1.0);
  const Vertex* poly = buffer[cur];
  for (int k = 2; k < count; ++k) fillTriangle(cv, poly[0], poly[k - 1], poly[k], color);
}

}  // namespace

void DrawBMPImpl::gouraudShadedTriangle(double x0, double y0, double k0, double x1, double y1,
                                        double k1, double x2, double y2, double k2,
                                        uint32_t color) {
  if (color == kNone) return;
  const double values[9] = {x0, y0, k0, x1, y1, k1, x2, y2, k2};
  for (double v : values) {
    if (!std::isfinite(v)) return;
  }
  const auto factor = [](double k) {
    return 1024 * std::clamp(k, -kMaxBrightness, kMaxBrightness);
  };
  const auto coord = [](double v) { return std::clamp(v, -kFiniteCoord, kFiniteCoord); };
  const Vertex tri[3] = {{coord(x0), coord(y0), factor(k0)},
                         {coord(x1), coord(y1), factor(k1)},
                         {coord(x2), coord(y2), factor(k2)}};
  const auto far = [](const Vertex& v) {
    return std::fabs(v.x) > kTriangleBox || std::fabs(v.y) > kTriangleBox;
  };
  if (far(tri[0]) || far(tri[1]) || far(tri[2])) {
    fillClippedTriangle(*this, tri, color);
  } else {
    fillTriangle(*this, tri[0], tri[1], tri[2], color);
  }
}

void DrawBMPImpl::exactPolygon(DoubleArray x, DoubleArray y, uint32_t color) {
  // The fan reads as many points as both arrays hold.
  const int32_t n = std::min(x.size(), y.size());
  if (color == kNone || n < 3) return;
  for (int32_t k = 2; k < n; ++k) {
    gouraudShadedTriangle(x[0], y[0], 1.0, x[k - 1], y[k - 1], 1.0, x[k], y[k], 1.0, color);
  }
}

}  // namespace zd
