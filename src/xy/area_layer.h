// AreaLayer: filled areas between each data set's line and the baseline
// (overlay), or between consecutive cumulative lines (stacked, percentage).
// Its operations follow those of Layer, as the exported CAreaLayer_
// functions do.
#pragma once

#include <cstdint>

#include "xy/layer.h"

namespace zd {

class AreaLayer : public virtual Layer {
 public:
  // Stacked forms: bands thinner than this many pixels get no data label;
  // negative (default -1) means no limit.
  virtual void setMinLabelSize(int32_t size) = 0;
  // Fill of the part bridging missing values (default the data set's own
  // colour); 0xFF000000 leaves the gap open.
  virtual void setGapColor(int32_t color) = 0;
};

}  // namespace zd
