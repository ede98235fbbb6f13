// AreaLayerImpl: overlay and stacked areas, their 3D faces, borders, data
// labels and hot-spot columns.
#include "xy/area_layer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "axis/axis.h"
#include "chart/text_box_impl.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/area_layer_painter.h"
#include "xy/swap_xy_drawer.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// As a gap colour this value leaves the gap open and splits the area into separate runs. As a
// label's font colour it suppresses the label.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// Brings a coordinate computed in 64 bits back to 32. The sums and products here are formed in
// int64_t first, so an extreme scale or depth is clamped at the limit instead of wrapping round to
// the other side of the chart.
int32_t held(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

// Puts the smaller coordinate first. An area below the baseline has its value line at the larger
// y, and the hot-spot corners rely on top <= bottom.
void ordered(int32_t& a, int32_t& b) {
  if (a > b) std::swap(a, b);
}

}  // namespace

// --- hot-spot columns ---------------------------------------------------------------

void AreaLayerImpl::updateColumns(int32_t dataSet, int32_t idx, int32_t prevIdx,
                                  const int32_t (&t)[8], bool stacked) {
  // Takes one drawn segment, from prevIdx to idx, and shares it between the columns of its two
  // ends: the half next to idx becomes that column's left part, the other half the right part of
  // prevIdx. In t, 0 and 1 are the previous point, 2 and 3 the current one, 5 the current bottom
  // and 7 the previous bottom. The indices need not be neighbours, as missing values are skipped
  // and a reversed axis is walked downwards.
  if (dataSet < 0 || static_cast<size_t>(dataSet) >= hotSpotColumns.size()) return;
  std::vector<HotSpotColumn>& cols = hotSpotColumns[static_cast<size_t>(dataSet)];
  const int64_t prevX = t[0], prevY = t[1], x = t[2], y = t[3], bottom = t[5],
                prevBottom = t[7];
  const auto fits = [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < cols.size(); };
  (void)stacked;  // every form writes only the columns a data set has
  if (fits(idx)) {
    HotSpotColumn& c = cols[static_cast<size_t>(idx)];
    // The left half rounds up and the right half below rounds down, so an odd sum leaves no shared
    // pixel column: for x 10 and 15 the right part of the first ends at 12 and the left part of
    // the second starts at 13.
    c.leftX = held((prevX + x + 1) / 2);
    c.leftTop = held((prevY + y + 1) / 2);
    c.leftBottom = held((prevBottom + bottom + 1) / 2);
    c.pointX = held(x);
    c.pointTop = held(y);
    c.pointBottom = held(bottom);
    ordered(c.leftTop, c.leftBottom);
    ordered(c.pointTop, c.pointBottom);
  }
  if (fits(prevIdx)) {
    HotSpotColumn& c = cols[static_cast<size_t>(prevIdx)];
    // The first point of a run is only ever seen as the previous one, so its own position is
    // filled in here. Later points already got theirs when they were the current point.
    if (c.pointX == -1) {
      c.pointX = held(prevX);
      c.pointTop = held(prevY);
      c.pointBottom = held(prevBottom);
      ordered(c.pointTop, c.pointBottom);
    }
    c.rightX = held((prevX + x) / 2);
    c.rightTop = held((prevY + y) / 2);
    c.rightBottom = held((prevBottom + bottom) / 2);
    ordered(c.rightTop, c.rightBottom);
  }
}

// Builds the outline of one point's column from what the last draw() stored. A negative dataSet
// merges the columns of all data sets at position j. The result is empty for an index out of range
// or a point that no segment touched.
IntArray AreaLayerImpl::getPointHotSpot(int32_t dataSet, int32_t j) {
  HotSpotColumn c;
  if (dataSet >= 0) {
    if (static_cast<size_t>(dataSet) >= hotSpotColumns.size()) return {};
    const auto& cols = hotSpotColumns[static_cast<size_t>(dataSet)];
    if (j < 0 || static_cast<size_t>(j) >= cols.size()) return {};
    c = cols[static_cast<size_t>(j)];
  } else {
    bool any = false;
    for (const auto& cols : hotSpotColumns) {
      if (j < 0 || static_cast<size_t>(j) >= cols.size()) continue;
      const HotSpotColumn& d = cols[static_cast<size_t>(j)];
      if (d.leftX != -1) {
        if (c.leftX == -1 || d.leftX < c.leftX) c.leftX = d.leftX;
        c.leftTop = c.leftX == d.leftX && c.leftTop == 0 ? d.leftTop : std::min(c.leftTop, d.leftTop);
        c.leftBottom = std::max(c.leftBottom, d.leftBottom);
      }
      if (d.pointX != -1) {
        // The first data set with a point here supplies the starting values. Without that, the
        // minimum below would be taken against the untouched default.
        if (!any) {
          c.pointX = d.pointX;
          c.pointTop = d.pointTop;
          c.pointBottom = d.pointBottom;
          any = true;
        }
        c.pointTop = std::min(c.pointTop, d.pointTop);
        c.pointBottom = std::max(c.pointBottom, d.pointBottom);
      }
      if (d.rightX != -1) {
        // rightTop is seeded before rightX is changed, because rightX == -1 is what shows that no
        // right part has been merged yet.
        if (c.rightX == -1) c.rightTop = d.rightTop;
        c.rightX = std::max(c.rightX, d.rightX);
        c.rightTop = std::min(c.rightTop, d.rightTop);
        c.rightBottom = std::max(c.rightBottom, d.rightBottom);
      }
    }
    if (!any) return {};
  }
  if (c.pointX == -1) return {};
  int32_t n = 0;
  // Corners are stored in unswapped coordinates and exchanged only here. The buffer needs room for
  // the longest outline, six corners or 12 numbers.
  const auto put = [&](int32_t x, int32_t y) {
    hotSpotCoords[static_cast<size_t>(n++)] = swapXY ? y : x;
    hotSpotCoords[static_cast<size_t>(n++)] = swapXY ? x : y;
  };
  // A run's first point has only a right half and its last only a left half, giving four corners;
  // a point between them has both, giving six. pointX is never set without one of the halves, so
  // these three cases suffice. The corners go round the outline in order, so it does not cross
  // itself.
  if (c.leftX == -1) {
    put(c.pointX, c.pointTop);
    put(c.pointX, c.pointBottom);
    put(c.rightX, c.rightBottom);
    put(c.rightX, c.rightTop);
  } else if (c.rightX == -1) {
    put(c.leftX, c.leftTop);
    put(c.leftX, c.leftBottom);
    put(c.pointX, c.pointBottom);
    put(c.pointX, c.pointTop);
  } else {
    put(c.leftX, c.leftTop);
    put(c.leftX, c.leftBottom);
    put(c.pointX, c.pointBottom);
    put(c.rightX, c.rightBottom);
    put(c.rightX, c.rightTop);
    put(c.pointX, c.pointTop);
  }
  return IntArray(n, hotSpotCoords.data());
}

// --- drawing --------------------------------------------------------------------------

void AreaLayerImpl::draw() {
  // The columns are reset before the early return, so a draw that paints nothing also clears the
  // hot spots of the draw before it. The return also keeps an empty layer from the division by the
  // number of data sets in drawOverlay.
  hotSpotColumns.resize(dataSets.size());
  for (size_t d = 0; d < dataSets.size(); ++d) {
    hotSpotColumns[d].assign(dataSets[d]->values.size(), HotSpotColumn{});
  }
  if (!drawArea || pointCount < 1 || dataSets.empty()) return;
  const auto baseY = static_cast<int32_t>(getBaseLineCoor());
  // One data set with method 1 is the same as an overlay, but method 4 goes through the stacked
  // path even for one set, since its values must still be scaled to percentages.
  const bool stacked = (combineMethod == 1 && dataSets.size() >= 2) || combineMethod == 4;
  if (stacked)
    drawStacked(baseY);
  else
    drawOverlay(baseY);
}

// Gives each data set an equal slice of the depth and paints from the last set to the first, so
// set 0 ends up in front. With a depth of 20 and three sets the step is 6, and set 2 is moved by
// 12 together with its own baseline.
void AreaLayerImpl::drawOverlay(int32_t b) {
  const auto n = static_cast<int32_t>(dataSets.size());
  int32_t sx = depthX / n, sy = depthY / n;
  if (swapXY) {
    sx = -sx;
    sy = -sy;
  }
  SwapXYDrawer drawer(drawArea, swapXY, depthX / n, depthY / n);
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  const bool reversed = xAxis && xAxis->isReversedRange();
  for (int32_t i = n - 1; i >= 0; --i) {
    DataSetImpl& ds = *dataSets[static_cast<size_t>(i)];
    int32_t color = ds.color;
    drawArea->setColorTableAt(1, &color, 7);
    const int32_t base = held(int64_t{b} - int64_t{i} * sy);
    AreaPainter painter(drawer, true, base, sx, -sy);
    Axis* const axis = dataSetAxis(ds);
    std::vector<AreaPoint> emitted;
    bool gapPending = false;
    const auto count = static_cast<int32_t>(ds.values.size());
    for (int32_t k = 0; k < count; ++k) {
      const int32_t idx = reversed ? count - 1 - k : k;
      const double xv = getXPosition(idx);
      const double v = ds.values[static_cast<size_t>(idx)];
      if (xv == MissingValue || v == MissingValue) {
        // The gap is noted on the last point before it, for the line pass below, and in
        // gapPending, for the fill of the next segment. With an open gap the run ends at once, so
        // the next point starts a new polygon.
        if (!emitted.empty()) emitted.back().gapAfter = true;
        gapPending = true;
        if (gapColor == kNoColor) painter.finishRun(ds.color, ds.edgeColor);
        continue;
      }
      const int32_t px = held(int64_t{getXCoor(xv)} + int64_t{i} * sx);
      const int32_t py = held(int64_t{getYCoor2(v, axis)} - int64_t{i} * sy);
      const int32_t fill = gapPending ? gapColor : ds.color;
      // The faces and the polygon segment reach back to the point the painter already holds, so
      // advance() must come after them.
      painter.topFace(px, py, fill, ds.edgeColor);
      painter.baselineFace(px, py, fill, ds.edgeColor);
      int32_t t[8];
      if (painter.addPoint(px, py, base, fill, ds.edgeColor, t)) {
        // emitted.back() is still the previous point, because the current one is appended only
        // after this call.
        updateColumns(i, idx, emitted.back().index, t, false);
      }
      painter.advance(px, py, base);
      emitted.push_back({px, py, idx, false});
      gapPending = false;
    }
    painter.finishRun(gapPending ? gapColor : ds.color, ds.edgeColor);
    if (!emitted.empty()) {
      drawer.endPolyline();
      // The line is drawn after the whole fill so that the fill cannot cover it. It crosses a
      // coloured gap but is broken at an open one.
      for (size_t k = 1; k < emitted.size(); ++k) {
        const AreaPoint& p = emitted[k - 1];
        if (p.gapAfter && gapColor == kNoColor) continue;
        drawer.polylineSegment(p.x, p.y, emitted[k].x, emitted[k].y, ds.edgeColor, ds.lineWidth);
      }
    }
    drawLabels(emitted, nullptr, i, ds.values, base, false, sx, sy);
  }
}

// Works in passes: totals, cumulative boundaries, 3D faces, front bands, lines, then labels. Each
// pass finishes for the whole stack before the next, so a band painted later cannot hide a lower
// set's line or label.
void AreaLayerImpl::drawStacked(int32_t b) {
  const auto n = static_cast<int32_t>(dataSets.size());
  const bool percent = combineMethod == 4;
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  const bool reversed = xAxis && xAxis->isReversedRange();
  Axis* const axis = dataSetAxis(*dataSets[0]);
  // A data set may be shorter than the layer's point count; positions past its end count as
  // missing.
  const auto valueAt = [&](int32_t d, int32_t idx) {
    const auto& v = dataSets[static_cast<size_t>(d)]->values;
    return idx >= 0 && static_cast<size_t>(idx) < v.size() ? v[static_cast<size_t>(idx)]
                                                            : MissingValue;
  };
  const auto size = static_cast<size_t>(pointCount);
  std::vector<double> totals(size, 0);
  if (percent) {
    for (size_t idx = 0; idx < size; ++idx) {
      double sum = 0;
      int32_t present = 0;
      bool allZero = true;
      for (int32_t d = 0; d < n; ++d) {
        const double v = valueAt(d, static_cast<int32_t>(idx));
        if (v == MissingValue) continue;
        sum += std::fabs(v);
        ++present;
        if (v != 0) allZero = false;
      }
      // When every value present is zero there is nothing to divide by, so the negated number of
      // values is stored as a marker, and the boundaries below are then spaced evenly.
      totals[idx] = !(sum > 0) && allZero ? -present : sum;
    }
  }
  // Boundary points of every data set, aligned by position.
  std::vector<std::vector<AreaPoint>> bounds(static_cast<size_t>(n));
  // The running sum at each position carries over from one data set to the next, and stays missing
  // until a set has a value there. After the loop it holds the full totals, which the last label
  // pass prints.
  std::vector<double> running(size, MissingValue);
  std::vector<int32_t> zeros(size, 0);
  for (int32_t d = 0; d < n; ++d) {
    auto& list = bounds[static_cast<size_t>(d)];
    for (int32_t k = 0; k < pointCount; ++k) {
      const int32_t idx = reversed ? pointCount - 1 - k : k;
      const auto u = static_cast<size_t>(idx);
      const double xv = getXPosition(idx);
      const double v = valueAt(d, idx);
      bool anyValue = false;
      for (int32_t e = 0; e < n && !anyValue; ++e) anyValue = valueAt(e, idx) != MissingValue;
      // A position is dropped only when its x is missing or no data set has a value there. That
      // test comes out the same for every set, so all lists have equal length and entry k is the
      // same position in each; bottomOf and the loops over m depend on this. A set missing alone
      // repeats the boundary below it: 10, missing, 5 gives 10, 10, 15, a band of no thickness.
      if (xv == MissingValue || (v == MissingValue && !anyValue)) {
        if (!list.empty()) list.back().gapAfter = true;
        continue;
      }
      if (v != MissingValue) {
        const double add = percent ? std::fabs(v) : v;
        running[u] = running[u] == MissingValue ? add : running[u] + add;
        if (v == 0) ++zeros[u];
      }
      double boundary = running[u];
      if (percent && boundary != MissingValue) {
        // Percentages use absolute values: -20 and 60 have a total of 80 and boundaries at 25 and
        // 100. For three zeros the total is -3 and the zero count runs 1, 2, 3, giving 33.3, 66.7
        // and 100.
        boundary = totals[u] < 0 ? -100.0 * zeros[u] / totals[u]
                                 : (totals[u] > 0 ? boundary / totals[u] * 100 : 0);
      }
      const int32_t y = boundary == MissingValue ? b : getYCoor2(boundary, axis);
      list.push_back({getXCoor(xv), y, idx, false});
    }
  }
  if (bounds[0].empty()) return;
  const size_t m = bounds[0].size();
  // The bottom of a band is the boundary of the set below at the same k, or the baseline for set
  // 0.
  const auto bottomOf = [&](int32_t d, size_t k) {
    return d == 0 ? b : bounds[static_cast<size_t>(d - 1)][k].y;
  };

  if (depthX != 0 || depthY != 0) {
    SwapXYDrawer drawer(drawArea, swapXY, depthX, depthY);
    const int32_t sx = swapXY ? -depthX : depthX, sy = swapXY ? -depthY : depthY;
    std::vector<AreaPainter> painters;
    painters.reserve(static_cast<size_t>(n));
    for (int32_t d = 0; d < n; ++d) painters.emplace_back(drawer, d == 0, b, sx, -sy);
    // Ends a 3D run: a face from the last top down to the band's bottom, the depth edge at that
    // corner, and the remaining baseline face. k must be the run's last point, as the bottom is
    // looked up there. A painter without points is left alone.
    const auto close = [&](int32_t d, size_t k, int32_t fill) {
      AreaPainter& p = painters[static_cast<size_t>(d)];
      if (p.count() == 0) return;
      const DataSetImpl& ds = *dataSets[static_cast<size_t>(d)];
      const int32_t bottom = bottomOf(d, k);
      p.topFace(p.prevX(), bottom, fill, ds.edgeColor);
      drawer.line(p.prevX(), bottom, static_cast<double>(p.prevX()) + sx, static_cast<double>(bottom) - sy, ds.edgeColor, 1);
      p.baselineFace(p.prevX(), b, fill, ds.edgeColor);
      p.restart();
    };
    // The outer loop is over positions, with all sets painted from the bottom up at each. Every
    // set therefore needs its own painter to remember its previous point.
    for (size_t k = 0; k < m; ++k) {
      for (int32_t d = 0; d < n; ++d) {
        const DataSetImpl& ds = *dataSets[static_cast<size_t>(d)];
        int32_t color = ds.color;
        drawArea->setColorTableAt(1, &color, 7);
        const auto& list = bounds[static_cast<size_t>(d)];
        const bool flagged = k > 0 && list[k - 1].gapAfter;
        if (flagged && gapColor == kNoColor) close(d, k - 1, ds.color);
        const int32_t fill = flagged ? gapColor : ds.color;
        AreaPainter& p = painters[static_cast<size_t>(d)];
        p.topFace(list[k].x, list[k].y, fill, ds.edgeColor);
        p.baselineFace(list[k].x, list[k].y, fill, ds.edgeColor);
        p.advance(list[k].x, list[k].y, bottomOf(d, k));
      }
    }
    for (int32_t d = 0; d < n; ++d) {
      const DataSetImpl& ds = *dataSets[static_cast<size_t>(d)];
      int32_t color = ds.color;
      drawArea->setColorTableAt(1, &color, 7);
      close(d, m - 1, bounds[static_cast<size_t>(d)][m - 1].gapAfter ? gapColor : ds.color);
    }
  }

  SwapXYDrawer drawer(drawArea, swapXY, depthX, depthY);
  for (int32_t d = 0; d < n; ++d) {
    const DataSetImpl& ds = *dataSets[static_cast<size_t>(d)];
    int32_t color = ds.color;
    drawArea->setColorTableAt(1, &color, 7);
    AreaPainter p(drawer, true, b, 0, 0);
    const auto& list = bounds[static_cast<size_t>(d)];
    // Fills the pending polygon first, then draws its closing side and baseline over it. restart()
    // comes last because the lines still need the run's first and previous points.
    const auto closeBand = [&] {
      if (p.count() == 0) return;
      p.flushPolygon();
      drawer.line(p.prevX(), p.prevBottom(), p.prevX(), p.prevY(), ds.edgeColor, 1);
      drawer.line(p.firstX(), b, p.prevX(), b, ds.edgeColor, 1);
      p.restart();
    };
    for (size_t k = 0; k < m; ++k) {
      const bool flagged = k > 0 && list[k - 1].gapAfter;
      if (flagged && gapColor == kNoColor) closeBand();
      const int32_t bottom = bottomOf(d, k);
      int32_t t[8];
      if (p.addPoint(list[k].x, list[k].y, bottom, flagged ? gapColor : ds.color, ds.edgeColor,
                     t)) {
        updateColumns(d, list[k].index, list[k - 1].index, t, true);
      }
      p.advance(list[k].x, list[k].y, bottom);
    }
    closeBand();
  }
  for (int32_t d = 0; d < n; ++d) {
    const DataSetImpl& ds = *dataSets[static_cast<size_t>(d)];
    int32_t color = ds.color;
    drawArea->setColorTableAt(1, &color, 7);
    drawer.endPolyline();
    const auto& list = bounds[static_cast<size_t>(d)];
    for (size_t k = 1; k < list.size(); ++k) {
      if (list[k - 1].gapAfter && gapColor == kNoColor) continue;
      drawer.polylineSegment(list[k - 1].x, list[k - 1].y, list[k].x, list[k].y, ds.edgeColor,
                             ds.lineWidth);
    }
  }
  for (int32_t d = 0; d < n; ++d) {
    drawLabels(bounds[static_cast<size_t>(d)], d == 0 ? nullptr : &bounds[static_cast<size_t>(d - 1)],
               d, dataSets[static_cast<size_t>(d)]->values, b, true, depthX, depthY);
  }
  int32_t lastColor = dataSets.back()->color;
  drawArea->setColorTableAt(1, &lastColor, 7);
  // Labels for the whole stack sit on the top boundary and show the running sums. In percentage
  // form that is the sum of absolute values, such as 80, not 100.
  drawLabels(bounds.back(), nullptr, -1, running, b, false, depthX, depthY);
}

// --- labels -----------------------------------------------------------------------------

void AreaLayerImpl::drawLabels(const std::vector<AreaPoint>& points,
                               const std::vector<AreaPoint>* lower, int32_t dataSet,
                               const std::vector<double>& values, int32_t baseY, bool stacked,
                               int32_t offX, int32_t offY) {
  for (size_t k = 0; k < points.size(); ++k) {
    const AreaPoint& p = points[k];
    if (p.index < 0 || static_cast<size_t>(p.index) >= values.size()) continue;
    const double value = values[static_cast<size_t>(p.index)];
    if (value == MissingValue) continue;
    TextBoxImpl* const style = getLabelStyle(dataSet, p.index);
    if (!style) continue;
    // The default is stored in the style object itself, not in a local copy, so the stacked test
    // for alignment 5 below sees the resolved value.
    if (style->alignment() == -1) style->setAlignment(swapXY ? 4 : 2);
    if (style->fontColor() == kNoColor) continue;
    const int32_t lowerY = lower && k < lower->size() ? (*lower)[k].y : baseY;
    int32_t maxH = -1, maxW = -1;
    int64_t ay = p.y;
    int64_t ax = p.x;
    if (stacked) {
      const int64_t thick = std::llabs(int64_t{p.y} - lowerY);
      // A negative minimum never skips a label; instead the band's thickness is passed on as a
      // limit for the label box. With a minimum of zero or more, thin bands lose their label and
      // the others get no limit.
      if (thick < minLabelSize) continue;
      if (minLabelSize < 0) (swapXY ? maxW : maxH) = held(thick);
    }
    int32_t align = 0;
    if (!swapXY)
      align = (p.y <= baseY) != stacked ? 2 : 8;
    else
      align = (p.y >= baseY) != stacked ? 4 : 6;
    if (stacked && style->alignment() == 5) {
      align = 5;
      // An alignment of 5 centres the label in its band: with boundaries at 40 and 100 it is
      // placed at 70.
      ay = (int64_t{p.y} + lowerY) / 2;
    }
    const int32_t left = plotX, right = held(int64_t{plotX} + plotWidth);
    if (!swapXY) {
      // At the edge of the plot the anchor moves one column, for example from 2 to 1 at the left
      // or to 3 at the right. Once moved it no longer matches the second test, so it cannot be
      // shifted twice.
      if (p.x <= left && (align == 2 || align == 5 || align == 8)) align -= 1;
      if (p.x >= right && (align == 2 || align == 5 || align == 8)) align += 1;
    } else {
      if (p.x <= left && (align >= 4 && align <= 6)) align += 3;
      if (p.x >= right && (align >= 4 && align <= 6)) align -= 3;
    }
    // Labels of stacked bands stay on the front face. Those of overlay areas and stack totals move
    // with the depth when the point is on the upper side of the baseline: (100, 50) with offsets
    // of 6 becomes (106, 44).
    if (!stacked) {
      if (!swapXY && p.y <= baseY) {
        ax += offX;
        ay -= offY;
      } else if (swapXY && p.y >= baseY) {
        ax -= offX;
        ay += offY;
      }
    }
    // The exchange comes last because the placement above is worked out in unswapped coordinates.
    if (swapXY) std::swap(ax, ay);
    drawDataLabel(dataSet, p.index, style, held(ax), held(ay), align, maxH, maxW, value);
  }
}

}  // namespace zd
