// BoxWhiskerLayer: a box-whisker layer. Data sets 0 to 4 are the box top,
// box bottom, maximum, minimum and median; each item is a box from top to
// bottom over a whisker from maximum to minimum, with short lines at the
// maximum, minimum and median. Its operations follow those of BaseBoxLayer.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "xy/base_box_layer.h"

namespace zd {

class BoxWhiskerLayer : public virtual BaseBoxLayer {
 public:
  // Gives every item its own colour (-1: the chart's next data colour) and
  // its own legend entry under its name (an empty or missing name: none),
  // for good. Both arrays are copied.
  virtual void setBoxColors(IntArray colors, StringArray names) = 0;
  // The fill of one item; an index outside the items is ignored.
  virtual void setBoxColor(int32_t index, int32_t color) = 0;
  // Brightness of the whiskers and lines of items with their own colour
  // (0.5 by default: half as bright as the box).
  virtual void setWhiskerBrightness(double brightness) = 0;
};

}  // namespace zd
