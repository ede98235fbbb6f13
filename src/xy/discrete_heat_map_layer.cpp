// DiscreteHeatMapLayerImpl: the cell grid, its painting, labels, ranges,
// fields, hot spots and image map.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/discrete_heat_map_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Paints the heat map's cells and answers questions about them from one pixel grid. draw converts
// the x and y positions to xEdges_ and yEdges_ and the z values to cellColors_. cellRect turns a
// column and row of that grid into a rectangle, and forEachCell walks the cells that have one, so
// cells, labels, hot spots and the image map agree on every corner. With no grid, hot spots and
// the image map come back empty. The ranges and text fields work from the data positions instead
// and need no drawing.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kLabelsOff = static_cast<int32_t>(0xFF000000u);
// An edge whose position does not exist: the cells beside it are not drawn.
constexpr int32_t kNoEdge = INT32_MIN;

bool isPosition(double v) { return v != MissingValue && std::isfinite(v); }

int32_t signOf(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

std::vector<double> centreBoundaries(const std::vector<double>& m) {
  std::vector<double> b;
  const size_t n = m.size();
  if (n == 0) return b;
  b.reserve(n + 1);
  // A single centre has no neighbour to take a step from, and the end formulas below read two
  // centres.
  if (n == 1) {
    b.push_back(m[0] - 0.5);
    b.push_back(m[0] + 0.5);
    return b;
  }
  // The first centre minus half the first step, written as one fraction. Centres 1, 2, 4 give the
  // boundaries 0.5, 1.5, 3 and 5.
  b.push_back((3 * m[0] - m[1]) / 2);
  for (size_t i = 0; i + 1 < n; ++i) b.push_back((m[i] + m[i + 1]) / 2);
  b.push_back((3 * m[n - 1] - m[n - 2]) / 2);
  // A boundary made from a missing centre is itself missing.
  for (size_t i = 0; i <= n; ++i) {
    // lo is the first of the two centres boundary i was made from; with three centres the
    // boundaries 0 to 3 use lo = 0, 0, 1, 1. The sums above also ran on missing centres, so their
    // results are overwritten here. If the middle one of three centres is missing, all four
    // boundaries are.
    const size_t lo = i == 0 ? 0 : (i == n ? n - 2 : i - 1);
    if (!isPosition(m[lo]) || !isPosition(m[lo + 1])) b[i] = MissingValue;
  }
  return b;
}

int32_t directCellColor(double z) {
  // Beyond ±2^63 the rounded value has no 64-bit form to take the low bits of.
  if (z == MissingValue || !std::isfinite(z) || !(std::fabs(z) < 9.2233720368547758e18))
    return kNoColor;
  // Halves round up, and going through the 64-bit integer keeps the low 32 bits for negative
  // values and for colours written as unsigned numbers: -1 and 4294967295 both give -1.
  return static_cast<int32_t>(static_cast<uint32_t>(
      static_cast<uint64_t>(static_cast<int64_t>(std::floor(z + 0.5)))));
}

DiscreteHeatMapLayerImpl::~DiscreteHeatMapLayerImpl() { delete colorAxis_; }

// --- settings ------------------------------------------------------------------------

ColorAxis* DiscreteHeatMapLayerImpl::setColorAxis(int32_t x, int32_t y, int32_t alignment,
                                                  int32_t length, int32_t orientation) {
  // The colour axis is made by attach, so attach must have run before this is called.
  colorAxis_->setAxisPos(x, y, alignment);
  colorAxis_->setLength(length);
  colorAxis_->setAxisSide(orientation);
  return colorAxis_;
}

void DiscreteHeatMapLayerImpl::setZData(DoubleArray z) { copyDataArray(zValues_, z); }

void DiscreteHeatMapLayerImpl::attach(int32_t index, XYChartImpl* c, DrawArea* d,
                                      ValueFormatter* f) {
  LayerImpl::attach(index, c, d, f);
  // The new axis is made before the old one is deleted, so colorAxis_ still points to a live
  // object if the making throws. A second attach ends the life of any axis pointer handed out
  // earlier.
  ColorAxisImpl* made = createColorAxis(c, d, f);
  delete colorAxis_;
  colorAxis_ = made;
}

void DiscreteHeatMapLayerImpl::renderSymbols() {
  LayerImpl::renderSymbols();
  if (directColoring_ || !colorAxis_) return;
  // The search starts from an inverted pair, so the first value present replaces both ends: 3,
  // missing, 7 scales the axis to 3..7. When no value is present, autoScale receives the inverted
  // pair itself.
  double lo = MissingValue;
  double hi = -MissingValue;
  for (double z : zValues_) {
    if (z == MissingValue) continue;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  colorAxis_->autoScale(lo, hi);
  colorAxis_->applySyncedScale();
}

void DiscreteHeatMapLayerImpl::paintOverlay() {
  if (colorAxis_) colorAxis_->draw();
}

// --- the grid ---------------------------------------------------------------------------

const std::vector<double>& DiscreteHeatMapLayerImpl::yPositions() const {
  // Static, so that the reference returned stays valid when there is no data set.
  static const std::vector<double> kNone;
  return dataSets.empty() ? kNone : dataSets.front()->values;
}

bool DiscreteHeatMapLayerImpl::isCentreMode() const {
  const auto nx = static_cast<int64_t>(xData.size());
  const auto ny = static_cast<int64_t>(yPositions().size());
  if (nx < 1 || ny < 1) return true;
  // Boundaries enclose one cell fewer each way than there are positions. With 4 x and 3 y
  // positions that is 6 cells: 6 z values fit, so the positions are boundaries; 12 do not, so they
  // are centres. The product is taken in 64 bits so that long arrays cannot overflow it.
  return (nx - 1) * (ny - 1) < static_cast<int64_t>(zValues_.size());
}

bool DiscreteHeatMapLayerImpl::cellRect(int32_t column, int32_t row, Cell& cell) const {
  if (column < 0 || row < 0) return false;
  // There is one more edge than there are columns. This also rejects everything while the grid is
  // empty, which keeps the size() - 1 below from wrapping.
  if (static_cast<size_t>(column) + 1 >= xEdges_.size()) return false;
  if (static_cast<size_t>(row) + 1 >= yEdges_.size()) return false;
  // Row after row: with 5 x edges there are 4 columns, and column 2 of row 1 is value 6. A z array
  // shorter than the grid leaves the last cells without a value.
  const int64_t index = static_cast<int64_t>(xEdges_.size() - 1) * row + column;
  if (index >= static_cast<int64_t>(zValues_.size())) return false;
  if (zValues_[static_cast<size_t>(index)] == MissingValue) return false;
  int64_t x1 = xEdges_[static_cast<size_t>(column)];
  int64_t x2 = xEdges_[static_cast<size_t>(column) + 1];
  int64_t y1 = yEdges_[static_cast<size_t>(row)];
  int64_t y2 = yEdges_[static_cast<size_t>(row) + 1];
  if (x1 == kNoEdge || x2 == kNoEdge || y1 == kNoEdge || y2 == kNoEdge) return false;
  if (cellGap_ != -1) {
    // Neighbours share an edge pixel, so gap + 1 pixels are taken off, split between the two ends.
    // For a gap of 2, a is 1 and b is 2: cells 10..20 and 20..30 become 11..18 and 21..28, leaving
    // pixels 19 and 20 free.
    const int64_t a = (static_cast<int64_t>(cellGap_) + 1) / 2;
    const int64_t b = (static_cast<int64_t>(cellGap_) + 1) - a;
    // Edges may run towards smaller pixels, as on a reversed axis; the sign makes both insets
    // point into the cell. It is 0 for a cell of no extent, which is then left as it is.
    const int32_t sx = signOf(x2 - x1);
    const int32_t sy = signOf(y2 - y1);
    x1 += a * sx;
    x2 -= b * sx;
    y1 += a * sy;
    y2 -= b * sy;
    // A gap wider than the cell leaves it empty rather than inverted.
    if ((x2 - x1) * sx < 0 || (y2 - y1) * sy < 0) return false;
  }
  cell = Cell{column, row, static_cast<int32_t>(index), clampToInt32(x1), clampToInt32(y1),
              clampToInt32(x2), clampToInt32(y2)};
  // Exchanged only after the gap is applied. The corners are not sorted: x1 may exceed x2 and y1
  // may exceed y2, so callers that need a side take the min or max.
  if (swapXY) {
    std::swap(cell.x1, cell.y1);
    std::swap(cell.x2, cell.y2);
  }
  return true;
}

template <class F>
void DiscreteHeatMapLayerImpl::forEachCell(F&& visit) const {
  if (yEdges_.size() < 2 || xEdges_.size() < 2) return;
  const int64_t columns = static_cast<int64_t>(xEdges_.size()) - 1;
  const auto nz = static_cast<int64_t>(zValues_.size());
  Cell cell{};
  // Stops at the end of the z values even inside a row: 3 columns and 7 values visit two full rows
  // and one cell. Cells that cellRect refuses are skipped, so visit needs no checks of its own.
  for (int64_t r = 0; r + 1 < static_cast<int64_t>(yEdges_.size()) && columns * r < nz; ++r)
    for (int64_t c = 0; c < columns && columns * r + c < nz; ++c)
      if (cellRect(static_cast<int32_t>(c), static_cast<int32_t>(r), cell)) visit(cell);
}

void DiscreteHeatMapLayerImpl::draw() {
  // Cleared before any return, so a draw without data does not leave the previous grid to the hot
  // spots and the image map.
  xEdges_.clear();
  yEdges_.clear();
  if (dataSets.empty() || zValues_.empty() || xData.empty() || yPositions().empty()) return;
  Axis* const yAxisOf0 = dataSetAxis(*dataSets.front());

  // 1. The pixel edges, converted once.
  const bool centre = isCentreMode();
  const std::vector<double> xs = centre ? centreBoundaries(xData) : xData;
  const std::vector<double> ys = centre ? centreBoundaries(yPositions()) : yPositions();
  xEdges_.reserve(xs.size());
  for (double v : xs) xEdges_.push_back(isPosition(v) ? getXCoor(v) : kNoEdge);
  yEdges_.reserve(ys.size());
  for (double v : ys) yEdges_.push_back(isPosition(v) ? getYCoor2(v, yAxisOf0) : kNoEdge);

  // 2. The colours, in one call to the colour axis.
  const auto nz = static_cast<int32_t>(zValues_.size());
  cellColors_.assign(zValues_.size(), kNoColor);
  if (directColoring_) {
    for (size_t i = 0; i < zValues_.size(); ++i) cellColors_[i] = directCellColor(zValues_[i]);
  } else if (colorAxis_) {
    colorAxis_->mapColors(cellColors_.data(), nz, DoubleArray(nz, zValues_.data()),
                          static_cast<int32_t>(xEdges_.size()) - 1, false);
  }
  // Tested only after the edges and colours are made, so hot spots and the image map work without
  // a drawing surface.
  if (yEdges_.size() < 2 || drawArea == nullptr) return;

  // 3.1 The cells.
  const int32_t edge = dataSets.front()->edgeColor;
  forEachCell([&](const Cell& c) {
    const int32_t color = cellColors_[static_cast<size_t>(c.index)];
    drawArea->setColorTableAt(1, &color, 7);
    drawArea->rect(c.x1, c.y1, c.x2, c.y2, edge, color, borderEffect);
  });

  // 3.2 The labels; none at all while the style every cell would take is off.
  if (customLabels.empty() && getLabelStyle(0, 0)->fontColor() == kLabelsOff) return;
  // A second pass, so that no cell is painted over a neighbour's label.
  forEachCell([&](const Cell& c) {
    TextBoxImpl* style = getLabelStyle(0, c.index);
    // The default is written into the style itself, so later cells that share the style find it
    // set.
    if (style->alignment() == -1) style->setAlignment(swapXY ? 4 : 2);
    if (style->fontColor() == kLabelsOff) return;
    const int32_t a = style->alignment();
    // The alignment picks the anchor on the cell: 1, 4, 7 its left side, 3, 6, 9 its right, 1, 2,
    // 3 its bottom and 7, 8, 9 its top; otherwise the middle, rounded down, so 10..21 gives 15.
    // The sum is a double, so two large coordinates cannot overflow.
    const int32_t x = (a == 1 || a == 4 || a == 7)   ? std::min(c.x1, c.x2)
                      : (a == 3 || a == 6 || a == 9) ? std::max(c.x1, c.x2)
                                                     : clampToInt32(std::floor(
                                                           (double(c.x1) + c.x2) / 2));
    const int32_t y = (a == 1 || a == 2 || a == 3)   ? std::max(c.y1, c.y2)
                      : (a == 7 || a == 8 || a == 9) ? std::min(c.y1, c.y2)
                                                     : clampToInt32(std::floor(
                                                           (double(c.y1) + c.y2) / 2));
    const int32_t color = cellColors_[static_cast<size_t>(c.index)];
    // Set again for each label, since the cell pass left the last cell's colour in this entry.
    drawArea->setColorTableAt(1, &color, 7);
    drawDataLabel(c.column, c.row, style, x, y, a, -1, -1,
                  zValues_[static_cast<size_t>(c.index)]);
  });
}

// --- ranges -------------------------------------------------------------------------------

double DiscreteHeatMapLayerImpl::reduceX(Combine f) {
  double acc = LayerImpl::reduceX(f);
  Axis* x = chart ? chart->xAxis() : nullptr;
  if (dataSets.empty() || (x && x->getIndent() == 1) || xData.empty() || yPositions().empty() ||
      !isCentreMode())
    return acc;
  // Centres alone would cut the outer cells in half. Centres 1, 2, 3 add 0.5 and 3.5 to the range;
  // positions that are boundaries add nothing here.
  const std::vector<double> b = centreBoundaries(xData);
  if (b.front() != MissingValue) acc = f(acc, b.front());
  if (b.back() != MissingValue) acc = f(acc, b.back());
  return acc;
}

double DiscreteHeatMapLayerImpl::reduceY(Axis* axis, Combine f) {
  double acc = LayerImpl::reduceY(axis, f);
  if (dataSets.empty() || xData.empty() || yPositions().empty() || !isCentreMode()) return acc;
  Axis* const asked = axis ? axis : layerAxis();
  Axis* const own = dataSetAxis(*dataSets.front());
  // The y positions belong to data set 0's axis, so no other axis is stretched by the cells. A
  // null axis stands for the layer's own.
  if (asked != own || (own && own->getIndent() == 1)) return acc;
  const std::vector<double> b = centreBoundaries(yPositions());
  if (b.front() != MissingValue) acc = f(acc, b.front());
  if (b.back() != MissingValue) acc = f(acc, b.back());
  return acc;
}

// --- hot spots and image map ---------------------------------------------------------------

IntArray DiscreteHeatMapLayerImpl::getPointHotSpot(int32_t column, int32_t row) {
  Cell c{};
  if (!cellRect(column, row, c)) return {};
  // Kept in a member, so the storage outlives the call; the next cell found overwrites it.
  hotSpotRect_ = {c.x1, c.y1, c.x2, c.y2};
  return IntArray(4, hotSpotRect_.data());
}

IntArray DiscreteHeatMapLayerImpl::getHotSpotRect(int32_t column, int32_t row) {
  // The cell is checked against the heat map's own grid, not against the
  // values of a data set, so that every column is reachable.
  return getPointHotSpot(column, row);
}

const char* DiscreteHeatMapLayerImpl::writeImageMap(const char* url, const char* extraAttr,
                                                    int32_t ox, int32_t oy) {
  textBuffer.rewind();
  if (xEdges_.empty()) return "";
  forEachCell([&](const Cell& c) {
    // forEachCell cannot be stopped early, so after a failure the remaining cells return at once.
    if (textBuffer.failed()) return;
    const int32_t coords[4] = {c.x1, c.y1, c.x2, c.y2};
    const double z = zValues_[static_cast<size_t>(c.index)];
    writeImageMapPolygon(textBuffer, 4, coords, ox, oy, url, extraAttr,
                         [&](const char* text, uint32_t mode) {
                           return formatText(text, c.column, c.row, mode, z);
                         });
  });
  return textBuffer.text();
}

// --- fields ----------------------------------------------------------------------------------

double DiscreteHeatMapLayerImpl::xAt(int32_t i) {
  if (i < 0) return MissingValue;
  const auto n = static_cast<int32_t>(xData.size());
  if (n == 0 || i < n) return getXPosition(i);
  // Past the last centre: one step on, so that the last column has an end.
  if (i == n && isCentreMode()) return n == 1 ? xData[0] + 1 : 2 * xData[n - 1] - xData[n - 2];
  return MissingValue;
}

double DiscreteHeatMapLayerImpl::yAt(int32_t j) {
  if (j < 0) return MissingValue;
  const std::vector<double>& y = yPositions();
  const auto n = static_cast<int32_t>(y.size());
  if (j < n) return getValue(0, j);
  if (j == n && n > 0 && isCentreMode()) return n == 1 ? y[0] + 1 : 2 * y[n - 1] - y[n - 2];
  return MissingValue;
}

const char* DiscreteHeatMapLayerImpl::axisLabel(Axis* axis, const char* format, double at,
                                                double mid) {
  if (axis == nullptr) return "";
  // The label is looked up at the cell's start, then at its middle, so ticks at either place are
  // found.
  if (const char* t = axis->formatTickLabel(format, at)) return t;
  if (const char* t = axis->formatTickLabel(format, mid)) return t;
  return "";
}

void DiscreteHeatMapLayerImpl::formatLayerField(FieldTemplate& templ, const char* field,
                                                int32_t column, int32_t row, double value) {
  // Counted from the data rather than the pixel edges, so zIndex needs no drawn grid. Four x
  // boundaries make 3 columns, and column 1 of row 2 is item 7.
  const int64_t columns = static_cast<int64_t>(xData.size()) - (isCentreMode() ? 0 : 1);
  auto number = [&](double v) {
    if (formatter) templ.replaceField(formatter->format(templ.fieldBuffer(), v));
  };
  auto mid = [](double a, double b) {
    // Averaging the missing marker would give a number that no longer compares equal to it.
    return a == MissingValue || b == MissingValue ? MissingValue : (a + b) / 2;
  };
  const auto is = [field](const char* name) { return std::strcmp(field, name) == 0; };
  const int32_t zIndex = clampToInt32(columns * row + column);
  if (is("z") || is("value")) return number(value);
  if (is("x")) return number(xAt(column));
  if (is("x2")) return number(xAt(column + 1));
  if (is("xMid")) return number(mid(xAt(column), xAt(column + 1)));
  if (is("xIndex")) return number(column);
  if (is("y")) return number(yAt(row));
  if (is("y2")) return number(yAt(row + 1));
  if (is("yMid")) return number(mid(yAt(row), yAt(row + 1)));
  if (is("yIndex")) return number(row);
  if (is("zIndex") || is("dataItem")) return number(zIndex);
  if (is("xLabel") || is("x2Label")) {
    Axis* axis = chart ? (is("xLabel") ? chart->xAxis() : chart->xAxis2()) : nullptr;
    templ.replaceField(axisLabel(axis, templ.fieldBuffer(), xAt(column),
                                 mid(xAt(column), xAt(column + 1))));
    return;
  }
  if (is("yLabel") || is("y2Label")) {
    Axis* axis = chart ? (is("yLabel") ? chart->yAxis() : chart->yAxis2()) : nullptr;
    templ.replaceField(
        axisLabel(axis, templ.fieldBuffer(), yAt(row), mid(yAt(row), yAt(row + 1))));
    return;
  }
  // Other names are passed on with data set 0 and the cell's z index as the item.
  formatOtherField(templ, 0, zIndex, field);
}

}  // namespace zd
