// Splitting a range of laid-out glyphs into the runs a vector device writes
// as one text element: glyphs of one colour, face, origin and baseline.
// Blank glyphs (no outline, character 0 or U+FFFF) end a run and start one
// that draws nothing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "draw/glyph_container.h"
#include "text/font_face.h"

namespace zd {

// Calls write(first, last, colour) for each run of glyphs [from, to) that
// draws something; colour 0xFFFFFFFF on a glyph means the text's colour.
// With keepFaceOverGaps, a glyph without an outline leaves the run's face as
// it was, so that the next outlined glyph of that face continues the run.
template <class Write>
void forEachTextRun(GlyphContainer* glyphs, int32_t from, int32_t to, uint32_t color,
                    uint32_t noColor, bool keepFaceOverGaps, Write&& write) {
  if (!glyphs) return;
  from = std::max(from, 0);
  to = std::min(to, glyphs->getGlyphCount());
  int32_t runStart = from;
  uint32_t runColor = noColor;
  FontFace* runFace = nullptr;
  int32_t runOriginX = 0;
  double runBaseline = 0;
  for (int32_t i = from; i < to; ++i) {
    const GlyphRecord r = glyphs->glyphAt(i);
    uint32_t c = r.color == 0xFFFFFFFFu ? color : r.color;
    const bool blank = !r.glyph && (r.character == 0 || r.character == 0xFFFF);
    if (blank) c = noColor;
    FontFace* face = r.glyph ? r.glyph->face : nullptr;
    const double baseline = r.yOffset + r.y;
    const bool continues = i > from && !blank && c == runColor &&
                           (!r.glyph || face == runFace) && r.xOffset == runOriginX &&
                           baseline == runBaseline;
    if (continues) continue;
    if (i > from && runColor != noColor) write(runStart, i, runColor);
    runStart = i;
    runColor = c;
    if (face || !keepFaceOverGaps) runFace = face;
    runOriginX = r.xOffset;
    runBaseline = baseline;
  }
  if (to > from && runColor != noColor) write(runStart, to, runColor);
}

}  // namespace zd
