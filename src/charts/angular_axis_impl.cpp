// The angular axis: its settings, the label map and the scales that fill
// it, the prefix rules of label texts and the mapping of values to angles.
#include "charts/angular_axis_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/base_chart.h"
#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "charts/polar_chart.h"

namespace zd {

namespace {

// The tick generators' bound: a scale visits at most this many values.
constexpr int32_t kMaxTickVisits = 10000;

// compare clips its range to the end of s, so a text shorter than the prefix compares as different
// and needs no length check.
bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Brings an angle into 0 up to but not including 360. fmod keeps the sign, so -30 becomes 330; a
// tiny negative plus 360 can round to exactly 360, which the last line turns into 0.
double normalisedDegrees(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}

}  // namespace

AngularAxisImpl* createAngularAxis(PolarChart* chart, DrawArea* drawArea,
                                   ValueFormatter* formatter) {
  return new AngularAxisImpl(chart, drawArea, formatter);
}

AngularAxisImpl::AngularAxisImpl(PolarChart* chart, DrawArea* drawArea, ValueFormatter* formatter)
    : chart_(chart), drawArea_(drawArea), formatter_(formatter), labelStyle_(drawArea) {
  labelStyle_.setFontStyle("bold", 0);
  labelStyle_.setFontSize(10, 0);
  // This text is also the template that formatLabelText fills for the "^" labels of
  // setLinearScale.
  labelStyle_.setText("{value}");
}

AngularAxisImpl::~AngularAxisImpl() = default;

// --- settings -------------------------------------------------------------------------

TextBox* AngularAxisImpl::setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                        double fontAngle) {
  labelStyle_.setFontStyle(font, 0);
  labelStyle_.setFontSize(fontSize, 0);
  labelStyle_.setFontColor(fontColor);
  labelStyle_.setFontAngle(fontAngle, false);
  return &labelStyle_;
}

void AngularAxisImpl::setStartAngle(double angle) {
  if (std::isfinite(angle)) startAngle_ = normalisedDegrees(angle);
}

bool AngularAxisImpl::setScale(double lower, double upper) {
  // Equal ends would divide by zero in valueToAngle; the meters keep their
  // previous scale in the same way.
  if (!std::isfinite(lower) || !std::isfinite(upper) || lower == upper ||
      !std::isfinite(upper - lower))
    return false;
  // The lower limit may be above the upper one; the scale then runs backwards and isReversed
  // reports it.
  minimum_ = lower;
  maximum_ = upper;
  return true;
}

// A new scale with new labels: the old limits and labels are kept aside and
// come back unless the new ones stand (labels that do not fit in memory
// leave the axis as it was).
AngularAxisImpl::LabelRebuild::LabelRebuild(AngularAxisImpl& axis)
    : axis_(axis), minimum_(axis.minimum_), maximum_(axis.maximum_) {
  // The swap leaves the axis with an empty map, so labels added during the rebuild do not mix with
  // the old ones.
  old_.swap(axis.labels_);
}

// Runs on early returns and on exceptions from addLabel alike. Without a commit the half-built map
// ends up in old_ and dies with it; after a commit it is the previous labels that go.
AngularAxisImpl::LabelRebuild::~LabelRebuild() {
  if (committed_) return;
  axis_.labels_.swap(old_);
  axis_.minimum_ = minimum_;
  axis_.maximum_ = maximum_;
}

TextBox* AngularAxisImpl::setLabels(StringArray labels) {
  if (labels.empty()) return &labelStyle_;
  LabelRebuild rebuild(*this);
  // The upper limit is the count, one past the last label, because both limits share one angle on
  // the circle. Four labels sit at 0 to 3 on a scale of 0 to 4, a quarter turn apart.
  if (!setScale(0, labels.size())) return &labelStyle_;
  for (int32_t i = 0; i < labels.size(); ++i) addLabel(i, labels[i]);
  rebuild.commit();
  return &labelStyle_;
}

TextBox* AngularAxisImpl::setLabels2(DoubleArray values, const char* format) {
  if (values.empty()) return &labelStyle_;
  LabelRebuild rebuild(*this);
  if (!setScale(0, values.size())) return &labelStyle_;
  const char* templ = format && *format ? format : "{value}";
  for (int32_t i = 0; i < values.size(); ++i) {
    // A missing value still takes its place on the scale, but its empty text keeps it out of
    // getLabelValues. Escaping the minus keeps "-5" from being read as a minor label.
    const std::string text =
        values[i] == MissingValue ? std::string() : formatScaleValue(templ, values[i], true);
    addLabel(i, text.c_str());
  }
  rebuild.commit();
  return &labelStyle_;
}

void AngularAxisImpl::setLinearScale2(double lowerLimit, double upperLimit, StringArray labels) {
  LabelRebuild rebuild(*this);
  if (!setScale(lowerLimit, upperLimit)) return;
  const int32_t n = labels.size();
  // Label i stands at i/n of the way, so 0 to 100 with four labels gives 0, 25, 50 and 75. With no
  // labels the loop does nothing and the commit leaves the axis with the new limits and an empty
  // map.
  for (int32_t i = 0; i < n; ++i)
    addLabel(lowerLimit + i * (upperLimit - lowerLimit) / n, labels[i]);
  rebuild.commit();
}

void AngularAxisImpl::setLinearScale(double lowerLimit, double upperLimit, double majorTickInc,
                                     double minorTickInc) {
  if (!std::isfinite(majorTickInc) && majorTickInc != MissingValue) return;
  if (!std::isfinite(minorTickInc)) return;
  // Without a major step only the limits change; the labels already stored stay at their values.
  if (majorTickInc == 0 || majorTickInc == MissingValue) {
    (void)setScale(lowerLimit, upperLimit);
    return;
  }
  LabelRebuild rebuild(*this);
  if (!setScale(lowerLimit, upperLimit)) return;
  // Ticks are walked upwards even on a reversed scale; setScale has kept the limits in the order
  // given.
  const double hi = std::max(lowerLimit, upperLimit);
  const double lo = std::min(lowerLimit, upperLimit);
  const double span = hi - lo;
  // The signs of the steps are ignored and very small steps are raised: on a span of 100 a major
  // step of 0.01 becomes 0.05.
  const double major = std::max(std::fabs(majorTickInc), span / 2000);
  const double minor = minorTickInc != 0 ? std::max(std::fabs(minorTickInc), span / 10000) : 0.0;
  // The tolerance keeps rounding from adding a tick at hi, which shares its angle with lo. For 0
  // to 100 by 10 the last major tick is 90, as 100 is not below 99.999.
  const double eps = 0.0001 * major;
  // Every tick is placed as lo + i * step rather than by repeated addition:
  // a step below the spacing of doubles at lo would otherwise never move.
  int32_t visits = 0;
  for (int64_t i = 0; visits < kMaxTickVisits; ++i) {
    const double x = lo + static_cast<double>(i) * major;
    if (!(x < hi - eps)) break;
    addLabel(x, "^");
    ++visits;
    if (minor == 0 || !(x + major - eps > x + minor)) continue;
    // Starts at 1 because the major tick holds x and addLabel would overwrite it. Major 10 with
    // minor 5 gives one "-" at 5. Both loops count against the same visit limit.
    for (int64_t j = 1; visits < kMaxTickVisits; ++j) {
      const double m = x + static_cast<double>(j) * minor;
      if (!(m < x + major - eps)) break;
      addLabel(m, "-");
      ++visits;
    }
  }
  rebuild.commit();
}

void AngularAxisImpl::addLabel(double pos, const char* label) {
  if (std::isnan(pos)) return;  // a NaN key would break the map's order
  // A second label at the same value replaces the first.
  labels_[pos] = label ? label : "";
}

void AngularAxisImpl::addZone(double startValue, double endValue, double startRadius,
                              double endRadius, int32_t fillColor, int32_t edgeColor) {
  zones_.push_back({startValue, endValue, startRadius, endRadius, fillColor,
                    edgeColor == -1 ? fillColor : edgeColor});
}

void AngularAxisImpl::addZone2(double startValue, double endValue, int32_t fillColor,
                               int32_t edgeColor) {
  addZone(startValue, endValue, MissingValue, MissingValue, fillColor, edgeColor);
}

// --- values and labels ------------------------------------------------------------------

double AngularAxisImpl::valueToAngle(double value) {
  // On a scale of 0 to 4 starting at 30 degrees, value 1 gives 120, or 300 when anticlockwise.
  // Values outside the limits wrap round the circle.
  double a = (value - minimum_) / (maximum_ - minimum_) * 360;
  if (anticlockwise_) a = -a;
  a += startAngle_;
  if (!std::isfinite(a)) return std::nan("");
  return normalisedDegrees(a);
}

int32_t AngularAxisImpl::getRoundedAngle(double value) {
  const double a = valueToAngle(value);
  // The result can be 360, since 359.7 rounds up after the reduction; a value without an angle
  // gives 0.
  return std::isfinite(a) ? static_cast<int32_t>(std::floor(a + 0.5)) : 0;
}

const char* AngularAxisImpl::getLabelText(double value) {
  // The key must match exactly, so look up values as they come from getLabelValues. The pointer
  // refers to the text inside the map and is lost when that label is replaced.
  const auto it = labels_.find(value);
  return it == labels_.end() ? nullptr : it->second.c_str();
}

DoubleArray AngularAxisImpl::getLabelValues(bool includeMinor, bool includeHidden) {
  // The buffer is a member so that the data given to the returned array outlives the call; the
  // next call refills it.
  valueBuffer_.clear();
  for (const auto& [value, text] : labels_) {
    // Texts starting with "~~" are left out whatever the flags say; a single "~" or a "-" is
    // subject to its flag.
    if (text.empty() || startsWith(text, "~~")) continue;
    if (!includeMinor && text[0] == '-') continue;
    if (!includeHidden && text[0] == '~') continue;
    valueBuffer_.push_back(value);
  }
  return DoubleArray(static_cast<int32_t>(valueBuffer_.size()), valueBuffer_.data());
}

const char* AngularAxisImpl::getLabel(double value) {
  // The text stays in labelBuffer_ until the next getLabel, which expandAxisTemplate also calls.
  labelBuffer_ = formatLabelText(getLabelText(value), true, value);
  return labelBuffer_.c_str();
}

std::string AngularAxisImpl::formatLabelText(const char* raw, bool revealHidden, double value) {
  if (!raw || !*raw) return {};
  if (std::strcmp(raw, "^") == 0) return formatScaleValue(labelStyle_.getText(), value, false);
  const char first = raw[0];
  if (first == '-' || first == '~') {
    if (raw[1] == '\\') return raw[2] == '~' ? std::string(raw + 2) : std::string(raw + 1);
    // With "~~North" or "-~North" the text is "North" when hidden texts are revealed and empty
    // otherwise.
    if (raw[1] == '~') return revealHidden ? std::string(raw + 2) : std::string();
    return raw + 1;
  }
  // Undoes the escape: a stored "\-5" is shown as "-5".
  if (first == '\\' && (raw[1] == '~' || raw[1] == '-')) return raw + 1;
  return raw;
}

std::string AngularAxisImpl::formatScaleValue(const char* templ, double value, bool escapeMinus) {
  if (!templ || !*templ) return {};
  FieldTemplate t(templ, 0);
  while (const char* field = t.nextField())
    if (std::strcmp(field, "value") == 0) t.replaceField(formatter_->format(t.fieldBuffer(), value));
  const char* text = t.expandComputedFields(formatter_);
  std::string out = text ? text : "";
  // Value -5 in "{value}" becomes "\-5"; unescaped, the minus would mark a minor label and be
  // stripped. A template with its own leading "-" means that mark, so it stays.
  if (escapeMinus && !out.empty() && out[0] == '-' && templ[0] != '-') out.insert(0, 1, '\\');
  return out;
}

std::string AngularAxisImpl::expandAxisTemplate(const char* templ, uint32_t mode, double value) {
  FieldTemplate t(templ, mode);
  // The extra fields need a whole index: the value rounded to the nearest, 2.6 to 3, or -1 when it
  // is not finite or would not fit the cast.
  const double item = std::floor(value + 0.5);
  const int32_t index = std::isfinite(item) && std::fabs(item) < 2147483647.0
                            ? static_cast<int32_t>(item)
                            : -1;
  while (const char* field = t.nextField()) {
    if (std::strcmp(field, "value") == 0) {
      t.replaceField(formatter_->format(t.fieldBuffer(), value));
    } else if (std::strcmp(field, "label") == 0) {
      t.replaceField(getLabel(value));
    } else {
      chart_->formatExtraField(&t, formatter_, 0, index, field);
    }
  }
  const char* text = t.expandComputedFields(formatter_);
  return text ? text : "";
}

}  // namespace zd
