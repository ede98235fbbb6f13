// SubDrawArea: a surface made by another surface (its parent) for one piece
// of work drawn apart and then placed into the parent, such as rotated rich
// text or a symbol image. It records into its own recording, but its colours,
// dynamic colour ids, resources and registered images are the parent's, and
// its recording reads the parent recording's output options, so that what it
// records means the same as if the parent had recorded it.
#pragma once

#include <cstdint>

#include "draw/draw_area_impl.h"

namespace zd {

class SubDrawArea : public DrawAreaImpl {
 public:
  // The parent is not counted: it must outlive the sub-area.
  explicit SubDrawArea(DrawAreaImpl* parent) : parent_(parent) {}

  [[nodiscard]] DrawAreaImpl* parent() const { return parent_; }

  // Answered by the parent.
  int32_t getARGBColor(int32_t color) override;
  int32_t adjustBrightness(int32_t color, double factor) override;
  int32_t newDynamicColor() override;
  void releaseDynamicColor(int32_t color) override;
  ByteBlock findByteResource(const char* name) override;
  DrawArea* getRegisteredImage(int32_t index) override;
  DrawArea* findImageResource(const char* name) override;
  ByteBlock imageResourcePng(const char* name) override;

  // Its own canvas, made over the parent's so that the parent's dynamic
  // colours resolve.
  DrawBMP* createCanvas() override;
  void mergeToParent(double x, double y, double angle) override;

 protected:
  ~SubDrawArea() override = default;
  int32_t dynamicColorCount() const override { return parent_->dynamicColorCount(); }

 private:
  DrawAreaImpl* parent_;
};

}  // namespace zd
