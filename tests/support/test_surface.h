// A white drawing surface for the tests that paint: created at the given
// size and released with its holder; pixels are read back as RGB, and the
// recording as KVG script text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

  DrawArea* operator->() const { return area_; }
  DrawArea* get() const { return area_; }
  uint32_t rgb(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(area_->getPixel(x, y)) & 0xFFFFFFu;
  }
  // The recording so far.
  [[nodiscard]] std::string script() const {
    const ByteBlock b = area_->outKVG2();
    return b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
  }

 private:
  DrawArea* area_;
};

}  // namespace zd::test
