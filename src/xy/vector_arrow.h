// VectorArrow: the arrow of the vector layers, its head and stem shapes with
// their sizes, its drawing, its hot-spot outline and its legend key. The XY
// vector layer and the polar vector layer each embed one and draw every
// arrow through it.
//
// Shapes are lists of integer (x, y) pairs in the arrow's own frame: y runs
// along the arrow (positive forwards), x across it (positive to the right of
// an arrow pointing up). Head units are tenths of the head size, measured
// from the head origin; stem x units are tenths of the stem width, stem y
// units hundredths of the stem length, measured from the arrow's start.
//
// Directions are bearings on the page in degrees: 0 up, 90 right, 180 down,
// 270 left. Lengths are pixels, as doubles: a caller's length may be huge,
// so every point is computed in doubles and held to kCoordinateLimit before
// it becomes a pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/legend_box.h"
#include "core/value_array.h"

namespace zd {

class DrawArea;
class VectorArrow;

// The extent of a shape over its complete (x, y) pairs.
struct ShapeBounds {
  int32_t maxX;
  int32_t minX;
  int32_t maxY;
  int32_t minY;
};

// The legend key of an arrow: the arrow pointing right at a fixed size. It
// refers to its arrow and must not outlive it.
class VectorShape : public Shape {
 public:
  int32_t getWidth() override;
  int32_t getHeight() override;
  void paint(DrawArea* d, int32_t x, int32_t y) override;

  const VectorArrow* arrow = nullptr;  // not owned
  int32_t originX = 0;                 // from the key's corner to the arrow's start
  int32_t originY = 0;
  int32_t crossExtent = 0;
  int32_t iconLength = 0;
  int32_t headWidth = 0;
  int32_t headHeight = 0;
  int32_t stemWidth = 0;
  int32_t headFill = 0;
  int32_t headEdge = 0;
  int32_t stemFill = 0;
  int32_t stemEdge = 0;
};

class VectorArrow {
 public:
  VectorArrow() = default;

  // A custom head of count values (count 5 or more: stored, the head size
  // becomes 1 by 1 so that the values are pixels; a head under 6 values is
  // stored but the default head is drawn). Count 4 or less: the default
  // head at 8 by 8 pixels.
  void setArrowHead2(int32_t count, const int32_t* values);
  // Head size in pixels; a height below 1 takes the width.
  void setArrowHead(int32_t width, int32_t height);
  // A custom stem (count 5 or more), or the default stem (4 or less).
  void setArrowStem(int32_t count, const int32_t* values);
  // The legend key's head width and arrow length; 0 or less: automatic.
  void setIconSize(int32_t headWidth, int32_t length);

  // The head shape in use; valid until the head is set again.
  [[nodiscard]] IntArray getHeadPolygon() const;
  [[nodiscard]] IntArray getStemPolygon() const;
  [[nodiscard]] int32_t headWidth() const { return headWidth_; }
  [[nodiscard]] int32_t headHeight() const { return headHeight_; }
  [[nodiscard]] const ShapeBounds& headBounds() const { return headBounds_; }
  [[nodiscard]] const ShapeBounds& stemBounds() const { return stemBounds_; }
  [[nodiscard]] bool hasCustomStem() const { return !stem_.empty(); }

  // An arrow from (x, y) at the stored head size; nothing for a length or
  // direction that is not finite.
  void draw(DrawArea* d, int32_t x, int32_t y, int32_t stemWidth, int32_t headFill,
            int32_t headEdge, int32_t stemFill, int32_t stemEdge, double direction,
            double length) const;
  void drawSized(DrawArea* d, int32_t x, int32_t y, int32_t headW, int32_t headH,
                 int32_t stemWidth, int32_t headFill, int32_t headEdge, int32_t stemFill,
                 int32_t stemEdge, double direction, double length) const;
  // The four corners of the arrow's outline written to buffer; count 8, or
  // 0 for a length or direction that is not finite.
  IntArray getHotSpot(int32_t buffer[8], int32_t x, int32_t y, int32_t stemWidth, double length,
                      double direction) const;
  // The legend key at the key's head size; the caller owns it.
  [[nodiscard]] std::unique_ptr<VectorShape> createIcon(int32_t stemWidth, int32_t headFill,
                                                        int32_t headEdge, int32_t stemFill,
                                                        int32_t stemEdge) const;

 private:
  std::vector<int32_t> head_;  // custom head, empty for none
  std::vector<int32_t> stem_;  // custom stem, empty for none
  int32_t headWidth_ = 8;
  int32_t headHeight_ = 8;
  int32_t iconLength_ = 0;
  int32_t iconHeadWidth_ = 0;
  ShapeBounds headBounds_{5, -5, 5, -5};
  ShapeBounds stemBounds_{5, -5, 100, 0};
};

}  // namespace zd
