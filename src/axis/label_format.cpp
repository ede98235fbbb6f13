// Label formats of an axis: the texts of the ticks its scale made. The
// caller's rules are either one plain format or a list of formats, each
// with a period filter that picks the ticks it labels, guarded by
// conditions on the tick values; without rules the axis picks a number
// precision or a date format from the values themselves, and a logarithmic
// axis writes in the exponent form the ticks that precision cannot show.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/label_text.h"
#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "core/calendar.h"
#include "core/int_clamp.h"
#include "core/number_text.h"
#include "interact/array_math.h"

namespace zd {

namespace {

// A label value that stands for a minor tick without text.
constexpr double kMinorLabelValue = -1.7e308;

// A logarithmic axis spans decades that no fixed number of decimals holds:
// its automatic labels give way to the exponent form where they would read
// back more than half a unit of a fourth significant digit off (down to "0"
// for tiny ticks) or, sign aside, run past ten characters (wider than a
// margin holds; 1000000000 and 0.00000001 stay as they are).
constexpr size_t kMaxPlainLength = 10;
constexpr double kPlainTolerance = 5e-4;
// The exponent form shows at least as many significant digits as the
// automatic one keeps at that tolerance, more where a value needs them to
// read back within kDigitTolerance (ticks close together on a narrow axis).
constexpr int32_t kExponentDigits = 4;
constexpr double kDigitTolerance = 1e-9;
constexpr int32_t kMaxSignificantDigits = 17;

// The fewest significant digits whose scientific text reads value back
// within kDigitTolerance. Printed and read in the same locale, so the
// decimal separator cancels out.
int32_t significantDigits(double value) {
  char text[48];
  for (int32_t k = 1; k < kMaxSignificantDigits; ++k) {
    std::snprintf(text, sizeof text, "%.*e", k - 1, value);
    if (std::fabs(std::strtod(text, nullptr) - value) <= kDigitTolerance * std::fabs(value))
      return k;
  }
  return kMaxSignificantDigits;
}

CalendarTime calendarOf(double value) {
  CalendarTime c;
  secondsToCalendar(c, chartTimeToSeconds(value));
  return c;
}

// The number of decimals the values need: the largest count of fraction
// digits (up to 4) and of digits that tell neighbouring values apart; -1
// (automatic) for fewer than two values, and on a logarithmic axis whose
// steps differ by ten times or more. Repeated and non-finite values are
// passed over: their steps have no digits, and a zero step has no logarithm.
int32_t defaultPrecision(const std::vector<double>& values, bool logScale) {
  if (values.size() < 2) return -1;
  int32_t fracDigits = 0;
  for (double v : values) {
    if (fracDigits >= 4) break;
    if (!std::isfinite(v)) continue;
    const double f = std::floor((v - std::floor(v)) * 10000 + 0.5);
    int32_t digits = 4;
    if (f == 0 || f == 10000) {
      digits = 0;
    } else if (std::fmod(f, 1000) == 0) {
      digits = 1;
    } else if (std::fmod(f, 100) == 0) {
      digits = 2;
    } else if (std::fmod(f, 10) == 0) {
      digits = 3;
    }
    fracDigits = std::max(fracDigits, digits);
  }
  int32_t stepDigits = 0;
  double smallest = 1.7e300;
  double largest = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    const double d = std::fabs(values[i] - values[i - 1]);
    if (!(d > 0) || !std::isfinite(d)) continue;
    if (logScale) {
      smallest = std::min(smallest, d);
      largest = std::max(largest, d);
      if (largest > 9.9999 * smallest) return -1;
    }
    const double e = std::ceil(-std::log10(d));
    if (e < 0) continue;
    const double m = std::floor(d * std::pow(10.0, e + 2) + 0.5);
    double digits = e + 2;
    if (m >= 1000) {
      digits = e - 1;
    } else if (std::fmod(m, 100) == 0) {
      digits = e;
    } else if (std::fmod(m, 10) == 0) {
      digits = e + 1;
    }
    // e is at most 324 (the smallest subnormal step), so this fits.
    stepDigits = std::max(stepDigits, static_cast<int32_t>(digits));
  }
  return std::max(fracDigits, stepDigits);
}

bool alignedTo(const std::vector<double>& values, double x) {
  if (x == 2592000) {  // 30 days: the first of a month at midnight
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return calendarOf(v).day == 1 && std::fmod(v, 86400) == 0; });
  }
  if (x == 31104000) {  // 360 days: the first of January at midnight
    return std::all_of(values.begin(), values.end(), [](double v) {
      const CalendarTime c = calendarOf(v);
      return c.month == 1 && c.day == 1 && std::fmod(v, 86400) == 0;
    });
  }
  if (x == std::floor(x) && x >= -2147483647.0 && x <= 2147483647.0) {
    return std::all_of(values.begin(), values.end(),
                       [x](double v) { return std::fmod(v, x) == 0; });
  }
  const double eps = x / 1e8;
  return std::all_of(values.begin(), values.end(), [x, eps](double v) {
    const double r = std::fmod(std::fabs(v), std::fabs(x));
    return r < eps || r > x - eps;
  });
}

// The state after a condition rule, given the state before it.
bool applyCondition(const std::string& word, double x, const std::vector<double>& values,
                    bool state) {
  if (word == "align") return alignedTo(values, x);
  if (word == "else") return !state;
  if (word == "true") return true;
  if (word == "false") return false;
  double m = 0;
  for (double v : values) m = std::max(m, std::fabs(v));
  if (word == ">") return m > x;
  if (word == "<") return m < x;
  if (word == ">=") return m >= x;
  if (word == "<=") return m <= x;
  if (word == "=" || word == "==") return m == x;
  if (word == "<>" || word == "!=") return m != x;
  return state;
}

// The candidates a period filter picks: a list as long as values with
// MissingValue at the positions it leaves out. Sets last for the filters
// that take everything and end the rule list.
std::vector<double> selectByFilter(int32_t filter, const std::vector<double>& values, bool& last) {
  const uint32_t code = static_cast<uint32_t>(filter);
  const uint32_t kind = code >> 28;
  const int32_t marginField = static_cast<int32_t>((code >> 16) & 0xFFF);
  const int32_t step = static_cast<int32_t>(code & 0xFFFF);
  const double fraction = marginField / 4095.0;
  const size_t n = values.size();
  last = false;

  switch (kind) {
    case 7:
      return values;
    case 8:
      return std::vector<double>(n, MissingValue);
    case 9: {
      std::vector<double> s(n, MissingValue);
      if (static_cast<size_t>(step) < n)
        s[static_cast<size_t>(step)] = values[static_cast<size_t>(step)];
      return s;
    }
    case 6: {
      // A step of 0 would never move on; it counts as 1.
      const size_t by = static_cast<size_t>(std::max(step, 1));
      std::vector<double> s(n, MissingValue);
      for (size_t i = static_cast<size_t>(marginField); i < n; i += by) s[i] = values[i];
      return s;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 11:
      break;
    default:  // 0 and 12-15
      last = true;
      return values;
  }

  double period = 0;
  int32_t cycle = 0;  // a step dividing this count selects by calendar field
  switch (kind) {
    case 1:
      period = 3600;
      cycle = 24;
      break;
    case 2:
      period = 86400;
      break;
    case 3:
      period = 7 * 86400;
      break;
    case 4:
      period = 31 * 86400;
      cycle = 12;
      break;
    case 5:
      period = 366 * 86400;
      break;
    case 10:
      period = 60;
      cycle = 60;
      break;
    default:
      cycle = 60;
      break;  // 11
  }
  const double marginSeconds = kind == 11 ? fraction : std::floor(fraction * period + 0.5);
  const bool byField = cycle > 0 && step >= 2 && cycle % step == 0;
  const int32_t selectStep = byField ? 1 : step;

  const std::unique_ptr<ArrayMath, void (*)(ArrayMath*)> held(
      createArrayMath(DoubleArray(static_cast<int32_t>(n), values.data())),
      [](ArrayMath* m) { m->destroy(); });
  ArrayMath* a = held.get();
  switch (kind) {
    case 1:
      a->selectStartOfHour(selectStep, marginSeconds);
      break;
    case 2:
      a->selectStartOfDay(selectStep, marginSeconds);
      break;
    case 3:
      a->selectStartOfWeek(selectStep, marginSeconds);
      break;
    case 4:
      a->selectStartOfMonth(selectStep, marginSeconds);
      break;
    case 5:
      a->selectStartOfYear(selectStep, marginSeconds);
      break;
    case 10:
      a->selectStartOfMinute(selectStep, marginSeconds);
      break;
    default:
      a->selectStartOfSecond(selectStep, marginSeconds);
      break;
  }
  a->replace(kMinorLabelValue, MissingValue);
  const DoubleArray r = a->result();
  std::vector<double> s(n, MissingValue);
  std::copy(r.begin(), r.begin() + std::min<size_t>(n, static_cast<size_t>(r.size())), s.begin());

  if (byField) {
    for (double& v : s) {
      if (v == MissingValue) continue;
      const CalendarTime c = calendarOf(v);
      const int32_t field = kind == 1    ? c.hour
                            : kind == 4  ? c.month - 1
                            : kind == 10 ? c.minute
                                         : c.second;
      if (field % step != 0) v = MissingValue;
    }
  }
  return s;
}

// Marks positions covered and finds the next uncovered one, so that a
// label span as wide as the whole axis costs no more than a narrow one.
class CoverSet {
 public:
  explicit CoverSet(size_t n) : next_(n + 1), covered_(n, false) {
    for (size_t i = 0; i <= n; ++i) next_[i] = i;
  }
  [[nodiscard]] bool covered(size_t i) const { return covered_[i]; }
  void cover(size_t lo, size_t hi) {
    for (size_t i = find(lo); i < hi; i = find(i + 1)) {
      covered_[i] = true;
      next_[i] = i + 1;
    }
  }

 private:
  size_t find(size_t i) {
    size_t root = i;
    while (next_[root] != root) root = next_[root];
    while (next_[i] != root) {
      const size_t up = next_[i];
      next_[i] = root;
      i = up;
    }
    return root;
  }
  std::vector<size_t> next_;
  std::vector<bool> covered_;
};

}  // namespace

// --- label markers ------------------------------------------------------------

std::string readLabelMarkers(std::string_view text, int32_t& flags) {
  flags |= TickEntry::kExplicitText;
  if (text.empty()) {
    flags |= TickEntry::kNoTickMark;
    return std::string();
  }
  const char first = text[0];
  if (first == '-' || first == '~') {
    flags |= first == '-' ? TickEntry::kMinor : TickEntry::kNoTickMark;
    std::string_view rest = text.substr(1);
    if (!rest.empty() && rest[0] == '~') {
      flags |= TickEntry::kNoLabel;
      rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '~') {
      rest.remove_prefix(1);
    }
    return std::string(rest);
  }
  if (first == '\\' && text.size() >= 2 && (text[1] == '-' || text[1] == '~')) {
    return std::string(text.substr(1));
  }
  return std::string(text);
}

std::string exponentPattern(int32_t digits) { return "g" + std::to_string(digits); }

// --- rules ----------------------------------------------------------------------

void AxisImpl::setLabelFormat(const char* format) {
  if (!conditionalFormats_) labelFormats_.clear();
  LabelFormatRule rule;
  rule.text = format ? format : "";
  rule.promote = false;
  labelFormats_.push_back(std::move(rule));
}

void AxisImpl::setMultiFormat(int32_t filter1, const char* format1, int32_t filter2,
                              const char* format2, int32_t labelSpan, bool promote) {
  setMultiFormat2(filter1, format1, labelSpan, promote);
  setMultiFormat2(filter2, format2, labelSpan, promote);
}

void AxisImpl::setMultiFormat2(int32_t filter, const char* format, int32_t labelSpan,
                               bool promote) {
  conditionalFormats_ = true;
  LabelFormatRule rule;
  rule.text = format ? format : "";
  rule.filter = filter;
  rule.labelSpan = std::max(labelSpan, 1);
  rule.promote = promote;
  labelFormats_.push_back(std::move(rule));
}

void AxisImpl::setFormatCondition(const char* condition, double operand) {
  conditionalFormats_ = true;
  if (!condition || !*condition || operand == MissingValue) return;
  std::string_view word(condition);
  const size_t begin = word.find_first_not_of(" \t");
  word = begin == std::string_view::npos ? std::string_view() : word.substr(begin);
  word = word.substr(0, word.find_last_not_of(" \t") + 1);
  LabelFormatRule rule;
  rule.text = std::string(word);
  rule.conditionValue = operand;
  labelFormats_.push_back(std::move(rule));
}

const char* AxisImpl::getLabelFormat() {
  return labelFormats_.empty() ? nullptr : labelFormats_.front().text.c_str();
}

// --- label texts ------------------------------------------------------------------

std::string AxisImpl::formatLabelText(double value, const char* format) {
  if (value == MissingValue || !formatter_) return std::string();
  if (value == kMinorLabelValue) return "-";
  std::string text;
  bool templateMinus = false;
  if (!format || !*format || std::strcmp(format, "{value}") == 0) {
    text = formatter_->format(nullptr, value);
  } else if (std::strcmp(format, "@") == 0) {
    text = formatter_->format("@", value);
  } else {
    templateMinus = format[0] == '-';
    FieldTemplate t(format, FieldTemplate::kAmpersandFields);
    while (const char* name = t.nextField()) {
      if (std::strcmp(name, "value") == 0) {
        t.replaceField(formatter_->format(t.fieldBuffer(), value));
      } else if (std::strcmp(name, "tickInc") == 0) {
        t.replaceField(formatter_->format(t.fieldBuffer(), tickStep_));
      }
    }
    text = t.expandComputedFields(formatter_);
  }
  // A negative number must not read as the minor-tick marker.
  if (!text.empty() && text[0] == '-' && !templateMinus) text.insert(text.begin(), '\\');
  return text;
}

int32_t AxisImpl::exponentFormDigits(double value, bool label) {
  if (!formatter_ || value == 0 || value == MissingValue || !std::isfinite(value)) return 0;
  // The automatic form without the chart's separators and signs, so that it
  // reads back as a plain number; its digits are those the label shows.
  const char* plain = formatter_->format(label ? "@~.-" : "~.-", value);
  const double back = parseNumber(plain);
  // An image-map value keeps its plain text unless that reads as 0: callers
  // may parse it, and a value the plain form rounds stays as it was.
  if (!label) return back != 0 ? 0 : std::max(kExponentDigits, significantDigits(value));
  const bool kept = std::fabs(back - value) <= kPlainTolerance * std::fabs(value);
  const size_t length = std::strlen(plain) - (plain[0] == '-' ? 1 : 0);
  if (kept && length <= kMaxPlainLength) return 0;
  return std::max(kExponentDigits, significantDigits(value));
}

void AxisImpl::multiFormatLabel() {
  if (!formatter_) return;
  std::vector<TickEntry*> entries;
  std::vector<double> values;
  for (auto& [value, entry] : ticks_) {
    if ((entry.flags & (TickEntry::kNoLabel | TickEntry::kExplicitText)) != 0) continue;
    if (entry.labelValue == MissingValue || !isInRange(value)) continue;
    entries.push_back(&entry);
    values.push_back(entry.labelValue);
  }
  if (values.empty()) return;
  const size_t n = values.size();

  const bool dateMode = std::all_of(values.begin(), values.end(),
                                    [this](double v) { return formatter_->isDateValue(v); });
  const int32_t precision = dateMode ? -1 : defaultPrecision(values, isLogScale());
  const int previousPrecision = formatter_->setDefaultPrecision(precision);

  auto setText = [](TickEntry* e, const std::string& text) {
    int32_t flags = e->flags;
    e->text = readLabelMarkers(text, flags);
    e->flags = flags;
  };

  if (labelFormats_.empty()) {
    std::string format = "@";
    if (dateMode) {
      bool withTime = false;
      bool days = false;
      bool months = false;
      for (double v : values) {
        const CalendarTime c = calendarOf(std::floor(v + 0.5));
        withTime = withTime || c.hour != 0;
        days = days || c.day != 1;
        months = months || c.month != 1;
      }
      if (withTime) {
        const double a = std::fmod(std::fabs(painter_.labelPrototype.getFontAngle()), 180);
        const int32_t side = painter_.side;
        const double angle = painter_.angle;
        const bool vertical =
            side == 4 || side == 6 ||
            (side == 5 && (angle >= 300 || angle <= 60 || (angle >= 120 && angle <= 240)));
        const bool twoLines = vertical ? (a >= 75.1 && a <= 104.9) : (a < 15 || a > 165);
        format = twoLines ? "{value|mm/dd/yy\nhh:nn:ss}" : "{value|mm/dd/yy hh:nn:ss}";
      } else if (days) {
        format = "{value|mm/dd/yyyy}";
      } else if (months) {
        format = "{value|mm/yyyy}";
      } else {
        format = "{value|yyyy}";
      }
    }
    // On a logarithmic axis the values the automatic form cannot show take
    // the exponent form, all with the same digits.
    std::vector<int32_t> digits(n, 0);
    if (!dateMode && isLogScale()) {
      for (size_t i = 0; i < n; ++i) digits[i] = exponentFormDigits(values[i], true);
    }
    const int32_t exponentDigits = *std::max_element(digits.begin(), digits.end());
    const std::string exponent = "{value|" + exponentPattern(exponentDigits) + "}";
    for (size_t i = 0; i < n; ++i) {
      const char* chosen = digits[i] > 0 ? exponent.c_str() : format.c_str();
      setText(entries[i], formatLabelText(values[i], chosen));
    }
    formatter_->setDefaultPrecision(previousPrecision);
    return;
  }

  constexpr int32_t kNone = -1;
  constexpr int32_t kBlocked = -2;
  const std::vector<LabelFormatRule>& rules = labelFormats_;
  const size_t ruleCount = rules.size();
  std::vector<int32_t> ruleOf(n, kNone);
  std::vector<bool> active(ruleCount, false);
  CoverSet covered(n);
  std::set<size_t> assigned;
  bool state = true;
  for (size_t r = 0; r < ruleCount; ++r) {
    const LabelFormatRule& rule = rules[r];
    if (rule.isCondition()) {
      state = applyCondition(rule.text, rule.conditionValue, values, state);
      continue;
    }
    if (!state) continue;
    active[r] = true;
    if (rule.text.empty()) continue;
    bool last = false;
    const std::vector<double> selected = selectByFilter(rule.filter, values, last);
    const size_t span = static_cast<size_t>(rule.labelSpan);
    for (size_t i = 0; i < n; ++i) {
      if (selected[i] == MissingValue || ruleOf[i] >= 0) continue;
      const size_t lo = i + 1 >= span ? i + 1 - span : 0;
      const size_t hi = std::min(n, i + std::min(span, n));
      auto near = assigned.lower_bound(lo);
      if (covered.covered(i) || (near != assigned.end() && *near < hi)) {
        ruleOf[i] = kBlocked;
        continue;
      }
      ruleOf[i] = static_cast<int32_t>(r);
      assigned.insert(i);
      covered.cover(lo, hi);
    }
    if (last) break;
  }

  // The first label of a promoting rule takes the format of the rule above
  // it, up to the nearest active rule that does not promote.
  for (size_t i = 0; i < n; ++i) {
    const int32_t r = ruleOf[i];
    if (r < 0 || !rules[static_cast<size_t>(r)].promote) continue;
    int32_t k = 0;
    for (int32_t j = r - 1; j >= 1; --j) {
      if (active[static_cast<size_t>(j)] && !rules[static_cast<size_t>(j)].promote) {
        k = j;
        break;
      }
    }
    for (int32_t j = k; j < r; ++j) {
      if (active[static_cast<size_t>(j)]) {
        ruleOf[i] = j;
        break;
      }
    }
    break;
  }

  const int64_t levels = static_cast<int64_t>(ruleCount);
  for (size_t i = 0; i < n; ++i) {
    TickEntry* e = entries[i];
    const int32_t r = ruleOf[i];
    if (r == kNone) {
      e->tickLevel = clampToInt32(levels);
      e->flags |= TickEntry::kNoTickMark | TickEntry::kNoLabel | TickEntry::kExplicitText;
      e->text.clear();
    } else if (r == kBlocked) {
      e->tickLevel = clampToInt32(levels - int64_t{2147483648});
      e->flags |= TickEntry::kMinor | TickEntry::kExplicitText;
      e->text.clear();
    } else {
      e->tickLevel = clampToInt32(levels - 1 - r);
      setText(e, formatLabelText(values[i], rules[static_cast<size_t>(r)].text.c_str()));
    }
  }
  formatter_->setDefaultPrecision(previousPrecision);
}

}  // namespace zd
