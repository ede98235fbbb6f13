// The label boxes of a pyramid chart. A TextBoxPrototype holds the chart-wide
// style and template of one kind of label (centre, right, left); each layer
// has a TextBoxTemplate of each kind that inherits every setting it was not
// given from its prototype and expands the template with the layer's fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/text_box_impl2.h"

namespace zd {

class PyramidChartImpl;
class TextBoxTemplate;

class TextBoxPrototype final : public TextBoxImpl2 {
 public:
  // kind: the chart's label kind (PyramidChartImpl::LabelKind) the
  // prototype stands for.
  TextBoxPrototype(DrawArea* d, int32_t alignment, PyramidChartImpl* chart, int32_t kind);
  // Drops the layout of every derived box; a prototype is never painted.
  void dropLayout() override;
  // The widest, respectively tallest, box of the layers (every layer's box
  // is made first); 0 without any.
  int32_t getWidth() override;
  int32_t getHeight() override;

  [[nodiscard]] int32_t kind() const { return kind_; }

  // The derived boxes, not owned.
  std::vector<TextBoxTemplate*> derived;

 private:
  PyramidChartImpl* chart_;  // not owned
  int32_t kind_;
};

class TextBoxTemplate final : public TextBoxImpl2 {
 public:
  // The chart enters it in the prototype's list of derived boxes.
  TextBoxTemplate(DrawArea* d, TextBoxPrototype* prototype, PyramidChartImpl* chart,
                  int32_t layer);
  TextBoxImpl2* getStyleParent() override { return prototype_; }
  // The own text, else the prototype's, expanded with the layer's fields;
  // null for no text or "{none}".
  const char* getText() override;

 private:
  TextBoxPrototype* prototype_;  // not owned
  PyramidChartImpl* chart_;      // not owned
  int32_t layer_;
  std::string expanded_;
};

// The steps of every label setter: null template empties the text,
// "{skip}" keeps it; null or "{skip}" font keeps the font; a size of 0 or
// more (not MissingValue) and a colour other than -1 are set.
TextBox* styleLabel(TextBoxImpl2* box, const char* label, const char* font, double fontSize,
                    int32_t fontColor);

}  // namespace zd
