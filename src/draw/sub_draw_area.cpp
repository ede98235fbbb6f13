// DrawArea - sub-areas: making them, the operations they hand to their
// parent, and placing them into the parent.
#include "draw/sub_draw_area.h"

#include <cmath>

#include "draw/draw_bmp.h"
#include "draw/meta_draw.h"

namespace zd {

DrawArea* DrawAreaImpl::createSubArea(int32_t width, int32_t height) {
  auto* sub = new SubDrawArea(this);
  try {
    sub->getMetaDraw()->setSubDrawMode(recording_);
    sub->setSize(width, height, static_cast<int32_t>(0xFF000000u));
    sub->setSearchPath(getSearchPath());
    sub->setAntiAlias(shapeAntiAlias_, textAntiAlias_);
  } catch (...) {
    // Its recording points back at it: only release ends the pair.
    sub->release();
    throw;
  }
  return sub;
}

// A plain surface has no parent to merge into.
void DrawAreaImpl::mergeToParent(double, double, double) {}

int32_t SubDrawArea::getARGBColor(int32_t color) { return parent_->getARGBColor(color); }

int32_t SubDrawArea::adjustBrightness(int32_t color, double factor) {
  return parent_->adjustBrightness(color, factor);
}

int32_t SubDrawArea::newDynamicColor() { return parent_->newDynamicColor(); }

void SubDrawArea::releaseDynamicColor(int32_t color) { parent_->releaseDynamicColor(color); }

ByteBlock SubDrawArea::findByteResource(const char* name) { return parent_->findByteResource(name); }

DrawArea* SubDrawArea::getRegisteredImage(int32_t index) {
  return parent_->getRegisteredImage(index);
}

DrawArea* SubDrawArea::findImageResource(const char* name) {
  return parent_->findImageResource(name);
}

ByteBlock SubDrawArea::imageResourcePng(const char* name) { return parent_->imageResourcePng(name); }

DrawBMP* SubDrawArea::createCanvas() {
  if (!canvas_) canvas_ = createDrawBMP(getMetaDraw(), parent_->createCanvas());
  return canvas_;
}

void SubDrawArea::mergeToParent(double x, double y, double angle) {
  // A non-finite angle has no quadrant to place the box by.
  if (!std::isfinite(angle)) return;
  const double a = detail::normaliseAngle(angle);
  double s = 0;
  double c = 1;
  detail::exactSinCos(a, s, c);
  const double w = getWidth();
  const double h = getHeight();
  // The corner that the turned sub-area starts from, chosen so that the
  // bounding box of the turned area has its top-left corner at (x, y).
  double cx = x;
  double cy = y;
  if (a <= 90) {
    cy = y + s * w;
  } else if (a <= 180) {
    cx = x - c * w;
    cy = y + s * w - c * h;
  } else if (a <= 270) {
    cx = x - c * w - s * h;
    cy = y - c * h;
  } else {
    cx = x - s * h;
  }
  parent_->getMetaDraw()->mergeWithRotation(getMetaDraw(), cx, cy, a);
}

}  // namespace zd
