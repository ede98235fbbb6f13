// BarLayer: a layer that draws the values of its data sets as bars standing
// on the layer's baseline, one slot of the x axis per data index, overlaid,
// stacked, side by side or as percentages. Its operations follow those of
// Layer in a fixed order, which the exported CBarLayer_ functions follow.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "xy/layer.h"

namespace zd {

// The bar gap that makes neighbouring bars touch, sharing their edges.
inline constexpr double TouchingBarGap = -1.7e-100;

class BarLayer : public virtual Layer {
 public:
  // Fractions of a slot left empty beside the bar group, and between the
  // bars of one slot (of one bar's width; negative overlaps them);
  // MissingValue as subBarGap keeps the one set before.
  virtual void setBarGap(double barGap, double subBarGap) = 0;
  // Fixed pixel widths of the bar group and (when above 0) of each bar.
  virtual void setBarWidth(int32_t barWidth, int32_t subBarWidth) = 0;
  // Segments shorter than this get no data label; negative: every segment
  // gets one that fits it.
  virtual void setMinLabelSize(int32_t size) = 0;
  // The least length of a segment's hot spot along the value axis.
  virtual void setMinImageMapSize(int32_t size) = 0;
  // The outline of the bars of a data group at a data item (-1 any) as a
  // shape code, or as (x, y) points on the box -500..500 across, 0 (the
  // baseline) to 1000 (the value) along; an empty array removes it.
  virtual void setBarShape(int32_t shape, int32_t dataGroup, int32_t dataItem) = 0;
  virtual void setBarShape2(IntArray shape, int32_t dataGroup, int32_t dataItem) = 0;
  // Corner radii: the value end's two corners, then the baseline end's; a
  // negative radius follows the bar's thickness. 0x80000001 as r2 (r3)
  // repeats r1 (r1 and r2) as described in the public header.
  virtual void setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) = 0;
  virtual void setIconSize(int32_t height, int32_t width) = 0;
  // Side-by-side bars overlapping by the ratio of a bar's width, the first
  // data set on top when firstOnTop.
  virtual void setOverlapRatio(double ratio, bool firstOnTop) = 0;
};

}  // namespace zd
