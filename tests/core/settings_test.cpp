#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct TextAACase {
  const char* text;
  int32_t expected;
};

TEST(SettingsTest, TextAAParsing) {
  const TextAACase cases[] = {
      {nullptr, 5},
      {"", 5},
      {"nohint", 5 | 4 << 16},
      {"cleartypemono, 1.8", 4 | 180 << 6},
      {"ClearType", 3},
      {"antialias,autohint", 1 | 1 << 20},
      {"noantialias", 0},
      {"autoantialias", 2},
      {"compatantialias", 2},
      {"cleartypecolor", 5},
      {"nativehint", 5 | 1 << 16},
      {"precisehint,cleartype", 3 | 3 << 16},
      {"nohint,defaulthint", 5},
      // The last token of a kind wins.
      {"antialias,noantialias", 0},
      {"cleartypemono,1.8,2.2", 4 | 220 << 6},
      // Gamma belongs to modes 4 and 5 only, and is rounded half up.
      {"cleartype,1.8", 3},
      {"1.8", 5},
      {"cleartypecolor,.5", 5 | 50 << 6},
      {"cleartypecolor,0.006", 5 | 1 << 6},
      {"cleartypemono,0.004", 4},
      // Gamma is limited to 0..1023.
      {"cleartypemono,20", 4 | 1023 << 6},
      {"cleartypemono,1e300", 4 | 1023 << 6},
      {"cleartypemono,10.23", 4 | 1023 << 6},
      // Blanks: leading skipped, after a comma skipped, before a comma dropped.
      {" \t antialias \t, \t nohint", 1 | 4 << 16},
      {"ANTIALIAS ,AUTOHINT", 1 | 1 << 20},
      // Empty and unknown tokens are skipped.
      {",,antialias,,", 1},
      {"bogus,cleartype,alsobogus", 3},
      {"antialiasx", 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zd::parseTextAAText(c.text), c.expected) << '"' << (c.text ? c.text : "(null)") << '"';
}

struct NumericCase {
  const char* text;
  int32_t expected;
};

TEST(SettingsTest, NumericParsing) {
  const NumericCase cases[] = {
      {nullptr, 777},
      {"", 777},
      {"1e6", 1000000},
      {"200000000", 200000000},
      {"2.5", 3},
      {"2.49", 2},
      {"-2.5", -2},
      {"-1", -1},
      {"0", 0},
      {"12abc", 12},
      {"abc", 0},
      {"nan", 777},
      {"1e300", INT32_MAX},
      {"-1e300", INT32_MIN},
      {"inf", INT32_MAX},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zd::parseNumericSetting(c.text, 777), c.expected) << '"' << (c.text ? c.text : "(null)") << '"';
}

TEST(SettingsTest, VariableNames) {
  EXPECT_EQ(zd::settingVariableName("@TextAA"), "ZUDORI_TEXTAA");
  EXPECT_EQ(zd::settingVariableName("@FileLimit"), "ZUDORI_FILELIMIT");
  EXPECT_EQ(zd::settingVariableName("@PixelLimit"), "ZUDORI_PIXELLIMIT");
  EXPECT_EQ(zd::settingVariableName(nullptr), "");
}

TEST(SettingsTest, SettingTextComesFromTheEnvironment) {
  ASSERT_EQ(setenv("ZUDORI_SETTINGSTEXTPROBE", "abc, def", 1), 0);
  EXPECT_STREQ(zd::settingText("@SettingsTextProbe"), "abc, def");
  ASSERT_EQ(unsetenv("ZUDORI_SETTINGSTEXTPROBE"), 0);
  EXPECT_STREQ(zd::settingText("@SettingsTextProbe"), "");
  EXPECT_STREQ(zd::settingText(nullptr), "");
}

// Each of these uses a cache and a variable of its own, so that the read-once
// behaviour can be observed whatever ran before.
TEST(SettingsTest, NumericOptionIsReadOnce) {
  zd::SettingCache cache;
  ASSERT_EQ(setenv("ZUDORI_READONCEPROBE", "42.4", 1), 0);
  EXPECT_EQ(zd::getNumericOption(cache, "@ReadOnceProbe", 9), 42);
  ASSERT_EQ(setenv("ZUDORI_READONCEPROBE", "99", 1), 0);
  EXPECT_EQ(zd::getNumericOption(cache, "@ReadOnceProbe", 9), 42);
  unsetenv("ZUDORI_READONCEPROBE");
}

TEST(SettingsTest, AbsentAndMinusOneSettingsAreAlsoReadOnce) {
  unsetenv("ZUDORI_ABSENTPROBE");
  zd::SettingCache absent;
  EXPECT_EQ(zd::getNumericOption(absent, "@AbsentProbe", 9), 9);
  ASSERT_EQ(setenv("ZUDORI_ABSENTPROBE", "5", 1), 0);
  EXPECT_EQ(zd::getNumericOption(absent, "@AbsentProbe", 9), 9);
  unsetenv("ZUDORI_ABSENTPROBE");

  // -1 is a value ("no limit"), not a mark of an unread cache.
  zd::SettingCache minusOne;
  ASSERT_EQ(setenv("ZUDORI_MINUSONEPROBE", "-1", 1), 0);
  EXPECT_EQ(zd::getNumericOption(minusOne, "@MinusOneProbe", 9), -1);
  ASSERT_EQ(setenv("ZUDORI_MINUSONEPROBE", "5", 1), 0);
  EXPECT_EQ(zd::getNumericOption(minusOne, "@MinusOneProbe", 9), -1);
  unsetenv("ZUDORI_MINUSONEPROBE");
}

TEST(SettingsTest, ConcurrentFirstReadsAgree) {
  ASSERT_EQ(setenv("ZUDORI_CONCURRENTPROBE", "1234", 1), 0);
  zd::SettingCache cache;
  std::vector<int32_t> seen(8, 0);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = zd::getNumericOption(cache, "@ConcurrentProbe", 9); });
  for (auto& t : threads) t.join();
  for (int32_t v : seen) EXPECT_EQ(v, 1234);
  unsetenv("ZUDORI_CONCURRENTPROBE");
}

// The library's own settings come from the process environment, which these
// tests do not change; they must agree with the parsers and stay put.
TEST(SettingsTest, LibrarySettingsMatchTheirSource) {
  EXPECT_EQ(zd::fileLimitSetting(), zd::parseNumericSetting(zd::settingText("@FileLimit"), 200000000));
  EXPECT_EQ(zd::pixelLimitSetting(), zd::parseNumericSetting(zd::settingText("@PixelLimit"), 125000000));
  EXPECT_EQ(zd::parseTextAAOption(), zd::parseTextAAText(zd::settingText("@TextAA")));
  EXPECT_EQ(zd::fileLimitSetting(), zd::fileLimitSetting());
  EXPECT_EQ(zd::pixelLimitSetting(), zd::pixelLimitSetting());
  EXPECT_EQ(zd::parseTextAAOption(), zd::parseTextAAOption());
}

}  // namespace
