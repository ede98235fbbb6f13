// The drawing surface as an object: size and clip, background records, the
// pixel cap, reference counting, the dynamic layer, KVG outputs and the
// fonts and resources held on the surface.
#include "draw/draw_area_impl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "draw/draw_area_records.h"

namespace zd {
namespace {

using test::Area;
using test::records;

// Reads the clip as left, top, right, bottom, with inclusive far sides. The array starts at -1 so
// that a value left unwritten would show, and the call must return the caller's own array.
std::vector<int32_t> clipOf(DrawAreaImpl& a) {
  int32_t c[4] = {-1, -1, -1, -1};
  EXPECT_EQ(a.getClipRect(c), c);
  return {c[0], c[1], c[2], c[3]};
}

TEST(DrawArea, ANewAreaIsOnePixelWithAnEmptyRecordingAndTheDefaultFonts) {
  Area a;
  EXPECT_EQ(a->getWidth(), 1);
  EXPECT_EQ(a->getHeight(), 1);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_TRUE(records(a).empty());
  // Because the far sides are inclusive, all zeros mean a clip of one pixel, not an empty one.
  EXPECT_EQ(clipOf(*a), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(a->fontTable(),
            (std::vector<std::string>{"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"}));
  EXPECT_STREQ(a->getSearchPath(), "");
}

TEST(DrawArea, SetSizeRaisesSizesToOneAndRecordsSizeThenClip) {
  Area a;
  a->setSize(0, -5, 0x123456);
  EXPECT_EQ(a->getWidth(), 1);
  EXPECT_EQ(a->getHeight(), 1);
  const auto rs = records(a);
  ASSERT_EQ(test::opcodes(rs), (std::vector<Op>{Op::SetSize, Op::SetClipRect}));
  // The record holds the raised sizes, not the 0 and -5 that were passed.
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>{1, 1, 0x123456}));
  EXPECT_EQ(rs[1].args, (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST(DrawArea, ClipIsCutToTheAreaOnlyOnTheFarSidesAndNearSides) {
  Area a(200, 100);
  // The near sides are raised from -10 to 0 and the far sides lowered from 5000 to the last pixel,
  // 200 - 1 and 100 - 1.
  a->setClipRect(-10, -10, 5000, 5000);
  EXPECT_EQ(clipOf(*a), (std::vector<int32_t>{0, 0, 199, 99}));
  a.mark();
  a->setClipRect(150, 20, 10, 30);  // right left of left is kept
  EXPECT_EQ(clipOf(*a), (std::vector<int32_t>{150, 20, 10, 30}));
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>{150, 20, 10, 30}));
}

TEST(DrawArea, DropShadowEnlargesTheAreaSoThatTheShadowFits) {
  struct Case {
    int32_t ox, oy, r, width, height;
  };
  // Each side grows by as much as the shadow sticks out there: along x, r - ox on the left and r +
  // ox on the right, neither below 0. With ox 20 and r 10 that is 0 + 30, giving 230; with ox -30
  // it is 40 + 0, giving 240. A negative radius counts as 0, so the last case grows by its offset
  // of 10 alone.
  for (const Case c : {Case{5, 5, 10, 220, 120}, Case{20, 0, 10, 230, 120}, Case{-30, 0, 10, 240, 120},
                       Case{0, 0, 0, 200, 100}, Case{10, 0, -5, 210, 100}}) {
    SCOPED_TRACE(testing::Message() << c.ox << "," << c.oy << "," << c.r);
    Area a(200, 100);
    a.mark();
    a->setBgDropShadow(0xFFFF0001, c.ox, c.oy, c.r, 0x808080);
    EXPECT_EQ(a->getWidth(), c.width);
    EXPECT_EQ(a->getHeight(), c.height);
    EXPECT_EQ(clipOf(*a), (std::vector<int32_t>{0, 0, c.width - 1, c.height - 1}));
    const auto rs = records(a);
    ASSERT_FALSE(rs.empty());
    EXPECT_EQ(rs[0].op, Op::SetBgDropShadow);
    EXPECT_EQ(rs[0].word(0), 0xFFFF0001u);  // the shadow colour as given
  }
}

TEST(DrawArea, SizesPastThePixelCapAreRefusedAtTheRasterScale) {
  struct Case {
    const char* options;
    int32_t width, height;
    bool accepted;
  };
  // The cap is 16384 x 16384 = 268435456 pixels after scaling. At a scale of 2 the side 8192
  // becomes 16384 and just fits, while 8193 becomes 16386 and does not. A dpi of 192 refuses the
  // size that a scale of 2 refuses, and a scale of 0.5 lets 32768 through.
  const Case cases[] = {
      {"", 16384, 16384, true},
      {"", 16385, 16384, false},
      {"", INT_MAX, INT_MAX, false},
      {"bmpscale=2", 8192, 8192, true},
      {"bmpscale=2", 8193, 8192, false},
      {"dpi=192", 8193, 8192, false},
      {"bmpscale=0", 16384, 16384, true},  // a scale of 0 counts as 1
      {"bmpscale=0.5", 32768, 32768, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.options << " " << c.width << "x" << c.height);
    Area a(10, 20);
    // The options come before setSize because the cap is checked at the scale in force at that
    // moment.
    a->setOutputOptions(c.options);
    a.mark();
    a->setSize(c.width, c.height, 0);
    EXPECT_EQ(a->getWidth(), c.accepted ? c.width : 10);
    EXPECT_EQ(a->getHeight(), c.accepted ? c.height : 20);
    EXPECT_EQ(records(a).empty(), !c.accepted);
    // The same cap holds for resize: a refused size leaves the old width of 10 in place.
    a->resize(c.width, c.height, 1, 1.0);
    EXPECT_EQ(a->getWidth(), c.accepted ? c.width : 10);
  }
}

TEST(DrawArea, ADropShadowThatWouldPassTheCapIsRefusedWithoutOverflow) {
  Area a(200, 100);
  a.mark();
  a->setBgDropShadow(0, INT_MAX, INT_MIN, INT_MAX, 0);
  // Here nothing is near the 32-bit limit, but a radius of 20000 adds 40000 to both sides, and
  // 40200 x 40100 is far past the pixel cap. The call before it tests the same refusal with sums
  // that do not fit in 32 bits.
  a->setBgDropShadow(0, 0, 0, 20000, 0);
  EXPECT_EQ(a->getWidth(), 200);
  EXPECT_EQ(a->getHeight(), 100);
  EXPECT_TRUE(records(a).empty());
}

TEST(DrawArea, ReferencesAreCountedAndTheLastReleaseDeletes) {
  // The surface is made directly and not through Area, since the count has to reach zero inside
  // this test. Neither pointer may be used after the last release.
  DrawArea* area = createDrawArea();
  auto* impl = static_cast<DrawAreaImpl*>(area);
  area->addRef();
  EXPECT_EQ(impl->getRefCount(), 2);
  area->release();
  EXPECT_EQ(impl->getRefCount(), 1);
  area->release();  // deleted here: the leak checker reports it otherwise
}

TEST(DrawArea, EnableVectorOutputChangesNothing) {
  Area a(50, 50);
  a.mark();
  a->enableVectorOutput();
  EXPECT_TRUE(records(a).empty());
}

TEST(DrawArea, RemovingTheDynamicLayerDropsItsRecordsColoursAndCacheEntries) {
  Area a(100, 100);
  const int32_t before = a->newDynamicColor();
  // The length is taken after the first colour and before the layer starts, so it marks the point
  // to which removing the layer must bring the recording back.
  const int32_t length = a.recording().closeForReading();
  a->initDynamicLayer();
  const int32_t inside = a->newDynamicColor();
  // Ids are handed out in sequence, which lets the end of the test see whether the counter was set
  // back.
  EXPECT_EQ(static_cast<uint32_t>(inside), static_cast<uint32_t>(before) + 1);
  (void)a->adjustBrightness(inside, 2.0);  // a cache entry made in the layer
  EXPECT_EQ(a->colorCacheSize(), 1u);
  a->line(0, 0, 50, 50, 0x00FF00, 1);
  a->removeDynamicLayer();
  EXPECT_EQ(a.recording().closeForReading(), length);
  EXPECT_EQ(a->colorCacheSize(), 0u);
  // The ids of the layer are handed out again.
  EXPECT_EQ(a->newDynamicColor(), inside);
}

TEST(DrawArea, TheDynamicLayerStartsWithAnInitRecordAndAWholeAreaClip) {
  Area a(100, 60);
  a->setClipRect(10, 10, 20, 20);
  a.mark();
  const int32_t mark = a.markedAt();
  a->initDynamicLayer();
  auto rs = records(a);
  ASSERT_EQ(test::opcodes(rs), (std::vector<Op>{Op::InitDynamicLayer, Op::SetClipRect}));
  // The layer does not inherit the clip of 10 to 20 set before it: it starts with the full 100 x
  // 60 area.
  EXPECT_EQ(rs[1].args, (std::vector<uint32_t>{0, 0, 99, 59}));
  a->line(0, 0, 10, 10, 0, 1);
  a->removeDynamicLayer();
  EXPECT_EQ(a.recording().closeForReading(), mark);
  a->removeDynamicLayer();  // no layer: nothing happens
  EXPECT_EQ(a.recording().closeForReading(), mark);
}

TEST(DrawArea, ASecondInitDynamicLayerRemovesTheFirst) {
  Area a(100, 60);
  a.mark();
  const int32_t mark = a.markedAt();
  a->initDynamicLayer();
  a->line(0, 0, 10, 10, 0, 1);
  // If layers nested, the single removal below would leave the records of the first one behind and
  // the length would not be back at the mark.
  a->initDynamicLayer();
  a->removeDynamicLayer();
  EXPECT_EQ(a.recording().closeForReading(), mark);
}

TEST(DrawArea, DefaultFontsReplaceOnlyTheEntriesGiven) {
  Area a;
  // A null and an empty name both leave the entry as it was, here the bold and the italic one.
  a->setDefaultFonts("n.ttf", nullptr, "", "bi.ttf");
  EXPECT_EQ(a->fontTable(), (std::vector<std::string>{"n.ttf", "arialbd.ttf", "ariali.ttf", "bi.ttf"}));
}

TEST(DrawArea, FontTableGrowsWithEmptyEntriesAndIgnoresIndicesOutsideIt) {
  Area a;
  // Setting index 10 in a table of four makes it eleven long and fills 4 to 9 with empty names.
  a->setFontTable(10, "ten.ttf");
  ASSERT_EQ(a->fontTable().size(), 11u);
  for (size_t i = 4; i < 10; ++i) EXPECT_EQ(a->fontTable()[i], "");
  EXPECT_EQ(a->fontTable()[10], "ten.ttf");
  // Unlike in setDefaultFonts, a null name clears the entry here.
  a->setFontTable(1, nullptr);
  EXPECT_EQ(a->fontTable()[1], "");
  // Indices from 0 to 255 are accepted, so 256 is the first one refused. The size afterwards shows
  // that a refused index does not grow the table.
  for (int32_t index : {-1, INT_MIN, 256, INT_MAX}) a->setFontTable(index, "x.ttf");
  EXPECT_EQ(a->fontTable().size(), 11u);
  a->setFontTable(255, "last.ttf");
  EXPECT_EQ(a->fontTable().size(), 256u);
}

TEST(DrawArea, ResourcesAreTheCallersBytesUntilRemoved) {
  Area a;
  static const char bytes[] = "abc";
  a->setResource("logo", ByteBlock(3, bytes));
  // This compares addresses, not contents: the surface keeps the caller's pointer, so the bytes
  // have to outlive their use. That is why the array is static.
  EXPECT_EQ(a->ownByteResource("logo").data, bytes);
  EXPECT_EQ(a->ownByteResource("logo").len, 3);
  a->setResource("logo", ByteBlock(0, bytes));
  EXPECT_TRUE(a->ownByteResource("logo").empty());
  a->setResource("", ByteBlock(3, bytes));
  a->setResource(nullptr, ByteBlock(3, bytes));
  EXPECT_TRUE(a->ownByteResource("").empty());
  a->setResource("other", ByteBlock(3, bytes));
  // Null data removes an entry even with a length of 3, as a length of 0 does above.
  a->setResource("other", ByteBlock(3, nullptr));
  EXPECT_TRUE(a->ownByteResource("other").empty());
}

TEST(DrawArea, SearchPathIsCopiedAndNeverNull) {
  Area a;
  std::string path = "/images";
  a->setSearchPath(path.c_str());
  // Changing the string after the call would show through if the surface had kept the pointer.
  path[1] = 'X';
  EXPECT_STREQ(a->getSearchPath(), "/images");
  a->setSearchPath(nullptr);
  EXPECT_STREQ(a->getSearchPath(), "");
}

TEST(DrawArea, KvgOutputToMemoryEmptiesTheOutputOptions) {
  Area a(40, 30);
  a->line(1, 1, 20, 20, 0xFF0000, 2);
  a->setOutputOptions("dpi=300");
  const ByteBlock kvg = a->outKVG2();
  ASSERT_FALSE(kvg.empty());
  // The copy is needed for the comparison below, because the next output writes over the buffer
  // that kvg points into. It is made by length and does not rely on a closing zero.
  const std::string text(kvg.data, static_cast<size_t>(kvg.len));
  EXPECT_NE(text.find("SetSize"), std::string::npos) << text;
  EXPECT_EQ(a.recording().getOutputOption("dpi"), nullptr);
  // The buffer is rewound: a second output gives the same bytes.
  const ByteBlock again = a->outKVG2();
  EXPECT_EQ(std::string(again.data, static_cast<size_t>(again.len)), text);
}

TEST(DrawArea, KvgOutputToAFileThatCannotBeOpenedFailsAndKeepsTheOptions) {
  Area a(40, 30);
  a->setOutputOptions("compress");
  // The failed output must leave the options for a later attempt; the output that succeeds further
  // down uses them up.
  EXPECT_FALSE(a->outKVG("/nonexistent-folder/x.kvg"));
  EXPECT_NE(a.recording().getOutputOption("compress"), nullptr);
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/draw_area_test.kvg";
  EXPECT_TRUE(a->outKVG(path.c_str()));
  EXPECT_EQ(a.recording().getOutputOption("compress"), nullptr);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buffer[256] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  // The first 255 bytes are enough to find the size record, which stands early in the script. It
  // can be read as plain text although the compress option was set.
  EXPECT_NE(std::string(buffer, n).find("SetSize"), std::string::npos);
}

}  // namespace
}  // namespace zd
