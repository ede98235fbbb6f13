// BaseBoxLayer: what the box-type layers (HLOC, candlestick, box-whisker)
// have in common: one item per x position drawn from several parallel data
// sets, its width, its rounded corners and the least size of its hot spot.
// The operations follow those of Layer in a fixed order, which the exported
// CBaseBoxLayer_ functions follow; each kind appends its own.
#pragma once

#include <cstdint>

#include "xy/layer.h"

namespace zd {

class BaseBoxLayer : public virtual Layer {
 public:
  // The part of each item's slot left empty (0 to 1); MissingValue: the
  // fixed width of setDataWidth applies. NaN and infinities are ignored.
  virtual void setDataGap(double gap) = 0;
  // A fixed item width in pixels (at least 1 is drawn); clears the gap.
  virtual void setDataWidth(int32_t width) = 0;
  // Corner radii of the drawn boxes; 0x80000001 for a radius not given
  // (r1 alone: all four; r1 and r2: two and two), a negative one automatic.
  virtual void setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) = 0;
  // The least extent of an item's hot spot along the value axis, in pixels.
  virtual void setMinImageMapSize(int32_t size) = 0;
};

}  // namespace zd
