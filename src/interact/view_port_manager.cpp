/*
 * Holds a chart's viewport as four fractions, changes it from pixel gestures, and keeps the named
 * full ranges that tie those fractions to data values. The drag and zoom methods only work out a
 * wished rectangle from the plot-area geometry that setChartMetrics stored; applyViewPort then
 * puts it through limits, kept ratio and bounds. dragTo measures from the corner saved by
 * startDrag, so startDrag has to come first, while zoomAt and zoomTo save it themselves before
 * they change the viewport. Ranges live in one map under the id plus "_min" and "_max". An axis
 * whose range is still empty waits in a queue until commitPendingSyncAxis works the range out from
 * the axis's own scale.
 */
#include "interact/view_port_manager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "axis/axis.h"
#include "chart/base_chart.h"
#include "interact/image_map_handler_text.h"

namespace zd {

namespace {

constexpr size_t kMetricsValueLimit = 1024;
// A floor above 0: zooming in divides the viewport again and again, and updateFullRangeHV shrinks
// the limits by the ratio of two ranges, so a limit of 0 would let the viewport shrink to nothing.
constexpr double kSmallestLimit = 1e-30;

// A viewport position clamped against its size: into [0, 1 - size], or
// into [1 - size, 0] for a size above 1; NaN gives 0.
double clampPosition(double v, double size) {
  const double m = 1 - size;
  // A size of 0.3 leaves m = 0.7, so a position of 0.9 becomes 0.7 and one of -0.2 becomes 0.
  if (m >= 0) return v > 0 ? std::min(v, m) : 0;
  // Only for a size above 1: with 1.5, m is -0.5, so 0.2 becomes 0 and -0.8 becomes -0.5.
  // validateViewPort, run afterwards by applyViewPort, cuts such a size back to 1.
  return std::max(m, std::min(v, 0.0));
}

double limitValue(double v) { return v >= kSmallestLimit ? std::min(v, 1.0) : kSmallestLimit; }

// Codes 4 and 6 count as vertical, any other as horizontal. The answer decides whether an axis
// reads the viewport's top and height, counted from the bottom, or its left and width.
bool isVerticalSide(Axis* axis) {
  const int32_t side = axis->getAlignment();
  return side == 4 || side == 6;
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

// Sorts the bounds first, because a caller may set a zoom-in limit above the zoom-out limit, a
// case in which std::clamp has no defined result.
double ViewPortManager::clampBetween(double v, double a, double b) {
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  // Written as a negation so that NaN, which fails every comparison, takes the lower end.
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

// --- chart metrics ---------------------------------------------------------------

ChartMetrics ViewPortManager::parseChartMetrics(const char* text) {
  ChartMetrics m;
  if (!text) return m;
  const std::string_view s(text);
  for (size_t p = 0; p < s.size();) {
    const size_t amp = s.find('&', p);
    const size_t end = amp == std::string_view::npos ? s.size() : amp;
    const std::string_view item = s.substr(p, end - p);
    const size_t eq = item.find('=');
    // Finding '=' also proves that the item is not empty, so item[0] below is in range even for a
    // text such as "&&".
    if (eq != std::string_view::npos) {
      int field = -1;
      if (item[0] == 'w') field = ChartMetrics::kWidth;
      if (item[0] == 'h') field = ChartMetrics::kHeight;
      if (item[0] == 'v' && item.size() > 1) {
        static constexpr std::string_view kPlotKeys = "ltwh";
        const size_t k = kPlotKeys.find(item[1]);
        // Relies on the enum listing plot left, top, width and height in the order of the letters
        // "ltwh": 'vt' finds k = 1, hence kPlotLeft + 1, which is kPlotTop.
        if (k != std::string_view::npos) field = ChartMetrics::kPlotLeft + static_cast<int>(k);
      }
      if (field >= 0) {
        // A key that comes twice keeps its last value, since each item overwrites the field.
        m.value[field] = readDecimalInt32(item.substr(eq + 1, kMetricsValueLimit));
        m.present[field] = true;
      }
    }
    if (amp == std::string_view::npos) break;
    p = amp + 1;
  }
  return m;
}

void ViewPortManager::setChartMetrics(const char* text) {
  if (!text) {
    plotAreaLeft_ = plotAreaTop_ = plotAreaWidth_ = plotAreaHeight_ = 0;
    return;
  }
  const ChartMetrics m = parseChartMetrics(text);
  // The order must match ChartMetrics::Field, because the loop below pairs the two by index.
  int32_t* const fields[ChartMetrics::kFieldCount] = {&chartWidth_,   &chartHeight_,
                                                      &plotAreaLeft_, &plotAreaTop_,
                                                      &plotAreaWidth_, &plotAreaHeight_};
  // Items that are absent leave their field alone: "w=600&vl=50" changes the chart width and the
  // plot-area left and nothing else.
  for (int k = 0; k < ChartMetrics::kFieldCount; ++k)
    if (m.present[k]) *fields[k] = m.value[k];
}

// --- viewport, ratio and limits ------------------------------------------------------

void ViewPortManager::validateViewPort() {
  // Sizes are settled before positions, which are bounded by 1 minus the size. A left of 0.8 with
  // a width of 0.5 ends as 0.5.
  auto size = [](double v) { return v > 1 ? 1.0 : (v > 0 ? v : 0.0); };
  viewPortWidth_ = size(viewPortWidth_);
  viewPortHeight_ = size(viewPortHeight_);
  auto position = [](double v, double extent) {
    v = std::min(v, 1 - extent);
    return v > 0 ? v : 0.0;
  };
  viewPortLeft_ = position(viewPortLeft_, viewPortWidth_);
  viewPortTop_ = position(viewPortTop_, viewPortHeight_);
}

// Not a plain getter: it fills the cached ratio on first use with keeping on, and clears it when
// called with keeping off. The effective limits and applyViewPort all go through here, so they
// work with the same ratio.
double ViewPortManager::getZoomXYRatio() {
  if (!keepAspectRatio_) {
    zoomXYRatio_ = 0;
    return 0;
  }
  // Taken only from a viewport that has a ratio: a height of 0 gives none.
  if (zoomXYRatio_ == 0 && viewPortHeight_ > 0 && viewPortWidth_ > 0) {
    const double r = viewPortWidth_ / viewPortHeight_;
    if (finite(r)) zoomXYRatio_ = r;
  }
  return zoomXYRatio_;
}

void ViewPortManager::setZoomInWidthLimit(double v) { zoomInWidthLimit_ = limitValue(v); }
void ViewPortManager::setZoomOutWidthLimit(double v) { zoomOutWidthLimit_ = limitValue(v); }
void ViewPortManager::setZoomInHeightLimit(double v) { zoomInHeightLimit_ = limitValue(v); }
void ViewPortManager::setZoomOutHeightLimit(double v) { zoomOutHeightLimit_ = limitValue(v); }

// With a kept ratio r, width = height * r, so the height's limit also bounds the width and the
// stricter one wins. For r = 2 and both zoom-in limits 0.01 the width stops at max(0.01, 0.02) =
// 0.02, and the height at max(0.01, 0.005) = 0.01, which is the same shape.
double ViewPortManager::effectiveZoomInWidthLimit() {
  const double r = getZoomXYRatio();
  return r > 0 ? std::max(zoomInWidthLimit_, zoomInHeightLimit_ * r) : zoomInWidthLimit_;
}

double ViewPortManager::effectiveZoomInHeightLimit() {
  const double r = getZoomXYRatio();
  return r > 0 ? std::max(zoomInHeightLimit_, zoomInWidthLimit_ / r) : zoomInHeightLimit_;
}

// Zooming out takes the smaller bound instead: for r = 2 and both limits 1 the width may reach
// min(1, 2) = 1 and the height min(1, 0.5) = 0.5.
double ViewPortManager::effectiveZoomOutWidthLimit() {
  const double r = getZoomXYRatio();
  return r > 0 ? std::min(zoomOutWidthLimit_, zoomOutHeightLimit_ * r) : zoomOutWidthLimit_;
}

double ViewPortManager::effectiveZoomOutHeightLimit() {
  const double r = getZoomXYRatio();
  return r > 0 ? std::min(zoomOutHeightLimit_, zoomOutWidthLimit_ / r) : zoomOutHeightLimit_;
}

// --- plot area -----------------------------------------------------------------------

bool ViewPortManager::inPlotArea(double x, double y) const {
  auto between = [](double v, double a, double b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
  };
  // The far edge is added up in double, since left plus width could overflow int32_t. A negative
  // width puts it before the near edge, which between accepts.
  return between(x, plotAreaLeft_, static_cast<double>(plotAreaLeft_) + plotAreaWidth_) &&
         between(y, plotAreaTop_, static_cast<double>(plotAreaTop_) + plotAreaHeight_);
}

void ViewPortManager::setPlotAreaMouseMargin(int32_t left, int32_t right, int32_t top,
                                             int32_t bottom) {
  mouseMarginLeft_ = left;
  mouseMarginRight_ = right;
  mouseMarginTop_ = top;
  mouseMarginBottom_ = bottom;
}

bool ViewPortManager::inExtendedPlotArea(int32_t x, int32_t y) const {
  // Sums are 64-bit because geometry and margins may each be near the int32_t range. Left 50,
  // width 400 and margins of 5 in a chart 600 wide accept x from 45 to 455; a chart width of 0
  // makes x2 = -1, so no x is accepted.
  const int64_t x1 = std::max<int64_t>(0, int64_t{plotAreaLeft_} - mouseMarginLeft_);
  const int64_t x2 = std::min<int64_t>(int64_t{plotAreaLeft_} + plotAreaWidth_ + mouseMarginRight_,
                                       int64_t{chartWidth_} - 1);
  const int64_t y1 = std::max<int64_t>(0, int64_t{plotAreaTop_} - mouseMarginTop_);
  const int64_t y2 = std::min<int64_t>(int64_t{plotAreaTop_} + plotAreaHeight_ + mouseMarginBottom_,
                                       int64_t{chartHeight_} - 1);
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// Strict comparison: a viewport exactly at its limit can't zoom further. Any direction other than
// 0 or 1 counts as both, and one direction with room is then enough.
bool ViewPortManager::canZoomIn(int32_t direction) {
  const bool h = viewPortWidth_ > effectiveZoomInWidthLimit();
  const bool v = viewPortHeight_ > effectiveZoomInHeightLimit();
  return direction == 0 ? h : direction == 1 ? v : (h || v);
}

bool ViewPortManager::canZoomOut(int32_t direction) {
  const bool h = viewPortWidth_ < effectiveZoomOutWidthLimit();
  const bool v = viewPortHeight_ < effectiveZoomOutHeightLimit();
  return direction == 0 ? h : direction == 1 ? v : (h || v);
}

// --- drags and zooms ---------------------------------------------------------------

bool ViewPortManager::applyViewPort(int32_t direction, double left, double width, double top,
                                    double height) {
  // The old viewport serves twice: a size equal to it means a move without zoom, and the result is
  // compared with it at the end.
  const double l0 = viewPortLeft_, t0 = viewPortTop_, w0 = viewPortWidth_, h0 = viewPortHeight_;
  // Refuses a zoom-in when the viewport is already smaller than the limit. The clamp further down
  // would otherwise raise the size to the limit, so that zooming in would zoom out.
  const bool horizontalBlocked = width < w0 && w0 < effectiveZoomInWidthLimit();
  const bool verticalBlocked = height < h0 && h0 < effectiveZoomInHeightLimit();
  if (direction == 0 ? horizontalBlocked
                     : direction == 1 ? verticalBlocked : (horizontalBlocked && verticalBlocked))
    return false;

  double l = l0, t = t0, w = w0, h = h0;
  bool placeLeft = false, placeTop = false;
  const double r = getZoomXYRatio();
  // A kept ratio overrides the direction: both positions move, and the new height follows from the
  // width alone.
  if (keepAspectRatio_ && r > 0) {
    l = left;
    t = top;
    // Drags hand the current size back unchanged, so it skips the limits: a move must not resize a
    // viewport that lies outside them.
    if (width != w0) {
      w = clampBetween(width, effectiveZoomInWidthLimit(), effectiveZoomOutWidthLimit());
      // When the limits alter the size, the centre stays where it was asked for. Left 0.4 and
      // width 0.005 with a limit of 0.01 give l = 0.4 - 0.0025 = 0.3975, and the centre is 0.4025
      // as before.
      l = left - (w - width) / 2;
      h = w / r;
      t = top - (h - width / r) / 2;
    }
    placeLeft = placeTop = true;
  } else {
    if (direction != 1) {
      l = left;
      if (width != w0) {
        w = clampBetween(width, zoomInWidthLimit_, zoomOutWidthLimit_);
        l = left - (w - width) / 2;
      }
      placeLeft = true;
    }
    if (direction != 0) {
      t = top;
      if (height != h0) {
        h = clampBetween(height, zoomInHeightLimit_, zoomOutHeightLimit_);
        t = top - (h - height) / 2;
      }
      placeTop = true;
    }
  }
  if (placeLeft) l = clampPosition(l, w);
  if (placeTop) t = clampPosition(t, h);
  viewPortLeft_ = l;
  viewPortTop_ = t;
  viewPortWidth_ = w;
  viewPortHeight_ = h;
  validateViewPort();
  // Compared after validation, so a drag against an edge that ends where it began reports no
  // change.
  return !(viewPortLeft_ == l0 && viewPortTop_ == t0 && viewPortWidth_ == w0 &&
           viewPortHeight_ == h0);
}

void ViewPortManager::startDrag() {
  dragOriginLeft_ = viewPortLeft_;
  dragOriginTop_ = viewPortTop_;
}

bool ViewPortManager::dragTo(int32_t direction, double dx, double dy) {
  if (!finite(dx) || !finite(dy)) return false;
  // Without a plot area (before any metrics) a drag moves nothing.
  const double mx = plotAreaWidth_ != 0 ? dx * viewPortWidth_ / plotAreaWidth_ : 0;
  const double my = plotAreaHeight_ != 0 ? dy * viewPortHeight_ / plotAreaHeight_ : 0;
  // The offset counts from the saved corner, not from the last call, so repeated calls do not add
  // up. It is subtracted because the data follows the mouse: with width 0.5 over 400 pixels, 80
  // pixels to the right are 0.1, and a left of 0.3 becomes 0.2.
  return applyViewPort(direction, dragOriginLeft_ - mx, viewPortWidth_, dragOriginTop_ - my,
                       viewPortHeight_);
}

bool ViewPortManager::zoomAt(int32_t direction, double x, double y, double ratio) {
  if (!(ratio > 0) || !finite(x) || !finite(y)) return false;
  startDrag();
  // The viewport part under the point; the centre without a plot area.
  const double ox = plotAreaWidth_ != 0 ? (x - plotAreaLeft_) * viewPortWidth_ / plotAreaWidth_
                                        : viewPortWidth_ / 2;
  const double oy = plotAreaHeight_ != 0
                        ? (y - plotAreaTop_) * viewPortHeight_ / plotAreaHeight_
                        : viewPortHeight_ / 2;
  // A ratio of 2 halves a width of 0.5 to 0.25. With left 0.2 and the point in the middle of the
  // plot area, ox is 0.25 and the new left 0.2 + 0.25 - 0.125 = 0.325.
  const double w = viewPortWidth_ / ratio;
  const double h = viewPortHeight_ / ratio;
  return applyViewPort(direction, viewPortLeft_ + ox - w / 2, w, viewPortTop_ + oy - h / 2, h);
}

bool ViewPortManager::zoomTo(int32_t direction, double x1, double y1, double x2, double y2) {
  if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return false;
  startDrag();
  // Without a plot area a direction keeps its part of the viewport.
  double l = viewPortLeft_, w = viewPortWidth_, t = viewPortTop_, h = viewPortHeight_;
  if (plotAreaWidth_ != 0) {
    // Viewport fraction per pixel: 0.5 over 400 pixels is 0.00125, so a box from x 150 to 250 is
    // 0.125 wide. The corners may come in either order. A box without width asks for 0, which
    // applyViewPort raises to the zoom-in limit unless it refuses the zoom.
    const double scale = viewPortWidth_ / plotAreaWidth_;
    w = std::fabs(x1 - x2) * scale;
    l = viewPortLeft_ + (std::min(x1, x2) - plotAreaLeft_) * scale;
  }
  if (plotAreaHeight_ != 0) {
    const double scale = viewPortHeight_ / plotAreaHeight_;
    h = std::fabs(y1 - y2) * scale;
    t = viewPortTop_ + (std::min(y1, y2) - plotAreaTop_) * scale;
  }
  return applyViewPort(direction, l, w, t, h);
}

bool ViewPortManager::zoomAround(double x, double y, double xRatio, double yRatio) {
  if (!(xRatio > 0) || !(yRatio > 0) || (xRatio == 1 && yRatio == 1)) return false;
  if (!finite(x) || !finite(y)) return false;
  // The size is clamped before the position is worked out, because the point stays fixed only if
  // the position is computed from the final size.
  const double w = clampBetween(viewPortWidth_ / xRatio, effectiveZoomInWidthLimit(),
                                effectiveZoomOutWidthLimit());
  const double h = clampBetween(viewPortHeight_ / yRatio, effectiveZoomInHeightLimit(),
                                effectiveZoomOutHeightLimit());
  // At the limits nothing is left to zoom, and returning here keeps the viewport from moving
  // either.
  if (w == viewPortWidth_ && h == viewPortHeight_) return false;
  const double fx = plotAreaWidth_ != 0 ? (x - plotAreaLeft_) / plotAreaWidth_ : 0.5;
  const double fy = plotAreaHeight_ != 0 ? (y - plotAreaTop_) / plotAreaHeight_ : 0.5;
  // Left 0.2, width 0.4 and fx 0.25 put the point at 0.3. A new width of 0.2 gives left 0.2 + 0.2
  // * 0.25 = 0.25, and 0.25 + 0.2 * 0.25 is 0.3 again.
  return applyViewPort(2, viewPortLeft_ + (viewPortWidth_ - w) * fx, w,
                       viewPortTop_ + (viewPortHeight_ - h) * fy, h);
}

// --- full ranges --------------------------------------------------------------------

double ViewPortManager::getRangeValue(const std::string& key) const {
  // An unknown key reads as 0 and is not added. An id never set thus looks like the range 0 ... 0,
  // and equal ends are what the axis methods take as "not known yet".
  const auto it = fullRanges_.find(key);
  return it == fullRanges_.end() ? 0 : it->second;
}

void ViewPortManager::setFullRange(const char* id, double minimum, double maximum) {
  const std::string base = id ? id : "";
  setRangeValue(base + "_min", minimum);
  setRangeValue(base + "_max", maximum);
}

bool ViewPortManager::updateFullRangeHV(const char* id, double minimum, double maximum,
                                        int32_t updateType, bool horizontal) {
  const std::string base = id ? id : "";
  const double oldMin = getRangeValue(base + "_min");
  const double oldMax = getRangeValue(base + "_max");
  if (minimum == oldMin && maximum == oldMax) return false;
  // Vertical positions count from the bottom of the plot area, as the axis
  // synchronisation counts them.
  const double pos = horizontal ? viewPortLeft_ : 1 - viewPortTop_ - viewPortHeight_;
  const double size = horizontal ? viewPortWidth_ : viewPortHeight_;
  // Both visible values must be read before setFullRange replaces the range they are computed
  // from.
  const double lo = getValueAtViewPort(base.c_str(), pos, false);
  const double hi = getValueAtViewPort(base.c_str(), pos + size, false);
  setFullRange(base.c_str(), minimum, maximum);
  if (updateType == 0 || minimum == maximum || oldMin == oldMax) return true;

  const double shift = updateType == 3 ? minimum - oldMin : updateType == 2 ? maximum - oldMax : 0;
  // Old range 0 ... 100 with 50 ... 100 visible, new range 0 ... 200: type 1 gives 0.25 ... 0.5,
  // while type 2 shifts the values by 100 to 150 ... 200 and gives 0.75 ... 1.
  const double p1 = (lo + shift - minimum) / (maximum - minimum);
  const double p2 = (hi + shift - minimum) / (maximum - minimum);
  // A range that is not finite has no viewport part to follow.
  if (!finite(p1) || !finite(p2)) return true;
  // The two ends swap when the new range runs the opposite way to the old one.
  const double a = std::min(p1, p2);
  const double b = std::max(p1, p2);
  double from = a, to = b;
  bool inside = false;
  if (a <= 0 && b >= 1) {
    from = 0;
    to = 1;
  } else if (a < 0) {
    // A part that sticks out slides back inside with its size kept: -0.1 ... 0.3 becomes 0 ...
    // 0.4, and at the other end 0.8 ... 1.2 becomes 0.6 ... 1.
    from = 0;
    to = std::min(b - a, 1.0);
  } else if (b > 1) {
    from = std::max(0.0, a + 1 - b);
    to = 1;
  } else {
    inside = true;
  }
  if (horizontal) {
    viewPortLeft_ = from;
    viewPortWidth_ = to - from;
  } else {
    // Turns the count from the bottom back into a top position; the upper end of the part is the
    // viewport's top edge.
    viewPortTop_ = 1 - to;
    viewPortHeight_ = to - from;
  }
  // The smallest visible span stays the same in data units.
  double& limit = horizontal ? zoomInWidthLimit_ : zoomInHeightLimit_;
  // A limit of 0.01 on a range of 100 is 1 unit; when the range grows to 200 the limit becomes
  // 0.005, still 1 unit.
  limit = limitValue(limit * std::fabs((oldMax - oldMin) / (maximum - minimum)));
  // A part that fitted without sliding still shows the same values unless they were shifted.
  return inside ? shift != 0 : true;
}

void ViewPortManager::clearAllRanges() {
  fullRanges_.clear();
  // The queued axes go too, so a later commit neither reads those borrowed pointers nor brings
  // back a range that was cleared.
  pendingSyncs_.clear();
}

double ViewPortManager::valueInRange(double lo, double hi, double position, bool logScale) {
  if (lo == hi) return lo;
  // Equal steps of position multiply the value by equal factors: in 1 ... 1000 the position 1/3
  // gives 10. The absolute value keeps pow from a negative base when the ends differ in sign.
  if (logScale) return lo * std::pow(std::fabs(hi / lo), position);
  return lo + (hi - lo) * position;
}

double ViewPortManager::positionInRange(double lo, double hi, double value, bool logScale) {
  // An empty range has no position other than its start.
  if (lo == hi) return 0;
  if (logScale) return std::log(value / lo) / std::log(hi / lo);
  return (value - lo) / (hi - lo);
}

double ViewPortManager::getValueAtViewPort(const char* id, double position, bool logScale) {
  const std::string base = id ? id : "";
  return valueInRange(getRangeValue(base + "_min"), getRangeValue(base + "_max"), position, logScale);
}

double ViewPortManager::getViewPortAtValue(const char* id, double value, bool logScale) {
  const std::string base = id ? id : "";
  return positionInRange(getRangeValue(base + "_min"), getRangeValue(base + "_max"), value, logScale);
}

// --- axes ------------------------------------------------------------------------

void ViewPortManager::syncAxisWithViewPort(Axis* axis, const char* id, ScaleKind kind) {
  if (!axis) return;
  const std::string base = id ? id : "";
  // Equal ends mean that the range is not known, so the axis is left to scale itself and waits for
  // commitPendingSyncAxis. The pointer is kept until then, so the axis has to outlive the queue.
  if (getRangeValue(base + "_min") == getRangeValue(base + "_max")) {
    pendingSyncs_.emplace_back(axis, base);
    return;
  }
  const bool vertical = isVerticalSide(axis);
  // Top 0.1 and height 0.4 give a vertical axis the part from 0.5 to 0.9, counted from the bottom.
  const double low = vertical ? 1 - viewPortTop_ - viewPortHeight_ : viewPortLeft_;
  const double high = vertical ? 1 - viewPortTop_ : viewPortLeft_ + viewPortWidth_;
  setAxisScale(axis, kind, getValueAtViewPort(base.c_str(), low, kind == kLog),
               getValueAtViewPort(base.c_str(), high, kind == kLog));
}

void ViewPortManager::setAxisScale(Axis* axis, ScaleKind kind, double from, double to) {
  // A range without finite values (a log range through 0, a NaN) leaves the
  // axis its own scale.
  if (!finite(from) || !finite(to)) return;
  if (kind == kLog)
    axis->setLogScale(from, to, 0, 0);
  else if (kind == kDate)
    axis->setDateScale(from, to, 0, 0);
  else
    axis->setLinearScale(from, to, 0, 0);
  axis->setRounding(false, false);
}

bool ViewPortManager::rangeFromPart(double a, double b, double low, double span, double& minimum,
                                    double& maximum) {
  // An empty span (or one ending at 0) defines no range.
  if (!(span > 0) || !(low + span > 0) || !finite(low) || !finite(span)) return false;
  // Solves a = min + low * R and b = min + (low + span) * R for the full range of length R. With
  // 25 ... 75 visible at low 0.25 and span 0.5, the minimum is (25 * 0.75 - 0.25 * 75) / 0.5 = 0
  // and the maximum (75 - 0.25 * 0) / 0.75 = 100.
  minimum = (a * (low + span) - low * b) / span;
  maximum = (b - (1 - low - span) * minimum) / (low + span);
  return finite(minimum) && finite(maximum);
}

void ViewPortManager::commitPendingSyncAxis(BaseChart* chart) {
  // The layout has to come first: the loop reads the scales that the axes chose in it.
  if (chart && !pendingSyncs_.empty()) chart->layout();
  for (auto& [axis, id] : pendingSyncs_) {
    // Several axes may wait under one id; the first that yields a range settles it and the others
    // are passed over.
    if (getRangeValue(id + "_min") != getRangeValue(id + "_max")) continue;
    const bool vertical = isVerticalSide(axis);
    const double low = vertical ? 1 - viewPortTop_ - viewPortHeight_ : viewPortLeft_;
    const double span = vertical ? viewPortHeight_ : viewPortWidth_;
    double minimum = 0, maximum = 0;
    if (rangeFromPart(axis->getMinValue(), axis->getMaxValue(), low, span, minimum, maximum))
      setFullRange(id.c_str(), minimum, maximum);
  }
  pendingSyncs_.clear();
}

}  // namespace zd
