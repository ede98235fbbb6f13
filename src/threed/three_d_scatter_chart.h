// ThreeDScatterChart: groups of (x, y, z) points drawn as data symbols
// inside the 3D box of the chart base, from far to near, optionally with
// drop lines to the horizontal wall, a legend entry per group and an image
// map of one rectangle per point. ThreeDScatterGroup is one group with its
// symbol, drop line and legend icon. The operations keep a fixed order,
// which the exported functions follow.
//
// Groups belong to their chart and end with it.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "threed/three_d_chart.h"

namespace zd {

class DrawArea;

class ThreeDScatterGroup {
 public:
  virtual ~ThreeDScatterGroup() = default;
  // A built-in shape; a fill of -1 is the group's data colour (palette entry
  // 8 + group index), 0xFFFF0007 colours each point by its z through the
  // colour axis.
  virtual void setDataSymbol(int32_t symbol, int32_t size, int32_t fillColor, int32_t edgeColor,
                             int32_t lineWidth) = 0;
  // An image file, or the caller's surface (not owned; it must outlive the
  // chart's rendering).
  virtual void setDataSymbol2(const char* imageFile) = 0;
  virtual void setDataSymbol3(DrawArea* image) = 0;
  // A custom polygon; the colours are kept as given, -1 included.
  virtual void setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                              int32_t edgeColor) = 0;
  // Pixels added to the symbol position, the drop line ends and the
  // image-map rectangle.
  virtual void setSymbolOffset(int32_t offsetX, int32_t offsetY) = 0;
  // A line from each point down (or up) to the horizontal wall; colour
  // 0xFF000000 or width 0: none.
  virtual void setDropLine(int32_t color, int32_t width) = 0;
  // Width or height 0: no legend entry; a negative width: the symbol image
  // itself; a negative height: as high as wide; colour -1: the group's.
  virtual void setLegendIcon(int32_t width, int32_t height, int32_t color) = 0;
};

class ThreeDScatterChart : public virtual ThreeDChart {
 public:
  // A group of points: paired x, y, z (the shortest array counts), or a
  // grid of x by y with z row by row when the z values are enough for it.
  // The arrays are copied, NaN stored as MissingValue.
  virtual ThreeDScatterGroup* addScatterGroup(DoubleArray xData, DoubleArray yData,
                                              DoubleArray zData, const char* name,
                                              int32_t symbol, int32_t symbolSize,
                                              int32_t fillColor, int32_t edgeColor) = 0;
};

// A chart of that size with its background (as setBackground); owned by the
// caller until destroy.
[[nodiscard]] ThreeDScatterChart* createThreeDScatterChart(int32_t width, int32_t height,
                                                           int32_t bgColor, int32_t edgeColor,
                                                           int32_t raisedEffect);

}  // namespace zd
