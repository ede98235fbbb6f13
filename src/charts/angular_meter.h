// AngularMeter: a round dial, the scale on an arc or a whole circle around a
// centre, with rings, sectors, a scale background, zones, pointers, a cap
// and a glare. Angles are degrees clockwise from 12 o'clock. The operations
// follow those of BaseMeter in the order of the exported CAngularMeter_
// functions.
#pragma once

#include <cstdint>

#include "charts/base_meter.h"

namespace zd {

class AngularMeter : public virtual BaseMeter {
 public:
  // edgeColor -1 is the fill colour (for the sector as well).
  virtual void addRing(int32_t startRadius, int32_t endRadius, int32_t fillColor,
                       int32_t edgeColor) = 0;
  virtual void addRingSector(int32_t startRadius, int32_t endRadius, double startAngle,
                             double endAngle, int32_t fillColor, int32_t edgeColor) = 0;
  virtual void addGlare(double radius, double span, double rotate, double glareRadius,
                        double intensity) = 0;
  // Relative position, colour pairs; positions in fractions of the radius
  // (the meter's when negative).
  virtual int32_t relativeRadialGradient(DoubleArray gradient, double radius) = 0;
  virtual int32_t relativeLinearGradient(DoubleArray gradient, double angle, double radius) = 0;
  virtual void setCap(int32_t radius, int32_t fillColor, int32_t edgeColor) = 0;
  virtual void setCap2(int32_t backColor, int32_t frontColor, int32_t frontEdgeColor,
                       double lighting, double backRadiusRatio, double frontRadiusRatio,
                       double frontEdgeWidthRatio) = 0;
  virtual void setMeter(int32_t cx, int32_t cy, int32_t radius, double startAngle,
                        double endAngle) = 0;
  virtual void addScaleBackground(int32_t bgRadius, int32_t fillColor, int32_t edgeWidth,
                                  int32_t edgeColor, int32_t scaleRadius, double startAngle,
                                  double endAngle) = 0;
  virtual void addZone(double startValue, double endValue, int32_t startRadius,
                       int32_t endRadius, int32_t fillColor, int32_t edgeColor) = 0;
  // The zone over the band of the major ticks.
  virtual void addZone2(double startValue, double endValue, int32_t fillColor,
                        int32_t edgeColor) = 0;
  virtual MeterPointer* addPointer2(double value, int32_t fillColor, int32_t edgeColor,
                                    int32_t shape, double startOffset, double endOffset,
                                    double widthRatio) = 0;
};

[[nodiscard]] AngularMeter* createAngularMeter(int32_t width, int32_t height, int32_t bgColor,
                                               int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
