// The XY chart object: creation, the four main axes and added ones, the
// value-pixel conversions, zone and scale colours, the trim window, the
// layer lists and the chart body's painting order.
#include "xy/xy_chart_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "axis/axis.h"
#include "axis/axis_impl.h"
#include "core/int_clamp.h"
#include "core/reserve.h"
#include "draw/draw_area.h"
#include "xy/layer.h"

namespace zd {

namespace {

// What getXCoor and getYCoor give for a value that has no position.
constexpr int32_t kNoCoor = static_cast<int32_t>(0x80000001u);
constexpr double kCoorLimit = kCoordinateLimit;
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// NaN is tested first because it would pass through std::clamp unchanged and reach the rounding.
// An infinite coordinate comes out as the limit of its sign, so only a NaN gives kNoCoor here.
int32_t toPixel(double coor) {
  if (std::isnan(coor)) return kNoCoor;
  return roundToInt32(std::clamp(coor, -kCoorLimit, kCoorLimit));
}

// Null stands for an axis that is not in the list, which is why assignAxisSides tests each main
// axis before it sets a side.
Axis* axisAt(const std::vector<Axis*>& axes, size_t index) {
  return index < axes.size() ? axes[index] : nullptr;
}

// The colour a double of a colour table stands for: its 32-bit pattern.
// Values that cannot be a colour (NaN, outside the 32-bit range) draw nothing.
int32_t tableColor(double v) {
  const double r = std::floor(v + 0.5);
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  // The range spans signed and unsigned 32-bit values, so a colour may arrive in either form.
  if (!(r >= -2147483648.0 && r <= 4294967295.0)) return kNoColor;
  // The steps through int64 and uint32 keep the bit pattern: 4294967295.0 and -1.0 both give
  // 0xFFFFFFFF. A direct cast of the first to int32 would be undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(r)));
}

}  // namespace

// The caller takes ownership of the returned chart and ends it with destroy(), which deletes it.
XYChart* createXYChart(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                       int32_t raisedEffect) {
  return newChart<XYChartImpl>(width, height, bgColor, edgeColor, raisedEffect).release();
}

XYChartImpl::XYChartImpl() : plotArea_(this, drawArea_, &formatter_) {
  // The first four places in the axes list are fixed: xAxis, xAxis2, yAxis, yAxis2. The accessors,
  // placeAxes and axesInPaintOrder all rely on this, and axes from addAxis follow from index 4 on.
  for (int i = 0; i < 4; ++i) newAxis();
  assignAxisSides();
}

// The plot area destroys the axes and the layers; the BaseChartImpl part
// goes after it.
XYChartImpl::~XYChartImpl() = default;

Axis* XYChartImpl::newAxis() {
  // Room first, so that the new axis always has its owner.
  reserveOneMore(plotArea_.axes);
  Axis* axis = createAxis(this, drawArea_, &formatter_);
  plotArea_.axes.push_back(axis);
  return axis;
}

void XYChartImpl::assignAxisSides() {
  const PlotAreaImpl& p = plotArea_;
  Axis* x1 = xAxis();
  Axis* x2 = xAxis2();
  Axis* y1 = yAxis();
  Axis* y2 = yAxis2();
  Axis* bottom;
  Axis* top;
  Axis* left;
  Axis* right;
  // With no flag set, xAxis stands at the bottom, xAxis2 on top, yAxis on the left and yAxis2 on
  // the right. Swapping gives the x axes the left and right sides, so xAxisOnTop then puts xAxis
  // on the right. fitPlotArea makes the same choice for itself, so the two must change together.
  if (!p.swapXY) {
    bottom = p.xAxisOnTop ? x2 : x1;
    top = p.xAxisOnTop ? x1 : x2;
    left = p.yAxisOnRight ? y2 : y1;
    right = p.yAxisOnRight ? y1 : y2;
  } else {
    bottom = p.yAxisOnRight ? y2 : y1;
    top = p.yAxisOnRight ? y1 : y2;
    left = p.xAxisOnTop ? x2 : x1;
    right = p.xAxisOnTop ? x1 : x2;
  }
  if (bottom) bottom->setAxisSide(2);
  if (top) top->setAxisSide(8);
  if (left) left->setAxisSide(4);
  if (right) right->setAxisSide(6);
}

// --- BaseChart overrides -------------------------------------------------------

int32_t XYChartImpl::resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                           double y) {
  const int32_t ix = roundToInt32(x);
  const int32_t iy = roundToInt32(y);
  // zList starts with the layer painted last, so where layers overlap the topmost one that answers
  // wins. -1 means that no layer did.
  for (Layer* layer : plotArea_.zList) {
    const int32_t r = layer->resolveDynamicHotSpot(id, handler, ix, iy);
    if (r != -1) return r;
  }
  return -1;
}

DoubleArray XYChartImpl::trimDataArray(DoubleArray data) {
  // For 10 values and a window of length 4, start 3 gives 4 values and start 8 gives the last 2.
  // Start 12 gives -2, which the next line turns into an empty array.
  const int64_t n = std::min<int64_t>(int64_t{data.size()} - trimStart_, trimLength_);
  if (n < 1) return {};
  return {static_cast<int32_t>(n), data.data + trimStart_};
}

StringArray XYChartImpl::trimLabelArray(StringArray labels) {
  const int64_t n = std::min<int64_t>(int64_t{labels.size()} - trimStart_, trimLength_);
  if (n < 1) return {};
  return {static_cast<int32_t>(n), labels.data + trimStart_};
}

// The last digit of a 0x200 code names a plot edge by the axis side numbers: 2 bottom, 4 left, 6
// right, 8 top. The sums are made in double because an edge may lie beyond the int32 range.
double XYChartImpl::getAttribute(int32_t code) {
  const PlotAreaImpl& p = plotArea_;
  switch (code) {
    case 0x100 | 1:
    case 0x100 | 3:
    case 0x100 | 7:
    case 0x100 | 9:
      return BaseChartImpl::getAttribute(code);
    case 0x200 | 2:
      return static_cast<double>(p.topY) + p.height;
    case 0x200 | 4:
      return p.leftX;
    case 0x200 | 6:
      return static_cast<double>(p.leftX) + p.width;
    case 0x200 | 8:
      return p.topY;
    default:
      return 0;
  }
}

// --- axes ------------------------------------------------------------------------

Axis* XYChartImpl::addAxis(int32_t side, int32_t offset) {
  // The side is checked before newAxis, so a bad one leaves the axes list as it was.
  if (side != 2 && side != 4 && side != 6 && side != 8) return nullptr;
  Axis* axis = newAxis();
  axis->setAxisSide(side);
  // Negated in 64 bits: -INT32_MIN has no int32 value.
  const int32_t away = clampToInt32(-int64_t{offset});
  // A positive offset points away from the plot on each side. An offset of 30 becomes (0, 30) at
  // the bottom, (-30, 0) on the left, (30, 0) on the right and (0, -30) on top.
  switch (side) {
    case 2:
      axis->setOffset(0, offset);
      break;
    case 4:
      axis->setOffset(away, 0);
      break;
    case 6:
      axis->setOffset(offset, 0);
      break;
    default:
      axis->setOffset(0, away);
      break;
  }
  return axis;
}

Axis* XYChartImpl::yAxis() { return axisAt(plotArea_.axes, 2); }
Axis* XYChartImpl::yAxis2() { return axisAt(plotArea_.axes, 3); }
Axis* XYChartImpl::xAxis() { return axisAt(plotArea_.axes, 0); }
Axis* XYChartImpl::xAxis2() { return axisAt(plotArea_.axes, 1); }

void XYChartImpl::syncYAxis(double slope, double intercept) {
  yAxis2()->syncAxis(yAxis(), slope, intercept);
}

// This changes only the flag and the sides of the main axes. Their locations and lengths follow at
// the next placeAxes.
void XYChartImpl::setYAxisOnRight(bool onRight) {
  plotArea_.yAxisOnRight = onRight;
  assignAxisSides();
}

void XYChartImpl::setXAxisOnTop(bool onTop) {
  plotArea_.xAxisOnTop = onTop;
  assignAxisSides();
}

void XYChartImpl::swapXY(bool swap) {
  plotArea_.swapXY = swap;
  assignAxisSides();
}

// Bit 1 of the mode puts xAxis at the origin and bit 2 yAxis, also when the axes are swapped;
// placeAxes reads it at every run. The option asks for ranges symmetric about 0 (0x3 for x, 0xC
// for y, 0x30 for both with one magnitude) and counts only until the axes are first scaled.
void XYChartImpl::setAxisAtOrigin(int32_t mode, int32_t option) {
  plotArea_.originMode = mode;
  plotArea_.originOption = option;
}

// --- conversions -------------------------------------------------------------------

int32_t XYChartImpl::getXCoor(double value) {
  // Without this test a missing value would be converted like any other number and could pass for
  // a real pixel.
  if (value == MissingValue || std::isnan(value)) return kNoCoor;
  return toPixel(xValueToCoor(value));
}

int32_t XYChartImpl::getYCoor(double value, Axis* axis) {
  if (value == MissingValue || std::isnan(value)) return kNoCoor;
  return toPixel(yValueToCoor(value, axis));
}

double XYChartImpl::getXValue(int32_t coor) { return xCoorToValue(coor); }

double XYChartImpl::getYValue(int32_t coor, Axis* axis) { return yCoorToValue(coor, axis); }

double XYChartImpl::xValueToCoor(double value) {
  const PlotAreaImpl& p = plotArea_;
  const double c = xAxis()->valueToCoor(value);
  // The axis measures from its start, which is the plot's bottom when it is upright, while pixel
  // rows count downward. With topY 50, height 200 and c 80 the result is 170.
  if (p.swapXY) return static_cast<double>(p.topY) + p.height - c;
  return p.leftX + c;
}

double XYChartImpl::yValueToCoor(double value, Axis* axis) {
  const PlotAreaImpl& p = plotArea_;
  // A null axis stands for the main y axis, here and in the other methods that take one.
  if (!axis) axis = yAxis();
  const double c = axis->valueToCoor(value);
  if (p.swapXY) return p.leftX + c;
  return static_cast<double>(p.topY) + p.height - c;
}

namespace {

// The value at a pixel coordinate by interpolation between the axis ends,
// whose pixels c1 and c2 are given; not clamped to the axis.
double interpolate(Axis* axis, double coor, double lo, double hi, double c1, double c2) {
  double f;
  // Both ends fall on one pixel, so the division below is impossible. Only that pixel has a value,
  // the middle of the range.
  if (c1 == c2) {
    if (coor != c1) return MissingValue;
    f = 0.5;
  } else {
    f = (coor - c1) / (c2 - c1);
  }
  // Logarithmic scales interpolate by ratio. A quarter of the way along, 1 to 10000 gives 10,
  // while a linear 0 to 80 gives 20.
  if (axis->getScaleType() == 4) return lo * std::pow(hi / lo, f);
  return lo + (hi - lo) * f;
}

}  // namespace

double XYChartImpl::xCoorToValue(double coor) {
  Axis* axis = xAxis();
  const double lo = axis->getMinValue();
  const double hi = axis->getMaxValue();
  // The end pixels come from the forward conversion, so swapped axes and reversed ranges need no
  // case of their own: c1 may be above c2.
  return interpolate(axis, coor, lo, hi, xValueToCoor(lo), xValueToCoor(hi));
}

double XYChartImpl::yCoorToValue(double coor, Axis* axis) {
  if (!axis) axis = yAxis();
  const double lo = axis->getMinValue();
  const double hi = axis->getMaxValue();
  return interpolate(axis, coor, lo, hi, yValueToCoor(lo, axis), yValueToCoor(hi, axis));
}

// --- colours ---------------------------------------------------------------------------

int32_t XYChartImpl::xZoneColor(double threshold, int32_t belowColor, int32_t aboveColor) {
  return makeZoneColor(nullptr, xAxis(), threshold, belowColor, aboveColor);
}

int32_t XYChartImpl::yZoneColor(double threshold, int32_t belowColor, int32_t aboveColor,
                                Axis* axis) {
  return makeZoneColor(nullptr, axis ? axis : yAxis(), threshold, belowColor, aboveColor);
}

int32_t XYChartImpl::xScaleColor(DoubleArray colorTable) {
  return yScaleColor(colorTable, xAxis());
}

int32_t XYChartImpl::yScaleColor(DoubleArray colorTable, Axis* axis) {
  if (colorTable.size() < 2) return kNoColor;
  // Two or three entries hold a single colour, at index 1. That is a plain colour and needs no
  // adaptor.
  if (colorTable.size() < 4) return tableColor(colorTable[1]);
  if (!axis) axis = yAxis();
  return drawArea_->scaleColor(new XYAxis(this, nullptr, axis), colorTable);
}

int32_t XYChartImpl::makeZoneColor(Layer* layer, Axis* axis, double threshold,
                                   int32_t belowColor, int32_t aboveColor) {
  // An adaptor cannot place a value without an axis.
  if (!axis) axis = yAxis();
  return drawArea_->xyZoneColor(new XYAxis(this, layer, axis), threshold, belowColor,
                                aboveColor);
}

// --- plot area, clipping, trimming ---------------------------------------------------

PlotArea* XYChartImpl::setPlotArea(int32_t x, int32_t y, int32_t plotWidth, int32_t plotHeight,
                                   int32_t bgColor, int32_t altBgColor, int32_t edgeColor,
                                   int32_t hGridColor, int32_t vGridColor) {
  PlotAreaImpl& p = plotArea_;
  p.leftX = x;
  p.topY = y;
  p.width = plotWidth;
  p.height = plotHeight;
  // Once the axes are scaled, layers and axes must move to the new rectangle at once. Before that
  // the call is left out, because placeAxes would also fix the scales, perhaps before the layers
  // have been added.
  if (p.layoutDone) placeAxes();
  p.setBackground(bgColor, altBgColor, edgeColor);
  p.setGridColor(hGridColor, vGridColor, -1, -1);
  return &plotArea_;
}

void XYChartImpl::setClipping(int32_t margin) { plotArea_.clipMargin = margin; }

void XYChartImpl::setTrimData(int32_t startIndex, int32_t length) {
  // A negative start would make the trim functions point before the array. A negative length
  // becomes 0, which trims every array to nothing.
  trimStart_ = std::max(startIndex, 0);
  trimLength_ = std::max(length, 0);
}

// --- layers ----------------------------------------------------------------------------

Layer* XYChartImpl::addLayer(Layer* layer) {
  if (!layer) return nullptr;
  PlotAreaImpl& p = plotArea_;
  // The chart owns the layer from here on, also when there is no room for it
  // in the lists or it cannot attach: it is then destroyed.
  const auto destroy = [](Layer* l) { l->destroy(); };
  std::unique_ptr<Layer, decltype(destroy)> owned(layer, destroy);
  reserveOneMore(p.zList);
  reserveOneMore(p.creationList);
  const int64_t n = static_cast<int64_t>(p.zList.size());
  // The last gridBefore layers of zList lie under the grid, and a new layer goes just in front of
  // them. With 3 layers and gridBefore 0 it is appended as the rearmost; with gridBefore 1 it
  // enters at index 2 and is painted over the grid. The clamp covers a gridBefore outside 0 to n.
  const int64_t at = std::clamp<int64_t>(n - p.gridBefore, 0, n);
  // The room reserved above means that neither list has to grow here, so the pointer cannot be
  // lost between release and its entry.
  p.zList.insert(p.zList.begin() + at, owned.release());
  p.creationList.push_back(layer);
  EnteredLayer entered(*this, layer);
  // The number passed is the layer's place in creation order. It differs from its place in zList
  // when layers lie under the grid.
  layer->attach(static_cast<int32_t>(p.zList.size()) - 1, this, drawArea_, &formatter_);
  entered.keep();
  return layer;
}

// Must not throw, since the destructor of EnteredLayer calls it. The layer leaves both lists
// before it is destroyed, so neither keeps a dangling pointer.
void XYChartImpl::dropLayer(Layer* layer) noexcept {
  PlotAreaImpl& p = plotArea_;
  for (std::vector<Layer*>* list : {&p.zList, &p.creationList}) {
    const auto it = std::find(list->begin(), list->end(), layer);
    if (it != list->end()) list->erase(it);
  }
  layer->destroy();
}

Layer* XYChartImpl::getLayer(int32_t index) {
  const auto& list = plotArea_.creationList;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

Layer* XYChartImpl::getLayerByZ(int32_t index) {
  const auto& list = plotArea_.zList;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  // Index 0 is the bottom layer, which is the last entry of zList.
  return list[list.size() - 1 - static_cast<size_t>(index)];
}

int32_t XYChartImpl::getLayerCount() { return static_cast<int32_t>(plotArea_.zList.size()); }

double XYChartImpl::getNearestXValue(double coor) {
  double best = MissingValue;
  double bestDistance = 0;
  for (Layer* layer : plotArea_.creationList) {
    const double v = layer->getNearestXValue(coor);
    if (v == MissingValue) continue;
    const double d = std::fabs(xValueToCoor(v) - coor);
    // Ties keep the earlier layer's answer.
    if (best == MissingValue || d < bestDistance) {
      best = v;
      bestDistance = d;
    }
  }
  return best;
}

// --- chart body ------------------------------------------------------------------------

void XYChartImpl::drawChart() {
  PlotAreaImpl& p = plotArea_;
  p.paintBackground();
  p.paintBackgroundImage();
  const int32_t bottom = clampToInt32(int64_t{p.topY} + p.height);
  for (Axis* axis : axesInPaintOrder()) {
    if (axis->isVertical()) {
      axis->drawZonesH(p.leftX, bottom, p.width, p.depthX, p.depthY);
    } else {
      axis->drawZonesV(p.leftX, bottom, p.height, p.depthX, p.depthY);
    }
  }
  paintDrawObjectsUpTo(8191);

  int32_t clip[4];
  const bool clipped = p.getOuterRect(clip);
  const auto setClip = [&] {
    if (clipped) drawArea_->setClipRect(clip[0], clip[1], clip[2], clip[3]);
  };
  const auto clearClip = [&] {
    if (clipped) drawArea_->setClipRect(0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
  };
  const int64_t n = static_cast<int64_t>(p.zList.size());
  // Layers from this index on are painted before the grid, the rest after it. Both loops run from
  // the back of the list, so nearer layers cover farther ones.
  const int64_t firstUnder = n - p.gridBefore;

  setClip();
  for (int64_t i = n - 1; i >= 0; --i) {
    if (i >= firstUnder) p.zList[static_cast<size_t>(i)]->paintLayer();
  }
  clearClip();

  p.paintGrid();
  p.paintBackPlane();
  const bool depth = p.depthX != 0 || p.depthY != 0;
  paintMarks(false, depth ? p.depthX : 0, depth ? p.depthY : 0);
  paintDrawObjectsUpTo(65534);

  setClip();
  for (int64_t i = n - 1; i >= 0; --i) {
    if (i < firstUnder) p.zList[static_cast<size_t>(i)]->paintLayer();
  }
  clearClip();

  // Overlays wait until all layer bodies are painted, so no body covers another layer's overlay.
  // They are also drawn outside the clip.
  for (int64_t i = n - 1; i >= 0; --i) p.zList[static_cast<size_t>(i)]->paintOverlay();
  p.paintBorder();
  // Backwards, so that the main axes come after the added ones and xAxis is drawn last.
  for (auto it = p.axes.rbegin(); it != p.axes.rend(); ++it) (*it)->draw();
  paintMarks(true, p.depthX, p.depthY);
}

// The added axes from the last one down, then the main axes by the side they
// stand on: right, left, top, bottom.
std::vector<Axis*> XYChartImpl::axesInPaintOrder() {
  PlotAreaImpl& p = plotArea_;
  std::vector<Axis*> order;
  for (size_t i = p.axes.size(); i > 4; --i) order.push_back(p.axes[i - 1]);
  // The search goes by current side, not by list place, because placeAxes may move an axis at the
  // origin to another side. Two main axes can then share a side, and both are listed.
  for (const int32_t side : {6, 4, 8, 2}) {
    for (size_t i = 0; i < 4 && i < p.axes.size(); ++i) {
      if (p.axes[i]->getAxisSide() == side) order.push_back(p.axes[i]);
    }
  }
  return order;
}

void XYChartImpl::paintMarks(bool onTop, int32_t dx, int32_t dy) {
  PlotAreaImpl& p = plotArea_;
  const int32_t bottom = clampToInt32(int64_t{p.topY} + p.height);
  for (Axis* axis : axesInPaintOrder()) {
    switch (axis->getAxisSide()) {
      case 4: axis->drawMarksH(p.leftX, bottom, p.width, dx, dy, onTop, false); break;
      case 6: axis->drawMarksH(p.leftX, bottom, p.width, dx, dy, onTop, onTop); break;
      case 2: axis->drawMarksV(p.leftX, bottom, p.height, dx, dy, onTop, false); break;
      case 8: axis->drawMarksV(p.leftX, bottom, p.height, dx, dy, onTop, onTop); break;
      default: break;
    }
  }
}

// --- XYAxis -----------------------------------------------------------------------------

bool XYAxis::isVertical() const { return axis_->isVertical(); }

// Pixel rows count downward, so an upright axis has falling coordinates unless its range is
// reversed. A level axis has them only when it is reversed.
bool XYAxis::isDescending() const { return axis_->isReversedRange() != axis_->isVertical(); }

double XYAxis::toCoordinate(double value) const {
  Axis* primary = chart_->yAxis();
  // An axis that does not run the same way as the main y axis is an x axis. The comparison holds
  // with swapped axes too, since both directions turn together.
  if (axis_->isVertical() != primary->isVertical()) {
    return layer_ ? layer_->xValueToPixel(value) : chart_->xValueToCoor(value);
  }
  return layer_ ? layer_->yValueToPixel(value, axis_) : chart_->yValueToCoor(value, axis_);
}

}  // namespace zd
