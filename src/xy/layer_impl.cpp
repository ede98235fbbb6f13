// LayerImpl: data sets and groups, x positions, ranges for the axes, 3D
// depths, pixel conversions and the passes the chart runs on every layer.
#include "xy/layer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "axis/axis.h"
#include "chart/draw_obj.h"
#include "chart/data_accelerator.h"
#include "core/int_clamp.h"
#include "core/large_pages.h"
#include "core/reserve.h"
#include "draw/draw_area.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Holds the data and arithmetic that the layer kinds share: it copies series into data sets, finds
// x positions and axes, reduces values to ranges for axis scaling and converts values to pixels.
// The plot rectangle and depths are stored in a layer frame whose x always runs horizontally, and
// setPlotRect and the depth getters translate between it and the chart's orientation. Automatic
// settings, marked -1, are replaced in place by the chart's passes, so prepareSymbols must run
// before renderSymbols and paintLayer use the colours.
constexpr double kCoorLimit = kCoordinateLimit;

// Marks an empty range: the range getters return it, with either sign, when no value qualifies.
constexpr double kHuge = 1.7e308;

// Rounds a pixel position to the nearest integer, halves upwards: 2.5 becomes 3 and -2.5 becomes
// -2.
int32_t pixelToInt(double v) {
  // A NaN position has no pixel; it gets the same marker as a missing value
  // at the chart's conversions.
  if (std::isnan(v)) return static_cast<int32_t>(0x80000001u);
  // Clamped before the cast, because converting a double outside the int range is undefined.
  return static_cast<int32_t>(std::floor(std::clamp(v, -kCoorLimit, kCoorLimit) + 0.5));
}

// A NaN v compares false and leaves acc as it was; the same holds for maxOf.
double minOf(double acc, double v) { return v < acc ? v : acc; }
double maxOf(double acc, double v) { return v > acc ? v : acc; }
// An accumulator that is not positive means that nothing has been seen yet. Starting from
// -1.7e308, the values -3, 5, 2 give 1.7e308, then 5, then 2.
double positiveMin(double acc, double v) {
  if (acc > 0) return (v > 0 && v < acc) ? v : acc;
  return v > 0 ? v : kHuge;
}
// The mirror image: starting from 1.7e308, the values 4, -7, -2 give -1.7e308, then -7, then -2.
double negativeMax(double acc, double v) {
  if (acc < 0) return (v < 0 && v > acc) ? v : acc;
  return v < 0 ? v : -kHuge;
}

// The value every reduction with f starts from: the negation of f over the
// two extremes, so that the first real value always replaces it.
double identityOf(LayerImpl::Combine f) { return -f(-kHuge, kHuge); }

// Adds in 64 bits, so that the sum itself cannot overflow before it is limited.
int32_t sumClamped(int32_t a, int32_t b) {
  return clampToInt32(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

}  // namespace

LayerImpl::LayerImpl() {
  // Label styles start switched off: the black-transparent font colour.
  for (TextBoxImpl* style : {&aggregateLabelStyle, &dataLabelStyle}) {
    style->setFontColor(static_cast<int32_t>(0xFF000000u));
    style->setAlignment(-1);
  }
}

LayerImpl::~LayerImpl() {
  // The list holds plain pointers that the layer owns, so each object has to be released here
  // through its own destroy.
  for (DrawObj* obj : drawObjects) obj->destroy();
}

// --- plot rectangle and 3D ----------------------------------------------------

void LayerImpl::setPlotRect(int32_t x, int32_t y, int32_t width, int32_t height, bool swap) {
  // With swapped axes the rectangle is transposed into the layer frame: x 50, y 20, 400 wide and
  // 300 high becomes plotX 20, plotY 50, plotWidth 300, plotHeight 400.
  if (swap) {
    plotX = y;
    plotY = x;
    plotWidth = height;
    plotHeight = width;
  } else {
    plotX = x;
    plotY = y;
    plotWidth = width;
    plotHeight = height;
  }
  swapXY = swap;
  // Once resolved, the depth is no longer -1, so a later call with another rectangle keeps the
  // first depth.
  if (depthX == -1) {
    // The automatic depth follows the smaller side, with finer steps for
    // small plots so that the depth stays visible.
    const int32_t m = std::min(plotWidth, plotHeight);
    // A smaller side of 300 gives 7 at once; one of 100 gives 2, then 3, and finally 5. The lower
    // bound of 1 keeps a tiny plot from getting a depth of 0.
    depthX = std::max(1, m / 40);
    if (depthX <= 3) depthX = std::max(1, m / 30);
    if (depthX <= 3) depthX = std::max(1, m / 20);
  }
  // The order matters: the y depth copies the x depth just resolved, and each automatic offset
  // then copies the depth of its direction.
  if (depthY == -1) depthY = depthX;
  if (offsetX == -1) offsetX = depthX;
  if (offsetY == -1) offsetY = depthY;
}

void LayerImpl::set3D(int32_t depth, int32_t gap) { set3DDepths(depth, depth, gap, gap); }

void LayerImpl::set3DDepths(int32_t xDepth, int32_t yDepth, int32_t xGap, int32_t yGap) {
  // The arguments are in chart orientation and the fields in the layer frame. The exchange relies
  // on swapXY, which setPlotRect sets.
  if (swapXY) {
    std::swap(xDepth, yDepth);
    std::swap(xGap, yGap);
  }
  // Depths and gaps are pixel lengths: held within the coordinate limit, so
  // that halving, negating or adding them to a pixel position stays in range
  // (-1, automatic, is inside it).
  const auto pixels = [](int32_t v) {
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
  };
  xDepth = pixels(xDepth);
  yDepth = pixels(yDepth);
  depthX = xDepth;
  depthY = yDepth;
  // The offset is depth plus gap, the distance to what lies behind: depth 10 with gap 5 gives 15.
  offsetX = sumClamped(xDepth, pixels(xGap));
  offsetY = sumClamped(yDepth, pixels(yGap));
}

// Turns the stored offset back to chart orientation, undoing the exchange made in set3DDepths.
int32_t LayerImpl::getXDepthOffset() { return swapXY ? offsetY : offsetX; }

int32_t LayerImpl::getYDepthOffset() { return swapXY ? offsetX : offsetY; }

// xValueToPixel of a layer aligned to this one asks for this shift; the base places its data sets
// exactly at their x positions.
int32_t LayerImpl::getDataSetXOffset(int32_t) { return 0; }

// --- plain settings -----------------------------------------------------------

void LayerImpl::setLineWidth(int32_t w) { lineWidth = w; }

void LayerImpl::setBorderColor(int32_t color, int32_t effect) {
  borderColor = color;
  borderEffect = effect;
}

void LayerImpl::setLegend(int32_t order) { setLegendOrder(order, -1); }

void LayerImpl::setLegendOrder(int32_t dataSetOrder, int32_t layerOrder) {
  legendOrder = dataSetOrder;
  legendLayerOrder = layerOrder;
}

// Only the chart's plot area knows the order of the layers, so this does nothing before attach.
void LayerImpl::moveFront(Layer* other) {
  if (chart) chart->plotArea().moveLayerFront(this, other);
}

void LayerImpl::moveBack(Layer* other) {
  if (chart) chart->plotArea().moveLayerBack(this, other);
}

void LayerImpl::setDataCombineMethod(int32_t method) { combineMethod = method; }

// Only remembers the request; the shift is looked up when xValueToPixel first needs it. The other
// layer is not owned and must still exist then.
void LayerImpl::alignLayer(Layer* layer, int32_t dataSet) {
  alignedLayer = layer;
  alignedDataSet = dataSet;
}

// --- data -----------------------------------------------------------------------

DataSet* LayerImpl::addDataSetAlias(DoubleArray data, int32_t color, const char* dataName) {
  return addDataSet(data, color, dataName);
}

DataSet* LayerImpl::addAcceleratedDataSet(DataAccelerator* source, const char* seriesName,
                                          int32_t color, const char* dataName) {
  // Copied before the data set is added, so that running out of memory here leaves the layer
  // unchanged. The swap below cannot fail.
  std::string sourceName = seriesName ? seriesName : "";
  auto* ds = static_cast<DataSetImpl*>(addDataSet(DoubleArray(), color, dataName));
  ds->sourceName.swap(sourceName);
  // There is one accelerator per layer: a later call replaces it for the accelerated data sets
  // added earlier too.
  accelerator = source;
  return ds;
}

DataSet* LayerImpl::addDataSet(DoubleArray data, int32_t color, const char* dataName) {
  // The data set is made whole before it enters: no room in the lists leaves
  // the layer as it was.
  const auto index = static_cast<int32_t>(dataSets.size());
  // A data set joins the group opened last. With no group yet this gives 0, the index of the
  // unnamed group opened below, so a following addDataGroup starts group 1.
  const auto group = std::max(static_cast<int32_t>(dataGroups.size()) - 1, 0);
  auto made = std::make_unique<DataSetImpl>(this, index, group);
  made->setData(data);
  made->setDataColor(color, -1);
  made->setDataName(dataName);
  // With room made beforehand, the push_back below cannot fail after the group list has changed.
  reserveOneMore(dataSets);
  // The first data set opens the unnamed group, whose empty name needs no
  // storage of its own.
  if (dataGroups.empty()) {
    dataGroups.reserve(1);
    dataGroups.emplace_back();
  }
  DataSetImpl* ds = made.get();
  dataSets.push_back(std::move(made));
  pointCount = std::max(pointCount, static_cast<int32_t>(ds->values.size()));
  return ds;
}

// Affects only data sets added afterwards. Group numbers therefore never decrease along dataSets,
// and the members of a group stay next to each other, which reduceY relies on.
void LayerImpl::addDataGroup(const char* groupName) {
  dataGroups.emplace_back(groupName ? groupName : "");
}

void LayerImpl::addExtraField(StringArray texts) { extraFields.addTexts(texts); }

void LayerImpl::addExtraField2(DoubleArray numbers) { extraFields.addNumbers(numbers); }

DataSet* LayerImpl::getDataSet(int32_t index) {
  // The sign is tested first, since a negative index would turn into a huge size_t.
  if (index < 0 || static_cast<size_t>(index) >= dataSets.size()) return nullptr;
  return dataSets[static_cast<size_t>(index)].get();
}

DataSet* LayerImpl::getDataSetByZ(int32_t index) {
  // Counts from the last data set: of three, index 0 is the third and index 2 the first. The
  // 64-bit subtraction also holds for the lowest int32_t.
  const int64_t i = static_cast<int64_t>(dataSets.size()) - 1 - static_cast<int64_t>(index);
  if (i < 0 || i >= static_cast<int64_t>(dataSets.size())) return nullptr;
  return dataSets[static_cast<size_t>(i)].get();
}

int32_t LayerImpl::getDataSetCount() { return static_cast<int32_t>(dataSets.size()); }

double LayerImpl::getValue(int32_t dataSet, int32_t index) {
  // A data set that does not exist reads as missing, so callers may ask for a fixed set of series
  // without checking the count.
  if (dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return MissingValue;
  return dataSets[static_cast<size_t>(dataSet)]->getValue(index);
}

// Replaces target by the part of array that the chart keeps, with one marker for all unusable
// numbers. The source may be target's own storage, so that case is recognised before anything is
// overwritten.
void LayerImpl::copyDataArray(std::vector<double>& target, DoubleArray array) {
  beforeDataChange();
  const DoubleArray kept = chart ? chart->trimDataArray(array) : array;
  const int32_t n = (kept.len > 0 && kept.data) ? kept.len : 0;
  const double* begin = target.data();
  const double* end = begin + target.size();
  if (n > 0 && begin && kept.data >= begin && kept.data < end) {
    // The array is a window of the target itself: keep the window in place.
    const auto from = static_cast<size_t>(kept.data - begin);
    // Cut at the end of target, so a length that is too large cannot read past it.
    const size_t count = std::min(static_cast<size_t>(n), target.size() - from);
    // Source and destination may overlap, which memcpy does not allow. Of ten values, a window of
    // three from index 4 moves to indexes 0 to 2, and resize then drops the rest without
    // reallocating.
    if (from > 0) std::memmove(target.data(), kept.data, count * sizeof(double));
    target.resize(count);
  } else if (n > 0) {
    if (target.capacity() < static_cast<size_t>(n)) {
      // The new storage first, so that a target there is no room for keeps
      // its values.
      std::vector<double> room;
      room.reserve(static_cast<size_t>(n));
      adviseLargePages(room.data(), static_cast<size_t>(n) * sizeof(double));
      room.assign(kept.data, kept.data + n);
      target.swap(room);
    } else {
      // The existing storage is large enough, so nothing is allocated.
      target.assign(kept.data, kept.data + n);
    }
  } else {
    target.clear();
  }
  // Runs after every branch, so later code needs to test only for MissingValue and not for NaN or
  // infinities.
  for (double& v : target) {
    if (!std::isfinite(v)) v = MissingValue;
  }
}

// --- axes -------------------------------------------------------------------------

void LayerImpl::setUseYAxis2(bool secondary) {
  // Without a chart there are no axes to choose from, and null is passed on.
  setUseYAxis(chart ? (secondary ? chart->yAxis2() : chart->yAxis()) : nullptr);
}

// Looked up at each call rather than stored, so a layer without an axis of its own follows the
// chart's primary one. The result is null when there is neither, and callers must allow for that.
Axis* LayerImpl::layerAxis() {
  if (yAxis) return yAxis;
  return chart ? chart->yAxis() : nullptr;
}

// The data set's own axis comes first, then the layer's, then the chart's primary y axis.
Axis* LayerImpl::dataSetAxis(const DataSetImpl& dataSet) {
  return dataSet.yAxis ? dataSet.yAxis : layerAxis();
}

// --- x positions --------------------------------------------------------------------

void LayerImpl::setXData(DoubleArray xValues) {
  // Explicit positions and an even spread exclude each other, so the spread is dropped here. An
  // empty array thus brings the layer back to index positions.
  xMin = MissingValue;
  xMax = MissingValue;
  copyDataArray(xData, xValues);
}

void LayerImpl::setXData2(double minValue, double maxValue) {
  beforeDataChange();
  xMin = minValue;
  xMax = maxValue;
  // Needed because getXPosition looks at xData first and would ignore the spread.
  xData.clear();
}

// Takes explicit positions first, then the even spread, and otherwise the index itself. With a
// spread from 10 to 20 over five points, index 2 lies at 10 + 2 * 10 / 4 = 15.
double LayerImpl::getXPosition(int32_t index) {
  if (!xData.empty()) {
    if (index < 0 || static_cast<size_t>(index) >= xData.size()) return MissingValue;
    return xData[static_cast<size_t>(index)];
  }
  if (xMin == MissingValue || xMax == MissingValue) return index;
  // A single point sits in the middle of the spread; the formula below would divide by zero for
  // it.
  if (pointCount == 1) return index == 0 ? (xMin + xMax) * 0.5 : MissingValue;
  return xMin + index * (xMax - xMin) / (static_cast<double>(pointCount) - 1);
}

bool LayerImpl::usesIndexX() {
  return xData.empty() && xMin == MissingValue && xMax == MissingValue;
}

// --- ranges -------------------------------------------------------------------------

double LayerImpl::reduceX(Combine f) {
  // Folds the x values with f. If there are none, this starting value is returned, and the
  // callers' results show an empty range.
  double acc = identityOf(f);
  if (!xData.empty()) {
    for (double v : xData) {
      if (v != MissingValue) acc = f(acc, v);
    }
    return acc;
  }
  if (xMin != MissingValue && xMax != MissingValue) return f(xMin, xMax);
  // Without x data the points lie at their indexes, from 0 to pointCount - 1.
  if (pointCount > 0) return f(0, pointCount - 1);
  return acc;
}

double LayerImpl::getMinX() { return reduceX(minOf); }

double LayerImpl::getMaxX() { return reduceX(maxOf); }

double LayerImpl::getMinPositiveX() {
  const double v = reduceX(positiveMin);
  // With no x values at all the reduction returns its start, -1.7e308; this turns it into the same
  // mark that positiveMin gives when no value is positive.
  return v <= 0 ? kHuge : v;
}

double LayerImpl::getMaxNegativeX() {
  const double v = reduceX(negativeMax);
  // Likewise for the start of negativeMax, which is 1.7e308.
  return v >= 0 ? -kHuge : v;
}

// Folds the y values of the data sets on one axis with f, in one of three ways: stacked groups,
// percentages, or each value alone. A null axis means the layer's own.
double LayerImpl::reduceY(Axis* axis, Combine f) {
  Axis* const target = axis ? axis : layerAxis();
  const double identity = identityOf(f);
  double acc = identity;
  const size_t n = dataSets.size();
  if (combineMethod == 1) {
    for (int32_t i = 0; i < pointCount; ++i) {
      for (size_t first = 0; first < n;) {
        // The run of one group.
        size_t last = first + 1;
        while (last < n && dataSets[last]->group == dataSets[first]->group) ++last;
        // The first data set of a group decides the axis for the whole stack.
        if (dataSetAxis(*dataSets[first]) == target) {
          // Positive and negative values stack away from zero separately. For 3, 4 and -2 in one
          // group the maximum is first 4 and then the sum 7, while the minimum is -2.
          double posSum = 0;
          double negSum = 0;
          for (size_t d = first; d < last; ++d) {
            const double v = dataSets[d]->getValue(i);
            if (v == MissingValue) continue;
            acc = f(acc, v);
            if (v >= 0) {
              posSum += v;
            } else {
              negSum += v;
            }
          }
          if (acc != identity) {
            if (acc > 0) acc = f(acc, posSum);
            if (acc < 0) acc = f(acc, negSum);
          }
        }
        first = last;
      }
    }
    return acc;
  }
  // The axis shows shares of a total here, so the range is fixed and the values themselves are not
  // read.
  if (isPercentageOn(target)) return f(0, 100);
  for (const auto& ds : dataSets) {
    if (dataSetAxis(*ds) != target) continue;
    for (double v : ds->values) {
      if (v != MissingValue) acc = f(acc, v);
    }
  }
  return acc;
}

double LayerImpl::getMinY(Axis* axis) { return reduceY(axis, minOf); }

double LayerImpl::getMaxY(Axis* axis) { return reduceY(axis, maxOf); }

double LayerImpl::getMinPositiveY(Axis* axis) {
  // As in getMinPositiveX, this covers an axis without any values.
  const double v = reduceY(axis, positiveMin);
  return v <= 0 ? kHuge : v;
}

double LayerImpl::getMaxNegativeY(Axis* axis) {
  const double v = reduceY(axis, negativeMax);
  return v >= 0 ? -kHuge : v;
}

bool LayerImpl::isPercentageOn(Axis* axis) {
  // An empty layer asks for no percentage range, even when the method is set.
  if (combineMethod != 4 || dataSets.empty()) return false;
  Axis* const target = axis ? axis : layerAxis();
  for (size_t d = 0; d < dataSets.size(); ++d) {
    // As with stacks, only the first data set of a group counts for the axis.
    const bool firstOfGroup = d == 0 || dataSets[d]->group != dataSets[d - 1]->group;
    if (firstOfGroup && dataSetAxis(*dataSets[d]) == target) return true;
  }
  return false;
}

// --- pixels -------------------------------------------------------------------------

double LayerImpl::xValueToPixel(double value) {
  Axis* const axis = chart ? chart->xAxis() : nullptr;
  // Without an axis the position falls on the edge from which the axis is measured.
  const double c = axis ? axis->valueToCoor(value) : 0;
  double o = 0;
  if (alignedLayer) {
    // Asked for once and then kept, so the aligned layer's offset has to be final before the first
    // conversion.
    if (alignOffset == MissingValue) alignOffset = alignedLayer->getDataSetXOffset(alignedDataSet);
    o = alignOffset;
  }
  // With swapped axes the distance is taken from the far edge: with plotX 20, plotWidth 300 and c
  // 100 the result is 220, against 120 unswapped.
  if (swapXY) return o + (static_cast<double>(plotX) + plotWidth) - c;
  return o + plotX + c;
}

// Gives callers the two linear maps and their base positions, so that they can convert many values
// themselves. Use maps only after a true result, as a false one may leave it partly filled.
bool LayerImpl::linearPixelMaps(Axis* valueAxis, PixelMaps& maps) {
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  Axis* const y = valueAxis ? valueAxis : layerAxis();
  // An aligned layer is refused because the maps carry no place for its offset; xValueToPixel must
  // be used instead.
  if (!xAxis || !y || alignedLayer) return false;
  if (!xAxis->linearCoorMap(maps.x) || !y->linearCoorMap(maps.y)) return false;
  // As xValueToPixel and yValueToPixel add them: an offset of 0 leaves the
  // sums unchanged.
  maps.swap = swapXY;
  maps.xBase = swapXY ? static_cast<double>(plotX) + plotWidth : static_cast<double>(plotX);
  maps.yBase = swapXY ? static_cast<double>(plotY) : static_cast<double>(plotY) + plotHeight;
  return true;
}

double LayerImpl::yValueToPixel(double value, Axis* axis) {
  Axis* const a = axis ? axis : layerAxis();
  const double c = a ? a->valueToCoor(value) : 0;
  if (swapXY) return plotY + c;
  // Pixels grow downwards while values grow upwards, so the distance is taken from the bottom:
  // with plotY 20, plotHeight 300 and c 100 the result is 220.
  return (static_cast<double>(plotY) + plotHeight) - c;
}

int32_t LayerImpl::getXCoor(double value) { return pixelToInt(xValueToPixel(value)); }

int32_t LayerImpl::getYCoor(double value, bool primary) {
  // Without a chart the axis is null, and yValueToPixel then falls back on the layer's own.
  return getYCoor2(value, chart ? (primary ? chart->yAxis() : chart->yAxis2()) : nullptr);
}

int32_t LayerImpl::getYCoor2(double value, Axis* axis) {
  return pixelToInt(yValueToPixel(value, axis));
}

// Finds the pixel of the baseline, held within the plot. Data sets may use different axes, so one
// axis must first be chosen to place it.
double LayerImpl::getBaseLineCoor() {
  Axis* axis = nullptr;
  if (dataSets.empty()) {
    axis = chart ? chart->yAxis() : nullptr;
  } else {
    Axis* const first = dataSetAxis(*dataSets.front());
    axis = first;
    // A stacked layer keeps the first data set's axis. Otherwise the primary axis is preferred as
    // soon as one data set uses it.
    if (combineMethod != 1 && chart) {
      Axis* const primary = chart->yAxis();
      for (const auto& ds : dataSets) {
        if (dataSetAxis(*ds) == primary) {
          axis = primary;
          break;
        }
      }
    }
  }
  const double top = plotY;
  const double bottom = static_cast<double>(plotY) + plotHeight;
  // May lie outside the plot: between 20 and 320, a position of 500 becomes 320, and a NaN becomes
  // 20.
  const double c = yValueToPixel(baseLine, axis);
  // fmax/fmin so that a NaN position lands on the plot edge.
  return std::fmin(std::fmax(c, std::fmin(top, bottom)), std::fmax(top, bottom));
}

int32_t LayerImpl::xZoneColor(double threshold, int32_t belowColor, int32_t aboveColor) {
  // A zone needs the chart's axes; a layer not in a chart has none.
  if (!chart) return belowColor;
  return chart->makeZoneColor(this, chart->xAxis(), threshold, belowColor, aboveColor);
}

int32_t LayerImpl::yZoneColor(double threshold, int32_t belowColor, int32_t aboveColor,
                              bool primary) {
  if (!chart) return belowColor;
  return yZoneColor2(threshold, belowColor, aboveColor,
                     primary ? chart->yAxis() : chart->yAxis2());
}

int32_t LayerImpl::yZoneColor2(double threshold, int32_t belowColor, int32_t aboveColor,
                               Axis* axis) {
  // Checked here as well, since this method can be called directly and not only through
  // yZoneColor.
  if (!chart) return belowColor;
  return chart->makeZoneColor(this, axis ? axis : layerAxis(), threshold, belowColor,
                              aboveColor);
}

// --- chart passes -----------------------------------------------------------------

void LayerImpl::attach(int32_t index, XYChartImpl* owner, DrawArea* surface,
                       ValueFormatter* valueFormatter) {
  // The pointers are borrowed, not owned. copyDataArray trims only when chart is set, so data
  // copied before this call keeps its full length.
  layerIndex = index;
  chart = owner;
  drawArea = surface;
  formatter = valueFormatter;
}

namespace {

// Palette entry 7 stands for the colour of the data set being set up, so
// that symbols can refer to it.
void setDataSetPaletteEntry(XYChartImpl* chart, DrawArea* surface, int32_t color) {
  if (chart) {
    chart->setColor(7, color);
  } else if (surface) {
    surface->setColorTableAt(1, &color, 7);
  }
}

}  // namespace

void LayerImpl::prepareSymbols() {
  for (const auto& ds : dataSets) {
    // Replaced in place, so a second pass finds the colour set and does not use up another palette
    // entry.
    if (ds->color == -1 && chart) ds->color = chart->nextDataColor();
    // Set before createImage, so that a symbol referring to entry 7 meets this data set's colour
    // and not the previous one's.
    setDataSetPaletteEntry(chart, drawArea, ds->color);
    if (ds->edgeColor == -1) ds->edgeColor = borderColor;
    if (ds->lineWidth == -1) ds->lineWidth = lineWidth;
    if (drawArea) ds->symbol.createImage(drawArea);
  }
  // Comes after the loop, when the colours and line widths of all data sets are settled.
  if (legendOrder != 2 && chart && chart->legendBox()) addLegendEntries();
}

void LayerImpl::renderSymbols() {
  for (const auto& ds : dataSets) {
    // Needed again, because after prepareSymbols the entry still holds the colour of the last data
    // set.
    setDataSetPaletteEntry(chart, drawArea, ds->color);
    if (drawArea) ds->symbol.renderImage(drawArea, ds->color, ds->edgeColor);
  }
  // The icons show the symbols just rendered, at the legend's final key size.
  paintLegendIcons();
}

void LayerImpl::prepareData(int32_t xPixels) {
  // An accelerated layer draws the reduced points the accelerator chooses for
  // its current subset: values per data set, and the x values of the first
  // one, which all its data sets share.
  bool xFetched = false;
  for (const auto& ds : dataSets) {
    // Data sets with values of their own are left alone, so both sorts can share a layer.
    if (!accelerator || ds->sourceName.empty()) continue;
    std::vector<double> reduced;
    accelerator->getReducedData(reduced, ds->sourceName.c_str(), xPixels);
    ds->setData(DoubleArray(static_cast<int32_t>(reduced.size()), reduced.data()));
    if (!xFetched) {
      xFetched = true;
      accelerator->getReducedXData(reduced, ds->sourceName.c_str(), xPixels);
      // Goes through setXData, so an even spread set earlier is dropped in favour of the fetched
      // positions.
      setXData(DoubleArray(static_cast<int32_t>(reduced.size()), reduced.data()));
    }
  }
  for (const auto& ds : dataSets) {
    // Accelerated data sets were empty when added, so their points are counted only now.
    pointCount = std::max(pointCount, static_cast<int32_t>(ds->values.size()));
  }
}

void LayerImpl::paintLayer() {
  // Stable, so that objects of equal z-order are painted in the order of the list.
  std::stable_sort(drawObjects.begin(), drawObjects.end(),
                   [](DrawObj* a, DrawObj* b) { return a->zOrderLess(*b); });
  size_t next = 0;
  // Objects with a z-order up to 8191 are painted beneath the layer's own drawing. Since the list
  // is sorted, next then marks the first one that belongs on top.
  while (next < drawObjects.size() && drawObjects[next]->getZOrder() <= 8191) {
    if (drawArea) drawObjects[next]->paint(drawArea);
    ++next;
  }
  draw();
  labelLayouts.clear();
  for (; next < drawObjects.size(); ++next) {
    if (drawArea) drawObjects[next]->paint(drawArea);
  }
}

int32_t LayerImpl::resolveDynamicHotSpot(int32_t, ImageMapHandler*, int32_t, int32_t) {
  // The base layer has no dynamic areas, so it claims no id.
  return -1;
}

}  // namespace zd
