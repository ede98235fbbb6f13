// The colour side of the drawing surface: palette and resolution rules,
// brightness, dynamic colour ids and the colour makers with the records they
// leave.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "draw/draw_area_records.h"

namespace zd {
namespace {

using test::Area;
using test::Record;
using test::records;

// Colour literals with the top bit set do not fit int32_t. The cast keeps the bit pattern, so
// c(0xFFFFFFFFu) is -1.
constexpr int32_t c(uint32_t v) { return static_cast<int32_t>(v); }
// The top byte is transparency, so 0xFF with black is no colour. In these tests it is also what a
// colour maker returns when it refuses.
constexpr uint32_t kNone = 0xFF000000u;
// The index is ORed into the low 16 bits, so it must stay below 0x10000. From 0x8000 upwards the
// value no longer names a table entry, as the special values tested below show.
constexpr uint32_t palette(uint32_t i) { return 0xFFFF0000u | i; }

// A table of n entries whose entry i is 0x100 + i.
void fillTable(DrawAreaImpl& a, int32_t n) {
  // The entries are distinct and count up, so a resolved colour tells which entry was read: 0x102
  // can come from entry 2 alone.
  std::vector<int32_t> colours;
  for (int32_t i = 0; i < n; ++i) colours.push_back(0x100 + i);
  a.setColorTable(colours.data(), n, 0);
}

// Resolves through the area's own table, so the result depends on the table set before the call.
// The casts let the tests compare against unsigned literals.
uint32_t argbOf(DrawAreaImpl& a, uint32_t v) { return static_cast<uint32_t>(a.getARGBColor(c(v))); }

// Indices past the end wrap by two rules. Up to 8 entries, the index is taken modulo the table
// size: 7 mod 5 is entry 2. In a larger table the first 8 entries are left out of the wrap: index
// 25 of 20 gives 8 + (25 - 8) mod 12 = 13.
TEST(DrawAreaColours, PaletteIndicesPastTheTableWrap) {
  struct Case {
    int32_t tableSize;
    uint32_t index;
    uint32_t expected;
  };
  const Case cases[] = {
      {5, 7, 0x102},           // a small table wraps over all of it
      {8, 9, 0x101},
      {20, 25, 0x100 + 13},    // 8 + (17 mod 12)
      {20, 19, 0x100 + 19},
      {9, 0x7FFF, 0x108},      // only entry 8 is a data colour
      {0, 12, 12},             // an empty table gives the index
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.tableSize << " entries, index " << k.index);
    // A fresh area for each case keeps a longer table from an earlier case from supplying entries
    // to a shorter one.
    Area a;
    fillTable(*a, k.tableSize);
    EXPECT_EQ(argbOf(*a, palette(k.index)), k.expected);
  }
}

// Above the palette range, 0xFFFFFFFF is no colour, while the other values tried give back their
// low 16 bits as a plain colour: 0xFFFF8000 becomes 0x8000. Plain colours with some transparency
// pass through as they are.
TEST(DrawAreaColours, SpecialValuesResolveToTheirFixedMeanings) {
  Area a;
  fillTable(*a, 10);
  EXPECT_EQ(argbOf(*a, 0xFFFFFFFFu), kNone);
  EXPECT_EQ(argbOf(*a, 0xFFFFFFFEu), 0x0000FFFEu);
  EXPECT_EQ(argbOf(*a, 0xFFFF8000u), 0x00008000u);
  EXPECT_EQ(argbOf(*a, 0x7F123456u), 0x7F123456u);
  EXPECT_EQ(argbOf(*a, 0xFFFE0003u), 0xFFFE0003u);  // dynamic ids stay
  EXPECT_EQ(argbOf(*a, kNone), kNone);
}

TEST(DrawAreaColours, ColorTableAtStopsAtTheLastEntryAndSeesItsOwnEntries) {
  Area a;
  std::vector<int32_t> twenty(20, 0x123456);
  // From index 32760 there is room for 8 of the 20 entries, since 32767 is the highest index. The
  // remaining 12 are dropped and the table ends at 32768 entries.
  a->setColorTableAt(20, twenty.data(), 32760);
  ASSERT_EQ(a->colorTable().size(), 32768u);
  EXPECT_EQ(a->colorTable()[32767], 0x123456u);
  EXPECT_EQ(a->colorTable()[32759], kNone);  // grown with no colour

  Area b;
  // Entries are resolved while they are stored. The first goes to index 1, so the second, a
  // reference to entry 1, already finds 0x00AA00 there, and the third becomes no colour. Resolving
  // the list before storing it would give another result for the second.
  const int32_t own[] = {0x00AA00, c(palette(1)), c(0xFFFFFFFFu)};
  b->setColorTableAt(3, own, c(palette(1)));  // a palette reference as first index
  EXPECT_EQ(b->colorTable(), (std::vector<uint32_t>{kNone, 0x00AA00, 0x00AA00, kNone}));
  b->setColorTableAt(3, own, 0x8000);  // past the table
  // A zero or negative count changes nothing either, so the table keeps its 4 entries.
  b->setColorTableAt(0, own, 0);
  b->setColorTableAt(-4, own, 0);
  EXPECT_EQ(b->colorTable().size(), 4u);
  b->setColor(0, 0xFFFFFF);
  EXPECT_EQ(b->colorTable()[0], 0xFFFFFFu);
}

TEST(DrawAreaColours, BrightnessOfPlainColoursIsComputedAtOnce) {
  Area a;
  fillTable(*a, 10);
  // A factor of exactly 1 returns the argument itself, so the palette reference is not resolved.
  EXPECT_EQ(a->adjustBrightness(c(palette(3)), 1.0), c(palette(3)));
  // Factors above 1 move a channel towards 255 instead of multiplying it: at 2.0 the gap of 127
  // above 0x80 is halved, which gives 0xC0.
  EXPECT_EQ(static_cast<uint32_t>(a->adjustBrightness(0x00808080, 2.0)), 0x00C0C0C0u);
  // Factors below 1 multiply the colour channels and leave the transparency byte alone: 0xFF
  // becomes 0x7F, 0x80 becomes 0x40, and the leading 0x40 stays.
  EXPECT_EQ(static_cast<uint32_t>(a->adjustBrightness(0x40FF8000, 0.5)), 0x407F4000u);
  EXPECT_EQ(static_cast<uint32_t>(a->halfColor(0x40FF8000)), 0x407F4000u);
  // A negative factor counts as 0 and gives black, and no colour stays no colour. A NaN, which
  // compares false with any bound, leaves the colour as it was.
  EXPECT_EQ(static_cast<uint32_t>(a->adjustBrightness(0x00808080, -3)), 0x00000000u);
  EXPECT_EQ(static_cast<uint32_t>(a->adjustBrightness(c(0xFFFFFFFFu), 0.5)), kNone);
  EXPECT_EQ(a->adjustBrightness(0x00808080, std::nan("")), 0x00808080);
  a.mark();
  // A huge factor has to end at white, without overflowing on its way to an integer. The counter
  // then shows that none of these plain results took a dynamic id.
  EXPECT_EQ(static_cast<uint32_t>(a->adjustBrightness(0x00808080, 1e300)), 0x00FFFFFFu);
  EXPECT_EQ(a->dynamicColorCounter(), 0);
}

TEST(DrawAreaColours, BrightnessOfDynamicAndContextColoursIsCachedPerArea) {
  Area a;
  const int32_t id = a->newDynamicColor();
  const int32_t first = a->adjustBrightness(id, 1.5);
  EXPECT_EQ(a->adjustBrightness(id, 1.5), first);
  EXPECT_NE(a->adjustBrightness(id, 0.5), first);
  EXPECT_EQ(a->dynamicColorCounter(), 3);
  const int32_t context = a->adjustBrightness(c(palette(5)), 0.5);  // stays a reference
  EXPECT_EQ(static_cast<uint32_t>(context) & 0xFFFF0000u, 0xFFFE0000u);
  // An id never handed out gives no colour.
  EXPECT_EQ(static_cast<uint32_t>(a->adjustBrightness(c(0xFFFE0100u), 0.5)), kNone);
}

// Ids count up from 0xFFFE0000. Releasing steps the counter back, but just for the newest id,
// whereas reusing reserves an id already handed out for the next request.
TEST(DrawAreaColours, DynamicIdsCountUpAndTheLastCanBeGivenBack) {
  Area a;
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0000u);
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0001u);
  a->releaseDynamicColor(c(0xFFFE0001u));
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0001u);
  a->releaseDynamicColor(c(0xFFFE0000u));  // not the last: nothing
  EXPECT_EQ(a->dynamicColorCounter(), 2);
  // The reservation serves one request and does not move the counter, so the request after it goes
  // on with id 2.
  a->reuseDynamicColor(c(0xFFFE0000u));
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0000u);
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0002u);
  a->reuseDynamicColor(c(0xFFFE0007u));  // never handed out: clears
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0003u);
  // A reservation of the id given back is dropped with it.
  a->reuseDynamicColor(c(0xFFFE0003u));
  // If the reservation outlived the release, id 3 would come from it first and then again from the
  // counter, and two colours would share one id.
  a->releaseDynamicColor(c(0xFFFE0003u));
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0003u);
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFE0004u);
  // The test goes by the upper 16 bits, so an id this area has not handed out counts as dynamic
  // too.
  EXPECT_TRUE(a->isDynamicColor(c(0xFFFE1234u)));
  EXPECT_FALSE(a->isDynamicColor(c(palette(1))));
}

// The low 16 bits of an id leave room for 65536 of them. Once they are used up, makers that need a
// new id must return no colour, leave the counter alone and record nothing, because a record would
// name an id that does not exist.
TEST(DrawAreaColours, AnAreaOutOfDynamicIdsRefusesFurtherBrushes) {
  Area a(100, 100);
  for (int i = 0; i < 0x10000; ++i) ASSERT_NE(static_cast<uint32_t>(a->newDynamicColor()), kNone);
  a.mark();
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), kNone);
  EXPECT_EQ(static_cast<uint32_t>(a->linearGradientColor(0, 0, 10, 0, 0xFF0000, 0x0000FF, false)), kNone);
  EXPECT_EQ(static_cast<uint32_t>(a->dashLineColor(0xFF0000, 0x0505)), kNone);
  EXPECT_EQ(static_cast<uint32_t>(a->adjustBrightness(c(0xFFFE0005u), 0.5)), kNone);
  EXPECT_EQ(a->dynamicColorCounter(), 0x10000);
  EXPECT_TRUE(records(a).empty());
  // Giving back the last id makes room for one more.
  a->releaseDynamicColor(c(0xFFFEFFFFu));
  EXPECT_EQ(static_cast<uint32_t>(a->newDynamicColor()), 0xFFFEFFFFu);
}

TEST(DrawAreaColours, TwoColourGradientsOfOneColourAreThatColour) {
  Area a(100, 100);
  fillTable(*a, 10);
  a.mark();
  // The ends are compared after resolving: palette entry 2 is 0x102, equal to the other end, so no
  // gradient, id or record is made.
  EXPECT_EQ(a->linearGradientColor(0, 0, 10, 10, c(palette(2)), 0x102, true), 0x102);
  EXPECT_EQ(a->radialGradientColor(5, 5, 3, 3, 0x103, 0x103, false), 0x103);
  EXPECT_TRUE(records(a).empty());
  const int32_t id = a->gradientColor(0, 0, 10, 10, c(palette(2)), 0x00FF00);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].op, Op::LinearGradientColor);
  // In a linear gradient record, word 0 is the new id, words 1 to 8 hold the two end points as
  // doubles, word 9 is the periodic flag and word 10 counts the stop values that follow. Stop
  // positions run from 0 to 256.
  EXPECT_EQ(rs[0].word(0), static_cast<uint32_t>(id));
  EXPECT_EQ(rs[0].word(9), 0u);  // not periodic
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 10, rs[0].args.end()),
            (std::vector<uint32_t>{4, 0, 0x102, 256, 0x00FF00}));
}

TEST(DrawAreaColours, GradientStopListsAreCheckedAndEndPointsExact) {
  Area a(100, 100);
  a.mark();
  const int32_t three[] = {0, 0xFF, 256};
  // Three values do not make whole pairs of position and colour, so the list is refused.
  EXPECT_EQ(static_cast<uint32_t>(a->gradientColor2(IntArray(3, three), 0, 1, 0, 0)), kNone);
  // A position of 256 or more ends the list. The pair at 300 is still taken, which makes 6 values,
  // and the zeros after it are not read as a stop.
  const int32_t stops[] = {0, 0xFF0000, 128, 0x00FF00, 300, 0x0000FF, 0, 0};
  const int32_t id = a->gradientColor2a(stops, 90, 2, 10, 20);  // ends with the pair at 300
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].word(0), static_cast<uint32_t>(id));
  // Doubles are compared exactly here. The small remainder a library cosine leaves at a quarter
  // turn, multiplied by the length of 510, would already show in the end point.
  EXPECT_EQ(rs[0].dbl(1), 10);
  EXPECT_EQ(rs[0].dbl(3), 20);
  EXPECT_EQ(rs[0].dbl(5), 10 - 510);  // 255 x scale along sin(-90)
  EXPECT_EQ(rs[0].dbl(7), 20);        // cos(-90) is exactly 0
  EXPECT_EQ(rs[0].word(9), 1u);       // periodic
  EXPECT_EQ(rs[0].integer(10), 6);
}

TEST(DrawAreaColours, RadialGradientsStartAtZeroWithTheirFirstColour) {
  Area a(100, 100);
  a.mark();
  const int32_t stops[] = {64, 0xFF0000, 256, 0x0000FF};
  // The first stop lies at 64, so a stop at 0 with the same colour is put before it and the
  // recorded count grows from 4 to 6.
  const int32_t id = a->radialGradientColor2(50, 50, 20, 0, true, IntArray(4, stops));
  const int32_t two[] = {0, c(palette(4))};
  // A single pair is just a colour and comes back as passed, still a palette reference. A zero
  // first radius is refused even with a good list, so neither call adds a record.
  EXPECT_EQ(a->radialGradientColor2(50, 50, 20, 20, false, IntArray(2, two)), c(palette(4)));
  EXPECT_EQ(static_cast<uint32_t>(a->radialGradientColor2(50, 50, 0, 20, false, IntArray(4, stops))), kNone);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].op, Op::RadialGradientColor);
  EXPECT_EQ(rs[0].word(0), static_cast<uint32_t>(id));
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 1, rs[0].args.begin() + 6),
            (std::vector<uint32_t>{50, 50, 20, 20, 1}));  // ry below 1 becomes rx
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 6, rs[0].args.end()),
            (std::vector<uint32_t>{6, 0, 0xFF0000, 64, 0xFF0000, 256, 0x0000FF}));
}

TEST(DrawAreaColours, AngleGradientsWithAnOddCountBecomeBands) {
  Area a(100, 100);
  a.mark();
  // Positions and colours alternate, with one more position than colours: 0x111111 fills 0 to 100
  // and 0x222222 fills 100 to 256. Repeating each colour at both ends of its band gives hard edges
  // instead of a blend.
  const int32_t odd[] = {0, 0x111111, 100, 0x222222, 256};
  const int32_t id = a->angleGradientColor(5, odd, 50, 50, 0, 360, 10, 10);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].word(0), static_cast<uint32_t>(id));
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 13, rs[0].args.end()),
            (std::vector<uint32_t>{8, 0, 0x111111, 100, 0x111111, 100, 0x222222, 256, 0x222222}));
  // Equal angles, or three values or fewer, give the first colour as it is.
  EXPECT_EQ(a->angleGradientColor(5, odd, 50, 50, 30, 30, 10, 10), 0x111111);
  EXPECT_EQ(a->angleGradientColor(3, odd, 50, 50, 0, 90, 10, 10), 0x111111);
  // A single value is a position without a colour, so there is no first colour to fall back on.
  EXPECT_EQ(static_cast<uint32_t>(a->angleGradientColor(1, odd, 50, 50, 0, 90, 10, 10)), kNone);
  EXPECT_EQ(static_cast<uint32_t>(a->angleGradientColor(0, odd, 50, 50, 0, 90, 10, 10)), kNone);
}

TEST(DrawAreaColours, ALongOddAngleGradientHasRoomForAllItsBands) {
  Area a(100, 100);
  std::vector<int32_t> stops;
  // Even places hold positions, i / 6, which do not decrease and reach 249; odd places hold
  // colours. The closing 256 makes the count odd.
  for (int i = 0; i < 1500; ++i) stops.push_back(i % 2 == 0 ? i / 6 : 0x010101 * (i % 200));
  stops.push_back(256);  // 1501 values: 750 bands of 4 values
  a.mark();
  (void)a->angleGradientColor(1501, stops.data(), 50, 50, 0, 360, 10, 10);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  ASSERT_EQ(rs[0].integer(13), 3000);
  // The expanded list is almost twice as long as the input: 750 x 4 = 3000 values. The last band
  // starts at value 2996, so checking its words shows that the tail was neither cut off nor
  // overwritten.
  EXPECT_EQ(rs[0].word(14 + 2996), static_cast<uint32_t>(stops[1498]));
  EXPECT_EQ(rs[0].word(14 + 2998), 256u);
  EXPECT_EQ(rs[0].word(14 + 2999), static_cast<uint32_t>(stops[1499]));
}

TEST(DrawAreaColours, MetalColoursResolveOnceToACachedGradient) {
  Area a(100, 100);
  fillTable(*a, 10);
  const uint32_t metal = 0xFF800000u | (1u << 16) | 0x0F84u;  // alpha 0, red F, green 8, blue 4
  a.mark();
  // Resolving a metal colour has side effects: it makes a gradient and caches its id. The second
  // lookup must return that id without another one or another cache entry.
  const uint32_t first = argbOf(*a, metal);
  EXPECT_EQ(first & 0xFFFF0000u, 0xFFFE0000u);
  EXPECT_EQ(argbOf(*a, metal), first);
  EXPECT_EQ(a->dynamicColorCounter(), 1);
  EXPECT_EQ(a->colorCacheSize(), 1u);

  // With a texture size the gradient is brushed: its own record and id.
  const uint32_t brushed = 0xFF800000u | (2u << 18) | 0xF802u;  // palette entry 2 as base
  const uint32_t second = argbOf(*a, brushed);
  // Two ids are taken here, 0xFFFE0001 for the underlying gradient and 0xFFFE0002 for the texture
  // that refers to it. The gradient has to come first, which is why the texture is looked for in
  // the last record.
  EXPECT_EQ(second, 0xFFFE0002u);
  EXPECT_EQ(a->dynamicColorCounter(), 3);
  const auto rs = records(a);
  ASSERT_FALSE(rs.empty());
  const Record& texture = rs.back();
  EXPECT_EQ(texture.op, Op::BrushedTextureColor);
  EXPECT_EQ(texture.word(0), second);
  EXPECT_EQ(texture.word(1), 0xFFFE0001u);
  EXPECT_EQ(texture.integer(2), 36);
}

TEST(DrawAreaColours, MetalColoursInAStopListAreResolvedWithoutDisturbingIt) {
  Area a(100, 100);
  const int32_t stops[] = {0, c(0xFF800000u | 0x0F84u), 128, 0x00FF00, 256, c(0xFF810000u | 0x0048u)};
  // Positions stay in place and each metal colour is replaced by the id of its gradient. Resolving
  // one of them builds another stop list along the way, which must not overwrite the list being
  // worked on.
  const IntArray resolved = a->resolveGradientStops(6, stops);
  ASSERT_EQ(resolved.size(), 6);
  EXPECT_EQ(resolved[0], 0);
  EXPECT_EQ(static_cast<uint32_t>(resolved[1]) & 0xFFFF0000u, 0xFFFE0000u);
  EXPECT_EQ(resolved[2], 128);
  EXPECT_EQ(resolved[3], 0x00FF00);
  EXPECT_EQ(resolved[4], 256);
  EXPECT_EQ(static_cast<uint32_t>(resolved[5]) & 0xFFFF0000u, 0xFFFE0000u);
  EXPECT_NE(resolved[1], resolved[5]);
  // Resolving the buffer in place leaves it as it is.
  const IntArray again = a->resolveGradientStops(resolved.size(), resolved.data);
  EXPECT_EQ(std::vector<int32_t>(again.begin(), again.end()),
            (std::vector<int32_t>{0, resolved[1], 128, 0x00FF00, 256, resolved[5]}));
}

TEST(DrawAreaColours, ResolveColorsResolvesEveryEntry) {
  Area a;
  fillTable(*a, 3);
  const int32_t list[] = {c(palette(1)), c(0xFFFFFFFFu), 0x123};
  const IntArray r = a->resolveColors(3, list);
  EXPECT_EQ(std::vector<int32_t>(r.begin(), r.end()), (std::vector<int32_t>{0x101, c(kNone), 0x123}));
  EXPECT_EQ(a->resolveColors(0, list).size(), 0);
}

TEST(DrawAreaColours, OpaqueAndSpecialTests) {
  Area a;
  fillTable(*a, 3);
  EXPECT_TRUE(a->isOpaqueColor(0x00FFFFFF));
  EXPECT_FALSE(a->isOpaqueColor(0x01000000));
  // A palette reference is judged by the colour it resolves to, here 0x101. A dynamic id has no
  // single colour and counts as not opaque.
  EXPECT_TRUE(a->isOpaqueColor(c(palette(1))));
  EXPECT_FALSE(a->isOpaqueColor(c(0xFFFE0000u)));
  EXPECT_TRUE(a->isSpecialColor(c(palette(1))));
  // No colour shares its top byte with the references but is a plain value, so it is not special.
  EXPECT_FALSE(a->isSpecialColor(c(kNone)));
  EXPECT_FALSE(a->isSpecialColor(0x7F000000));
}

TEST(DrawAreaColours, DashAndPatternColoursCheckTheirArguments) {
  Area a(100, 100);
  a.mark();
  // An empty dash pattern leaves the colour as it is, while a dash of no colour stays no colour.
  EXPECT_EQ(a->dashLineColor(0x123456, 0), 0x123456);
  EXPECT_EQ(static_cast<uint32_t>(a->dashLineColor(c(0xFFFFFFFFu), 0x0303)), kNone);
  const int32_t dash = a->dashLineColor(c(palette(6)), 0x0303);  // a context colour stays a reference
  const int32_t pixels[] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(static_cast<uint32_t>(a->patternColor(IntArray(6, pixels), 0, 0, 0)), kNone);
  // 70000 x 70000 is 4.9 billion, beyond 32 bits. The size must be refused before any pixel is
  // read, as the array holds six.
  EXPECT_EQ(static_cast<uint32_t>(a->patternColor3(pixels, 70000, 70000, 0, 0)), kNone);
  // The width follows from the count: 6 colours over 2 rows are 3 wide. With 3 colours for 5 rows
  // that division gives 0, so the pattern falls back to one column.
  const int32_t grid = a->patternColor(IntArray(6, pixels), 2, 1, 2);
  const int32_t tall = a->patternColor(IntArray(3, pixels), 5, 0, 0);
  (void)dash;
  const auto rs = records(a);
  ASSERT_EQ(test::opcodes(rs), (std::vector<Op>{Op::PatternColor, Op::PatternColor}));
  EXPECT_EQ(rs[0].word(0), static_cast<uint32_t>(grid));
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 1, rs[0].args.begin() + 5),
            (std::vector<uint32_t>{1, 2, 3, 2}));  // origin, then 3 wide and 2 high
  EXPECT_EQ(rs[1].word(0), static_cast<uint32_t>(tall));
  EXPECT_EQ(rs[1].integer(3), 1);
  EXPECT_EQ(rs[1].integer(4), 3);  // fewer colours than rows: 1 wide, count high
}

TEST(DrawAreaColours, LightingOfAPlainBaseIsAPlainGradient) {
  Area a(100, 100);
  a.mark();
  // Pairs of position and brightness, where 1024 means unchanged: 2048 brightens and 512 halves,
  // turning 0x40 into 0x20. Words 12 and 14 of the record are the two resulting stop colours.
  const int32_t profile[] = {0, 2048, 256, 512};
  const int32_t id = a->linearLightingColor(4, profile, 0x00404040, 0, 0, 0, 100);
  EXPECT_EQ(a->linearLightingColor(2, profile, 0x00404040, 0, 0, 0, 100), 0x00404040);
  const auto rs = records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].op, Op::LinearGradientColor);
  EXPECT_EQ(rs[0].word(0), static_cast<uint32_t>(id));
  const uint32_t bright = rs[0].word(12);
  const uint32_t dim = rs[0].word(14);
  EXPECT_GT(bright & 0xFF, 0x40u);
  EXPECT_EQ(dim, 0x00202020u);
}

TEST(DrawAreaColours, PreciseTransformNeedsAKnownDynamicColour) {
  Area a(100, 100);
  a.mark();
  // A plain colour looks the same wherever it is moved, so it is returned unchanged. An id not
  // handed out gives no colour, and a known one gets a new id even for the identity matrix.
  EXPECT_EQ(a->preciseTransformColor(0x123456, 1, 0, 0, 0, 1, 0), 0x123456);
  EXPECT_EQ(static_cast<uint32_t>(a->preciseTransformColor(c(0xFFFE0009u), 1, 0, 0, 0, 1, 0)), kNone);
  const int32_t base = a->newDynamicColor();
  const int32_t id = a->preciseTransformColor(base, 1, 0, 0, 0, 1, 0);
  EXPECT_EQ(static_cast<uint32_t>(id), static_cast<uint32_t>(base) + 1);
}

}  // namespace
}  // namespace zd
