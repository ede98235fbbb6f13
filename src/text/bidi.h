// Bidirectional ordering and Arabic joining for runs that hold
// right-to-left characters: a simplified form of the Unicode bidirectional
// algorithm (no explicit embeddings or overrides, no paragraph separators)
// that gives every glyph record an embedding level, mirrors paired
// characters on odd levels and joins Arabic letters, lam-alef ligatures
// included. The visual reordering happens per laid-out line.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/glyph_container.h"

namespace zd {

class GlyphContainerImpl;

// Bidi classes as the pass uses them.
enum BidiClass : int32_t {
  kBidiNeutral = 0,
  kBidiL = 1,
  kBidiR = 2,
  kBidiAL = 3,
  kBidiNSM = 4,
  kBidiEN = 5,
  kBidiAN = 6,
  kBidiES = 7,
  kBidiET = 8,
  kBidiCS = 9,
};

// The class of a code point (from 9600 on, and negative values: L).
[[nodiscard]] int32_t bidiClassOf(int32_t codePoint);

// Shapes the characters at [start, end) in place into their joined
// presentation forms; a position that a lam-alef ligature absorbs becomes
// 0xFFFF.
void arabicJoiningPass(uint32_t* characters, int32_t start, int32_t end);

// The bidirectional pass over every record of the container: levels (0, 1
// or 2, one per record), then mirroring and Arabic joining on odd levels,
// re-rendering the glyphs of the records it changes. baseDirection 1 left
// to right, 2 right to left, anything else automatic. Runs under textMutex.
[[nodiscard]] std::vector<int32_t> applyBidiPass(GlyphContainerImpl& container,
                                                 int32_t baseDirection);
// The same over a bare array of records.
[[nodiscard]] std::vector<int32_t> applyBidiPass(std::vector<GlyphRecord>& records,
                                                 int32_t baseDirection);

namespace detail {

// Generated tables (bidi_classes.cpp). The classes of code points 0 to 9599:
// code point c is in word c / 8 at bits 4 * (c % 8) to 4 * (c % 8) + 3.
inline constexpr int32_t kBidiClassWordCount = 1200;
extern const uint32_t kBidiClassWords[kBidiClassWordCount];

// Final, initial and medial presentation forms of the letters U+0622 to
// U+064A (row letter - U+0622); 0 where the letter has no such form, and
// whole rows of 0 for the letters that are not shaped (U+063B to U+0640).
inline constexpr uint32_t kArabicFormFirst = 0x0622;
inline constexpr int32_t kArabicFormCount = 0x064A - 0x0622 + 1;
extern const uint16_t kArabicForms[kArabicFormCount][3];

}  // namespace detail

}  // namespace zd
