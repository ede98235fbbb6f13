/*
 * Lays out glyphs in a LineOfGlyphs, draws them through the device's text call and compares the
 * text elements written. textOf() does this for a single face and also has xmllint check the
 * document; the run-splitting test builds its own line from two faces and several colours. Each
 * glyph advances 7, so an expected textLength is 7 times the number of characters. Ids are
 * renumbered from 1 by body().
 */
#include <gtest/gtest.h>

#include <string>

#include "draw/meta_draw_impl.h"
#include "vector/svg_test_support.h"

namespace zd::test {
namespace {

// The text elements' content and attributes of a device holding text.
std::string textOf(const std::u32string& chars, NamedFace& face, const char* options = nullptr) {
  // Declared before dev, which takes its address, so it is destroyed after dev.
  MetaDrawImpl rec(nullptr);
  if (options) rec.setOutputOptions(options);
  SvgDevice dev(&rec);
  dev->setSize(200, 50, 0xFF000000u);
  LineOfGlyphs glyphs(&face);
  glyphs.add(chars);
  dev->text(&glyphs, 0, glyphs.getGlyphCount(), 10, 30, 0x202020);
  expectWellFormed(dev.doc(), "text.svg");
  return dev.body();
}

TEST(SvgText, StyleAndPosition) {
  NamedFace face("Liberation Sans", true, true, 16);
  // The style attribute is in double quotes because the family name inside it is in single quotes.
  // Two glyphs give the length 14, and the position is written without a half-pixel shift.
  EXPECT_EQ(textOf(U"ab", face),
            "<text id='b1' style=\"font-family:'Liberation Sans';font-size:16px;"
            "font-style:italic;font-weight:bold;\" x='10' y='30' textLength='14'>ab</text>"
            "<use xlink:href='#b1' fill='#202020'/>");
}

TEST(SvgText, MarkupCharactersAndUtf8) {
  NamedFace face("F");
  const std::string body = textOf(U"a<b & c\u00E9\u20AC\U0001F600", face);
  // Markup characters become numeric references, while the others are written as raw UTF-8 of two,
  // three and four bytes.
  EXPECT_NE(body.find(">a&#60;b &#38; c\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</text>"),
            std::string::npos)
      << body;
}

// Characters XML cannot carry become U+FFFD; tab, LF and CR stay.
TEST(SvgText, ControlsNoncharactersAndSurrogatesAreReplaced) {
  NamedFace face("F");
  std::u32string chars = U"a";
  // A string literal cannot spell a surrogate or a value above 0x10FFFF, so the characters are
  // appended by number. The first six are replaced one for one.
  for (char32_t c : {char32_t{1}, char32_t{0x1F}, char32_t{0xFFFE}, char32_t{0xFFFF},
                     char32_t{0xD800}, char32_t{0x110000}, char32_t{9}, char32_t{10}})
    chars.push_back(c);
  const std::string body = textOf(chars, face);
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_NE(body.find(">a" + fffd + fffd + fffd + fffd + fffd + fffd + "\t\n</text>"),
            std::string::npos)
      << body;
}

TEST(SvgText, RightToLeftRunsInTspans) {
  NamedFace face("F");
  const std::string mixed = textOf(U"abc\u05D0\u05D1def", face);
  // The glyphs stand in visual order, left to right, so the run is written reversed to give the
  // reading order. &#8206; is the left-to-right mark, put before the Latin text that follows.
  EXPECT_NE(mixed.find("<tspan style='unicode-bidi:embed'>\xD7\x91\xD7\x90"
                       "</tspan>&#8206;def</text>"),
            std::string::npos)
      << mixed;
  EXPECT_NE(mixed.find(">abc<tspan"), std::string::npos);
  // No text length with a right-to-left letter by default; with 2 there is.
  EXPECT_EQ(mixed.find("textLength"), std::string::npos);
  EXPECT_NE(textOf(U"a\u05D0", face, "precisetext=2").find("textLength='14'"), std::string::npos);
  // With 0 the length is left out even for plain Latin text.
  EXPECT_EQ(textOf(U"ab", face, "precisetext=0").find("textLength"), std::string::npos);
  // Ending with right-to-left letters: no mark; starting with them: the
  // tspan comes first.
  const std::string ending = textOf(U"a\u05D0", face);
  EXPECT_NE(ending.find(">a<tspan style='unicode-bidi:embed'>\xD7\x90</tspan></text>"),
            std::string::npos)
      << ending;
  const std::string starting = textOf(U"\u05D0a", face);
  // The tspan directly after the y attribute also shows that no textLength was written.
  EXPECT_NE(starting.find(" y='30'><tspan style='unicode-bidi:embed'>\xD7\x90</tspan>&#8206;a<"),
            std::string::npos)
      << starting;
}

// A family name from a font file reaches an attribute and a CSS string.
TEST(SvgText, FamilyNamesAreEscaped) {
  struct Case {
    const char* family;
    const char* written;
  };
  // The name passes through two layers. For the CSS string an apostrophe gets a backslash and a
  // backslash is doubled; for the attribute the double quote, &, < and > become references.
  // Control bytes and incomplete UTF-8 sequences are dropped: \xC3 before "(" goes, the complete
  // four-byte character stays. An empty name still gives an empty quoted string.
  const Case cases[] = {
      {"O'Neil \"Sans\"", "O\\'Neil &#34;Sans&#34;"},
      {"a&b<c>d\\e", "a&#38;b&#60;c&#62;d\\\\e"},
      {"x\x01y\x7Fz\x1B", "xyz"},
      {"bad\xC3(\xE2\x82utf8\xF0\x9F\x98\x80", "bad(utf8\xF0\x9F\x98\x80"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    NamedFace face(c.family);
    const std::string body = textOf(U"x", face);
    EXPECT_NE(body.find(std::string("font-family:'") + c.written + "';"), std::string::npos)
        << body;
  }
}

TEST(SvgText, RunsSplitByColourAndFace) {
  NamedFace a("A");
  NamedFace b("B");
  SvgDevice dev;
  LineOfGlyphs glyphs(&a);
  glyphs.add(U"ab");
  glyphs.add(U"c", 0x00FF00);
  // Has the default colour like "ab", but the other face alone is enough to start a new text
  // element.
  glyphs.add(U"d", 0xFFFFFFFFu, true, &b);
  glyphs.add(U"e", 0xFF000000u);  // no colour: not written
  glyphs.add(U"f", 0xFFFFFFFFu, false);  // nothing rendered in its run
  dev->text(&glyphs, 0, glyphs.getGlyphCount(), 0, 20, 0x0000FF);
  const std::string body = dev.body();
  EXPECT_NE(body.find(">ab</text><use xlink:href='#b1' fill='#0000ff'/>"), std::string::npos)
      << body;
  // The run starts at 14, after the two advances of 7 for "ab".
  EXPECT_NE(body.find(" x='14' y='20' textLength='7'>c</text><use xlink:href='#b2' "
                      "fill='#00ff00'/>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("font-family:'B';"), std::string::npos);
  EXPECT_EQ(body.find(">e<"), std::string::npos);
  EXPECT_EQ(body.find(">f<"), std::string::npos);
  EXPECT_EQ(body.find("b4"), std::string::npos);  // three texts, no serial for the others
}

}  // namespace
}  // namespace zd::test
