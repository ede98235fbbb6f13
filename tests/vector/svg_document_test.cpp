/*
 * Checks the SVG output from the smallest parts up to whole documents, mostly by exact text. The
 * writer tests cover numbers, colours, dashes, paths and the nesting of elements. The document
 * tests draw on a device and read back its body, definitions or document, where the order of calls
 * matters: a later size, resize, shadow or transform changes or wraps what was drawn before it.
 * Ids are counted per device, so a test that needs a second drawing creates another one.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "draw/meta_draw_impl.h"
#include "support/numeric_locale.h"
#include "vector/svg_device.h"
#include "vector/svg_test_support.h"
#include "vector/svg_writer.h"

namespace zd::test {
namespace {

// Given to setSize as the background, this fully transparent value adds no rectangle, so the
// expected bodies hold just what was drawn.
constexpr uint32_t kNone = 0xFF000000u;

// --- numbers, colours, dashes ------------------------------------------------------

TEST(SvgWriter, NumberTexts) {
  struct Case {
    double v;
    bool coord;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {1234567, true, 6, "1.23457e+06"}, {2.0 / 3, true, 6, "0.667"},  {-0.5, true, 6, "-0.5"},
      {0.0004, true, 6, "0"},            {999.9996, true, 6, "1000"},  {12.3456, true, 6, "12.346"},
      {100.25, true, 6, "100.25"},       {-250.1, true, 6, "-250.1"},  {2.0 / 3, false, 6, "0.666667"},
      {1.0 / 3, false, 4, "0.3333"},     {120, false, 6, "120"},       {1e7, false, 6, "1e+07"},
  };
  for (const Case& c : cases) {
    std::string out;
    if (c.coord)
      svg::appendCoord(out, c.v);
    else
      svg::appendNumber(out, c.v, c.digits);
    EXPECT_EQ(out, c.text) << c.v;
  }
}

// Number formatting of the C library follows the locale, and a comma separates values in SVG:
// "12,5" would read as two numbers. 1234.5678 also meets both limits on coordinates, first
// 1234.568 and then 1234.57.
TEST(SvgWriter, NumbersKeepThePointInACommaLocale) {
  NumericLocale locale;
  if (!locale.useCommaLocale()) GTEST_SKIP() << "no locale with a ',' decimal separator";
  std::string out;
  svg::appendCoord(out, 12.5);
  out.push_back(' ');
  svg::appendCoord(out, 1234.5678);
  out.push_back(' ');
  svg::appendNumber(out, 0.25, 6);
  out.push_back(' ');
  svg::appendOpacity(out, 0x80);
  EXPECT_EQ(out, "12.5 1234.57 0.25 0.498");
}

TEST(SvgWriter, ColoursAndOpacities) {
  struct Case {
    uint32_t c;
    const char* text;
  };
  const Case cases[] = {{0x80112233u, " fill='#112233' fill-opacity='0.498'"},
                        {0xFEFFFFFFu, " fill='#ffffff' fill-opacity='0.003922'"},
                        {0x00ABCDEFu, " fill='#abcdef'"},
                        {0xFF123456u, ""}};
  for (const Case& c : cases) {
    svg::SvgWriter w;
    // The return value tells the caller whether an attribute was written; a fully transparent
    // colour returns false and leaves the text empty.
    EXPECT_EQ(w.color("fill", c.c), *c.text != '\0');
    EXPECT_EQ(w.text(), c.text);
  }
}

// A code holds pairs of bytes, the dash in the higher byte and the gap in the lower. In 0x01000302
// the dash of 1 has a gap of 0, so it joins the dash of 3 and gives 4,2. For 0x0500 no gap
// remains, the line is solid and nothing is written; an empty upper pair, as in 0x0505, is left
// out.
TEST(SvgWriter, DashArrays) {
  struct Case {
    uint32_t code;
    const char* text;
  };
  const Case cases[] = {{0x00000505u, " stroke-linecap='butt' stroke-dasharray='5,5'"},
                        {0x04020402u, " stroke-linecap='butt' stroke-dasharray='4,2,4,2'"},
                        {0x00000500u, ""},
                        {0x01000302u, " stroke-linecap='butt' stroke-dasharray='4,2'"}};
  for (const Case& c : cases) {
    svg::SvgWriter w;
    w.dashArray(c.code);
    EXPECT_EQ(w.text(), c.text) << std::hex << c.code;
  }
}

TEST(SvgWriter, RoundedRectanglePath) {
  svg::SvgWriter w;
  // The path starts on the left side at y = 50 - 5 = 45 and runs clockwise, with one arc per
  // corner; the last arc ends on the starting point.
  w.roundedRectPath(7, 5, 5, 5, 5, 0, 0, 100, 50);
  EXPECT_EQ(w.text(),
            "<path id='b7' d='M0,45 L0,5 A5,5 0 0 1 5,0 L95,0 A5,5 0 0 1 100,5 L100,45 "
            "A5,5 0 0 1 95,50 L5,50 A5,5 0 0 1 0,45'/>");
}

TEST(SvgWriter, ElementsNestAtMostTwentyDeep) {
  svg::SvgWriter w;
  // Opens 21 to 25 are refused and add no tag, and closeAll() then writes exactly 20 end tags, so
  // the markup stays balanced even when callers nest too deep.
  for (int i = 0; i < 25; ++i) w.open("g");
  EXPECT_EQ(w.depth(), svg::SvgWriter::kMaxDepth - 1);
  w.closeAll();
  std::string expected;
  // The refused opens still end the innermost start tag.
  for (int i = 0; i < 20; ++i) expected += "<g>";
  for (int i = 0; i < 20; ++i) expected += "</g>";
  EXPECT_EQ(w.text(), expected);
}

// --- the document -------------------------------------------------------------------

TEST(SvgDocument, EmptyRecordingGivesTheMinimalDocument) {
  MetaDrawImpl rec(nullptr);
  qor::ostrstream out;
  ASSERT_TRUE(rec.writeSVG(out));
  const ByteBlock b = out.bytes();
  const std::string doc(b.data, static_cast<size_t>(b.len));
  EXPECT_EQ(doc,
            "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n"
            "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 20010904//EN' "
            "'http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd'>\n"
            "<svg viewBox='0 0 1 1' width='1' height='1' xmlns='http://www.w3.org/2000/svg' "
            "xmlns:xlink='http://www.w3.org/1999/xlink' xml:space='preserve'>"
            "<style>text,tspan {white-space:pre}</style>"
            "<g font-family='sans-serif' font-size='11px' fill='none' fill-rule='evenodd' "
            "stroke-linecap='square' stroke-miterlimit='1.42'></g></svg>");
  expectWellFormed(doc, "empty.svg");
}

// Width and height are judged separately, so one bad value does not discard the other. A width of
// 0 omits the attribute, an empty value keeps the drawing's size, and a number with a known unit
// is copied as written. "12pxx" is no length and falls back to 40, while "-3.cm" passes.
TEST(SvgDocument, OptionsShapeTheRootElement) {
  struct Case {
    const char* options;
    const char* head;  // the document's start up to the namespaces
  };
  const Case cases[] = {
      {"noxmldecl;nodoctype", "<svg viewBox='0 0 40 30' width='40' height='30'"},
      {"noxmldecl;nodoctype;width=0", "<svg viewBox='0 0 40 30' height='30'"},
      {"noxmldecl;nodoctype;width=50%;height=2.5in", "<svg viewBox='0 0 40 30' width='50%' height='2.5in'"},
      {"noxmldecl;nodoctype;width=;height=1e2px", "<svg viewBox='0 0 40 30' width='40' height='1e2px'"},
      // Texts that are no length would carry markup into the element.
      {"noxmldecl;nodoctype;width=10' onload='x;height=<b>",
       "<svg viewBox='0 0 40 30' width='40' height='30'"},
      {"noxmldecl;nodoctype;width=12pxx;height=-3.cm", "<svg viewBox='0 0 40 30' width='40' height='-3.cm'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    MetaDrawImpl rec(nullptr);
    rec.setOutputOptions(c.options);
    SvgDevice dev(&rec);
    dev->setSize(40, 30, kNone);
    const std::string doc = dev.doc();
    // rfind from position 0 tests for a prefix. Appending " xmlns=" also proves that nothing
    // stands between the size attributes and the namespaces.
    EXPECT_EQ(doc.rfind(std::string(c.head) + " xmlns=", 0), 0u) << doc.substr(0, 120);
    expectWellFormed(doc, "options.svg");
  }
}

TEST(SvgDocument, BackgroundGoesInFrontOfWhatWasDrawn) {
  SvgDevice dev;
  dev->setSize(50, 40, kNone);
  dev->line(0, 0, 10, 0, 0x112233, 1);
  // The second size replaces the first, so the rectangle is 60 wide, and it must precede the line
  // because SVG paints in document order.
  dev->setSize(60, 40, 0x00FF00);
  EXPECT_EQ(dev.body(),
            "<rect id='b1' x='0' y='0' width='60' height='40'/><use xlink:href='#b1' "
            "fill='#00ff00'/><line id='b2' x1='0.5' y1='0.5' x2='10.5' y2='0.5'/>"
            "<use xlink:href='#b2' stroke='#112233'/>");
  EXPECT_EQ(dev.doc().find("<defs>"), std::string::npos);
}

TEST(SvgDocument, ResizeScalesWhatWasDrawnAndIgnoresAnEmptyDevice) {
  SvgDevice dev;
  // A width of 0 would be the divisor of the scale, so resize has to leave such a device as it is.
  dev->setSize(0, 10, kNone);
  dev->resize(20, 20);
  EXPECT_EQ(dev->getWidth(), 0);
  dev->setSize(100, 50, kNone);
  dev->line(0, 0, 1, 1, 0, 2);
  // The factors are new size over old: 50 / 100 = 0.5 and 100 / 50 = 2. They go on a group around
  // the earlier content, whose own coordinates stay unchanged.
  dev->resize(50, 100);
  EXPECT_EQ(dev->getWidth(), 50);
  EXPECT_EQ(dev.body(),
            "<g transform='scale(0.5,2)'><line id='b1' x1='0.5' y1='0.5' x2='1.5' y2='1.5' "
            "stroke-width='2'/><use xlink:href='#b1' stroke='#000000'/></g>");
}

TEST(SvgDocument, PolylineRunsJoinAcrossSegmentsAndFlushOnOtherElements) {
  SvgDevice dev;
  dev->setSize(20, 20, kNone);
  dev->polylineSegment(0xFF0000, 2, 0, 0, 10, 0);
  // This segment has the same colour and width and starts where the last one ended, so it adds
  // only its end point to the run.
  dev->polylineSegment(0xFF0000, 2, 10, 0, 10, 10);
  EXPECT_EQ(dev.body(),
            "<polyline id='b1' stroke-width='2' points='0.5 0.5 10.5 0.5 10.5 10.5'/>"
            "<use xlink:href='#b1' stroke='#ff0000'/>");
  // Returning to the first point closes the run; another colour starts anew.
  SvgDevice closed;
  closed->setSize(20, 20, kNone);
  closed->polylineSegment(1, 1, 0, 0, 5, 0);
  closed->polylineSegment(1, 1, 5, 0, 5, 5);
  // The end point equals the first, so it is not written again: a polygon closes itself, and three
  // points remain.
  closed->polylineSegment(1, 1, 5, 5, 0, 0);
  closed->polylineSegment(2, 1, 0, 0, 3, 3);
  EXPECT_EQ(closed.body(),
            "<polygon id='b1' points='0.5 0.5 5.5 0.5 5.5 5.5'/><use xlink:href='#b1' "
            "stroke='#000001'/><polyline id='b2' points='0.5 0.5 3.5 3.5'/>"
            "<use xlink:href='#b2' stroke='#000002'/>");
}

TEST(SvgDocument, ClipRectangleGroupsWhatFollows) {
  SvgDevice dev;
  dev->setSize(40, 30, kNone);
  // The corners are inclusive, so 0 to 39 covers all 40 pixels and 1 to 10 gives a width of 10.
  // The full rectangle uses up no id, which leaves b1 for the second one.
  dev->setClipRect(0, 0, 39, 29);  // the whole drawing: no group
  dev->setClipRect(1, 1, 10, 10);
  dev->line(0, 0, 5, 5, 0, 1);
  EXPECT_EQ(dev.defs(), "<clipPath id='b1'><rect x='1' y='1' width='10' height='10'/></clipPath>");
  EXPECT_EQ(dev.body(),
            "<g clip-path='url(#b1)'><line id='b2' x1='0.5' y1='0.5' x2='5.5' y2='5.5'/>"
            "<use xlink:href='#b2' stroke='#000000'/></g>");
  expectWellFormed(dev.doc(), "clip.svg");
}

// An image replaces the drawing, the open clip group and the pending run with
// it: no stray end tag, no old polyline over the image.
TEST(SvgDocument, LoadStreamDropsTheOpenGroupAndThePendingRun) {
  SvgDevice dev;
  dev->setSize(40, 30, kNone);
  dev->setClipRect(1, 1, 10, 10);
  dev->polylineSegment(0xFF0000, 1, 0, 0, 10, 0);
  const char png[] = "\x89PNG\r\n\x1a\n";
  // The length of 8 excludes the literal's terminating zero. The signature alone is enough,
  // because the bytes are embedded as base64 and the size of 4 by 3 comes from the arguments.
  dev->loadStream(ByteBlock(8, png), 0, 4, 3);
  const std::string body = dev.body();
  EXPECT_EQ(body, "<image x='0' y='0' width='4' height='3' xlink:href='data:image/png;base64,"
                  "iVBORw0KGgo='/>");
  expectWellFormed(dev.doc(), "load_stream.svg");
}

TEST(SvgDocument, DropShadowEnlargesTheDrawing) {
  SvgDevice dev;
  dev->setSize(100, 100, kNone);
  dev->line(0, 0, 1, 1, 0, 1);
  // The 10 extends the shadow on both sides, so 100 grows to 120 and the filter region to 1.2. On
  // the left the offset of 5 takes up part of that: the drawing moves by 10 - 5 = 5 and the shadow
  // by 5 + 5 = 10. The colour's top byte 0x80 becomes an alpha of 127 / 255 = 0.498039.
  dev->setBgDropShadow(0x80FF0000u, 5, 5, 10, 0);
  EXPECT_EQ(dev->getWidth(), 120);
  EXPECT_EQ(dev->getHeight(), 120);
  const std::string defs = dev.defs();
  EXPECT_NE(defs.find("<filter id='b1' x='0' y='0' width='1.2' height='1.2'>"), std::string::npos)
      << defs;
  EXPECT_NE(defs.find("<feOffset result='ofG' dx='5' dy='5'/>"), std::string::npos);
  EXPECT_NE(defs.find("<feOffset result='ofA' in='SourceAlpha' dx='10' dy='10'/>"),
            std::string::npos);
  EXPECT_NE(defs.find("values='0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0.498039 0'"),
            std::string::npos);
  EXPECT_EQ(dev.body().rfind("<g filter='url(#b1)'>", 0), 0u);
  expectWellFormed(dev.doc(), "shadow.svg");
}

TEST(SvgDocument, AffineTransformWrapsTheDrawing) {
  SvgDevice dev;
  dev->setSize(10, 10, kNone);
  dev->line(0, 0, 1, 0, 0, 1);
  // The mirror x' = 9 - x is given in pixel indices, while SVG coordinates put pixel centres at a
  // half. Pixel 0, centred at 0.5, must land on 9.5, so the written offset is 10 and not 9.
  dev->affineTransform(-1, 0, 9, 0, 1, 0, kNone, 0, 0);
  EXPECT_EQ(dev.body().rfind("<g transform='matrix(-1,0,0,1,10,0)'><line", 0), 0u) << dev.body();
}

}  // namespace
}  // namespace zd::test
