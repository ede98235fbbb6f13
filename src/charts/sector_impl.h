// SectorImpl: one sector of a pie chart. It keeps the value, the label, the
// caller's overrides of the chart's styling (-1: the chart's, resolved at
// layout) and, once the chart is laid out, the geometry the labels and the
// faces are drawn from. SectorLegend is the legend text of one sector.
#pragma once

#include <cstdint>
#include <string>

#include "charts/pie_angles.h"
#include "charts/sector.h"
#include "chart/legend_box.h"
#include "chart/text_box_impl.h"
#include "core/value_array.h"

namespace zd {

class PieChartImpl;

// A sector's label box. It starts with a negative font size, which marks a
// box the caller has not styled: such a box takes a full copy of the chart's
// label style at layout.
class SectorLabel final : public TextBoxImpl {
 public:
  SectorLabel() { fontSize_ = -1.0; }
  [[nodiscard]] bool styled() const { return !(fontSize_ < 0); }
};

class SectorImpl final : public Sector {
 public:
  // A non-finite value is stored as MissingValue; a null label is empty.
  SectorImpl(double value, const char* label, int32_t color);
  ~SectorImpl() override = default;

  void setExplode(int32_t distance) override { explode = distance; }
  void setLabelFormat(const char* format) override;
  TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor) override;
  void setLabelPos(int32_t pos, int32_t joinLineColor) override;
  void setLabelLayout(int32_t layout, int32_t pos) override;
  void setJoinLine(int32_t color, int32_t width) override;
  void setColor(int32_t color, int32_t edgeColor, int32_t joinLineColor) override;
  void setStyle(int32_t shading, int32_t edgeColor, int32_t edgeWidth) override;
  const char* getImageCoor(int32_t offsetX, int32_t offsetY) override;
  const char* getLabelCoor(int32_t offsetX, int32_t offsetY) override;
  double percent() override { return fraction * 100; }

  [[nodiscard]] bool isMissing() const { return value == MissingValue; }
  // The label is placed and drawn: a present value, a text other than empty
  // or " ", a visible font colour.
  [[nodiscard]] bool hasLabel();

  double value;
  double fraction = 0;
  std::string label;
  double startAngle = 0;
  double endAngle = 0;
  int32_t centerX = 0;
  int32_t centerY = 0;
  int32_t rx = 0;
  int32_t ry = 0;
  int32_t innerRx = 0;
  int32_t innerRy = 0;
  // From the top face to the bottom face, x to the right and y upward.
  int32_t depthX = 0;
  int32_t depthY = 0;
  double frontDirection = pie::kPi;
  int32_t explode = 0;
  int32_t color;
  int32_t edgeColor = -1;
  int32_t edgeWidth = -1;
  int32_t shading = -1;
  SectorLabel labelBox;
  int32_t labelPos = -1;
  int32_t labelLayout = -1;
  int32_t joinLineColor = -1;
  int32_t joinLineWidth = -1;
  // Where the join line leaves the rim; only for labels outside the pie.
  bool hasJoinPoint = false;
  int32_t joinX = -1;
  int32_t joinY = -1;
  double midAngle = 0;
  // The vertical move the side layout gave the label.
  int32_t labelShift = 0;
  bool perSectorDepths = false;

 private:
  std::string imageMapText_;
};

// The legend text of sector index: the legend's template with the sector's
// fields. The chart is not owned; the legend owns the text.
class SectorLegend final : public LegendText {
 public:
  SectorLegend(PieChartImpl* chart, int32_t index) : chart_(chart), index_(index) {}
  const char* getText(const char* templ, uint32_t mode) override;

 private:
  PieChartImpl* chart_;
  int32_t index_;
  std::string text_;
};

}  // namespace zd
