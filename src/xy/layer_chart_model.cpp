// The entries of a layer and of its data sets in the viewer chart model.
//
// A layer with many more points than pixel columns hands the viewer a
// selection: per column the point nearest to the column's centre and the
// outermost point on either side of it, so that the viewer can still track
// every column without receiving every point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "chart/json_writer.h"
#include "draw/draw_area.h"
#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// What an empty selection hands a data set: a position list of no entries.
constexpr int32_t kNoPosition = 0;

// One pixel column of the selection. A slot holds an index (-1: unused)
// with its offset from the column's pixel; a blocked extreme stays empty
// because the neighbouring column has a centre next to it.
struct Column {
  int32_t centre = -1;
  double centreOffset = 0;
  int32_t left = -1;
  double leftOffset = 0;
  bool leftBlocked = false;
  int32_t right = -1;
  double rightOffset = 0;
  bool rightBlocked = false;

  [[nodiscard]] bool leftFree() const { return left < 0 && !leftBlocked; }
  [[nodiscard]] bool rightFree() const { return right < 0 && !rightBlocked; }
  void blockLeft() {
    left = -1;
    leftBlocked = true;
  }
  void blockRight() {
    right = -1;
    rightBlocked = true;
  }
};

// Offers index i, at offset o from column k's pixel, to the columns.
void offer(std::vector<Column>& columns, size_t k, int32_t i, double o) {
  Column& col = columns[k];
  if (col.centre < 0) {
    col.centre = i;
    col.centreOffset = o;
    if (k > 0) columns[k - 1].blockRight();
    if (k + 1 < columns.size()) columns[k + 1].blockLeft();
    return;
  }
  const double oj = col.centreOffset;
  if (o == oj) return;
  if (std::fabs(oj) <= std::fabs(o)) {
    if (o <= 0) {
      if (!col.leftBlocked && (col.left < 0 || col.leftOffset > o)) {
        col.left = i;
        col.leftOffset = o;
      }
    } else if (!col.rightBlocked && (col.right < 0 || col.rightOffset < o)) {
      col.right = i;
      col.rightOffset = o;
    }
    return;
  }
  const int32_t j = col.centre;
  col.centre = i;
  col.centreOffset = o;
  if (oj <= 0) {
    if (col.leftFree()) {
      col.left = j;
      col.leftOffset = oj;
    }
  } else if (col.rightFree()) {
    col.right = j;
    col.rightOffset = oj;
  }
}

}  // namespace

void LayerImpl::writeJsChartModel(JsonWriter* w) {
  if (!w) return;
  w->beginObject();
  w->addIntMember("id", layerIndex);

  // The selection of points, when there are more than 1.5 per pixel column.
  const int32_t n = xData.empty() ? pointCount : static_cast<int32_t>(xData.size());
  const int32_t width = chart ? chart->plotArea().getWidth() : 0;
  const int32_t left = chart ? chart->plotArea().getLeftX() : 0;
  const bool select = chart && width >= 1 && int64_t{2} * n > int64_t{3} * width;
  std::vector<int32_t> selection;
  if (select) {
    // Columns 0 to width: the right edge of the plot counts as one. The
    // column count is below n, so the data bounds the memory used here.
    std::vector<Column> columns(static_cast<size_t>(width) + 1);
    const double first = left;
    const double last = static_cast<double>(left) + width;
    for (int32_t i = 0; i < n; ++i) {
      const double x = getXPosition(i);
      if (x == MissingValue) continue;
      const double c = chart->xValueToCoor(x);
      const double p = std::floor(c + 0.5);
      // Compared as doubles: a far-off (or NaN) pixel has no int.
      if (!(p >= first && p <= last)) continue;
      offer(columns, static_cast<size_t>(p - first), i, c - p);
    }
    for (const Column& col : columns) {
      for (const int32_t i : {col.left, col.centre, col.right})
        if (i >= 0) selection.push_back(i);
    }
    std::sort(selection.begin(), selection.end());
  }

  if (select) {
    std::vector<double> xs;
    xs.reserve(selection.size());
    for (const int32_t i : selection) xs.push_back(getXPosition(i));
    w->addDoubleArrayMember("xValues", static_cast<int32_t>(xs.size()), xs.data());
  } else if (!xData.empty()) {
    w->addDoubleArrayMember("xValues", static_cast<int32_t>(xData.size()), xData.data());
  } else if (xMin != MissingValue && xMax != MissingValue) {
    w->addDoubleMember("minX", xMin);
    w->addDoubleMember("maxX", xMax);
    w->addIntMember("dss", pointCount);
  }

  w->addKey("dataSets");
  w->beginArray();
  for (const auto& ds : dataSets) {
    if (!select) {
      ds->writeJsChartModel(w, 0, nullptr);
      continue;
    }
    // Each data set gets the selected indexes below its own value count: a
    // prefix, the selection being ascending. Positions are always handed
    // over, so that an empty prefix writes no values rather than all.
    const auto count = static_cast<int32_t>(
        std::lower_bound(selection.begin(), selection.end(),
                         static_cast<int32_t>(ds->values.size())) -
        selection.begin());
    ds->writeJsChartModel(w, count, selection.empty() ? &kNoPosition : selection.data());
  }
  w->endArray();
  w->addIntMember("dcm", combineMethod);
  w->endObject();
}

void DataSetImpl::writeJsChartModel(JsonWriter* w, int32_t count, const int32_t* positions) {
  if (!w) return;
  w->beginObject();
  w->addStringMember("id", name.c_str());
  w->addIntMember("g", group);
  DrawArea* surface = layer && layer->chart ? layer->chart->getChartDrawArea()
                                            : (layer ? layer->drawArea : nullptr);
  w->addIntMember("color", surface ? surface->getARGBColor(color) : color);
  const int32_t axis =
      layer && layer->chart ? layer->chart->plotArea().getAxisIndex(getUseYAxis()) : -1;
  w->addIntMember("axis", axis);
  w->addKey("data");
  w->beginArray();
  const auto size = static_cast<int64_t>(values.size());
  if (!positions) {
    for (const double v : values) w->addDouble(v);
  } else {
    // A position past the values (which the layer does not hand in) is
    // written as a missing value rather than read out of bounds.
    const int64_t m = std::min<int64_t>(std::max(count, 0), size);
    for (int64_t k = 0; k < m; ++k) {
      const int32_t p = positions[k];
      w->addDouble(p >= 0 && p < size ? values[static_cast<size_t>(p)] : MissingValue);
    }
  }
  w->endArray();
  w->endObject();
}

}  // namespace zd
