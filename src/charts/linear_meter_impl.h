// LinearMeterImpl: the straight scale in a box. linear_meter_impl.cpp holds
// the box, the value mapping, the scale line and rail, ticks, labels and
// bars; linear_meter_elements.cpp the zones and the colour scale.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/base_meter_impl.h"
#include "charts/linear_meter.h"

namespace zd {

class LinearMeterImpl final : public LinearMeter, public BaseMeterImpl {
 public:
  // Tick lengths that stand for a share of the box's thickness across the
  // scale: all of it, 60 % and 30 %, inwards.
  static constexpr int32_t kWholeDepth = 32767;
  static constexpr int32_t kSixTenths = 32766;
  static constexpr int32_t kThreeTenths = 32765;

  LinearMeterImpl();
  LinearMeterImpl(const LinearMeterImpl&) = delete;
  LinearMeterImpl& operator=(const LinearMeterImpl&) = delete;
  ~LinearMeterImpl() override = default;

  void destroy() override { delete this; }

  // --- BaseMeter ---------------------------------------------------------------
  void setLabelPos(bool labelInside, int32_t labelOffset) override;
  void setLineWidth(int32_t axisWidth, int32_t majorTickWidth, int32_t minorTickWidth,
                    int32_t microTickWidth) override;

  // --- LinearMeter ---------------------------------------------------------------
  void setMeter(int32_t leftX, int32_t topY, int32_t width, int32_t height, int32_t alignment,
                bool isReversed) override;
  void setRail(int32_t railColor, int32_t railWidth, int32_t railOffset) override;
  int32_t getMeterLeftX() override { return meterLeftX_; }
  int32_t getMeterTopY() override { return meterTopY_; }
  int32_t getMeterWidth() override { return meterWidth_; }
  int32_t getMeterHeight() override { return meterHeight_; }
  int32_t getMeterRightX() override { return clampToInt32(int64_t{meterLeftX_} + meterWidth_); }
  int32_t getMeterBottomY() override { return clampToInt32(int64_t{meterTopY_} + meterHeight_); }
  TextBox* addZone(double startValue, double endValue, int32_t color, const char* label) override;
  TextBox* addBar(double startValue, double endValue, int32_t color, int32_t effect,
                  int32_t roundedCorner) override;

  // --- BaseMeterImpl ---------------------------------------------------------------
  MeterPointerImpl* createPointer(double value, int32_t fillColor, int32_t edgeColor) override;
  ColorScale* createColorScale(std::vector<double> stops, int32_t startPos, int32_t startWidth,
                               int32_t endPos, int32_t endWidth, int32_t edgeColor) override;
  double valueToCoor(double value) override;
  void drawScale(DrawArea* d, int32_t axisColor, int32_t axisWidth) override;
  void drawTick(DrawArea* d, int32_t length, int32_t width, int32_t color,
                double position) override;
  void drawLabel(DrawArea* d, TextBoxImpl& label, double position) override;

  // --- for the pointers, zones and colour scales ----------------------------------------
  [[nodiscard]] bool isHorizontal() const { return alignment_ == 2 || alignment_ == 8; }
  [[nodiscard]] int32_t alignment() const { return alignment_; }
  [[nodiscard]] int32_t railOffset() const { return railOffset_; }
  // A tick length with the relative markers turned into pixels.
  [[nodiscard]] int32_t resolvedLength(int32_t length) const;

 private:
  int32_t meterLeftX_ = 0;
  int32_t meterTopY_ = 0;
  int32_t meterWidth_ = 0;
  int32_t meterHeight_ = 0;
  int32_t alignment_ = 0;
  bool isReversed_ = false;
  int32_t railOffset_ = 6;
  int32_t railColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t railWidth_ = 2;
  bool railSet_ = false;
  bool lineWidthSet_ = false;
  bool labelPosSet_ = false;
  bool barMode_ = false;
};

}  // namespace zd
