// LineLayerImpl: settings, the lines of the data sets and how they are
// built from the data, symbol sizes, the extra label fields and the legend
// hooks.
#include "xy/line_layer_impl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <utility>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "chart/legend_box_impl.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "core/large_pages.h"
#include "draw/draw_area.h"
#include "xy/line_layer_icon.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr double kCoorLimit = kCoordinateLimit;

// A pixel position as a line stores it: MissingValue for a missing or NaN
// one, else held inside the coordinate range.
double storedPixel(double v) {
  if (v == MissingValue || std::isnan(v)) return MissingValue;
  return std::clamp(v, -kCoorLimit, kCoorLimit);
}

}  // namespace

// --- settings --------------------------------------------------------------------

LineLayerImpl::LineLayerImpl() { combineMethod = 0; }

LineLayerImpl::~LineLayerImpl() = default;

void LineLayerImpl::setSymbolScale(DoubleArray zDataX, int32_t scaleTypeX, DoubleArray zDataY,
                                   int32_t scaleTypeY) {
  // Both copied aside before either is replaced.
  std::vector<double> x;
  std::vector<double> y;
  copyDataArray(x, zDataX);
  copyDataArray(y, zDataY);
  symbolScaleX.swap(x);
  symbolScaleY.swap(y);
  symbolScaleTypeX = scaleTypeX;
  symbolScaleTypeY = scaleTypeY;
}

void LineLayerImpl::setGapColor(int32_t lineColor, int32_t width) {
  gapColor = lineColor;
  gapLineWidth = width;
}

void LineLayerImpl::setImageMapWidth(int32_t width) {
  // In 64 bits: width + 1 must not overflow at the top of the range.
  const int64_t half = (int64_t{width} + 1) / 2;
  imageMapHalfWidth = half < 0 ? 0 : static_cast<int32_t>(half);
}

// --- lines -------------------------------------------------------------------------

LineObj* LineLayerImpl::getLine(int32_t dataSet) {
  if (dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return nullptr;
  if (lines.size() <= static_cast<size_t>(dataSet)) lines.reserve(static_cast<size_t>(dataSet) + 1);
  while (lines.size() <= static_cast<size_t>(dataSet)) {
    std::unique_ptr<MultiLine, MultiLineDeleter> line(createLine());
    lines.push_back(std::move(line));
  }
  return lines[static_cast<size_t>(dataSet)].get();
}

MultiLine* LineLayerImpl::createLine() { return new MultiLine(); }

void LineLayerImpl::completeLine(int32_t dx, int32_t dy, MultiLine* line) {
  line->complete(clampToInt32(int64_t{plotX} + dx), clampToInt32(int64_t{plotY} - dy), plotWidth,
                 plotHeight);
}

void LineLayerImpl::renderSymbols() {
  LayerImpl::renderSymbols();
  for (int32_t i = 0; i < getDataSetCount(); ++i) buildLine(i);
}

namespace {

// One pixel column of the thinning: its first and last points, its lowest
// and highest, each with its index and its place in loop order.
struct ColumnPoint {
  double x = MissingValue;
  double y = MissingValue;
  int32_t index = -1;
  int64_t order = 0;
};

struct Column {
  bool exists = false;  // false: a point without a column (missing x or y)
  double col = 0;
  ColumnPoint first;
  ColumnPoint last;
  ColumnPoint lowest;
  ColumnPoint highest;
  int32_t pending = -1;  // index of the first point still to emit, -1 none
};

bool samePlace(const ColumnPoint& a, const ColumnPoint& b) { return a.x == b.x && a.y == b.y; }

// A line that keeps every point takes its storage once, so that no outgrown
// copy of a long line is left behind in the heap.
void reservePoints(MultiLine& line, int32_t count) {
  if (count <= 0) return;
  const size_t wanted = line.points.size() + static_cast<size_t>(count);
  if (line.points.capacity() >= wanted) return;
  const bool fresh = line.points.empty();
  line.points.reserve(wanted);
  if (fresh) adviseLargePages(line.points.data(), wanted * sizeof(MultiLine::Point));
}

}  // namespace

int32_t LineLayerImpl::linePoints(const LinePoints& source, int32_t from, double* xy,
                                  int32_t max) {
  const DataSetImpl& ds = *dataSets[static_cast<size_t>(source.dataSet)];
  const size_t count = ds.values.size();
  const int32_t to = static_cast<int32_t>(std::min<int64_t>(int64_t{from} + max, source.count));
  for (int32_t k = from; k < to; ++k) {
    const int32_t j = source.reversed ? source.count - 1 - k : k;
    const double x = getXPosition(j);
    const double v = static_cast<size_t>(j) < count ? ds.values[static_cast<size_t>(j)] : MissingValue;
    *xy++ = x == MissingValue ? MissingValue : storedPixel(source.maps.xPixel(x) + source.ox);
    *xy++ = v == MissingValue ? MissingValue : storedPixel(source.maps.yPixel(v) - source.oy);
  }
  return std::max(0, to - from);
}

void LineLayerImpl::beforeDataChange() {
  // A deferred line keeps the points of the data it was built from.
  for (const auto& line : lines) {
    if (line) line->ensurePoints();
  }
}

void LineLayerImpl::buildLine(int32_t i) {
  auto* const line = static_cast<MultiLine*>(getLine(i));
  if (!line) return;
  const DataSetImpl& ds = *dataSets[static_cast<size_t>(i)];
  Axis* const axis = dataSetAxis(ds);
  const int64_t n = static_cast<int64_t>(dataSets.size());
  // The data set's place in depth: i steps back, which in the swapped frame
  // runs the other way on both axes (the way the drawer extrudes).
  const int64_t sign = swapXY ? -1 : 1;
  const auto ox = static_cast<int32_t>(sign * i * (depthX / n));
  const auto oy = static_cast<int32_t>(sign * i * (depthY / n));

  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  const bool reversed = xAxis && xAxis->isReversedRange();
  const auto pixelOf = [&](int32_t j, double& px, double& py) {
    const double x = getXPosition(j);
    const double v = static_cast<size_t>(j) < ds.values.size()
                         ? ds.values[static_cast<size_t>(j)]
                         : MissingValue;
    px = x == MissingValue ? MissingValue : storedPixel(xValueToPixel(x) + ox);
    py = v == MissingValue ? MissingValue : storedPixel(yValueToPixel(v, axis) - oy);
  };

  bool thin = false;
  if (fastLineMode && xAxis) {
    const int64_t span = std::llabs(int64_t{getXCoor(xAxis->getMaxValue())} -
                                    int64_t{getXCoor(xAxis->getMinValue())});
    thin = int64_t{pointCount} >= 3 * span;
  }

  // A line rebuilt takes its points after those it holds.
  line->ensurePoints();
  LinePoints source;
  if (!thin && linearPixelMaps(axis, source.maps)) {
    // Every point kept on linear axes: pixelOf without its calls. A plain
    // line without depth is drawn straight from the data and makes its
    // points only when they are read.
    source.dataSet = i;
    source.count = pointCount;
    source.reversed = reversed;
    source.ox = ox;
    source.oy = oy;
    const auto fill = [this, source](MultiLine& l) {
      reservePoints(l, source.count);
      std::array<double, 2 * kLinePointChunk> xy{};
      for (int32_t k = 0; k < source.count; k += kLinePointChunk) {
        const int32_t made = linePoints(source, k, xy.data(), kLinePointChunk);
        for (int32_t m = 0; m < made; ++m) {
          const int32_t j = source.reversed ? source.count - 1 - (k + m) : k + m;
          l.addPoint(xy[static_cast<size_t>(2 * m)], xy[static_cast<size_t>(2 * m + 1)], j);
        }
      }
    };
    if (typeid(*line) == typeid(MultiLine) && line->points.empty() && depthX == 0 &&
        depthY == 0) {
      if (lineSources.size() <= static_cast<size_t>(i)) lineSources.resize(static_cast<size_t>(i) + 1);
      lineSources[static_cast<size_t>(i)] = source;
      line->deferPoints(fill);
    } else {
      fill(*line);
    }
  } else if (!thin) {
    reservePoints(*line, pointCount);
    for (int32_t k = 0; k < pointCount; ++k) {
      const int32_t j = reversed ? pointCount - 1 - k : k;
      double px = 0;
      double py = 0;
      pixelOf(j, px, py);
      line->addPoint(px, py, j);
    }
  } else {
    const auto emit = [&](const ColumnPoint& p) { line->addPoint(p.x, p.y, p.index); };
    Column prev;  // starts as a point without a column, nothing pending
    for (int64_t k = 0; k <= pointCount; ++k) {
      ColumnPoint p;
      p.order = k;
      bool hasCol = false;
      if (k < pointCount) {
        p.index = static_cast<int32_t>(reversed ? pointCount - 1 - k : k);
        pixelOf(p.index, p.x, p.y);
        hasCol = p.x != MissingValue && p.y != MissingValue;
      }
      if (!hasCol) {
        p.x = MissingValue;
        p.y = MissingValue;
      }
      const double col = hasCol ? std::floor(p.x + 0.5) : 0;
      if (hasCol && prev.exists && col == prev.col) {
        prev.last = p;
        if (p.y < prev.lowest.y) prev.lowest = p;
        if (p.y > prev.highest.y) prev.highest = p;
        continue;
      }
      if (!hasCol && !prev.exists) continue;
      const bool adjacent = hasCol && prev.exists && std::fabs(col - prev.col) < 2;
      bool firstEmitted = false;
      if (prev.pending >= 0) {
        emit(prev.first);
        firstEmitted = true;
      }
      if (prev.exists) {
        const bool highFirst = prev.highest.order <= prev.lowest.order;
        const ColumnPoint& earlier = highFirst ? prev.highest : prev.lowest;
        const ColumnPoint& later = highFirst ? prev.lowest : prev.highest;
        if (!(firstEmitted && samePlace(prev.first, earlier))) emit(earlier);
        if (!samePlace(later, earlier)) emit(later);
        if (!adjacent && !samePlace(prev.last, later)) emit(prev.last);
      }
      prev.exists = hasCol;
      prev.col = col;
      prev.first = prev.last = prev.lowest = prev.highest = p;
      prev.pending = adjacent ? -1 : p.index;
    }
  }
  completeLine(ox, oy, line);
}

// --- symbols -------------------------------------------------------------------------

namespace {

// |a - b| of two pixel positions, which the conversions keep inside
// +-1073741823, so the difference cannot overflow.
double pixelSpan(int32_t a, int32_t b) { return std::fabs(static_cast<double>(a) - b); }

}  // namespace

// The box is returned in image orientation: w across the screen, h down it.
// The sizes are worked out in the layer frame (x scale along the x axis),
// exchanged when the axes are swapped, then a missing one takes the other's
// value; with neither, the symbol's own size. A symbol made from an image
// with no size of its own takes the image's size, so that image symbols are
// drawn at all.
void LineLayerImpl::symbolSize(const DataSetImpl& dataSet, int32_t index, int32_t& w,
                               int32_t& h) {
  const auto scaled = [&](const std::vector<double>& zs, int32_t type) -> int32_t {
    if (index < 0 || static_cast<size_t>(index) >= zs.size()) return -1;
    const double z = zs[static_cast<size_t>(index)];
    if (z == MissingValue) return 0;
    double size = z;
    if (type == 1) {
      const double x = getXPosition(index);
      size = pixelSpan(getXCoor(x + z / 2), getXCoor(x - z / 2));
    } else if (type == 2) {
      const double v = static_cast<size_t>(index) < dataSet.values.size()
                           ? dataSet.values[static_cast<size_t>(index)]
                           : MissingValue;
      Axis* const axis = dataSetAxis(dataSet);
      size = pixelSpan(getYCoor2(v - z / 2, axis), getYCoor2(v + z / 2, axis));
    }
    return roundToInt32(std::fabs(size));
  };
  w = scaled(symbolScaleX, symbolScaleTypeX);
  h = scaled(symbolScaleY, symbolScaleTypeY);
  if (swapXY) std::swap(w, h);
  if (w < 0) w = h;
  if (h < 0) h = w;
  if (w >= 0 && h >= 0) return;
  const DataSymbol& symbol = dataSet.symbol;
  w = symbol.width();
  h = symbol.height();
  if (symbol.shape() == 0) {
    // getImage only reads; the symbol is the layer's own.
    DrawArea* const image = const_cast<DataSymbol&>(symbol).getImage();
    if (!image) {
      w = 0;
      h = 0;
    } else if (w <= 0 || h <= 0) {
      w = image->getWidth();
      h = image->getHeight();
    }
  }
}

// --- extra fields -----------------------------------------------------------------

void LineLayerImpl::formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                                     int32_t dataItem, double value) {
  const bool zx = std::strcmp(field, "zx") == 0;
  const bool zy = std::strcmp(field, "zy") == 0;
  const bool z = std::strcmp(field, "z") == 0;
  if (dataItem < 0 || !(z || zx || zy)) {
    LayerImpl::formatLayerField(templ, field, dataSet, dataItem, value);
    return;
  }
  const auto j = static_cast<size_t>(dataItem);
  const bool inX = j < symbolScaleX.size();
  const bool inY = j < symbolScaleY.size();
  double v = 0;
  if ((zx || z) && inX) {
    v = symbolScaleX[j];
  } else if ((zy || z) && inY) {
    v = symbolScaleY[j];
  }
  if (formatter) templ.replaceField(formatter->format(templ.fieldBuffer(), v));
}

// --- legend --------------------------------------------------------------------------

void LineLayerImpl::addLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  DrawArea* image = ds.symbol.getImage();
  auto text = std::make_unique<LayerLegend>(this, dataSet);
  box->addEntry(legendSortKey(dataSet), text.release(), ds.color, ds.lineWidth, image);
}

void LineLayerImpl::addUnnamedLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  // Hidden from the listing, but the legend sizes its keys for it.
  box->addEntry(LegendBox::kHiddenKey, nullptr, ds.color, ds.lineWidth, ds.symbol.getImage());
}

Shape* LineLayerImpl::createLegendIcon(int32_t dataSet) {
  return new LineLayerIcon(this, dataSet);
}

void LineLayerIcon::paint(DrawArea* d, int32_t x, int32_t y) {
  LegendBox* const box = legendBox();
  if (!box || !d || !layer_ || dataSet_ < 0 ||
      static_cast<size_t>(dataSet_) >= layer_->dataSets.size())
    return;
  DataSetImpl& ds = *layer_->dataSets[static_cast<size_t>(dataSet_)];
  DrawArea* const image = ds.symbol.getImage();
  DrawAreaShape symbol(image);
  box->paintEntry(d, x, y, ds.color, ds.lineWidth, image ? &symbol : nullptr, nullptr, 0);
}

}  // namespace zd
