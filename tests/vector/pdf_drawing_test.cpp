// The PDF device's content pieces: painting and transparency states, dash
// arrays, lines, clips, joined polylines, arcs as Bezier segments, rounded
// rectangles and merges.
#include <gtest/gtest.h>

#include <string>

#include "vector/pdf_test_support.h"

namespace zd::test {
namespace {

size_t count(const std::string& s, const std::string& w) {
  size_t n = 0;
  for (size_t at = s.find(w); at != std::string::npos; at = s.find(w, at + w.size())) ++n;
  return n;
}

TEST(PdfDrawing, PartialTransparenciesMakeSharedExtGStates) {
  PdfDevice d;
  const std::string piece = d->paintPath("P ", 0x40000000u, 0x80FF0000u);
  EXPECT_EQ(piece, "q 1 0 0 rg /G0 gs P f* Q q 0 0 0 RG /G1 gs P S Q ");
  EXPECT_EQ(d.dict(3), "/ca 0.4980392157 ");
  EXPECT_EQ(d.dict(4), "/CA 0.7490196078 ");
  // The same transparency for a fill again: no new object.
  EXPECT_EQ(d->paintPath("P ", 0xFF000000u, 0x80FF0000u), "q 1 0 0 rg /G0 gs P f* Q ");
  EXPECT_EQ(d->objects().size(), 5u);
  // Equal transparencies share one bracket and "B*".
  EXPECT_EQ(d->paintPath("P ", 0x80000000u, 0x80FF0000u),
            "q 1 0 0 rg /G0 gs 0 0 0 RG /G2 gs P B* Q ");
  // A text object gets no painting operator.
  EXPECT_EQ(d->paintPath("BT ET ", 0xFF000000u, 0x0000FF), "q 0 0 1 rg BT ET Q ");
}

TEST(PdfDrawing, DashCodesBecomeDashArraysOnStrokes) {
  const struct {
    uint32_t code;
    const char* dash;
  } cases[] = {{0x01020304u, "0 J [ 1 2 3 4 ] 0 d "}, {0x00000404u, "0 J [ 4 4 ] 0 d "},
               {0x00000004u, ""}, {0x03030000u, "0 J [ 3 3 ] 0 d "}};
  for (const auto& c : cases) {
    PdfDevice d;
    d->dashLineColor(0xFFFE0001u, 0x000000, c.code);
    const std::string piece = d->paintPath("P ", 0xFFFE0001u, 0xFF000000u);
    EXPECT_EQ(piece, std::string("q 0 0 0 RG ") + c.dash + "P S Q ") << std::hex << c.code;
  }
  // As a fill with a plain edge: the fill undashed, the edge dashed.
  PdfDevice d;
  d->dashLineColor(0xFFFE0001u, 0xFF0000, 0x03030000u);
  EXPECT_EQ(d->paintPath("P ", 0x0000FF, 0xFFFE0001u),
            "q 1 0 0 rg P f* Q q 0 0 1 RG 0 J [ 3 3 ] 0 d P S Q ");
}

TEST(PdfDrawing, LinesClipsAndPolylines) {
  {
    PdfDevice d;
    d->line(10, 20, 110, 20, 0xFF0000, 3);
    EXPECT_EQ(d.content(), "q 1 0 0 RG 0 J 3 w 10 -20.5 m 111 -20.5 l S Q ");
  }
  {
    PdfDevice d;
    d->line(10, 20, 110, 20, 0xFF0000, 1);
    EXPECT_EQ(d.content(), "q 1 0 0 RG 1 w 10.5 -20.5 m 110.5 -20.5 l S Q ");
  }
  {
    PdfDevice d(480, 360);
    d->setClipRect(0, 0, 479, 359);
    EXPECT_EQ(d.content(), "");
    d->setClipRect(10, 10, 109, 59);
    EXPECT_EQ(d.content(), "q 10 -60 100 50 re W n ");
  }
  PdfDevice d;
  d->polylineSegment(0xFF, 2, 0, 0, 10, 0);
  d->polylineSegment(0xFF, 2, 10, 0, 10, 10);
  d->polylineSegment(0xFF, 1, 10, 10, 0, 10);
  const std::string c = d.content();
  EXPECT_EQ(c,
            "q 0 0 1 RG 2 w 0.5 -0.5 m 10.5 -0.5 l 10.5 -10.5 l S Q "
            "q 0 0 1 RG 1 w 10.5 -10.5 m 0.5 -10.5 l S Q ");
}

TEST(PdfDrawing, ArcsAreCutIntoSegmentsOfThirtyDegrees) {
  const struct {
    double span;
    size_t curves;
  } cases[] = {{34, 1}, {35, 2}, {90, 3}, {100, 4}, {180, 6}};
  for (const auto& c : cases) {
    pdf::PDFEdge e{0, 0, 0, 0, 0};
    e.ellipse = true;
    e.rx = e.ry = 10;
    e.a0 = 0;
    e.a1 = c.span;
    std::string out;
    e.writeEdge(out);
    EXPECT_EQ(count(out, "c "), c.curves) << c.span;
  }
  // No span, or no radii: a straight line to the end.
  pdf::PDFEdge e{0, 0, 5, 5, 0};
  e.ellipse = true;
  e.rx = e.ry = 10;
  e.a0 = e.a1 = 45;
  std::string out;
  e.writeEdge(out);
  EXPECT_EQ(out, "5 -5 l ");
  // A quarter circle of radius 10 about (0, 0) ends at (10, 0).
  pdf::PDFEdge q{0, -10, 10, 0, 0};
  q.ellipse = true;
  q.rx = q.ry = 10;
  q.a1 = 90;
  out.clear();
  q.writeEdge(out);
  EXPECT_EQ(out.substr(out.size() - 8), " 10 0 c ");
}

TEST(PdfDrawing, RoundedRectanglesWithoutRadiiAreFourLines) {
  PdfDevice d;
  std::string out;
  d->writeRoundedRectPath(out, 0, 0, 10, 20, 0, 0, 0, 0);
  EXPECT_EQ(out, "0 J 0 -20 m 0 0 l 10 0 l 10 -20 l 0 -20 l h ");
}

TEST(PdfDrawing, MergedSymbolsAreOneForm) {
  PdfDevice d;
  auto* sub = static_cast<pdf::DrawPDFImpl*>(createDrawPDF(nullptr, &*d));
  sub->setSize(20, 10, 0xFF0000);
  d->mergeWithScaling(sub, 5, 5, 40, 20, 0);
  d->mergeWithScaling(sub, 50, 5, 20, 10, 128);
  d->mergeWithScaling(sub, 50, 5, 20, 10, 255);
  const std::string c = d.content();
  EXPECT_EQ(count(c, "Do Q"), 2u);
  EXPECT_EQ(count(c, "/X0 Do"), 2u);
  EXPECT_NE(c.find("q /G0 gs 1 0 0 1 50 -5 cm 1 0 0 1 0 0 cm /X0 Do Q "), std::string::npos);
  sub->destroy();
}

}  // namespace
}  // namespace zd::test
