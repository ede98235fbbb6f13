// The packed copy a recording keeps of a text's glyphs: every record reads
// back bit for bit as it was copied (colours mapped), for texts that the
// layout really makes and for the corners of the packing (positions that a
// float does not hold, characters past 16 bits, glyphs whose end is not the
// next glyph's start, hundreds of runs); its references are counted under
// the text lock; and a recorded text draws the same after its source has
// changed or gone.
#include "text/packed_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw/draw_area.h"
#include "fake_font.h"
#include "support/test_surface.h"
#include "text/font_driver.h"
#include "text/glyph_container_impl.h"
#include "text/text_blocks.h"
#include "text/text_layout.h"
#include "text/text_run.h"
#include "support/svg_ids.h"

namespace zd {
namespace {

using test::FakeFace;
using TextPtr = std::unique_ptr<TTFText, decltype(&destroyText)>;

// Flips the colour's low bits and lists every colour asked for.
class FlippingColors final : public GlyphColorMap {
 public:
  uint32_t map(uint32_t color) override {
    asked.push_back(color);
    return color ^ 0x00FFFFFFu;
  }
  std::vector<uint32_t> asked;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of two records, doubles by their bits.
void expectSameRecord(const GlyphRecord& a, const GlyphRecord& b, int32_t i) {
  EXPECT_EQ(a.character, b.character) << i;
  EXPECT_EQ(a.shapedCharacter, b.shapedCharacter) << i;
  EXPECT_EQ(a.face, b.face) << i;
  EXPECT_EQ(a.textAACode, b.textAACode) << i;
  EXPECT_EQ(a.glyph, b.glyph) << i;
  EXPECT_EQ(a.ascent, b.ascent) << i;
  EXPECT_EQ(a.descent, b.descent) << i;
  EXPECT_EQ(a.belowBaseline, b.belowBaseline) << i;
  EXPECT_EQ(a.color, b.color) << i;
  EXPECT_EQ(a.bgColor, b.bgColor) << i;
  EXPECT_EQ(a.underline, b.underline) << i;
  EXPECT_TRUE(sameBits(a.x, b.x)) << i << ": " << a.x << " " << b.x;
  EXPECT_TRUE(sameBits(a.y, b.y)) << i << ": " << a.y << " " << b.y;
  EXPECT_TRUE(sameBits(a.x2, b.x2)) << i << ": " << a.x2 << " " << b.x2;
  EXPECT_TRUE(sameBits(a.y2, b.y2)) << i << ": " << a.y2 << " " << b.y2;
  EXPECT_EQ(a.xOffset, b.xOffset) << i;
  EXPECT_EQ(a.yOffset, b.yOffset) << i;
}

// Packs source [from, to) and checks each record against the source's, own
// colours flipped, the colour map asked once per glyph colour in order, and
// the indices outside the range empty; packs the copy again and checks it
// reads back as the source.
void expectPackedAsSource(const GlyphContainer& source, int32_t from, int32_t to) {
  FlippingColors colors;
  PackedGlyphsImpl* packed = PackedGlyphsImpl::pack(source, from, to, colors);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed->getGlyphCount(), to);
  std::vector<uint32_t> own;
  for (int32_t i = from; i < to; ++i) {
    GlyphRecord want = source.glyphAt(i);
    if (want.color != 0xFFFFFFFFu) {
      own.push_back(want.color);
      want.color ^= 0x00FFFFFFu;
    }
    expectSameRecord(packed->glyphAt(i), want, i);
  }
  EXPECT_EQ(colors.asked, own);
  // Read in bulk, from before the range (or inside it) to past the copy's
  // end, the records are those read one at a time.
  for (const int32_t start : {std::max(from - 2, 0), std::min(from + 1, to)}) {
    const int32_t end = to + 2;
    std::vector<GlyphRecord> bulk(static_cast<size_t>(end - start));
    packed->glyphsAt(start, end, bulk.data());
    for (int32_t i = start; i < end; ++i)
      expectSameRecord(bulk[static_cast<size_t>(i - start)], packed->glyphAt(i), i);
  }
  // Ranges wholly before or after the copied one read as empty records,
  // and nothing is written past them.
  for (const auto& [start, end] : {std::pair{0, from}, std::pair{to, to + 3}}) {
    std::vector<GlyphRecord> bulk(static_cast<size_t>(end - start) + 1);
    bulk.back().character = 0xCAFEu;
    packed->glyphsAt(start, end, bulk.data());
    for (size_t k = 0; k + 1 < bulk.size(); ++k) {
      EXPECT_EQ(bulk[k].glyph, nullptr) << start + static_cast<int32_t>(k);
      EXPECT_EQ(bulk[k].character, 0u) << start + static_cast<int32_t>(k);
    }
    EXPECT_EQ(bulk.back().character, 0xCAFEu) << start << " " << end;
  }
  for (int32_t i : {from - 1, to, -1}) {
    const GlyphRecord none = packed->glyphAt(i);
    EXPECT_EQ(none.glyph, nullptr) << i;
    EXPECT_EQ(none.face, nullptr) << i;
    EXPECT_EQ(none.character, 0u) << i;
  }
  // A copy of the copy, read through the records' interface rather than in
  // place, flips the colours back.
  FlippingColors back;
  GlyphContainer* again = packed->packedCopy(from, to, back);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getGlyphCount(), to);
  for (int32_t i = from; i < to; ++i) expectSameRecord(again->glyphAt(i), source.glyphAt(i), i);
  again->release();
  packed->release();
}

void collectRuns(const TTFBlocks& block, std::vector<TTFTextImpl*>& out) {
  for (const BlockItem& item : block.items) {
    if (auto* run = dynamic_cast<TTFTextImpl*>(item.item)) out.push_back(run);
    if (auto* nested = dynamic_cast<TTFBlocks*>(item.item)) collectRuns(*nested, out);
  }
}

class PackedGlyphs : public ::testing::Test {
 protected:
  void SetUp() override { setFontSearchPath(ZUDORI_TEST_FONTS); }
};

TEST_F(PackedGlyphs, LaidOutMarkupReadsBackAsItsRecords) {
  // Faces and sizes, own and text colours, underline and background,
  // advance records, a character the fonts lack, Arabic that is shaped and
  // Hebrew turned right to left, a nested block.
  const char* texts[] = {
      "Ab <*font=LiberationSans-Bold.ttf,size=18,color=FF0000*>Cd<*font,underline=2*>ef "
      "<*bgcolor=FFFF00*>gh<*/font*> i<*advance=20*>j<*advanceto=90*>k",
      "x \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 y \xe4\xb8\xad z <*color=00FF00,size=7*>tiny",
      "<*block,rtl=2*>abc \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12<*/*> <*xoffset=3,yoffset=-4*>up",
      "35.970459",
  };
  for (const char* text : texts) {
    test::Surface s;
    TextPtr t(createTTFTextUtf8(s.get(), text, "DejaVuSans.ttf", 0, false, 4, 0, 10, 0, 11.5,
                                0, 0),
              &destroyText);
    auto* block = dynamic_cast<TTFBlocks*>(t.get());
    ASSERT_NE(block, nullptr) << text;
    std::vector<TTFTextImpl*> runs;
    collectRuns(*block, runs);
    ASSERT_FALSE(runs.empty()) << text;
    for (TTFTextImpl* run : runs) {
      const int32_t n = run->container->getGlyphCount();
      SCOPED_TRACE(text);
      expectPackedAsSource(*run->container, 0, n);
      if (n > 2) expectPackedAsSource(*run->container, 1, n - 1);
    }
  }
}

TEST_F(PackedGlyphs, EveryCornerOfThePackingReadsBackBitForBit) {
  FakeFace a;
  FakeFace b(14, 4, 20);
  a.advances = {{'a', 7}, {'b', 8}};
  b.advances = {{'a', 9}};
  auto* c = new GlyphContainerImpl();
  auto add = [&](FakeFace& face, uint32_t ch, double x, double x2) {
    GlyphRecord r;
    r.character = ch;
    r.face = &face;
    face.addRef();
    r.glyph = face.renderGlyph(static_cast<int32_t>(ch), 2);
    r.ascent = face.ascent;
    r.descent = face.descent;
    r.x = x;
    r.x2 = x2;
    c->records.push_back(r);
    return c->records.size() - 1;
  };
  // Chained whole and 1/64 positions, then ones a float cannot hold.
  add(a, 'a', 0, 7);
  add(a, 'b', 7, 15.015625);
  add(b, 'a', 15.015625, 24.1);
  add(a, 'a', 24.1, 31.1);
  const size_t negZero = add(a, 'b', -0.0, 3);     // not the last one's end
  const size_t noGlyph = add(a, 'z', 3, 3);        // the face has no glyph for it
  const size_t wide = add(b, 0x1F600, 3, 12);      // past 16 bits
  c->records[negZero].color = 0x112233;
  c->records[noGlyph].shapedCharacter = 0xFE8E;
  c->records[noGlyph].xOffset = -2;
  c->records[wide].bgColor = 0x00FF00;
  c->records[wide].underline = 3;
  c->records[wide].y = -1.5;
  c->records[wide].y2 = std::numeric_limits<double>::quiet_NaN();
  GlyphRecord advance;
  advance.character = 0xFFFF;
  advance.xOffset = 20;
  advance.yOffset = 90;
  advance.x = 1e300;
  advance.x2 = -std::numeric_limits<double>::infinity();
  c->records.push_back(advance);
  ASSERT_EQ(c->records[noGlyph].glyph, nullptr);
  const auto n = static_cast<int32_t>(c->records.size());
  for (int32_t from = 0; from < n; ++from) {
    for (int32_t to = from; to <= n; ++to) expectPackedAsSource(*c, from, to);
  }
  // Narrow ranges take the small forms.
  FlippingColors colors;
  PackedGlyphsImpl* narrow = PackedGlyphsImpl::pack(*c, 0, 2, colors);
  PackedGlyphsImpl* full = PackedGlyphsImpl::pack(*c, 0, 4, colors);
  EXPECT_LT(narrow->byteSize(), full->byteSize());
  narrow->release();
  full->release();
  {
    CountedLock lock(textMutex);
    c->releaseLocked();
  }
}

TEST_F(PackedGlyphs, HundredsOfRunsAndLongTextsReadBack) {
  FakeFace face;
  face.advances = {{'a', 5}};
  auto* c = new GlyphContainerImpl();
  for (int32_t i = 0; i < 700; ++i) {
    GlyphRecord r;
    r.character = 'a';
    r.face = &face;
    face.addRef();
    r.glyph = face.renderGlyph('a', 2);
    // 300 distinct colours, so that run indices need more than a byte.
    r.color = static_cast<uint32_t>(i % 300) * 0x10101u;
    r.x = 5.0 * i;
    r.x2 = 5.0 * i + 5;
    c->records.push_back(r);
  }
  expectPackedAsSource(*c, 0, 700);
  expectPackedAsSource(*c, 250, 260);
  // In the text's colour, the long text is of one run.
  for (GlyphRecord& r : c->records) r.color = 0xFFFFFFFFu;
  expectPackedAsSource(*c, 0, 700);
  expectPackedAsSource(*c, 1, 699);
  {
    CountedLock lock(textMutex);
    c->releaseLocked();
  }
}

TEST_F(PackedGlyphs, ReferencesAreTakenAndGivenBackUnderTheTextLock) {
  FakeFace face;
  face.advances = {{'a', 5}, {'b', 6}};
  auto* c = new GlyphContainerImpl();
  for (uint32_t ch : {'a', 'b', 'a'}) {
    GlyphRecord r;
    r.character = ch;
    r.face = &face;
    face.addRef();
    r.glyph = face.renderGlyph(static_cast<int32_t>(ch), 2);
    c->records.push_back(r);
  }
  const int faceRefs = face.refs;
  const int glyphRefs = face.glyphRefs();
  FlippingColors colors;
  PackedGlyphsImpl* packed = PackedGlyphsImpl::pack(*c, 0, 3, colors);
  EXPECT_EQ(textMutex.holders(), 0);
  EXPECT_EQ(face.refs, faceRefs + 1);  // one run
  EXPECT_EQ(face.glyphRefs(), glyphRefs + 3);
  {
    CountedLock lock(textMutex);
    c->releaseLocked();  // the source goes first
  }
  packed->addRef();
  packed->release();
  EXPECT_EQ(face.refs, 1);
  EXPECT_EQ(face.glyphRefs(), 3);
  packed->release();
  EXPECT_EQ(face.refs, 0);
  EXPECT_EQ(face.glyphRefs(), 0);
  EXPECT_EQ(face.unlockedReleases, 0);
}

// A recorded text draws from its own copy: changing the laid-out records
// after painting, or destroying the text, leaves the recording as it was.
TEST_F(PackedGlyphs, ARecordedTextDrawsTheSameAfterItsSourceChangesOrGoes) {
  const char* text = "<*color=FF0000*>Red <*underline=1*>and";
  auto paint = [&](bool spoil) {
    auto s = std::make_unique<test::Surface>(160, 40);
    TextPtr t(createTTFTextUtf8(s->get(), text, "DejaVuSans.ttf", 0, false, 0, 0, 10, 0, 12, 0,
                                0),
              &destroyText);
    t->draw(5, 5, 0x000000, 7);
    if (spoil) {
      std::vector<TTFTextImpl*> runs;
      collectRuns(*dynamic_cast<TTFBlocks*>(t.get()), runs);
      for (TTFTextImpl* run : runs) {
        for (GlyphRecord& r : run->container->records) {
          r.x += 40;
          r.color = 0x0000FF;
          r.character = 'X';
        }
      }
    }
    t.reset();
    // Each output is read before the next is made, which may reuse its
    // buffer; the SVG's element ids are serial numbers of the process.
    const ByteBlock png = (*s)->outPNG3();
    std::string out(png.data, static_cast<size_t>(png.len));
    const ByteBlock svg = (*s)->outSVG3();
    out += test::withoutSvgIds(std::string(svg.data, static_cast<size_t>(svg.len)));
    return out + s->script();
  };
  const std::string plain = paint(false);
  EXPECT_EQ(paint(true), plain);
  EXPECT_NE(plain.find("Text("), std::string::npos);
}

}  // namespace
}  // namespace zd
