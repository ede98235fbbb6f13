// The text layout entry: every text the library draws becomes a top-level
// TTFBlocks here (createTTFTextUtf8 and createTTFTextWide, declared with
// TTFText), and the font test behind ZUdori_testFont.
#pragma once

#include <cstdint>

#include "draw/ttf_text.h"

namespace zd {

class TTFBlocks;
struct BlockAttributes;
struct TextStyle;

// The layout of a text of 32-bit characters (null: empty), as both entries
// call it; the text is edited while it is interpreted.
[[nodiscard]] TTFText* createTTFText(DrawArea* area, wchar_t* text, const char* fontName,
                                     int32_t faceIndex, bool vertical, int32_t textAACode,
                                     int32_t widthLimit, int32_t maxLines, int32_t layoutMode,
                                     double size, double width, double angle);

// Interprets the text from attributes.next into the block's items until the
// block's text ends: runs, nested blocks (recursively, with a copy of the
// style) and images. The one attribute record is the cursor of the whole
// interpretation. Called with textMutex held.
void layoutMarkupBlock(TTFBlocks& block, DrawArea* area, BlockAttributes& attributes,
                       TextStyle& style, bool vertical, int32_t layoutMode);

// Under textMutex (the font driver made if need be): the report of looking
// the font up, cut to bufferLength - 1 bytes; the last byte of the buffer is
// set to 0. size is the font height, width its width, in points; above 4096
// either becomes 100. False when bufferLength is below 1 and for a refused
// (negative) face index.
bool testFont(const char* name, int32_t faceIndex, char* buffer, int32_t bufferLength,
              double size, double width);

}  // namespace zd
