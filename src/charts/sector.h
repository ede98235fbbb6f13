// Sector: one slice of a pie chart, made by its chart's setData and owned by
// the chart. Its settings override the chart's where they are given (-1
// takes the chart's). The operations keep a fixed order, which the exported
// CSector_ functions follow.
#pragma once

#include <cstdint>

namespace zd {

class TextBox;

class Sector {
 public:
  // -1: a quarter of the radius.
  virtual void setExplode(int32_t distance) = 0;
  // Empty: the chart's format.
  virtual void setLabelFormat(const char* format) = 0;
  // Styles the sector's own label, which then no longer follows the chart's
  // label style; the box is owned by the sector.
  virtual TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor) = 0;
  // A position of 0x8000 or more also selects the side layout; a join line
  // colour of -1 leaves the colour as it was.
  virtual void setLabelPos(int32_t pos, int32_t joinLineColor) = 0;
  virtual void setLabelLayout(int32_t layout, int32_t pos) = 0;
  virtual void setJoinLine(int32_t color, int32_t width) = 0;
  // Each -1 leaves its colour as it was.
  virtual void setColor(int32_t color, int32_t edgeColor, int32_t joinLineColor) = 0;
  virtual void setStyle(int32_t shading, int32_t edgeColor, int32_t edgeWidth) = 0;
  // The shape and coords of the sector's image-map area, null for a missing
  // value; held by the sector until its next call.
  virtual const char* getImageCoor(int32_t offsetX, int32_t offsetY) = 0;
  // The same for the label box; null when the sector draws no label.
  virtual const char* getLabelCoor(int32_t offsetX, int32_t offsetY) = 0;
  // internal: the sector's share of the total, in percent.
  virtual double percent() = 0;

 protected:
  Sector() = default;
  Sector(const Sector&) = default;
  Sector& operator=(const Sector&) = default;
  virtual ~Sector() = default;
};

}  // namespace zd
