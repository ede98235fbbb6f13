// Number and date formatting for a chart. Each chart owns one ValueFormatter:
// it keeps the chart's number settings (thousands separator, decimal point,
// negative sign, default precision) and its month, week-day and AM/PM names,
// and writes one value at a time into its own fixed result buffer, so that
// formatting allocates nothing.
//
// A pattern whose first character is a letter other than e, E, g, G, p and P
// is a date pattern; anything else is a number pattern. A pattern whose first
// byte is kComputedMarker asks for the raw form, in which numbers keep their
// exact value for the expression evaluator of the label templates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zd {

class ValueFormatter {
 public:
  // The first byte of a pattern that asks for the raw form.
  static constexpr char kComputedMarker = 1;
  // Size of the result buffer, the terminating NUL included.
  static constexpr size_t kResultSize = 512;

  ValueFormatter();
  ~ValueFormatter();
  ValueFormatter(const ValueFormatter&) = delete;
  ValueFormatter& operator=(const ValueFormatter&) = delete;

  // Stores the three characters as given. '~' as separator or sign means
  // none, '~' or 0 as decimal point leaves '.', 0 as sign writes negative
  // numbers without a sign; the byte 0xFF restores the default.
  void setNumberFormat(char thousandSeparator, char decimalPoint, char negativeSign);

  // Copy the first min(count, 12), 7 or 2 texts; every other entry becomes
  // empty, and a null text counts as empty. The caller keeps its texts.
  void setMonthNames(const char* const* names, int count);
  void setWeekDayNames(const char* const* names, int count);
  void setAMPM(const char* am, const char* pm);

  // The number of decimals the pattern code '@' stands for (-1: automatic).
  // Returns the previous value.
  int setDefaultPrecision(int precision);
  int defaultPrecision() const { return defaultPrecision_; }

  // Formats value by pattern (null counts as empty). The text lives in this
  // formatter's buffer until its next format call; MissingValue gives "".
  const char* format(const char* pattern, double value);

  // True for chart times from 1800-01-01 00:00:00 to 2200-01-01 00:00:00,
  // both ends included.
  bool isDateValue(double value) const;

 private:
  struct NumberStyle;

  void formatNumber(const char* pattern, double value, bool raw);
  void formatDate(const char* pattern, double value);
  void writeNumber(const NumberStyle& style, double value);

  const char* monthName(int month) const;      // month 1 to 12
  const char* weekDayName(int weekDay) const;  // 0 = Sunday
  const char* ampmName(bool pm) const;

  uint8_t thousandSeparator_ = 0xFF;
  uint8_t decimalPoint_ = 0xFF;
  uint8_t negativeSign_ = 0xFF;
  int32_t defaultPrecision_ = -1;
  // Name tables: null until set, then always with every entry.
  std::unique_ptr<std::string[]> ampm_;
  std::unique_ptr<std::string[]> weekDays_;
  std::unique_ptr<std::string[]> months_;
  char result_[kResultSize] = {};
};

namespace detail {

// The exact text that snprintf("%.*f") gives in the C locale for the two
// kinds of number the formatter prints, without going through printf: a
// fraction 0 <= f < 1 with 1 to kMaxFixedDecimals decimals ("0.25" or, when
// it rounds up, "1.00"), and a whole number 0 <= w < 2^64 with none; -0 is
// outside both. Both round the exact binary value half to even, as printf
// does. They return the length written, or 0 when the number lies outside
// their range (the caller then asks printf). out holds at least
// kFixedTextSize bytes.
inline constexpr int kMaxFixedDecimals = 17;
inline constexpr size_t kFixedTextSize = 24;
size_t writeFixedFraction(char* out, double f, int decimals);
size_t writeWholeNumber(char* out, double w);

}  // namespace detail

}  // namespace zd
