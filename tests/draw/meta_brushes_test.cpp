// The recorded brushes: the colour records each writes when a drawing record
// first uses its id, when it writes again, and what it leaves behind.
#include "draw/meta_brushes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "colour_doubles.h"
#include "draw/draw_area.h"
#include "draw/meta_draw_impl.h"

namespace zd {
namespace {

using test::AxisDouble;
using test::brushAt;
using test::colourRecords;
using test::GradientDouble;
using test::op;
using test::opcodes;
using test::Record;
using test::recordsOf;
using test::Words;

// Both palette references carry the entry number in their low bits, and they resolve through the
// draw area's colour table: 0xFFFF0001 yields whatever setColor(1, ...) stored last. The tests
// rely on that to change a colour after a brush has been made.
constexpr uint32_t kContext = 0xFFFF0004u;  // palette entry 4, a context colour
constexpr uint32_t kPalette1 = 0xFFFF0001u;
// The value SetUp stores in palette entry 1, so a resolved kPalette1 shows up as kLine in a
// record. Tests that overwrite the entry in a loop have to put it back.
constexpr uint32_t kLine = 0x00123456u;
constexpr uint32_t kId = 0xFFFE0010u;

// Gives each test one draw area with palette entries 1 and 4 filled and one recorder built on it.
// Tests that loop over cases replace rec_ to start with an empty recording, while the area and its
// palette carry over from case to case.
class BrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = createDrawArea();
    area_->setColor(1, static_cast<int32_t>(kLine));
    area_->setColor(4, 0x00AA0000);
    rec_ = std::make_unique<MetaDrawImpl>(area_);
  }
  // The recorder goes first because it was built on the area; releasing the area before it would
  // leave the recorder's destructor working with an area already given up.
  void TearDown() override {
    rec_.reset();
    area_->release();
  }
  MetaDrawImpl& rec() { return *rec_; }
  // A drawing record using the colour.
  void use(uint32_t color) { rec().line(color, 1, 0, 0, 1, 1); }
  // Only the colour records, so tests can count what brushes wrote without the lines and sizes
  // that triggered the writing.
  std::vector<Record> colours() { return colourRecords(recordsOf(rec())); }

  DrawArea* area_ = nullptr;
  std::unique_ptr<MetaDrawImpl> rec_;
};

// --- brightness and dashed line --------------------------------------------------

struct ContextCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the recorder
  // and the base colour come in as arguments.
  void (*make)(MetaDrawImpl&, uint32_t base);
  Op record;
  uint32_t third;  // the word after the colour (dash pattern), or 0 for a double
};

TEST_F(BrushTest, ContextColoursWriteOnceUntilTheContextChanges) {
  const ContextCase cases[] = {
      {"brightness", [](MetaDrawImpl& m, uint32_t base) { m.adjustBrightness(kId, base, 0.5); },
       Op::AdjustBrightness, 0},
      {"dashed line", [](MetaDrawImpl& m, uint32_t base) { m.dashLineColor(kId, base, 0x0303); },
       Op::DashLineColor, 0x0303},
  };
  for (const ContextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left entry 4 at 0x0000BB00, so it is set back before the new recorder
    // exists. Otherwise the first record would carry the wrong base and the later change would be
    // no change at all.
    area_->setColor(4, 0x00AA0000);
    rec_ = std::make_unique<MetaDrawImpl>(area_);
    c.make(rec(), kContext);
    use(kId);
    use(kId);
    // The change is made on the area, not through the recorder, so it adds no record of its own.
    // The brush has to notice it at the next use by finding that its base resolves differently.
    area_->setColor(4, 0x0000BB00);
    use(kId);
    use(kId);
    const auto rs = recordsOf(rec());
    ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(c.record), op(Op::Line), op(Op::Line),
                                                  op(c.record), op(Op::Line), op(Op::Line)}));
    // Records 0 and 3 are the two colour records. Each carries the base as a resolved value, first
    // 0x00AA0000 and then 0x0000BB00, never the reference kContext.
    for (auto [at, value] : {std::pair<size_t, uint32_t>{0, 0x00AA0000u}, {3, 0x0000BB00u}}) {
      EXPECT_EQ(rs[at].args[0], kId);
      EXPECT_EQ(rs[at].args[1], value);
      if (c.record == Op::AdjustBrightness)
        EXPECT_EQ(rs[at].d(2), 0.5);
      else
        EXPECT_EQ(rs[at].args[2], c.third);
    }
    // The brush stays for later changes of context.
    EXPECT_NE(brushAt(rec(), kId), nullptr);
  }
}

TEST_F(BrushTest, ABrushDependingOnItselfWritesOneRecord) {
  // The brush names its own id as base. Realising the base meets a brush already being realised,
  // so the recursion ends there and the id itself is written as the base word.
  rec().adjustBrightness(kId, kId, 0.5);
  use(kId);
  const auto rs = colours();
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>(Words().x(kId).x(kId).d(0.5))));

  // A relative lighting over its own id has no base to write; it stays, and
  // nothing it owns is touched after it could have been replaced.
  const int32_t light[] = {0, 1024, 256, 2048};
  rec().relativeLinearLightingColor(kId + 1, IntArray(4, light), kId + 1, 0, 1, 0);
  // The line takes the relative route and setSize the background route. Neither may write a colour
  // record, so the count below stays at the one record from the first half of the test.
  use(kId + 1);
  rec().setSize(10, 10, kId + 1);
  EXPECT_EQ(colours().size(), 1u);
  EXPECT_NE(brushAt(rec(), kId + 1), nullptr);
}

TEST_F(BrushTest, BrushesDependingOnEachOtherAreEachRealisedOnce) {
  // A relative lighting over a brightness brush over the lighting: the
  // lighting replaces itself after writing, which must happen once, in its
  // outermost realisation.
  const int32_t light[] = {0, 1024, 256, 2048};
  const uint32_t lighting = kId;
  const uint32_t bright = kId + 1;
  // Using the lighting realises its base, the brightness brush, whose own base is the lighting
  // again. That inner request is cut off, so the brightness record comes first with the lighting's
  // id as its base, and the lighting record follows.
  rec().relativeLinearLightingColor(lighting, IntArray(4, light), bright, 0, 1, 0);
  rec().adjustBrightness(bright, lighting, 0.5);
  use(lighting);
  const auto rs = colours();
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::AdjustBrightness),
                                                op(Op::RelativeLinearLightingColor)}));
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>(Words().x(bright).x(lighting).d(0.5))));
  EXPECT_EQ(rs[1].args[1], bright);
  // After writing, the id holds a dependent brush in place of the lighting. It keeps the
  // brightness brush's id as its colour, so later uses can still follow that base.
  auto* dependent = dynamic_cast<RegisterDependentBrush*>(brushAt(rec(), lighting));
  ASSERT_NE(dependent, nullptr);
  EXPECT_EQ(dependent->color(), bright);
}

TEST_F(BrushTest, AChainOfTwelveBrightnessBrushesRealisesEleven) {
  // Brushes 0 to 10 each point to the next id and only the last, kId + 11, points to the palette.
  // Nesting stops after eleven brushes, so that palette colour never reaches a record.
  for (uint32_t k = 0; k < 12; ++k)
    rec().adjustBrightness(kId + k, k < 11 ? kId + k + 1 : kPalette1, 2.0);
  use(kId);
  const auto rs = colours();
  ASSERT_EQ(rs.size(), 11u);
  // The deepest realised brush writes first, with its base as it resolved:
  // the twelfth brush is never realised, so its id is written unchanged.
  EXPECT_EQ(rs.front().args[0], kId + 10);
  // An unresolved id in the base word is the visible sign of the depth limit: had the twelfth
  // brush been realised, there would be a twelfth record ahead of this one.
  EXPECT_EQ(rs.front().args[1], kId + 11);
  EXPECT_EQ(rs.back().args[0], kId);
  EXPECT_EQ(rs.back().args[1], kId + 1);
}

TEST_F(BrushTest, SubRecordingsRealiseIntoTheRoot) {
  MetaDrawImpl child(area_);
  // Linking comes before any drawing because the child needs its parent both to look up ids it
  // does not hold itself and to reach the root, where colour records go. The link is recorded in
  // the child as its first record.
  child.setSubDrawMode(&rec());
  // One brush of the child, one of the parent found through the chain.
  child.dashLineColor(kId, kPalette1, 5);
  rec().adjustBrightness(kId + 1, kPalette1, 0.5);
  child.line(kId, 1, 0, 0, 1, 1);
  child.line(kId + 1, 1, 0, 0, 1, 1);
  EXPECT_EQ(opcodes(recordsOf(child)),
            (std::vector<uint32_t>{op(Op::SetSubDrawMode), op(Op::Line), op(Op::Line)}));
  // The root has no line of its own, only the two colour records, in the order in which the
  // child's lines first used the ids.
  const auto root = recordsOf(rec());
  ASSERT_EQ(opcodes(root),
            (std::vector<uint32_t>{op(Op::DashLineColor), op(Op::AdjustBrightness)}));
  EXPECT_EQ(root[0].args, (std::vector<uint32_t>(Words().x(kId).x(kLine).i(5))));
  EXPECT_EQ(root[1].args, (std::vector<uint32_t>(Words().x(kId + 1).x(kLine).d(0.5))));
}

// --- relative gradient and lighting ------------------------------------------------

TEST_F(BrushTest, ARelativeGradientIsAbsoluteOnlyForTheBackground) {
  // Stops are flat pairs of position and colour, with positions running from 0 to 256. The palette
  // reference in the first pair must be resolved on writing, while the plain colour passes through
  // unchanged.
  const uint32_t stops[] = {0, kPalette1, 256, 0x00FF0000u};
  const std::vector<uint32_t> resolved = {0, kLine, 256, 0x00FF0000u};
  // Angle 0: direction (0, length); the line runs from offset to offset + 1.
  rec().relativeLinearGradientColor(kId, ColorArray(4, stops), 0, 2, 0.25);
  rec().relativeLinearGradientColor(kId + 1, ColorArray(4, stops), 0, 2, 0.25);
  rec().setSize(200, 100, kId);
  use(kId + 1);
  use(kId + 1);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs),
            (std::vector<uint32_t>{op(Op::LinearGradientColor), op(Op::SetSize),
                                   op(Op::RelativeLinearGradientColor), op(Op::Line),
                                   op(Op::Line)}));
  // With length 2 and offset 0.25 the line starts at 0.25 * 2 = 0.5 and ends at 1.25 * 2 = 2.5.
  // The background scales these by its height of 100, giving 50 and 250; an ordinary use keeps the
  // relative numbers.
  const double expectAbsolute[] = {0, 50, 0, 250};
  const double expectRelative[] = {0, 0.5, 0, 2.5};
  for (int i = 0; i < 4; ++i) {
    // Word 0 is the id and each double takes two words, so the four coordinates start at words 1,
    // 3, 5 and 7. The periodic flag is then word 9 and the stops begin at word 10.
    EXPECT_EQ(rs[0].d(1 + 2 * static_cast<size_t>(i)), expectAbsolute[i]) << i;
    EXPECT_EQ(rs[2].d(1 + 2 * static_cast<size_t>(i)), expectRelative[i]) << i;
  }
  for (const Record* r : {&rs[0], &rs[2]}) {
    EXPECT_EQ(r->args[9], 0u);  // not periodic
    EXPECT_EQ(std::vector<uint32_t>(r->args.begin() + 10, r->args.end()),
              (std::vector<uint32_t>(Words().a(resolved))));
  }
  EXPECT_EQ(rs[0].args[0], kId);
  EXPECT_EQ(rs[2].args[0], kId + 1);
  // Both gradients leave the registry once written. The second line using kId + 1 therefore finds
  // no brush and adds no record, because the id already has its colour in the recording.
  EXPECT_TRUE(rec().brushes().empty());
}

TEST_F(BrushTest, GradientAndLightingTurnTheAngleOppositeWays) {
  const uint32_t stops[] = {0, 0, 256, 0};
  const int32_t light[] = {0, 1024, 256, 2048};
  rec().relativeLinearGradientColor(kId, ColorArray(4, stops), 90, 3, 0);
  rec().relativeLinearLightingColor(kId + 1, IntArray(4, light), kPalette1, 90, 3, 0);
  // Neither id has been used yet, so the registry still holds the original brushes and their
  // directions can be read. Once realised, the gradient would be gone and the lighting replaced.
  auto* g = dynamic_cast<MetaRelativeLinearGradientBrush*>(brushAt(rec(), kId));
  auto* l = dynamic_cast<MetaRelativeLinearLightingBrush*>(brushAt(rec(), kId + 1));
  ASSERT_NE(g, nullptr);
  ASSERT_NE(l, nullptr);
  // Length 3 at 90 degrees gives x of -3 for the gradient and +3 for the lighting. The comparison
  // allows a small error because the cosine of 90 degrees does not come out as an exact zero.
  EXPECT_NEAR(g->directionX(), -3, 1e-12);
  EXPECT_NEAR(l->directionX(), 3, 1e-12);
  EXPECT_NEAR(g->directionY(), 0, 1e-12);
  EXPECT_NEAR(l->directionY(), 0, 1e-12);
}

TEST_F(BrushTest, ARelativeLightingIsWrittenOnceThenOnlyItsBaseFollows) {
  const int32_t light[] = {0, 1024, 128, 4096, 256, 1024};
  const uint32_t dash = kId + 5;
  rec().dashLineColor(dash, kPalette1, 9);
  // The base is another brush's id, not a colour. That lets the lighting be written a single time
  // while changes in the palette reach it through the dash brush.
  rec().relativeLinearLightingColor(kId, IntArray(6, light), dash, 0, 1, 0);
  use(kId);
  use(kId);
  // Only the dash brush resolves palette entry 1, so the next use rewrites the dash record alone.
  // The lighting record refers to the dash id and stays valid.
  area_->setColor(1, 0x00654321);
  use(kId);
  const auto rs = colours();
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::DashLineColor),
                                                op(Op::RelativeLinearLightingColor),
                                                op(Op::DashLineColor)}));
  EXPECT_EQ(rs[1].args, (std::vector<uint32_t>(Words()
                                                   .x(kId)
                                                   .x(dash)
                                                   .d(0)
                                                   .d(0)
                                                   .d(0)
                                                   .d(1)
                                                   .b(false)
                                                   .a({0, 1024, 128, 4096, 256, 1024}))));
  EXPECT_EQ(rs[2].args[1], 0x00654321u);
  auto* dependent = dynamic_cast<RegisterDependentBrush*>(brushAt(rec(), kId));
  ASSERT_NE(dependent, nullptr);
  EXPECT_EQ(dependent->color(), dash);
}

TEST_F(BrushTest, ARelativeLightingInTheBackgroundBecomesAbsolute) {
  const int32_t light[] = {0, 1024, 256, 2048};
  rec().relativeLinearLightingColor(kId, IntArray(4, light), kPalette1, 0, 1, 0.5);
  // The background needs absolute coordinates: offset 0.5 and length 1 run from 0.5 to 1.5, and
  // the height of 20 turns that into 10 and 30. The record must precede SetSize, which refers to
  // its id.
  rec().setSize(40, 20, kId);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::LinearLightingColor), op(Op::SetSize)}));
  // The stops, owned by the brush that the dependent one replaced, were
  // written before it went.
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>(Words()
                                                   .x(kId)
                                                   .x(kLine)
                                                   .d(0)
                                                   .d(10)
                                                   .d(0)
                                                   .d(30)
                                                   .b(false)
                                                   .a({0, 1024, 256, 2048}))));
  EXPECT_EQ(rs[1].args[2], kId);
  auto* dependent = dynamic_cast<RegisterDependentBrush*>(brushAt(rec(), kId));
  ASSERT_NE(dependent, nullptr);
  // The dependent brush holds the resolved base, kLine, here, whereas a base that is itself a
  // brush is kept as an id.
  EXPECT_EQ(dependent->color(), kLine);
}

// --- axis zones ------------------------------------------------------------------

struct ZoneCase {
  const char* name;
  bool vertical;
  bool descending;
  double threshold;
  // The expected pixel is rounded down: 10 - 2 * 3.7 = 2.6 gives 2, and 10 - 2 * 6.3 = -2.6 gives
  // -3, where truncation would give -2. An undefined threshold gives 0, and a coordinate beyond
  // the integer range is held at its limit.
  int32_t coordinate;
};

TEST_F(BrushTest, AZoneIsPreparedOnceAndRewrittenOnlyWhenItsColoursChange) {
  // Axis coordinate = 10 - 2 * value.
  const ZoneCase cases[] = {
      {"ascending", false, false, 3.7, 2},
      {"descending, vertical", true, true, 3.7, 2},
      {"below the origin", false, false, 6.3, -3},
      {"undefined threshold", false, false, std::numeric_limits<double>::quiet_NaN(), 0},
      {"huge threshold", true, false, -1e20, std::numeric_limits<int32_t>::max()},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left 0x00ABCDEF in entry 1; without this the colour change further down
    // would not be a change and the second record would be missing.
    area_->setColor(1, static_cast<int32_t>(kLine));
    rec_ = std::make_unique<MetaDrawImpl>(area_);
    int released = 0;
    rec().xyZoneColor(kId, new AxisDouble(c.vertical, c.descending, 10, -2, &released),
                      c.threshold, kPalette1, 0x00000099u);
    use(kId);
    use(kId);
    area_->setColor(1, 0x00ABCDEF);
    use(kId);
    const auto rs = colours();
    ASSERT_EQ(rs.size(), 2u);
    // Second colour, then first; a descending axis exchanged them once.
    const uint32_t second1 = c.descending ? kLine : 0x00000099u;
    // On a descending axis the two colours trade places during preparation. Exchanging them again
    // on a rewrite would undo that, so the second record must show the new palette colour in the
    // same place as the first.
    const uint32_t first1 = c.descending ? 0x00000099u : kLine;
    EXPECT_EQ(rs[0].args, (std::vector<uint32_t>(
                              Words().x(kId).b(c.vertical).i(c.coordinate).x(second1).x(first1))));
    const uint32_t second2 = c.descending ? 0x00ABCDEFu : 0x00000099u;
    const uint32_t first2 = c.descending ? 0x00000099u : 0x00ABCDEFu;
    EXPECT_EQ(rs[1].args, (std::vector<uint32_t>(
                              Words().x(kId).b(c.vertical).i(c.coordinate).x(second2).x(first2))));
    // Destroying the recorder inside the loop lets the axis report its release while the counter
    // is still in scope. Exactly one release shows that the brush owned the axis it was given.
    rec_.reset();
    EXPECT_EQ(released, 1);
  }
}

// --- axis scales -------------------------------------------------------------------

constexpr uint32_t kA = 0x00FF0000u;
constexpr uint32_t kB = 0x0000FF00u;
constexpr uint32_t kC = 0x000000FFu;

struct ScaleCase {
  const char* name;
  // Value and colour alternate. An even count is a smooth scale; an odd count ends in a value
  // without a colour and makes a stepped one, where each colour fills the band up to the next
  // value.
  std::vector<double> scale;
  // Flat pairs of position and colour. Positions 0 and 1000000 hold the colours outside the scale,
  // and 1 to 999999 cover the scale itself. For bands at 10, 15 and 20, value 15 lies halfway at
  // 500000, so the first colour ends at 499999.
  std::vector<uint32_t> stops;  // expected, empty for no record
  double pMin, pMax;            // expected ends of the stops' range in pixels
};

TEST_F(BrushTest, ScaleColoursBecomeOneGradientAlongTheAxis) {
  const double a = kA, b = kB, c = kC;
  // Axis coordinate = 100 + 2 * value.
  const std::vector<ScaleCase> cases = {
      {"smooth", {10, a, 20, b}, {0, kA, 1, kA, 999999, kB, 1000000, kB}, 120, 140},
      {"stepped", {10, a, 20}, {0, kA, 1, kA, 999999, kA, 1000000, kA}, 120, 140},
      {"stepped, two bands",
       {10, a, 15, b, 20},
       {0, kA, 1, kA, 499999, kA, 500000, kB, 999999, kB, 1000000, kB},
       120,
       140},
      {"repeated first value dropped",
       {10, a, 10, b, 20, c},
       {0, kA, 1, kB, 999999, kC, 1000000, kC},
       120,
       140},
      {"repeated last value dropped",
       {10, a, 20, b, 20, c},
       {0, kA, 1, kA, 999999, kB, 1000000, kC},
       120,
       140},
      // One value: the range is widened by a pixel each side of it.
      {"one pair", {10, a}, {0, kA, 500000, kA, 1000000, kA}, 119, 121},
      // Both ends dropped: nothing lies between them, the lowest and highest
      // colour meet at the first value.
      {"smooth, both ends dropped", {10, a, 10, b}, {0, kA, 1000000, kB}, 119, 121},
      {"stepped, both ends dropped", {10, a, 10}, {0, kA, 1000000, kA}, 119, 121},
      {"palette references as unsigned and signed values",
       {10, 4294901761.0, 20, -65535.0},
       {0, kLine, 1, kLine, 999999, kLine, 1000000, kLine},
       120,
       140},
      {"no colour", {10}, {}, 0, 0},
      {"empty", {}, {}, 0, 0},
  };
  for (bool vertical : {false, true}) {
    for (const ScaleCase& sc : cases) {
      SCOPED_TRACE(testing::Message() << sc.name << (vertical ? ", vertical" : ""));
      rec_ = std::make_unique<MetaDrawImpl>(area_);
      int released = 0;
      // The array length decides between smooth and stepped, so it must be the exact element
      // count. For the empty scale it is 0 and data() may be null.
      rec().scaleColor(kId, new AxisDouble(vertical, false, 100, 2, &released),
                       DoubleArray(static_cast<int32_t>(sc.scale.size()), sc.scale.data()));
      use(kId);
      use(kId);
      const auto rs = colours();
      if (sc.stops.empty()) {
        EXPECT_TRUE(rs.empty());
      } else {
        ASSERT_EQ(rs.size(), 1u);
        const Record& r = rs[0];
        ASSERT_EQ(r.opcode, op(Op::LinearGradientColor));
        EXPECT_EQ(r.args[0], kId);
        // Positions 1 and 999999 fall on pMin and pMax.
        const double step = (sc.pMax - sc.pMin) / 999998;
        const double lo = sc.pMin - step;
        const double hi = sc.pMax + step;
        // The axis runs along x when horizontal and along y when vertical; the other coordinate
        // stays 0 at both ends.
        EXPECT_DOUBLE_EQ(r.d(1), vertical ? 0 : lo);
        EXPECT_DOUBLE_EQ(r.d(3), vertical ? lo : 0);
        EXPECT_DOUBLE_EQ(r.d(5), vertical ? 0 : hi);
        EXPECT_DOUBLE_EQ(r.d(7), vertical ? hi : 0);
        EXPECT_EQ(r.args[9], 0u);
        EXPECT_EQ(std::vector<uint32_t>(r.args.begin() + 10, r.args.end()),
                  (std::vector<uint32_t>(Words().a(sc.stops))));
        // Registered in the root, it leaves the registry once written.
        EXPECT_EQ(brushAt(rec(), kId), nullptr);
      }
      rec_.reset();
      // Checked for the cases without a record as well: a scale with no colour still has to give
      // up its axis.
      EXPECT_EQ(released, 1);
    }
  }
}

TEST_F(BrushTest, AScaleOnACollapsedAxisStaysDefined) {
  // Every value at one huge coordinate: no length to divide, no UB.
  const double scale[] = {1, static_cast<double>(kA), 2, static_cast<double>(kB)};
  // A factor of 0 puts every value at 1e300, where a double cannot represent a step of one pixel,
  // so widening the range would still leave it without length. Both values are expected at
  // position 1 instead of at the result of dividing by zero.
  rec().scaleColor(kId, new AxisDouble(false, false, 1e300, 0, nullptr), DoubleArray(4, scale));
  use(kId);
  const auto rs = colours();
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 10, rs[0].args.end()),
            (std::vector<uint32_t>(Words().a({0, kA, 1, kA, 1, kB, 1000000, kB}))));
  EXPECT_TRUE(std::isfinite(rs[0].d(1)));
}

// --- transformable z colour ------------------------------------------------------------

struct StripCase {
  const char* name;
  // The lowest and highest level set the strip's range, and the colours at its two ends are taken
  // slightly outside it: one hundredth of the level's size, or 0.01 for a level of 0. A range of 4
  // to 6 therefore ends in the colours of 3.96 and 6.06.
  std::vector<double> levels;
  bool smooth;
  // In a stepped strip a colour is repeated one position before the next begins, as at 1 and 2, so
  // the change is a sharp edge. A smooth strip omits the repeats and lets neighbouring colours
  // blend.
  std::vector<uint32_t> stops;
};

// Expected colours come from the gradient double's own mapping, so a stop can be matched to the
// exact level it was sampled at, undefined levels included.
uint32_t G(double v) { return GradientDouble::colourOf(v); }

TEST_F(BrushTest, AZColourWritesItsStripOnceWhenFirstUsed) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<StripCase> cases = {
      {"smooth", {0, 1}, true, {0, G(-0.01), 2, G(0), 999998, G(1), 1000000, G(1.01)}},
      {"stepped",
       {0, 1},
       false,
       {0, G(-0.01), 1, G(-0.01), 2, G(0), 999998, G(0), 999999, G(1), 1000000, G(1.01)}},
      {"equal levels widen by 1 each side",
       {5, 5},
       true,
       {0, G(3.96), 500000, G(5), 500000, G(5), 1000000, G(6.06)}},
      {"no levels", {}, true, {0, G(-1.01), 1000000, G(1.01)}},
      {"no levels, stepped", {}, false, {0, G(-1.01), 1000000, G(1.01)}},
      {"undefined levels", {nan, nan}, true, {0, G(nan), 2, G(nan), 2, G(nan), 1000000, G(nan)}},
  };
  for (const StripCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    rec_ = std::make_unique<MetaDrawImpl>(area_);
    int released = 0;
    rec().transformableZColor(kId, new GradientDouble(sc.levels, sc.smooth, &released));
    // The pointer is taken before the first use so that the test can later check that the same
    // object is still registered under the id.
    auto* z = dynamic_cast<MetaTransformableZColor*>(brushAt(rec(), kId));
    ASSERT_NE(z, nullptr);
    use(kId);
    use(kId);
    const auto rs = recordsOf(rec());
    ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::LinearGradientColor), op(Op::Line),
                                                  op(Op::Line)}));
    const Record& r = rs[0];
    EXPECT_TRUE(z->prepared());
    // The strip is written under an id of its own, not under kId, and that id lies in the same
    // 0xFFFE range as the brush ids used here.
    EXPECT_EQ(r.args[0], z->stripColor());
    EXPECT_EQ(z->stripColor() & 0xFFFF0000u, 0xFFFE0000u);
    EXPECT_EQ(r.d(1), -0.5);
    EXPECT_EQ(r.d(3), -0.5);
    EXPECT_EQ(r.d(5), 4095.5);
    EXPECT_EQ(r.d(7), -0.5);
    EXPECT_EQ(r.args[9], 0u);
    EXPECT_EQ(std::vector<uint32_t>(r.args.begin() + 10, r.args.end()),
              (std::vector<uint32_t>(Words().a(sc.stops))));
    // The z colour itself stays: its transforms come later.
    EXPECT_EQ(brushAt(rec(), kId), z);
    rec_.reset();
    EXPECT_EQ(released, 1);
  }
}

TEST_F(BrushTest, EqualLevelsAreWidenedBeforeTheRangeIsFixed) {
  rec().transformableZColor(kId, new GradientDouble({5, 5}, true, nullptr));
  auto* z = dynamic_cast<MetaTransformableZColor*>(brushAt(rec(), kId));
  ASSERT_NE(z, nullptr);
  // Preparation is called directly, with no drawing record, to read the fixed range: 5 and 5
  // become 4 and 6. The slight extension for the end colours is not part of these limits.
  z->prepareZColor(&rec());
  EXPECT_EQ(z->lowestLevel(), 4);
  EXPECT_EQ(z->highestLevel(), 6);
  const size_t written = recordsOf(rec()).size();
  // A repeated call must find the strip prepared and write nothing; widening again or adding a
  // second strip record would change what earlier drawing records refer to.
  z->prepareZColor(&rec());
  EXPECT_EQ(recordsOf(rec()).size(), written);
}

}  // namespace
}  // namespace zd
