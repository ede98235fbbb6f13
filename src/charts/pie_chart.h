// PieChart: one data series as a pie or a donut, flat or in 3D, with one
// sector per value, exploded sectors and groups, sector labels around the
// pie or in two columns beside it, a legend entry per sector and image-map
// areas per sector and label. The operations follow those of BaseChart in a
// fixed order, which the exported CPieChart_ functions follow; those marked
// internal have no exported function.
#pragma once

#include <cstdint>
#include <string>

#include "chart/base_chart.h"
#include "core/value_array.h"

namespace zd {

class FieldTemplate;
class Sector;
class TextBox;

class PieChart : public virtual BaseChart {
 public:
  // setDonutSize with no hole.
  virtual void setPieSize(int32_t x, int32_t y, int32_t r) = 0;
  // Centre (x, y); the larger radius is the outer one (1 when 0 or less), the
  // smaller the hole (0 when negative).
  virtual void setDonutSize(int32_t x, int32_t y, int32_t r, int32_t r2) = 0;
  // depth -1: a twentieth of the chart height; angle -1: 45 for a 3D pie,
  // else 0. In shadow mode the pie stays round and is extruded towards the
  // angle. A non-finite angle leaves everything as it was.
  virtual void set3D(int32_t depth, double angle, bool shadowMode) = 0;
  // A depth per sector (the first count sectors); angle -1 is 45.
  virtual void set3D2(DoubleArray depths, double angle, bool shadowMode) = 0;
  // Each -1 leaves its setting as it was.
  virtual void setSectorStyle(int32_t shading, int32_t edgeColor, int32_t edgeWidth) = 0;
  // Degrees clockwise from 12 o'clock; the first sector starts there and the
  // pie runs clockwise, or ends there and runs anticlockwise.
  virtual void setStartAngle(double angle, bool clockwise) = 0;
  // Sector -1 explodes every sector by itself; distance -1 is a quarter of
  // the radius.
  virtual void setExplode(int32_t sector, int32_t distance) = 0;
  // The sectors from first to last (on past the end when first > last) move
  // out together.
  virtual void setExplodeGroup(int32_t first, int32_t last, int32_t distance) = 0;
  virtual void setLabelFormat(const char* format) = 0;
  // The label style, owned by the chart, for further styling.
  virtual TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor) = 0;
  // A position of 0x8000 or more selects the side layout with the position
  // & 0x7FFF; a smaller one the circular layout.
  virtual void setLabelPos(int32_t pos, int32_t joinLineColor) = 0;
  // Layout 1 around the pie, 0 in two columns beside it between the two
  // bounds (-1: the chart's top and bottom).
  virtual void setLabelLayout(int32_t layout, int32_t pos, int32_t topBound,
                              int32_t bottomBound) = 0;
  virtual void setJoinLine(int32_t color, int32_t width) = 0;
  // Each -1 leaves its colour as it was.
  virtual void setLineColor(int32_t edgeColor, int32_t joinLineColor) = 0;
  // internal: the labels counted as many as the data (none for null).
  virtual void setData(DoubleArray data, const char* const* labels) = 0;
  // Replaces the sectors: one per value, in order, labelled by the label of
  // the same index (none past the end). Other settings stay.
  virtual void setData(DoubleArray data, StringArray labels) = 0;
  // Null outside the sectors; owned by the chart until the next setData.
  virtual Sector* sector(int32_t index) = 0;
  // internal: the body of sector.
  virtual Sector* getSector(int32_t index) = 0;
  // internal: every field of the template resolved for the sector, the
  // computed fields expanded.
  virtual std::string formatSectorFields(FieldTemplate& templ, int32_t index) = 0;
};

[[nodiscard]] PieChart* createPieChart(int32_t width, int32_t height, int32_t bgColor,
                                       int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
