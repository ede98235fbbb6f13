/*
 * Checks the text ValueFormatter::format gives for a pattern and a value: numbers, dates, missing
 * and infinite values, overlong output and locale changes. Most tests run tables of cases through
 * expectCases. Settings made on a formatter stay in force for later format calls, so the order of
 * setters and checks within a test matters. The last two tests cover the digit writers in
 * zd::detail, first directly against snprintf and then through format.
 */
#include "chart/value_formatter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/numeric_locale.h"

#include "core/calendar.h"
#include "core/chart_time.h"
#include "core/value_array.h"

namespace {

struct Case {
  // May be null, which format treats like the empty pattern in the case that uses it; expectCases
  // therefore guards the failure message.
  const char* pattern;
  double value;
  const char* expected;
};

// Runs the cases with whatever settings the caller has made on f, and compares each result before
// the next format call.
void expectCases(zd::ValueFormatter& f, const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    EXPECT_STREQ(f.format(c.pattern, c.value), c.expected)
        << "pattern '" << (c.pattern ? c.pattern : "(null)") << "' value " << c.value;
  }
}

// Deduces the count from the array, so a table can grow without a number to update. The call
// inside has three arguments and so picks the pointer overload.
template <size_t N>
void expectCases(zd::ValueFormatter& f, const Case (&cases)[N]) {
  expectCases(f, cases, N);
}

// 2024-03-05 14:07:09.25, a Tuesday.
const double kSample = zd::chartTime(2024, 3, 5, 14, 7, 9) + 0.25;

// A plain number pattern is read by position: precision, thousands separator, decimal point,
// negative sign, prefix. "2.,-$" turns -1234.5 into "-$1.234,50". A '?' leaves a position at its
// setting, and '~' means no separator, no sign or no prefix, though as decimal point it gives '.'.
TEST(ValueFormatterTest, NumberPatterns) {
  // The prefix is one whole UTF-8 character: "$xyz" gives "$", and a truncated sequence gives
  // nothing. E and e keep their letter case and use three decimals when no count is given, so
  // 0.00012 becomes "1.200e-4". The g form counts significant digits, four by default: 123456
  // becomes "1.235e5". The p form keeps the whole integer part even when it has more digits than
  // asked for, as "P2," shows with "12,346".
  static const Case cases[] = {
      // Automatic precision.
      {"", 1234.5678, "1234.5678"},
      {"", 0.1, "0.1"},
      {"", 2.9999999, "3"},
      {"", 0.1234567, "0.123457"},
      {"", 2.5, "2.5"},
      {"", -2.5, "-2.5"},
      {"", 0, "0"},
      {"", -0.0000001, "0"},
      {"", 123456789.1, "123456789"},
      {"", 1e20, "100000000000000000000"},
      {nullptr, 7.25, "7.25"},
      // Precision, rounding by adding half, sign dropped on zero.
      {"2", 12, "12.00"},
      {"0", 2.5, "3"},
      {"0", 2.4, "2"},
      {"2", -0.001, "0.00"},
      {"2", 9.999, "10.00"},
      {"007", 1.5, "1.5000000"},
      // Thousands separator, decimal point, sign, prefix.
      {",", 1234567, "1,234,567"},
      {",", 123, "123"},
      {",", 1234, "1,234"},
      {"2,", -1234567.891, "-1,234,567.89"},
      {"2.,", 1234.5, "1.234,50"},
      {"2?,", 1.5, "1,50"},
      {"2~.~", -1.5, "1.50"},
      {"0~.m", -3, "m3"},
      {"2,.-$", 1234.5, "$1,234.50"},
      {"2.,-$", -1234.5, "-$1.234,50"},
      {"2,.-\xE2\x82\xAC", -5, "-\342\202\2545.00"},
      {"2,.-?", 5, "5.00"},
      {"2,.-~", 5, "5.00"},
      {"0,.-\xE2\x82", 5, "5"},
      {"0,.-$xyz", 5, "$5"},
      {"0,.-$", -0.2, "$0"},
      // Scientific.
      {"E2", 1234, "1.23E+3"},
      {"e", 0.00012, "1.200e-4"},
      {"E0", 9.99, "1E+1"},
      {"e", 0, "0.000e+0"},
      {"E1", -0.00001, "-1.0E-5"},
      {"e2", 9.996, "1.00e+1"},
      {"E2,.-$", -1234, "-$1.23E+3"},
      // General.
      {"g", 123456, "1.235e5"},
      {"G3", 1234, "1.23E3"},
      {"g", 12.5, "12.5"},
      {"g", 0.012345, "0.0123"},
      {"g", 0.00001234, "1.234e-5"},
      {"g", 0, "0"},
      {"g6", 0.00123456, "0.001235"},
      {"G", -1e10, "-1E10"},
      // Precision that follows the magnitude.
      {"p3", 123.456, "123.5"},
      {"p", 12345.6, "12346"},
      {"p", 0.012345, "0.012"},
      {"p4", 0.5, "0.5"},
      {"P2,", 12345.678, "12,346"},
  };
  zd::ValueFormatter f;
  expectCases(f, cases);
}

// setNumberFormat supplies the thousands separator, decimal point and negative sign for positions
// that a pattern omits or marks with '?'. A character in the pattern wins over the setting: "2~"
// removes the grouping although ',' is set.
TEST(ValueFormatterTest, NumberSettings) {
  zd::ValueFormatter f;
  f.setNumberFormat(',', '.', '-');
  static const Case grouped[] = {
      {"", 1234567.5, "1,234,567.5"},
      {"2~", 1234.5, "1234.50"},
      {"2?", -1234.5, "-1,234.50"},
  };
  expectCases(f, grouped);

  f.setNumberFormat('.', ',', '~');
  static const Case continental[] = {
      {"2", -1234.5, "1.234,50"},
      {"2?\?-", -1.5, "-1,50"},
      {"2?~", 1.5, "1.50"},
  };
  expectCases(f, continental);

  // '~' and 0 as escapes: no separator, '.' kept, no sign.
  f.setNumberFormat('~', 0, 0);
  EXPECT_STREQ(f.format("2", -1234.5), "1234.50");
  // Here '~' as decimal point gives '.', and any ordinary character can be the sign; it goes in
  // front of the grouped digits.
  f.setNumberFormat(' ', '~', 'm');
  EXPECT_STREQ(f.format("1", -12345.5), "m12 345.5");
  f.setNumberFormat(' ', ';', 'm');
  EXPECT_STREQ(f.format("1", -12345.5), "m12 345;5");

  // 0xFF is the unset byte: the defaults again.
  f.setNumberFormat('\xFF', '\xFF', '\xFF');
  EXPECT_STREQ(f.format("2", -1234.5), "-1234.50");
}

// '@' in the precision place stands for the default precision. That starts at -1, meaning
// automatic, and the setter returns the value it replaces: first -1, then 2.
TEST(ValueFormatterTest, DefaultPrecision) {
  zd::ValueFormatter f;
  EXPECT_STREQ(f.format("@", 1.5), "1.5");
  EXPECT_EQ(f.setDefaultPrecision(2), -1);
  EXPECT_STREQ(f.format("@", 1.23456), "1.23");
  EXPECT_STREQ(f.format("@,", 1234.5), "1,234.50");
  EXPECT_EQ(f.setDefaultPrecision(1), 2);
  // '@' also works after a format letter. The empty pattern below ignores the default and stays
  // automatic.
  EXPECT_STREQ(f.format("E@", 1.23456), "1.2E+0");
  EXPECT_STREQ(f.format("", 1.23456), "1.23456");
  EXPECT_EQ(f.defaultPrecision(), 1);
}

// A leading byte 1 selects the raw form. Alone, it writes whole numbers as plain digits, up to at
// least 1e25, and fractions or a whole number as large as 1.25e30 with an exponent. Followed by a
// pattern, it formats by that pattern.
TEST(ValueFormatterTest, RawForm) {
  // "\0012" is byte 1 followed by '2', because an octal escape ends after three digits. Written as
  // "\x012" it would be a single byte, since a hex escape takes every hex digit that follows.
  static const Case cases[] = {
      {"\x01", 0.1, "1.000000000000000000E-1"},
      {"\x01", 1.25e30, "1.250000000000000000E+30"},
      {"\x01", 1234567, "1234567"},
      {"\x01", -42, "-42"},
      {"\x01", 1e25, "10000000000000000905969664"},
      {"\x01", 1.5, "1.500000000000000000E+0"},
      {"\0012", 1234.5, "1234.50"},
      {"\0012,", 1234.5, "1,234.50"},
      {"\x01yyyy", kSample, "2024"},
  };
  zd::ValueFormatter f;
  // The separator and decimal point settings do not reach the raw form.
  f.setNumberFormat('.', ',', '-');
  expectCases(f, cases);
  // The sign setting does reach the raw form: '~' drops the minus.
  f.setNumberFormat('.', ',', '~');
  EXPECT_STREQ(f.format("\x01", -42), "42");
}

// Missing values and NaN give an empty text for number, date and raw patterns alike. Infinity
// becomes a word that carries the sign but no prefix, even under a date pattern.
TEST(ValueFormatterTest, MissingAndNonFiniteValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"", zd::MissingValue, ""},
      {"2,", zd::MissingValue, ""},
      {"yyyy", zd::MissingValue, ""},
      {"\x01", zd::MissingValue, ""},
      {"", nan, ""},
      {"E3", nan, ""},
      {"dd/mm", nan, ""},
      {"", inf, "Infinity"},
      {"2,.-$", -inf, "-Infinity"},
      {"g", -inf, "-Infinity"},
      {"yyyy", inf, "Infinity"},
      {"yyyy", -inf, "-Infinity"},
  };
  zd::ValueFormatter f;
  expectCases(f, cases);
  // -1.7e308 is an ordinary number.
  char plain[400];
  // 1.7e308 has 309 digits, so with the minus and the terminator the text needs 311 bytes.
  std::snprintf(plain, sizeof plain, "-%.0f", 1.7e308);
  EXPECT_STREQ(f.format("", -1.7e308), plain);
  // Without a sign character, negative infinity reads the same as positive infinity.
  f.setNumberFormat(',', '.', '~');
  EXPECT_STREQ(f.format("", -inf), "Infinity");
}

// Precisions and values far beyond the buffer are cut to what it holds.
TEST(ValueFormatterTest, HugePrecisionsAndValuesFit) {
  // The text starts as given and holds its last digits (the exponent
  // included): nothing was cut.
  const struct {
    const char* pattern;
    double value;
    // The four-byte prefix is written in octal in the expected text because a hex escape would
    // swallow the digits 179 that come after it.
    const char* start;
    const char* holds;
  } cases[] = {
      {"400", 1.5, "1.50000", "000"},
      {"100000000000000000000", 1.5, "1.50000", "000"},
      {"1000,.-$", -DBL_MAX, "-$179,769,313,486,231,570,814,527", "858,368.000"},
      {"1000,.-\xF4\x8F\xBF\xBF", -DBL_MAX, "-\364\217\277\277179,769", "858,368.000"},
      {"e1000", 1.5e-300, "1.5000", "0e-300"},
      {"E1000,.-$", -DBL_MIN, "-$2.2250738585072", "E-308"},
      {"e5", 4.9e-324, "4.94066e-324", "4.94066e-324"},
      {"E5", DBL_MAX, "1.79769E+308", "1.79769E+308"},
      {"g1000", 12.5, "12.5", "12.5"},
      {"g1000", 1e300, "1000000000000000052504", "540160"},
      {"p1000", 0.5, "0.5", "0.5"},
      {"p1000", DBL_MAX, "179769", "858368"},
      {"\0011000", DBL_MAX, "179769", "858368.000"},
  };
  zd::ValueFormatter f;
  for (const auto& c : cases) {
    std::string text = f.format(c.pattern, c.value);
    // Strictly less, because the terminating null needs a byte of the result as well.
    EXPECT_LT(text.size(), zd::ValueFormatter::kResultSize) << c.pattern;
    EXPECT_TRUE(text.starts_with(c.start)) << c.pattern << ": " << text;
    EXPECT_NE(text.find(c.holds), std::string::npos) << c.pattern << ": " << text;
  }

  // The whole integer part is written, grouped, even for the largest double.
  char plain[400];
  std::snprintf(plain, sizeof plain, "%.0f", DBL_MAX);
  std::string grouped = f.format("0,", DBL_MAX);
  std::string digits;
  for (char c : grouped)
    if (c != ',') digits += c;
  EXPECT_EQ(digits, plain);
  // DBL_MAX has 309 integer digits, and a separator stands before each full group of three except
  // at the front: 308 / 3 = 102.
  EXPECT_EQ(grouped.size(), 309u + 102u);

  // A small integer part leaves room for many decimals, all of them zeros.
  std::string many = f.format("1000", 2);
  EXPECT_EQ(many.substr(0, 2), "2.");
  EXPECT_GT(many.size(), 400u);
  EXPECT_EQ(many.find_first_not_of('0', 2), std::string::npos);
}

// An unquoted date letter makes the pattern a date pattern. In "'h'" the letter is quoted, so the
// text is read as a number pattern with ' as thousands separator, which shows that dates are
// stored as a count of seconds. Dates before year 1 are held at 0001-01-01 and huge ones at year
// 100000000.
TEST(ValueFormatterTest, DatePatterns) {
  // Long runs of a letter are split from the left, taking the longest code first: "ddd" is "dd"
  // then "d", giving "055", and "mmmm" is "mmm" then "m", giving "Mar3". An unquoted 'a' anywhere
  // switches h and hh to the 12-hour clock, which is why "h 'a'" still gives 14. Fraction digits
  // are cut, not rounded: 0.25 gives "2" for f. An unclosed quote runs to the end of the pattern,
  // and a trailing backslash writes nothing.
  static const Case cases[] = {
      {"yyyy-mm-dd hh:nn:ss.ff", kSample, "2024-03-05 14:07:09.25"},
      {"d/m/yy h:nn a", kSample, "5/3/24 2:07 pm"},
      {"mmm d, yyyy", kSample, "Mar 5, 2024"},
      {"MMM", kSample, "MAR"},
      {"MM", kSample, "MA"},
      {"M", kSample, "M"},
      {"w", kSample, "Tue"},
      {"ww", kSample, "TueTue"},
      {"d 'of' mmm", kSample, "5 of Mar"},
      {"d \"of\" mmm", kSample, "5 of Mar"},
      {"d\\d", kSample, "5d"},
      {"ddd", kSample, "055"},
      {"mmmm", kSample, "Mar3"},
      {"yyyyy", kSample, "20242024"},
      {"yyy", kSample, "024"},
      {"y", kSample, "2024"},
      {"mm", kSample, "03"},
      {"m", kSample, "3"},
      {"hh", kSample, "14"},
      {"h", kSample, "14"},
      {"nn", kSample, "07"},
      {"n", kSample, "7"},
      {"ss", kSample, "09"},
      {"s", kSample, "9"},
      {"fff", kSample, "250"},
      {"f", kSample, "2"},
      {"ffff", kSample, "2502"},
      {"a", kSample, "pm"},
      {"hh a", kSample, "02 pm"},
      {"h 'a'", kSample, "14 a"},
      {"h \\a", kSample, "14 a"},
      {"'h'", kSample, "63'845'244'429"},
      {"h\\", kSample, "14"},
      {"hh\"\\\"x\"", kSample, "14\"x"},
      {"hh 'open", kSample, "14 open"},
      {"hh-nn: x", kSample, "14-07: x"},
      {"yyyy", zd::chartTime(1, 1, 1, 0, 0, 0), "0001"},
      {"y", -5.0, "1"},
      {"yyyy-mm-dd hh:nn:ss", -1e300, "0001-01-01 00:00:00"},
      {"yyyy-mm-dd hh:nn:ss", DBL_MAX, "100000000-01-01 00:00:00"},
      {"h:nn a", zd::chartTime(2024, 1, 1, 0, 30, 0), "12:30 am"},
      {"hh:nn", zd::chartTime(2024, 1, 1, 0, 30, 0), "00:30"},
      {"h a", zd::chartTime(2024, 1, 1, 13, 0, 0), "1 pm"},
      {"h a", zd::chartTime(2024, 1, 1, 12, 0, 0), "12 pm"},
      {"fff ff f", zd::chartTime(2024, 1, 1, 0, 0, 0) + 0.5, "500 50 5"},
      {"w", zd::chartTime(2024, 3, 3, 0, 0, 0), "Sun"},
      {"w", zd::chartTime(2024, 3, 9, 0, 0, 0), "Sat"},
  };
  zd::ValueFormatter f;
  expectCases(f, cases);
}

TEST(ValueFormatterTest, NameTables) {
  zd::ValueFormatter f;
  const char* months[] = {"January", "February", "March"};
  f.setMonthNames(months, 3);
  EXPECT_STREQ(f.format("mmm", kSample), "March");
  // mmm writes the full given name, whereas MMM takes its first three letters in upper case.
  EXPECT_STREQ(f.format("MMM", kSample), "MAR");
  EXPECT_STREQ(f.format("mmm", zd::chartTime(2024, 4, 1, 0, 0, 0)), "");
  // A later call empties what it does not give; a null text is empty.
  f.setMonthNames(months, 1);
  // The brackets make an empty name visible in the result.
  EXPECT_STREQ(f.format("d[mmm]", kSample), "5[]");
  const char* withNull[] = {nullptr, nullptr, "Mrz"};
  f.setMonthNames(withNull, 3);
  EXPECT_STREQ(f.format("mmm|", zd::chartTime(2024, 1, 1, 0, 0, 0)), "|");
  EXPECT_STREQ(f.format("mmm", kSample), "Mrz");
  f.setMonthNames(months, 0);
  EXPECT_STREQ(f.format("d[mmm] [MM]", kSample), "5[] []");

  const char* days[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "extra"};
  // The table starts with Sunday, so Tuesday is entry 2, "Di". The eighth entry is ignored.
  f.setWeekDayNames(days, 8);
  EXPECT_STREQ(f.format("w", kSample), "Di");
  EXPECT_STREQ(f.format("w", zd::chartTime(2024, 3, 9, 0, 0, 0)), "Sa");
  f.setWeekDayNames(days, 2);
  EXPECT_STREQ(f.format("d[w]", kSample), "5[]");
  // A null table is accepted even with a count of 7 and leaves the names empty.
  f.setWeekDayNames(nullptr, 7);
  EXPECT_STREQ(f.format("d[w]", zd::chartTime(2024, 3, 3, 0, 0, 0)), "3[]");

  f.setAMPM("vorm.", "nachm.");
  EXPECT_STREQ(f.format("h a", kSample), "2 nachm.");
  EXPECT_STREQ(f.format("h a", zd::chartTime(2024, 1, 1, 9, 0, 0)), "9 vorm.");
  // A null AM text becomes empty while the PM text given in the same call is still used.
  f.setAMPM(nullptr, "PM");
  EXPECT_STREQ(f.format("h[a]", zd::chartTime(2024, 1, 1, 9, 0, 0)), "9[]");
  EXPECT_STREQ(f.format("h[a]", kSample), "2[PM]");

  // Other formatters keep the default names.
  zd::ValueFormatter other;
  EXPECT_STREQ(other.format("mmm w a", kSample), "Mar Tue pm");
}

// Date texts stop short of a 256-byte budget: a long name is cut at the end,
// at a character boundary, and a long pattern stops before the last 11 bytes.
TEST(ValueFormatterTest, LongDateTextsAreCut) {
  zd::ValueFormatter f;
  std::string longName(300, 'x');
  std::string wide;
  // Each character takes two bytes, so a cut at an odd position would split one.
  for (int i = 0; i < 200; ++i) wide += "\xC3\xA4";
  const char* months[] = {"", "", longName.c_str(), wide.c_str()};
  f.setMonthNames(months, 4);

  EXPECT_EQ(std::string(f.format("mmm", kSample)), std::string(255, 'x'));
  // The first name already fills the 255 bytes, so the space, the second name and the day add
  // nothing.
  EXPECT_EQ(std::string(f.format("mmm mmm d", kSample)), std::string(255, 'x'));
  std::string cut = f.format("dmmm", kSample);
  EXPECT_EQ(cut, "5" + std::string(254, 'x'));

  std::string wideCut = f.format("ddmmm", zd::chartTime(2024, 4, 1, 0, 0, 0));
  // After "01" there are 253 bytes left. 126 two-byte characters take 252 of them, and the last
  // byte stays unused rather than hold half a character.
  EXPECT_EQ(wideCut, "01" + wide.substr(0, 252));

  std::string literal = "d'" + std::string(600, '-') + "'";
  // Literal characters stop earlier than names do: "5" and 245 dashes make 246 bytes, against 255
  // for a name.
  EXPECT_EQ(std::string(f.format(literal.c_str(), kSample)), "5" + std::string(245, '-'));
  std::string codes;
  for (int i = 0; i < 200; ++i) codes += "yyyy ";
  std::string years = f.format(codes.c_str(), kSample);
  // A code writes several bytes at once and may end beyond the point where literals stop: 49
  // repeats of "2024 " make 245 bytes, and one more year ends at 249.
  EXPECT_LE(years.size(), 250u);
  EXPECT_EQ(years.substr(0, 10), "2024 2024 ");
}

// The accepted range runs from the start of 1800 to the start of 2200. Values count seconds, so
// start - 1 is the last second of 1799 and end + 1 is one second too late.
TEST(ValueFormatterTest, IsDateValueIncludesBothEnds) {
  zd::ValueFormatter f;
  const double start = zd::chartTime(1800, 1, 1, 0, 0, 0);
  const double end = zd::chartTime(2200, 1, 1, 0, 0, 0);
  EXPECT_TRUE(f.isDateValue(start));
  EXPECT_FALSE(f.isDateValue(start - 1));
  EXPECT_TRUE(f.isDateValue(end));
  EXPECT_FALSE(f.isDateValue(end + 1));
  EXPECT_TRUE(f.isDateValue(kSample));
  EXPECT_FALSE(f.isDateValue(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(f.isDateValue(zd::MissingValue));
}

TEST(ValueFormatterTest, LocaleIndependent) {
  zd::test::NumericLocale locale;
  // Without a comma locale the checks below would pass whether or not the formatter depends on the
  // locale, so the test is skipped instead.
  if (!locale.useCommaLocale())
    GTEST_SKIP() << "no locale with a ',' decimal separator installed";
  zd::ValueFormatter f;
  // The C library takes its decimal point from the numeric locale, so a number copied straight
  // from printf would read "1,50" here.
  EXPECT_STREQ(f.format("2", 1.5), "1.50");
  EXPECT_STREQ(f.format("", 0.25), "0.25");
  EXPECT_STREQ(f.format("e", 1234), "1.234e+3");
  EXPECT_STREQ(f.format("\x01", 0.1), "1.000000000000000000E-1");
  // ';' differs from both '.' and the locale's ',', so the result shows that the setting decides.
  f.setNumberFormat('.', ';', '-');
  EXPECT_STREQ(f.format("2", 1234.5), "1.234;50");
}

}  // namespace

// The formatter prints fractions and whole numbers without printf; over
// values that end on, just beside and between rounding boundaries, at every
// number of decimals it takes, the text is printf's to the byte.
TEST(ValueFormatterTest, FixedTextMatchesPrintf) {
  using zd::detail::kFixedTextSize;
  using zd::detail::kMaxFixedDecimals;
  std::vector<double> fractions = {0.0,   0.5,    0.25,      0.125,     0.375,     0.0625,
                                   0.005, 0.015,  0.045,     0.9999995, 0.999999,  0.999999999999,
                                   1e-7,  1e-12,  1.5e-12,   0.1,       0.7,       0.970459,
                                   0.05,  1e-300, DBL_MIN,   4.9e-324,  0x1p-60,   0x1p-75,
                                   0x1p-100, std::nextafter(1.0, 0.0)};
  // Every boundary i / 10^d + 5 / 10^(d+1) and its neighbours.
  for (int d = 1; d <= 6; ++d) {
    const double unit = std::pow(10.0, -d);
    for (int i = 0; i < 40; ++i) {
      // From d = 3 on, even i are scaled by 25 and odd i by 1, which spreads the values over more
      // of the range while keeping them on a half. For d = 3 and i = 2 this gives 2.5 * 0.001 * 25
      // = 0.0625, midway between 0.062 and 0.063.
      const double at = (i + 0.5) * unit * (d < 3 ? 1.0 : 25.0 - 24.0 * (i % 2));
      // At d = 1, i = 10 already gives 1.05, and writeFixedFraction takes values below 1.
      if (at >= 1) continue;
      fractions.push_back(at);
      // The nearest doubles on either side must round away from the boundary correctly, though
      // they differ from it by one unit in the last place.
      fractions.push_back(std::nextafter(at, 0.0));
      fractions.push_back(std::nextafter(at, 1.0));
    }
  }
  // Halves and quarters that are exact in binary: printf rounds them to even.
  for (int n = 1; n < 64; n += 2) fractions.push_back(n / 64.0);
  // Fractions of data such as the labels print.
  uint32_t seed = 7;
  for (int i = 0; i < 2000; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed start value makes each run test the
    // same numbers.
    seed = seed * 1103515245u + 12345u;
    // Lies in [10, 90). Scaled by 1e-5 below, it gives small fractions with leading zeros after
    // the point.
    const double v = 10 + 80 * static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    fractions.push_back(v - std::floor(v));
    fractions.push_back(v * 1e-5 - std::floor(v * 1e-5));
  }
  char fast[kFixedTextSize];
  char printed[64];
  for (const double f : fractions) {
    // Guards the list itself: a value outside [0, 1) would make the writer return 0 and fail for
    // the wrong reason.
    ASSERT_TRUE(f >= 0 && f < 1) << f;
    for (int d = 1; d <= kMaxFixedDecimals; ++d) {
      std::snprintf(printed, sizeof printed, "%.*f", d, f);
      // The writer returns the text length without the terminator, which is what strlen gives for
      // the printf text.
      ASSERT_EQ(zd::detail::writeFixedFraction(fast, f, d), std::strlen(printed));
      // The hex form shows the exact double, which a rounded decimal message could hide.
      ASSERT_STREQ(fast, printed) << std::hexfloat << f << " with " << d << " decimals";
    }
  }

  // The list covers changes in digit count, the edge of 32 bits and 0x1p64 - 2048, the largest
  // double below 2^64. 9007199254740993 has no exact double and is stored as ...992; both sides
  // print that stored value.
  const double wholes[] = {0,       1,      9,      10,     99,     100,      123456789,
                           1e15,    1e16,   9007199254740993.0,   1e19,   0x1p63, 0x1p64 - 2048,
                           4294967295.0, 4294967296.0, 9999999999999999999.0};
  for (const double w : wholes) {
    std::snprintf(printed, sizeof printed, "%.0f", w);
    ASSERT_EQ(zd::detail::writeWholeNumber(fast, w), std::strlen(printed)) << w;
    EXPECT_STREQ(fast, printed);
  }

  // Outside their ranges they write nothing, and the formatter asks printf.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // -0.0 compares equal to 0, but printf writes it with a minus, so it has to be refused like the
  // negative numbers.
  for (const double f : {-0.0, -0.5, 1.0, 1.5, inf, nan})
    EXPECT_EQ(zd::detail::writeFixedFraction(fast, f, 6), 0u) << f;
  // At least one decimal is required; the next line goes one past the upper limit.
  EXPECT_EQ(zd::detail::writeFixedFraction(fast, 0.5, 0), 0u);
  EXPECT_EQ(zd::detail::writeFixedFraction(fast, 0.5, kMaxFixedDecimals + 1), 0u);
  // 0x1p64 is the first whole number that no longer fits an unsigned 64-bit integer.
  for (const double w : {-0.0, -1.0, 0.5, 0x1p64, 1e21, inf, nan})
    EXPECT_EQ(zd::detail::writeWholeNumber(fast, w), 0u) << w;
}

// Through the formatter: the automatic and the fixed decimals of numbers at
// and beside their rounding boundaries, signs and all.
TEST(ValueFormatterTest, NumbersAtRoundingBoundaries) {
  zd::ValueFormatter f;
  // With decimals, exact halves go to the even digit: 0.125 gives "0.12" and 0.375 gives "0.38".
  // 2.675 is stored slightly below its decimal value and gives "2.67". With pattern "0", halves go
  // up instead, so 0.5 gives "1" and 2.5 gives "3". The sign is judged after rounding: -0.004
  // loses it, while -0.006 becomes "-0.01".
  const Case cases[] = {
      {"", 35.970459, "35.970459"},      {"", 35.9704595, "35.970459"},
      {"", 0.0000005, "0"},       {"", 0.0000004, "0"},
      {"", 1e-7, "0"},                   {"", -0.0, "0"},
      {"", -2.5, "-2.5"},                {"", 0.125, "0.125"},
      {"", 1e21, "1000000000000000000000"},
      {"", 123456789.25, "123456789"},   {"2", 0.125, "0.12"},
      {"2", 0.375, "0.38"},              {"2", 2.675, "2.67"},
      {"2", -0.004, "0.00"},             {"2", -0.006, "-0.01"},
      {"2", 0.995, "1.00"},              {"0", 0.5, "1"},
      {"0", 2.5, "3"},                   {"1", 0.05, "0.1"},
      {"3", 1e19, "10000000000000000000.000"},
      {"17", 0.1, "0.10000000000000001"},
      {"20", 0.1, "0.10000000000000000555"},
      {"6", 18446744073709549568.0, "18446744073709549568.000000"},
  };
  expectCases(f, cases);
}
