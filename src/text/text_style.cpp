/*
 * Keeps a stack of style settings as an owned linked list: push hangs a copy under the live style,
 * pop copies it back, and both go through copySettingsFrom, so each style holds its own reference
 * to its face.
 */
#include "text/text_style.h"

#include <memory>

#include "text/font_face.h"

namespace zd {

TextStyle::~TextStyle() {
  dropFace();
  // Unlinked one by one: a text may push thousands of styles, more than a
  // recursive destruction would have stack for.
  while (saved) {
    TextStyle* s = saved;
    saved = s->saved;
    s->saved = nullptr;
    delete s;
  }
}

void TextStyle::dropFace() {
  if (face) face->release();
  face = nullptr;
}

void TextStyle::copySettingsFrom(const TextStyle& other) {
  if (this == &other) return;
  fontName = other.fontName;
  faceIndex = other.faceIndex;
  size = other.size;
  width = other.width;
  if (other.face) other.face->addRef();
  dropFace();
  face = other.face;
  colour = other.colour;
  bgColour = other.bgColour;
  underline = other.underline;
  textAACode = other.textAACode;
  advance = other.advance;
  advanceTo = other.advanceTo;
  xOffset = other.xOffset;
  yOffset = other.yOffset;
}

void TextStyle::push() {
  auto copy = std::make_unique<TextStyle>();
  copy->copySettingsFrom(*this);
  copy->saved = saved;
  saved = copy.release();
}

void TextStyle::pop() {
  TextStyle* s = saved;
  if (!s) return;
  copySettingsFrom(*s);
  saved = s->saved;
  // Without this the destructor of s would destroy the rest of the chain, which this style has
  // just taken over.
  s->saved = nullptr;
  delete s;
}

}  // namespace zd
