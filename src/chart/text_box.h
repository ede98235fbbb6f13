// TextBox: a box that shows one piece of GFML rich text with a background,
// a border and margins. Two implementations exist: TextBoxImpl holds every
// setting itself (the legend and the label styles of layers build on it),
// TextBoxImpl2 inherits every setting it was not given from a style parent.
// The operations continue the fixed order of Box, which the exported
// CTextBox_ functions follow.
#pragma once

#include <cstdint>

#include "chart/draw_obj.h"

namespace zd {

class TextBox : public Box {
 public:
  static constexpr int32_t kNoLimit = 0x7FFFFFFF;

  // A new box of the same class with the same settings; the caller owns it.
  virtual TextBox* clone() = 0;
  // GFML text; null is the empty text.
  virtual void setText(const char* text) = 0;
  virtual const char* getText() = 0;
  // Keypad code 1 to 9: where the position lies on the box and where the
  // text lies inside it.
  virtual void setAlignment(int32_t code) = 0;
  // Font name (null is empty) and face index, handed to the text layout.
  virtual void setFontStyle(const char* font, int32_t fontIndex) = 0;
  // Height and width in points; a value of 0 or less takes the other one.
  virtual void setFontSize(double size, double width) = 0;
  virtual void setFontAngle(double angle, bool vertical) = 0;
  virtual void setFontColor(int32_t color) = 0;
  // A negative margin is automatic (resolveMargin).
  virtual void setMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) = 0;
  virtual void setMargin(int32_t margin) { setMargin2(margin, margin, margin, margin); }
  // Fixed width, also the wrapping width.
  virtual void setWidth(int32_t width) = 0;
  virtual void setHeight(int32_t height) = 0;
  virtual void setMaxWidth(int32_t width) { setTruncate(width, kNoLimit); }
  // Wrapping width and the largest number of lines.
  virtual void setTruncate(int32_t maxWidth, int32_t maxLines) = 0;
  // An offset and a keypad code by which a box is placed (TextBoxImpl2).
  virtual void setAnchor(int32_t dx, int32_t dy, int32_t code) {
    (void)dx;
    (void)dy;
    (void)code;
  }
  // Handed unchanged to every text layout of the box (0: the angle decides).
  virtual void setLayoutMode(int32_t mode) { layoutMode_ = mode; }
  virtual int32_t getLayoutMode() { return layoutMode_; }
  // Lays the text out on d when needed and draws frame and text moved by
  // (dx, dy).
  virtual void drawAt(DrawArea* d, int32_t dx, int32_t dy) = 0;
  // The image-map outline: 4 integers (x1, y1, x2, y2) for a rectangle, 8 for
  // a turned box, 0 for none; returns the count written.
  virtual int32_t getOutline(int32_t* coords) = 0;
  virtual double getFontSize() = 0;
  virtual double getFontWidth() = 0;
  virtual double getFontAngle() = 0;
  virtual int32_t getEffect() = 0;
  // The automatic margin used for text that is not upright.
  virtual int32_t getObliqueMargin() = 0;
  // The extra margin that a flat border of the given width needs.
  virtual int32_t getEffectMargin(int32_t width) = 0;
  // The margin used on one side (0 top, 1 right, 2 bottom, 3 left): a
  // margin of 0 or more as it is, a negative one from the font, the angle
  // and the border.
  virtual int32_t resolveMargin(int32_t margin, int32_t side);

 protected:
  TextBox() = default;
  TextBox(const TextBox&) = default;
  TextBox& operator=(const TextBox&) = default;

  int32_t layoutMode_ = 0;
};

}  // namespace zd
