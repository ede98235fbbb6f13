// The anti-aliased scan converter of the raster canvas. A path is a list of
// edges, straight (AALineEdge) or pieces of an axis-aligned ellipse that are
// monotone in y (AAEllipseEdge). drawShape fills the inside row by row with
// the even-odd rule, shading the two ends of every span by the distance of
// each pixel centre from the edge, then outlines every edge in its own colour
// with 1-pixel lines.
//
// The canvas owns one AAShape (the path that Shape records fill); polygons
// and rounded rectangles build their own. The row loop is a template so that
// polygons, whose edges are all straight, fill through non-virtual calls.
//
// Hostile geometry: an edge with a NaN or infinite value takes no part in the
// fill; finite values of any size keep every intermediate finite (see the
// limits below), and every pixel index is clamped into the clip rectangle in
// doubles before it becomes an int. Rows are visited inside the clip only.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "draw/draw_bmp.h"

namespace zd {

class DrawBMPImpl;

// What an edge gives for one pixel row.
struct EdgeCrossing {
  double x = 0.0;   // where the edge crosses the row's centre line
  double f = 1.0;   // cos of the angle with the vertical: 1 / sqrt(1 + (dx/dy)^2)
  double lo = 0.0;  // x range of the edge (or of its half ellipse): bounds
  double hi = 0.0;  // the anti-aliasing ramp
};

class AAEdge {
 public:
  virtual ~AAEdge() = default;
  // The y extent; NaN for an edge that takes no part in the fill.
  [[nodiscard]] virtual double getMinY() const = 0;
  [[nodiscard]] virtual double getMaxY() const = 0;
  // minY <= y < maxY: a horizontal edge crosses no row, nor does the row
  // through the lower end.
  [[nodiscard]] virtual bool crossesRow(int32_t y) const = 0;
  [[nodiscard]] virtual EdgeCrossing crossingAt(int32_t y) const = 0;
  // The edge in its own colour, 1 pixel wide.
  virtual void drawOutline(DrawBMP* canvas) const = 0;

 protected:
  // Copied only as a whole edge (polygons keep theirs in a plain array).
  AAEdge() = default;
  AAEdge(const AAEdge&) = default;
  AAEdge& operator=(const AAEdge&) = default;
};

// The snapped line of a straight edge: all that its crossings need, which
// the fill of a long path keeps for the edges it is crossing.
struct LineCrossing {
  double k = 0.0;  // dx/dy of the snapped edge
  double f = 0.0;  // 1 / sqrt(k^2 + 1); 0 for a horizontal edge
  double c = 0.0;  // x where the snapped line meets y = 0
  double minX = 0.0, maxX = 0.0;
  // Far edges (an end beyond 1e8) cross rows as x0 + (y - y0) k, which
  // cannot overflow, instead of y k + c.
  double sx0 = 0.0, sy0 = 0.0;
  bool far = false;

  [[nodiscard]] EdgeCrossing at(int32_t y) const;
};

class AALineEdge final : public AAEdge {
 public:
  // Unless exact, ends within 0.001 of a whole pixel snap to it, and an edge
  // whose ends differ by at most 0.001 in y (x) becomes horizontal
  // (vertical).
  AALineEdge(double x0, double y0, double x1, double y1, uint32_t color, bool exact);

  double getMinY() const override { return minY_; }
  double getMaxY() const override { return maxY_; }
  bool crossesRow(int32_t y) const override { return minY_ <= y && y < maxY_; }
  EdgeCrossing crossingAt(int32_t y) const override { return line_.at(y); }
  void drawOutline(DrawBMP* canvas) const override;
  [[nodiscard]] const LineCrossing& line() const { return line_; }

 private:
  uint32_t color_;
  double x0_, y0_, x1_, y1_;  // as passed, for the outline
  double minY_ = 0.0, maxY_ = 0.0;
  LineCrossing line_;
};

class AAEllipseEdge final : public AAEdge {
 public:
  // The arc of the ellipse (cx, cy, rx, ry) from a to b, both on one half of
  // it; the arc is monotone in y.
  AAEllipseEdge(double cx, double cy, double rx, double ry, double xa, double ya, double xb,
                double yb, uint32_t color);

  double getMinY() const override { return minY_; }
  double getMaxY() const override { return maxY_; }
  bool crossesRow(int32_t y) const override { return minY_ <= y && y < maxY_; }
  EdgeCrossing crossingAt(int32_t y) const override;
  void drawOutline(DrawBMP* canvas) const override;

  // Walking the arc from its larger y to its smaller one (sets the order in
  // which the outline is drawn).
  [[nodiscard]] bool upward() const { return upward_; }
  void reverse() { upward_ = !upward_; }
  [[nodiscard]] bool leftHalf() const { return leftHalf_; }

 private:
  uint32_t color_;
  double cx_, cy_, rx_, ry_;
  bool leftHalf_ = false;
  double minY_ = 0.0, maxY_ = 0.0, xAtMinY_ = 0.0, xAtMaxY_ = 0.0;
  bool upward_ = false;
  double rx2_ = 0.0, q_ = 0.0, q2_ = 0.0;  // rx^2, rx^2 / ry^2 (1e100 for ry 0), q^2
};

class AAShape final : public DrawBMP::BMPShape {
 public:
  AAShape() = default;
  ~AAShape() = default;
  AAShape(const AAShape&) = delete;
  AAShape& operator=(const AAShape&) = delete;

  void clearShape() override;
  void addLineEdge(double x0, double y0, double x1, double y1, uint32_t edgeColor,
                   bool exact) override;
  void addArcEdge(double cx, double cy, double rx, double ry, double xa, double ya, double xb,
                  double yb, uint32_t edgeColor) override;
  // Cut at the bottom and top points of the ellipse into one to three
  // pieces monotone in y; angles in degrees clockwise from the top.
  void addArc2Edge(double cx, double cy, double rx, double ry, double startAngle, double endAngle,
                   double xs, double ys, double xe, double ye, uint32_t edgeColor,
                   bool reverse) override;
  // Fills (unless fillColor is 0xFF000000) and, unless noOutline, outlines
  // every edge in path order. With inset the fill keeps half a pixel inside
  // the edges (so that outlines drawn on them do not double up). canvas must
  // be a DrawBMPImpl for the fill; any canvas gets the outlines.
  void drawShape(DrawBMP* canvas, uint32_t fillColor, bool inset, bool noOutline) override;

  // The edges in the path.
  [[nodiscard]] size_t edgeCount() const { return ends_.size() + arcCount_; }
  // Item i of the path when it is an arc; null for a run of line edges or
  // past the end.
  [[nodiscard]] const AAEllipseEdge* arcAt(size_t i) const {
    return i < path_.size() ? path_[i].arc : nullptr;
  }

 private:
  struct Point {
    double x, y;
  };
  // Consecutive line edges that each start where the one before ended, in
  // one colour and snapping: the start of the first, then one end point an
  // edge. A polygon is one run, so that a path of many points holds 16
  // bytes an edge; the edges themselves are made while they are filled.
  struct LineRun {
    double x0, y0;
    uint32_t color;
    uint32_t first;  // the run's first end point in ends_
    uint32_t count;
    bool exact;
  };
  // The path in order: a run of line edges (arc null) or one arc.
  struct PathItem {
    const AAEllipseEdge* arc;
    uint32_t run;
  };

  // Ellipse edges in blocks that never move (no allocation per edge, and
  // no copying as a long path grows): a small first block, which a cleared
  // path keeps, then blocks of kBlock edges.
  class ArcBlocks {
   public:
    template <class... Args>
    AAEllipseEdge& add(Args&&... args) {
      if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
        const size_t capacity = blocks_.empty() ? kFirstBlock : kBlock;
        blocks_.emplace_back().reserve(capacity);
      }
      return blocks_.back().emplace_back(std::forward<Args>(args)...);
    }
    void clear() {
      if (blocks_.size() > 1) blocks_.resize(1);
      if (!blocks_.empty()) blocks_.front().clear();
    }

   private:
    static constexpr size_t kFirstBlock = 32;
    static constexpr size_t kBlock = 512;
    std::vector<std::vector<AAEllipseEdge>> blocks_;
  };

  // Edge i of run r, as addLineEdge was given it.
  [[nodiscard]] AALineEdge lineEdge(const LineRun& r, size_t i) const;
  // Room for one more run and path item, so that an edge whose end point
  // is stored is added whole.
  void reserveEdge();
  // Fills a path of straight edges only, many of them, by the active-edge
  // strategy without holding the edges: each is made when its first row
  // comes and dropped after its last.
  void fillLongLines(DrawBMPImpl& canvas, uint32_t fillColor, bool inset) const;

  std::deque<Point> ends_;  // every line edge's end point, in order
  std::vector<LineRun> runs_;
  std::vector<PathItem> path_;
  ArcBlocks arcs_;
  size_t arcCount_ = 0;
  // The edges made for one fill of a short path or one with arcs, kept
  // between drawings as the canvas's own path is.
  std::vector<AALineEdge> madeLines_;
  std::vector<const AAEdge*> madeOrder_;
};

// Paths of this many edges or more keep an active edge list sorted by minY;
// shorter ones ask every edge on every row.
inline constexpr size_t kActiveEdgeThreshold = 21;

// Fills the edges by the even-odd rule as drawShape does (without the
// outlines). Edge is AAEdge or AALineEdge; edges whose extent is NaN are
// left out. `inset` as for drawShape; the row through the top is dropped
// with inset only on the short-path strategy.
template <class Edge>
void fillEdges(DrawBMPImpl& canvas, std::span<const Edge* const> edges, uint32_t fillColor,
               bool inset);

// One span of row y between two crossings (the row must lie in the clip).
void paintSpan(DrawBMPImpl& canvas, int32_t y, const EdgeCrossing& left, const EdgeCrossing& right,
               uint32_t color, bool inset);

}  // namespace zd
