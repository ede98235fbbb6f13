// SVG through the drawing surface and charts: the replay of recordings, the
// output calls and options, and the documents checked with the tools users
// check them with.
#include <gtest/gtest.h>

#include <string>

#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw_impl.h"
#include "draw/ttf_text.h"
#include "support/limited_stream.h"
#include "vector/svg_test_support.h"
#include "zudori/zudori.h"

namespace zd::test {
namespace {

constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);

std::string bytesOf(const ByteBlock& b) {
  return b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
}

class Area {
 public:
  Area(int32_t w, int32_t h, int32_t bg = 0xFFFFFF) : a_(createDrawArea()) { a_->setSize(w, h, bg); }
  ~Area() { a_->release(); }
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;
  DrawArea* operator->() const { return a_; }
  DrawArea* get() const { return a_; }
  [[nodiscard]] MetaDrawImpl& recording() const {
    return *static_cast<MetaDrawImpl*>(static_cast<DrawAreaImpl*>(a_)->getMetaDraw());
  }

 private:
  DrawArea* a_;
};

// --- charts -------------------------------------------------------------------------

class SvgChart : public ::testing::Test {
 protected:
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }

  // Two series with symbols, a legend, a title, axis titles, a mark and a zone.
  static CBaseChart* lineChart() {
    const char* months[6] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    const double a[6] = {42, 48, 55, 61, 70, 84};
    const double b[6] = {60, 58, 63, 59, 62, 66};
    CXYChart* xy = CXYChart_create(320, 220, 0xFFFFFF, 0x909090, 0);
    CBaseChart* chart = XYChart2BaseChart(xy);
    CBaseChart_addTitle(chart, "Orders", "bold", 12, 0x203040, kNone, kNone);
    CXYChart_setPlotArea(xy, 50, 50, 250, 130, 0xFFFFFF, 0xF0F4FA, kNone, 0xDDDDDD, kNone);
    CBaseChart_addLegend(chart, 50, 22, false, "", 9);
    CAxis* x = CXYChart_xAxis(xy);
    CAxis_setLabels(x, months, 6);
    CAxis_setTitle(x, "Month", "", 9, 0x404040);
    CAxis_addZone(x, 1.5, 3.5, 0xFFE0B0);
    CAxis* y = CXYChart_yAxis(xy);
    CAxis_setTitle(y, "Orders", "", 9, 0x404040);
    CAxis_setLinearScale(y, 0, 100, 20, 10);
    CMark* mark = CAxis_addMark(y, 80, 0xC03030, "Target", "bold", 8);
    CMark_setLineWidth(mark, 2);
    CLayer* layer = LineLayer2Layer(CXYChart_addLineLayer2(xy, 0, 0));
    CLayer_setLineWidth(layer, 2);
    CDataSet_setDataSymbol(CLayer_addDataSet(layer, a, 6, 0x2060C0, "Online"), 7, 9, 0x2060C0,
                           0xFFFFFF, 1);
    CDataSet_setDataSymbol(CLayer_addDataSet(layer, b, 6, 0x30A050, "Stores"), 2, 11, 0x30A050,
                           0x30A050, 1);
    return chart;
  }
};

// rsvg-convert draws the document like the library's own PNG: at most 4 % of
// the pixels differ by more than 100 in a channel (edges anti-aliased apart,
// text rasterised by another engine).
TEST_F(SvgChart, RsvgDrawsTheChartLikeThePng) {
  CBaseChart* chart = lineChart();
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 0, &data, &length));
  const PngImage own = readPng(data, static_cast<size_t>(length));
  writeFile(outputPath("chart_own.png"), std::string(data, static_cast<size_t>(length)));
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 5, &data, &length));
  const std::string svg(data, static_cast<size_t>(length));
  CBaseChart_destroy(chart);

  expectWellFormed(svg, "chart.svg");
  EXPECT_NE(svg.find("<text "), std::string::npos);
  EXPECT_NE(svg.find("<polyline "), std::string::npos);
  const PngImage drawn = renderWithRsvg(outputPath("chart.svg"), outputPath("chart_rsvg.png"));
  ASSERT_EQ(drawn.width, 320u);
  ASSERT_EQ(drawn.height, 220u);
  EXPECT_LE(differingShare(own, drawn, 100), 0.04);
}

TEST_F(SvgChart, CompressedChartIsGzipOfTheDocument) {
  CBaseChart* chart = lineChart();
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 6, &data, &length));
  const std::string packed(data, static_cast<size_t>(length));
  ASSERT_TRUE(CBaseChart_makeChart(chart, outputPath("chart.SVGZ").c_str()));
  CBaseChart_destroy(chart);
  ASSERT_GE(packed.size(), 18u);
  EXPECT_EQ(packed.substr(0, 3), "\x1f\x8b\x08");
  const std::string path = outputPath("chart_memory.svgz");
  writeFile(path, packed);
  for (const std::string& p : {path, outputPath("chart.SVGZ")}) {
    EXPECT_EQ(run("gzip -t '" + p + "'"), 0);
    EXPECT_EQ(run("gzip -dc '" + p + "' | xmllint --noout --nonet -"), 0);
  }
}

// --- the surface's outputs ----------------------------------------------------------------

TEST(SvgOutput, OptionsApplyToOneOutput) {
  Area a(60, 40);
  a->line(0, 0, 59, 39, 0xFF0000, 1);
  const std::string plain = bytesOf(a->outSVG2("noxmldecl;nodoctype;width=6cm"));
  EXPECT_EQ(plain.rfind("<svg viewBox='0 0 60 40' width='6cm' height='40'", 0), 0u);
  EXPECT_EQ(a.recording().getOutputOption("width"), nullptr);  // emptied
  const std::string again = bytesOf(a->outSVG3());
  EXPECT_EQ(again.rfind("<?xml ", 0), 0u);
  expectWellFormed(again, "surface.svg");

  // "bitmap": one raster of the canvas and no shapes.
  const std::string bitmap = bytesOf(a->outSVG2("bitmap"));
  EXPECT_NE(bitmap.find("<image x='0' y='0' width='60' height='40' "
                        "xlink:href='data:image/png;base64,"),
            std::string::npos);
  EXPECT_EQ(bitmap.find("<line"), std::string::npos);
  expectWellFormed(bitmap, "bitmap.svg");

  // A file that cannot be opened neither applies nor empties the options.
  a->setOutputOptions("noxmldecl");
  EXPECT_FALSE(a->outSVG("/nonexistent-folder/x.svg", "compress"));
  EXPECT_NE(a.recording().getOutputOption("noxmldecl"), nullptr);
}

TEST(SvgOutput, FailingStreamIsAFailedOutput) {
  Area a(60, 40);
  a->line(0, 0, 59, 39, 0xFF0000, 1);
  for (const char* options : {"", "compress"}) {
    SCOPED_TRACE(options);
    LimitedStream out(100);
    EXPECT_FALSE(a->writeSVG(out, options));
  }
}

// A symbol that merges itself, directly or through another surface, is a
// null symbol: nothing drawn for it, and the document stays valid.
TEST(SvgOutput, SymbolMergingItselfDrawsNothing) {
  // Recordings without surfaces: merging holds no reference, so the cycle
  // leaks nothing.
  MetaDrawImpl a(nullptr);
  MetaDrawImpl b(nullptr);
  a.setSize(50, 50, 0xFFFFFFu);
  b.setSize(20, 20, 0xFF000000u);
  a.line(0x00FF00u, 1, 0, 0, 10, 10);
  a.mergeWithScaling(&a, 0, 0, 50, 50, 0);
  b.line(0x0000FFu, 1, 0, 0, 5, 5);
  b.mergeWithScaling(&a, 0, 0, 20, 20, 0);
  a.mergeWithScaling(&b, 10, 10, 20, 20, 0);
  qor::ostrstream out;
  ASSERT_TRUE(a.writeSVG(out));
  const std::string svg = bytesOf(out.bytes());
  expectWellFormed(svg, "self_merge.svg");
  // b's symbol holds its own line and no use of a; a's own merge draws nothing.
  const std::string doc = SvgDevice::normalised(svg);
  EXPECT_NE(doc.find("<symbol id='g1' viewBox='0 0 20 20'"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("#g2"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("<use x='0' y='0' width='50' height='50'"), std::string::npos) << doc;
}

// A super-pixel block is drawn through the raster side with the clip and the
// symbols recorded before it.
TEST(SvgOutput, SuperPixelBlockKeepsTheClipBeforeIt) {
  MetaDrawImpl rec(nullptr);
  rec.setSize(100, 80, 0xFFFFFFu);
  rec.setClipRect(0, 0, 49, 79);
  rec.beginSuperPixelMode();
  const double xs[4] = {0, 99, 99, 0};
  const double ys[4] = {0, 0, 79, 79};
  rec.polygon(DoubleArray(4, xs), DoubleArray(4, ys), 0xFF0000u, 0xFF0000u);
  rec.commitSuperPixels();
  rec.line(0xFF00u, 1, 0, 0, 10, 10);
  qor::ostrstream out;
  ASSERT_TRUE(rec.writeSVG(out));
  const std::string svg = bytesOf(out.bytes());
  EXPECT_NE(svg.find("<image x='0' y='0' width='50' height='80'"), std::string::npos)
      << svg.substr(0, 1200);
  EXPECT_NE(svg.find("<line "), std::string::npos);  // the replay goes on after the block
  expectWellFormed(svg, "super_pixels.svg");
}

TEST(SvgOutput, RecordingBeingReplayedYieldsNoDevice) {
  MetaDrawImpl rec(nullptr);
  rec.replayDepth = 1;
  EXPECT_EQ(rec.createSVG(nullptr), nullptr);
  qor::ostrstream out;
  EXPECT_FALSE(rec.writeSVG(out));
  rec.replayDepth = 0;
}

// Every kind of drawing the surface records, as a document xmllint accepts
// and rsvg-convert draws.
TEST(SvgOutput, PrimitivesDrawLikeThePng) {
  ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS);
  Area a(200, 160);
  a->rect(5, 5, 60, 40, 0x000080, 0xFF8080, 0);
  a->circle(120, 30, 25, 20, 0x004000, 0x80FF80);
  const int32_t stops[6] = {0, 0xFF0000, 128, 0x00FF00, 256, 0x0000FF};
  const int32_t grad = a->linearGradientColor2(10, 60, 90, 60, false, 6, stops);
  a->rect(10, 60, 90, 100, kNone, grad, 0);
  const int32_t angle = a->angleGradientColor(6, stops, 150, 100, 0, 360, 30, 30);
  a->circle(150, 100, 30, 30, kNone, angle);
  a->line(10, 120, 190, 150, a->dashLineColor(0x303030, 0x0404), 2);
  TTFText* t = a->text3("Hello <*color=FF0000*>SVG", "LiberationSans-Regular.ttf", 11);
  if (t) {
    t->draw(10, 140, 0x000000, 7);
    t->destroy();
  }
  const std::string png = bytesOf(a->outPNG3());
  writeFile(outputPath("primitives_own.png"), png);
  const std::string svg = bytesOf(a->outSVG3());
  expectWellFormed(svg, "primitives.svg");
  const PngImage own = readPng(png.data(), png.size());
  const PngImage drawn =
      renderWithRsvg(outputPath("primitives.svg"), outputPath("primitives_rsvg.png"));
  EXPECT_LE(differingShare(own, drawn, 100), 0.04);
}

}  // namespace
}  // namespace zd::test

namespace zd::test {
namespace {

// A relative gradient's points are fractions of the drawing: (0, 0) to
// (1, 0) on a drawing 400 wide runs from x 0 to x 400.
TEST(SvgOutput, RelativeGradientTakesTheDrawingSize) {
  MetaDrawImpl rec(nullptr);
  rec.setSize(400, 100, 0xFF000000u);
  const uint32_t stops[4] = {0, 0xFF0000, 256, 0x0000FF};
  ASSERT_TRUE((rec.record<Op::RelativeLinearGradientColor>(0xFFFE0001u, 0.0, 0.0, 1.0, 0.0, false,
                                                           ColorArray(4, stops))));
  qor::ostrstream out;
  ASSERT_TRUE(rec.writeSVG(out));
  const std::string svg = bytesOf(out.bytes());
  EXPECT_NE(svg.find("x1='0.5' y1='0.5' x2='400.5' y2='0.5'"), std::string::npos) << svg;
  expectWellFormed(svg, "relative.svg");
}

}  // namespace
}  // namespace zd::test

namespace zd::test {
namespace {

// A pattern from an image file embeds the file's own bytes, with its size
// and MIME type from the header.
TEST(SvgOutput, PatternFromAnImageFile) {
  Area tile(3, 2, 0x336699);
  const std::string png = bytesOf(tile->outPNG3());
  const std::string path = outputPath("tile.png");
  writeFile(path, png);
  Area a(40, 30);
  SvgDevice dev(&a.recording());
  dev->setSize(40, 30, 0xFF000000u);
  dev->patternColor2(0xFFFE0001u, path.c_str(), 5, 6);
  dev->roundedRect(0, 0, 9, 9, 0, 0, 0, 0, 0xFFFE0001u, 0xFFFE0001u, 0xFFFE0001u, 0xFFFE0001u,
                   0xFFFE0001u);
  const std::string defs = dev.defs();
  EXPECT_EQ(defs.rfind("<pattern id='b1' patternUnits='userSpaceOnUse' x='5' y='6' width='3' "
                       "height='2'><image x='0' y='0' width='3' height='2' "
                       "xlink:href='data:image/png;base64,iVBOR",
                       0),
            0u)
      << defs;
  EXPECT_NE(dev.body().find("fill='url(#b1)'"), std::string::npos);
  expectWellFormed(dev.doc(), "pattern_file.svg");
}

}  // namespace
}  // namespace zd::test
