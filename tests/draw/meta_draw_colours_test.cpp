// The recording's colour operations: the record each writes at once, word by
// word, what each leaves in the brush registry, and the z-colour transform.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "colour_doubles.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_brushes.h"
#include "draw/meta_draw_impl.h"

namespace zd {
namespace {

using test::GradientDouble;
using test::op;
using test::opcodes;
using test::Record;
using test::recordsOf;
using test::Words;

// A colour with 0xFFFF in its upper half names a palette entry by its lower half, so this one
// reads entry 1, which SetUp fills. A record holding kLine therefore shows the colour was resolved
// when recorded, and one holding kPalette1 shows it was stored as given.
constexpr uint32_t kPalette1 = 0xFFFF0001u;  // the line colour entry
constexpr uint32_t kLine = 0x00123456u;      // what it holds in these tests
// Fixed id with the 0xFFFE upper half of dynamic colours. It is chosen by hand rather than taken
// from the surface, so expected records can name it directly.
constexpr uint32_t kId = 0xFFFE0005u;

// A surface as owner, for its palette and its dynamic ids; the recording
// under test is a second one of the same surface, or the surface's own.
class ColourOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = createDrawArea();
    area_->setColor(1, static_cast<int32_t>(kLine));
    // This recording is separate from the surface's own, so operations on rec() do not show up in
    // areaRecording(), and calls made through area_ do not show up here.
    rec_ = std::make_unique<MetaDrawImpl>(area_);
  }
  void TearDown() override {
    // The recording was built over area_, so it is destroyed while the surface still exists;
    // releasing the surface first would leave it with a dangling owner.
    rec_.reset();
    area_->release();
  }
  MetaDrawImpl& rec() { return *rec_; }
  MetaDrawImpl& areaRecording() {
    // Both casts are unchecked: they rely on createDrawArea() returning a DrawAreaImpl and on its
    // recording being a MetaDrawImpl.
    return *static_cast<MetaDrawImpl*>(static_cast<DrawAreaImpl*>(area_)->getMetaDraw());
  }
  uint32_t newId() { return static_cast<uint32_t>(area_->newDynamicColor()); }

  DrawArea* area_ = nullptr;
  std::unique_ptr<MetaDrawImpl> rec_;
};

// --- records written at once ------------------------------------------------------

enum class Leaves { NoBrush, DependentOnGiven, DependentOnList };

// One operation with the single record it must write and the brush it must leave under kId. The
// args are the words after the opcode, in stream order; dependsOn is read just for
// DependentOnGiven, and the other rows pass 0.
struct ImmediateCase {
  const char* name;
  std::function<void(MetaDrawImpl&)> call;
  Op record;
  std::vector<uint32_t> args;
  Leaves leaves;
  uint32_t dependsOn;  // the dependent brush's colour, for DependentOnGiven
};

TEST_F(ColourOpsTest, EachImmediateRecordHoldsItsArgumentsInStreamOrder) {
  // Stops alternate position and colour, so just the odd entries are resolved: {0, kPalette1, 256,
  // 0x00FF0000} must be recorded as {0, kLine, 256, 0x00FF0000}.
  const uint32_t stops[] = {0, kPalette1, 256, 0x00FF0000u};
  const ColorArray stopArray(4, stops);
  // Lighting stops hold no colours. Both halves of each pair must reach the record unchanged.
  const int32_t light[] = {0, 1024, 256, 2048};
  const IntArray lightArray(4, light);
  const uint32_t layers[] = {kPalette1, 0x0000FF00u};
  const uint32_t pattern[] = {kPalette1, 1, 2, 3};

  // The lambdas capture the arrays above by reference, so the table must not outlive this body. In
  // the file name row, "abc" becomes its length 3 followed by one word with 'a' in the lowest
  // byte, 0x00636261; a null name becomes length 0 with no word after it.
  const std::vector<ImmediateCase> cases = {
      {"linear gradient, stops resolved",
       [&](MetaDrawImpl& m) { m.linearGradientColor(kId, stopArray, true, 1, 2, 3, 4); },
       Op::LinearGradientColor,
       Words().x(kId).d(1).d(2).d(3).d(4).b(true).a({0, kLine, 256, 0x00FF0000u}),
       Leaves::NoBrush, 0},
      {"linear gradient without stops",
       [&](MetaDrawImpl& m) { m.linearGradientColor(kId, ColorArray(), false, 1, 2, 3, 4); },
       Op::LinearGradientColor, Words().x(kId).d(1).d(2).d(3).d(4).b(false).a({}),
       Leaves::NoBrush, 0},
      {"radial gradient",
       [&](MetaDrawImpl& m) { m.radialGradientColor(kId, 5, 6, 7, 8, stopArray, false); },
       Op::RadialGradientColor,
       Words().x(kId).i(5).i(6).i(7).i(8).b(false).a({0, kLine, 256, 0x00FF0000u}),
       Leaves::NoBrush, 0},
      {"angle gradient",
       [&](MetaDrawImpl& m) { m.angleGradientColor(kId, stopArray, 1, 2, 3, 4, 5, 6); },
       Op::AngleGradientColor,
       Words().x(kId).d(1).d(2).d(3).d(4).d(5).d(6).a({0, kLine, 256, 0x00FF0000u}),
       Leaves::NoBrush, 0},
      {"transformed colour keeps its base as given",
       [&](MetaDrawImpl& m) { m.transformedColor(kId, kPalette1, 1, 2, 3, 4, 5, 6); },
       Op::TransformedColor, Words().x(kId).x(kPalette1).d(1).d(2).d(3).d(4).d(5).d(6),
       Leaves::DependentOnGiven, kPalette1},
      {"precise transform resolves its base",
       [&](MetaDrawImpl& m) { m.preciseTransformColor(kId, kPalette1, 1, 2, 3, 4, 5, 6); },
       Op::PreciseTransformColor, Words().x(kId).x(kLine).d(1).d(2).d(3).d(4).d(5).d(6),
       Leaves::NoBrush, 0},
      {"brushed texture of a plain colour",
       [&](MetaDrawImpl& m) { m.brushedTextureColor(kId, kPalette1, 24); },
       Op::BrushedTextureColor, Words().x(kId).x(kLine).i(24), Leaves::NoBrush, 0},
      {"multi-layer colour",
       [&](MetaDrawImpl& m) { m.multiLayerColor(kId, ColorArray(2, layers)); },
       Op::MultiLayerColor, Words().x(kId).a({kLine, 0x0000FF00u}), Leaves::DependentOnList,
       0},
      {"pattern: origin, then size, then colours",
       [&](MetaDrawImpl& m) { m.patternColor(kId, ColorArray(4, pattern), 2, 2, 10, 20); },
       Op::PatternColor, Words().x(kId).i(10).i(20).i(2).i(2).a({kLine, 1, 2, 3}),
       Leaves::NoBrush, 0},
      {"pattern file \"abc\"", [&](MetaDrawImpl& m) { m.patternColor2(kId, "abc", 7, 8); },
       Op::PatternColor2, Words().x(kId).i(7).i(8).i(3).x('a' | 'b' << 8 | 'c' << 16),
       Leaves::NoBrush, 0},
      {"pattern without a file name",
       [&](MetaDrawImpl& m) { m.patternColor2(kId, nullptr, 7, 8); }, Op::PatternColor2,
       Words().x(kId).i(7).i(8).i(0), Leaves::NoBrush, 0},
      {"lighting: doubles, flag, then stops",
       [&](MetaDrawImpl& m) { m.lightingColor(kId, lightArray, kPalette1, true, 45, 2, 3, 4); },
       Op::LightingColor,
       Words().x(kId).x(kPalette1).d(45).d(2).d(3).d(4).b(true).a({0, 1024, 256, 2048}),
       Leaves::DependentOnGiven, kPalette1},
      {"linear lighting",
       [&](MetaDrawImpl& m) { m.linearLightingColor(kId, lightArray, kPalette1, true, 1, 2, 3, 4); },
       Op::LinearLightingColor,
       Words().x(kId).x(kPalette1).d(1).d(2).d(3).d(4).b(true).a({0, 1024, 256, 2048}),
       Leaves::DependentOnGiven, kPalette1},
      {"radial lighting",
       [&](MetaDrawImpl& m) { m.radialLightingColor(kId, lightArray, kPalette1, 1, 2, 3, 4); },
       Op::RadialLightingColor,
       Words().x(kId).x(kPalette1).i(1).i(2).i(3).i(4).a({0, 1024, 256, 2048}),
       Leaves::DependentOnGiven, kPalette1},
      {"rectangle colour of a plain colour",
       [&](MetaDrawImpl& m) { m.rectColor(kId, kPalette1, 1, 2, 3, 4); }, Op::RectColor,
       Words().x(kId).d(1).d(2).d(3).d(4).x(kLine), Leaves::NoBrush, 0},
  };

  for (const ImmediateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recording per case keeps the record count at exactly one, and no brush from an
    // earlier row can satisfy the registry checks.
    MetaDrawImpl m(area_);
    // A brush already under the id: every operation here replaces or erases it.
    m.dashLineColor(kId, kPalette1, 3);
    c.call(m);
    const auto rs = recordsOf(m);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].opcode, op(c.record));
    EXPECT_EQ(rs[0].args, c.args);

    MetaDrawImpl::MetaBrush* left = test::brushAt(m, kId);
    // The cast of a null brush gives null, so this is fine for rows that leave nothing under the
    // id.
    auto* dependent = dynamic_cast<RegisterDependentBrush*>(left);
    switch (c.leaves) {
      case Leaves::NoBrush:
        EXPECT_EQ(left, nullptr);
        // A null lookup alone could also mean an entry that holds null, so the key itself must be
        // gone. Keys are signed, hence the cast: 0xFFFE0005 is stored as -131067.
        EXPECT_EQ(m.brushes().count(static_cast<int32_t>(kId)), 0u);
        break;
      case Leaves::DependentOnGiven:
        ASSERT_NE(dependent, nullptr);
        // A brush that depends on one colour has an empty list and carries that colour in color(),
        // still unresolved here: kPalette1, not kLine.
        EXPECT_EQ(dependent->count(), 0);
        EXPECT_EQ(dependent->color(), c.dependsOn);
        break;
      case Leaves::DependentOnList:
        ASSERT_NE(dependent, nullptr);
        // The list form keeps resolved colours, the same values as in the record, unlike the
        // single-colour form above.
        EXPECT_EQ(dependent->colors(), (std::vector<uint32_t>{kLine, 0x0000FF00u}));
        break;
    }
  }
}

TEST_F(ColourOpsTest, BrushOperationsWriteNothingUntilTheColourIsUsed) {
  const uint32_t stops[] = {0, kPalette1, 256, 0};
  const int32_t light[] = {0, 1024, 256, 2048};
  // Three doubles share this counter. The null calls at the end release all of them inside this
  // body, so none is left to touch the local when the fixture destroys the recording.
  int released = 0;
  rec().adjustBrightness(0xFFFE0001u, kPalette1, 0.5);
  rec().dashLineColor(0xFFFE0002u, kPalette1, 3);
  rec().relativeLinearGradientColor(0xFFFE0003u, ColorArray(4, stops), 0, 1, 0);
  rec().relativeLinearLightingColor(0xFFFE0004u, IntArray(4, light), kPalette1, 0, 1, 0);
  rec().xyZoneColor(0xFFFE0005u, new test::AxisDouble(false, false, 0, 1, &released), 5,
                    kPalette1, 0);
  const double scale[] = {0, 1, 10, 2};
  rec().scaleColor(0xFFFE0006u, new test::AxisDouble(false, false, 0, 1, &released),
                   DoubleArray(4, scale));
  rec().transformableZColor(0xFFFE0007u, new GradientDouble({0, 1}, true, &released));
  EXPECT_TRUE(recordsOf(rec()).empty());
  // Seven distinct ids, one stored brush for each, and still no record.
  EXPECT_EQ(rec().brushes().size(), 7u);

  // The relative gradient keeps its stops resolved when it is made.
  auto* gradient =
      dynamic_cast<MetaRelativeLinearGradientBrush*>(test::brushAt(rec(), 0xFFFE0003u));
  ASSERT_NE(gradient, nullptr);
  const ColorArray kept = gradient->stops();
  EXPECT_EQ(std::vector<uint32_t>(kept.begin(), kept.end()),
            (std::vector<uint32_t>{0, kLine, 256, 0}));

  // Operations without the object they describe store nothing and keep no
  // brush that was under the id.
  rec().xyZoneColor(0xFFFE0005u, nullptr, 5, 0, 0);
  rec().scaleColor(0xFFFE0006u, nullptr, DoubleArray(4, scale));
  rec().transformableZColor(0xFFFE0007u, nullptr);
  // The three null calls drop the two axes and the gradient, which the recording owned, leaving 7
  // - 3 = 4 brushes.
  EXPECT_EQ(released, 3);
  EXPECT_EQ(rec().brushes().size(), 4u);
  EXPECT_TRUE(recordsOf(rec()).empty());
}

// The transform's record goes out at once and names the dash id, while the dash itself is still
// only a brush. The first line drawn with the transformed colour realises that base, so the dash
// record follows the transform but precedes the line. The second line finds it already written and
// adds just its own record.
TEST_F(ColourOpsTest, ATransformedColourWritesItsBaseBrushWhenFirstDrawn) {
  const uint32_t dash = 0xFFFE0001u;
  const uint32_t transformed = 0xFFFE0002u;
  rec().dashLineColor(dash, kPalette1, 7);
  rec().transformedColor(transformed, dash, 1, 0, 0, 0, 1, 0);
  ASSERT_EQ(opcodes(recordsOf(rec())), (std::vector<uint32_t>{op(Op::TransformedColor)}));

  rec().line(transformed, 1, 0, 0, 10, 10);
  rec().line(transformed, 1, 0, 0, 10, 10);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::TransformedColor), op(Op::DashLineColor),
                                                op(Op::Line), op(Op::Line)}));
  EXPECT_EQ(rs[0].args[1], dash);
  EXPECT_EQ(rs[1].args, (std::vector<uint32_t>(Words().x(dash).x(kLine).i(7))));
}

TEST_F(ColourOpsTest, BrushedTextureDependsOnlyOnADynamicBase) {
  const uint32_t dash = 0xFFFE0001u;
  rec().dashLineColor(dash, kPalette1, 7);

  // A plain base is complete in the record, so there is nothing to realise later and no brush is
  // kept.
  rec().brushedTextureColor(0xFFFE0002u, 0x00336699u, 36);
  EXPECT_EQ(test::brushAt(rec(), 0xFFFE0002u), nullptr);

  rec().brushedTextureColor(0xFFFE0003u, dash, 36);
  auto* dependent = dynamic_cast<RegisterDependentBrush*>(test::brushAt(rec(), 0xFFFE0003u));
  ASSERT_NE(dependent, nullptr);
  EXPECT_EQ(dependent->color(), dash);

  // A rectangle colour follows the same rule.
  rec().rectColor(0xFFFE0004u, dash, 0, 0, 1, 1);
  EXPECT_NE(dynamic_cast<RegisterDependentBrush*>(test::brushAt(rec(), 0xFFFE0004u)), nullptr);

  // Empty coordinate arrays still count as a use of the colour. Drawing with 0xFFFE0003 realises
  // the dash it depends on, which is why DashLineColor appears after the three immediate records
  // and directly before the polygon.
  rec().exactPolygon(DoubleArray(), DoubleArray(), 0xFFFE0003u);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs),
            (std::vector<uint32_t>{op(Op::BrushedTextureColor), op(Op::BrushedTextureColor),
                                   op(Op::RectColor), op(Op::DashLineColor),
                                   op(Op::ExactPolygon)}));
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>(Words().x(0xFFFE0002u).x(0x00336699u).i(36))));
  EXPECT_EQ(rs[1].args, (std::vector<uint32_t>(Words().x(0xFFFE0003u).x(dash).i(36))));
}

TEST_F(ColourOpsTest, APreciseTransformOfItsOwnIdRealisesNothing) {
  // The id's own brush is erased before the base is resolved, so the base
  // naming the id finds no brush to realise.
  rec().adjustBrightness(kId, kPalette1, 0.5);
  rec().preciseTransformColor(kId, kId, 1, 0, 0, 0, 1, 0);
  const auto rs = recordsOf(rec());
  // Resolving the base before erasing would realise the brightness brush and put an
  // AdjustBrightness record in front of this one.
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::PreciseTransformColor)}));
  EXPECT_EQ(rs[0].args[1], kId);
  EXPECT_TRUE(rec().brushes().empty());
}

// A polyline segment is held back until the polyline ends. A colour operation in between must not
// flush it, so the pattern record comes first in the stream although the segment was given
// earlier.
TEST_F(ColourOpsTest, ColourRecordsLeaveSegmentsPending) {
  rec().polylineSegment(0x00FF0000u, 1, 0, 0, 5, 5);
  rec().patternColor2(kId, "x", 0, 0);
  rec().endPolyline();
  EXPECT_EQ(opcodes(recordsOf(rec())),
            (std::vector<uint32_t>{op(Op::PatternColor2), op(Op::PolyLine)}));
}

// --- z-colour transform -------------------------------------------------------------

constexpr double kK01 = 4095983616.0 * 0.004096;  // k for levels 0 and 1

TEST_F(ColourOpsTest, ZColorTransformWritesTheStripOnceAndReusesItsBrightnessId) {
  // The brush, and with it the gradient, is released when the fixture ends
  // the area, after this body: the counter must outlive it.
  static int released;
  // Reset explicitly because a static keeps its value when the test is repeated in one process.
  released = 0;
  const auto z = static_cast<uint32_t>(
      area_->transformableZColor(new GradientDouble({0, 1}, true, &released)));
  MetaDrawImpl& m = areaRecording();
  // The pointer is read again after later transforms. That holds because setZColorTransform
  // records a colour under z without replacing the brush stored there.
  auto* brush = dynamic_cast<MetaTransformableZColor*>(test::brushAt(m, z));
  ASSERT_NE(brush, nullptr);
  EXPECT_FALSE(brush->prepared());

  // First call, never prepared: the strip, then one transform.
  area_->setZColorTransform(static_cast<int32_t>(z), 1, 0, 0, 1.0);
  auto rs = recordsOf(m);
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::LinearGradientColor),
                                                op(Op::TransformedColor)}));
  // The gradient strip gets a dynamic id of its own, since z is the id the transformed result is
  // written under.
  const uint32_t strip = brush->stripColor();
  EXPECT_NE(strip, z);
  EXPECT_EQ(strip & 0xFFFF0000u, 0xFFFE0000u);
  EXPECT_EQ(rs[0].args[0], strip);
  const Record& t = rs[1];
  EXPECT_EQ(t.args[0], z);
  EXPECT_EQ(t.args[1], strip);
  // Arguments 0 and 1 are ids and each double takes two words, so the six matrix values start at
  // words 2, 4, 6, 8, 10 and 12. For levels 0 and 1 the scale is about 16777148.891, which places
  // x = 1 at about 16777182.446.
  EXPECT_DOUBLE_EQ(t.d(2), kK01);
  EXPECT_EQ(t.d(4), 0.0);
  EXPECT_DOUBLE_EQ(t.d(6), 33.554432);
  EXPECT_EQ(t.d(8), 0.0);  // -B
  EXPECT_EQ(t.d(10), 1.0);  // A
  EXPECT_EQ(t.d(12), 0.0);
  // x = 0 lands on 33.554432, x = 1 on 33.554432 + k.
  EXPECT_DOUBLE_EQ(t.d(2) * 1 + t.d(6), 33.554432 + kK01);

  // Prepared: F = 1 writes one record, F = 0.5 two, and the second F = 0.5
  // reuses the brightness id.
  const size_t before = rs.size();
  area_->setZColorTransform(static_cast<int32_t>(z), 1, 0, 0, 1.0);
  area_->setZColorTransform(static_cast<int32_t>(z), 1, 0, 0, 0.5);
  area_->setZColorTransform(static_cast<int32_t>(z), 2, 0, 0, 0.5);
  rs = recordsOf(m);
  // One record for F = 1 and two for each F = 0.5 call: 1 + 2 + 2 = 5. The strip is not written
  // again.
  ASSERT_EQ(rs.size(), before + 5);
  EXPECT_EQ(rs[before].opcode, op(Op::TransformedColor));
  EXPECT_EQ(rs[before].args[0], z);
  const uint32_t shade = brush->brightnessId();
  EXPECT_EQ(shade & 0xFFFF0000u, 0xFFFE0000u);
  EXPECT_NE(shade, z);
  EXPECT_NE(shade, strip);
  // Each shaded call writes a pair: the strip transformed into the shade id, then the brightness
  // of that id recorded under z. The pairs start at before + 1 and before + 3 and must share one
  // shade id.
  for (size_t i : {before + 1, before + 3}) {
    EXPECT_EQ(rs[i].opcode, op(Op::TransformedColor));
    EXPECT_EQ(rs[i].args[0], shade);
    EXPECT_EQ(rs[i].args[1], strip);
    EXPECT_EQ(rs[i + 1].opcode, op(Op::AdjustBrightness));
    EXPECT_EQ(rs[i + 1].args, (std::vector<uint32_t>(Words().x(z).x(shade).d(0.5))));
  }
  // Doubling A doubles the first matrix value, so the reused id carries the new transform and not
  // the first one.
  EXPECT_DOUBLE_EQ(rs[before + 3].d(2), 2 * kK01);
  EXPECT_EQ(released, 0);
}

// k and off describe the level range alone. The expected first row is k * a, k * b and k * c +
// off, so each row of the table can vary the range and the plane separately.
struct TransformCase {
  const char* name;
  std::vector<double> levels;
  double a, b, c;
  double k, off;  // expected scale and offset of the first matrix row
};

TEST_F(ColourOpsTest, ZColorTransformMatrixFollowsTheLevelRange) {
  // The scale is divided by the width of the range, here 6 - 2 = 4, and the offset moves the
  // lowest level to 33.554432. With c = -1 the third value becomes -k24 + 33.554432 - 2 * k24,
  // about -12582828.114.
  const double k24 = 4095983616.0 / 4 * 0.004096;
  // Width 2 serves two rows: a single level 3 widens to 2..4 with minimum 2, and no levels gives
  // -1..1 with minimum -1, hence + k2 in its offset.
  const double k2 = 4095983616.0 / 2 * 0.004096;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Adding or subtracting 1 does not change 1e300 in a double, so that range keeps width 0. In the
  // last three rows k must be 0 with a finite offset, so that no infinity or NaN enters the
  // record.
  const std::vector<TransformCase> cases = {
      {"levels 2 to 6", {2, 4, 6}, 0.5, 2, -1, k24, 33.554432 - 2 * k24},
      {"one level widens by 1 each side", {3}, 1, 0, 0, k2, 33.554432 - 2 * k2},
      {"no levels: a range around 0", {}, 1, 0, 0, k2, 33.554432 + k2},
      // Ranges that cannot be divided by map everything to the strip's start.
      {"equal levels too large to widen", {1e300, 1e300}, 1, 1, 1, 0, 33.554432},
      {"undefined levels", {nan, nan}, 1, 1, 1, 0, 33.554432},
      {"infinite range", {-inf, inf}, 1, 1, 1, 0, 33.554432},
  };
  for (const TransformCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    const auto z =
        static_cast<uint32_t>(area_->transformableZColor(new GradientDouble(tc.levels, true, nullptr)));
    MetaDrawImpl& m = areaRecording();
    // The surface's recording is shared by all rows and keeps growing, so records are counted from
    // here.
    const size_t before = recordsOf(m).size();
    area_->setZColorTransform(static_cast<int32_t>(z), tc.a, tc.b, tc.c, 1.0);
    const auto rs = recordsOf(m);
    // Each row makes a new z colour that has not been prepared, so its first transform writes the
    // strip and the matrix; F = 1 adds no brightness record.
    ASSERT_EQ(rs.size(), before + 2);
    const Record& t = rs.back();
    ASSERT_EQ(t.opcode, op(Op::TransformedColor));
    EXPECT_DOUBLE_EQ(t.d(2), tc.k * tc.a);
    EXPECT_DOUBLE_EQ(t.d(4), tc.k * tc.b);
    EXPECT_DOUBLE_EQ(t.d(6), tc.k * tc.c + tc.off);
    // The second row is not scaled by k. For b = 0 the value may be negative zero, which compares
    // equal to 0.
    EXPECT_EQ(t.d(8), -tc.b);
    EXPECT_EQ(t.d(10), tc.a);
    EXPECT_EQ(t.d(12), 0.0);
  }
}

TEST_F(ColourOpsTest, ZColorTransformNeedsAZColourInTheChain) {
  MetaDrawImpl& m = areaRecording();
  // No brush at all, then a brush of another kind.
  area_->setZColorTransform(static_cast<int32_t>(kId), 1, 0, 0, 0.5);
  // The id now has a brush, but not a z colour, so the second call must be ignored just like the
  // first.
  m.dashLineColor(kId, kPalette1, 3);
  area_->setZColorTransform(static_cast<int32_t>(kId), 1, 0, 0, 0.5);
  EXPECT_TRUE(recordsOf(m).empty());

  // A z colour of the parent is found from a sub-recording, and the strip is
  // prepared on the recording that asks.
  const auto z = static_cast<uint32_t>(
      area_->transformableZColor(new GradientDouble({0, 1}, false, nullptr)));
  MetaDrawImpl child(area_);
  // Linking to the parent writes a record of its own, which is why SetSubDrawMode leads the
  // child's stream.
  child.setSubDrawMode(&m);
  child.setZColorTransform(z, 1, 0, 0, 1.0);
  EXPECT_EQ(opcodes(recordsOf(child)),
            (std::vector<uint32_t>{op(Op::SetSubDrawMode), op(Op::LinearGradientColor),
                                   op(Op::TransformedColor)}));
  // The lookup reads the parent's brushes but must leave its stream untouched.
  EXPECT_TRUE(recordsOf(m).empty());
}

}  // namespace
}  // namespace zd
