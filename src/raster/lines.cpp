// Lines and polylines of the raster canvas.
//
// A line is a walk along its major axis, one cross-section of `width` pixels
// along the minor axis per step, so its ends are cut square to the major
// axis. Aliased lines round their ends and follow Bresenham's rule; anti-
// aliased ones keep the fractions, follow the midpoint rule on the exact line
// and shade the pixel at each side of a section by its distance from the line
// in sixteenths. Where a polyline turns between a mostly horizontal and a
// mostly vertical segment, a triangular wedge fills the outer corner.
//
// Every line is clipped to the canvas before the walk, so a line costs at
// most one section per pixel of the canvas side, and each section's loop is
// limited to the clip rectangle (pixels outside it would be dropped anyway).
// Ends beyond +-2^29 are first cut back to that box along the line, so that
// every product below stays exact in 64 bits. NaN coordinates draw nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "raster/compositing.h"
#include "raster/draw_bmp_impl.h"
#include "raster/exact_steps.h"
#include "raster/fast_round.h"

namespace zd {

namespace {

constexpr uint32_t kNone = 0xFF000000u;
// Far beyond any canvas side (at most 2^28 pixels), and small enough that the
// walk's products of two extents stay well inside 64 bits.
constexpr double kLineBox = 536870912.0;  // 2^29
constexpr double kRoundLimit = 1073741823.0;

bool isWhole(double v) { return detail::floorOf(v) == v; }

// Cuts the segment back to [-kLineBox, kLineBox]^2 along its own direction
// (Cohen-Sutherland: an end outside is moved onto the side it is beyond,
// the other coordinate interpolated, so that a line parallel to an axis keeps
// its exact coordinate). False when no part of it lies inside.
bool clipToBox(double& x0, double& y0, double& x1, double& y1) {
  constexpr double kFinite = 1e300;  // differences stay finite
  x0 = std::clamp(x0, -kFinite, kFinite);
  y0 = std::clamp(y0, -kFinite, kFinite);
  x1 = std::clamp(x1, -kFinite, kFinite);
  y1 = std::clamp(y1, -kFinite, kFinite);
  const auto code = [](double x, double y) {
    return (x < -kLineBox ? 1 : 0) | (x > kLineBox ? 2 : 0) | (y < -kLineBox ? 4 : 0) |
           (y > kLineBox ? 8 : 0);
  };
  // Each move puts one end on a side of the box; a handful settle any line
  // (the limit only guards against rounding that keeps an end a hair out).
  for (int moves = 0; moves < 8; ++moves) {
    const int c0 = code(x0, y0);
    const int c1 = code(x1, y1);
    if ((c0 | c1) == 0) return true;
    if ((c0 & c1) != 0) return false;
    const bool first = c0 != 0;
    double& x = first ? x0 : x1;
    double& y = first ? y0 : y1;
    const double ox = first ? x1 : x0;
    const double oy = first ? y1 : y0;
    const int c = first ? c0 : c1;
    if ((c & 3) != 0) {
      const double edge = (c & 1) != 0 ? -kLineBox : kLineBox;
      y = y + (oy - y) * ((edge - x) / (ox - x));
      x = edge;
    } else {
      const double edge = (c & 4) != 0 ? -kLineBox : kLineBox;
      x = x + (ox - x) * ((edge - y) / (oy - y));
      y = edge;
    }
  }
  x0 = std::clamp(x0, -kLineBox, kLineBox);
  y0 = std::clamp(y0, -kLineBox, kLineBox);
  x1 = std::clamp(x1, -kLineBox, kLineBox);
  y1 = std::clamp(y1, -kLineBox, kLineBox);
  return true;
}

// trunc(sqrt(t) x 16) for every transparency t: the softening of end
// sections, so that two ends drawn over each other compose to about the
// transparency of one.
const std::array<uint8_t, 256>& softened() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      t[static_cast<size_t>(i)] =
          static_cast<uint8_t>(std::min(255.0, std::sqrt(static_cast<double>(i)) * 16.0));
    }
    return t;
  }();
  return table;
}

// The colour with its transparency softened.
uint32_t softenEnd(uint32_t c) {
  return static_cast<uint32_t>(softened()[c >> 24]) << 24 | (c & 0xFFFFFFu);
}

// The end and the walk of a line in major/minor terms.
struct Axes {
  bool steep = false;
  bool reversed = false;
  int32_t lo = 0, hi = 0;  // section pixels before and after the centre
};

Axes sectionAxes(bool steep, bool reversed, int32_t w) {
  const int32_t a = (w - 1) / 2;
  const int32_t b = (w - 1) - a;
  Axes axes{steep, reversed, b, a};
  if (steep != reversed) {
    axes.lo = a;
    axes.hi = b;
  }
  return axes;
}

// Pixel (major, minor) through the canvas's pixel operation.
inline void putAt(DrawBMPImpl& cv, bool steep, int64_t major, int64_t minor, uint32_t c) {
  if (steep) {
    cv.putPixel(static_cast<int32_t>(minor), static_cast<int32_t>(major), c);
  } else {
    cv.putPixel(static_cast<int32_t>(major), static_cast<int32_t>(minor), c);
  }
}

// The minor range of the clip for a line of this orientation.
inline void minorClip(const DrawBMPImpl& cv, bool steep, int64_t& lo, int64_t& hi) {
  lo = steep ? cv.clipRect.left : cv.clipRect.top;
  hi = steep ? cv.clipRect.right : cv.clipRect.bottom;
}

// Section parameters of one anti-aliased line, with what stays the same
// along it: the clip in major and minor terms, where a section's pixels lie
// in the buffer (pixel (major, m) at major x majorStride + m x minorStride)
// and the table of softened transparencies.
struct Section {
  int32_t lo, hi;
  bool steep;
  double g;  // step x Lx / len
  int64_t majorLo, majorHi, minorLo, minorHi;
  int64_t majorStride, minorStride;
  const uint8_t* soft;
};

Section makeSection(const DrawBMPImpl& cv, const Axes& axes, double g) {
  Section s{axes.lo, axes.hi, axes.steep, g, 0, 0, 0, 0, 0, 0, softened().data()};
  const ClipRect& clip = cv.clipRect;
  s.majorLo = s.steep ? clip.top : clip.left;
  s.majorHi = s.steep ? clip.bottom : clip.right;
  minorClip(cv, s.steep, s.minorLo, s.minorHi);
  s.majorStride = s.steep ? int64_t{cv.width} : 1;
  s.minorStride = s.steep ? 1 : int64_t{cv.width};
  return s;
}

// The colour c at the coverage of distance v, or none: q = floor(|v| x 16 +
// 0.5) sixteenths away, t = trunc(255 - op x (1 - q / 16)), which is exact in
// integers; softened for an end section.
[[gnu::always_inline]] inline uint32_t coveredColor(const Section& s, uint32_t c, bool endFlag,
                                                    double v) {
  const double scaled = std::fabs(v) * 16.0 + 0.5;
  if (!(scaled < 16.0)) return kNone;
  const auto q = static_cast<uint32_t>(scaled);
  const uint32_t op = 255 - (c >> 24);
  const uint32_t t = (4080 - op * (16 - q)) / 16;
  if (t > 254) return kNone;
  return static_cast<uint32_t>(endFlag ? s.soft[t] : t) << 24 | (c & 0xFFFFFFu);
}

// The pixel operation on pixel m of a section whose major coordinate lies
// in the clip: the minor clip, then value composited into the stored pixel
// p; a super-pixel marker (or a value that is none of the plain colours) is
// left to the canvas's own pixel operation.
[[gnu::always_inline]] inline void composite(const Section& s, DrawBMPImpl& cv, int64_t major,
                                             int64_t m, uint32_t& p, uint32_t value) {
  if (value == kNone) return;
  if (p < kSuperPixelMarker && value < kSuperPixelMarker) {
    const uint32_t pt = p >> 24;
    const uint32_t ct = value >> 24;
    if (pt == 0xFFu || ct == 0) {
      p = value;
    } else if (ct != 0xFFu) {
      p = blendOver(value, p);
    }
  } else {
    putAt(cv, s.steep, major, m, value);
  }
}

// One cross-section of an anti-aliased line: centre pixel (M, m), e the
// signed distance of its centre from the line (times step).
//
// The colour is resolved once, at the centre pixel, before anything is
// dropped: brushes that count their calls (dashes) see every section. The
// pixels are then composited straight into the buffer, as the pixel
// operation would. Over an opaque pixel that already holds the section's
// colour every shade of that colour composites to the pixel unchanged, so
// such a pixel (the inside of a dense band of lines) is passed over before
// its coverage is worked out.
[[gnu::always_inline]] inline void paintLineSection(const Section& s, DrawBMPImpl& cv,
                                                    int64_t major, int64_t minor, uint32_t color,
                                                    bool endFlag, double e) {
  const uint32_t c = cv.resolve(color, static_cast<int32_t>(s.steep ? minor : major),
                                static_cast<int32_t>(s.steep ? major : minor));
  if (major < s.majorLo || major > s.majorHi) return;
  uint32_t* const px = cv.pixels.data() + major * s.majorStride;
  const bool plain = c < kSuperPixelMarker;
  const uint32_t solid = c & 0xFFFFFFu;
  const int64_t stride = s.minorStride;
  // Most sections lie wholly inside the clip: their pixels need no test.
  const bool inside = minor - s.lo - 1 >= s.minorLo && minor + s.hi + 1 <= s.minorHi;
  if (inside && plain && s.lo == 0 && s.hi == 0) {
    // A one-pixel section inside the clip (the bulk of a dense line chart):
    // its three pixels side by side, in the order of the general case below.
    uint32_t* const centre = px + minor * stride;
    if (*centre != solid) composite(s, cv, major, minor, *centre, coveredColor(s, c, endFlag, e));
    uint32_t* const ahead = centre - stride;
    if (*ahead != solid) {
      composite(s, cv, major, minor - 1, *ahead, coveredColor(s, c, endFlag, s.g + e));
    }
    uint32_t* const behind = centre + stride;
    if (*behind != solid) {
      composite(s, cv, major, minor + 1, *behind, coveredColor(s, c, endFlag, s.g - e));
    }
    return;
  }
  // The pixel at m when it lies in the clip and may change, else null.
  const auto open = [&](int64_t m) -> uint32_t* {
    if (!inside && (m < s.minorLo || m > s.minorHi)) return nullptr;
    uint32_t* p = px + m * stride;
    return plain && *p == solid ? nullptr : p;
  };
  if (s.lo == 0 && s.hi == 0) {
    if (uint32_t* p = open(minor)) {
      composite(s, cv, major, minor, *p, coveredColor(s, c, endFlag, e));
    }
  } else {
    const uint32_t full = endFlag ? softenEnd(c) : c;
    const bool ahead = s.g * e >= 0;
    const int64_t low = minor - s.lo;
    const int64_t high = minor + s.hi;
    if (uint32_t* p = open(low)) {
      composite(s, cv, major, low, *p, ahead ? coveredColor(s, c, endFlag, e) : full);
    }
    if (uint32_t* p = open(high)) {
      composite(s, cv, major, high, *p, ahead ? full : coveredColor(s, c, endFlag, e));
    }
    const int64_t from = std::max(low + 1, s.minorLo);
    const int64_t to = std::min(high - 1, s.minorHi);
    for (int64_t m = from; m <= to; ++m) {
      if (uint32_t* p = open(m)) composite(s, cv, major, m, *p, full);
    }
  }
  const int64_t before = minor - s.lo - 1;
  const int64_t after = minor + s.hi + 1;
  if (uint32_t* p = open(before)) {
    composite(s, cv, major, before, *p, coveredColor(s, c, endFlag, s.g + e));
  }
  if (uint32_t* p = open(after)) {
    composite(s, cv, major, after, *p, coveredColor(s, c, endFlag, s.g - e));
  }
}

// The shades of a one-pixel section at distance e: its centre pixel and the
// pixels before and after it across the line.
struct Shades {
  uint32_t centre, before, after;
  bool operator==(const Shades&) const = default;
};

Shades shadesAt(const Section& s, uint32_t c, double e) {
  return {coveredColor(s, c, false, e), coveredColor(s, c, false, s.g + e),
          coveredColor(s, c, false, s.g - e)};
}

// The shades of an end section at the same distance: each transparency
// softened, as the section painter softens an end.
Shades softened(const Section& s, const Shades& sh) {
  const auto soften = [&](uint32_t v) {
    return v == kNone ? kNone : static_cast<uint32_t>(s.soft[v >> 24]) << 24 | (v & 0xFFFFFFu);
  };
  return {soften(sh.centre), soften(sh.before), soften(sh.after)};
}

// An end section of a one-pixel line of the plain colour c inside the minor
// clip, with its shades: as the section painter composites them.
void paintEnd(const Section& s, DrawBMPImpl& cv, int64_t major, int64_t m, uint32_t c,
              const Shades& sh) {
  if (major < s.majorLo || major > s.majorHi) return;
  const uint32_t solid = c & 0xFFFFFFu;
  uint32_t* const centre = cv.pixels.data() + major * s.majorStride + m * s.minorStride;
  uint32_t* const before = centre - s.minorStride;
  uint32_t* const after = centre + s.minorStride;
  if (*centre != solid) composite(s, cv, major, m, *centre, sh.centre);
  if (*before != solid) composite(s, cv, major, m - 1, *before, sh.before);
  if (*after != solid) composite(s, cv, major, m + 1, *after, sh.after);
}

// Whether a value that moves monotonically from a to b keeps its side of 0.
bool sameSide(double a, double b) {
  // Bitwise, not short-circuit: the signs along a line are not predictable.
  return !(((a > 0) & (b < 0)) | ((a < 0) & (b > 0)));
}

// A run of one-pixel sections at one minor coordinate whose distances move
// monotonically from ea to eb keeps the shades of its ends throughout when
// these are equal and no distance crosses 0 on the way: the shade of a
// distance is monotonic in its magnitude, and every step from the walk's
// decision value to a shade rounds monotonically.
bool shadesHold(const Section& s, double ea, double eb) {
  return sameSide(ea, eb) & sameSide(s.g + ea, s.g + eb) & sameSide(s.g - ea, s.g - eb);
}

// The first j in 0..n at which the monotonic condition holds (n when none
// does), starting from the estimate est; -1 when the estimate is more than a
// few steps off (the caller walks instead).
template <typename Holds>
int64_t firstHolding(double est, int64_t n, const Holds& holds) {
  int64_t j = 0;
  if (!(est > 0)) {
    j = 0;
  } else if (!(est < static_cast<double>(n))) {
    j = n;
  } else {
    j = static_cast<int64_t>(est);
  }
  for (int32_t moves = 0;; ++moves) {
    if (moves > 8) return -1;
    if (j > 0 && holds(j - 1)) {
      --j;
    } else if (j < n && !holds(j)) {
      ++j;
    } else {
      return j;
    }
  }
}

// One shade of a run, with what compositing it over an opaque pixel needs
// worked out once (as blendOverOpaque does it).
struct RunShade {
  uint32_t value = kNone;
  bool opaque = false;
  uint32_t a = 0, rb = 0, g = 0;

  explicit RunShade(uint32_t v) : value(v), opaque((v >> 24) == 0) {
    const uint32_t ct = v >> 24;
    a = ct + (ct >> 7);
    rb = (v & 0xFF00FFu) * (256 - a) + 0x800080u;
    g = (v & 0xFF00u) * (256 - a) + 0x8000u;
  }

  // The shade composited over the plain pixel p, as the section painter's
  // compositing does it.
  [[nodiscard]] uint32_t over(uint32_t p) const {
    if (opaque) return value;
    const uint32_t pt = p >> 24;
    if (pt == 0) {
      return (((p & 0xFF00FFu) * a + rb) >> 8 & 0xFF00FFu) | (((p & 0xFF00u) * a + g) >> 8 & 0xFF00u);
    }
    return pt == 0xFFu ? value : blendOver(value, p);
  }
};

// The rows (or columns) of a run with the shades that draw anything: at
// most three pixels a section, none of the tests that pick them inside.
template <bool hasCentre, bool hasBefore, bool hasAfter>
void paintRunRows(const Section& s, DrawBMPImpl& cv, uint32_t* p, int64_t from, int64_t to,
                  int64_t m, uint32_t solid, const Shades& sh) {
  const RunShade centre(sh.centre), before(sh.before), after(sh.after);
  const int64_t stride = s.minorStride;
  const int64_t step = s.majorStride;
  // The pixels across a line are alike from section to section: the last
  // result of each shade is kept for the next pixel that held the same
  // (a solid pixel is passed over first, so it marks "none yet").
  struct Last {
    uint32_t in, out;
  } lastCentre{solid, solid}, lastBefore{solid, solid}, lastAfter{solid, solid};
  const auto pixel = [&](uint32_t* q, int64_t M, int64_t minor, const RunShade& shade,
                         Last& last) {
    const uint32_t v = *q;
    if (v == solid) return;
    if (v == last.in) {
      *q = last.out;
    } else if (v < kSuperPixelMarker) {
      last.in = v;
      last.out = shade.over(v);
      *q = last.out;
    } else {
      putAt(cv, s.steep, M, minor, shade.value);
    }
  };
  for (int64_t M = from; M <= to; ++M, p += step) {
    if constexpr (hasCentre) pixel(p, M, m, centre, lastCentre);
    if constexpr (hasBefore) pixel(p - stride, M, m - 1, before, lastBefore);
    if constexpr (hasAfter) pixel(p + stride, M, m + 1, after, lastAfter);
  }
}

// Sections from..to (major) of a one-pixel line of the plain colour c at
// minor m, none an end section and all inside the minor clip, each with the
// same shades: pixels already holding the line's opaque colour are passed
// over, the others composited as the section painter does.
void paintRun(const Section& s, DrawBMPImpl& cv, int64_t from, int64_t to, int64_t m,
              uint32_t c, const Shades& sh) {
  from = std::max(from, s.majorLo);
  to = std::min(to, s.majorHi);
  if (from > to) return;
  const uint32_t solid = c & 0xFFFFFFu;
  uint32_t* const p = cv.pixels.data() + from * s.majorStride + m * s.minorStride;
  const int which = (sh.centre != kNone ? 4 : 0) | (sh.before != kNone ? 2 : 0) |
                    (sh.after != kNone ? 1 : 0);
  switch (which) {
    case 1: return paintRunRows<false, false, true>(s, cv, p, from, to, m, solid, sh);
    case 2: return paintRunRows<false, true, false>(s, cv, p, from, to, m, solid, sh);
    case 3: return paintRunRows<false, true, true>(s, cv, p, from, to, m, solid, sh);
    case 4: return paintRunRows<true, false, false>(s, cv, p, from, to, m, solid, sh);
    case 5: return paintRunRows<true, false, true>(s, cv, p, from, to, m, solid, sh);
    case 6: return paintRunRows<true, true, false>(s, cv, p, from, to, m, solid, sh);
    case 7: return paintRunRows<true, true, true>(s, cv, p, from, to, m, solid, sh);
    default: return;
  }
}

int64_t roundCoord(double v) {
  return static_cast<int64_t>(std::clamp(std::floor(v + 0.5), -kRoundLimit, kRoundLimit));
}

void aliasedLine(DrawBMPImpl& cv, double x0, double y0, double x1, double y1, uint32_t color,
                 int32_t w) {
  const int64_t X0 = roundCoord(x0), Y0 = roundCoord(y0);
  const int64_t X1 = roundCoord(x1), Y1 = roundCoord(y1);
  // The axes are taken from the rounded ends, so that the major extent is
  // never the shorter one.
  const bool steep = std::llabs(Y1 - Y0) > std::llabs(X1 - X0);
  const int64_t ms0 = steep ? Y0 : X0, ns0 = steep ? X0 : Y0;
  const int64_t ms1 = steep ? Y1 : X1, ns1 = steep ? X1 : Y1;
  const bool reversed = ms1 < ms0;
  const int64_t Mlo0 = reversed ? ms1 : ms0, mlo0 = reversed ? ns1 : ns0;
  const int64_t Mhi0 = reversed ? ms0 : ms1, mhi0 = reversed ? ns0 : ns1;
  const int64_t step = mlo0 < mhi0 ? 1 : -1;
  const int64_t L = Mhi0 - Mlo0;
  const int64_t D = std::llabs(mhi0 - mlo0);
  const int64_t sMaj = steep ? cv.height : cv.width;
  const int64_t sMin = steep ? cv.width : cv.height;
  const Axes axes = sectionAxes(steep, reversed, w);

  int64_t Mlo = Mlo0, mlo = mlo0, Mhi = Mhi0, mhi = mhi0;
  const auto inMaj = [&](int64_t v) { return v >= 0 && v <= sMaj - 1; };
  const auto inMin = [&](int64_t v) { return v >= 0 && v <= sMin - 1; };
  // floor(p / q + 0.5) for an exact product p.
  const auto nearest = [](int64_t p, int64_t q) {
    return static_cast<int64_t>(
        std::floor(static_cast<long double>(p) / static_cast<long double>(q) + 0.5L));
  };
  if (D != 0 && mhi < 0) {
    const int64_t M = nearest(mlo * L, D) + Mlo;
    if (inMaj(M)) Mhi = M, mhi = 0;
  }
  if (D != 0 && mhi >= sMin) {
    const int64_t M = nearest((sMin - 1 - mlo) * L, D) + Mlo;
    if (inMaj(M)) Mhi = M, mhi = sMin - 1;
  }
  if (L != 0 && Mhi >= sMaj) {
    const int64_t n = nearest(step * D * (sMaj - 1 - Mlo), L) + mlo;
    if (inMin(n)) mhi = n, Mhi = sMaj - 1;
  }
  if (D != 0 && mlo < 0) {
    const int64_t M = Mlo - nearest(step * L * mlo, D);
    if (inMaj(M)) Mlo = M, mlo = 0;
  }
  if (D != 0 && mlo >= sMin) {
    const int64_t M = nearest((mlo - (sMin - 1)) * L, D) + Mlo;
    if (inMaj(M)) Mlo = M, mlo = sMin - 1;
  }
  if (L != 0 && Mlo < 0) {
    const int64_t n = mlo - nearest(step * D * Mlo, L);
    if (inMin(n)) Mlo = 0, mlo = n;
  }
  if (!inMaj(Mlo) || !inMaj(Mhi) || !inMin(mlo) || !inMin(mhi)) return;

  int64_t clipLo = 0, clipHi = 0;
  minorClip(cv, steep, clipLo, clipHi);
  const auto section = [&](int64_t M, int64_t m) {
    const uint32_t c =
        cv.resolve(color, static_cast<int32_t>(steep ? m : M), static_cast<int32_t>(steep ? M : m));
    if (c == kNone) return;
    const int64_t from = std::max(m - axes.lo, clipLo);
    const int64_t to = std::min(m + axes.hi, clipHi);
    for (int64_t mm = from; mm <= to; ++mm) putAt(cv, steep, M, mm, c);
  };
  // Bresenham's decision value of pixel (M, m) on the unclipped line.
  const auto decision = [&](int64_t M, int64_t m) {
    return 2 * (D * (M - Mlo0 + 1) - step * L * (m - mlo0)) - L;
  };
  if (!reversed) {
    int64_t m = mlo;
    int64_t err = decision(Mlo, mlo);
    for (int64_t M = Mlo; M <= Mhi; ++M) {
      section(M, m);
      if (err >= 0) {
        m += step;
        err += 2 * (D - L);
      } else {
        err += 2 * D;
      }
    }
  } else {
    int64_t m = mhi;
    int64_t err = decision(Mhi, mhi);
    for (int64_t M = Mhi; M >= Mlo; --M) {
      section(M, m);
      const int64_t e2 = err - 2 * (D - L);
      if (e2 < 2 * D) {
        m -= step;
        err = e2;
      } else {
        err -= 2 * D;
      }
    }
  }
}

// The walk of a one-pixel anti-aliased line in a plain colour, in runs of
// one minor coordinate: the sections the section painter would paint, with
// the same decision values, distances and shades. A run's decision values
// move monotonically (exactly, where the steps are exact), so its shades
// change only at a few places, found by bisection; between them the run is
// painted with one set of shades. Runs too short for that, runs crossing the
// minor clip and runs whose values cannot be had exactly go section by
// section.
struct OneByOneWalk {
  int64_t iMlo, iMhi;  // the walk's major range
  int64_t m;           // minor coordinate at the start
  double err;          // decision value at the start
  int64_t istep;
  double D, Lx, len;
};

// Reversed: the walk runs from the high major end down (a direction known
// at compile time, so that nothing in the walk branches on it).
// Kept out of line: the section walk that calls it stays as tight as it was.
template <bool reversed>
[[gnu::noinline]] void oneByOne(const Section& sec, DrawBMPImpl& cv, uint32_t color,
                                const OneByOneWalk& w) {
  constexpr double kHuge = 1e300;
  const double D = w.D, Lx = w.Lx, len = w.len;
  const int64_t dir = reversed ? -1 : 1;
  const int64_t last = reversed ? w.iMlo : w.iMhi;
  // The walk as the section painter has it: the distance of a decision
  // value, whether the walk turns to the next minor coordinate after this
  // section, the next value along the run and the value after a turn.
  const auto distance = [&](double err) { return (err + Lx - 2 * D) / (2 * len); };
  const auto turns = [&](double err) {
    return reversed ? err - 2 * (D - Lx) < 2 * D : err >= 0;
  };
  const auto along = [&](double err) { return reversed ? err - 2 * D : err + 2 * D; };
  const auto turned = [&](double err) {
    return reversed ? err - 2 * (D - Lx) : err + 2 * (D - Lx);
  };
  const auto isEnd = [&](int64_t M) { return M == w.iMlo || M == w.iMhi; };
  const auto section = [&](int64_t M, int64_t m, double err) {
    paintLineSection(sec, cv, M, m, color, isEnd(M), distance(err));
  };

  int64_t M = reversed ? w.iMhi : w.iMlo;
  int64_t m = w.m;
  double err = w.err;
  for (;;) {
    // The run from M: where it ends worked out at once when its steps are
    // exact, walked otherwise.
    const double errA = err;
    const double t = 2 * D;
    int64_t n = 0;
    ExactSteps exact(err, t, 0, static_cast<double>(dir));
    bool known = true;  // every value of the run can be had from exact
    if (M != last && !turns(err)) {
      const int64_t remaining = (last - M) * dir;
      exact = ExactSteps(err, t, remaining, static_cast<double>(dir));
      const double est = t == 0 ? kHuge : (reversed ? (err - 2 * (D - Lx) - t) / t + 1 : -err / t);
      const int64_t j =
          exact.ok() ? firstHolding(est, remaining, [&](int64_t i) { return turns(exact.after(i)); })
                     : -1;
      if (j >= 0) {
        err = exact.after(j);
        M += dir * j;
        n = j;
      } else {
        known = false;
        while (M != last && !turns(err)) {
          err = along(err);
          M += dir;
          ++n;
        }
      }
    }
    const int64_t a = M - dir * n;  // the run's first section
    const auto shadesOf = [&](int64_t j) { return shadesAt(sec, color, distance(exact.after(j))); };
    const double ea = distance(errA);
    const double eb = distance(err);
    if (known && n >= 3 && m - 1 >= sec.minorLo && m + 1 <= sec.minorHi &&
        shadesHold(sec, ea, eb)) {
      const auto paint = [&](int64_t from, int64_t to, const Shades& sh) {
        const int64_t p = a + dir * from, q = a + dir * to;
        paintRun(sec, cv, std::min(p, q), std::max(p, q), m, color, sh);
      };
      // The shades of the whole run change only where the bisection finds
      // them change; each piece is painted without the end sections, which
      // take their shades softened.
      const Shades first = shadesAt(sec, color, ea);
      const Shades end = shadesAt(sec, color, eb);
      int64_t j0 = 0, j1 = n;
      if (isEnd(a)) {
        paintEnd(sec, cv, a, m, color, softened(sec, first));
        j0 = 1;
      }
      if (isEnd(M)) {
        paintEnd(sec, cv, M, m, color, softened(sec, end));
        j1 = n - 1;
      }
      int64_t from = 0;
      Shades cur = first;
      for (;;) {
        int64_t to = n;
        Shades next = end;
        if (cur != end) {
          // The last section with the shades cur: lo keeps them, hi not.
          int64_t lo = from, hi = n;
          while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            const Shades sh = shadesOf(mid);
            if (sh == cur) {
              lo = mid;
            } else {
              hi = mid;
              next = sh;
            }
          }
          to = lo;
        }
        if (std::max(from, j0) <= std::min(to, j1)) paint(std::max(from, j0), std::min(to, j1), cur);
        if (to == n) break;
        from = to + 1;
        cur = next;
      }
    } else {
      double e = errA;
      for (int64_t j = 0; j <= n; ++j) {
        section(a + dir * j, m, e);
        e = along(e);
      }
    }
    if (M == last) return;
    // The walk turns after the run's last section.
    m += reversed ? -w.istep : w.istep;
    err = turned(err);
    M += dir;
  }
}

// The anti-aliased walk from (ms0, ns0) to (ms1, ns1) in major/minor terms;
// reversed when it runs from the high major end down.
template <bool reversed>
void smoothWalk(DrawBMPImpl& cv, bool steep, double ms0, double ns0, double ms1, double ns1,
                uint32_t color, int32_t w) {
  double Mlo = reversed ? ms1 : ms0, mlo = reversed ? ns1 : ns0;
  double Mhi = reversed ? ms0 : ms1, mhi = reversed ? ns0 : ns1;
  const double step = mlo < mhi ? 1.0 : -1.0;
  const double L = Mhi - Mlo;
  const double D = std::fabs(mhi - mlo);
  const double sMaj = steep ? cv.height : cv.width;
  const double sMin = steep ? cv.width : cv.height;
  const Axes axes = sectionAxes(steep, reversed, w);

  const auto inMaj = [&](double v) { return v >= 0 && v <= sMaj - 1; };
  const auto inMin = [&](double v) { return v >= 0 && v <= sMin - 1; };
  if (D != 0 && mhi < 0) {
    const double M = mlo * L / D + Mlo;
    if (inMaj(M)) Mhi = M, mhi = 0;
  }
  if (D != 0 && mhi > sMin - 1) {
    const double M = (sMin - 1 - mlo) * L / D + Mlo;
    if (inMaj(M)) Mhi = M, mhi = sMin - 1;
  }
  if (L != 0 && Mhi > sMaj - 1) {
    const double n = step * D * (sMaj - 1 - Mlo) / L + mlo;
    if (inMin(n)) mhi = n, Mhi = sMaj - 1;
  }
  if (D != 0 && mlo < 0) {
    const double M = Mlo - step * L * mlo / D;
    if (inMaj(M)) Mlo = M, mlo = 0;
  }
  if (D != 0 && mlo > sMin - 1) {
    const double M = (mlo - (sMin - 1)) * L / D + Mlo;
    if (inMaj(M)) Mlo = M, mlo = sMin - 1;
  }
  if (L != 0 && Mlo < 0) {
    const double n = mlo - step * D * Mlo / L;
    if (inMin(n)) Mlo = 0, mlo = n;
  }
  if (!inMaj(Mlo) || !inMaj(Mhi) || !inMin(mlo) || !inMin(mhi)) return;

  const double Lx = (L == 0 && D == 0) ? 1.0 : L;
  const double len = std::sqrt(D * D + Lx * Lx);
  const Section sec = makeSection(cv, axes, step * Lx / len);
  const auto iMlo = static_cast<int64_t>(detail::floorOf(Mlo + 0.5));
  const auto imlo = static_cast<int64_t>(detail::floorOf(mlo + 0.5));
  const auto iMhi = static_cast<int64_t>(detail::floorOf(Mhi + 0.5));
  const auto imhi = static_cast<int64_t>(detail::floorOf(mhi + 0.5));
  const auto istep = static_cast<int64_t>(step);
  // The midpoint decision value of pixel (M, m) on the exact clipped line.
  const auto decision = [&](int64_t M, int64_t m) {
    return 2 * ((mlo - static_cast<double>(m)) * step * Lx + (static_cast<double>(M) - Mlo) * D +
                D) -
           Lx;
  };
  const auto distance = [&](double err) { return (err + Lx - 2 * D) / (2 * len); };
  // Lines of at least 8 sections a run go by runs; shorter runs cost more
  // to work out than to walk.
  if (axes.lo == 0 && axes.hi == 0 && color < kSuperPixelMarker && Lx >= 8 && Lx > 8 * D &&
      !cv.linesBySection) {
    const OneByOneWalk walk{iMlo, iMhi, reversed ? imhi : imlo,
                            decision(reversed ? iMhi : iMlo, reversed ? imhi : imlo),
                            istep, D, Lx, len};
    oneByOne<reversed>(sec, cv, color, walk);
    return;
  }
  if constexpr (!reversed) {
    int64_t m = imlo;
    double err = decision(iMlo, imlo);
    for (int64_t M = iMlo; M <= iMhi; ++M) {
      paintLineSection(sec, cv, M, m, color, M == iMlo || M == iMhi, distance(err));
      if (err >= 0) {
        m += istep;
        err += 2 * (D - Lx);
      } else {
        err += 2 * D;
      }
    }
  } else {
    int64_t m = imhi;
    double err = decision(iMhi, imhi);
    for (int64_t M = iMhi; M >= iMlo; --M) {
      paintLineSection(sec, cv, M, m, color, M == iMlo || M == iMhi, distance(err));
      const double e2 = err - 2 * (D - Lx);
      if (e2 < 2 * D) {
        m -= istep;
        err = e2;
      } else {
        err -= 2 * D;
      }
    }
  }
}

void smoothLine(DrawBMPImpl& cv, double x0, double y0, double x1, double y1, uint32_t color,
                int32_t w) {
  const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
  const double ms0 = steep ? y0 : x0, ns0 = steep ? x0 : y0;
  const double ms1 = steep ? y1 : x1, ns1 = steep ? x1 : y1;
  if (ms1 < ms0) {
    smoothWalk<true>(cv, steep, ms0, ns0, ms1, ns1, color, w);
  } else {
    smoothWalk<false>(cv, steep, ms0, ns0, ms1, ns1, color, w);
  }
}

}  // namespace

// --- lines
// -------------------------------------------------------------------------

void DrawBMPImpl::line(double x0, double y0, double x1, double y1, uint32_t color,
                       int32_t lineWidth) {
  if (color == kNone || lineWidth <= 0) return;
  if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return;
  const int32_t w = std::min(lineWidth, std::max(width, height));
  // Lines wholly beyond one side of the canvas (by their centre line).
  const double right = width - 1;
  const double bottom = height - 1;
  if ((x0 < 0 && x1 < 0) || (x0 > right && x1 > right) || (y0 < 0 && y1 < 0) ||
      (y0 > bottom && y1 > bottom)) {
    return;
  }
  // 45 degree diagonals and points on pixel centres are exact as aliased
  // lines.
  const bool smooth = shapeAntiAlias && !(isWhole(x0) && isWhole(y0) && isWhole(x1) &&
                                          std::fabs(x0 - x1) == std::fabs(y0 - y1));
  const auto far = [](double v) { return !(std::fabs(v) <= kLineBox); };
  if (far(x0) || far(y0) || far(x1) || far(y1)) {
    if (!clipToBox(x0, y0, x1, y1)) return;
  }
  if (smooth) {
    smoothLine(*this, x0, y0, x1, y1, color, w);
  } else {
    aliasedLine(*this, x0, y0, x1, y1, color, w);
  }
}

// --- polylines
// ---------------------------------------------------------------------

void DrawBMPImpl::beginPolyline() { prevEnd.x = MissingValue; }

void DrawBMPImpl::beginJoinedPolyline(int32_t lineWidth, double xa, double ya, double xb,
                                      double yb) {
  if (!shapeAntiAlias) {
    xa = std::floor(xa + 0.5);
    ya = std::floor(ya + 0.5);
    xb = std::floor(xb + 0.5);
    yb = std::floor(yb + 0.5);
  }
  prevStart = {xa, ya};
  prevEnd = {xb, yb};
  prevWidth = lineWidth;
}

namespace {

double signOf(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The bevel in the outer corner between the previous segment and the one
// from (x0, y0) to (x1, y1): a right triangle of half-pixel legs, its first
// row and its column through the joint pixel J in the softened colour.
void fillJoint(DrawBMPImpl& cv, uint32_t color, int32_t lineWidth, double x0, double y0, double x1,
               double y1) {
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) {
    return;
  }
  const PointD ps = cv.prevStart;
  const PointD pe = cv.prevEnd;
  if (!(std::isfinite(ps.x) && std::isfinite(ps.y))) return;
  PointD d1{pe.x - ps.x, pe.y - ps.y};
  PointD d2{x1 - x0, y1 - y0};
  if (d1.x == 0 && d1.y == 0) d1 = {1, 0};
  if (d2.x == 0 && d2.y == 0) d2 = {1, 0};
  const PointD s1 = std::fabs(d1.x) >= std::fabs(d1.y) ? PointD{d1.x, 0} : PointD{0, d1.y};
  const PointD s2 = std::fabs(d2.x) >= std::fabs(d2.y) ? PointD{d2.x, 0} : PointD{0, d2.y};
  if (s1.y == 0 && s2.y == 0) return;
  if (s1.x == 0 && s2.x == 0) return;
  const double cross = s2.y * s1.x - s2.x * s1.y;
  const int64_t n = cross > 0 ? int64_t{lineWidth} : int64_t{lineWidth} - 1;
  if (n < 2) return;
  const int64_t half = n / 2;
  const auto sx = static_cast<int64_t>(signOf(s1.x - s2.x));
  const auto sy = static_cast<int64_t>(signOf(s1.y - s2.y));

  const double jx = std::floor(x0 + 0.5);
  const double jy = std::floor(y0 + 0.5);
  const double d = cv.shapeAntiAlias ? sx * (x0 - jx) + sy * (y0 - jy) : 0.0;
  // J beyond +-2^30 is far outside any canvas: the clip below drops it all.
  const auto Jx = static_cast<int64_t>(std::clamp(jx, -kRoundLimit, kRoundLimit));
  const auto Jy = static_cast<int64_t>(std::clamp(jy, -kRoundLimit, kRoundLimit));
  const ClipRect clip = cv.clipRect;
  const uint32_t c0 =
      softenEnd(cv.resolve(color, static_cast<int32_t>(Jx), static_cast<int32_t>(Jy)));

  // Only the rows and columns inside the clip are walked.
  int64_t iFrom = 0, iTo = half;
  if (sy > 0) {
    iFrom = std::max(iFrom, clip.top - Jy);
    iTo = std::min(iTo, clip.bottom - Jy);
  } else {
    iFrom = std::max(iFrom, Jy - clip.bottom);
    iTo = std::min(iTo, Jy - clip.top);
  }
  for (int64_t i = iFrom; i <= iTo; ++i) {
    const double ex = static_cast<double>(half - i) + d;
    if (ex < 0) continue;
    const auto y = static_cast<int32_t>(Jy + i * sy);
    const uint32_t rowColor = i == 0 ? c0 : color;
    const auto k = static_cast<int64_t>(std::floor(ex));
    if (Jx >= clip.left && Jx <= clip.right) cv.putPixel(static_cast<int32_t>(Jx), y, c0);
    int64_t jFrom = 1, jTo = k;
    if (sx > 0) {
      jFrom = std::max(jFrom, clip.left - Jx);
      jTo = std::min(jTo, clip.right - Jx);
    } else {
      jFrom = std::max(jFrom, Jx - clip.right);
      jTo = std::min(jTo, Jx - clip.left);
    }
    for (int64_t j = jFrom; j <= jTo; ++j) {
      cv.putPixel(static_cast<int32_t>(Jx + j * sx), y, rowColor);
    }
    const int64_t X = Jx + (k + 1) * sx;
    if (X < clip.left || X > clip.right) continue;
    const double f = ex - static_cast<double>(k);
    const auto xi = static_cast<int32_t>(X);
    if (cv.shapeAntiAlias) {
      const uint32_t c = cv.resolve(rowColor, xi, y);
      const auto p = static_cast<uint32_t>(std::floor(f * 16 + 0.5)) * (255 - (c >> 24));
      if (p >= 16) cv.putPixel(xi, y, (255 - p / 16) << 24 | (c & 0xFFFFFFu));
    } else if (f >= 0.5) {
      cv.putPixel(xi, y, rowColor);
    }
  }
}

}  // namespace

void DrawBMPImpl::polylineSegment(uint32_t color, int32_t lineWidth, double x0, double y0,
                                  double x1, double y1) {
  if (color == kNone || lineWidth <= 0) return;
  line(x0, y0, x1, y1, color, lineWidth);
  if (!shapeAntiAlias) {
    x0 = std::floor(x0 + 0.5);
    y0 = std::floor(y0 + 0.5);
    x1 = std::floor(x1 + 0.5);
    y1 = std::floor(y1 + 0.5);
  }
  if (prevEnd.x == x0 && prevEnd.y == y0 && lineWidth >= 2 && prevWidth == lineWidth) {
    fillJoint(*this, color, lineWidth, x0, y0, x1, y1);
  }
  prevStart = {x0, y0};
  prevEnd = {x1, y1};
  prevWidth = lineWidth;
}

}  // namespace zd
