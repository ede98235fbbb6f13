// The polar area layer (one polygon through the points) and the polar line
// layer (straight segments between consecutive points, gap segments across
// skipped points, and the closing segment back to the first point).
#pragma once

#include <cstdint>

#include "charts/polar_layer_impl.h"

namespace zd {

class PolarAreaLayerImpl : public virtual PolarAreaLayer, public virtual PolarLayerImpl {
 public:
  void drawDataShape() override;
};

class PolarLineLayerImpl : public virtual PolarLineLayer, public virtual PolarLayerImpl {
 public:
  void setCloseLoop(bool closeLoop) override { closeLoop_ = closeLoop; }
  void setGapColor(int32_t lineColor, int32_t lineWidth) override;
  void drawDataShape() override;

  [[nodiscard]] bool closeLoop() const { return closeLoop_; }
  [[nodiscard]] int32_t gapColor() const { return gapColor_; }
  [[nodiscard]] int32_t gapWidth() const { return gapWidth_; }
  // Point k joins the one before it normally (no data point between them).
  [[nodiscard]] bool followsOn(int32_t k) const;
  // The closing segment joins the last data point to the first.
  [[nodiscard]] bool closesNormally() const;

 protected:
  bool closeLoop_ = true;
  int32_t gapColor_ = static_cast<int32_t>(0xFF000000u);
  int32_t gapWidth_ = -1;
};

}  // namespace zd
