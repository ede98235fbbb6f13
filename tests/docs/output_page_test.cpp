// docs/output.md against the library: every row of its tables of formats,
// output options, raster settings, image-map attributes, links and default
// queries, KVG records and KVG colours, checked through the C interface.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <iterator>

#include <gtest/gtest.h>

#include "docs/doc_page.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"
#include "zudori/zudori.h"

namespace zd::docs {
namespace {

// The code spans of a cell, in order.
std::vector<std::string> spansOf(const std::string& cell) {
  std::vector<std::string> spans;
  // Backticks are taken in pairs. The search for the next opening one resumes behind the closing
  // one, so "`.a` or `.b`" gives ".a" and ".b", and " or " is not mistaken for a span. An opening
  // backtick without a partner ends the loop and its text is dropped.
  for (size_t at = cell.find('`'); at != std::string::npos;) {
    const size_t end = cell.find('`', at + 1);
    if (end == std::string::npos) break;
    spans.push_back(cell.substr(at + 1, end - at - 1));
    at = cell.find('`', end + 1);
  }
  return spans;
}

// "89 50 4E" as bytes.
std::string hexBytes(const std::string& text) {
  std::string bytes;
  std::istringstream in(text);
  // Blanks separate the bytes, and stoi throws on a word that does not start with a hex number, so
  // a malformed cell fails the test. An empty text gives an empty string, which the formats test
  // rejects because every output would start with it.
  for (std::string byte; in >> byte;) bytes += static_cast<char>(std::stoi(byte, nullptr, 16));
  return bytes;
}

// The search goes on behind the inserted text, so a replacement is not scanned again: "&amp;amp;"
// with "&amp;" turned into "&" becomes "&amp;", one level of decoding. The text to look for must
// not be empty, as an empty one is found everywhere and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Copies by length, so zero bytes inside binary output are kept. Null data or a length of zero or
// less gives an empty string. The tests hold on to these copies rather than to the library's
// pointers, because the same pointer variables are often passed to the next output call.
std::string bytesOf(const char* data, int length) {
  return data && length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string();
}

// Fixture that loads the page once for the whole suite. The tests share it and only read it, so
// they can run in any order; a chart or area is made and destroyed inside the test that needs it.
class OutputPage : public testing::Test {
 protected:
  static void SetUpTestSuite() { page_ = new Page(loadPage("output.md")); }
  static void TearDownTestSuite() {
    delete page_;
    page_ = nullptr;
  }
  // Usable only between SetUpTestSuite and TearDownTestSuite, since it goes through page_, which
  // is null outside them.
  static const Table& table(const char* name) { return page_->table(name); }

  static Page* page_;
};

Page* OutputPage::page_ = nullptr;

// The page's chart: three bars under a title, as examples/docs_output.c draws it.
CBaseChart* salesChart() {
  // The plot area set below spans x 40 to 300 and y 30 to 170. The coordinates in the page's area
  // table and in AreaTableIsTheFirstAreaOfTheChartsMap rest on these sizes and values, so a change
  // here has to be carried over to both. The caller destroys the returned chart; xy is another
  // handle to the same one.
  static const char* kQuarters[3] = {"Q1", "Q2", "Q3"};
  static const double kSales[3] = {42, 65, 53};
  CXYChart* xy = CXYChart_create(320, 200, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_addTitle(chart, "Sales", "bold", 11, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 40, 30, 260, 140, 0xFFFFFF, ZD_TRANSPARENT, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CXYChart_addBarLayer(xy, kSales, 3, 0x2F6DB5, "Sales", 0);
  CAxis_setLabels(CXYChart_xAxis(xy), kQuarters, 3);
  return chart;
}

// A small surface of flat colours and a text: what the option checks write.
CDrawArea* smallArea() {
  // Many checks rely on these numbers: the width of 100 and height of 50 in the size and page box
  // checks, pixel (20, 20) inside the yellow square, and pixel (0, 0) left white. The caller
  // destroys the area.
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 100, 50, 0xFFFFFF);
  CDrawArea_rect(area, 10, 10, 40, 40, 0x000000, 0xFFCC00, 0);
  CDrawArea_text(area, "Hello", "arial.ttf", 10, 50, 10, 0x000000);
  return area;
}

// A surface of more than 256 colours.
CDrawArea* gradientArea() {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 300, 40, 0xFFFFFF);
  // The factor is odd, so its products stay distinct modulo 2 to the 24th and the 300 columns get
  // 300 different colours, more than a palette of 256 can hold. From x = 255 on the product
  // exceeds 0xFFFFFF; the mask keeps the top byte, which holds the transparency, at zero.
  for (int x = 0; x < 300; ++x) CDrawArea_line(area, x, 0, x, 39, (x * 0x010203) & 0xFFFFFF, 1);
  return area;
}

// A null options argument adds nothing to the call, but options stored earlier with
// CDrawArea_setOutputOptions still apply, which OptionsLastUntilTheNextVectorOutput depends on.
// The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value; the preset null and zero then lead to an empty string.
std::string svgOf(CDrawArea* area, const char* options) {
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CDrawArea_outSVG2(area, &data, &length, options));
  return bytesOf(data, length);
}

// The PDF call has no options argument, so they are stored on the area first. This replaces
// whatever was stored there, and the output then empties it again, so one call does not affect the
// next.
std::string pdfOf(CDrawArea* area, const char* options) {
  CDrawArea_setOutputOptions(area, options);
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CDrawArea_outPDF2(area, &data, &length));
  return bytesOf(data, length);
}

// Takes no options and leaves the stored ones in place, since raster outputs keep them. A check
// that compares with and without an option therefore has to take the plain picture before it sets
// the option.
std::string pngOf(CDrawArea* area) {
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CDrawArea_outPNG2(area, &data, &length));
  return bytesOf(data, length);
}

std::string kvgOf(CDrawArea* area) {
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CDrawArea_outKVG2(area, &data, &length));
  return bytesOf(data, length);
}

// Takes over the chart and destroys it, so the caller must not use it afterwards. The script is
// copied before that, because the data pointer came from a call on the chart.
std::string kvgOfChart(CBaseChart* chart) {
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CBaseChart_makeChart2(chart, ZD_KVG, &data, &length));
  std::string script = bytesOf(data, length);
  CBaseChart_destroy(chart);
  return script;
}

// The width is the big-endian number in bytes 16 to 19, behind the 8-byte signature and the length
// and type of the first chunk: 00 00 00 64 gives 100. Bytes pass through unsigned char so that
// values from 0x80 up are not sign-extended into the other bits. Data too short for the header
// gives 0.
uint32_t pngWidth(const std::string& png) {
  if (png.size() < 24) return 0;
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(png[i])); };
  return b(16) << 24 | b(17) << 16 | b(18) << 8 | b(19);
}

// The PNG read back through the library, to probe its pixels.
CDrawArea* decodedPng(const std::string& png) {
  // The caller destroys the returned area. A failed load is recorded by the EXPECT and the area is
  // returned all the same, so the pixel checks that follow still run.
  CDrawArea* area = CDrawArea_create();
  EXPECT_TRUE(CDrawArea_load2(area, png.data(), static_cast<int>(png.size()), 0));
  return area;
}

// Byte 25 of a PNG is the colour type in its header chunk: 3 for a palette, 2 for true colour and
// 6 for true colour with alpha. Data too short to hold it gives -1.
int pngColourType(const std::string& png) { return png.size() > 25 ? png[25] : -1; }

// The text between "MediaBox[" and "]", blanks squeezed.
std::string mediaBox(const std::string& pdf) {
  // The 10 is the length of "/MediaBox[". The first box in the file is taken. The squeezed text
  // keeps a blank at both ends, so the expected strings have them too: a page of 100 by 50 points
  // reads " 0 -50 100 0 ".
  const size_t at = pdf.find("/MediaBox[");
  if (at == std::string::npos) return "";
  return test::squeezed(pdf.substr(at + 10, pdf.find(']', at) - at - 10));
}

// The svg element's start tag.
std::string svgRoot(const std::string& svg) {
  const size_t at = svg.find("<svg");
  // Cutting at the first '>' keeps the width and height checks from matching an attribute of an
  // element further inside the document.
  return at == std::string::npos ? "" : svg.substr(at, svg.find('>', at) - at + 1);
}

// --- formats ------------------------------------------------------------------------

TEST_F(OutputPage, FormatsTableGivesEachCodeAndEndingItsBytes) {
  // Ties the constant names printed in the page to the values in the header, so a row's number is
  // compared with what a C program gets from the name.
  const std::map<std::string, int> constants = {
      {"ZD_PNG", ZD_PNG}, {"ZD_GIF", ZD_GIF}, {"ZD_JPG", ZD_JPG}, {"ZD_WMP", ZD_WMP},
      {"ZD_BMP", ZD_BMP}, {"ZD_SVG", ZD_SVG}, {"ZD_SVGZ", ZD_SVGZ}, {"ZD_PDF", ZD_PDF},
      {"ZD_KVG", ZD_KVG}, {"ZD_UNCOMPRESSED", ZD_UNCOMPRESSED}};
  const Table& formats = table("formats");
  ASSERT_EQ(formats.rows.size(), 11u);
  test::TempDir dir("docs-formats-");
  CBaseChart* chart = salesChart();
  for (const auto& row : formats.rows) {
    SCOPED_TRACE(row[0]);
    const int format = std::stoi(row[0]);
    // A row with "none" here has a format code without a named constant; its number is still tried
    // out below.
    if (row[1] != "none") {
      ASSERT_TRUE(constants.count(code(row[1]))) << row[1];
      EXPECT_EQ(constants.at(code(row[1])), format);
    }
    const std::string start = hexBytes(code(row[3]));
    ASSERT_FALSE(start.empty());
    const char* data = nullptr;
    int length = 0;
    ASSERT_TRUE(CBaseChart_makeChart2(chart, format, &data, &length));
    EXPECT_EQ(bytesOf(data, length).substr(0, start.size()), start);
    // The copy has to be taken before the quality check, which reuses data and length for a second
    // output.
    const std::string written = bytesOf(data, length);
    // The quality is read from the prose of the cell: in "quality 80" the number starts 8
    // characters on and stoi stops behind its digits. Encoding the chart's surface at that quality
    // must give the same bytes as the format code did.
    const size_t quality = row[4].find("quality ");
    if (quality != std::string::npos) {
      // The JPEG of the chart's surface at the quality the row names.
      const int q = std::stoi(row[4].substr(quality + 8));
      ASSERT_TRUE(CDrawArea_outJPG2(CBaseChart_makeChart3(chart), &data, &length, q));
      EXPECT_EQ(bytesOf(data, length), written) << "quality " << q;
    }
    for (const std::string& ending : spansOf(row[2])) {
      // Both spellings of an ending are tried, such as chart.png and CHART.PNG, to show that the
      // case of a file name does not change the format chosen from it.
      for (const bool upper : {false, true}) {
        std::string name = "chart" + ending;
        if (upper)
          for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string path = dir.path() + "/" + name;
        ASSERT_TRUE(CBaseChart_makeChart(chart, path.c_str())) << name;
        EXPECT_EQ(test::readBytes(path).substr(0, start.size()), start) << name;
        // Independent tools accept the files they read.
        static const std::map<int, std::string> kTools = {
            {ZD_SVG, "xmllint --noout "},
            {ZD_SVGZ, "xmllint --noout "}, {ZD_PDF, "qpdf --check "}};
        // Formats without an entry in kTools are checked by their first bytes alone.
        const auto tool = kTools.find(format);
        if (tool != kTools.end()) {
          // Starts at -1 so that a run which does not set the status counts as a failure.
          int status = -1;
          const std::string report = test::runTool(tool->second + "'" + path + "'", &status);
          EXPECT_EQ(status, 0) << tool->second << name << ": " << report;
        }
      }
    }
  }
  CBaseChart_destroy(chart);
}

// PDF embeds the fonts it reads; SVG names them.
TEST_F(OutputPage, FontsOfVectorOutput) {
  CDrawArea* area = smallArea();
  // The searches below look at raw bytes, so they find the font's key only where its dictionary is
  // written uncompressed.
  const std::string pdf = pdfOf(area, nullptr);
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos) << "an embedded TrueType font";
  const std::string svg = svgOf(area, nullptr);
  EXPECT_NE(svg.find("font-family:'"), std::string::npos);
  EXPECT_EQ(svg.find("@font-face"), std::string::npos);
  EXPECT_EQ(svg.find("base64"), std::string::npos);
  CDrawArea_destroy(area);
}

// --- output options -------------------------------------------------------------------

// Each option's stated effect, observed with and without it.
using OptionCheck = std::function<void(const std::string& example, const std::string& defaultCell)>;

std::map<std::string, OptionCheck> optionChecks() {
  // The key joins the option's name with the text of the row's outputs cell, because one name can
  // have several rows with different effects: "width|SVG" sets an attribute, "width|PDF" the page
  // box. Each check draws its own area, so stored options do not leak from one row to the next.
  std::map<std::string, OptionCheck> checks;
  checks["compress|SVG"] = [](const std::string& example, const std::string&) {
    CDrawArea* area = smallArea();
    // 1F 8B are the two bytes that open a gzip stream.
    EXPECT_EQ(svgOf(area, example.c_str()).substr(0, 2), "\x1f\x8b");
    EXPECT_EQ(svgOf(area, nullptr).substr(0, 5), "<?xml");
    CDrawArea_destroy(area);
  };
  checks["bitmap|SVG, PDF"] = [](const std::string& example, const std::string&) {
    CDrawArea* area = smallArea();
    const std::string with = svgOf(area, example.c_str());
    EXPECT_NE(with.find("<image"), std::string::npos);
    EXPECT_EQ(with.find("<text"), std::string::npos);
    const std::string without = svgOf(area, nullptr);
    EXPECT_EQ(without.find("<image"), std::string::npos);
    EXPECT_NE(without.find("<text"), std::string::npos);
    EXPECT_NE(pdfOf(area, example.c_str()).find("/Subtype/Image"), std::string::npos);
    EXPECT_EQ(pdfOf(area, nullptr).find("/Subtype/Image"), std::string::npos);
    CDrawArea_destroy(area);
  };
  checks["noxmldecl|SVG"] = [](const std::string& example, const std::string&) {
    CDrawArea* area = smallArea();
    const std::string with = svgOf(area, example.c_str());
    EXPECT_EQ(with.find("<?xml"), std::string::npos);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". With the XML declaration gone, the document type must come first.
    EXPECT_EQ(with.rfind("<!DOCTYPE", 0), 0u);
    EXPECT_EQ(svgOf(area, nullptr).rfind("<?xml", 0), 0u);
    CDrawArea_destroy(area);
  };
  checks["nodoctype|SVG"] = [](const std::string& example, const std::string&) {
    CDrawArea* area = smallArea();
    const std::string with = svgOf(area, example.c_str());
    EXPECT_EQ(with.find("<!DOCTYPE"), std::string::npos);
    EXPECT_EQ(with.rfind("<?xml", 0), 0u);
    EXPECT_NE(svgOf(area, nullptr).find("<!DOCTYPE"), std::string::npos);
    CDrawArea_destroy(area);
  };
  checks["width|SVG"] = [](const std::string& example, const std::string&) {
    // The expected attribute is written for this very example. If the page changes its example,
    // the check stops here, and the expectation has to be worked out anew. The other checks that
    // open with such an ASSERT do so for the same reason.
    ASSERT_EQ(example, "width=10cm");
    CDrawArea* area = smallArea();
    EXPECT_NE(svgRoot(svgOf(area, example.c_str())).find(" width='10cm'"), std::string::npos);
    EXPECT_NE(svgRoot(svgOf(area, nullptr)).find(" width='100'"), std::string::npos);
    CDrawArea_destroy(area);
  };
  checks["height|SVG"] = [](const std::string& example, const std::string&) {
    ASSERT_EQ(example, "height=0");
    CDrawArea* area = smallArea();
    const std::string with = svgRoot(svgOf(area, example.c_str()));
    // A height of 0 removes the attribute instead of writing a zero, while the width stays as
    // drawn.
    EXPECT_EQ(with.find(" height="), std::string::npos) << with;
    EXPECT_NE(with.find(" width='100'"), std::string::npos) << with;
    EXPECT_NE(svgRoot(svgOf(area, nullptr)).find(" height='50'"), std::string::npos);
    CDrawArea_destroy(area);
  };
  checks["precisetext|SVG, PDF, raster"] = [](const std::string& example,
                                              const std::string& defaultCell) {
    CDrawArea* area = smallArea();
    // textLength is the SVG attribute that fixes the drawn width of a text. It is written by
    // default and goes away with the page's example.
    EXPECT_EQ(svgOf(area, example.c_str()).find("textLength"), std::string::npos);
    EXPECT_NE(svgOf(area, nullptr).find("textLength"), std::string::npos);
    // The default given explicitly writes the same document (element ids
    // aside, which every document numbers anew).
    const std::string given = "precisetext=" + code(defaultCell);
    const std::string explicitly = svgOf(area, given.c_str());
    EXPECT_NE(explicitly.find("textLength"), std::string::npos);
    EXPECT_EQ(explicitly.size(), svgOf(area, nullptr).size());
    CDrawArea_destroy(area);
  };
  // Serves both raster rows, since each scales the picture by the example's value over the
  // default. An example of 192 with a default of 96 turns the width of 100 into 100 * 192 / 96 =
  // 200. The cast drops a fraction of a pixel. The plain width is taken first, as the option stays
  // on the area once set.
  const auto rasterScale = [](const std::string& example, const std::string& defaultCell) {
    CDrawArea* area = smallArea();
    const uint32_t plain = pngWidth(pngOf(area));
    CDrawArea_setOutputOptions(area, example.c_str());
    const uint32_t scaled = pngWidth(pngOf(area));
    CDrawArea_destroy(area);
    const double value = std::stod(example.substr(example.find('=') + 1));
    const double byDefault = std::stod(code(defaultCell));
    EXPECT_EQ(plain, 100u);
    EXPECT_EQ(scaled, static_cast<uint32_t>(100 * value / byDefault)) << example;
  };
  checks["bmpscale|raster"] = rasterScale;
  checks["dpi|raster"] = rasterScale;
  checks["dpi|PDF"] = [](const std::string& example, const std::string& defaultCell) {
    ASSERT_EQ(example, "dpi=72");
    ASSERT_EQ(code(defaultCell), "96");
    CDrawArea* area = smallArea();
    // A PDF point is 1/72 inch. At 72 dots per inch a pixel is one point, so 100 by 50 pixels stay
    // 100 by 50. At the default of 96 they shrink by 72 / 96 to 75 by 37.5. The box runs from
    // minus the height up to 0.
    EXPECT_EQ(mediaBox(pdfOf(area, example.c_str())), " 0 -50 100 0 ");
    EXPECT_EQ(mediaBox(pdfOf(area, nullptr)), " 0 -37.5 75 0 ");
    CDrawArea_destroy(area);
  };
  checks["width|PDF"] = [](const std::string& example, const std::string&) {
    ASSERT_EQ(example, "width=200;height=100");
    CDrawArea* area = smallArea();
    // No dpi is given, so 96 applies: 200 * 72 / 96 = 150 points wide and 100 * 72 / 96 = 75 high.
    EXPECT_EQ(mediaBox(pdfOf(area, example.c_str())), " 0 -75 150 0 ");
    CDrawArea_destroy(area);
  };
  checks["pagewidth|PDF"] = [](const std::string& example, const std::string&) {
    ASSERT_EQ(example, "pagewidth=400;pageheight=300");
    CDrawArea* area = smallArea();
    // The page size replaces the drawing's size in the box: 400 * 72 / 96 = 300 and 300 * 72 / 96
    // = 225.
    EXPECT_EQ(mediaBox(pdfOf(area, example.c_str())), " 0 -225 300 0 ");
    CDrawArea_destroy(area);
  };
  checks["leftx|PDF"] = [](const std::string& example, const std::string&) {
    // The page rendered at 96 dots per inch, one pixel to a drawing pixel:
    // the yellow square starts 10 pixels from the drawing's left and top.
    test::TempDir dir("docs-leftx-");
    CDrawArea* area = smallArea();
    // Writes the PDF, renders it and returns the first yellow pixel, scanning row by row from the
    // top left. The result is (-1, -1) when no pixel is yellow and (-2, -2) when the picture holds
    // fewer bytes than its header promises; neither falls within the tolerances below. Each call
    // overwrites the files of the one before.
    const auto squareAt = [&](const std::string& options) {
      const std::string pdf = dir.path() + "/page.pdf";
      test::writeBytes(pdf, pdfOf(area, options.c_str()));
      int status = -1;
      test::runTool("pdftoppm -r 96 -singlefile " + pdf + " " + dir.path() + "/page", &status);
      EXPECT_EQ(status, 0);
      // A binary PPM: "P6", width, height, 255, then three bytes a pixel.
      std::istringstream ppm(test::readBytes(dir.path() + "/page.ppm"));
      std::string magic;
      int width = 0;
      int height = 0;
      int maximum = 0;
      ppm >> magic >> width >> height >> maximum;
      // Exactly one whitespace character stands between the header and the pixels. Skipping
      // whitespace in general could swallow pixel bytes that happen to have the value of a blank.
      ppm.get();
      // The stream buffer iterators take over the bytes as they are, whereas >> would drop those
      // equal to whitespace. The extra parentheses keep the line from being parsed as a function
      // declaration.
      const std::string pixels((std::istreambuf_iterator<char>(ppm)), std::istreambuf_iterator<char>());
      EXPECT_EQ(magic, "P6");
      if (pixels.size() < static_cast<size_t>(width) * height * 3) return std::pair<int, int>(-2, -2);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const auto at = 3 * (static_cast<size_t>(y) * width + x);
          const auto c = [&](size_t i) { return static_cast<unsigned char>(pixels[at + i]); };
          // The fill is FF CC 00. The ranges around it allow for small rounding by the renderer,
          // yet leave out the white page and the black outline.
          if (c(0) > 0xF0 && c(1) > 0xC0 && c(1) < 0xD8 && c(2) < 0x10)
            return std::pair<int, int>(x, y);
        }
      return std::pair<int, int>(-1, -1);
    };
    const std::string page = "pagewidth=400;pageheight=300";
    const auto placed = squareAt(page + ";" + example);
    const auto centred = squareAt(page);
    CDrawArea_destroy(area);
    // The outline covers pixel 10, so the fill starts at about 11, give or take one. The example
    // puts the drawing at the page's top left corner. Without it the drawing is centred: (400 -
    // 100) / 2 = 150 pixels from the left and (300 - 50) / 2 = 125 from the top.
    EXPECT_NEAR(placed.first, 11, 1);
    EXPECT_NEAR(placed.second, 11, 1);
    EXPECT_NEAR(centred.first, 150 + 11, 1);
    EXPECT_NEAR(centred.second, 125 + 11, 1);
  };
  checks["alpha|BMP"] = [](const std::string& example, const std::string&) {
    CDrawArea* area = smallArea();
    const auto bitsPerPixel = [&] {
      const char* data = nullptr;
      int length = 0;
      EXPECT_TRUE(CDrawArea_outBMP2(area, &data, &length));
      // Byte 28 is the low byte of the 16-bit field for bits per pixel, which is enough for values
      // up to 32. A file too short to hold the field gives 0.
      return length > 29 ? static_cast<unsigned char>(data[28]) : 0;
    };
    // Measured before the option is set, because raster outputs keep the stored options.
    const int plain = bitsPerPixel();
    CDrawArea_setOutputOptions(area, example.c_str());
    EXPECT_EQ(bitsPerPixel(), 32);
    EXPECT_NE(plain, 32);
    CDrawArea_destroy(area);
  };
  return checks;
}

TEST_F(OutputPage, OptionsTableRowsHaveTheirEffect) {
  const auto checks = optionChecks();
  const Table& options = table("options");
  // Equal counts here and a check found for each row below tie the two together: as long as no key
  // repeats, a new row without a check and a check whose row was removed both fail.
  ASSERT_EQ(options.rows.size(), checks.size());
  for (const auto& row : options.rows) {
    const std::string key = code(row[0]) + "|" + row[1];
    SCOPED_TRACE(key);
    const auto found = checks.find(key);
    ASSERT_NE(found, checks.end()) << "no check for the row " << key;
    const std::string example = code(row[2]);
    // Guards against a row whose example shows some other option; the name has to open the
    // example.
    EXPECT_EQ(example.rfind(code(row[0]), 0), 0u) << "the example sets the option";
    found->second(example, row[3]);
  }
}

// Options are emptied by vector outputs and kept by raster outputs.
TEST_F(OutputPage, OptionsLastUntilTheNextVectorOutput) {
  CDrawArea* area = smallArea();
  // One option for raster and one for SVG, written with blanks and mixed case, which must not
  // matter. The two PNGs both come out at twice the width of 100, so the first did not use the
  // option up. The first SVG lacks the declaration and the second has it again.
  CDrawArea_setOutputOptions(area, " BmpScale = 2 ; noxmldecl");
  EXPECT_EQ(pngWidth(pngOf(area)), 200u);
  EXPECT_EQ(pngWidth(pngOf(area)), 200u);
  EXPECT_EQ(svgOf(area, nullptr).rfind("<!DOCTYPE", 0), 0u);
  EXPECT_EQ(svgOf(area, nullptr).rfind("<?xml", 0), 0u);
  CDrawArea_setOutputOptions(area, "noxmldecl");
  // A leading "+" adds to the stored options where a plain string replaces them. With declaration
  // and document type both gone, the document starts at its root element.
  CDrawArea_setOutputOptions(area, "+nodoctype");
  EXPECT_EQ(svgOf(area, nullptr).rfind("<svg", 0), 0u);
  CDrawArea_setOutputOptions(area, "noxmldecl;nodoctype");
  // A leading "-" takes one option out and leaves the rest, so the declaration is back at the
  // start.
  CDrawArea_setOutputOptions(area, "-noxmldecl");
  EXPECT_EQ(svgOf(area, nullptr).rfind("<?xml", 0), 0u);
  // A name the library does not read changes nothing.
  const size_t plain = svgOf(area, nullptr).size();
  // Sizes are compared, not texts, because the element ids differ from one document to the next.
  EXPECT_EQ(svgOf(area, "frobnicate=1").size(), plain);
  // A KVG script and a PDF document empty them too.
  CDrawArea_setOutputOptions(area, "noxmldecl");
  (void)kvgOf(area);
  EXPECT_EQ(svgOf(area, nullptr).rfind("<?xml", 0), 0u);
  CDrawArea_setOutputOptions(area, "noxmldecl");
  const char* data = nullptr;
  int length = 0;
  // Called directly, since pdfOf would store its own options and so wipe the "noxmldecl" whose
  // fate is being checked.
  EXPECT_TRUE(CDrawArea_outPDF2(area, &data, &length));
  EXPECT_EQ(svgOf(area, nullptr).rfind("<?xml", 0), 0u);
  CDrawArea_destroy(area);
}

// --- raster settings ---------------------------------------------------------------------

TEST_F(OutputPage, RasterSettingsTableRowsHaveTheirEffect) {
  // Keyed by the call as the page prints it. The call itself is written out again in each check,
  // so the key and the code below it have to be kept in step by hand.
  std::map<std::string, std::function<void()>> checks;
  checks["CDrawArea_setPaletteMode(a, 0)"] = [] {
    CDrawArea* flat = smallArea();
    CDrawArea* many = gradientArea();
    const std::string before = pngOf(flat);
    CDrawArea_setPaletteMode(flat, 0);
    CDrawArea_setPaletteMode(many, 0);
    // Identical bytes show that 0 is the mode an area starts with. In this mode the few flat
    // colours give a palette, while the 300 of the gradient do not fit one.
    EXPECT_EQ(pngOf(flat), before);
    EXPECT_EQ(pngColourType(pngOf(flat)), 3);
    EXPECT_NE(pngColourType(pngOf(many)), 3);
    CDrawArea_destroy(flat);
    CDrawArea_destroy(many);
  };
  checks["CDrawArea_setPaletteMode(a, 1)"] = [] {
    CDrawArea* many = gradientArea();
    CDrawArea_setPaletteMode(many, 1);
    // Mode 1 gives a palette even for 300 colours, more than it has room for.
    EXPECT_EQ(pngColourType(pngOf(many)), 3);
    CDrawArea_destroy(many);
  };
  checks["CDrawArea_setPaletteMode(a, 2)"] = [] {
    CDrawArea* flat = smallArea();
    CDrawArea_setPaletteMode(flat, 2);
    EXPECT_EQ(pngColourType(pngOf(flat)) & 2, 2);
    CDrawArea_destroy(flat);
  };
  checks["CDrawArea_setPaletteMode(a, 128)"] = [] {
    CDrawArea* flat = smallArea();
    CDrawArea_setPaletteMode(flat, 128);
    const std::string png = pngOf(flat);
    EXPECT_EQ(pngColourType(png) & 2, 2);
    // 100 * 50 * 3 = 15000 bytes is the size of the raw colour values. A file of flat colours can
    // reach that only if its pixels are stored without compression. Decoding it afterwards shows
    // that it is still a proper PNG.
    EXPECT_GE(png.size(), 100u * 50u * 3u);
    CDrawArea* decoded = decodedPng(png);
    EXPECT_EQ(CDrawArea_getPixel(decoded, 20, 20) & 0xFFFFFF, 0xFFCC00);
    CDrawArea_destroy(decoded);
    CDrawArea_destroy(flat);
  };
  checks["CDrawArea_setInterlace(a, true)"] = [] {
    CDrawArea* flat = smallArea();
    // Byte 28 of a PNG is the interlace method in the header chunk, 0 for none and 1 for
    // interlaced.
    EXPECT_EQ(pngOf(flat)[28], 0);
    CDrawArea_setInterlace(flat, true);
    EXPECT_EQ(pngOf(flat)[28], 1);
    const char* data = nullptr;
    int length = 0;
    ASSERT_TRUE(CDrawArea_outJPG2(flat, &data, &length, 80));
    // FF C2 is the marker that starts a progressive frame. Inside a scan's coded data an FF is
    // followed by 00 or a restart marker, so that data cannot produce the pair by chance.
    EXPECT_NE(bytesOf(data, length).find("\xff\xc2"), std::string::npos) << "a progressive frame";
    CDrawArea_destroy(flat);
  };
  checks["CDrawArea_setTransparentColor(a, 0xFFFFFF)"] = [] {
    CDrawArea* flat = smallArea();
    EXPECT_EQ(pngOf(flat).find("tRNS"), std::string::npos);
    const char* plainGif = nullptr;
    int plainLength = 0;
    ASSERT_TRUE(CDrawArea_outGIF2(flat, &plainGif, &plainLength));
    // GIF87a has no way to mark a transparent index; the change to GIF89a further down comes with
    // the transparent colour.
    EXPECT_EQ(bytesOf(plainGif, plainLength).substr(0, 6), "GIF87a");
    CDrawArea_setTransparentColor(flat, 0xFFFFFF);
    const std::string png = pngOf(flat);
    EXPECT_NE(png.find("tRNS"), std::string::npos);
    CDrawArea* decoded = decodedPng(png);
    // The top byte is the transparency, 0xFF for fully transparent and 0 for opaque. The cast
    // comes before the shift because the pixel is a signed int, negative with that byte set, and
    // would be shifted with its sign.
    EXPECT_EQ(static_cast<uint32_t>(CDrawArea_getPixel(decoded, 0, 0)) >> 24, 0xFFu)
        << "the white corner is transparent";
    EXPECT_EQ(static_cast<uint32_t>(CDrawArea_getPixel(decoded, 20, 20)), 0xFFCC00u)
        << "the square is not";
    CDrawArea_destroy(decoded);
    const char* gif = nullptr;
    int length = 0;
    ASSERT_TRUE(CDrawArea_outGIF2(flat, &gif, &length));
    EXPECT_EQ(bytesOf(gif, length).substr(0, 6), "GIF89a") << "a GIF with a transparent index";
    CDrawArea_destroy(flat);
  };
  checks["CDrawArea_outJPG2(a, &data, &length, 20)"] = [] {
    CDrawArea* many = gradientArea();
    const char* data = nullptr;
    int low = 0;
    int high = 0;
    ASSERT_TRUE(CDrawArea_outJPG2(many, &data, &low, 20));
    ASSERT_TRUE(CDrawArea_outJPG2(many, &data, &high, 80));
    // Only the lengths count, so both calls may share one data pointer. The gradient gives the
    // encoder enough detail for the quality to show in the size.
    EXPECT_LT(low, high);
    CDrawArea_destroy(many);
  };
  const Table& raster = table("raster");
  ASSERT_EQ(raster.rows.size(), checks.size());
  for (const auto& row : raster.rows) {
    SCOPED_TRACE(row[0]);
    const auto found = checks.find(code(row[0]));
    ASSERT_NE(found, checks.end()) << "no check for the row " << row[0];
    found->second();
  }
}

// --- image maps ------------------------------------------------------------------------------

// The attributes of one area line, by name, in their order.
std::vector<std::pair<std::string, std::string>> attributesOf(const std::string& area) {
  std::vector<std::pair<std::string, std::string>> attributes;
  // at stands on the blank before a name. The name runs up to the next =" and the value up to the
  // quote behind it, so blanks inside a value do no harm. For <area shape="rect" alt="a b" /> the
  // result is shape with rect and alt with a b; behind the last value no =" is left and the loop
  // ends. Entities stay encoded.
  size_t at = area.find(' ');
  while (at != std::string::npos) {
    const size_t equals = area.find("=\"", at);
    if (equals == std::string::npos) break;
    const size_t end = area.find('"', equals + 2);
    attributes.emplace_back(area.substr(at + 1, equals - at - 1),
                            area.substr(equals + 2, end - equals - 2));
    at = end + 1 < area.size() && area[end + 1] == ' ' ? end + 1 : std::string::npos;
  }
  return attributes;
}

TEST_F(OutputPage, AreaTableIsTheFirstAreaOfTheChartsMap) {
  CBaseChart* chart = salesChart();
  // A null path makes the chart without writing a file. This comes before the request for the
  // image map, whose coordinates follow from the finished layout.
  ASSERT_TRUE(CBaseChart_makeChart(chart, nullptr));
  const char* map =
      CBaseChart_getHTMLImageMap(chart, "detail.php", "", "title='{xLabel}: {value}'", 0, 0);
  ASSERT_NE(map, nullptr);
  const std::vector<std::string> areas = linesOf(map);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].rfind("<area ", 0), 0u);
  EXPECT_EQ(areas[0].substr(areas[0].size() - 3), " />");
  const auto attributes = attributesOf(areas[0]);
  const Table& area = table("area");
  // Names, values and their order all have to agree with the page, so an attribute that is added
  // or moved fails as well.
  ASSERT_EQ(attributes.size(), area.rows.size());
  for (size_t i = 0; i < area.rows.size(); ++i) {
    EXPECT_EQ(attributes[i].first, code(area.rows[i][0]));
    EXPECT_EQ(attributes[i].second, code(area.rows[i][2])) << attributes[i].first;
  }
  // Offsets move every coordinate.
  const char* moved =
      CBaseChart_getHTMLImageMap(chart, "detail.php", "", "title='{xLabel}: {value}'", 5, 7);
  // Without offsets the rectangle is 225,77,289,170; adding 5 to each x and 7 to each y gives this
  // one. Its x range lies in the right third of the plot area, which starts at about 213, so the
  // list does not begin with the leftmost bar.
  EXPECT_EQ(attributesOf(linesOf(moved)[0])[1].second, "230,84,294,177");
  CBaseChart_destroy(chart);

  // A drop shadow offset by 3 with a blur of 10 moves the chart 7 pixels
  // right and down inside the image, and its areas with it.
  chart = salesChart();
  CBaseChart_setDropShadow(chart, 0x808080, 3, 3, 10);
  ASSERT_TRUE(CBaseChart_makeChart(chart, nullptr));
  map = CBaseChart_getHTMLImageMap(chart, "detail.php", "", "", 0, 0);
  // The unshifted 225,77,289,170 moved by 10 - 3 = 7 in both directions, with the offset arguments
  // at 0.
  EXPECT_EQ(attributesOf(linesOf(map)[0])[1].second, "232,84,296,177");
  CBaseChart_destroy(chart);
}

// The legend's areas are its own: the chart's map holds the data items only.
TEST_F(OutputPage, LegendAreasAreNotInTheChartsMap) {
  CBaseChart* chart = salesChart();
  CLegendBox* legend = CBaseChart_addLegend(chart, 40, 180, false, "", 8);
  ASSERT_TRUE(CBaseChart_makeChart(chart, nullptr));
  // One area for each of the three bars and, in the legend's own map, one for the single data set.
  // The legend goes with the chart and is not destroyed separately.
  EXPECT_EQ(linesOf(CBaseChart_getHTMLImageMap(chart, "p", "", "", 0, 0)).size(), 3u);
  EXPECT_EQ(linesOf(CLegendBox_getHTMLImageMap(legend, "p", "", "", 0, 0)).size(), 1u);
  CBaseChart_destroy(chart);
}

// A chart of one bar, Q1 at 42, in the data set Sales.
CBaseChart* oneBarChart() {
  // The chart is returned already made, so its image map can be asked for at once. The caller
  // destroys it.
  static const char* kLabels[1] = {"Q1"};
  static const double kValues[1] = {42};
  CXYChart* xy = CXYChart_create(200, 150, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CXYChart_setPlotArea(xy, 30, 10, 150, 110, 0xFFFFFF, ZD_TRANSPARENT, ZD_TRANSPARENT,
                       ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_addBarLayer(xy, kValues, 1, 0x2F6DB5, "Sales", 0);
  CAxis_setLabels(CXYChart_xAxis(xy), kLabels, 1);
  CBaseChart* chart = XYChart2BaseChart(xy);
  EXPECT_TRUE(CBaseChart_makeChart(chart, nullptr));
  return chart;
}

// The href of the first area, entities decoded; "no href" when it has none.
std::string firstHref(const char* map) {
  // Each failure has its own text, so a failed comparison shows how far the lookup got. "no href"
  // is also a proper result, which QueryTableGivesTheLinks expects for some rows.
  if (!map) return "no map";
  const auto areas = linesOf(map);
  if (areas.empty()) return "no area";
  for (const auto& [name, value] : attributesOf(areas[0])) {
    if (name == "href") return replaceAll(value, "&amp;", "&");
  }
  return "no href";
}

TEST_F(OutputPage, QueryTableGivesTheLinks) {
  CBaseChart* chart = oneBarChart();
  for (const auto& row : table("query").rows) {
    // The page writes an empty argument as the plain word and other arguments as code spans, so
    // the words are sorted out before code() is applied. The chart is made once and serves all
    // rows, as only the arguments of the map change.
    const std::string url = row[0] == "empty" ? "" : code(row[0]);
    const std::string query = row[1] == "empty" ? "" : code(row[1]);
    const std::string expected = row[2] == "no `href`" ? "no href" : code(row[2]);
    EXPECT_EQ(firstHref(CBaseChart_getHTMLImageMap(chart, url.c_str(), query.c_str(), "", 0, 0)),
              expected)
        << url << " with " << query;
  }
  CBaseChart_destroy(chart);
}

// The names of a query's parameters, in order.
std::vector<std::string> parameterNames(const std::string& query) {
  std::vector<std::string> names;
  // Without a '?' find returns npos, and npos + 1 wraps to 0, so the whole text is read. That lets
  // one function take both a full link and the bare query of the page: "p?a=1&b=2" and
  // "a={x}&b={y}" both give a and b.
  std::istringstream in(query.substr(query.find('?') + 1));
  for (std::string item; std::getline(in, item, '&');) names.push_back(item.substr(0, item.find('=')));
  return names;
}

TEST_F(OutputPage, DefaultsTableGivesTheQueryOfEachPart) {
  static const double kValues[2] = {3, 5};
  static const char* kNames[2] = {"A", "B"};
  // Keyed by the first cell of the defaults table, so its wording must match exactly. Each
  // function asks for a map with an empty query, which makes the library fill in its default. The
  // value arrays are static, so the lambdas can use them without a capture.
  std::map<std::string, std::function<std::string()>> maps;
  maps["an XY layer (bars, lines, areas, scatter)"] = [] {
    CBaseChart* chart = oneBarChart();
    const std::string href = firstHref(CBaseChart_getHTMLImageMap(chart, "p", "", "", 0, 0));
    CBaseChart_destroy(chart);
    return href;
  };
  maps["a percentage bar or area layer"] = [] {
    CXYChart* xy = CXYChart_create(200, 150, 0xFFFFFF, ZD_TRANSPARENT, 0);
    CXYChart_setPlotArea(xy, 30, 10, 150, 110, 0xFFFFFF, ZD_TRANSPARENT, ZD_TRANSPARENT,
                         ZD_TRANSPARENT, ZD_TRANSPARENT);
    CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer2(xy, 4 /* percentage */, 0));
    CLayer_addDataSet(layer, kValues, 2, 0x2F6DB5, "A");
    CLayer_addDataSet(layer, kValues, 2, 0xE08A2E, "B");
    CBaseChart* chart = XYChart2BaseChart(xy);
    EXPECT_TRUE(CBaseChart_makeChart(chart, nullptr));
    const std::string href = firstHref(CBaseChart_getHTMLImageMap(chart, "p", "", "", 0, 0));
    CBaseChart_destroy(chart);
    return href;
  };
  maps["a pie sector (and its label)"] = [] {
    CPieChart* pie = CPieChart_create(200, 200, 0xFFFFFF, ZD_TRANSPARENT, 0);
    CPieChart_setData(pie, kValues, 2, kNames, 2);
    CBaseChart* chart = PieChart2BaseChart(pie);
    EXPECT_TRUE(CBaseChart_makeChart(chart, nullptr));
    const std::string href = firstHref(CBaseChart_getHTMLImageMap(chart, "p", "", "", 0, 0));
    CBaseChart_destroy(chart);
    return href;
  };
  maps["a legend entry"] = [] {
    CBaseChart* chart = oneBarChart();
    CBaseChart_destroy(chart);
    CXYChart* xy = CXYChart_create(200, 150, 0xFFFFFF, ZD_TRANSPARENT, 0);
    CXYChart_addBarLayer(xy, kValues, 2, 0x2F6DB5, "Sales", 0);
    chart = XYChart2BaseChart(xy);
    CLegendBox* legend = CBaseChart_addLegend(chart, 10, 10, false, "", 8);
    EXPECT_TRUE(CBaseChart_makeChart(chart, nullptr));
    // The link is read from the legend's own map, since the chart's map leaves legend entries out.
    const std::string href = firstHref(CLegendBox_getHTMLImageMap(legend, "p", "", "", 0, 0));
    CBaseChart_destroy(chart);
    return href;
  };
  const Table& defaults = table("defaults");
  ASSERT_EQ(defaults.rows.size(), maps.size());
  for (const auto& row : defaults.rows) {
    SCOPED_TRACE(row[0]);
    const auto found = maps.find(row[0]);
    ASSERT_NE(found, maps.end()) << "no chart for the row " << row[0];
    const std::string href = found->second();
    ASSERT_EQ(href.rfind("p?", 0), 0u) << href;
    // Names and their order are compared, not values: the page shows placeholders where the link
    // has the values of this chart.
    EXPECT_EQ(parameterNames(href), parameterNames(code(row[1]))) << href;
  }
}

// A layer's own templates stand in for the chart's arguments, "{default}"
// in them for the argument, and the url "{disable}" leaves the layer out.
TEST_F(OutputPage, LayerTemplatesReplaceTheChartsArguments) {
  static const double kValues[1] = {42};
  CXYChart* xy = CXYChart_create(200, 150, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CXYChart_setPlotArea(xy, 30, 10, 150, 110, 0xFFFFFF, ZD_TRANSPARENT, ZD_TRANSPARENT,
                       ZD_TRANSPARENT, ZD_TRANSPARENT);
  CLayer* own = BarLayer2Layer(CXYChart_addBarLayer(xy, kValues, 1, 0x2F6DB5, "Own", 0));
  CLayer* off = BarLayer2Layer(CXYChart_addBarLayer(xy, kValues, 1, 0xE08A2E, "Off", 0));
  // The layer's url turns "page.php" into "page.php?own=1", and its query takes the place of
  // "q=1". As the url already has a '?', the query is joined on with '&', which gives
  // "page.php?own=1&v=42".
  CLayer_setHTMLImageMap(own, "{default}?own=1", "v={value}", "");
  CLayer_setHTMLImageMap(off, "{disable}", "", "");
  CBaseChart* chart = XYChart2BaseChart(xy);
  ASSERT_TRUE(CBaseChart_makeChart(chart, nullptr));
  const char* map = CBaseChart_getHTMLImageMap(chart, "page.php", "q=1", "", 0, 0);
  // One bar in each layer would make two areas; the disabled layer adds none.
  EXPECT_EQ(linesOf(map).size(), 1u) << map;
  EXPECT_EQ(firstHref(map), "page.php?own=1&v=42");
  CBaseChart_destroy(chart);
}

// Chart metrics and the chart model of a chart type without one.
TEST_F(OutputPage, ChartModelOfAPieIsEmpty) {
  static const double kValues[2] = {3, 5};
  CPieChart* pie = CPieChart_create(400, 300, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CPieChart_setData(pie, kValues, 2, nullptr, 0);
  CBaseChart* chart = PieChart2BaseChart(pie);
  ASSERT_TRUE(CBaseChart_makeChart(chart, nullptr));
  EXPECT_STREQ(CBaseChart_getJsChartModel(chart), "{}");
  // The picture is 400 by 300 and the view covers all of it, with extents one less than the size:
  // 399 and 299.
  EXPECT_STREQ(CBaseChart_getChartMetrics(chart), "w=400&h=300&vl=0&vt=0&vw=399&vh=299");
  CBaseChart_destroy(chart);
}

// --- the KVG script ---------------------------------------------------------------------------

// Each record's drawing, as the records table names it.
std::map<std::string, std::function<std::string()>> recordDrawings() {
  std::map<std::string, std::function<std::string()>> drawings;
  // Draws many kinds of records in one script. The page's example lines are compared with the
  // script argument by argument, so a change to any number here can break the row that shows it.
  // The small second area is there for the symbol records and the scaled merge.
  const auto primitives = [] {
    CDrawArea* area = CDrawArea_create();
    CDrawArea_setSize(area, 200, 100, 0xFFFFFF);
    CDrawArea_setClipRect(area, 0, 0, 199, 99);
    CDrawArea_setBgColor(area, 0xEEEEEE);
    CDrawArea_line(area, 10, 10, 50, 10, 0xFF0000, 2);
    CDrawArea_rect(area, 10, 50, 40, 80, 0x000000, 0xFFCC00, 0);
    CDrawArea_rect(area, 50, 50, 80, 80, 0x000000, 0xFFCC00, 3);
    const double x[3] = {100, 130, 115};
    const double y[3] = {10, 10, 40};
    CDrawArea_polygon(area, x, 3, y, 3, 0x000000, 0x00CC00);
    CDrawArea_text(area, "Hi \"q\"", "arial.ttf", 10, 5, 85, 0x000000);
    CDrawArea_affineTransform(area, 1, 0, 0, 1, 2, 3, 0xFFFFFF, 1, 1);
    CDrawArea_resize(area, 220, 110, 1, 1);
    CDrawArea* source = CDrawArea_create();
    CDrawArea_setSize(source, 20, 20, 0xFF0000);
    CDrawArea_merge(area, source, 10, 10, 7, 0);
    CDrawArea_destroy(source);
    CDrawArea_initDynamicLayer(area);
    std::string script = kvgOf(area);
    CDrawArea_destroy(area);
    return script;
  };
  for (const char* name :
       {"SetSize", "Resize", "AffineTransform", "SetClipRect", "SetBgColor", "Line", "RoundedRect",
        "MultiRoundedRect", "Shape", "Text", "DefineSymbol", "EndDefineSymbol",
        "MergeWithScaling", "InitDynamicLayer"})
    drawings[name] = primitives;
  // One drawing is stored under both names; the records table test looks for a different line in
  // it each time.
  drawings["SetBgRoundedClip"] = drawings["SetBgDropShadow"] = [] {
    CXYChart* xy = CXYChart_create(200, 100, 0xFFFFFF, 0, 1);
    CBaseChart* chart = XYChart2BaseChart(xy);
    CBaseChart_setRoundedFrame(chart, 0xFFFFFF, 10, -1, -1, -1);
    CBaseChart_setDropShadow(chart, 0x888888, 5, 5, 5);
    return kvgOfChart(chart);
  };
  // Both variants share the frame. A missing value alone is not enough for the second one: the gap
  // colour is set too, so that the gap is drawn as well.
  const auto lineChart = [](bool gap) {
    static const double kLine[3] = {10, 30, 20};
    static const double kGap[4] = {10, ZUDORI_NO_VALUE, 20, 25};
    CXYChart* xy = CXYChart_create(200, 120, 0xFFFFFF, -1, 0);
    CXYChart_setPlotArea(xy, 20, 10, 160, 90, -1, -1, -1, -1, -1);
    CLineLayer* line = gap ? CXYChart_addLineLayer(xy, kGap, 4, 0x3366CC, "a", 0)
                           : CXYChart_addLineLayer(xy, kLine, 3, 0x3366CC, "a", 0);
    if (gap) CLineLayer_setGapColor(line, 0xCC0000, 1);
    return kvgOfChart(XYChart2BaseChart(xy));
  };
  // lineChart is captured by value because it is a local of this function and is gone by the time
  // the stored functions run.
  drawings["PolyLine"] = drawings["CommitSuperPixels"] = [lineChart] { return lineChart(false); };
  drawings["MultiLine"] = [lineChart] { return lineChart(true); };
  drawings["Polygon"] = [] {
    static const double kUpper[3] = {30, 40, 35};
    static const double kLower[3] = {10, 20, 15};
    CXYChart* xy = CXYChart_create(200, 120, 0xFFFFFF, -1, 0);
    CXYChart_setPlotArea(xy, 20, 10, 160, 90, -1, -1, -1, -1, -1);
    CLineLayer* upper = CXYChart_addLineLayer(xy, kUpper, 3, 0x3366CC, "upper", 0);
    CLineLayer* lower = CXYChart_addLineLayer(xy, kLower, 3, 0x3366CC, "lower", 0);
    CXYChart_addInterLineLayer(xy, CLineLayer_getLine(upper, 0), CLineLayer_getLine(lower, 0),
                               0xEEEEEE, 0xEEEEEE);
    return kvgOfChart(XYChart2BaseChart(xy));
  };
  drawings["ExactPolygon"] = [] {
    static const double kValues[3] = {1, 2, 3};
    CPyramidChart* pyramid = CPyramidChart_create(200, 200, 0xFFFFFF, -1, 0);
    CPyramidChart_setData(pyramid, kValues, 3, nullptr, 0);
    CPyramidChart_setViewAngle(pyramid, 30, 20, 0);
    return kvgOfChart(PyramidChart2BaseChart(pyramid));
  };
  drawings["GouraudShadedTriangle"] = drawings["BeginSuperPixelMode"] = [] {
    static const double kX[3] = {0, 1, 2};
    // Nine heights for the grid of three x by three y positions; the count passed with them has to
    // be the product of the other two.
    static const double kZ[9] = {1, 2, 3, 2, 3, 4, 3, 4, 5};
    CSurfaceChart* surface = CSurfaceChart_create(200, 200, 0xFFFFFF, -1, 0);
    CSurfaceChart_setData(surface, kX, 3, kX, 3, kZ, 9);
    return kvgOfChart(ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(surface)));
  };
  drawings["MergeWithRotation"] = drawings["MergeBitMap"] = [] {
    static const double kX[3] = {0, 1, 2};
    static const double kZ[9] = {1, 2, 3, 2, 3, 4, 3, 4, 5};
    CXYChart* xy = CXYChart_create(200, 150, 0xFFFFFF, -1, 0);
    CXYChart_setPlotArea(xy, 20, 10, 160, 120, -1, -1, -1, -1, -1);
    CContourLayer* contour = CXYChart_addContourLayer(xy, kX, 3, kX, 3, kZ, 9);
    CContourLayer_setSmoothInterpolation(contour, true);
    CContourLayer_setContourLabelFormat(contour, "{value}");
    return kvgOfChart(XYChart2BaseChart(xy));
  };
  drawings["LoadStream"] = [] {
    // A tiny picture is encoded to PNG in memory and loaded into a fresh area, so the record can
    // be checked without a file on disk.
    CDrawArea* source = CDrawArea_create();
    CDrawArea_setSize(source, 4, 3, 0xFF0000);
    const std::string png = pngOf(source);
    CDrawArea_destroy(source);
    CDrawArea* area = CDrawArea_create();
    EXPECT_TRUE(CDrawArea_load2(area, png.data(), static_cast<int>(png.size()), 0));
    std::string script = kvgOf(area);
    CDrawArea_destroy(area);
    return script;
  };
  return drawings;
}

// A line with its first argument, an object id, as "#".
std::string withoutId(const std::string& line) {
  const size_t open = line.find('(');
  if (open == std::string::npos) return line;
  // The id ends at the first comma, or at the closing bracket when it is the sole argument: "A(12,
  // 5)" becomes "A(#, 5)" and "B(12)" becomes "B(#)". A line with an opening bracket must have one
  // of the two behind it, as substr throws on npos.
  const size_t end = line.find_first_of(",)", open);
  return line.substr(0, open + 1) + "#" + line.substr(end);
}

TEST_F(OutputPage, RecordsTableLinesAreWrittenForTheirDrawings) {
  const auto drawings = recordDrawings();
  // Records whose first argument is an object id. The id is masked in the example and in the
  // script before they are compared.
  const std::set<std::string> withIds = {"DefineSymbol", "EndDefineSymbol", "MergeWithScaling",
                                         "MergeWithRotation", "MergeBitMap", "LoadStream"};
  const Table& records = table("records");
  // 25 records with an opcode and EndDefineSymbol, which has none.
  ASSERT_EQ(records.rows.size(), 26u);
  std::map<std::string, std::string> scripts;
  int opcode = 0;
  for (const auto& row : records.rows) {
    const std::string name = code(row[1]);
    SCOPED_TRACE(name);
    if (row[0] == "none") {
      EXPECT_EQ(name, "EndDefineSymbol");
    } else {
      // The counter moves on only at rows that have a number, so the row without one may stand
      // anywhere in the table.
      EXPECT_EQ(std::stoi(row[0]), opcode++) << "opcodes 0 to 24 in order";
    }
    const auto found = drawings.find(name);
    ASSERT_NE(found, drawings.end()) << "no drawing for the row " << name;
    std::string example = code(row[3]);
    ASSERT_EQ(example.rfind(name + "(", 0), 0u) << example;
    const std::string ellipsis = "…";
    // An example that ends in an ellipsis shows just the start of its line and is compared as a
    // prefix; others must equal the whole line. The sign is cut off by its size in bytes, and
    // before the id is masked, so a shortened example still has to show its first argument in
    // full.
    const bool shortened = example.size() > ellipsis.size() &&
                           example.compare(example.size() - ellipsis.size(), ellipsis.size(),
                                           ellipsis) == 0;
    if (shortened) example.resize(example.size() - ellipsis.size());
    const bool id = withIds.count(name) > 0;
    if (id) example = withoutId(example);
    const std::string script = found->second();
    bool written = false;
    for (const std::string& line : linesOf(script)) {
      const std::string seen = id ? withoutId(line) : line;
      if (shortened ? seen.rfind(example, 0) == 0 : seen == example) written = true;
    }
    EXPECT_TRUE(written) << example << "\nis not a line of\n" << script.substr(0, 3000);
  }
  // Rows 0 to 24 were all seen; the checks inside the loop only prove that they were in order.
  EXPECT_EQ(opcode, 25);
}

// The argument forms the page describes: twenty significant digits with a
// '.', flags, quoted text with escapes, one Text record per line of text.
TEST_F(OutputPage, ScriptArgumentForms) {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 60, 60, 0xFFFFFF);
  CDrawArea_line(area, 0.1, 0, 1, 1, 0x000000, 1);
  CDrawArea_text(area, "a\"b\nc", "arial.ttf", 10, 5, 20, 0x000000);
  const double x[3] = {10, 20, 15};
  const double y[3] = {10, 10, 20};
  CDrawArea_polygon(area, x, 3, y, 3, 0x000000, 0x00CC00);
  const std::vector<std::string> lines = linesOf(kvgOf(area));
  CDrawArea_destroy(area);
  // Two lines ahead of the first shape, then one Line, two Text records for the two lines of text,
  // and one Shape. An ASSERT, because the checks below index into the list.
  ASSERT_EQ(lines.size(), 6u);
  // An empty drawing has no script.
  CDrawArea* empty = CDrawArea_create();
  // Preset to values the call must overwrite, so the checks below show that it clears both itself
  // when it fails.
  const char* data = "";
  int length = -1;
  EXPECT_FALSE(CDrawArea_outKVG2(empty, &data, &length));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0);
  CDrawArea_destroy(empty);
  // 0.1 has no exact double; twenty significant digits show the nearest one. Whole numbers are
  // printed without a fraction.
  EXPECT_EQ(lines[2], "Line(0.10000000000000000555, 0, 1, 1, 0x000000, 1)");
  // The 3 is the length of the text a"b itself; the backslash added to escape the quote is not
  // counted.
  EXPECT_EQ(lines[3].rfind("Text(\"a\\\"b\", 0, 3, ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4].rfind("Text(\"c\", 0, 1, ", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].rfind("Shape(0x00cc00, false, false, Line, ", 0), 0u) << lines[5];
}

TEST_F(OutputPage, ColoursTablePrintsEachColour) {
  for (const auto& row : table("colours").rows) {
    SCOPED_TRACE(row[0]);
    CDrawArea* area = CDrawArea_create();
    CDrawArea_setSize(area, 20, 20, 0xFFFFFF);
    int colour = 0;
    // This colour has no fixed number to print in the page: it exists only as the result of the
    // call on an area, so the row describes it in words.
    if (row[0] == "a colour made by `CDrawArea_dashLineColor`") {
      colour = CDrawArea_dashLineColor(area, 0xFF0000, 0x0505);
    } else {
      // stoul, because a colour with a high top byte, such as 0xFF000000, is beyond the range of
      // stoi. The cast then keeps its bits. Base 16 accepts the 0x prefix.
      colour = static_cast<int>(std::stoul(code(row[0]), nullptr, 16));
    }
    CDrawArea_rect(area, 1, 1, 5, 5, colour, 0x123456, 0);
    // The colour under test is the rectangle's edge; the fill stays fixed, so the row's text is
    // the one part of the line that varies.
    const std::string expected = "RoundedRect(1, 1, 5, 5, 0, " + code(row[1]) + ", 0x123456)";
    bool written = false;
    const std::string script = kvgOf(area);
    for (const std::string& line : linesOf(script)) written = written || line == expected;
    EXPECT_TRUE(written) << expected << "\nis not a line of\n" << script;
    CDrawArea_destroy(area);
  }
}

}  // namespace
}  // namespace zd::docs
