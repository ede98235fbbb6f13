// Runs of glyphs from GFML text: run tags, faces and glyph records.
#include "text/run_builder.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "text/bidi.h"
#include "text/block_attributes.h"
#include "text/font_driver.h"
#include "text/font_face.h"
#include "text/glyph_container_impl.h"
#include "text/text_style.h"

namespace zd {

namespace {

// Font sizes a tag may set, in points. Markup comes from users' data, and a
// size reaches FreeType and sizes the glyph bitmaps: 1024 points (about 1365
// pixels a glyph) is beyond any chart text and keeps both sane.
constexpr double kMaxTagPoints = 1024;
// Offsets and advances a tag may set, in pixels, and the widest underline.
constexpr int32_t kMaxTagPixels = 65536;
constexpr int32_t kMaxUnderline = 1024;
// A font name from a tag: at most this many characters, converted into a
// buffer of kFontNameBytes bytes.
constexpr size_t kMaxFontNameChars = 511;
constexpr size_t kFontNameBytes = 2048;
constexpr uint32_t kAdvanceCharacter = 0xFFFF;

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
wchar_t lowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

bool nameIs(const wchar_t* b, const wchar_t* e, const char* word) {
  for (; b < e; ++b, ++word) {
    if (!*word || lowerAscii(*b) != static_cast<wchar_t>(*word)) return false;
  }
  return *word == 0;
}

double tagPoints(const wchar_t* b, const wchar_t* e) {
  double v = readMarkupReal(b, e);
  if (std::isnan(v)) return 0;
  return std::fmin(std::fmax(v, -kMaxTagPoints), kMaxTagPoints);
}

int32_t tagPixels(const wchar_t* b, const wchar_t* e) {
  int32_t v = readMarkupInt(b, e, 0);
  return v < -kMaxTagPixels ? -kMaxTagPixels : (v > kMaxTagPixels ? kMaxTagPixels : v);
}

// The narrow form of a "font" value in the process locale, up to the first
// character that has none.
std::string narrowFontName(const wchar_t* b, const wchar_t* e) {
  while (b < e && isBlank(*b)) ++b;
  while (e > b && isBlank(e[-1])) --e;
  if (static_cast<size_t>(e - b) > kMaxFontNameChars) e = b + kMaxFontNameChars;
  char buffer[kFontNameBytes];
  size_t used = 0;
  std::mbstate_t state{};
  for (; b < e; ++b) {
    char bytes[MB_LEN_MAX];
    size_t n = std::wcrtomb(bytes, *b, &state);
    // A locale whose characters take many bytes could overrun the buffer
    // within the character limit: the name then ends where it would.
    if (n == static_cast<size_t>(-1) || used + n > kFontNameBytes - 1) break;
    std::memcpy(buffer + used, bytes, n);
    used += n;
  }
  buffer[used] = 0;
  return std::string(buffer, used);
}

// Sub- and superscript sizes: two thirds, whole points below 7.
double shrunk(double points) {
  double p = points * 2.0 / 3.0;
  return p < 7 ? std::floor(p + 0.25) : p;
}

void applyScript(TextStyle& s, bool super) {
  double ref = s.size > 0 ? s.size : s.width;
  s.size = shrunk(s.size);
  s.width = shrunk(s.width);
  s.dropFace();
  double ref2 = s.size > 0 ? s.size : s.width;
  double offset = super ? std::floor(ref - 9 * ref2 / 10 + 0.5) : -std::floor(ref2 / 10 + 0.5);
  s.yOffset = clampToRange(offset, -kMaxTagPixels, kMaxTagPixels);
}

void applyItem(TextStyle& s, const wchar_t* b, const wchar_t* e) {
  while (b < e && isBlank(*b)) ++b;
  const wchar_t* eq = b;
  while (eq < e && *eq != L'=') ++eq;
  const wchar_t* nameEnd = eq;
  while (nameEnd > b && isBlank(nameEnd[-1])) --nameEnd;
  bool hasValue = eq < e;
  const wchar_t* v = hasValue ? eq + 1 : e;

  if (nameIs(b, nameEnd, "color")) {
    s.colour = readMarkupHex(v, e);
  } else if (nameIs(b, nameEnd, "bgcolor")) {
    s.bgColour = readMarkupHex(v, e);
  } else if (nameIs(b, nameEnd, "underline")) {
    int32_t u = readMarkupInt(v, e, 0);
    s.underline = u < 0 ? 0 : (u > kMaxUnderline ? kMaxUnderline : u);
  } else if (nameIs(b, nameEnd, "advance")) {
    s.advance = tagPixels(v, e);
  } else if (nameIs(b, nameEnd, "advanceto")) {
    s.advanceTo = tagPixels(v, e);
  } else if (nameIs(b, nameEnd, "xoffset")) {
    s.xOffset = tagPixels(v, e);
  } else if (nameIs(b, nameEnd, "yoffset")) {
    s.yOffset = tagPixels(v, e);
  } else if (nameIs(b, nameEnd, "size")) {
    s.size = tagPoints(v, e);
    s.width = 0;
    s.dropFace();
  } else if (nameIs(b, nameEnd, "height")) {
    s.size = tagPoints(v, e);
    s.dropFace();
  } else if (nameIs(b, nameEnd, "width")) {
    s.width = tagPoints(v, e);
    s.dropFace();
  } else if (nameIs(b, nameEnd, "font")) {
    s.push();
    if (hasValue) {
      s.fontName = narrowFontName(v, e);
      s.dropFace();
    }
  } else if (nameIs(b, nameEnd, "/font")) {
    s.pop();
  } else if (nameIs(b, nameEnd, "sub")) {
    applyScript(s, false);
  } else if (nameIs(b, nameEnd, "super")) {
    applyScript(s, true);
  }
}

// A character that the run builder turns into one glyph record of the
// style as it stands.
bool isPlainCharacter(wchar_t c) {
  if (c > 0 && c < 0x590) return c != L'<';
  return c != 0 && !(c >= 0x590 && c <= 0x8FF) && !(c >= 0xD800 && c <= 0xDFFF) &&
         static_cast<uint32_t>(c) != kAdvanceCharacter;
}

// The style's face, asked of the font driver when the style has none.
FontFace* styleFace(TextStyle& s, DrawArea* area) {
  if (!s.face && s.size > 0) {
    FontDriver* driver = fontDriver();
    if (driver) {
      const char* name = s.fontName.c_str();
      if (area) {
        const char* resolved = area->resolveFontName(name);
        if (resolved) name = resolved;
      }
      s.face = driver->getFont(name, s.faceIndex, s.size, s.width);
    }
  }
  return s.face;
}

// Appends a record with the style's settings; the record takes a reference
// to the face and the caller's reference to the glyph. Every field is given,
// so that the record is written once rather than cleared and then filled.
inline void writeRecord(GlyphContainerImpl& container, const TextStyle& s, FontFace* face,
                        uint32_t character, FontGlyph* glyph, int32_t xOffset, int32_t yOffset) {
  const int32_t ascent = face ? face->ascent : 0;
  const int32_t descent = face ? face->descent : 0;
  const int32_t belowBaseline = face ? face->lineSpacing - face->ascent : 0;
  container.records.emplace_back(character, 0u, face, s.textAACode, glyph, ascent, descent,
                                 belowBaseline, s.colour, s.bgColour, s.underline, 0.0, 0.0, 0.0,
                                 0.0, xOffset, yOffset);
}

inline void appendRecord(GlyphContainerImpl& container, const TextStyle& s, FontFace* face,
                         uint32_t character, FontGlyph* glyph, int32_t xOffset, int32_t yOffset) {
  writeRecord(container, s, face, character, glyph, xOffset, yOffset);
  if (face) face->addRef();
}

// The face's glyph for c, or its fallback glyph; null when it has neither.
FontGlyph* glyphFor(FontFace* face, int32_t c, int32_t textAACode) {
  FontGlyph* glyph = face->renderGlyph(c, textAACode);
  return glyph ? glyph : face->fallbackGlyph(c, textAACode);
}

// The face references of records written without one, taken at once when
// the stretch of records ends, however it ends.
struct PendingFaceRefs {
  FontFace* face;
  int32_t count = 0;
  explicit PendingFaceRefs(FontFace* f) : face(f) {}
  PendingFaceRefs(const PendingFaceRefs&) = delete;
  PendingFaceRefs& operator=(const PendingFaceRefs&) = delete;
  ~PendingFaceRefs() {
    if (count > 0) face->addRefs(count);
  }
};

}  // namespace

void applyRunTag(TextStyle& style, const wchar_t* begin, const wchar_t* end) {
  const wchar_t* item = begin;
  for (;;) {
    const wchar_t* itemEnd = item;
    while (itemEnd < end && *itemEnd != L',') ++itemEnd;
    applyItem(style, item, itemEnd);
    if (itemEnd >= end) break;
    item = itemEnd + 1;
  }
}

std::unique_ptr<TTFTextImpl> buildTextRun(DrawArea* area, TextStyle& s, int32_t baseDirection,
                                          bool vertical, bool inkBox) {
  std::unique_ptr<TTFTextImpl> run = TTFTextImpl::makeRun(area, vertical, inkBox);
  GlyphContainerImpl& container = *run->container;

  const wchar_t* p = s.text ? s.text : L"";
  // One record a character for plain text; markup takes records away (an
  // advance record stands for a tag of several characters). Storage kept
  // from an earlier text serves when it is of that size already.
  const size_t characters = std::wcslen(p);
  if (container.records.capacity() != characters) {
    std::vector<GlyphRecord>().swap(container.records);
    container.records.reserve(characters);
  }
  for (;;) {
    if (s.face && s.advance <= 0 && s.advanceTo <= 0) {
      // A stretch of characters that are neither markup, an advance, a
      // surrogate, right to left nor the end keeps the style as it is: one
      // face, no pending advance, the same offsets.
      FontFace* face = s.face;
      PendingFaceRefs refs(face);
      while (isPlainCharacter(*p)) {
        const auto c = static_cast<int32_t>(*p++);
        FontGlyph* glyph = glyphFor(face, c, s.textAACode);
        if (!glyph) continue;
        writeRecord(container, s, face, static_cast<uint32_t>(c), glyph, s.xOffset, s.yOffset);
        ++refs.count;
      }
    }
    wchar_t c = *p;
    if (c == L'<' && p[1] == L'<' && p[2] == L'*') {
      // "<<*" draws "<*": the first '<' goes, the '*' is an ordinary character.
      ++p;
    } else if (c == L'<' && p[1] == L'*') {
      // A tag ends at the first "*>" after its '<' ("<*>" is an empty tag)
      // or, unclosed, at the end of the text.
      const wchar_t* close = p + 1;
      while (*close && !(close[0] == L'*' && close[1] == L'>')) ++close;
      const wchar_t* textEnd = close > p + 2 ? close : p + 2;
      applyRunTag(s, p + 2, textEnd);
      p = *close ? close + 2 : close;
      continue;
    } else if (c >= 0x590 && c <= 0x8FF) {
      s.rtlSeen = true;
    }

    if (s.advance > 0 || s.advanceTo > 0) {
      appendRecord(container, s, styleFace(s, area), kAdvanceCharacter, nullptr, s.advance,
                   s.advanceTo);
      s.advance = 0;
      s.advanceTo = 0;
    }
    if (c == 0) break;
    ++p;
    if (static_cast<uint32_t>(c) == kAdvanceCharacter) continue;
    // Wide text holds characters above U+FFFF as surrogate pairs; a pair is
    // one character to the font (a lone surrogate stays as it is).
    if (c >= 0xD800 && c <= 0xDBFF && *p >= 0xDC00 && *p <= 0xDFFF) {
      c = static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (*p - 0xDC00));
      ++p;
    }

    FontFace* face = styleFace(s, area);
    if (!face) continue;
    FontGlyph* glyph = glyphFor(face, static_cast<int32_t>(c), s.textAACode);
    if (!glyph) continue;
    appendRecord(container, s, face, static_cast<uint32_t>(c), glyph, s.xOffset, s.yOffset);
  }

  if (container.records.capacity() > container.records.size())
    container.records.shrink_to_fit();
  if (s.rtlSeen) {
    std::vector<int32_t> levels = applyBidiPass(container, baseDirection);
    run->setLevels(std::make_shared<std::vector<int32_t>>(std::move(levels)));
  }
  return run;
}

}  // namespace zd
