/*
 * Checks the conversions between UTF-8 and wide text in which each wchar_t holds one UTF-16 unit,
 * so a character above 0xFFFF takes two of them. The helpers decode and encode provide buffers
 * large enough for the worst case and filled with a non-zero pattern, so a missing terminator is
 * not hidden. The tables then compare results unit by unit or byte by byte, including malformed
 * input. The last test covers toWideString, which accepts text that is not valid UTF-8.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Units = std::vector<wchar_t>;

// Decodes text; the units up to the end unit on success.
bool decode(const std::string& text, Units* units) {
  // No sequence gives more units than it has bytes: four bytes give at most two units. One more is
  // for the end unit.
  std::vector<wchar_t> out(text.size() + 1, static_cast<wchar_t>(0x7777));
  const bool ok = zd::utf8ToUcs4(out.data(), text.c_str());
  // Cleared before the result is looked at, so a failed decode compares equal to an empty list.
  units->clear();
  if (ok) {
    for (size_t i = 0; out[i] != 0; ++i) units->push_back(out[i]);
  }
  return ok;
}

std::string encode(Units units) {
  units.push_back(0);
  // A single unit needs at most 3 bytes and a pair 4, so 3 per unit is enough; the end unit is
  // left out of the product and needs one byte.
  std::string out(3 * (units.size() - 1) + 1, '\x7F');
  zd::ucs4ToUtf8(out.data(), units.data());
  out.resize(std::strlen(out.c_str()));
  return out;
}

// For 0x1F600, the offset 0xF600 splits into 0x3D and 0x200, giving 0xD83D and 0xDE00. Values past
// 0x10FFFF become one 0xFFFD for the whole sequence; a missing continuation byte fails the whole
// text, even after a good "a".
TEST(Utf8Test, Decode) {
  const struct {
    const char* name;
    std::string text;
    bool ok;
    Units units;
  } cases[] = {
      {"ascii", "Ab", true, {0x41, 0x62}},
      {"empty", "", true, {}},
      {"two bytes", "\xC3\xA9", true, {0xE9}},
      {"three bytes", "\xE2\x82\xAC", true, {0x20AC}},
      {"four bytes to a surrogate pair", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
      {"last plane", "\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
      {"beyond the last plane", "\xF4\x90\x80\x80", true, {0xFFFD}},
      {"five bytes", "\xF8\x88\x80\x80\x80", true, {0xFFFD}},
      {"six bytes", "\xFC\x84\x80\x80\x80\x80", true, {0xFFFD}},
      {"over-long form accepted", "\xC0\x81", true, {0x01}},
      {"encoded surrogate accepted", "\xED\xA0\xBD", true, {0xD83D}},
      {"stray continuation stands for itself", "\x80\xBF", true, {0x80, 0xBF}},
      {"bad continuation", "\xC3\x41", false, {}},
      {"truncated at the end", "a\xE2\x82", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Units units;
    EXPECT_EQ(decode(c.text, &units), c.ok);
    EXPECT_EQ(units, c.units);
  }
}

// Literals are split where a hex escape would otherwise swallow a following letter such as A or B.
TEST(Utf8Test, Encode) {
  const struct {
    const char* name;
    Units units;
    std::string bytes;
  } cases[] = {
      {"ascii", {0x41, 0x7F}, "A\x7F"},
      {"two bytes", {0xE9, 0x7FF}, "\xC3\xA9\xDF\xBF"},
      {"three bytes", {0x20AC}, "\xE2\x82\xAC"},
      {"surrogate pair as one character", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {"pair between others", {0x41, 0xDBFF, 0xDFFF, 0x42}, "A\xF4\x8F\xBF\xBF" "B"},
      {"lone high surrogate", {0xD83D, 0x41}, "\xED\xA0\xBD" "A"},
      {"high surrogate at the end", {0xD83D}, "\xED\xA0\xBD"},
      {"lone low surrogate", {0xDE00}, "\xED\xB8\x80"},
      {"reversed pair", {0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD"},
      {"unit above 0xFFFF keeps its low 16 bits", {0x1F600}, "\xEF\x98\x80"},
      {"empty", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encode(c.units), c.bytes);
  }
}

TEST(Utf8Test, RoundTripThroughWideText) {
  // Holds sequences of one to four bytes, ending with 0x10000, the first character that needs a
  // pair.
  const std::string text = "x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x90\x80\x80z";
  Units units;
  ASSERT_TRUE(decode(text, &units));
  EXPECT_EQ(encode(units), text);
}

TEST(Utf8Test, ToWideStringFallsBackForInvalidUtf8) {
  // Fixes the locale, so the results don't depend on the environment of the test run.
  std::setlocale(LC_CTYPE, "C");
  const struct {
    const char* name;
    std::string text;
    Units units;
  } cases[] = {
      {"valid UTF-8", "a\xC3\xA9", {0x61, 0xE9}},
      {"Latin-1 byte", "\xE9", {0xE9}},
      {"Latin-1 in a word", "caf\xE9!", {0x63, 0x61, 0x66, 0xE9, 0x21}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<wchar_t> out(c.text.size() + 1, static_cast<wchar_t>(0x7777));
    EXPECT_EQ(zd::toWideString(out.data(), c.text.c_str()), out.data());
    Units units;
    for (size_t i = 0; i < out.size() && out[i] != 0; ++i) units.push_back(out[i]);
    EXPECT_EQ(units, c.units);
  }
  // Null text writes just the end unit, so one element is enough.
  wchar_t out[1] = {0x7777};
  zd::toWideString(out, nullptr);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
