// VectorLayerImpl: placing, drawing and labelling the arrows, their ranges,
// legend entries, hot spots and fields.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "chart/alignment_codes.h"
#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/vector_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr int32_t kLabelsOff = static_cast<int32_t>(0xFF000000u);
constexpr double kDegree = 3.14159265358979 / 180;

// A copy with every value that is not finite made MissingValue.
std::vector<double> copyValues(DoubleArray a) {
  std::vector<double> v(a.begin(), a.end());
  // Later code can then test for missing data with one comparison.
  for (double& x : v)
    if (!std::isfinite(x)) x = MissingValue;
  return v;
}

double at(const std::vector<double>& v, int32_t i) {
  // An index past the end reads as missing, so points beyond a short list of lengths or directions
  // get no arrow.
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : MissingValue;
}

int32_t pixel(double v) {
  return clampToRange(std::floor(v + 0.5), -kCoordinateLimit, kCoordinateLimit);
}

// The bearing a into [0, 360).
double bearing(double a) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

}  // namespace

// --- settings ------------------------------------------------------------------------

void VectorLayerImpl::setVector(DoubleArray lengths, DoubleArray directions,
                                int32_t lengthScale) {
  // Both copies are complete before either member changes; a failed allocation leaves the old pair
  // intact.
  std::vector<double> l = copyValues(lengths);
  std::vector<double> d = copyValues(directions);
  lengths_.swap(l);
  directions_.swap(d);
  lengthScale_ = lengthScale;
}

void VectorLayerImpl::setVectorMargin(double startMargin, double endMargin) {
  startMargin_ = startMargin;
  // A missing end margin takes the start margin.
  endMargin_ = endMargin == MissingValue ? startMargin : endMargin;
}

void VectorLayerImpl::prepareSymbols() {
  for (const auto& ds : dataSets) {
    if (ds->color == -1 && chart) ds->color = chart->nextDataColor();
    // Comes after the fill colour is settled, so an automatic edge follows a colour just taken
    // from the chart.
    if (ds->edgeColor == -1) ds->edgeColor = ds->color;
  }
  LayerImpl::prepareSymbols();
}

// --- placing ------------------------------------------------------------------------------

double VectorLayerImpl::xValueAt(int32_t i) { return getXPosition(i); }

double VectorLayerImpl::rawDirection(int32_t i) {
  // In scale 3 the two lists hold the arrow's end point, directions its y value and lengths its x
  // value. With no directions given, the end is the next point of data set 0, whichever data set
  // is being placed.
  if (lengthScale_ == 3 && directions_.empty()) return getValue(0, i + 1);
  return at(directions_, i);
}

double VectorLayerImpl::rawLength(int32_t i) {
  // The matching x: without lengths, the arrow ends at the next point's x.
  if (lengthScale_ == 3 && lengths_.empty()) return xValueAt(i + 1);
  return at(lengths_, i);
}

// Finds the start pixel, bearing and pixel length of one arrow. Callers compare the length with
// MissingValue to learn whether there is anything to draw.
ArrowPlacement VectorLayerImpl::placeArrow(int32_t k, int32_t i) {
  ArrowPlacement p;
  if (k < 0 || static_cast<size_t>(k) >= dataSets.size()) return p;
  const double value = getValue(k, i);
  const double xv = xValueAt(i);
  const double dir = rawDirection(i);
  double length = rawLength(i);
  if (value == MissingValue || xv == MissingValue || dir == MissingValue ||
      length == MissingValue)
    return p;
  Axis* const axis = dataSetAxis(*dataSets[static_cast<size_t>(k)]);
  const int32_t py = getYCoor2(value, axis);
  const int32_t px = getXCoor(xv);
  double direction = dir;
  // Here the length and direction are still the end point's x and y values; both are replaced by
  // the pixel distance and the bearing. An end 30 pixels right and 40 up gives length 50 and
  // bearing about 36.9.
  if (lengthScale_ == 3) {
    const double ex = static_cast<double>(getXCoor(length)) - px;
    // Start minus end, so that upwards is positive although page y grows downwards.
    const double ey = static_cast<double>(py) - getYCoor2(dir, axis);
    length = std::sqrt(ex * ex + ey * ey);
    // The sideways part goes first because bearings run clockwise from up. With swapped axes ey
    // runs against page x and ex runs down the page, hence the exchanged and negated arguments.
    const double a = swapXY ? std::atan2(-ey, -ex) : std::atan2(ex, ey);
    direction = std::fmod(a / kDegree + 360, 360.0);
  } else {
    // A negative length turns the arrow round: -10 at bearing 30 points to 210. The sign itself is
    // dropped further down.
    if (length < 0) direction = std::fmod(direction + 180, 360.0);
    // Scales 1 and 2 give the length in x or y axis units. It is measured as a difference of two
    // positions starting at the arrow's own point, so an axis that is not linear is handled too.
    if (lengthScale_ == 1)
      length = xValueToPixel(xv + length) - xValueToPixel(xv);
    else if (lengthScale_ == 2)
      length = yValueToPixel(value + length, axis) - yValueToPixel(value, axis);
  }
  length = std::fabs(length);
  if (!std::isfinite(length) || !std::isfinite(direction)) return p;
  p.x = swapXY ? py : px;
  p.y = swapXY ? px : py;
  // The signed distance from the data point to the arrow's start, taken from the full length
  // before the margins come off. With length 40, margins 5 and 3 and alignment 8 it is 5 - 40 =
  // -35; the arrow drawn is 32 long and stops 3 short of the point.
  const double off = arrowAlignment_ == 5   ? startMargin_ - length / 2
                     : arrowAlignment_ == 8 ? startMargin_ - length
                                            : startMargin_;
  const double rad = direction * kDegree;
  if (off != 0) {
    p.x = pixel(p.x + std::floor(std::sin(rad) * off + 0.5));
    p.y = pixel(p.y - std::floor(std::cos(rad) * off + 0.5));
  }
  p.direction = direction;
  length -= startMargin_ + endMargin_;
  // A zero vector, or one used up by its margins, has no arrow.
  p.length = length > 0 ? length : MissingValue;
  return p;
}

// --- drawing ---------------------------------------------------------------------------------

void VectorLayerImpl::draw() {
  if (drawArea == nullptr) return;
  const auto n = static_cast<int32_t>(dataSets.size());
  for (int32_t k = 0; k < n; ++k) {
    const DataSetImpl& ds = *dataSets[static_cast<size_t>(k)];
    drawArea->setColorTableAt(1, &ds.color, 7);
    for (int32_t i = 0; i < static_cast<int32_t>(ds.values.size()); ++i) {
      const ArrowPlacement p = placeArrow(k, i);
      if (p.length == MissingValue) continue;
      arrow_.draw(drawArea, p.x, p.y, ds.lineWidth, ds.color, ds.edgeColor, ds.color,
                  ds.edgeColor, p.direction, p.length);
    }
  }
  // Labels get a pass of their own after every arrow, so that no later data set's arrow covers
  // them. The placement is worked out again for each label.
  for (int32_t k = 0; k < n; ++k) {
    const DataSetImpl& ds = *dataSets[static_cast<size_t>(k)];
    drawArea->setColorTableAt(1, &ds.color, 7);
    for (int32_t i = 0; i < static_cast<int32_t>(ds.values.size()); ++i) {
      TextBoxImpl* style = getLabelStyle(k, i);
      // An unset alignment is replaced in the style itself, before it is read below.
      if (style->alignment() == -1) style->setAlignment(swapXY ? 4 : 2);
      if (style->fontColor() == kLabelsOff) continue;
      const ArrowPlacement p = placeArrow(k, i);
      if (p.length == MissingValue) continue;
      const double a = bearing(p.direction);
      // Level arrows count as pointing up: bearings 90 and 270 both take 8, while 180 takes 2.
      int32_t position = (a <= 90 || a >= 270) ? 8 : 2;
      int32_t x = p.x;
      int32_t y = p.y;
      if (lengthScale_ == 3) {
        // At the arrow's middle, beside it.
        const double rad = p.direction * kDegree;
        // Half of the drawn length, margins already removed. Length 32 at bearing 90 moves the
        // label 16 pixels right.
        x = pixel(x + std::floor(std::sin(rad) * p.length * 0.5 + 0.5));
        y = pixel(y - std::floor(std::cos(rad) * p.length * 0.5 + 0.5));
        const int32_t own = style->alignment();
        if (own == 5) {
          position = 5;
        } else {
          // Opposite arrows lie on the same line, so the bearing is folded into a half turn: 225
          // becomes 45 and takes position 7. Lines within 30 degrees of vertical take 4.
          const double b = std::fmod(a, 180.0);
          position = (b <= 30 || b >= 150) ? 4 : b <= 85 ? 7 : b < 90 ? 8 : b < 95 ? 2 : 1;
          // These alignments ask for the other side of the line.
          if (own == 8 || isRightAligned(own)) position = rotateAlignment180(position);
        }
      }
      drawDataLabel(k, i, style, x, y, position, -1, -1, getValue(k, i));
    }
  }
}

// --- ranges -------------------------------------------------------------------------------------

double VectorLayerImpl::reduceX(Combine f) {
  double acc = LayerImpl::reduceX(f);
  // Only in scale 3 are the lengths x positions; they join the range so that it also covers the
  // arrows' ends.
  if (lengthScale_ != 3) return acc;
  for (double v : lengths_)
    if (v != MissingValue) acc = f(acc, v);
  return acc;
}

double VectorLayerImpl::reduceY(Axis* axis, Combine f) {
  double acc = LayerImpl::reduceY(axis, f);
  if (lengthScale_ != 3 || directions_.empty() || dataSets.empty()) return acc;
  // The end values count once, on the first data set's axis; a null axis stands for the layer's
  // own.
  if ((axis ? axis : layerAxis()) != dataSetAxis(*dataSets.front())) return acc;
  for (double v : directions_)
    if (v != MissingValue) acc = f(acc, v);
  return acc;
}

// --- legend ---------------------------------------------------------------------------------------

void VectorLayerImpl::addLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  const DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  // Both made before the legend takes them, so that neither is left without
  // an owner when the other cannot be made.
  std::unique_ptr<VectorShape> icon =
      arrow_.createIcon(ds.lineWidth, ds.color, ds.edgeColor, ds.color, ds.edgeColor);
  auto text = std::make_unique<LayerLegend>(this, dataSet);
  box->insertEntry(legendSortKey(dataSet), text.release(), ds.color, 0, icon.release());
}

void VectorLayerImpl::addUnnamedLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  const DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  // Filed under the hidden key instead of a sort key, with no text object.
  box->insertEntry(LegendBox::kHiddenKey, nullptr, ds.color, 0,
                   arrow_.createIcon(ds.lineWidth, ds.color, ds.edgeColor, ds.color, ds.edgeColor)
                       .release());
}

Shape* VectorLayerImpl::createLegendIcon(int32_t dataSet) {
  return new VectorLayerIcon(this, dataSet);
}

void VectorLayerIcon::paint(DrawArea* d, int32_t x, int32_t y) {
  LegendBox* box = legendBox();
  DataSet* set = vectorLayer_->getDataSet(dataSet_);
  // The null test on the data set also guards the direct indexing below.
  if (!box || !set || !d) return;
  const DataSetImpl& ds = *vectorLayer_->dataSets[static_cast<size_t>(dataSet_)];
  // Built afresh at each paint from the current settings and freed on return; the legend box only
  // borrows it.
  const std::unique_ptr<VectorShape> key =
      vectorLayer_->arrow().createIcon(ds.lineWidth, ds.color, ds.edgeColor, ds.color,
                                       ds.edgeColor);
  box->paintEntry(d, x, y, ds.color, 0, key.get(), nullptr, static_cast<int32_t>(0xFF000000u));
}

// --- image map and fields ----------------------------------------------------------------------------

const char* VectorLayerImpl::getDefaultImageMap() {
  return "x={x}&xLabel={xLabel}&dataSetName={dataSetName}&value={value}&dir={dir}&len={len}";
}

const char* VectorLayerImpl::getDefaultDataLabel() {
  // In scale 3 the label reads as start and end point: an arrow from (1, 2) to (4, 6) shows
  // (1,2)->(4,6).
  return lengthScale_ == 3 ? "({x},{value})->({len},{dir})" : "({len},{dir|0})";
}

IntArray VectorLayerImpl::getPointHotSpot(int32_t dataSet, int32_t dataItem) {
  const ArrowPlacement p = placeArrow(dataSet, dataItem);
  if (p.length == MissingValue) return {};
  // The corners are written to the layer's one buffer, so the next call overwrites them.
  return arrow_.getHotSpot(hotSpotBuffer_.data(), p.x, p.y, lineWidth, p.length, p.direction);
}

void VectorLayerImpl::formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                                       int32_t dataItem, double value) {
  if (dataItem >= 0) {
    const bool dir = std::strcmp(field, "dir") == 0;
    if (dir || std::strcmp(field, "len") == 0) {
      // Reports the numbers as given, not the placed arrow: length -10 at bearing 30 shows -10 and
      // 30, though it is drawn towards 210.
      const double v = dir ? rawDirection(dataItem) : rawLength(dataItem);
      if (formatter) templ.replaceField(formatter->format(templ.fieldBuffer(), v));
      return;
    }
  }
  LayerImpl::formatLayerField(templ, field, dataSet, dataItem, value);
}

}  // namespace zd
