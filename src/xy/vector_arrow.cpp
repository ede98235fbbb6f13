/*
 * Turns one arrow into page pixels: its stem and head outlines, its four-corner hot spot and its
 * legend key. The setters store a shape and at once recompute its bounds; drawing, hot spot and
 * key all read those bounds to know how far the head reaches, so a shape and its bounds must
 * change together. Drawing first finds where the stem ends, paints the stem up to there and then
 * puts the head on that point. The legend key keeps its own sizes and comes back through the same
 * drawing path at bearing 90.
 */
#include "xy/vector_arrow.h"

#include <algorithm>
#include <cmath>

#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// The dart: tip (0, 5), barbs (-5, -5) and (5, -5), notch at the origin.
constexpr int32_t kDefaultHead[8] = {-5, -5, 0, 0, 5, -5, 0, 5};
// A rectangle one stem width wide over the whole stem length.
constexpr int32_t kDefaultStem[8] = {-5, 0, -5, 100, 5, 100, 5, 0};

constexpr double kDegree = 3.14159265358979 / 180;

// A head under this many values is stored but not used.
constexpr int32_t kMinHeadValues = 6;
// Fewer values than this select the default shape.
constexpr int32_t kMinShapeValues = 5;

// floor(v + 0.5) held inside the coordinate limit.
int32_t pixel(double v) {
  return clampToRange(std::floor(v + 0.5), -kCoordinateLimit, kCoordinateLimit);
}

ShapeBounds boundsOf(const int32_t* values, int32_t count) {
  // The extremes start inverted, so the first pair sets all four. An odd last value is ignored:
  // five values give two pairs.
  ShapeBounds b{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX};
  for (int32_t i = 0; i + 1 < count; i += 2) {
    b.maxX = std::max(b.maxX, values[i]);
    b.minX = std::min(b.minX, values[i]);
    b.maxY = std::max(b.maxY, values[i + 1]);
    b.minY = std::min(b.minY, values[i + 1]);
  }
  // Without one whole pair the inverted extremes would remain and wreck the sums built on them.
  if (count < 2) b = ShapeBounds{0, 0, 0, 0};
  return b;
}

// The complete pairs of a shape as polyShapeEx takes them.
IntArray wholePairs(IntArray shape) { return IntArray(shape.size() & ~1, shape.data); }

// (a × b) / 10 in 64 bits, truncated toward zero as the integer forms are.
int64_t tenthOf(int64_t a, int64_t b) { return a * b / 10; }

}  // namespace

// --- settings ----------------------------------------------------------------

void VectorArrow::setArrowHead2(int32_t count, const int32_t* values) {
  // The new outline is copied before the old one goes.
  std::vector<int32_t> head;
  // A short count or a null pointer leaves the list empty, which selects the default head.
  if (count >= kMinShapeValues && values != nullptr) head.assign(values, values + count);
  head_.swap(head);
  if (!head_.empty()) {
    headWidth_ = 1;
    headHeight_ = 1;
  } else {
    headWidth_ = 8;
    headHeight_ = 8;
  }
  // The bounds come from the outline in use, not from the stored list: a head of five values is
  // stored, but the default head's bounds are taken.
  const IntArray h = getHeadPolygon();
  headBounds_ = boundsOf(h.data, h.size());
}

void VectorArrow::setArrowHead(int32_t width, int32_t height) {
  headWidth_ = width;
  headHeight_ = height < 1 ? width : height;
  const IntArray h = getHeadPolygon();
  // Bounds stay in shape units and are scaled by the head size at each use.
  headBounds_ = boundsOf(h.data, h.size());
}

void VectorArrow::setArrowStem(int32_t count, const int32_t* values) {
  std::vector<int32_t> stem;
  // A stem of five values counts as custom, unlike such a head, but its two whole pairs are under
  // the three points that drawing needs, so no stem appears.
  if (count >= kMinShapeValues && values != nullptr) stem.assign(values, values + count);
  stem_.swap(stem);
  const IntArray s = getStemPolygon();
  stemBounds_ = boundsOf(s.data, s.size());
}

void VectorArrow::setIconSize(int32_t headWidth, int32_t length) {
  iconHeadWidth_ = headWidth;
  iconLength_ = length;
}

IntArray VectorArrow::getHeadPolygon() const {
  if (static_cast<int32_t>(head_.size()) >= kMinHeadValues)
    return IntArray(static_cast<int32_t>(head_.size()), head_.data());
  return IntArray(8, kDefaultHead);
}

IntArray VectorArrow::getStemPolygon() const {
  if (!stem_.empty()) return IntArray(static_cast<int32_t>(stem_.size()), stem_.data());
  return IntArray(8, kDefaultStem);
}

// --- drawing -------------------------------------------------------------------

void VectorArrow::draw(DrawArea* d, int32_t x, int32_t y, int32_t stemWidth, int32_t headFill,
                       int32_t headEdge, int32_t stemFill, int32_t stemEdge, double direction,
                       double length) const {
  drawSized(d, x, y, headWidth_, headHeight_, stemWidth, headFill, headEdge, stemFill, stemEdge,
            direction, length);
}

void VectorArrow::drawSized(DrawArea* d, int32_t x, int32_t y, int32_t headW, int32_t headH,
                            int32_t stemWidth, int32_t headFill, int32_t headEdge,
                            int32_t stemFill, int32_t stemEdge, double direction,
                            double length) const {
  // Tested before the clamp, which would turn an infinite length into a long arrow and let a NaN
  // through.
  if (!std::isfinite(length) || !std::isfinite(direction)) return;
  // An arrow longer than the coordinate limit leaves every image long before
  // its end; held there, its shapes stay within reach of the surface.
  length = std::clamp(length, -static_cast<double>(kCoordinateLimit),
                      static_cast<double>(kCoordinateLimit));
  const double rad = direction * kDegree;
  const double sinD = std::sin(rad);
  const double cosD = std::cos(rad);
  // The stem is shortened by the head's reach so that the tip lands at the full length. With the
  // default head at height 8 the reach is 5 * 8 / 10 = 4, so length 50 leaves a stem of 46.
  const double stem = length - static_cast<double>(tenthOf(headBounds_.maxY, headH));
  // An arrow shorter than its head has no stem; the head then sits at the start at full size.
  // Length 3 with a reach of 4 gives -1, held to 0.
  const double stemLength = std::max(stem, 0.0);
  // Page y grows downwards, hence the minus on the cosine: bearing 0 moves up, bearing 90 moves
  // right.
  const int32_t hx = pixel(x + sinD * stemLength);
  const int32_t hy = pixel(y - cosD * stemLength);

  if (stemWidth >= 1 && stem > 0) {
    // A default stem one pixel wide is a plain line in the fill colour; its edge colour is not
    // used.
    if (!hasCustomStem() && stemWidth == 1) {
      d->line(x, y, hx, hy, stemFill, 1);
    } else {
      const IntArray shape = wholePairs(getStemPolygon());
      // Under three points a stem is no outline: nothing to draw.
      if (shape.size() >= 6)
        d->polyShapeEx(shape, stemEdge, stemFill, x, y, direction, stemWidth * 0.1,
                       stemLength * 0.01);
    }
  }
  // Painted after the stem, so the head covers the join.
  if (headW >= 1 && headH >= 1)
    d->polyShapeEx(wholePairs(getHeadPolygon()), headEdge, headFill, hx, hy, direction,
                   headW * 0.1, headH * 0.1);
}

IntArray VectorArrow::getHotSpot(int32_t buffer[8], int32_t x, int32_t y, int32_t stemWidth,
                                 double length, double direction) const {
  if (!std::isfinite(length) || !std::isfinite(direction)) return IntArray(0, buffer);
  const double stem = length - static_cast<double>(tenthOf(headBounds_.maxY, headHeight_));
  // The sides are set by the wider of stem and head. Default shapes with stem width 2 and head
  // width 8 give min(-10, -40) / 10 = -4.
  const double left =
      static_cast<double>(std::min(static_cast<int64_t>(stemBounds_.minX) * stemWidth,
                                   static_cast<int64_t>(headBounds_.minX) * headWidth_)) /
      10;
  const double right =
      static_cast<double>(std::max(static_cast<int64_t>(stemBounds_.maxX) * stemWidth,
                                   static_cast<int64_t>(headBounds_.maxX) * headWidth_)) /
      10;
  // On a short arrow the barbs reach behind the start. Length 6 leaves a stem of 2, and the barbs
  // lie 4 behind that, so the back is -2; at length 50 it is 0.
  const double back =
      std::min(stem + static_cast<double>(tenthOf(headBounds_.minY, headHeight_)),
               stemBounds_.minY * stem / 100);
  const double front = std::max(length, stemBounds_.maxY * stem / 100);
  const double rad = direction * kDegree;
  const double sinD = std::sin(rad);
  const double cosD = std::cos(rad);
  // The order walks round the outline: back left, front left, front right, back right.
  const double across[4] = {left, left, right, right};
  const double along[4] = {back, front, front, back};
  for (int i = 0; i < 4; ++i) {
    buffer[2 * i] = pixel(x + across[i] * cosD + along[i] * sinD);
    buffer[2 * i + 1] = pixel(y + across[i] * sinD - along[i] * cosD);
  }
  return IntArray(8, buffer);
}

// --- legend key ------------------------------------------------------------------

std::unique_ptr<VectorShape> VectorArrow::createIcon(int32_t stemWidth, int32_t headFill,
                                                     int32_t headEdge, int32_t stemFill,
                                                     int32_t stemEdge) const {
  // Integer arithmetic as the key's sizes are whole pixels; products in 64
  // bits, since the sizes come from the caller.
  const int64_t iw = iconHeadWidth_ > 0 ? iconHeadWidth_ : headWidth_;
  // Keeps the head's proportions: a head of 8 by 12 with a key head width of 16 becomes 16 by 24.
  // Width 0 is caught before the division.
  const int64_t ih = headWidth_ == 0 ? 0 : static_cast<int64_t>(headHeight_) * iw / headWidth_;
  int64_t keyLength = iconLength_;
  if (keyLength <= 0) {
    const int64_t t = (static_cast<int64_t>(headBounds_.maxY) - headBounds_.minY) * ih;
    // About two and a half head lengths, and at least 20. The default head gives 10 * 8 = 80, so
    // 20; at size 10 it gives 100 / 4 = 25.
    keyLength = t >= 84 ? t / 4 : 20;
  }
  const int64_t stem = std::max<int64_t>(keyLength - headBounds_.maxY * ih / 10, 0);
  const int64_t left = std::min<int64_t>(stemBounds_.minX, headBounds_.minX * iw) / 10;
  const int64_t right = std::max<int64_t>(headBounds_.maxX * iw, stemBounds_.maxX) / 10;
  const int64_t back =
      std::min<int64_t>(headBounds_.minY * ih / 10 + stem, stemBounds_.minY * stem / 100);

  auto shape = std::make_unique<VectorShape>();
  shape->arrow = this;
  // The key's arrow points right, so the distance behind the start becomes the x offset and the
  // left side becomes the y offset. The default arrow gets offsets 0 and 4.
  shape->originX = clampToInt32(-back);
  shape->originY = clampToInt32(-left);
  shape->crossExtent = clampToInt32(right - left);
  shape->iconLength = clampToInt32(keyLength);
  shape->headWidth = clampToInt32(iw);
  shape->headHeight = clampToInt32(ih);
  shape->stemWidth = stemWidth;
  shape->headFill = headFill;
  shape->headEdge = headEdge;
  shape->stemFill = stemFill;
  shape->stemEdge = stemEdge;
  return shape;
}

// Both end pixels count, so a length of 20 is 21 pixels wide; the sum is in 64 bits because the
// length may already be the largest int32_t.
int32_t VectorShape::getWidth() { return clampToInt32(static_cast<int64_t>(iconLength) + 1); }

int32_t VectorShape::getHeight() { return clampToInt32(static_cast<int64_t>(crossExtent) + 1); }

void VectorShape::paint(DrawArea* d, int32_t x, int32_t y) {
  // The sizes are those fixed when the key was made, while the outlines are read from the arrow
  // now.
  arrow->drawSized(d, clampToInt32(static_cast<int64_t>(x) + originX),
                   clampToInt32(static_cast<int64_t>(y) + originY), headWidth, headHeight,
                   stemWidth, headFill, headEdge, stemFill, stemEdge, 90.0, iconLength);
}

}  // namespace zd
