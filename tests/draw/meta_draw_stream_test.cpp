/*
 * Checks the stream of 32-bit words that drawing calls are recorded into, from the table of record
 * layouts and the growing word buffer up to the framed stream and its bounds-checked reader. A
 * write puts down a length word of 0, an opcode and the arguments; the next write, close() or
 * freeze() fills that length in. The stream therefore has to be closed before its last record can
 * be walked with recordAt() and decoded with RecordReader. Expected words are spelled out by hand,
 * so a change of layout shows up as a failure here.
 */
#include "draw/meta_draw_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace zd {
namespace {

// Copies the half-open range from `from` up to but not including `to`. Both ends must lie within
// the stored words, and a record still open shows 0 as its length.
std::vector<uint32_t> wordsOf(const MetaDrawStream& s, int32_t from, int32_t to) {
  return std::vector<uint32_t>(s.words() + from, s.words() + to);
}

TEST(RecordTable, OpcodesAndLettersFollowTheTable) {
  struct Row {
    uint32_t opcode;
    const char* name;
    const char* letters;
  };
  const Row rows[] = {
      {0, "SetSize", "iix"},
      {7, "Line", "ddddxi"},
      {9, "MultiLine", ""},
      {11, "MultiRoundedRect", "ddddiiiixxxxx"},
      {14, "Shape", "xbb"},
      {18, "Text", "iiiiix"},
      {24, "InitDynamicLayer", ""},
      {25, "ShadedMesh", "xxddDDI"},
      {0x80000000u, "SetSubDrawMode", ""},
      {0x80000010u, "PatternColor2", "xiis"},
      {0x80000012u, "RectColor", "xddddx"},
  };
  // The opcode is looked up and then derived again from the entry's op, so the two directions of
  // the mapping are checked against each other.
  for (const Row& row : rows) {
    const RecordInfo* info = findRecord(row.opcode);
    ASSERT_NE(info, nullptr) << row.name;
    EXPECT_STREQ(info->name, row.name);
    EXPECT_STREQ(info->letters, row.letters);
    EXPECT_EQ(opcodeOf(info->op), row.opcode);
  }
  // These sit just outside the two opcode ranges: 26 follows the last low opcode 25, and
  // 0x80000013 follows 0x80000012. The other two are the largest values below and above the high
  // bit.
  for (uint32_t bad : {26u, 0x7FFFFFFFu, 0x80000013u, 0xFFFFFFFFu})
    EXPECT_EQ(findRecord(bad), nullptr) << bad;

  // Item layouts are found by record and item kind. Shape has a kind 2 but no kind 3, and Line,
  // which has no repeated items, answers null even for kind 0.
  ASSERT_NE(findRecordItem(Op::Shape, 2), nullptr);
  EXPECT_STREQ(findRecordItem(Op::Shape, 2)->letters, "ddddddddddxb");
  EXPECT_STREQ(findRecordItem(Op::MultiLine, 0)->letters, "xi");
  EXPECT_EQ(findRecordItem(Op::Shape, 3), nullptr);
  EXPECT_EQ(findRecordItem(Op::Line, 0), nullptr);
}

TEST(WordBuffer, GrowsToTenThousandThenDoublesWithZeroWords) {
  WordBuffer b;
  EXPECT_EQ(b.length(), 0);
  ASSERT_TRUE(b.reserve(1));
  EXPECT_EQ(b.length(), 10000);
  // put() is called here without a reservation of its own, relying on the 10000 words the first
  // reserve() made.
  for (int i = 0; i < 9999; ++i) b.put(0xFFFFFFFFu);
  // 9999 words written: one word after them still exists, no growth yet.
  ASSERT_TRUE(b.reserve(0));
  EXPECT_EQ(b.length(), 10000);
  // One spare word is kept after the reserved ones: 9999 + 1 + 1 = 10001 no longer fits in 10000,
  // so the length doubles.
  ASSERT_TRUE(b.reserve(1));
  EXPECT_EQ(b.length(), 20000);
  EXPECT_EQ(b.at(9999), 0u);
  EXPECT_EQ(b.at(19999), 0u);
  // One reservation far ahead doubles as often as needed.
  ASSERT_TRUE(b.reserve(70000));
  // 9999 words written, 70000 asked for and the spare one make exactly 80000, reached by doubling
  // 20000 twice.
  EXPECT_EQ(b.length(), 80000);
}

// Past a megabyte the words move to pages of their own and keep growing
// there: what was written stays, and every word after it reads 0.
TEST(WordBuffer, KeepsItsWordsAcrossGrowthIntoLongArrays) {
  WordBuffer b;
  constexpr int32_t kWords = 700000;  // 2.8 MB: three growths past a megabyte
  for (int32_t i = 0; i < kWords; ++i) {
    ASSERT_TRUE(b.reserve(1));
    // The product wraps modulo 2^32, and an odd factor keeps the values distinct, so a word that
    // ended up at the wrong index would be noticed.
    b.put(static_cast<uint32_t>(i) * 2654435761u);
  }
  EXPECT_EQ(b.length(), 1280000);
  // The indexes lie on both sides of the first growth at 10000 and of 262144 words, which is one
  // megabyte.
  for (const int32_t i : {0, 1, 9999, 10000, 262143, 262144, 500000, kWords - 1}) {
    EXPECT_EQ(b.at(i), static_cast<uint32_t>(i) * 2654435761u) << i;
  }
  for (const int32_t i : {kWords, kWords + 1, 1000000, 1279999}) EXPECT_EQ(b.at(i), 0u) << i;
  b.release();
  EXPECT_EQ(b.length(), 0);
  EXPECT_EQ(b.position(), 0);
  // Released, it starts again from its first length.
  ASSERT_TRUE(b.reserve(1));
  EXPECT_EQ(b.length(), 10000);
  EXPECT_EQ(b.at(0), 0u);
}

TEST(WordBuffer, RefusesPastItsLimitAndChangesNothing) {
  WordBuffer b;
  b.setLimit(15000);
  // 14999 words and the spare one come to exactly 15000, the most this limit allows.
  ASSERT_TRUE(b.reserve(14999));
  EXPECT_EQ(b.length(), 15000);  // the doubling stops at the limit
  EXPECT_FALSE(b.reserve(15000));
  EXPECT_FALSE(b.reserve(-1));
  EXPECT_EQ(b.length(), 15000);
  EXPECT_EQ(b.position(), 0);
  // A count that only 64 bits can hold never wraps into a small one.
  WordBuffer big;
  // Cut down to 32 bits this count would be 0 and would seem to fit, so it has to be compared in
  // 64 bits.
  EXPECT_FALSE(big.reserve(int64_t{1} << 32));
  EXPECT_EQ(big.length(), 0);
}

TEST(WordBuffer, DoublesAreHighWordFirst) {
  struct Case {
    double v;
    uint32_t hi, lo;
  };
  const Case cases[] = {
      {1.0, 0x3FF00000u, 0u},
      {-2.5, 0xC0040000u, 0u},
      {0.1, 0x3FB99999u, 0x9999999Au},
      {std::numeric_limits<double>::infinity(), 0x7FF00000u, 0u},
  };
  for (const Case& c : cases) {
    WordBuffer b;
    ASSERT_TRUE(b.reserve(2));
    b.putDouble(c.v);
    EXPECT_EQ(b.at(0), c.hi) << c.v;
    EXPECT_EQ(b.at(1), c.lo) << c.v;
  }
}

TEST(WordBuffer, TextIsPackedFourBytesToAWordFirstByteLowest) {
  struct Case {
    std::string text;
    std::vector<uint32_t> words;
  };
  const Case cases[] = {
      {"", {0}},
      {"abc", {3, 0x00636261u}},
      {"abcd", {4, 0x64636261u}},
      {"abcde", {5, 0x64636261u, 0x00000065u}},
      {std::string("\xFF\x00z", 3), {3, 0x007A00FFu}},
  };
  // A text is its byte count followed by its bytes, padded with zeros to a whole word. The last
  // case holds a zero byte in the middle, which counts like any other, and 0xFF, which must not
  // spread its sign into the higher bytes.
  for (const Case& c : cases) {
    WordBuffer b;
    ASSERT_TRUE(b.reserve(argumentWords(std::string_view(c.text))));
    b.putText(c.text);
    ASSERT_EQ(b.position(), static_cast<int32_t>(c.words.size())) << c.text;
    for (size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(b.at(static_cast<int32_t>(i)), c.words[i]) << c.text << " word " << i;
  }
}

TEST(MetaDrawStream, RecordsAreFramedByTheirLengthWhenTheNextBegins) {
  MetaDrawStream s;
  ASSERT_TRUE((s.write<Op::Resize>(300, 200)));
  // Open: its length word is 0 until the next record begins.
  EXPECT_EQ(s.word(0), 0u);
  ASSERT_TRUE(s.write<Op::CommitSuperPixels>());
  // The length counts itself and the opcode: two header words and two arguments make 4.
  EXPECT_EQ(wordsOf(s, 0, 4), (std::vector<uint32_t>{4, 1, 300, 200}));
  s.close();
  EXPECT_EQ(wordsOf(s, 4, 6), (std::vector<uint32_t>{2, 17}));
  EXPECT_EQ(s.end(), 6);
  // Closing again changes nothing.
  s.close();
  EXPECT_EQ(s.word(4), 2u);
  EXPECT_EQ(s.end(), 6);
}

TEST(MetaDrawStream, WritersLayOutEachLetter) {
  MetaDrawStream s;
  const double xs[] = {1.0, 2.0};
  const int32_t stops[] = {-1, 7};
  const uint32_t colours[] = {0xFFFE0001u};
  ASSERT_TRUE((s.write<Op::PatternColor2>(0xFFFE0003u, 5, -6, std::string_view("abc"))));
  ASSERT_TRUE((s.write<Op::ExactPolygon>(0x00112233u, DoubleArray(2, xs), DoubleArray())));
  ASSERT_TRUE((s.write<Op::RadialLightingColor>(0xFFFE0004u, 0xFFFF0001u, 1, 2, 3, 4,
                                                 IntArray(2, stops))));
  ASSERT_TRUE((s.write<Op::MultiLayerColor>(0xFFFE0005u, ColorArray(1, colours))));
  ASSERT_TRUE((s.write<Op::ZoneColor>(0xFFFE0006u, true, 12, 1u, 2u)));
  s.close();
  // Each first number is the record's whole length. ExactPolygon has 2 header words, 1 colour, a
  // count with 4 words for two doubles, and a single 0 for the empty array: 9.
  const std::vector<uint32_t> expected = {
      // PatternColor2: id, x, y, then "abc"
      7, 0x80000010u, 0xFFFE0003u, 5, static_cast<uint32_t>(-6), 3, 0x00636261u,
      // ExactPolygon: colour, two doubles, an empty array
      9, 13, 0x00112233u, 2, 0x3FF00000u, 0, 0x40000000u, 0, 0,
      // RadialLightingColor: id, base, four integers, two stops
      11, 0x8000000Du, 0xFFFE0004u, 0xFFFF0001u, 1, 2, 3, 4, 2, 0xFFFFFFFFu, 7,
      // MultiLayerColor
      5, 0x80000005u, 0xFFFE0005u, 1, 0xFFFE0001u,
      // ZoneColor: the flag as 1
      7, 0x80000011u, 0xFFFE0006u, 1, 12, 1, 2};
  EXPECT_EQ(wordsOf(s, 0, s.end()), expected);
}

TEST(MetaDrawStream, ARecordThatDoesNotFitIsRefusedWhole) {
  MetaDrawStream s;
  s.setLimit(10010);
  ASSERT_TRUE((s.write<Op::Resize>(1, 2)));
  std::vector<double> xs(6000, 0.5);
  // 2 + 1 + 1 + 12001 + 1 words would pass the limit.
  EXPECT_FALSE((s.write<Op::Polygon>(1u, 2u, DoubleArray(6000, xs.data()), DoubleArray())));
  // The refusal comes before the open record is closed, so neither the position nor that record's
  // length word has moved.
  EXPECT_EQ(s.writePosition(), 4);
  EXPECT_EQ(s.word(0), 0u);  // still the open record
  // A count no 32-bit stream could hold is refused before any element is
  // read (the pointer stands for far fewer elements than the count claims).
  MetaDrawStream t;
  EXPECT_FALSE((t.write<Op::ExactPolygon>(1u, DoubleArray(0x40000000, xs.data()), DoubleArray())));
  EXPECT_EQ(t.writePosition(), 0);
  ASSERT_TRUE((s.write<Op::Resize>(3, 4)));
  s.close();
  EXPECT_EQ(wordsOf(s, 0, s.end()), (std::vector<uint32_t>{4, 1, 1, 2, 4, 1, 3, 4}));
}

TEST(MetaDrawStream, FrozenStreamsOverwriteAtTheMark) {
  MetaDrawStream s;
  ASSERT_TRUE((s.write<Op::Resize>(1, 2)));
  EXPECT_EQ(s.freeze(), 4);
  EXPECT_TRUE(s.isFrozen());
  EXPECT_EQ(s.word(0), 4u);
  // Writing after a freeze starts at the mark each time: this record fills words 4 to 7, and the
  // three-word one after it starts at 4 again and ends at 7.
  ASSERT_TRUE((s.write<Op::Resize>(5, 6)));
  ASSERT_TRUE((s.write<Op::SetBgColor>(7u)));
  EXPECT_EQ(s.writePosition(), 7);  // the second record replaced the first
  s.close();
  EXPECT_EQ(s.end(), 4);
  EXPECT_EQ(s.writePosition(), 4);
  EXPECT_EQ(s.freeze(), 4);  // a second freeze returns the same mark
  EXPECT_EQ(wordsOf(s, 0, 4), (std::vector<uint32_t>{4, 1, 1, 2}));
}

TEST(RecordReader, ReadsBackWhatTheWritersWrote) {
  MetaDrawStream s;
  const double xs[] = {0.25, -3.0, 1e300};
  const int32_t ints[] = {5, -5};
  ASSERT_TRUE((s.write<Op::LightingColor>(0xFFFE0001u, 0x00ABCDEFu, 1.5, -2.0, 0.0, 4.0, true,
                                          IntArray(2, ints))));
  ASSERT_TRUE((s.write<Op::PatternColor2>(1u, 2, 3, std::string_view("name.png"))));
  ASSERT_TRUE((s.write<Op::ExactPolygon>(9u, DoubleArray(3, xs), DoubleArray(1, xs))));
  // The comma makes close() run before end() is read; without it the last record would still have
  // a length of 0 and could not be walked.
  const int32_t stop = (s.close(), s.end());

  RecordSpan r = recordAt(s.words(), 0, stop);
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.opcode, opcodeOf(Op::LightingColor));
  RecordReader in(s.words(), r);
  EXPECT_EQ(in.readColor(), 0xFFFE0001u);
  EXPECT_EQ(in.readColor(), 0x00ABCDEFu);
  EXPECT_EQ(in.readDouble(), 1.5);
  EXPECT_EQ(in.readDouble(), -2.0);
  EXPECT_EQ(in.readDouble(), 0.0);
  EXPECT_EQ(in.readDouble(), 4.0);
  EXPECT_TRUE(in.readFlag());
  const IntArray stops = in.readInts();
  ASSERT_EQ(stops.size(), 2);
  EXPECT_EQ(stops[1], -5);
  EXPECT_TRUE(in.atEnd());
  EXPECT_TRUE(in.ok());

  r = recordAt(s.words(), r.end, stop);
  ASSERT_TRUE(r.valid);
  RecordReader text(s.words(), r);
  text.readColor();
  text.readInt();
  text.readInt();
  std::string name;
  ASSERT_TRUE(text.readText(name));
  EXPECT_EQ(name, "name.png");
  EXPECT_TRUE(text.atEnd());

  r = recordAt(s.words(), r.end, stop);
  ASSERT_TRUE(r.valid);
  RecordReader poly(s.words(), r);
  EXPECT_EQ(poly.readColor(), 9u);
  std::vector<double> got;
  ASSERT_TRUE(poly.readDoubles(got));
  EXPECT_EQ(got, (std::vector<double>{0.25, -3.0, 1e300}));
  // Reading replaces what the vector held: three values from the first array are followed by one,
  // not by four.
  ASSERT_TRUE(poly.readDoubles(got));
  EXPECT_EQ(got, (std::vector<double>{0.25}));
  EXPECT_TRUE(poly.atEnd());
  EXPECT_EQ(r.end, stop);
}

TEST(RecordReader, CountsAndLengthsAreCheckedAgainstTheRecord) {
  // Hand-made records whose words claim more than they hold.
  struct Case {
    const char* what;
    std::vector<uint32_t> args;
    int kind;  // 0 doubles, 1 ints, 2 text, 3 one double
  };
  const Case cases[] = {
      {"double count past the end", {3, 0, 0, 0, 0}, 0},
      {"negative count", {0xFFFFFFFFu}, 1},
      {"huge count", {0x7FFFFFFFu, 1}, 1},
      {"text longer than its words", {9, 0x61616161u}, 2},
      {"half a double", {0x3FF00000u}, 3},
      {"nothing at all", {}, 1},
  };
  for (const Case& c : cases) {
    // The reader gets bare arguments without a header, bounded by their own number. Nine bytes of
    // text, for example, need three words where only one is left.
    RecordReader in(c.args.data(), 0, static_cast<int32_t>(c.args.size()));
    // Both targets start out filled, so that a failed read has to be seen emptying them.
    std::vector<double> d{1.0};
    std::string t = "x";
    switch (c.kind) {
      case 0: EXPECT_FALSE(in.readDoubles(d)); EXPECT_TRUE(d.empty()); break;
      case 1: EXPECT_TRUE(in.readInts().empty()); break;
      case 2: EXPECT_FALSE(in.readText(t)); EXPECT_TRUE(t.empty()); break;
      case 3: EXPECT_EQ(in.readDouble(), 0.0); break;
    }
    EXPECT_FALSE(in.ok()) << c.what;
    EXPECT_EQ(in.readInt(), 0) << c.what;  // failure is sticky
  }
}

TEST(RecordReader, MalformedLengthWordsStopTheWalk) {
  // A length below 2 cannot cover its own header, and at word 8 a length of 9 would end at 17,
  // past the stop at 10.
  const uint32_t words[] = {4, 1, 10, 20, 1, 7, 0, 0, 9, 7};
  EXPECT_TRUE(recordAt(words, 0, 10).valid);
  EXPECT_FALSE(recordAt(words, 4, 10).valid);  // length 1
  EXPECT_FALSE(recordAt(words, 8, 10).valid);  // runs past the stop
  EXPECT_FALSE(recordAt(words, 9, 10).valid);  // no room for a header
}

}  // namespace
}  // namespace zd
