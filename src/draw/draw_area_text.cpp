// DrawArea - text. The surface does not lay text out itself: it hands the
// markup, the font choice and its text anti-alias code to the text engine and
// gets back a TTFText, which records its glyphs through drawGlyphs (one Text
// record per line piece) and its decorations through rect, boxWithEffect and
// line, so that every device draws the same glyphs.
#include <memory>

#include "core/settings.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw.h"
#include "draw/ttf_text.h"

namespace zd {

// Turns text calls of varying detail into one kind of laid-out text object, then measures, draws
// or releases it. The short forms fill in defaults and funnel through text4 or text4w into the two
// create functions, which differ in the character type they accept. The drawing forms resolve the
// colour first, lay the text out, draw it and drop the layout, while the text3 and text4 families
// return the layout to the caller, who gives it back through close. The two offset helpers map an
// alignment code from 1 to 9 to a distance inside a box.
int32_t alignmentOffsetX(int32_t width, int32_t alignment) {
  switch (alignment) {
    case 2: case 5: case 8: return width / 2;
    case 3: case 6: case 9: return width - 1;
    default: return 0;
  }
}

// Codes run like a numeric keypad, so 1 to 3 are the bottom row and 7 to 9 the top. For a height
// of 20, code 1 gives 19, the last row inside the box, code 5 gives 10 and code 7 gives 0. Any
// unknown code also gives 0.
int32_t alignmentOffsetY(int32_t height, int32_t alignment) {
  switch (alignment) {
    case 1: case 2: case 3: return height - 1;
    case 4: case 5: case 6: return height / 2;
    default: return 0;
  }
}

namespace {

constexpr bool kNotVertical = false;

}  // namespace

// Both tests compare the whole stored value, so a 2 or 6 with higher bits set skips them.
int32_t DrawAreaImpl::textAACode() const {
  int32_t mode = textAntiAlias_;
  // A stored 6 becomes a plain 2 without consulting the option parser, whereas a stored 2 is
  // replaced by whatever the parser returns. The else keeps the 2 made here from being parsed.
  if (mode == 6) {
    mode = 2;
  } else if (mode == 2) {
    mode = parseTextAAOption();
  }
  // Only the low six bits and bits 16 to 19 survive. For example, 0x10003 has low part 3, which
  // becomes 4, so the result is 0x10004.
  int32_t low = mode & 0x3F;
  if (low == 3) low = 4;
  return (mode & 0xF0000) | low;
}

// The surface's font size is the glyphs' width and its font height their
// height; the engine takes the height as its size and the width second.
TTFText* DrawAreaImpl::createText(const char* text, const char* font, int32_t faceIndex,
                                  double fontSize, double fontHeight, double angle,
                                  bool vertical, int32_t widthLimit, int32_t maxLines,
                                  int32_t mode) {
  // Height goes before size here, so a size of 10 and a height of 12 arrive as 12, 10. Both are
  // doubles, so the compiler would not catch a swap.
  return createTTFTextUtf8(this, text, font, faceIndex, vertical, textAACode(), widthLimit,
                           maxLines, mode, fontHeight, fontSize, angle);
}

TTFText* DrawAreaImpl::createTextW(const wchar_t* text, const char* font, int32_t faceIndex,
                                   double fontSize, double fontHeight, double angle,
                                   bool vertical, int32_t widthLimit, int32_t maxLines,
                                   int32_t mode) {
  return createTTFTextWide(this, text, font, faceIndex, vertical, textAACode(), widthLimit,
                           maxLines, mode, fontHeight, fontSize, angle);
}

TTFText* DrawAreaImpl::text4(const char* text, const char* font, int32_t faceIndex,
                             double fontSize, double fontHeight, double angle, bool vertical) {
  // The line limit is the largest int32_t, which in practice leaves the number of lines uncapped.
  return createText(text, font, faceIndex, fontSize, fontHeight, angle, vertical, 0, 0x7FFFFFFF,
                    0);
}

TTFText* DrawAreaImpl::text4w(const wchar_t* text, const char* font, int32_t faceIndex,
                              double fontSize, double fontHeight, double angle, bool vertical) {
  return createTextW(text, font, faceIndex, fontSize, fontHeight, angle, vertical, 0,
                     0x7FFFFFFF, 0);
}

TTFText* DrawAreaImpl::text3(const char* text, const char* font, double fontSize) {
  return text4(text, font, 0, fontSize, fontSize, 0, kNotVertical);
}

TTFText* DrawAreaImpl::text3w(const wchar_t* text, const char* font, double fontSize) {
  return text4w(text, font, 0, fontSize, fontSize, 0, kNotVertical);
}

void DrawAreaImpl::text2(const char* text, const char* font, int32_t faceIndex, double fontSize,
                         double fontHeight, double angle, bool vertical, int32_t x, int32_t y,
                         int32_t color, int32_t alignment) {
  const int32_t c = getARGBColor(color);
  // This resolved colour means there is nothing to draw, so the call returns before paying for a
  // layout.
  if (static_cast<uint32_t>(c) == 0xFF000000u) return;
  const OwnedText laidOut(text4(text, font, faceIndex, fontSize, fontHeight, angle, vertical));
  laidOut->draw(x, y, c, alignment);
}

void DrawAreaImpl::text2w(const wchar_t* text, const char* font, int32_t faceIndex,
                          double fontSize, double fontHeight, double angle, bool vertical,
                          int32_t x, int32_t y, int32_t color, int32_t alignment) {
  const int32_t c = getARGBColor(color);
  if (static_cast<uint32_t>(c) == 0xFF000000u) return;
  const OwnedText laidOut(text4w(text, font, faceIndex, fontSize, fontHeight, angle, vertical));
  laidOut->draw(x, y, c, alignment);
}

void DrawAreaImpl::text(const char* text, const char* font, double fontSize, int32_t x,
                        int32_t y, int32_t color) {
  text2(text, font, 0, fontSize, fontSize, 0, kNotVertical, x, y, color, 7);
}

void DrawAreaImpl::textw(const wchar_t* text, const char* font, double fontSize, int32_t x,
                         int32_t y, int32_t color) {
  text2w(text, font, 0, fontSize, fontSize, 0, kNotVertical, x, y, color, 7);
}

void DrawAreaImpl::close(TTFText* text) { destroyText(text); }

void DrawAreaImpl::renderGFML(const char* text) {
  // Layout must come first, because the canvas takes its size from the measured text.
  const OwnedText laidOut(text3(text, "Arial", 8));
  setSize(laidOut->getWidth(), laidOut->getHeight(), static_cast<int32_t>(0xFF000000u));
  laidOut->draw(0, 0, 0x000000, 7);
  (void)recording_->freeze();
}

void DrawAreaImpl::drawGlyphs(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x,
                              int32_t y, int32_t color) {
  // A null container adds no record.
  if (!glyphs) return;
  recording_->text(glyphs, from, to, x, y, static_cast<uint32_t>(color));
}

}  // namespace zd
