// AreaPainter: polygons of collected triples, their edges and 3D faces.
#include "xy/area_layer_painter.h"

#include <cmath>

#include "core/reduce_polyline.h"
#include "core/value_array.h"
#include "xy/swap_xy_drawer.h"

namespace zd {

namespace {

// The caller walks a run point by point. addPoint, topFace and baselineFace measure from the
// previous point to the new one, so advance has to come after them. Triples pile up until a colour
// change, a break in the columns or the end of the run turns them into one polygon. The baseline
// face keeps its own open interval across calls, and finishRun closes what is still open and
// resets the run.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

}  // namespace

AreaPainter::AreaPainter(SwapXYDrawer& drawer, bool hasBase, int32_t baseY, int32_t edgeDX,
                         int32_t edgeDY)
    : drawer_(drawer),
      hasBase_(hasBase),
      baseY_(baseY),
      edgeDX_(edgeDX),
      edgeDY_(edgeDY),
      pendingEdge_(kNoColor),
      fill_(kNoColor) {
  triples_.reserve(2000);
}

// fill_ and pendingEdge_ keep their values: addPoint sets pendingEdge_ again at the second point,
// and with no triples collected a leftover fill_ can at most cause a flush that returns at once.
void AreaPainter::restart() {
  count_ = 0;
  triples_.clear();
  faceOpen_ = false;
}

void AreaPainter::edge(double x1, double y1, double x2, double y2, int32_t color) {
  drawer_.line(x1, y1, x2, y2, color, 1);
}

void AreaPainter::facePiece(int32_t xa, int32_t xb, int32_t color) {
  drawer_.surface(xa, baseY_, xb, baseY_, kNoColor, color);
}

bool AreaPainter::addPoint(int32_t x, int32_t y, int32_t bottom, int32_t fill, int32_t edgeColor,
                           int32_t (&t)[8]) {
  if (count_ == 0) return false;
  if (count_ == 1) pendingEdge_ = edgeColor;
  // The flush comes before fill_ changes, so the collected triples get the old colour. The next
  // polygon starts again at the previous point and so joins the old one without a gap.
  if (drawer_.isDifferentColor(fill, fill_)) flushPolygon();
  fill_ = fill;
  // A point on the same column adds nothing yet. With tops 40 and then 30 at x 20, the triple for
  // 40 is already in; the next point, at x 30, first collects the one for 30, which makes the
  // vertical step.
  if (x != prevX_) {
    const size_t n = triples_.size();
    const auto collectPrev = [&] {
      triples_.insert(triples_.end(), {prevX_, prevY_, prevBottom_});
    };
    if (n == 0) {
      collectPrev();
    } else if (triples_[n - 3] == prevX_) {
      if (triples_[n - 2] != prevY_ || triples_[n - 1] != prevBottom_) collectPrev();
    } else {
      flushPolygon();
      collectPrev();
    }
    triples_.insert(triples_.end(), {x, y, bottom});
  }
  const int32_t r[8] = {prevX_, prevY_, x, y, x, bottom, prevX_, prevBottom_};
  for (int k = 0; k < 8; ++k) t[k] = r[k];
  return true;
}

void AreaPainter::advance(int32_t x, int32_t y, int32_t bottom) {
  if (count_ == 0) firstX_ = x;
  prevX_ = x;
  prevY_ = y;
  prevBottom_ = bottom;
  ++count_;
}

void AreaPainter::flushPolygon() {
  const size_t m = triples_.size() / 3;
  if (m == 0) return;
  if (fill_ != kNoColor) {
    // The bottom is read backwards, so top and bottom together go round the area once: (10, 50,
    // 100) and (20, 40, 100) give (10, 50), (20, 40), (20, 100), (10, 100).
    std::vector<double> tx(m), ty(m), bx(m), by(m);
    for (size_t k = 0; k < m; ++k) {
      tx[k] = triples_[3 * k];
      ty[k] = triples_[3 * k + 1];
      bx[k] = triples_[3 * (m - 1 - k)];
      by[k] = triples_[3 * (m - 1 - k) + 2];
    }
    const auto last = static_cast<int32_t>(m) - 1;
    const int32_t nt = reducePolyline(tx.data(), ty.data(), 0, last, 0.25);
    const int32_t nb = reducePolyline(bx.data(), by.data(), 0, last, 0.25);
    tx.resize(static_cast<size_t>(nt));
    ty.resize(static_cast<size_t>(nt));
    tx.insert(tx.end(), bx.begin(), bx.begin() + nb);
    ty.insert(ty.end(), by.begin(), by.begin() + nb);
    drawer_.polygon(DoubleArray(static_cast<int32_t>(tx.size()), tx.data()),
                    DoubleArray(static_cast<int32_t>(ty.size()), ty.data()), kNoColor, fill_);
  }
  // Clearing the colour afterwards leaves the later polygons of the run without a leading edge.
  // The edge is drawn even when the fill is kNoColor.
  if (pendingEdge_ != kNoColor) {
    edge(triples_[0], triples_[1], triples_[0], triples_[2], pendingEdge_);
    pendingEdge_ = kNoColor;
  }
  triples_.clear();
}

void AreaPainter::topFace(int32_t x, int32_t y, int32_t fill, int32_t edgeColor) {
  if (count_ <= 0 || !depthStep()) return;
  drawer_.surface(prevX_, prevY_, x, y, kNoColor, fill);
  edge(static_cast<double>(prevX_) + edgeDX_, static_cast<double>(prevY_) + edgeDY_, static_cast<double>(x) + edgeDX_,
       static_cast<double>(y) + edgeDY_, edgeColor);
  edge(prevX_, prevY_, static_cast<double>(prevX_) + edgeDX_, static_cast<double>(prevY_) + edgeDY_, edgeColor);
}

void AreaPainter::baselineFace(int32_t x, int32_t y, int32_t fill, int32_t edgeColor) {
  if (!hasBase_ || edgeDY_ == 0) return;
  const auto inside = [&](int32_t v) { return edgeDY_ < 0 ? v > baseY_ : v < baseY_; };
  const auto crossing = [&] {
    // Used only when one point is inside and the other is not, so prevY_ and y differ. From (10,
    // 80) to (20, 120) with the baseline at 100, f is -20 * 10 / -40 = 5 and the crossing 15.
    const double f = (static_cast<double>(prevY_) - baseY_) * (static_cast<double>(x) - prevX_) / (static_cast<double>(prevY_) - y);
    return static_cast<int32_t>(prevX_ + std::floor(f + 0.5));
  };
  // Draws the face up to the previous point in its old colour once the new colour differs; pieces
  // of equal colour grow into one.
  const auto drawPending = [&] {
    if (faceOpen_ && faceDrawnTo_ != prevX_ && drawer_.isDifferentColor(fill, faceColor_)) {
      facePiece(faceDrawnTo_, prevX_, faceColor_);
      faceDrawnTo_ = prevX_;
    }
  };
  if (count_ == 0) {
    if (inside(y)) {
      faceOpen_ = true;
      faceStart_ = faceDrawnTo_ = x;
    }
  } else {
    const bool was = inside(prevY_), is = inside(y);
    if (!was && is) {
      faceOpen_ = true;
      faceStart_ = faceDrawnTo_ = crossing();
    } else if (was && is) {
      drawPending();
    } else if (was && !is && faceOpen_) {
      const int32_t cx = crossing();
      const double dx = edgeDX_, dy = edgeDY_;
      if (cx != faceStart_) {
        drawPending();
        facePiece(faceDrawnTo_, cx, fill);
        edge(faceStart_, baseY_, faceStart_ + dx, baseY_ + dy, edgeColor);
        edge(cx, baseY_, cx + dx, baseY_ + dy, edgeColor);
        edge(faceStart_ + dx, baseY_ + dy, cx + dx, baseY_ + dy, edgeColor);
      } else {
        edge(cx, baseY_, cx + dx, baseY_ + dy, edgeColor);
      }
      faceOpen_ = false;
    }
  }
  faceColor_ = fill;
}

void AreaPainter::finishRun(int32_t fill, int32_t edgeColor) {
  if (count_ == 0) return;
  // With x unchanged and y at the bottom, this is the side face at the end of the run.
  topFace(prevX_, prevBottom_, fill, edgeColor);
  if (depthStep()) {
    edge(prevX_, prevBottom_, static_cast<double>(prevX_) + edgeDX_, static_cast<double>(prevBottom_) + edgeDY_, edgeColor);
  }
  // A y on the baseline counts as outside, so a face still open is closed here, at prevX_ itself.
  baselineFace(prevX_, baseY_, fill, edgeColor);
  flushPolygon();
  edge(prevX_, prevBottom_, prevX_, prevY_, edgeColor);
  if (hasBase_) edge(firstX_, baseY_, prevX_, baseY_, edgeColor);
  restart();
}

}  // namespace zd
