// BaseMeterImpl: scales, labels, tick styles and the meter's painting order.
#include "charts/base_meter_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/field_template.h"
#include "charts/meter_pointer_impl.h"

namespace zd {

namespace {


// Builds the scale as a map from position to label text, whose first character picks the tick,
// then walks that map at paint time to draw ticks and labels through the operations each kind of
// meter overrides. The scale forms check the limits, set the old labels aside in a ScaleRebuild,
// fill the map and commit. Pointers and colour scales become draw objects of the chart instead,
// painted by z-order in two passes around the scale. A tick increment of 0, MissingValue or NaN
// counts as not given.
bool isMissing(double v) { return v == 0 || v == MissingValue || std::isnan(v); }

}  // namespace

// --- colour scales --------------------------------------------------------------------

BaseMeterImpl::ColorScale::ColorScale(BaseMeterImpl* meter, std::vector<double> stops,
                                      double startPos, double startWidth, double endPos,
                                      double endWidth, int32_t edgeColor)
    : meter_(meter),
      stops_(std::move(stops)),
      startPos_(startPos),
      startWidth_(startWidth),
      endPos_(endPos),
      endWidth_(endWidth),
      edgeColor_(edgeColor) {}

// Maps the stop values linearly onto 0 ... 10000, the first value at 0 and the last at 10000:
// values 0, 50, 200 give 0, 2500, 10000. Descending values work too, as the negative span cancels
// the sign.
std::vector<int32_t> BaseMeterImpl::ColorScale::gradientStops() const {
  std::vector<int32_t> out;
  const size_t n = stops_.size() / 2 * 2;
  if (n < 2) return out;
  const double vStart = stops_[0];
  const double vEnd = stops_[n - 2];
  // Equal first and last values span nothing: no position can be computed.
  const double span = vEnd - vStart;
  if (!std::isfinite(span) || span == 0) return out;
  out.reserve(n);
  int32_t previous = 0;
  for (size_t i = 0; i < n; i += 2) {
    int32_t p = clampToRange(std::floor((stops_[i] - vStart) / span * 10000 + 0.5), 0, 10000);
    // Positions must not run backwards, so a value out of order is held at the one before: 0, 60,
    // 40, 100 gives 0, 6000, 6000, 10000.
    if (i > 0) p = std::max(p, previous);
    previous = p;
    out.push_back(p);
    out.push_back(meterColour(stops_[i + 1]));
  }
  return out;
}

// --- construction ------------------------------------------------------------------------

BaseMeterImpl::BaseMeterImpl() = default;

// --- BaseMeter ---------------------------------------------------------------------------

MeterPointer* BaseMeterImpl::addPointer(double value, int32_t fillColor, int32_t edgeColor) {
  if (std::isnan(value)) value = 0;
  if (edgeColor == -1) edgeColor = fillColor;
  MeterPointerImpl* pointer = createPointer(value, fillColor, edgeColor);
  addDrawObj(pointer);
  pointerAdded(pointer);
  return pointer;
}

// A scale built afresh: the old labels are kept aside, with the limits they
// were made for, and come back when the new scale cannot be built.
BaseMeterImpl::ScaleRebuild::ScaleRebuild(BaseMeterImpl& meter, double lowerLimit,
                                          double upperLimit)
    : meter_(meter), lower_(meter.lowerLimit_), upper_(meter.upperLimit_) {
  // The old limits were copied in the initialiser list, before they are overwritten here; old_ is
  // still empty, so the swap leaves the meter without labels.
  old_.swap(meter.labels_);
  meter.lowerLimit_ = lowerLimit;
  meter.upperLimit_ = upperLimit;
}

// Also runs when an allocation throws halfway through a scale. Swapping maps allocates nothing,
// and the half-built labels end up in old_ and go with it.
BaseMeterImpl::ScaleRebuild::~ScaleRebuild() {
  if (committed_) return;
  meter_.labels_.swap(old_);
  meter_.lowerLimit_ = lower_;
  meter_.upperLimit_ = upper_;
}

bool BaseMeterImpl::validLimits(double lowerLimit, double upperLimit) {
  if (!std::isfinite(lowerLimit) || !std::isfinite(upperLimit) || lowerLimit == upperLimit)
    return false;
  // A range too wide for a double (finite limits far apart) has no steps.
  return std::isfinite(upperLimit - lowerLimit);
}

// The limits may come in either order and are stored as given, while positions are made upwards
// from the smaller one. With 0, 100 and increments 20 and 10 the majors fall on 0, 20 ... 100 and
// the minors on 10, 30 ... 90.
void BaseMeterImpl::setScale(double lowerLimit, double upperLimit, double majorTickInc,
                             double minorTickInc, double microTickInc) {
  if (!validLimits(lowerLimit, upperLimit)) return;
  // Returns before a ScaleRebuild takes the labels away, so the existing ones stay, at their old
  // positions.
  if (isMissing(majorTickInc)) {
    lowerLimit_ = lowerLimit;
    upperLimit_ = upperLimit;
    return;
  }
  ScaleRebuild rebuild(*this, lowerLimit, upperLimit);
  const double lo = std::min(lowerLimit, upperLimit);
  const double hi = std::max(lowerLimit, upperLimit);
  const double range = hi - lo;
  // An infinite step reaches nothing past the lower limit.
  if (std::isinf(majorTickInc)) {
    if (!isFullCircle()) addLabel(lo, "^");
    rebuild.commit();
    return;
  }
  // The sign of an increment is ignored, and a floor bounds the number of ticks: over 0 to 100 a
  // major step of 0.001 becomes 0.05.
  const double major = std::max(std::fabs(majorTickInc), range / 2000);
  const double minor = isMissing(minorTickInc) ? 0 : std::max(std::fabs(minorTickInc), range / 10000);
  const double micro = isMissing(microTickInc) ? 0 : std::max(std::fabs(microTickInc), range / 50000);
  const double eps = major * 0.0001;
  // The slack keeps a last tick that rounding puts just above the upper limit. On a full circle
  // that tick is left out instead: 0 to 360 by 90 stops at 270.
  const double end = isFullCircle() ? hi - eps : hi + eps;
  if (end < lo) {
    rebuild.commit();
    return;
  }

  // Each position is the start plus a whole number of steps: an added-up
  // position may stop moving where the step is below the spacing of doubles.
  // The counts are those the smallest steps allow, with room for rounding.
  const auto stepsWithin = [](double span, double step, int64_t cap) {
    if (!(step > 0)) return int64_t{0};
    // Only an upper bound, as the loops break at their own limits: 100 / 20 gives 7, yet the
    // majors end after index 5. Comparing with the cap before the cast keeps a huge quotient out
    // of the integer conversion.
    const double n = std::floor(span / step) + 2;
    return n < static_cast<double>(cap) ? static_cast<int64_t>(n) : cap;
  };
  const int64_t majors = stepsWithin(range, major, 2002);
  for (int64_t i = 0; i <= majors; ++i) {
    const double v = lo + static_cast<double>(i) * major;
    if (!(v <= end)) break;
    addGenerated(v, "^");
    // Micro ticks subdivide minor steps, so without a minor increment the micro one has no effect.
    if (minor <= 0) continue;
    // Stops just short of the next major position, so that a minor tick landing there through
    // rounding does not replace its label.
    const double minorLimit = std::min(v + major, hi) - eps;
    const auto addMicros = [&](double m) {
      if (micro <= 0) return;
      const double microLimit = std::min(m + minor, hi) - eps;
      const int64_t micros = stepsWithin(std::min(minor, range), micro, 50002);
      for (int64_t k = 1; k <= micros; ++k) {
        const double u = m + static_cast<double>(k) * micro;
        if (!(u < microLimit)) break;
        addGenerated(u, ":");
      }
    };
    // Fills the gap between the major tick and its first minor; the loop below does the same after
    // each minor, which keeps the positions ascending for addGenerated.
    addMicros(v);
    const int64_t minors = stepsWithin(std::min(major, range), minor, 10002);
    for (int64_t j = 1; j <= minors; ++j) {
      const double m = v + static_cast<double>(j) * minor;
      if (!(m < minorLimit)) break;
      addGenerated(m, "-");
      addMicros(m);
    }
  }
  rebuild.commit();
}

// Where a step is too small to change the double, the position equals the last key and addLabel
// replaces its text.
void BaseMeterImpl::addGenerated(double pos, const char* text) {
  // The scale's positions come in ascending order: each goes in at the end
  // in constant time, so that a dense scale costs time linear in its ticks.
  if (labels_.empty() || labels_.rbegin()->first < pos)
    labels_.emplace_hint(labels_.end(), pos, text);
  else
    addLabel(pos, text);
}

// Reads the limits already stored, so a ScaleRebuild must exist first. Five labels over 0 to 100
// are 25 apart, or 20 on a full circle, where the last gap leads back to the start. A single label
// sits at the lower limit.
double BaseMeterImpl::evenPosition(int32_t i, int32_t n) {
  const int32_t k = isFullCircle() ? 0 : 1;
  const double step = (upperLimit_ - lowerLimit_) / std::max(n - k, 1);
  return lowerLimit_ + i * step;
}

void BaseMeterImpl::setScale2(double lowerLimit, double upperLimit, StringArray labels) {
  if (!validLimits(lowerLimit, upperLimit)) return;
  ScaleRebuild rebuild(*this, lowerLimit, upperLimit);
  // A null or empty label adds nothing but still uses up its place in the spacing.
  for (int32_t i = 0; i < labels.len; ++i) addLabel(evenPosition(i, labels.len), labels.data[i]);
  rebuild.commit();
}

void BaseMeterImpl::setScale3(double lowerLimit, double upperLimit, DoubleArray values,
                              const char* formatString) {
  if (!validLimits(lowerLimit, upperLimit)) return;
  ScaleRebuild rebuild(*this, lowerLimit, upperLimit);
  const std::string format =
      formatString && formatString[0] ? std::string(formatString) : std::string("{value}");
  for (int32_t i = 0; i < values.len; ++i) {
    const double p = evenPosition(i, values.len);
    const double v = values.data[i];
    // Two reserved values, matched exactly, stand for a bare minor and a bare micro tick;
    // MissingValue leaves its place empty.
    if (v == -1.7e308) {
      addLabel(p, "-");
    } else if (v == -1.6e308) {
      addLabel(p, ":");
    } else if (v != MissingValue) {
      std::string text = formatLabel(format, v);
      // A negative number must not read as a minor tick when drawn.
      if (!text.empty() && text[0] == '-' && format[0] != '-') text.insert(0, "\\");
      addLabel(p, text.c_str());
    }
  }
  rebuild.commit();
}

void BaseMeterImpl::addColorScale(DoubleArray colorStops, int32_t startPos, int32_t startWidth,
                                  int32_t endPos, int32_t endWidth, int32_t edgeColor) {
  const int32_t count = colorStops.len;
  if (count < 3 || !colorStops.data) return;
  std::vector<double> stops;
  if (count % 2 == 1) {
    // Bands: each colour starts and ends its band, so nothing blends.
    stops.reserve(2 * static_cast<size_t>(count) - 2);
    // Each band becomes two pairs of one colour: 0, red, 50, green, 100 turns into 0 red, 50 red,
    // 50 green, 100 green.
    for (int32_t i = 0; i < count - 2; i += 2) {
      stops.push_back(colorStops.data[i]);
      stops.push_back(colorStops.data[i + 1]);
      stops.push_back(colorStops.data[i + 2]);
      stops.push_back(colorStops.data[i + 1]);
    }
  } else {
    stops.assign(colorStops.data, colorStops.data + count);
  }
  ColorScale* scale =
      createColorScale(std::move(stops), startPos, startWidth, endPos, endWidth, edgeColor);
  addDrawObj(scale);
  // Below the 8191 that ends the first pass of drawMeter, so the scale line, ticks and labels are
  // painted over it.
  scale->setZOrder(4095);
}

void BaseMeterImpl::addLabel(double pos, const char* label) {
  // Labels are kept in order of position, which NaN has none of.
  if (std::isnan(pos)) return;
  if (!label || !label[0]) {
    labels_.erase(pos);
    return;
  }
  labels_[pos] = label;
}

// The pointer leads into the stored text, so it holds only until that label is changed or removed
// or a new scale replaces it.
const char* BaseMeterImpl::getLabel(double pos) {
  const auto it = labels_.find(pos);
  return it == labels_.end() ? nullptr : it->second.c_str();
}

DoubleArray BaseMeterImpl::getTicks() {
  if (tickBuffer_.capacity() < labels_.size()) {
    // Reserved aside and swapped in, so a failed allocation leaves the old buffer whole.
    std::vector<double> fresh;
    fresh.reserve(labels_.size());
    tickBuffer_.swap(fresh);
  }
  tickBuffer_.clear();
  for (const auto& entry : labels_) tickBuffer_.push_back(entry.first);
  return DoubleArray(static_cast<int32_t>(tickBuffer_.size()), tickBuffer_.data());
}

// Returns the meter's own style box, not a copy: later changes to it show in the labels when they
// are drawn. A negative size keeps the current one.
TextBox* BaseMeterImpl::setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                      double fontAngle) {
  labelStyle_.setFontStyle(font ? font : "", labelStyle_.fontIndex());
  if (fontSize >= 0) labelStyle_.setFontSize(fontSize, fontSize);
  labelStyle_.setFontColor(fontColor);
  labelStyle_.setFontAngle(fontAngle, false);
  return &labelStyle_;
}

void BaseMeterImpl::setLabelPos(bool labelInside, int32_t labelOffset) {
  labelInside_ = labelInside;
  labelOffset_ = labelOffset;
}

// The format is kept as the text of the style box, where formatLabel looks it up for "^".
void BaseMeterImpl::setLabelFormat(const char* formatString) {
  labelStyle_.setText(formatString ? formatString : "");
}

void BaseMeterImpl::setTickLength(int32_t majorLen, int32_t minorLen, int32_t microLen) {
  // Minor is settled before micro, which may derive from it: a major length of -10 gives -6 and
  // then -3.
  if (minorLen == kMeterUnsetInt) minorLen = clampToInt32(std::floor(majorLen * 0.6 + 0.5));
  if (microLen == kMeterUnsetInt) microLen = clampToInt32(std::floor(minorLen * 0.5 + 0.5));
  majorTickLength_ = majorLen;
  minorTickLength_ = minorLen;
  microTickLength_ = microLen;
}

void BaseMeterImpl::setLineWidth(int32_t axisWidth, int32_t majorTickWidth,
                                 int32_t minorTickWidth, int32_t microTickWidth) {
  axisWidth_ = axisWidth;
  majorTickWidth_ = majorTickWidth;
  minorTickWidth_ = minorTickWidth;
  microTickWidth_ = microTickWidth;
}

void BaseMeterImpl::setMeterColors(int32_t axisColor, int32_t labelColor, int32_t tickColor) {
  axisColor_ = axisColor;
  if (labelColor != -1) labelStyle_.setFontColor(labelColor);
  if (tickColor != -1) majorTickColor_ = minorTickColor_ = microTickColor_ = tickColor;
}

int32_t BaseMeterImpl::getCoor(double value) { return meterPixel(valueToCoor(value)); }

// --- labels -------------------------------------------------------------------------------

std::string BaseMeterImpl::formatLabel(const std::string& text, double value) {
  std::string source = text;
  if (text == "^") source = labelStyle_.getText()[0] ? labelStyle_.getText() : "{value}";
  FieldTemplate templ(source.c_str(), 0);
  while (const char* field = templ.nextField()) {
    if (std::strcmp(field, "value") == 0)
      templ.replaceField(formatter_.format(templ.fieldBuffer(), value));
  }
  // Copied into the returned string while the template still exists.
  const char* out = templ.expandComputedFields(&formatter_);
  return out ? out : "";
}

// --- painting -----------------------------------------------------------------------------

void BaseMeterImpl::drawMeter(DrawArea* d) {
  paintDrawObjectsUpTo(8191);
  drawScale(d, axisColor_, axisWidth_);
  drawTicksAndLabels(d);
  paintDrawObjectsUpTo(65534);
}

// "-50" draws a minor tick labelled 50, "~Low" just the text, and "\-5" a major tick labelled -5.
// A backslash before anything but a tick mark is kept as text.
void BaseMeterImpl::drawTicksAndLabels(DrawArea* d) {
  for (const auto& [position, text] : labels_) {
    if (text.empty()) continue;
    const char first = text[0];
    const char* rest = text.c_str() + 1;
    const char* shown = text.c_str();
    if (first == '-') {
      drawTick(d, minorTickLength_, minorTickWidth_, minorTickColor_, position);
      shown = rest;
    } else if (first == ':') {
      drawTick(d, microTickLength_, microTickWidth_, microTickColor_, position);
      shown = rest;
    } else if (first == '~') {
      shown = rest;
    } else {
      drawTick(d, majorTickLength_, majorTickWidth_, majorTickColor_, position);
      if (first == '\\' && (rest[0] == '-' || rest[0] == ':' || rest[0] == '~')) shown = rest;
    }
    if (!shown[0]) continue;
    // Works on a copy, since setting the text on labelStyle_ itself would overwrite the label
    // format that later "^" labels need.
    TextBoxImpl label(labelStyle_);
    label.setText(formatLabel(shown, position).c_str());
    drawLabel(d, label, position);
  }
}

}  // namespace zd
