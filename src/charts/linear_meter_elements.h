// The linear meter's zones and bars (text boxes stretched over a value range
// across the whole box) and its colour scale (a band filled with a linear
// gradient along the scale).
#pragma once

#include <cstdint>
#include <vector>

#include "chart/text_box_impl2.h"
#include "charts/base_meter_impl.h"

namespace zd {

class LinearMeterImpl;

class LinearMeterZone final : public TextBoxImpl2 {
 public:
  LinearMeterZone(LinearMeterImpl* meter, DrawArea* d, double startValue, double endValue);
  void paint(DrawArea* d) override;

 private:
  LinearMeterImpl* meter_;  // not owned
  double startValue_;
  double endValue_;
};

class LinearColorScale final : public BaseMeterImpl::ColorScale {
 public:
  LinearColorScale(LinearMeterImpl* meter, std::vector<double> stops, double startPos,
                   double startWidth, double endPos, double endWidth, int32_t edgeColor);
  void paint(DrawArea* d) override;

 private:
  LinearMeterImpl* linear_;  // not owned
};

}  // namespace zd
