// SurfaceChart: a function z(x, y) drawn as a lit, coloured surface over the
// x-y plane of a 3D chart, optionally coloured by a second value w, with
// grid lines, contours, zones and lines laid on it, a projection onto a
// horizontal plane, and a query that turns a pixel back into (x, y, z, w).
// The operations follow those of ThreeDChart in a fixed order, which the
// exported CSurfaceChart_ functions follow.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "threed/three_d_chart.h"

namespace zd {

class SurfaceChart : public virtual ThreeDChart {
 public:
  virtual void setData(DoubleArray x, DoubleArray y, DoubleArray z) = 0;
  // A grid in any order (with holes) or scattered points; w colours the
  // surface instead of z. NaN counts as missing; w is fitted to z.
  virtual void setData2(DoubleArray x, DoubleArray y, DoubleArray z, DoubleArray w) = 0;
  virtual void setInterpolation(int32_t xSamples, int32_t ySamples, bool isSmooth) = 0;
  // ySamples below 2 takes xSamples. The drawn grid has at most 2000
  // columns and rows whatever is asked.
  virtual void setInterpolation2(int32_t xSamples, int32_t ySamples, bool isSmoothZ,
                                 bool isSmoothW) = 0;
  // Each value below 0 (or not finite) keeps its setting.
  virtual void setLighting(double ambient, double diffuse, double specular,
                           double shininess) = 0;
  // 0 smooth, 1 flat per triangle, 2 flat per cell, 3 and 4 wire frames of
  // triangles and of cells; other modes paint as 0.
  virtual void setShadingMode(int32_t shadingMode, int32_t wireWidth) = 0;
  virtual void setSurfaceAxisGrid(int32_t majorXGridColor, int32_t majorYGridColor,
                                  int32_t minorXGridColor, int32_t minorYGridColor) = 0;
  virtual void setSurfaceDataGrid(int32_t xGridColor, int32_t yGridColor) = 0;
  virtual void setContourColor(int32_t contourColor, int32_t minorContourColor) = 0;
  virtual void setWContourColor(int32_t contourColor, int32_t minorContourColor) = 0;
  virtual void setSurfaceTexture(int32_t texture) = 0;
  // At that scene height; 0x10000000 or more away from 0 draws none.
  virtual void addXYProjection(int32_t offset) = 0;
  virtual void addSurfaceLine(DoubleArray x, DoubleArray y, int32_t color, int32_t lineWidth,
                              int32_t side) = 0;
  virtual void addSurfaceZone(double x1, double y1, double x2, double y2, int32_t fillColor,
                              int32_t edgeColor, int32_t edgeWidth) = 0;
  virtual void setBackSideBrightness(double brightness) = 0;
  virtual void setBackSideColor(int32_t color) = 0;
  virtual void setBackSideLighting(double ambient, double diffuse, double specular,
                                   double shininess) = 0;
  // (x, y, z, w) under the pixel, in a buffer of the chart overwritten by
  // the next call; empty before drawing and off the surface.
  virtual DoubleArray getValuesAtPixel(double x, double y) = 0;
};

// A new surface chart, owned by the caller until CBaseChart_destroy.
[[nodiscard]] SurfaceChart* createSurfaceChart(int32_t width, int32_t height, int32_t bgColor,
                                               int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
