// CandleStickLayerImpl: the candlestick layer. Each data set takes its own
// chart colour (data set 0 the rising fill, 1 the falling fill unless
// setColors gives others); extra colours mark items that close below the
// previous close.
#pragma once

#include <cstdint>

#include "xy/base_box_layer_impl.h"
#include "xy/candle_stick_layer.h"

namespace zd {

class CandleStickLayerImpl final : public virtual CandleStickLayer, public BaseBoxLayerImpl {
 public:
  CandleStickLayerImpl() = default;
  void destroy() override { delete this; }

  // --- CandleStickLayer -------------------------------------------------------
  void setColors(int32_t riseFill, int32_t riseEdge, int32_t fallFill,
                 int32_t fallEdge) override;
  void setExtraColors(int32_t riseFill2, int32_t riseEdge2, int32_t fallFill2, int32_t fallEdge2,
                      double leadValue) override;

  // --- hooks -----------------------------------------------------------------------
  void drawItem(BoxDrawContext& context, int32_t item, int32_t x) override;

  // 0xFFFFFFFF (-1): not set.
  int32_t riseFill = -1;
  int32_t riseEdge = -1;
  int32_t fallFill = -1;
  int32_t fallEdge = -1;
  int32_t riseFill2 = -1;
  int32_t riseEdge2 = -1;
  int32_t fallFill2 = -1;
  int32_t fallEdge2 = -1;
  double leadValue = -1.7e308;
};

}  // namespace zd
