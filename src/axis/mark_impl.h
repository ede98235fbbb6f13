// MarkImpl: the mark of an axis. Its label is its own text box part (every
// style unset, so it inherits from the library's default box); its line part
// answers the mark's pixel position along the axis.
#pragma once

#include <cstdint>
#include <string>

#include "axis/mark.h"
#include "chart/text_box_impl2.h"
#include "draw/line_obj.h"

namespace zd {

class MarkImpl : public Mark, public TextBoxImpl2, public LineObj {
 public:
  MarkImpl(DrawArea* d, Axis* axis);
  ~MarkImpl() override = default;

  // --- Mark ------------------------------------------------------------------
  void setValue(double value) override { value_ = value; }
  double getValue() override { return value_; }
  void setMarkColor(int32_t lineColor, int32_t textColor, int32_t tickColor) override;
  int32_t getMarkColor() override { return lineColor_; }
  void setLineWidth(int32_t width) override { lineWidth_ = width; }
  int32_t getLineWidth() override { return lineWidth_; }
  void setDrawOnTop(bool onTop) override { drawOnTop_ = onTop; }
  LineObj* getLine() override { return this; }

  // --- MarkImpl's own ----------------------------------------------------------
  // lineWidth > 0 and a line colour that draws.
  [[nodiscard]] bool hasLine();
  // A label with text and a surface whose colour draws.
  [[nodiscard]] bool hasLabel();
  [[nodiscard]] bool isInRange();
  [[nodiscard]] bool isDrawOnTop() const { return drawOnTop_; }
  // -1 makes the label alignment automatic again.
  void setAlignment(int32_t code) override;
  // The line object's value: the mark's pixel distance along the axis.
  double valueAt(double position) override;
  // In range: the label's image-map shape; else a rectangle of zeros.
  const char* getImageCoor(int32_t offsetX, int32_t offsetY) override;

  [[nodiscard]] Axis* axis() const { return axis_; }
  [[nodiscard]] int32_t tickColor() const { return tickColor_; }
  [[nodiscard]] int32_t lineColor() const { return lineColor_; }
  [[nodiscard]] bool autoAlign() const { return autoAlign_; }
  [[nodiscard]] double value() const { return value_; }

 private:
  Axis* axis_;  // not owned
  double value_ = 0.0;
  int32_t tickColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t lineColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t lineWidth_ = 1;
  bool drawOnTop_ = true;
  bool autoAlign_ = true;
  std::string outOfRangeCoor_;
};

}  // namespace zd
