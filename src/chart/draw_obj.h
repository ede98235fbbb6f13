// Draw objects: everything a chart draws apart from its body (titles, free
// texts, lines, tables, marks, meter parts, the legend).
//
// A chart keeps its draw objects in one list, sorts them by z-order before it
// first paints them, and owns them from the moment they are added: they end
// with the chart, through destroy(), and cannot be destroyed alone. The
// operations keep the fixed order of the interfaces, which the exported
// CDrawObj_ and CBox_ functions follow; derived interfaces append theirs.
#pragma once

#include <cstdint>

namespace zd {

class BaseChart;
class DrawArea;

class DrawObj {
 public:
  virtual ~DrawObj() = default;
  // Deletes the object (use destroyDrawObj for a pointer that may be null).
  virtual void destroy() { delete this; }
  // Any value, negative included; lower z-orders are painted first.
  virtual void setZOrder(int32_t z) { zOrder_ = z; }
  virtual int32_t getZOrder() { return zOrder_; }
  // Strictly below: the chart sorts with a stable sort, so objects of equal
  // z-order keep the order in which they were added.
  virtual bool zOrderLess(const DrawObj& other) { return zOrder_ < other.zOrder_; }
  virtual void paint(DrawArea* d) = 0;

 protected:
  DrawObj() = default;
  DrawObj(const DrawObj&) = default;
  DrawObj& operator=(const DrawObj&) = default;

  int32_t zOrder_ = 65535;
};

inline void destroyDrawObj(DrawObj* obj) {
  if (obj) obj->destroy();
}

// A draw object with a rectangle: position, size, background and border,
// rounded corners, and the shape of an image-map area covering it.
class Box : public DrawObj {
 public:
  // Owner chart and the four corner radii of the other box.
  virtual void copyFrame(const Box& other);
  virtual void setPos(int32_t x, int32_t y) = 0;
  // 0 or less: fit to the content.
  virtual void setSize(int32_t width, int32_t height) = 0;
  // edgeColor -1 draws the border in the background colour.
  virtual void setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) = 0;
  // Top-left, top-right, bottom-right, bottom-left; each of r2, r3, r4 that
  // is -1 takes r1. A negative radius is automatic (see paintBoxFrame).
  virtual void setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4);
  // The chart whose rounded frame the box follows where it touches an image
  // corner; not owned.
  virtual void setOwnerChart(BaseChart* chart) { ownerChart_ = chart; }
  virtual int32_t getLeftX() = 0;
  virtual int32_t getTopY() = 0;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  // The shape and coords attributes of an area covering the box, moved by
  // the offset; held by the box until its next call.
  virtual const char* getImageCoor(int32_t offsetX, int32_t offsetY) = 0;

  [[nodiscard]] BaseChart* ownerChart() const { return ownerChart_; }
  // Corner i: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
  [[nodiscard]] int32_t cornerRadius(int i) const { return radii_[i & 3]; }

 protected:
  Box() = default;
  Box(const Box&) = default;
  Box& operator=(const Box&) = default;

  BaseChart* ownerChart_ = nullptr;
  int32_t radii_[4] = {-1, -1, -1, -1};
};

// Draws a box between (x1, y1) and (x2, y2), both included, with one call of
// the surface's boxWithEffect. With an owner chart, a negative radius at a
// corner the box shares with the image takes the chart's own frame radius
// there (its getAttribute(0x100 | corner)); every radius still negative is
// square. The caller resolves a border colour of -1 to the fill colour.
void paintBoxFrame(DrawArea* d, BaseChart* owner, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   int32_t r0, int32_t r1, int32_t r2, int32_t r3, int32_t edgeColor,
                   int32_t fillColor, int32_t effect);

}  // namespace zd
