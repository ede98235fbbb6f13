// A PDF page as pdftoppm draws it against the PNG of the same drawing. Text
// is drawn in other fonts and edges are anti-aliased differently, so the
// comparison counts the pixels that differ by more than 48 in a channel; the
// tests allow at most 6% of them.
#pragma once

#include <cstdlib>

#include "zudori/zudori.h"

namespace zd::test {

// The pixels of the rectangle at (x0, y0), w x h, whose red, green or blue
// differ by more than 48 between a and b.
inline int pixelsBeyondTolerance(CDrawArea* a, CDrawArea* b, int x0, int y0, int w, int h) {
  int differ = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const int p = CDrawArea_getPixel(a, x, y), q = CDrawArea_getPixel(b, x, y);
      for (const int s : {0, 8, 16})
        if (std::abs(((p >> s) & 0xFF) - ((q >> s) & 0xFF)) > 48) {
          ++differ;
          break;
        }
    }
  return differ;
}

}  // namespace zd::test
