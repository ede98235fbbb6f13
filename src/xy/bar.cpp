// Bar: making a bar, its segments, the painting of flat bars (boxes with
// effects, cylinder shading, bar lighting, edges, rounded corners), the
// label anchors, the hot spots of flat bars and the legend-icon shapes.
#include "xy/bar.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "axis/axis.h"
#include "chart/alignment_codes.h"
#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/bar_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Works out a bar in pixels and paints it. make fixes the span across the bar and puts both ends
// on the baseline; addSegment then moves one end to each new value, so segments have to be added
// in stacking order, and before paint or the anchors read the ends. The far end is the top of a
// vertical bar and the right of a horizontal one, whichever way the values run. Segment numbers
// tell which segment forms which end, and this decides caps, rounded corners and the widening of
// hot spots. The legend icons are painted independently of any bar's segments.
constexpr int32_t kAutoColor = static_cast<int32_t>(0xFFFFFFFEu);
// As an edge colour it means no edge of its own; in farFill_ it means that no segment has been
// recorded there yet.
constexpr int32_t kNoEdge = static_cast<int32_t>(0xFFFFFFFFu);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double nearest(double v) { return std::floor(v + 0.5); }

// The radius a negative one stands for on a bar of thickness t.
int64_t automaticRadius(int64_t t) {
  if (t >= 7 && t <= 14) return 2;
  if (t >= 15 && t <= 19) return 3;
  // The formula alone would give 1 for 7 to 11 and 2 for 15 to 19; the ranges above lift these by
  // one. From 20 on it reaches 3 by itself, so the radius does not drop as bars get thicker.
  return (t + 4) / 8;
}

// Whether the bars of the layer on the axis extend toward larger pixels:
// from the baseline's place in the plot, else from the first value that
// differs from the baseline value.
bool extendsOn(BarLayerImpl& layer, Axis* axis) {
  auto it = layer.extendsCache.find(axis);
  // The answer is kept per axis, so it holds only while the baseline, the values and the plot stay
  // as they were.
  if (it != layer.extendsCache.end()) return it->second;
  const double start = layer.plotY;
  const double end = static_cast<double>(layer.plotY) + layer.plotHeight;
  const double p = layer.yValueToPixel(layer.baseLine, axis);
  bool result = false;
  if (p <= start) {
    result = true;
  } else if (p >= end) {
    result = false;
  } else {
    const bool s = layer.swapXY;
    const bool r = axis && axis->isReversedRange();
    // One value above the baseline settles the matter and ends both loops. Values below count only
    // if none above turns up; with neither, the result is the same as for values above.
    int32_t found = 0;  // 1 above, -1 only below
    for (const auto& ds : layer.dataSets) {
      if (layer.dataSetAxis(*ds) != axis) continue;
      for (const double v : ds->values) {
        if (v == MissingValue || v == layer.baseLine) continue;
        if (v > layer.baseLine) {
          found = 1;
          break;
        }
        found = -1;
      }
      if (found == 1) break;
    }
    // On a vertical axis that is not reversed, s and r are both false: values above the baseline
    // give false, since they lie at smaller pixels, and only values below give true. Swapping the
    // axes or reversing the range flips this, and doing both restores it.
    result = found == -1 ? (s == r) : (s != r);
  }
  layer.extendsCache[axis] = result;
  return result;
}

}  // namespace

// --- making ---------------------------------------------------------------------

std::unique_ptr<Bar> Bar::make(BarLayerImpl& layer, int32_t dataSet, int32_t item, int64_t start,
                               int64_t width) {
  const int64_t end = start + width - 1;
  int64_t p0 = layer.plotX;
  int64_t p1 = int64_t{layer.plotX} + layer.plotWidth;
  if (p0 > p1) std::swap(p0, p1);
  // Both plot borders count as inside. With plotX 50 and plotWidth 100, a bar of width 10 from 45
  // covers 45 to 54 and is cut to 50 to 54; one from 151 gives null, which the caller has to
  // handle.
  if ((start < p0 && end < p0) || (start > p1 && end > p1)) return nullptr;
  std::unique_ptr<Bar> bar;
  if (layer.swapXY) {
    bar = std::make_unique<HBar>(layer);
  } else {
    bar = std::make_unique<VBar>(layer);
  }
  bar->across1_ = clampToInt32(std::max(start, p0));
  bar->across2_ = clampToInt32(std::min(end, p1));
  bar->outline_ = layer.lookupOutline(layer.outlineGroup(dataSet), item);
  Axis* const xAxis = layer.chart ? layer.chart->xAxis() : nullptr;
  bar->xReversed_ = xAxis && xAxis->isReversedRange();

  const DataSetImpl& ds = *layer.dataSets[static_cast<size_t>(dataSet)];
  Axis* axis = layer.dataSetAxis(ds);
  const int32_t method = layer.combineMethod;
  if (method == 3 || (method == 1 && layer.dataGroups.size() >= 2)) {
    const double a = layer.plotY;
    const double b = static_cast<double>(layer.plotY) + layer.plotHeight;
    const double c = layer.yValueToPixel(layer.baseLine, axis);
    // Holds the baseline inside the plot with a and b in either order. fmax passes over a NaN, so
    // a NaN pixel ends at the smaller border.
    bar->baseline_ = std::fmin(std::fmax(c, std::fmin(a, b)), std::fmax(a, b));
  } else {
    bar->baseline_ = layer.getBaseLineCoor();
    // One data set on the primary axis is enough for that axis to decide the direction, even if
    // the bar was made for a data set on another axis.
    if (method != 1 && layer.chart) {
      Axis* const primary = layer.chart->yAxis();
      for (const auto& other : layer.dataSets) {
        if (layer.dataSetAxis(*other) == primary) {
          axis = primary;
          break;
        }
      }
    }
  }
  bar->extendsToLarger_ = extendsOn(layer, axis);
  bar->farEnd_ = bar->baseline_;
  bar->nearEnd_ = bar->baseline_;
  return bar;
}

// The length tests come first because outline_[3] exists only from length 4 on.
bool Bar::isCylinder() const { return outline_.len < 6 && (outline_.len < 4 || outline_[3] == 0); }

int32_t Bar::nearestAlong(double v) const {
  // Held just outside the canvas (and its depth), so that painting stays
  // bounded whatever the value.
  DrawArea* const d = layer_.drawArea;
  int64_t lo = 0;
  int64_t hi = 0;
  if (vertical_) {
    // With a canvas height of 300 and depthY -10 the range is -1 to 311. Widening to 64 bits
    // before std::abs keeps the smallest int32 value valid.
    lo = -1;
    hi = int64_t{d ? d->getHeight() : 0} + std::abs(int64_t{layer_.depthY}) + 1;
  } else {
    lo = -std::abs(int64_t{layer_.depthX}) - 1;
    hi = int64_t{d ? d->getWidth() : 0} + 1;
  }
  // std::clamp would let a NaN through, and converting it to an integer is undefined.
  if (std::isnan(v)) return static_cast<int32_t>(lo);
  return static_cast<int32_t>(
      std::clamp(nearest(v), static_cast<double>(lo), static_cast<double>(hi)));
}

// --- segments -------------------------------------------------------------------

SegmentRecord Bar::addSegment(double v, int32_t fill, int32_t edge) {
  const int32_t number = ++segmentCount_;
  const double mid = (farEnd_ + nearEnd_) / 2;
  // The value moves the end on its side of the middle; a tie goes to the far end. For a vertical
  // bar with its baseline at 200, the value 150 makes 200 to 150 at the far end, 230 then makes
  // 200 to 230 at the near end, and 120 continues from 150 to 120.
  const bool useNear = vertical_ ? v > mid : !(v >= mid);
  double& end = useNear ? nearEnd_ : farEnd_;
  const int32_t from = nearestAlong(end);
  const int32_t to = nearestAlong(v);
  // A value that leaves the end in place adds nothing to paint but still uses up a number and
  // returns a record.
  if (v != end) segments_.push_back({from, to, fill, edge, number});

  // Copied because end may refer to farEnd_ itself.
  const double farBefore = farEnd_;
  const bool beyondFar = vertical_ ? v < farBefore : v > farBefore;
  const bool otherSide = vertical_ ? v > farBefore : v < farBefore;
  const bool towardFar = vertical_ ? !extendsToLarger_ : extendsToLarger_;
  // The far end belongs to the first segment, then to whichever goes beyond it. A segment exactly
  // on it takes over only if the bar extends that way.
  if (farFill_ == kNoEdge || beyondFar || (v == farBefore && towardFar)) {
    farFill_ = fill;
    farEdge_ = edge;
    farNumber_ = number;
  }
  // The first segment also counts as the near one, so in a bar growing only toward the far end it
  // stays the one that touches the baseline.
  if (nearSegmentNumber_ == -1 || otherSide || (v == farBefore && !towardFar))
    nearSegmentNumber_ = number;
  end = v;
  return {this, std::min(from, to), std::max(from, to), number};
}

// --- painting -------------------------------------------------------------------

void Bar::paint(bool touching) {
  DrawArea* const d = layer_.drawArea;
  if (!d) return;
  std::vector<size_t> order(segments_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts by twice the middle of each segment, in 64 bits so the sum cannot overflow. Together
  // with the reversal for vertical bars, painting runs from the near end to the far end.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return int64_t{segments_[a].from} + segments_[a].to <
           int64_t{segments_[b].from} + segments_[b].to;
  });
  if (vertical_) std::reverse(order.begin(), order.end());
  const bool depth = layer_.hasDepth();
  // A flat bar whose ends round to the same pixel still has its last segment painted, so that it
  // shows as a thin line; other segments without length in pixels are skipped.
  const bool zeroLength = nearestAlong(farEnd_) == nearestAlong(nearEnd_) && !depth;
  const int32_t effect = effectForShapeKind(layer_.borderEffect, vertical_ ? 8 : 4);
  for (size_t k = 0; k < order.size(); ++k) {
    const Segment& s = segments_[order[k]];
    const bool last = k + 1 == order.size();
    if (s.from == s.to && !(zeroLength && last)) continue;
    layer_.setItemColor(s.fill);
    if (depth) {
      paint3D(s, effect);
    } else {
      paintFlat(s, effect, touching);
    }
    // A next segment without colour would leave the end of this one open, so it gets a cap of its
    // own.
    if (!last && depth && segments_[order[k + 1]].fill == kNoColor)
      paintCap(vertical_ ? std::min(s.from, s.to) : std::max(s.from, s.to), s.fill, s.edge,
               effect);
  }
  if (depth && farNumber_ != -1 && farFill_ != kNoEdge) {
    layer_.setItemColor(farFill_);
    paintCap(nearestAlong(farEnd_), farFill_, farEdge_, effect);
  }
}

void Bar::paintFlat(const Segment& s, int32_t effect, bool touching) {
  DrawArea* const d = layer_.drawArea;
  const bool cylinder = isCylinder();
  const int32_t lo = std::min(s.from, s.to);
  const int32_t hi = std::max(s.from, s.to);
  int32_t fill = s.fill;
  int32_t boxEffect = effect;
  bool plain = false;
  if (cylinder) {
    const std::vector<int32_t>& stops =
        layer_.cylinderStops(std::max(1, (across2_ - across1_) / 2), 0);
    fill = vertical_ ? d->linearLightingColor(static_cast<int32_t>(stops.size()), stops.data(),
                                              s.fill, across1_, 0, across2_, 0)
                     : d->linearLightingColor(static_cast<int32_t>(stops.size()), stops.data(),
                                              s.fill, 0, across1_, 0, across2_);
    // The shading is already in the fill, so the box gets no further effect.
    boxEffect = 0;
  } else if (isBarLightingEffect(effect)) {
    int32_t ramp[4];
    const IntArray t = barLightingTransform(ramp, effect, 1.0);
    fill = vertical_ ? d->linearLightingColor(t.len, t.data, s.fill, 0, lo, 0, hi)
                     : d->linearLightingColor(t.len, t.data, s.fill, hi, 0, lo, 0);
    boxEffect = 0;
  } else {
    plain = true;
  }

  int32_t edge = kNoColor;
  if (s.edge == kAutoColor) {
    edge = d->adjustBrightness(fill, cylinder ? 1.0 : 0.75);
  } else if (s.edge != kNoEdge) {
    edge = d->getARGBColor(s.edge);
  }
  bool enlarged = false;
  // Tested after the colour is resolved, so a colour that resolves to none lands here too. The box
  // is then outlined in its own fill or, if plain with a shape effect, stays without an edge and
  // grows by a pixel.
  if (edge == kNoColor) {
    if (plain && hasShapeEffect(effect)) {
      enlarged = true;
    } else {
      edge = fill;
    }
  }

  // Corner radii: c0 and c1 on the bar's outer end, c2 and c3 on its
  // baseline end when nothing lies beyond the baseline.
  const bool growsFar = vertical_ ? s.to <= s.from : s.to >= s.from;
  // Only the outermost segment on its side rounds its outer corners, and the baseline corners are
  // rounded only if the bar has not moved past the baseline on the other side. Inner segments keep
  // square corners, so stacked pieces meet flush.
  const bool outer = growsFar ? s.number == farNumber_ : s.number == nearSegmentNumber_;
  const bool base = growsFar ? (s.number == nearSegmentNumber_ && nearEnd_ == baseline_)
                             : (s.number == farNumber_ && farEnd_ == baseline_);
  const int64_t thickness = std::llabs(int64_t{across2_} - across1_);
  int32_t v[4];
  for (int i = 0; i < 4; ++i) {
    int64_t r = (i < 2 ? outer : base) ? layer_.cornerRadius[i] : 0;
    if (r < 0) r = automaticRadius(thickness);
    // The radius grows along with the enlarged box.
    if (enlarged && r > 0) r += 1;
    v[i] = clampToInt32(r);
  }
  int32_t r[4];
  // Places the layer's corners, given relative to the bar, on the box, clockwise from the top
  // left. Radii 5, 6, 0, 0 on a bar growing right become 0, 6, 5, 0, which are the two right
  // corners. A reversed x axis mirrors the pair at each end.
  const auto order = [&](int a, int b, int c, int e) {
    r[0] = v[a];
    r[1] = v[b];
    r[2] = v[c];
    r[3] = v[e];
  };
  if (vertical_) {
    if (growsFar) {
      xReversed_ ? order(1, 0, 3, 2) : order(0, 1, 2, 3);
    } else {
      xReversed_ ? order(2, 3, 0, 1) : order(3, 2, 1, 0);
    }
  } else if (growsFar) {
    xReversed_ ? order(3, 0, 1, 2) : order(2, 1, 0, 3);
  } else {
    xReversed_ ? order(0, 3, 2, 1) : order(1, 2, 3, 0);
  }

  int64_t a1 = across1_;
  int64_t a2 = across2_;
  int64_t l1 = lo;
  int64_t l2 = hi;
  if (enlarged) {
    l1 -= 1;
    l2 += 1;
    a1 -= 1;
    // Touching bars grow on one side only: 10 to 19 becomes 9 to 19 instead of 9 to 20.
    if (!touching) a2 += 1;
  }
  if (vertical_) {
    d->boxWithEffect(clampToInt32(a1), clampToInt32(l1), clampToInt32(a2), clampToInt32(l2), r[0],
                     r[1], r[2], r[3], edge, fill, boxEffect);
  } else {
    d->boxWithEffect(clampToInt32(l1), clampToInt32(a1), clampToInt32(l2), clampToInt32(a2), r[0],
                     r[1], r[2], r[3], edge, fill, boxEffect);
  }
}

// --- anchors --------------------------------------------------------------------

BarAnchor Bar::aggregateAnchor(double v) const {
  const int64_t dx = layer_.depthX;
  const int64_t dy = layer_.depthY;
  if (vertical_) {
    // v only picks the side; the position comes from the bar's end, so all segments have to be in
    // by now. The depth offset applies to the far end alone.
    const bool nearSide = v > baseline_ || (v == baseline_ && extendsToLarger_);
    const int64_t centre = (int64_t{across1_} + across2_ + 1) / 2;
    if (nearSide) return {clampToInt32(centre), clampToInt32(nearest(nearEnd_)), 8, 1};
    return {clampToInt32(centre + dx), clampToInt32(nearest(farEnd_ - static_cast<double>(dy))), 2,
            0};
  }
  const bool farSide = v > baseline_ || (v == baseline_ && extendsToLarger_);
  const int64_t centre = (int64_t{across1_} + across2_) / 2;
  if (farSide)
    return {clampToInt32(nearest(farEnd_ + static_cast<double>(dx))), clampToInt32(centre - dy), 4,
            0};
  return {clampToInt32(nearest(nearEnd_)), clampToInt32(centre), 6, 1};
}

BarAnchor Bar::labelAnchor(int32_t a, double p0, double p1) const {
  if (a < 0) a = vertical_ ? 8 : 6;
  const bool bothAtBase = p0 == baseline_ && p1 == baseline_;
  // The alignment is meant for a bar going up or right and is mirrored for a segment on the other
  // side of the baseline. A segment without length, right on the baseline, follows the bar's
  // general direction.
  if (vertical_) {
    if (p0 > baseline_ || p1 > baseline_ || (bothAtBase && extendsToLarger_))
      a = mirrorAlignmentY(a);
  } else if (p0 < baseline_ || p1 < baseline_ || (bothAtBase && !extendsToLarger_)) {
    a = mirrorAlignmentX(a);
  }
  const int32_t lo = clampToInt32(nearest(std::min(p0, p1)));
  const int32_t hi = clampToInt32(nearest(std::max(p0, p1)));
  // Both end pixels count, so 100 to 150 is 51 long.
  const int32_t along = clampToInt32(int64_t{hi} - lo + 1);
  const int32_t across = clampToInt32(int64_t{across2_} - across1_ + 1);
  if (vertical_)
    return {clampToInt32(int64_t{across1_} + alignmentOffsetX(across, a)),
            clampToInt32(int64_t{lo} + alignmentOffsetY(along, a)), a, 1};
  return {clampToInt32(int64_t{lo} + alignmentOffsetX(along, a)),
          clampToInt32(int64_t{across1_} + alignmentOffsetY(across, a)), a, 1};
}

// --- hot spots --------------------------------------------------------------------

IntArray Bar::hotSpotOutline(int32_t low, int32_t high, int32_t number) {
  if (layer_.hasDepth()) return hotSpotOutline3D(low, high, number);
  int64_t l = low;
  int64_t h = high;
  const int64_t m = layer_.minImageMapSize;
  // Inner segments keep their painted size, since widening them would cover their neighbours.
  if (number == farNumber_ && h - l < m) {
    // The direction the bar grows keeps its end; the other end moves.
    if (extendsToLarger_) {
      h = l + m + 1;
    } else {
      l = h - m + 1;
    }
  }
  // Held to the coordinate limit, as every pixel position is.
  const int32_t lo = clampToRange(static_cast<double>(l), -kCoordinateLimit, kCoordinateLimit);
  const int32_t hi = clampToRange(static_cast<double>(h), -kCoordinateLimit, kCoordinateLimit);
  // The result points into a buffer of the layer, so the next outline overwrites it; a caller that
  // keeps it has to copy it first.
  std::vector<int32_t>& out = layer_.hotSpotBuffer;
  if (vertical_) {
    out = {across1_, lo, across2_, hi};
  } else {
    out = {lo, across1_, hi, across2_};
  }
  return {4, out.data()};
}

// --- legend icon shapes -----------------------------------------------------------

void BarIcon2DCircle::paint(DrawArea* d, int32_t x, int32_t y) {
  if (!d) return;
  const bool swapped = layer_.swapXY;
  const std::vector<int32_t>& stops =
      layer_.cylinderStops(std::max(1, (swapped ? height_ : width_) / 2), 0);
  const auto n = static_cast<int32_t>(stops.size());
  const int32_t right = clampToInt32(int64_t{x} + width_ - 1);
  const int32_t bottom = clampToInt32(int64_t{y} + height_ - 1);
  // The shading runs across the bar, so swapped axes turn it from horizontal to vertical.
  const int32_t fill = swapped ? d->linearLightingColor(n, stops.data(), fill_, 0, y, 0, bottom)
                               : d->linearLightingColor(n, stops.data(), fill_, x, 0, right, 0);
  int32_t edge = fill;
  if (edge_ == kAutoColor ||
      (edge_ == kNoEdge && isBarLightingEffect(layer_.borderEffect) && layer_.hasDepth())) {
    edge = d->adjustBrightness(fill, 1.0);
  } else if (edge_ != kNoEdge) {
    const int32_t c = d->getARGBColor(edge_);
    // A colour that resolves to none leaves the edge in the fill's shading.
    if (c != kNoColor) edge = c;
  }
  d->rect(x, y, right, bottom, edge, fill, 0);
}

void PolygonShape::paint(DrawArea* d, int32_t x, int32_t y) {
  if (!d) return;
  // Longer outlines are scaled in thousandths of the icon from its bottom centre: at width 21 the
  // factor is 0.02, so 1000 units span 20 pixels. Shorter ones, the empty one included, become an
  // ellipse filling the icon.
  if (outline_.size() > 5) {
    d->polyShapeEx({static_cast<int32_t>(outline_.size()), outline_.data()}, edge_, fill_,
                   x + (width_ - 1) / 2, static_cast<double>(y) + height_ - 1, 0,
                   (width_ - 1) / 1000.0, (height_ - 1) / 1000.0);
    return;
  }
  d->circle(x + (width_ - 1) / 2, y + (height_ - 1) / 2, (width_ - 1) / 2, (height_ - 1) / 2,
            edge_, fill_);
}

}  // namespace zd
