// The PDF brushes: gradient and lighting functions, soft masks, patterns,
// zones, the stop counts the functions cannot take, transformed radial
// gradients, repeating gradients (the ring cell of the primitive sheet, many
// stops, and hundreds of periods to the far corner of a large page, rendered
// by pdftoppm against the PNG) and angle gradients far larger than the
// drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../examples/primitive_sheet.h"
#include "support/page_compare.h"
#include "vector/pdf_test_support.h"

namespace zd::test {
namespace {

constexpr uint32_t kId = 0xFFFE0001u;
constexpr uint32_t kNone = 0xFF000000u;

size_t count(const std::string& s, const std::string& w) {
  size_t n = 0;
  for (size_t at = s.find(w); at != std::string::npos; at = s.find(w, at + w.size())) ++n;
  return n;
}

std::string allDictionaries(const PdfDevice& d) {
  std::string s;
  for (const auto& o : d->objects())
    if (o) s += o->dictionary + "\n";
  return s;
}

// Gradient stop lists travel as colour words: the same bits as the ints
// written here.
ColorArray colourWords(int32_t count, const int32_t* words) {
  return ColorArray(count, reinterpret_cast<const uint32_t*>(words));
}

std::string streamOf(const PdfDevice& d, size_t n) {
  const auto& o = d->objects()[n];
  return std::string(o->stream.begin(), o->stream.end());
}

TEST(PdfBrushes, AnOpaqueTwoStopGradientIsThreeSampledFunctions) {
  PdfDevice d;
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x0000FF};
  d->linearGradientColor(kId, colourWords(4, stops), false, 0, 0, 99, 0);
  const std::string piece = d->paintPath("P ", kNone, kId);
  EXPECT_EQ(piece, "q /Pattern cs/P0 scn P f* Q ");
  EXPECT_EQ(streamOf(d, 3), std::string("\xFF\x00", 2));
  EXPECT_EQ(streamOf(d, 4), std::string("\x00\x00", 2));
  EXPECT_EQ(streamOf(d, 5), std::string("\x00\xFF", 2));
  const std::string all = allDictionaries(d);
  EXPECT_NE(all.find("/ShadingType 2 /Coords[ 0.5 -0.5 99.5 -0.5 ] /Extend[true true] "
                     "/ColorSpace/DeviceRGB /Function[ 3 0 R 4 0 R 5 0 R ] "),
            std::string::npos);
  EXPECT_EQ(all.find("SMask"), std::string::npos);
  EXPECT_EQ(all.find("/ca"), std::string::npos);
}

TEST(PdfBrushes, VaryingTransparencyIsASoftMaskAndConstantOneAState) {
  {
    PdfDevice d;
    const int32_t stops[4] = {0, 0xFF0000, 256, static_cast<int32_t>(0x80FF0000u)};
    d->linearGradientColor(kId, colourWords(4, stops), false, 0, 0, 99, 0);
    const std::string piece = d->paintPath("P ", kNone, kId);
    EXPECT_EQ(piece.rfind("q /Pattern cs/P1 scn /G0 gs P f* Q ", 0), 0u) << piece;
    const std::string all = allDictionaries(d);
    EXPECT_NE(all.find("/SMask<</S/Luminosity/G "), std::string::npos);
    EXPECT_NE(all.find("/Group<</S/Transparency/CS/DeviceGray/I true>>"), std::string::npos);
    // A second paint: a new mask form and state.
    const size_t objects = d->objects().size();
    (void)d->paintPath("P ", kNone, kId);
    EXPECT_EQ(d->objects().size(), objects + 2);
  }
  PdfDevice d;
  const int32_t stops[4] = {0, static_cast<int32_t>(0x80FF0000u), 256,
                            static_cast<int32_t>(0x800000FFu)};
  d->linearGradientColor(kId, colourWords(4, stops), false, 0, 0, 99, 0);
  EXPECT_EQ(d->paintPath("P ", kNone, kId), "q /Pattern cs/P0 scn /G0 gs P f* Q ");
}

TEST(PdfBrushes, ASoftMaskOverTextPaintsNoPath) {
  PdfDevice d;
  const int32_t stops[4] = {0, 0xFF0000, 256, static_cast<int32_t>(0x80FF0000u)};
  d->linearGradientColor(kId, colourWords(4, stops), false, 0, 0, 99, 0);
  d->append(d->paintPath("BT /F0 12 Tf [<41>] TJ ET ", kNone, kId));
  const std::string doc = readablePdf(d.doc(), "pdf_soft_mask_text.pdf");
  EXPECT_NE(doc.find("SCN BT /F0 12 Tf [<41>] TJ ET"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("ET  B*"), std::string::npos);
  EXPECT_EQ(doc.find("ET B*"), std::string::npos);
}

TEST(PdfBrushes, RepeatingGradientsRepeatOverThePage) {
  PdfDevice d(200, 100);
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x0000FF};
  d->linearGradientColor(kId, colourWords(4, stops), true, 0, 0, 50, 0);
  (void)d->paintPath("P ", kNone, kId);
  const std::string all = allDictionaries(d);
  EXPECT_NE(all.find("/Coords[ -49.5 -0.5 200.5 -0.5 ] /Domain[ -1 4 ] "), std::string::npos)
      << all;
  EXPECT_EQ(count(all, "/FunctionType 4 /Domain[ -1 4 ] /Range[0 1] "), 3u) << all;
}

// Radial gradients repeat in whole radii out to the farthest corner of the
// page, linear lighting in whole axis lengths, each period one unit of the
// shading's domain; radial lighting has no repeat.
TEST(PdfBrushes, RepeatingRadialGradientsAndLightingRepeatOverThePage) {
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x0000FF};
  const int32_t light[4] = {0, 512, 256, 2048};
  struct Case {
    const char* what;
    bool periodic;
    const char* coords;
    const char* domain;  // null: no repeat
  };
  const Case cases[] = {
      {"radial", true, "/Coords[ 50 -50 0 50 -50 80 ] ", "/Domain[ 0 8 ] "},
      {"radial", false, "/Coords[ 50 -50 0 50 -50 10 ] ", nullptr},
      {"lighting", true, "/Coords[ 0 0 0 -100 ] ", "/Domain[ 0 2 ] "},
      {"lighting", false, "/Coords[ 0 0 0 -50 ] ", nullptr},
  };
  for (const Case& c : cases) {
    PdfDevice d(c.what[0] == 'r' ? 100 : 200, 100);
    if (c.what[0] == 'r')
      d->radialGradientColor(kId, 50, 50, 10, 10, colourWords(4, stops), c.periodic);
    else
      d->linearLightingColor(kId, IntArray(4, light), 0x808080, c.periodic, 0, 0, 0, 50);
    (void)d->paintPath("P ", kNone, kId);
    const std::string all = allDictionaries(d);
    SCOPED_TRACE(std::string(c.what) + (c.periodic ? " repeating" : " once"));
    if (c.domain) {
      EXPECT_NE(all.find(std::string(c.coords) + c.domain), std::string::npos) << all;
      EXPECT_NE(all.find(std::string("/FunctionType 4 ") + c.domain), std::string::npos) << all;
    } else {
      EXPECT_NE(all.find(c.coords), std::string::npos) << all;
      EXPECT_EQ(all.find("/Domain[ "), std::string::npos) << all;
      EXPECT_EQ(all.find("/FunctionType 4"), std::string::npos) << all;
    }
  }
  PdfDevice d(100, 100);
  d->radialLightingColor(kId, IntArray(4, light), 0x808080, 50, 50, 10, 10);
  (void)d->paintPath("P ", kNone, kId);
  EXPECT_NE(allDictionaries(d).find("/Coords[ 50 -50 0 50 -50 10 ] "), std::string::npos);
}

// The ring cell of the primitive sheet (a repeating radial gradient) as
// pdftoppm draws the PDF and as the PNG has it: rings in both, within the
// tolerance of the chart comparison (at most 6% of the pixels more than 48
// apart in a channel). Drawn once, the PDF shows one blob: about 16% differ.
TEST(PdfBrushes, TheRingsOfTheSheetLookLikeItsPng) {
  ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS);
  CDrawArea* sheet = CDrawArea_create();
  ASSERT_NE(sheet, nullptr);
  drawPrimitiveSheet(sheet);
  const std::string path = pdfOutputPath("pdf_primitive_sheet.pdf");
  ASSERT_TRUE(CDrawArea_outPDF(sheet, path.c_str()));
  int status = -1;
  runTool("pdftoppm -r 96 -png -singlefile '" + path + "' '" +
              pdfOutputPath("pdf_primitive_sheet") + "'",
          &status);
  ASSERT_EQ(status, 0);
  CDrawArea* page = CDrawArea_create();
  ASSERT_TRUE(CDrawArea_loadPNG(page, pdfOutputPath("pdf_primitive_sheet.png").c_str()));
  ASSERT_EQ(CDrawArea_getWidth(page), kColumns * kCell);
  ASSERT_EQ(CDrawArea_getHeight(page), kRows * kCell);
  const int differ = pixelsBeyondTolerance(sheet, page, cellX(15), cellY(15), kCell, kCell);
  CDrawArea_destroy(page);
  CDrawArea_destroy(sheet);
  EXPECT_LT(differ, kCell * kCell * 6 / 100) << differ;
}

// The spread of green in the n x n window at (x0, y0): a flat colour has
// none, fine rings or stripes a wide one.
double greenSpread(CDrawArea* a, int x0, int y0, int n) {
  double sum = 0, sum2 = 0;
  for (int y = y0; y < y0 + n; ++y)
    for (int x = x0; x < x0 + n; ++x) {
      const double g = (CDrawArea_getPixel(a, x, y) >> 8) & 0xFF;
      sum += g;
      sum2 += g * g;
    }
  const double count = static_cast<double>(n) * n, mean = sum / count;
  return std::sqrt(std::max(sum2 / count - mean * mean, 0.0));
}

// Repeating gradients of a period of about 2 px from the corner of a 1200 x
// 1200 page, some 850 periods to the far corner: there the PDF repeats as the
// PNG does, not one flat colour. pdftoppm draws 20 x 20 windows on the
// diagonal at four times the page's 96 dpi (at one pixel a pixel it samples
// a period only twice and halves the rings' contrast, and at four times it
// still keeps some 87% of it); the two are compared by the spread of their
// green, since their rings drift apart in phase (the raster's period is
// 256/255 of the PDF's) and the raster meets a 2.8 px stripe at a few
// phases only.
TEST(PdfBrushes, RepeatingGradientsReachTheFarCornerOfALargePage) {
  ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS);
  struct Case {
    const char* name;
    bool radial;
  };
  for (const Case c : {Case{"pdf_repeat_radial", true}, Case{"pdf_repeat_linear", false}}) {
    SCOPED_TRACE(c.name);
    CDrawArea* area = CDrawArea_create();
    ASSERT_NE(area, nullptr);
    CDrawArea_setSize(area, 1200, 1200, 0xFFFFFF);
    const int colour =
        c.radial ? CDrawArea_radialGradientColor(area, 0, 0, 2, 2, 0x000000, 0x00FF00, true)
                 : CDrawArea_linearGradientColor(area, 0, 0, 2, 2, 0x000000, 0x00FF00, true);
    CDrawArea_rect(area, 0, 0, 1199, 1199, colour, colour, 0);
    const std::string base = pdfOutputPath(c.name);
    ASSERT_TRUE(CDrawArea_outPNG(area, (base + ".png").c_str()));
    ASSERT_TRUE(CDrawArea_outPDF(area, (base + ".pdf").c_str()));
    CDrawArea_destroy(area);
    checkPdfFile(base + ".pdf");
    CDrawArea* png = CDrawArea_create();
    ASSERT_TRUE(CDrawArea_loadPNG(png, (base + ".png").c_str()));
    for (const int at : {10, 590, 1170}) {
      SCOPED_TRACE(at);
      const std::string window = base + "_" + std::to_string(at);
      int status = -1;
      runTool("pdftoppm -r 384 -x " + std::to_string(4 * at) + " -y " + std::to_string(4 * at) +
                  " -W 80 -H 80 -png -singlefile '" + base + ".pdf' '" + window + "'",
              &status);
      ASSERT_EQ(status, 0);
      CDrawArea* pdf = CDrawArea_create();
      ASSERT_TRUE(CDrawArea_loadPNG(pdf, (window + ".png").c_str()));
      ASSERT_EQ(CDrawArea_getWidth(pdf), 80);
      const double want = greenSpread(png, at, at, 20), got = greenSpread(pdf, 0, 0, 80);
      CDrawArea_destroy(pdf);
      EXPECT_GT(want, 60);
      EXPECT_NEAR(got, want, want / 5);
    }
    CDrawArea_destroy(png);
  }
}

// A repeating gradient of six stops, one of them half transparent, over a
// black band: each period of the PDF, pdftoppm at 96 dpi, has the colours
// and transparency of the PNG's (at most 6% of the pixels more than 48 apart
// in a channel).
TEST(PdfBrushes, RepeatingGradientsOfManyStopsLookLikeTheirPng) {
  ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS);
  const int stops[12] = {0,   0xFF0000, 40,  0xFFFF00, 90,  0x00FF00,
                         128, static_cast<int>(0x800000FFu), 200, 0xFF00FF, 256, 0xFF0000};
  for (const bool radial : {true, false}) {
    SCOPED_TRACE(radial ? "radial" : "linear");
    CDrawArea* area = CDrawArea_create();
    ASSERT_NE(area, nullptr);
    CDrawArea_setSize(area, 300, 200, 0xFFFFFF);
    CDrawArea_rect(area, 0, 90, 299, 110, 0, 0, 0);
    const int colour =
        radial ? CDrawArea_radialGradientColor2(area, 80, 60, 40, 25, stops, 12, true)
               : CDrawArea_linearGradientColor2(area, 50, 20, 110, 60, stops, 12, true);
    CDrawArea_rect(area, 0, 0, 299, 199, colour, colour, 0);
    const std::string base =
        pdfOutputPath(radial ? "pdf_repeat_stops_radial" : "pdf_repeat_stops_linear");
    ASSERT_TRUE(CDrawArea_outPDF(area, (base + ".pdf").c_str()));
    checkPdfFile(base + ".pdf");
    int status = -1;
    runTool("pdftoppm -r 96 -png -singlefile '" + base + ".pdf' '" + base + "'", &status);
    ASSERT_EQ(status, 0);
    CDrawArea* page = CDrawArea_create();
    ASSERT_TRUE(CDrawArea_loadPNG(page, (base + ".png").c_str()));
    ASSERT_EQ(CDrawArea_getWidth(page), 300);
    const int differ = pixelsBeyondTolerance(area, page, 0, 0, 300, 200);
    CDrawArea_destroy(page);
    CDrawArea_destroy(area);
    EXPECT_LT(differ, 300 * 200 * 6 / 100) << differ;
  }
}

TEST(PdfBrushes, StitchedGradientsScaleTheirBounds) {
  PdfDevice d;
  const int32_t stops[6] = {0, 0xFF0000, 64, 0x00FF00, 128, 0x0000FF};
  d->linearGradientColor(kId, colourWords(6, stops), false, 0, 0, 99, 0);
  const std::string all = allDictionaries(d);
  EXPECT_NE(all.find("/FunctionType 3/Domain[0 1]/Functions[ 3 0 R 3 0 R ] /Bounds[ 0.5 ] "
                     "/Encode[ 1 0 0 0 ] "),
            std::string::npos)
      << all;
  // A no-colour stop between two colours: the alpha fades out and in.
  PdfDevice e;
  const int32_t fade[6] = {0, 0xFF0000, 128, static_cast<int32_t>(kNone), 256, 0x0000FF};
  e->linearGradientColor(kId, colourWords(6, fade), false, 0, 0, 99, 0);
  EXPECT_NE(allDictionaries(e).find("/Encode[ 1 0 0 1 ] "), std::string::npos);
}

TEST(PdfBrushes, LightingPointsBecomeShadesOfOpacity) {
  PdfDevice d;
  const int32_t values[6] = {0, 512, 128, 1024, 256, 2048};
  d->linearLightingColor(kId, IntArray(6, values), 0x808080, false, 0, 0, 0, 100);
  const std::string all = allDictionaries(d);
  EXPECT_NE(all.find("/Bounds[ 0.5 0.5000038147 ] /Encode[ 0.5019607843 0 0 0 0 0.5019607843 ] "),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("/Encode[ 0 0 0 1 1 1 ] "), std::string::npos) << all;
}

TEST(PdfBrushes, TooFewStopsPaintAColourOrNothing) {
  PdfDevice d;
  const int32_t one[2] = {0, 0x00FF00};
  d->linearGradientColor(kId, colourWords(2, one), false, 0, 0, 99, 0);
  EXPECT_EQ(d->paintPath("P ", kNone, kId), "q 0 1 0 rg P f* Q ");
  const int32_t odd[3] = {0, 0x00FF00, 256};
  d->radialGradientColor(kId + 1, 10, 10, 5, 5, colourWords(3, odd), false);
  EXPECT_EQ(d->paintPath("P ", kNone, kId + 1), "q 0 1 0 rg P f* Q ");
  d->linearGradientColor(kId + 2, colourWords(0, nullptr), false, 0, 0, 99, 0);
  EXPECT_EQ(d->paintPath("P ", kNone, kId + 2), "");
  // A lighting of only neutral points: the base colour, no overlay.
  const int32_t neutral[4] = {0, 1024, 256, 1024};
  d->linearLightingColor(kId + 3, IntArray(4, neutral), 0x0000FF, false, 0, 0, 0, 9);
  EXPECT_EQ(d->paintPath("P ", kNone, kId + 3), "q 0 0 1 rg P f* Q ");
}

TEST(PdfBrushes, RadialGradientsSqueezeTheirCirclesWithOneMatrix) {
  PdfDevice d;
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x0000FF};
  d->radialGradientColor(kId, 50, 40, 100, 50, colourWords(4, stops), false);
  (void)d->paintPath("P ", kNone, kId);
  std::string all = allDictionaries(d);
  EXPECT_NE(all.find("/ShadingType 3 /Coords[ 50 -80 0 50 -80 100 ] "), std::string::npos) << all;
  EXPECT_NE(all.find("/Matrix[1 0 0 0.5 0 0] "), std::string::npos) << all;
  // Transformed: one matrix, the product.
  d->transformedColor(kId + 1, kId, 2 * 4096, 0, 0, 0, 4096, 0);
  (void)d->paintPath("P ", kNone, kId + 1);
  all = allDictionaries(d);
  EXPECT_NE(all.find("/Matrix[ 0.5 0 0 0.5 0 0 ] "), std::string::npos) << all;
  for (const auto& o : d->objects())
    if (o) {
      EXPECT_LE(count(o->dictionary, "/Matrix"), 1u) << o->dictionary;
    }
}

// Each kind of pattern matrix, as the last pattern made ends: the fixed
// squeeze and origin entries open with their first number, a transform with
// a blank; every entry ends with "] ".
TEST(PdfBrushes, PatternMatricesAreWrittenInTheseBytes) {
  enum Kind { kLinear, kRadial, kPattern };
  struct Case {
    Kind kind;
    bool transformed;  // wrapped in a transform that halves x
    const char* ending;
  };
  const Case cases[] = {
      {kLinear, true, "/Matrix[ 0.5 0 0 1 0 0 ] "},
      {kRadial, false, "/Matrix[1 0 0 0.5 0 0] "},
      {kRadial, true, "/Matrix[ 0.5 0 0 0.5 0 0 ] "},
      {kPattern, false, "/Matrix[1 0 0 1 5 -7 ] "},
      {kPattern, true, "/Matrix[ 0.5 0 0 1 2.5 7 ] "},
  };
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x0000FF};
  const uint32_t px[2] = {0xFF0000, 0x00FF00};
  for (const Case& c : cases) {
    PdfDevice d;
    const ColorArray words = colourWords(4, stops);
    if (c.kind == kLinear) d->linearGradientColor(kId, words, false, 0, 0, 99, 0);
    if (c.kind == kRadial) d->radialGradientColor(kId, 50, 40, 100, 50, words, false);
    if (c.kind == kPattern) d->patternColor(kId, ColorArray(2, px), 2, 1, 5, 7);
    if (c.transformed) d->transformedColor(kId + 1, kId, 2 * 4096, 0, 0, 0, 4096, 0);
    EXPECT_EQ(d->paintPath("P ", kNone, c.transformed ? kId + 1 : kId),
              "q /Pattern cs/P0 scn P f* Q ");
    const std::string pattern = d.dict(d->objects().size() - 1);
    const std::string ending = c.ending;
    EXPECT_TRUE(pattern.size() >= ending.size() &&
                pattern.compare(pattern.size() - ending.size(), ending.size(), ending) == 0)
        << c.ending << " ending " << pattern;
  }
}

TEST(PdfBrushes, PatternsAndZones) {
  PdfDevice d(400, 300);
  const uint32_t px[8] = {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00,
                          0x0000FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF};
  d->patternColor(kId, ColorArray(8, px), 4, 2, 5, 7);
  EXPECT_EQ(d->paintPath("P ", kNone, kId), "q /Pattern cs/P0 scn P f* Q ");
  const auto& pattern = d->objects().back();
  EXPECT_NE(pattern->dictionary.find("/Matrix[1 0 0 1 5 -7 ] "), std::string::npos)
      << pattern->dictionary;
  EXPECT_EQ(std::string(pattern->stream.begin(), pattern->stream.end()),
            "q 4 0 0 2 0 0 cm /X0 Do Q ");
  d->zoneColor(kId + 1, true, 100, 0xFF0000, 0x0000FF);
  EXPECT_EQ(d->paintPath("P ", kNone, kId + 1),
            "q 1 0 0 rg 0 -300 400 200 re W n P f* Q q 0 0 1 rg 0 -100 400 100 re W n P f* Q ");
}

TEST(PdfBrushes, HugeAngleGradientsCostNoMoreThanTheDrawing) {
  PdfDevice d(100, 100);
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x0000FF};
  d->angleGradientColor(kId, colourWords(4, stops), 50, 50, 0, 360, 0, 1e6);
  const std::string all = allDictionaries(d);
  EXPECT_NE(all.find("/Subtype/Image/Width 100 /Height 100 "), std::string::npos) << all;
  d->angleGradientColor(kId + 1, colourWords(4, stops), 1e12, 50, 0, 360, 0, 10);
  EXPECT_EQ(d->paintPath("P ", kNone, kId + 1), "");
}

TEST(PdfBrushes, TransparentImagesCarryASoftMask) {
  PdfDevice d;
  const uint32_t opaque[2] = {0xFF0000, 0x00FF00};
  EXPECT_EQ(d->addPdfImage(ColorArray(2, opaque), 2), 3);
  EXPECT_EQ(d.dict(3).find("/SMask"), std::string::npos);
  const uint32_t half[2] = {0x80FF0000u, 0x00FF00};
  const int32_t n = d->addPdfImage(ColorArray(2, half), 2);
  EXPECT_EQ(n, 5);
  EXPECT_NE(d.dict(5).find("/SMask 4 0 R "), std::string::npos);
  EXPECT_EQ(streamOf(d, 4), std::string("\x7F\xFF", 2));
  EXPECT_EQ(d->addPdfImage(ColorArray(1, opaque), 2), -1);
}

}  // namespace
}  // namespace zd::test
