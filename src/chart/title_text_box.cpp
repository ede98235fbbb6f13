#include "chart/title_text_box.h"

#include <cstdint>

#include "chart/base_chart.h"
#include "core/int_clamp.h"

namespace zd {

int32_t TitleTextBox::resolveMargin(int32_t margin, int32_t side) {
  int32_t base = TextBox::resolveMargin(margin, side);
  if (margin >= 0 || ownerChart() == nullptr) return base;
  int32_t frame = ownerChart()->getFrameWidth();
  if (frame == 0) return base;

  // The frame is added on the sides facing away from the chart body; a top
  // title's bottom side gets one pixel of its own.
  int64_t add = 0;
  switch (titleAlignment_) {
    case 1: case 2: case 3: add = side == 1 || side == 2 || side == 3 ? frame : 0; break;
    case 7: case 8: case 9:
      add = side == 0 || side == 1 || side == 3 ? frame : side == 2 ? 1 : 0;
      break;
    case 4: add = side == 0 || side == 2 || side == 3 ? frame : 0; break;
    case 6: add = side == 0 || side == 1 || side == 2 ? frame : 0; break;
    default: break;
  }
  return clampToInt32(int64_t{base} + add);
}

}  // namespace zd
