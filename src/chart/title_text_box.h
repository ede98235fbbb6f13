// TitleTextBox: the text box of a chart title. It remembers the alignment
// given to addTitle2 and, when its margins are automatic, widens them by the
// chart's thick frame on the sides that face away from the chart body.
#pragma once

#include <cstdint>

#include "chart/text_box_impl2.h"

namespace zd {

class TitleTextBox : public TextBoxImpl2 {
 public:
  TitleTextBox(DrawArea* d, int32_t alignment) : TextBoxImpl2(d), titleAlignment_(alignment) {}

  int32_t resolveMargin(int32_t margin, int32_t side) override;
  ~TitleTextBox() override = default;

  [[nodiscard]] int32_t titleAlignment() const { return titleAlignment_; }

 private:
  int32_t titleAlignment_;
};

}  // namespace zd
