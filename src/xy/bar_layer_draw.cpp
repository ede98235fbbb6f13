// BarLayerImpl - drawing: the x slots, the bars of each data group in paint
// order, the combining of a group's values into segments, and the data and
// aggregate labels, painted after all bars so that they lie above them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "axis/axis.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/bar_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// A label style whose font colour is this value paints nothing, so draw() skips its label
// altogether.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr double kLimit = kCoordinateLimit;

// NaN is tested first because a clamp lets it through: each comparison with NaN is false. The
// result is finite and within the coordinate limit, so it can be converted to an integer.
double heldPixel(double v) {
  // A sum near the top of the double range may map to an infinite pixel.
  if (std::isnan(v)) return kLimit;
  return std::clamp(v, -kLimit, kLimit);
}

// Halves go toward the larger pixel: 2.5 gives 3 and -2.5 gives -2.
int64_t roundedPixel(double v) { return static_cast<int64_t>(std::floor(heldPixel(v) + 0.5)); }

}  // namespace

// For each slot and group the values become entries, the entries become segments of one Bar, the
// bar is painted and its labels are queued. The queue is painted in a last pass.
void BarLayerImpl::draw() {
  // Reset before the early returns, and before the bars the old records point to are destroyed, so
  // that a draw with nothing to show leaves no hot spots behind.
  barSegments.assign(dataSets.size(), {});
  for (size_t d = 0; d < dataSets.size(); ++d) barSegments[d].resize(dataSets[d]->values.size());
  bars.clear();
  extendsCache.clear();
  if (!drawArea || pointCount <= 0 || dataSets.empty()) return;
  // The labels wait until every bar is drawn; nothing reads them after.
  std::vector<DeferredLabel> deferredLabels;
  size_t valueCount = 0;
  for (const auto& ds : dataSets) valueCount += ds->values.size();

  const Widths wd = computeWidths();
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  const bool reversed = xAxis && xAxis->isReversedRange();
  const int64_t n = pointCount;
  const int64_t c = wd.groups;
  if (c <= 0) return;
  // The 64-bit sum cannot overflow, and min and max put the two edges in order whatever the sign
  // of the width.
  const int64_t plotLo = std::min<int64_t>(plotX, int64_t{plotX} + plotWidth);
  const int64_t plotHi = std::max<int64_t>(plotX, int64_t{plotX} + plotWidth);

  // The data sets of each group, as index ranges.
  std::vector<std::pair<size_t, size_t>> groupRange(static_cast<size_t>(c), {0, 0});
  // Side by side, every data set is a group of its own. Otherwise a range runs from the first to
  // the last set of a group, so the sets of one group must stand next to each other: groups 0, 0,
  // 1 give {0, 2} and {2, 3}.
  if (combineMethod == 3) {
    for (size_t d = 0; d < dataSets.size(); ++d) groupRange[d] = {d, d + 1};
  } else {
    for (size_t d = 0; d < dataSets.size(); ++d) {
      const auto g = static_cast<size_t>(dataSets[d]->group);
      // A negative group number turns into a huge index and is skipped here too.
      if (g >= groupRange.size()) continue;
      if (groupRange[g].first == groupRange[g].second) groupRange[g] = {d, d};
      groupRange[g].second = d + 1;
    }
  }
  // The inequality works as an exclusive or: swapped axes flip the paint order. Only the order
  // changes, as the offset of a group still comes from its own number q.
  const bool reverseGroups =
      (overlapFirstOnTop && subBarGap < 0 && !wd.barsTouch) != swapXY;
  const bool touching =
      barGap == TouchingBarGap || (combineMethod == 3 && subBarGap == TouchingBarGap);
  const int64_t snap = wd.groupWidth / 5;
  std::vector<BarEntry> entries;

  for (int64_t p = 0; p < n; ++p) {
    // On a reversed axis the last item is drawn first, so slots are painted in the same pixel
    // direction either way: with 5 points, p = 0 draws item 4.
    const auto i = static_cast<int32_t>(reversed ? n - 1 - p : p);
    const double x = getXPosition(i);
    if (x == MissingValue) continue;
    const int64_t centre = getXCoor(x);
    // Both edges are inclusive: a width of 5 around pixel 100 covers 98 to 102, a width of 4
    // covers 98 to 101.
    int64_t left = centre - wd.groupWidth / 2;
    int64_t right = left + wd.groupWidth - 1;
    if (wd.groupsTouch) {
      // Neighbouring slots share the midpoints between their x pixels.
      const double here = xValueToPixel(x);
      const int32_t prev = reversed ? i + 1 : i - 1;
      // The neighbour on the other side: for i = 3 with prev = 4 this is 2.
      const int32_t next = 2 * i - prev;
      const auto edgeToward = [&](int32_t k, bool previous, int64_t fallback) -> int64_t {
        if (k >= 0 && k < n) {
          const double xk = getXPosition(k);
          if (xk == MissingValue) return fallback;
          return roundedPixel((here + heldPixel(xValueToPixel(xk))) / 2);
        }
        // Past the first or last item there is no neighbour, so the edge lies half a step out,
        // toward smaller x on the previous side unless the axis is reversed.
        const double half = (previous != reversed) ? -wd.step / 2 : wd.step / 2;
        const int64_t e = roundedPixel(xValueToPixel(x + half));
        // The outermost bars reach the plot's edge when they nearly do.
        const bool larger = previous == swapXY;
        const int64_t plotEdge = larger ? plotHi : plotLo;
        // With a group width of 50 the snap is 10: an edge 9 pixels from the plot's edge moves
        // onto it, one 10 pixels away stays.
        if (std::llabs(e - plotEdge) < snap) return plotEdge;
        return e;
      };
      const int64_t prevEdge = edgeToward(prev, true, swapXY ? right : left);
      const int64_t nextEdge = edgeToward(next, false, swapXY ? left : right);
      left = std::min(prevEdge, nextEdge);
      right = std::max(prevEdge, nextEdge);
    }
    const int64_t slot = right - left + 1;
    // Bars that do not touch are centred: 44 pixels of bars in a slot of 50 start 3 pixels in.
    const int64_t start = wd.barsTouch ? left : left + (slot - wd.total) / 2;

    for (int64_t g = 0; g < c; ++g) {
      const int64_t q = reverseGroups ? c - 1 - g : g;
      const auto [first, last] = groupRange[static_cast<size_t>(q)];
      if (first == last) continue;
      int64_t offset = 0;
      int64_t width = 0;
      if (wd.barsTouch) {
        offset = q * slot / c;
        // Each bar but the last is one pixel wider, to share its edge with the next. A slot of 100
        // with 3 groups gives offsets 0, 33 and 66 and a width of 34 for each.
        width = q == c - 1 ? slot - offset : (q + 1) * slot / c - offset + 1;
      } else {
        offset = q * wd.pitch;
        width = std::max<int64_t>(wd.barWidth, 1);
      }

      // The group's values combined into entries.
      entries.clear();
      double posSum = 0;
      double negSum = 0;
      double absTotal = 0;
      int32_t present = 0;
      int32_t largest = -1;
      int32_t smallest = -1;
      double largestValue = 0;
      double smallestValue = 0;
      // The percentages need the absolute total and the count of values before the first entry can
      // be placed, hence a pass of its own.
      for (size_t d = first; d < last; ++d) {
        const double v = dataSets[d]->getValue(i);
        if (v == MissingValue) continue;
        ++present;
        absTotal += std::fabs(v);
      }
      if (present == 0) continue;
      double running = 0;
      int32_t k = 0;
      for (size_t d = first; d < last; ++d) {
        DataSetImpl& ds = *dataSets[d];
        const double v = ds.getValue(i);
        if (v == MissingValue) continue;
        Axis* const axis = dataSetAxis(ds);
        double at = v;
        if (combineMethod == 1 || combineMethod == 3) {
          // Positive and negative values stack away from zero separately: 3, -2, 4 end at 3, -2
          // and 7. Side by side, a group holds one set, so the sum is the value itself.
          if (v >= 0) {
            posSum += v;
            at = posSum;
          } else {
            negSum += v;
            at = negSum;
          }
        } else if (combineMethod == 4) {
          running += std::fabs(v);
          ++k;
          // Values 1 and 3 end at 25 and 100 percent. When all are zero the bar is split evenly
          // instead of dividing by zero: two zeros end at 50 and 100.
          at = absTotal != 0 ? 100 * running / absTotal : 100.0 * k / present;
        } else {
          // The largest is sought among values from 0 up and the smallest among those below 0, so
          // either may stay -1. On a tie the later set wins as largest, the earlier as smallest.
          if (v >= 0 && (largest < 0 || v >= largestValue)) {
            largest = static_cast<int32_t>(d);
            largestValue = v;
          }
          if (v < 0 && (smallest < 0 || v < smallestValue)) {
            smallest = static_cast<int32_t>(d);
            smallestValue = v;
          }
        }
        entries.push_back({v, heldPixel(yValueToPixel(at, axis)), static_cast<int32_t>(d)});
      }
      // Overlaid values are added from the smallest magnitude outward, so each segment covers only
      // what reaches beyond the ones before. Equal magnitudes keep the order of their data sets.
      if (combineMethod != 1 && combineMethod != 3 && combineMethod != 4)
        std::stable_sort(entries.begin(), entries.end(), [](const BarEntry& a, const BarEntry& b) {
          return std::fabs(a.value) < std::fabs(b.value);
        });

      const auto firstSet = static_cast<int32_t>(first);
      std::unique_ptr<Bar> bar = Bar::make(*this, firstSet, i, start + offset, width);
      if (!bar) continue;
      for (const BarEntry& e : entries) {
        DataSetImpl& ds = *dataSets[static_cast<size_t>(e.dataSet)];
        setItemColor(ds.color);
        const SegmentRecord r = bar->addSegment(e.pixel, ds.color, ds.edgeColor);
        std::vector<SegmentRecord>& row = barSegments[static_cast<size_t>(e.dataSet)];
        // A data set may have fewer values than the layer has points, so its row may end before
        // item i.
        if (static_cast<size_t>(i) < row.size()) row[static_cast<size_t>(i)] = r;
      }
      bar->paint(touching);

      // Data labels, each over its own segment.
      double lowest = bar->baselinePixel();
      double highest = lowest;
      for (const BarEntry& e : entries) {
        DataSetImpl& ds = *dataSets[static_cast<size_t>(e.dataSet)];
        TextBoxImpl* const style = getLabelStyle(e.dataSet, i);
        const double to = std::trunc(e.pixel);
        // A segment starts at the extent reached so far on its own side. From a baseline at 300,
        // ends at 250, 200 and 330 start at 300, 250 and 300.
        const double from = to <= std::trunc(lowest) ? std::trunc(lowest) : std::trunc(highest);
        // The extents move before the label tests below, since a segment without a label still
        // shifts the start of the next.
        lowest = std::min(lowest, e.pixel);
        highest = std::max(highest, e.pixel);
        if (!style || style->fontColor() == kNoColor) continue;
        const double length = std::fabs(to - from);
        if (length < minLabelSize) continue;
        int32_t maxHeight = -1;
        int32_t maxWidth = -1;
        if (minLabelSize < 0) (swapXY ? maxWidth : maxHeight) = clampToInt32(length);
        const BarAnchor a = bar->labelAnchor(style->alignment(), from, to);
        // The first label makes room for one a value: most labelled layers
        // label every value.
        if (deferredLabels.empty()) deferredLabels.reserve(valueCount);
        deferredLabels.push_back({e.dataSet, i, style, a.x, a.y, a.alignment, maxHeight, maxWidth,
                                  e.value, ds.color});
      }

      // Aggregate labels: the sums, the total or the extremes of the group.
      const int32_t group = dataSets[first]->group;
      const int32_t styleGroup =
          (combineMethod == 3 && dataGroups.size() == 1) ? firstSet : group;
      // Aggregate styles are kept under -2 for group 0, -3 for group 1 and so on, which cannot
      // meet a data set number.
      TextBoxImpl* const aggStyle = getLabelStyle(-2 - styleGroup, i);
      if (aggStyle && aggStyle->fontColor() != kNoColor) {
        const int32_t labelKey = -2 - group;
        const auto aggregate = [&](double value, double pixel, int32_t color) {
          const BarAnchor a = bar->aggregateAnchor(heldPixel(pixel));
          const int32_t align = aggStyle->alignment() == -1 ? a.alignment : aggStyle->alignment();
          // Painted at once instead of queued, so bars painted later can cover this label.
          if (a.side == 0 && hasDepth()) {
            setItemColor(color);
            drawDataLabel(labelKey, i, aggStyle, a.x, a.y, align, -1, -1, value);
            return;
          }
          deferredLabels.push_back({labelKey, i, aggStyle, a.x, a.y, align, -1, -1, value, color});
        };
        Axis* const axis = dataSetAxis(*dataSets[first]);
        const int32_t firstColor = dataSets[first]->color;
        if (combineMethod == 1 || combineMethod == 3) {
          // All-zero values still get one label, 0. Values of both signs get two, one at each end
          // of the bar.
          if (posSum > 0 || negSum == 0)
            aggregate(posSum, yValueToPixel(posSum, axis), firstColor);
          if (negSum < 0) aggregate(negSum, yValueToPixel(negSum, axis), firstColor);
        } else if (combineMethod == 4) {
          aggregate(absTotal, yValueToPixel(100, axis), firstColor);
        } else {
          for (const int32_t d : {largest, smallest}) {
            if (d < 0) continue;
            DataSetImpl& ds = *dataSets[static_cast<size_t>(d)];
            const double v = ds.getValue(i);
            aggregate(v, yValueToPixel(v, dataSetAxis(ds)), ds.color);
          }
        }
      }
      // Moved only after its last use here. The Bar object stays where it is, so the recorded
      // segments can go on pointing to it.
      bars.push_back(std::move(bar));
    }
  }

  // The labels, above every bar of the layer.
  for (const DeferredLabel& l : deferredLabels) {
    // The item colour is read before it is replaced and put back afterwards, so that each label
    // can refer to the colour of its own data set.
    const int32_t saved = drawArea->getARGBColor(static_cast<int32_t>(0xFFFF0007u));
    setItemColor(l.itemColor);
    drawDataLabel(l.dataSet, l.dataItem, l.style, l.x, l.y, l.alignment, l.maxHeight, l.maxWidth,
                  l.value);
    setItemColor(saved);
  }
}

}  // namespace zd
