// The recording seen word by word: record layouts, pending lines, marks,
// symbols, registered objects and colour resolution.
#include "draw/meta_draw_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/value_array.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/draw_bmp.h"
#include "draw/glyph_container.h"
#include "draw/line_obj.h"
#include "draw/glyph_doubles.h"

namespace zd {
namespace {

// Holds its own copy of the words, so it stays usable when the recording writes on, grows or is
// destroyed.
struct Record {
  uint32_t opcode;
  std::vector<uint32_t> args;  // the words after the length and the opcode
};

// Every record a reader would see, after the recording is closed for reading.
std::vector<Record> recordsOf(MetaDrawImpl& m) {
  // Closing also writes out a pending run of lines, so calling this in the middle of a run ends
  // it, and a later segment starts a new one.
  const int32_t stop = m.closeForReading();
  std::vector<Record> out;
  for (int32_t pos = 0; pos < stop;) {
    const RecordSpan r = recordAt(m.stream().words(), pos, stop);
    EXPECT_TRUE(r.valid) << "at word " << pos;
    // EXPECT_TRUE lets the function continue, so the loop has to be left here: an invalid span
    // gives no usable position for the next record.
    if (!r.valid) break;
    // The first two words of the span are the length and the opcode; the arguments follow them.
    out.push_back({r.opcode, std::vector<uint32_t>(m.stream().words() + r.start + 2,
                                                   m.stream().words() + r.end)});
    pos = r.end;
  }
  return out;
}

std::vector<uint32_t> opcodes(const std::vector<Record>& rs) {
  std::vector<uint32_t> out;
  for (const Record& r : rs) out.push_back(r.opcode);
  return out;
}

uint32_t op(Op o) { return opcodeOf(o); }

// Splits a double the way the stream stores it, high word first, without using the stream's own
// code. 1.0 gives 0x3FF00000 and 0.
std::vector<uint32_t> dwords(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return {static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
}

// The doubles of a PolyLine record (colour, width, count, doubles).
std::vector<double> polyLinePoints(const Record& r) {
  // The arguments stand alone here, so the reader's range starts at 0 instead of at a position in
  // the stream.
  RecordReader in(r.args.data(), 0, static_cast<int32_t>(r.args.size()));
  in.readColor();
  in.readInt();
  std::vector<double> d;
  EXPECT_TRUE(in.readDoubles(d));
  // Words left over after the points would mean that the count and the record's length disagree.
  EXPECT_TRUE(in.atEnd());
  return d;
}

// A surface as owner, for its palette; released at the end of the test.
class MetaDrawTest : public ::testing::Test {
 protected:
  // Fills the two palette entries that kPalette1 and kPalette9 refer to, so that resolving either
  // gives a known colour.
  void SetUp() override {
    area_ = createDrawArea();
    area_->setColor(1, 0x123456);
    area_->setColor(9, 0x00ABCDEF);
  }
  void TearDown() override {
    // The recording goes first because it was built on the surface and resolves colours through
    // it.
    rec_.reset();
    area_->release();
  }
  // Makes the recording on first use. After rec_.reset() the next call starts an empty one, and
  // references taken from the former recording are no longer valid.
  MetaDrawImpl& rec() {
    if (!rec_) rec_ = std::make_unique<MetaDrawImpl>(area_);
    return *rec_;
  }
  // Asks the surface itself for the resolved colour, so expectations do not depend on the
  // recording's own resolution.
  uint32_t argb(uint32_t c) { return static_cast<uint32_t>(area_->getARGBColor(static_cast<int32_t>(c))); }

  DrawArea* area_ = nullptr;
  std::unique_ptr<MetaDrawImpl> rec_;
};

constexpr uint32_t kPalette1 = 0xFFFF0001u;
constexpr uint32_t kPalette9 = 0xFFFF0009u;

// --- layouts -------------------------------------------------------------------

TEST_F(MetaDrawTest, ANewRecordingHoldsNoRecords) {
  // With nothing written the stop position is 0 and the walk over the records does not begin.
  EXPECT_TRUE(recordsOf(rec()).empty());
  EXPECT_EQ(rec().stream().writePosition(), 0);
  EXPECT_FALSE(rec().isFrozen());
}

TEST_F(MetaDrawTest, LineIsTwelveWordsWithItsColourResolved) {
  // If the reference resolved to itself, the comparison below would pass even when nothing had
  // been resolved.
  ASSERT_NE(argb(kPalette1), kPalette1);
  rec().line(kPalette1, 3, 1.0, 2.0, -0.5, 4.0);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 1u);
  std::vector<uint32_t> expected;
  for (double v : {1.0, 2.0, -0.5, 4.0})
    for (uint32_t w : dwords(v)) expected.push_back(w);
  // The call takes colour and width first, but the record puts them after the coordinates: 2
  // header words, 8 for four doubles and these 2 make 12.
  expected.push_back(argb(kPalette1));
  expected.push_back(3);
  EXPECT_EQ(rs[0].opcode, op(Op::Line));
  EXPECT_EQ(rs[0].args, expected);
  EXPECT_EQ(rs[0].args[0], 0x3FF00000u);  // 1.0, high word first
  EXPECT_EQ(rs[0].args[1], 0u);
  EXPECT_EQ(rec().stream().word(0), 12u);
}

TEST_F(MetaDrawTest, RoundedRectOnlyWhenRadiiAndResolvedEdgesAgree) {
  // A palette reference and its value are the same edge colour once resolved.
  const uint32_t red = argb(kPalette1);
  // Of the three calls only this one qualifies for the short record. The second has one radius of
  // 5 among 4s, and the third has one edge of another colour.
  rec().multiRoundedRect(0, 0, 10, 10, 4, 4, 4, 4, kPalette1, red, kPalette1, red, 0x00FF00u);
  rec().multiRoundedRect(0, 0, 10, 10, 4, 4, 4, 5, red, red, red, red, 0x00FF00u);
  rec().multiRoundedRect(0, 0, 10, 10, 4, 4, 4, 4, red, red, red, 0x1u, kPalette9);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::RoundedRect), op(Op::MultiRoundedRect),
                                                op(Op::MultiRoundedRect)}));
  // 2 header words, 8 for the corners, then one radius, one edge colour and the fill make 13.
  EXPECT_EQ(rs[0].args.size() + 2, 13u);
  EXPECT_EQ(rs[0].args[8], 4u);
  EXPECT_EQ(rs[0].args[9], red);
  EXPECT_EQ(rs[0].args[10], 0x00FF00u);
  // Four radii and four edge colours are written out in place of one each, which adds 6 words to
  // the 13 of the short form.
  EXPECT_EQ(rs[1].args.size() + 2, 19u);
  EXPECT_EQ(std::vector<uint32_t>(rs[1].args.begin() + 8, rs[1].args.end()),
            (std::vector<uint32_t>{4, 4, 4, 5, red, red, red, red, 0x00FF00u}));
  EXPECT_EQ(rs[2].args[16], argb(kPalette9));
}

TEST_F(MetaDrawTest, ShapeIsSixteenWordsAfterOneLineEdge) {
  MetaDraw::MetaShape& shape = rec().getShape();
  // This edge must leave no trace, since clearShape() empties the path before the one that counts
  // is added.
  shape.addLineEdge(0x111111u, 7, 9, 9, 9, 9);
  shape.clearShape();
  shape.addLineEdge(kPalette1, 0x101, 1.0, 2.0, 3.0, 4.0);
  shape.drawShape(&rec(), kPalette9, 0x1FF, 0);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].opcode, op(Op::Shape));
  EXPECT_EQ(rs[0].args.size() + 2, 16u);
  // The width in the header is kept to one byte, so 0x1FF is recorded as 0xFF. The last 0 is the
  // item kind of a line edge; the edge's own width, 0x101, is stored whole further on.
  std::vector<uint32_t> expected = {argb(kPalette9), 0xFF, 0, 0};
  for (double v : {1.0, 2.0, 3.0, 4.0})
    for (uint32_t w : dwords(v)) expected.push_back(w);
  expected.push_back(argb(kPalette1));
  expected.push_back(0x101);
  EXPECT_EQ(rs[0].args, expected);
  // The builder is not cleared: a second drawShape repeats the item.
  shape.drawShape(&rec(), 0u, 1, 1);
  // Reading closed the recording but did not freeze it, so the second shape was appended after the
  // first.
  EXPECT_EQ(recordsOf(rec()).size(), 2u);
}

// The builder's own polygon writes the record the generic path builds edge
// by edge (into another recording too), and leaves the path empty.
TEST_F(MetaDrawTest, PolygonIsRecordedAsItsLineEdgesWouldBe) {
  const double x[] = {1, 20.5, -3, 7, 1e300};
  const double y[] = {2, 4, 8.25, -16, 0};
  // The first pass draws into the recording that owns the builder, the second into another one.
  for (const bool here : {true, false}) {
    MetaDrawImpl other(area_);
    MetaDrawImpl& target = here ? rec() : other;
    MetaDrawImpl built(area_);
    MetaDraw::MetaShape& shape = rec().getShape();
    shape.addLineEdge(0x111111u, 7, 9, 9, 9, 9);  // dropped: the polygon clears the path
    shape.drawPolygon(&target, kPalette1, 3, x, y, 5, kPalette9);
    // Naming the class in the call switches virtual dispatch off, so the general implementation
    // runs on the same kind of builder and gives the record to compare with.
    built.getShape().MetaDraw::MetaShape::drawPolygon(&built, kPalette1, 3, x, y, 5, kPalette9);
    const auto direct = recordsOf(target);
    const auto generic = recordsOf(built);
    ASSERT_EQ(direct.size(), 1u) << here;
    ASSERT_EQ(generic.size(), 1u) << here;
    EXPECT_EQ(direct[0].opcode, op(Op::Shape));
    EXPECT_EQ(direct[0].args, generic[0].args) << here;
    // Three header arguments are followed by five edges of 11 words: kind, four doubles, colour
    // and width.
    EXPECT_EQ(direct[0].args.size(), 3u + 5u * 11u);
    EXPECT_EQ(static_cast<MetaShapeImpl&>(shape).size(), 0);
    // Has to come last in the pass, because the shape reference belongs to the recording that is
    // destroyed here.
    rec_.reset();
  }
}

TEST_F(MetaDrawTest, ArcItemsAndATargetOfAnotherRecording) {
  MetaDrawImpl other(area_);
  MetaDraw::MetaShape& shape = rec().getShape();
  shape.addArcEdge(1u, 1, 2, 3, 4, 5, 6, 7, 8);
  shape.addArc2Edge(2u, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  // The path comes from one recording's builder, but the record goes to the recording passed in;
  // the builder's own stays empty.
  shape.drawShape(&other, 3u, 1, 0);
  EXPECT_TRUE(recordsOf(rec()).empty());
  const auto rs = recordsOf(other);
  ASSERT_EQ(rs.size(), 1u);
  // The first arc takes a kind, 16 words for eight doubles and a colour: 18. The second takes a
  // kind, 20 words for ten doubles, a colour and a flag: 23.
  ASSERT_EQ(rs[0].args.size(), 3u + 18u + 23u);
  EXPECT_EQ(rs[0].args[3], 1u);   // arc kind
  EXPECT_EQ(rs[0].args[20], 1u);  // its colour
  EXPECT_EQ(rs[0].args[21], 2u);  // second arc kind
  EXPECT_EQ(rs[0].args[43], 5u);  // its flag
}

TEST_F(MetaDrawTest, ColoursAreResolvedWhereTheRecordsSaySo) {
  rec().setBgDropShadow(kPalette1, 1, 2, 3, kPalette9);
  rec().affineTransform(kPalette1, 2, 1, 0, 0, 1, 0, 0, 0.5);
  rec().setBgRoundedClip(1, 2, 3, 4, kPalette1);
  rec().setSize(300, 200, kPalette9);
  rec().setBgColor(0xFFFFFFFFu);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 5u);
  // The first colour of the shadow stays a palette reference while the last one is resolved, so
  // the two cannot be treated alike.
  EXPECT_EQ(rs[0].args, (std::vector<uint32_t>{kPalette1, 1, 2, 3, argb(kPalette9)}));
  // Six matrix values take the words 0 to 11, which puts the background at 12.
  EXPECT_EQ(rs[1].args[12], kPalette1);  // the background of a transform as given
  EXPECT_EQ(rs[2].args[4], argb(kPalette1));
  EXPECT_EQ(rs[3].args, (std::vector<uint32_t>{300, 200, argb(kPalette9)}));
  // Resolution turns 0xFFFFFFFF into 0xFF000000, so the value passed in is not the one a reader
  // finds.
  EXPECT_EQ(rs[4].args, (std::vector<uint32_t>{0xFF000000u}));
}

TEST_F(MetaDrawTest, PolygonsAreRecordedAsGiven) {
  const double xs[] = {1, 2, 3};
  const double ys[] = {4, 5};
  // The two lists differ in length on purpose: each is written with its own count, and neither is
  // cut to match the other.
  rec().polygon(DoubleArray(3, xs), DoubleArray(2, ys), kPalette1, 0x10u);
  rec().polygon(DoubleArray(), DoubleArray(0, nullptr), 1u, 2u);
  rec().exactPolygon(DoubleArray(1, xs), DoubleArray(), kPalette9);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 3u);
  // Two colours, then a count and 6 words for three doubles, then a count and 4 words for two. The
  // second count is therefore at index 2 + 7 = 9.
  EXPECT_EQ(rs[0].args.size(), 2u + 7u + 5u);
  EXPECT_EQ(rs[0].args[0], argb(kPalette1));
  EXPECT_EQ(rs[0].args[2], 3u);
  EXPECT_EQ(rs[0].args[9], 2u);
  // A default array and an array of zero elements with a null pointer are both recorded as a
  // single count of 0.
  EXPECT_EQ(rs[1].args, (std::vector<uint32_t>{1, 2, 0, 0}));
  EXPECT_EQ(rs[2].args.size(), 1u + 3u + 1u);
  EXPECT_EQ(rs[2].args[0], argb(kPalette9));
}

TEST_F(MetaDrawTest, HostileValuesNeverCorruptTheStream) {
  const double xs[] = {1, 2};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A count that no stream can hold is refused before a value is read.
  rec().polygon(DoubleArray(0x40000000, xs), DoubleArray(2, xs), 1u, 2u);
  // Here the first array would fit and the second would not; the record is refused as a whole, not
  // written up to the failing array.
  rec().exactPolygon(DoubleArray(2, xs), DoubleArray(0x7FFFFFFF, xs), 1u);
  // NaN, infinity and a negative width are stored as they are, since words of any value leave the
  // framing intact.
  rec().line(1u, -5, nan, std::numeric_limits<double>::infinity(), 1e308, -1e308);
  rec().mergeBitMap(5, nullptr, 2, 0, 0);
  // The pointer is not null but the count is negative, so the entry is registered with no object
  // and a count of 0.
  rec().mergeBitMap(-3, reinterpret_cast<const uint32_t*>(xs), 2, 0, 0);
  rec().mergeWithScaling(nullptr, 0, 0, 1, 1, 0);
  rec().fillBetweenCurves(false, nullptr, nullptr, 1u, 2u, 3u, 4u, 0, 0, 5, 10);
  // The recording takes over the bytes handed to loadStream(), which is why they come from
  // malloc() and are not freed here.
  rec().loadStream(0x80000000u, static_cast<char*>(std::malloc(4)), 0, 1, 1);
  rec().loadStream(12, nullptr, 0, 1, 1);
  const auto rs = recordsOf(rec());
  // The two loadStream() calls leave one record between them, while merging a null source and
  // filling between null curves leave none.
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::Line), op(Op::MergeBitMap),
                                                op(Op::MergeBitMap), op(Op::LoadStream)}));
  EXPECT_EQ(rs[0].args[8], 1u);
  EXPECT_EQ(rs[0].args[9], static_cast<uint32_t>(-5));
  // Pixel and byte entries without storage count nothing.
  for (const auto& entry : rec().objects()) {
    EXPECT_EQ(entry.count, 0) << entry.id;
    EXPECT_EQ(entry.object, nullptr) << entry.id;
  }
}

TEST_F(MetaDrawTest, ARecordPastTheStreamLimitIsDroppedWhole) {
  // The line needs 12 words and fits, but the polygon would need 2 + 2 + 2 * 6001 = 12006, more
  // than the whole stream may hold.
  rec().stream().setLimit(10100);
  std::vector<double> xs(3000, 1.0);
  rec().line(1u, 1, 0, 0, 1, 1);
  rec().polygon(DoubleArray(3000, xs.data()), DoubleArray(3000, xs.data()), 1u, 2u);
  // A pending run too long for the stream goes too, and leaves the list empty.
  for (int i = 0; i < 2600; ++i) rec().polylineSegment(1u, 1, i, 0, i + 1, 0);
  // 2600 connected segments come to 2602 points with the start counted twice. At 4 words a point
  // that is 10408, past the limit of 10100.
  rec().endPolyline();
  EXPECT_TRUE(rec().pendingLines().empty());
  // A refusal must not block what follows: a record small enough for the space left is still
  // accepted.
  rec().line(2u, 1, 0, 0, 1, 1);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::Line), op(Op::Line)}));
  EXPECT_EQ(rs[1].args[8], 2u);
}

// --- pending lines ---------------------------------------------------------------

TEST_F(MetaDrawTest, OneSegmentBecomesAPolyLineOfThreePoints) {
  rec().polylineSegment(kPalette1, 2, 1, 2, 3, 4);
  // Still pending: the run's record is open, its length word 0.
  EXPECT_FALSE(rec().pendingLines().empty());
  EXPECT_EQ(rec().stream().word(0), 0u);
  rec().endPolyline();
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].opcode, op(Op::PolyLine));
  EXPECT_EQ(rs[0].args[0], argb(kPalette1));
  EXPECT_EQ(rs[0].args[1], 2u);
  // The count is in doubles, not points: the start twice and the end once are 3 points and 6
  // doubles.
  EXPECT_EQ(rs[0].args[2], 6u);
  EXPECT_EQ(polyLinePoints(rs[0]), (std::vector<double>{1, 2, 1, 2, 3, 4}));
}

TEST_F(MetaDrawTest, PendingRunsAreCutWhereTheyDoNotConnect) {
  // The fields follow the argument order of polylineSegment(), so a step can be passed on as it
  // stands.
  struct Step {
    uint32_t color;
    int32_t width;
    double x0, y0, x1, y1;
  };
  // NaN compares unequal to every number, so a segment starting there cannot continue a run that
  // ended at (1, 1).
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<uint32_t> opcodes;
  };
  // Only a gap between two segments cuts a run. A change of colour or width at a shared point
  // keeps one record but turns it from PolyLine into MultiLine.
  const Case cases[] = {
      {"connected, one style", {{1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 2, 0}, {1, 1, 2, 0, 3, 3}},
       {op(Op::PolyLine)}},
      {"second segment elsewhere", {{1, 1, 0, 0, 1, 1}, {1, 1, 5, 5, 6, 6}},
       {op(Op::PolyLine), op(Op::PolyLine)}},
      {"colour change", {{1, 1, 0, 0, 1, 1}, {2, 1, 1, 1, 2, 2}}, {op(Op::MultiLine)}},
      {"width change", {{1, 1, 0, 0, 1, 1}, {1, 3, 1, 1, 2, 2}}, {op(Op::MultiLine)}},
      {"NaN start", {{1, 1, nan, 0, 1, 1}, {1, 1, nan, 0, 2, 2}},
       {op(Op::PolyLine), op(Op::PolyLine)}},
  };
  for (const Case& c : cases) {
    // A recording for each case keeps the stream and the pending run of one from reaching the
    // next.
    MetaDrawImpl m(area_);
    for (const Step& s : c.steps) m.polylineSegment(s.color, s.width, s.x0, s.y0, s.x1, s.y1);
    EXPECT_EQ(opcodes(recordsOf(m)), c.opcodes) << c.what;
  }
}

TEST_F(MetaDrawTest, AConnectedRunKeepsEveryPoint) {
  rec().polylineSegment(1u, 1, 0, 0, 1, 1);
  rec().polylineSegment(1u, 1, 1, 1, 2, 0);
  rec().polylineSegment(1u, 1, 2, 0, 3, 3);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 1u);
  // Three segments give five points: the start is doubled, and the corners (1, 1) and (2, 0)
  // appear once although two segments name each of them.
  EXPECT_EQ(polyLinePoints(rs[0]), (std::vector<double>{0, 0, 0, 0, 1, 1, 2, 0, 3, 3}));
  // A segment continuing from where the run was written out starts a new one
  // of its own, its start twice.
  rec().polylineSegment(1u, 1, 3, 3, 4, 4);
  const auto more = recordsOf(rec());
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(polyLinePoints(more[1]), (std::vector<double>{3, 3, 3, 3, 4, 4}));
}

TEST_F(MetaDrawTest, AColourChangeMakesOneMultiLineOfStylesAndPoints) {
  rec().polylineSegment(kPalette1, 1, 0, 0, 1, 1);
  // Starts where the last segment ended, so the run goes on; only its colour differs, which puts a
  // second style item between the points.
  rec().polylineSegment(7u, 1, 1, 1, 2, 2);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 1u);
  ASSERT_EQ(rs[0].opcode, op(Op::MultiLine));
  // Items: style, (0,0), (0,0), (1,1), style, (2,2).
  ASSERT_EQ(rs[0].args.size(), 3u + 5u * 3 + 3u + 5u);
  // A style item is kind 0, colour and width; a point item is kind 1 and two doubles. The list is
  // 3 + 15 + 3 + 5 = 26 words long.
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin(), rs[0].args.begin() + 3),
            (std::vector<uint32_t>{0, argb(kPalette1), 1}));
  // The second style begins after the first style and three points: 3 + 3 * 5 = 18. The last point
  // follows at 21, with its x in 22 and 23.
  EXPECT_EQ(rs[0].args[18], 0u);
  EXPECT_EQ(rs[0].args[19], 7u);
  EXPECT_EQ(rs[0].args[20], 1u);
  EXPECT_EQ(rs[0].args[21], 1u);
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 22, rs[0].args.begin() + 24), dwords(2.0));
}

TEST_F(MetaDrawTest, ClosedOutlinesStartWithTheirClosingSegment) {
  // A closing segment alone draws nothing; it only becomes part of a record when a segment
  // follows.
  rec().closePolyline(2, 0, 0, 5, 5);
  rec().endPolyline();
  EXPECT_TRUE(recordsOf(rec()).empty());

  rec().closePolyline(2, 0, 0, 5, 5);
  rec().polylineSegment(kPalette1, 2, 5, 5, 5, 0);
  rec().polylineSegment(kPalette1, 2, 5, 0, 0, 0);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].opcode, op(Op::PolyLine));
  EXPECT_EQ(rs[0].args[0], argb(kPalette1));  // the run takes its first segment's colour
  // The run opens with (0, 0), the start of the closing segment, where an ordinary run would
  // repeat its first point. From there it goes through (5, 5) and (5, 0) back to (0, 0).
  EXPECT_EQ(polyLinePoints(rs[0]), (std::vector<double>{0, 0, 5, 5, 5, 0, 0, 0}));
}

TEST_F(MetaDrawTest, DrawingRecordsWriteOutPendingLinesColourRecordsDoNot) {
  rec().polylineSegment(1u, 1, 0, 0, 1, 1);
  // Writing a colour definition leaves the run open, while line() ends it first. The definition
  // therefore comes out ahead of the run although it was recorded after it.
  ASSERT_TRUE((rec().record<Op::AdjustBrightness>(0xFFFE0000u, 1u, 0.5)));
  rec().line(1u, 1, 0, 0, 1, 1);
  EXPECT_EQ(opcodes(recordsOf(rec())),
            (std::vector<uint32_t>{op(Op::AdjustBrightness), op(Op::PolyLine), op(Op::Line)}));
}

// A pending run stands in the stream as it grows; a colour record written
// meanwhile still goes before it, and the run's points all follow, in one
// record of one style or of many.
TEST_F(MetaDrawTest, ColourRecordsInTheMiddleOfARunGoBeforeIt) {
  struct Case {
    const char* what;
    uint32_t secondColor;
    uint32_t opcode;
  };
  // The two cases differ only in the colour of the later segments, which decides whether the run
  // stays a PolyLine or has to become a MultiLine.
  const Case cases[] = {{"one style", 1u, op(Op::PolyLine)}, {"two", 2u, op(Op::MultiLine)}};
  for (const Case& c : cases) {
    MetaDrawImpl m(area_);
    m.polylineSegment(1u, 1, 0, 0, 1, 1);
    ASSERT_TRUE((m.record<Op::AdjustBrightness>(0xFFFE0000u, 1u, 0.5)));
    // In the second case the style changes when a colour record has already been put before the
    // run, so the run has to change its layout at its new place in the stream.
    m.polylineSegment(c.secondColor, 1, 1, 1, 2, 0);
    ASSERT_TRUE((m.record<Op::AdjustBrightness>(0xFFFE0001u, 1u, 0.25)));
    // Two colour records in a row must keep their own order as well as go before the run.
    ASSERT_TRUE((m.record<Op::DashLineColor>(0xFFFE0002u, 1u, 3)));
    m.polylineSegment(c.secondColor, 1, 2, 0, 3, 3);
    const auto rs = recordsOf(m);
    ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::AdjustBrightness),
                                                  op(Op::AdjustBrightness),
                                                  op(Op::DashLineColor), c.opcode}))
        << c.what;
    const std::vector<uint32_t>& a = rs[3].args;
    if (c.opcode == op(Op::PolyLine)) {
      EXPECT_EQ(polyLinePoints(rs[3]), (std::vector<double>{0, 0, 0, 0, 1, 1, 2, 0, 3, 3}));
      continue;
    }
    // Items: style 1, (0,0), (0,0), (1,1), style 2, (2,0), (3,3).
    ASSERT_EQ(a.size(), 3u + 5u * 3 + 3u + 5u * 2);
    EXPECT_EQ(std::vector<uint32_t>(a.begin(), a.begin() + 3), (std::vector<uint32_t>{0, 1, 1}));
    // The third point starts after one style and two points, 3 + 2 * 5 = 13, and shows that the
    // point written before the style change was kept.
    EXPECT_EQ(std::vector<uint32_t>(a.begin() + 13, a.begin() + 18),
              (std::vector<uint32_t>{1, dwords(1.0)[0], dwords(1.0)[1], dwords(1.0)[0],
                                     dwords(1.0)[1]}));
    EXPECT_EQ(std::vector<uint32_t>(a.begin() + 18, a.begin() + 21),
              (std::vector<uint32_t>{0, 2, 1}));
    // The items at 21 and 26 are points under the second style, five words apart; the last x is in
    // 27 and 28.
    EXPECT_EQ(a[21], 1u);
    EXPECT_EQ(a[26], 1u);
    EXPECT_EQ(std::vector<uint32_t>(a.begin() + 27, a.begin() + 29), dwords(3.0));
  }
}

// A dynamic layer removed while a run is pending leaves the run to be drawn
// after the cut, as when it had not reached the stream yet.
TEST_F(MetaDrawTest, ARunPendingWhenTheDynamicLayerGoesIsDrawnAfterTheCut) {
  rec().line(1u, 1, 0, 0, 1, 1);
  // The mark goes after the first line, so the removal takes away the second line and nothing
  // before it.
  rec().initDynamicLayer();
  rec().line(2u, 1, 0, 0, 1, 1);
  rec().polylineSegment(1u, 1, 0, 0, 1, 1);
  rec().removeDynamicLayer(nullptr);
  // Continues from the end of the run that was pending at the removal. Had that run been lost,
  // this segment would give a record of three points, not four.
  rec().polylineSegment(1u, 1, 1, 1, 2, 2);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::Line), op(Op::PolyLine)}));
  EXPECT_EQ(polyLinePoints(rs[1]), (std::vector<double>{0, 0, 0, 0, 1, 1, 2, 2}));
}

// --- freeze ------------------------------------------------------------------------

TEST_F(MetaDrawTest, FreezeKeepsEveryOutputAsItWas) {
  rec().line(1u, 1, 0, 0, 1, 1);
  // Pending segments belong to the frozen drawing.
  rec().polylineSegment(1u, 1, 0, 0, 2, 2);
  // freeze() writes the pending run out before it sets the mark, so the run counts as part of the
  // frozen drawing.
  const int32_t mark = rec().freeze();
  EXPECT_TRUE(rec().isFrozen());
  const auto frozen = recordsOf(rec());
  EXPECT_EQ(opcodes(frozen), (std::vector<uint32_t>{op(Op::Line), op(Op::PolyLine)}));
  EXPECT_EQ(mark, rec().stream().end());

  rec().line(2u, 1, 0, 0, 1, 1);
  rec().polylineSegment(2u, 1, 9, 9, 8, 8);
  ASSERT_TRUE((rec().record<Op::AdjustBrightness>(0xFFFE0000u, 1u, 0.5)));
  // These calls are accepted and write at the mark, each record over the one before. Closing for
  // reading drops back to the mark, so they do not show.
  rec().setSize(5, 5, 0u);
  EXPECT_EQ(recordsOf(rec()).size(), frozen.size());
  EXPECT_EQ(rec().stream().end(), mark);
  EXPECT_EQ(rec().freeze(), mark);
}

// --- dynamic layer -------------------------------------------------------------------

using test::GlyphsDouble;

// A canvas that only remembers what the dynamic-layer removal asks of it.
class CanvasDouble final : public DrawBMP {
 public:
  // What restoreDynamicLayer() answers. With false the recording does not go on to ask for symbol
  // canvases to be removed.
  bool restoreResult = true;
  // The ids in the order of the calls, because the order of removal is checked too.
  std::vector<int32_t> removed;

  bool restoreDynamicLayer() override { return restoreResult; }
  void removeSymbolCanvas(int32_t id) override { removed.push_back(id); }

  // The overrides from here on do nothing. Those that define a colour hand back the id they were
  // given, and the size is 1 by 1.
  void destroy() override {}
  void setSubDrawMode() override {}
  void setPixelScale(int32_t) override {}
  void setSymbolCanvas(int32_t, DrawBMP*) override {}
  DrawBMP* getSymbolCanvas(int32_t) override { return nullptr; }
  void loadStream(int32_t, const char*, int32_t, int32_t, int32_t) override {}
  void commitSuperPixels() override {}
  void setSize(int32_t, int32_t, uint32_t) override {}
  void resize(int32_t, int32_t) override {}
  int32_t getWidth() override { return 1; }
  int32_t getHeight() override { return 1; }
  ValueArray<uint32_t> getPixels() override { return {}; }
  void setClipRect(int32_t, int32_t, int32_t, int32_t) override {}
  void setBgColor(uint32_t) override {}
  void setBgRoundedClip(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  void setBgDropShadow(uint32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  void line(double, double, double, double, uint32_t, int32_t) override {}
  void polygon(DoubleArray, DoubleArray, uint32_t, uint32_t) override {}
  void exactPolygon(DoubleArray, DoubleArray, uint32_t) override {}
  void roundedRect(double, double, double, double, int32_t, int32_t, int32_t, int32_t, uint32_t,
                   uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void gouraudShadedTriangle(double, double, double, double, double, double, double, double,
                             double, uint32_t) override {}
  uint32_t adjustBrightness(uint32_t id, uint32_t, double) override { return id; }
  uint32_t dashLineColor(uint32_t id, uint32_t, int32_t) override { return id; }
  uint32_t linearGradientColor(uint32_t id, IntArray, bool, double, double, double,
                               double) override { return id; }
  uint32_t linearLightingColor(uint32_t id, IntArray, uint32_t, bool, double, double, double,
                               double) override { return id; }
  uint32_t radialGradientColor(uint32_t id, int32_t, int32_t, int32_t, int32_t, IntArray,
                               bool) override { return id; }
  uint32_t angleGradientColor(uint32_t id, IntArray, double, double, double, double, double,
                              double) override { return id; }
  uint32_t transformedColor(uint32_t id, uint32_t, double, double, double, double, double,
                            double) override { return id; }
  uint32_t preciseTransformColor(uint32_t id, uint32_t, double, double, double, double, double,
                                 double) override { return id; }
  uint32_t patternColor(uint32_t id, ValueArray<uint32_t>, int32_t, int32_t, int32_t,
                        int32_t) override { return id; }
  uint32_t patternColor2(uint32_t id, const char*, int32_t, int32_t) override { return id; }
  uint32_t lightingColor(uint32_t id, IntArray, uint32_t, double, double, double,
                         double) override { return id; }
  uint32_t radialLightingColor(uint32_t id, IntArray, uint32_t, int32_t, int32_t, int32_t,
                               int32_t) override { return id; }
  uint32_t brushedTextureColor(uint32_t id, uint32_t, int32_t) override { return id; }
  void beginPolyline() override {}
  void beginJoinedPolyline(int32_t, double, double, double, double) override {}
  void polylineSegment(uint32_t, int32_t, double, double, double, double) override {}
  uint32_t zoneColor(uint32_t id, bool, int32_t, uint32_t, uint32_t) override { return id; }
  uint32_t rectColor(uint32_t id, uint32_t, double, double, double, double) override { return id; }
  uint32_t multiLayerColor(uint32_t id, ValueArray<uint32_t>) override { return id; }
  void text(GlyphContainer*, int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  void mergeWithScaling(DrawBMP*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void mergeWithRotation(DrawBMP*, double, double, double) override {}
  void mergeBitMap(int32_t, const uint32_t*, int32_t, int32_t, int32_t) override {}
  void replayWarning(const char*, ...) override {}
  void setPaletteMode(int32_t) override {}
  void setDitherMethod(int32_t) override {}
  void setTransparentColor(uint32_t) override {}
  void setAntiAlias(bool, int32_t) override {}
  void setInterlace(bool) override {}
  void pixel(int32_t, int32_t, uint32_t) override {}
  uint32_t getPixel(int32_t, int32_t) override { return 0; }
  uint32_t resolveColor(uint32_t c, int32_t, int32_t) override { return c; }
  int32_t reduceColors(int32_t, bool) override { return 0; }
  void fill2(int32_t, int32_t, uint32_t, uint32_t) override {}
  void fill(int32_t, int32_t, uint32_t) override {}
  void rAffineTransform(uint32_t, int32_t, double, double, double, double, double, double,
                        double) override {}
  void affineTransform(double, double, double, double, double, double, uint32_t, int32_t,
                       double) override {}
  void sphereTransform(int32_t, int32_t, uint32_t, int32_t, double) override {}
  void hCylinderTransform(int32_t, uint32_t, int32_t, double) override {}
  void vCylinderTransform(int32_t, uint32_t, int32_t, double) override {}
  void vTriangleTransform(int32_t, uint32_t, int32_t, double) override {}
  void hTriangleTransform(int32_t, uint32_t, int32_t, double) override {}
  void shearTransform(uint32_t, int32_t, double, double, double) override {}
  void waveTransform(int32_t, bool, uint32_t, int32_t, double, double, double, double) override {}
  bool outGIF(qor::ostream&) override { return false; }
  bool outPNG(qor::ostream&) override { return false; }
  bool outJPG(qor::ostream&, int32_t) override { return false; }
  bool outBMP(qor::ostream&) override { return false; }
  bool outWMP(qor::ostream&) override { return false; }
  bool outUncompressed(qor::ostream&) override { return false; }
  void initDynamicLayer() override {}
};

// The count is only reachable through the implementation class, hence the cast; createDrawArea()
// is taken to return one.
int32_t refCount(DrawArea* a) { return static_cast<DrawAreaImpl*>(a)->getRefCount(); }

TEST_F(MetaDrawTest, RemovingTheLayerRestoresTheStreamAndReleasesItsObjects) {
  DrawArea* other = createDrawArea();
  MetaDraw* otherRecording = static_cast<DrawAreaImpl*>(other)->getMetaDraw();
  GlyphsDouble glyphs = GlyphsDouble::ofColours({0xFFFFFFFFu});
  const uint32_t pixels[] = {1, 2, 3, 4};

  rec().line(1u, 1, 0, 0, 1, 1);
  // Taken before recordsOf(), which fills in the last length but does not move the write position.
  const int32_t before = rec().stream().writePosition();
  const auto kept = recordsOf(rec());
  EXPECT_EQ(rec().initDynamicLayer(), before);
  EXPECT_EQ(rec().dynamicLayerMark(), before);

  rec().text(&glyphs, 0, 1, 5, 5, 1u);
  rec().mergeWithScaling(otherRecording, 0, 0, 10, 10, 0);
  rec().mergeBitMap(4, pixels, 2, 0, 0);
  // The buffer belongs to the recording from here on, and removing the layer has to free it.
  rec().loadStream(3, static_cast<char*>(std::malloc(3)), 0, 1, 1);
  rec().line(2u, 1, 0, 0, 1, 1);
  EXPECT_EQ(glyphs.trace().packedLive, 1);
  // One reference is the creator's, the other belongs to the symbol entry that the merge
  // registered.
  EXPECT_EQ(refCount(other), 2);
  // Glyphs, symbol, pixels and image bytes have an entry each; a line refers to no object and adds
  // none.
  EXPECT_EQ(rec().objects().size(), 4u);

  // The layer's mark is returned. A second call finds no layer and returns 0, which is also what a
  // mark at the very start would give, so dynamicLayerMark() of -1 is the clear sign.
  EXPECT_EQ(rec().removeDynamicLayer(nullptr), before);
  EXPECT_EQ(rec().stream().writePosition(), before);
  EXPECT_EQ(rec().dynamicLayerMark(), -1);
  EXPECT_EQ(glyphs.trace().packedLive, 0);
  EXPECT_EQ(refCount(other), 1);
  EXPECT_TRUE(rec().objects().empty());
  EXPECT_TRUE(rec().registeredIds().empty());
  EXPECT_EQ(recordsOf(rec()).size(), kept.size());
  EXPECT_EQ(rec().removeDynamicLayer(nullptr), 0);

  // The symbol is entered again after the layer that held it is gone.
  rec().mergeWithScaling(otherRecording, 0, 0, 10, 10, 0);
  // DefineSymbol appears again because the earlier one was cut off with the layer. Without a new
  // one the merge would refer to a symbol the stream does not define.
  EXPECT_EQ(opcodes(recordsOf(rec())), (std::vector<uint32_t>{op(Op::Line), op(Op::DefineSymbol),
                                                              op(Op::MergeWithScaling)}));
  // Destroying the recording gives back the symbol's reference, after which only the creator's is
  // left to release.
  rec_.reset();
  EXPECT_EQ(refCount(other), 1);
  other->release();
}

TEST_F(MetaDrawTest, ARestoredCanvasForgetsEveryIdRegisteredAfterTheMark) {
  GlyphsDouble glyphs = GlyphsDouble::ofColours({1u});
  const uint32_t pixels[] = {1};
  rec().mergeBitMap(1, pixels, 1, 0, 0);  // before the mark: stays
  rec().initDynamicLayer();
  rec().text(&glyphs, 0, 1, 0, 0, 1u);
  rec().mergeBitMap(1, pixels, 1, 0, 0);
  const std::vector<int32_t> ids = rec().registeredIds();
  ASSERT_EQ(ids.size(), 3u);

  CanvasDouble canvas;
  rec().removeDynamicLayer(&canvas);
  // The canvas is told of the ids from the last registered to the first, and not of ids[0], which
  // was there before the mark.
  EXPECT_EQ(canvas.removed, (std::vector<int32_t>{ids[2], ids[1]}));
  EXPECT_EQ(rec().registeredIds(), (std::vector<int32_t>{ids[0]}));

  CanvasDouble refusing;
  refusing.restoreResult = false;
  rec().initDynamicLayer();
  rec().mergeBitMap(1, pixels, 1, 0, 0);
  // A canvas that cannot restore itself is not asked to forget single ids, yet the recording still
  // drops its own entries made after the mark.
  rec().removeDynamicLayer(&refusing);
  EXPECT_TRUE(refusing.removed.empty());
  EXPECT_EQ(rec().objects().size(), 1u);
}

TEST_F(MetaDrawTest, SegmentsPendingAtTheMarkStayBeforeIt) {
  rec().polylineSegment(1u, 1, 0, 0, 1, 1);
  // Starting a layer writes the pending run out first, so the mark lies behind it and the removal
  // leaves it in place.
  rec().initDynamicLayer();
  rec().line(2u, 1, 0, 0, 1, 1);
  rec().removeDynamicLayer(nullptr);
  EXPECT_EQ(opcodes(recordsOf(rec())), (std::vector<uint32_t>{op(Op::PolyLine)}));

  // Segments pending at the removal stay in the list and are written later.
  rec().initDynamicLayer();
  rec().polylineSegment(3u, 1, 5, 5, 6, 6);
  // This run began after the mark but is still pending, so it outlives the cut and is written at
  // the next closing.
  rec().removeDynamicLayer(nullptr);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::PolyLine), op(Op::PolyLine)}));
  EXPECT_EQ(rs[1].args[0], 3u);
}

TEST_F(MetaDrawTest, ALayerOnAFrozenRecordingDropsBackToTheOverwriteMark) {
  rec().line(1u, 1, 0, 0, 1, 1);
  const int32_t mark = rec().freeze();
  // The layer begins at the freeze mark, so its cut and the overwrite position are the same word.
  rec().initDynamicLayer();
  rec().line(2u, 1, 0, 0, 1, 1);
  rec().removeDynamicLayer(nullptr);
  EXPECT_EQ(rec().stream().writePosition(), mark);
  EXPECT_EQ(recordsOf(rec()).size(), 1u);
}

// --- symbols -------------------------------------------------------------------------

TEST_F(MetaDrawTest, ASurfaceMergedThreeTimesIsOneSymbol) {
  DrawArea* other = createDrawArea();
  MetaDraw* source = static_cast<DrawAreaImpl*>(other)->getMetaDraw();
  rec().polylineSegment(1u, 1, 0, 0, 1, 1);
  for (int i = 0; i < 3; ++i) rec().mergeWithScaling(source, i, 0, 10, 10, 128);
  // Rotation uses the same symbol as scaling, so no second DefineSymbol is written for it.
  rec().mergeWithRotation(source, 1.5, 2.5, 90);
  // The symbol holds the surface: the caller may let it go at once.
  EXPECT_EQ(refCount(other), 2);
  other->release();

  const auto rs = recordsOf(rec());
  // The pending run is written before DefineSymbol as well, not just before the first merge.
  ASSERT_EQ(opcodes(rs), (std::vector<uint32_t>{op(Op::PolyLine), op(Op::DefineSymbol),
                                                op(Op::MergeWithScaling), op(Op::MergeWithScaling),
                                                op(Op::MergeWithScaling),
                                                op(Op::MergeWithRotation)}));
  // The source is used after its creator let go of it, which works because the symbol entry still
  // holds a reference.
  const uint32_t id = source->getId();
  EXPECT_EQ(rs[1].args, (std::vector<uint32_t>{id}));
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(rs[i].args[0], id) << i;
  EXPECT_EQ(rs[4].args, (std::vector<uint32_t>{id, 2, 0, 10, 10, 128}));
  const auto* entry = rec().findObject(static_cast<int32_t>(id), MetaDrawImpl::ObjectKind::Symbol);
  ASSERT_NE(entry, nullptr);
  // A void pointer keeps no type, so the address has to be that of the MetaDrawImpl itself. The
  // inner cast makes sure of this even if the MetaDraw base lies at another offset.
  EXPECT_EQ(entry->object, static_cast<void*>(static_cast<MetaDrawImpl*>(source)));
  // Destroying the recording gives the last reference back (the leak checker
  // sees the surface otherwise).
}

TEST_F(MetaDrawTest, ARecordingMergedIntoItselfHoldsNoReferenceOnItsOwner) {
  const int32_t refs = refCount(area_);
  // A reference on its own owner could only be given back by the recording itself, so none is
  // taken. The merges are still recorded, with one definition for both.
  rec().mergeWithScaling(&rec(), 0, 0, 1, 1, 0);
  rec().mergeWithScaling(&rec(), 0, 0, 1, 1, 0);
  EXPECT_EQ(refCount(area_), refs);
  EXPECT_EQ(opcodes(recordsOf(rec())), (std::vector<uint32_t>{op(Op::DefineSymbol),
                                                              op(Op::MergeWithScaling),
                                                              op(Op::MergeWithScaling)}));
}

// --- registered objects ---------------------------------------------------------------

TEST_F(MetaDrawTest, TextRegistersACopyOfItsGlyphsWithTheirColoursResolved) {
  GlyphsDouble glyphs = GlyphsDouble::ofColours({0xFFFFFFFFu, kPalette1, kPalette1, kPalette9, 0x5u});
  // Start and end are a half-open range. 1 to 1 is empty, and 3 to 1 runs backwards; neither
  // leaves a record or a copy.
  rec().text(&glyphs, 1, 1, 0, 0, kPalette1);
  rec().text(&glyphs, 3, 1, 0, 0, kPalette1);
  rec().text(&glyphs, -1, 2, 0, 0, kPalette1);  // outside the glyphs: refused
  // The container has five glyphs, so an end of 6 lies one past the largest that is allowed.
  rec().text(&glyphs, 0, 6, 0, 0, kPalette1);
  EXPECT_TRUE(recordsOf(rec()).empty());
  EXPECT_EQ(glyphs.trace().packedLive, 0);

  rec().text(&glyphs, 0, 4, 7, 8, kPalette1);
  EXPECT_EQ(glyphs.trace().packedLive, 1);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].opcode, op(Op::Text));
  ASSERT_EQ(rs[0].args.size(), 6u);
  const auto id = static_cast<int32_t>(rs[0].args[0]);
  // After the id come the glyph range 0 to 4, the position 7, 8 and the text's own colour,
  // resolved like those of the glyphs.
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 1, rs[0].args.end()),
            (std::vector<uint32_t>{0, 4, 7, 8, argb(kPalette1)}));
  const auto* entry = rec().findObject(id, MetaDrawImpl::ObjectKind::Glyphs);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->object, &glyphs);
  const auto* copy = static_cast<const GlyphContainer*>(entry->object);
  // Glyph 0 keeps "no colour of its own"; 1 to 3 are resolved; the text's
  // own glyphs are left as they were.
  const uint32_t expected[] = {0xFFFFFFFFu, argb(kPalette1), argb(kPalette1), argb(kPalette9)};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(copy->glyphAt(i).color, expected[i]) << i;
  EXPECT_EQ(glyphs.records()[1].color, kPalette1);
  EXPECT_EQ(glyphs.records()[3].color, kPalette9);
  // The recording works from its copy and keeps no reference on the caller's container.
  EXPECT_EQ(glyphs.refs, 1);

  // Each text call keeps a copy of its own, under a new id.
  rec().text(&glyphs, 0, 1, 0, 0, 1u);
  // The range differs from that of the first text, so the existing copy cannot be shared.
  EXPECT_EQ(glyphs.trace().packedLive, 2);
  EXPECT_EQ(rec().objects().size(), 2u);
  rec_.reset();
  EXPECT_EQ(glyphs.trace().packedLive, 0);
}

TEST_F(MetaDrawTest, ObjectIdsAreDistinctAndRecordedAsRegistered) {
  const uint32_t pixels[] = {1, 2, 3, 4, 5, 6};
  rec().mergeBitMap(6, pixels, 3, 10, 20);
  rec().loadStream(2, static_cast<char*>(std::malloc(2)), 4, 30, 40);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 2u);
  const auto bitmap = static_cast<int32_t>(rs[0].args[0]);
  const auto bytes = static_cast<int32_t>(rs[1].args[0]);
  EXPECT_NE(bitmap, bytes);
  EXPECT_EQ(std::vector<uint32_t>(rs[0].args.begin() + 1, rs[0].args.end()),
            (std::vector<uint32_t>{3, 10, 20}));
  EXPECT_EQ(std::vector<uint32_t>(rs[1].args.begin() + 1, rs[1].args.end()),
            (std::vector<uint32_t>{4, 30, 40}));
  const auto* p = rec().findObject(bitmap, MetaDrawImpl::ObjectKind::Pixels);
  ASSERT_NE(p, nullptr);
  // Pixels are registered by address and not copied, so the caller has to keep them alive for as
  // long as the recording may be read.
  EXPECT_EQ(p->object, pixels);
  EXPECT_EQ(p->count, 6);
  const auto* b = rec().findObject(bytes, MetaDrawImpl::ObjectKind::ImageBytes);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->count, 2);
  // An id is only found together with its kind; asking with the wrong one gives null instead of an
  // object of another type.
  EXPECT_EQ(rec().findObject(bytes, MetaDrawImpl::ObjectKind::Pixels), nullptr);
  EXPECT_NE(static_cast<uint32_t>(bitmap), rec().getId());
}

TEST_F(MetaDrawTest, TextsOfOneContainerShareACopyWhileTheirGlyphsReadTheSame) {
  GlyphsDouble glyphs = GlyphsDouble::ofColours({0xFFFFFFFFu, kPalette1, 0x5u});
  GlyphsDouble twin = GlyphsDouble::ofColours({0xFFFFFFFFu, kPalette1, 0x5u});
  // Paints the range and returns the object behind the entry just added. The pointer tells whether
  // two texts share a copy, since the entry ids differ in either case.
  auto copyOf = [&](int32_t from, int32_t to, GlyphsDouble& source) {
    rec().text(&source, from, to, 1, 2, kPalette9);
    const int32_t id = rec().registeredIds().back();
    const auto* entry = rec().findObject(id, MetaDrawImpl::ObjectKind::Glyphs);
    EXPECT_NE(entry, nullptr);
    return entry ? entry->object : nullptr;
  };
  const void* first = copyOf(0, 3, glyphs);
  EXPECT_EQ(copyOf(0, 3, glyphs), first);  // a label painted again
  EXPECT_EQ(glyphs.trace().packedLive, 1);
  EXPECT_NE(copyOf(1, 3, glyphs), first);  // another range
  EXPECT_NE(copyOf(0, 3, twin), first);    // another container
  // The container's address and the range stay the same, so the change can only be found by
  // comparing the glyphs themselves.
  glyphs.editRecords()[2].x = 4.5;         // the same container, changed
  const void* changed = copyOf(0, 3, glyphs);
  EXPECT_NE(changed, first);
  EXPECT_EQ(static_cast<const GlyphContainer*>(changed)->glyphAt(2).x, 4.5);
  // The first text was recorded with the old position and must keep it, so a changed container
  // leads to a new copy and not to an update of the shared one.
  EXPECT_EQ(static_cast<const GlyphContainer*>(first)->glyphAt(2).x, 0);
  // One copy each for the first text, for the range 1 to 3 and for the changed text; the repeated
  // painting added none. The twin counts its own.
  EXPECT_EQ(glyphs.trace().packedLive, 3);
  EXPECT_EQ(rec().objects().size(), 5u);  // a registry entry per text
  rec_.reset();
  EXPECT_EQ(glyphs.trace().packedLive, 0);
  EXPECT_EQ(twin.trace().packedLive, 0);
}

// Labels laid out one after another are made at one address: a text that
// begins otherwise gets a copy of its own, and the next painting of that
// text shares it.
TEST_F(MetaDrawTest, ATextChangedAtItsFirstGlyphGetsACopyThatItsNextPaintingShares) {
  GlyphsDouble glyphs = GlyphsDouble::ofColours({kPalette1, kPalette1, 0x5u});
  auto copyOf = [&]() {
    rec().text(&glyphs, 0, 3, 1, 2, kPalette9);
    const auto* entry =
        rec().findObject(rec().registeredIds().back(), MetaDrawImpl::ObjectKind::Glyphs);
    EXPECT_NE(entry, nullptr);
    return entry ? static_cast<const GlyphContainer*>(entry->object) : nullptr;
  };
  const GlyphContainer* first = copyOf();
  // Changes the first glyph, where the earlier change of this kind was at the last one of the
  // range.
  glyphs.editRecords()[0].character = 'b';
  const GlyphContainer* second = copyOf();
  EXPECT_NE(second, first);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->glyphAt(0).character, uint32_t{'b'});
  EXPECT_EQ(copyOf(), second);
  glyphs.editRecords()[0].character = 'a';
  EXPECT_NE(copyOf(), first);  // the earlier copy was let go from the table
  // Copies dropped from the table for sharing stay alive, because the entries of the texts
  // recorded with them still need them.
  EXPECT_EQ(glyphs.trace().packedLive, 3);
  rec_.reset();
  EXPECT_EQ(glyphs.trace().packedLive, 0);
}

TEST_F(MetaDrawTest, ATextWhoseRecordFindsNoRoomKeepsNoCopy) {
  GlyphsDouble glyphs = GlyphsDouble::ofColours({kPalette1, 0xFFFFFFFFu, 0x5u});
  rec().stream().setLimit(10100);
  // Lines of twelve words up to where a Text record (eight) no longer fits.
  for (int i = 0; i < 1000 && rec().stream().writePosition() < 10092; ++i)
    rec().line(1u, 1, 0, 0, 1, 1);
  // 841 lines of 12 words come to exactly 10092. A text of 8 words and the spare one would need
  // 10101, one more than the limit.
  ASSERT_GE(rec().stream().writePosition(), 10092);
  rec().text(&glyphs, 0, 3, 1, 2, kPalette9);
  // A copy kept for a refused record would have no entry to own it, and a later text could come to
  // share it.
  EXPECT_EQ(glyphs.trace().packedLive, 0);
  EXPECT_TRUE(rec().objects().empty());
  // Painted again with room, the text gets a copy of its own.
  rec().stream().setLimit(1 << 20);
  rec().text(&glyphs, 0, 3, 1, 2, kPalette9);
  // The count is 1 and not 2, which shows that the refused attempt left nothing behind.
  EXPECT_EQ(glyphs.trace().packedLive, 1);
  ASSERT_EQ(rec().objects().size(), 1u);
  const auto* copy = static_cast<const GlyphContainer*>(rec().objects()[0].object);
  EXPECT_EQ(copy->glyphAt(2).color, 0x5u);
  EXPECT_EQ(opcodes(recordsOf(rec())).back(), op(Op::Text));
  rec_.reset();
  EXPECT_EQ(glyphs.trace().packedLive, 0);
}

// Labels of a hundred different texts, each laid out once and painted at
// many cells in turn (a labelled heat map), keep one copy per text.
TEST_F(MetaDrawTest, ManyTextsPaintedInTurnKeepOneCopyEach) {
  std::vector<GlyphsDouble> texts;
  // A text is recognised by its container, so the containers should not move; reserving the room
  // up front keeps them where they are.
  texts.reserve(100);
  for (uint32_t i = 0; i < 100; ++i) texts.push_back(GlyphsDouble::ofColours({i + 1, i + 2}));
  // Each round goes through all the texts before one comes up again, so remembering only the
  // latest copy would not be enough to share any.
  for (int round = 0; round < 3; ++round) {
    for (GlyphsDouble& t : texts) rec().text(&t, 0, 2, round, 0, kPalette9);
  }
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].trace().packedLive, 1) << i;
  // Three rounds of 100 texts make 300 entries, while each container still has a single copy.
  EXPECT_EQ(rec().objects().size(), 300u);
  rec_.reset();
  for (GlyphsDouble& t : texts) EXPECT_EQ(t.trace().packedLive, 0);
}

TEST_F(MetaDrawTest, ASymbolOlderThanTheObjectsBeforeItIsFoundAmongThem) {
  // The symbol's recording takes its id before the texts do, and is entered
  // after them.
  DrawArea* other = createDrawArea();
  // The id of this recording is fixed by now, before the two texts below are given theirs.
  MetaDraw* otherRecording = static_cast<DrawAreaImpl*>(other)->getMetaDraw();
  GlyphsDouble glyphs = GlyphsDouble::ofColours({1u, 2u});
  rec().text(&glyphs, 0, 1, 0, 0, 1u);
  rec().text(&glyphs, 1, 2, 0, 0, 1u);
  rec().mergeWithScaling(otherRecording, 0, 0, 10, 10, 0);
  const uint32_t pixels[] = {1};
  rec().mergeBitMap(1, pixels, 1, 0, 0);
  // registeredIds() keeps the order of registration, while objects() is sorted by id. Here the
  // symbol comes third in the first list but first in the second.
  const std::vector<int32_t> ids = rec().registeredIds();
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[2], static_cast<int32_t>(otherRecording->getId()));
  EXPECT_LT(ids[2], ids[0]);
  const MetaDrawImpl::ObjectKind kinds[] = {
      MetaDrawImpl::ObjectKind::Glyphs, MetaDrawImpl::ObjectKind::Glyphs,
      MetaDrawImpl::ObjectKind::Symbol, MetaDrawImpl::ObjectKind::Pixels};
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto* entry = rec().findObject(ids[i], kinds[i]);
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(entry->id, ids[i]);
  }
  const auto& objects = rec().objects();
  // The order must be strict: equal neighbours would mean two entries with one id.
  for (size_t i = 1; i < objects.size(); ++i) EXPECT_LT(objects[i - 1].id, objects[i].id);
  // Removed last first, the symbol from the middle.
  rec().initDynamicLayer();
  // Adds an entry after the mark and takes it away again, so the removal has to work by order of
  // registration although the entries are stored by id.
  rec().text(&glyphs, 0, 2, 0, 0, 1u);
  rec().removeDynamicLayer(nullptr);
  EXPECT_EQ(rec().objects().size(), 4u);
  EXPECT_NE(rec().findObject(ids[2], MetaDrawImpl::ObjectKind::Symbol), nullptr);
  rec_.reset();
  other->release();
}

// A replay asks for objects mostly in the order they were registered; in
// any other order, after entries went, and for ids it does not hold, the
// registry answers the same.
TEST_F(MetaDrawTest, ObjectsAreFoundInAnyOrderAskedFor) {
  GlyphsDouble glyphs = GlyphsDouble::ofColours({1u, 2u, 3u});
  for (int32_t i = 0; i < 12; ++i) rec().text(&glyphs, i % 3, 3, i, 0, 1u);
  rec().initDynamicLayer();
  for (int32_t i = 0; i < 4; ++i) rec().text(&glyphs, 0, 1 + i % 2, i, 0, 1u);
  // A copy, not a reference, because the removal later shortens the registry while the full list
  // is still needed. Only the pointers are compared, so those to freed objects are not followed.
  const std::vector<MetaDrawImpl::RegistryEntry> all = rec().objects();
  ASSERT_EQ(all.size(), 16u);
  // Looks up the first `count` entries forwards, backwards and in strides of five. The misses
  // asked for in between must not disturb the lookup that follows.
  auto expectFound = [&](size_t count) {
    const auto n = static_cast<int64_t>(count);
    std::vector<int64_t> order;
    for (int64_t i = 0; i < n; ++i) order.push_back(i);           // as registered
    for (int64_t i = n - 1; i >= 0; --i) order.push_back(i);      // backwards
    // For 16 entries this asks for 0, 5, 10, 15 and then 4, 9 and so on, so the search cannot rely
    // on the neighbour of the last hit.
    for (int64_t i = 0; i < 3 * n; i += 5) order.push_back(i % n);  // strides
    for (const int64_t i : order) {
      const auto& want = all[static_cast<size_t>(i)];
      const auto* entry = rec().findObject(want.id, MetaDrawImpl::ObjectKind::Glyphs);
      ASSERT_NE(entry, nullptr) << i;
      EXPECT_EQ(entry->id, want.id) << i;
      EXPECT_EQ(entry->object, want.object) << i;
      // Neither an id past the last nor one before the first names anything.
      EXPECT_EQ(rec().findObject(all[count - 1].id + 1, MetaDrawImpl::ObjectKind::Glyphs),
                nullptr);
      EXPECT_EQ(rec().findObject(all[0].id - 1, MetaDrawImpl::ObjectKind::Glyphs), nullptr);
    }
  };
  expectFound(16);
  // The entries last asked for go; the rest are found as before, the gone
  // ones no more.
  rec().removeDynamicLayer(nullptr);
  ASSERT_EQ(rec().objects().size(), 12u);
  expectFound(12);
  for (size_t i = 12; i < 16; ++i)
    EXPECT_EQ(rec().findObject(all[i].id, MetaDrawImpl::ObjectKind::Glyphs), nullptr) << i;
}

// --- brushes ---------------------------------------------------------------------------

// A brush that resolves the colour it depends on and writes one record.
class BrushDouble final : public MetaDrawImpl::MetaBrush {
 public:
  // `released` may be null when a case does not count destructions; the counter must outlive the
  // brush.
  BrushDouble(uint32_t brushId, uint32_t dependsOn, int* released)
      : MetaBrush(static_cast<int32_t>(brushId)), dependsOn_(dependsOn), released_(released) {}
  ~BrushDouble() override {
    if (released_) ++*released_;
  }
  void realise(MetaDrawImpl* target) override {
    realisedInto = target;
    // Resolving comes first because the colour may itself be a brush. That brush then writes its
    // record before this one, so a reader meets a definition before its use.
    const uint32_t r = target->resolveColor(dependsOn_);
    target->record<Op::AdjustBrightness>(static_cast<uint32_t>(id), r, 1.0);
  }
  MetaDrawImpl* realisedInto = nullptr;

 private:
  uint32_t dependsOn_;
  int* released_;
};

TEST_F(MetaDrawTest, BrushesAreRealisedIntoTheRootBeforeTheRecordThatUsesThem) {
  MetaDrawImpl child(area_);
  child.setSubDrawMode(&rec());
  auto* brush = new BrushDouble(0xFFFE0002u, kPalette1, nullptr);
  // The recording takes ownership of the brush. It remains stored after it is realised, so the
  // pointer can still be read below.
  rec().storeBrush(static_cast<int32_t>(0xFFFE0002u), brush);
  child.line(0xFFFE0002u, 1, 0, 0, 1, 1);
  EXPECT_EQ(brush->realisedInto, &rec());
  // The child only refers to the brush by id. The definition goes into the root, where other
  // recordings under the same root can find it as well.
  EXPECT_EQ(opcodes(recordsOf(child)),
            (std::vector<uint32_t>{op(Op::SetSubDrawMode), op(Op::Line)}));
  const auto root = recordsOf(rec());
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].opcode, op(Op::AdjustBrightness));
  EXPECT_EQ(root[0].args[1], argb(kPalette1));
}

TEST_F(MetaDrawTest, AChainOfTwelveBrushesRealisesEleven) {
  int released = 0;
  // Brush k depends on brush k + 1, and the twelfth on the plain colour 1, so using the first one
  // pulls in the others behind it.
  for (uint32_t k = 0; k < 12; ++k)
    rec().storeBrush(static_cast<int32_t>(0xFFFE0000u | k),
                     new BrushDouble(0xFFFE0000u | k, k < 11 ? (0xFFFE0000u | (k + 1)) : 1u,
                                     &released));
  // Resolving goes through the brushes 0 to 10 and stops there. Brush 11 writes no record, so with
  // the background itself there are 12 records.
  rec().setBgColor(0xFFFE0000u);
  const auto rs = recordsOf(rec());
  ASSERT_EQ(rs.size(), 12u);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(rs[i].opcode, op(Op::AdjustBrightness)) << i;
  // The deepest realised brush writes first.
  EXPECT_EQ(rs[0].args[0], 0xFFFE000Au);
  // Nested realising turns the order around: the brush that was asked for first writes last,
  // directly before the record that uses it.
  EXPECT_EQ(rs[10].args[0], 0xFFFE0000u);
  EXPECT_EQ(rs[11].opcode, op(Op::SetBgColor));

  // Storing under an id already in use destroys the brush that was there.
  rec().storeBrush(static_cast<int32_t>(0xFFFE0000u), new BrushDouble(0xFFFE0000u, 1u, &released));
  EXPECT_EQ(released, 1);
  rec().eraseBrush(static_cast<int32_t>(0xFFFE0001u));
  // Erasing an id that is no longer stored does nothing, so the count stays at 2.
  rec().eraseBrush(static_cast<int32_t>(0xFFFE0001u));
  EXPECT_EQ(released, 2);
  rec_.reset();
  // Twelve brushes from the loop and one replacement were made; those still stored are destroyed
  // with the recording.
  EXPECT_EQ(released, 13);
}

TEST_F(MetaDrawTest, ParentChainsThatLoopAreRefused) {
  MetaDrawImpl child(area_);
  child.setSubDrawMode(&rec());
  // The child already has this recording as its parent. Accepting the reverse would make the
  // search for a root endless, so the call is refused and the child's link stays.
  rec().setSubDrawMode(&child);
  EXPECT_EQ(rec().parent(), nullptr);
  EXPECT_EQ(rec().root(), &rec());
  EXPECT_EQ(child.root(), &rec());
  rec().setSubDrawMode(&rec());
  EXPECT_EQ(rec().parent(), nullptr);
  // Option lookups follow parents, else option sources.
  rec().setOutputOptions("dpi=300");
  // The child has no options of its own and finds the value through its parent; 96 would be the
  // answer if none were found.
  EXPECT_EQ(child.getOutputOptionNumber("dpi", 96), 300);
  // Refused as well, since lookups in the child lead back here. An accepted call can also return
  // null, as the one below does, so optionSource() is what shows the refusal.
  EXPECT_EQ(rec().setOptionSource(&child), nullptr);
  EXPECT_EQ(rec().optionSource(), nullptr);
  MetaDrawImpl temporary(area_);
  EXPECT_EQ(temporary.setOptionSource(&rec()), nullptr);
  EXPECT_STREQ(temporary.getOutputOption("dpi"), "300");
  EXPECT_EQ(temporary.getOutputOptionPositive("width", 7), 7);
}

// --- band between curves ---------------------------------------------------------------

class CurveDouble final : public LineObj {
 public:
  CurveDouble(std::vector<double> values, std::vector<bool> flags = {})
      : values_(std::move(values)), flags_(std::move(flags)) {}
  double valueAt(double position) override {
    // The position is cut down to an index and `values_` is not checked, so a curve must have a
    // value for each column it is asked for. Flags may be fewer; a missing one counts as false.
    const auto i = static_cast<size_t>(position);
    // The flag belongs to the column last evaluated, so it has to be read before the next call to
    // valueAt().
    setColumnFlag(i < flags_.size() && flags_[i]);
    return values_[i];
  }

 private:
  std::vector<double> values_;
  std::vector<bool> flags_;
};

// One filled stretch of the band, reduced to its colour and its extent in x.
struct Band {
  uint32_t fill;
  double minX, maxX;
};

std::vector<Band> bandsOf(const std::vector<Record>& rs) {
  std::vector<Band> out;
  for (const Record& r : rs) {
    if (r.opcode != op(Op::Polygon)) continue;
    RecordReader in(r.args.data(), 0, static_cast<int32_t>(r.args.size()));
    // The edge colour comes first in the record and the fill second, so the order of these two
    // reads matters.
    EXPECT_EQ(in.readColor(), 0xFF000000u);  // no edge
    Band b{in.readColor(), 0, 0};
    std::vector<double> xs;
    EXPECT_TRUE(in.readDoubles(xs));
    EXPECT_FALSE(xs.empty());
    // The extent is taken as minimum and maximum, so it does not depend on where the outline
    // starts or which way it runs.
    b.minX = *std::min_element(xs.begin(), xs.end());
    b.maxX = *std::max_element(xs.begin(), xs.end());
    out.push_back(b);
  }
  return out;
}

TEST_F(MetaDrawTest, TheBandIsCutAtMissingValuesAndColourChanges) {
  const double gap = MissingValue;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> a, b;
    std::vector<bool> flagsA;
    std::vector<Band> bands;
  };
  // A column reaches half a step to each side, so column 0 begins at -0.5 and a change between 2
  // and 3 falls at 2.5. Fill 1 is used where the first curve has the smaller value and 2 where it
  // has the larger; flagged columns use 3 and 4 instead.
  const Case cases[] = {
      {"missing value at column 2", {10, 10, gap, 10, 10}, {20, 20, 20, 20, 20}, {},
       {{1, -0.5, 1.5}, {1, 2.5, 4.5}}},
      {"NaN at column 2", {10, 10, 10, 10, 10}, {20, 20, nan, 20, 20}, {},
       {{1, -0.5, 1.5}, {1, 2.5, 4.5}}},
      {"colour change between 2 and 3", {10, 10, 10, 30, 30}, {20, 20, 20, 20, 20}, {},
       {{1, -0.5, 2.5}, {2, 2.5, 4.5}}},
      {"flagged columns", {10, 10, 10, 10, 10}, {20, 20, 20, 0, 0}, {false, false, true, true},
       {{1, -0.5, 1.5}, {3, 1.5, 2.5}, {4, 2.5, 3.5}, {2, 3.5, 4.5}}},
      {"nothing valid", {gap, gap}, {1, 1}, {}, {}},
  };
  for (const Case& c : cases) {
    MetaDrawImpl m(area_);
    CurveDouble a(c.a, c.flagsA), b(c.b);
    // The colours are simply 1 to 4, so a wrong choice among them can be read straight from the
    // failure.
    m.fillBetweenCurves(false, &a, &b, 1u, 2u, 3u, 4u, 0, 0, static_cast<int32_t>(c.a.size()),
                        1000);
    const auto got = bandsOf(recordsOf(m));
    // Has to stop the case on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(got.size(), c.bands.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].fill, c.bands[i].fill) << c.what << " band " << i;
      EXPECT_DOUBLE_EQ(got[i].minX, c.bands[i].minX) << c.what << " band " << i;
      EXPECT_DOUBLE_EQ(got[i].maxX, c.bands[i].maxX) << c.what << " band " << i;
    }
  }
}

TEST_F(MetaDrawTest, ABandOfNoColumnsOnlyResolvesItsColours) {
  rec().storeBrush(static_cast<int32_t>(0xFFFE0001u), new BrushDouble(0xFFFE0001u, 1u, nullptr));
  CurveDouble a({1}), b({2});
  // The column count is 0, so neither curve contributes a polygon. The first fill is a brush, and
  // its record shows that the colours are resolved before the columns are looked at.
  rec().fillBetweenCurves(false, &a, &b, 0xFFFE0001u, 2u, 3u, 4u, 0, 0, 0, 100);
  EXPECT_EQ(opcodes(recordsOf(rec())), (std::vector<uint32_t>{op(Op::AdjustBrightness)}));
}

}  // namespace
}  // namespace zd
