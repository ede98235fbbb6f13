// BaseMeterImpl: the common part of the two meters. It keeps the range, the
// labels (one text per position, whose first character names the tick kind:
// "-" minor, ":" micro, "~" no tick, "\" escapes them, anything else major,
// "^" the value in the label format), the label style and the tick styles,
// and paints the scale, ticks and labels through the geometry operations the
// kinds override. Everything else a meter shows is a draw object of the
// chart, painted by z-order.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chart/base_chart_impl.h"
#include "chart/draw_obj.h"
#include "chart/text_box_impl.h"
#include "charts/base_meter.h"
#include "core/int_clamp.h"

namespace zd {

class MeterPointerImpl;

// Degrees to radians with the meters' own value of pi (15 digits, as every
// angle of the meters is converted).
inline constexpr double kMeterRadiansPerDegree = 3.14159265358979 / 180;
// Colours that draw nothing, and integer arguments left unset.
inline constexpr int32_t kMeterNoColor = static_cast<int32_t>(0xFF000000u);
inline constexpr int32_t kMeterUnsetInt = static_cast<int32_t>(0x80000001u);

// A pixel or angle from caller values, held to the coordinate limit so that
// sums and differences of two still fit an int.
inline int32_t meterPixel(double v) {
  return clampToRange(std::floor(v + 0.5), -kCoordinateLimit, kCoordinateLimit);
}

// A colour given as a double (colour stops): rounded, and read as 32 bits so
// that 0xFF000000 and -1 come out as the colours they name.
inline int32_t meterColour(double c) {
  const double r = std::floor(c + 0.5);
  if (!(r >= -2147483648.0)) return r != r ? 0 : INT32_MIN;
  if (r > 4294967295.0) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(r)));
}

class BaseMeterImpl : public virtual BaseMeter, public virtual BaseChartImpl {
 public:
  // Geometry arguments of a colour scale that were not given.
  static constexpr double kUnset = -2147483647.0;

  // One colour scale: value, colour pairs and the band's geometry, whose
  // meaning each kind gives.
  class ColorScale : public DrawObj {
   public:
    ColorScale(BaseMeterImpl* meter, std::vector<double> stops, double startPos,
               double startWidth, double endPos, double endWidth, int32_t edgeColor);

   protected:
    // The integer stops (position 0 ... 10000, colour) of the gradient; empty
    // when the first and last values are equal or not finite.
    [[nodiscard]] std::vector<int32_t> gradientStops() const;

    BaseMeterImpl* meter_;  // not owned
    std::vector<double> stops_;
    double startPos_;
    double startWidth_;
    double endPos_;
    double endWidth_;
    int32_t edgeColor_;
  };

  BaseMeterImpl();
  ~BaseMeterImpl() override = default;

  // --- BaseMeter -------------------------------------------------------------
  MeterPointer* addPointer(double value, int32_t fillColor, int32_t edgeColor) override;
  void setScale(double lowerLimit, double upperLimit, double majorTickInc, double minorTickInc,
                double microTickInc) override;
  void setScale2(double lowerLimit, double upperLimit, StringArray labels) override;
  void setScale3(double lowerLimit, double upperLimit, DoubleArray values,
                 const char* formatString) override;
  void addColorScale(DoubleArray colorStops, int32_t startPos, int32_t startWidth,
                     int32_t endPos, int32_t endWidth, int32_t edgeColor) override;
  void addLabel(double pos, const char* label) override;
  const char* getLabel(double pos) override;
  DoubleArray getTicks() override;
  TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                         double fontAngle) override;
  void setLabelPos(bool labelInside, int32_t labelOffset) override;
  void setLabelFormat(const char* formatString) override;
  void setTickLength(int32_t majorLen, int32_t minorLen, int32_t microLen) override;
  void setLineWidth(int32_t axisWidth, int32_t majorTickWidth, int32_t minorTickWidth,
                    int32_t microTickWidth) override;
  void setMeterColors(int32_t axisColor, int32_t labelColor, int32_t tickColor) override;
  int32_t getCoor(double value) override;

  // --- chart-type hooks --------------------------------------------------------
  void addLegendEntries() override {}
  void layoutChart() override {}
  void drawChart() override { drawMeter(getChartDrawArea()); }
  const char* getChartImageMap(const char*, const char*, const char*, int32_t,
                               int32_t) override {
    return nullptr;
  }

  // --- own operations, overridden by the kinds ----------------------------------
  virtual bool isFullCircle() { return false; }
  virtual void drawMeter(DrawArea* d);
  virtual MeterPointerImpl* createPointer(double value, int32_t fillColor, int32_t edgeColor) = 0;
  // Told of each pointer once the meter owns it.
  virtual void pointerAdded(MeterPointerImpl* pointer) { (void)pointer; }
  virtual ColorScale* createColorScale(std::vector<double> stops, int32_t startPos,
                                       int32_t startWidth, int32_t endPos, int32_t endWidth,
                                       int32_t edgeColor) = 0;
  virtual double valueToCoor(double value) = 0;
  virtual void drawScale(DrawArea* d, int32_t axisColor, int32_t axisWidth) = 0;
  virtual void drawTick(DrawArea* d, int32_t length, int32_t width, int32_t color,
                        double position) = 0;
  virtual void drawLabel(DrawArea* d, TextBoxImpl& label, double position) = 0;
  virtual void drawTicksAndLabels(DrawArea* d);

  // The label text with "^" as the label format and every {value} field
  // filled in with the value.
  std::string formatLabel(const std::string& text, double value);

  [[nodiscard]] double lowerLimit() const { return lowerLimit_; }
  [[nodiscard]] double upperLimit() const { return upperLimit_; }
  [[nodiscard]] int32_t majorTickLength() const { return majorTickLength_; }
  [[nodiscard]] int32_t minorTickLength() const { return minorTickLength_; }
  [[nodiscard]] int32_t microTickLength() const { return microTickLength_; }
  [[nodiscard]] TextBoxImpl& labelStyle() { return labelStyle_; }

 protected:
  // Both limits finite and apart; the scale forms change nothing otherwise.
  [[nodiscard]] static bool validLimits(double lowerLimit, double upperLimit);
  // A scale form's new limits and labels, made in place of the old ones,
  // which come back unless commit is called (a scale that does not fit in
  // memory leaves the meter as it was).
  class ScaleRebuild {
   public:
    ScaleRebuild(BaseMeterImpl& meter, double lowerLimit, double upperLimit);
    ScaleRebuild(const ScaleRebuild&) = delete;
    ScaleRebuild& operator=(const ScaleRebuild&) = delete;
    ~ScaleRebuild();
    void commit() { committed_ = true; }

   private:
    BaseMeterImpl& meter_;
    double lower_;
    double upper_;
    std::map<double, std::string> old_;
    bool committed_ = false;
  };
  // The position of label i of n evenly spaced ones.
  [[nodiscard]] double evenPosition(int32_t i, int32_t n);

  int32_t axisColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t axisWidth_ = 1;
  double lowerLimit_ = 0;
  double upperLimit_ = 100;
  std::map<double, std::string> labels_;
  int32_t labelOffset_ = 0;
  bool labelInside_ = true;
  TextBoxImpl labelStyle_;
  int32_t majorTickLength_ = -10;
  int32_t minorTickLength_ = -6;
  int32_t microTickLength_ = -3;
  int32_t majorTickWidth_ = 1;
  int32_t minorTickWidth_ = 1;
  int32_t microTickWidth_ = 1;
  int32_t majorTickColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t minorTickColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t microTickColor_ = static_cast<int32_t>(0xFFFF0001u);
  std::vector<double> tickBuffer_;

 private:
  // addLabel for the positions setScale makes.
  void addGenerated(double pos, const char* text);
};

}  // namespace zd
