// AxisImpl: creation, destruction and the plain settings of an axis, with the
// label-text lookups that sit between the tick map and the formatter.
#include "axis/axis_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/gfml_table.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"

namespace zd {

namespace {

// Colour argument meaning "take the colour of the related setting".
constexpr int32_t kSameColor = static_cast<int32_t>(0xFFFFFFFFu);

constexpr double kMaxCoor = kCoordinateLimit;

constexpr double kSecondsPerDay = 86400.0;

// The default date patterns for chart times without a caller's format:
// midnight shows the day only.
constexpr const char* kDayFormat = "mmm dd, yyyy";
constexpr const char* kDayTimeFormat = "mmm dd, yyyy hh:nn:ss";

bool isEmptyText(const char* s) { return s == nullptr || *s == '\0'; }

// A zero-terminated empty text that outlives every call.
constexpr const char* kEmptyText = "";

}  // namespace

// --- label prototype and title ------------------------------------------------

AxisLabelPrototype::AxisLabelPrototype(DrawArea* d) : TextBoxImpl2(d) { setAlignment(-1); }

int32_t AxisLabelPrototype::getTruncateWidth() {
  // The library's default box carries "no limit" as its truncation width;
  // the walk stops short of it so that a fixed width set on the style can
  // still limit the labels.
  constexpr int kMaxChain = 256;
  int32_t TextBoxImpl2::*field = &AxisLabelPrototype::truncateWidth_;
  TextBoxImpl2* root = defaultTextBox();
  TextBoxImpl2* box = this;
  for (int step = 0; step < kMaxChain && box != nullptr && box != root; ++step) {
    int32_t width = box->*field;
    if (width != kUnset) {
      if (width > 0) return width;
      break;
    }
    TextBoxImpl2* parent = box->getStyleParent();
    if (parent == box) break;
    box = parent;
  }
  int32_t fixed = getFixedWidth();
  return fixed >= 1 ? fixed : TextBox::kNoLimit;
}

AxisTitle::AxisTitle(DrawArea* d) : TextBoxImpl2(d) {
  setFontStyle("bold", 0);
  setFontSize(8.0, 0.0);
  setAlignment(-1);
  setFontAngle(kAngleNotSet, false);
}

double AxisTitle::getFontAngle() {
  if (fontAngle_ == kAngleNotSet) return defaultAngle;
  return TextBoxImpl2::getFontAngle();
}

// --- creation and release -----------------------------------------------------

AxisImpl::AxisImpl(BaseChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter)
    : drawArea_(drawArea), chart_(chart), formatter_(formatter), painter_(drawArea) {}

AxisImpl::~AxisImpl() {
  // The label table goes first, through its own destroy; the members then
  // end in reverse order of declaration: the tick buffer, the painter (text
  // buffer, title, label prototype), the label format rules and last the
  // tick map with the label boxes.
  GFMLTable* table = labelTable_;
  labelTable_ = nullptr;
  destroyDrawObj(table);
  tickBuffer_.clear();
  tickBuffer_.shrink_to_fit();
}

Axis* createAxis(BaseChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter) {
  return new AxisImpl(chart, drawArea, formatter);
}

// --- labels, title, lines and ticks ---------------------------------------------

TextBox* AxisImpl::setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                 double fontAngle) {
  AxisLabelPrototype& p = painter_.labelPrototype;
  p.setFontStyle(font, 0);
  p.setFontSize(fontSize, 0.0);
  p.setFontColor(fontColor);
  p.setFontAngle(fontAngle, false);
  return &p;
}

const char* AxisImpl::getFormattedLabel(double value, const char* format) {
  TickEntry* entry = findTick(value);
  if (entry != nullptr) {
    if (entry->labelValue == MissingValue) return entry->text.c_str();
    value = entry->labelValue;
  }
  if (formatter_ == nullptr) return kEmptyText;
  if (isEmptyText(format) && value != MissingValue && formatter_->isDateValue(value))
    format = std::fmod(value, kSecondsPerDay) == 0 ? kDayFormat : kDayTimeFormat;
  return formatter_->format(format, value);
}

void AxisImpl::setLabelGap(int32_t gap) { painter_.labelGap = gap; }

TextBox* AxisImpl::setTitle(const char* text, const char* font, double fontSize,
                            int32_t fontColor) {
  AxisTitle& t = painter_.title;
  t.setText(text);
  t.setFontStyle(isEmptyText(font) ? "bold" : font, 0);
  t.setFontSize(fontSize, 0.0);
  t.setFontColor(fontColor);
  return &t;
}

void AxisImpl::setTitlePos(int32_t alignment, int32_t gap) {
  painter_.title.setAlignment(alignment);
  painter_.titleGap = gap;
}

void AxisImpl::setColors(int32_t axisColor, int32_t labelColor, int32_t titleColor,
                         int32_t tickColor) {
  painter_.axisColor = axisColor;
  painter_.labelPrototype.setFontColor(labelColor);
  painter_.title.setFontColor(titleColor == kSameColor ? labelColor : titleColor);
  painter_.majorTickColor = tickColor == kSameColor ? axisColor : tickColor;
}

void AxisImpl::setTickLength(int32_t majorLength) {
  // Half the major length, rounded away from zero; in 64 bits so that the
  // extreme lengths do not overflow.
  int64_t len = majorLength;
  painter_.majorTickLength = majorLength;
  painter_.minorTickLength = clampToInt32(len >= 0 ? (len + 1) / 2 : (len - 1) / 2);
}

void AxisImpl::setTickLength2(int32_t majorLength, int32_t minorLength) {
  painter_.majorTickLength = majorLength;
  painter_.minorTickLength = minorLength;
}

void AxisImpl::setTickWidth(int32_t majorWidth, int32_t minorWidth) {
  painter_.majorTickWidth = majorWidth;
  painter_.minorTickWidth = minorWidth;
}

void AxisImpl::setTickColor(int32_t majorColor, int32_t minorColor) {
  painter_.majorTickColor = majorColor;
  painter_.minorTickColor = minorColor;
}

void AxisImpl::setWidth(int32_t width) { painter_.axisWidth = width; }

void AxisImpl::setLength(int32_t length) { length_ = length; }

void AxisImpl::setAngle(double angle) {
  // An angle without a direction (NaN, infinite) lays the axis flat; a tiny
  // negative angle whose sum with 360 rounds to 360 is 0.
  if (!std::isfinite(angle)) {
    painter_.angle = 0.0;
    return;
  }
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  painter_.angle = a >= 360.0 ? 0.0 : a;
}

void AxisImpl::setEndMargin(int32_t margin) { endMargin_ = margin; }

void AxisImpl::setMargin(int32_t endMargin, int32_t startMargin) {
  endMargin_ = endMargin;
  startMargin_ = startMargin;
}

void AxisImpl::setIndent(int32_t indent) { indent_ = indent; }

void AxisImpl::setTickOffset(double offset) { tickOffset_ = offset; }

void AxisImpl::setLabelOffset(double offset) { labelOffset_ = offset; }

void AxisImpl::setLabelAlignment(int32_t alignment, int32_t endSpace) {
  painter_.labelAlignment = alignment;
  painter_.labelEndSpace = endSpace;
}

int32_t AxisImpl::getX() {
  return clampToInt32(int64_t{painter_.locationX} + painter_.offsetX);
}

int32_t AxisImpl::getY() {
  return clampToInt32(int64_t{painter_.locationY} + painter_.offsetY);
}

int32_t AxisImpl::getAlignment() { return painter_.side; }

// --- scale settings -------------------------------------------------------------

void AxisImpl::setAutoScale(double topExtension, double bottomExtension, double zeroAffinity) {
  // NaN is treated like MissingValue (no change): a NaN extension would pass
  // the sum check below and poison every later range.
  double oldTop = autoState_.userTopExtension;
  double oldBottom = autoState_.userBottomExtension;
  if (topExtension != MissingValue && !std::isnan(topExtension))
    autoState_.userTopExtension = std::max(topExtension, 0.0);
  if (bottomExtension != MissingValue && !std::isnan(bottomExtension))
    autoState_.userBottomExtension = std::max(bottomExtension, 0.0);

  double top = autoState_.userTopExtension == MissingValue ? 0.0 : autoState_.userTopExtension;
  double bottom =
      autoState_.userBottomExtension == MissingValue ? 0.0 : autoState_.userBottomExtension;
  if (top + bottom >= 1.0) {
    autoState_.userTopExtension = oldTop;
    autoState_.userBottomExtension = oldBottom;
  }

  if (zeroAffinity != MissingValue && !std::isnan(zeroAffinity))
    autoState_.userZeroAffinity = std::clamp(zeroAffinity, 0.0, 1.0);

  scaleMode_ = kScaleAuto;
}

void AxisImpl::setRounding(bool roundMin, bool roundMax) {
  autoState_.userRoundMin = roundMin ? 1 : 0;
  autoState_.userRoundMax = roundMax ? 1 : 0;
}

void AxisImpl::setTickDensity(int32_t majorSpacing, int32_t minorSpacing) {
  majorTickSpacing_ = majorSpacing;
  minorTickSpacing_ = minorSpacing;
}

void AxisImpl::setReverse(bool reverse) { reversed_ = reverse; }

void AxisImpl::setMinTickInc(double increment) { autoState_.minTickInc = increment; }

void AxisImpl::setLinearScale3(const char* format) {
  autoState_.scaleKind = kKindLinear;
  if (!isEmptyText(format)) setLabelFormat(format);
}

void AxisImpl::setLogScaleMode(bool log) { autoState_.scaleKind = log ? kKindLog : kKindLinear; }

void AxisImpl::setLogScale3(const char* format) {
  autoState_.scaleKind = kKindLog;
  if (!isEmptyText(format)) setLabelFormat(format);
}

void AxisImpl::setDateScale3(const char* format) {
  autoState_.scaleKind = kKindDate;
  if (!isEmptyText(format)) setLabelFormat(format);
}

void AxisImpl::addZone(double startValue, double endValue, int32_t color) {
  painter_.zones.push_back({startValue, endValue, color});
}

int32_t AxisImpl::getCoor(double value) {
  double c = valueToCoor(value);
  if (std::isnan(c)) c = 0.0;
  c = std::clamp(c, -kMaxCoor, kMaxCoor);
  // Halves round up on horizontal axes and down on vertical ones, which run
  // the other way on the page.
  double rounded = isVertical() ? -std::floor(0.5 - c) : std::floor(c + 0.5);
  return static_cast<int32_t>(rounded);
}

// --- the chart's protocol ---------------------------------------------------------

void AxisImpl::setLocation(int32_t x, int32_t y, int32_t z) {
  painter_.locationX = x;
  painter_.locationY = y;
  painter_.locationZ = z;
}

void AxisImpl::setAxisSide(int32_t side) { painter_.side = side; }

void AxisImpl::setOffset(int32_t x, int32_t y) {
  painter_.offsetX = x;
  painter_.offsetY = y;
}

void AxisImpl::setRoundingDefaults(int32_t roundMin, int32_t roundMax) {
  autoState_.defaultRoundMin = roundMin;
  autoState_.defaultRoundMax = roundMax;
}

bool AxisImpl::hasContent() {
  return painter_.forceVisible || !painter_.title.isEmpty() || !ticks_.empty();
}

void AxisImpl::setForceVisible(bool visible) { painter_.forceVisible = visible; }

void AxisImpl::setAutoScaleDefaults(double topExtension, double bottomExtension,
                                    double zeroAffinity) {
  autoState_.defaultTopExtension = topExtension;
  autoState_.defaultBottomExtension = bottomExtension;
  autoState_.defaultZeroAffinity = zeroAffinity;
}

void AxisImpl::setTickSuppressPositions(int32_t a, int32_t b) {
  painter_.suppressPosA = a;
  painter_.suppressPosB = b;
}

const char* AxisImpl::formatTickLabel(const char* format, double value) {
  TickEntry* entry = findTick(value);
  if (entry == nullptr) return nullptr;
  if (!isEmptyText(format)) {
    if (entry->labelValue == MissingValue) return entry->text.c_str();
    return formatter_ ? formatter_->format(format, entry->labelValue) : kEmptyText;
  }
  if (!entry->text.empty() || entry->labelValue == MissingValue) return entry->text.c_str();
  double v = entry->labelValue;
  if (formatter_ == nullptr) return kEmptyText;
  const char* pattern = nullptr;
  if (formatter_->isDateValue(v))
    pattern = std::fmod(std::floor(v + 0.5), kSecondsPerDay) == 0 ? kDayFormat : kDayTimeFormat;
  return formatter_->format(pattern, v);
}

TickEntry* AxisImpl::findTick(double value) {
  // NaN compares equal to every key under the map's ordering and would find
  // an arbitrary entry.
  if (std::isnan(value)) return nullptr;
  auto it = ticks_.find(value);
  return it == ticks_.end() ? nullptr : &it->second;
}

}  // namespace zd
