// The run builder: one stretch of GFML text between two block-level break
// points becomes a run of glyphs. It applies the run tags (font, sizes,
// colours, underline, offsets, spacing) to the block's style as it meets
// them and appends one glyph record per drawable character.
#pragma once

#include <cstdint>
#include <memory>

#include "text/text_run.h"

namespace zd {

class DrawArea;
struct TextStyle;

// A new run over a new glyph container, filled from style.text up to the
// terminator. area resolves font names and is the run's surface;
// baseDirection is the block's rtl value (0 automatic, 1 left to right, 2
// right to left). The style is updated in place and stays in force for the
// next run. Called with textMutex held.
[[nodiscard]] std::unique_ptr<TTFTextImpl> buildTextRun(DrawArea* area, TextStyle& style,
                                                        int32_t baseDirection, bool vertical,
                                                        bool inkBox);

// Applies the items of one run tag, the text between "<*" and "*>", to the
// style. Names the run builder does not know are skipped.
void applyRunTag(TextStyle& style, const wchar_t* begin, const wchar_t* end);

}  // namespace zd
