// ThreeDChart: the common part of the charts that show data in a 3D box
// (the surface chart and the 3D scatter chart): the plot region, a box of
// width, depth and height in pixels placed at a centre point, the view
// (elevation, rotation, twist, perspective), the x, y and z axes along the
// box edges, a colour axis, and the three walls with their colours,
// thickness and grids. The operations follow those of BaseChart in a fixed
// order, which the exported CThreeDChart_ functions follow.
//
// The axes belong to the chart and end with it.
#pragma once

#include <cstdint>

#include "chart/base_chart.h"

namespace zd {

class Axis;
class ColorAxis;

class ThreeDChart : public virtual BaseChart {
 public:
  virtual void setPlotRegion(int32_t cx, int32_t cy, int32_t xWidth, int32_t yDepth,
                             int32_t zHeight) = 0;
  virtual int32_t getPlotRegionWidth() = 0;
  virtual int32_t getPlotRegionDepth() = 0;
  virtual int32_t getPlotRegionHeight() = 0;
  // Each angle that is finite and not MissingValue is stored.
  virtual void setViewAngle(double elevation, double rotation, double twist) = 0;
  virtual double getElevationAngle() = 0;
  virtual double getRotationAngle() = 0;
  // Stored when finite and not MissingValue; 0 is a parallel projection.
  virtual void setPerspective(double perspective) = 0;
  // The image pixel of a data point after the layout (0 before it);
  // 0x80000001 for a point at or behind the eye.
  virtual int32_t getXCoor(double x, double y, double z) = 0;
  virtual int32_t getYCoor(double x, double y, double z) = 0;
  virtual Axis* xAxis() = 0;
  virtual Axis* yAxis() = 0;
  virtual Axis* zAxis() = 0;
  virtual void setZAxisPos(int32_t pos) = 0;
  virtual ColorAxis* setColorAxis(int32_t x, int32_t y, int32_t alignment, int32_t length,
                                  int32_t orientation) = 0;
  virtual ColorAxis* colorAxis() = 0;
  virtual void setWallVisibility(bool xyVisible, bool yzVisible, bool zxVisible) = 0;
  // -1 for yz takes xy, for zx the resolved yz; -1 leaves a colour as it is.
  virtual void setWallColor(int32_t xyColor, int32_t yzColor, int32_t zxColor,
                            int32_t borderColor) = 0;
  // -1 for yz takes xy, for zx the resolved yz; negative values are not stored.
  virtual void setWallThickness(int32_t xyThickness, int32_t yzThickness,
                                int32_t zxThickness) = 0;
  virtual void setWallGrid(int32_t majorXGridColor, int32_t majorYGridColor,
                           int32_t majorZGridColor, int32_t minorXGridColor,
                           int32_t minorYGridColor, int32_t minorZGridColor) = 0;
};

}  // namespace zd
