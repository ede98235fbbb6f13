// DrawPDFImpl: the PDF device. One replay of a recording fills it; nothing is
// written to a stream while drawing. Every operation builds a small piece of
// content-stream text in page pixels and appends it to the content list;
// the page closes that list into one transparency-group form XObject, and
// writePdfDocument writes the numbered objects, the cross-reference table and
// the trailer.
//
// Conventions: every number goes through writePdfNumber (followed by one
// blank); a point is written as x rounded to thousandths and y negated and
// rounded to thousandths, so the page origin is its top-left corner; "paint"
// wraps a path in "q" ... "Q" with its colours and painting operator, or
// hands it to the brush of a dynamic colour.
//
// The device's parts: the document, numbers and page sizes (pdf_document.cpp),
// painting, resources and the content list (pdf_state.cpp), the path object
// (pdf_paths.cpp), the drawing operations (pdf_drawing.cpp), the colour
// operations and brushes (pdf_brushes.cpp), and text and fonts (pdf_text.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/value_array.h"
#include "draw/draw_pdf.h"

namespace zd {

class FontFace;
class MetaDraw;

namespace pdf {

class DrawPDFImpl;

// The number text of v followed by one blank: "0" below 1e-10 in size and
// for NaN and infinities; ten fixed decimals below 0.0001; otherwise enough
// significant digits that no exponent appears. Values are held to +-1e9
// first (coordinates never need more), so no text has more than 16 digits.
void writePdfNumber(std::string& out, double v);
// floor(v * 1000 + 0.5) / 1000: x of a point, and any number rounded to
// thousandths.
[[nodiscard]] double pdfRound(double v);
// X(x) and Y(y) of a point (y negated), each followed by a blank.
void writePdfPoint(std::string& out, double x, double y);
void appendInt(std::string& out, int64_t v);

// The PDF form of a dynamic colour.
class PDFBrush {
 public:
  virtual ~PDFBrush() = default;
  // Paints path (content text: a path or a text object) into out, filling
  // when the device's paintFill is set and stroking when paintStroke is;
  // transform is null or six values m0..m5 applied to the colour.
  virtual void emit(DrawPDFImpl& device, std::string& out, const std::string& path,
                    const double* transform) = 0;
};

// A font resource of a document: an embedded font (PDFTTFFont) or a
// standard Type1 font (PDFUnknownFont).
class PDFFont {
 public:
  virtual ~PDFFont() = default;
  [[nodiscard]] virtual int32_t getFontNumber() const = 0;
  // Writes the code of one character into an open hexadecimal string and
  // returns the glyph it stands for (0 or less: no width known).
  virtual int32_t writeGlyph(std::string& out, uint32_t code) = 0;
  virtual int32_t writeFontObject(DrawPDFImpl& device) = 0;
  [[nodiscard]] virtual bool isSyntheticItalic() const = 0;
  [[nodiscard]] virtual bool isSyntheticBold() const = 0;
  // Advance in thousandths of the size, kUnknownWidth when unknown.
  [[nodiscard]] virtual int32_t getGlyphWidth(int32_t glyph) const = 0;
};

inline constexpr int32_t kUnknownWidth = static_cast<int32_t>(0x80000001u);

// A font shown in a standard Type1 font with WinAnsiEncoding.
class PDFUnknownFont final : public PDFFont {
 public:
  PDFUnknownFont(int32_t number, std::string baseFont)
      : number_(number), baseFont_(std::move(baseFont)) {}
  int32_t getFontNumber() const override { return number_; }
  int32_t writeGlyph(std::string& out, uint32_t code) override;
  int32_t writeFontObject(DrawPDFImpl& device) override;
  bool isSyntheticItalic() const override { return false; }
  bool isSyntheticBold() const override { return false; }
  int32_t getGlyphWidth(int32_t) const override { return kUnknownWidth; }
  [[nodiscard]] const std::string& baseFont() const { return baseFont_; }

 private:
  int32_t number_;
  std::string baseFont_;
};

// WinAnsiEncoding of a Unicode code, 0 for a code it lacks.
[[nodiscard]] uint32_t unicodeToWinAnsi(uint32_t code);
// The standard Type1 font a face is shown in ("Times-Italic", "Helvetica").
[[nodiscard]] std::string standardFontName(FontFace& face);
// The font table key of a face.
[[nodiscard]] std::string pdfFontKey(FontFace& face);

// One edge of an outline, its points already shifted to pixel centres.
struct PDFEdge {
  double x0, y0, x1, y1;
  uint32_t color;
  bool ellipse = false;
  double cx = 0, cy = 0, rx = 0, ry = 0;
  double a0 = 0, a1 = 0;  // degrees, 0 above the centre, clockwise
  bool reversed = false;
  // Appends the operators after the current point (the edge's start).
  void writeEdge(std::string& out) const;
};

// Writes edge e, with a move-to unless it continues (cx, cy).
void appendEdge(const PDFEdge& e, std::string& out, double cx, double cy);

class PDFShapeImpl final : public VectorPath {
 public:
  void clearShape() override { edges_.clear(); }
  void addLineEdge(double x0, double y0, double x1, double y1, uint32_t color,
                   bool flag) override;
  void addArcEdge(double cx, double cy, double rx, double ry, double x0, double y0, double x1,
                  double y1, uint32_t color) override;
  void addArc2Edge(double cx, double cy, double rx, double ry, double startAngle,
                   double endAngle, double xa, double ya, double xb, double yb, uint32_t color,
                   bool reverse) override;
  int64_t drawShape(VectorDevice* device, uint32_t fill, bool outlineWhereDifferent,
                    bool fillOnly) override;
  [[nodiscard]] const std::vector<PDFEdge>& edges() const { return edges_; }

 private:
  void add(const PDFEdge& e);

  std::vector<PDFEdge> edges_;
  bool singleColour_ = true;
  uint32_t firstColour_ = 0;
};

struct PdfObject {
  std::string dictionary;
  std::vector<unsigned char> stream;
  bool deflated = false;
  bool hasStream = false;
};

class DrawPDFImpl final : public DrawPDF {
 public:
  DrawPDFImpl(MetaDraw* options, DrawPDFImpl* parent);
  ~DrawPDFImpl() override;

  // --- DrawPDF ------------------------------------------------------------------
  void destroy() override { delete this; }
  void loadStream(ByteBlock bytes, int32_t imageType, int32_t width, int32_t height) override;
  int32_t writePdfPage() override;
  bool writePdfDocument(qor::ostream& out, int32_t pageCount, const int32_t* pages) override;
  void setSize(int32_t width, int32_t height, uint32_t bgColor) override;
  void resize(int32_t width, int32_t height) override;
  int32_t getWidth() override { return width_; }
  int32_t getHeight() override { return height_; }
  void affineTransform(double a, double b, double c, double d, double e, double f,
                       uint32_t bgColor, int32_t filter, double blur) override;
  void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void setBgColor(uint32_t color) override;
  void setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3, uint32_t color) override;
  void setBgDropShadow(uint32_t color, int32_t offsetX, int32_t offsetY, int32_t blurRadius,
                       int32_t unused) override;
  void line(double x0, double y0, double x1, double y1, uint32_t color, int32_t width) override;
  int64_t polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor, uint32_t fillColor) override;
  void roundedRect(double x0, double y0, double x1, double y1, int32_t r0, int32_t r1, int32_t r2,
                   int32_t r3, uint32_t edgeLeft, uint32_t edgeTop, uint32_t edgeRight,
                   uint32_t edgeBottom, uint32_t fillColor) override;
  void gouraudShadedTriangle(double x0, double y0, double w0, double x1, double y1, double w1,
                             double x2, double y2, double w2, uint32_t color) override;
  void setSubDrawMode() override { subDrawMode_ = true; }
  uint32_t adjustBrightness(uint32_t id, uint32_t color, double factor) override;
  uint32_t dashLineColor(uint32_t id, uint32_t color, uint32_t dashCode) override;
  uint32_t linearGradientColor(uint32_t id, ColorArray stops, bool periodic, double x0,
                               double y0, double x1, double y1) override;
  uint32_t linearLightingColor(uint32_t id, IntArray stops, uint32_t color, bool periodic,
                               double x0, double y0, double x1, double y1) override;
  uint32_t radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                               ColorArray stops, bool periodic) override;
  uint32_t angleGradientColor(uint32_t id, ColorArray stops, double cx, double cy, double angle1,
                              double angle2, double radius1, double radius2) override;
  uint32_t transformedColor(uint32_t id, uint32_t baseColor, double m0, double m1, double m2,
                            double m3, double m4, double m5) override;
  uint32_t patternColor(uint32_t id, ColorArray pixels, int32_t width, int32_t height,
                        int32_t originX, int32_t originY) override;
  uint32_t patternColor2(uint32_t id, const char* fileName, int32_t originX,
                         int32_t originY) override;
  uint32_t lightingColor(uint32_t id, IntArray stops, uint32_t color, bool periodic, double angle,
                         double length, double x, double y) override;
  uint32_t radialLightingColor(uint32_t id, IntArray stops, uint32_t color, int32_t cx,
                               int32_t cy, int32_t rx, int32_t ry) override;
  uint32_t brushedTextureColor(uint32_t id, uint32_t color) override;
  uint32_t zoneColor(uint32_t id, bool isYZone, int32_t position, uint32_t upperColour,
                     uint32_t lowerColour) override;
  void beginClosedPolyline() override {}
  void beginOpenPolyline() override {}
  void polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                       double y1) override;
  void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
            uint32_t color) override;
  void mergeWithScaling(VectorDevice* sub, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t transparency) override;
  void mergeWithRotation(VectorDevice* sub, double x, double y, double angle) override;
  void mergeBitMap(ColorArray pixels, int32_t width, int32_t x, int32_t y) override;
  void replayWarning(const char*) override {}
  int32_t addPdfObject(const char* dictionary, int32_t streamLength,
                       const unsigned char* stream) override;
  int32_t addPdfImage(ColorArray pixels, int32_t width) override;
  // An object whose stream is given as it is to be written: deflated already
  // when deflated is set (a font program kept from an earlier document).
  int32_t addPdfStreamObject(const char* dictionary, std::vector<unsigned char> stream,
                             bool deflated);
  VectorPath& shape() override { return shape_; }

  // --- painting and resources (pdf_state.cpp) --------------------------------------
  // The content piece that paints path with the edge and fill colours.
  [[nodiscard]] std::string paintPath(const std::string& path, uint32_t edge, uint32_t fill);
  void paintPlainPath(std::string& out, const std::string& path, uint32_t fill, uint32_t edge,
                      uint32_t dash);
  void paintPatternPath(std::string& out, const std::string& path, int32_t pattern);
  void setPdfColor(std::string& out, uint32_t color, bool stroking);
  [[nodiscard]] std::string alphaGState(int32_t transparency, bool forFill, bool forStroke);
  int32_t addExtGState(const std::string& dictionary);
  int32_t addXObject(int32_t objectNumber);
  int32_t addPattern(const std::string& dictionary, const std::string& stream);
  void flushPolyline();
  // Flushes the pending polyline and appends the piece.
  void append(std::string piece);
  void writeRoundedRectPath(std::string& out, double x0, double y0, double x1, double y1,
                            int32_t r1, int32_t r2, int32_t r3, int32_t r4);
  int32_t makeContentForm();
  void resetContent();
  uint32_t registerBrush(uint32_t id, std::unique_ptr<PDFBrush> brush);
  // The brush of a dynamic colour here or, in sub-draw mode, in the parents.
  [[nodiscard]] PDFBrush* findBrush(uint32_t color);
  // Paints path with colour c as the brushes do: through c's brush, or plain
  // in the current paint state.
  void paintThrough(std::string& out, const std::string& path, uint32_t c,
                    const double* transform);
  // Two-sample functions shared per device (dataCache).
  int32_t addSampledFunction(const std::vector<unsigned char>& samples);

  [[nodiscard]] DrawPDFImpl& root();
  [[nodiscard]] MetaDraw* options() const { return options_; }
  [[nodiscard]] uint64_t serialId() const { return serialId_; }
  [[nodiscard]] const std::vector<std::string>& contentList() const { return content_; }
  [[nodiscard]] const std::vector<std::unique_ptr<PdfObject>>& objects() const {
    return objects_;
  }

  uint32_t dashCode = 0;
  bool paintFill = false;
  bool paintStroke = false;

 private:
  void closeClip();
  void drawPdfText(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                   uint32_t color);
  PDFFont& selectPdfFont(FontFace& face);
  void writeResourceDict(std::string& out, const std::vector<int32_t>& list, char prefix);
  int32_t contentFormOf(DrawPDFImpl& source);

  uint64_t serialId_;
  MetaDraw* options_;
  DrawPDFImpl* parent_;
  bool subDrawMode_ = false;
  bool preciseText_ = true;
  int32_t width_ = 1;
  int32_t height_ = 1;
  bool clipOpen_ = false;
  PDFShapeImpl shape_;
  std::vector<std::string> content_;
  std::vector<std::unique_ptr<PdfObject>> objects_;
  std::vector<int32_t> xobjects_, extGStates_, patterns_;
  std::map<int32_t, std::string> alphaStateCache_;
  std::map<uint64_t, int32_t> dataCache_;
  std::map<uint64_t, int32_t> mergedForms_;
  std::map<std::string, std::unique_ptr<PDFFont>> fontTable_;
  std::map<uint32_t, size_t> brushIndex_;
  std::vector<std::unique_ptr<PDFBrush>> brushes_;
  // A document written again reuses its information, catalog and font
  // objects instead of adding them once more.
  int32_t infoObject_ = -1;
  int32_t catalogObject_ = -1;
  std::map<int32_t, int32_t> fontObjects_;
  double pendingLastX_ = MissingValue;
  double pendingLastY_ = MissingValue;
  int32_t pendingWidth_ = 0;
  uint32_t pendingColor_ = 0;
  std::vector<double> pendingPoints_;
};

}  // namespace pdf
}  // namespace zd
