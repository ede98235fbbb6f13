// InterLineLayerImpl: the fill between two lines over the plot rectangle.
#include "xy/inter_line_layer_impl.h"

#include "xy/function_curve.h"
#include "xy/swap_xy_drawer.h"

namespace zd {

namespace {

// Fills the band between two lines that belong to other objects. The constructor and setGapColor
// replace a second colour of -1 by the first, so draw passes on colours already resolved.
constexpr int32_t kSameAsFirst = -1;

}  // namespace

InterLineLayerImpl::InterLineLayerImpl(LineObj* l1, LineObj* l2, int32_t color1, int32_t color2)
    : line1(l1),
      line2(l2),
      fillColor1(color1),
      fillColor2(color2 == kSameAsFirst ? color1 : color2),
      gapFillColor1(fillColor1),
      gapFillColor2(fillColor2) {}

void InterLineLayerImpl::setGapColor(int32_t gapColor1, int32_t gapColor2) {
  gapFillColor1 = gapColor1;
  gapFillColor2 = gapColor2 == kSameAsFirst ? gapColor1 : gapColor2;
}

void InterLineLayerImpl::draw() {
  // Without both lines and a surface nothing is painted.
  if (!line1 || !line2 || !drawArea) return;
  // The plot fields are in the layer frame; the drawer is given swapXY.
  SwapXYDrawer drawer(drawArea, swapXY, 0, 0);
  fillBetweenLines(drawer, line1, line2, fillColor1, fillColor2, gapFillColor1, gapFillColor2,
                   plotX, plotY, plotWidth, plotHeight);
}

}  // namespace zd
