// TextBoxImpl2: the text box that nearly every text of a chart is made of
// (titles, free texts, table cells, and the axis labels, marks and zones of
// the chart types). Every setting the box was not given is taken from its
// style parent, the box getStyleParent returns; the chain ends at
// defaultTextBox(), whose parent is itself. Restyling a prototype restyles
// every box that inherits from it; nothing is copied.
//
// Unset markers: kUnset for integers, kUnsetColor for colours, MissingValue
// for doubles. A setter may store a marker, which makes the field inherit
// again.
#pragma once

#include <cstdint>
#include <string>

#include "chart/text_box.h"
#include "core/value_array.h"

namespace zd {

class TTFText;

class TextBoxImpl2 : public virtual TextBox {
 public:
  static constexpr int32_t kUnset = static_cast<int32_t>(0x80000001u);
  static constexpr int32_t kUnsetColor = static_cast<int32_t>(0xFFFFFFFDu);

  // A box laying its text out on d (null: no surface until the first paint
  // adopts one).
  explicit TextBoxImpl2(DrawArea* d);
  // Every field but the laid-out text and the image-map text; of the base
  // parts only the layout mode (z-order 65535, no owner chart, radii -1).
  TextBoxImpl2(const TextBoxImpl2& other);
  TextBoxImpl2& operator=(const TextBoxImpl2&) = delete;
  ~TextBoxImpl2() override;

  // --- own virtual operations, in their fixed order --------------------------
  int32_t getEffect() override;
  int32_t getObliqueMargin() override;
  int32_t getEffectMargin(int32_t width) override;
  virtual int32_t getTruncateWidth();
  // defaultTextBox() here; derived classes return their prototype.
  virtual TextBoxImpl2* getStyleParent();
  const char* getText() override;
  double getFontSize() override;
  double getFontWidth() override;
  double getFontAngle() override;
  // Destroys the laid-out text, if any.
  virtual void dropLayout();
  int32_t getOutline(int32_t* coords) override;
  TextBox* clone() override;
  void setPos(int32_t x, int32_t y) override;
  void setAnchor(int32_t dx, int32_t dy, int32_t code) override;
  void setSize(int32_t width, int32_t height) override;
  void setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) override;
  void setText(const char* text) override;
  void setAlignment(int32_t code) override;
  void setFontStyle(const char* font, int32_t fontIndex) override;
  void setFontSize(double size, double width) override;
  void setFontAngle(double angle, bool vertical) override;
  void setFontColor(int32_t color) override;
  void setMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) override;
  void setWidth(int32_t width) override;
  void setHeight(int32_t height) override;
  void setTruncate(int32_t maxWidth, int32_t maxLines) override;
  int32_t getLeftX() override;
  int32_t getTopY() override;
  int32_t getWidth() override;
  int32_t getHeight() override;
  void paint(DrawArea* d) override;
  // Paints aligned by code, then puts the previous alignment field back
  // (unset included).
  virtual void paintAligned(DrawArea* d, int32_t code);
  void drawAt(DrawArea* d, int32_t dx, int32_t dy) override;
  virtual void paintFrame(DrawArea* d, int32_t x, int32_t y, int32_t w, int32_t h);
  const char* getImageCoor(int32_t offsetX, int32_t offsetY) override;

  // --- effective values (own when set, else the style parent's) -------------
  [[nodiscard]] const char* getFontName();
  [[nodiscard]] int32_t getFontIndex();
  [[nodiscard]] bool isVertical();
  [[nodiscard]] int32_t getFontColor();
  [[nodiscard]] int32_t getAlignment();
  [[nodiscard]] int32_t getBgColor();
  // The own edge colour, else the parent's; -1 becomes this box's
  // background colour.
  [[nodiscard]] int32_t getEdgeColor();
  [[nodiscard]] int32_t getMarginLeft();
  [[nodiscard]] int32_t getMarginRight();
  [[nodiscard]] int32_t getMarginTop();
  [[nodiscard]] int32_t getMarginBottom();
  [[nodiscard]] int32_t getX();
  [[nodiscard]] int32_t getY();
  [[nodiscard]] int32_t getFixedWidth();
  [[nodiscard]] int32_t getFixedHeight();
  [[nodiscard]] int32_t getMaxLines();
  // True when the text is empty or the box has no drawing surface.
  [[nodiscard]] bool isEmpty();
  // The laid-out text, made on first need; null without a drawing surface.
  TTFText* getLayout();

  [[nodiscard]] DrawArea* drawArea() const { return drawArea_; }
  [[nodiscard]] int32_t anchorCode() const { return anchorCode_; }

 protected:
  // The first box of the chain from this one whose field selected by get
  // (called with the box) is set; each step asks getStyleParent afresh. The
  // walk ends at a box that is its own parent or has none (defaultTextBox);
  // null when no box of the chain has the field set.
  template <class Get, class IsSet>
  TextBoxImpl2* firstWith(Get get, IsSet isSet) {
    // A chain longer than this can only be a loop made by a faulty parent;
    // the walk stops rather than spin.
    constexpr int kMaxChain = 256;
    TextBoxImpl2* box = this;
    for (int step = 0; step < kMaxChain; ++step) {
      if (isSet(get(box))) return box;
      TextBoxImpl2* parent = box->getStyleParent();
      if (parent == nullptr || parent == box) return nullptr;
      box = parent;
    }
    return nullptr;
  }

  // The field of the first box of the chain that has it set, else fallback.
  template <class T, class IsSet>
  T effectiveField(T TextBoxImpl2::*field, IsSet isSet, T fallback) {
    TextBoxImpl2* box = firstWith([field](TextBoxImpl2* b) { return b->*field; }, isSet);
    return box ? box->*field : fallback;
  }

  std::string text_;
  int32_t x_ = kUnset;
  int32_t y_ = kUnset;
  int32_t anchorDx_ = 0;
  int32_t anchorDy_ = 0;
  int32_t anchorCode_ = -1;
  int32_t marginLeft_ = kUnset;
  int32_t marginRight_ = kUnset;
  int32_t marginTop_ = kUnset;
  int32_t marginBottom_ = kUnset;
  std::string fontName_;
  int32_t fontIndex_ = kUnset;
  double fontWidth_ = MissingValue;
  double fontSize_ = 8.0;
  double fontAngle_ = MissingValue;
  bool vertical_ = false;
  int32_t fontColor_ = kUnsetColor;
  int32_t alignment_ = kUnset;
  int32_t edgeColor_ = kUnsetColor;
  int32_t bgColor_ = kUnsetColor;
  int32_t raisedEffect_ = kUnset;
  DrawArea* drawArea_ = nullptr;  // not owned
  TTFText* layout_ = nullptr;     // owned
  std::string imageMapText_;
  int32_t fixedWidth_ = kUnset;
  int32_t fixedHeight_ = kUnset;
  int32_t truncateWidth_ = kUnset;
  int32_t maxLines_ = kUnset;
};

// The library-wide root of every style chain: built at load before any chart
// exists, destroyed at exit, never drawn, only read after load.
[[nodiscard]] TextBoxImpl2* defaultTextBox();
void initDefaultTextBox();
void shutdownDefaultTextBox();

// A new TextBoxImpl2 on d, for the chart's free texts.
[[nodiscard]] TextBox* createTextBox2(DrawArea* d);

}  // namespace zd
