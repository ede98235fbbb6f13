// SVG device - text and symbols: laid-out glyphs as "text" elements, one per
// run of one colour, face and line, with right-to-left runs in "tspan"s; and
// the "symbol" a merged sub-drawing becomes.
//
// Whatever the font file or the text holds, the element is well-formed XML:
// family names are escaped for the XML attribute and the CSS string they
// stand in, with control characters and broken UTF-8 dropped; characters XML
// cannot carry become U+FFFD.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/int_clamp.h"
#include "core/serial.h"
#include "core/utf8.h"
#include "draw/glyph_container.h"
#include "text/font_face.h"
#include "vector/svg_device.h"
#include "vector/text_runs.h"

namespace zd::svg {

namespace {

constexpr uint32_t kNoColor = 0xFF000000u;

bool isRightToLeft(uint32_t c) { return c >= 0x0590 && c <= 0x08FF; }

// A character XML 1.0 can carry, else U+FFFD.
uint32_t xmlCharacter(uint32_t c) {
  if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) return 0xFFFD;
  if (c >= 0xD800 && c <= 0xDFFF) return 0xFFFD;
  if (c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) return 0xFFFD;
  return c;
}

void appendCharacter(std::string& out, uint32_t code) {
  const uint32_t c = xmlCharacter(code);
  if (c == '&' || c == '<' || c == '>') {
    out.append("&#");
    appendInt(out, c);
    out.push_back(';');
    return;
  }
  appendUtf8(out, c);
}

// The length of the well-formed UTF-8 sequence at s (at most n bytes), 0
// when it is not one: overlong forms, surrogates and codes past U+10FFFF are
// not.
size_t utf8Sequence(const unsigned char* s, size_t n, uint32_t& code) {
  const unsigned char b = s[0];
  size_t len;
  uint32_t min;
  if (b < 0x80) {
    code = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2;
    min = 0x80;
    code = b & 0x1Fu;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    min = 0x800;
    code = b & 0x0Fu;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    min = 0x10000;
    code = b & 0x07u;
  } else {
    return 0;
  }
  if (len > n) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (s[i] & 0x3Fu);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

// A family name inside font-family:'...' inside style="...": the CSS string
// escapes its quote and backslash, the attribute its double quote and the
// markup characters.
void appendFamilyName(std::string& out, const char* name) {
  const auto* s = reinterpret_cast<const unsigned char*>(name);
  size_t n = std::strlen(name);
  while (n > 0) {
    uint32_t code = 0;
    const size_t len = utf8Sequence(s, n, code);
    if (len == 0) {
      ++s;
      --n;
      continue;
    }
    const uint32_t c = xmlCharacter(code);
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) {
      // Controls end nothing in CSS but mean nothing in a name either.
    } else if (c == '"') {
      out.append("&#34;");
    } else if (c == '&') {
      out.append("&#38;");
    } else if (c == '<') {
      out.append("&#60;");
    } else if (c == '>') {
      out.append("&#62;");
    } else if (c == '\'' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else {
      out.append(reinterpret_cast<const char*>(s), len);
    }
    s += len;
    n -= len;
  }
}

}  // namespace

// SVG device - text ---------------------------------------------------------------------

void DrawSVGImpl::text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                       uint32_t color) {
  forEachTextRun(glyphs, from, to, color, kNoColor, false,
                 [&](int32_t first, int32_t last, uint32_t runColor) {
                   writeSvgText(glyphs, first, last, x, y, runColor);
                 });
}

void DrawSVGImpl::writeSvgText(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x,
                               int32_t y, uint32_t color) {
  const int32_t n = to - from;
  if (n <= 0) return;
  if (textBuffer_.size() < static_cast<size_t>(n) + 1) textBuffer_.assign(static_cast<size_t>(n) + 1, 0);
  double advance = 0;
  bool rtl = false;
  FontFace* face = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    const GlyphRecord r = glyphs->glyphAt(from + i);
    textBuffer_[static_cast<size_t>(i)] = r.character;
    rtl = rtl || isRightToLeft(r.character);
    if (r.glyph) {
      advance += r.glyph->advance;
      if (!face) face = r.glyph->face;
    }
  }
  textBuffer_[static_cast<size_t>(n)] = 0;
  if (!face) return;

  const auto id = static_cast<int64_t>(nextSerialId());
  SvgWriter w;
  w.openWithId("text", 'b', id);
  std::string& t = w.text();
  t.append(" style=\"font-family:'");
  appendFamilyName(t, face->getFamilyName());
  t.append("';font-size:");
  appendInt(t, face->getPixelSize());
  t.append("px");
  if (face->isItalic()) t.append(";font-style:italic");
  if (face->isBold()) t.append(";font-weight:bold");
  t.append(";\"");
  const GlyphRecord f = glyphs->glyphAt(from);
  w.integer("x", clampToInt32(std::floor(f.xOffset + f.x + 0.5) + x));
  w.integer("y", clampToInt32(y - std::floor(f.yOffset + f.y + 0.5)));
  if ((preciseText_ > 1 || (preciseText_ == 1 && !rtl)) && advance > 0)
    w.number("textLength", advance);

  // Runs of one direction; the first is left-to-right (and may be empty).
  uint32_t* chars = textBuffer_.data();
  int32_t start = 0;
  bool runRtl = false;
  for (;;) {
    int32_t end = start;
    while (end < n && isRightToLeft(chars[end]) == runRtl) ++end;
    if (runRtl) {
      w.open("tspan");
      w.attr("style", "unicode-bidi:embed");
      std::reverse(chars + start, chars + end);
    }
    w.endStartTag();
    for (int32_t i = start; i < end; ++i) appendCharacter(w.text(), chars[i]);
    if (runRtl) {
      w.close();
      if (end < n) w.raw("&#8206;");
    }
    if (end >= n) break;
    start = end;
    runRtl = !runRtl;
  }
  w.closeAll();
  appendSvgBody(w.take());
  appendSvgBody(makeSvgUse(id, kNoColor, color));
}

// SVG device - symbols -------------------------------------------------------------------------

void DrawSVGImpl::defineSvgSymbol(std::string& out, DrawSVGImpl& outer) {
  for (auto& b : brushes_) outer.brushes_.push_back(std::move(b));
  brushes_.clear();
  // The positions would now name brushes the outer device holds.
  brushIndex_.clear();
  for (auto& d : defs_) outer.defs_.push_back(std::move(d));
  defs_.clear();
  out.append("<defs><symbol id='g");
  appendInt(out, serialId_);
  out.append("' viewBox='0 0 ");
  appendInt(out, width_);
  out.push_back(' ');
  appendInt(out, height_);
  out.append("' preserveAspectRatio='none'>");
  writeSvgBody(out);
  out.append("</symbol></defs>");
}

}  // namespace zd::svg
