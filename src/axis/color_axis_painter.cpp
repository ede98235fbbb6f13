// ColorAxisImpl - painting: the box around the colour bar, where the axis
// stands in it, the bar's gradient fill and the bar itself.
#include <algorithm>
#include <cmath>
#include <vector>

#include "axis/color_axis_impl.h"
#include "chart/base_chart_impl.h"
#include "chart/draw_obj.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// Gradient stop positions run from 0 to this.
constexpr int32_t kStopRange = 1000000;

int32_t automaticMargin(int32_t given, double font) {
  return given != kColorAxisUnset ? given : static_cast<int32_t>(std::floor(font));
}

// The margin on the side away from the labels: room for 1.5 font widths
// beyond what the extent already covers, at least one.
int32_t measuredMargin(int32_t given, double font, int32_t reach) {
  if (given != kColorAxisUnset) return given;
  return static_cast<int32_t>(std::floor(std::max(1.5 * font - std::max(reach, 0), font)));
}

}  // namespace

AxisExtent ColorAxisImpl::labelExtent() {
  if (!extentKnown_ && autoScaled_) {
    labelExtent_ = layoutAndPaint(*this, nullptr);
    extentKnown_ = true;
  }
  return extentKnown_ ? labelExtent_ : AxisExtent{};
}

ColorAxisImpl::BoxMargins ColorAxisImpl::boxMargins(const AxisExtent& e) {
  if (!hasBox_) return {0, 0, 0, 0};
  const double fw = painter_.labelPrototype.getFontWidth();
  const double fs = painter_.labelPrototype.getFontSize();
  const int32_t side = painter_.side;
  BoxMargins m{};
  m.left = side == 6 ? measuredMargin(boxMarginLeft_, fw, -e.minX)
                     : automaticMargin(boxMarginLeft_, fw);
  m.right = side == 4 ? measuredMargin(boxMarginRight_, fw, e.maxX)
                      : automaticMargin(boxMarginRight_, fw);
  m.top = side == 2 ? measuredMargin(boxMarginTop_, fs, -e.minY)
                    : automaticMargin(boxMarginTop_, fs);
  m.bottom = side == 8 ? measuredMargin(boxMarginBottom_, fs, e.maxY)
                       : automaticMargin(boxMarginBottom_, fs);
  return m;
}

int32_t ColorAxisImpl::getBoxWidth() {
  if (!hasBox_ && !isVertical()) return getLength();
  const AxisExtent e = labelExtent();
  const BoxMargins m = boxMargins(e);
  return clampToInt32(static_cast<int64_t>(m.left) + m.right + e.maxX - e.minX);
}

int32_t ColorAxisImpl::getBoxHeight() {
  if (!hasBox_ && isVertical()) return getLength();
  const AxisExtent e = labelExtent();
  const BoxMargins m = boxMargins(e);
  return clampToInt32(static_cast<int64_t>(m.top) + m.bottom + e.maxY - e.minY);
}

int32_t ColorAxisImpl::barFill() {
  if (!scale_) return kNoColor;
  const std::vector<double>& levels = scale_->levels;
  double c0 = getCoor(levels.front());
  double c1 = getCoor(levels.back());
  if (c0 == c1) {
    c0 -= 1;
    c1 += 1;
  }
  const double k = (kStopRange - 4) / (c1 - c0);
  const bool stepped = !scale_->isSmooth();
  std::vector<int32_t> stops;
  stops.reserve(levels.size() * 4 + 4);
  // Positions are held inside the stop range and kept in order, so that a
  // reversed or degenerate axis still gives a usable stop list.
  int32_t last = 0;
  auto stop = [&](double pos, int32_t color) {
    const int32_t p = std::max(last, clampToRange(pos, 0, kStopRange));
    last = p;
    stops.push_back(p);
    stops.push_back(color);
  };
  int32_t previous = colorAtCoor(c0 - 1);
  stop(0, previous);
  for (size_t i = 0; i < levels.size(); ++i) {
    double p = std::floor((getCoor(levels[i]) - c0) * k + 0.5);
    if (i + 1 == levels.size()) p += 1;
    const int32_t color = getColor(levels[i]);
    if (stepped) stop(p + 1, previous);
    stop(p + 2, color);
    previous = color;
  }
  stop(kStopRange, colorAtCoor(c1 + 1));
  const int32_t n = static_cast<int32_t>(stops.size());
  if (isVertical()) {
    const double o = static_cast<double>(painter_.locationY) + painter_.offsetY;
    return drawArea_->linearGradientColor3(n, stops.data(), false, 0, o - c0 + 2 / k, 0,
                                           o - c1 - 2 / k);
  }
  const double o = static_cast<double>(painter_.locationX) + painter_.offsetX;
  return drawArea_->linearGradientColor3(n, stops.data(), false, c0 + o - 2 / k, 0,
                                         c1 + o + 2 / k, 0);
}

AxisExtent ColorAxisImpl::draw() {
  if (axisPosX_ == kColorAxisUnset || axisPosY_ == kColorAxisUnset) return AxisExtent{};
  const AxisExtent e = labelExtent();
  const BoxMargins m = boxMargins(e);
  const int32_t width = getBoxWidth();
  const int32_t height = getBoxHeight();
  const int64_t left = static_cast<int64_t>(axisPosX_) - alignmentOffsetX(width, axisPosAlignment_);
  const int64_t top = static_cast<int64_t>(axisPosY_) - alignmentOffsetY(height, axisPosAlignment_);
  // 1. The box.
  if (hasBox_)
    paintBoxFrame(drawArea_, chart_, clampToInt32(left), clampToInt32(top),
                  clampToInt32(left + width - 1), clampToInt32(top + height - 1), boxCorners_[0],
                  boxCorners_[1], boxCorners_[2], boxCorners_[3], boxEdgeColor_, boxFillColor_,
                  boxEffect_);
  // 2. The axis inside it.
  const bool vertical = isVertical();
  const int64_t x = !hasBox_ && !vertical ? left : left + m.left - e.minX;
  const int64_t y = !hasBox_ && vertical ? top + getLength() : top + m.top - e.minY;
  setLocation(clampToCoordinate(x), clampToCoordinate(y), 0);
  // 3, 4. The bar, filled with the scale.
  const int32_t fill = barFill();
  // Each term held to the coordinate limit: the bar's corners below stay
  // inside the int32 range.
  const int32_t x0 = clampToCoordinate(int64_t{painter_.locationX} + painter_.offsetX);
  const int32_t y0 = clampToCoordinate(int64_t{painter_.locationY} + painter_.offsetY);
  const int32_t w = painter_.axisWidth;
  const int32_t s = painter_.side == 2 || painter_.side == 6 ? 1 : -1;
  if (vertical)
    drawArea_->rect(x0 - s, y0, x0 + w * s, y0 - length_, barBorderColor_, fill,
                    barBorderEffect_);
  else
    drawArea_->rect(x0, y0 - s, x0 + length_, y0 + w * s, barBorderColor_, fill,
                    barBorderEffect_);
  // 5. Ticks across the bar, labels, title and marks.
  return layoutAndPaint(*this, drawArea_);
}

}  // namespace zd
