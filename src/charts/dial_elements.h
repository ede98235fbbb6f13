// The decorations of an angular meter: rings, ring sectors, the scale
// background, value zones and colour scales. Each is a draw object of the
// chart at z-order 4095 that reads the dial's centre, radius and angles when
// it is painted, so the dial may be placed before or after they are added.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/base_meter_impl.h"

namespace zd {

class AngularMeterImpl;

class MeterRing final : public DrawObj {
 public:
  MeterRing(AngularMeterImpl* meter, int32_t startRadius, int32_t endRadius, int32_t fillColor,
            int32_t edgeColor);
  void paint(DrawArea* d) override;

 private:
  AngularMeterImpl* meter_;  // not owned
  int32_t startRadius_;
  int32_t endRadius_;
  int32_t fillColor_;
  int32_t edgeColor_;
};

class MeterRingSector final : public DrawObj {
 public:
  MeterRingSector(AngularMeterImpl* meter, int32_t startRadius, int32_t endRadius,
                  double startAngle, double endAngle, int32_t fillColor, int32_t edgeColor);
  void paint(DrawArea* d) override;

 private:
  AngularMeterImpl* meter_;  // not owned
  int32_t startRadius_;
  int32_t endRadius_;
  double startAngle_;
  double endAngle_;
  int32_t fillColor_;
  int32_t edgeColor_;
};

// The scale background: the segment of a circle around the dial centre cut
// off by a chord, widened so that its chord runs as far beyond the chord of
// the scale's own segment as its radius exceeds the scale's.
class MeterCircleSegment final : public DrawObj {
 public:
  // scaleRadius 0x80000001 and angles MissingValue: the meter's own.
  MeterCircleSegment(AngularMeterImpl* meter, int32_t scaleRadius, double startAngle,
                     double endAngle, int32_t bgRadius, int32_t fillColor, int32_t edgeWidth,
                     int32_t edgeColor);
  void paint(DrawArea* d) override;

 private:
  AngularMeterImpl* meter_;  // not owned
  int32_t scaleRadius_;
  double startAngle_;
  double endAngle_;
  int32_t bgRadius_;
  int32_t fillColor_;
  int32_t edgeWidth_;
  int32_t edgeColor_;
};

// A ring sector between the angles of two scale values.
class AngularMeterZone final : public DrawObj {
 public:
  AngularMeterZone(AngularMeterImpl* meter, double startValue, double endValue,
                   int32_t startRadius, int32_t endRadius, int32_t fillColor,
                   int32_t edgeColor);
  void paint(DrawArea* d) override;

 private:
  AngularMeterImpl* meter_;  // not owned
  double startValue_;
  double endValue_;
  int32_t startRadius_;
  int32_t endRadius_;
  int32_t fillColor_;
  int32_t edgeColor_;
};

// A band along the scale whose inner and outer radii vary linearly from the
// first stop value to the last, filled with an angular gradient.
class AngularColorScale final : public BaseMeterImpl::ColorScale {
 public:
  AngularColorScale(AngularMeterImpl* meter, std::vector<double> stops, double startPos,
                    double startWidth, double endPos, double endWidth, int32_t edgeColor);
  void paint(DrawArea* d) override;

 private:
  AngularMeterImpl* dial_;  // not owned
};

}  // namespace zd
