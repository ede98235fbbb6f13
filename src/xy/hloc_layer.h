// HLOCLayer: a high-low-open-close layer. Data sets 0 to 3 are the high,
// low, open and close series; each item is a vertical line from high to
// low with a tick to the left at the open and one to the right at the
// close. Its one operation follows those of BaseBoxLayer.
#pragma once

#include <cstdint>

#include "xy/base_box_layer.h"

namespace zd {

class HLOCLayer : public virtual BaseBoxLayer {
 public:
  // Method 0 colours the parts by their data sets; 1 compares each item's
  // close with its open; 2 compares it with the previous present close
  // (leadValue before the first). Rising items take riseColor, falling ones
  // fallColor; another method takes data set 0's colour for everything.
  virtual void setColorMethod(int32_t method, int32_t riseColor, int32_t fallColor,
                              double leadValue) = 0;
};

}  // namespace zd
