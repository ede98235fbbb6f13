// The function-curve routines: per-column sampling of a line into runs of
// one colour, thinned before they are drawn, and the band between two lines.
#include "xy/function_curve.h"

#include <cmath>
#include <vector>

#include "core/reduce_polyline.h"
#include "core/value_array.h"
#include "draw/line_obj.h"
#include "xy/swap_xy_drawer.h"

namespace zd {

namespace {

// Draws a line object as coloured runs of points, one point per pixel column, and hands the band
// between two lines to the drawer. plotFunctionCurve collects neighbouring columns of one colour,
// thins each run and sends it as polyline segments; a gap ends the polyline, while a change of
// colour alone does not. The shorter overloads only fill in the gap colours.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// A value the curve can be drawn through: present and finite.
bool usable(double v) { return v != MissingValue && std::isfinite(v); }

}  // namespace

void plotFunctionCurve(SwapXYDrawer& drawer, LineObj* line, int32_t color, int32_t gapColor,
                       int32_t lineWidth, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!line || lineWidth < 0 || (color == kNoColor && gapColor == kNoColor)) return;
  int32_t clip[4] = {x, y, width, height};
  // Paired with restoreClip at the end, which takes the same array; a return added in between
  // would leave the clip set.
  drawer.setClip(clip);
  drawer.endPolyline();
  if (width >= 2) {
    std::vector<double> xs, ys;
    xs.reserve(static_cast<size_t>(width));
    ys.reserve(static_cast<size_t>(width));
    int32_t runColor = kNoColor;
    const auto flush = [&] {
      const int32_t last = static_cast<int32_t>(xs.size()) - 1;
      // The thinned points are left at the front of the same arrays, so only the first kept
      // entries are valid afterwards.
      const int32_t kept = reducePolyline(xs.data(), ys.data(), 0, last, 0.3);
      for (int32_t k = 1; k < kept; ++k) {
        drawer.polylineSegment(xs[static_cast<size_t>(k - 1)], ys[static_cast<size_t>(k - 1)],
                               xs[static_cast<size_t>(k)], ys[static_cast<size_t>(k)], runColor,
                               lineWidth);
      }
    };
    // Limits relative to the rectangle, as the line's values are. A segment is dropped only when
    // both ends lie beyond the same limit; one that crosses is drawn and clipped.
    const double low = 1, high = static_cast<double>(height) - 1;
    for (int32_t i = 0; i + 1 < width; ++i) {
      const double y0 = line->valueAt(i);
      const double y1 = line->valueAt(i + 1);
      const int32_t c = line->columnFlag() ? gapColor : color;
      if (c == kNoColor || !usable(y0) || !usable(y1) || (y0 < low && y1 < low) ||
          (y0 > high && y1 > high)) {
        continue;
      }
      const double cx = static_cast<double>(x) + i;
      // Exact comparison works because both sides are whole numbers.
      if (!xs.empty() && runColor == c && xs.back() == cx) {
        xs.push_back(cx + 1);
        ys.push_back(y + y1);
        continue;
      }
      if (!xs.empty()) {
        // Read before flush, which rewrites xs. With x = 10 and a new colour from column 3, the
        // old run ends at 13 and the new one starts there, so the polyline stays open.
        const bool joined = xs.back() == cx;
        flush();
        if (!joined) drawer.endPolyline();
      }
      xs.assign({cx, cx + 1});
      ys.assign({y + y0, y + y1});
      runColor = c;
    }
    // The last run has no successor to flush it.
    if (!xs.empty()) flush();
  }
  drawer.restoreClip(clip);
}

void plotFunctionCurve2(SwapXYDrawer& drawer, LineObj* line, int32_t color, int32_t lineWidth,
                        int32_t x, int32_t y, int32_t width, int32_t height) {
  plotFunctionCurve(drawer, line, color, color, lineWidth, x, y, width, height);
}

void fillBetweenLines(SwapXYDrawer& drawer, LineObj* line1, LineObj* line2, int32_t color1,
                      int32_t color2, int32_t gapColor1, int32_t gapColor2, int32_t x, int32_t y,
                      int32_t width, int32_t height) {
  if (!line1 || !line2 || width <= 0) return;
  drawer.fillBetweenCurves(line1, line2, color1, color2, gapColor1, gapColor2, x, y, width,
                           height);
}

void fillBetweenLines(SwapXYDrawer& drawer, LineObj* line1, LineObj* line2, int32_t color1,
                      int32_t color2, int32_t x, int32_t y, int32_t width, int32_t height) {
  fillBetweenLines(drawer, line1, line2, color1, color2, color1, color2, x, y, width, height);
}

}  // namespace zd
