// The function-curve routines: a LineObj drawn as a polyline sampled once
// per pixel column, and the band between two LineObjs. They draw through a
// swap-aware drawer, so one code path serves charts with swapped axes, and
// work on whatever a line answers. The rectangle (x, y, width, height) is in
// the layer frame; column i is x + i and the lines answer relative to it.
#pragma once

#include <cstdint>

namespace zd {

class LineObj;
class SwapXYDrawer;

// Nothing is drawn for a negative width or when both colours are
// 0xFF000000. Columns where the line has no (finite) value, or that lie
// wholly above or below the rectangle, break the curve.
void plotFunctionCurve(SwapXYDrawer& drawer, LineObj* line, int32_t color, int32_t gapColor,
                       int32_t lineWidth, int32_t x, int32_t y, int32_t width, int32_t height);
// The colour serves the gaps as well.
void plotFunctionCurve2(SwapXYDrawer& drawer, LineObj* line, int32_t color, int32_t lineWidth,
                        int32_t x, int32_t y, int32_t width, int32_t height);
// Colour 1 where line 1 lies above line 2 on the screen (or on it), colour 2
// below; the gap colours where either line is in a gap.
void fillBetweenLines(SwapXYDrawer& drawer, LineObj* line1, LineObj* line2, int32_t color1,
                      int32_t color2, int32_t gapColor1, int32_t gapColor2, int32_t x, int32_t y,
                      int32_t width, int32_t height);
void fillBetweenLines(SwapXYDrawer& drawer, LineObj* line1, LineObj* line2, int32_t color1,
                      int32_t color2, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace zd
