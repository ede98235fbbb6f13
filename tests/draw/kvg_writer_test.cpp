/*
 * Checks the text script that a recording's dump produces, and the functions that print single
 * values in it. Most tests fill a new recording, by drawing calls or by writing raw words into its
 * stream, dump it into memory and compare the whole text, so that a change of one space or digit
 * shows. Others read the script back with a small parser and a UTF-8 check, to show that a text
 * stays one argument whatever it contains. Ids of bitmaps, glyphs and symbols are handed out at
 * run time, so the expected text is built from the ids the recordings report.
 */
#include "draw/kvg_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "draw/glyph_container.h"
#include "draw/glyph_doubles.h"
#include "draw/meta_draw_impl.h"
#include "support/numeric_locale.h"

namespace zd {
namespace {

// An empty stream is answered before start() is asked for. The size is passed along, so the bytes
// need no closing zero and may contain one.
std::string textOf(qor::ostrstream& out) {
  return out.size() > 0 ? std::string(out.start(), static_cast<size_t>(out.size())) : std::string();
}

// The stream is new on each call, so two dumps of one recording can be compared. A write failure
// is reported here and not taken for a short script.
std::string dumpOf(MetaDrawImpl& rec) {
  qor::ostrstream out;
  rec.dump(out);
  EXPECT_FALSE(out.failed());
  return textOf(out);
}

// Runs a writer against a new stream in memory and gives back what it wrote, for tests of single
// values that need no recording.
template <class F>
std::string printed(F&& write) {
  qor::ostrstream out;
  write(out);
  return textOf(out);
}

std::unique_ptr<MetaDrawImpl> newRecording() { return std::make_unique<MetaDrawImpl>(nullptr); }

// A record written word by word, whatever its opcode and words.
void rawRecord(MetaDrawImpl& rec, uint32_t opcode, std::initializer_list<uint32_t> words) {
  // The record is announced with its number of words, and exactly that many must follow. The
  // assertion leaves this helper only; the test that called it goes on.
  ASSERT_TRUE(rec.stream().begin(opcode, static_cast<int64_t>(words.size())));
  for (uint32_t w : words) rec.stream().body().put(w);
}

// A recording stores a double as two words, the high one first. For 1.0, whose bits are
// 0x3FF0000000000000, this gives 0x3FF00000 and low gives 0. The bits are copied with memcpy
// because reading a double through an integer pointer is undefined.
uint32_t high(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return static_cast<uint32_t>(bits >> 32);
}
// The narrowing cast drops the upper 32 bits, which high supplies.
uint32_t low(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return static_cast<uint32_t>(bits);
}

using test::GlyphsDouble;

// --- values ---------------------------------------------------------------------

TEST(KvgWriterTest, ColoursByName) {
  // Names exist from 0xFFFF0000 to 0xFFFF7FFF. Data colours count from 0xFFFF0008, so 0xFFFF0009
  // is + 1, 0xFFFF7FFF is 32767 - 8 = 32759, and 0xFFFF0003, which has no name of its own, comes
  // out as 3 - 8 = -5. Other values print in hexadecimal with at least six digits.
  const struct {
    uint32_t color;
    const char* text;
  } cases[] = {
      {0xFF000000u, "Chart.Transparent"},     {0xFFFF0000u, "Chart.BackgroundColor"},
      {0xFFFF0001u, "Chart.LineColor"},       {0xFFFF0002u, "Chart.TextColor"},
      {0xFFFF0003u, "Chart.DataColor + -5"},  {0xFFFF0004u, "Chart.ContextColor0"},
      {0xFFFF0005u, "Chart.ContextColor1"},   {0xFFFF0006u, "Chart.ContextColor2"},
      {0xFFFF0007u, "Chart.SameAsMainColor"}, {0xFFFF0008u, "Chart.DataColor + 0"},
      {0xFFFF0009u, "Chart.DataColor + 1"},   {0xFFFF7FFFu, "Chart.DataColor + 32759"},
      {0xFFFF8000u, "0xffff8000"},            {0xFFFFFFFFu, "0xffffffff"},
      {0xFFFE0003u, "0xfffe0003"},            {0x00FFFFFFu, "0xffffff"},
      {0x00000000u, "0x000000"},              {0x000ABCDEu, "0x0abcde"},
      {0x80FF0000u, "0x80ff0000"},            {0xFF800000u, "0xff800000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptColor(o, c.color); }), c.text)
        << std::hex << c.color;
}

TEST(KvgWriterTest, DoublesWithTwentyDigits) {
  // Twenty significant digits show the double that is really stored, so 0.1 prints with its tail.
  // Trailing zeros are dropped, which is why 1.0 is just 1.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.10000000000000000555"}, {1.0, "1"}, {-2.5, "-2.5"},
      {1e300, "1.0000000000000000525e+300"}, {0.0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptDouble(o, c.value); }), c.text);
}

// Scripts already written must read the same: every double prints as printf's
// "%.20g" prints it in the C locale, whatever the process's locale.
TEST(KvgWriterTest, DoublesPrintAsTwentyDigitPrintfInTheCLocale) {
  std::vector<double> values = {-0.0, 5e-324, -2.2250738585072014e-308, 1.7976931348623157e308,
                                1e21, 1e-5, 123456789012345678901.0, 0.5, -1e-300,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // The fixed seed makes each run test the same values.
  std::mt19937_64 random(45);
  for (int i = 0; i < 100000; ++i) {
    const uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // The shift leaves 24 bits, and the division gives multiples of 1/64 below 262144. Raw bit
    // patterns alone would rarely hit numbers of the size that drawings use.
    values.push_back(static_cast<double>(static_cast<int64_t>(bits >> 40)) / 64);  // pixel-like
  }
  // The expected texts are printed before the locale changes, because snprintf follows the process
  // locale and would then put a comma where the script needs a point.
  std::vector<std::string> expected;
  for (const double v : values) {
    char text[64];
    std::snprintf(text, sizeof text, "%.20g", v);
    expected.emplace_back(text);
  }
  test::NumericLocale locale;
  const bool comma = locale.useCommaLocale();
  // The flag is used in the failure message alone, so the comparison runs whether or not a comma
  // locale was set.
  for (size_t i = 0; i < values.size(); ++i) {
    // An assertion and not an expectation: it stops at the first difference instead of reporting
    // up to 200,000 of them.
    ASSERT_EQ(printed([&](qor::ostream& o) { writeScriptDouble(o, values[i]); }), expected[i])
        << "comma locale: " << comma;
  }
}

TEST(KvgWriterTest, WideTextEscapesAndUtf8) {
  // The values sit on the borders between encodings: 0x1F is the last control character that is
  // escaped, 0x7FF the last with two bytes, 0x800 the first with three and 0xFFFF the last with
  // three. 0x7F is passed through as it is.
  const uint32_t text[] = {'a', '"', '\n', '\t', 0x1F, ' ', 0x7F, 0xE9, 0x7FF, 0x800, 0x20AC,
                           0xFFFF, 0x1F600, 0};
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptString(o, text); }),
            "\"a\\\"\\n\\x09\\x1f \x7f\xc3\xa9\xdf\xbf\xe0\xa0\x80\xe2\x82\xac\xef\xbf\xbf"
            "\xf0\x9f\x98\x80\"");
  // The text ends at its first 0, also inside a counted run.
  const uint32_t cut[] = {'x', 0, 'y'};
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptString(o, cut, 3); }), "\"x\"");
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptString(o, text, 1); }), "\"a\"");
  // A null pointer prints the bare word, without quotes, and so differs from an empty text.
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptString(o, nullptr); }), "null");
}

TEST(KvgWriterTest, NarrowTextKeepsBytes) {
  // The two bytes of the accented letter pass through undecoded, while quote, newline and control
  // byte are escaped as in wide text. The literal also holds a zero inside it.
  const char bytes[] = "q\"\n\x01\xc3\xa9\0z";
  // The length leaves out the literal's closing zero but counts the inner one and the z after it,
  // so it is the inner zero that ends the text.
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptBytes(o, bytes, sizeof bytes - 1); }),
            "\"q\\\"\\n\\x01\xc3\xa9\"");
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptBytes(o, nullptr, 0); }), "null");
}

// --- records --------------------------------------------------------------------

struct RecordCase {
  const char* what;
  // Fills a recording that is empty at the start; the text expected is that of the whole dump and
  // not of one line in it.
  std::function<void(MetaDrawImpl&)> draw;
  std::string expected;
};

TEST(KvgWriterTest, DrawingRecords) {
  // The two arrays differ in length to show that each is recorded with a count of its own.
  const double xs[] = {1, 2};
  const double ys[] = {3};
  // Arguments print in the order of the record, which is not that of the call. line takes colour
  // and width first, and the script has them last; affineTransform likewise moves its colour
  // behind the six matrix values.
  const std::vector<RecordCase> cases = {
      {"empty", [](MetaDrawImpl&) {}, ""},
      {"setSize", [](MetaDrawImpl& r) { r.setSize(300, 200, 0x00FFFFFF); },
       "SetSize(300, 200, 0xffffff)\n"},
      {"resize", [](MetaDrawImpl& r) { r.resize(10, -20); }, "Resize(10, -20)\n"},
      {"affineTransform",
       [](MetaDrawImpl& r) { r.affineTransform(0xFFFF0000u, 1, 1, 0, 0, 1, 0.5, -2, 0.1); },
       "AffineTransform(1, 0, 0, 1, 0.5, -2, Chart.BackgroundColor, 1, 0.10000000000000000555)\n"},
      {"setClipRect", [](MetaDrawImpl& r) { r.setClipRect(1, 2, 3, 4); },
       "SetClipRect(1, 2, 3, 4)\n"},
      {"setBgColor", [](MetaDrawImpl& r) { r.setBgColor(0xFFFF0009u); },
       "SetBgColor(Chart.DataColor + 1)\n"},
      {"setBgRoundedClip", [](MetaDrawImpl& r) { r.setBgRoundedClip(1, 2, 3, 4, 0xFFFF0005u); },
       "SetBgRoundedClip(1, 2, 3, 4, Chart.ContextColor1)\n"},
      // The shadow colour is an integer argument: it prints in decimal.
      {"setBgDropShadow",
       [](MetaDrawImpl& r) { r.setBgDropShadow(0xFFFF0001u, 3, -4, 5, 0xFF000000u); },
       "SetBgDropShadow(-65535, 3, -4, 5, Chart.Transparent)\n"},
      {"line", [](MetaDrawImpl& r) { r.line(0x123456, 2, 0, 1.5, 10, 20); },
       "Line(0, 1.5, 10, 20, 0x123456, 2)\n"},
      {"polyline",
       [](MetaDrawImpl& r) {
         // A polyline opens with its first point written twice, so one segment from (1, 2) to (3,
         // 4) gives six numbers. endPolyline writes the record, and the case after this one shows
         // that a dump also writes it.
         r.polylineSegment(0xFF0000, 2, 1, 2, 3, 4);
         r.endPolyline();
       },
       "PolyLine(0xff0000, 2, [1, 2, 1, 2, 3, 4])\n"},
      // Segments still pending are part of what the dump reads.
      {"pending polyline", [](MetaDrawImpl& r) { r.polylineSegment(0x1, 1, 0, 0, 5, 5); },
       "PolyLine(0x000001, 1, [0, 0, 0, 0, 5, 5])\n"},
      {"multiline",
       [](MetaDrawImpl& r) {
         // Two segments with different styles go into one MultiLine of style and point items. The
         // second segment starts where the first ended, at (1, 1), so the new style is followed by
         // the point (2, 2) alone.
         r.polylineSegment(0xFF0000, 1, 0, 0, 1, 1);
         r.polylineSegment(0x00FF00, 3, 1, 1, 2, 2);
         r.endPolyline();
       },
       "MultiLine(style, 0xff0000, 1, coor, 0, 0, coor, 0, 0, coor, 1, 1, style, 0x00ff00, 3, "
       "coor, 2, 2)\n"},
      {"roundedRect",
       [](MetaDrawImpl& r) {
         // Four equal radii and four equal side colours are stored in the shorter RoundedRect
         // record. The next case has different ones and keeps the long form.
         r.multiRoundedRect(0, 0, 10, 10, 3, 3, 3, 3, 1, 1, 1, 1, 0xFFFE0003u);
       },
       "RoundedRect(0, 0, 10, 10, 3, 0x000001, 0xfffe0003)\n"},
      {"multiRoundedRect",
       [](MetaDrawImpl& r) { r.multiRoundedRect(0, 0, 10, 10, 1, 2, 3, 4, 1, 2, 3, 4, 5); },
       "MultiRoundedRect(0, 0, 10, 10, 1, 2, 3, 4, 0x000001, 0x000002, 0x000003, 0x000004, "
       "0x000005)\n"},
      {"polygon",
       [&](MetaDrawImpl& r) {
         r.polygon(DoubleArray(2, xs), DoubleArray(1, ys), 0xFFFF0002u, 0xFFFF0007u);
       },
       "Polygon(Chart.TextColor, Chart.SameAsMainColor, [1, 2], [3])\n"},
      {"exactPolygon", [](MetaDrawImpl& r) { r.exactPolygon({}, {}, 0xFFFF0003u); },
       "ExactPolygon(Chart.DataColor + -5, [], [])\n"},
      {"gouraudShadedTriangle",
       [](MetaDrawImpl& r) { r.gouraudShadedTriangle(0xFFFF8000u, 1, 2, 3, 4, 5, 6, 7, 8, 9); },
       "GouraudShadedTriangle(1, 2, 3, 4, 5, 6, 7, 8, 9, 0xffff8000)\n"},
      {"super pixels",
       [](MetaDrawImpl& r) {
         r.beginSuperPixelMode();
         r.commitSuperPixels();
       },
       "BeginSuperPixelMode()\nCommitSuperPixels()\n"},
      {"initDynamicLayer", [](MetaDrawImpl& r) { r.initDynamicLayer(); }, "InitDynamicLayer()\n"},
      {"shape",
       [](MetaDrawImpl& r) {
         // The shape object belongs to the recording and is handed out by reference, so it is
         // cleared before edges are added. The edge calls take colour and flag first, while the
         // script prints them after the coordinates.
         MetaDraw::MetaShape& s = r.getShape();
         s.clearShape();
         s.addLineEdge(0xFF, 1, 0, 0, 1, 1);
         s.addArcEdge(0x2, 1, 2, 3, 4, 5, 6, 7, 8);
         s.addArc2Edge(0x3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
         s.drawShape(&r, 0x10, 1, 0);
       },
       "Shape(0x000010, true, false, Line, 0, 0, 1, 1, 0x0000ff, true, Arc, 1, 2, 3, 4, 5, 6, 7, "
       "8, 0x000002, Arc2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x000003, false)\n"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a recording of its own, so segments still pending in one cannot appear in the
    // next.
    auto rec = newRecording();
    c.draw(*rec);
    EXPECT_EQ(dumpOf(*rec), c.expected);
  }
}

TEST(KvgWriterTest, ColourRecords) {
  // Stop positions and stop colours share one array, and the script prints all of it as colours.
  // The position 256 therefore reads 0x000100 in the expected texts.
  const uint32_t stops[] = {0, 0xFF0000, 256, 0xFFFF0000u};
  const ColorArray stopArray(4, stops);
  // An integer array prints in signed decimal, unlike a colour array.
  const int32_t lighting[] = {1, -2};
  const IntArray lightingArray(2, lighting);
  const uint32_t id = 0xFFFE0001u;
  // The records are written directly with a fixed id, so the test needs no surface to hand out
  // colour ids. The lambdas and the array objects refer to the locals above, which must stay alive
  // until the loop has run.
  const std::vector<RecordCase> cases = {
      {"SetSubDrawMode", [](MetaDrawImpl& r) { (void)r.record<Op::SetSubDrawMode>(); },
       "SetSubDrawMode()\n"},
      {"AdjustBrightness",
       [&](MetaDrawImpl& r) { (void)r.record<Op::AdjustBrightness>(id, 0xFFFF0001u, 1.5); },
       "AdjustBrightness(0xfffe0001, Chart.LineColor, 1.5)\n"},
      {"TransformedColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::TransformedColor>(id, 0u, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
       },
       "TransformedColor(0xfffe0001, 0x000000, 1, 2, 3, 4, 5, 6)\n"},
      {"PreciseTransformColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::PreciseTransformColor>(id, 7u, -1.0, 0.0, 0.0, 1.0, 0.0, 0.0);
       },
       "PreciseTransformColor(0xfffe0001, 0x000007, -1, 0, 0, 1, 0, 0)\n"},
      {"BrushedTextureColor",
       [&](MetaDrawImpl& r) { (void)r.record<Op::BrushedTextureColor>(id, 0x808080u, 16); },
       "BrushedTextureColor(0xfffe0001, 0x808080, 16)\n"},
      {"MultiLayerColor",
       [&](MetaDrawImpl& r) { (void)r.record<Op::MultiLayerColor>(id, ColorArray(2, stops)); },
       "MultiLayerColor(0xfffe0001, [0x000000, 0xff0000])\n"},
      {"DashLineColor",
       [&](MetaDrawImpl& r) { (void)r.record<Op::DashLineColor>(id, 0u, 0x0505); },
       "DashLineColor(0xfffe0001, 0x000000, 1285)\n"},
      {"LinearGradientColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::LinearGradientColor>(id, 0.0, 0.0, 100.0, 0.0, false, stopArray);
       },
       "LinearGradientColor(0xfffe0001, 0, 0, 100, 0, false, [0x000000, 0xff0000, 0x000100, "
       "Chart.BackgroundColor])\n"},
      {"RadialGradientColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::RadialGradientColor>(id, 1, 2, 3, 4, true, ColorArray());
       },
       "RadialGradientColor(0xfffe0001, 1, 2, 3, 4, true, [])\n"},
      {"AngleGradientColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::AngleGradientColor>(id, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, ColorArray());
       },
       "AngleGradientColor(0xfffe0001, 1, 2, 3, 4, 5, 6, [])\n"},
      {"RelativeLinearGradientColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::RelativeLinearGradientColor>(id, 0.0, 0.0, 1.0, 0.25, true,
                                                         ColorArray());
       },
       "RelativeLinearGradientColor(0xfffe0001, 0, 0, 1, 0.25, true, [])\n"},
      {"LightingColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::LightingColor>(id, 0xFFFF0000u, 1.0, 2.0, 3.0, 4.0, true,
                                           lightingArray);
       },
       "LightingColor(0xfffe0001, Chart.BackgroundColor, 1, 2, 3, 4, true, [1, -2])\n"},
      {"LinearLightingColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::LinearLightingColor>(id, 1u, 0.0, 0.0, 1.0, 1.0, false, IntArray());
       },
       "LinearLightingColor(0xfffe0001, 0x000001, 0, 0, 1, 1, false, [])\n"},
      {"RadialLightingColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::RadialLightingColor>(id, 1u, 5, 6, 7, 8, lightingArray);
       },
       "RadialLightingColor(0xfffe0001, 0x000001, 5, 6, 7, 8, [1, -2])\n"},
      {"RelativeLinearLightingColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::RelativeLinearLightingColor>(id, 1u, 0.5, 0.0, 0.5, 1.0, true,
                                                         IntArray());
       },
       "RelativeLinearLightingColor(0xfffe0001, 0x000001, 0.5, 0, 0.5, 1, true, [])\n"},
      {"PatternColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::PatternColor>(id, 1, 2, 2, 1, ColorArray(2, stops + 2));
       },
       "PatternColor(0xfffe0001, 1, 2, 2, 1, [0x000100, Chart.BackgroundColor])\n"},
      {"PatternColor2",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::PatternColor2>(id, 3, 4, std::string_view("a\"b.png"));
       },
       "PatternColor2(0xfffe0001, 3, 4, \"a\\\"b.png\")\n"},
      {"ZoneColor",
       [&](MetaDrawImpl& r) { (void)r.record<Op::ZoneColor>(id, true, 50, 0xFFu, 0xFF0000u); },
       "ZoneColor(0xfffe0001, true, 50, 0x0000ff, 0xff0000)\n"},
      {"RectColor",
       [&](MetaDrawImpl& r) {
         (void)r.record<Op::RectColor>(id, 0.0, 0.0, 10.0, 10.0, 0x00FF00u);
       },
       "RectColor(0xfffe0001, 0, 0, 10, 10, 0x00ff00)\n"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto rec = newRecording();
    c.draw(*rec);
    EXPECT_EQ(dumpOf(*rec), c.expected);
  }
}

TEST(KvgWriterTest, ObjectIdsPrintAsIntegers) {
  auto rec = newRecording();
  const uint32_t pixels[4] = {};
  rec->mergeBitMap(4, pixels, 2, 7, 8);
  // The id registered last is the bitmap's. It has to be read here, before the stream below
  // registers another.
  const int32_t bitmap = rec->registeredIds().back();
  // The block is handed over with the call: it comes from malloc, and the test does not free it
  // itself.
  auto* bytes = static_cast<char*>(std::malloc(3));
  ASSERT_NE(bytes, nullptr);
  rec->loadStream(3, bytes, 0, 1, 1);
  const int32_t image = rec->registeredIds().back();
  // The number of pixels passed to mergeBitMap and the byte count passed to loadStream are not
  // printed; just the ids and the drawing arguments are.
  EXPECT_EQ(dumpOf(*rec), "MergeBitMap(" + std::to_string(bitmap) + ", 2, 7, 8)\nLoadStream(" +
                              std::to_string(image) + ", 0, 1, 1)\n");
}

TEST(KvgWriterTest, TextPrintsTheGlyphCharacters) {
  auto rec = newRecording();
  // Six glyphs, of which the range from 1 to 6 leaves out the leading x.
  GlyphsDouble glyphs = GlyphsDouble::ofText(U"xa\"b\n\u00e9");
  rec->text(&glyphs, 1, 6, 5, 6, 0xFF);
  const int32_t id = rec->registeredIds().back();
  // A range the container does not hold, and an id that names no glyphs,
  // print no text.
  (void)rec->record<Op::Text>(id, 2, 99, 0, 0, 0u);
  (void)rec->record<Op::Text>(id + 1, 0, 1, 0, 0, 0u);
  (void)rec->record<Op::Text>(id, 3, 2, 0, 0, 0u);
  EXPECT_EQ(dumpOf(*rec),
            "Text(\"a\\\"b\\n\xc3\xa9\", 1, 6, 5, 6, 0x0000ff)\n"
            "Text(null, 2, 99, 0, 0, 0x000000)\n"
            "Text(null, 0, 1, 0, 0, 0x000000)\n"
            "Text(null, 3, 2, 0, 0, 0x000000)\n");
  // The one call of text made one packed copy. The records written directly made none, although
  // they use the same id. The copy lives as long as the recording and must be given back when that
  // is destroyed.
  EXPECT_EQ(glyphs.trace().packedLive, 1);
  rec.reset();
  EXPECT_EQ(glyphs.trace().packedLive, 0);
}

// A script line read back as a consumer of scripts reads it: the record name,
// then the arguments between the parentheses, split at commas outside quoted
// texts, each text decoded from its escapes. ok is false for a line that does
// not have that form.
struct ScriptLine {
  std::string name;
  // Holds the decoded texts, without quotes and escapes. quoted has one entry for each of them,
  // telling a quoted text from a bare word.
  std::vector<std::string> args;
  std::vector<bool> quoted;
  // Starts out false, so the early returns in readScriptLine refuse a line without having to say
  // so.
  bool ok = false;
};

ScriptLine readScriptLine(const std::string& line) {
  ScriptLine out;
  const size_t open = line.find('(');
  // The last character must be a closing parenthesis, so a line that stops at a comment about
  // missing input is refused at once.
  if (open == std::string::npos || line.empty() || line.back() != ')') return out;
  out.name = line.substr(0, open);
  size_t i = open + 1;
  // One argument is read per pass. A line with nothing between its parentheses still gives one
  // argument, an empty bare one.
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string arg;
    bool quoted = false;
    if (i < line.size() && line[i] == '"') {
      quoted = true;
      // Starts behind the opening quote and stops on the closing one, which is stepped over after
      // the loop. An escaped quote does not end the text, because the escape branch consumes it
      // together with its backslash.
      for (++i;; ++i) {
        if (i >= line.size()) return out;
        const char c = line[i];
        if (c == '"') break;
        if (c != '\\') {
          arg += c;
          continue;
        }
        if (++i >= line.size()) return out;
        if (line[i] == 'n') {
          arg += '\n';
        } else if (line[i] == 'x' && i + 2 < line.size()) {
          // For \x09 the index stands on the x: the two digits are decoded, the index moves to the
          // last of them, and the loop's own step goes past it.
          arg += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          arg += line[i];
        }
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ',' && line[i] != ')') arg += line[i++];
    }
    out.args.push_back(arg);
    out.quoted.push_back(quoted);
    if (i >= line.size()) return out;
    if (line[i] == ')') {
      // A closing parenthesis outside quotes has to be the end of the line. If a text had closed
      // its string too early, the rest of it would stand here and the line would be refused.
      out.ok = i + 1 == line.size();
      return out;
    }
    // Between arguments a comma is the one thing allowed, so characters left over after a quoted
    // text are refused too.
    if (line[i] != ',') return out;
    ++i;
  }
}

std::vector<ScriptLine> readScript(const std::string& script) {
  std::vector<ScriptLine> lines;
  size_t from = 0;
  // Splitting at newlines works because a newline within a text is written as an escape. After the
  // last line from stands at the end of the script, unless the script stops without a newline.
  for (size_t end; (end = script.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(readScriptLine(script.substr(from, end - from)));
  }
  EXPECT_EQ(from, script.size()) << "the script ends inside a line";
  return lines;
}

// True when the bytes are well-formed UTF-8: no overlong form, no
// surrogate, nothing past U+10FFFF, no cut sequence.
bool isValidUtf8(const std::string& bytes) {
  // Each pass takes one character: the first byte gives the number n of bytes that follow and the
  // top bits of the code. For E2 82 AC the code goes from 0x2 to 0x82 to 0x20AC.
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    size_t n = 0;
    uint32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    // Two-byte forms start at C2 because C0 and C1 could just encode values that fit in one byte.
    if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3;
      c = b & 0x07;
    } else {
      return false;
    }
    // The last byte of the character is at i + n, so this refuses a sequence cut off by the end
    // before the loop reads past it.
    if (i + n >= bytes.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = c << 6 | (t & 0x3F);
    }
    // Indexed by n, the smallest code that needs that many following bytes. E0 80 80 decodes to 0,
    // which is below 0x800, and is refused as overlong.
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

TEST(KvgWriterTest, CharactersAboveSixteenBitsKeepTheirFourBytes) {
  // A pair is joined before it is encoded: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600. What is no character, a lone half or a value past U+10FFFF, becomes U+FFFD, the bytes
  // EF BF BD. In the case of two highs just the first is replaced, and the second still finds its
  // partner.
  const struct {
    const char* what;
    std::vector<uint32_t> text;
    std::string bytes;
  } cases[] = {
      {"U+10000", {0x10000}, "\xf0\x90\x80\x80"},
      {"U+1F600", {0x1F600}, "\xf0\x9f\x98\x80"},
      {"U+10FFFF", {0x10FFFF}, "\xf4\x8f\xbf\xbf"},
      {"a UTF-16 pair is its character", {'a', 0xD83D, 0xDE00, 'b'}, "a\xf0\x9f\x98\x80" "b"},
      {"lone high surrogate", {0xD800, 'a'}, "\xef\xbf\xbd" "a"},
      {"high surrogate at the end", {'a', 0xDBFF}, "a\xef\xbf\xbd"},
      {"lone low surrogate", {0xDC00}, "\xef\xbf\xbd"},
      {"two highs, then a low", {0xD800, 0xD83D, 0xDE00}, "\xef\xbf\xbd\xf0\x9f\x98\x80"},
      {"past U+10FFFF", {0x110000, 0xFFFFFFFFu}, "\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    // The text is copied to get a closing zero, because the writer is called without a count and
    // reads up to it.
    std::vector<uint32_t> text = c.text;
    text.push_back(0);
    const std::string out = printed([&](qor::ostream& o) { writeScriptString(o, text.data()); });
    EXPECT_EQ(out, "\"" + c.bytes + "\"") << c.what;
    EXPECT_TRUE(isValidUtf8(out)) << c.what;
  }
  // A counted run that stops between the halves of a pair leaves the high
  // half alone.
  const uint32_t pair[] = {0xD83D, 0xDE00, 0};
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptString(o, pair, 1); }),
            "\"\xef\xbf\xbd\"");
}

TEST(KvgWriterTest, WholeScriptOfTextAboveSixteenBitsIsValidUtf8) {
  // Locals are destroyed in reverse order, so the glyph containers go before the recording. That
  // works because the recording holds packed copies of its own.
  auto rec = newRecording();
  GlyphsDouble glyphs = GlyphsDouble::ofText(U"\U00010000x\U0001F600\U0010FFFF");
  rec->text(&glyphs, 0, 4, 5, 6, 0xFF);
  // Glyphs of lone surrogates, as a text layout keeps a surrogate without
  // its partner.
  GlyphsDouble lone =
      GlyphsDouble::ofText(std::u32string{char32_t{0xD800}, U'y', char32_t{0xDFFF}});
  rec->text(&lone, 0, 3, 5, 6, 0xFF);
  const std::string script = dumpOf(*rec);
  EXPECT_TRUE(isValidUtf8(script));
  // Reading the script back shows more than valid bytes: both texts are still one argument each,
  // and the replacements stand where the lone halves were.
  const std::vector<ScriptLine> lines = readScript(script);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_TRUE(lines[0].ok);
  EXPECT_EQ(lines[0].args[0], "\xf0\x90\x80\x80x\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf");
  ASSERT_TRUE(lines[1].ok);
  EXPECT_EQ(lines[1].args[0], "\xef\xbf\xbdy\xef\xbf\xbd");
}

TEST(KvgWriterTest, TextsWithBackslashesStayOneArgument) {
  // A text that would close its own string and add a record if the
  // backslash before its quote were left as it is.
  const std::string hostile = "a\\\"), Inject(1, 2";
  // A backslash at the very end would, if left as it is, turn the closing quote into an escaped
  // one, and the text would run on.
  const std::string ending = "path\\";
  auto rec = newRecording();
  // The text is plain ASCII, so widening it char by char gives one glyph per character, and its
  // length serves as the end of the glyph range below.
  GlyphsDouble glyphs = GlyphsDouble::ofText(std::u32string(hostile.begin(), hostile.end()));
  rec->text(&glyphs, 0, static_cast<int32_t>(hostile.size()), 5, 6, 0xFF);
  (void)rec->record<Op::PatternColor2>(0xFFFE0001u, 3, 4, std::string_view(hostile));
  (void)rec->record<Op::PatternColor2>(0xFFFE0002u, 3, 4, std::string_view(ending));

  const std::vector<ScriptLine> lines = readScript(dumpOf(*rec));
  ASSERT_EQ(lines.size(), 3u);
  const struct {
    const char* name;
    size_t argCount;
    size_t textAt;
    // A reference to the strings above, not a copy.
    const std::string& text;
  } want[] = {{"Text", 6, 0, hostile}, {"PatternColor2", 4, 3, hostile},
              {"PatternColor2", 4, 3, ending}};
  // The count of three was asserted before, so lines can be indexed here. The reader has removed
  // the escapes, so the comparison with the original text shows that nothing was lost or added.
  for (size_t k = 0; k < 3; ++k) {
    const ScriptLine& line = lines[k];
    ASSERT_TRUE(line.ok) << k;
    EXPECT_EQ(line.name, want[k].name) << k;
    ASSERT_EQ(line.args.size(), want[k].argCount) << k;
    EXPECT_TRUE(line.quoted[want[k].textAt]) << k;
    EXPECT_EQ(line.args[want[k].textAt], want[k].text) << k;
  }

  // The wide and narrow writers escape it alike.
  const uint32_t wide[] = {'a', '\\', 0};
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptString(o, wide); }), "\"a\\\\\"");
  EXPECT_EQ(printed([&](qor::ostream& o) { writeScriptBytes(o, "a\\", 2); }), "\"a\\\\\"");
}

TEST(KvgWriterTest, SymbolsNestBetweenDefineAndEnd) {
  // Three recordings are nested: inner is drawn in middle, and middle twice in outer.
  auto inner = newRecording();
  inner->line(1, 1, 0, 0, 1, 1);
  auto middle = newRecording();
  middle->setBgColor(2);
  middle->mergeWithRotation(inner.get(), 1.5, 2, 90);
  auto outer = newRecording();
  outer->mergeWithScaling(middle.get(), 1, 2, 3, 4, 5);
  // The second merge of the same recording finds its symbol already defined, so the script has one
  // definition with two merge lines after it.
  outer->mergeWithScaling(middle.get(), 6, 7, 8, 9, 10);
  // Ids print as signed integers, so they are cast before the expected text is built from them.
  const std::string i = std::to_string(static_cast<int32_t>(inner->getId()));
  const std::string m = std::to_string(static_cast<int32_t>(middle->getId()));
  EXPECT_EQ(dumpOf(*outer), "DefineSymbol(" + m + ")\n" +
                                "SetBgColor(0x000002)\n"
                                "DefineSymbol(" + i + ")\n" +
                                "Line(0, 0, 1, 1, 0x000001, 1)\n"
                                "EndDefineSymbol(" + i + ")\n" +
                                "MergeWithRotation(" + i + ", 1.5, 2, 90)\n" +
                                "EndDefineSymbol(" + m + ")\n" +
                                "MergeWithScaling(" + m + ", 1, 2, 3, 4, 5)\n" +
                                "MergeWithScaling(" + m + ", 6, 7, 8, 9, 10)\n");
}

TEST(KvgWriterTest, SymbolThatHoldsItselfPrintsOnce) {
  auto rec = newRecording();
  rec->setBgColor(1);
  // The recording is being dumped when its own symbol comes up. Its contents are then skipped,
  // which leaves an empty definition and keeps the dump from running without end.
  rec->mergeWithScaling(rec.get(), 0, 0, 1, 1, 0);
  const std::string id = std::to_string(static_cast<int32_t>(rec->getId()));
  EXPECT_EQ(dumpOf(*rec), "SetBgColor(0x000001)\nDefineSymbol(" + id + ")\nEndDefineSymbol(" +
                              id + ")\nMergeWithScaling(" + id + ", 0, 0, 1, 1, 0)\n");
  // The depth counter is back: a second dump prints the same.
  EXPECT_EQ(rec->replayDepth, 0);
}

TEST(KvgWriterTest, NothingAfterTheFreezeMark) {
  auto rec = newRecording();
  rec->setBgColor(1);
  (void)rec->freeze();
  // Drawing after the freeze is accepted without an error, but the dump stops at the mark and
  // shows none of it.
  rec->setBgColor(2);
  rec->line(3, 1, 0, 0, 1, 1);
  EXPECT_TRUE(rec->isFrozen());
  EXPECT_EQ(dumpOf(*rec), "SetBgColor(0x000001)\n");
}

TEST(KvgWriterTest, NothingWhileBeingReplayed) {
  auto rec = newRecording();
  rec->setBgColor(1);
  // Sets by hand the state that the recording has during a replay. The dump then writes nothing,
  // and once the depth is back at 0 the same recording prints in full.
  rec->replayDepth = 1;
  EXPECT_EQ(dumpOf(*rec), "");
  rec->replayDepth = 0;
  EXPECT_EQ(dumpOf(*rec), "SetBgColor(0x000001)\n");
}

// --- malformed records ------------------------------------------------------------

struct MalformedCase {
  const char* what;
  // Writes raw words, so a case can hold records that the drawing calls would not produce.
  std::function<void(MetaDrawImpl&)> write;
  std::string expected;
};

TEST(KvgWriterTest, MalformedRecordsBecomeComments) {
  const std::vector<MalformedCase> cases = {
      // An opcode in neither table ends the script.
      {"unknown opcode",
       [](MetaDrawImpl& r) {
         rawRecord(r, opcodeOf(Op::Resize), {1, 2});
         // The opcode is unknown and carries two words, 8 bytes. Nothing after it is printed, not
         // even the well-formed Resize that follows.
         rawRecord(r, 26, {7, 8});
         rawRecord(r, opcodeOf(Op::Resize), {3, 4});
       },
       "Resize(1, 2)\n/* Unknown OpCode 26, skipping 8 bytes*/\n"},
      {"unknown colour opcode", [](MetaDrawImpl& r) { rawRecord(r, 0x80000013u, {}); },
       "/* Unknown OpCode -2147483629, skipping 0 bytes*/\n"},
      {"extra words",
       [](MetaDrawImpl& r) {
         // Resize uses two of its three words, and the one left over is reported as 4 bytes. The
         // next record prints normally, since its place follows from the record's length and not
         // from the arguments read.
         rawRecord(r, opcodeOf(Op::Resize), {1, 2, 99});
         rawRecord(r, opcodeOf(Op::CommitSuperPixels), {5, 6});
         rawRecord(r, opcodeOf(Op::SetBgColor), {3});
       },
       "Resize(1, 2)\n/* Extra bytes following OpCode 1, skipping 4 bytes*/\n"
       "CommitSuperPixels()\n/* Extra bytes following OpCode 17, skipping 8 bytes*/\n"
       "SetBgColor(0x000003)\n"},
      {"missing arguments",
       [](MetaDrawImpl& r) {
         // The number after "at" is the position in the format list that could not be filled,
         // counted from 0. With one word given, position 0 prints its 5 and position 1 fails. The
         // line then ends without its closing parenthesis.
         rawRecord(r, opcodeOf(Op::SetSize), {5});
         rawRecord(r, opcodeOf(Op::SetSize), {});
         rawRecord(r, opcodeOf(Op::SetBgColor), {3});
       },
       "SetSize(5/* Insufficient input when reading format list iix at 1, skipping 0 bytes*/\n"
       "SetSize(/* Insufficient input when reading format list iix at 0, skipping 0 bytes*/\n"
       "SetBgColor(0x000003)\n"},
      {"half a double",
       [](MetaDrawImpl& r) {
         // The first double takes two words. The second finds just one, which is reported as 4
         // unused bytes and not read as half a number.
         rawRecord(r, opcodeOf(Op::Line), {high(1.0), low(1.0), high(2.0)});
       },
       "Line(1/* Insufficient input when reading format list ddddxi at 1, skipping 4 bytes*/\n"},
      {"truncated array",
       [](MetaDrawImpl& r) {
         // The count promises four doubles, that is eight words, and six are there. An array that
         // does not fit is left unread together with its count, so 7 words or 28 bytes are
         // skipped.
         rawRecord(r, opcodeOf(Op::PolyLine),
                   {1, 2, 4, high(1.0), low(1.0), high(2.0), low(2.0), high(3.0), low(3.0)});
         rawRecord(r, opcodeOf(Op::SetBgColor), {3});
       },
       "PolyLine(0x000001, 2/* Insufficient input when reading format list xiD at 2, skipping "
       "28 bytes*/\nSetBgColor(0x000003)\n"},
      // A count far beyond the record must not reach into the next record.
      {"count larger than the record",
       [](MetaDrawImpl& r) {
         // In bytes this count of doubles does not fit in 32 bits, so a check done in 32-bit
         // arithmetic could let it pass. The 12 bytes skipped are the count and the single double
         // after it.
         rawRecord(r, opcodeOf(Op::Polygon), {1, 2, 0x7FFFFFFF, high(1.0), low(1.0)});
         rawRecord(r, opcodeOf(Op::MultiLayerColor), {9, 0xFFFFFFFFu, 1});
         rawRecord(r, opcodeOf(Op::LightingColor), {9, 1, high(1.0), low(1.0), high(1.0),
                                                     low(1.0), high(1.0), low(1.0), high(1.0),
                                                     low(1.0), 1, 3, 7});
         rawRecord(r, opcodeOf(Op::SetBgColor), {3});
       },
       "Polygon(0x000001, 0x000002/* Insufficient input when reading format list xxDD at 2, "
       "skipping 12 bytes*/\n"
       "MultiLayerColor(0x000009/* Insufficient input when reading format list xX at 1, "
       "skipping 8 bytes*/\n"
       "LightingColor(0x000009, 0x000001, 1, 1, 1, 1, true/* Insufficient input when reading "
       "format list xxddddbI at 7, skipping 8 bytes*/\n"
       "SetBgColor(0x000003)\n"},
      {"text longer than the record",
       [](MetaDrawImpl& r) {
         // A text is stored as its length in bytes and then its characters, four to a word with
         // the first in the lowest byte. The first record promises 100 bytes and has 4; the second
         // has 5 bytes in two words, and the unused bytes of the last word are not reported as
         // extra.
         rawRecord(r, opcodeOf(Op::PatternColor2), {9, 1, 2, 100, 0x636261});
         rawRecord(r, opcodeOf(Op::PatternColor2), {9, 1, 2, 5, 0x64636261, 0x65});
       },
       "PatternColor2(0x000009, 1, 2/* Insufficient input when reading format list xiis at 3, "
       "skipping 8 bytes*/\n"
       "PatternColor2(0x000009, 1, 2, \"abcde\")\n"},
      // A mesh prints as its triangles only when its arguments fit it.
      {"shaded mesh",
       [](MetaDrawImpl& r) {
         rawRecord(r, opcodeOf(Op::ShadedMesh), {1, 2});
         // This mesh has its full argument list: the last array counts seven integers, and the
         // word 99 after them is left over. So it prints as a triangle without a ShadedMesh line,
         // while the record before it stops at the missing arrays and keeps its name.
         rawRecord(r, opcodeOf(Op::ShadedMesh),
                   {9, 1, high(1.0), low(1.0), high(0.0), low(0.0), 3, high(1.0), low(1.0),
                    high(2.0), low(2.0), high(3.0), low(3.0), 1, high(0.5), low(0.5), 7, 0, 0,
                    0, 5, 0, 0, 0, 99});
       },
       "ShadedMesh(0x000001, 0x000002/* Insufficient input when reading format list xxddDDI "
       "at 2, skipping 0 bytes*/\n"
       "GouraudShadedTriangle(1, 2, 0.5, 1, 2, 0.5, 1, 2, 0.5, 0x000005)\n"
       "/* Extra bytes following OpCode 25, skipping 4 bytes*/\n"},
      {"unknown path item",
       [](MetaDrawImpl& r) {
         // The length of an unknown item cannot be known, so the rest of the record is skipped:
         // the words 5 and 6, 8 bytes. The second record has an item of type 0, a line, that ends
         // after the first of its four coordinates.
         rawRecord(r, opcodeOf(Op::Shape), {1, 1, 0, 7, 5, 6});
         rawRecord(r, opcodeOf(Op::Shape), {1, 0, 1, 0, high(1.0), low(1.0)});
         rawRecord(r, opcodeOf(Op::SetBgColor), {3});
       },
       "Shape(0x000001, true, false, /* Unknown path type 7, skipping 8 bytes*/\n"
       "Shape(0x000001, false, true, Line, 1/* Insufficient input when reading format list "
       "ddddxb at 1, skipping 0 bytes*/\n"
       "SetBgColor(0x000003)\n"},
      {"multiline items",
       [](MetaDrawImpl& r) {
         // Item 0 is a style, and items 1 and 2 both print as coor. The last item has one word
         // where its first double needs two, so it fails at position 0 with 4 bytes left.
         rawRecord(r, opcodeOf(Op::MultiLine),
                   {0, 5, 1, 2, high(0.5), low(0.5), high(1.0), low(1.0), 1, high(2.0)});
         rawRecord(r, opcodeOf(Op::MultiLine), {0, 5});
       },
       "MultiLine(style, 0x000005, 1, coor, 0.5, 1, coor, /* Insufficient input when reading "
       "format list dd at 0, skipping 4 bytes*/\n"
       "MultiLine(style, 0x000005/* Insufficient input when reading format list xi at 1, "
       "skipping 0 bytes*/\n"},
      {"short text record",
       [](MetaDrawImpl& r) {
         // The first three words, id and glyph range, are needed together before a text can be
         // printed. With two of them nothing is consumed and both count as skipped. The second
         // record has these three and one coordinate, so it goes on to its remaining arguments and
         // fails at the second of them.
         rawRecord(r, opcodeOf(Op::Text), {1, 2});
         rawRecord(r, opcodeOf(Op::Text), {1, 0, 1, 4});
       },
       "Text(/* Insufficient input when reading format list iiiiix at 2, skipping 8 bytes*/\n"
       "Text(null, 0, 1, 4/* Insufficient input when reading format list iix at 1, skipping "
       "0 bytes*/\n"},
      {"short symbol record",
       [](MetaDrawImpl& r) {
         rawRecord(r, opcodeOf(Op::DefineSymbol), {});
         // No recording has the id 77 here, so the definition is printed empty, and the second
         // word is reported as extra.
         rawRecord(r, opcodeOf(Op::DefineSymbol), {77, 1});
       },
       "DefineSymbol(/* Insufficient input when reading format list i at 0, skipping 0 "
       "bytes*/\n"
       "DefineSymbol(77)\nEndDefineSymbol(77)\n"
       "/* Extra bytes following OpCode 19, skipping 4 bytes*/\n"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto rec = newRecording();
    c.write(*rec);
    EXPECT_EQ(dumpOf(*rec), c.expected);
  }
}

TEST(KvgWriterTest, BrokenLengthWordEndsTheScript) {
  // Lengths that cannot be those of a record: too small, not a whole number of words, or negative
  // once read as signed, where 0xFFFFFFFF is -1.
  for (const uint32_t length : {0u, 1u, 7u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(length);
    auto rec = newRecording();
    rec->setBgColor(1);  // words 0 .. 2
    rec->setBgColor(2);  // words 3 .. 5
    rec->setBgColor(3);  // words 6 .. 8, still open
    (void)rec->closeForReading();
    // Word 3 is the length word of the second record. It is overwritten after the recording was
    // closed, so that the close cannot write over it. Without a usable length the start of the
    // third record cannot be found either, so both are skipped: six words, 24 bytes.
    rec->stream().body().set(3, length);
    EXPECT_EQ(dumpOf(*rec), "SetBgColor(0x000001)\n/* Invalid record length " +
                                std::to_string(static_cast<int32_t>(length)) +
                                ", skipping 24 bytes*/\n");
  }
}

TEST(KvgWriterTest, FailedStreamStaysFailed) {
  auto rec = newRecording();
  rec->setBgColor(1);
  qor::ofstream closed;  // no file: every write fails
  // A caller learns of the failure from the stream it passed in, so the dump must not clear that
  // state.
  rec->dump(closed);
  EXPECT_TRUE(closed.failed());
}

}  // namespace
}  // namespace zd
