// The pyramid chart's label prototypes and layer label boxes.
#include "charts/pyramid_labels.h"

#include <algorithm>
#include <cstring>

#include "charts/pyramid_chart_impl.h"

namespace zd {

// Resolves label text and style between a chart-wide prototype and the boxes of the layers. A
// layer's box uses its own text or falls back to the prototype's, then has the chart expand the
// fields; the prototype measures itself as the maximum over its derived boxes.
TextBoxPrototype::TextBoxPrototype(DrawArea* d, int32_t alignment, PyramidChartImpl* chart,
                                   int32_t kind)
    : TextBoxImpl2(d), chart_(chart), kind_(kind) {
  TextBoxImpl2::setAlignment(alignment);
}

void TextBoxPrototype::dropLayout() {
  for (TextBoxTemplate* box : derived) box->dropLayout();
}

int32_t TextBoxPrototype::getWidth() {
  // Boxes are otherwise made on demand; measuring without this would miss layers that have none
  // yet. It costs a box for every layer.
  chart_->makeLabelBoxes(kind_);
  int32_t w = 0;
  for (TextBoxTemplate* box : derived) w = std::max(w, box->getWidth());
  return w;
}

int32_t TextBoxPrototype::getHeight() {
  chart_->makeLabelBoxes(kind_);
  int32_t h = 0;
  for (TextBoxTemplate* box : derived) h = std::max(h, box->getHeight());
  return h;
}

TextBoxTemplate::TextBoxTemplate(DrawArea* d, TextBoxPrototype* prototype,
                                 PyramidChartImpl* chart, int32_t layer)
    : TextBoxImpl2(d), prototype_(prototype), chart_(chart), layer_(layer) {}

const char* TextBoxTemplate::getText() {
  const char* t = text_.c_str();
  if (*t == '\0') t = prototype_->TextBoxImpl2::getText();
  // Tested after the fallback, so "{none}" on a layer hides the chart's label there, while an
  // empty text inherits it.
  if (*t == '\0' || std::strcmp(t, "{none}") == 0) return nullptr;
  expanded_ = chart_->expandPyramidFields(layer_, t, 0);
  return expanded_.c_str();
}

TextBox* styleLabel(TextBoxImpl2* box, const char* label, const char* font, double fontSize,
                    int32_t fontColor) {
  if (label == nullptr)
    box->setText("");
  else if (std::strcmp(label, "{skip}") != 0)
    box->setText(label);
  if (font != nullptr && std::strcmp(font, "{skip}") != 0) box->setFontStyle(font, 0);
  // A NaN size fails the first test and changes nothing.
  if (fontSize >= 0 && fontSize != MissingValue) box->setFontSize(fontSize, 0);
  if (fontColor != -1) box->setFontColor(fontColor);
  return box;
}

}  // namespace zd
