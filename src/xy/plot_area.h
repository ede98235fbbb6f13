// PlotArea: the look of an XY chart's plot area (background, alternating
// bands, four-quadrant background, background image, border, grid) and the
// order of its layers. Handed out by the chart, which owns it.
#pragma once

#include <cstdint>

namespace zd {

class Axis;
class Layer;

class PlotArea {
 public:
  virtual ~PlotArea() = default;

  virtual void setBackground(int32_t color, int32_t altColor, int32_t edgeColor) = 0;
  // An image placed by a keypad code 1-9; any other code tiles it.
  virtual void setBackground2(const char* fileName, int32_t alignment) = 0;
  // Quadrant 1 is x > 0 and y > 0 (top right), counted anticlockwise.
  virtual void set4QBgColor(int32_t q1Color, int32_t q2Color, int32_t q3Color, int32_t q4Color,
                            int32_t edgeColor) = 0;
  virtual void setAltBgColor(bool horizontal, int32_t color1, int32_t color2,
                             int32_t edgeColor) = 0;
  // -1: inherit (see the grid step); 0xFF000000: none.
  virtual void setGridColor(int32_t hGridColor, int32_t vGridColor, int32_t minorHGridColor,
                            int32_t minorVGridColor) = 0;
  virtual void setGridWidth(int32_t hGridWidth, int32_t vGridWidth, int32_t minorHGridWidth,
                            int32_t minorVGridWidth) = 0;
  // Each is stored only when not null.
  virtual void setGridAxis(Axis* xGridAxis, Axis* yGridAxis) = 0;
  // The grid is painted just over the given layer; null: under every layer.
  virtual void moveGridBefore(Layer* layer) = 0;
  virtual int32_t getLeftX() = 0;
  virtual int32_t getTopY() = 0;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  virtual int32_t getRightX() = 0;
  virtual int32_t getBottomY() = 0;
  // internal: layer order (the bodies of Layer::moveFront and moveBack).
  virtual void moveLayerFront(Layer* layer, Layer* reference) = 0;
  virtual void moveLayerBack(Layer* layer, Layer* reference) = 0;
  // internal: 2 for null, the index in the chart's axes list, -1 when absent.
  virtual int32_t getAxisIndex(Axis* axis) = 0;
  // internal: the clip rectangle (left, top, right, bottom) of the layers;
  // false when the layers are not clipped.
  virtual bool getOuterRect(int32_t* rect) = 0;
};

}  // namespace zd
