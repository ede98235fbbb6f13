// InterLineLayerImpl: the inter-line layer. It has no data sets of its own;
// it refers to two lines owned by other layers or marks of the chart (which
// build them during layout) and fills between them when painted.
#pragma once

#include <cstdint>

#include "xy/inter_line_layer.h"
#include "xy/layer_impl.h"

namespace zd {

class LineObj;

class InterLineLayerImpl : public virtual InterLineLayer, public virtual LayerImpl {
 public:
  // colour2 of -1 fills both sides with colour1.
  InterLineLayerImpl(LineObj* line1, LineObj* line2, int32_t color1, int32_t color2);

  void destroy() override { delete this; }

  void setGapColor(int32_t gapColor1, int32_t gapColor2) override;

  void draw() override;
  // The band has no image-map area.
  IntArray getPointHotSpot(int32_t, int32_t) override { return {}; }

  LineObj* line1;  // not owned
  LineObj* line2;  // not owned
  int32_t fillColor1;
  int32_t fillColor2;
  int32_t gapFillColor1;
  int32_t gapFillColor2;
};

}  // namespace zd
