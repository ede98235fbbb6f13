// PDF output through the shared library as a caller uses it: a chart as
// format code 7 and as ".pdf", drawings through outPDF and outPDF2, and
// multi-page documents, every file checked by qpdf, ghostscript and pdfinfo,
// and a chart's page rendered by pdftoppm compared with the chart's PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/page_compare.h"
#include "support/pdf_tools.h"
#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

std::string outputPath(const std::string& name) {
  return std::string(ZUDORI_TEST_OUTPUT) + "/" + name;
}

using zd::test::checkPdfFile;
using zd::test::readBytes;

std::string run(const std::string& command, int* status = nullptr) {
  return zd::test::runTool(command, status);
}

class PdfOutputApi : public ::testing::Test {
 protected:
  void SetUp() override {
    ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS);
    setenv("SOURCE_DATE_EPOCH", "0", 1);
  }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
};

// A line chart of 480 x 360 with a title, a legend, a gradient and a
// half-transparent area.
CBaseChart* makeChart() {
  static const double a[] = {30, 45, 38, 60, 52, 70, 64};
  static const double b[] = {20, 25, 35, 30, 42, 40, 55};
  CXYChart* xy = CXYChart_create(480, 360, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_addTitle(chart, "Orders", "bold", 12, 0x000000, kNone, kNone);
  const int gradient = CBaseChart_linearGradientColor(chart, 0, 40, 0, 320, 0xE0E8FF, 0xFFFFFF, false);
  CXYChart_setPlotArea(xy, 50, 40, 400, 280, gradient, -1, 0x808080, 0xD0D0D0, 0xD0D0D0);
  CBaseChart_addLegend(chart, 60, 45, false, "", 9);
  CXYChart_addLineLayer(xy, a, 7, 0xC03030, "North", 0);
  CXYChart_addScatterLayer(xy, nullptr, 0, b, 7, "South", 7, 9, 0x602060C0, 0x2060C0);
  return chart;
}

TEST_F(PdfOutputApi, AChartAsCodeSevenLooksLikeItsPng) {
  CBaseChart* chart = makeChart();
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 7, &data, &length));
  const std::string pdf(data, static_cast<size_t>(length));
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  const std::string path = outputPath("api_chart.pdf");
  std::ofstream(path, std::ios::binary) << pdf;
  const std::string info = checkPdfFile(path);
  EXPECT_NE(info.find("Page size: 360 x 270 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages: 1"), std::string::npos) << info;
  // The same bytes through the file name.
  const std::string named = outputPath("api_chart_named.pdf");
  ASSERT_TRUE(CBaseChart_makeChart(chart, named.c_str()));
  EXPECT_EQ(readBytes(named), pdf);

  CDrawArea* image = CBaseChart_makeChart3(chart);
  int status = -1;
  run("pdftoppm -r 96 -png -singlefile '" + path + "' '" + outputPath("api_chart_pdf") + "'",
      &status);
  ASSERT_EQ(status, 0);
  CDrawArea* page = CDrawArea_create();
  ASSERT_TRUE(CDrawArea_loadPNG(page, outputPath("api_chart_pdf.png").c_str()));
  ASSERT_EQ(CDrawArea_getWidth(page), 480);
  ASSERT_EQ(CDrawArea_getHeight(page), 360);
  // Text is drawn in other fonts and edges are anti-aliased differently:
  // at most 6% of the pixels may differ by more than 48 in a channel.
  const int differ = zd::test::pixelsBeyondTolerance(image, page, 0, 0, 480, 360);
  CDrawArea_destroy(page);
  EXPECT_LT(differ, 480 * 360 * 6 / 100) << differ;
  CBaseChart_destroy(chart);
}

TEST_F(PdfOutputApi, DrawingsAndMultiPageDocuments) {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 200, 100, 0xFFFFFF);
  CDrawArea_rect(area, 10, 10, 100, 60, 0x000000, 0xFF8000, 0);
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CDrawArea_outPDF2(area, &data, &length));
  EXPECT_GT(length, 100);
  const std::string file = outputPath("api_drawing.pdf");
  ASSERT_TRUE(CDrawArea_outPDF(area, file.c_str()));
  EXPECT_NE(checkPdfFile(file).find("150 x 75 pts"), std::string::npos);

  CMultiPagePDF_destroy(nullptr);
  CMultiPagePDF* pdf = CMultiPagePDF_create();
  data = "x";
  length = 5;
  EXPECT_EQ(CMultiPagePDF_outPDF2(pdf, &data, &length), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0);
  CMultiPagePDF_addPage(pdf, area);
  CDrawArea_setOutputOptions(area, "bitmap");
  CMultiPagePDF_addPage(pdf, area);
  const int n = CMultiPagePDF_outPDF2(pdf, &data, &length);
  EXPECT_EQ(n, length);
  ASSERT_GT(n, 0);
  const std::string two = outputPath("api_two_pages.pdf");
  ASSERT_TRUE(CMultiPagePDF_outPDF(pdf, two.c_str()));
  EXPECT_EQ(readBytes(two), std::string(data, static_cast<size_t>(length)));
  EXPECT_NE(checkPdfFile(two).find("Pages: 2"), std::string::npos);
  // The raster page holds an image.
  EXPECT_NE(run("pdfimages -list '" + two + "'").find("image     200   100"), std::string::npos);
  CMultiPagePDF_destroy(pdf);
  CDrawArea_destroy(area);
}

}  // namespace
