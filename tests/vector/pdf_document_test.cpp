// The PDF document: object numbering, the file's byte layout, numbers, page
// placement from the output options, stream compression and multi-page
// documents, with every written file handed to qpdf, ghostscript and pdfinfo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "draw/multi_page_pdf.h"
#include "support/fixed_pdf_date.h"
#include "vector/pdf_test_support.h"

namespace zd::test {
namespace {

// One date for every document written here, so that files compare.
class FixedDate : public ::testing::Test {
 private:
  // gtest builds a new fixture for each test, so the date is fixed before the test body runs and
  // stays so until the body has ended. The byte comparisons below depend on it.
  const FixedPdfDate date_;
};

using PdfDocument = FixedDate;

TEST_F(PdfDocument, AnEmptyDrawingIsEightObjectsInAValidFile) {
  PdfDevice d;
  const std::string doc = d.doc();
  // Nine bytes of version line and six of a comment line make the 15 compared. The four bytes
  // above 0x7F tell tools that the file is binary.
  EXPECT_EQ(doc.substr(0, 15), std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
  // A shorter text would make size() - 5 wrap around and substr throw, so the test stops here
  // first.
  ASSERT_GE(doc.size(), 5u);
  EXPECT_EQ(doc.substr(doc.size() - 5), "%%EOF");
  // Objects 0 to 7 are listed. Entry 0 heads the free list, which is why it has generation 65535
  // and the letter f.
  EXPECT_NE(doc.find("xref\n0 8\n0000000000 65535 f \n"), std::string::npos);
  EXPECT_NE(doc.find("/Root 7 0 R\n/Info 3 0 R\n"), std::string::npos);
  EXPECT_NE(doc.find("3 0 obj\n<</CreationDate(D:19700102000101)/Creator(zudori)>>\nendobj\n"),
            std::string::npos);
  EXPECT_NE(doc.find("<</ProcSet[/PDF /Text /ImageB /ImageC] /XObject << /X0 4 0 R >> "
                     "/ExtGState << >> /Pattern << >> /Font << >> >>"),
            std::string::npos);
  EXPECT_NE(doc.find("/Type/Catalog /Pages 2 0 R /OpenAction[ 6 0 R /XYZ 0 0 1] "),
            std::string::npos);
  EXPECT_NE(doc.find("/Type/Pages/Kids[ 6 0 R ]/Count 1 "), std::string::npos);
  // Every cross-reference line is 20 bytes and points at its object.
  const size_t x = doc.find("xref\n0 8\n") + 9;
  for (int n = 0; n < 8; ++n) {
    // An entry is ten digits of offset, a space, five of generation, a space, the letter n or f
    // and a two-character line end: 10 + 1 + 5 + 1 + 1 + 2 = 20.
    const std::string line = doc.substr(x + 20 * static_cast<size_t>(n), 20);
    EXPECT_EQ(line.back(), '\n');
    // Entry 0 is free and has no object to point at. For 1 and 2 just the line length is checked.
    if (n < 3) continue;
    const size_t offset = std::stoul(line.substr(0, 10));
    // The 6 is the length of " 0 obj", so for object 3 the seven bytes "3 0 obj" must stand
    // exactly at the offset.
    EXPECT_EQ(doc.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0);
  }
  const std::string info = checkPdf(doc, "pdf_empty.pdf");
  EXPECT_NE(info.find("Page size: 360 x 270 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages: 1"), std::string::npos) << info;
  EXPECT_EQ(PdfDevice().doc(), doc);  // one drawing, one set of bytes
}

TEST_F(PdfDocument, NumbersNeverUseExponentsAndStayShort) {
  // PDF has no exponent notation, so extremes are cut instead: what vanishes at ten decimals
  // becomes 0, magnitudes stop at 1000000000, and NaN and infinity become 0. Trailing zeros go
  // from 0.0005 but stay on 0.00005. The space after each number lets operands be joined directly.
  const struct {
    double v;
    const char* text;
  } cases[] = {{0, "0 "},
               {1e-11, "0 "},
               {0.00005, "0.0000500000 "},
               {-0.00005, "-0.0000500000 "},
               {0.5, "0.5 "},
               {123456.789, "123456.789 "},
               {1.0 / 3, "0.3333333333 "},
               {0.001, "0.001 "},
               {-0.05, "-0.05 "},
               {-20.5, "-20.5 "},
               {999999.999, "999999.999 "},
               {1000000.5, "1000000.5 "},
               {120, "120 "},
               {0.0005, "0.0005 "},
               {1e300, "1000000000 "},
               {-1e300, "-1000000000 "},
               {std::nan(""), "0 "},
               {HUGE_VAL, "0 "}};
  for (const auto& c : cases) EXPECT_EQ(numberText(c.v), c.text) << c.v;
}

TEST_F(PdfDocument, PageOptionsPlaceAndScaleTheDrawing) {
  {
    // At 72 dpi a pixel is one point, so 600 / 300 and 400 / 200 give the scale of 2. The page
    // lies below the origin, hence the box from -400 to 0.
    PdfDevice d(300, 200, "width=600;height=400;dpi=72");
    const std::string raw = d.doc();
    EXPECT_NE(readablePdf(raw, "pdf_options.pdf").find("2 0 0 2 0 0 cm /X0 Do"),
              std::string::npos);
    EXPECT_NE(raw.find("/MediaBox[ 0 -400 600 0 ]"), std::string::npos);
  }
  {
    // The drawing is 200 pixels narrower than the page, so 100 go on each side. At the default 96
    // dpi a pixel is 0.75 points, which makes the shift 75.
    PdfDevice d(600, 400, "pagewidth=800");
    const std::string doc = readablePdf(d.doc(), "pdf_centred.pdf");
    EXPECT_NE(doc.find("0.75 0 0 0.75 75 0 cm"), std::string::npos);
  }
  // Bad values keep the default page; no number runs long.
  PdfDevice d(480, 360, "dpi=0;width=-5;pagewidth=abc;leftx=1e300");
  // The end point is cut to 1000000000. A line of width 1 runs through pixel centres, so y = 5 is
  // written as -5.5.
  d->line(0, 0, 1e300, 5, 0xFF0000, 1);
  const double xs[3] = {std::nan(""), 1e300, 10}, ys[3] = {5, -1e300, 10};
  d->polygon(DoubleArray(3, xs), DoubleArray(3, ys), 0, 0x00FF00);
  const std::string doc = d.doc();
  const std::string info = checkPdf(doc, "pdf_bad_options.pdf");
  EXPECT_NE(info.find("Page size: 360 x 270 pts"), std::string::npos) << info;
  const std::string text = readablePdf(doc, "pdf_bad_options_r.pdf");
  EXPECT_NE(text.find("1000000000 -5.5 l"), std::string::npos);
  size_t digits = 0, longest = 0;
  for (const char c : text) {
    // A point or sign ends a run, so whole part and fraction count apart. The 14 digits of a
    // creation date fit under the limit of 16, while 1e300 written out would have 301.
    digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
    longest = std::max(longest, digits);
  }
  EXPECT_LE(longest, 16u);
}

TEST_F(PdfDocument, StreamsAreDeflatedFromThirtyOneBytes) {
  PdfDevice d;
  const std::string s30(30, 'a'), s31(31, 'a');
  // The first object added to a fresh device gets number 3, and the number returned is also the
  // index into objects().
  const int32_t a = d->addPdfObject("", 30, reinterpret_cast<const unsigned char*>(s30.data()));
  const int32_t b = d->addPdfObject("", 31, reinterpret_cast<const unsigned char*>(s31.data()));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  EXPECT_FALSE(d->objects()[3]->deflated);
  EXPECT_TRUE(d->objects()[4]->deflated);
  const std::string doc = d.doc();
  EXPECT_NE(doc.find("3 0 obj\n<</Length 30>>\nstream\n" + s30 + "\nendstream"), std::string::npos);
  // The length after this is that of the compressed data, which depends on zlib, so the expected
  // text stops before it.
  EXPECT_NE(doc.find("4 0 obj\n<</Filter/FlateDecode/Length "), std::string::npos);
}

TEST_F(PdfDocument, MultiPageDocumentsKeepThePageOrder) {
  MultiPagePDF* pdf = MultiPagePDF::create();
  // Without pages the result is an empty block with a null pointer, not a document of zero pages.
  ByteBlock none = pdf->outPDF2();
  EXPECT_EQ(none.len, 0);
  EXPECT_EQ(none.data, nullptr);
  const int32_t sizes[3][2] = {{200, 100}, {300, 150}, {100, 400}};
  for (const auto& s : sizes) {
    DrawArea* a = createDrawArea();
    a->setSize(s[0], s[1], 0xFFFFFF);
    a->rect(10, 10, 50, 50, 0xFF0000, 0x0000FF, 0);
    // Just the second page gets an option, so a setting that leaked to its neighbours would show
    // in their sizes.
    if (s[0] == 300) a->setOutputOptions("pagewidth=600");
    pdf->addPage(a);
    // addPage takes the options out of the area, so the check has to come after it and before the
    // release.
    EXPECT_EQ(static_cast<DrawAreaImpl*>(a)->getMetaDraw()->getOutputOption("pagewidth"),
              nullptr);  // options emptied
    a->release();
  }
  const ByteBlock b = pdf->outPDF2();
  ASSERT_GT(b.len, 0);
  const std::string doc(b.data, static_cast<size_t>(b.len));
  const std::string info = checkPdf(doc, "pdf_three_pages.pdf");
  EXPECT_NE(info.find("Pages: 3"), std::string::npos) << info;
  // pdfinfo reads the file that checkPdf wrote above, so that call must come first. Its padded
  // columns are squeezed to match the single spaces below.
  const std::string sizesText = squeezed(runTool("pdfinfo -f 1 -l 3 '" + pdfOutputPath("pdf_three_pages.pdf") + "'"));
  // At 0.75 points a pixel, 200 x 100 gives 150 x 75. The second page is 600 wide by option, so
  // 450 x 112.5. Each row carries its page number, so finding all three also settles the order.
  const size_t p1 = sizesText.find("Page 1 size: 150 x 75 pts");
  const size_t p2 = sizesText.find("Page 2 size: 450 x 112.5 pts");
  const size_t p3 = sizesText.find("Page 3 size: 75 x 300 pts");
  EXPECT_NE(p1, std::string::npos) << sizesText;
  EXPECT_NE(p2, std::string::npos) << sizesText;
  EXPECT_NE(p3, std::string::npos) << sizesText;
  // Written again: the same pages.
  const ByteBlock again = pdf->outPDF2();
  EXPECT_NE(std::string(again.data, static_cast<size_t>(again.len)).find("/Count 3 "),
            std::string::npos);
  pdf->destroy();
}

TEST_F(PdfDocument, ADeviceWithoutOptionsWritesNoPage) {
  // With neither argument given there is nothing to write: the page number is -1, the document
  // call returns false, and the stream must stay at position 0 with no partial header.
  DrawPDF* root = createDrawPDF(nullptr, nullptr);
  EXPECT_EQ(root->writePdfPage(), -1);
  qor::ostrstream out;
  EXPECT_FALSE(root->writePdfDocument(out, 0, nullptr));
  EXPECT_EQ(out.tell(), 0);
  root->destroy();
}

}  // namespace
}  // namespace zd::test
