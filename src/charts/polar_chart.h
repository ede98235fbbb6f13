// PolarChart: data on a circular plot area. An angular axis runs round the
// circle, a radial axis from the centre to the rim, and polar layers (area,
// line, spline line, spline area and vector layers) plot points given as a
// radius and an angle. Angles on screen are degrees clockwise from 12
// o'clock. The operations follow those of BaseChart in a fixed order, which
// the exported CPolarChart_ functions follow; those marked internal have no
// exported function.
#pragma once

#include <cstdint>
#include <string>

#include "chart/base_chart.h"
#include "core/value_array.h"

namespace zd {

class AngularAxis;
class Axis;
class FieldTemplate;
class PolarAreaLayer;
class PolarLayer;
class PolarLineLayer;
class PolarSplineAreaLayer;
class PolarSplineLineLayer;
class PolarVectorLayer;
class ValueFormatter;

class PolarChart : public virtual BaseChart {
 public:
  // Centre (x, y) and radius r (1 when 0 or less), the background and the
  // border circle.
  virtual void setPlotArea(int32_t x, int32_t y, int32_t r, int32_t bgColor, int32_t edgeColor,
                           int32_t edgeWidth) = 0;
  // Two background colours alternating between the radial ticks (rings) or
  // between the spokes (sectors); -1 as the second: one colour.
  virtual void setPlotAreaBg(int32_t bgColor1, int32_t bgColor2, bool altRings) = 0;
  virtual void setGridColor(int32_t spokeColor, int32_t spokeWidth, int32_t circleColor,
                            int32_t circleWidth) = 0;
  // A polygon grid follows the spokes (with three or more) as a spider web;
  // a grid on top is drawn after the layers.
  virtual void setGridStyle(bool polygonGrid, bool gridOnTop) = 0;
  // The radial axis points to startAngle and the angular scale starts there.
  // A non-finite angle changes nothing.
  virtual void setStartAngle(double startAngle, bool clockwise) = 0;
  // Both axes belong to the chart.
  virtual AngularAxis* angularAxis() = 0;
  virtual Axis* radialAxis() = 0;
  // The pixel of (r, a) after the layout, held to +-1073741823.
  virtual int32_t getXCoor(double r, double a) = 0;
  virtual int32_t getYCoor(double r, double a) = 0;
  // New layers of radii; a colour of -1 is the next data colour. The chart
  // owns them.
  virtual PolarAreaLayer* addAreaLayer(DoubleArray data, int32_t color, const char* name) = 0;
  virtual PolarLineLayer* addLineLayer(DoubleArray data, int32_t color, const char* name) = 0;
  virtual PolarSplineLineLayer* addSplineLineLayer(DoubleArray data, int32_t color,
                                                   const char* name) = 0;
  virtual PolarSplineAreaLayer* addSplineAreaLayer(DoubleArray data, int32_t color,
                                                   const char* name) = 0;
  // An arrow field: the radii, the angles (when given) and the vectors.
  virtual PolarVectorLayer* addVectorLayer(DoubleArray rData, DoubleArray aData,
                                           DoubleArray lengths, DoubleArray directions,
                                           int32_t lengthScale, int32_t color,
                                           const char* name) = 0;

  // internal: the chart's extra fields of a layer's point.
  virtual bool formatLayerExtraField(FieldTemplate& templ, ValueFormatter* formatter,
                                     PolarLayer* layer, int32_t point, const char* field) = 0;
  // internal: unrounded pixels, held to +-1073741823 (NaN for a point that
  // has no place).
  virtual double getXCoorExact(double r, double a) = 0;
  virtual double getYCoorExact(double r, double a) = 0;
  virtual int32_t getCenterX() = 0;
  virtual int32_t getCenterY() = 0;
  virtual int32_t getRadius() = 0;
  virtual bool isPolygonGrid() = 0;
};

[[nodiscard]] PolarChart* createPolarChart(int32_t width, int32_t height, int32_t bgColor,
                                           int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
