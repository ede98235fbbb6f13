// Block and image tag attributes, alignment words and the readers of the
// numbers in markup values.
#include "text/block_attributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace zd {
namespace {

// The attributes of a tag text, parsed from a mutable copy whose "*>" end is
// handed over as the parser expects.
struct Parsed {
  // The parser writes into this buffer, and the attributes may hold pointers into it, so it has to
  // live as long as they do. Moving a Parsed keeps the buffer's address; a copy would get a new
  // buffer while its pointers still led to the old one.
  std::vector<wchar_t> text;
  BlockAttributes a;
  // A null source reads as "<null>", since a wstring must not be built from a null pointer and an
  // empty source should look different.
  std::wstring source() const { return a.imageSource ? std::wstring(a.imageSource) : L"<null>"; }
};

Parsed parse(const std::wstring& tag, bool closed = true) {
  Parsed p;
  std::wstring t = closed ? tag + L"*>rest" : tag;
  p.text.assign(t.begin(), t.end());
  p.text.push_back(0);
  // The end lies just past "*>": for "block" that is offset 5 + 2 = 7, at the "r" of "rest". A tag
  // left open passes null instead, and the terminating 0 bounds the text.
  wchar_t* end = closed ? p.text.data() + tag.size() + 2 : nullptr;
  parseBlockAttributes(p.a, p.text.data(), end);
  return p;
}

// The fields get values unlike their defaults first, so that one the parser failed to reset would
// show.
TEST(BlockAttributes, DefaultsAreSetAnewButTheCursorStays) {
  BlockAttributes a;
  a.halign = 3;
  a.margin[2] = 9;
  a.lineSpacing = 4;
  a.breakKind = '<';
  wchar_t text[] = L"x";
  a.next = text;
  // An array rather than a literal pointer, because the parser overwrites the '*' at index 5 with
  // 0.
  wchar_t tag[] = L"block*>";
  parseBlockAttributes(a, tag, tag + 7);
  EXPECT_EQ(a.halign, 5);
  EXPECT_EQ(a.valign, 0);
  EXPECT_EQ(a.width, -1);
  EXPECT_EQ(a.maxWidth, -1);
  EXPECT_EQ(a.maxLines, -1);
  EXPECT_EQ(a.margin[2], 0);
  EXPECT_EQ(a.lineSpacing, 1.0);
  EXPECT_EQ(a.bgColor, 0xFF000000u);
  EXPECT_EQ(a.edgeColor, 0xFFFFFFFFu);
  EXPECT_EQ(a.rtl, 0);
  EXPECT_EQ(a.breakKind, '<');
  EXPECT_EQ(a.next, text);
  EXPECT_EQ(tag[5], 0) << "the closing '*' ends the tag text";
}

TEST(BlockAttributes, AlignmentSizesAndMaxWidth) {
  Parsed p = parse(L"block,halign=center,valign=top,width=200");
  EXPECT_EQ(p.a.halign, 3);
  EXPECT_EQ(p.a.valign, 1);
  // No maxwidth was given here, so the width serves as the limit too.
  EXPECT_EQ(p.a.width, 200);
  EXPECT_EQ(p.a.maxWidth, 200);
  EXPECT_EQ(p.a.height, -1);

  Parsed s = parse(L"block,size=50");
  EXPECT_EQ(s.a.width, 50);
  EXPECT_EQ(s.a.height, 50);

  // An explicit maxwidth wins over the width given before it: 30, not 80.
  Parsed m = parse(L"block,width=80,maxwidth=30,truncate=2,raisedeffect=-3");
  EXPECT_EQ(m.a.maxWidth, 30);
  EXPECT_EQ(m.a.maxLines, 2);
  EXPECT_EQ(m.a.raisedEffect, -3);

  // A value without digits yields 0, which differs from the -1 of an absent attribute.
  EXPECT_EQ(parse(L"block,width=abc").a.width, 0);
  EXPECT_EQ(parse(L"block,HALIGN=right").a.halign, 6);
  EXPECT_EQ(parse(L"block, halign =right").a.halign, 6);
}

TEST(BlockAttributes, MarginsAndCorners) {
  struct Case {
    const wchar_t* tag;
    int32_t top, bottom, left, right;
  } cases[] = {
      {L"block,margin=4", 4, 4, 4, 4},
      {L"block,margin=1 2", 0, 0, 1, 2},
      {L"block,margin=1 2 3", 3, 0, 1, 2},
      {L"block,margin=1 2 3 4", 3, 4, 1, 2},
      {L"block,margin=1.5 -2.5 2.4 9", 2, 9, 2, -2},
      {L"block,margin=", 0, 0, 0, 0},
      {L"block,margin=x", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.tag);
    EXPECT_EQ(p.a.margin[0], c.top) << std::wstring(c.tag).size();
    EXPECT_EQ(p.a.margin[1], c.bottom);
    EXPECT_EQ(p.a.margin[2], c.left);
    EXPECT_EQ(p.a.margin[3], c.right);
  }

  // Corners differ from margins: unless four numbers are given, the first applies to every corner,
  // so "1 2 3" gives 1 throughout.
  struct Corners {
    const wchar_t* tag;
    int32_t r[4];
  } corners[] = {
      {L"block,roundedcorners=5 6", {5, 5, 5, 5}},
      {L"block,roundedcorners=1 2 3 4", {1, 2, 3, 4}},
      {L"block,roundedcorners=1 2 3", {1, 1, 1, 1}},
      {L"block,roundedcorners=2.5", {3, 3, 3, 3}},
      {L"block,roundedcorners", {0, 0, 0, 0}},
  };
  for (const Corners& c : corners) {
    Parsed p = parse(c.tag);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.a.cornerRadius[i], c.r[i]) << i;
  }
}

TEST(BlockAttributes, ColoursAngleLineSpacingAndDirection) {
  Parsed p = parse(L"block,bgcolor=FF8000,edgecolor=0x123456,angle=30.5,linespacing=2");
  EXPECT_EQ(p.a.bgColor, 0xFF8000u);
  EXPECT_EQ(p.a.edgeColor, 0x123456u);
  EXPECT_DOUBLE_EQ(p.a.angle, 30.5);
  EXPECT_DOUBLE_EQ(p.a.lineSpacing, 2.0);
  EXPECT_EQ(parse(L"block,color=ff").a.bgColor, 0xFFu);

  // A positive number gives 2; zero or a missing value gives 1; a negative number gives 0, the
  // same as no attribute at all.
  struct Rtl {
    const wchar_t* tag;
    int32_t rtl;
  } rtl[] = {{L"block,rtl=1", 2}, {L"block,rtl=7", 2}, {L"block,rtl=0", 1},
             {L"block,rtl", 1},   {L"block,rtl=-1", 0}, {L"block", 0}};
  for (const Rtl& r : rtl) EXPECT_EQ(parse(r.tag).a.rtl, r.rtl) << r.rtl;
}

TEST(BlockAttributes, HostileNumbersAreClamped) {
  Parsed p = parse(L"block,width=99999999,height=1e9,maxwidth=5000");
  EXPECT_EQ(p.a.width, 4096);
  EXPECT_EQ(p.a.height, 1) << "a decimal integer stops at the 'e'";
  EXPECT_EQ(p.a.maxWidth, 4096);
  EXPECT_EQ(parse(L"block,size=99999999999999999999").a.width, 4096);
  EXPECT_EQ(parse(L"block,width=-5").a.width, -5) << "negative sizes stay as read";
  // The line count is not held to the 4096 of the sizes; it stops at the end of the integer range.
  EXPECT_EQ(parse(L"block,truncate=-99999999999999").a.maxLines, INT32_MIN);

  // In text order the huge values are left and right, and the NaN is top, hence the indexes 2, 3
  // and 0.
  Parsed m = parse(L"block,margin=1e300 -1e300 nan,roundedcorners=1e20");
  EXPECT_EQ(m.a.margin[2], 4096);
  EXPECT_EQ(m.a.margin[3], -4096);
  EXPECT_EQ(m.a.margin[0], 0) << "NaN";
  EXPECT_EQ(m.a.cornerRadius[0], 4096);

  EXPECT_EQ(parse(L"block,angle=nan").a.angle, 0);
  EXPECT_EQ(parse(L"block,angle=inf").a.angle, 0);
  // NaN falls back to the default spacing of 1.0, while readable numbers are brought into 0 to
  // 100.
  EXPECT_EQ(parse(L"block,linespacing=nan").a.lineSpacing, 1.0);
  EXPECT_EQ(parse(L"block,linespacing=1e10").a.lineSpacing, 100.0);
  EXPECT_EQ(parse(L"block,linespacing=-3").a.lineSpacing, 0.0);
}

// Commas inside a symbol's parentheses belong to the source, and reading goes on with the next
// attribute after the ')'. The ')' itself is cut off, so the expected sources end without it.
TEST(BlockAttributes, ImageSources) {
  Parsed poly = parse(L"img=@polygon(0,0,10,0,5,10),width=12");
  EXPECT_EQ(poly.source(), L"@polygon(0,0,10,0,5,10");
  EXPECT_EQ(poly.a.width, 12);

  Parsed one = parse(L"img=@square(3),height=7");
  EXPECT_EQ(one.source(), L"@square(3");
  EXPECT_EQ(one.a.height, 7);

  Parsed file = parse(L"img=pic(1).png,width=4");
  EXPECT_EQ(file.source(), L"pic(1).png") << "only symbols take a parameter list";
  EXPECT_EQ(file.a.width, 4);

  Parsed res = parse(L"img=@/logo,width=4");
  EXPECT_EQ(res.source(), L"@/logo");

  Parsed open = parse(L"img=@polygon(0,1,2,width=9");
  EXPECT_EQ(open.source(), L"@polygon(0,1,2,width=9") << "without ')' the rest is not read";
  EXPECT_EQ(open.a.width, -1);

  Parsed unclosed = parse(L"img=@star(5,width=3", false);
  EXPECT_EQ(unclosed.source(), L"@star(5,width=3");
  EXPECT_EQ(unclosed.a.width, -1);
}

// Words match whole and in either case, without trimming: " right" and "cent" give 0. As
// "baseline" is 0 too, the result cannot tell it from an unknown word.
TEST(BlockAttributes, AlignmentWords) {
  struct Case {
    const wchar_t* word;
    int32_t code;
  } cases[] = {{L"top", 1},      {L"topleft", 1},     {L"BOTTOM", 2},   {L"center", 3},
               {L"centered", 3}, {L"middle", 3},      {L"abscenter", 4}, {L"AbsMiddle", 4},
               {L"baseline", 0}, {L"left", 5},        {L"RIGHT", 6},    {L" right", 0},
               {L"cent", 0},     {L"", 0},            {L"xyz", 0}};
  for (const Case& c : cases) EXPECT_EQ(parseAlignment(c.word), c.code) << c.code;
  EXPECT_EQ(parseAlignment(nullptr), 0);
}

TEST(MarkupNumbers, ReadIntHexAndReal) {
  // Base 0 takes the base from the prefix, so "017" is 1 * 8 + 7 = 15, while base 10 reads the
  // same text as 17 and stops at the 'x' of "0x1F".
  auto i0 = [](const wchar_t* s) { return readMarkupInt(s, s + std::wcslen(s), 0); };
  auto i10 = [](const wchar_t* s) { return readMarkupInt(s, s + std::wcslen(s), 10); };
  auto hex = [](const wchar_t* s) { return readMarkupHex(s, s + std::wcslen(s)); };
  auto real = [](const wchar_t* s) { return readMarkupReal(s, s + std::wcslen(s)); };
  EXPECT_EQ(i0(L" 20 "), 20);
  EXPECT_EQ(i0(L"0x1F"), 31);
  EXPECT_EQ(i0(L"017"), 15);
  EXPECT_EQ(i0(L"-12abc"), -12);
  EXPECT_EQ(i0(L"09"), 0) << "octal stops at 9";
  EXPECT_EQ(i10(L"017"), 17);
  EXPECT_EQ(i10(L"0x1F"), 0);
  EXPECT_EQ(i0(L"abc"), 0);
  EXPECT_EQ(i0(L"99999999999999999999999"), INT32_MAX);
  EXPECT_EQ(i0(L"-99999999999999999999999"), INT32_MIN);
  EXPECT_EQ(i0(L"-2147483648"), INT32_MIN);
  EXPECT_EQ(hex(L"FF0000"), 0xFF0000u);
  EXPECT_EQ(hex(L"0x80ff00ff"), 0x80FF00FFu);
  EXPECT_EQ(hex(L"ffffffffff"), 0xFFFFFFFFu);
  EXPECT_EQ(hex(L"zz"), 0u);
  // A minus sign wraps around in 32 bits, whereas too many digits stop at the largest value.
  EXPECT_EQ(hex(L"-1"), 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(real(L" 12.5pt"), 12.5);
  EXPECT_DOUBLE_EQ(real(L"-1e3"), -1000);
  EXPECT_DOUBLE_EQ(real(L"+.5"), 0.5);
  EXPECT_EQ(real(L"x1"), 0);
  EXPECT_EQ(real(L"+-1"), 0);
  // Infinity and NaN come through the reader as they are, so a caller that needs a bounded number
  // has to check for them.
  EXPECT_TRUE(std::isinf(real(L"1e999")));
  EXPECT_EQ(real(L"1e-999"), 0);
  EXPECT_TRUE(std::isnan(real(L"nan")));

  // Each scan returns where it stopped, ready for the next: the first stops at the blank after
  // "1", the second skips that blank and reads 2.5. At "x" the position comes back unmoved and the
  // value is 0; the unmoved position is what tells the end of a list from a real 0.
  const wchar_t* s = L"1 2.5 x";
  double v = 0;
  const wchar_t* after = scanMarkupReal(s, s + 7, v);
  EXPECT_EQ(after, s + 1);
  after = scanMarkupReal(after, s + 7, v);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(scanMarkupReal(after, s + 7, v), after);
  EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace zd
