// The joiner form of ContourTracer: segments joined at shared ends.
#include "threed/contour_tracer.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "draw/draw_area.h"

namespace zd {

struct ContourTracer::Polyline {
  std::deque<int64_t> points;
};

namespace {

// Coordinates outside what 1/16 units hold in 32 bits are held at the
// limit, far off any image.
int32_t toUnits(double v) {
  const double u = std::floor(v * 16 + 0.5);
  if (!(u == u)) return 0;
  if (u <= -2147483648.0) return INT32_MIN;
  if (u >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(u);
}

double unitX(int64_t p) { return static_cast<double>(static_cast<int32_t>(p >> 32)) * 0.0625; }
double unitY(int64_t p) {
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(p & 0xFFFFFFFF))) * 0.0625;
}

}  // namespace

int64_t ContourTracer::pack(double x, double y) {
  const auto hi = static_cast<uint64_t>(static_cast<uint32_t>(toUnits(x))) << 32;
  const auto lo = static_cast<uint64_t>(static_cast<uint32_t>(toUnits(y)));
  return static_cast<int64_t>(hi | lo);
}

ContourTracer::~ContourTracer() { clear(); }

void ContourTracer::clear() {
  for (Polyline* l : lines_) delete l;
  lines_.clear();
  ends_.clear();
}

void ContourTracer::addPointAt(Polyline* line, int64_t touching, int64_t point) {
  if (line->points.front() == touching)
    line->points.push_front(point);
  else
    line->points.push_back(point);
}

void ContourTracer::addSegment(double x1, double y1, double x2, double y2) {
  const int64_t a = pack(x1, y1);
  const int64_t b = pack(x2, y2);
  Polyline* p = nullptr;
  Polyline* q = nullptr;
  if (auto it = ends_.find(a); it != ends_.end()) {
    p = it->second;
    ends_.erase(it);
  }
  if (a == b) {
    if (!p) {
      auto* l = new Polyline;
      l->points.push_back(a);
      lines_.push_back(l);
      p = l;
    }
    ends_[a] = p;
    return;
  }
  if (auto it = ends_.find(b); it != ends_.end()) {
    q = it->second;
    ends_.erase(it);
  }
  if (!p && !q) {
    auto* l = new Polyline;
    l->points = {a, b};
    lines_.push_back(l);
    ends_[a] = l;
    ends_[b] = l;
    return;
  }
  if (!p || !q) {
    Polyline* l = p ? p : q;
    const int64_t touching = p ? a : b;
    const int64_t other = p ? b : a;
    const bool single = l->points.size() == 1;
    addPointAt(l, touching, other);
    ends_[other] = l;
    if (single) ends_[touching] = l;
    return;
  }
  if (p == q) {
    // The segment closes the polyline.
    addPointAt(p, a, b);
    return;
  }
  // Two polylines meet: the longer absorbs the other.
  Polyline* keep = p->points.size() >= q->points.size() ? p : q;
  Polyline* gone = keep == p ? q : p;
  const int64_t keepEnd = keep == p ? a : b;
  const int64_t goneEnd = keep == p ? b : a;
  const bool keepSingle = keep->points.size() == 1;
  const bool goneSingle = gone->points.size() == 1;
  // The absorbed points in order from its touching end outward.
  std::deque<int64_t> seq = gone->points;
  if (seq.front() != goneEnd) std::reverse(seq.begin(), seq.end());
  const bool atFront = keep->points.front() == keepEnd;
  for (const int64_t pt : seq) {
    if (atFront)
      keep->points.push_front(pt);
    else
      keep->points.push_back(pt);
  }
  const int64_t farEnd = seq.back();
  if (goneSingle || ends_.count(farEnd)) ends_[farEnd] = keep;
  if (keepSingle) ends_[keepEnd] = keep;
  lines_.erase(std::find(lines_.begin(), lines_.end(), gone));
  delete gone;
}

std::vector<std::vector<double>> ContourTracer::polylines() const {
  std::vector<std::vector<double>> out;
  for (const Polyline* l : lines_) {
    std::vector<double> pts;
    for (const int64_t p : l->points) {
      pts.push_back(unitX(p));
      pts.push_back(unitY(p));
    }
    out.push_back(std::move(pts));
  }
  return out;
}

void ContourTracer::drawPolylines(DrawArea* d, int32_t color, int32_t width, bool swap,
                                  bool reverse, double offsetX, double offsetY, double) {
  std::vector<double> xs, ys;
  for (const Polyline* l : lines_) {
    const size_t n = l->points.size();
    if (n < 2) continue;
    xs.resize(n);
    ys.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const int64_t p = l->points[reverse ? n - 1 - i : i];
      xs[i] = unitX(p) + offsetX;
      ys[i] = unitY(p) + offsetY;
    }
    if (swap) std::swap(xs, ys);
    if (n >= 3 && xs[0] == xs[n - 1] && ys[0] == ys[n - 1])
      d->closePolyline(width, xs[n - 2], ys[n - 2], xs[0], ys[0]);
    else
      d->endPolyline();
    for (size_t i = 0; i + 1 < n; ++i)
      d->polylineSegment(xs[i], ys[i], xs[i + 1], ys[i + 1], color, width);
  }
}

}  // namespace zd
