// DrawSVGImpl: the SVG device. One replay of a recording fills it; it never
// writes to a stream while drawing. Every operation adds finished element
// text to the body or the definitions, and writeSvgDocument joins header,
// definitions and body at the end.
//
// A shape is written once, with an id and no colours of its own, and painted
// by "use" elements (makeSvgUse) that carry the fill and the stroke, plain or
// through the brush registered under a dynamic colour id.
//
// The device's parts: the document, sizes, painting and polyline runs
// (svg_document.cpp), the path object (svg_paths.cpp), the drawing operations
// (svg_drawing.cpp), the colour operations and brushes (svg_brushes.cpp), and
// text and symbols (svg_text.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/draw_svg.h"
#include "vector/svg_writer.h"

namespace zd {

class MetaDraw;

namespace svg {

class DrawSVGImpl;

// The SVG form of a dynamic colour.
class SVGBrush {
 public:
  SVGBrush();
  virtual ~SVGBrush() = default;
  [[nodiscard]] int64_t getId() const { return id_; }
  // Text for the document's "defs" written when the document is, or empty.
  [[nodiscard]] virtual std::string getDefsText(DrawSVGImpl& device);
  // Writes the "use" elements that paint geometry g (an id "b" + g) with this
  // brush; transform is an SVG transform list or empty.
  virtual void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g,
                     const std::string& transform) = 0;

 protected:
  // Paints by reference to the brush's definition (elementName with id
  // "b" + getId()); a transform derives a new element that refers to it.
  // A brush whose definition could not be made paints nothing here.
  void paintWithUrl(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& transform,
                    const char* elementName, const char* transformAttribute);
  // Whether the brush wrote its definition.
  bool defined_ = false;

 private:
  int64_t id_;
};

// One piece of an outline, its points already shifted to pixel centres.
struct SVGEdge {
  double x0, y0, x1, y1;
  uint32_t color;
  bool ellipse = false;
  double cx = 0, cy = 0, rx = 0, ry = 0;
  bool largeArc = false;
  bool reverse = false;
  // Appends the piece's path data without its start point.
  void writeSegment(std::string& out) const;
};

class SVGShapeImpl final : public VectorPath {
 public:
  void clearShape() override { edges_.clear(); }
  void addLineEdge(double x0, double y0, double x1, double y1, uint32_t color,
                   bool flag) override;
  void addArcEdge(double cx, double cy, double rx, double ry, double x0, double y0, double x1,
                  double y1, uint32_t color) override;
  void addArc2Edge(double cx, double cy, double rx, double ry, double startAngle,
                   double endAngle, double xa, double ya, double xb, double yb, uint32_t color,
                   bool reverse) override;
  int64_t drawShape(VectorDevice* device, uint32_t fill, bool skipEdgeOfFillColour,
                    bool noEdge) override;
  [[nodiscard]] size_t edgeCount() const { return edges_.size(); }

 private:
  void add(const SVGEdge& e);

  std::vector<SVGEdge> edges_;
  bool sameColour_ = true;
  uint32_t firstColour_ = 0;
};

class DrawSVGImpl final : public DrawSVG {
 public:
  DrawSVGImpl(MetaDraw* options, DrawSVGImpl* parent);
  ~DrawSVGImpl() override;

  // --- DrawSVG ---------------------------------------------------------------
  void destroy() override { delete this; }
  void loadStream(ByteBlock bytes, int32_t imageType, int32_t width, int32_t height) override;
  bool writeSvgDocument(qor::ostream& out) override;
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
  uint32_t linearGradientColor(uint32_t id, ColorArray stops, bool periodic, double x0, double y0,
                               double x1, double y1) override;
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
  void beginClosedPolyline() override {}
  void beginOpenPolyline() override {}
  void polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                       double y1) override;
  uint32_t zoneColor(uint32_t id, bool isYZone, int32_t position, uint32_t upperColour,
                     uint32_t lowerColour) override;
  void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
            uint32_t color) override;
  void mergeWithScaling(VectorDevice* sub, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t transparency) override;
  void mergeWithRotation(VectorDevice* sub, double x, double y, double angle) override;
  void mergeBitMap(ColorArray pixels, int32_t width, int32_t x, int32_t y) override;
  void replayWarning(const char*) override {}
  VectorPath& shape() override { return shape_; }

  // --- shared by the device's parts ------------------------------------------------
  // Flushes the pending polyline run, then appends text to the body.
  void appendSvgBody(std::string text);
  // Inserts text at the front of the body (a group that wraps what is drawn).
  void prependSvgBody(std::string text);
  void appendSvgDefs(std::string text) { defs_.push_back(std::move(text)); }
  void flushSvgPolyline();
  // The "use" elements that paint the element "b" + id.
  [[nodiscard]] std::string makeSvgUse(int64_t id, uint32_t edge, uint32_t fill);
  // Paints colour c (plain or through its brush) for geometry g with the
  // current fill and stroke flags.
  void paintColor(SvgWriter& w, int64_t g, uint32_t c, const std::string& transform);
  uint32_t registerSvgBrush(uint32_t id, std::unique_ptr<SVGBrush> brush);
  // The brush of a dynamic colour here or, in sub-draw mode, in the parents;
  // null when there is none.
  [[nodiscard]] SVGBrush* findBrush(uint32_t color);
  void closeClipGroup();
  // The pattern definition of a brush: an image of w x h at (x, y).
  void writePatternDef(int64_t id, double x, double y, int32_t w, int32_t h, const char* mime,
                       const char* bytes, int32_t length);
  // The body as a group that holds every chunk (and closes an open clip).
  void writeSvgBody(std::string& out);
  // Moves brushes and definitions into outer and appends the symbol of this
  // sub-drawing to out.
  void defineSvgSymbol(std::string& out, DrawSVGImpl& outer);

  [[nodiscard]] int64_t serialId() const { return serialId_; }
  [[nodiscard]] MetaDraw* options() const { return options_; }

  // Brush-use state, set by makeSvgUse and read by the brushes.
  uint32_t dashCode = 0;
  bool paintFill = false;
  bool paintStroke = false;

 private:
  // The document's "width" or "height": the option's text when it is a
  // number with an optional unit, else the pixel size; nothing for "0".
  void writeSizeAttribute(std::string& out, const char* name, int32_t pixels);
  void writeSvgText(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                    uint32_t color);
  void placeSymbol(SvgWriter& w, DrawSVGImpl& sub);

  SVGShapeImpl shape_;
  int64_t serialId_;
  MetaDraw* options_;
  DrawSVGImpl* parent_;
  bool subDrawMode_ = false;
  int32_t preciseText_ = 1;
  std::map<uint32_t, size_t> brushIndex_;
  std::vector<std::unique_ptr<SVGBrush>> brushes_;
  std::vector<std::string> body_;
  // Chunks inserted at the front, kept in reverse so that inserting is cheap.
  std::vector<std::string> front_;
  std::vector<std::string> defs_;
  std::vector<int64_t> definedSymbols_;
  int32_t width_ = 1;
  int32_t height_ = 1;
  bool groupOpen_ = false;
  std::vector<uint32_t> textBuffer_;
  double runEndX_;
  double runEndY_;
  int32_t runWidth_ = 0;
  uint32_t runColour_ = 0;
  std::vector<double> runPoints_;
};

}  // namespace svg
}  // namespace zd
