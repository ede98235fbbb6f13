// Runs of glyphs: line breaking and the ellipsis, metrics and the ink box,
// advance records, vertical runs, bidirectional reordering, remainders,
// painting through a real surface's recording, and the container's life
// across the text object and the recordings that drew it.
#include "text/text_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw_impl.h"
#include "fake_font.h"
#include "support/probe_canvas.h"
#include "text/font_driver.h"
#include "text/font_face.h"
#include "text/glyph_container_impl.h"

namespace zd {
namespace {

using test::FakeFace;
using test::FakeInk;
using test::ProbeCall;
using test::ProbeCanvas;

// Letters a-z of advance 10, blanks of 10, '.' of 3.
void tenPixelLetters(FakeFace& face, bool dots = true) {
  for (int32_t c = 'a'; c <= 'z'; ++c) face.advances[c] = 10;
  face.advances[' '] = 10;
  face.advances['\t'] = 10;
  if (dots) face.advances['.'] = 3;
}

void append(GlyphContainerImpl& c, FakeFace& face, const std::string& text) {
  for (char ch : text) {
    GlyphRecord r;
    r.character = static_cast<unsigned char>(ch);
    r.face = &face;
    face.addRef();
    r.glyph = face.renderGlyph(ch, 2);
    r.textAACode = 2;
    r.ascent = face.ascent;
    r.descent = face.descent;
    r.belowBaseline = face.lineSpacing - face.ascent;
    c.records.push_back(r);
  }
}

void appendAdvance(GlyphContainerImpl& c, FakeFace* face, int32_t advance, int32_t advanceTo) {
  GlyphRecord r;
  r.character = 0xFFFF;
  r.face = face;
  if (face) face->addRef();
  r.xOffset = advance;
  r.yOffset = advanceTo;
  c.records.push_back(r);
}

// A run over a new container of text, owning it.
std::unique_ptr<TTFTextImpl> run(FakeFace& face, const std::string& text, bool vertical = false,
                                 bool inkBox = false, DrawArea* area = nullptr) {
  auto* c = new GlyphContainerImpl();
  append(*c, face, text);
  return std::make_unique<TTFTextImpl>(area, c, true, 0, vertical, inkBox);
}

std::string characters(const GlyphContainerImpl& c, int32_t from, int32_t to) {
  std::string s;
  for (int32_t i = from; i < to; ++i)
    s += static_cast<char>(c.records[static_cast<size_t>(i)].character);
  return s;
}

int32_t remainderFirst(TTFTextImpl& t) {
  TTFText* r = t.remainder();
  return r ? static_cast<TTFTextImpl*>(r)->first : -1;
}

TEST(TextRun, LinesBreakAtBlanksOrAtTheGlyphThatOverflows) {
  struct Case {
    const char* text;
    int32_t startX, maxWidth;
    int32_t end, remainder;  // -1: no remainder
  };
  const Case cases[] = {
      {"abcdefgh", 0, 35, 3, 3},  // one long word at the margin: cut where it overflows
      {"ab cdef", 10, 50, 2, 3},  // after other content the second word moves whole
      {"abcdef", 10, 30, 0, 0},   // no blank after other content: nothing fits here
      {"ab  cd", 0, 45, 2, 4},    // the line ends at the first blank of the run
      {"ab cd ef", 0, 75, 5, 6},  // the latest run of blanks
      {"  abc", 0, 35, 2, 2},     // leading blanks only: the line ends after them
      {"a", 0, 5, 1, -1},         // one record always fits at the margin
      {"abc", 0, 5, 1, 1},
      {"abc", 0, 30, 3, -1},      // fits exactly
      {"ab \t ", 0, 25, 2, -1},   // only blanks follow: no remainder
      {"ab cd", 0, 35, 2, 3},     // an overflowing blank ends the line at itself
  };
  for (const Case& k : cases) {
    FakeFace face;
    tenPixelLetters(face);
    auto t = run(face, k.text);
    EXPECT_FALSE(t->layout(k.startX, k.maxWidth, 5)) << k.text;
    EXPECT_EQ(t->end, k.end) << k.text << " at " << k.startX;
    EXPECT_EQ(remainderFirst(*t), k.remainder) << k.text << " at " << k.startX;
  }
}

TEST(TextRun, ARemainderLaidOutAfterOtherContentNeverStepsBackBeforeItsFirstRecord) {
  FakeFace face;
  tenPixelLetters(face);
  auto t = run(face, "abcdefgh");
  t->layout(0, 35, 5);
  auto* rest = static_cast<TTFTextImpl*>(t->remainder());
  ASSERT_NE(rest, nullptr);
  ASSERT_EQ(rest->first, 3);
  EXPECT_EQ(t->remainder(), rest);  // made once, kept
  rest->layout(10, 30, 5);          // no blank to break at
  EXPECT_EQ(rest->end, 3);
  EXPECT_EQ(rest->getWidth(), 0);
  EXPECT_EQ(remainderFirst(*rest), 3);
  rest->layout(0, 100, 5);
  EXPECT_EQ(rest->end, 8);
  EXPECT_EQ(rest->getWidth(), 50);
  EXPECT_EQ(rest->container, t->container);
  EXPECT_EQ(rest->ownedContainer, nullptr);
}

TEST(TextRun, TheLastLineEndsWithThreeDotsThatFit) {
  FakeFace face;
  tenPixelLetters(face);
  auto t = run(face, "abcdefgh");
  // e overflows at 50 > 45; dots from e need 40 + 9 > 45, from d 30 + 9.
  EXPECT_TRUE(t->layout(0, 45, 1));
  EXPECT_EQ(t->end, 6);
  EXPECT_EQ(characters(*t->container, 0, 8), "abc...gh");
  EXPECT_EQ(t->getWidth(), 39);
  for (int32_t i = 3; i < 6; ++i) {
    const GlyphRecord& r = t->container->records[static_cast<size_t>(i)];
    ASSERT_NE(r.glyph, nullptr);
    EXPECT_DOUBLE_EQ(r.glyph->advance, 3);
    EXPECT_DOUBLE_EQ(r.x, 30 + 3 * (i - 3));
    EXPECT_EQ(r.face, &face);
  }
  t.reset();
  EXPECT_EQ(face.refs, 0);
  EXPECT_EQ(face.glyphRefs(), 0);
}

TEST(TextRun, DotsPastTheContainersEndAreAppendedWithTheirLevelAndStillCut) {
  FakeFace face;
  tenPixelLetters(face);
  auto t = run(face, "abcd");
  t->setLevels(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 0, 0, 1}));
  // d overflows at 40 > 35; from c: 20 + 9 fits; d and one appended record
  // follow as dots.
  EXPECT_TRUE(t->layout(0, 35, 1));
  EXPECT_EQ(t->container->getGlyphCount(), 5);
  EXPECT_EQ(t->end, 5);
  EXPECT_EQ(characters(*t->container, 0, 5), "ab...");
  EXPECT_EQ(*t->levels, (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(remainderFirst(*t), -1);
  t.reset();
  EXPECT_EQ(face.refs, 0);
  EXPECT_EQ(face.glyphRefs(), 0);
}

TEST(TextRun, EllipsisFailuresKeepTheFirstRecordOrStopBeforeAnUnrenderableDot) {
  struct Case {
    const char* text;
    int32_t maxWidth;
    bool dots;
    int32_t end;
    const char* after;
  };
  const Case cases[] = {
      {"ab", 12, true, 1, "a."},     // not even ... fits after a
      {"abc", 5, true, 1, "abc"},    // the first record alone overflows
      {"abcd", 35, false, 3, "abc."},  // no '.' in the face: cut before d, no dots
  };
  for (const Case& k : cases) {
    FakeFace face;
    tenPixelLetters(face, k.dots);
    auto t = run(face, k.text);
    EXPECT_TRUE(t->layout(0, k.maxWidth, 1)) << k.text;
    EXPECT_EQ(t->end, k.end) << k.text;
    EXPECT_EQ(characters(*t->container, 0, t->container->getGlyphCount()), k.after) << k.text;
    t.reset();
    EXPECT_EQ(face.refs + face.glyphRefs(), 0) << k.text;
  }
  // A faceless advance record in the way ends the line before it.
  FakeFace face;
  tenPixelLetters(face);
  auto* c = new GlyphContainerImpl();
  append(*c, face, "ab");
  appendAdvance(*c, nullptr, 30, 0);
  TTFTextImpl t(nullptr, c, true, 0, false, false);
  EXPECT_TRUE(t.layout(0, 40, 1));
  EXPECT_EQ(t.end, 2);
  EXPECT_EQ(c->records[2].xOffset, 0);
}

TEST(TextRun, HorizontalMetricsComeFromThePenAndTheLargestFace) {
  FakeFace small(8, 2, 11);
  FakeFace large(12, 4, 20);
  small.advances['a'] = 5.4;
  large.advances['b'] = 5.4;
  auto* c = new GlyphContainerImpl();
  append(*c, small, "a");
  append(*c, large, "b");
  TTFTextImpl t(nullptr, c, true, 0, false, false);
  EXPECT_FALSE(t.layout(0, 100, 1));
  EXPECT_EQ(t.getWidth(), 11);  // floor(10.8 + 0.5)
  EXPECT_EQ(t.getAscent(), 12);
  EXPECT_EQ(t.getDescent(), 4);
  EXPECT_EQ(t.getHeight(), 16);
  EXPECT_EQ(t.getLineDistance(), 12 + 8);
  EXPECT_DOUBLE_EQ(c->records[1].x, 5.4);
  EXPECT_DOUBLE_EQ(c->records[1].x2, 10.8);
  // y from the top of the line box.
  EXPECT_DOUBLE_EQ(c->records[0].y, -12);
  EXPECT_DOUBLE_EQ(c->records[1].y, -12);
}

// The records that the walk passed before it found the line too long, but
// that go to the next line, leave nothing in the line's metrics or ink box.
TEST(TextRun, ACutLineMeasuresOnlyItsOwnRecords) {
  for (const bool inkBox : {false, true}) {
    FakeFace small(8, 2, 11);
    FakeFace large(12, 4, 20);
    tenPixelLetters(small);
    small.ink = {1, 8, 6, 10, kGlyphGrey};
    large.advances['b'] = 10;
    large.ink = {0, 14, 9, 30, kGlyphGrey};
    auto* c = new GlyphContainerImpl();
    append(*c, small, "aa ");
    append(*c, large, "bb");
    TTFTextImpl t(nullptr, c, true, 0, false, inkBox);
    // 'b' at 30 fits in 45, the second 'b' does not: "aa" is the line.
    EXPECT_FALSE(t.layout(0, 45, 5));
    ASSERT_EQ(t.end, 2);
    // Both lay out as the line alone would.
    auto* alone = new GlyphContainerImpl();
    append(*alone, small, "aa");
    TTFTextImpl line(nullptr, alone, true, 0, false, false);
    EXPECT_FALSE(line.layout(0, 45, 5));
    EXPECT_EQ(t.getWidth(), line.getWidth()) << inkBox;
    EXPECT_EQ(t.getHeight(), line.getHeight()) << inkBox;
    EXPECT_EQ(t.getAscent(), 8) << inkBox;
    EXPECT_EQ(t.getDescent(), 2) << inkBox;
    EXPECT_EQ(t.getLineDistance(), 11) << inkBox;
    EXPECT_DOUBLE_EQ(c->records[0].y, -8);
  }
}

TEST(TextRun, AnAdvanceRecordMovesThePenToItsPositionOnTheLine) {
  FakeFace face;
  tenPixelLetters(face);
  auto* c = new GlyphContainerImpl();
  append(*c, face, "a");
  appendAdvance(*c, &face, 0, 100);  // advance to 100 from the line's start
  append(*c, face, "b");
  appendAdvance(*c, &face, 7, 0);
  TTFTextImpl t(nullptr, c, true, 0, false, false);
  t.layout(40, 1000, 1);
  EXPECT_DOUBLE_EQ(c->records[1].x2, 60);
  EXPECT_DOUBLE_EQ(c->records[2].x, 60);
  EXPECT_DOUBLE_EQ(c->records[3].x2, 77);
  EXPECT_EQ(t.getWidth(), 77);
}

TEST(TextRun, TheInkBoxMeasuresTheLastLineOfAnInkBoxRun) {
  struct Case {
    FakeInk ink;
    int32_t width, height;
  };
  const Case cases[] = {
      {{1, 8, 6, 10, kGlyphGrey}, 16, 10},           // columns 1-7 and 11-17
      {{1, 8, 18, 10, kGlyphSubpixelColor}, 16, 10},  // three bytes a pixel
      {{-2, 5, 4, 7, kGlyphSubpixelGrey}, 11, 7},
  };
  for (const Case& k : cases) {
    FakeFace face;
    tenPixelLetters(face);
    face.ink = k.ink;
    auto t = run(face, "aa", false, true);
    t->layout(0, 100, 1);
    EXPECT_EQ(t->getWidth(), k.width);
    EXPECT_EQ(t->getHeight(), k.height);
    EXPECT_EQ(t->getAscent(), k.height);
    EXPECT_EQ(t->getLineDistance(), k.height);
    EXPECT_EQ(t->getDescent(), 0);
    EXPECT_DOUBLE_EQ(t->container->records[0].y, -k.ink.top);  // shifted by the box's top
  }
  // With visible text after the line the ordinary metrics hold.
  FakeFace face;
  tenPixelLetters(face);
  face.ink = {1, 8, 6, 10, kGlyphGrey};
  auto t = run(face, "aa bb", false, true);
  t->layout(0, 25, 5);
  EXPECT_EQ(t->end, 2);
  EXPECT_EQ(t->getWidth(), 20);
  EXPECT_EQ(t->getHeight(), 13);
  // A line of advance records alone has no vertical ink: it measures 0, not
  // the distance between the untouched sides.
  auto* c = new GlyphContainerImpl();
  appendAdvance(*c, &face, 12, 0);
  TTFTextImpl adv(nullptr, c, true, 0, false, true);
  adv.layout(0, 100, 1);
  EXPECT_EQ(adv.getWidth(), 0);  // left and right both at 12
  EXPECT_EQ(adv.getHeight(), 0);
}

TEST(TextRun, VerticalRunsStackDownwardsAndAreNeverBroken) {
  FakeFace face(10, 3, 12);
  tenPixelLetters(face);
  face.ink = {1, 8, 6, 10, kGlyphGrey};
  auto t = run(face, "abc", true);
  EXPECT_FALSE(t->layout(0, 5, 1));
  EXPECT_EQ(t->end, 3);
  const auto& r = t->container->records;
  EXPECT_DOUBLE_EQ(r[0].y, 0 - 10);
  EXPECT_DOUBLE_EQ(r[1].y, -12 - 10);
  EXPECT_DOUBLE_EQ(r[2].y, -24 - 10);
  EXPECT_DOUBLE_EQ(r[2].x, 0);
  EXPECT_EQ(t->getHeight(), 36);  // -floor(-36 + 0.5)
  EXPECT_EQ(t->getDescent(), 3);
  EXPECT_EQ(t->getAscent(), 33);
  EXPECT_EQ(t->getLineDistance(), 33 + 2);
  EXPECT_EQ(t->getWidth(), 6);
  EXPECT_EQ(remainderFirst(*t), -1);
}

TEST(TextRun, LinesAreReorderedByLevelAndLaidOutAgainInLogicalOrder) {
  FakeFace face;
  for (int32_t ch = 'a'; ch <= 'f'; ++ch) face.advances[ch] = ch - 'a' + 1;  // widths 1 to 6
  auto t = run(face, "abcdef");
  // L = 2 reverses d e, L = 1 then b to e: a d e c b f (the level 2 pair
  // reads left to right inside the right-to-left run).
  const std::vector<int32_t> levels{0, 1, 1, 2, 2, 0};
  t->setLevels(std::make_shared<std::vector<int32_t>>(levels));
  t->layout(0, 100, 1);
  const GlyphContainerImpl& c = *t->container;
  EXPECT_EQ(characters(c, 0, 6), "adecbf");
  EXPECT_EQ(*t->levels, levels);
  const double xs[] = {0, 1, 5, 10, 13, 15};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(c.records[i].x, xs[i]) << i;
    EXPECT_DOUBLE_EQ(c.records[i].x2 - c.records[i].x, c.records[i].glyph->advance) << i;
  }
  EXPECT_EQ(t->getWidth(), 21);
  // Laying the run out again starts from the logical order, here breaking
  // it after "abc" and reordering each line on its own.
  t->layout(0, 10, 5);
  EXPECT_EQ(t->end, 4);  // a b c d = 10 fits
  EXPECT_EQ(characters(c, 0, 4), "adcb");
  auto* rest = static_cast<TTFTextImpl*>(t->remainder());
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->levels, t->levels);
  rest->layout(0, 100, 5);
  EXPECT_EQ(characters(c, 4, 6), "ef");
  t->layout(0, 100, 1);
  EXPECT_EQ(characters(c, 0, 6), "adecbf");
  // All left to right: nothing moves.
  t->setLevels(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>(6, 2)));
  t->layout(0, 100, 1);
  EXPECT_EQ(characters(c, 0, 6), "abcdef");
}

TEST(TextRun, HostileAdvancesAndWidthsKeepTheMetricsInRange) {
  FakeFace face;
  tenPixelLetters(face);
  auto* c = new GlyphContainerImpl();
  appendAdvance(*c, &face, INT32_MAX, INT32_MIN);
  appendAdvance(*c, &face, INT32_MAX, INT32_MAX);
  append(*c, face, "ab");
  appendAdvance(*c, &face, INT32_MIN, INT32_MIN);
  TTFTextImpl t(nullptr, c, true, 0, false, true);
  const int32_t starts[] = {INT32_MIN, 0, INT32_MAX};
  for (int32_t start : starts) {
    for (int32_t lines : {1, 5}) {
      t.layout(start, INT32_MAX, lines);
      EXPECT_LE(t.getWidth(), 0x3FFFFFFF);
      EXPECT_GE(t.getWidth(), -0x3FFFFFFF);
      EXPECT_LE(t.getHeight(), 0x3FFFFFFF);
    }
  }
  auto* area = createDrawArea();
  area->setSize(100, 100, 0xFFFFFF);
  for (int32_t align = 1; align <= 9; ++align) t.paint(area, INT32_MAX, INT32_MIN, 0, align);
  area->release();
}

// --- painting ---------------------------------------------------------------------

// A surface whose recording is replayed into a probe canvas.
class Surface {
 public:
  Surface() : area_(static_cast<DrawAreaImpl*>(createDrawArea())) {
    area_->setSize(400, 200, 0xFFFFFF);
  }
  ~Surface() { area_->release(); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  DrawAreaImpl* get() const { return area_; }
  // What the canvas is asked to draw, the setup's calls left out.
  std::vector<ProbeCall> replay() const {
    ProbeCanvas probe;
    static_cast<MetaDrawImpl*>(area_->getMetaDraw())->replayToCanvas(&probe, 0);
    std::vector<ProbeCall> out;
    for (const ProbeCall& c : probe.calls)
      if (c.op != "setSize" && c.op != "setClipRect" && c.op != "setBgColor") out.push_back(c);
    return out;
  }

 private:
  DrawAreaImpl* area_;
};

TEST(TextRun, PaintRecordsOneTextRecordForTheLineAtItsAlignedCorner) {
  FakeFace face;
  tenPixelLetters(face);
  Surface s;
  auto t = run(face, "abc de", false, false, s.get());
  t->layout(0, 45, 5);  // "abc"
  ASSERT_EQ(t->end, 3);
  ASSERT_EQ(t->getWidth(), 30);
  ASSERT_EQ(t->getHeight(), 13);
  t->draw(100, 50, 0x112233, 3);  // bottom right at (100, 50)
  auto* rest = static_cast<TTFTextImpl*>(t->remainder());
  rest->layout(0, 45, 4);
  rest->paint(s.get(), 10, 20, 0x445566, 7);
  const auto calls = s.replay();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "text");
  EXPECT_EQ(calls[0].args, (std::vector<double>{0, 3, 100 - 29, 50 - 12, 0x112233}));
  // The recording's own copy of the line's glyphs.
  ASSERT_NE(calls[0].object, nullptr);
  EXPECT_NE(calls[0].object, t->container);
  const auto* copy = static_cast<const GlyphContainer*>(calls[0].object);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(copy->glyphAt(i).character, t->container->glyphAt(i).character) << i;
  EXPECT_EQ(calls[1].args, (std::vector<double>{4, 6, 10, 20, 0x445566}));
}

// The probe calls of the backgrounds a line draws.
std::vector<ProbeCall> boxes(const std::vector<ProbeCall>& calls) {
  std::vector<ProbeCall> out;
  for (const ProbeCall& c : calls)
    if (c.op != "text" && c.op != "line") out.push_back(c);
  return out;
}

TEST(TextRun, BackgroundsOfNeighboursInOneColourAreMerged) {
  struct Case {
    std::vector<uint32_t> colors;
    size_t boxes;
  };
  const Case cases[] = {
      {{0xFF0000, 0xFF0000, 0xFF0000}, 1},
      {{0xFF0000, 0x00FF00, 0xFF0000}, 3},
      {{0xFF0000, 0xFF000000u, 0xFF0000}, 2},
      {{0xFF000000u, 0xFF000000u, 0xFF000000u}, 0},
  };
  for (const Case& k : cases) {
    FakeFace face;
    tenPixelLetters(face);
    Surface one;
    Surface merged;
    auto t = run(face, "abc", false, false, one.get());
    for (size_t i = 0; i < 3; ++i) t->container->records[i].bgColor = k.colors[i];
    t->layout(0, 100, 1);
    t->paint(one.get(), 20, 30, 0, 7);
    const auto got = boxes(one.replay());
    EXPECT_EQ(got.size(), k.boxes);
    // Each merged box draws what the rectangles of its pieces draw.
    int32_t start = -1;
    for (int32_t i = 0; i <= 3; ++i) {
      const bool cont = i < 3 && start >= 0 && k.colors[static_cast<size_t>(i)] ==
                                                   k.colors[static_cast<size_t>(start)];
      if (cont) continue;
      if (start >= 0 && k.colors[static_cast<size_t>(start)] != 0xFF000000u) {
        const auto color = static_cast<int32_t>(k.colors[static_cast<size_t>(start)]);
        merged.get()->rect(20 + 10 * start, 30, 20 + 10 * i - 1, 30 + 12, color, color, 0);
      }
      start = i;
    }
    const auto want = boxes(merged.replay());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].op, want[i].op);
      EXPECT_EQ(got[i].args, want[i].args) << got[i] << " / " << want[i];
    }
  }
}

TEST(TextRun, UnderlinesRunOnePixelBelowTheBaselineMergedWhereTheyTouch) {
  FakeFace face;
  tenPixelLetters(face);
  Surface s;
  auto t = run(face, "abcde", false, false, s.get());
  auto& r = t->container->records;
  r[0].underline = r[1].underline = 1;
  r[2].underline = 3;
  r[3].underline = 3;
  r[3].color = 0x0000FF;
  r[4].underline = 3;
  r[4].color = 0x0000FF;
  t->layout(0, 100, 1);
  t->paint(s.get(), 10, 20, 0x00AA00, 7);
  std::vector<ProbeCall> lines;
  for (const ProbeCall& c : s.replay())
    if (c.op == "line") lines.push_back(c);
  ASSERT_EQ(lines.size(), 3u);
  // height 13, descent 3: baseline row 20 + 10 - 1, one below it, + u / 2.
  EXPECT_EQ(lines[0].args, (std::vector<double>{10, 31, 29, 31, 0x00AA00, 1}));
  EXPECT_EQ(lines[1].args, (std::vector<double>{30, 32, 39, 32, 0x00AA00, 3}));
  EXPECT_EQ(lines[2].args, (std::vector<double>{40, 32, 59, 32, 0x0000FF, 3}));
}

TEST(TextRun, NothingIsPaintedBeforeLayoutOrForAnEmptyLine) {
  FakeFace face;
  tenPixelLetters(face);
  Surface s;
  auto t = run(face, "abc", false, false, s.get());
  t->draw(0, 0, 0, 7);
  auto empty = run(face, "", false, false, s.get());
  EXPECT_FALSE(empty->layout(0, 100, 1));
  EXPECT_EQ(empty->getWidth() + empty->getHeight(), 0);
  empty->draw(0, 0, 0, 7);
  EXPECT_TRUE(s.replay().empty());
}

TEST(TextRun, RecordedCopiesOutliveTheTextUntilTheirRecordingsReleaseThem) {
  FakeFace face;
  tenPixelLetters(face);
  DrawArea* first = createDrawArea();
  DrawArea* second = createDrawArea();
  first->setSize(100, 50, 0xFFFFFF);
  second->setSize(100, 50, 0xFFFFFF);
  auto* t = new TTFTextImpl(first, nullptr, false, 0, false, false);
  delete t;  // a run without container
  t = run(face, "ab").release();
  t->area = first;
  textMutex.lock();
  t->layout(0, 100, 1);
  textMutex.unlock();
  t->draw(0, 0, 0, 7);
  t->paint(second, 0, 0, 0, 7);
  // Each recording keeps a copy of its own; the text alone holds its
  // container.
  EXPECT_EQ(static_cast<GlyphContainerImpl*>(t->container)->refCount.load(), 1);
  // Destroyed under the lock, as its block does.
  textMutex.lock();
  t->destroy();
  textMutex.unlock();
  // A reference on the face and one per glyph for each copy.
  EXPECT_EQ(face.refs, 2);
  EXPECT_EQ(face.glyphRefs(), 4);
  first->release();  // gives its copy back, taking the lock itself
  EXPECT_EQ(face.refs, 1);
  EXPECT_EQ(face.glyphRefs(), 2);
  second->release();
  EXPECT_EQ(face.refs, 0);
  EXPECT_EQ(face.unlockedReleases, 0);
  EXPECT_EQ(face.glyphRefs(), 0);
  EXPECT_EQ(textMutex.holders(), 0);
}

}  // namespace
}  // namespace zd
