#include "chart/value_formatter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/calendar.h"
#include "core/int_clamp.h"
#include "core/value_array.h"

namespace zd {

namespace {

const char* const kDefaultAmPm[2] = {"am", "pm"};
const char* const kDefaultWeekDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDefaultMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A date text is built within this many bytes (NUL included) and stops
// before a code once fewer than kDateStopRoom of them remain, which is enough
// for any numeric code.
constexpr size_t kDateBudget = 256;
constexpr size_t kDateStopRoom = 11;

// Room kept in the result buffer beside the integer digits and decimals: the
// sign, a prefix of up to 6 bytes, the decimal point and an exponent (letter,
// sign, up to 3 digits), with a little spare.
constexpr int kNumberReserve = 16;

// Precisions read from a pattern saturate here; the writer clamps them
// further to what fits the result buffer.
constexpr int kPrecisionCap = 100000;

// Raw integers go up to this magnitude; larger whole numbers and every
// fraction are written in scientific form with kRawDecimals decimals.
constexpr double kRawIntegerMax = 1e25;
constexpr int kRawDecimals = 18;

// Appends to a fixed buffer and never writes past it: what does not fit is
// dropped, and the text stays NUL-terminated.
class BoundedText {
 public:
  BoundedText(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {
    buffer_[0] = 0;
  }

  size_t size() const { return size_; }
  size_t room() const { return capacity_ - 1 - size_; }

  void put(char c) {
    if (room() == 0) return;
    buffer_[size_++] = c;
    buffer_[size_] = 0;
  }

  void append(const char* text, size_t length) {
    if (length > room()) length = room();
    std::memcpy(buffer_ + size_, text, length);
    size_ += length;
    buffer_[size_] = 0;
  }

  void append(const char* text) { append(text, std::strlen(text)); }

  // Zero-padded to at least `digits` digits; never more than a few bytes.
  void appendInt(int value, int digits) {
    char printed[16];
    std::snprintf(printed, sizeof printed, "%0*d", digits, value);
    append(printed);
  }

 private:
  char* buffer_;
  size_t capacity_;
  size_t size_ = 0;
};

bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isNumberLetter(char c) {
  return c == 'e' || c == 'E' || c == 'g' || c == 'G' || c == 'p' || c == 'P';
}

// Length of a UTF-8 sequence from its lead byte (up to six bytes); stray
// continuation bytes and 0xFE/0xFF count as one.
size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  if (lead < 0xFE) return 6;
  return 1;
}

// The longest prefix of text that holds at most `characters` UTF-8
// characters and at most `bytes` bytes, never ending inside a sequence.
size_t utf8Prefix(const char* text, size_t characters, size_t bytes) {
  size_t length = 0;
  while (characters > 0 && text[length]) {
    size_t step = utf8SequenceLength(static_cast<unsigned char>(text[length]));
    size_t i = 1;
    while (i < step && text[length + i]) ++i;
    if (length + i > bytes) break;
    length += i;
    --characters;
  }
  return length;
}

// Copies count texts (null = empty) into a fresh table of size entries.
std::unique_ptr<std::string[]> makeNameTable(const char* const* names, int count, int size) {
  auto table = std::make_unique<std::string[]>(static_cast<size_t>(size));
  if (names) {
    int given = count < size ? count : size;
    for (int i = 0; i < given; ++i)
      if (names[i]) table[static_cast<size_t>(i)] = names[i];
  }
  return table;
}

// m / 10^e without passing through an infinite or zero power of ten at the
// ends of the double range.
double scaleDown(double m, int e) {
  if (e > 300) return m / 1e300 / std::pow(10.0, e - 300);
  if (e < -300) return m * 1e300 / std::pow(10.0, e + 300);
  return m / std::pow(10.0, e);
}

// Up to this many decimals the default form cannot outgrow the result
// buffer, whatever the size of the number, so it needs no exponent to bound
// them: 511 bytes less the reserve and the 414 bytes of the largest double's
// grouped integer digits leave 81.
constexpr int kUnboundedDecimals = 64;

// 10^-d as std::pow gives it, looked up rather than computed for every
// number.
double negativePowerOfTen(int d) {
  static const auto table = [] {
    std::array<double, kUnboundedDecimals + 1> t{};
    for (int i = 0; i <= kUnboundedDecimals; ++i) t[static_cast<size_t>(i)] = std::pow(10.0, -i);
    return t;
  }();
  return d >= 0 && d <= kUnboundedDecimals ? table[static_cast<size_t>(d)] : std::pow(10.0, -d);
}

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t kPowersOfTen[20] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull,
                                       10000000000000000000ull};

// n in exactly `digits` decimal digits, zero-padded on the left.
void putDigits(char* out, uint64_t n, int digits) {
  for (int k = digits - 1; k >= 0; --k) {
    out[k] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
}

}  // namespace

namespace detail {

size_t writeFixedFraction(char* out, double f, int decimals) {
  if (!(f >= 0 && f < 1) || std::signbit(f) || decimals < 1 || decimals > kMaxFixedDecimals) return 0;
  // f = m / 2^shift exactly; then f * 10^decimals = n / 2^shift, whose
  // quotient and remainder give the digits and the rounding.
  int exponent = 0;
  const double mantissa = std::frexp(f, &exponent);
  const auto m = static_cast<uint64_t>(std::ldexp(mantissa, 53));
  const int shift = 53 - exponent;
  const uint64_t scale = kPowersOfTen[decimals];
  uint64_t q = 0;
  // Past a shift of 127 the product (below 2^110) is under half a unit.
  if (m != 0 && shift < 128) {
    const Wide n = Wide{m} * scale;
    q = static_cast<uint64_t>(n >> shift);
    const Wide rest = n - (Wide{q} << shift);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }
  const bool carry = q == scale;
  out[0] = carry ? '1' : '0';
  out[1] = '.';
  putDigits(out + 2, carry ? 0 : q, decimals);
  const auto length = static_cast<size_t>(decimals) + 2;
  out[length] = '\0';
  return length;
}

size_t writeWholeNumber(char* out, double w) {
  if (!(w >= 0 && w < 18446744073709551616.0) || std::signbit(w) || w != std::floor(w)) return 0;
  const auto n = static_cast<uint64_t>(w);
  int digits = 1;
  while (digits < 20 && n >= kPowersOfTen[digits]) ++digits;
  putDigits(out, n, digits);
  out[digits] = '\0';
  return static_cast<size_t>(digits);
}

}  // namespace detail

// The resolved parts of a number pattern.
struct ValueFormatter::NumberStyle {
  char letter = 0;     // 0, or one of e E g G p P
  int precision = -1;  // -1: none given
  char separator = 0;  // 0: none
  char point = '.';
  char sign = '-';  // 0: none
  char prefix[7] = {};
};

ValueFormatter::ValueFormatter() = default;
ValueFormatter::~ValueFormatter() = default;

void ValueFormatter::setNumberFormat(char thousandSeparator, char decimalPoint, char negativeSign) {
  thousandSeparator_ = static_cast<uint8_t>(thousandSeparator);
  decimalPoint_ = static_cast<uint8_t>(decimalPoint);
  negativeSign_ = static_cast<uint8_t>(negativeSign);
}

void ValueFormatter::setMonthNames(const char* const* names, int count) {
  months_ = makeNameTable(names, count, 12);
}

void ValueFormatter::setWeekDayNames(const char* const* names, int count) {
  weekDays_ = makeNameTable(names, count, 7);
}

void ValueFormatter::setAMPM(const char* am, const char* pm) {
  const char* names[2] = {am, pm};
  ampm_ = makeNameTable(names, 2, 2);
}

int ValueFormatter::setDefaultPrecision(int precision) {
  int previous = defaultPrecision_;
  defaultPrecision_ = precision;
  return previous;
}

bool ValueFormatter::isDateValue(double value) const {
  return value >= kDateRangeStart && value <= kDateRangeEnd;
}

const char* ValueFormatter::monthName(int month) const {
  size_t i = static_cast<size_t>(month - 1);
  return months_ ? months_[i].c_str() : kDefaultMonths[i];
}

const char* ValueFormatter::weekDayName(int weekDay) const {
  size_t i = static_cast<size_t>(weekDay);
  return weekDays_ ? weekDays_[i].c_str() : kDefaultWeekDays[i];
}

const char* ValueFormatter::ampmName(bool pm) const {
  size_t i = pm ? 1 : 0;
  return ampm_ ? ampm_[i].c_str() : kDefaultAmPm[i];
}

const char* ValueFormatter::format(const char* pattern, double value) {
  result_[0] = 0;
  if (!pattern) pattern = "";
  bool raw = false;
  if (pattern[0] == kComputedMarker) {
    raw = true;
    ++pattern;
  }
  // Missing data, and NaN, which the data arrays store as missing, print
  // nothing.
  if (value == MissingValue || std::isnan(value)) return result_;
  if (isAsciiLetter(static_cast<unsigned char>(pattern[0])) && !isNumberLetter(pattern[0]))
    formatDate(pattern, value);
  else
    formatNumber(pattern, value, raw);
  return result_;
}

// ValueFormatter - numbers

void ValueFormatter::formatNumber(const char* pattern, double value, bool raw) {
  NumberStyle style;
  size_t i = 0;
  if (isNumberLetter(pattern[i])) style.letter = pattern[i++];
  if (pattern[i] == '@') {
    style.precision = defaultPrecision_ < 0 ? -1 : defaultPrecision_;
    ++i;
  } else if (pattern[i] >= '0' && pattern[i] <= '9') {
    int precision = 0;
    for (; pattern[i] >= '0' && pattern[i] <= '9'; ++i)
      if (precision < kPrecisionCap) precision = precision * 10 + (pattern[i] - '0');
    style.precision = precision < kPrecisionCap ? precision : kPrecisionCap;
  }

  // Each of the single-character parts is read only when every earlier one
  // is there; '?' stands for "as set".
  char separator = '?', point = '?', sign = '?';
  if (pattern[i]) separator = pattern[i++];
  if (pattern[i]) point = pattern[i++];
  if (pattern[i]) sign = pattern[i++];
  if (pattern[i] && pattern[i] != '?' && pattern[i] != '~') {
    size_t length = utf8SequenceLength(static_cast<unsigned char>(pattern[i]));
    size_t n = 0;
    while (n < length && pattern[i + n]) ++n;
    if (n == length) std::memcpy(style.prefix, pattern + i, n);
  }

  // The raw form ignores the separator and decimal point settings.
  uint8_t separatorSetting = raw ? 0xFF : thousandSeparator_;
  uint8_t pointSetting = raw ? 0xFF : decimalPoint_;

  if (separator == '?')
    style.separator = (separatorSetting == 0xFF || separatorSetting == '~')
                          ? 0
                          : static_cast<char>(separatorSetting);
  else
    style.separator = separator == '~' ? 0 : separator;

  if (point == '?')
    style.point = (pointSetting == 0xFF || pointSetting == '~' || pointSetting == 0)
                      ? '.'
                      : static_cast<char>(pointSetting);
  else
    style.point = point == '~' ? '.' : point;

  if (sign == '?')
    style.sign = negativeSign_ == 0xFF  ? '-'
                 : negativeSign_ == '~' ? 0
                                        : static_cast<char>(negativeSign_);
  else
    style.sign = sign == '~' ? 0 : sign;

  if (raw && style.letter == 0 && style.precision < 0) {
    if (std::fabs(value) <= kRawIntegerMax && value == std::floor(value)) {
      style.precision = 0;
    } else {
      style.letter = 'E';
      style.precision = kRawDecimals;
    }
  }
  writeNumber(style, value);
}

void ValueFormatter::writeNumber(const NumberStyle& style, double value) {
  BoundedText out(result_, kResultSize);
  bool negative = value < 0;
  if (std::isinf(value)) {
    if (negative && style.sign) out.put(style.sign);
    out.append("Infinity");
    return;
  }

  double m = std::fabs(value);
  int p = style.precision;
  // The default form reads the exponent only to bound its decimals.
  const bool unbounded = style.letter == 0 && p <= kUnboundedDecimals;
  int e = m == 0 || unbounded ? 0 : static_cast<int>(std::floor(std::log10(m)));

  bool scientific = false;
  bool trim = false;         // trailing zeros removed
  bool zeroDecimals = true;  // decimals written when the fraction is 0
  bool automatic = false;
  int decimals = 0;
  char exponentLetter = 0;
  bool exponentPlus = false;

  switch (style.letter) {
    case 'e':
    case 'E':
      scientific = true;
      decimals = p < 0 ? 3 : p;
      exponentLetter = style.letter;
      exponentPlus = true;
      break;
    case 'g':
    case 'G': {
      int digits = p < 0 ? 4 : p;
      trim = true;
      zeroDecimals = false;
      if (e < -3 || e >= digits) {
        scientific = true;
        decimals = p - 1 < 0 ? 3 : p - 1;
        exponentLetter = style.letter == 'g' ? 'e' : 'E';
      } else if (e >= 0) {
        decimals = digits - 1 - e;
      } else {
        decimals = p > 3 ? p : 4;
      }
      break;
    }
    case 'p':
    case 'P': {
      int digits = p < 0 ? 3 : p;
      trim = true;
      zeroDecimals = false;
      decimals = m >= 1 ? (digits - e > 0 ? digits - e : 0) : digits;
      break;
    }
    default:
      if (p < 0) {
        automatic = true;
        trim = true;
        decimals = 6;
      } else {
        decimals = p;
      }
      break;
  }

  double x = m;
  if (scientific && m != 0) {
    x = scaleDown(m, e);
    // log10 may land one off near powers of ten.
    if (x >= 10) {
      x /= 10;
      ++e;
    } else if (x < 1) {
      x *= 10;
      --e;
    }
  }

  // Keep the decimals to what the buffer holds beside the integer digits
  // (with their separators and a carry) and the rest of the text.
  int integerDigits = scientific ? 2 : (x >= 1 ? e + 3 : 1);
  int groupedDigits = integerDigits + (style.separator ? (integerDigits - 1) / 3 : 0);
  int room = static_cast<int>(kResultSize) - 1 - kNumberReserve - groupedDigits;
  if (decimals > room) decimals = room;
  if (decimals < 0) decimals = 0;

  double integer = std::floor(x);
  double fraction = x - integer;
  if (fraction > 0.999999999999) {
    integer += 1;
    fraction = 0;
  } else if (fraction < 1e-12) {
    fraction = 0;
  } else if (automatic && integer >= 1e8 * fraction) {
    integer = std::floor(x + 0.5);
    fraction = 0;
  } else {
    double rounded = std::floor(x + 0.5 * negativePowerOfTen(decimals));
    if (rounded != integer) {
      integer = rounded;
      fraction = 0;
    }
  }
  if (automatic && fraction == 0) decimals = 0;
  if (fraction == 0 && !zeroDecimals) decimals = 0;

  // The decimals are the last `decimals` characters of the printed
  // fraction, whatever decimal separator the process locale prints; a
  // fraction that rounds up to 1 carries into the integer.
  char fractionText[kResultSize + 8];
  const char* decimalDigits = "";
  if (decimals > 0) {
    size_t length = detail::writeFixedFraction(fractionText, fraction, decimals);
    if (length == 0) {
      std::snprintf(fractionText, sizeof fractionText, "%.*f", decimals, fraction);
      length = std::strlen(fractionText);
    }
    size_t count = static_cast<size_t>(decimals);
    decimalDigits = length >= count ? fractionText + length - count : fractionText + length;
    if (fractionText[0] == '1') {
      integer += 1;
      for (size_t k = length - count; k < length; ++k) fractionText[k] = '0';
    }
  }
  if (scientific && integer >= 10) {
    integer = 1;
    ++e;
  }

  char integerText[kResultSize];
  if (detail::writeWholeNumber(integerText, integer) == 0)
    std::snprintf(integerText, sizeof integerText, "%.0f", integer);
  size_t decimalCount = std::strlen(decimalDigits);
  if (trim) {
    while (decimalCount > 0 && decimalDigits[decimalCount - 1] == '0') --decimalCount;
  }

  bool nonZero = false;
  for (const char* c = integerText; *c; ++c) nonZero |= *c >= '1' && *c <= '9';
  for (size_t k = 0; k < decimalCount; ++k)
    nonZero |= decimalDigits[k] >= '1' && decimalDigits[k] <= '9';

  if (negative && nonZero && style.sign) out.put(style.sign);
  out.append(style.prefix);
  size_t integerLength = std::strlen(integerText);
  for (size_t k = 0; k < integerLength; ++k) {
    if (style.separator && k > 0 && (integerLength - k) % 3 == 0) out.put(style.separator);
    out.put(integerText[k]);
  }
  if (decimalCount > 0) {
    out.put(style.point);
    out.append(decimalDigits, decimalCount);
  }
  if (scientific) {
    out.put(exponentLetter);
    if (exponentPlus && e >= 0) out.put('+');
    out.appendInt(e, 1);
  }
}

// ValueFormatter - dates

void ValueFormatter::formatDate(const char* pattern, double value) {
  BoundedText out(result_, kDateBudget);
  if (std::isinf(value)) {
    if (value < 0) out.put('-');
    out.append("Infinity");
    return;
  }

  // An 'a' outside quotes and escapes switches the hours to 12, 1, ... 11.
  bool twelveHours = false;
  for (size_t i = 0; pattern[i];) {
    char c = pattern[i];
    if (c == '\\') {
      i += pattern[i + 1] ? 2 : 1;
    } else if (c == '"' || c == '\'') {
      for (++i; pattern[i] && pattern[i] != c; ++i)
        if (pattern[i] == '\\' && pattern[i + 1]) ++i;
      if (pattern[i]) ++i;
    } else {
      if (c == 'a') twelveHours = true;
      ++i;
    }
  }

  int64_t seconds = chartTimeToSeconds(value);
  CalendarTime t;
  secondsToCalendar(t, seconds);
  int tenThousandths =
      clampToRange(std::floor((value - static_cast<double>(seconds)) * 10000 + 0.5), 0, 9999);
  int hour = t.hour;
  if (twelveHours) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }

  // A name is cut to the room left, at a character boundary.
  auto appendName = [&out](const char* name, size_t characters) {
    size_t length = utf8Prefix(name, characters, out.room());
    out.append(name, length);
  };

  char quote = 0;
  for (size_t i = 0; pattern[i];) {
    if (out.room() + 1 < kDateStopRoom) break;
    char c = pattern[i];
    if (c == '\\') {
      if (pattern[i + 1]) out.put(pattern[i + 1]);
      i += pattern[i + 1] ? 2 : 1;
      continue;
    }
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out.put(c);
      ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      ++i;
      continue;
    }
    size_t run = 1;
    while (pattern[i + run] == c) ++run;
    size_t longest = 1;
    switch (c) {
      case 'y':
        longest = 4;
        break;
      case 'm':
      case 'M':
      case 'f':
        longest = 3;
        break;
      case 'd':
      case 'h':
      case 'n':
      case 's':
        longest = 2;
        break;
      case 'w':
      case 'a':
        longest = 1;
        break;
      default:
        out.put(c);
        ++i;
        continue;
    }
    size_t n = run < longest ? run : longest;
    i += n;
    int width = static_cast<int>(n);
    switch (c) {
      case 'y':
        if (n == 4)
          out.appendInt(t.year, 4);
        else if (n == 3)
          out.appendInt(t.year % 1000, 3);
        else if (n == 2)
          out.appendInt(t.year % 100, 2);
        else
          out.appendInt(t.year, 1);
        break;
      case 'm':
        if (n == 3)
          appendName(monthName(t.month), static_cast<size_t>(-1));
        else
          out.appendInt(t.month, width);
        break;
      case 'M': {
        size_t start = out.size();
        appendName(monthName(t.month), n);
        for (size_t k = start; k < out.size(); ++k)
          if (result_[k] >= 'a' && result_[k] <= 'z')
            result_[k] = static_cast<char>(result_[k] - 'a' + 'A');
        break;
      }
      case 'd':
        out.appendInt(t.day, width);
        break;
      case 'w':
        appendName(weekDayName(calendarWeekDay(t)), static_cast<size_t>(-1));
        break;
      case 'h':
        out.appendInt(hour, width);
        break;
      case 'n':
        out.appendInt(t.minute, width);
        break;
      case 's':
        out.appendInt(t.second, width);
        break;
      case 'f':
        out.appendInt(n == 3   ? tenThousandths / 10
                      : n == 2 ? tenThousandths / 100
                               : tenThousandths / 1000,
                      width);
        break;
      case 'a':
        appendName(ampmName(t.hour >= 12), static_cast<size_t>(-1));
        break;
      default:
        break;
    }
  }
}

}  // namespace zd
