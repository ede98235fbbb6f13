// The legend icon of a line layer's data set: the legend's key for the data
// set's colour, line width and symbol, without text.
#pragma once

#include <cstdint>

#include "xy/layer_legend.h"

namespace zd {

class LineLayerIcon final : public LayerIcon {
 public:
  using LayerIcon::LayerIcon;
  void paint(DrawArea* d, int32_t x, int32_t y) override;
};

}  // namespace zd
