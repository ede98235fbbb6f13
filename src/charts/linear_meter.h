// LinearMeter: a straight scale along one side of a box (alignment 2 bottom,
// 4 left, 6 right, 8 top), ticks across the box, labels beside it, a rail on
// the far side for the pointers, zones and bars. The operations follow those
// of BaseMeter in a fixed order, which the exported CLinearMeter_ functions
// follow; those marked internal have no exported function.
#pragma once

#include <cstdint>

#include "charts/base_meter.h"

namespace zd {

class LinearMeter : public virtual BaseMeter {
 public:
  virtual void setMeter(int32_t leftX, int32_t topY, int32_t width, int32_t height,
                        int32_t alignment, bool isReversed) = 0;
  virtual void setRail(int32_t railColor, int32_t railWidth, int32_t railOffset) = 0;
  virtual int32_t getMeterLeftX() = 0;
  virtual int32_t getMeterTopY() = 0;
  virtual int32_t getMeterWidth() = 0;
  virtual int32_t getMeterHeight() = 0;
  // internal: the right and bottom edges of the box.
  virtual int32_t getMeterRightX() = 0;
  virtual int32_t getMeterBottomY() = 0;
  // A text box over the value range across the box, owned by the chart.
  virtual TextBox* addZone(double startValue, double endValue, int32_t color,
                           const char* label) = 0;
  virtual TextBox* addBar(double startValue, double endValue, int32_t color, int32_t effect,
                          int32_t roundedCorner) = 0;
};

[[nodiscard]] LinearMeter* createLinearMeter(int32_t width, int32_t height, int32_t bgColor,
                                             int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
