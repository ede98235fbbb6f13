// BaseBoxLayerImpl: item widths, the draw loop with the data labels, the
// item hot spot, the value fields and the box painter of the box layers.
#include "xy/base_box_layer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr int32_t kNotGiven = static_cast<int32_t>(0x80000001u);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);

int32_t heldCoor(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

// The automatic radius of a box w pixels across.
int32_t automaticRadius(int64_t w) {
  // Up to 5 pixels and above 18 the radius is (w + 5) / 8 in whole numbers: 2 gives 0, 5 gives 1,
  // 19 gives 3, 27 gives 4. Between them the steps are set by hand, 2 for 6 to 13 and 3 for 14 to
  // 18, where the formula would give 1 or 2.
  if (w > 18 || w <= 5) return heldCoor((w + 5) / 8);
  if (w >= 14) return 3;
  return 2;
}

// The place of a name is the number of the data set it reads: formatLayerField passes the index on
// to getValue, so "close" reads data set 3, the one previousClose carries. The order must stay
// that in which the factories add the series.
constexpr const char* kPriceFields[] = {"high", "low", "open", "close"};

}  // namespace

BaseBoxLayerImpl::BaseBoxLayerImpl() { combineMethod = 0; }

BaseBoxLayerImpl::~BaseBoxLayerImpl() = default;

// --- settings ------------------------------------------------------------------------

void BaseBoxLayerImpl::setDataGap(double gap) {
  // A NaN or infinite gap gives no width; MissingValue (finite) selects the
  // fixed width.
  if (!std::isfinite(gap)) return;
  dataGap = gap;
}

void BaseBoxLayerImpl::setDataWidth(int32_t width) {
  dataWidth = width;
  // computeHalfWidths reads dataWidth only while the gap holds this marker. A later setDataGap
  // with another finite value takes over again.
  dataGap = MissingValue;
}

void BaseBoxLayerImpl::setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) {
  // r2 is tested first, so r3 and r4 are ignored when it is not given. (4, not given) stores 4, 4,
  // 4, 4 and (4, 0, not given) stores 4, 4, 0, 0. The marker is itself negative, so r1 left at it
  // means automatic radii.
  if (r2 == kNotGiven) {
    cornerRadius = {r1, r1, r1, r1};
  } else if (r3 == kNotGiven) {
    cornerRadius = {r1, r1, r2, r2};
  } else {
    cornerRadius = {r1, r2, r3, r4};
  }
}

// --- widths ----------------------------------------------------------------------------

void BaseBoxLayerImpl::computeHalfWidths() {
  if (dataGap != MissingValue) {
    // The span runs from half a slot before the least x to half a slot past the greatest, and is
    // divided by the number of points. With 10 points over 200 pixels and a gap of 0.1, an item
    // gets 200 * 0.9 / 10 = 18 pixels. The absolute value below covers an axis that runs
    // backwards.
    const int64_t p1 = getXCoor(getMaxX() + 0.5);
    const int64_t p2 = getXCoor(getMinX() - 0.5);
    const double n = std::max(pointCount, 1);
    // Held to the coordinate limit: a gap far below 0 asks for more.
    const double wd = (1 - dataGap) * static_cast<double>(std::llabs(p1 - p2)) / n;
    const int32_t w = clampToRange(wd, 1, kCoordinateLimit);
    // The pixel at x itself is counted apart from the halves. A width of 19 gives 9 and 9; 18
    // gives half 8, and the left side takes the extra pixel, 9 and 8; 20 gives 9 and 9, so 19
    // pixels are covered.
    const int32_t half = (w - 1) / 2;
    leftHalfWidth = rightHalfWidth = half;
    if (w % 2 == 0 && half % 2 == 0) leftHalfWidth = half + 1;
    return;
  }
  // A width below 1 still draws one pixel; one beyond the coordinate limit
  // is held there.
  const int32_t w = std::clamp(dataWidth, 1, kCoordinateLimit);
  // Here left + 1 + right is exactly w: 4 gives 2 and 1, 5 gives 2 and 2, 1 gives 0 and 0.
  leftHalfWidth = w / 2;
  rightHalfWidth = w - leftHalfWidth - 1;
}

int32_t BaseBoxLayerImpl::offsetCoor(int32_t x, int64_t d) { return heldCoor(int64_t{x} + d); }

int32_t BaseBoxLayerImpl::valueCoor(double value) {
  // With no data set there is no front() to ask, so the layer's own axis stands in.
  Axis* const axis = dataSets.empty() ? layerAxis() : dataSetAxis(*dataSets.front());
  return getYCoor2(value, axis);
}

// --- the draw context -------------------------------------------------------------------

void BaseBoxLayerImpl::BoxDrawContext::resetBounds() {
  // The minima start above the maxima, which is what boundsEmpty tests, and the first widen
  // replaces all four.
  bounds = {0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF};
}

void BaseBoxLayerImpl::BoxDrawContext::widen(int32_t x, int32_t y) {
  bounds[0] = std::min(bounds[0], x);
  bounds[1] = std::max(bounds[1], x);
  bounds[2] = std::min(bounds[2], y);
  bounds[3] = std::max(bounds[3], y);
}

void BaseBoxLayerImpl::drawItemLine(BoxDrawContext& context, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2, int32_t color, int32_t width) {
  // The exchange comes before widen as well as before the line, because the bounds are page pixels
  // and draw() places the label from them.
  if (context.swap) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  context.drawArea->line(x1, y1, x2, y2, color, width);
  context.widen(x1, y1);
  context.widen(x2, y2);
}

void BaseBoxLayerImpl::drawBoxItem(BoxDrawContext& context, int32_t x1, int32_t y1, int32_t x2,
                                   int32_t y2, int32_t edgeColor, int32_t effect) {
  const bool swap = context.swap;
  // This is the box's horizontal extent on the page. The corners are still in the layer frame
  // here, so on a swapped chart it is the difference of the y values.
  const int64_t across = swap ? std::llabs(int64_t{y1} - y2) : std::llabs(int64_t{x1} - x2);
  // A copy, because an automatic radius depends on the size of this box and the context's radii
  // serve the items that follow.
  std::array<int32_t, 4> c = context.radii;
  for (int32_t& r : c)
    if (r < 0) r = automaticRadius(across);
  // The radii follow the box's direction on the page.
  const bool f = swap == (y1 > y2);
  // On an unswapped chart a box whose y1 lies below y2 has its radii reversed: 1, 2, 3, 4 becomes
  // 4, 3, 2, 1. On a swapped chart it is the box with y1 <= y2 that is reversed, and the next step
  // then exchanges the first and third radius. Both tests need the corners before their exchange.
  std::array<int32_t, 4> r = f ? c : std::array<int32_t, 4>{c[3], c[2], c[1], c[0]};
  if (swap) r = {r[2], r[1], r[0], r[3]};
  if (swap) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }

  // The fill is a palette reference, so the caller must have put the item's colour into entry 7
  // before this call.
  int32_t fill = kItemColor;
  int32_t code = 0;
  bool edgeAbsent = false;
  if (effect != 0) {
    const bool barLighting = isBarLightingEffect(effect);
    edgeAbsent = (barLighting || hasShapeEffect(effect)) &&
                 (edgeColor == kNoColor || edgeColor == kItemColor);
    if (barLighting) {
      int32_t stops[4];
      const IntArray t = barLightingTransform(stops, effect, 1.0);
      if (swap) {
        // The lighting runs along the value axis, horizontally here and vertically in the other
        // branch. Taking the larger and smaller end keeps its direction the same whichever corner
        // came first.
        fill = context.drawArea->linearLightingColor(t.size(), t.data, kItemColor,
                                                     std::max(x1, x2), 0, std::min(x1, x2), 0);
      } else {
        fill = context.drawArea->linearLightingColor(t.size(), t.data, kItemColor, 0,
                                                     std::min(y1, y2), 0, std::max(y1, y2));
      }
      // Each box has its own lighting colour; once the surface has no dynamic
      // colour left (65536 per surface), the boxes are filled flat instead of
      // not at all.
      if (fill == kNoColor) fill = kItemColor;
    } else {
      code = effectForShapeKind(effect, swap ? 4 : 8);
    }
  }
  if (edgeAbsent) {
    // A box without extent in one direction is not grown, or a line at y 50 would become a bar
    // from 49 to 51. Its edge takes the fill instead.
    if (x1 == x2 || y1 == y2) {
      edgeColor = fill;
    } else {
      // The fill reaches one pixel further, where the edge would have been.
      const auto grow = [](int32_t& a, int32_t& b) {
        if (a <= b) {
          a = heldCoor(int64_t{a} - 1);
          b = heldCoor(int64_t{b} + 1);
        } else {
          a = heldCoor(int64_t{a} + 1);
          b = heldCoor(int64_t{b} - 1);
        }
      };
      grow(x1, x2);
      grow(y1, y2);
      // The radii grow with the box, but 0 stays 0 so that square corners remain square.
      for (int32_t& v : r) v = v > 0 ? clampToInt32(int64_t{v} + 1) : 0;
      edgeColor = kNoColor;
    }
  }
  context.drawArea->boxWithEffect(x1, y1, x2, y2, r[0], r[1], r[2], r[3], edgeColor, fill, code);
  context.widen(x1, y1);
  context.widen(x2, y2);
}

// --- closes -------------------------------------------------------------------------------

double BaseBoxLayerImpl::previousClose(int32_t item, double leadValue) {
  // closeCarryNext_ is the first item whose close has not been taken in yet. With closes 5,
  // missing, 7 and a lead of 3, items 0 to 3 get 3, 5, 5, 7. leadValue is read only when the carry
  // starts again, so it must not change within a rising pass.
  if (closeCarryNext_ < 0 || item < closeCarryNext_) {
    closeCarryNext_ = 0;
    closeCarryValue_ = leadValue;
  }
  for (; closeCarryNext_ < item; ++closeCarryNext_) {
    const double v = getValue(3, closeCarryNext_);
    if (v != MissingValue) closeCarryValue_ = v;
  }
  return closeCarryValue_;
}

// --- the draw loop --------------------------------------------------------------------------

void BaseBoxLayerImpl::draw() {
  if (!drawArea) return;
  // Settings or data may have changed since the last pass.
  closeCarryNext_ = -1;
  if (pointCount < 1 || dataSets.size() < 2) return;

  BoxDrawContext context;
  context.drawArea = drawArea;
  context.swap = swapXY;
  context.radii = cornerRadius;
  // On a reversed x axis the radii change places within each pair, 1, 2, 3, 4 becoming 2, 1, 4, 3.
  // This holds for all items; drawBoxItem handles what depends on the single box.
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  if (xAxis && xAxis->isReversedRange())
    context.radii = {cornerRadius[1], cornerRadius[0], cornerRadius[3], cornerRadius[2]};
  computeHalfWidths();

  for (int32_t i = 0; i < pointCount; ++i) {
    const double xValue = getXPosition(i);
    if (xValue == MissingValue) continue;
    const int32_t x = getXCoor(xValue);
    // Without this the label would be placed by the extent of the earlier items too.
    context.resetBounds();
    drawItem(context, i, x);

    TextBoxImpl* const style = getLabelStyle(0, i);
    if (!style || style->fontColor() == kNoColor || context.boundsEmpty()) continue;
    int32_t position = style->alignment();
    if (position == -1) position = swapXY ? 4 : 2;
    const auto middle = [](int32_t a, int32_t b) {
      return static_cast<int32_t>((int64_t{a} + b) / 2);
    };
    // The anchor starts at the middle of the item and moves to the side the alignment names. With
    // bounds x 90 to 110 and y 40 to 80 and x at 100, position 2 gives (100, 40), 8 gives (100,
    // 80) and 6 gives (110, 60).
    int32_t ax = swapXY ? middle(context.bounds[0], context.bounds[1]) : x;
    int32_t ay = swapXY ? x : middle(context.bounds[2], context.bounds[3]);
    if (position >= 1 && position <= 3) ay = context.bounds[2];
    if (position >= 7 && position <= 9) ay = context.bounds[3];
    if (position == 4) ax = context.bounds[0];
    if (position == 6) ax = context.bounds[1];
    // The first data set with a value at this item carries the label, and the break keeps it to
    // one label per item.
    for (int32_t d = 0; d < static_cast<int32_t>(dataSets.size()); ++d) {
      const double v = getValue(d, i);
      if (v == MissingValue) continue;
      drawDataLabel(d, i, style, ax, ay, position, -1, -1, v);
      break;
    }
  }
}

// --- hot spots ---------------------------------------------------------------------------------

IntArray BaseBoxLayerImpl::getPointHotSpot(int32_t, int32_t dataItem) {
  const double xValue = getXPosition(dataItem);
  if (xValue == MissingValue || dataSets.empty()) return {};
  double hi = -MissingValue;
  double lo = MissingValue;
  bool any = false;
  for (const auto& ds : dataSets) {
    const double v = ds->getValue(dataItem);
    if (v == MissingValue) continue;
    any = true;
    hi = std::max(hi, v);
    lo = std::min(lo, v);
  }
  if (!any) return {};
  const int32_t x = getXCoor(xValue);
  int64_t ya = valueCoor(hi);
  int64_t yb = valueCoor(lo);
  // In 64 bits: the least size may be any int.
  const int64_t span = std::llabs(ya - yb);
  // The missing pixels are shared between both ends, the odd one going to the larger: a span of 2
  // with a least size of 5 moves the ends by 1 and 2. The references let ya and yb keep their
  // roles when the axis is reversed.
  if (minImageMapSize > span) {
    const int64_t m = minImageMapSize - span;
    int64_t& smaller = ya <= yb ? ya : yb;
    int64_t& larger = ya <= yb ? yb : ya;
    smaller -= m / 2;
    larger += m - m / 2;
  }
  // The widths are worked out anew so that the rectangle follows the present settings, whether or
  // not draw() has run since they changed.
  computeHalfWidths();
  const int64_t left = std::max<int64_t>(plotX, int64_t{x} - leftHalfWidth);
  const int64_t right = std::min<int64_t>(int64_t{plotX} + plotWidth, int64_t{x} + rightHalfWidth);
  // The rectangle is kept in the layer because the returned array is built on its address; the
  // next call writes over it.
  hotSpotRect = {heldCoor(left), heldCoor(ya), heldCoor(right), heldCoor(yb)};
  if (swapXY) hotSpotRect = {hotSpotRect[1], hotSpotRect[0], hotSpotRect[3], hotSpotRect[2]};
  return {4, hotSpotRect.data()};
}

// --- templates and fields -----------------------------------------------------------------------

const char* BaseBoxLayerImpl::getDefaultImageMap() {
  return "x={x}&xLabel={xLabel}&high={high}&low={low}&open={open}&close={close}";
}

const char* BaseBoxLayerImpl::getDefaultDataLabel() {
  return "{open}\n{high}\n{low}\n{close}";
}

const char* const* BaseBoxLayerImpl::valueFieldNames(int32_t& count) {
  count = static_cast<int32_t>(std::size(kPriceFields));
  return kPriceFields;
}

void BaseBoxLayerImpl::formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                                        int32_t dataItem, double value) {
  int32_t count = 0;
  const char* const* names = valueFieldNames(count);
  // The kind's names come before the base's fields. The value is read from data set k, not from
  // the dataSet or value passed in, so "low" gives the same number whichever data set carries the
  // label. Without a formatter a matching field is left as it stands.
  for (int32_t k = 0; k < count; ++k) {
    if (std::strcmp(field, names[k]) != 0) continue;
    if (formatter) templ.replaceField(formatter->format(templ.fieldBuffer(), getValue(k, dataItem)));
    return;
  }
  LayerImpl::formatLayerField(templ, field, dataSet, dataItem, value);
}

}  // namespace zd
