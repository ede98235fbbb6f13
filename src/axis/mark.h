// Mark: a line across the plot area at one value of an axis, with a label.
// A mark is also the text box of its label (styled with the text box
// operations) and a line object that the inter-line layer can fill against.
// It belongs to the axis that made it.
#pragma once

#include <cstdint>

#include "chart/text_box.h"

namespace zd {

class Axis;
class DrawArea;
class LineObj;

class Mark : public virtual TextBox {
 public:
  virtual void setValue(double value) = 0;
  // internal.
  virtual double getValue() = 0;
  // textColor and tickColor -1: the line colour.
  virtual void setMarkColor(int32_t lineColor, int32_t textColor, int32_t tickColor) = 0;
  // internal.
  virtual int32_t getMarkColor() = 0;
  virtual void setLineWidth(int32_t width) = 0;
  // internal.
  virtual int32_t getLineWidth() = 0;
  // Drawn above the layers (true, the default) or below them.
  virtual void setDrawOnTop(bool onTop) = 0;
  // The mark as a line object, owned by the mark.
  virtual LineObj* getLine() = 0;
};

class MarkImpl;

// A new mark on axis, its label laid out on d; owned by the caller.
[[nodiscard]] MarkImpl* createMark(DrawArea* d, Axis* axis);

}  // namespace zd
