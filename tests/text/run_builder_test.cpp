// The run builder: run tags applied to the style, and the glyph records it
// appends, seen through the run's container. Runs are built under textMutex
// as the interpreter builds them.
#include "text/run_builder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/resources.h"
#include "draw/draw_area.h"
#include "text/font_driver.h"
#include "text/font_face.h"
#include "text/glyph_container_impl.h"
#include "text/text_style.h"

namespace zd {
namespace {

constexpr uint32_t kAdvance = 0xFFFF;

struct Built {
  std::vector<GlyphRecord> records;
  size_t capacity = 0;  // of the run's own record store
  bool hasLevels = false;
  size_t levelCount = 0;
  std::string firstFaceFile;
};

// Builds one run of text with a style that starts as the interpreter's first
// style would (Liberation Sans at 12 points) and is left in `style` for
// inspection; TearDown empties it under the lock.
class RunBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    setFontSearchPath(ZUDORI_TEST_FONTS);
    area = createDrawArea();
    style.fontName = "LiberationSans-Regular.ttf";
    style.size = 12;
  }
  void TearDown() override {
    {
      CountedLock lock(textMutex);
      style.dropFace();
      while (style.saved) style.pop();
      style.dropFace();
    }
    area->release();
  }

  Built build(const std::wstring& text) {
    Built b;
    wide.assign(text.begin(), text.end());
    wide.push_back(0);
    CountedLock lock(textMutex);
    style.text = wide.data();
    style.rtlSeen = false;
    std::unique_ptr<TTFTextImpl> run = buildTextRun(area, style, 0, false, false);
    b.records = run->container->records;
    b.capacity = run->container->records.capacity();
    b.hasLevels = run->levels != nullptr;
    if (run->levels) b.levelCount = run->levels->size();
    for (const GlyphRecord& r : b.records) {
      if (r.face) {
        b.firstFaceFile = r.face->getFileName();
        break;
      }
    }
    // Each record's face and glyph reference lives as long as the run; the
    // copies above only read plain values.
    return b;
  }

  static std::u32string chars(const Built& b) {
    std::u32string s;
    for (const GlyphRecord& r : b.records) s.push_back(static_cast<char32_t>(r.character));
    return s;
  }

  DrawArea* area = nullptr;
  TextStyle style;
  std::vector<wchar_t> wide;
};

TEST_F(RunBuilder, RecordsCarryTheFaceMetricsAndTheStyle) {
  style.textAACode = 3;
  Built b = build(L"<*bgcolor=123456,underline=2,xoffset=3,yoffset=-4*>Ab");
  ASSERT_EQ(chars(b), U"Ab");
  for (const GlyphRecord& r : b.records) {
    ASSERT_NE(r.face, nullptr);
    ASSERT_NE(r.glyph, nullptr);
    EXPECT_GT(r.ascent, 0);
    EXPECT_GT(r.descent, 0);
    EXPECT_EQ(r.shapedCharacter, 0u);
    EXPECT_EQ(r.textAACode, 3);
    EXPECT_EQ(r.color, 0xFFFFFFFFu);
    EXPECT_EQ(r.bgColor, 0x123456u);
    EXPECT_EQ(r.underline, 2);
    EXPECT_EQ(r.xOffset, 3);
    EXPECT_EQ(r.yOffset, -4);
  }
  CountedLock lock(textMutex);
  ASSERT_NE(style.face, nullptr) << "the face stays in the style for the next run";
  EXPECT_EQ(b.records[0].ascent, style.face->ascent);
  EXPECT_EQ(b.records[0].descent, style.face->descent);
  EXPECT_EQ(b.records[0].belowBaseline, style.face->lineSpacing - style.face->ascent);
}

// A recording keeps each text's records as long as it lives: a run holds
// room for the records it has, not for a text of a usual length.
TEST_F(RunBuilder, RunsHoldNoRoomBeyondTheirRecords) {
  const struct {
    const wchar_t* text;
    size_t records;
  } cases[] = {
      {L"47.382812", 9},
      {L"7", 1},
      {L"<*color=FF0000*>ab<*color=0000FF*>c", 3},
      {L"a<*advance=5*>", 2},
      {L"", 0},
  };
  for (const auto& c : cases) {
    Built b = build(c.text);
    EXPECT_EQ(b.records.size(), c.records);
    EXPECT_EQ(b.capacity, b.records.size()) << std::wstring(c.text).size();
  }
}

TEST_F(RunBuilder, ColoursApplyPerRecord) {
  Built b = build(L"<*color=FF0000*>a<*color=0000FF*>b<*color*>c");
  ASSERT_EQ(chars(b), U"abc");
  EXPECT_EQ(b.records[0].color, 0xFF0000u);
  EXPECT_EQ(b.records[1].color, 0x0000FFu);
  EXPECT_EQ(b.records[2].color, 0u) << "a tag without value reads 0";
}

TEST_F(RunBuilder, FontPushesAndSlashFontPops) {
  Built b = build(L"<*font,color=FF0000*>re<*/font*>pl");
  ASSERT_EQ(chars(b), U"repl");
  EXPECT_EQ(b.records[1].color, 0xFF0000u);
  EXPECT_EQ(b.records[2].color, 0xFFFFFFFFu);
  EXPECT_EQ(style.saved, nullptr);

  Built m = build(L"<*font= LiberationMono-Regular.ttf ,size=20*>m<*/font*>s");
  ASSERT_EQ(chars(m), U"ms");
  EXPECT_NE(m.firstFaceFile.find("LiberationMono"), std::string::npos) << m.firstFaceFile;
  EXPECT_NE(m.records[0].face, m.records[1].face);
  EXPECT_GT(m.records[0].ascent, m.records[1].ascent) << "20 points, then back to 12";
  EXPECT_EQ(style.fontName, "LiberationSans-Regular.ttf");
  EXPECT_EQ(style.size, 12);

  // Pushes nest; an unmatched pop changes nothing.
  build(L"<*font=a.ttf*><*font=b.ttf*>");
  EXPECT_EQ(style.fontName, "b.ttf");
  build(L"<*/font*>");
  EXPECT_EQ(style.fontName, "a.ttf");
  build(L"<*/font*><*/font*><*/font*>");
  EXPECT_EQ(style.fontName, "LiberationSans-Regular.ttf");
  EXPECT_EQ(style.saved, nullptr);
}

TEST_F(RunBuilder, FontNamesAreTrimmedCutAndConvertedInTheLocale) {
  build(L"<*font=\tname.ttf  *>");
  EXPECT_EQ(style.fontName, "name.ttf");
  build(std::wstring(L"<*font=") + std::wstring(600, L'n') + L"*>");
  EXPECT_EQ(style.fontName, std::string(511, 'n'));
  // The tests run in the "C" locale, which has no conversion for U+00E9.
  build(L"<*font=ab\u00E9cd*>");
  EXPECT_EQ(style.fontName, "ab");
}

TEST_F(RunBuilder, FontNamesUseTheProcessLocale) {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
  build(L"<*font=ab\u00E9\U0010FFFF*>");
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(style.fontName, "ab\xC3\xA9\xF4\x8F\xBF\xBF");
  // The longest name that fits: 511 characters of four bytes each.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  build(std::wstring(L"<*font=") + std::wstring(600, L'\U0010FFFF') + L"*>");
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(style.fontName.size(), 511u * 4);
}

TEST_F(RunBuilder, SizesAndFaces) {
  Built none = build(L"<*size=0*>abc");
  EXPECT_TRUE(none.records.empty());
  EXPECT_EQ(style.face, nullptr) << "no face is asked for at size 0";

  struct Case {
    const wchar_t* text;
    double size, width;
  } cases[] = {
      {L"<*SIZE=20*>", 20, 0},         {L"<* size = 20 *>", 20, 0},
      {L"<*sizes=20*>", 12, 0},        {L"<*width=7,height=30*>", 30, 7},
      {L"<*width=7,size=9*>", 9, 0},   {L"<*size=1e300*>", 1024, 0},
      {L"<*height=-1e300*>", -1024, 0}, {L"<*size=nan*>", 0, 0},
      {L"<*width=inf*>", 12, 1024},
  };
  for (const Case& c : cases) {
    style.size = 12;
    style.width = 0;
    build(c.text);
    EXPECT_EQ(style.size, c.size) << c.size;
    EXPECT_EQ(style.width, c.width) << c.width;
  }
}

TEST_F(RunBuilder, HugeSizesStillDrawAtTheCap) {
  Built capped = build(L"<*size=1e300*>x");
  Built at1024 = build(L"<*size=1024*>x");
  ASSERT_EQ(chars(capped), U"x");
  ASSERT_EQ(chars(at1024), U"x");
  EXPECT_EQ(capped.records[0].ascent, at1024.records[0].ascent);
}

TEST_F(RunBuilder, SuperAndSubscript) {
  Built sup = build(L"x<*super*>2");
  ASSERT_EQ(chars(sup), U"x2");
  EXPECT_EQ(sup.records[0].yOffset, 0);
  EXPECT_EQ(sup.records[1].yOffset, 5);
  EXPECT_EQ(style.size, 8);
  EXPECT_LT(sup.records[1].ascent, sup.records[0].ascent);

  style.size = 12;
  style.yOffset = 0;
  Built sub = build(L"x<*sub*>2");
  EXPECT_EQ(sub.records[1].yOffset, -1);

  struct Case {
    double size;
    double shrunk;
  } cases[] = {{9, 6}, {10, 6}, {12, 8}, {3, 2}};
  for (const Case& c : cases) {
    style.size = c.size;
    build(L"<*super*>");
    EXPECT_EQ(style.size, c.shrunk) << c.size;
  }
  // The offset is set, not added; sizes compound.
  style.size = 12;
  build(L"<*super*><*super*>");
  EXPECT_EQ(style.size, 5);     // 8 * 2/3 = 5.33 -> floor(5.58)
  EXPECT_EQ(style.yOffset, 4);  // floor(8 - 4.5 + 0.5)
}

TEST_F(RunBuilder, AdvanceRecords) {
  Built b = build(L"a<*advance=20*>b<*advanceto=30*>");
  ASSERT_EQ(chars(b), (std::u32string{U'a', kAdvance, U'b', kAdvance}));
  EXPECT_EQ(b.records[1].xOffset, 20);
  EXPECT_EQ(b.records[1].yOffset, 0);
  EXPECT_EQ(b.records[1].glyph, nullptr);
  EXPECT_NE(b.records[1].face, nullptr);
  EXPECT_EQ(b.records[1].ascent, b.records[0].ascent);
  EXPECT_EQ(b.records[3].xOffset, 0);
  EXPECT_EQ(b.records[3].yOffset, 30);
  EXPECT_EQ(style.advance, 0);
  EXPECT_EQ(style.advanceTo, 0);

  EXPECT_EQ(chars(build(L"a<*advance=-5*>b")), U"ab");
  Built big = build(L"<*advance=99999999999,xoffset=-999999999,underline=5000*>a");
  EXPECT_EQ(big.records[0].xOffset, 65536);
  EXPECT_EQ(big.records[1].xOffset, -65536);
  EXPECT_EQ(big.records[1].underline, 1024);
  EXPECT_EQ(build(L"<*underline=-3*>a").records[0].underline, 0);
  EXPECT_EQ(build(L"<*advance=0x10*>").records.at(0).xOffset, 16);

  // Without a face the advance record has no metrics.
  Built bare = build(L"<*size=0,advance=4*>");
  ASSERT_EQ(bare.records.size(), 1u);
  EXPECT_EQ(bare.records[0].face, nullptr);
  EXPECT_EQ(bare.records[0].ascent, 0);
}

TEST_F(RunBuilder, LiteralsTagsAndSkippedCharacters) {
  struct Case {
    const wchar_t* text;
    std::u32string drawn;
  } cases[] = {
      {L"a<<*b", U"a<*b"},      {L"<*>x", U"x"},        {L"x*>y", U"x*>y"},
      {L"a<**>b", U"ab"},       {L"a<*nothing*>b", U"ab"}, {L"a\uFFFFb", U"ab"},
      {L"a<*color=FF", U"a"},   {L"<", U"<"},           {L"a<*", U"a"},
  };
  for (const Case& c : cases) EXPECT_EQ(chars(build(c.text)), c.drawn);
}

TEST_F(RunBuilder, ASurrogatePairIsOneCharacter) {
  // U+1F600 as the wide text holds it; whether the font has it or not (the
  // missing-glyph box stands in), it is one record of the whole character.
  Built pair = build(std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDE00), L'b'});
  EXPECT_EQ(chars(pair), U"a\U0001F600b");
  // A surrogate without its partner is drawn as the unit it is.
  Built lone = build(std::wstring{wchar_t(0xD83D), L'b'});
  EXPECT_EQ(chars(lone), std::u32string({0xD83D, U'b'}));
}

TEST_F(RunBuilder, RightToLeftCharactersGetLevels) {
  style.fontName = "DejaVuSans.ttf";
  Built ltr = build(L"abc");
  EXPECT_FALSE(ltr.hasLevels);
  EXPECT_FALSE(style.rtlSeen);
  Built rtl = build(L"a\u05D0\u05D1");
  EXPECT_TRUE(style.rtlSeen);
  ASSERT_TRUE(rtl.hasLevels);
  EXPECT_EQ(rtl.levelCount, rtl.records.size());
  EXPECT_EQ(rtl.records.size(), 3u);
}

}  // namespace
}  // namespace zd
