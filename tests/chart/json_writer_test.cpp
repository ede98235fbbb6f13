/*
 * Drives a JsonWriter through its add, begin and end calls and compares the finished text
 * character for character, so separators, escapes and number digits are all fixed here. The
 * helpers build a fresh writer for one string or one number and pass it to finished(), which ends
 * the writer and copies its text. The larger tests keep one writer across nested containers,
 * because the comma or colon before a value depends on the calls made before it. The last test
 * checks meaning instead of spelling, by letting python decode the text.
 */
#include "chart/json_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/value_array.h"
#include "support/numeric_locale.h"

namespace {

using zd::JsonWriter;

// A null result is recorded as a failure and turned into an empty string, so the caller's
// comparison still runs instead of building a string from null.
std::string finished(JsonWriter& w) {
  const char* text = w.finish();
  EXPECT_NE(text, nullptr);
  return text ? std::string(text) : std::string();
}

std::string stringText(const char* text) {
  JsonWriter w;
  w.addString(text);
  return finished(w);
}

std::string numberText(double v) {
  JsonWriter w;
  w.addDouble(v);
  return finished(w);
}

TEST(JsonWriterTest, ObjectWithMembersAndArray) {
  JsonWriter w;
  w.beginObject();
  w.addIntMember("a", 1);
  w.addDoubleMember("b", 0.5);
  w.addKey("c");
  w.beginArray();
  w.addDouble(1);
  w.addDouble(zd::MissingValue);
  w.endArray();
  w.endObject();
  EXPECT_EQ(finished(w), R"({"a":1,"b":0.5,"c":[1,null]})");
  // The size counts the characters of the text without a terminator: 1 for the brace, 5 and 7 for
  // the first two members, 4 for the key, 8 for the array, 2 commas and the closing brace make 28.
  EXPECT_EQ(w.size(), 28);
  EXPECT_FALSE(w.failed());
}

TEST(JsonWriterTest, SeparatorsAcrossNesting) {
  JsonWriter w;
  w.beginArray();
  w.beginObject();
  w.endObject();
  w.beginObject();
  w.addStringMember("s", "x");
  // The temporary array lives until the end of the full expression, so the pointer holds for the
  // whole call. The large negative value is written as a number, while NaN becomes null.
  w.addDoubleArrayMember("v", 3, std::array<double, 3>{2, -1.7e308, NAN}.data());
  w.addDoubleArrayMember("e", 0, nullptr);
  // A negative count gives an empty array just as zero does, and the null pointer is not read.
  w.addDoubleArrayMember("n", -4, nullptr);
  // A null key is written as the key "null" and a null string as the number 0, which gives
  // "null":0.
  w.addKey(nullptr);
  w.addString(nullptr);
  w.endObject();
  w.beginArray();
  w.endArray();
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
  // The member goes straight into an array and still gets its name and colon.
  w.addIntMember("m", -2147483647 - 1);
  w.endArray();
  EXPECT_EQ(finished(w),
            R"([{},{"s":"x","v":[2,-1.6999999999999999388e+308,null],"e":[],"n":[],"null":0},[],)"
            R"("m":-2147483648])");
}

// Numbers carry up to 20 significant digits with trailing zeros dropped. 1e21 would need 22 digits
// and so takes the exponent form. Only the positive missing value maps to null; its negative is an
// ordinary number.
TEST(JsonWriterTest, NumberText) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.10000000000000000555"},
      {0.5, "0.5"},
      {-3, "-3"},
      {0, "0"},
      {1e21, "1e+21"},
      {12345678901234567890.0, "12345678901234567168"},
      {zd::MissingValue, "null"},
      {-zd::MissingValue, "-1.6999999999999999388e+308"},
      {NAN, "null"},
      {inf, "null"},
      {-inf, "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;

  JsonWriter w;
  w.addDoubleMember("x", 0.1);
  EXPECT_EQ(finished(w), R"("x":0.10000000000000000555)");
}

// A quoted double takes the place of a key, so a colon follows it and the next value gets no
// comma.
TEST(JsonWriterTest, QuotedDoubleAsKey) {
  JsonWriter w;
  w.beginObject();
  w.addQuotedDouble(2.5);
  w.addDouble(1);
  w.addQuotedDouble(NAN);
  w.addDouble(2);
  w.endObject();
  EXPECT_EQ(finished(w), R"({"2.5":1,"null":2})");
}

TEST(JsonWriterTest, StringEscapes) {
  const struct {
    const char* text;
    const char* json;
  } cases[] = {
      {"", R"("")"},
      {"a\"b\\c\nd\te\xC3\xA9", R"("a\"b\\c\nd\u0009e\u00e9")"},
      {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {"\xE2\x82\xAC \x7F", "\"\\u20ac \x7F\""},
      {"\r\x01\x1F", R"("\u000d\u0001\u001f")"},
      // Not UTF-8: read through the locale (C here), else byte by byte.
      {"\xE9t\xE9", R"("\u00e9t\u00e9")"},
  };
  for (const auto& c : cases) EXPECT_EQ(stringText(c.text), c.json) << c.text;
  EXPECT_EQ(stringText(nullptr), "0");
}

TEST(JsonWriterTest, LessThanIsEscapedEverywhereInStrings) {
  EXPECT_EQ(stringText("</script><!--<"), R"("\u003c/script>\u003c!--\u003c")");
  JsonWriter w;
  w.addStringMember("t", "a<b");
  const std::string text = finished(w);
  EXPECT_EQ(text, R"("t":"a\u003cb")");
  EXPECT_EQ(text.find('<'), std::string::npos);
}

TEST(JsonWriterTest, LongStringsGrowScratchAndOutput) {
  // Longer than the scratch array and than the first output buffer.
  std::string text;
  // Of the 30000 pieces 4286 are the accented letter, which grows from 2 bytes to 6. One string is
  // thus 60000 bytes going in and 77146 coming out, quotes included.
  for (int i = 0; i < 30000; ++i) text += i % 7 == 0 ? "\xC3\xA9" : "ab";
  JsonWriter w;
  w.beginArray();
  w.addString(text.c_str());
  w.addString("short");
  w.addString(text.c_str());
  w.endArray();
  const std::string json = finished(w);

  std::string one = "\"";
  for (int i = 0; i < 30000; ++i) one += i % 7 == 0 ? "\\u00e9" : "ab";
  one += "\"";
  EXPECT_EQ(json, "[" + one + ",\"short\"," + one + "]");
  EXPECT_GT(json.size(), 65536u);
}

TEST(JsonWriterTest, CommaLocaleStillWritesPoint) {
  zd::test::NumericLocale locale;
  if (!locale.useCommaLocale()) GTEST_SKIP() << "no locale with a ',' decimal separator available";

  JsonWriter w;
  w.beginArray();
  w.addDouble(1.5);
  w.addQuotedDouble(0.25);
  w.addDouble(-0.1);
  w.endArray();
  EXPECT_EQ(finished(w), R"([1.5,"0.25":-0.10000000000000000555])");
}

// The model as a browser would read it: python's json module parses the text
// and prints it back in a canonical form that shows every value decoded.
TEST(JsonWriterTest, OutputParsesAsJson) {
  if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 not available";

  JsonWriter w;
  w.beginObject();
  w.addStringMember("text", "q\"b\\n\nt\t<e\xC3\xA9\xF0\x9F\x98\x80");
  w.addDoubleArrayMember("v", 4, std::array<double, 4>{0.1, zd::MissingValue, -2, 1e300}.data());
  w.addKey("o");
  w.beginObject();
  w.addQuotedDouble(2.5);
  w.addDouble(3);
  w.addIntMember("i", 7);
  w.endObject();
  w.addKey("a");
  w.beginArray();
  w.beginArray();
  w.endArray();
  w.addString(nullptr);
  w.addString("");
  w.endArray();
  w.endObject();
  const char* text = w.finish();
  ASSERT_NE(text, nullptr);

  const std::string dir = std::string(ZUDORI_TEST_OUTPUT);
  const std::string in = dir + "/json_writer_model.json";
  const std::string out = dir + "/json_writer_model.txt";
  FILE* f = std::fopen(in.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  // Closing flushes the buffered text to disk before python opens the file.
  std::fclose(f);
  const std::string command =
      "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
      "print(json.dumps(d, sort_keys=True, ensure_ascii=True))' '" +
      in + "' > '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << text;

  f = std::fopen(out.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char parsed[512] = {};
  const size_t n = std::fread(parsed, 1, sizeof parsed - 1, f);
  std::fclose(f);
  // Python sorts the keys and escapes non-ASCII again, so the order differs from the writing
  // order. The 20 digits of 0.1 read back as the same double and print as 0.1.
  EXPECT_EQ(
      std::string(parsed, n),
      R"({"a": [[], 0, ""], "o": {"2.5": 3, "i": 7}, "text": "q\"b\\n\nt\t<e\u00e9\ud83d\ude00", )"
      R"("v": [0.1, null, -2, 1e+300]})"
      "\n");
}

}  // namespace
