/*
 * Turns mouse events on a control chart into changes of another chart's viewport, held as
 * fractions of the full range. A press fixes the zone and the starting viewport; each later move
 * is measured from that start and shifts the box, resizes it or extends a selection. The release
 * commits the selection, marks a box drag as final or centres the box. Box drags and clicks reach
 * the attached manager through one clamping store, which raises the change flags only when
 * something differs. Painting also decides whether a selection is visible, so it must run before
 * the release.
 */
#include "interact/view_port_control.h"

#include <algorithm>
#include <cmath>

#include "chart/base_chart.h"
#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "core/value_array.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// The marker between the two outlines of the shading: the plot area, then
// the box cut out of it.
constexpr int32_t kShapeSeparator = static_cast<int32_t>(0xB0000001u);

// Which edge of the box stays where it is while another one moves.
enum class Anchor { kNone, kLow, kHigh };

// NaN fails the comparison and gives 0.
double clamp01(double v) { return v > 0 ? std::min(v, 1.0) : 0; }

// The bounds may come in either order: the corner arms run towards lower or higher pixels
// depending on the corner.
bool between(int64_t v, int64_t a, int64_t b) { return (a <= v && v <= b) || (b <= v && v <= a); }

int64_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Multiplied as doubles: a difference of doubled pixels can reach about 2^33, whose square no
// int64_t holds.
double squared(int64_t v) { return static_cast<double>(v) * static_cast<double>(v); }

// A mouse position as a whole pixel, halves upward.
int64_t wholePixel(double v) { return clampToInt32(std::floor(v + 0.5)); }

// The pixel of a viewport fraction along a plot-area side.
int32_t pixelAt(int32_t origin, int32_t size, double f) {
  // The sum is made in double and only then clamped, so a far-off fraction cannot overflow. Origin
  // 50, size 200 and f 0.253 give 50 + floor(51.1) = 101.
  return clampToInt32(origin + std::floor(size * f + 0.5));
}

// v held between a and b, in either order.
int64_t clampInto(int64_t v, int64_t a, int64_t b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

bool isLeftEdgeZone(int32_t z) { return z == 1 || z == 4 || z == 7; }
bool isRightEdgeZone(int32_t z) { return z == 3 || z == 6 || z == 9; }
bool isBottomEdgeZone(int32_t z) { return z == 1 || z == 2 || z == 3; }
bool isTopEdgeZone(int32_t z) { return z == 7 || z == 8 || z == 9; }
bool isBoolProperty(int32_t id) { return (id >= 0 && id <= 3) || (id >= 15 && id <= 17); }

// The box's extent in one direction after its size there becomes `size`,
// placed by the anchor: the low edge stays, the high edge stays, or both
// move evenly about the middle.
void placeExtent(double& position, double& extent, double size, Anchor anchor) {
  // From position 0.4 and extent 0.2 to size 0.3, the low anchor keeps 0.4, the high anchor gives
  // 0.3 so that the end stays at 0.6, and no anchor gives 0.35. The old extent is read here, so it
  // is replaced last.
  if (anchor == Anchor::kLow)
    position = std::min(position, 1 - size);
  else if (anchor == Anchor::kHigh)
    position = std::max(0.0, position + extent - size);
  else
    position = ViewPortManager::clampBetween(position - (size - extent) / 2, 0, 1 - size);
  extent = size;
}

}  // namespace

ViewPortControlBase::ViewPortControlBase() {
  // The order follows the Property enum. Moving, resizing, selecting and click-to-centre start
  // enabled; both directions start at 0, so zooming and scrolling are horizontal until set
  // otherwise.
  static constexpr int32_t kDefaults[kPropertyCount] = {
      1, 1, 1, 1, 4, 8, 0x7fffffff, 0x7f000000, kNoColor, 1, 0x7f000000, 1, 0, 0, 0, 0, 0, 0};
  std::copy(std::begin(kDefaults), std::end(kDefaults), properties_);
}

void ViewPortControlBase::setChart(BaseChart* chart) {
  chart_ = chart;
  setChartMetrics(chart ? chart->getChartMetrics() : nullptr);
}

void ViewPortControlBase::setViewPortManager(ViewPortManager* manager) { viewPortManager_ = manager; }

bool ViewPortControlBase::isOnPlotArea(double x, double y) { return inPlotArea(x, y); }

int32_t ViewPortControlBase::getProperty(int32_t id) {
  return id >= 0 && id < kPropertyCount ? properties_[id] : 0;
}

void ViewPortControlBase::setProperty(int32_t id, int32_t value) {
  if (id < 0 || id >= kPropertyCount) return;
  properties_[id] = isBoolProperty(id) ? (value != 0) : value;
}

// --- geometry ---------------------------------------------------------------------

double ViewPortControlBase::fractionX(double x) const {
  const int32_t w = getPlotAreaWidth();
  // The size test also keeps zero out of the division. The fraction is not clamped: left 50, width
  // 200 and x 300 give 1.25.
  return w < 2 ? 0 : (x - getPlotAreaLeft()) / w;
}

double ViewPortControlBase::fractionY(double y) const {
  const int32_t h = getPlotAreaHeight();
  return h < 2 ? 0 : (y - getPlotAreaTop()) / h;
}

ViewPortControlBase::Box ViewPortControlBase::viewPortBox() const {
  const Rect v = managerViewPort();
  const int32_t pl = getPlotAreaLeft(), pt = getPlotAreaTop();
  const int32_t pw = getPlotAreaWidth(), ph = getPlotAreaHeight();
  // The far edges are rounded from left + width and top + height, not from a rounded size, so a
  // viewport that ends at 1 ends on the plot area's own edge.
  return {pixelAt(pl, pw, v.left), pixelAt(pt, ph, v.top), pixelAt(pl, pw, v.left + v.width),
          pixelAt(pt, ph, v.top + v.height)};
}

ViewPortControlBase::Rect ViewPortControlBase::managerViewPort() const {
  if (!viewPortManager_) return {0, 0, 1, 1};
  return {viewPortManager_->getViewPortLeft(), viewPortManager_->getViewPortTop(),
          viewPortManager_->getViewPortWidth(), viewPortManager_->getViewPortHeight()};
}

// --- zones ------------------------------------------------------------------------

double ViewPortControlBase::cornerDistance(int64_t x, int64_t y, int64_t cx, int64_t cy,
                                           int64_t ox, int64_t oy) const {
  const int64_t t = std::max(properties_[kBoxBorder] / 2, properties_[kGrabBand]);
  const int64_t a = properties_[kCornerArm];
  bool inside;
  if (a < t) {
    inside = between(x, cx - t, cx + t) && between(y, cy - t, cy + t);
  } else {
    // Two arms along the edges that meet at the corner, reaching a pixels
    // into the box and t pixels out of it.
    const int64_t sy = sign(oy - cy), sx = sign(ox - cx);
    // The opposite corner (ox, oy) gives the directions into the box. For a corner at (100, 50),
    // the opposite one at (200, 150), t 4 and a 8, one arm covers x 96 to 104 and y 46 to 58, the
    // other x 96 to 108 and y 46 to 54.
    inside = (between(x, cx - t, cx + t) && between(y, cy - sy * t, cy + sy * a)) ||
             (between(y, cy - t, cy + t) && between(x, cx - sx * t, cx + sx * a));
  }
  return inside ? squared(2 * x - 2 * cx) + squared(2 * y - 2 * cy) : -1;
}

double ViewPortControlBase::zoneDistance(int32_t zone, int64_t x, int64_t y, const Box& b) const {
  // Coordinates are doubled so that a middle between two pixels stays whole: edges at 10 and 15
  // meet at 12.5, here 25. An edge is measured to its own middle, the inside to the box's centre.
  const int64_t t = std::max(properties_[kBoxBorder] / 2, properties_[kGrabBand]);
  switch (zone) {
    case 5:
      if (!between(x, b.x1, b.x2) || !between(y, b.y1, b.y2)) return -1;
      return squared(2 * x - b.x1 - b.x2) + squared(2 * y - b.y1 - b.y2);
    case 4:
    case 6: {
      const int64_t e = zone == 4 ? b.x1 : b.x2;
      if (!between(x, e - t, e + t) || !between(y, b.y1, b.y2)) return -1;
      return squared(2 * x - 2 * e) + squared(2 * y - b.y1 - b.y2);
    }
    case 8:
    case 2: {
      const int64_t e = zone == 8 ? b.y1 : b.y2;
      if (!between(y, e - t, e + t) || !between(x, b.x1, b.x2)) return -1;
      return squared(2 * x - b.x1 - b.x2) + squared(2 * y - 2 * e);
    }
    case 7: return cornerDistance(x, y, b.x1, b.y1, b.x2, b.y2);
    case 9: return cornerDistance(x, y, b.x2, b.y1, b.x1, b.y2);
    case 1: return cornerDistance(x, y, b.x1, b.y2, b.x2, b.y1);
    case 3: return cornerDistance(x, y, b.x2, b.y2, b.x1, b.y1);
    default: return -1;
  }
}

int32_t ViewPortControlBase::findZone(double x, double y) const {
  const int64_t px = wholePixel(x);
  const int64_t py = wholePixel(y);
  const Box box = viewPortBox();
  int32_t candidates[9];
  int n = 0;
  // The order settles ties, as only a smaller distance replaces the best one: inside, then edges,
  // then corners. One plus eight candidates just fill the array.
  if (properties_[kCanMove]) candidates[n++] = 5;
  if (properties_[kCanResize]) {
    const int32_t direction = properties_[kZoomDirection];
    static constexpr int32_t kVertical[] = {8, 2};
    static constexpr int32_t kHorizontal[] = {4, 6};
    static constexpr int32_t kBoth[] = {4, 6, 8, 2, 7, 9, 1, 3};
    if (direction == 1)
      for (const int32_t z : kVertical) candidates[n++] = z;
    else if (direction == 0)
      for (const int32_t z : kHorizontal) candidates[n++] = z;
    else
      for (const int32_t z : kBoth) candidates[n++] = z;
  }
  int32_t best = 0;
  double bestDistance = -1;
  for (int k = 0; k < n; ++k) {
    const double d = zoneDistance(candidates[k], px, py, box);
    // Zones overlap and the nearest reference point wins. For a box from (100, 50) to (200, 150)
    // and the mouse at (102, 100), the inside scores 96 squared and the left edge 4 squared, so
    // zone 4 is found.
    if (d >= 0 && (bestDistance < 0 || d < bestDistance)) {
      best = candidates[k];
      bestDistance = d;
    }
  }
  return best;
}

// --- mouse -------------------------------------------------------------------------

void ViewPortControlBase::clearOutputs() {
  // Called first by each mouse handler, so the flags describe that one call; the zone is left
  // standing.
  properties_[kPainted] = 0;
  properties_[kChanged] = 0;
  properties_[kFinal] = 0;
}

void ViewPortControlBase::handleMouseDown(double x, double y) {
  clearOutputs();
  if (!viewPortManager_) return;
  startX_ = currentX_ = x;
  startY_ = currentY_ = y;
  dragZone_ = findZone(x, y);
  // Moves are computed from this snapshot, not from the previous move, so clamping does not pile
  // up during a drag.
  start_ = managerViewPort();
  selecting_ = boxDragged_ = dragSeen_ = selectionVisible_ = false;
}

void ViewPortControlBase::resizeBox(Rect& v, double dx, double dy) {
  const int32_t zone = dragZone_;
  const int32_t direction = properties_[kZoomDirection];
  const Rect s = start_;
  Anchor horizontal = Anchor::kNone, vertical = Anchor::kNone;
  bool widthMoved = false, heightMoved = false;

  // One direction of a resize: an edge at the high end (right, bottom) is
  // dragged with the low edge anchored, or turns over it; an edge at the low
  // end likewise the other way round.
  auto resize = [](double p0, double e0, double d, double limit, bool highEdge, double& p,
                   double& e, Anchor& anchor) {
    if (highEdge) {
      // Below 0 the edge has crossed the fixed one: from 0.4 with width 0.2, dragging the right
      // edge by -0.5 gives left 0.1 and width 0.3. With less than limit free before p0 the box
      // cannot turn over and shrinks to limit instead.
      if (e0 + d >= 0 || limit > p0) {
        p = p0;
        e = clampBetween(e0 + d, limit, 1 - p0);
        anchor = Anchor::kLow;
      } else {
        p = clampBetween(p0 + e0 + d, 0, p0 - limit);
        e = p0 - p;
        anchor = Anchor::kHigh;
      }
    } else if (d <= e0 || p0 + e0 + limit > 1) {
      p = clampBetween(p0 + d, 0, p0 + e0 - limit);
      e = p0 + e0 - p;
      anchor = Anchor::kHigh;
    } else {
      p = p0 + e0;
      e = clampBetween(d - e0, limit, 1 - p0 - e0);
      anchor = Anchor::kLow;
    }
  };

  if (direction != 1 && (isLeftEdgeZone(zone) || isRightEdgeZone(zone))) {
    resize(s.left, s.width, dx, viewPortManager_->effectiveZoomInWidthLimit(),
           isRightEdgeZone(zone), v.left, v.width, horizontal);
    widthMoved = true;
  }
  if (direction != 0 && (isTopEdgeZone(zone) || isBottomEdgeZone(zone))) {
    resize(s.top, s.height, dy, viewPortManager_->effectiveZoomInHeightLimit(),
           isBottomEdgeZone(zone), v.top, v.height, vertical);
    heightMoved = true;
  }

  // With a kept ratio the other dimension follows, placed by its anchor.
  const double r = direction != 0 ? viewPortManager_->getZoomXYRatio() : 0;
  if (!(r > 0)) return;
  // After a corner drag the dimension that is larger for the ratio leads: r 2 with 0.6 by 0.2
  // gives height 0.3. After an edge drag the dragged dimension leads and the other, having no
  // anchor, changes about its middle.
  if (!heightMoved || (widthMoved && v.width > r * v.height)) {
    const double h = clampBetween(v.width / r, viewPortManager_->effectiveZoomInHeightLimit(), 1);
    const bool heldBack = h != v.width / r;
    placeExtent(v.top, v.height, h, vertical);
    // When the height could not follow, the width gives way: r 0.5 and width 0.8 ask for height
    // 1.6, which is held to 1, and the width becomes 0.5.
    if (heldBack) placeExtent(v.left, v.width, r * h, horizontal);
  } else {
    const double w = clampBetween(r * v.height, viewPortManager_->effectiveZoomInWidthLimit(), 1);
    const bool heldBack = w != r * v.height;
    placeExtent(v.left, v.width, w, horizontal);
    if (heldBack) placeExtent(v.top, v.height, w / r, vertical);
  }
}

void ViewPortControlBase::handleMouseMove(double x, double y, bool dragging) {
  clearOutputs();
  if (!viewPortManager_) {
    properties_[kZone] = 0;
    return;
  }
  // -1 means that no press is active, so the move only reports the zone under the mouse.
  if (dragZone_ == -1) {
    properties_[kZone] = findZone(x, y);
    return;
  }
  properties_[kZone] = dragZone_;
  currentX_ = x;
  currentY_ = y;
  const double dx = fractionX(x) - fractionX(startX_);
  const double dy = fractionY(y) - fractionY(startY_);
  Rect v = managerViewPort();
  if (dragZone_ == 5) {
    const int32_t scroll = properties_[kScrollDirection];
    // The width is kept and the left edge stops at 1 - width, so a drag past the end does not
    // shrink the box. Scroll direction 1 blocks horizontal movement, 0 vertical.
    if (scroll != 1) v.left = std::min(std::max(std::min(start_.left + dx, 1.0), 0.0), 1 - v.width);
    if (scroll != 0) v.top = std::min(std::max(std::min(start_.top + dy, 1.0), 0.0), 1 - v.height);
    boxDragged_ = true;
  } else if (dragZone_ == 0) {
    // Once begun, a selection lasts until the release, even if a later move comes without dragging
    // set.
    selecting_ = selecting_ || (properties_[kCanSelect] && dragging);
    if (selecting_) paintViewPort();
  } else {
    resizeBox(v, dx, dy);
    boxDragged_ = true;
  }
  if (dragging) dragSeen_ = true;
  storeViewPort(v, false);
}

void ViewPortControlBase::storeViewPort(Rect v, bool final) {
  // Sizes are clamped first because the positions are held to 1 minus the size.
  const double w = clamp01(v.width);
  const double h = clamp01(v.height);
  const double l = v.left > 0 ? std::min(v.left, 1 - w) : 0;
  const double t = v.top > 0 ? std::min(v.top, 1 - h) : 0;
  ViewPortManager& m = *viewPortManager_;
  // An unchanged viewport returns before the flags, so a click that leaves the box where it is
  // reports neither a change nor a final one.
  if (l == m.getViewPortLeft() && w == m.getViewPortWidth() && t == m.getViewPortTop() &&
      h == m.getViewPortHeight())
    return;
  m.setViewPortLeft(l);
  m.setViewPortWidth(w);
  m.setViewPortTop(t);
  m.setViewPortHeight(h);
  properties_[kChanged] = 1;
  properties_[kFinal] = final;
}

ViewPortControlBase::Rect ViewPortControlBase::aspectSelection(double r) const {
  const double fx0 = clamp01(fractionX(startX_)), fy0 = clamp01(fractionY(startY_));
  const double fx1 = clamp01(fractionX(currentX_)), fy1 = clamp01(fractionY(currentY_));
  Rect s = {std::min(fx0, fx1), std::min(fy0, fy1), std::fabs(fx1 - fx0), std::fabs(fy1 - fy0)};
  // A side placed from where the drag began, in the direction it went.
  auto placeLeft = [&] { s.left = fx0 <= fx1 ? std::min(s.left, 1 - s.width) : std::max(0.0, fx0 - s.width); };
  auto placeTop = [&] { s.top = fy0 <= fy1 ? std::min(s.top, 1 - s.height) : std::max(0.0, fy0 - s.height); };
  // The side that is short for the ratio grows. With r 2, a drag from (0.2, 0.3) to (0.6, 0.2) is
  // 0.4 by 0.1; the height becomes 0.2 and, as the drag went up, the top moves to 0.1.
  if (s.width > s.height * r) {
    s.height = std::min(s.width / r, 1.0);
    placeTop();
    // A height capped at 1 breaks the ratio, so the width is cut to match.
    if (s.height != s.width / r) {
      s.width = s.height * r;
      placeLeft();
    }
  } else if (s.width < s.height * r) {
    s.width = std::min(s.height * r, 1.0);
    placeLeft();
    if (s.width != s.height * r) {
      s.height = s.width / r;
      placeTop();
    }
  }
  return s;
}

void ViewPortControlBase::handleMouseUp(double, double) {
  clearOutputs();
  if (!viewPortManager_) return;
  dragZone_ = -1;
  ViewPortManager& m = *viewPortManager_;
  if (selecting_) {
    // A mouse up ends the selection, whether it was seen or not.
    selecting_ = false;
    // Only paintViewPort raises this flag; a selection outside the plot area, or never painted for
    // want of a chart, is dropped with no change and no centring.
    if (!selectionVisible_) return;
    const int32_t direction = properties_[kZoomDirection];
    // A finished selection is a valid viewport: at least the zoom-in limit
    // wide and high, and inside the full range.
    auto setSpan = [](double from, double size, double limit, double& position, double& extent) {
      extent = std::min(1.0, std::max(size, limit));
      position = std::max(0.0, std::min(from, 1 - extent));
    };
    Rect v = managerViewPort();
    const double r = m.getZoomXYRatio();
    if (r > 0) {
      const Rect s = aspectSelection(r);
      setSpan(s.left, s.width, m.effectiveZoomInWidthLimit(), v.left, v.width);
      setSpan(s.top, s.height, m.effectiveZoomInHeightLimit(), v.top, v.height);
    } else {
      if (direction != 1) {
        const double a = clamp01(fractionX(startX_)), b = clamp01(fractionX(currentX_));
        setSpan(std::min(a, b), std::fabs(a - b), m.effectiveZoomInWidthLimit(), v.left, v.width);
      }
      if (direction != 0) {
        const double a = clamp01(fractionY(startY_)), b = clamp01(fractionY(currentY_));
        setSpan(std::min(a, b), std::fabs(a - b), m.effectiveZoomInHeightLimit(), v.top, v.height);
      }
    }
    m.setViewPortLeft(v.left);
    m.setViewPortWidth(v.width);
    m.setViewPortTop(v.top);
    m.setViewPortHeight(v.height);
    properties_[kChanged] = 1;
    properties_[kFinal] = 1;
    return;
  }
  if (boxDragged_) {
    // The moves have already stored the viewport, so only the final flag is raised.
    properties_[kFinal] = 1;
    return;
  }
  if (properties_[kClickToCentre] && !dragSeen_) {
    Rect v = managerViewPort();
    const int32_t scroll = properties_[kScrollDirection];
    // Near an edge this can leave the range: 0.05 with width 0.2 gives -0.05, which storeViewPort
    // raises to 0.
    if (scroll != 1) v.left = fractionX(currentX_) - v.width / 2;
    if (scroll != 0) v.top = fractionY(currentY_) - v.height / 2;
    storeViewPort(v, true);
  }
}

// --- painting -----------------------------------------------------------------------

void ViewPortControlBase::paintViewPort() {
  if (!chart_ || !viewPortManager_) return;
  DrawArea* d = chart_->initDynamicLayer();
  if (!d) return;
  const int32_t pl = getPlotAreaLeft(), pt = getPlotAreaTop();
  const int32_t pr = clampToInt32(int64_t{pl} + getPlotAreaWidth());
  const int32_t pb = clampToInt32(int64_t{pt} + getPlotAreaHeight());
  const Box b = viewPortBox();
  // Eight numbers for the plot area, the separator and eight for the box make the 17 passed on
  // below.
  int32_t shading[17] = {pl, pt, pr, pt, pr, pb, pl, pb, kShapeSeparator,
                         b.x1, b.y1, b.x2, b.y1, b.x2, b.y2, b.x1, b.y2};
  d->polyShape(IntArray(17, shading), kNoColor, properties_[kOutsideFill]);
  d->rect(b.x1, b.y1, b.x2, b.y2, properties_[kBoxEdge], properties_[kBoxFill],
          flatBorder(properties_[kBoxBorder]));

  if (selecting_) {
    int64_t x1, y1, x2, y2;
    const double r = viewPortManager_->getZoomXYRatio();
    if (r > 0) {
      const Rect s = aspectSelection(r);
      x1 = pixelAt(pl, getPlotAreaWidth(), s.left);
      x2 = pixelAt(pl, getPlotAreaWidth(), s.left + s.width);
      y1 = pixelAt(pt, getPlotAreaHeight(), s.top);
      y2 = pixelAt(pt, getPlotAreaHeight(), s.top + s.height);
    } else {
      // Unlike the ratio branch, whose fractions are clamped, raw mouse positions can lie wholly
      // outside the plot area, which the tests below detect.
      x1 = wholePixel(std::min(startX_, currentX_));
      x2 = wholePixel(std::max(startX_, currentX_));
      y1 = wholePixel(std::min(startY_, currentY_));
      y2 = wholePixel(std::max(startY_, currentY_));
    }
    const int32_t direction = properties_[kZoomDirection];
    const bool testX = direction != 1, testY = direction != 0;
    bool visible = true;
    if (testX) visible = visible && x1 <= pr && x2 >= pl;
    if (testY) visible = visible && y1 <= pb && y2 >= pt;
    if (!testY) {
      y1 = b.y1;
      y2 = b.y2;
    }
    if (!testX) {
      x1 = b.x1;
      x2 = b.x2;
    }
    selectionVisible_ = visible;
    if (visible) {
      // Clamped only after the visibility test; before it, a selection wholly outside would fold
      // onto the edge and pass.
      if (testX) {
        x1 = clampInto(x1, pl, pr);
        x2 = clampInto(x2, pl, pr);
      }
      if (testY) {
        y1 = clampInto(y1, pt, pb);
        y2 = clampInto(y2, pt, pb);
      }
      d->rect(static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
              static_cast<int32_t>(y2), properties_[kSelectionEdge], kNoColor,
              flatBorder(properties_[kSelectionBorder]));
    }
  }
  properties_[kPainted] = 1;
}

}  // namespace zd
