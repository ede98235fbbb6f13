// The HTML image map of a layer: one area per point, its link and attributes
// made from the layer's templates, and the hot-spot shape of a single point.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr int32_t kUnsetItem = static_cast<int32_t>(0x80000001u);
// A hot spot narrower or lower than this becomes its bounding rectangle.
constexpr int32_t kSmallestPolygon = 3;

using Rect = std::array<int32_t, 4>;

std::string withoutNone(const std::string& text) {
  return replacePlaceholder(text.c_str(), "{none}", "");
}

}  // namespace

// --- templates --------------------------------------------------------------------

void LayerImpl::setHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr) {
  // All three copied before any is replaced.
  std::string u = url ? url : "";
  std::string q = queryFormat ? queryFormat : "";
  std::string e = extraAttr ? extraAttr : "";
  imageMapUrl.swap(u);
  imageMapQuery.swap(q);
  imageMapExtra.swap(e);
}

const char* LayerImpl::getDefaultImageMap() {
  if (combineMethod == 4)
    return "x={x}&xLabel={xLabel}&dataSet={dataSet}&dataSetName={dataSetName}&value={value}"
           "&percent={percent}";
  return "x={x}&xLabel={xLabel}&dataSet={dataSet}&dataSetName={dataSetName}&value={value}";
}

bool LayerImpl::needsDataSetAreas(const char*) { return true; }

bool LayerImpl::isDataSetOrderReversed() { return false; }

const char* LayerImpl::getHTMLImageMap(const char* url, const char* queryFormat,
                                       const char* extraAttr, int32_t ox, int32_t oy) {
  std::string u = applyDefaultTemplate(imageMapUrl.c_str(), url);
  if (u == "{disable}") return nullptr;
  std::string q = applyDefaultTemplate(imageMapQuery.c_str(), queryFormat);
  q = applyDefaultTemplate(q.c_str(), getDefaultImageMap());
  std::string e = applyDefaultTemplate(imageMapExtra.c_str(), extraAttr);
  u = withoutNone(u);
  q = withoutNone(q);
  e = withoutNone(e);
  u = mergeUrlQuery(u.c_str(), q.c_str());
  return writeImageMap(u.c_str(), e.c_str(), ox, oy);
}

// --- areas --------------------------------------------------------------------------

const char* LayerImpl::writeImageMap(const char* url, const char* extraAttr, int32_t ox,
                                     int32_t oy) {
  const bool perDataSet = needsDataSetAreas(url) || needsDataSetAreas(extraAttr);
  textBuffer.rewind();
  int32_t m = 0;
  for (const auto& ds : dataSets) m = std::max(m, static_cast<int32_t>(ds->values.size()));

  // The last rectangle written per data set; the single pass over all data
  // sets (data set -1) uses the slot of data set 0.
  std::vector<Rect> previous(std::max<size_t>(dataSets.size(), 1), Rect{0, 0, 0, 0});
  const auto nData = static_cast<int32_t>(dataSets.size());
  const bool reversedData = isDataSetOrderReversed();
  const bool forward = chart && chart->xAxis() && chart->xAxis()->isReversedRange();
  std::vector<int32_t> coords;

  const auto writePoint = [&](int32_t d, int32_t i) {
    const double value = getValue(d, i);
    const IntArray c = getHotSpotRect(d, i);
    if (c.len < 1) return;
    // Copied: the kind's array may not outlive the template expansion.
    coords.assign(c.begin(), c.end());
    Rect& last = previous[static_cast<size_t>(std::max(d, 0))];
    if (c.len == 4) {
      if (containsHotSpot(4, coords.data(), 4, last.data())) return;
      std::copy(coords.begin(), coords.end(), last.begin());
    } else {
      // A polygon leaves no rectangle that a later point could be tested
      // against: its box would also hold points the polygon does not cover.
      last = Rect{0, 0, 0, 0};
    }
    writeImageMapPolygon(textBuffer, c.len, coords.data(), ox, oy, url, extraAttr,
                         [&](const char* text, uint32_t mode) {
                           return formatText(text, d, i, mode, value);
                         });
  };

  // An HTML image map gives the earlier area precedence: the points run from
  // the last index down, or up from the first when the x axis is reversed.
  for (int32_t step = 0; step < m && !textBuffer.failed(); ++step) {
    const int32_t i = forward ? step : m - 1 - step;
    if (!perDataSet) {
      writePoint(-1, i);
      continue;
    }
    for (int32_t k = 0; k < nData; ++k) writePoint(reversedData ? nData - 1 - k : k, i);
  }
  return textBuffer.text();
}

IntArray LayerImpl::getPointHotSpot(int32_t, int32_t) { return {}; }

IntArray LayerImpl::getHotSpotRect(int32_t dataSet, int32_t dataItem) {
  if (dataItem == kUnsetItem || dataItem < 0) return {};
  if (dataSet >= 0) {
    if (static_cast<size_t>(dataSet) >= dataSets.size()) return {};
    if (static_cast<size_t>(dataItem) >= dataSets[static_cast<size_t>(dataSet)]->values.size())
      return {};
  } else if (dataItem >= pointCount) {
    return {};
  }
  const IntArray c = getPointHotSpot(dataSet, dataItem);
  if (c.len < 1) return {};
  if (c.len <= 4) return c;

  const int32_t pairs = c.len / 2;
  int32_t minX = c[0];
  int32_t maxX = c[0];
  int32_t minY = c[1];
  int32_t maxY = c[1];
  for (int32_t k = 1; k < pairs; ++k) {
    minX = std::min(minX, c[2 * k]);
    maxX = std::max(maxX, c[2 * k]);
    minY = std::min(minY, c[2 * k + 1]);
    maxY = std::max(maxY, c[2 * k + 1]);
  }
  if (maxX == 0 && maxY == 0) return {};
  minX = std::max(minX, 0);
  minY = std::max(minY, 0);
  // In 64 bits: the corners may lie far apart on either side of 0.
  if (int64_t{maxX} - minX >= kSmallestPolygon && int64_t{maxY} - minY >= kSmallestPolygon)
    return c;
  smallPolygonRect[0] = minX;
  smallPolygonRect[1] = minY;
  smallPolygonRect[2] = maxX;
  smallPolygonRect[3] = maxY;
  return {4, smallPolygonRect.data()};
}

bool LayerImpl::containsHotSpot(int32_t countA, const int32_t* a, int32_t countB,
                                const int32_t* b) {
  if (countA < 4 || countB < 4 || !a || !b) return false;
  return std::min(b[0], b[2]) <= std::min(a[0], a[2]) &&
         std::min(b[1], b[3]) <= std::min(a[1], a[3]) &&
         std::max(b[0], b[2]) >= std::max(a[0], a[2]) &&
         std::max(b[1], b[3]) >= std::max(a[1], a[3]);
}

// --- one point ------------------------------------------------------------------------

const char* LayerImpl::getImageCoor(int32_t dataSet, int32_t dataItem, int32_t ox, int32_t oy) {
  textBuffer.rewind();
  const IntArray c = getHotSpotRect(dataSet, dataItem);
  if (!writeAreaShape(textBuffer, c.len, c.data, ox, oy)) return nullptr;
  return textBuffer.text();
}

const char* LayerImpl::getImageCoor2(int32_t dataItem, int32_t ox, int32_t oy) {
  return getImageCoor(-1, dataItem, ox, oy);
}

}  // namespace zd
