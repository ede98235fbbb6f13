// The text layout entries and the GFML interpreter: lines, nested blocks,
// block ends, literals, the layout mode and rendering code that the angle
// gives, and the clamps on sizes from the caller and from markup.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/resources.h"
#include "draw/draw_area.h"
#include "text/font_driver.h"
#include "text/glyph_container_impl.h"
#include "text/multi_font_face.h"
#include "text/sized_font_face.h"
#include "text/text_blocks.h"
#include "text/text_layout.h"
#include "text/text_run.h"

namespace zd {
namespace {

// Hands a text back through destroyText instead of delete, so a test that stops early at a failed
// ASSERT still frees what it created.
struct TextDeleter {
  void operator()(TTFText* t) const { destroyText(t); }
};
using TextPtr = std::unique_ptr<TTFText, TextDeleter>;

// The arguments of createTTFTextWide that the tests vary. A test sets only the fields it is about
// and the others keep plain values. The fields are in a different order from the call's arguments,
// so lay passes them one by one.
struct Request {
  double size = 12;
  double width = 0;
  double angle = 0;
  int32_t textAACode = 0;
  int32_t layoutMode = 0;
  int32_t widthLimit = 0;
  int32_t maxLines = 100;
  const char* font = "LiberationSans-Regular.ttf";
};

// Keeps the texts laid out through lay alive until the test clears them or ends. Pointers into
// earlier texts therefore stay valid while later ones are laid out, and two texts can be compared
// side by side.
class Gfml : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests name fonts by bare file name, so the search path has to be set before the first
    // text is laid out.
    setFontSearchPath(ZUDORI_TEST_FONTS);
    area = createDrawArea();
  }
  void TearDown() override {
    // The texts were created on this area, so they are destroyed before the area is released.
    texts.clear();
    area->release();
  }

  // The returned pointer is borrowed: texts owns the object, so it dies with texts.clear(). If the
  // result is no TTFBlocks, the failure is recorded and null is returned, which is why callers
  // check for null with ASSERT before reading it.
  TTFBlocks* lay(const wchar_t* text, const Request& r = {}) {
    texts.emplace_back(createTTFTextWide(area, text, r.font, 0, false, r.textAACode,
                                         r.widthLimit, r.maxLines, r.layoutMode, r.size,
                                         r.width, r.angle));
    auto* block = dynamic_cast<TTFBlocks*>(texts.back().get());
    EXPECT_NE(block, nullptr);
    if (block) {
      EXPECT_TRUE(block->topLevel);
    }
    return block;
  }

  // "line:characters" for each item, nested blocks in brackets.
  static std::string describe(const TTFBlocks& block) {
    std::string s;
    for (const BlockItem& item : block.items) {
      if (!s.empty()) s += '|';
      s += std::to_string(item.line) + ":";
      if (auto* run = dynamic_cast<TTFTextImpl*>(item.item)) {
        for (const GlyphRecord& g : run->container->records) {
          s += g.character < 128 ? static_cast<char>(g.character) : '?';
        }
      } else if (auto* nested = dynamic_cast<TTFBlocks*>(item.item)) {
        s += "[" + describe(*nested) + "]";
      } else {
        // What is neither a run nor a nested block is taken for an image, as the item of an img
        // tag is.
        s += "<image>";
      }
    }
    return s;
  }

  // Takes the runs of this block only and skips nested blocks and images, so an index into the
  // result counts runs and can differ from the index into items.
  static std::vector<TTFTextImpl*> runs(const TTFBlocks& block) {
    std::vector<TTFTextImpl*> out;
    for (const BlockItem& item : block.items) {
      if (auto* run = dynamic_cast<TTFTextImpl*>(item.item)) out.push_back(run);
    }
    return out;
  }

  DrawArea* area = nullptr;
  std::vector<TextPtr> texts;
};

TEST_F(Gfml, LinesBlocksAndLiterals) {
  struct Case {
    const wchar_t* text;
    const char* items;
  } cases[] = {
      {L"A<*br*>B", "1:A|2:B"},
      {L"A\nB", "1:A|2:B"},
      {L"<*br*><*br*>", "1: |2: |3: "},
      {L"A<*br*>", "1:A|2: "},
      {L"", "1: "},
      {L"a<<*b", "1:a<*b"},
      {L"<*>", "1:"},
      {L"x*>y", "1:x*>y"},
      {L"a<*BR*>b", "1:a|2:b"},
      {L"a<* br *>b", "1:a|2:b"},
      {L"a<*br,x=1*>b", "1:a|2:b"},
      {L"a<*bra*>b", "1:ab"},
      {L"a<<*br*>b", "1:a<*br*>b"},
      {L"<*block*>one<*/*>two", "1:[1:one]|1:two"},
      {L"<*block*>a<*br*>b<*/block*>c\nd", "1:[1:a|2:b]|1:c|2:d"},
      {L"one<*/*>two", "1:one"},
      {L"one<* / *>two", "1:one"},
      {L"one<*/B*>two", "1:onetwo"},
      {L"one<*/font*>two", "1:onetwo"},
      {L"a<*color=FF0000\nb", "1:a"},
      {L"a<*color=FF\n00*>b", "1:a|2:00*>b"},
      {L"<*color=FF0000*>a<*x*>\nb", "1:a|2:b"},
      {L"a<*block,width=5", "1:a|1:[1: ]"},
      {L"<*block*>x", "1:[1:x]"},
      {L"<*block*><*/*>\n", "1:[1: ]|2: "},
      {L"a<*img=@square,width=4*>b", "1:a|1:<image>|1:b"},
  };
  for (const Case& c : cases) {
    TTFBlocks* b = lay(c.text);
    ASSERT_NE(b, nullptr);
    // The message gives only the length of the text; the expected string printed with it tells
    // rows of equal length apart.
    EXPECT_EQ(describe(*b), c.items) << "text " << std::wstring(c.text).size();
  }
  // A null text lays out like an empty one: a single line holding a space.
  TTFBlocks* null = lay(nullptr);
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(describe(*null), "1: ");
}

// Runs and their containers are handed from a dropped text to the next one:
// what the next one reads must not depend on what was dropped before it.
TEST_F(Gfml, ATextLaidOutAfterAnotherWasDroppedReadsAsOneLaidOutBesideIt) {
  // What is compared between two texts. The copied records carry their glyph and face pointers
  // without references of their own, so those stay valid only while the text they came from lives.
  struct Seen {
    std::vector<GlyphRecord> records;
    size_t capacity = 0;
    int32_t width = 0, height = 0, ascent = 0, end = 0;
    bool levels = false;
  };
  // When the block does not hold exactly one run, the result has no records, and the size checks
  // that follow stop the test before anything is compared.
  auto see = [](TTFBlocks* b) {
    Seen s;
    std::vector<TTFTextImpl*> r = runs(*b);
    EXPECT_EQ(r.size(), 1u);
    if (r.size() != 1) return s;
    s.records = r[0]->container->records;
    s.capacity = r[0]->container->records.capacity();
    s.width = r[0]->getWidth();
    s.height = r[0]->getHeight();
    s.ascent = r[0]->getAscent();
    s.end = r[0]->end;
    s.levels = r[0]->levels != nullptr;
    return s;
  };
  // Texts kept alive take whatever was kept for reuse: the reference below
  // is laid out from new objects.
  lay(L"x");
  const Seen reference = see(lay(L"47.38"));
  ASSERT_EQ(reference.records.size(), 5u);
  // Each text can leave something different behind: colour, underline, offset and right-to-left
  // letters in the first, the very same characters in the second, an advance tag in the third.
  const wchar_t* before[] = {
      L"<*color=FF0000,underline=2,yoffset=3*>\x05D0\x05D1 12 \x05D2 and more",
      L"47.38",
      L"a<*advance=9*>b",
  };
  for (const wchar_t* dropped : before) {
    // Only the dropped text has a width limit. The text after it is laid out with the same
    // arguments as the reference.
    Request wrapped;
    wrapped.widthLimit = 30;
    // Created without lay, because the fixture would keep the text alive and nothing would be
    // there to reuse.
    TextPtr old(createTTFTextWide(area, dropped, wrapped.font, 0, false, 0, wrapped.widthLimit,
                                  wrapped.maxLines, 0, wrapped.size, 0, 0));
    ASSERT_NE(old, nullptr);
    // The drop has to come before the next lay, or that text could not be handed the old objects.
    old.reset();
    TTFBlocks* b = lay(L"47.38");
    ASSERT_NE(b, nullptr);
    const Seen again = see(b);
    ASSERT_EQ(again.records.size(), reference.records.size());
    // Storage taken over from a longer text must not show up as spare capacity.
    EXPECT_EQ(again.capacity, again.records.size());
    EXPECT_EQ(again.width, reference.width);
    EXPECT_EQ(again.height, reference.height);
    EXPECT_EQ(again.ascent, reference.ascent);
    EXPECT_EQ(again.end, reference.end);
    // The reference characters need no levels, so a pointer here would be one left by the dropped
    // text.
    EXPECT_FALSE(again.levels);
    for (size_t i = 0; i < again.records.size(); ++i) {
      const GlyphRecord& a = again.records[i];
      const GlyphRecord& r = reference.records[i];
      EXPECT_EQ(a.character, r.character) << i;
      // Glyphs and faces are compared as pointers. The reference text is still alive, so the same
      // font at the same size has to give the same objects.
      EXPECT_EQ(a.glyph, r.glyph) << i;
      EXPECT_EQ(a.face, r.face) << i;
      EXPECT_EQ(a.color, r.color) << i;
      EXPECT_EQ(a.underline, r.underline) << i;
      EXPECT_EQ(a.yOffset, r.yOffset) << i;
      EXPECT_DOUBLE_EQ(a.x, r.x) << i;
      EXPECT_DOUBLE_EQ(a.x2, r.x2) << i;
      EXPECT_DOUBLE_EQ(a.y, r.y) << i;
    }
  }
}

// A container that something else still holds when its text is dropped
// keeps its records; the next text gets storage of its own.
TEST_F(Gfml, AContainerStillHeldIsNotHandedToTheNextText) {
  TextPtr held(createTTFTextWide(area, L"held", "LiberationSans-Regular.ttf", 0, false, 0, 0,
                                 100, 0, 12, 0, 0));
  auto* block = dynamic_cast<TTFBlocks*>(held.get());
  ASSERT_NE(block, nullptr);
  std::vector<TTFTextImpl*> r = runs(*block);
  ASSERT_EQ(r.size(), 1u);
  GlyphContainerImpl* container = r[0]->container;
  // This reference keeps the container alive after held.reset(), so its address cannot be taken by
  // a new container and the pointer comparison below means something.
  container->addRef();
  held.reset();
  TTFBlocks* next = lay(L"next text");
  ASSERT_NE(next, nullptr);
  std::vector<TTFTextImpl*> nextRuns = runs(*next);
  ASSERT_EQ(nextRuns.size(), 1u);
  EXPECT_NE(nextRuns[0]->container, container);
  std::string kept;
  for (const GlyphRecord& g : container->records) kept += static_cast<char>(g.character);
  EXPECT_EQ(kept, "held");
  // Gives back the test's own reference, and so has to come after the last read of the records.
  container->release();
}

// Each glyph record holds a reference to its face for as long as its text
// lives, whichever way the run builder took it, and gives it back with the
// text.
TEST_F(Gfml, TextsHoldAFaceReferenceARecordAndGiveThemBack) {
  // Takes the text lock itself, so it must not be called while the lock is held: that would
  // deadlock. The cast fits a face of a single font file; the list further down is a MultiFontFace
  // and is read separately.
  auto refs = [](FontFace* face) {
    CountedLock lock(textMutex);
    return static_cast<LibTTFSizedFontFace*>(face)->refCount;
  };
  FontFace* sans = nullptr;
  {
    CountedLock lock(textMutex);
    // Asks for the font and size that lay uses by default, to get the face those texts share. The
    // reference is kept to the end of the test, so the count can still be read once the texts are
    // gone.
    sans = fontDriver()->getFont("LiberationSans-Regular.ttf", 0, 12, 0);
  }
  ASSERT_NE(sans, nullptr);
  const int32_t before = refs(sans);
  // c and d are set in the other font and hold references to that face, so they add nothing to the
  // count of this one.
  lay(L"ab<*font=LiberationMono-Regular.ttf*>cd<*/font*>e f<*advance=3*>g");
  // a b e ' ' f g and the advance record: seven records of the face.
  EXPECT_EQ(refs(sans), before + 7);
  texts.clear();
  EXPECT_EQ(refs(sans), before);

  // A face of a list is freed by its last release: the records hold all of
  // its references once the text is laid out.
  TTFBlocks* listed = lay(L"<*font=LiberationSans-Regular.ttf;DejaVuSans.ttf*>abc");
  ASSERT_NE(listed, nullptr);
  std::vector<TTFTextImpl*> r = runs(*listed);
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0]->container->records.size(), 3u);
  // With a list of fonts, a record's face is the list itself and not the member font that has the
  // glyph.
  auto* list = dynamic_cast<MultiFontFace*>(r[0]->container->records[0].face);
  ASSERT_NE(list, nullptr);
  {
    CountedLock lock(textMutex);
    EXPECT_EQ(list->refCount, 3);
  }
  // The list loses its three references here, so the list pointer must not be used after this
  // line.
  texts.clear();
  CountedLock lock(textMutex);
  sans->release();
}

// The width of 99999999 is cut to 4096, and "FF" is read as hexadecimal 0xFF. The alignment goes
// to the nested block alone: it holds 6 for right while the outer block stays at 5.
TEST_F(Gfml, BlockAttributesReachTheNestedBlock) {
  TTFBlocks* b = lay(L"<*block,halign=right,width=99999999,bgcolor=FF*>x<*/*>");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->items.size(), 1u);
  auto* nested = dynamic_cast<TTFBlocks*>(b->items[0].item);
  ASSERT_NE(nested, nullptr);
  EXPECT_FALSE(nested->topLevel);
  EXPECT_EQ(nested->halign, 6);
  EXPECT_EQ(nested->width, 4096);
  EXPECT_EQ(nested->bgColor, 0xFFu);
  EXPECT_EQ(b->halign, 5);
  EXPECT_LE(b->getWidth(), 4096);
}

TEST_F(Gfml, NestedStylesDoNotLeakOut) {
  TTFBlocks* b = lay(L"<*color=00FF00*>g<*block*><*color=FF0000,size=30*>r<*/*>b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(describe(*b), "1:g|1:[1:r]|1:b");
  auto* nested = dynamic_cast<TTFBlocks*>(b->items[1].item);
  ASSERT_NE(nested, nullptr);
  // at() throws when a run or record is missing, which fails the test instead of reading past the
  // end. On the outer block, index 1 is the run "b": the nested block between the two runs is not
  // counted.
  const GlyphRecord& r = runs(*nested).at(0)->container->records.at(0);
  const GlyphRecord& g = runs(*b).at(0)->container->records.at(0);
  const GlyphRecord& after = runs(*b).at(1)->container->records.at(0);
  EXPECT_EQ(g.color, 0x00FF00u);
  EXPECT_EQ(r.color, 0xFF0000u);
  EXPECT_EQ(after.color, 0x00FF00u) << "the style before the block goes on";
  // The size of 30 has to end with the block just as the colour does.
  EXPECT_EQ(after.ascent, g.ascent);
  EXPECT_GT(r.ascent, g.ascent);
}

// None of the 5000 blocks is closed, so each tag asks for one level more. The loop counts the
// outer block as level 1, so the upper bound of 65 allows 64 nested levels. The lower bound makes
// sure that the limit does not cut ordinary nesting.
TEST_F(Gfml, DeepNestingIsBounded) {
  std::wstring text;
  for (int i = 0; i < 5000; ++i) text += L"<*block*>x";
  TTFBlocks* b = lay(text.c_str());
  ASSERT_NE(b, nullptr);
  int depth = 0;
  const TTFBlocks* level = b;
  while (level) {
    const TTFBlocks* inner = nullptr;
    for (const BlockItem& item : level->items) {
      if (auto* nested = dynamic_cast<const TTFBlocks*>(item.item)) inner = nested;
    }
    level = inner;
    ++depth;
  }
  EXPECT_GT(depth, 8);
  EXPECT_LE(depth, 65);
}

// A size of 5000 has to give the same ascent and height as a size of 100. The text at size 12
// shows that the ascent follows the size at all; without it, equal values would prove little.
TEST_F(Gfml, SizesAboveTheLimitBecome100) {
  Request huge;
  huge.size = 5000;
  Request hundred;
  hundred.size = 100;
  Request small;
  TTFBlocks* a = lay(L"x", huge);
  TTFBlocks* b = lay(L"x", hundred);
  TTFBlocks* c = lay(L"x", small);
  ASSERT_TRUE(a && b && c);
  const GlyphRecord& ra = runs(*a).at(0)->container->records.at(0);
  const GlyphRecord& rb = runs(*b).at(0)->container->records.at(0);
  const GlyphRecord& rc = runs(*c).at(0)->container->records.at(0);
  EXPECT_EQ(ra.ascent, rb.ascent);
  EXPECT_GT(ra.ascent, rc.ascent);
  EXPECT_EQ(a->getHeight(), b->getHeight());
}

// The values lie outside the range of int32_t, at its upper edge, or are no number at all. The
// limit of 200000 is deliberately loose: it catches a size that got through unclamped without
// fixing the exact result.
TEST_F(Gfml, HostileTagSizesNeitherCrashNorAllocateHugely) {
  const wchar_t* hostile[] = {
      L"<*size=1e300*>x",
      L"<*width=1e300,height=1e308*>x",
      L"<*size=-1e300*>x<*super*>y<*sub*>z",
      L"<*block,width=99999999,height=99999999,margin=1e300,truncate=0*>x<*/*>",
      L"<*block,angle=nan,linespacing=1e300*>x<*/*>",
      L"<*advance=2147483647*>x<*advanceto=99999999999*>y",
  };
  for (const wchar_t* t : hostile) {
    TTFBlocks* b = lay(t);
    ASSERT_NE(b, nullptr);
    EXPECT_GE(b->getWidth(), 0);
    EXPECT_LT(b->getWidth(), 200000);
    EXPECT_LT(b->getHeight(), 200000);
    // Drawing is part of the test, since laying a text out does not yet put the sizes to use on
    // the area.
    b->draw(0, 0, 0, 7);
  }
}

// At a slanted angle, code 5 becomes 4 and code 2 becomes 1, and the last run gets an ink box. At
// 90 degrees, 5 still becomes 4, but 2 stays and no run gets one. 360 degrees counts as 0. Without
// an angle, mode 1 acts on code 5 as a slant does, mode 2 gives the other runs ink boxes too, and
// mode 7 changes nothing. 0x405 passes through whole.
TEST_F(Gfml, AngleGivesLayoutModeRenderingCodeAndInkBox) {
  struct Case {
    double angle;
    int32_t layoutMode;
    int32_t codeIn, codeOut;
    bool lastInk;  // the last top-level run
    bool otherInk;  // the other runs, nested ones included
  } cases[] = {
      {0, 0, 5, 5, false, false},  {45, 0, 5, 4, true, false},  {45, 0, 2, 1, true, false},
      {90, 0, 5, 4, false, false}, {90, 0, 2, 2, false, false}, {360, 0, 5, 5, false, false},
      {-45, 0, 5, 4, true, false}, {30, 0, 2, 1, true, false},  {0, 2, 5, 4, true, true},
      {0, 1, 5, 4, true, false},   {0, 7, 5, 5, false, false},  {0, 0, 0x405, 0x405, false, false},
  };
  for (const Case& c : cases) {
    Request r;
    r.angle = c.angle;
    r.layoutMode = c.layoutMode;
    r.textAACode = c.codeIn;
    TTFBlocks* b = lay(L"a<*br*>b<*block*>c<*/*>d", r);
    ASSERT_NE(b, nullptr);
    std::vector<TTFTextImpl*> top = runs(*b);
    ASSERT_EQ(top.size(), 3u);
    // The items are a, b, the block holding c, then d. So top[2] is d, the run after the block,
    // and it alone is checked against lastInk.
    auto* nested = dynamic_cast<TTFBlocks*>(b->items[2].item);
    ASSERT_NE(nested, nullptr);
    std::vector<TTFTextImpl*> inner = runs(*nested);
    ASSERT_EQ(inner.size(), 1u);
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " mode " << c.layoutMode
                                    << " code " << c.codeIn);
    EXPECT_EQ(top[0]->inkBox, c.otherInk);
    EXPECT_EQ(top[1]->inkBox, c.otherInk);
    EXPECT_EQ(inner[0]->inkBox, c.otherInk);
    EXPECT_EQ(top[2]->inkBox, c.lastInk);
    EXPECT_EQ(top[0]->container->records.at(0).textAACode, c.codeOut);
    EXPECT_EQ(inner[0]->container->records.at(0).textAACode, c.codeOut);
  }
}

// The two bytes C3 A9 have to become the single record 0xE9. The true in the argument list is the
// vertical flag, which has to reach the run.
TEST_F(Gfml, TheUtf8EntryConvertsTheText) {
  texts.emplace_back(createTTFTextUtf8(area, "a\xC3\xA9<*br*>b", "LiberationSans-Regular.ttf",
                                       0, true, 0, 0, 10, 0, 12, 0, 0));
  auto* b = dynamic_cast<TTFBlocks*>(texts.back().get());
  ASSERT_NE(b, nullptr);
  std::vector<TTFTextImpl*> r = runs(*b);
  ASSERT_EQ(r.size(), 2u);
  ASSERT_EQ(r[0]->container->records.size(), 2u);
  EXPECT_EQ(r[0]->container->records[1].character, 0xE9u);
  EXPECT_TRUE(r[0]->vertical);
  EXPECT_EQ(b->items[1].line, 2);

  // Both the text and the font name are null here, and the result is still a block with one line
  // holding a space.
  texts.emplace_back(createTTFTextUtf8(area, nullptr, nullptr, 0, false, 0, 0, 10, 0, 12, 0, 0));
  auto* empty = dynamic_cast<TTFBlocks*>(texts.back().get());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(describe(*empty), "1: ");
}

// Short ASCII texts take a way of their own into wide text: lengths on both
// sides of that, and texts that leave it part way, read as the characters
// they hold.
TEST_F(Gfml, TheUtf8EntryReadsTextsOfEveryLengthWhole) {
  // Joins the characters of all runs, so the comparison does not depend on how the text was split
  // into runs.
  auto read = [this](const std::string& text) {
    texts.emplace_back(createTTFTextUtf8(area, text.c_str(), "LiberationSans-Regular.ttf", 0,
                                         false, 0, 0, 10, 0, 12, 0, 0));
    std::u32string got;
    auto* b = dynamic_cast<TTFBlocks*>(texts.back().get());
    EXPECT_NE(b, nullptr);
    if (!b) return got;
    for (TTFTextImpl* r : runs(*b)) {
      for (const GlyphRecord& g : r->container->records) got.push_back(g.character);
    }
    return got;
  };
  // The lengths close in on 128 from both sides, with 1 and 300 as the far ends. The accented
  // variant keeps the number of characters but is one byte longer: 127 characters then take 128
  // bytes. For n = 1 the accented letter is the whole text.
  for (const size_t n : {1u, 126u, 127u, 128u, 129u, 300u}) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
    const std::u32string expected(text.begin(), text.end());
    EXPECT_EQ(read(text), expected) << n;
    // The same with an accented letter near the end.
    std::u32string accented = expected;
    accented.back() = 0xE9;
    EXPECT_EQ(read(text.substr(0, n - 1) + "\xC3\xA9"), accented) << n;
  }
}

// The text has a newline, tags and a block end, the places where a parser working in place would
// write. A terminator written into the array would show as well, because the string built from it
// would come out shorter.
TEST_F(Gfml, TheWideEntryLeavesTheCallersTextAlone) {
  const wchar_t text[] = L"a\nb<*block,width=5*>c<*/*>";
  std::wstring before = text;
  lay(text);
  EXPECT_EQ(std::wstring(text), before);
}

TEST(TestFont, EndsTheBufferAtItsLastByte) {
  setFontSearchPath(ZUDORI_TEST_FONTS);
  // Filled with 'x' so that written bytes can be told from untouched ones: the last byte has to
  // become 0 and the first has to change.
  std::vector<char> buffer(2048, 'x');
  EXPECT_TRUE(testFont("LiberationSans-Regular.ttf", 0, buffer.data(), 2048, 5000, 12));
  EXPECT_EQ(buffer[2047], 0);
  EXPECT_NE(buffer[0], 'x') << "the driver wrote its report";

  // A buffer of size 0 has no room even for the terminator, so the call has to fail and leave the
  // byte as it was.
  char one = 'x';
  EXPECT_FALSE(testFont("LiberationSans-Regular.ttf", 0, &one, 0, 12, 12));
  EXPECT_EQ(one, 'x');
}

}  // namespace
}  // namespace zd
