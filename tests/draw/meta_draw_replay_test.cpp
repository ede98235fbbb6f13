// The replay of a recording into a raster canvas: each record reaching its
// canvas call, incremental replay and its refusals, the re-entry guard,
// missing registry entries, skipping messages, the scaled replay's rules,
// super-pixel blocks, and replays into the real canvas probed pixel by pixel.
#include "draw/meta_draw_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/value_array.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/draw_bmp.h"
#include "draw/glyph_container.h"
#include "draw/glyph_doubles.h"
#include "draw/meta_draw_impl.h"
#include "support/probe_canvas.h"

namespace zd {
namespace {

using test::ProbeCall;
using test::ProbeCanvas;

constexpr uint32_t kId = 0xFFFE0005u;   // a dynamic colour id the records define
constexpr uint32_t kDyn = 0xFFFE0009u;  // one that the probe resolves

// With no owner passed in, the recording starts with an empty stream. That is why checkCases can
// demand exactly one canvas call; a Surface recording would begin with its SetSize record.
std::unique_ptr<MetaDrawImpl> bare() { return std::make_unique<MetaDrawImpl>(nullptr); }

// A record written word by word, whatever its opcode and words.
void rawRecord(MetaDrawImpl& rec, uint32_t opcode, std::initializer_list<uint32_t> words) {
  // The record length is the number of words given, whether or not it suits the opcode, which is
  // how tests build records that are too long or too short. A failed ASSERT here only leaves this
  // helper, not the test that called it.
  ASSERT_TRUE(rec.stream().begin(opcode, static_cast<int64_t>(words.size())));
  for (uint32_t w : words) rec.stream().body().put(w);
}

// The two words of a double, high word first.
std::vector<uint32_t> dwords(double v) {
  // Copying the bits keeps the exact pattern of the value. For 1.0 that is 0x3FF0000000000000, so
  // the result is the two words 0x3FF00000 and 0.
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return {static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
}

// Takes the vector by reference and passes its data pointer on. With a braced list the temporary
// vector lives until the end of the full expression, so use the array within the record call that
// builds it. The same holds for ints and doubles below.
ColorArray colors(const std::vector<uint32_t>& v) {
  return ColorArray(static_cast<int32_t>(v.size()), v.data());
}
IntArray ints(const std::vector<int32_t>& v) {
  return IntArray(static_cast<int32_t>(v.size()), v.data());
}
DoubleArray doubles(const std::vector<double>& v) {
  return DoubleArray(static_cast<int32_t>(v.size()), v.data());
}

// A drawing surface whose recording is replayed; released at the end.
class Surface {
 public:
  // Setting the size writes a SetSize record, so the recording of a Surface is never empty and its
  // replays begin with a setSize call. Tests that compare complete call lists use bare() instead.
  Surface(int32_t w, int32_t h, int32_t bg = 0xFFFFFF)
      : area_(static_cast<DrawAreaImpl*>(createDrawArea())) {
    area_->setSize(w, h, bg);
  }
  // The area is given back through release() rather than delete. A reference obtained from rec()
  // must not be used after this.
  ~Surface() { area_->release(); }
  // A copy would hold the same area pointer, and the area would then be released twice.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  DrawAreaImpl* operator->() const { return area_; }
  [[nodiscard]] MetaDrawImpl& rec() const {
    return *static_cast<MetaDrawImpl*>(area_->getMetaDraw());
  }

 private:
  DrawAreaImpl* area_;
};

using test::GlyphsDouble;

// Compares everything but the object pointer, which the tests check themselves where identity
// matters. Numbers are compared exactly, so an expected value that was nudged has to be written
// with the same arithmetic, such as 10.2 * 1.5 - 1e-7.
void expectCall(const ProbeCall& got, const ProbeCall& want) {
  EXPECT_EQ(got.op, want.op);
  EXPECT_EQ(got.args, want.args) << "got " << got << ", want " << want;
  EXPECT_EQ(got.arrays, want.arrays) << "got " << got << ", want " << want;
  EXPECT_EQ(got.text, want.text);
}

// One record and the one canvas call it must become.
struct RecordCase {
  const char* name;
  // Must add a single record that leads to a single canvas call, because checkCases accepts no
  // other number.
  std::function<void(MetaDrawImpl&)> write;
  // The initialisers give the operation, its numbers, its arrays, its text and the object, in that
  // order. The object is not compared by expectCall, so the tables leave it null.
  ProbeCall want;
};

// Replays a recording holding only the case's record into a 400 x 300 probe,
// unscaled or through the scaled interpreter at the given scale.
void checkCases(const std::vector<RecordCase>& cases, double scale) {
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto rec = bare();
    c.write(*rec);
    ProbeCanvas probe;
    // The size matters to the relative colour records, whose points are fractions of the canvas: a
    // fraction of 0.5 across becomes 200 and 0.5 down becomes 150.
    probe.width = 400;
    probe.height = 300;
    int32_t end = 0;
    // Zero is a marker and not a scale. It selects the ordinary entry point, which works out the
    // scale itself.
    if (scale == 0) {
      end = rec->replayToCanvas(&probe, 0);
    } else {
      // The interpreter is called directly here, past the step that derives the scale from the
      // options, so the scale has to be put into the recording by hand first.
      rec->lastReplayScale = scale;
      end = replayToBitmap(*rec, probe, 0, 0);
    }
    // Both entry points return the stream position they reached, which for a complete replay is
    // the end of what was written.
    EXPECT_EQ(end, rec->stream().writePosition());
    // Stops before calls[0] is read if nothing arrived. It also leaves checkCases, so the cases
    // after a failing one in the same table are not run.
    ASSERT_EQ(probe.calls.size(), 1u) << (probe.calls.empty() ? "" : probe.calls[0].describe());
    expectCall(probe.calls[0], c.want);
  }
}

// Passed to checkCases as the marker for replayToCanvas; any other value would go to the scaled
// interpreter.
constexpr double kUnscaled = 0;

// --- each record and its canvas call ---------------------------------------------------

TEST(MetaDrawReplay, DrawingRecordsReachTheirCanvasCallsWithTheirValues) {
  // Several records do not map one to one onto their calls. RoundedRect, for instance, holds one
  // radius 5 and one edge colour 0xAA, and the canvas receives each of them four times through the
  // same roundedRect call that MultiRoundedRect uses.
  const std::vector<RecordCase> cases = {
      {"SetSize",
       [](MetaDrawImpl& r) { r.record<Op::SetSize>(480, 360, 0x00112233u); },
       {"setSize", {480, 360, 0x00112233}, {}, {}, nullptr}},
      {"Resize",
       [](MetaDrawImpl& r) { r.record<Op::Resize>(7, 9); },
       {"resize", {7, 9}, {}, {}, nullptr}},
      {"AffineTransform",
       [](MetaDrawImpl& r) {
         r.record<Op::AffineTransform>(1.5, 0.25, 3.0, -0.5, 2.0, 4.0, 0x00ABCDEFu, 3, 0.75);
       },
       {"affineTransform", {1.5, 0.25, 3.0, -0.5, 2.0, 4.0, 0x00ABCDEF, 3, 0.75}, {}, {}, nullptr}},
      {"SetClipRect",
       [](MetaDrawImpl& r) { r.record<Op::SetClipRect>(1, 2, 30, 40); },
       {"setClipRect", {1, 2, 30, 40}, {}, {}, nullptr}},
      {"SetBgColor",
       [](MetaDrawImpl& r) { r.record<Op::SetBgColor>(0x80FF0000u); },
       {"setBgColor", {0x80FF0000u}, {}, {}, nullptr}},
      {"SetBgRoundedClip",
       [](MetaDrawImpl& r) { r.record<Op::SetBgRoundedClip>(1, 2, 3, 4, 0x00FF00u); },
       {"setBgRoundedClip", {1, 2, 3, 4, 0x00FF00}, {}, {}, nullptr}},
      {"SetBgDropShadow",
       [](MetaDrawImpl& r) {
         // The first value is written as a signed int but expected back as 0xFFFF0001, that is
         // 4294901761 and not -65535, so the sign must not survive the replay.
         r.record<Op::SetBgDropShadow>(static_cast<int32_t>(0xFFFF0001u), 5, 6, 7, 0x0000FFu);
       },
       {"setBgDropShadow", {0xFFFF0001u, 5, 6, 7, 0x0000FF}, {}, {}, nullptr}},
      {"Line",
       [](MetaDrawImpl& r) { r.record<Op::Line>(1.25, 2.5, 30.75, 40.0, 0x123456u, 3); },
       {"line", {1.25, 2.5, 30.75, 40.0, 0x123456, 3}, {}, {}, nullptr}},
      {"RoundedRect",
       [](MetaDrawImpl& r) { r.record<Op::RoundedRect>(1.5, 2.0, 3.0, 4.0, 5, 0xAAu, 0xBBu); },
       {"roundedRect", {1.5, 2, 3, 4, 5, 5, 5, 5, 0xAA, 0xAA, 0xAA, 0xAA, 0xBB}, {}, {}, nullptr}},
      {"MultiRoundedRect",
       [](MetaDrawImpl& r) {
         r.record<Op::MultiRoundedRect>(1.0, 2.0, 3.0, 4.0, 5, 6, 7, 8, 0x11u, 0x22u, 0x33u, 0x44u,
                                        0x55u);
       },
       {"roundedRect", {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x22, 0x33, 0x44, 0x55}, {}, {}, nullptr}},
      {"Polygon",
       [](MetaDrawImpl& r) {
         // The two arrays differ in length on purpose. Each carries its own count, and the replay
         // passes both on without trimming or padding either.
         r.record<Op::Polygon>(0x11u, 0x22u, doubles({1, 2, 3}), doubles({4, 5}));
       },
       {"polygon", {0x11, 0x22}, {{1, 2, 3}, {4, 5}}, {}, nullptr}},
      {"ExactPolygon",
       [](MetaDrawImpl& r) {
         r.record<Op::ExactPolygon>(0x33u, doubles({1, 2, 3}), doubles({4, 5, 6}));
       },
       {"exactPolygon", {0x33}, {{1, 2, 3}, {4, 5, 6}}, {}, nullptr}},
      {"GouraudShadedTriangle",
       [](MetaDrawImpl& r) {
         r.record<Op::GouraudShadedTriangle>(1.0, 2.0, 0.5, 3.0, 4.0, 1.5, 5.0, 6.0, 2.5, 0x66u);
       },
       {"gouraudShadedTriangle", {1, 2, 0.5, 3, 4, 1.5, 5, 6, 2.5, 0x66}, {}, {}, nullptr}},
      {"CommitSuperPixels",
       [](MetaDrawImpl& r) { r.record<Op::CommitSuperPixels>(); },
       {"commitSuperPixels", {}, {}, {}, nullptr}},
      {"InitDynamicLayer",
       [](MetaDrawImpl& r) { r.record<Op::InitDynamicLayer>(); },
       {"initDynamicLayer", {}, {}, {}, nullptr}},
  };
  checkCases(cases, kUnscaled);
}

TEST(MetaDrawReplay, ColourRecordsBuildTheirBrushesUnderTheirIds) {
  const std::vector<uint32_t> stops = {0, 0xFF0000, 256, 0x0000FF};
  const std::vector<int32_t> lighting = {1024, 512};
  // The probe keeps every array as doubles, whatever the element type of the record. The same
  // stops and lighting values are therefore needed twice, once to write and once to compare.
  const std::vector<double> stopsD = {0, 0xFF0000, 256, 0x0000FF};
  const std::vector<double> lightingD = {1024, 512};
  const std::vector<RecordCase> cases = {
      {"SetSubDrawMode",
       [](MetaDrawImpl& r) { r.record<Op::SetSubDrawMode>(); },
       {"setSubDrawMode", {}, {}, {}, nullptr}},
      {"AdjustBrightness",
       [](MetaDrawImpl& r) { r.record<Op::AdjustBrightness>(kId, 0x102030u, 0.5); },
       {"adjustBrightness", {kId, 0x102030, 0.5}, {}, {}, nullptr}},
      {"TransformedColor",
       [](MetaDrawImpl& r) {
         r.record<Op::TransformedColor>(kId, 0x01u, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
       },
       {"transformedColor", {kId, 1, 1, 2, 3, 4, 5, 6}, {}, {}, nullptr}},
      {"PreciseTransformColor",
       [](MetaDrawImpl& r) {
         r.record<Op::PreciseTransformColor>(kId, 0x02u, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0);
       },
       {"preciseTransformColor", {kId, 2, 6, 5, 4, 3, 2, 1}, {}, {}, nullptr}},
      {"BrushedTextureColor",
       [](MetaDrawImpl& r) { r.record<Op::BrushedTextureColor>(kId, 0x05u, 9); },
       {"brushedTextureColor", {kId, 5, 9}, {}, {}, nullptr}},
      {"MultiLayerColor",
       [](MetaDrawImpl& r) {
         r.record<Op::MultiLayerColor>(kId, colors({0x1, 0x2}));
       },
       {"multiLayerColor", {kId}, {{1, 2}}, {}, nullptr}},
      {"DashLineColor",
       [](MetaDrawImpl& r) { r.record<Op::DashLineColor>(kId, 0x7u, 0x01020304); },
       {"dashLineColor", {kId, 7, 0x01020304}, {}, {}, nullptr}},
      {"LinearGradientColor",
       [&](MetaDrawImpl& r) {
         // The flag is recorded after the four coordinates, but the canvas call takes it directly
         // after the id. In the radial record below it comes last in both.
         r.record<Op::LinearGradientColor>(kId, 1.0, 2.0, 3.0, 4.0, true, colors(stops));
       },
       {"linearGradientColor", {kId, 1, 1, 2, 3, 4}, {stopsD}, {}, nullptr}},
      {"RadialGradientColor",
       [&](MetaDrawImpl& r) {
         r.record<Op::RadialGradientColor>(kId, 10, 20, 30, 40, false, colors(stops));
       },
       {"radialGradientColor", {kId, 10, 20, 30, 40, 0}, {stopsD}, {}, nullptr}},
      {"AngleGradientColor",
       [&](MetaDrawImpl& r) {
         r.record<Op::AngleGradientColor>(kId, 1.0, 2.0, 30.0, 60.0, 5.0, 6.0, colors(stops));
       },
       {"angleGradientColor", {kId, 1, 2, 30, 60, 5, 6}, {stopsD}, {}, nullptr}},
      {"RelativeLinearGradientColor",
       [&](MetaDrawImpl& r) {
         // Fractions turn into canvas positions: from (0, 0) to (1, 1) on the 400 x 300 probe
         // gives the end point (400, 300). The result arrives as a plain linearGradientColor call,
         // with no separate relative call on the canvas.
         r.record<Op::RelativeLinearGradientColor>(kId, 0.0, 0.0, 1.0, 1.0, false, colors(stops));
       },
       {"linearGradientColor", {kId, 0, 0, 0, 400, 300}, {stopsD}, {}, nullptr}},
      {"LightingColor",
       [&](MetaDrawImpl& r) {
         // The boolean in this record has no counterpart in the expected call, whereas the linear
         // lighting record below does pass its flag on.
         r.record<Op::LightingColor>(kId, 0x404040u, 45.0, 2.0, 3.0, 4.0, true, ints(lighting));
       },
       {"lightingColor", {kId, 0x404040, 45, 2, 3, 4}, {lightingD}, {}, nullptr}},
      {"LinearLightingColor",
       [&](MetaDrawImpl& r) {
         r.record<Op::LinearLightingColor>(kId, 0x404040u, 1.0, 2.0, 3.0, 4.0, true,
                                           ints(lighting));
       },
       {"linearLightingColor", {kId, 0x404040, 1, 1, 2, 3, 4}, {lightingD}, {}, nullptr}},
      {"RadialLightingColor",
       [&](MetaDrawImpl& r) {
         r.record<Op::RadialLightingColor>(kId, 0x404040u, 1, 2, 3, 4, ints(lighting));
       },
       {"radialLightingColor", {kId, 0x404040, 1, 2, 3, 4}, {lightingD}, {}, nullptr}},
      {"RelativeLinearLightingColor",
       [&](MetaDrawImpl& r) {
         // On the 400 x 300 probe the points (0.5, 0) and (1, 0.5) become (200, 0) and (400, 150).
         r.record<Op::RelativeLinearLightingColor>(kId, 0x404040u, 0.5, 0.0, 1.0, 0.5, false,
                                                   ints(lighting));
       },
       {"linearLightingColor", {kId, 0x404040, 0, 200, 0, 400, 150}, {lightingD}, {}, nullptr}},
      // Unscaled, the cells reach the canvas as recorded, dynamic ids
      // included: the pattern brush resolves them where it paints.
      {"PatternColor",
       [](MetaDrawImpl& r) {
         // The record holds 3 and 4 before the cell dimensions 2 and 1, while the canvas call
         // wants the dimensions first. Mixing up the two pairs would still give a plausible
         // looking call, so the four numbers are all different.
         r.record<Op::PatternColor>(kId, 3, 4, 2, 1, colors({kDyn, 0xB}));
       },
       {"patternColor", {kId, 2, 1, 3, 4}, {{kDyn, 0xB}}, {}, nullptr}},
      {"PatternColor2",
       [](MetaDrawImpl& r) {
         r.record<Op::PatternColor2>(kId, 3, 4, std::string_view("tile.png"));
       },
       {"patternColor2", {kId, 3, 4}, {}, "tile.png", nullptr}},
      {"ZoneColor",
       [](MetaDrawImpl& r) { r.record<Op::ZoneColor>(kId, true, 77, 0x1u, 0x2u); },
       {"zoneColor", {kId, 1, 77, 1, 2}, {}, {}, nullptr}},
      {"RectColor",
       [](MetaDrawImpl& r) { r.record<Op::RectColor>(kId, 1.0, 2.0, 3.0, 4.0, 0x9u); },
       {"rectColor", {kId, 9, 1, 2, 3, 4}, {}, {}, nullptr}},
  };
  checkCases(cases, kUnscaled);
}

TEST(MetaDrawReplay, AnUnscaledReplayStartsWithEdgeWidthOneAndSuperPixelModeDrawsNothing) {
  auto rec = bare();
  rec->beginSuperPixelMode();
  ProbeCanvas probe;
  EXPECT_EQ(rec->replayToCanvas(&probe, 0), rec->stream().writePosition());
  // The width is set on the canvas outside its call log, so it has to be checked separately from
  // the empty list of calls.
  EXPECT_EQ(probe.pixelScale, 1);
  EXPECT_TRUE(probe.calls.empty());
}

// --- polylines and paths ----------------------------------------------------------------

TEST(MetaDrawReplay, PolylineRunsBeginOpenOrClosedAndJoinTheirSegments) {
  auto rec = bare();
  // P, P, Q, R: an open run.
  rec->polylineSegment(0x10u, 2, 1, 1, 5, 1);
  // Starts at (5, 1), where the previous segment ended, and so continues the same run without
  // another beginPolyline.
  rec->polylineSegment(0x10u, 2, 5, 1, 5, 9);
  // Ends the run explicitly, so that what follows cannot be joined to it.
  rec->endPolyline();
  // A ring: its closing segment P' - Q' first, then Q' to R'.
  rec->closePolyline(3, 20, 20, 30, 20);
  // Begins at (30, 20), the end of the closing segment. That segment reaches the canvas inside
  // beginJoinedPolyline with its width 3 and its four coordinates, and does not appear as a
  // polylineSegment of its own.
  rec->polylineSegment(0x20u, 3, 30, 20, 30, 25);
  // A change of colour and width along one connected run: one MultiLine.
  rec->polylineSegment(0x30u, 2, 40, 40, 50, 40);
  // Starts at the end point (50, 40) of the segment before it. Only the connection counts for
  // staying in the run, not the colour or the width. No endPolyline follows, so the replay meets a
  // run that is still open.
  rec->polylineSegment(0x40u, 4, 50, 40, 50, 45);
  ProbeCanvas probe;
  rec->replayToCanvas(&probe, 0);  // the pending run is written out first
  const std::vector<ProbeCall> want = {
      {"beginPolyline", {}, {}, {}, nullptr},
      {"polylineSegment", {0x10, 2, 1, 1, 5, 1}, {}, {}, nullptr},
      {"polylineSegment", {0x10, 2, 5, 1, 5, 9}, {}, {}, nullptr},
      {"beginJoinedPolyline", {3, 20, 20, 30, 20}, {}, {}, nullptr},
      {"polylineSegment", {0x20, 3, 30, 20, 30, 25}, {}, {}, nullptr},
      {"beginPolyline", {}, {}, {}, nullptr},
      {"polylineSegment", {0x30, 2, 40, 40, 50, 40}, {}, {}, nullptr},
      {"polylineSegment", {0x40, 4, 50, 40, 50, 45}, {}, {}, nullptr},
  };
  // An ASSERT, because the loop below indexes the calls by the expected count and would read past
  // the end of a shorter list.
  ASSERT_EQ(probe.calls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) expectCall(probe.calls[i], want[i]);
}

// A long run costs its points once: they go straight into the stream (the
// stream holds about four words a point, within its doubling), and the
// replay reads them where they lie (no scratch copy), at the recorded scale
// or scaled.
TEST(MetaDrawReplay, ALongRunIsRecordedOnceAndReplayedFromTheStream) {
  constexpr int32_t kPoints = 20000;
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    Surface s(100, 50);
    // Without the option the surface replays at scale 1, so the loop value serves both as the
    // setting and as the factor for the expected coordinates.
    if (scale != 1.0) s->setOutputOptions("bmpscale=2");
    for (int32_t i = 0; i < kPoints; ++i) {
      // Each segment starts exactly where the last one ended, which keeps the whole loop in one
      // run. The x values are whole numbers, so they can be compared exactly after scaling; the y
      // values with their 0.25 are not checked, as 0.5 would be nudged at scale 2.
      s->polylineSegment(i, i % 7 + 0.25, i + 1, (i + 1) % 7 + 0.25, 0x10, 1);
    }
    s->endPolyline();
    EXPECT_TRUE(s.rec().pendingLines().empty());
    // With 20000 points this allows 4 * 20000 + 4096 = 84096 words, doubled to 168192 for a buffer
    // that grows by doubling. Storing the points a second time in some other record would not fit
    // in the inner figure.
    EXPECT_LE(s.rec().stream().length(), 2 * (4 * kPoints + 4096));
    ProbeCanvas probe;
    s.rec().replayToCanvas(&probe, 0);
    // Checks the capacity and not the size, so that a buffer which was filled and then cleared
    // would still be noticed.
    EXPECT_EQ(s.rec().scratchX.capacity(), 0u);
    const std::vector<ProbeCall> segments = probe.named("polylineSegment");
    ASSERT_EQ(segments.size(), static_cast<size_t>(kPoints));
    // The first two, one in the middle and the last are enough to catch a wrong start, a drift or
    // a short end.
    for (const int32_t i : {0, 1, 4321, kPoints - 1}) {
      const ProbeCall& c = segments[static_cast<size_t>(i)];
      ASSERT_EQ(c.args.size(), 6u);
      // A segment call lists the colour and width first, then the two points, so indexes 2 and 4
      // are the x values of its ends.
      EXPECT_EQ(c.args[2], i * scale) << i;
      EXPECT_EQ(c.args[4], (i + 1) * scale) << i;
    }
  }
}

TEST(MetaDrawReplay, ShapeItemsGoToTheCanvasPathWhichIsThenFilled) {
  auto rec = bare();
  MetaDraw::MetaShape& shape = rec->getShape();
  shape.clearShape();
  // The shape methods take the colour before the coordinates, but the canvas calls take the
  // coordinates first and the colour after them. The two arc edges are reordered in the same way.
  shape.addLineEdge(0x11u, 1, 1, 2, 3, 4);
  shape.addArcEdge(0x22u, 1, 2, 3, 4, 5, 6, 7, 8);
  shape.addArc2Edge(0x33u, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  // Only the low bit of 0x100 | 1 is expected in the canvas call; the 0x100 part does not reach
  // drawShape.
  shape.drawShape(rec.get(), 0x44u, 0x100 | 1, 0);
  ProbeCanvas probe;
  rec->replayToCanvas(&probe, 0);
  const std::vector<ProbeCall> want = {
      {"clearShape", {}, {}, {}, nullptr},
      {"addLineEdge", {1, 2, 3, 4, 0x11, 1}, {}, {}, nullptr},
      {"addArcEdge", {1, 2, 3, 4, 5, 6, 7, 8, 0x22}, {}, {}, nullptr},
      {"addArc2Edge", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x33, 0}, {}, {}, nullptr},
      {"drawShape", {0x44, 1, 0}, {}, {}, nullptr},
      // The canvas outlives the replay: the filled path's edges go at once.
      {"clearShape", {}, {}, {}, nullptr},
  };
  ASSERT_EQ(probe.calls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) expectCall(probe.calls[i], want[i]);
  // The fill is told which canvas to draw on, and that must be the one the path was just built in.
  EXPECT_EQ(probe.calls[4].object, &probe);
}

TEST(MetaDrawReplay, AnUnknownPathItemIsSkippedAndThePathBuiltSoFarFilled) {
  auto rec = bare();
  // These four words lead into a complete line edge: eight words for its coordinates, then 0x11
  // and 0. The 3 that follow is the path type the warning names, and the two sevens after it are
  // the 8 bytes it reports as skipped.
  std::vector<uint32_t> words = {0x44u, 1, 0, 0};
  for (double v : {1.0, 2.0, 3.0, 4.0})
    for (uint32_t w : dwords(v)) words.push_back(w);
  words.insert(words.end(), {0x11u, 0u, 3u, 7u, 7u});
  // rawRecord takes only a fixed initialiser list, so this list built at run time is written out
  // here in the same way. The length has to cover the bad item too, otherwise the next record
  // start would be misplaced.
  ASSERT_TRUE(rec->stream().begin(opcodeOf(Op::Shape), static_cast<int64_t>(words.size())));
  for (uint32_t w : words) rec->stream().body().put(w);
  ProbeCanvas probe;
  rec->replayToCanvas(&probe, 0);
  // The edge before the unknown item is kept, the warning comes at the place where the item stood,
  // and the path is still drawn and cleared as usual.
  EXPECT_EQ(probe.ops(),
            (std::vector<std::string>{"clearShape", "addLineEdge", "replayWarning", "drawShape",
                                      "clearShape"}));
  EXPECT_EQ(probe.warnings(), (std::vector<std::string>{"Unknown path type 3, skipping 8 bytes"}));
}

// --- registry objects -------------------------------------------------------------------

TEST(MetaDrawReplay, RegisteredObjectsReachTheCanvasAndMissingOnesDrawNothing) {
  // Declared before the recording so that it outlives it. Its trace is read after the recording
  // has been destroyed.
  GlyphsDouble glyphs(std::vector<GlyphRecord>(4));
  const uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
  auto rec = bare();
  rec->text(&glyphs, 1, 3, 10, 20, 0x00FF00u);
  rec->mergeBitMap(6, pixels, 3, 10, 20);
  char* bytes = static_cast<char*>(std::malloc(7));
  // Seven bytes without a terminator, so the length 7 must travel with the pointer; the probe
  // shows the same seven characters as text.
  std::memcpy(bytes, "PNGDATA", 7);
  rec->loadStream(7, bytes, 0, 30, 20);
  // Records whose ids name nothing in the registry.
  rec->record<Op::Text>(0x7FFF0001, 0, 1, 5, 5, 0x1u);
  rec->record<Op::MergeBitMap>(0x7FFF0002, 3, 1, 2);
  rec->record<Op::LoadStream>(0x7FFF0003, 2, 8, 9);
  // A merge whose symbol is missing still becomes a canvas call, with a null object in place of
  // the symbol canvas.
  rec->record<Op::MergeWithScaling>(0x7FFF0004, 1, 2, 3, 4, 0);
  rec->record<Op::DefineSymbol>(0x7FFF0005);

  ProbeCanvas probe;
  rec->replayToCanvas(&probe, 0);
  // A missing registry entry is not a malformed record and therefore gives no message.
  EXPECT_TRUE(probe.warnings().empty());
  // Five of the eight records name unknown ids. The text and the symbol definition among them
  // leave no call at all, while the bitmap, the stream and the merge go through with a null
  // object, which makes six calls.
  ASSERT_EQ(probe.ops(),
            (std::vector<std::string>{"text", "mergeBitMap", "loadStream", "mergeBitMap",
                                      "loadStream", "mergeWithScaling"}));
  expectCall(probe.calls[0], {"text", {1, 3, 10, 20, 0x00FF00}, {}, {}, nullptr});
  // The recording's own copy of the glyphs.
  EXPECT_NE(probe.calls[0].object, nullptr);
  EXPECT_NE(probe.calls[0].object, &glyphs);
  expectCall(probe.calls[1], {"mergeBitMap", {6, 3, 10, 20}, {{1, 2, 3, 4, 5, 6}}, {}, nullptr});
  EXPECT_EQ(probe.calls[1].object, pixels);  // the caller's array, not a copy
  expectCall(probe.calls[2], {"loadStream", {7, 0, 30, 20}, {}, "PNGDATA", nullptr});
  expectCall(probe.calls[3], {"mergeBitMap", {0, 3, 1, 2}, {}, {}, nullptr});
  EXPECT_EQ(probe.calls[3].object, nullptr);
  expectCall(probe.calls[4], {"loadStream", {0, 2, 8, 9}, {}, {}, nullptr});
  EXPECT_EQ(probe.calls[4].object, nullptr);
  EXPECT_EQ(probe.calls[5].object, nullptr);  // no symbol canvas under that id
  // Destroying the recording must give back the glyph copies it holds; the double counts those
  // still alive, and the count has to return to zero.
  rec.reset();
  EXPECT_EQ(glyphs.trace().packedLive, 0);
}

TEST(MetaDrawReplay, ASymbolRegistersItsSurfaceCanvasForTheMergesAndKeepsItsOptionSource) {
  Surface outer(50, 50);
  Surface inner(10, 10);
  auto elsewhere = bare();
  // Set before the replay and compared after it. Replaying the outer recording also works with the
  // inner one, and the source the inner one had must still be in place when that is done.
  inner.rec().setOptionSource(elsewhere.get());
  // Both merges use the same inner recording, so they must end up with the same canvas, registered
  // under the id of that recording.
  outer.rec().mergeWithScaling(&inner.rec(), 1, 2, 3, 4, 5);
  outer.rec().mergeWithRotation(&inner.rec(), 5.5, 6.5, 30.0);
  ProbeCanvas probe;
  outer.rec().replayToCanvas(&probe, 0);
  const auto id = static_cast<int32_t>(inner.rec().getId());
  // Has to come before the lookup below, since indexing with an id that is not there would quietly
  // add an empty entry.
  ASSERT_EQ(probe.symbols.count(id), 1u);
  DrawBMP* symbol = inner.rec().getOwnerCanvas();
  EXPECT_EQ(probe.symbols[id], symbol);
  const auto merges = probe.named("mergeWithScaling");
  ASSERT_EQ(merges.size(), 1u);
  expectCall(merges[0], {"mergeWithScaling", {1, 2, 3, 4, 5}, {}, {}, nullptr});
  EXPECT_EQ(merges[0].object, symbol);
  const auto rotations = probe.named("mergeWithRotation");
  ASSERT_EQ(rotations.size(), 1u);
  expectCall(rotations[0], {"mergeWithRotation", {5.5, 6.5, 30}, {}, {}, nullptr});
  EXPECT_EQ(inner.rec().optionSource(), elsewhere.get());
  // The recording named here was declared after the two surfaces and is destroyed before them, so
  // the inner recording must let go of the pointer first.
  inner.rec().setOptionSource(nullptr);
}

// --- incremental replay -------------------------------------------------------------------

TEST(MetaDrawReplay, IncrementalReplayDrawsOnlyTheRecordsAddedSinceAndMatchesAFullReplay) {
  auto rec = bare();
  rec->record<Op::SetSize>(100, 50, 0xFFFFFFu);
  rec->line(0x1u, 1, 0, 0, 10, 10);
  rec->polylineSegment(0x2u, 2, 1, 1, 4, 4);  // still pending: written out by the replay
  ProbeCanvas probe;
  // The returned position is the start for the next incremental call. It only has that meaning for
  // this recording and this canvas.
  const int32_t first = rec->replayToCanvas(&probe, 0);
  EXPECT_EQ(first, rec->stream().writePosition());
  EXPECT_EQ(probe.ops(),
            (std::vector<std::string>{"setSize", "line", "beginPolyline", "polylineSegment"}));
  // A copy, since the log is emptied before each further step. The parts are put together here for
  // the comparison with a full replay.
  std::vector<ProbeCall> all = probe.calls;

  // Empties the log only. The recording still regards this probe as the canvas it drew into, so
  // the replay can go on from the saved position.
  probe.clear();
  // Starting at the end is not a refusal: the same position comes back, not 0, and nothing is
  // drawn.
  EXPECT_EQ(rec->replayToCanvas(&probe, first), first);
  EXPECT_TRUE(probe.calls.empty());

  rec->line(0x3u, 3, 5, 5, 6, 6);
  const int32_t second = rec->replayToCanvas(&probe, first);
  EXPECT_GT(second, first);
  EXPECT_EQ(second, rec->stream().writePosition());
  ASSERT_EQ(probe.calls.size(), 1u);
  expectCall(probe.calls[0], {"line", {5, 5, 6, 6, 3, 3}, {}, {}, nullptr});
  all.insert(all.end(), probe.calls.begin(), probe.calls.end());

  // An untouched canvas replayed from 0 must receive the same sequence as the incremental steps
  // joined together, including the run that was still pending at the first step.
  ProbeCanvas full;
  EXPECT_EQ(rec->replayToCanvas(&full, 0), second);
  ASSERT_EQ(full.calls.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) expectCall(full.calls[i], all[i]);
  EXPECT_EQ(rec->replayDepth, 0);
}

TEST(MetaDrawReplay, IncrementalReplayIsRefusedWhenTheScaleChanged) {
  Surface s(100, 50);
  ProbeCanvas probe;
  const int32_t pos = s.rec().replayToCanvas(&probe, 0);
  // A position of 0 would ask for a full replay, and the refusal below would then not be tested at
  // all.
  ASSERT_GT(pos, 0);
  ASSERT_EQ(probe.named("setSize").size(), 1u);
  EXPECT_EQ(probe.named("setSize")[0].args[0], 100);

  s->setOutputOptions("bmpscale=2");
  probe.clear();
  // A return of 0 is the refusal. The caller has to start again from the beginning, as the canvas
  // holds content at the old scale.
  EXPECT_EQ(s.rec().replayToCanvas(&probe, pos), 0);
  // The refusal must come before the first canvas call, or a canvas at the old scale would be left
  // with a mixture.
  EXPECT_TRUE(probe.calls.empty());

  // The surface then rebuilds from the start, at the new scale, and that
  // canvas can be continued.
  ProbeCanvas rebuilt;
  const int32_t again = s.rec().replayToCanvas(&rebuilt, 0);
  ASSERT_EQ(rebuilt.named("setSize").size(), 1u);
  // The stored record still says 100 x 50. The scale is applied while replaying, which is why one
  // recording can serve both canvases.
  EXPECT_EQ(rebuilt.named("setSize")[0].args, (std::vector<double>{200, 100, 0xFFFFFF}));
  EXPECT_EQ(rebuilt.pixelScale, 2);
  s->line(1, 1, 5, 5, 0x123456, 1);
  rebuilt.clear();
  EXPECT_GT(s.rec().replayToCanvas(&rebuilt, again), again);
  EXPECT_EQ(rebuilt.ops(), (std::vector<std::string>{"line"}));
}

TEST(MetaDrawReplay, IncrementalReplayIsRefusedIntoACanvasItDidNotStartOrFromAStrayPosition) {
  auto rec = bare();
  rec->line(0x1u, 1, 0, 0, 10, 10);
  rec->line(0x2u, 1, 0, 0, 10, 10);
  ProbeCanvas probe;
  const int32_t pos = rec->replayToCanvas(&probe, 0);
  // Two header words, eight words for the four doubles, and one each for the colour and the width
  // make 12. If the layout of a record changes, the positions used below have to follow.
  const int32_t lineWords = 12;
  ASSERT_EQ(pos, 2 * lineWords);

  // A canvas built anew since (what a rebuilt surface canvas is).
  ProbeCanvas fresh;
  // The position itself is valid here. It is refused because this canvas never received the
  // records that come before it.
  EXPECT_EQ(rec->replayToCanvas(&fresh, pos), 0);
  EXPECT_TRUE(fresh.calls.empty());

  // Positions that are no record start of this recording.
  probe.clear();
  // These are 11, inside the first record, then 36, past the end at 24, and finally a negative
  // one.
  for (int32_t stray : {lineWords - 1, pos + 12, -12}) {
    SCOPED_TRACE(stray);
    EXPECT_EQ(rec->replayToCanvas(&probe, stray), 0);
    EXPECT_TRUE(probe.calls.empty());
  }
  // A record start is fine.
  EXPECT_EQ(rec->replayToCanvas(&probe, lineWords), pos);
  // The refusals above have not cost the probe its standing as the canvas that can be continued.
  ASSERT_EQ(probe.calls.size(), 1u);
  // Index 4 is the colour, and 0x2 belongs to the second line: the first one was not drawn again.
  EXPECT_EQ(probe.calls[0].args[4], 0x2);
}

// --- re-entry -------------------------------------------------------------------------------

TEST(MetaDrawReplay, AReplayStartedDuringAReplayOfTheSameRecordingDoesNothing) {
  auto rec = bare();
  rec->line(0x1u, 1, 0, 0, 10, 10);
  ProbeCanvas other;
  ProbeCanvas probe;
  // Neither a refusal nor the expected answer is -1, so the value would show that the callback did
  // not run.
  int32_t nested = -1;
  probe.onCall = [&](const ProbeCall& c) {
    // Starts the second replay from inside the canvas call, while the outer one is halfway through
    // the recording. It is given another canvas, so that any drawing it did could be told apart.
    if (c.op == "line") nested = rec->replayToCanvas(&other, 7);
  };
  const int32_t end = rec->replayToCanvas(&probe, 0);
  // The nested call hands back the position it was given, unlike a refused incremental replay,
  // which returns 0. As 7 is not a record start in this recording, the guard has to act before the
  // position is examined.
  EXPECT_EQ(nested, 7);
  EXPECT_TRUE(other.calls.empty());
  // The depth must be back at zero after the outer replay, or later replays of this recording
  // would do nothing.
  EXPECT_EQ(rec->replayDepth, 0);
  // The guard was lowered again on the way out.
  EXPECT_EQ(rec->replayToCanvas(&other, 0), end);
  EXPECT_EQ(other.ops(), (std::vector<std::string>{"line"}));
}

TEST(MetaDrawReplay, ASymbolThatContainsItselfIsNotReplayedAgain) {
  Surface s(20, 20);
  // The surface is merged into itself. Preparing the symbol would replay the recording that is
  // already being replayed, and without the guard this would not end.
  s.rec().mergeWithScaling(&s.rec(), 0, 0, 10, 10, 0);
  s->line(1, 1, 5, 5, 0x123456, 1);
  ProbeCanvas probe;
  const int32_t end = s.rec().replayToCanvas(&probe, 0);
  EXPECT_EQ(end, s.rec().stream().writePosition());
  // One setSize and one line show that the recording went through the probe just once.
  EXPECT_EQ(probe.named("setSize").size(), 1u);
  EXPECT_EQ(probe.named("line").size(), 1u);
  const auto merges = probe.named("mergeWithScaling");
  ASSERT_EQ(merges.size(), 1u);
  // The merge is not dropped. It gets the canvas registered for the symbol, though that canvas was
  // not filled by a nested replay.
  EXPECT_EQ(merges[0].object, probe.symbols[static_cast<int32_t>(s.rec().getId())]);
  EXPECT_EQ(s.rec().replayDepth, 0);
}

// --- skipping --------------------------------------------------------------------------------

TEST(MetaDrawReplay, MalformedRecordsAreSkippedWithAMessageAndTheReplayGoesOn) {
  // The ten words of a proper Line record: two for each of the four doubles, then the colour and
  // the width.
  std::vector<uint32_t> line;
  for (double v : {1.0, 2.0, 3.0, 4.0})
    for (uint32_t w : dwords(v)) line.push_back(w);
  line.insert(line.end(), {0x5u, 1u});
  struct Case {
    const char* name;
    std::function<void(MetaDrawImpl&)> write;
    std::string warning;
    std::vector<std::string> ops;  // besides the warning and the final setBgColor
  };
  const std::vector<Case> cases = {
      {"unknown drawing opcode",
       [](MetaDrawImpl& r) {
         rawRecord(r, 99, {1, 2});
       },
       "Unknown OpCode 99, skipping 8 bytes",
       {}},
      {"unknown colour opcode",
       [](MetaDrawImpl& r) { rawRecord(r, 0x80000013u, {}); },
       "Unknown OpCode -2147483629, skipping 0 bytes",
       {}},
      {"extra word",
       [&](MetaDrawImpl& r) {
         // Declares 11 words where the line reads 10. The line is drawn first, and the one word
         // left over is then reported as 4 bytes.
         ASSERT_TRUE(r.stream().begin(opcodeOf(Op::Line), 11));
         for (uint32_t w : line) r.stream().body().put(w);
         r.stream().body().put(0xABCDu);
       },
       "Extra bytes following OpCode 7, skipping 4 bytes",
       {"line"}},
      {"arguments missing",
       [](MetaDrawImpl& r) {
         // Two of the four values are there. They are used up before the shortage shows, so 0
         // bytes remain to skip, and no clip rectangle is set from partial data.
         rawRecord(r, opcodeOf(Op::SetClipRect), {1, 2});
       },
       "Insufficient input for OpCode 3, skipping 0 bytes",
       {}},
      {"array longer than its record",
       [](MetaDrawImpl& r) {
         // The count says 5 but only two elements follow. The id has been read by then, while the
         // count and the two elements are skipped together: three words, hence 12 bytes.
         rawRecord(r, opcodeOf(Op::MultiLayerColor), {kId, 5, 1, 2});
       },
       "Insufficient input for OpCode -2147483643, skipping 12 bytes",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rec = bare();
    c.write(*rec);
    // A sound record after the bad one. Its call proves that the replay found the next record
    // start from the declared length.
    rec->record<Op::SetBgColor>(0x77u);
    ProbeCanvas probe;
    EXPECT_EQ(rec->replayToCanvas(&probe, 0), rec->stream().writePosition());
    EXPECT_EQ(probe.warnings(), std::vector<std::string>{c.warning});
    // The expected order is whatever the record managed to draw, then the message, then the sound
    // record.
    std::vector<std::string> want = c.ops;
    want.push_back("replayWarning");
    want.push_back("setBgColor");
    EXPECT_EQ(probe.ops(), want);
  }
}

TEST(MetaDrawReplay, ABrokenRecordLengthEndsTheReplay) {
  auto rec = bare();
  rec->record<Op::SetBgColor>(0x1u);
  // The position where the second record will start, which is where its length word will lie.
  const int32_t broken = rec->closeForReading();
  rec->record<Op::SetBgColor>(0x2u);
  rec->record<Op::SetBgColor>(0x3u);
  const int32_t end = rec->closeForReading();
  // Overwrites the length of the second record with 1, less than the two header words. From such a
  // length the start of the next record cannot be worked out, so the third record is lost as well.
  rec->stream().body().set(broken, 1);
  ProbeCanvas probe;
  // The replay returns the end of the stream and not the place where it stopped, so a later
  // incremental call does not run into the broken record again.
  EXPECT_EQ(rec->replayToCanvas(&probe, 0), end);
  EXPECT_EQ(probe.ops(), (std::vector<std::string>{"setBgColor", "replayWarning"}));
  // Positions count words of four bytes, so the distance to the end is multiplied by 4 for the
  // message.
  EXPECT_EQ(probe.warnings()[0],
            "Invalid record length 1, skipping " + std::to_string(4 * (end - broken)) + " bytes");
}

// --- scale ----------------------------------------------------------------------------------

TEST(MetaDrawReplay, TheReplayScaleComesFromTheOptionsWithinThePixelLimit) {
  struct Case {
    // The scale is bmpscale * dpi / 96. With 1.5 and 144 dpi that makes 2.25.
    double bmpscale, dpi;
    int32_t width, height;
    double scale;
  };
  const Case cases[] = {
      {1, 96, 480, 360, 1},
      {2, 96, 480, 360, 2},
      {1, 192, 480, 360, 2},
      {1.5, 144, 100, 100, 2.25},
      {0, 96, 480, 360, 1},
      {-2, 96, 480, 360, 1},
      {NAN, 96, 480, 360, 1},
      {1e300, 1e300, 1, 1, 1},
      // The scaled pixel count decides: 5792 x 5792 fits, 5794 x 5794 does not.
      {2, 96, 2896, 2896, 2},
      {2, 96, 2897, 2897, 1},
      // 4096 x 4096 x 1.5 would fit, but the canvas would be 6144 x 6144.
      {1.5, 96, 4096, 4096, 1},
      {1.4, 96, 4096, 4096, 1.4},
      // Very long sides are counted in 64 bits.
      {2, 96, 2000000000, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.bmpscale << " " << c.dpi << " " << c.width << "x" << c.height);
    // Where the scaled size is over the limit, the answer is 1 and not the largest scale that
    // would fit: 2897 x 2897 at 2 goes straight back to 1. Zero, negative and NaN factors give 1
    // too.
    EXPECT_DOUBLE_EQ(detail::replayScale(c.bmpscale, c.dpi, c.width, c.height), c.scale);
  }
}

TEST(MetaDrawReplay, ScaledValuesArePulledOntoWholePixelsWithinATenth) {
  // 15.3 is too far from a whole number to be pulled and is lowered by 1e-7 instead. Values that
  // are pulled, like those below, come out exactly whole.
  EXPECT_EQ(detail::scaledDouble(10.2, 1.5), 10.2 * 1.5 - 1e-7);
  // 10.05 * 1.5 is 15.075, less than a tenth above 15.
  EXPECT_EQ(detail::scaledDouble(10.05, 1.5), 15.0);
  EXPECT_EQ(detail::scaledDouble(10, 1.5), 15.0);
  // The pull also works at scale 1, so a replay through the scaled interpreter can move
  // coordinates even when nothing is enlarged.
  EXPECT_EQ(detail::scaledDouble(3.05, 1), 3.0);
  EXPECT_EQ(detail::scaledDouble(2.96, 1), 3.0);
  EXPECT_TRUE(std::isnan(detail::scaledDouble(NAN, 2)));
  // The product is 49.5 and goes down to 49. A second piece that starts at 33 begins at the same
  // 49, which keeps neighbours together.
  EXPECT_EQ(detail::scaledInt(33, 1.5), 49);
  EXPECT_EQ(detail::scaledInt(66, 1.5), 99);
  EXPECT_EQ(detail::scaledInt(1, 0.5), 0);  // an exact half leans down
  // Products outside the 32-bit range stop at its ends and do not wrap around.
  EXPECT_EQ(detail::scaledInt(2e9, 4), INT32_MAX);
  EXPECT_EQ(detail::scaledInt(-2e9, 4), INT32_MIN);
  // The width is rounded down unless the scale lies just below the next whole number: 1.9 gives 1,
  // but 1.95 gives 2. Below 1 it can be 0, as with 0.5.
  const std::pair<double, int32_t> widths[] = {{0.5, 0},  {1, 1}, {1.5, 1}, {1.9, 1},
                                               {1.95, 2}, {2, 2}, {2.5, 2}, {2.95, 3}};
  for (const auto& [s, w] : widths) EXPECT_EQ(detail::replayEdgeWidth(s), w) << s;
}

TEST(MetaDrawReplay, AScaledReplayScalesPositionsAndLengthsRecordByRecord) {
  const std::vector<int32_t> lighting = {1024};
  const std::vector<uint32_t> stops = {0, 0xFF0000, 256, 0x0000FF};
  struct Scaled {
    double scale;
    RecordCase c;
  };
  const std::vector<Scaled> cases = {
      {2,
       {"SetSize",
        [](MetaDrawImpl& r) { r.record<Op::SetSize>(480, 360, 0x1u); },
        {"setSize", {960, 720, 1}, {}, {}, nullptr}}},
      {2,
       {"Line",
        [](MetaDrawImpl& r) { r.record<Op::Line>(10.5, 20.0, 100.0, 20.0, 0x1u, 1); },
        {"line", {21, 40, 200, 40, 1, 2}, {}, {}, nullptr}}},
      {1.5,
       {"Line pulled",
        [](MetaDrawImpl& r) { r.record<Op::Line>(10.2, 10.05, 10.0, 0.0, 0x1u, 1); },
        {"line", {10.2 * 1.5 - 1e-7, 15, 15, 0, 1, 1}, {}, {}, nullptr}}},
      // A line that is drawn stays drawn when scaled down.
      {0.25,
       {"thin line",
        [](MetaDrawImpl& r) { r.record<Op::Line>(8.0, 8.0, 16.0, 8.0, 0x1u, 1); },
        {"line", {2, 2, 4, 2, 1, 1}, {}, {}, nullptr}}},
      // The edge after the last pixel is scaled: the clip still reaches the
      // far side of the scaled canvas.
      {2,
       {"SetClipRect",
        [](MetaDrawImpl& r) { r.record<Op::SetClipRect>(0, 0, 479, 359); },
        {"setClipRect", {0, 0, 959, 719}, {}, {}, nullptr}}},
      {1.5,
       {"SetClipRect inside",
        [](MetaDrawImpl& r) { r.record<Op::SetClipRect>(10, 10, 19, 19); },
        {"setClipRect", {15, 15, 29, 29}, {}, {}, nullptr}}},
      {2,
       {"SetBgRoundedClip",
        [](MetaDrawImpl& r) { r.record<Op::SetBgRoundedClip>(1, 2, 3, 4, 0x1u); },
        {"setBgRoundedClip", {2, 4, 6, 8, 1}, {}, {}, nullptr}}},
      {2,
       {"SetBgDropShadow",
        [](MetaDrawImpl& r) { r.record<Op::SetBgDropShadow>(0x30, 3, 4, 5, 0x1u); },
        {"setBgDropShadow", {0x30, 6, 8, 10, 1}, {}, {}, nullptr}}},
      // A mirror of the whole surface stays a mirror of the whole canvas.
      {2,
       {"AffineTransform mirror",
        [](MetaDrawImpl& r) {
          // The offset becomes 959 and not 2 * 479 = 958. The scaled canvas is 960 wide, and only
          // 959 - x swaps its first and last columns.
          r.record<Op::AffineTransform>(-1.0, 0.0, 479.0, 0.0, 1.0, 0.0, 0x1u, 2, 1.0);
        },
        {"affineTransform", {-1, 0, 959, 0, 1, 0, 1, 2, 1}, {}, {}, nullptr}}},
      {2,
       {"AffineTransform translation",
        [](MetaDrawImpl& r) {
          // A plain shift has no such correction: -3 becomes -6, and 10.25 becomes 20.5 less the
          // usual 1e-7.
          r.record<Op::AffineTransform>(1.0, 0.0, 10.25, 0.0, 1.0, -3.0, 0x1u, 2, 1.0);
        },
        {"affineTransform", {1, 0, 20.5 - 1e-7, 0, 1, -6, 1, 2, 1}, {}, {}, nullptr}}},
      {2,
       {"RoundedRect",
        [](MetaDrawImpl& r) { r.record<Op::RoundedRect>(1.0, 2.0, 3.0, 4.0, 3, 0x1u, 0x2u); },
        {"roundedRect", {2, 4, 6, 8, 6, 6, 6, 6, 1, 1, 1, 1, 2}, {}, {}, nullptr}}},
      {2,
       {"Polygon",
        [](MetaDrawImpl& r) {
          // Each array is scaled over its own length, so the uneven arrays come out with two
          // values and one.
          r.record<Op::Polygon>(0x1u, 0x2u, doubles({1, 2.5}), doubles({3}));
        },
        {"polygon", {1, 2}, {{2, 5}, {6}}, {}, nullptr}}},
      {2,
       {"GouraudShadedTriangle",
        [](MetaDrawImpl& r) {
          // Only the positions grow. The third value of each corner, 0.5, 1.5 and 2.5, stays as
          // recorded.
          r.record<Op::GouraudShadedTriangle>(1.0, 2.0, 0.5, 3.0, 4.0, 1.5, 5.0, 6.0, 2.5, 0x1u);
        },
        {"gouraudShadedTriangle", {2, 4, 0.5, 6, 8, 1.5, 10, 12, 2.5, 1}, {}, {}, nullptr}}},
      // Two merges side by side still meet: the edges are scaled.
      {1.5,
       {"MergeWithScaling left",
        [](MetaDrawImpl& r) { r.record<Op::MergeWithScaling>(1, 0, 0, 33, 10, 0); },
        {"mergeWithScaling", {0, 0, 49, 15, 0}, {}, {}, nullptr}}},
      {1.5,
       {"MergeWithScaling right",
        [](MetaDrawImpl& r) { r.record<Op::MergeWithScaling>(1, 33, 0, 33, 10, 0); },
        {"mergeWithScaling", {49, 0, 50, 15, 0}, {}, {}, nullptr}}},
      {2,
       {"MergeWithRotation",
        [](MetaDrawImpl& r) { r.record<Op::MergeWithRotation>(1, 1.5, 2.5, 30.0); },
        {"mergeWithRotation", {3, 5, 30}, {}, {}, nullptr}}},
      {2,
       {"LoadStream",
        [](MetaDrawImpl& r) { r.record<Op::LoadStream>(1, 0, 30, 20); },
        {"loadStream", {0, 0, 60, 40}, {}, {}, nullptr}}},
      {2,
       {"TransformedColor",
        [](MetaDrawImpl& r) {
          // Of the six matrix values only the third and the sixth are lengths, so 3.25 becomes 6.5
          // less 1e-7 and 6 becomes 12. Scaling the other four as well would apply the scale
          // twice.
          r.record<Op::TransformedColor>(kId, 0x1u, 1.0, 2.0, 3.25, 4.0, 5.0, 6.0);
        },
        {"transformedColor", {kId, 1, 1, 2, 6.5 - 1e-7, 4, 5, 12}, {}, {}, nullptr}}},
      // Dash and gap lengths, one per byte, capped at 255.
      {2,
       {"DashLineColor",
        [](MetaDrawImpl& r) { r.record<Op::DashLineColor>(kId, 0x1u, 0x00C80204); },
        {"dashLineColor", {kId, 1, 0x00FF0408}, {}, {}, nullptr}}},
      {2,
       {"LinearGradientColor",
        [&](MetaDrawImpl& r) {
          // The coordinates double, but the stops pass through unchanged; scaling that array would
          // alter the colours in it.
          r.record<Op::LinearGradientColor>(kId, 1.0, 2.0, 3.0, 4.0, false, colors(stops));
        },
        {"linearGradientColor",
         {kId, 0, 2, 4, 6, 8},
         {{0, 0xFF0000, 256, 0x0000FF}},
         {},
         nullptr}}},
      // Relative points are fractions of the canvas, already at the scale.
      {2,
       {"RelativeLinearGradientColor",
        [&](MetaDrawImpl& r) {
          // The fraction 1.0 is multiplied by the probe width of 400 and gives 400. Applying the
          // scale on top would give 800, outside the canvas.
          r.record<Op::RelativeLinearGradientColor>(kId, 0.0, 0.0, 1.0, 0.0, false, colors(stops));
        },
        {"linearGradientColor",
         {kId, 0, 0, 0, 400, 0},
         {{0, 0xFF0000, 256, 0x0000FF}},
         {},
         nullptr}}},
      {2,
       {"RadialGradientColor",
        [&](MetaDrawImpl& r) {
          r.record<Op::RadialGradientColor>(kId, 1, 2, 3, 4, true, colors(stops));
        },
        {"radialGradientColor",
         {kId, 2, 4, 6, 8, 1},
         {{0, 0xFF0000, 256, 0x0000FF}},
         {},
         nullptr}}},
      {2,
       {"AngleGradientColor",
        [&](MetaDrawImpl& r) {
          // 30 and 60 stay as they are, while the four other numbers, all lengths or positions,
          // are doubled.
          r.record<Op::AngleGradientColor>(kId, 1.0, 2.0, 30.0, 60.0, 5.0, 6.0, colors(stops));
        },
        {"angleGradientColor",
         {kId, 2, 4, 30, 60, 10, 12},
         {{0, 0xFF0000, 256, 0x0000FF}},
         {},
         nullptr}}},
      {2,
       {"LightingColor",
        [&](MetaDrawImpl& r) {
          // 45 and the lighting array are kept, and 2, 3 and 4 are doubled.
          r.record<Op::LightingColor>(kId, 0x1u, 45.0, 2.0, 3.0, 4.0, false, ints(lighting));
        },
        {"lightingColor", {kId, 1, 45, 4, 6, 8}, {{1024}}, {}, nullptr}}},
      {2,
       {"RadialLightingColor",
        [&](MetaDrawImpl& r) {
          r.record<Op::RadialLightingColor>(kId, 0x1u, 1, 2, 3, 4, ints(lighting));
        },
        {"radialLightingColor", {kId, 1, 2, 4, 6, 8}, {{1024}}, {}, nullptr}}},
      {2,
       {"ZoneColor",
        [](MetaDrawImpl& r) { r.record<Op::ZoneColor>(kId, false, 50, 0x1u, 0x2u); },
        {"zoneColor", {kId, 0, 100, 1, 2}, {}, {}, nullptr}}},
      {2,
       {"RectColor",
        [](MetaDrawImpl& r) { r.record<Op::RectColor>(kId, 1.0, 2.0, 3.0, 4.5, 0x1u); },
        {"rectColor", {kId, 1, 2, 4, 6, 9}, {}, {}, nullptr}}},
      {2,
       {"PatternColor2",
        [](MetaDrawImpl& r) { r.record<Op::PatternColor2>(kId, 3, 4, std::string_view("a.png")); },
        {"patternColor2", {kId, 6, 8}, {}, "a.png", nullptr}}},
  };
  // checkCases uses one scale for a whole table, so each row goes in as a table of its own. A
  // failing row then does not keep the later ones from running.
  for (const Scaled& s : cases) checkCases({s.c}, s.scale);
}

TEST(MetaDrawReplay, AScaledPathKeepsItsArcAnglesAndAScaledTextDrawsARescaledCopy) {
  GlyphsDouble glyphs(std::vector<GlyphRecord>(5));
  auto rec = bare();
  MetaDraw::MetaShape& shape = rec->getShape();
  shape.clearShape();
  // The values 90 and 180 stand among eight lengths and must come through unscaled, so the edge
  // cannot simply be multiplied as a whole.
  shape.addArc2Edge(0x33u, 1, 1, 2, 3, 4, 90, 180, 7, 8, 9, 10);
  shape.drawShape(rec.get(), 0x44u, 0, 1);
  rec->text(&glyphs, 1, 4, 10, 20, 0x00FF00u);
  ProbeCanvas probe;
  rec->lastReplayScale = 2;
  replayToBitmap(*rec, probe, 0, 0);
  EXPECT_EQ(probe.pixelScale, 2);
  const auto arcs = probe.named("addArc2Edge");
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].args, (std::vector<double>{2, 4, 6, 8, 90, 180, 14, 16, 18, 20, 0x33, 1}));
  const auto texts = probe.named("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(glyphs.trace().scale, 2);
  EXPECT_EQ(glyphs.trace().scaledFrom, 1);
  EXPECT_EQ(glyphs.trace().scaledTo, 4);
  // Without this a missing copy and a missing argument would both be null and would compare as
  // equal below.
  ASSERT_NE(glyphs.trace().lastScaled, nullptr);
  // Only the address is compared. The copy may already have been given back by now, so nothing is
  // read through the pointer.
  EXPECT_EQ(texts[0].object, glyphs.trace().lastScaled);
  // The copy holds just glyphs 1 to 4 of the original, so the range in the call starts again at 0
  // and ends at 3. Passing on the old indexes would run past the end of the copy.
  EXPECT_EQ(texts[0].args, (std::vector<double>{0, 3, 20, 40, 0x00FF00}));
  EXPECT_EQ(glyphs.trace().scaledLive, 0);  // the copy was given back
  EXPECT_EQ(glyphs.trace().scaled, nullptr);
  rec.reset();
}

TEST(MetaDrawReplay, TheOptionsOfTheSurfaceSetTheScaleOfItsReplay) {
  Surface s(480, 360);
  // 192 dpi over the base of 96 gives scale 2, through the same path as bmpscale.
  s->setOutputOptions("dpi=192");
  s->line(10.5, 20, 100, 20, 0x123456, 1);
  ProbeCanvas probe;
  s.rec().replayToCanvas(&probe, 0);
  EXPECT_EQ(probe.pixelScale, 2);
  ASSERT_EQ(probe.named("setSize").size(), 1u);
  EXPECT_EQ(probe.named("setSize")[0].args, (std::vector<double>{960, 720, 0xFFFFFF}));
  ASSERT_EQ(probe.named("line").size(), 1u);
  // The line width grows from 1 to 2 together with the coordinates.
  EXPECT_EQ(probe.named("line")[0].args, (std::vector<double>{21, 40, 200, 40, 0x123456, 2}));
  // Beyond the pixel limit the same surface replays unscaled.
  Surface big(6000, 6000);
  big->setOutputOptions("bmpscale=2");
  ProbeCanvas unscaled;
  big.rec().replayToCanvas(&unscaled, 0);
  EXPECT_EQ(unscaled.pixelScale, 1);
  EXPECT_EQ(unscaled.named("setSize")[0].args[0], 6000);
}

TEST(MetaDrawReplay, ScaledPatternsAndBitmapsAreResampledFromPlainColoursOnly) {
  const uint32_t pixels[2] = {kDyn, kDyn};
  auto rec = bare();
  rec->record<Op::PatternColor>(kId, 0, 0, 2, 1, colors({kDyn, kDyn}));
  // This id is given no brush in the probe, in contrast to the first pattern, whose id is resolved
  // to red before the cells are resampled.
  rec->record<Op::PatternColor>(kId + 1, 0, 0, 2, 1, colors({0xFFFE0077u, 0xFFFE0077u}));
  rec->mergeBitMap(2, pixels, 2, 3, 4);
  ProbeCanvas probe;
  // Must be set before the replay, because resampling mixes cells as colours and has to look up
  // their brushes at that moment.
  probe.brushColors[kDyn] = 0x00FF0000u;
  rec->lastReplayScale = 2;
  replayToBitmap(*rec, probe, 0, 0);
  const auto patterns = probe.named("patternColor");
  ASSERT_EQ(patterns.size(), 2u);
  // The pattern of 2 x 1 cells grows to 4 x 2, which accounts for the eight cells expected in the
  // array.
  EXPECT_EQ(patterns[0].args, (std::vector<double>{kId, 4, 2, 0, 0}));
  EXPECT_EQ(patterns[0].arrays,
            (std::vector<std::vector<double>>{std::vector<double>(8, 0x00FF0000u)}));
  // An id without a brush is no colour, never an id among pixels.
  EXPECT_EQ(patterns[1].arrays,
            (std::vector<std::vector<double>>{std::vector<double>(8, 0xFF000000u)}));
  const auto merges = probe.named("mergeBitMap");
  ASSERT_EQ(merges.size(), 1u);
  // The count is recomputed from the scaled size, 4 x 2 = 8, with the row width 4 and the position
  // doubled from (3, 4) to (6, 8).
  EXPECT_EQ(merges[0].args, (std::vector<double>{8, 4, 6, 8}));
  EXPECT_EQ(merges[0].arrays,
            (std::vector<std::vector<double>>{std::vector<double>(8, 0x00FF0000u)}));
}

// --- super-pixel blocks ----------------------------------------------------------------------

TEST(MetaDrawReplay, BlockModeKeepsColourRecordsSkipsDrawingBeforeTheBlockAndStopsAtItsCommit) {
  auto rec = bare();
  // Lies before the block but must be carried out all the same, since drawing inside the block may
  // refer to the colour by its id.
  rec->record<Op::AdjustBrightness>(kId, 0x102030u, 0.5);
  rec->line(0x1u, 1, 3.05, 1, 5, 1);
  // Taken before the block opens, so it is the start of the record that opens it.
  const int32_t block = rec->closeForReading();
  rec->beginSuperPixelMode();
  rec->line(0x2u, 1, 3.05, 2, 7, 2);
  const int32_t commit = rec->closeForReading();
  rec->commitSuperPixels();
  rec->line(0x3u, 1, 0, 0, 1, 1);
  ProbeCanvas probe;
  rec->lastReplayScale = 1;
  // The replay returns where the commit record starts and not the end of the stream, so the line
  // after the commit is never reached.
  EXPECT_EQ(replayToBitmap(*rec, probe, 0, block), commit);
  // The recording remembers the same place, from which the search for a further block can go on.
  EXPECT_EQ(rec->recordPosition, commit);
  // The commit itself is still passed to the canvas before the replay stops there; of the three
  // lines only the one inside the block is drawn.
  EXPECT_EQ(probe.ops(),
            (std::vector<std::string>{"adjustBrightness", "line", "commitSuperPixels"}));
  // At scale 1 the block still pulls coordinates onto whole pixels.
  EXPECT_EQ(probe.named("line")[0].args, (std::vector<double>{3, 2, 7, 2, 2, 1}));
}

TEST(MetaDrawReplay, ABlockIsRenderedAloneAndCroppedToWhatItDrew) {
  auto rec = bare();
  rec->record<Op::SetBgColor>(0x000000FFu);  // before the block: not part of it
  const int32_t block = rec->closeForReading();
  rec->beginSuperPixelMode();
  // A single pixel, as both corners of a clip rectangle belong to it. It makes the cropped result
  // easy to predict.
  rec->record<Op::SetClipRect>(5, 7, 5, 7);
  rec->record<Op::SetBgColor>(0x00FF0000u);
  rec->commitSuperPixels();
  rec->record<Op::SetClipRect>(0, 0, 99, 99);
  rec->record<Op::SetBgColor>(0x0000FF00u);  // after it: not part of it either
  // Deliberately not 1. The block comes out as one pixel at (5, 7), unscaled, and the value set
  // here must be found again afterwards.
  rec->lastReplayScale = 3;
  // renderSuperPixelBlock takes the start of the block from this field, so it has to be set before
  // the call.
  rec->recordPosition = block;
  SuperPixelBlock out;
  ASSERT_TRUE(renderSuperPixelBlock(*rec, 100, 100, out));
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.top, 7);
  EXPECT_EQ(out.width, 1);
  EXPECT_EQ(out.height, 1);
  EXPECT_EQ(out.pixels, std::vector<uint32_t>{0x00FF0000u});
  EXPECT_EQ(rec->lastReplayScale, 3);
}

TEST(MetaDrawReplay, ABlockThatDrawsNothingOrHasNoRoomYieldsNoPixels) {
  auto rec = bare();
  rec->beginSuperPixelMode();                // a block at the very first record
  rec->record<Op::SetBgColor>(0xFF00FF00u);  // fully transparent
  rec->commitSuperPixels();
  rec->recordPosition = 0;
  SuperPixelBlock out;
  // Without a visible pixel there is nothing to crop to, so the whole 100 x 50 area is reported,
  // with the pixel list left empty.
  EXPECT_FALSE(renderSuperPixelBlock(*rec, 100, 50, out));
  EXPECT_TRUE(out.pixels.empty());
  EXPECT_EQ(out.left, 0);
  EXPECT_EQ(out.top, 0);
  EXPECT_EQ(out.width, 100);
  EXPECT_EQ(out.height, 50);
  // Reuses the result of the call before. The width must be overwritten with 0 even though nothing
  // can be rendered.
  EXPECT_FALSE(renderSuperPixelBlock(*rec, 0, 50, out));
  EXPECT_EQ(out.width, 0);
  EXPECT_EQ(out.height, 50);

  auto opaque = bare();
  opaque->beginSuperPixelMode();
  // From column 0 to column 2 in one row, both ends included, which gives the 3 x 1 result below.
  opaque->record<Op::SetClipRect>(0, 0, 2, 0);
  // A top byte of 0 means opaque here, just as 0xFF above means fully transparent.
  opaque->record<Op::SetBgColor>(0x00123456u);
  opaque->commitSuperPixels();
  opaque->recordPosition = 0;
  ASSERT_TRUE(renderSuperPixelBlock(*opaque, 10, 10, out));
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 1);
}

// --- into the real canvas ----------------------------------------------------------------------

class RealCanvas {
 public:
  explicit RealCanvas(MetaDrawImpl& rec) : canvas_(createDrawBMP(&rec, nullptr)) {}
  // The canvas is given back through destroy() and not delete. Declare it after its Surface, so
  // that it goes before the recording it was created with.
  ~RealCanvas() { canvas_->destroy(); }
  RealCanvas(const RealCanvas&) = delete;
  RealCanvas& operator=(const RealCanvas&) = delete;
  DrawBMP* operator->() const { return canvas_; }
  DrawBMP* get() const { return canvas_; }
  [[nodiscard]] std::vector<uint32_t> pixels() const {
    // Held in a named variable so that both iterators come from the same array, and so that the
    // array lives while the vector is filled.
    const ValueArray<uint32_t> p = canvas_->getPixels();
    return {p.begin(), p.end()};
  }

 private:
  DrawBMP* canvas_;
};

constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kRed = 0x00FF0000u;
constexpr uint32_t kBlue = 0x000000FFu;

TEST(MetaDrawReplay, ARecordingReplayedIntoTheRasterCanvasPaintsItsClippedBackgrounds) {
  Surface s(40, 30);
  s->setClipRect(10, 10, 19, 19);
  s->setBgColor(static_cast<int32_t>(kRed));
  RealCanvas canvas(s.rec());
  const int32_t first = s.rec().replayToCanvas(canvas.get(), 0);
  // The canvas was created without a size; it gets one from the SetSize record at the start of the
  // recording.
  ASSERT_EQ(canvas->getWidth(), 40);
  ASSERT_EQ(canvas->getHeight(), 30);
  EXPECT_EQ(canvas->getPixel(10, 10), kRed);
  EXPECT_EQ(canvas->getPixel(19, 19), kRed);
  // One pixel outside the clip on either side, which would be red if an edge were off by one.
  EXPECT_EQ(canvas->getPixel(9, 10), kWhite);
  EXPECT_EQ(canvas->getPixel(20, 19), kWhite);
  EXPECT_EQ(canvas->getPixel(39, 29), kWhite);

  s->setClipRect(0, 0, 4, 4);
  s->setBgColor(static_cast<int32_t>(kBlue));
  EXPECT_GT(s.rec().replayToCanvas(canvas.get(), first), first);
  EXPECT_EQ(canvas->getPixel(4, 4), kBlue);
  EXPECT_EQ(canvas->getPixel(5, 5), kWhite);
  // The red square comes from the first replay and must still be there, as the second one adds to
  // the canvas and does not start it anew.
  EXPECT_EQ(canvas->getPixel(15, 15), kRed);

  // Incremental equals full, pixel for pixel.
  RealCanvas full(s.rec());
  // Goes through the complete recording on a new canvas, both clips included, while the first
  // canvas received them in two steps.
  s.rec().replayToCanvas(full.get(), 0);
  EXPECT_EQ(full.pixels(), canvas.pixels());
}

TEST(MetaDrawReplay, AScaledReplayFillsTheScaledClipUpToTheCanvasEdge) {
  Surface s(40, 30);
  s->setOutputOptions("bmpscale=2");
  // Pixels 10 to 19 become 20 to 39 at scale 2, so the probes below sit at 19, 20, 39 and 40.
  s->setClipRect(10, 10, 19, 19);
  s->setBgColor(static_cast<int32_t>(kRed));
  // Rows 25 to 29 become 50 to 59, and columns 0 to 39 become 0 to 79, the full width of the
  // scaled canvas.
  s->setClipRect(0, 25, 39, 29);
  s->setBgColor(static_cast<int32_t>(kBlue));
  RealCanvas canvas(s.rec());
  s.rec().replayToCanvas(canvas.get(), 0);
  ASSERT_EQ(canvas->getWidth(), 80);
  ASSERT_EQ(canvas->getHeight(), 60);
  EXPECT_EQ(canvas->getPixel(19, 19), kWhite);
  EXPECT_EQ(canvas->getPixel(20, 20), kRed);
  EXPECT_EQ(canvas->getPixel(39, 39), kRed);
  EXPECT_EQ(canvas->getPixel(40, 40), kWhite);
  EXPECT_EQ(canvas->getPixel(0, 49), kWhite);
  EXPECT_EQ(canvas->getPixel(0, 50), kBlue);
  // The last row and column belong to the surface's last pixels.
  EXPECT_EQ(canvas->getPixel(79, 59), kBlue);
}

}  // namespace
}  // namespace zd
