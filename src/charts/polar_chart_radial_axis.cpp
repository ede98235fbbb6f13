// The radial axis of a polar chart and its defaults.
#include "charts/polar_chart_radial_axis.h"

namespace zd {

namespace {

constexpr int32_t kPaletteBackground = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kPaletteLine = static_cast<int32_t>(0xFFFF0001u);
constexpr int32_t kPaletteText = static_cast<int32_t>(0xFFFF0002u);

}  // namespace

RadialAxisImpl* createRadialAxis(BaseChartImpl* chart, DrawArea* drawArea,
                                 ValueFormatter* formatter) {
  return new RadialAxisImpl(chart, drawArea, formatter);
}

RadialAxisImpl::RadialAxisImpl(BaseChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter)
    : AxisImpl(chart, drawArea, formatter) {
  setLabelGap(0);
  // The labels stand on the axis line itself, centred on their ticks, on a
  // patch of background so that the line does not run through them.
  AxisLabelPrototype& label = painter().labelPrototype;
  label.setFontStyle("", 0);
  label.setFontSize(8, 0);
  label.setFontColor(kPaletteText);
  label.setFontAngle(0, false);
  label.setAlignment(5);
  label.setBackground(kPaletteBackground, kPaletteLine, 0);
  setAutoScale(0, 0, 1.0);
}

RadialAxisImpl::~RadialAxisImpl() = default;

Mark* RadialAxisImpl::addMark(double value, int32_t lineColor, const char* text, const char* font,
                              double fontSize) {
  Mark* mark = AxisImpl::addMark(value, lineColor, text, font, fontSize);
  mark->setBackground(kPaletteBackground, kPaletteLine, 0);
  return mark;
}

}  // namespace zd
