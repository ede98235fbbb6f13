// PDF text: runs as text objects, the standard Type1 font a face is shown in,
// and WinAnsi codes (code 0 for what the encoding lacks).
#include <gtest/gtest.h>

#include <string>

#include "vector/pdf_test_support.h"
#include "vector/svg_test_support.h"

namespace zd::test {
namespace {

// Family names match without regard to case, as "ARIAL" shows. A family the table does not know,
// and the empty one, falls back to plain Helvetica: bold "Liberation Sans" loses its weight.
// Symbol has no bold variant, so its flag has no effect.
TEST(PdfText, FacesChooseTheirStandardFont) {
  const struct {
    const char* family;
    bool bold, italic;
    const char* name;
  } cases[] = {{"Times New Roman", false, true, "Times-Italic"},
               {"Times", false, false, "Times"},
               {"Courier New", true, true, "Courier-BoldOblique"},
               {"ARIAL", true, false, "Helvetica-Bold"},
               {"Liberation Sans", true, false, "Helvetica"},
               {"Symbol", true, false, "Symbol"},
               {"Zapf Dingbats", false, false, "ZapfDingbats"},
               {"", false, false, "Helvetica"}};
  for (const auto& c : cases) {
    NamedFace face(c.family, c.bold, c.italic);
    EXPECT_EQ(pdf::standardFontName(face), c.name) << c.family;
  }
}

// The input is Unicode, not a code already encoded: U+20AC gives 0x80, but the control character
// U+0080 gives 0. The same holds for U+0178, which gives 0x9F, and U+009F.
TEST(PdfText, CharactersAreWinAnsiCodes) {
  const struct {
    uint32_t unicode, code;
  } cases[] = {{'A', 'A'},    {0x20AC, 0x80}, {0x2022, 0x95}, {0xE9, 0xE9}, {0x80, 0},
               {0x4E2D, 0},   {0x1F600, 0},   {0x7F, 0},      {0x9F, 0},    {0x01, 0}, {0x0A, 0},    {0x178, 0x9F},
               {0x10FFFF, 0}, {0xFFFFFFFFu, 0}};
  for (const auto& c : cases) EXPECT_EQ(pdf::unicodeToWinAnsi(c.unicode), c.code) << c.unicode;
}

TEST(PdfText, RunsAreTextObjectsInTheirColour) {
  PdfDevice d;
  NamedFace face("Times", false, false, 12);
  LineOfGlyphs g(&face);
  g.add(U"A\u20AC");
  // This run's own colour overrides the red passed to text(), so the colour change splits the
  // output into two text objects.
  g.add(U"\u4E2D\U0001F600\x01", 0x0000FF);
  d->text(&g, 0, g.getGlyphCount(), 10, 20, 0xFF0000);
  // The second run starts at x = 24 because the first two glyphs advance 14 from x = 10.
  // User-space y points up, hence -20.
  EXPECT_EQ(d.content(),
            "q 1 0 0 rg BT 1 0 0 1 10 -20 Tm  /F0 12 Tf [<4180>] TJ ET Q "
            "q 0 0 1 rg BT 1 0 0 1 24 -20 Tm  /F0 12 Tf [<000000>] TJ ET Q ");
  // Another face of the same font table entry, another face a new font.
  NamedFace bold("Courier", true, false, 12);
  LineOfGlyphs h(&bold);
  h.add(U"x");
  d->text(&h, 0, 1, 0, 0, 0x000000);
  EXPECT_NE(d.content().find("/F1 12 Tf [<78>] TJ"), std::string::npos);
  const std::string doc = d.doc();
  EXPECT_NE(doc.find("/Type/Font /Subtype/Type1 /BaseFont /Times /Encoding /WinAnsiEncoding "),
            std::string::npos);
  EXPECT_NE(doc.find("/BaseFont /Courier-Bold "), std::string::npos);
  const std::string info = checkPdf(doc, "pdf_text.pdf");
  EXPECT_NE(info.find("Pages: 1"), std::string::npos);
  const std::string text = runTool("pdftotext '" + pdfOutputPath("pdf_text.pdf") + "' -");
  EXPECT_NE(text.find("A\u20AC"), std::string::npos) << text;
}

TEST(PdfText, ColourlessAndBlankGlyphsDrawNothing) {
  PdfDevice d;
  NamedFace face("Times");
  LineOfGlyphs g(&face);
  // The glyphs' own colour, with 0xFF on top, suppresses them although text() is given black.
  g.add(U"ab", 0xFF000000u);
  g.add(U"c", 0xFFFFFFFFu, false);
  d->text(&g, 0, g.getGlyphCount(), 0, 0, 0x000000);
  d->text(&g, 0, 2, 0, 0, 0xFF000000u);
  EXPECT_EQ(d.content(), "");
}

}  // namespace
}  // namespace zd::test
