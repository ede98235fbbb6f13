// SvgWriter: the XML element writer of the SVG device, with the number,
// colour, id and attribute routines every SVG element text is made with.
//
// Attribute values are always delimited by apostrophes. Numbers are printed
// with %g at a given number of significant digits and a '.' decimal point
// whatever the locale; coordinates are first rounded to 1/1000. Ids are "b"
// followed by a serial number ("g" for the symbols of sub-drawings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zd::svg {

// Significant digits of coordinates, sizes, scale factors and filter values,
// and of opacities and brush matrices.
inline constexpr int kCoordDigits = 6;
inline constexpr int kOpacityDigits = 4;

// Appends v printed with %.{digits}g and a '.' decimal point.
void appendNumber(std::string& out, double v, int digits);
// Appends v rounded to 1/1000 and printed with 6 significant digits.
void appendCoord(std::string& out, double v);
// floor(v * 1000 + 0.5) / 1000.
[[nodiscard]] double roundCoord(double v);
// Appends v printed with %d.
void appendInt(std::string& out, int64_t v);
// Appends letter and the decimal serial ("-" after the letter for a negative
// one).
void appendId(std::string& out, char letter, int64_t serial);
// The opacity text of a transparency byte: (255 - t) / 255, 4 digits.
void appendOpacity(std::string& out, uint32_t transparency);

class SvgWriter {
 public:
  static constexpr int kMaxDepth = 20;

  // Room for a typical element and its painting, so that most need one
  // allocation.
  SvgWriter() { text_.reserve(160); }

  // Opens an element (closing the start tag of the one open before); an id
  // is written when not empty. Nothing happens past kMaxDepth open elements.
  // The name must outlive the writer (the device passes literals).
  SvgWriter& open(std::string_view name, std::string_view id = {});
  // Opens an element with the id letter + serial (no id for a negative one).
  SvgWriter& openWithId(std::string_view name, char letter, int64_t serial);
  // "/>" while the start tag is open, else the end tag; nothing when no
  // element is open.
  SvgWriter& close();
  void closeAll();
  // Ends the innermost start tag with ">" when it is still open.
  void endStartTag();

  // Attributes. Values are written as given: callers pass only texts that
  // need no escaping inside apostrophes.
  SvgWriter& attr(std::string_view name, std::string_view value);
  SvgWriter& number(std::string_view name, double v, int digits = kCoordDigits);
  SvgWriter& coord(std::string_view name, double v);
  SvgWriter& integer(std::string_view name, int64_t v);
  // name='url(#letter serial)'.
  SvgWriter& url(std::string_view name, char letter, int64_t serial);
  SvgWriter& url(std::string_view name, std::string_view prefix, int64_t serial);
  // xlink:href='#letter serial'.
  SvgWriter& href(char letter, int64_t serial);
  // name='#rrggbb' and, for a partly transparent colour, name-opacity;
  // nothing and false for a colour whose transparency byte is 0xFF.
  bool color(std::string_view name, uint32_t color);
  // stroke-linecap='butt' and stroke-dasharray for a dash code (four 8-bit
  // lengths); nothing when the code gives no dash or no gap.
  void dashArray(uint32_t dashCode);
  // An "image" element at (x, y) of w x h with the bytes as a base64 data
  // URI of the MIME type; left open for the caller to close.
  void image(int32_t x, int32_t y, double w, double h, const char* mime, const char* bytes,
             int32_t length);
  // A "path" of a rectangle with the four corner radii (top-left, top-right,
  // bottom-right, bottom-left), closed; serial -1 writes no id.
  void roundedRectPath(int64_t serial, int32_t r1, int32_t r2, int32_t r3, int32_t r4, double x0,
                       double y0, double x1, double y1);

  // Raw text into the element text.
  SvgWriter& raw(std::string_view text) {
    text_.append(text);
    return *this;
  }
  [[nodiscard]] std::string& text() { return text_; }
  [[nodiscard]] std::string take() { return std::move(text_); }
  [[nodiscard]] int depth() const { return depth_; }
  // Whether the innermost element's start tag is still open.
  [[nodiscard]] bool startTagOpen() const { return depth_ >= 0 && !closed_[depth_]; }

 private:
  // " name='": an attribute whose value follows.
  void beginValue(std::string_view name);

  std::string text_;
  // Element names are the device's own literals.
  std::string_view names_[kMaxDepth];
  bool closed_[kMaxDepth] = {};
  int depth_ = -1;
};

}  // namespace zd::svg
