// TextBoxImpl: a text box that holds every setting itself and lays its text
// out once, at its first layoutText or paint; the laid-out text is reused by
// every later drawing. The legend box and the label styles of layers build
// on it.
#pragma once

#include <cstdint>
#include <string>

#include "chart/text_box.h"

namespace zd {

class TTFText;

class TextBoxImpl : public virtual TextBox {
 public:
  TextBoxImpl() = default;
  // Every setting, the owner chart, the corner radii and the layout mode of
  // the source; z-order 65535 and no laid-out text.
  TextBoxImpl(const TextBoxImpl& other);
  TextBoxImpl& operator=(const TextBoxImpl&) = delete;
  ~TextBoxImpl() override;

  // The same settings into this box; its laid-out text is destroyed first.
  void assign(const TextBoxImpl& other);

  void setPos(int32_t x, int32_t y) override;
  void setSize(int32_t width, int32_t height) override;
  void setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) override;
  int32_t getLeftX() override;
  int32_t getTopY() override;
  int32_t getWidth() override;
  int32_t getHeight() override;
  const char* getImageCoor(int32_t offsetX, int32_t offsetY) override;
  // Background and border of the laid-out box moved by (dx, dy).
  virtual void paintFrame(DrawArea* d, int32_t dx, int32_t dy);
  TextBox* clone() override;
  void setAlignment(int32_t code) override;
  void setText(const char* text) override;
  const char* getText() override;
  void setFontStyle(const char* font, int32_t fontIndex) override;
  void setFontSize(double size, double width) override;
  void setFontAngle(double angle, bool vertical) override;
  void setFontColor(int32_t color) override;
  void setMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) override;
  void setWidth(int32_t width) override;
  void setHeight(int32_t height) override;
  void setTruncate(int32_t maxWidth, int32_t maxLines) override;
  double getFontSize() override;
  double getFontWidth() override;
  double getFontAngle() override;
  int32_t getEffect() override;
  int32_t getObliqueMargin() override;
  int32_t getEffectMargin(int32_t width) override;
  // Resolves the margins, lays the text out on d and fixes the box's size
  // and top-left corner; once per box, nothing for an empty text.
  virtual void layoutText(DrawArea* d);
  void paint(DrawArea* d) override;
  void drawAt(DrawArea* d, int32_t dx, int32_t dy) override;
  int32_t getOutline(int32_t* coords) override;

  [[nodiscard]] TTFText* laidOutText() const { return layout_; }
  [[nodiscard]] int32_t fontColor() const { return fontColor_; }
  [[nodiscard]] int32_t alignment() const { return alignment_; }
  [[nodiscard]] const std::string& fontName() const { return fontName_; }
  [[nodiscard]] int32_t fontIndex() const { return fontIndex_; }
  [[nodiscard]] int32_t wrapWidth() const { return wrapWidth_; }
  [[nodiscard]] int32_t maxLines() const { return maxLines_; }
  [[nodiscard]] int32_t backgroundColor() const { return bgColor_; }
  [[nodiscard]] int32_t edgeColor() const { return edgeColor_; }

 protected:
  void copySettings(const TextBoxImpl& other);
  void dropLaidOutText();
  // The text laid out on d with the box's font settings, wrapped at wrap
  // pixels; layoutText keeps it as the box's own. A kind that hands out a
  // text it keeps elsewhere takes it back from layout_ before it is
  // destroyed.
  virtual TTFText* makeLayout(DrawArea* d, int32_t wrap);

  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t edgeColor_ = -1;
  int32_t bgColor_ = static_cast<int32_t>(0xFF000000u);
  int32_t raisedEffect_ = 0;
  std::string imageMapText_;
  std::string text_;
  std::string fontName_;
  int32_t fontIndex_ = 0;
  double fontWidth_ = 0;
  double fontSize_ = 8.0;
  double fontAngle_ = 0;
  bool vertical_ = false;
  int32_t fontColor_ = static_cast<int32_t>(0xFFFF0002u);
  int32_t alignment_ = 5;
  int32_t wrapWidth_ = 0;
  int32_t maxLines_ = kNoLimit;
  int32_t marginLeft_ = -1;
  int32_t marginRight_ = -1;
  int32_t marginTop_ = -1;
  int32_t marginBottom_ = -1;
  // Owned; made by the surface given to the first layout, which it draws on.
  TTFText* layout_ = nullptr;
};

}  // namespace zd
