// HLOCLayerImpl: the high-low-open-close layer. One colour serves all four
// data sets unless the caller gives them their own; a colour method can
// colour each item by whether it rose or fell.
#pragma once

#include <cstdint>

#include "xy/base_box_layer_impl.h"
#include "xy/hloc_layer.h"

namespace zd {

class HLOCLayerImpl final : public virtual HLOCLayer, public BaseBoxLayerImpl {
 public:
  HLOCLayerImpl() = default;
  void destroy() override { delete this; }

  // --- HLOCLayer ------------------------------------------------------------
  void setColorMethod(int32_t method, int32_t riseColor, int32_t fallColor,
                      double leadValue) override;

  // --- hooks -------------------------------------------------------------------
  // Data sets without a colour take data set 0's, then the base's pass.
  void prepareSymbols() override;
  void drawItem(BoxDrawContext& context, int32_t item, int32_t x) override;

  int32_t colorMethod = 0;
  double leadValue = -1.7e308;
  int32_t riseColor = -1;
  int32_t fallColor = -1;
};

}  // namespace zd
