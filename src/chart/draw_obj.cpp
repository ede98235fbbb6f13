// Box frames, and the rule by which a box that reaches a corner of the image
// follows the chart's own rounded frame there.
#include "chart/draw_obj.h"

#include "chart/base_chart.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

void Box::copyFrame(const Box& other) {
  ownerChart_ = other.ownerChart_;
  for (int i = 0; i < 4; ++i) radii_[i] = other.radii_[i];
}

void Box::setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) {
  radii_[0] = r1;
  radii_[1] = r2 == -1 ? r1 : r2;
  radii_[2] = r3 == -1 ? r1 : r3;
  radii_[3] = r4 == -1 ? r1 : r4;
}

namespace {

// An automatic radius takes the chart's frame radius at the image corner with
// the given keypad code.
void takeChartCorner(BaseChart* owner, int32_t& radius, int32_t corner) {
  if (radius < 0) radius = clampToInt32(owner->getAttribute(0x100 | corner));
}

}  // namespace

void paintBoxFrame(DrawArea* d, BaseChart* owner, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   int32_t r0, int32_t r1, int32_t r2, int32_t r3, int32_t edgeColor,
                   int32_t fillColor, int32_t effect) {
  if (!d) return;
  if (owner) {
    const int64_t right = int64_t{d->getWidth()} - 1;
    const int64_t bottom = int64_t{d->getHeight()} - 1;
    const bool atLeft = x1 == 0, atTop = y1 == 0, atRight = x2 == right, atBottom = y2 == bottom;
    if (atLeft && atTop && atRight) {
      takeChartCorner(owner, r0, 7);
      takeChartCorner(owner, r1, 9);
    }
    if (atLeft && atTop && atBottom) {
      takeChartCorner(owner, r0, 7);
      takeChartCorner(owner, r3, 1);
    }
    if (atTop && atRight && atBottom) {
      takeChartCorner(owner, r1, 9);
      takeChartCorner(owner, r2, 3);
    }
    if (atLeft && atRight && atBottom) {
      takeChartCorner(owner, r2, 3);
      takeChartCorner(owner, r3, 1);
    }
  }
  d->boxWithEffect(x1, y1, x2, y2, r0 < 0 ? 0 : r0, r1 < 0 ? 0 : r1, r2 < 0 ? 0 : r2,
                   r3 < 0 ? 0 : r3, edgeColor, fillColor, effect);
}

}  // namespace zd
