// ContourTracer: the polylines and their joining, the grid form's level
// tracing and the drawing shared by both forms.
#include "threed/contour_tracer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/reduce_polyline.h"
#include "core/reserve.h"
#include "core/value_array.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Packed points hold 16 x the coordinate in 32 bits.
constexpr double kLargestCoordinate = 67108864.0;  // 2^26
// Cells along each side of a block. A block spans up to 17 x 17 nodes, as it shares its border
// nodes with the next one.
constexpr int32_t kBlock = 16;
// Block ranges start here, so that a block without values is never traced.
constexpr double kNoMin = 1.7e300;
constexpr double kNoMax = -1.7e300;

bool isPlaced(double v) { return std::fabs(v) <= kLargestCoordinate; }  // false for NaN

bool isValue(double v) { return v != MissingValue && v == v; }

int32_t sideOf(double v, double level) { return v > level ? 1 : (v < level ? -1 : 0); }

}  // namespace

// --- polylines ------------------------------------------------------------------

void ContourPolyline::grow() {
  // The points are centred in the doubled array: 50 points in slots 0 to 49 of 100 move to 75 to
  // 124 of 200.
  const int32_t n = count();
  std::vector<int64_t> bigger(slots.size() * 2);
  const int32_t start = (static_cast<int32_t>(bigger.size()) - n) / 2;
  std::copy(slots.begin() + first, slots.begin() + last, bigger.begin() + start);
  slots.swap(bigger);
  first = start;
  last = start + n;
}

void ContourPolyline::prepend(int64_t p) {
  if (first == 0) grow();
  slots[static_cast<size_t>(--first)] = p;
}

void ContourPolyline::append(int64_t p) {
  if (last == capacity()) grow();
  slots[static_cast<size_t>(last++)] = p;
}

// Rounds each coordinate to the nearest 1/16, so (1.5, -0.25) becomes 24 and -4. The caller must
// have checked the range, as addSegment does, since the conversion to int32_t is undefined beyond
// it.
int64_t ContourTracer::pack(double x, double y) {
  const auto hi = static_cast<uint64_t>(static_cast<uint32_t>(
                      static_cast<int32_t>(std::floor(x * 16 + 0.5))))
                  << 32;
  // The step through uint32_t stops a negative y from spreading its sign bits over x.
  const auto lo = static_cast<uint64_t>(
      static_cast<uint32_t>(static_cast<int32_t>(std::floor(y * 16 + 0.5))));
  return static_cast<int64_t>(hi | lo);
}

double ContourTracer::unpackX(int64_t p) {
  return static_cast<double>(static_cast<int32_t>(p >> 32)) * 0.0625;
}

double ContourTracer::unpackY(int64_t p) {
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(p & 0xFFFFFFFF))) *
         0.0625;
}

// Unusable arguments leave every size 0, so that traceLevel finds no blocks. An incomplete last
// row is ignored: 10 values at width 4 give height 2.
ContourTracer::ContourTracer(int32_t count, const double* z, int32_t width)
    : count_(count > 0 && z && width > 0 ? count : 0),
      z_(count_ ? z : nullptr),
      width_(count_ ? width : 0),
      height_(count_ ? count / width : 0) {
  if (width_ < 1 || height_ < 1) return;
  blockColumns_ = (width_ + kBlock - 1) / kBlock;
  blockRows_ = (height_ + kBlock - 1) / kBlock;
  const auto blocks = static_cast<size_t>(blockColumns_) * static_cast<size_t>(blockRows_);
  blockMin_.assign(blocks, kNoMin);
  blockMax_.assign(blocks, kNoMax);
  for (int32_t r = 0; r < blockRows_; ++r) {
    // Inclusive: the cells of row 15 have their upper nodes in row 16. Without that row, a level
    // crossing only those cells would be skipped.
    const int32_t j1 = std::min(kBlock * r + kBlock, height_ - 1);
    for (int32_t c = 0; c < blockColumns_; ++c) {
      const int32_t i1 = std::min(kBlock * c + kBlock, width_ - 1);
      double lo = kNoMin;
      double hi = kNoMax;
      for (int32_t j = kBlock * r; j <= j1; ++j)
        for (int32_t i = kBlock * c; i <= i1; ++i) {
          const double v = node(i, j);
          if (!isValue(v)) continue;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      const size_t k = static_cast<size_t>(r) * static_cast<size_t>(blockColumns_) +
                       static_cast<size_t>(c);
      blockMin_[k] = lo;
      blockMax_[k] = hi;
    }
  }
}

ContourTracer::~ContourTracer() { clear(); }

void ContourTracer::clear() {
  for (ContourPolyline* l : lines_) delete l;
  lines_.clear();
  ends_.clear();
}

// --- joining --------------------------------------------------------------------

namespace {

// Adds point at the end of line that touching is.
void addAt(ContourPolyline* line, int64_t touching, int64_t point) {
  if (line->front() == touching)
    line->prepend(point);
  else
    line->append(point);
}

}  // namespace

ContourPolyline* ContourTracer::newLine(int64_t a, int64_t b) {
  // Owned from the start, also when there is no room for its points or
  // its place in the list.
  auto line = std::make_unique<ContourPolyline>();
  line->append(a);
  if (b != a) line->append(b);
  reserveOneMore(lines_);
  lines_.push_back(line.get());
  return line.release();
}

// Looks up both ends in ends_, which maps each free end to its polyline. A matched end leaves the
// map and is entered again only if it is still free afterwards. A point has at most one entry, so
// where more than two segments meet they pair up in order of arrival.
void ContourTracer::addSegment(double x1, double y1, double x2, double y2) {
  if (!isPlaced(x1) || !isPlaced(y1) || !isPlaced(x2) || !isPlaced(y2)) return;
  const int64_t a = pack(x1, y1);
  const int64_t b = pack(x2, y2);
  ContourPolyline* p = nullptr;
  ContourPolyline* q = nullptr;
  if (auto it = ends_.find(a); it != ends_.end()) {
    p = it->second;
    ends_.erase(it);
  }
  // Both ends fell on one lattice point. A one-point polyline is registered there for later
  // segments to extend; an existing polyline just gets its entry back.
  if (a == b) {
    if (!p) p = newLine(a, a);
    ends_[a] = p;
    return;
  }
  if (auto it = ends_.find(b); it != ends_.end()) {
    q = it->second;
    ends_.erase(it);
  }
  if (!p && !q) {
    ContourPolyline* l = newLine(a, b);
    ends_[a] = l;
    ends_[b] = l;
    return;
  }
  if (!p || !q) {
    ContourPolyline* l = p ? p : q;
    const int64_t touching = p ? a : b;
    const int64_t other = p ? b : a;
    // Read before the point is added: the old point of a one-point polyline is still a free end
    // afterwards and needs its entry back.
    const bool single = l->count() == 1;
    addAt(l, touching, other);
    ends_[other] = l;
    if (single) ends_[touching] = l;
    return;
  }
  // Both entries are already erased and none is made again, so later segments at these points
  // start new polylines. Repeating b beyond a makes the first and last points equal, which
  // drawPolylines tests.
  if (p == q) {
    // The segment closes the polyline.
    addAt(p, a, b);
    return;
  }
  // Two polylines meet: the longer absorbs the other.
  ContourPolyline* keep = p->count() >= q->count() ? p : q;
  ContourPolyline* gone = keep == p ? q : p;
  const int64_t keepEnd = keep == p ? a : b;
  const int64_t goneEnd = keep == p ? b : a;
  const bool keepSingle = keep->count() == 1;
  const bool goneSingle = gone->count() == 1;
  // The absorbed points in order from its touching end outward.
  const int32_t n = gone->count();
  // Either polyline may meet the segment at its front or its back. With keep = K, a and gone = Q,
  // b, gone is read backwards, giving K, a, b, Q.
  const bool goneForward = gone->front() == goneEnd;
  const bool atFront = keep->front() == keepEnd;
  for (int32_t k = 0; k < n; ++k) {
    const int64_t pt = gone->at(goneForward ? k : n - 1 - k);
    if (atFront)
      keep->prepend(pt);
    else
      keep->append(pt);
  }
  const int64_t farEnd = goneForward ? gone->back() : gone->front();
  // The far end must lead to keep before gone is deleted, or the map would hold a dangling
  // pointer. A one-point gone lost its only entry above, yet its point is still free.
  if (goneSingle || ends_.count(farEnd)) ends_[farEnd] = keep;
  if (keepSingle) ends_[keepEnd] = keep;
  lines_.erase(std::find(lines_.begin(), lines_.end(), gone));
  delete gone;
}

std::vector<std::vector<double>> ContourTracer::polylines() const {
  std::vector<std::vector<double>> out;
  for (const ContourPolyline* l : lines_) {
    std::vector<double> pts;
    for (int32_t k = 0; k < l->count(); ++k) {
      pts.push_back(unpackX(l->at(k)));
      pts.push_back(unpackY(l->at(k)));
    }
    out.push_back(std::move(pts));
  }
  return out;
}

// --- the grid form ----------------------------------------------------------------

void ContourTracer::traceLevel(int32_t tieMode, double level) {
  clear();
  for (int32_t r = 0; r < blockRows_; ++r)
    for (int32_t c = 0; c < blockColumns_; ++c) {
      const size_t k = static_cast<size_t>(r) * static_cast<size_t>(blockColumns_) +
                       static_cast<size_t>(c);
      // Equality counts, since a level equal to the block's minimum or maximum still touches
      // nodes. A NaN level traces nothing.
      if (!(blockMin_[k] <= level && blockMax_[k] >= level)) continue;
      // The ends are exclusive node indices, hence the extra 1: block 0 passes 17 and traces cells
      // 0 to 15, block 1 starts at cell 16.
      traceBlock(kBlock * c, kBlock * r, std::min(kBlock * c + kBlock + 1, width_),
                 std::min(kBlock * r + kBlock + 1, height_), tieMode, level);
    }
}

void ContourTracer::traceBlock(int32_t c0, int32_t r0, int32_t c1, int32_t r1, int32_t tieMode,
                               double level) {
  c0 = std::max(c0, 0);
  r0 = std::max(r0, 0);
  c1 = std::min(c1, width_);
  r1 = std::min(r1, height_);
  for (int32_t j = r0; j + 1 < r1; ++j)
    for (int32_t i = c0; i + 1 < c1; ++i) traceCell(i, j, tieMode, level);
}

// p and q are the neighbouring cell's two nodes away from the shared edge. Mode 0 refuses only an
// edge inside a flat area. Mode -1 wants both at or above the level and one truly above; +1 is the
// mirror image. With level 5 and mode -1, 6 and 5 allow the edge, while 5 and 5 or 6 and 4 do not.
bool ContourTracer::neighbourAllows(int32_t tieMode, double level, double p, double q) const {
  if (tieMode == 0) return !(p == level && q == level);
  if (!isValue(p) || !isValue(q)) return true;
  if (tieMode < 0) return p >= level && q >= level && (p > level || q > level);
  return p <= level && q <= level && (p < level || q < level);
}

// B and C are the lower corners, A and D the upper ones, left to right. The number of corners
// exactly on the level selects the rule used below.
void ContourTracer::traceCell(int32_t i, int32_t j, int32_t tieMode, double L) {
  const double B = node(i, j);
  const double C = node(i + 1, j);
  const double A = node(i, j + 1);
  const double D = node(i + 1, j + 1);
  if (!isValue(A) || !isValue(B) || !isValue(C) || !isValue(D)) return;
  const int32_t sB = sideOf(B, L);
  const int32_t sC = sideOf(C, L);
  const int32_t sA = sideOf(A, L);
  const int32_t sD = sideOf(D, L);
  const double x0 = i;
  const double y0 = j;
  const double x1 = i + 1.0;
  const double y1 = j + 1.0;
  // The crossing points of the four edges.
  const auto bottom = [&](double& x, double& y) {
    // Interpolates back from the right corner: B = 2, C = 6, L = 3 gives 0.75, so x = i + 0.25.
    // These functions are used only where the two corners lie on different sides, which keeps the
    // divisor from being 0.
    x = x1 - (L - C) / (B - C);
    y = y0;
  };
  const auto right = [&](double& x, double& y) {
    x = x1;
    y = y1 - (L - D) / (C - D);
  };
  const auto top = [&](double& x, double& y) {
    x = x1 - (L - D) / (A - D);
    y = y1;
  };
  const auto left = [&](double& x, double& y) {
    x = x0;
    y = y1 - (L - A) / (B - A);
  };
  const auto segment = [&](auto from, auto to) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    from(ax, ay);
    to(bx, by);
    addSegment(ax, ay, bx, by);
  };

  const int32_t onLevel = (sB == 0) + (sC == 0) + (sA == 0) + (sD == 0);
  if (onLevel == 0) {
    if (sB == sC && sC == sA && sA == sD) return;
    const bool crossB = sB != sC;
    const bool crossR = sC != sD;
    // The left edge needs no test: going round the cell, the number of side changes is even, so
    // the other three settle it.
    const bool crossT = sA != sD;
    if (!crossB && !crossR && crossT) segment(left, top);
    else if (!crossB && crossR && !crossT) segment(left, right);
    else if (!crossB && crossR && crossT) segment(right, top);
    else if (crossB && !crossR && !crossT) segment(left, bottom);
    else if (crossB && !crossR && crossT) segment(top, bottom);
    else if (crossB && crossR && !crossT) segment(right, bottom);
    else if (crossB && crossR && crossT) {
      // A saddle: diagonal corners share a side and all four edges are crossed. The two lines
      // cross inside the cell without being joined there.
      segment(top, bottom);
      segment(left, right);
    }
    return;
  }
  if (onLevel == 1) {
    // The three corners off the level.
    const int32_t sum = sB + sC + sA + sD;
    if (sum == 3 || sum == -3) return;
    // With B = C = 6, A = 5, D = 4 and L = 5, the left crossing lands exactly on A and the right
    // one halfway up. In the last four cases the corner diagonal to the one on the level is cut
    // off.
    if (sB == sC || sA == sD)
      segment(left, right);
    else if (sB == sA || sC == sD)
      segment(top, bottom);
    else if (sB == 0)
      segment(right, top);
    else if (sC == 0)
      segment(left, top);
    else if (sA == 0)
      segment(right, bottom);
    else
      segment(left, bottom);
    return;
  }

  // Two or more corners on the level. Edges on the level are drawn by the
  // cell above or to the right of them, so that each is drawn once; where
  // the neighbour across touches the level too, the tie mode decides.
  const bool allOn = onLevel == 4;
  // Whether the neighbour across an edge has a say. A flat cell asks it in every mode; other cells
  // ask only if no corner lies on the side opposite to the tie mode.
  bool applies = allOn;
  if (!allOn && tieMode != 0) {
    const int32_t want = tieMode < 0 ? -1 : 1;
    applies = (sB == 0 || sB == want) && (sC == 0 || sC == want) && (sA == 0 || sA == want) &&
              (sD == 0 || sD == want);
  }
  if (sB == 0 && sC == 0 &&
      (!applies || j == 0 || neighbourAllows(tieMode, L, node(i, j - 1), node(i + 1, j - 1))))
    addSegment(x0, y0, x1, y0);
  if (sB == 0 && sA == 0 &&
      (!applies || i == 0 || neighbourAllows(tieMode, L, node(i - 1, j), node(i - 1, j + 1))))
    addSegment(x0, y0, x0, y1);
  if (onLevel == 2) {
    // The two off the level: one above and one below?
    const int32_t sum = sB + sC + sA + sD;
    // Then the level also crosses the cell, from the middle of the edge on the level or along the
    // diagonal. With B = C = L = 5, A = 4 and D = 8, the line runs from (i + 0.25, j + 1) to (i +
    // 0.5, j).
    if (sum == 0) {
      if (sB == 0 && sC == 0) {
        double x = 0, y = 0;
        top(x, y);
        addSegment(x, y, i + 0.5, y0);
      } else if (sA == 0 && sD == 0) {
        double x = 0, y = 0;
        bottom(x, y);
        addSegment(i + 0.5, y1, x, y);
      } else if (sB == 0 && sA == 0) {
        double x = 0, y = 0;
        right(x, y);
        addSegment(x0, j + 0.5, x, y);
      } else if (sC == 0 && sD == 0) {
        double x = 0, y = 0;
        left(x, y);
        addSegment(x, y, x1, j + 0.5);
      } else if (sB == 0 && sD == 0) {
        addSegment(x0, y0, x1, y1);
      } else {
        addSegment(x0, y1, x1, y0);
      }
    }
  }
  // The grid border and the edge of missing data close an area on the level.
  if (sA == 0 && sD == 0 &&
      (j + 2 >= height_ || !isValue(node(i, j + 2)) || !isValue(node(i + 1, j + 2))))
    addSegment(x0, y1, x1, y1);
  // Usually the next cell draws this as its left edge. At the border there is no such cell, and
  // one with a missing corner draws nothing, so it is drawn here.
  if (sC == 0 && sD == 0 &&
      (i + 2 >= width_ || !isValue(node(i + 2, j)) || !isValue(node(i + 2, j + 1))))
    addSegment(x1, y0, x1, y1);
}

// --- drawing ----------------------------------------------------------------------

void ContourTracer::drawPolylines(DrawArea* d, int32_t color, int32_t width, bool swap,
                                  bool reverse, double offsetX, double offsetY,
                                  double tolerance) {
  if (!d) return;
  for (const ContourPolyline* l : lines_) {
    const int32_t count = l->count();
    if (count < 2) continue;
    const auto size = static_cast<size_t>(count);
    if (work_.size() < 2 * size) work_.resize(2 * size);
    double* xs = work_.data();
    double* ys = work_.data() + size;
    // Exchanged only while filling, so each offset stays with its own coordinate: (3, 7) with
    // offsets (10, 20) is drawn at (27, 13).
    if (swap) std::swap(xs, ys);
    for (int32_t k = 0; k < count; ++k) {
      const int64_t p = l->at(reverse ? count - 1 - k : k);
      xs[k] = unpackX(p) + offsetX;
      ys[k] = unpackY(p) + offsetY;
    }
    if (swap) std::swap(xs, ys);
    int32_t n = count;
    if (tolerance > 0) n = reducePolyline(xs, ys, 0, count - 1, tolerance);
    // Exact comparison works here because both ends of a closed polyline decode from the same
    // packed point.
    if (n >= 3 && xs[0] == xs[n - 1] && ys[0] == ys[n - 1])
      d->closePolyline(width, xs[n - 2], ys[n - 2], xs[0], ys[0]);
    else
      d->endPolyline();
    for (int32_t k = 0; k + 1 < n; ++k)
      d->polylineSegment(xs[k], ys[k], xs[k + 1], ys[k + 1], color, width);
  }
}

}  // namespace zd
