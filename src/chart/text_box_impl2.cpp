/*
 * Implements a text box whose settings are looked up along a chain of style parents at the moment
 * they are needed. Setters only store fields; those that change what the text layout depends on
 * also drop the cached layout. Measuring and drawing go through getLayout, which builds the text
 * on the drawing surface on first need and keeps it. Position and size combine that text's extent
 * with margins, anchor and alignment, and drawAt, getOutline and getImageCoor all work from the
 * same geometry. A root box, created by initDefaultTextBox, ends the chains, and constants answer
 * when it does not exist.
 */
#include "chart/text_box_impl2.h"

#include <cmath>
#include <cstdint>

#include "chart/image_map_area.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"

namespace zd {

namespace {

// The root of every style chain; see initDefaultTextBox.
TextBoxImpl2* gDefaultTextBox = nullptr;

// The values the root holds, also the answer of a getter whose whole chain
// leaves the field unset (only possible before load or after exit, or when a
// caller stored a marker in the root itself).
constexpr int32_t kRootFontColor = static_cast<int32_t>(0xFFFF0002u);
constexpr int32_t kRootBgColor = static_cast<int32_t>(0xFF000000u);
constexpr double kRootFontSize = 8.0;

// Sums of user sizes and margins are formed in 64 bits and brought back
// here. The lower bound stays one above INT32_MIN so that "width - 1" in the
// alignment offsets cannot overflow.
int32_t toSize(int64_t v) {
  return v < -INT32_MAX ? -INT32_MAX : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

}  // namespace

// --- construction --------------------------------------------------------------

TextBoxImpl2::TextBoxImpl2(DrawArea* d) : drawArea_(d) {}

// The layout pointer is left null on purpose: each box destroys its own layout, so sharing one
// would destroy it twice. The copy builds its own on first need, on the same surface, which
// neither box owns.
TextBoxImpl2::TextBoxImpl2(const TextBoxImpl2& other)
    : TextBox(),
      text_(other.text_),
      x_(other.x_),
      y_(other.y_),
      anchorDx_(other.anchorDx_),
      anchorDy_(other.anchorDy_),
      anchorCode_(other.anchorCode_),
      marginLeft_(other.marginLeft_),
      marginRight_(other.marginRight_),
      marginTop_(other.marginTop_),
      marginBottom_(other.marginBottom_),
      fontName_(other.fontName_),
      fontIndex_(other.fontIndex_),
      fontWidth_(other.fontWidth_),
      fontSize_(other.fontSize_),
      fontAngle_(other.fontAngle_),
      vertical_(other.vertical_),
      fontColor_(other.fontColor_),
      alignment_(other.alignment_),
      edgeColor_(other.edgeColor_),
      bgColor_(other.bgColor_),
      raisedEffect_(other.raisedEffect_),
      drawArea_(other.drawArea_),
      fixedWidth_(other.fixedWidth_),
      fixedHeight_(other.fixedHeight_),
      truncateWidth_(other.truncateWidth_),
      maxLines_(other.maxLines_) {
  // Of the base parts only the layout mode travels; the virtual base is
  // built by the most derived class, so it is set here rather than copied.
  layoutMode_ = other.layoutMode_;
}

// Inside a destructor an override in a derived class is no longer reachable, so a class that keeps
// extra layout state must release it in its own destructor.
TextBoxImpl2::~TextBoxImpl2() { TextBoxImpl2::dropLayout(); }

// --- effective values --------------------------------------------------------

namespace {
// The markers differ from -1, which is a real stored value for margins and edge colours and
// therefore stops the search up the chain.
constexpr bool intSet(int32_t v) { return v != TextBoxImpl2::kUnset; }
constexpr bool colorSet(int32_t v) { return v != TextBoxImpl2::kUnsetColor; }
bool doubleSet(double v) { return v != MissingValue; }
}  // namespace

// The name belongs to the font index: the box that supplies the index supplies the name, even an
// empty one. A name stored beside an unset index is ignored. The pointer refers to that box's own
// string, so it lasts only until that box is restyled or destroyed.
const char* TextBoxImpl2::getFontName() {
  TextBoxImpl2* b = firstWith([](TextBoxImpl2* t) { return t->fontIndex_; }, intSet);
  return b ? b->fontName_.c_str() : "";
}

int32_t TextBoxImpl2::getFontIndex() {
  return effectiveField(&TextBoxImpl2::fontIndex_, intSet, int32_t{0});
}

// The flag has no unset marker of its own and follows the angle: whichever box supplies fontAngle_
// supplies this too.
bool TextBoxImpl2::isVertical() {
  TextBoxImpl2* b = firstWith([](TextBoxImpl2* t) { return t->fontAngle_; }, doubleSet);
  return b ? b->vertical_ : false;
}

int32_t TextBoxImpl2::getFontColor() {
  return effectiveField(&TextBoxImpl2::fontColor_, colorSet, int32_t{kRootFontColor});
}
int32_t TextBoxImpl2::getAlignment() {
  return effectiveField(&TextBoxImpl2::alignment_, intSet, int32_t{5});
}
int32_t TextBoxImpl2::getBgColor() {
  return effectiveField(&TextBoxImpl2::bgColor_, colorSet, int32_t{kRootBgColor});
}

// The -1 is resolved after the search, against this box and not the one that stored it. With the
// root's edge of -1, a box that sets only a background gets an edge in that same background
// colour.
int32_t TextBoxImpl2::getEdgeColor() {
  TextBoxImpl2* b = firstWith([](TextBoxImpl2* t) { return t->edgeColor_; }, colorSet);
  int32_t edge = b ? b->edgeColor_ : -1;
  return edge == -1 ? getBgColor() : edge;
}

// The four margin getters return the raw setting, possibly -1. Callers must pass it through
// resolveMargin with the side number: 0 top, 1 right, 2 bottom, 3 left.
int32_t TextBoxImpl2::getMarginLeft() {
  return effectiveField(&TextBoxImpl2::marginLeft_, intSet, int32_t{-1});
}
int32_t TextBoxImpl2::getMarginRight() {
  return effectiveField(&TextBoxImpl2::marginRight_, intSet, int32_t{-1});
}
int32_t TextBoxImpl2::getMarginTop() {
  return effectiveField(&TextBoxImpl2::marginTop_, intSet, int32_t{-1});
}
int32_t TextBoxImpl2::getMarginBottom() {
  return effectiveField(&TextBoxImpl2::marginBottom_, intSet, int32_t{-1});
}
int32_t TextBoxImpl2::getX() {
  return effectiveField(&TextBoxImpl2::x_, intSet, int32_t{0});
}
int32_t TextBoxImpl2::getY() {
  return effectiveField(&TextBoxImpl2::y_, intSet, int32_t{0});
}
// Zero counts as set and means no fixed size, so a box can store 0 to stop inheriting a parent's
// width and be measured from its text.
int32_t TextBoxImpl2::getFixedWidth() {
  return effectiveField(&TextBoxImpl2::fixedWidth_, intSet, int32_t{0});
}
int32_t TextBoxImpl2::getFixedHeight() {
  return effectiveField(&TextBoxImpl2::fixedHeight_, intSet, int32_t{0});
}
int32_t TextBoxImpl2::getMaxLines() {
  return effectiveField(&TextBoxImpl2::maxLines_, intSet, int32_t{kNoLimit});
}

bool TextBoxImpl2::isEmpty() {
  const char* t = getText();
  return t == nullptr || *t == '\0' || drawArea_ == nullptr;
}

// --- own virtual operations ---------------------------------------------------

// The recursive getters below hand an unset field to the parent's own
// operation (not its field), so that a parent class that overrides it is
// heard. The root answers for itself.

int32_t TextBoxImpl2::getEffect() {
  // The test against this ends the recursion at the root. It catches only a box that is its own
  // parent, so getStyleParent overrides must not form longer loops.
  if (raisedEffect_ != kUnset) return raisedEffect_;
  TextBoxImpl2* parent = getStyleParent();
  return parent != nullptr && parent != this ? parent->getEffect() : 0;
}

// Integer division makes this a step function of the font size. For 12 by 12 it is (2*1 + 2*3 + 1)
// / 4 = 2; for the root's 8 by 8 it is (0 + 2*2 + 1) / 4 = 1.
int32_t TextBoxImpl2::getObliqueMargin() {
  int64_t fs = clampToInt32(getFontSize());
  int64_t fw = clampToInt32(getFontWidth());
  return toSize((2 * (fs / 12) + 2 * ((fw + 2) / 4) + 1) / 4);
}

int32_t TextBoxImpl2::getEffectMargin(int32_t width) {
  return width == 0 ? 0 : toSize(int64_t{width} + 1);
}

int32_t TextBoxImpl2::getTruncateWidth() {
  if (truncateWidth_ != kUnset) return truncateWidth_;
  TextBoxImpl2* parent = getStyleParent();
  return parent != nullptr && parent != this ? parent->getTruncateWidth() : kNoLimit;
}

// Called on the root this returns the root itself, which is how every walk recognises the end.
// Before the root exists it returns null and the getters use their fallbacks.
TextBoxImpl2* TextBoxImpl2::getStyleParent() { return defaultTextBox(); }

const char* TextBoxImpl2::getText() { return text_.c_str(); }

// The width field marks the whole pair as set or unset, since the size field starts at 8 and
// cannot tell. A size of zero or less borrows the width: setFontSize(0, 12) gives 12 for both.
double TextBoxImpl2::getFontSize() {
  if (fontWidth_ != MissingValue) return fontSize_ > 0 ? fontSize_ : fontWidth_;
  TextBoxImpl2* parent = getStyleParent();
  return parent != nullptr && parent != this ? parent->getFontSize() : kRootFontSize;
}

// Mirror of getFontSize: setFontSize(10, 0) gives a width of 10.
double TextBoxImpl2::getFontWidth() {
  if (fontWidth_ != MissingValue) return fontWidth_ > 0 ? fontWidth_ : fontSize_;
  TextBoxImpl2* parent = getStyleParent();
  return parent != nullptr && parent != this ? parent->getFontWidth() : kRootFontSize;
}

double TextBoxImpl2::getFontAngle() {
  if (fontAngle_ != MissingValue) return fontAngle_;
  TextBoxImpl2* parent = getStyleParent();
  return parent != nullptr && parent != this ? parent->getFontAngle() : 0.0;
}

void TextBoxImpl2::dropLayout() {
  // destroy() takes the text lock itself, so this must never run under it.
  TTFText* old = layout_;
  // Cleared before the text is destroyed, so the box never points at a dead layout.
  layout_ = nullptr;
  destroyText(old);
}

TTFText* TextBoxImpl2::getLayout() {
  // The cached text is returned without comparing settings, so a setter that changes any argument
  // of createText must call dropLayout. It does so for its own box only; style a prototype before
  // measuring boxes that inherit from it.
  if (layout_ != nullptr) return layout_;
  if (drawArea_ == nullptr) return nullptr;
  // The width limit covers the whole box, so the side margins come off first: a limit of 100 with
  // margins of 4 and 6 wraps at 90. Margins wider than the limit leave a wrap width of 1.
  int64_t wrap = int64_t{getTruncateWidth()} - resolveMargin(getMarginLeft(), 3) -
                 resolveMargin(getMarginRight(), 1);
  int32_t wrapWidth = wrap < 1 ? 1 : clampToInt32(wrap);
  // The surface takes the glyph width first and the height second.
  layout_ = drawArea_->createText(getText(), getFontName(), getFontIndex(), getFontWidth(),
                                  getFontSize(), getFontAngle(), isVertical(), wrapWidth,
                                  getMaxLines(), getLayoutMode());
  return layout_;
}

// Returns how many values were written: 0 for a box without area, 4 for an upright rectangle, 8
// for four turned corners. The caller's array must have room for 8.
int32_t TextBoxImpl2::getOutline(int32_t* coords) {
  int32_t w = getWidth();
  int32_t h = getHeight();
  if (w < 1 || h < 1 || coords == nullptr) return 0;
  double angle = getFontAngle();
  // Text within 10 degrees of an axis is reported as a plain rectangle: 95 gives 5 and stays
  // upright, 135 gives 45 and is turned.
  double inQuadrant = std::fmod(angle, 90.0);
  bool turned = inQuadrant >= 10 && inQuadrant <= 80 && !isEmpty() && getLayout() != nullptr;
  if (!turned) {
    int32_t left = getLeftX();
    int32_t top = getTopY();
    coords[0] = left;
    coords[1] = top;
    // The far corner is inclusive: left 10 and width 50 give 59.
    coords[2] = toSize(int64_t{left} + w - 1);
    coords[3] = toSize(int64_t{top} + h - 1);
    return 4;
  }

  // The corners of the rotated text line with its margins, turned with it.
  TTFText* t = getLayout();
  double c = std::cos(angle * 3.14159265358979 / 180);
  double s = std::sin(angle * 3.14159265358979 / 180);
  int64_t l = resolveMargin(getMarginLeft(), 3);
  int64_t r = resolveMargin(getMarginRight(), 1);
  int64_t tm = resolveMargin(getMarginTop(), 0);
  int64_t b = resolveMargin(getMarginBottom(), 2);
  double tw = t->getWidth();
  double th = t->getHeight();
  int32_t a = getAlignment();
  // Top-left corner of the rectangle enclosing the turned text. Only the room left over after
  // margins and text is distributed by the alignment, which matters when the box has a fixed size
  // larger than its content.
  double x0 = double(getLeftX()) + double(l) +
              alignmentOffsetX(toSize(int64_t{w} - (l + r + t->getWidth())), a);
  double y0 = double(getTopY()) + double(tm) +
              alignmentOffsetY(toSize(int64_t{h} - (tm + b + t->getHeight())), a);
  double cw = std::fabs(tw * c);
  double sw = std::fabs(tw * s);
  // (p, q) and (u, v) are the start and end of the text's upper edge inside the tw by th
  // rectangle; the other two corners are their mirror images through its centre. At 45 degrees
  // with tw = th = 100, they are (0, 70.7) and (70.7, 0), mirrored to (100, 29.3) and (29.3, 100).
  double p, q, u, v;
  if (angle >= 0 && angle <= 90) {
    p = 0, q = sw, u = cw, v = 0;
  } else if (angle >= 90 && angle <= 180) {
    p = cw, q = th, u = 0, v = th - sw;
  } else if (angle >= 180 && angle <= 270) {
    p = tw, q = th - sw, u = tw - cw, v = th;
  } else {
    p = tw - cw, q = 0, u = tw, v = sw;
  }
  double L = double(l), R = double(r), T = double(tm), B = double(b);
  // Each corner is pushed outwards by its margins along the text's own axes: (c, -s) runs along
  // the line and (s, c) down across it. The order is top-left, top-right, bottom-right,
  // bottom-left as the text is read.
  coords[0] = roundToInt32(x0 - c * L - s * T + p);
  coords[1] = roundToInt32(y0 + s * L - c * T + q);
  coords[2] = roundToInt32(x0 + c * R - s * T + u);
  coords[3] = roundToInt32(y0 - s * R - c * T + v);
  coords[4] = roundToInt32(x0 + c * R + s * B + tw - p);
  coords[5] = roundToInt32(y0 - s * R + c * B + th - q);
  coords[6] = roundToInt32(x0 - c * L + s * B + tw - u);
  coords[7] = roundToInt32(y0 + s * L + c * B + th - v);
  return 8;
}

// The caller owns the copy. A derived class must override this, or its clones lose their derived
// type.
TextBox* TextBoxImpl2::clone() { return new TextBoxImpl2(*this); }

// --- setters -------------------------------------------------------------------

void TextBoxImpl2::setPos(int32_t x, int32_t y) {
  // Position is applied when measuring and drawing, so a laid-out text stays valid when the box
  // moves.
  x_ = x;
  y_ = y;
}

// These fields are never inherited. A code of -1 means no anchor of its own, and the alignment
// decides instead.
void TextBoxImpl2::setAnchor(int32_t dx, int32_t dy, int32_t code) {
  anchorDx_ = dx;
  anchorDy_ = dy;
  anchorCode_ = code;
}

// Sets the frame only; the text is not rewrapped. Use setWidth when the wrapping should follow.
void TextBoxImpl2::setSize(int32_t width, int32_t height) {
  fixedWidth_ = width;
  fixedHeight_ = height;
}

void TextBoxImpl2::setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) {
  bgColor_ = color;
  edgeColor_ = edgeColor;
  raisedEffect_ = raisedEffect;
}

void TextBoxImpl2::setText(const char* text) {
  text_ = text ? text : "";
  dropLayout();
}

void TextBoxImpl2::setAlignment(int32_t code) { alignment_ = code; }

void TextBoxImpl2::setFontStyle(const char* font, int32_t fontIndex) {
  fontName_ = font ? font : "";
  fontIndex_ = fontIndex;
  dropLayout();
}

void TextBoxImpl2::setFontSize(double size, double width) {
  fontSize_ = size;
  fontWidth_ = width;
  dropLayout();
}

void TextBoxImpl2::setFontAngle(double angle, bool vertical) {
  // Tested first, because either branch below would turn the marker into an ordinary angle and end
  // the inheritance.
  if (angle == MissingValue) {
    fontAngle_ = MissingValue;  // inherit again
  } else if (!std::isfinite(angle)) {
    fontAngle_ = 0;  // no direction to keep; upright
  } else {
    // Folds the angle into one turn, which the quadrant tests in getOutline rely on: -90 becomes
    // 270 and 450 becomes 90.
    double a = std::fmod(angle, 360.0);
    fontAngle_ = a < 0 ? a + 360 : a;
  }
  vertical_ = vertical;
  dropLayout();
}

void TextBoxImpl2::setFontColor(int32_t color) { fontColor_ = color; }

void TextBoxImpl2::setMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  marginLeft_ = left;
  marginRight_ = right;
  marginTop_ = top;
  marginBottom_ = bottom;
  // Left and right margins reduce the wrap width, so the line breaks may change.
  dropLayout();
}

void TextBoxImpl2::setWidth(int32_t width) {
  fixedWidth_ = width;
  // A width below 1 passes on the unset marker, so that 0 is not taken as a limit of zero pixels.
  setMaxWidth(width >= 1 ? width : kUnset);
  dropLayout();
}

void TextBoxImpl2::setHeight(int32_t height) { fixedHeight_ = height; }

void TextBoxImpl2::setTruncate(int32_t maxWidth, int32_t maxLines) {
  truncateWidth_ = maxWidth;
  maxLines_ = maxLines;
  dropLayout();
}

// --- geometry ------------------------------------------------------------------

int32_t TextBoxImpl2::getLeftX() {
  int32_t left = toSize(int64_t{getX()} + anchorDx_);
  if (isEmpty()) return left;
  // With a fixed width and no anchor code, x is the left edge itself and the alignment only places
  // text inside the box. Otherwise x is the point the box is aligned to, and the box shifts by its
  // own width.
  if (anchorCode_ == -1 && getFixedWidth() > 0) return left;
  int32_t code = anchorCode_ != -1 ? anchorCode_ : getAlignment();
  return toSize(int64_t{left} - alignmentOffsetX(getWidth(), code));
}

int32_t TextBoxImpl2::getTopY() {
  int32_t top = toSize(int64_t{getY()} + anchorDy_);
  if (isEmpty()) return top;
  // Same rule as in getLeftX, decided by the fixed height alone, so a box may be aligned on one
  // axis and not on the other.
  if (anchorCode_ == -1 && getFixedHeight() > 0) return top;
  int32_t code = anchorCode_ != -1 ? anchorCode_ : getAlignment();
  return toSize(int64_t{top} - alignmentOffsetY(getHeight(), code));
}

int32_t TextBoxImpl2::getWidth() {
  int32_t fixed = getFixedWidth();
  // A fixed size wins before the text is looked at, so even an empty box can have an extent.
  // Otherwise a text 80 wide with margins of 4 and 6 gives 90.
  if (fixed > 0) return fixed;
  if (isEmpty()) return 0;
  TTFText* t = getLayout();
  if (t == nullptr) return 0;
  return toSize(int64_t{t->getWidth()} + resolveMargin(getMarginLeft(), 3) +
                resolveMargin(getMarginRight(), 1));
}

int32_t TextBoxImpl2::getHeight() {
  int32_t fixed = getFixedHeight();
  if (fixed > 0) return fixed;
  if (isEmpty()) return 0;
  TTFText* t = getLayout();
  if (t == nullptr) return 0;
  return toSize(int64_t{t->getHeight()} + resolveMargin(getMarginTop(), 0) +
                resolveMargin(getMarginBottom(), 2));
}

// --- painting ------------------------------------------------------------------

void TextBoxImpl2::paint(DrawArea* d) { drawAt(d, 0, 0); }

void TextBoxImpl2::paintAligned(DrawArea* d, int32_t code) {
  const int32_t saved = alignment_;
  // Written into the field because paint reads the alignment through getAlignment. The box is
  // changed while it paints, so it must not be used from another thread meanwhile.
  alignment_ = code;
  try {
    paint(d);
  } catch (...) {
    alignment_ = saved;
    throw;
  }
  alignment_ = saved;
}

void TextBoxImpl2::drawAt(DrawArea* d, int32_t dx, int32_t dy) {
  // Must come before isEmpty, which treats a box without a surface as empty. The adopted surface
  // stays for later layouts, even when later paints go elsewhere.
  if (drawArea_ == nullptr) drawArea_ = d;
  if (d == nullptr) return;  // nothing to draw on
  if (!isEmpty()) {
    int32_t left = getLeftX();
    int32_t top = getTopY();
    int32_t w = getWidth();
    int32_t h = getHeight();
    TTFText* t = getLayout();
    if (t == nullptr) return;
    int64_t l = resolveMargin(getMarginLeft(), 3);
    int64_t r = resolveMargin(getMarginRight(), 1);
    int64_t tm = resolveMargin(getMarginTop(), 0);
    int64_t b = resolveMargin(getMarginBottom(), 2);
    int32_t a = getAlignment();
    // The offset spans the whole inner area, without subtracting the text size as getOutline does,
    // because the text's paint receives the alignment code along with the point.
    int32_t ax = alignmentOffsetX(toSize(int64_t{w} - l - r), a);
    int32_t ay = alignmentOffsetY(toSize(int64_t{h} - tm - b), a);
    int32_t x = toSize(int64_t{left} + dx);
    int32_t y = toSize(int64_t{top} + dy);
    // Drawn before the text, which its background would otherwise cover.
    paintFrame(d, x, y, w, h);
    t->paint(d, toSize(int64_t{x} + l + ax), toSize(int64_t{y} + tm + ay), getFontColor(), a);
    return;
  }
  int32_t fw = getFixedWidth();
  int32_t fh = getFixedHeight();
  // An empty text still shows its frame, but only when both dimensions are fixed.
  if (fw > 0 && fh > 0)
    paintFrame(d, toSize(int64_t{getLeftX()} + dx), toSize(int64_t{getTopY()} + dy), fw, fh);
}

void TextBoxImpl2::paintFrame(DrawArea* d, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (d == nullptr) return;
  paintBoxFrame(d, ownerChart(), x, y, toSize(int64_t{x} + w - 1), toSize(int64_t{y} + h - 1),
                radii_[0], radii_[1], radii_[2], radii_[3], getEdgeColor(), getBgColor(),
                getEffect());
}

// The returned string belongs to the box and is overwritten by the next call.
const char* TextBoxImpl2::getImageCoor(int32_t offsetX, int32_t offsetY) {
  int32_t coords[8] = {};
  int32_t n = getOutline(coords);
  if (n < 0 || n > 8) n = 0;  // an override that claims more than it could write
  imageMapText_ = formatAreaShape(n, coords, offsetX, offsetY);
  return imageMapText_.c_str();
}

// --- the root of the style chains ------------------------------------------------

TextBoxImpl2* defaultTextBox() { return gDefaultTextBox; }

// Gives every inheritable field a real value, so any chain reaching this box finds an answer. A
// repeated call keeps the existing root.
void initDefaultTextBox() {
  if (gDefaultTextBox != nullptr) return;
  auto* box = new TextBoxImpl2(nullptr);
  box->setFontSize(8, 8);
  box->setFontStyle("", 0);
  box->setFontAngle(0, false);
  box->setFontColor(kRootFontColor);
  box->setAlignment(5);
  box->setBackground(kRootBgColor, -1, 0);
  box->setMargin2(-1, -1, -1, -1);
  box->setPos(0, 0);
  box->setSize(0, 0);
  box->setTruncate(TextBox::kNoLimit, TextBox::kNoLimit);
  // Published last, so no lookup can meet a half-styled root.
  gDefaultTextBox = box;
}

void shutdownDefaultTextBox() {
  TextBoxImpl2* box = gDefaultTextBox;
  // Cleared before the delete, so boxes that outlive the root fall back to the constants.
  gDefaultTextBox = nullptr;
  delete box;
}

// The caller owns the box; the surface stays with its own owner.
TextBox* createTextBox2(DrawArea* d) { return new TextBoxImpl2(d); }

}  // namespace zd
