// AngularMeterImpl: the dial. angular_meter_impl.cpp holds its settings, its
// value-to-angle mapping, the scale line, ticks and labels and the relative
// gradients; dial_elements.cpp the rings, sectors, backgrounds, zones and
// colour scales; meter_cap.cpp and meter_glare.cpp the cap and the glare.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/angular_meter.h"
#include "charts/base_meter_impl.h"

namespace zd {

class AngularMeterImpl final : public AngularMeter, public BaseMeterImpl {
 public:
  AngularMeterImpl();
  AngularMeterImpl(const AngularMeterImpl&) = delete;
  AngularMeterImpl& operator=(const AngularMeterImpl&) = delete;
  ~AngularMeterImpl() override = default;

  void destroy() override { delete this; }

  // --- AngularMeter ------------------------------------------------------------
  void addRing(int32_t startRadius, int32_t endRadius, int32_t fillColor,
               int32_t edgeColor) override;
  void addRingSector(int32_t startRadius, int32_t endRadius, double startAngle, double endAngle,
                     int32_t fillColor, int32_t edgeColor) override;
  void addGlare(double radius, double span, double rotate, double glareRadius,
                double intensity) override;
  int32_t relativeRadialGradient(DoubleArray gradient, double radius) override;
  int32_t relativeLinearGradient(DoubleArray gradient, double angle, double radius) override;
  void setCap(int32_t radius, int32_t fillColor, int32_t edgeColor) override;
  void setCap2(int32_t backColor, int32_t frontColor, int32_t frontEdgeColor, double lighting,
               double backRadiusRatio, double frontRadiusRatio,
               double frontEdgeWidthRatio) override;
  void setMeter(int32_t cx, int32_t cy, int32_t radius, double startAngle,
                double endAngle) override;
  void addScaleBackground(int32_t bgRadius, int32_t fillColor, int32_t edgeWidth,
                          int32_t edgeColor, int32_t scaleRadius, double startAngle,
                          double endAngle) override;
  void addZone(double startValue, double endValue, int32_t startRadius, int32_t endRadius,
               int32_t fillColor, int32_t edgeColor) override;
  void addZone2(double startValue, double endValue, int32_t fillColor,
                int32_t edgeColor) override;
  MeterPointer* addPointer2(double value, int32_t fillColor, int32_t edgeColor, int32_t shape,
                            double startOffset, double endOffset, double widthRatio) override;

  // --- BaseMeterImpl -------------------------------------------------------------
  bool isFullCircle() override;
  void drawMeter(DrawArea* d) override;
  MeterPointerImpl* createPointer(double value, int32_t fillColor, int32_t edgeColor) override;
  void pointerAdded(MeterPointerImpl* pointer) override;
  ColorScale* createColorScale(std::vector<double> stops, int32_t startPos, int32_t startWidth,
                               int32_t endPos, int32_t endWidth, int32_t edgeColor) override;
  double valueToCoor(double value) override;
  void drawScale(DrawArea* d, int32_t axisColor, int32_t axisWidth) override;
  void drawTick(DrawArea* d, int32_t length, int32_t width, int32_t color,
                double position) override;
  void drawLabel(DrawArea* d, TextBoxImpl& label, double position) override;
  void drawTicksAndLabels(DrawArea* d) override;

  // --- cap and glare (meter_cap.cpp, meter_glare.cpp) -------------------------------
  // The discs the cap paints: radii (0 for none), the front edge width and
  // the lighting level in 1/1024 (1024: unlit).
  struct CapGeometry {
    int32_t backRadius;
    int32_t frontRadius;
    int32_t frontEdgeWidth;
    int32_t lighting;
  };
  [[nodiscard]] CapGeometry capGeometry() const;
  // The front disc, over the last pointer (or the labels without pointers).
  void drawCap(DrawArea* d);
  // The back disc, under the scale.
  void drawBackCap(DrawArea* d);
  void drawGlare(DrawArea* d);

  // --- for the elements and pointers ----------------------------------------------
  [[nodiscard]] int32_t centerX() const { return centerX_; }
  [[nodiscard]] int32_t centerY() const { return centerY_; }
  [[nodiscard]] int32_t radius() const { return radius_; }
  [[nodiscard]] double startAngle() const { return startAngle_; }
  [[nodiscard]] double endAngle() const { return endAngle_; }
  [[nodiscard]] const MeterPointerImpl* lastPointer() const { return lastPointer_; }

 private:
  // The disc radius of a ratio of the meter radius; 0 for none.
  [[nodiscard]] int32_t ratioRadius(double ratio) const;
  // A second-style cap colour lit from the upper left.
  [[nodiscard]] int32_t litColor(DrawArea* d, int32_t color, int32_t rho) const;

  int32_t centerX_ = 0;
  int32_t centerY_ = 0;
  int32_t radius_ = 0;
  double startAngle_ = -90;
  double endAngle_ = 90;
  MeterPointerImpl* lastPointer_ = nullptr;  // not owned
  bool capSet_ = false;
  int32_t capRadius_ = 3;
  int32_t capColor_ = 0xDDDDDD;
  int32_t capEdgeColor_ = 0x000000;
  int32_t capEdgeWidth_ = -1;
  int32_t capBackRadius_ = 0;
  int32_t capBackColor_ = static_cast<int32_t>(0xFF000000u);
  double capLighting_ = 1.0;
  bool capStyle2_ = false;
  double frontRadiusRatio_ = 0.11;
  double backRadiusRatio_ = 0.15;
  double frontEdgeWidthRatio_ = 0.01;
  double glareIntensity_ = 0;
  double glareRadius_ = 0;
  double glareCircleRadius_ = 0;
  double glareSpan_ = 0;
  double glareRotate_ = 0;
};

}  // namespace zd
