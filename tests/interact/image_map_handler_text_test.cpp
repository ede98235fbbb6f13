/*
 * Checks the text functions for image maps: reading integers, attributes and coordinate lists,
 * splitting links into pairs, and undoing HTML and percent escapes. Each test runs one function
 * over a table of inputs and expected results and prints the input on failure. Malformed input
 * gives a defined result, such as 0, an empty value or unchanged text.
 */
#include "interact/image_map_handler_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zd {
namespace {

TEST(ImageMapText, DecimalIntegers) {
  // Reading stops at the first character that is no digit. Without any digits the result is 0, and
  // values out of range clamp to the int32 limits.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{" -12x", -12}, {"+7", 7}, {"", 0}, {"-", 0}, {"x5", 0},
               {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(readDecimalInt32(c.text), c.value) << c.text;
}

TEST(ImageMapText, AttributesStartAfterABlankOutsideValues) {
  const struct {
    const char* tag;
    const char* name;
    const char* value;
  } cases[] = {
      {"<area title=\"a b\" coords='1,2,3'", "title", "a b"},
      {"<area TITLE='q'", "title", "q"},
      {"<area title=plain next=1", "title", "plain"},
      {"<area title=\"unclosed", "title", "unclosed"},
      {"<area title=\"\"", "title", ""},
      // 'subtitle' is not "title".
      {"<area subtitle=\"no\"", "title", ""},
      {"<area subtitle=\"no\" title=\"yes\"", "title", "yes"},
      // "title=" inside a quoted or an unquoted href is no attribute.
      {"<area href=\"p?x=1 title=no\" coords='1,2,3'", "title", ""},
      {"<area href=p?title=no title=\"yes\"", "title", "yes"},
      {"<area href='a' coords=\"5,6,7\"", "coords", "5,6,7"},
      {"<area coords =\"5,6,7\"", "coords", ""},
      {"title=\"first\"", "title", ""},
      {"", "title", ""},
  };
  // A missing attribute and an empty one both give an empty text. A blank before '=' hides the
  // name, and so does standing at the very start, where no blank precedes it.
  for (const auto& c : cases)
    EXPECT_EQ(std::string(imageMapAttribute(c.tag, c.name)), c.value) << c.tag;
}

TEST(ImageMapText, EntitiesDecodeAsTheMapWriterEscapes) {
  // Decoded characters are written as UTF-8: 233 is 0xE9 and becomes the two bytes C3 A9.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"A &#66; &amp; C", "A B & C"},
      {"&lt;b&gt; &quot;x&quot; &apos;y&#39;", "<b> \"x\" 'y'"},
      {"&#x41;&#X42;&#x1F600;", "AB\xF0\x9F\x98\x80"},
      {"caf&#233;", "caf\xC3\xA9"},
      {"&#1114111;", "\xF4\x8F\xBF\xBF"},
      // Left as written: 0, too many digits, beyond 0x10FFFF, surrogates,
      // no digits, no ';', unknown names; decoded text is not read again.
      {"a&#0;b", "a&#0;b"},
      {"&#12345678;", "&#12345678;"},
      {"&#x110000;", "&#x110000;"},
      {"&#xD800;", "&#xD800;"},
      {"&#;&#x;", "&#;&#x;"},
      {"&#66", "&#66"},
      {"&#6a;", "&#6a;"},
      {"&nbsp;&AMP;", "&nbsp;&AMP;"},
      {"&amp;#66;", "&#66;"},
      {"&", "&"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    decodeHtmlEntities(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(ImageMapText, PercentEscapesAreBytes) {
  // In "%%41" the first '%' starts no valid escape and stays, and reading goes on at the second. A
  // '+' is not turned into a blank.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"%41", "A"}, {"%C3%A9", "\xC3\xA9"}, {"%e9", "\xE9"}, {"abc%4", "abc%4"},
      {"5%/yr", "5%/yr"}, {"%zz%4g", "%zz%4g"}, {"a+b", "a+b"}, {"%%41", "%A"},
      // A NUL would cut the value short for every reader.
      {"a%00b", "a%00b"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    percentDecode(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(ImageMapText, QueryPairs) {
  // Entities are decoded before the split; otherwise the '&' of "&#66;" would end the value of c.
  // Only the first '=' separates key from value, and empty pieces between '&' add no pair.
  const struct {
    const char* href;
    std::vector<std::string> pairs;
  } cases[] = {
      {"page?A=1&a=2&b", {"path", "page", "a", "1\x1F" "2", "b", ""}},
      {"page", {"path", "page"}},
      {"", {"path", ""}},
      {"x?path=p2&&", {"path", "x\x1Fp2"}},
      {"p?a=1&amp;b=%41+&c=&#66;", {"path", "p", "a", "1", "b", "A+", "c", "B"}},
      {"p?k=a=b", {"path", "p", "k", "a=b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pairs;
    appendQueryPairs(c.href, pairs);
    EXPECT_EQ(pairs, c.pairs) << c.href;
  }
}

TEST(ImageMapText, Coordinates) {
  const struct {
    const char* text;
    std::vector<int32_t> values;
  } cases[] = {
      {"1,2,3,4", {1, 2, 3, 4}},
      {"-5,-6,7,8", {-5, -6, 7, 8}},
      {" 1 , 2 ,3", {1, 2, 3}},
      {"1,,2,3", {1, 0, 2, 3}},
      {"-,1,2", {0, 1, 2}},
      {"99999999999,0,-99999999999", {INT32_MAX, 0, INT32_MIN}},
      {"1,2", {}},
      {"", {}},
      {"1e30,0,5,5", {}},
      {"a,b,c", {}},
      {"1,2,3,4px", {}},
  };
  for (const auto& c : cases) {
    // The 42 shows that values are appended and earlier ones stay. A list with fewer than three
    // values, or with one that can't be read, adds nothing and returns 0.
    std::vector<int32_t> out = {42};
    EXPECT_EQ(appendAreaCoords(c.text, out), static_cast<int32_t>(c.values.size())) << c.text;
    std::vector<int32_t> expected = {42};
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    EXPECT_EQ(out, expected) << c.text;
  }
}

}  // namespace
}  // namespace zd
