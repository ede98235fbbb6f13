// Bidirectional levels, mirroring and Arabic joining of a run's records.
#include "text/bidi.h"

#include <array>
#include <cstddef>

#include "text/font_face.h"
#include "text/glyph_container_impl.h"

namespace zd {

namespace {

// -- bidi classes -------------------------------------------------------------

constexpr int32_t kClassTableLimit = detail::kBidiClassWordCount * 8;

// -- Arabic joining types -----------------------------------------------------

enum JoiningType : uint8_t {
  kJoinU,  // non-joining
  kJoinT,  // transparent
  kJoinR,  // right-joining
  kJoinD,  // dual-joining
  kJoinC,  // join-causing
};

// Both ends are inclusive.
struct JoiningRange {
  uint8_t first;
  uint8_t last;
  JoiningType type;
};

// The joining types of U+0600 to U+06FF by low byte; ranges not listed are U.
constexpr JoiningRange kJoiningRanges[] = {
    {0x10, 0x1A, kJoinT}, {0x22, 0x25, kJoinR}, {0x26, 0x26, kJoinD}, {0x27, 0x27, kJoinR},
    {0x28, 0x28, kJoinD}, {0x29, 0x29, kJoinR}, {0x2A, 0x2E, kJoinD}, {0x2F, 0x32, kJoinR},
    {0x33, 0x3F, kJoinD}, {0x40, 0x40, kJoinC}, {0x41, 0x47, kJoinD}, {0x48, 0x48, kJoinR},
    {0x49, 0x4A, kJoinD}, {0x4B, 0x5E, kJoinT}, {0x6E, 0x6F, kJoinD}, {0x70, 0x70, kJoinT},
    {0x71, 0x73, kJoinR}, {0x75, 0x77, kJoinR}, {0x78, 0x87, kJoinD}, {0x88, 0x99, kJoinR},
    {0x9A, 0xBE, kJoinD}, {0xBF, 0xBF, kJoinR}, {0xC0, 0xC1, kJoinD}, {0xC2, 0xCA, kJoinR},
    {0xCB, 0xCB, kJoinD}, {0xCC, 0xCC, kJoinR}, {0xCD, 0xCD, kJoinD}, {0xCE, 0xCE, kJoinR},
    {0xCF, 0xD0, kJoinD}, {0xD1, 0xD2, kJoinR}, {0xD4, 0xD4, kJoinR}, {0xD5, 0xDB, kJoinT},
    {0xDD, 0xE3, kJoinT}, {0xE6, 0xE7, kJoinT}, {0xE9, 0xEC, kJoinT}, {0xED, 0xEE, kJoinR},
    {0xF9, 0xFC, kJoinD}, {0xFE, 0xFE, kJoinD},
};

constexpr std::array<JoiningType, 256> makeJoiningTable() {
  std::array<JoiningType, 256> table{};
  for (JoiningType& t : table) t = kJoinU;
  for (const JoiningRange& r : kJoiningRanges) {
    // The counter is wider than the uint8_t bounds, so it could step past a last of 0xFF without
    // wrapping.
    for (int32_t b = r.first; b <= r.last; ++b) table[static_cast<size_t>(b)] = r.type;
  }
  return table;
}

constexpr std::array<JoiningType, 256> kJoiningTable = makeJoiningTable();

// Presentation forms lie outside this block and so count as non-joining. Joining decisions
// therefore have to be made on unshaped letters.
JoiningType joiningTypeOf(uint32_t c) {
  if (c < 0x0600 || c > 0x06FF) return kJoinU;
  return kJoiningTable[c & 0xFFu];
}

// The one join-causing character in the table. It connects on both sides but has no forms of its
// own, so the joining pass compares against it directly.
constexpr uint32_t kTatweel = 0x0640;
// Marks a lam whose ligature sits at the alef's position; applyBidiPass takes the glyph away from
// such a record.
constexpr uint32_t kAbsorbed = 0xFFFF;

// Column order of detail::kArabicForms.
enum FormIndex { kFinal = 0, kInitial = 1, kMedial = 2 };

// Also the bounds check for formOf, which indexes the form table without one. The gap between the
// ranges holds tatweel.
bool isShapedLetter(uint32_t c) {
  return (c >= 0x0622 && c <= 0x063A) || (c >= 0x0641 && c <= 0x064A);
}

// The presentation form of a shaped letter, or the letter itself when Unicode
// has no such form for it (alef maksura has no initial or medial form in the
// block, and the next codes there belong to yeh).
uint32_t formOf(uint32_t letter, FormIndex form) {
  const uint16_t code = detail::kArabicForms[letter - detail::kArabicFormFirst][form];
  return code != 0 ? code : letter;
}

// The ligature for lam (initial or medial form) followed by the final form of
// an alef, 0 when the pair does not ligate.
uint32_t lamAlefLigature(uint32_t lam, uint32_t alef) {
  // 0xFEDF is the initial lam, 0xFEE0 the medial one.
  if (lam != 0xFEDF && lam != 0xFEE0) return 0;
  uint32_t initialLigature = 0;
  switch (alef) {
    case 0xFE82: initialLigature = 0xFEF5; break;  // alef with madda above
    case 0xFE84: initialLigature = 0xFEF7; break;  // alef with hamza above
    case 0xFE88: initialLigature = 0xFEF9; break;  // alef with hamza below
    case 0xFE8E: initialLigature = 0xFEFB; break;  // alef
    default: return 0;
  }
  // The joined form of a ligature directly follows its isolated form: before alef 0xFE8E, an
  // initial lam gives 0xFEFB and a medial lam 0xFEFC.
  return lam == 0xFEDF ? initialLigature : initialLigature + 1;
}

// -- mirroring ------------------------------------------------------------------

uint32_t mirrorOf(uint32_t c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case 0x00AB: return 0x00BB;
    case 0x00BB: return 0x00AB;
    case 0x2039: return 0x203A;
    case 0x203A: return 0x2039;
    case 0x2264: return 0x2265;
    case 0x2265: return 0x2264;
    default: return 0;
  }
}

// Gives the record's glyph back and renders the character again with the
// record's face; the record may end up without a glyph.
void rerender(GlyphRecord& r, uint32_t character) {
  // The record's reference is given up before the pointer is overwritten, and the pointer is
  // cleared so that a record without a face does not keep a released glyph.
  if (r.glyph != nullptr) r.glyph->release();
  r.glyph = nullptr;
  if (r.face == nullptr) return;
  const auto c = static_cast<int32_t>(character);
  r.glyph = r.face->renderGlyph(c, r.textAACode);
  if (r.glyph == nullptr) r.glyph = r.face->fallbackGlyph(c, r.textAACode);
}

// -- weak types and neutrals --------------------------------------------------

void resolveWeakTypes(std::vector<int32_t>& cls, int32_t base) {
  const size_t n = cls.size();

  // Non-spacing marks take the class of what they follow.
  for (size_t i = 0; i < n; ++i) {
    // Working forwards, a row of marks copies the class already given to the one before; a mark at
    // the very start takes the base direction.
    if (cls[i] == kBidiNSM) cls[i] = i == 0 ? base : cls[i - 1];
  }
  // European digits after Arabic letters are Arabic digits.
  for (size_t i = 1; i < n; ++i) {
    if (cls[i] != kBidiEN) continue;
    // Looks back for the nearest strong class. An earlier EN ends the search because its own
    // search found no AL, while a digit already turned into AN is passed over: AL EN EN becomes AL
    // AN AN.
    for (size_t j = i; j-- > 0;) {
      const int32_t c = cls[j];
      if (c == kBidiL || c == kBidiR || c == kBidiEN) break;
      if (c == kBidiAL) {
        cls[i] = kBidiAN;
        break;
      }
    }
  }
  for (int32_t& c : cls) {
    if (c == kBidiAL) c = kBidiR;
  }
  // Single separators inside numbers.
  if (n >= 3) {
    // The separator needs a number directly on both sides: EN CS EN becomes three EN, but in EN CS
    // CS EN neither separator changes.
    for (size_t i = 1; i + 1 < n; ++i) {
      const int32_t before = cls[i - 1];
      const int32_t after = cls[i + 1];
      if (cls[i] == kBidiCS && before == after && (before == kBidiEN || before == kBidiAN)) {
        cls[i] = before;
      } else if (cls[i] == kBidiES && before == kBidiEN && after == kBidiEN) {
        cls[i] = kBidiEN;
      }
    }
  }
  // Terminators next to European digits.
  for (size_t i = 0; i < n;) {
    if (cls[i] != kBidiET) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && cls[end] == kBidiET) ++end;
    // One digit at either end is enough to turn the whole run of terminators into digits.
    const bool touchesDigit =
        (i > 0 && cls[i - 1] == kBidiEN) || (end < n && cls[end] == kBidiEN);
    if (touchesDigit) {
      for (size_t k = i; k < end; ++k) cls[k] = kBidiEN;
    }
    i = end;
  }
  for (int32_t& c : cls) {
    if (c == kBidiES || c == kBidiET || c == kBidiCS) c = kBidiNeutral;
  }
  // European digits in left-to-right context.
  int32_t lastStrong = 0;
  // lastStrong is 0 until a strong class turns up, and until then the base direction decides.
  // Digits turned into L here get the level of the surrounding text; the others go to level 2.
  for (int32_t& c : cls) {
    if (c == kBidiL || c == kBidiR) {
      lastStrong = c;
    } else if (c == kBidiEN && (lastStrong == kBidiL || (lastStrong == 0 && base == kBidiL))) {
      c = kBidiL;
    }
  }
}

// Next to neutrals, numbers count as right-to-left.
int32_t strongSide(int32_t c) { return c == kBidiEN || c == kBidiAN ? kBidiR : c; }

// A run of neutrals takes the side its two neighbours agree on, otherwise the base direction,
// which also stands in at the ends of the text. R, neutral, EN gives R in between; L, neutral, R
// gives the base. No neutral is left afterwards.
void resolveNeutrals(std::vector<int32_t>& cls, int32_t base) {
  const size_t n = cls.size();
  for (size_t i = 0; i < n;) {
    if (cls[i] != kBidiNeutral) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && cls[end] == kBidiNeutral) ++end;
    const int32_t left = i > 0 ? strongSide(cls[i - 1]) : base;
    const int32_t right = end < n ? strongSide(cls[end]) : base;
    const int32_t resolved = left == right ? left : base;
    for (size_t k = i; k < end; ++k) cls[k] = resolved;
    i = end;
  }
}

}  // namespace

int32_t bidiClassOf(int32_t codePoint) {
  if (codePoint < 0 || codePoint >= kClassTableLimit) return kBidiL;
  const auto c = static_cast<uint32_t>(codePoint);
  // Eight 4-bit classes share a word: code point 43 is in word 5 at bits 12 to 15.
  return static_cast<int32_t>((detail::kBidiClassWords[c / 8] >> (4 * (c % 8))) & 0xFu);
}

// Works from the end backwards, so the letters before p are still unshaped when their joining
// types are read, while the one after p already has the form the ligature test needs.
void arabicJoiningPass(uint32_t* characters, int32_t start, int32_t end) {
  if (characters == nullptr || start < 0 || end <= start) return;
  // The following character as it was before shaping (its type decides
  // whether it joins) and where it sits (for the ligature); -1 when none.
  uint32_t following = 0;
  int32_t followingAt = -1;
  for (int32_t p = end - 1; p >= start; --p) {
    const uint32_t c = characters[p];
    const JoiningType type = joiningTypeOf(c);
    // Marks neither change nor become the following character, so letters join across them.
    if (type == kJoinT) continue;

    if (isShapedLetter(c) && (type == kJoinD || type == kJoinR)) {
      uint32_t preceding = 0;
      bool hasPreceding = false;
      // Finds the nearest earlier character that is not a mark, within the range.
      for (int32_t q = p - 1; q >= start; --q) {
        if (joiningTypeOf(characters[q]) != kJoinT) {
          preceding = characters[q];
          hasPreceding = true;
          break;
        }
      }
      const JoiningType precedingType = hasPreceding ? joiningTypeOf(preceding) : kJoinU;
      // A right-joining letter such as alef does not connect to what comes after it, so it does
      // not count here.
      const bool precedingJoins =
          hasPreceding && (precedingType == kJoinD || preceding == kTatweel);
      const JoiningType followingType = followingAt >= 0 ? joiningTypeOf(following) : kJoinU;
      const bool followingJoins =
          followingAt >= 0 &&
          (followingType == kJoinD || followingType == kJoinR || following == kTatweel);

      uint32_t shaped = c;
      if (type == kJoinD) {
        if (precedingJoins && followingJoins) {
          shaped = formOf(c, kMedial);
        } else if (followingJoins) {
          shaped = formOf(c, kInitial);
        } else if (precedingJoins) {
          shaped = formOf(c, kFinal);
        }
      } else if (precedingJoins) {
        shaped = formOf(c, kFinal);
      }
      characters[p] = shaped;

      // For lam and alef, the alef is already 0xFE8E and the lam has just become 0xFEDF, so the
      // alef's position receives 0xFEFB and the lam's 0xFFFF.
      if (followingAt >= 0) {
        const uint32_t ligature = lamAlefLigature(shaped, characters[followingAt]);
        if (ligature != 0) {
          characters[followingAt] = ligature;
          characters[p] = kAbsorbed;
        }
      }
    }
    // Keeps the unshaped letter, even for an absorbed lam, so that the letter before it still sees
    // a dual-joining neighbour.
    following = c;
    followingAt = p;
  }
}

std::vector<int32_t> applyBidiPass(GlyphContainerImpl& container, int32_t baseDirection) {
  return applyBidiPass(container.records, baseDirection);
}

std::vector<int32_t> applyBidiPass(std::vector<GlyphRecord>& records, int32_t baseDirection) {
  const size_t n = records.size();

  std::vector<int32_t> cls(n);
  for (size_t i = 0; i < n; ++i) {
    const GlyphRecord& r = records[i];
    // A record without a glyph is neutral whatever its character.
    cls[i] = r.glyph != nullptr ? bidiClassOf(static_cast<int32_t>(r.character)) : kBidiNeutral;
  }

  int32_t base = kBidiL;
  // The values 1 and 2 coincide with kBidiL and kBidiR. Otherwise the first strong class decides,
  // and text without one is left to right.
  if (baseDirection == 1 || baseDirection == 2) {
    base = baseDirection;
  } else {
    for (int32_t c : cls) {
      if (c == kBidiL) break;
      if (c == kBidiR || c == kBidiAL) {
        base = kBidiR;
        break;
      }
    }
  }

  resolveWeakTypes(cls, base);
  resolveNeutrals(cls, base);

  // Only L, R, EN and AN remain at this point. Odd levels run right to left, so left-to-right text
  // inside a right-to-left base has to rise to 2, the next even level.
  std::vector<int32_t> levels(n);
  for (size_t i = 0; i < n; ++i) {
    const int32_t c = cls[i];
    if (c == kBidiR) {
      levels[i] = 1;
    } else if (c == kBidiEN || c == kBidiAN) {
      levels[i] = 2;
    } else {
      levels[i] = base == kBidiL ? 0 : 2;
    }
  }

  // Mirroring replaces the character itself and must precede the copy into work, or the comparison
  // after joining would take mirrored records for shaped ones.
  for (size_t i = 0; i < n; ++i) {
    GlyphRecord& r = records[i];
    if ((levels[i] & 1) == 0 || r.face == nullptr) continue;
    const uint32_t partner = mirrorOf(r.character);
    if (partner == 0) continue;
    r.character = partner;
    r.shapedCharacter = 0;
    rerender(r, partner);
  }

  std::vector<uint32_t> work(n);
  for (size_t i = 0; i < n; ++i) work[i] = records[i].character;
  // Joining runs separately on each stretch of odd levels, so letters do not connect across a
  // change of direction. A single character has no neighbour to join and is skipped.
  for (size_t i = 0; i < n;) {
    if ((levels[i] & 1) == 0) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && (levels[end] & 1) != 0) ++end;
    if (end - i >= 2) {
      arabicJoiningPass(work.data(), static_cast<int32_t>(i), static_cast<int32_t>(end));
    }
    i = end;
  }
  for (size_t i = 0; i < n; ++i) {
    GlyphRecord& r = records[i];
    // Unchanged records keep their glyph. For shaped ones r.character stays the original letter
    // and the form goes into shapedCharacter.
    if (work[i] == r.character) continue;
    // The absorbed lam keeps its record, so levels and records still match by index, but it no
    // longer has anything to draw.
    if (work[i] == kAbsorbed) {
      if (r.glyph != nullptr) r.glyph->release();
      r.glyph = nullptr;
      r.xOffset = 0;
      r.yOffset = 0;
    } else {
      r.shapedCharacter = work[i];
      rerender(r, work[i]);
    }
  }
  return levels;
}

}  // namespace zd
