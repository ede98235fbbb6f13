// TextBoxImpl: settings, the one-time layout and the drawing of a text box.
// Sizes and positions come from callers and from fonts, so every sum of them
// is taken in 64 bits and held inside the int32 range.
#include "chart/text_box_impl.h"


#include "chart/image_map_area.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"

namespace zd {

TextBoxImpl::TextBoxImpl(const TextBoxImpl& other) : TextBox() { copySettings(other); }

TextBoxImpl::~TextBoxImpl() { dropLaidOutText(); }

void TextBoxImpl::assign(const TextBoxImpl& other) {
  if (&other == this) return;
  // Without this the box would go on showing the old text, since layoutText does nothing while a
  // layout exists.
  dropLaidOutText();
  copySettings(other);
}

// The laid-out text is not copied, so that each box destroys only its own. A source that was
// already laid out passes on its resolved margins, size and shifted position, and the target lays
// out from those.
void TextBoxImpl::copySettings(const TextBoxImpl& other) {
  copyFrame(other);
  layoutMode_ = other.layoutMode_;
  x_ = other.x_;
  y_ = other.y_;
  width_ = other.width_;
  height_ = other.height_;
  edgeColor_ = other.edgeColor_;
  bgColor_ = other.bgColor_;
  raisedEffect_ = other.raisedEffect_;
  text_ = other.text_;
  fontName_ = other.fontName_;
  fontIndex_ = other.fontIndex_;
  fontWidth_ = other.fontWidth_;
  fontSize_ = other.fontSize_;
  fontAngle_ = other.fontAngle_;
  vertical_ = other.vertical_;
  fontColor_ = other.fontColor_;
  alignment_ = other.alignment_;
  wrapWidth_ = other.wrapWidth_;
  maxLines_ = other.maxLines_;
  marginLeft_ = other.marginLeft_;
  marginRight_ = other.marginRight_;
  marginTop_ = other.marginTop_;
  marginBottom_ = other.marginBottom_;
}

// Destroying a text takes the text lock inside the text engine.
void TextBoxImpl::dropLaidOutText() {
  destroyText(layout_);
  layout_ = nullptr;
}

void TextBoxImpl::setPos(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
}

void TextBoxImpl::setSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
}

void TextBoxImpl::setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) {
  bgColor_ = color;
  edgeColor_ = edgeColor;
  raisedEffect_ = raisedEffect;
}

int32_t TextBoxImpl::getLeftX() { return x_; }
int32_t TextBoxImpl::getTopY() { return y_; }
int32_t TextBoxImpl::getWidth() { return width_; }
int32_t TextBoxImpl::getHeight() { return height_; }

const char* TextBoxImpl::getImageCoor(int32_t offsetX, int32_t offsetY) {
  // The string is kept in a member because the caller gets a bare pointer into it; the next call
  // replaces the text.
  imageMapText_ = formatBoxArea(int64_t{x_} + offsetX, int64_t{y_} + offsetY, width_, height_);
  return imageMapText_.c_str();
}

void TextBoxImpl::paintFrame(DrawArea* d, int32_t dx, int32_t dy) {
  const int32_t left = clampToInt32(int64_t{x_} + dx);
  const int32_t top = clampToInt32(int64_t{y_} + dy);
  const int32_t right = clampToInt32(int64_t{left} + width_ - 1);
  const int32_t bottom = clampToInt32(int64_t{top} + height_ - 1);
  paintBoxFrame(d, ownerChart_, left, top, right, bottom, radii_[0], radii_[1], radii_[2], radii_[3],
                edgeColor_ == -1 ? bgColor_ : edgeColor_, bgColor_, raisedEffect_);
}

TextBox* TextBoxImpl::clone() { return new TextBoxImpl(*this); }

void TextBoxImpl::setAlignment(int32_t code) { alignment_ = code; }

void TextBoxImpl::setText(const char* text) { text_ = text ? text : ""; }

const char* TextBoxImpl::getText() { return text_.c_str(); }

void TextBoxImpl::setFontStyle(const char* font, int32_t fontIndex) {
  fontName_ = font ? font : "";
  fontIndex_ = fontIndex;
}

void TextBoxImpl::setFontSize(double size, double width) {
  fontSize_ = size;
  fontWidth_ = width;
}

void TextBoxImpl::setFontAngle(double angle, bool vertical) {
  fontAngle_ = angle;
  vertical_ = vertical;
}

void TextBoxImpl::setFontColor(int32_t color) { fontColor_ = color; }

void TextBoxImpl::setMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  marginLeft_ = left;
  marginRight_ = right;
  marginTop_ = top;
  marginBottom_ = bottom;
}

void TextBoxImpl::setWidth(int32_t width) {
  width_ = width;
  // This goes through setTruncate with no line limit, so a limit set earlier is lost; set the
  // limit after the width.
  setMaxWidth(width);
}

void TextBoxImpl::setHeight(int32_t height) { height_ = height; }

void TextBoxImpl::setTruncate(int32_t maxWidth, int32_t maxLines) {
  wrapWidth_ = maxWidth;
  maxLines_ = maxLines < 1 ? 1 : maxLines;
}

double TextBoxImpl::getFontSize() { return fontSize_ > 0 ? fontSize_ : fontWidth_; }
double TextBoxImpl::getFontWidth() { return fontWidth_ > 0 ? fontWidth_ : fontSize_; }
double TextBoxImpl::getFontAngle() { return fontAngle_; }
int32_t TextBoxImpl::getEffect() { return raisedEffect_; }

// The mean of the four upright automatic margins.
int32_t TextBoxImpl::getObliqueMargin() {
  // With size and width 12 the upright margins are 2, 1, 3 and 3 before any border, and (2 * 1 + 2
  // * 3 + 1) / 4 gives 2.
  const int64_t fs = clampToInt32(getFontSize());
  const int64_t fw = clampToInt32(getFontWidth());
  return clampToInt32((2 * (fs / 12) + 2 * ((fw + 2) / 4) + 1) / 4);
}

int32_t TextBoxImpl::getEffectMargin(int32_t width) { return width; }

void TextBoxImpl::layoutText(DrawArea* d) {
  // Once layout_ is set, a new text, font or wrapping width does not change the text drawn until
  // assign drops the layout. When the surface makes no text, layout_ stays null and the next
  // drawing tries again.
  if (layout_ || text_.empty() || !d) return;

  // The resolved values replace the negative ones, so drawAt can add them directly. At size and
  // width 12, angle 0 and an effect with bit 0x1000 set, they are 4 top, 8 right, 3 bottom and 9
  // left.
  marginTop_ = resolveMargin(marginTop_, 0);
  marginRight_ = resolveMargin(marginRight_, 1);
  marginBottom_ = resolveMargin(marginBottom_, 2);
  marginLeft_ = resolveMargin(marginLeft_, 3);
  const int64_t sideMargins = int64_t{marginLeft_} + marginRight_;

  int64_t wrap = kNoLimit;
  // Both widths count the margins in, so these come off first. Margins that use up the whole width
  // would leave 0 or less, which is held at 1.
  if (wrapWidth_ > 0)
    wrap = wrapWidth_ - sideMargins;
  else if (width_ > 0)
    wrap = width_ - sideMargins;
  if (wrap < 1) wrap = 1;

  layout_ = makeLayout(d, clampToInt32(wrap));
  if (!layout_) return;

  // Only an automatic width moves x_; a given one leaves it the left edge. Text 40 wide with side
  // margins of 5 makes a box of 50: from x 100, centre alignment goes to 100 - (20 + 5) = 75 and
  // right alignment to 100 - 49 = 51, whose last pixel is 100 again.
  if (width_ <= 0) {
    const int32_t textWidth = layout_->getWidth();
    width_ = clampToInt32(textWidth + sideMargins);
    switch (alignment_) {
      case 2: case 5: case 8:
        x_ = clampToInt32(int64_t{x_} - (textWidth / 2 + int64_t{marginLeft_}));
        break;
      case 3: case 6: case 9:
        x_ = clampToInt32(int64_t{x_} - (int64_t{width_} - 1));
        break;
      default:
        break;
    }
  }
  // The same for the rows: codes 4 to 6 centre the text on y_, codes 1 to 3 put the last row
  // there, and the others keep y_ as the top.
  if (height_ <= 0) {
    const int32_t textHeight = layout_->getHeight();
    height_ = clampToInt32(int64_t{textHeight} + marginTop_ + marginBottom_);
    switch (alignment_) {
      case 4: case 5: case 6:
        y_ = clampToInt32(int64_t{y_} - (textHeight / 2 + int64_t{marginTop_}));
        break;
      case 1: case 2: case 3:
        y_ = clampToInt32(int64_t{y_} - (int64_t{height_} - 1));
        break;
      default:
        break;
    }
  }
}

// The surface takes the glyph width first and the height second; each
// stands in for the other when not above 0, so a box given only a size still
// lays out visible text.
TTFText* TextBoxImpl::makeLayout(DrawArea* d, int32_t wrap) {
  return d->createText(text_.c_str(), fontName_.c_str(), fontIndex_, getFontWidth(),
                       getFontSize(), fontAngle_, vertical_, wrap, maxLines_, layoutMode_);
}

void TextBoxImpl::paint(DrawArea* d) { drawAt(d, 0, 0); }

void TextBoxImpl::drawAt(DrawArea* d, int32_t dx, int32_t dy) {
  if (!d) return;
  // Layout must come first: it may still change the size, position and margins that frame and text
  // use below.
  layoutText(d);
  if (layout_) {
    const int32_t ax = alignmentOffsetX(
        clampToInt32(int64_t{width_} - marginLeft_ - marginRight_), alignment_);
    const int32_t ay = alignmentOffsetY(
        clampToInt32(int64_t{height_} - marginTop_ - marginBottom_), alignment_);
    // The frame is painted before the text, which would otherwise be covered by the background.
    paintFrame(d, dx, dy);
    layout_->draw(clampToInt32(int64_t{x_} + dx + marginLeft_ + ax),
                  clampToInt32(int64_t{y_} + dy + marginTop_ + ay), fontColor_, alignment_);
  } else if (width_ >= 1 && height_ >= 1) {
    // Without a layout the margins may still be negative and an automatic size unresolved, so just
    // the frame is drawn, and only for a size of at least 1 by 1.
    paintFrame(d, dx, dy);
  }
}

int32_t TextBoxImpl::getOutline(int32_t* coords) {
  if (!coords) return 0;
  // The corners are the first and last pixels, so x 10 and width 50 give 10 and 59. An automatic
  // size is resolved only once the text has been laid out.
  coords[0] = x_;
  coords[1] = y_;
  coords[2] = clampToInt32(int64_t{x_} + width_ - 1);
  coords[3] = clampToInt32(int64_t{y_} + height_ - 1);
  return 4;
}

}  // namespace zd
