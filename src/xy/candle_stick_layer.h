// CandleStickLayer: a candlestick layer. Data sets 0 to 3 are the high, low,
// open and close series; each item is a shadow line from high to low behind
// a body from open to close, in rising or falling colours. Its operations
// follow those of BaseBoxLayer.
#pragma once

#include <cstdint>

#include "xy/base_box_layer.h"

namespace zd {

class CandleStickLayer : public virtual BaseBoxLayer {
 public:
  // Fill and edge colours of rising and falling items; 0xFFFFFFFF (-1) for
  // one not set: the fill then takes data set 0's (rising) or 1's
  // (falling) colour, the edge the data set's edge colour.
  virtual void setColors(int32_t riseFill, int32_t riseEdge, int32_t fallFill,
                         int32_t fallEdge) = 0;
  // The colours of an item that closes below the previous present close
  // (leadValue before the first); one not set takes the normal colour.
  virtual void setExtraColors(int32_t riseFill2, int32_t riseEdge2, int32_t fallFill2,
                              int32_t fallEdge2, double leadValue) = 0;
};

}  // namespace zd
