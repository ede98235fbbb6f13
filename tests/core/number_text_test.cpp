/*
 * Checks that number text uses '.' whatever decimal separator the C locale has, both when printed
 * text is repaired and when text is parsed. The first two tests set the process-wide LC_NUMERIC
 * and go through the public calls. The last two hand the separator to the detail helpers directly,
 * so they need no installed locale.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "support/numeric_locale.h"

namespace {

using zd::test::NumericLocale;

TEST(NumberTextTest, CommaLocale) {
  NumericLocale locale;
  if (!locale.useCommaLocale()) GTEST_SKIP() << "no locale with a ',' decimal separator installed";

  char printed[32];
  std::snprintf(printed, sizeof printed, "%.2f", 3.25);
  ASSERT_STREQ(printed, "3,25");
  EXPECT_EQ(zd::fixDecimalPoint(printed), printed);
  EXPECT_STREQ(printed, "3.25");

  const struct {
    const char* text;
    double value;
  } cases[] = {{"3.25", 3.25}, {"-0.5e2", -50.0}, {"12", 12.0}, {"1.5 rest", 1.5}, {"x", 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(zd::parseNumber(c.text), c.value) << c.text;
}

TEST(NumberTextTest, CLocaleLeavesTextAndReadsDirectly) {
  NumericLocale locale;
  std::setlocale(LC_NUMERIC, "C");

  char text[] = "3,25";
  EXPECT_EQ(zd::fixDecimalPoint(text), text);
  EXPECT_STREQ(text, "3,25");
  EXPECT_EQ(zd::fixDecimalPoint(nullptr), nullptr);

  // Longer than the copy bound: read in full.
  const std::string longNumber = "1." + std::string(1100, '0') + "1e1";
  // The exponent of longNumber sits behind 1100 zeros, so a copy cut off before it would read as
  // 1.0 instead of 10.0.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"3.25", 3.25},     {"-1.5e3xyz", -1500.0}, {"  7", 7.0},
               {"abc", 0.0},       {"", 0.0},              {nullptr, 0.0},
               {longNumber.c_str(), 10.0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(zd::parseNumber(c.text), c.value) << (c.text ? c.text : "(null)");
}

TEST(NumberTextTest, ReplaceSeparator) {
  // Some literals are split after a hex escape because the escape would otherwise take in the
  // digits that follow. The last row holds only the first separator byte, which must stay
  // untouched.
  const struct {
    const char* text;
    const char* separator;
    const char* expected;
  } cases[] = {
      {"3,25", ",", "3.25"},
      {"-0,25 1,5e-3", ",", "-0.25 1.5e-3"},
      {"12", ",", "12"},
      {"", ",", ""},
      // A two-byte separator (U+066B) shrinks to '.'.
      {"3\xD9\xAB" "25", "\xD9\xAB", "3.25"},
      {"\xD9\xAB" "5 1\xD9\xAB" "0", "\xD9\xAB", ".5 1.0"},
      {"3\xD9" "25", "\xD9\xAB", "3\xD9" "25"},
  };
  for (const auto& c : cases) {
    std::string buffer(c.text);
    EXPECT_STREQ(zd::detail::replaceSeparator(buffer.data(), c.separator), c.expected) << c.text;
  }
}

TEST(NumberTextTest, LocaliseNumberIsBounded) {
  // With capacity 4 there is room for 3 bytes: "12" plus a two-byte separator needs 4, so the
  // output stops at "12". Capacity 5 fits the separator but not the final 5.
  const struct {
    std::string text;
    const char* separator;
    size_t capacity;
    std::string expected;
  } cases[] = {
      {"3.25", ",", 1024, "3,25"},
      {"1.2.3", ",", 1024, "1,2,3"},
      {"3.25", "\xD9\xAB", 1024, "3\xD9\xAB" "25"},
      // At most capacity - 1 bytes: the rest is cut off.
      {std::string(2000, '7'), ",", 1024, std::string(1023, '7')},
      {"12345", ",", 4, "123"},
      // A multi-byte separator is never split at the bound.
      {"12.5", "\xD9\xAB", 4, "12"},
      {"12.5", "\xD9\xAB", 5, "12\xD9\xAB"},
      {"5", ",", 1, ""},
  };
  for (const auto& c : cases) {
    char out[1024];
    // The filler makes a missing terminator visible: the string read back would run on into the
    // z's.
    std::fill(std::begin(out), std::end(out), 'z');
    zd::detail::localiseNumber(out, c.capacity, c.text.c_str(), c.separator);
    EXPECT_EQ(std::string(out), c.expected) << c.text.substr(0, 20) << " capacity " << c.capacity;
  }
}

}  // namespace
