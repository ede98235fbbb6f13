#include "text/bidi.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "fake_font.h"
#include "text/font_face.h"
#include "text/glyph_container_impl.h"

namespace zd {
namespace {

using test::FakeFace;
using test::FakeGlyph;

constexpr int32_t kAA = 5;

// One record per character, each with its glyph: the face is set to render
// every character. Its log is cleared afterwards so that it shows only what
// the pass asked for.
std::vector<GlyphRecord> makeRecords(FakeFace& face, const std::u32string& text) {
  face.rendersAll = true;
  std::vector<GlyphRecord> records;
  for (char32_t ch : text) {
    GlyphRecord r;
    r.character = static_cast<uint32_t>(ch);
    r.face = &face;
    r.textAACode = kAA;
    r.glyph = face.renderGlyph(static_cast<int32_t>(ch), kAA);
    records.push_back(r);
  }
  face.rendered.clear();
  face.renderedAA.clear();
  return records;
}

int32_t glyphCharacter(const GlyphRecord& r) {
  return r.glyph == nullptr ? -1 : static_cast<FakeGlyph*>(r.glyph)->character;
}

// -- class table ----------------------------------------------------------------

TEST(BidiClassOf, TellingRows) {
  struct Row {
    int32_t first, last, cls;
  };
  const Row rows[] = {
      {'0', '9', kBidiEN},       {0x06F0, 0x06F0, kBidiEN}, {'A', 'A', kBidiL},
      {'a', 'a', kBidiL},        {' ', ' ', kBidiNeutral},  {'+', '+', kBidiES},
      {'-', '-', kBidiES},       {0x2212, 0x2212, kBidiES}, {'#', '%', kBidiET},
      {0x00B0, 0x00B0, kBidiET}, {',', ',', kBidiCS},       {'.', '/', kBidiCS},
      {':', ':', kBidiCS},       {0x00A0, 0x00A0, kBidiCS}, {0x0300, 0x0300, kBidiNSM},
      {0x05D0, 0x05EA, kBidiR},  {0x0627, 0x0627, kBidiAL}, {0x0660, 0x0669, kBidiAN},
      {0x200E, 0x200E, kBidiL},  {0x200F, 0x200F, kBidiR},  {0x202A, 0x202A, kBidiNeutral},
      // Where the table keeps the older data.
      {0x0600, 0x0603, kBidiAL}, {0x06DD, 0x06DD, kBidiAL}, {0x06DE, 0x06DE, kBidiNSM},
      {0x1734, 0x1734, kBidiNSM}, {0x1929, 0x192B, kBidiNSM}, {0x17B4, 0x17B5, kBidiL},
      {0x1885, 0x1886, kBidiL},  {0x1A1B, 0x1A1B, kBidiL},
      // Unassigned inside the table, and the last entry (a box-drawing sign).
      {0x0590, 0x0590, kBidiNeutral}, {9599, 9599, kBidiNeutral},
      // Outside the table.
      {9600, 9600, kBidiL},      {0x10000, 0x10000, kBidiL}, {INT32_MAX, INT32_MAX, kBidiL},
      {-1, -1, kBidiL},          {INT32_MIN, INT32_MIN, kBidiL},
  };
  for (const Row& row : rows) {
    for (int32_t c = row.first;; ++c) {
      EXPECT_EQ(bidiClassOf(c), row.cls) << "code point " << c;
      if (c == row.last) break;
    }
  }
}

// -- levels -----------------------------------------------------------------------

TEST(BidiPass, Levels) {
  struct Case {
    std::u32string text;
    int32_t base;
    std::vector<int32_t> levels;
  };
  const Case cases[] = {
      // All Latin in a right-to-left block: letters and digits on level 2.
      {U"ab 1", 2, {2, 2, 2, 2}},
      {U"ab 1", 1, {0, 0, 0, 0}},
      // Hebrew then digits, automatic and explicit bases.
      {U"\u05D0\u05D1123", 0, {1, 1, 2, 2, 2}},
      {U"\u05D0\u05D1123", 1, {1, 1, 2, 2, 2}},
      // The base comes from the first strong class.
      {U"1\u05D0", 0, {2, 1}},
      {U"1\u05D0a", 0, {2, 1, 2}},
      {U"1a\u05D0", 0, {0, 0, 1}},
      {U"1\u05D0", 1, {0, 1}},
      // A neutral between two right-to-left letters.
      {U"\u05D0(\u05D1", 1, {1, 1, 1}},
      // Neutrals between different sides, or at the ends, take the base.
      {U"\u05D0 b", 1, {1, 0, 0}},
      {U"\u05D0 b", 2, {1, 1, 2}},
      {U"\u05D0 ", 1, {1, 0}},
      {U"\u05D0 ", 2, {1, 1}},
      // Digits count as right-to-left for neutrals.
      {U"\u05D0 1", 1, {1, 1, 2}},
      // Non-spacing marks: after a letter, and first in the run.
      {U"\u05D0\u0300", 1, {1, 1}},
      {U"\u0300\u05D0", 0, {1, 1}},
      {U"\u0300\u05D0", 1, {0, 1}},
      // Digits after an Arabic letter are Arabic digits, separators joining
      // them; the search back stops at a strong letter.
      {U"\u06281.2", 1, {1, 2, 2, 2}},
      {U"\u0628a1", 2, {1, 2, 2}},
      // Separators and terminators next to European digits.
      {U"\u05D01,2", 1, {1, 2, 2, 2}},
      {U"\u05D01+2", 1, {1, 2, 2, 2}},
      {U"\u05D0$1", 1, {1, 2, 2}},
      {U"\u05D01%%", 1, {1, 2, 2, 2}},
      {U"\u05D01+", 1, {1, 2, 0}},
      {U"\u05D01,,2", 1, {1, 2, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    FakeFace face;
    std::vector<GlyphRecord> records = makeRecords(face, c.text);
    EXPECT_EQ(applyBidiPass(records, c.base), c.levels)
        << "text of " << c.text.size() << " characters starting U+" << std::hex
        << static_cast<uint32_t>(c.text[0]) << ", base " << c.base;
  }
}

TEST(BidiPass, RecordWithoutGlyphIsNeutral) {
  FakeFace face;
  std::vector<GlyphRecord> records = makeRecords(face, U"\u05D01\u05D1");
  records[1].glyph->release();
  records[1].glyph = nullptr;
  // As a digit it would sit on level 2; as a neutral between two letters it
  // takes their side.
  EXPECT_EQ(applyBidiPass(records, 1), (std::vector<int32_t>{1, 1, 1}));
}

TEST(BidiPass, EmptyRun) {
  std::vector<GlyphRecord> records;
  EXPECT_TRUE(applyBidiPass(records, 2).empty());
}

// -- mirroring ----------------------------------------------------------------------

TEST(BidiPass, MirrorsOnOddLevels) {
  FakeFace face;
  FakeFace rescue;
  rescue.rendersAll = true;
  face.fallback = &rescue;
  std::vector<GlyphRecord> records = makeRecords(face, U"\u05D0(\u05D1<\u05D2\u00AB\u05D3");
  FontGlyph* oldParen = records[1].glyph;
  records[1].shapedCharacter = 0x1234;
  face.missing.insert('>');  // renderGlyph fails: the fallback supplies it

  const std::vector<int32_t> levels = applyBidiPass(records, 1);

  EXPECT_EQ(levels, (std::vector<int32_t>(7, 1)));
  EXPECT_EQ(records[1].character, static_cast<uint32_t>(')'));
  EXPECT_EQ(records[1].shapedCharacter, 0u);
  EXPECT_EQ(glyphCharacter(records[1]), ')');
  EXPECT_EQ(records[1].glyph->refCount, 1);
  EXPECT_EQ(oldParen->refCount, 0);
  EXPECT_EQ(records[3].character, static_cast<uint32_t>('>'));
  EXPECT_EQ(glyphCharacter(records[3]), '>');
  EXPECT_EQ(records[5].character, 0x00BBu);
  EXPECT_EQ(face.rendered, (std::vector<int32_t>{')', '>', 0x00BB}));
  EXPECT_EQ(face.renderedAA, (std::vector<int32_t>{kAA, kAA, kAA}));
  EXPECT_EQ(face.fallbacks, (std::vector<std::pair<int32_t, int32_t>>{{'>', kAA}}));
  EXPECT_EQ(records[0].character, 0x05D0u);
}

TEST(BidiPass, NoMirrorOnEvenLevels) {
  for (int32_t base : {1, 2}) {
    FakeFace face;
    std::vector<GlyphRecord> records = makeRecords(face, U"a(b");
    (void)applyBidiPass(records, base);
    EXPECT_EQ(records[1].character, static_cast<uint32_t>('(')) << base;
    EXPECT_TRUE(face.rendered.empty()) << base;
  }
}

// -- Arabic joining -------------------------------------------------------------------

TEST(ArabicJoiningPass, Forms) {
  struct Case {
    std::vector<uint32_t> in, out;
  };
  const Case cases[] = {
      // kaf teh beh: initial, medial, final.
      {{0x0643, 0x062A, 0x0628}, {0xFEDB, 0xFE98, 0xFE90}},
      // Lam-alef ligatures after an initial lam.
      {{0x0644, 0x0627}, {0xFFFF, 0xFEFB}},
      {{0x0644, 0x0622}, {0xFFFF, 0xFEF5}},
      {{0x0644, 0x0623}, {0xFFFF, 0xFEF7}},
      {{0x0644, 0x0625}, {0xFFFF, 0xFEF9}},
      // After a medial lam.
      {{0x0628, 0x0644, 0x0627}, {0xFE91, 0xFFFF, 0xFEFC}},
      {{0x0628, 0x0644, 0x0622}, {0xFE91, 0xFFFF, 0xFEF6}},
      // A final lam does not ligate with what follows it.
      {{0x0628, 0x0644}, {0xFE91, 0xFEDE}},
      // A right-joining letter does not join what follows it.
      {{0x0628, 0x062F}, {0xFE91, 0xFEAA}},
      {{0x062F, 0x0628}, {0x062F, 0x0628}},
      {{0x0627, 0x0644, 0x0627}, {0x0627, 0xFFFF, 0xFEFB}},
      // Marks are skipped; other characters break the word.
      {{0x0628, 0x064E, 0x062A}, {0xFE91, 0x064E, 0xFE96}},
      {{0x0628, 0x2010, 0x062A}, {0x0628, 0x2010, 0x062A}},
      {{0x0628, 'a', 0x062A}, {0x0628, 'a', 0x062A}},
      {{0x0628, 0x0020, 0x062A}, {0x0628, 0x0020, 0x062A}},
      // Tatweel joins on both sides and stays.
      {{0x0628, 0x0640}, {0xFE91, 0x0640}},
      {{0x0640, 0x0628}, {0x0640, 0xFE90}},
      // Letters outside the shaped ranges join but stay.
      {{0x067E, 0x0628}, {0x067E, 0xFE90}},
      // Alef maksura has only a final form in the block.
      {{0x0628, 0x0649}, {0xFE91, 0xFEF0}},
      {{0x0628, 0x0649, 0x0628}, {0xFE91, 0x0649, 0xFE90}},
      {{0x0649, 0x0628}, {0x0649, 0xFE90}},
      // Right-joining letters with their finals.
      {{0x0628, 0x0629}, {0xFE91, 0xFE94}},
      {{0x0628, 0x0648}, {0xFE91, 0xFEEE}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> chars = c.in;
    arabicJoiningPass(chars.data(), 0, static_cast<int32_t>(chars.size()));
    EXPECT_EQ(chars, c.out) << "starting U+" << std::hex << c.in[0] << " size " << c.in.size();
  }
}

TEST(ArabicJoiningPass, ShapesOnlyTheRange) {
  std::vector<uint32_t> chars = {0x0628, 0x0628, 0x0628, 0x0628};
  arabicJoiningPass(chars.data(), 1, 3);
  EXPECT_EQ(chars, (std::vector<uint32_t>{0x0628, 0xFE91, 0xFE90, 0x0628}));
  arabicJoiningPass(chars.data(), 3, 3);
  arabicJoiningPass(chars.data(), 3, 1);
  EXPECT_EQ(chars[3], 0x0628u);
}

TEST(BidiPass, LamAlefLigature) {
  FakeFace face;
  std::vector<GlyphRecord> records = makeRecords(face, U"\u0644\u0627");
  FontGlyph* lamGlyph = records[0].glyph;
  FontGlyph* alefGlyph = records[1].glyph;
  records[0].xOffset = 3;
  records[0].yOffset = -4;

  EXPECT_EQ(applyBidiPass(records, 2), (std::vector<int32_t>{1, 1}));

  EXPECT_EQ(records[0].glyph, nullptr);
  EXPECT_EQ(records[0].xOffset, 0);
  EXPECT_EQ(records[0].yOffset, 0);
  EXPECT_EQ(records[0].character, 0x0644u);
  EXPECT_EQ(lamGlyph->refCount, 0);
  EXPECT_EQ(records[1].character, 0x0627u);
  EXPECT_EQ(records[1].shapedCharacter, 0xFEFBu);
  EXPECT_EQ(glyphCharacter(records[1]), 0xFEFB);
  EXPECT_EQ(alefGlyph->refCount, 0);
  EXPECT_EQ(face.rendered, (std::vector<int32_t>{0xFEFB}));
  EXPECT_EQ(face.renderedAA, (std::vector<int32_t>{kAA}));
}

TEST(BidiPass, JoinsWordAndFallsBack) {
  FakeFace face;
  FakeFace rescue;
  rescue.rendersAll = true;
  face.fallback = &rescue;
  std::vector<GlyphRecord> records = makeRecords(face, U"\u0643\u062A\u0628");
  face.missing.insert(0xFE98);

  EXPECT_EQ(applyBidiPass(records, 0), (std::vector<int32_t>{1, 1, 1}));

  const uint32_t shaped[] = {0xFEDB, 0xFE98, 0xFE90};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].shapedCharacter, shaped[i]) << i;
    EXPECT_EQ(glyphCharacter(records[i]), static_cast<int32_t>(shaped[i])) << i;
  }
  EXPECT_EQ(records[0].character, 0x0643u);
  EXPECT_EQ(face.fallbacks, (std::vector<std::pair<int32_t, int32_t>>{{0xFE98, kAA}}));
}

TEST(BidiPass, LoneArabicLetterIsNotShaped) {
  FakeFace face;
  std::vector<GlyphRecord> records = makeRecords(face, U"a\u0628b");
  EXPECT_EQ(applyBidiPass(records, 1), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(records[1].shapedCharacter, 0u);
  EXPECT_EQ(glyphCharacter(records[1]), 0x0628);
  EXPECT_TRUE(face.rendered.empty());
}

TEST(BidiPass, JoiningStopsAtEvenLevels) {
  // The Latin letter in a right-to-left run sits on level 2 and splits the odd
  // records into two one-letter sequences.
  FakeFace face;
  std::vector<GlyphRecord> records = makeRecords(face, U"\u0628a\u0628");
  EXPECT_EQ(applyBidiPass(records, 2), (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(records[0].shapedCharacter, 0u);
  EXPECT_EQ(records[2].shapedCharacter, 0u);
  EXPECT_TRUE(face.rendered.empty());
}

TEST(BidiPass, ChangesTheContainersRecords) {
  FakeFace face;  // outlives the container, which releases into it
  GlyphContainerImpl container;
  container.records = makeRecords(face, U"\u05D0(\u0644\u0627");
  EXPECT_EQ(applyBidiPass(container, 0), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(container.records[1].character, static_cast<uint32_t>(')'));
  EXPECT_EQ(container.records[2].glyph, nullptr);
  EXPECT_EQ(container.records[3].shapedCharacter, 0xFEFBu);
}

}  // namespace
}  // namespace zd
