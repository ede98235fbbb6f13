// ColorAxisImpl: creation, the colour settings, the colour look-ups and the
// colour axis's own auto-scaling.
#include "axis/color_axis_impl.h"

#include <algorithm>
#include <cmath>

#include "axis/mark.h"
#include "core/int_clamp.h"

namespace zd {

namespace {

// Holds the settings of a colour axis and answers colour look-ups from one shared scale_, which is
// null until setColorScale or autoScale builds it. Gradient, level count and compact mode are only
// stored by their setters and take effect in autoScale, while setColorScale builds its scale at
// once. A custom gradient therefore has to be set before the setColorScale call that is to use it.
// autoScale first settles range and ticks, then derives a gradient scale from those ticks if none
// exists.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kDefaultLevels = 16;

// Colours from 0xFFFF8000 to 0xFFFFFFFE stand for palette entries by their
// low 16 bits.
int32_t gradientEntry(int32_t c) {
  const auto u = static_cast<uint32_t>(c);
  // 0xFFFF8005 becomes 0x8005. 0xFFFFFFFF (-1) lies just outside the range and passes unchanged.
  return (u >= 0xFFFF8000u && u <= 0xFFFFFFFEu) ? static_cast<int32_t>(u & 0xFFFFu) : c;
}

}  // namespace

ColorAxisImpl* createColorAxis(BaseChartImpl* chart, DrawArea* drawArea,
                               ValueFormatter* formatter) {
  return new ColorAxisImpl(chart, drawArea, formatter);
}

ColorAxisImpl::ColorAxisImpl(BaseChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter)
    : AxisImpl(chart, drawArea, formatter) {
  painter_.keepOwnMapping = true;
  AxisImpl::setAutoScale(0, 0, 0);
  scaleMode_ = kScaleAuto;
  ColorAxisImpl::setWidth(15);
  AxisImpl::setLabelGap(3);
  // 16 levels of 50 pixels give a starting length of 800.
  ColorAxisImpl::setLength(levelCount_ * 50);
  AxisImpl::setForceVisible(true);
}

// Sizes, positions and margins are held to the coordinate limit, so that
// the sums the painting makes of them stay inside the int32 range.
void ColorAxisImpl::setWidth(int32_t width) {
  width = clampToCoordinate(width);
  // Compared after clamping, so setting the same width again keeps the measured label extent; a
  // real change makes labelExtent lay the axis out anew.
  if (width != painter_.axisWidth) extentKnown_ = false;
  painter_.axisWidth = width;
  setTickLength2(width, width);  // the ticks cross the whole bar
}

void ColorAxisImpl::setLength(int32_t length) {
  length = clampToCoordinate(length);
  if (length != length_) extentKnown_ = false;
  length_ = length;
}

// --- colour settings -------------------------------------------------------------

void ColorAxisImpl::setColorGradient(bool smooth, IntArray colors, int32_t belowColor,
                                     int32_t aboveColor) {
  // An existing scale_ is left as it is, because its colours were fixed when it was built.
  smoothGradient_ = smooth;
  gradientColors_.clear();
  gradientColors_.reserve(static_cast<size_t>(colors.size()));
  for (int32_t c : colors) gradientColors_.push_back(gradientEntry(c));
  belowColor_ = belowColor;
  aboveColor_ = aboveColor;
}

void ColorAxisImpl::setColorScale(DoubleArray scale, int32_t belowColor, int32_t aboveColor) {
  // Kept as well as passed on: if the numbers give no scale, the gradient scale of the next
  // autoScale uses these two.
  belowColor_ = belowColor;
  aboveColor_ = aboveColor;
  // A null result drops the previous scale. Gradient colours and the logarithmic setting are read
  // now, so later changes to either do not reach this scale.
  scale_ = buildColorScale(scale, belowColor, aboveColor,
                           gradientColors_.empty() ? defaultColorGradient() : gradientColors_,
                           isLogScale());
}

DoubleArray ColorAxisImpl::getColorScale() {
  // Reuses the buffer behind the array returned by the previous call, which is why that array ends
  // here.
  scaleBuffer_.clear();
  if (!scale_) return DoubleArray();
  const std::vector<double>& levels = scale_->levels;
  const bool stepped = !scale_->isSmooth();
  scaleBuffer_.reserve(levels.size() * 2 + 5);
  // The first level appears twice, first with the colour one pixel before it, so that the outer
  // colours are listed too.
  scaleBuffer_.push_back(levels.front());
  scaleBuffer_.push_back(colorAtCoor(getCoor(levels.front()) - 1.0));
  for (double level : levels) {
    scaleBuffer_.push_back(level);
    scaleBuffer_.push_back(getColor(level));
  }
  scaleBuffer_.push_back(levels.back());
  scaleBuffer_.push_back(colorAtCoor(getCoor(levels.back()) + 1.0));
  // The extra level makes the count odd, the form setColorScale reads as stepped: 3 levels give 11
  // numbers, against 10 for a smooth scale.
  if (stepped) scaleBuffer_.push_back(levels.back());
  return DoubleArray(static_cast<int32_t>(scaleBuffer_.size()), scaleBuffer_.data());
}

Mark* ColorAxisImpl::createMark() { return zd::createMark(drawArea_, this); }

void ColorAxisImpl::setAxisPos(int32_t x, int32_t y, int32_t alignment) {
  axisPosX_ = clampToCoordinate(x);
  axisPosY_ = clampToCoordinate(y);
  axisPosAlignment_ = alignment;
}

void ColorAxisImpl::setAxisBorder(int32_t edgeColor, int32_t raisedEffect) {
  barBorderColor_ = edgeColor;
  barBorderEffect_ = raisedEffect;
}

void ColorAxisImpl::setBoundingBox(int32_t fillColor, int32_t edgeColor, int32_t raisedEffect) {
  boxFillColor_ = fillColor;
  boxEdgeColor_ = edgeColor;
  boxEffect_ = raisedEffect;
  hasBox_ = true;
}

void ColorAxisImpl::setBoxMargin(int32_t margin) { setBoxMargin2(margin, margin, margin, margin); }

void ColorAxisImpl::setBoxMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  // Margins do not touch the measured label extent, since boxMargins adds them on top of it.
  boxMarginLeft_ = clampToCoordinate(left);
  boxMarginRight_ = clampToCoordinate(right);
  boxMarginTop_ = clampToCoordinate(top);
  boxMarginBottom_ = clampToCoordinate(bottom);
  hasBox_ = true;
}

void ColorAxisImpl::setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) {
  // (10, -1, 5, -1) gives 10, 10, 5, 10.
  boxCorners_ = {r1, r2 == -1 ? r1 : r2, r3 == -1 ? r1 : r3, r4 == -1 ? r1 : r4};
  hasBox_ = true;
}

// --- colour look-ups -----------------------------------------------------------------

int32_t ColorAxisImpl::getColor(double value) {
  return scale_ ? scale_->colorOf(value) : kNoColor;
}

void ColorAxisImpl::mapColors(int32_t* out, int32_t outCount, DoubleArray values, int32_t columns,
                              bool transpose) {
  // Without a scale the output stays untouched, unlike getColor, which returns kNoColor.
  if (!scale_ || out == nullptr) return;
  const int32_t n = std::min(values.size(), outCount);
  if (!transpose) {
    for (int32_t i = 0; i < n; ++i)
      if (values[i] != MissingValue) out[i] = scale_->colorOf(values[i]);
    return;
  }
  if (columns < 1) return;
  // An incomplete last row is ignored: 7 values in 3 columns make 2 rows, and the value at r = 0,
  // c = 1 goes to out[2].
  const int32_t rows = values.size() / columns;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      const double v = values[r * columns + c];
      const int64_t to = static_cast<int64_t>(c) * rows + r;
      if (v != MissingValue && to < outCount) out[to] = scale_->colorOf(v);
    }
}

DoubleArray ColorAxisImpl::getColorLevels() {
  // Static, so that its address outlives the call.
  static const double kNoLevels = 1e-300;
  if (!scale_) return DoubleArray(1, &kNoLevels);
  return DoubleArray(static_cast<int32_t>(scale_->levels.size()), scale_->levels.data());
}

// Takes coor as given; callers add the one-pixel offset themselves.
int32_t ColorAxisImpl::colorAtCoor(double coor) { return getColor(coorToValue(coor)); }

// --- auto-scaling ----------------------------------------------------------------------

void ColorAxisImpl::autoScale(double minValue, double maxValue) {
  // 1. The major spacing: wide where the labels run along the axis.
  int32_t major = majorTickSpacing_;
  if (major <= 0) {
    double a = std::fmod(painter_.labelPrototype.getFontAngle(), 180.0);
    // fmod keeps the sign, so -90 becomes 90, which runs along a vertical axis.
    if (a < 0) a += 180;
    const bool along = isVertical() ? (a > 75.1 && a < 104.9) : (a < 15 || a > 165);
    major = along ? 50 : 20;
  }
  // 2. One level per band of the length at least.
  const int32_t d = getLength() / (levelCount_ > 0 ? levelCount_ : kDefaultLevels);
  if (d > major) {
    // Minor ticks, if asked for, may not be closer than one band either.
    setTickDensity(d, minorTickSpacing_ > 0 ? std::max(d, minorTickSpacing_) : -1);
  } else if (minorTickSpacing_ > 0 && minorTickSpacing_ < d) {
    // Only the minor spacing is raised here: length 800 with 40 levels gives d = 20, so a minor
    // spacing of 5 becomes 20.
    setTickDensity(major, d);
  }
  // 3. A scale of the caller's levels fixes the range and ticks there.
  if (scale_ && (scaleMode_ == kScaleNotSet || scaleMode_ == kScaleAuto)) {
    const std::vector<double>& levels = scale_->levels;
    if (isLogScale())
      setLogScale2(levels.front(), levels.back(), StringArray());
    else
      setLinearScale2(levels.front(), levels.back(), StringArray());
    // Taken from the first gap alone: levels 0, 10, 50 give 10.
    tickStep_ = levels.size() > 1 ? std::fabs(levels[1] - levels[0]) : 0.0;
    for (double level : levels) addTick(8, level, level);
  }
  // 4. Then as any axis.
  AxisImpl::autoScale(minValue, maxValue);
  applySyncedScale();
  const double* values = nullptr;
  const uint8_t* flags = nullptr;
  // 5. A compact axis is as long as its major ticks need.
  if (compactAxis_) {
    const int32_t n = getTicksWithFlags(&values, &flags);
    int32_t majors = 0;
    for (int32_t i = 0; i < n; ++i)
      if ((flags[i] & 1) == 0) ++majors;
    // Five major ticks at 50 pixels give 200, and fewer than two still give one spacing. The
    // product is formed in 64 bits before clamping.
    setLength(clampToCoordinate(int64_t{std::max(majors - 1, 1)} * major));
  }
  // 6. The gradient scale, built once, over the ticks of this moment.
  if (!scale_) {
    const int32_t n = getTicksWithFlags(&values, &flags);
    const bool own = !gradientColors_.empty();
    // Works on a copy of the tick values. With the caller's own gradient, a smooth scale places
    // its levels where the colours sit, not at the ticks.
    scale_ = buildGradientScale(std::vector<double>(values, values + n),
                                own ? gradientColors_ : defaultColorGradient(), own,
                                smoothGradient_, belowColor_, aboveColor_, isLogScale());
  }
  // Until this is set, labelExtent returns an empty extent instead of measuring an axis without a
  // scale.
  autoScaled_ = true;
}

}  // namespace zd
