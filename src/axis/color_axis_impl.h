// ColorAxisImpl: a full axis (scales, ticks, labels, marks) with a colour
// scale and a colour-bar box. color_axis_impl.cpp holds the settings,
// color_scale.cpp the building of scales and the colour look-ups,
// color_axis_painter.cpp the box geometry and the painting.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/color_axis.h"

namespace zd {

// An integer setting that was not given.
inline constexpr int32_t kColorAxisUnset = static_cast<int32_t>(0xFF000001u);

// colors[0] below the lowest bound, colors[i] from bound i-1 up to bound i,
// the last from the highest bound on. The last bound is raised by a relative
// 1e-12 so that the top level itself lies inside. Smooth when the bounds
// subdivide the levels (their counts differ).
struct ColorScale {
  std::vector<int32_t> colors;
  std::vector<double> bounds;
  std::vector<double> levels;
  [[nodiscard]] bool isSmooth() const { return bounds.size() != levels.size(); }
  // The band of v: entry i for i bounds not above v; NaN the top band.
  [[nodiscard]] int32_t colorOf(double v) const;
};

// The colour at fraction t of a colour list (not empty).
[[nodiscard]] int32_t gradientColorAt(const std::vector<int32_t>& colors, double t);
// The library's default gradient: dark blue through cyan and yellow to red.
[[nodiscard]] const std::vector<int32_t>& defaultColorGradient();
// A scale from (level, colour, ...) numbers; null for fewer than 3 usable
// numbers. Levels that are not finite are dropped with their colours.
[[nodiscard]] std::unique_ptr<ColorScale> buildColorScale(DoubleArray scale, int32_t below,
                                                         int32_t above,
                                                         const std::vector<int32_t>& gradient,
                                                         bool logScale);
// A scale over tick values from a gradient.
[[nodiscard]] std::unique_ptr<ColorScale> buildGradientScale(std::vector<double> values,
                                                            const std::vector<int32_t>& gradient,
                                                            bool ownGradient, bool smooth,
                                                            int32_t below, int32_t above,
                                                            bool logScale);

class ColorAxisImpl : public ColorAxis, public AxisImpl {

 public:
  ColorAxisImpl(BaseChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter);

  // --- Axis overrides ---------------------------------------------------------
  void destroy() override { delete this; }
  void setWidth(int32_t width) override;
  void setLength(int32_t length) override;
  void autoScale(double minValue, double maxValue) override;
  AxisExtent draw() override;  // color_axis_painter.cpp
  std::unique_ptr<SavedLayout> saveLayout() override;        // axis_saved_layout.cpp
  void restoreLayout(SavedLayout* saved) noexcept override;  // axis_saved_layout.cpp

  // --- ColorAxis ------------------------------------------------------------------
  void setColorGradient(bool smooth, IntArray colors, int32_t belowColor,
                        int32_t aboveColor) override;
  void setColorScale(DoubleArray scale, int32_t belowColor, int32_t aboveColor) override;
  DoubleArray getColorScale() override;
  Mark* createMark() override;
  void setAxisPos(int32_t x, int32_t y, int32_t alignment) override;
  void setLevels(int32_t count) override { levelCount_ = count; }
  void setCompactAxis(bool compact) override { compactAxis_ = compact; }
  void setAxisBorder(int32_t edgeColor, int32_t raisedEffect) override;
  void setBoundingBox(int32_t fillColor, int32_t edgeColor, int32_t raisedEffect) override;
  void setBoxMargin(int32_t margin) override;
  void setBoxMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) override;
  void setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) override;
  int32_t getBoxWidth() override;   // color_axis_painter.cpp
  int32_t getBoxHeight() override;  // color_axis_painter.cpp
  int32_t getColor(double value) override;
  void mapColors(int32_t* out, int32_t outCount, DoubleArray values, int32_t columns,
                 bool transpose) override;
  DoubleArray getColorLevels() override;
  bool isSmoothScale() override { return scale_ && scale_->isSmooth(); }

  [[nodiscard]] const ColorScale* colorScale() const { return scale_.get(); }

 private:
  struct SavedColorAxis;
  // color_axis_painter.cpp.
  struct BoxMargins {
    int32_t left, right, top, bottom;
  };
  [[nodiscard]] AxisExtent labelExtent();
  [[nodiscard]] BoxMargins boxMargins(const AxisExtent& e);
  [[nodiscard]] int32_t barFill();
  // The colour of the value one pixel beyond coor.
  [[nodiscard]] int32_t colorAtCoor(double coor);

  std::unique_ptr<ColorScale> scale_;
  std::vector<int32_t> gradientColors_;
  int32_t aboveColor_ = -1;
  int32_t belowColor_ = -1;
  bool smoothGradient_ = false;
  int32_t axisPosX_ = kColorAxisUnset;
  int32_t axisPosY_ = kColorAxisUnset;
  int32_t axisPosAlignment_ = 7;
  int32_t boxMarginLeft_ = kColorAxisUnset;
  int32_t boxMarginRight_ = kColorAxisUnset;
  int32_t boxMarginTop_ = kColorAxisUnset;
  int32_t boxMarginBottom_ = kColorAxisUnset;
  std::array<int32_t, 4> boxCorners_{-1, -1, -1, -1};
  bool hasBox_ = false;
  int32_t boxEdgeColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t boxFillColor_ = static_cast<int32_t>(0xFF000000u);
  int32_t boxEffect_ = 0;
  int32_t barBorderColor_ = static_cast<int32_t>(0xFF000000u);
  int32_t barBorderEffect_ = 0;
  bool autoScaled_ = false;
  bool extentKnown_ = false;
  AxisExtent labelExtent_{};
  int32_t levelCount_ = 16;
  bool compactAxis_ = false;
  std::vector<double> scaleBuffer_;
};

// A new colour axis of the chart; owned by the caller (the chart or layer).
[[nodiscard]] ColorAxisImpl* createColorAxis(BaseChartImpl* chart, DrawArea* drawArea,
                                             ValueFormatter* formatter);

}  // namespace zd
