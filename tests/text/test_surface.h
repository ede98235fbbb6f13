// A white drawing surface for the text tests that paint: created at the
// given size and released with its holder; pixels are read back as RGB.
#pragma once

#include <cstdint>

#include "draw/draw_area.h"

namespace zd::test {

class Surface {
 public:
  explicit Surface(int32_t w = 100, int32_t h = 100) : area_(createDrawArea()) {
    area_->setSize(w, h, 0xFFFFFF);
  }
  ~Surface() { area_->release(); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  DrawArea* get() const { return area_; }
  uint32_t rgb(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(area_->getPixel(x, y)) & 0xFFFFFFu;
  }

 private:
  DrawArea* area_;
};

}  // namespace zd::test
