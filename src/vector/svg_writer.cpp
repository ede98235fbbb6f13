/*
 * Builds SVG element text by appending to one string: free functions print numbers, coordinates,
 * ids and opacities, and the SvgWriter methods put tags and attributes around them. A stack of
 * element names, with a flag for each ended start tag, tells close() which kind of ending to
 * write. Attribute methods append without looking at that stack, so they must run after open() and
 * before a child or endStartTag() ends the start tag.
 */
#include "vector/svg_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/base64.h"
#include "core/number_text.h"

namespace zd::svg {

// SvgWriter - numbers ----------------------------------------------------------------

namespace {

void appendPrinted(std::string& out, double v, int digits) {
  char text[64];
  // snprintf returns the length the full text needs, so 64 or more means it was cut; nothing is
  // appended then, rather than half a number.
  const int n = std::snprintf(text, sizeof text, "%.*g", digits, v);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof text) return;
  const char* fixed = fixDecimalPoint(text);
  if (fixed) out.append(fixed);
}

void appendDigits(std::string& out, uint64_t v) {
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

}  // namespace

void appendNumber(std::string& out, double v, int digits) {
  // Whole numbers that %g prints without exponent are written directly:
  // sizes and widths are mostly whole, and printing them needs no locale.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < std::pow(10.0, digits)) {
    // Negative zero comes out as 0, where %g would print -0. With 6 digits 999999 is written here,
    // while 1000000 goes on to printf and becomes 1e+06.
    const auto i = static_cast<int64_t>(v);
    appendInt(out, i == 0 ? 0 : i);
    return;
  }
  appendPrinted(out, v, digits);
}

double roundCoord(double v) { return std::floor(v * 1000 + 0.5) / 1000; }

void appendCoord(std::string& out, double v) {
  const double r = roundCoord(v);
  // Below 1000 a multiple of 1/1000 has at most six significant digits, so
  // %.6g prints it exactly: integer part, point and up to three decimals.
  // This is the path of nearly every coordinate, and the one that keeps
  // writing a large drawing free of printf and of the locale.
  if (std::fabs(r) < 1000) {
    const double scaled = r * 1000;  // within a rounding error of a whole number
    // The cast drops the fraction, so half is added away from zero first; without it a product
    // just under 12345 would become 12344.
    int64_t m = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    if (m < 0) {
      out.push_back('-');
      m = -m;
    }
    appendDigits(out, static_cast<uint64_t>(m / 1000));
    int frac = static_cast<int>(m % 1000);
    if (frac != 0) {
      // Leading zeros stay and trailing ones go: 12.05 leaves a remainder of 50, the digits 050
      // and the text 12.05. A nonzero remainder has a nonzero digit, which stops the trimming
      // loop.
      char d[4] = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10),
                   static_cast<char>('0' + frac % 10), 0};
      int len = 3;
      while (d[len - 1] == '0') --len;
      out.push_back('.');
      out.append(d, static_cast<size_t>(len));
    }
    return;
  }
  appendPrinted(out, r, kCoordDigits);
}

void appendInt(std::string& out, int64_t v) {
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

void appendId(std::string& out, char letter, int64_t serial) {
  out.push_back(letter);
  appendInt(out, serial);
}

void appendOpacity(std::string& out, uint32_t transparency) {
  // One text per transparency byte, made once.
  static const std::array<std::string, 256> kTexts = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) appendPrinted(t[static_cast<size_t>(i)], (255 - i) / 255.0, kOpacityDigits);
    return t;
  }();
  out.append(kTexts[transparency & 0xFFu]);
}

// SvgWriter - elements -------------------------------------------------------------------

SvgWriter& SvgWriter::open(std::string_view name, std::string_view id) {
  // The parent's start tag has to end before the child's text is added, or the child would land
  // among the parent's attributes.
  endStartTag();
  if (depth_ + 1 >= kMaxDepth) return *this;
  ++depth_;
  names_[depth_] = name;
  closed_[depth_] = false;
  text_.push_back('<');
  text_.append(name);
  if (!id.empty()) attr("id", id);
  return *this;
}

SvgWriter& SvgWriter::openWithId(std::string_view name, char letter, int64_t serial) {
  if (serial < 0) return open(name);
  // Room for the letter and the at most 19 digits of a non-negative serial. open() copies the id
  // into the text, unlike the element name, of which it keeps a view.
  char id[24];
  id[0] = letter;
  const auto r = std::to_chars(id + 1, id + sizeof id, serial);
  return open(name, std::string_view(id, static_cast<size_t>(r.ptr - id)));
}

SvgWriter& SvgWriter::close() {
  if (depth_ < 0) return *this;
  // The flag is set once endStartTag() has run for this element; only then is the kept name needed
  // for an end tag.
  if (!closed_[depth_]) {
    text_.append("/>");
  } else {
    text_.append("</");
    text_.append(names_[depth_]);
    text_.push_back('>');
  }
  --depth_;
  return *this;
}

void SvgWriter::closeAll() {
  while (depth_ >= 0) close();
}

void SvgWriter::endStartTag() {
  if (depth_ >= 0 && !closed_[depth_]) {
    text_.push_back('>');
    closed_[depth_] = true;
  }
}

// SvgWriter - attributes -----------------------------------------------------------------

void SvgWriter::beginValue(std::string_view name) {
  text_.push_back(' ');
  text_.append(name);
  text_.append("='");
}

SvgWriter& SvgWriter::attr(std::string_view name, std::string_view value) {
  beginValue(name);
  text_.append(value);
  text_.push_back('\'');
  return *this;
}

SvgWriter& SvgWriter::number(std::string_view name, double v, int digits) {
  beginValue(name);
  appendNumber(text_, v, digits);
  text_.push_back('\'');
  return *this;
}

SvgWriter& SvgWriter::coord(std::string_view name, double v) {
  beginValue(name);
  appendCoord(text_, v);
  text_.push_back('\'');
  return *this;
}

SvgWriter& SvgWriter::integer(std::string_view name, int64_t v) {
  beginValue(name);
  appendInt(text_, v);
  text_.push_back('\'');
  return *this;
}

SvgWriter& SvgWriter::url(std::string_view name, char letter, int64_t serial) {
  return url(name, std::string_view(&letter, 1), serial);
}

SvgWriter& SvgWriter::url(std::string_view name, std::string_view prefix, int64_t serial) {
  beginValue(name);
  text_.append("url(#");
  text_.append(prefix);
  appendInt(text_, serial);
  text_.append(")'");
  return *this;
}

SvgWriter& SvgWriter::href(char letter, int64_t serial) {
  text_.append(" xlink:href='#");
  appendId(text_, letter, serial);
  text_.push_back('\'');
  return *this;
}

bool SvgWriter::color(std::string_view name, uint32_t c) {
  const uint32_t t = c >> 24;
  if (t == 0xFFu) return false;
  static constexpr char kHex[] = "0123456789abcdef";
  char hex[8] = {'#'};
  // The shifts run from 20 down to 0, so the highest digit comes first: 0x80336699 writes #336699,
  // and its top byte 0x80 then adds an opacity of 0.498.
  for (int i = 0; i < 6; ++i) hex[1 + i] = kHex[(c >> (20 - 4 * i)) & 0xFu];
  attr(name, std::string_view(hex, 7));
  if (t != 0) {
    text_.push_back(' ');
    text_.append(name);
    text_.append("-opacity='");
    appendOpacity(text_, t);
    text_.push_back('\'');
  }
  return true;
}

void SvgWriter::dashArray(uint32_t code) {
  const uint32_t b3 = code >> 24, b2 = (code >> 16) & 255u, b1 = (code >> 8) & 255u,
                 b0 = code & 255u;
  uint32_t values[4];
  int n = 0;
  if (b3 != 0 && b2 != 0 && b1 != 0 && b0 != 0) {
    values[0] = b3;
    values[1] = b2;
    values[2] = b1;
    values[3] = b0;
    n = 4;
  } else {
    // Bytes b3 and b1 are dashes, b2 and b0 gaps. Around a zero length the two neighbours join, so
    // one dash and one gap remain: 4, 0, 3, 2 becomes 7, 2.
    values[0] = b1 + b3;
    values[1] = b0 + b2;
    if (values[0] == 0 || values[1] == 0) return;
    n = 2;
  }
  attr("stroke-linecap", "butt");
  text_.append(" stroke-dasharray='");
  for (int i = 0; i < n; ++i) {
    if (i) text_.push_back(',');
    appendInt(text_, values[i]);
  }
  text_.push_back('\'');
}

void SvgWriter::image(int32_t x, int32_t y, double w, double h, const char* mime,
                      const char* bytes, int32_t length) {
  open("image");
  coord("x", x);
  coord("y", y);
  number("width", std::max(w, 0.0));
  number("height", std::max(h, 0.0));
  text_.append(" xlink:href='data:");
  text_.append(mime);
  text_.append(";base64,");
  const int32_t n = base64EncodedLength(length > 0 ? length : 0);
  // The encoded length counts a closing NUL, so 1 means no data and the URI ends after the comma.
  if (n > 1 && bytes) {
    const size_t at = text_.size();
    // The text grows first and the pointer is taken afterwards, since growing may move the buffer.
    text_.resize(at + static_cast<size_t>(n));
    base64Encode(text_.data() + at, reinterpret_cast<const unsigned char*>(bytes), length);
    text_.resize(at + static_cast<size_t>(n) - 1);  // without the NUL
  }
  text_.push_back('\'');
}

void SvgWriter::roundedRectPath(int64_t serial, int32_t r1, int32_t r2, int32_t r3, int32_t r4,
                                double x0, double y0, double x1, double y1) {
  openWithId("path", 'b', serial);
  text_.append(" d='M");
  const auto point = [this](double x, double y) {
    appendCoord(text_, x);
    text_.push_back(',');
    appendCoord(text_, y);
  };
  const auto arc = [this, &point](int32_t r, double x, double y) {
    // With radius 0 the points before and after the corner coincide, so leaving out the arc gives
    // a sharp corner.
    if (r <= 0) return;
    text_.append(" A");
    appendInt(text_, r);
    text_.push_back(',');
    appendInt(text_, r);
    text_.append(" 0 0 1 ");
    point(x, y);
  };
  // The outline starts on the left edge above the bottom-left corner and runs clockwise, y
  // pointing down, back to that point. For 0,0 to 100,50 with radii of 10 it goes from 0,40 up to
  // 0,10, by an arc to 10,0, along the top to 90,0 and on round to 0,40.
  point(x0, y1 - r4);
  text_.append(" L");
  point(x0, y0 + r1);
  arc(r1, x0 + r1, y0);
  text_.append(" L");
  point(x1 - r2, y0);
  arc(r2, x1, y0 + r2);
  text_.append(" L");
  point(x1, y1 - r3);
  arc(r3, x1 - r3, y1);
  text_.append(" L");
  point(x0 + r4, y1);
  arc(r4, x0, y1 - r4);
  text_.push_back('\'');
  close();
}

}  // namespace zd::svg
