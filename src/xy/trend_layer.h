// TrendLayer: a regression curve fitted to all points of the layer, drawn
// across the plot area with optional confidence and prediction bands. Its
// operations follow those of Layer, in the order the exported CTrendLayer_
// functions follow.
#pragma once

#include <cstdint>

#include "xy/layer.h"

namespace zd {

class LineObj;

class TrendLayer : public virtual Layer {
 public:
  // 1 linear, 0 through the origin, -1 exponential, -2 logarithmic, 2 and
  // above a polynomial of that degree; takes effect at the next layout.
  virtual void setRegressionType(int32_t type) = 0;
  // A band at a level given as a fraction (0.95) or a percentage (95); the
  // second half's settings of -1 take the first's. A NaN level adds none.
  virtual void addConfidenceBand(double level, int32_t fill1, int32_t edgeColor1,
                                 int32_t edgeWidth1, int32_t fill2, int32_t edgeColor2,
                                 int32_t edgeWidth2) = 0;
  virtual void addPredictionBand(double level, int32_t fill1, int32_t edgeColor1,
                                 int32_t edgeWidth1, int32_t fill2, int32_t edgeColor2,
                                 int32_t edgeWidth2) = 0;
  // The statistics of the fit in data values, fitted once at the first
  // request; MissingValue where undefined.
  virtual double getCoefficient(int32_t i) = 0;
  virtual double getSlope() = 0;
  virtual double getIntercept() = 0;
  virtual double getCorrelation() = 0;
  virtual double getStdError() = 0;
  virtual void setImageMapWidth(int32_t width) = 0;
  // The fitted curve, owned by the layer.
  virtual LineObj* getLine() = 0;
};

}  // namespace zd
