// SwapXYDrawer: the adapter through which XY layers draw.
//
// Layers work out their geometry in a frame in which x runs along the x axis
// and y along the y axis, with their 3D depth offsets in the same frame. When
// the chart swaps its axes the x axis stands vertical on the screen, so every
// coordinate pair is exchanged on its way to the surface here, and the screen
// offsets of the depth become (depthY, depthX).
//
// A drawer is a small value made on the stack for one drawing pass. It owns
// nothing: the surface (never null) belongs to the chart and must outlive it.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

class DrawArea;
class LineObj;

class SwapXYDrawer {
 public:
  SwapXYDrawer(DrawArea* drawArea, bool swap, int32_t depthX, int32_t depthY);

  // False for equal values; otherwise whether the two colours resolve to
  // different values on the surface (a palette entry and its own colour do
  // not differ).
  [[nodiscard]] bool isDifferentColor(int32_t a, int32_t b) const;

  // Narrows the surface's clip to the rectangle (x, y, width, height, in the
  // layer's frame) intersected with the current clip, and overwrites the four
  // values with the previous clip (left, top, right, bottom, on the screen),
  // which restoreClip puts back as it is.
  void setClip(int32_t (&rect)[4]);
  void restoreClip(const int32_t (&rect)[4]);

  void line(double x1, double y1, double x2, double y2, int32_t color, int32_t width);
  // Connected segments become one polyline of the recording; endPolyline
  // writes out the pending run.
  void polylineSegment(double x1, double y1, double x2, double y2, int32_t color, int32_t width);
  // polylineSegment between consecutive points of xy (x, y pairs in the
  // layer's frame, turned in place when the axes are swapped).
  void polylineRun(double* xy, int32_t points, int32_t color, int32_t width);
  void endPolyline();
  void polygon(DoubleArray x, DoubleArray y, int32_t edgeColor, int32_t fillColor);
  // The band between two curves; the surface is told whether the axes are
  // swapped and turns the columns itself, so the rest goes through unchanged.
  void fillBetweenCurves(LineObj* curveA, LineObj* curveB, int32_t c1, int32_t c2, int32_t c3,
                         int32_t c4, int32_t xOffset, int32_t yOffset, int32_t columns,
                         int32_t extent);
  // The segment (x1, y1)-(x2, y2) extruded by the depth offsets.
  void surface(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t edgeColor,
               int32_t fillColor);
  // The side face the segment sweeps when moved by the depth offsets, shaded
  // from brightness b1 along the edge at (x1, y1) to b2 along the edge at
  // (x2, y2) (1.0 leaves the colour as it is).
  void depthFace(int32_t color, double x1, double y1, double b1, double x2, double y2, double b2);

 private:
  DrawArea* drawArea_;
  bool swap_;
  int32_t depthX_;
  int32_t depthY_;
};

}  // namespace zd
