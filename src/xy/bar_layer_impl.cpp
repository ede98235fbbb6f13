// BarLayerImpl: settings, custom outlines, the slot and bar widths, the x
// offset of aligned layers, automatic colours, legend entries and icons, and
// the hot spots of segments and slots.
#include "xy/bar_layer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "chart/legend_box_impl.h"
#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "core/shape_codes.h"
#include "draw/draw_area.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Marks an edge colour that is still to be chosen; prepareSymbols() replaces it.
constexpr int32_t kAutoColor = static_cast<int32_t>(0xFFFFFFFEu);
constexpr int32_t kNoEdge = static_cast<int32_t>(0xFFFFFFFFu);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// Stands for a corner radius the caller left out.
constexpr int32_t kUnsetArg = static_cast<int32_t>(0x80000001u);
constexpr int64_t kLimit = kCoordinateLimit;

// The outline of a bar without a custom one.
constexpr int32_t kDefaultRect[8] = {-500, 0, 500, 0, 500, 1000, -500, 1000};

// Cuts toward zero and holds the result in the coordinate range. NaN gives 0, which the callers
// raise to a width of 1.
int64_t pixels(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(v), -static_cast<double>(kLimit),
                                         static_cast<double>(kLimit)));
}

}  // namespace

BarLayerImpl::BarLayerImpl() {
  // Automatic: resolved with the data sets' edge colours before painting.
  borderColor = kAutoColor;
}

BarLayerImpl::~BarLayerImpl() = default;

// --- settings -------------------------------------------------------------------

void BarLayerImpl::setBarGap(double gap, double subGap) {
  // A gap that is not a number has no width to give: ignored.
  if (std::isfinite(gap)) barGap = gap;
  // MissingValue is kept out of the field because there it would mean "use the pixel width":
  // computeWidths() would switch to subBarWidth.
  if (subGap != MissingValue && std::isfinite(subGap)) subBarGap = subGap;
}

// Storing MissingValue as the gap makes computeWidths() use the pixel width, until a later
// setBarGap() puts a ratio back.
void BarLayerImpl::setBarWidth(int32_t width, int32_t subWidth) {
  barWidth = width;
  barGap = MissingValue;
  subBarWidth = subWidth;
  // Without a bar width the sub-gap still divides the fixed group width: 30 pixels, two groups and
  // a gap of 0.2 give 30 / 2.2, so bars of 13 pixels.
  if (subWidth > 0) subBarGap = MissingValue;
}

void BarLayerImpl::setBarShape(int32_t shape, int32_t dataGroup, int32_t dataItem) {
  const IntArray points = shapeToPolygon(shape);
  // Frees the polygon when the method returns, which is soon enough because setBarShape2() stores
  // a copy of the points.
  const std::unique_ptr<const int32_t[]> owned(points.data);
  setBarShape2(points, dataGroup, dataItem);
}

void BarLayerImpl::setBarShape2(IntArray shape, int32_t dataGroup, int32_t dataItem) {
  // Outlines are (x, y) pairs: an odd last number has no partner and is
  // dropped, so that one number alone removes the outline.
  const int32_t count = shape.len & ~1;
  const std::pair<int32_t, int32_t> key{dataGroup, dataItem};
  if (count < 1) {
    barShapes.erase(key);
    return;
  }
  // An outline with room for the new one takes it in place, as bars drawn
  // before may still point at it; otherwise the new one is made aside.
  if (const auto it = barShapes.find(key);
      it != barShapes.end() && it->second.capacity() >= static_cast<size_t>(count)) {
    it->second.assign(shape.begin(), shape.begin() + count);
    return;
  }
  std::vector<int32_t> outline(shape.begin(), shape.begin() + count);
  barShapes.insert_or_assign(key, std::move(outline));
}

// Radii (10, left out) become 10, 10, 0, 0, and (10, 4, left out) become 10, 10, 4, 4. In both
// cases the r4 passed in is ignored.
void BarLayerImpl::setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) {
  if (r2 == kUnsetArg) {
    r2 = r1;
    r3 = 0;
    r4 = 0;
  } else if (r3 == kUnsetArg) {
    // r3 and r4 must take the old r2 before it is overwritten with r1.
    r3 = r2;
    r4 = r2;
    r2 = r1;
  }
  cornerRadius[0] = r1;
  cornerRadius[1] = r2;
  cornerRadius[2] = r3;
  cornerRadius[3] = r4;
}

void BarLayerImpl::setIconSize(int32_t height, int32_t width) {
  iconHeight = height;
  iconWidth = width;
}

void BarLayerImpl::setOverlapRatio(double ratio, bool firstOnTop) {
  // An overlap is a negative sub-gap: a ratio of 0.5 is stored as -0.5. It shares the field with
  // setBarGap() and setBarWidth(), so the last call wins.
  if (std::isfinite(ratio)) subBarGap = -ratio;
  overlapFirstOnTop = firstOnTop;
}

DataSet* BarLayerImpl::addDataSet(DoubleArray data, int32_t color, const char* name) {
  DataSet* ds = LayerImpl::addDataSet(data, color, name);
  // The base has just appended the set, so it is the last one. Its edge colour stays open until
  // prepareSymbols(), which lets the layer's border colour be set later.
  dataSets.back()->edgeColor = kAutoColor;
  return ds;
}

// --- outlines ---------------------------------------------------------------------

IntArray BarLayerImpl::lookupOutline(int32_t group, int32_t item) {
  if (!barShapes.empty()) {
    // A match on the item outranks one on the group: with outlines under (-1, 3) and (0, -1),
    // group 0 at item 3 gets the first.
    const std::pair<int32_t, int32_t> keys[4] = {{group, item}, {-1, item}, {group, -1}, {-1, -1}};
    for (const auto& key : keys) {
      auto it = barShapes.find(key);
      if (it != barShapes.end())
        return {static_cast<int32_t>(it->second.size()), it->second.data()};
    }
  }
  return {8, kDefaultRect};
}

int32_t BarLayerImpl::outlineGroup(int32_t dataSet) {
  if (combineMethod == 3) return dataSet;
  // A data set number out of range falls back to group 0 instead of reading past the list.
  if (dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return 0;
  return dataSets[static_cast<size_t>(dataSet)]->group;
}

const std::vector<int32_t>& BarLayerImpl::cylinderStops(int32_t a, int32_t b) {
  // Decoded only while the list is empty. Later calls get the same stops, whatever a and b they
  // pass.
  if (lightingStops.empty()) {
    const int32_t code =
        isLightingEffect(borderEffect) ? borderEffect : cylinderEffect(5, 8, 0.5, 0.5, 0.75);
    int32_t out[kLightingProfileMaxInts];
    IntArray p = decodeLightingEffect(out, code, std::max(a, 1), std::max(b, 0));
    // The stops are copied out because the decoded array lies in a local buffer that ends with
    // this block.
    lightingStops.assign(p.begin(), p.end());
  }
  return lightingStops;
}

void BarLayerImpl::setItemColor(int32_t color) {
  if (drawArea) drawArea->setColorTableAt(1, &color, 7);
}

// --- widths -------------------------------------------------------------------------

BarLayerImpl::Widths BarLayerImpl::computeWidths() {
  Widths w;
  const int64_t n = std::max(pointCount, 1);
  if (barGap != MissingValue) {
    const double lo = getMinX();
    const double hi = getMaxX();
    // The mean distance between points. A single point, or points all at one x, count as a step of
    // 1.
    w.step = (n >= 2 && hi > lo) ? (hi - lo) / static_cast<double>(n - 1) : 1.0;
    // The span reaches half a step beyond the outer points, so that it holds n whole slots. Points
    // at 0 to 4 span -0.5 to 4.5: at 100 pixels a step that is 500, a slot of 100, and with a gap
    // of 0.25 a group of 75.
    const int64_t span = std::llabs(int64_t{getXCoor(hi + w.step / 2)} -
                                    int64_t{getXCoor(lo - w.step / 2)});
    w.groupWidth = std::max<int64_t>(1, pixels((1 - barGap) * static_cast<double>(span) /
                                               static_cast<double>(n)));
    // TouchingBarGap is too small to change 1 - barGap, so the group comes out exactly one slot
    // wide. A gap of -0.5 makes it wider than the slot, which is overlapping and not touching.
    w.groupsTouch = barGap < 0 && w.groupWidth == span / n;
  } else {
    w.groupWidth = std::clamp<int64_t>(barWidth, 1, kLimit);
  }
  w.groups = combineMethod == 3 ? static_cast<int64_t>(dataSets.size())
                                : static_cast<int64_t>(dataGroups.size());
  const int64_t c = w.groups;
  if (subBarGap != MissingValue) {
    // Heavy overlap would make the divisor 0 or negative: held at 1, the
    // bars then lie over each other at the full group width.
    double divisor = static_cast<double>(c) + static_cast<double>(c - 1) * subBarGap;
    // Written as a negation so that a divisor that is not a number is caught as well.
    if (!(divisor >= 1)) divisor = 1;
    // A group of 75 with 3 bars and a gap of 0.2 gives 75 / 3.4, so 22 pixels a bar. The gap below
    // is then (75 - 66) / 2 = 4, the pitch 26 and the total 74.
    w.barWidth = std::max<int64_t>(1, pixels(static_cast<double>(w.groupWidth) / divisor));
    w.barsTouch = subBarGap < 0 && c > 0 && w.barWidth == w.groupWidth / c;
  } else {
    // May be 0 or negative here; draw() raises the painted width to at least 1.
    w.barWidth = std::clamp<int64_t>(subBarWidth, -kLimit, kLimit);
  }
  // The test for fewer than two groups also keeps the division by c - 1 away from zero.
  w.gapPixels = (c < 2 || subBarGap == 0) ? 0 : (w.groupWidth - w.barWidth * c) / (c - 1);
  w.pitch = w.barWidth + w.gapPixels;
  w.total = (c - 1) * w.gapPixels + w.barWidth * c;
  // Groups that touch leave no room between slots, so their bars must fill the slot edge to edge
  // as well.
  if (w.groupsTouch) w.barsTouch = true;
  return w;
}

// Gives the distance from the slot's centre to the centre of bar k, so that other layers can line
// up with the bars. The widths follow the rules of computeWidths().
int32_t BarLayerImpl::getDataSetXOffset(int32_t k) {
  const int64_t c = combineMethod == 3 ? static_cast<int64_t>(dataSets.size())
                                       : static_cast<int64_t>(dataGroups.size());
  if (pointCount <= 0 || c < 2) return 0;
  const double n = pointCount;
  // The position counted from the middle bar: -1, 0, 1 for three bars, -0.5 and 0.5 for two.
  const double t = (2.0 * k + 1 - static_cast<double>(c)) / 2;
  const double lo = getMinX();
  const double hi = getMaxX();
  const double h = (pointCount >= 2 && hi > lo) ? ((hi - lo) / (n - 1)) / 2 : 0.5;
  const double s =
      std::fabs(static_cast<double>(getXCoor(hi + h)) - static_cast<double>(getXCoor(lo - h))) / n;
  double offset = 0;
  if (barGap == TouchingBarGap) {
    // Touching bars share out the whole slot: a slot of 90 with three bars gives -30, 0 and 30.
    offset = t * s / static_cast<double>(c);
  } else {
    const int64_t g = barGap == MissingValue ? std::clamp<int64_t>(barWidth, 1, kLimit)
                                             : std::max<int64_t>(1, pixels((1 - barGap) * s));
    if (subBarGap == TouchingBarGap) {
      offset = t * static_cast<double>(g) / static_cast<double>(c);
    } else {
      int64_t w = subBarWidth;
      if (subBarGap != MissingValue) {
        double divisor = static_cast<double>(c) + static_cast<double>(c - 1) * subBarGap;
        if (!(divisor >= 1)) divisor = 1;
        w = std::max<int64_t>(1, pixels(static_cast<double>(g) / divisor));
      }
      const int64_t gap = subBarGap == 0 ? 0 : (g - w * c) / (c - 1);
      // With a group of 75, bars of 22 and a gap of 4, three bars lie at -26, 0 and 26.
      offset = t * static_cast<double>(w + gap);
    }
  }
  return roundToInt32(std::clamp(offset, -static_cast<double>(kLimit),
                                 static_cast<double>(kLimit)));
}

// --- colours ------------------------------------------------------------------------

void BarLayerImpl::prepareSymbols() {
  // "No edge" is 0xFFFFFFFF, which the base pass would read as "the layer's
  // border colour" (-1) and outline every plain bar: the data sets made
  // edgeless here get it back after that pass, before the legend entries
  // (whose icons read it) are made.
  std::vector<size_t> edgeless;
  for (size_t d = 0; d < dataSets.size(); ++d) {
    DataSetImpl& ds = *dataSets[d];
    if (ds.edgeColor != kAutoColor) continue;
    ds.edgeColor = borderColor;
    // Only sets that are automatic under an automatic border, with no custom outlines in the
    // layer, become edgeless.
    if (borderColor == kAutoColor && barShapes.empty()) edgeless.push_back(d);
  }
  // Has to follow the loop, which tells an automatic border by the old value.
  if (borderColor == kAutoColor) borderColor = static_cast<int32_t>(0xFFFF0001u);
  const int32_t order = legendOrder;
  // Held at 2, the value for which the last step adds no entries, while the base pass runs; the
  // real order is then put back.
  legendOrder = 2;
  LayerImpl::prepareSymbols();
  legendOrder = order;
  for (const size_t d : edgeless) dataSets[d]->edgeColor = kNoEdge;
  if (legendOrder != 2 && chart && chart->legendBox()) addLegendEntries();
}

// --- legend -------------------------------------------------------------------------

std::unique_ptr<Shape> BarLayerImpl::makeIconShape(int32_t dataSet) {
  if (dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return nullptr;
  DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  setItemColor(ds.color);
  // The icon takes the outline of the first item that has a value. If none has one it takes the
  // last item, and an empty set counts as item 0 below.
  int32_t item = static_cast<int32_t>(ds.values.size()) - 1;
  for (size_t j = 0; j < ds.values.size(); ++j) {
    if (ds.values[j] != MissingValue) {
      item = static_cast<int32_t>(j);
      break;
    }
  }
  const IntArray outline = lookupOutline(outlineGroup(dataSet), std::max(item, 0));
  const bool depth = hasDepth();
  // An outline of one point, or of two with the second at height 0, stands for a round bar and not
  // a polygon.
  const bool shortCircle = outline.len < 6 && (outline.len < 4 || outline[3] == 0);
  const bool cylinder = (!depth && outline.len == 0) || shortCircle;
  if (iconWidth == 0 || iconHeight == 0 || (!depth && !cylinder)) return nullptr;

  int32_t w = iconWidth;
  int32_t h = iconHeight;
  // Sizes of 0 have returned above, so below 1 means negative, or automatic. If only one side is
  // given, the icon is a square of that side.
  if (w < 1 && h < 1) {
    LegendBox* box = chart ? chart->legendBox() : nullptr;
    w = box ? box->getKeyWidth() : 10;
    h = box ? box->getKeyHeight() : 10;
    if (w < 1) w = 10;
    if (h < 1) h = 10;
    // Custom outlines get a square box so that they are not stretched: a key of 14 by 10 becomes
    // 11 by 11.
    if (!barShapes.empty() && !cylinder) w = h = std::min(w, h) + 1;
  } else if (w < 1) {
    w = h;
  } else if (h < 1) {
    h = w;
  }
  if (cylinder) return std::make_unique<BarIcon2DCircle>(*this, w, h, ds.color, ds.edgeColor);

  int32_t edge = kNoColor;
  const int32_t e = ds.edgeColor;
  // Widened before taking the absolute value, as the lowest 32-bit number has no positive
  // counterpart in 32 bits.
  const int32_t absEffect = static_cast<int32_t>(std::llabs(int64_t{borderEffect}) & 0x7FFFFFFF);
  // A visible edge colour of the data set's own comes first. The cases after it use a darker shade
  // of the fill, or the fill itself when there is no draw area.
  if (e != kNoEdge && e != kAutoColor && drawArea && drawArea->getARGBColor(e) != kNoColor) {
    edge = drawArea->getARGBColor(e);
  } else if (e == kAutoColor || (e == kNoEdge && isBarLightingEffect(borderEffect) && depth)) {
    edge = drawArea ? drawArea->adjustBrightness(ds.color, 0.75) : ds.color;
  } else if (outline.data == kDefaultRect && (absEffect & 0x1000) != 0) {
    edge = drawArea ? drawArea->adjustBrightness(ds.color, 0.75) : ds.color;
  }
  return std::make_unique<PolygonShape>(outline, w, h, ds.color, edge);
}

void BarLayerImpl::addLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  const DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  std::unique_ptr<Shape> icon = makeIconShape(dataSet);
  auto text = std::make_unique<LayerLegend>(this, dataSet);
  // Both pointers are released to the legend box, so nothing here may use or free them afterwards.
  box->insertEntry(legendSortKey(dataSet), text.release(), ds.color, 0, icon.release());
}

void BarLayerImpl::addUnnamedLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  // Not listed, but the legend sizes its keys for the icon.
  box->insertEntry(LegendBox::kHiddenKey, nullptr, dataSets[static_cast<size_t>(dataSet)]->color,
                   0, makeIconShape(dataSet).release());
}

Shape* BarLayerImpl::createLegendIcon(int32_t dataSet) { return new BarLayerIcon(this, dataSet); }

void BarLayerImpl::BarLayerIcon::paint(DrawArea* d, int32_t x, int32_t y) {
  LegendBox* const box = legendBox();
  if (!box || !d || dataSet_ < 0 || static_cast<size_t>(dataSet_) >= bars_->dataSets.size())
    return;
  // Built anew at every paint, so the icon follows the current shape and size settings. It must
  // live until paintEntry() returns.
  std::unique_ptr<Shape> shape = bars_->makeIconShape(dataSet_);
  box->paintEntry(d, x, y, bars_->dataSets[static_cast<size_t>(dataSet_)]->color, 0, shape.get(),
                  nullptr, 0);
}

// --- hot spots ------------------------------------------------------------------------

IntArray BarLayerImpl::getPointHotSpot(int32_t dataSet, int32_t dataItem) {
  if (dataItem < 0) return {};
  const auto outlineOf = [&](size_t d) -> IntArray {
    if (d >= barSegments.size() || static_cast<size_t>(dataItem) >= barSegments[d].size())
      return {};
    const SegmentRecord& r = barSegments[d][static_cast<size_t>(dataItem)];
    // No bar means that the value was missing or its bar was not made.
    if (!r.bar) return {};
    return r.bar->hotSpotOutline(r.low, r.high, r.number);
  };
  if (dataSet >= 0) return outlineOf(static_cast<size_t>(dataSet));

  // The whole slot: the box around every data set's outline.
  bool found = false;
  int32_t box[4] = {0, 0, 0, 0};
  const auto add = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!found) {
      box[0] = x1;
      box[1] = y1;
      box[2] = x2;
      box[3] = y2;
      found = true;
      return;
    }
    box[0] = std::min(box[0], x1);
    box[1] = std::min(box[1], y1);
    box[2] = std::max(box[2], x2);
    box[3] = std::max(box[3], y2);
  };
  for (size_t d = 0; d < barSegments.size(); ++d) {
    const IntArray c = outlineOf(d);
    // The length tells the kind of outline. Three numbers are a circle: centre 50, 40 with radius
    // 10 adds the box 40, 30 to 60, 50.
    if (c.len == 3) {
      add(clampToInt32(int64_t{c[0]} - c[2]), clampToInt32(int64_t{c[1]} - c[2]),
          clampToInt32(int64_t{c[0]} + c[2]), clampToInt32(int64_t{c[1]} + c[2]));
    } else if (c.len == 4) {
      // Two opposite corners, which may come in any order.
      add(std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3]));
    } else {
      // Each point of a polygon widens the box as a rectangle of no size; an odd last number is
      // left out.
      for (int32_t k = 0; k + 1 < c.len; k += 2) add(c[k], c[k + 1], c[k], c[k + 1]);
    }
  }
  if (!found) return {};
  // The returned array only points to its numbers, so they are copied to a member. The next call
  // for a whole slot overwrites them.
  std::copy(box, box + 4, slotRect);
  return {4, slotRect};
}

// True when the two flags agree: with upright bars unless the first set is on top, with swapped
// axes only when it is.
bool BarLayerImpl::isDataSetOrderReversed() { return overlapFirstOnTop == swapXY; }

}  // namespace zd
