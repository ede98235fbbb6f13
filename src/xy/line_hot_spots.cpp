// The image-map hot spots of the line layer: a band of imageMapHalfWidth
// pixels on each side of the line reaching halfway to the neighbours (the
// area that band sweeps under the depth in 3D), or a box around the symbol,
// clipped to the plot area's outer rectangle; and the containment test that
// lets dense points share one area.
#include "xy/line_hot_spots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/int_clamp.h"
#include "xy/line_layer_impl.h"
#include "xy/plot_area_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// As the layer's conversions keep them; products of two then stay inside int64.
constexpr int64_t kCoorLimit = kCoordinateLimit;
// The pixel the conversions give for a NaN position.
constexpr int32_t kNoPixel = static_cast<int32_t>(0x80000001u);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

int32_t heldPixel(int64_t v) {
  return static_cast<int32_t>(std::clamp(v, -kCoorLimit, kCoorLimit));
}

struct Vec {
  double x;
  double y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double length(Vec a) { return std::hypot(a.x, a.y); }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
// The normal that the outer side of a bend uses.
Vec normal(Vec v) { return {v.y, -v.x}; }

void append(std::vector<double>& xy, Vec p) {
  xy.push_back(p.x);
  xy.push_back(p.y);
}

}  // namespace

// --- shared with the subclasses ---------------------------------------------------

namespace detail {

int32_t lineRectHotSpot(LineLayerImpl& layer, int64_t left, int64_t top, int64_t right,
                        int64_t bottom) {
  const LineLayerImpl::ClipPipeline& pipeline = layer.clipPipelineFor();
  if (layer.swapXY) {
    std::swap(left, top);
    std::swap(right, bottom);
  }
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int64_t clipLeft = pipeline.rect[0], clipTop = pipeline.rect[1];
  const int64_t clipRight = pipeline.rect[2], clipBottom = pipeline.rect[3];
  layer.hotSpotCoords.clear();
  // A box that only touches the clip rectangle from outside has no area in it.
  if (right <= clipLeft || left >= clipRight || bottom <= clipTop || top >= clipBottom) return 0;
  layer.hotSpotCoords.push_back(static_cast<int32_t>(std::max(left, clipLeft)));
  layer.hotSpotCoords.push_back(static_cast<int32_t>(std::max(top, clipTop)));
  layer.hotSpotCoords.push_back(static_cast<int32_t>(std::min(right, clipRight)));
  layer.hotSpotCoords.push_back(static_cast<int32_t>(std::min(bottom, clipBottom)));
  return 4;
}

// Seen along the sweep direction f, each parallelogram is a strip of one
// f-length whose lower edge runs from P to its end point; both strips start
// at the shared edge from P to P + f and drift apart at the rate their slopes
// differ. The outline follows the lower envelope out to the end of the lower
// strip and comes back along the upper one; where the strips part before
// either ends, it dips into the notch between them.
std::vector<double> sweptCornerOutline(double ax, double ay, double px, double py, double cx,
                                       double cy, double fx, double fy) {
  const Vec f{fx, fy};
  const Vec p{px, py};
  Vec a = Vec{ax, ay} - p;
  Vec c = Vec{cx, cy} - p;
  const double ff = dot(f, f);
  // Distance from the shared edge (up to a common factor) and position
  // along f in units of f.
  const auto across = [&](Vec v) { return std::fabs(cross(f, v)); };
  const auto along = [&](Vec v) { return dot(f, v) / ff; };
  std::vector<double> xy;
  double ua = across(a), uc = across(c);
  if (!(ff > 0) || !(ua > 0) || !(uc > 0)) {
    // A degenerate strip adds nothing: the other one alone.
    const Vec q = ua > 0 || !(uc > 0) ? a : c;
    for (Vec v : {p, p + q, p + q + f, p + f}) append(xy, v);
  } else {
    // The upper strip (larger slope along f) is the one of a.
    if (along(a) / ua < along(c) / uc) {
      std::swap(a, c);
      std::swap(ua, uc);
    }
    const double d = along(a) / ua - along(c) / uc;
    const double m = std::min(ua, uc);
    if (!(d > 0)) {
      // Parallel strips: the longer covers the shorter.
      const Vec q = ua >= uc ? a : c;
      for (Vec v : {p, p + q, p + q + f, p + f}) append(xy, v);
    } else if (m >= 1 / d) {
      const Vec notch = p + ((1 / d) / ua) * a;
      for (Vec v : {p, p + c, p + c + f, notch, p + a, p + a + f, p + f}) append(xy, v);
    } else if (uc <= ua) {
      const Vec step = p + (uc / ua) * a;
      for (Vec v : {p, p + c, step, p + a, p + a + f, p + f}) append(xy, v);
    } else {
      const Vec step = p + f + (ua / uc) * c;
      for (Vec v : {p, p + c, p + c + f, step, p + a + f, p + f}) append(xy, v);
    }
  }
  // Drop repeated vertices (also across the wrap), then start at the vertex
  // of smallest x, then smallest y.
  std::vector<double> out;
  const size_t count = xy.size() / 2;
  for (size_t i = 0; i < count; ++i) {
    const size_t prev = out.size();
    if (prev >= 2 && out[prev - 2] == xy[2 * i] && out[prev - 1] == xy[2 * i + 1]) continue;
    out.push_back(xy[2 * i]);
    out.push_back(xy[2 * i + 1]);
  }
  while (out.size() >= 4 && out[0] == out[out.size() - 2] && out[1] == out[out.size() - 1]) {
    out.resize(out.size() - 2);
  }
  size_t start = 0;
  for (size_t i = 2; i < out.size(); i += 2) {
    if (out[i] < out[start] || (out[i] == out[start] && out[i + 1] < out[start + 1])) start = i;
  }
  std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  return out;
}

void hotSpotDepth(const LineLayerImpl& layer, int64_t& ex, int64_t& ey) {
  const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(layer.dataSets.size()));
  ex = std::max<int64_t>(1, layer.depthX / n);
  ey = std::max<int64_t>(1, layer.depthY / n);
  if (layer.swapXY) {
    const int64_t t = ex;
    ex = -ey;
    ey = -t;
  }
  ex = std::clamp(ex, -kCoorLimit, kCoorLimit);
  ey = std::clamp(ey, -kCoorLimit, kCoorLimit);
}

std::vector<double> polylineBand(const double* x, const double* y, size_t count, double w) {
  const auto unitNormal = [&](size_t k, Vec& n) {
    const Vec d{x[k + 1] - x[k], y[k + 1] - y[k]};
    const double len = length(d);
    if (!(len > 0)) return false;
    n = normal((1 / len) * d);
    return true;
  };
  std::vector<Vec> offsets(count, Vec{0, 0});
  for (size_t k = 0; k < count; ++k) {
    Vec a{0, 0}, b{0, 0};
    const bool hasA = k > 0 && unitNormal(k - 1, a);
    const bool hasB = k + 1 < count && unitNormal(k, b);
    Vec sum = a + b;
    double len = length(sum);
    if (hasA && hasB && len < 1e-9) {
      sum = b;
      len = 1;
    }
    if (len > 0) offsets[k] = (w / len) * sum;
  }
  std::vector<double> poly;
  poly.reserve(4 * count);
  for (size_t k = 0; k < count; ++k) append(poly, Vec{x[k], y[k]} + offsets[k]);
  for (size_t k = count; k-- > 0;) append(poly, Vec{x[k], y[k]} - offsets[k]);
  return poly;
}


namespace {

// A polygon's vertices without repeats, turned to positive signed area.
std::vector<Vec> positiveRing(const std::vector<double>& xy) {
  std::vector<Vec> r;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    if (!r.empty() && r.back().x == xy[i] && r.back().y == xy[i + 1]) continue;
    r.push_back({xy[i], xy[i + 1]});
  }
  while (r.size() > 1 && r.front().x == r.back().x && r.front().y == r.back().y) r.pop_back();
  double area = 0;
  for (size_t i = 0; i < r.size(); ++i) area += cross(r[i], r[(i + 1) % r.size()]);
  if (area < 0) std::reverse(r.begin(), r.end());
  return r;
}

}  // namespace

std::vector<double> polygonUnion(const std::vector<double>& a, const std::vector<double>& b) {
  const std::vector<Vec> ra = positiveRing(a), rb = positiveRing(b);
  if (ra.size() < 3) return b;
  if (rb.size() < 3) return a;
  struct Edge {
    Vec p, q;
    int ring;
  };
  std::vector<Edge> edges;
  double scale = 1;
  Vec start = ra[0];
  for (const std::vector<Vec>* r : {&ra, &rb}) {
    for (size_t i = 0; i < r->size(); ++i) {
      const Vec v = (*r)[i];
      edges.push_back({v, (*r)[(i + 1) % r->size()], r == &ra ? 0 : 1});
      scale = std::max({scale, std::fabs(v.x), std::fabs(v.y)});
      if (v.x < start.x || (v.x == start.x && v.y < start.y)) start = v;
    }
  }
  const double eps = scale * 1e-9;
  const auto same = [&](Vec u, Vec v) { return std::fabs(u.x - v.x) <= eps && std::fabs(u.y - v.y) <= eps; };
  // Whether the edge leaves from x: x is its start or lies inside it.
  const auto leaves = [&](const Edge& e, Vec x) {
    if (same(x, e.q)) return false;
    if (same(x, e.p)) return true;
    const Vec d = e.q - e.p, r = x - e.p;
    if (std::fabs(cross(d, r)) > eps * length(d)) return false;
    const double t = dot(d, r) / dot(d, d);
    return t > 0 && t < 1;
  };
  constexpr double kPi = 3.14159265358979323846;
  std::vector<double> out;
  Vec cur = start, in{0, -1};
  // Every step ends at a vertex or a crossing of the two boundaries; swept
  // runs of a curve cross a few times per edge at most, and the bound keeps
  // rounding trouble in degenerate input from looping long.
  const size_t limit = 8 * edges.size() + 8;
  for (size_t step = 0; step < limit; ++step) {
    append(out, cur);
    // The outgoing edge that turns furthest to the outside.
    const Edge* best = nullptr;
    double bestTurn = 0;
    for (const Edge& e : edges) {
      if (!leaves(e, cur)) continue;
      const Vec d = e.q - cur;
      double turn = std::atan2(cross(in, d), dot(in, d));
      if (turn <= -kPi + 1e-12) turn = kPi;
      if (!best || turn < bestTurn) best = &e, bestTurn = turn;
    }
    if (!best) break;
    // Along it up to the nearest meeting with the other boundary.
    const Vec d = best->q - cur;
    const double len = length(d);
    const double tiny = eps / len;
    double tNext = 1;
    for (const Edge& g : edges) {
      if (g.ring == best->ring) continue;
      const Vec s = g.q - g.p, w = g.p - cur;
      const double den = cross(d, s);
      if (std::fabs(den) > eps * len * length(s) / scale) {
        const double t = cross(w, s) / den, u = cross(w, d) / den;
        if (t > tiny && t < tNext && u >= -tiny && u <= 1 + tiny) tNext = t;
      } else if (std::fabs(cross(d, w)) <= eps * len) {
        for (Vec v : {g.p, g.q}) {
          const double t = dot(v - cur, d) / (len * len);
          if (t > tiny && t < tNext) tNext = t;
        }
      }
    }
    in = d;
    cur = tNext >= 1 ? best->q : cur + tNext * d;
    if (same(cur, start)) return out;
  }
  // Not closed (only from rounding in degenerate input): the first alone.
  return a;
}

}  // namespace detail

// --- the clipping pipeline -------------------------------------------------------------

void LineLayerImpl::SideClipper::addPoint(double x, double y) {
  if (firstX_ == MissingValue) {
    firstX_ = lastX_ = x;
    firstY_ = lastY_ = y;
    return;
  }
  const double c = compareY_ ? y : x;
  const double o = compareY_ ? x : y;
  const double c0 = compareY_ ? lastY_ : lastX_;
  const double o0 = compareY_ ? lastX_ : lastY_;
  const double b = boundary_;
  // The point where the edge crosses the boundary; the last and the new
  // point lie on different sides here, so c0 - c is not 0.
  const auto crossing = [&] { return (o * (c0 - b) + o0 * (b - c)) / (c0 - c); };
  if (inside(c0)) {
    pass(c0, o0);
    if (!inside(c) && c0 != b) pass(b, crossing());
  } else if (inside(c) && c != b) {
    pass(b, crossing());
  }
  lastX_ = x;
  lastY_ = y;
}

void LineLayerImpl::SideClipper::flush() {
  if (firstX_ == MissingValue) return;
  addPoint(firstX_, firstY_);
  next_->flush();
  firstX_ = MissingValue;
}

void LineLayerImpl::SideClipper::pass(double c, double o) {
  if (compareY_)
    next_->addPoint(o, c);
  else
    next_->addPoint(c, o);
}

void LineLayerImpl::PointBuffer::addPoint(double x, double y) {
  if (values.capacity() == 0) values.reserve(64);
  values.push_back(x);
  values.push_back(y);
}

LineLayerImpl::ClipPipeline::ClipPipeline(int32_t l, int32_t t, int32_t r, int32_t b)
    : right(r, false, false, &buffer),
      bottom(b, false, true, &right),
      top(t, true, true, &bottom),
      left(l, true, false, &top),
      rect{l, t, r, b} {}

LineLayerImpl::ClipPipeline& LineLayerImpl::clipPipelineFor() {
  if (!clipPipeline) {
    int32_t r[4] = {0, 0, 0, 0};
    if (chart && !chart->plotArea().getOuterRect(r)) {
      r[0] = 0;
      r[1] = 0;
      r[2] = chart->getWidth();
      r[3] = chart->getHeight();
    }
    // A plot far off the image, or a huge clip margin, still gives hot spots
    // within the one pixel limit.
    for (int32_t& v : r) v = heldPixel(v);
    clipPipeline = std::make_unique<ClipPipeline>(r[0], r[1], r[2], r[3]);
  }
  return *clipPipeline;
}

int32_t LineLayerImpl::clipPolygon(const std::vector<double>& xy) {
  hotSpotCoords.clear();
  const size_t count = xy.size() / 2;
  for (size_t i = 0; i < 2 * count; ++i) {
    if (!std::isfinite(xy[i])) return 0;
  }
  ClipPipeline& pipeline = clipPipelineFor();
  pipeline.buffer.values.clear();
  for (size_t i = 0; i < count; ++i) {
    const double x = xy[2 * i], y = xy[2 * i + 1];
    if (swapXY)
      pipeline.left.addPoint(y, x);
    else
      pipeline.left.addPoint(x, y);
  }
  pipeline.left.flush();
  // Fewer than three vertices enclose nothing, and two would read as a
  // rectangle.
  if (pipeline.buffer.values.size() < 6) return 0;
  for (double v : pipeline.buffer.values) hotSpotCoords.push_back(roundToInt32(v));
  return static_cast<int32_t>(hotSpotCoords.size());
}

// --- hot spots -------------------------------------------------------------------------

IntArray LineLayerImpl::getPointHotSpot(int32_t dataSet, int32_t dataItem) {
  if (dataSet < 0) {
    // The box around every data set's hot spot at the item.
    bool any = false;
    int32_t box[4] = {0, 0, 0, 0};
    const int32_t n = static_cast<int32_t>(dataSets.size());
    for (int32_t i = 0; i < n; ++i) {
      if (dataItem < 0 ||
          static_cast<size_t>(dataItem) >= dataSets[static_cast<size_t>(i)]->values.size()) {
        continue;
      }
      const IntArray spot = getPointHotSpot(i, dataItem);
      for (int32_t k = 0; k + 1 < spot.len; k += 2) {
        const int32_t x = spot.data[k], y = spot.data[k + 1];
        if (!any) {
          box[0] = box[2] = x;
          box[1] = box[3] = y;
          any = true;
        }
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
      }
    }
    hotSpotCoords.assign(box, box + (any ? 4 : 0));
    return IntArray(static_cast<int32_t>(hotSpotCoords.size()), hotSpotCoords.data());
  }
  hotSpotCoords.clear();
  if (static_cast<size_t>(dataSet) >= dataSets.size()) return {};
  const DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  Axis* const axis = dataSetAxis(ds);
  const auto pixelOf = [&](int32_t k, int64_t& x, int64_t& y) {
    const double xv = getXPosition(k);
    const double v = getValue(dataSet, k);
    if (xv == MissingValue || v == MissingValue) return false;
    const int32_t px = getXCoor(xv);
    const int32_t py = getYCoor2(v, axis);
    if (px == kNoPixel || py == kNoPixel) return false;
    x = px;
    y = py;
    return true;
  };
  int64_t px = 0, py = 0;
  if (!pixelOf(dataItem, px, py)) return {};
  const int32_t w = imageMapHalfWidth;

  // The midpoints toward the nearest neighbours on either side; a missing
  // value ends the line there unless gaps are bridged.
  int64_t ax = px, ay = py, cx = px, cy = py;
  if (w != 0) {
    const int32_t size = static_cast<int32_t>(ds.values.size());
    const auto midpoint = [&](int32_t from, int32_t step, int64_t& mx, int64_t& my) {
      for (int32_t k = from; k >= 0 && k < size; k += step) {
        int64_t kx = 0, ky = 0;
        if (pixelOf(k, kx, ky)) {
          mx = (kx + px) / 2;
          my = (ky + py) / 2;
          return;
        }
        if (gapColor == kNoColor) return;
      }
    };
    midpoint(dataItem - 1, -1, ax, ay);
    midpoint(dataItem + 1, 1, cx, cy);
  }

  // The data set's depth offset, the way the lines are shifted: toward the
  // back on the screen in both orientations.
  const int64_t n = static_cast<int64_t>(dataSets.size());
  int64_t ox = dataSet * (depthX / n);
  int64_t oy = -dataSet * (depthY / n);
  if (swapXY) {
    ox = -ox;
    oy = -oy;
  }
  const auto held = [](int64_t v, int64_t o) { return heldPixel(v + o); };

  int32_t count = 0;
  if (w != 0 && (ax != px || ay != py || cx != px || cy != py)) {
    count = buildHotSpotPolygon(held(ax, ox), held(ay, oy), held(px, ox), held(py, oy),
                                held(cx, ox), held(cy, oy));
  } else {
    int64_t x = held(px, ox), y = held(py, oy);
    // The symbol's box, in the layer frame.
    int32_t sw = 0, sh = 0;
    symbolSize(ds, dataItem, sw, sh);
    if (swapXY) std::swap(sw, sh);
    const int64_t bw = sw > 0 ? sw : 2 * int64_t{w};
    const int64_t bh = sh > 0 ? sh : 2 * int64_t{w};
    if (w == 0) {
      // The symbol offset is given on the screen.
      x += swapXY ? ds.symbolOffsetY : ds.symbolOffsetX;
      y += swapXY ? ds.symbolOffsetX : ds.symbolOffsetY;
    }
    count =
        detail::lineRectHotSpot(*this, x - bw / 2, y - bh / 2, x + (bw + 1) / 2, y + (bh + 1) / 2);
  }
  return IntArray(count, hotSpotCoords.data());
}

int32_t LineLayerImpl::buildHotSpotPolygon(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                           int32_t x2, int32_t y2) {
  hotSpotCoords.clear();
  std::vector<double> poly;
  if (depthX == 0 && depthY == 0) {
    // A band of w on each side of A - P - C, mitred (or bevelled when sharp)
    // on the outer side of the bend and cut where the inner sides meet.
    const double w = imageMapHalfWidth;
    const Vec a{static_cast<double>(x0), static_cast<double>(y0)};
    const Vec p{static_cast<double>(x1), static_cast<double>(y1)};
    const Vec c{static_cast<double>(x2), static_cast<double>(y2)};
    // The band from p to q, starting w behind p.
    const auto band = [&](Vec q) -> int32_t {
      const double len = length(q - p);
      if (len <= w) {
        const int64_t wi = imageMapHalfWidth;
        return detail::lineRectHotSpot(*this, x1 - wi, y1 - wi, x1 + wi, y1 + wi);
      }
      const Vec v = (w / len) * (q - p);
      std::vector<double> quad;
      for (Vec corner : {p - v + normal(v), p - v - normal(v), q - normal(v), q + normal(v)})
        append(quad, corner);
      return clipPolygon(quad);
    };
    const double d1 = length(p - a), d2 = length(c - p);
    if (d1 <= w) return band(c);
    if (d2 <= w) return band(a);
    Vec u1 = (1 / d1) * (p - a), u2 = (1 / d2) * (c - p);
    const Vec sum = u1 + u2;
    const double sumLength = length(sum);
    // Folding back on itself: the band of the longer half.
    if (sumLength <= 1e-10) return d1 < d2 ? band(c) : band(a);
    Vec b = (1 / sumLength) * sum;
    // Turned so that the positive normals lie on the outer side of the bend.
    if (cross(u1, b) < 0) {
      u1 = -1 * u1;
      u2 = -1 * u2;
      b = -1 * b;
    }
    const double cosine = dot(u1, b);
    const double k = cosine == 0 ? 1e10 : w / cosine;
    const double sine = std::fabs(cross(u1, b));
    append(poly, a + w * normal(u1));
    if (std::fabs(cosine) >= 0.7) {
      append(poly, p + k * normal(b));
    } else {
      // Sharp bends are bevelled at distance w from P.
      const Vec m = u1 - b;
      const double len = length(m);
      if (len == 0) return 0;
      const double s = cross(u1, b) / len;
      if (s == 0) return 0;
      append(poly, p + (w / s / len) * (u1 - b));
      append(poly, p + (w / s / len) * (b - u2));
    }
    append(poly, c + w * normal(u2));
    // The inner side: the inner mitre point where it lies within both
    // halves, else the points where the bisector reaches the shorter half's
    // end. sine is 0 only for a straight line, whose mitre lies at P.
    const double reach = sine * k;
    if (reach <= d2) {
      append(poly, c - w * normal(u2));
      append(poly, p - k * normal(b));
    } else {
      append(poly, p - (d2 / sine) * normal(b));
    }
    if (reach <= d1) {
      if (reach > d2) append(poly, p - k * normal(b));
      append(poly, a - w * normal(u1));
    } else if (d1 != d2) {
      append(poly, p - (d1 / sine) * normal(b));
    }
    return clipPolygon(poly);
  }

  // 3D: the area the band's centre line sweeps when moved by the depth step.
  int64_t ex = 0, ey = 0;
  detail::hotSpotDepth(*this, ex, ey);
  struct Pt {
    int64_t x;
    int64_t y;
    bool operator==(const Pt&) const = default;
  };
  Pt a{x0, y0}, p{x1, y1}, c{x2, y2};
  const auto point = [&](Pt q) {
    append(poly, {static_cast<double>(q.x), static_cast<double>(q.y)});
  };
  const auto farPoint = [&](Pt q) {
    append(poly, {static_cast<double>(q.x + ex), static_cast<double>(q.y - ey)});
  };
  const auto quad = [&](Pt q, Pt r) {
    point(q);
    point(r);
    farPoint(r);
    farPoint(q);
  };
  const auto manhattan = [](Pt q, Pt r) { return std::abs(q.x - r.x) + std::abs(q.y - r.y); };
  if (a == p || p == c) {
    if (a == c) {
      a.x -= 1;
      c.x += 1;
    }
    quad(a, c);
  } else if (a == c) {
    quad(a, p);
  } else if ((a.x - p.x) * (p.y - c.y) - (a.y - p.y) * (p.x - c.x) == 0) {
    const int64_t ac = manhattan(a, c), ap = manhattan(a, p), pc = manhattan(p, c);
    if (ac >= ap && ac >= pc)
      quad(a, c);
    else if (ap < pc)
      quad(p, c);
    else
      quad(a, p);
  } else {
    const int64_t s1 = (a.x - p.x) * ey + (a.y - p.y) * ex;
    const int64_t s2 = (p.x - c.x) * ey + (p.y - c.y) * ex;
    if ((s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0)) {
      // The two halves sweep overlapping strips on the same side of P.
      poly = detail::sweptCornerOutline(static_cast<double>(a.x), static_cast<double>(a.y),
                                        static_cast<double>(p.x), static_cast<double>(p.y),
                                        static_cast<double>(c.x), static_cast<double>(c.y),
                                        static_cast<double>(ex), static_cast<double>(-ey));
    } else {
      point(a);
      point(p);
      point(c);
      farPoint(c);
      farPoint(p);
      farPoint(a);
    }
  }
  return clipPolygon(poly);
}

bool LineLayerImpl::containsHotSpot(int32_t countA, const int32_t* a, int32_t countB,
                                    const int32_t* b) {
  if (countB < 4 || countA < 4 || !a || !b) return false;
  const int64_t aLeft = std::min(a[0], a[2]), aRight = std::max(a[0], a[2]);
  const int64_t aTop = std::min(a[1], a[3]), aBottom = std::max(a[1], a[3]);
  const int64_t bLeft = std::min(b[0], b[2]), bRight = std::max(b[0], b[2]);
  const int64_t bTop = std::min(b[1], b[3]), bBottom = std::max(b[1], b[3]);
  // Bands of neighbouring points overlap by up to the half width: the outer
  // box grows by that much, so that such a point counts as covered, but by
  // at most half of the smaller box.
  const int64_t gx =
      std::min<int64_t>(imageMapHalfWidth, std::min(aRight - aLeft, bRight - bLeft) / 2);
  const int64_t gy =
      std::min<int64_t>(imageMapHalfWidth, std::min(aBottom - aTop, bBottom - bTop) / 2);
  return bLeft - gx <= aLeft && bTop - gy <= aTop && bRight + gx >= aRight &&
         bBottom + gy >= aBottom;
}

}  // namespace zd
