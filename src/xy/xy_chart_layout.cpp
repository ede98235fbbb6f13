// The XY chart's layout: the legend and layout hooks, the axis layout that
// places layers and axes and scales every axis once per chart, and
// packPlotArea, which fits the plot rectangle and its axes into a box.
//
// The axis layout never moves the plot rectangle; only setPlotArea and
// packPlotArea do. Scaling happens at the first run only (layoutDone), so
// layers and data added later do not change the scales.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "axis/axis.h"
#include "core/int_clamp.h"
#include "core/value_array.h"
#include "xy/layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Start values of the data ranges: an empty range (min above max) that any
// real value replaces.
constexpr double kRangeStart = 1.69e308;
constexpr int32_t kNoSuppress = 0x7FFFFFFF;

// The room an axis takes beside the plot (line, ticks, labels, title), as
// the axis measures it without painting.
int32_t axisThickness(Axis* axis) { return axis != nullptr ? axis->getThickness() : 0; }

bool isFreeXMode(int32_t mode) { return mode == 0 || mode == 6 || mode == 7; }

bool hasNoLabelFormat(Axis* axis) {
  const char* f = axis->getLabelFormat();
  return f == nullptr || *f == '\0';
}

void widenByAxis(Axis* axis, double& lo, double& hi) {
  const double a = axis->getMinValue();
  const double b = axis->getMaxValue();
  lo = std::min({lo, a, b});
  hi = std::max({hi, a, b});
}

// 0 held inside the axis's range (the nearer end when 0 lies outside).
double originValue(Axis* axis) {
  const double a = axis->getMinValue();
  const double b = axis->getMaxValue();
  return std::clamp(0.0, std::min(a, b), std::max(a, b));
}

// The symmetric range (-m, m) of the larger magnitude of its ends.
void makeSymmetric(double& lo, double& hi) {
  const double m = std::max(std::fabs(lo), std::fabs(hi));
  lo = -m;
  hi = m;
}

// The auto-scale defaults of one layout mode (the kind of layers present).
void applyDefaults(Axis* axis, int32_t mode, bool xAxisFlag) {
  switch (mode) {
    case 1:
    case 2:
      axis->setAutoScaleDefaults(0.05, 0.05, 0.25);
      break;
    case 3:
      axis->setAutoScaleDefaults(0.1, 0.1, 0);
      break;
    case 4:
      axis->setAutoScaleDefaults(0, 0, 0);
      break;
    case 5:
      axis->setAutoScaleDefaults(0, 0, 0);
      axis->setRoundingDefaults(0, 0);
      break;
    default:
      if (xAxisFlag)
        axis->setAutoScaleDefaults(0, 0, 0);
      else
        axis->setAutoScaleDefaults(0.1, 0.1, 0.8);
      break;
  }
}

// One direction of packPlotArea: the box [lo, hi] widened outward when it
// cannot hold the two axes, the depth and the minimum; lo and hi come back
// widened. The share of the widening on the low side follows the low
// axis's share of the two thicknesses.
void widenBox(int64_t& lo, int64_t& hi, int64_t tLo, int64_t tHi, int64_t depth,
              int64_t minimum) {
  const int64_t deficit =
      std::max<int64_t>(minimum, 1) - ((hi - lo) - tLo - tHi - std::llabs(depth));
  if (deficit <= 0) return;
  const int64_t total = tLo + tHi;
  // deficit * tLo / total without the 64-bit product overflowing.
  const int64_t share =
      total == 0 ? deficit / 2 : (deficit / total) * tLo + (deficit % total) * tLo / total;
  lo -= share;
  hi += deficit - share;
}

}  // namespace

// --- hooks --------------------------------------------------------------------

namespace {

// The XY chart's part of a drawing's undo: the plot area's own products
// (its rectangle too, which packPlotArea fits), the data colour counter that
// automatic colours advance, and one record for each axis and each layer,
// in list order.
class SavedXYLayout : public BaseChartImpl::SavedLayout {
 public:
  int32_t leftX = 0;
  int32_t topY = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool layoutDone = false;
  int32_t depthX = 0;
  int32_t depthY = 0;
  int32_t nextDataColor = 0;
  std::vector<std::unique_ptr<Axis::SavedLayout>> axes;
  std::vector<std::unique_ptr<Layer::SavedLayout>> layers;
};

}  // namespace

std::unique_ptr<BaseChartImpl::SavedLayout> XYChartImpl::saveLayout() {
  const PlotAreaImpl& pa = plotArea_;
  auto saved = std::make_unique<SavedXYLayout>();
  saved->leftX = pa.leftX;
  saved->topY = pa.topY;
  saved->width = pa.width;
  saved->height = pa.height;
  saved->layoutDone = pa.layoutDone;
  saved->depthX = pa.depthX;
  saved->depthY = pa.depthY;
  saved->nextDataColor = nextDataColor_;
  saved->axes.reserve(pa.axes.size());
  for (Axis* axis : pa.axes) saved->axes.push_back(axis->saveLayout());
  saved->layers.reserve(pa.zList.size());
  for (Layer* layer : pa.zList) saved->layers.push_back(layer->saveLayout());
  return saved;
}

void XYChartImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedXYLayout*>(saved);
  PlotAreaImpl& pa = plotArea_;
  pa.leftX = s.leftX;
  pa.topY = s.topY;
  pa.width = s.width;
  pa.height = s.height;
  pa.layoutDone = s.layoutDone;
  pa.depthX = s.depthX;
  pa.depthY = s.depthY;
  nextDataColor_ = s.nextDataColor;
  // A drawing adds neither axes nor layers, so the lists still match.
  for (size_t i = 0; i < pa.axes.size() && i < s.axes.size(); ++i)
    pa.axes[i]->restoreLayout(s.axes[i].get());
  for (size_t i = 0; i < pa.zList.size() && i < s.layers.size(); ++i)
    pa.zList[i]->restoreLayout(s.layers[i].get());
}

void XYChartImpl::addLegendEntries() {
  for (Layer* layer : plotArea_.zList) layer->prepareSymbols();
}

void XYChartImpl::layoutChart() {
  const int32_t xPixels = plotArea_.swapXY ? plotArea_.height : plotArea_.width;
  for (Layer* layer : plotArea_.zList) layer->prepareData(xPixels);
  placeAxes();
  for (Layer* layer : plotArea_.zList) layer->renderSymbols();
}

// --- the axis layout ----------------------------------------------------------

void XYChartImpl::layoutAxes() {
  // Scaling the axes the first time changes what a drawing does: a call
  // that runs out of memory gives all of it back, as a failed drawing does.
  const std::unique_ptr<HeldDrawing> held = holdDrawing();
  try {
    placeAxes();
  } catch (...) {
    held->undo();
    throw;
  }
}

void XYChartImpl::placeAxes() {
  PlotAreaImpl& pa = plotArea_;
  if (pa.axes.size() < 4) return;
  Axis* const xAxis0 = pa.axes[0];
  Axis* const xAxis2nd = pa.axes[1];
  Axis* const yAxis0 = pa.axes[2];
  Axis* const yAxis2nd = pa.axes[3];
  const int64_t L = pa.leftX;
  const int64_t T = pa.topY;
  const int64_t W = pa.width;
  const int64_t H = pa.height;
  const int64_t B = T + H;

  // Layer placement: each layer behind the front one is moved right and up
  // by the depth of the layers in front of it.
  int64_t dx = 0;
  int64_t dy = 0;
  for (Layer* layer : pa.zList) {
    layer->setPlotRect(clampToInt32(L + dx), clampToInt32(T - dy), pa.width, pa.height,
                       pa.swapXY);
    dx = clampToInt32(dx + layer->getXDepthOffset());
    dy = clampToInt32(dy + layer->getYDepthOffset());
  }
  pa.depthX = clampToInt32(dx);
  pa.depthY = clampToInt32(dy);

  // Axis placement on the edge of each side; the offset an added axis got
  // from addAxis is the axis's own.
  for (Axis* axis : pa.axes) {
    switch (axis->getAxisSide()) {
      case 2:
      case 4:
        axis->setLocation(clampToInt32(L), clampToInt32(B), 0);
        break;
      case 6:
        axis->setLocation(clampToInt32(L + W + dx), clampToInt32(B - dy), 0);
        break;
      case 8:
        axis->setLocation(clampToInt32(L + dx), clampToInt32(T - dy), 0);
        break;
      default:
        break;
    }
    axis->setLength(axis->isVertical() ? pa.height : pa.width);
  }

  if (!pa.layoutDone) {
    // Auto-scale defaults from the kind of layers present.
    const int32_t k = pa.layerKindHint;
    int32_t xMode = k == 3 ? 0 : k;
    int32_t yMode = k == 1 ? 0 : k;
    if (k != 4 && k != 5) {
      if ((pa.originMode & 1) != 0 && yMode != 3) yMode = 2;
      if ((pa.originMode & 2) != 0) xMode = 2;
    }
    for (Axis* axis : pa.axes) {
      const bool isX = pa.swapXY == axis->isVertical();
      applyDefaults(axis, isX ? xMode : yMode, isX);
    }

    // Data ranges.
    double minX = kRangeStart;
    double maxX = -kRangeStart;
    bool allIndexX = true;
    for (Layer* layer : pa.zList) {
      minX = std::min(minX, layer->getMinX());
      maxX = std::max(maxX, layer->getMaxX());
      allIndexX = allIndexX && layer->usesIndexX();
    }
    struct YRange {
      double lo = kRangeStart;
      double hi = -kRangeStart;
      bool percentage = false;
    };
    auto yRangeOf = [&pa](Axis* axis) {
      YRange r;
      for (Layer* layer : pa.zList) {
        if (layer->isPercentageOn(axis)) {
          r.lo = layer->getMinY(axis);
          r.hi = layer->getMaxY(axis);
          r.percentage = true;
          break;
        }
        r.lo = std::min(r.lo, layer->getMinY(axis));
        r.hi = std::max(r.hi, layer->getMaxY(axis));
      }
      return r;
    };
    YRange y1 = yRangeOf(yAxis0);
    const YRange y2 = yRangeOf(yAxis2nd);

    // Symmetry about 0 (only yAxis's range takes part).
    const int32_t opt = pa.originOption;
    if ((opt & 0x30) != 0) {
      const bool always = (opt & 0x10) != 0;
      const double m = std::max(std::fabs(std::min(minX, y1.lo)), std::fabs(std::max(maxX, y1.hi)));
      if (y1.lo <= y1.hi && (always || y1.lo * y1.hi < 0)) {
        y1.lo = -m;
        y1.hi = m;
      }
      if (minX <= maxX && (always || minX * maxX < 0)) {
        minX = -m;
        maxX = m;
      }
    }
    if ((opt & 3) != 0 && minX <= maxX && ((opt & 1) != 0 || minX * maxX < 0))
      makeSymmetric(minX, maxX);
    if ((opt & 0xC) != 0 && y1.lo <= y1.hi && ((opt & 4) != 0 || y1.lo * y1.hi < 0))
      makeSymmetric(y1.lo, y1.hi);

    // One indent setting serves both main x axes.
    if (xAxis0->getIndent() == -1 && xAxis2nd->getIndent() != -1)
      xAxis0->setIndent(xAxis2nd->getIndent() == 1);
    if (xAxis2nd->getIndent() == -1 && xAxis0->getIndent() != -1)
      xAxis2nd->setIndent(xAxis0->getIndent() == 1);

    // The two main x axes: the one the caller set up is scaled first, and
    // an axis left alone takes its ends from the other.
    const int32_t m1 = xAxis0->getScaleMode();
    const int32_t m2 = xAxis2nd->getScaleMode();
    xAxis0->setForceVisible(m1 != 0);
    xAxis2nd->setForceVisible(m2 != 0);
    double lo = minX;
    double hi = maxX;
    if (m1 == 2) widenByAxis(xAxis0, lo, hi);
    if (m2 == 2) widenByAxis(xAxis2nd, lo, hi);
    if (m1 == 2) xAxis0->setMinMax(lo, hi);
    if (m2 == 2) xAxis2nd->setMinMax(lo, hi);
    if (!isFreeXMode(m2) && isFreeXMode(m1)) {
      scaleAxis(xAxis2nd, lo, hi, false);
      if (m1 == 0)
        xAxis0->setLinearScale(xAxis2nd->getMinValue(), xAxis2nd->getMaxValue(), MissingValue, 0);
      scaleAxis(xAxis0, lo, hi, false);
    } else if (!isFreeXMode(m2)) {
      scaleAxis(xAxis0, lo, hi, false);
      scaleAxis(xAxis2nd, lo, hi, false);
    } else {
      if (allIndexX && m1 == 0) xAxis0->setMinMax(lo, hi);
      scaleAxis(xAxis0, lo, hi, false);
      if (m2 == 0)
        xAxis2nd->setLinearScale(xAxis0->getMinValue(), xAxis0->getMaxValue(), MissingValue, 0);
      scaleAxis(xAxis2nd, lo, hi, false);
    }

    // The two main y axes.
    scaleYAxis(yAxis0, y1.lo, y1.hi, y1.percentage);
    scaleYAxis(yAxis2nd, y2.lo, y2.hi, y2.percentage);

    // Added axes, from the data range before the main x axes widened it.
    for (size_t i = 4; i < pa.axes.size(); ++i) {
      Axis* axis = pa.axes[i];
      if (pa.swapXY == axis->isVertical()) {
        if (axis->getScaleMode() == 0)
          axis->setLinearScale(xAxis0->getMinValue(), xAxis0->getMaxValue(), MissingValue, 0);
        if (xAxis0->getIndent() != -1 && axis->getIndent() == -1)
          axis->setIndent(xAxis0->getIndent() == 1);
        scaleAxis(axis, minX, maxX, false);
        continue;
      }
      Layer* percentageLayer = nullptr;
      for (Layer* layer : pa.zList) {
        if (layer->isPercentageOn(axis)) {
          percentageLayer = layer;
          break;
        }
      }
      if (percentageLayer != nullptr) {
        if (axis->getScaleMode() == 0) axis->setAutoScale(0, 0, 0);
        if (hasNoLabelFormat(axis)) axis->setLabelFormat("{value}%");
        scaleAxis(axis, percentageLayer->getMinY(axis), percentageLayer->getMaxY(axis), true);
        continue;
      }
      double ylo = MissingValue;
      double yhi = -1.7e308;
      for (Layer* layer : pa.zList) {
        ylo = std::min(ylo, layer->getMinY(axis));
        yhi = std::max(yhi, layer->getMaxY(axis));
      }
      scaleAxis(axis, ylo, yhi, true);
    }

    for (Axis* axis : pa.axes) axis->applySyncedScale();
    pa.layoutDone = true;
  }

  // Axes at the origin, redone at every run since the plot may have moved.
  if (pa.originMode == 0) return;
  Axis* const hAxis = pa.swapXY ? yAxis0 : xAxis0;
  Axis* const vAxis = pa.swapXY ? xAxis0 : yAxis0;
  Axis* const hOther = pa.swapXY ? yAxis2nd : xAxis2nd;
  Axis* const vOther = pa.swapXY ? xAxis2nd : yAxis2nd;
  const bool hAtOrigin = (pa.originMode & (pa.swapXY ? 2 : 1)) != 0;
  const bool vAtOrigin = (pa.originMode & (pa.swapXY ? 1 : 2)) != 0;
  const int64_t yPix =
      roundToInt32(static_cast<double>(B) - vAxis->valueToCoor(originValue(vAxis)));
  const int64_t xPix =
      roundToInt32(static_cast<double>(L) + hAxis->valueToCoor(originValue(hAxis)));
  const int64_t R = L + W;
  if (hAtOrigin) {
    hAxis->setAxisSide(yPix == T ? 8 : 2);
    hAxis->setLocation(clampToInt32(L), clampToInt32(yPix), 0);
    if (yPix != T && yPix != B) {
      int64_t a = kNoSuppress;
      if (vAxis->hasContent()) a = vAtOrigin ? xPix : (vAxis->getAxisSide() == 4 ? L : R);
      const int64_t b = vOther->hasContent() ? (vOther->getAxisSide() == 6 ? R : L) : kNoSuppress;
      hAxis->setTickSuppressPositions(clampToInt32(a), clampToInt32(b));
    }
  }
  if (vAtOrigin) {
    vAxis->setAxisSide(xPix == R ? 6 : 4);
    vAxis->setLocation(clampToInt32(xPix), clampToInt32(B), 0);
    if (xPix != L && xPix != R) {
      int64_t a = kNoSuppress;
      if (hAxis->hasContent()) a = hAtOrigin ? yPix : (hAxis->getAxisSide() == 2 ? B : T);
      const int64_t b = hOther->hasContent() ? (hOther->getAxisSide() == 2 ? B : T) : kNoSuppress;
      vAxis->setTickSuppressPositions(clampToInt32(a), clampToInt32(b));
    }
  }
}

void XYChartImpl::scaleAxis(Axis* axis, double lo, double hi, bool yAxisFlag) {
  const int32_t mode = axis->getScaleMode();
  if ((mode == 0 || mode == 1) && axis->isLogScale()) {
    // A logarithmic scale cannot reach 0: the range is moved to the side of
    // its larger magnitude, down to the data nearest 0 on that side.
    const bool spans = lo < 0 && 0 < hi;
    if ((spans && -lo <= hi) || lo == 0) {
      lo = hi / 10000;
      for (Layer* layer : plotArea_.zList) {
        const double v = yAxisFlag ? layer->getMinPositiveY(axis) : layer->getMinPositiveX();
        lo = std::min(lo, v);
      }
    } else if ((spans && -lo > hi) || hi == 0) {
      hi = lo / 10000;
      for (Layer* layer : plotArea_.zList) {
        const double v = yAxisFlag ? layer->getMaxNegativeY(axis) : layer->getMaxNegativeX();
        hi = std::max(hi, v);
      }
    }
  }
  axis->autoScale(lo, hi);
}

void XYChartImpl::scaleYAxis(Axis* axis, double lo, double hi, bool percentage) {
  if (percentage) {
    if (axis->getScaleMode() == 0) axis->setAutoScale(0, 0, 0);
    if (hasNoLabelFormat(axis)) axis->setLabelFormat("{value}%");
  }
  if (plotArea_.layerKindHint == 5 && axis->getScaleMode() == 2) {
    widenByAxis(axis, lo, hi);
    axis->setMinMax(lo, hi);
  }
  axis->setForceVisible(hi >= lo);
  scaleAxis(axis, lo, hi, true);
}

// --- packPlotArea -------------------------------------------------------------

void XYChartImpl::packPlotArea(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t minWidth, int32_t minHeight) {
  const std::unique_ptr<HeldDrawing> held = holdDrawing();
  try {
    fitPlotArea(left, top, right, bottom, minWidth, minHeight);
  } catch (...) {
    held->undo();
    throw;
  }
}

void XYChartImpl::fitPlotArea(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t minWidth, int32_t minHeight) {
  // Scales the axes first, so that their thickness is known.
  placeAxes();
  PlotAreaImpl& pa = plotArea_;
  if (pa.axes.size() < 4) return;
  Axis* const xA = pa.axes[0];
  Axis* const xA2 = pa.axes[1];
  Axis* const yA = pa.axes[2];
  Axis* const yA2 = pa.axes[3];
  // The main axes on each side, as assignAxisSides gives them (an axis at
  // the origin keeps its place in this count).
  Axis* const leftAxis = pa.swapXY ? (pa.xAxisOnTop ? xA2 : xA) : (pa.yAxisOnRight ? yA2 : yA);
  Axis* const rightAxis = pa.swapXY ? (pa.xAxisOnTop ? xA : xA2) : (pa.yAxisOnRight ? yA : yA2);
  Axis* const bottomAxis = pa.swapXY ? (pa.yAxisOnRight ? yA2 : yA) : (pa.xAxisOnTop ? xA2 : xA);
  Axis* const topAxis = pa.swapXY ? (pa.yAxisOnRight ? yA : yA2) : (pa.xAxisOnTop ? xA : xA2);
  auto thickness = [](Axis* axis) { return static_cast<int64_t>(std::max(axisThickness(axis), 0)); };

  if (left < right) {
    const int64_t tL = thickness(leftAxis);
    const int64_t tR = thickness(rightAxis);
    int64_t lo = left;
    int64_t hi = right;
    widenBox(lo, hi, tL, tR, pa.depthX, minWidth);
    const int64_t x = lo + tL + std::max<int64_t>(-pa.depthX, 0);
    pa.leftX = clampToInt32(x);
    pa.width = clampToInt32(std::max<int64_t>(hi - tR - std::max<int64_t>(pa.depthX, 0) - x, 1));
  }
  if (top < bottom) {
    const int64_t tT = thickness(topAxis);
    const int64_t tB = thickness(bottomAxis);
    int64_t lo = top;
    int64_t hi = bottom;
    widenBox(lo, hi, tT, tB, pa.depthY, minHeight);
    const int64_t y = lo + tT + std::max<int64_t>(pa.depthY, 0);
    pa.topY = clampToInt32(y);
    pa.height =
        clampToInt32(std::max<int64_t>(hi - tB - std::max<int64_t>(-pa.depthY, 0) - y, 1));
  }
  // Places layers and axes on the new rectangle (the scales stay).
  placeAxes();
}

}  // namespace zd
