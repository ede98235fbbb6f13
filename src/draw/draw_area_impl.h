// DrawAreaImpl: the drawing surface. The object, its size, clip, background
// and dynamic layer live in draw_area_impl.cpp; the drawing operations are
// split by concern into draw_area_lines.cpp, draw_area_shapes.cpp and
// draw_area_colours.cpp; the canvas, pixels, raster settings and raster
// outputs in draw_area_output.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "core/stream.h"
#include "draw/draw_area.h"

namespace zd {

class DrawBMP;
class MetaDraw;

namespace detail {

// Degrees to radians with the value of pi the surface has always used, the
// multiplication first, so that recorded coordinates stay reproducible.
inline double degToRad(double degrees) { return degrees * 3.14159265358979 / 180; }

// An angle taken modulo 360 into [0, 360); NaN stays NaN.
double normaliseAngle(double degrees);

// Sine and cosine of an angle in degrees, exactly 0, 1 or -1 at multiples of
// 90 degrees.
void exactSinCos(double degrees, double& s, double& c);

// A product of a radius and a sine or cosine, 0 when below 0.01 in magnitude
// so that points at multiples of 90 degrees fall exactly on the axes.
inline double snapTiny(double v) { return (v < 0.01 && v > -0.01) ? 0.0 : v; }

}  // namespace detail

class DrawAreaImpl : public DrawArea {
 public:
  // Every field at its default, one reference, a new recording owned by this
  // area. Prefer createDrawArea() / create(), which hand out the interface.
  DrawAreaImpl();
  // The factory behind CDrawArea_create.
  [[nodiscard]] static DrawArea* create();

  // --- reference counting ----------------------------------------------------
  void addRef() override;
  void release() override;

  // --- canvas and layer ------------------------------------------------------
  DrawBMP* getCanvas() override;
  void enableVectorOutput() override;
  void initDynamicLayer() override;
  void removeDynamicLayer() override;
  Checkpoint checkpoint() override;
  void rollBack(const Checkpoint& point) noexcept override;

  // --- size, clip and background ----------------------------------------------
  void setSize(int32_t width, int32_t height, int32_t bgColor) override;
  void resize(int32_t width, int32_t height, int32_t filter, double blur) override;
  int32_t getWidth() override { return width_; }
  int32_t getHeight() override { return height_; }
  bool isSizeRefused() override;
  ValueArray<uint32_t> getPixelBuffer() override;
  void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int32_t* getClipRect(int32_t* out) override;
  void setBgColor(int32_t color) override;
  void setBgDropShadow(int32_t shadowColor, int32_t offsetX, int32_t offsetY, int32_t blurRadius,
                       int32_t outerColor) override;
  void roundedFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t r2,
                    int32_t r3, int32_t r4, int32_t thickness, int32_t frameColor,
                    int32_t outerEdgeColor, int32_t innerEdgeColor) override;
  // --- whole-area transforms and copies (draw_area_images.cpp) ---------------------
  void move(double dx, double dy, int32_t bgColor, int32_t filter, double blur) override;
  void rotate(double angle, double cx, double cy, int32_t bgColor, int32_t filter,
              double blur) override;
  void hFlip() override;
  void vFlip() override;
  void clone(DrawArea* dest, int32_t x, int32_t y, int32_t alignment, int32_t w,
             int32_t h) override;
  void pixel(int32_t x, int32_t y, int32_t color) override;
  int32_t getPixel(int32_t x, int32_t y) override;
  void commitSuperPixels() override;

  // --- lines -------------------------------------------------------------------
  void hline(int32_t x1, int32_t x2, int32_t y, int32_t color) override;
  void vline(int32_t y1, int32_t y2, int32_t x, int32_t color) override;
  void line(double x1, double y1, double x2, double y2, int32_t color, int32_t width) override;
  void endPolyline() override;
  void closePolyline(int32_t width, double x1, double y1, double x2, double y2) override;
  void polylineSegment(double x1, double y1, double x2, double y2, int32_t color,
                       int32_t width) override;
  void polylineRun(const double* xy, int32_t points, int32_t color, int32_t width) override;
  // A metal colour id, which getARGBColor realises anew at each use.
  [[nodiscard]] static bool isMetalColor(uint32_t c) { return (c & 0xFFF00000u) == 0xFF800000u; }
  void arc(int32_t cx, int32_t cy, int32_t rx, int32_t ry, double start, double end,
           int32_t color) override;
  void rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t edgeColor, int32_t fillColor,
            int32_t raisedEffect) override;

  // --- boxes -------------------------------------------------------------------
  void boxWithEffect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t r2,
                     int32_t r3, int32_t r4, int32_t edgeColor, int32_t fillColor,
                     int32_t effect) override;
  void setBgRoundedClip(int32_t r1, int32_t r2, int32_t r3, int32_t r4, int32_t color) override;

  // --- polygons ------------------------------------------------------------------
  void polygon3(const int32_t* x, const int32_t* y, int32_t count, int32_t edgeColor,
                int32_t fillColor) override;
  void polygon2(IntArray x, IntArray y, int32_t edgeColor, int32_t fillColor) override;
  void polygon(DoubleArray x, DoubleArray y, int32_t edgeColor, int32_t fillColor) override;
  void polyShapeEx(IntArray shape, int32_t edgeColor, int32_t fillColor, double ox, double oy,
                   double angle, double sx, double sy) override;
  void polyShape(IntArray shape, int32_t edgeColor, int32_t fillColor) override;
  void exactPolygon(DoubleArray x, DoubleArray y, int32_t color) override;

  // --- solid shapes ------------------------------------------------------------------
  void surface(double x0, double y0, double x1, double y1, int32_t dx, int32_t dy,
               int32_t edgeColor, int32_t fillColor) override;
  void surfaceEx(double x0, double y0, double x1, double y1, int32_t dx, int32_t dy,
                 int32_t edgeColor, int32_t fillColor, bool shear) override;
  void sector(int32_t cx, int32_t cy, int32_t rx, int32_t ry, double start, double end,
              int32_t edgeColor, int32_t fillColor) override;
  void cylinder(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t dx, int32_t dy,
                double start, double end, int32_t edgeColor, int32_t fillColor) override;
  void circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t edgeColor,
              int32_t fillColor) override;
  void ringSector(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                  double start, double end, int32_t edgeColor, int32_t fillColor) override;
  void ringSectorEx(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                    double start, double end, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                    int32_t width, int32_t fillColor) override;
  void ring(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
            int32_t edgeColor, int32_t fillColor) override;
  void ringEx(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
              int32_t outerEdgeColor, int32_t innerEdgeColor, int32_t width, int32_t fillColor,
              bool shapeFlag, bool innerEdgeFlag) override;
  bool shadedMesh(int32_t zColor, DoubleArray nodes, DoubleArray factors,
                  IntArray triangles) override;
  void shadedTriangle(int32_t color, double x0, double y0, double s0, double x1, double y1,
                      double s1, double x2, double y2, double s2) override;
  void fill2(int32_t x, int32_t y, int32_t color, int32_t borderColor) override;
  void fill(int32_t x, int32_t y, int32_t color) override;

  // --- text (draw_area_text.cpp) ---------------------------------------------------
  void text2(const char* text, const char* font, int32_t faceIndex, double fontSize,
             double fontHeight, double angle, bool vertical, int32_t x, int32_t y, int32_t color,
             int32_t alignment) override;
  void text2w(const wchar_t* text, const char* font, int32_t faceIndex, double fontSize,
              double fontHeight, double angle, bool vertical, int32_t x, int32_t y,
              int32_t color, int32_t alignment) override;
  void text(const char* text, const char* font, double fontSize, int32_t x, int32_t y,
            int32_t color) override;
  void textw(const wchar_t* text, const char* font, double fontSize, int32_t x, int32_t y,
             int32_t color) override;
  TTFText* text4w(const wchar_t* text, const char* font, int32_t faceIndex, double fontSize,
                  double fontHeight, double angle, bool vertical) override;
  TTFText* text4(const char* text, const char* font, int32_t faceIndex, double fontSize,
                 double fontHeight, double angle, bool vertical) override;
  TTFText* text3(const char* text, const char* font, double fontSize) override;
  TTFText* text3w(const wchar_t* text, const char* font, double fontSize) override;
  TTFText* createText(const char* text, const char* font, int32_t faceIndex, double fontSize,
                      double fontHeight, double angle, bool vertical, int32_t widthLimit,
                      int32_t maxLines, int32_t mode) override;
  TTFText* createTextW(const wchar_t* text, const char* font, int32_t faceIndex,
                       double fontSize, double fontHeight, double angle, bool vertical,
                       int32_t widthLimit, int32_t maxLines, int32_t mode) override;
  void close(TTFText* text) override;
  void renderGFML(const char* text) override;
  void drawGlyphs(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                  int32_t color) override;
  // The text anti-alias code handed to the text engine with every text.
  [[nodiscard]] int32_t textAACode() const;

  // --- images (draw_area_images.cpp) -------------------------------------------------
  void merge(DrawArea* src, int32_t x, int32_t y, int32_t alignment,
             int32_t transparency) override;
  void mergeWithRotation(DrawArea* src, double x, double y, double angle) override;
  void mergeBitMap(int32_t count, const int32_t* pixels, int32_t width, int32_t x,
                   int32_t y) override;
  void tile(DrawArea* src, int32_t transparency) override;
  void setSearchPath(const char* path) override;
  bool loadGIF(const char* fileName) override;
  bool loadPNG(const char* fileName) override;
  bool loadJPG(const char* fileName) override;
  bool loadBMP(const char* fileName) override;
  bool loadWMP(const char* fileName) override;
  bool load(const char* fileName) override;
  bool load2(ByteBlock bytes, int32_t type) override;
  void rAffineTransform(double a, double b, double c, double d, double e, double f,
                        int32_t bgColor, int32_t filter, double blur) override;
  void affineTransform(double a, double b, double c, double d, double e, double f,
                       int32_t bgColor, int32_t filter, double blur) override;
  void sphereTransform(int32_t xDiameter, int32_t yDiameter, int32_t bgColor, int32_t filter,
                       double blur) override;
  void hCylinderTransform(int32_t yDiameter, int32_t bgColor, int32_t filter,
                          double blur) override;
  void vCylinderTransform(int32_t xDiameter, int32_t bgColor, int32_t filter,
                          double blur) override;
  void vTriangleTransform(int32_t height, int32_t bgColor, int32_t filter, double blur) override;
  void hTriangleTransform(int32_t width, int32_t bgColor, int32_t filter, double blur) override;
  void shearTransform(double xShear, double yShear, int32_t bgColor, int32_t filter,
                      double blur) override;
  void waveTransform(int32_t period, int32_t mode, double amplitude, double angle, double phase,
                     double blur, int32_t bgColor, int32_t filter) override;

  // --- output (raster side in draw_area_output.cpp) ---------------------------------
  bool out(const char* fileName) override;
  bool outGIF(const char* fileName) override;
  bool outPNG(const char* fileName) override;
  bool outJPG(const char* fileName, int32_t quality) override;
  bool outWMP(const char* fileName) override;
  bool outBMP(const char* fileName) override;
  bool outSVG(const char* fileName, const char* options) override;
  bool outPDF(const char* fileName) override;
  bool outKVG(const char* fileName) override;
  bool outGIF2(const char** data, int32_t* length) override;
  bool outPNG2(const char** data, int32_t* length) override;
  bool outJPG2(const char** data, int32_t* length, int32_t quality) override;
  bool outWMP2(const char** data, int32_t* length) override;
  bool outBMP2(const char** data, int32_t* length) override;
  ByteBlock outGIF3() override;
  ByteBlock outPNG3() override;
  ByteBlock outJPG3(int32_t quality) override;
  ByteBlock outWMP3() override;
  ByteBlock outBMP3() override;
  ByteBlock outSVG3() override;
  ByteBlock outSVG2(const char* options) override;
  ByteBlock outPDF2() override;
  ByteBlock outKVG2() override;
  ByteBlock outPNGAlpha() override;
  void setOutputOptions(const char* options) override;
  void setPaletteMode(int32_t mode) override;
  void setDitherMethod(int32_t method) override;
  void setTransparentColor(int32_t color) override;
  void setAntiAliasText(int32_t mode) override;
  void setAntiAlias(bool shapes, int32_t textMode) override;
  void setInterlace(bool interlace) override;

  // --- colours -----------------------------------------------------------------------
  void setColor(int32_t index, int32_t color) override;
  void setColorTable(const int32_t* colors, int32_t count, int32_t first) override;
  void setColorTableAt(int32_t count, const int32_t* colors, int32_t first) override;
  int32_t getARGBColor(int32_t color) override;
  IntArray resolveGradientStops(int32_t count, const int32_t* stops) override;
  IntArray resolveColors(int32_t count, const int32_t* colors) override;
  bool isOpaqueColor(int32_t color) override;
  bool isSpecialColor(int32_t color) override;
  int32_t halfColor(int32_t color) override;
  int32_t adjustBrightness(int32_t color, double factor) override;
  int32_t newDynamicColor() override;
  bool isDynamicColor(int32_t color) override;
  void reuseDynamicColor(int32_t color) override;
  void releaseDynamicColor(int32_t color) override;
  int32_t dashLineColor(int32_t color, int32_t dashPattern) override;
  int32_t patternColor3(const int32_t* colors, int32_t width, int32_t height, int32_t startX,
                        int32_t startY) override;
  int32_t patternColor(IntArray colors, int32_t height, int32_t startX, int32_t startY) override;
  int32_t patternColor2(const char* fileName, int32_t startX, int32_t startY) override;
  int32_t gradientColor2a(const int32_t* stops, double angle, double scale, int32_t startX,
                          int32_t startY) override;
  int32_t gradientColor2(IntArray stops, double angle, double scale, int32_t startX,
                         int32_t startY) override;
  int32_t gradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color0,
                        int32_t color1) override;
  int32_t linearGradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color0,
                              int32_t color1, bool periodic) override;
  int32_t linearGradientColor2(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool periodic,
                               int32_t count, const int32_t* stops) override;
  int32_t linearGradientColor3(int32_t count, const int32_t* stops, bool periodic, double x0,
                               double y0, double x1, double y1) override;
  int32_t radialGradientColor(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t color0,
                              int32_t color1, bool periodic) override;
  int32_t radialGradientColor2(int32_t cx, int32_t cy, int32_t rx, int32_t ry, bool periodic,
                               IntArray stops) override;
  int32_t relativeGradientColor(int32_t count, const int32_t* stops, int32_t baseColor, int32_t x,
                                int32_t y, double angle, double scale) override;
  int32_t linearLightingColor(int32_t count, const int32_t* stops, int32_t baseColor, int32_t x0,
                              int32_t y0, int32_t x1, int32_t y1) override;
  int32_t radialLightingColor(int32_t count, const int32_t* stops, int32_t baseColor, int32_t cx,
                              int32_t cy, int32_t rx, int32_t ry) override;
  int32_t angleGradientColor(int32_t count, const int32_t* stops, double a, double b, double c,
                             double d, double e, double f) override;
  int32_t xyZoneColor(AbstractAxis* axis, double threshold, int32_t color1,
                      int32_t color2) override;
  int32_t scaleColor(AbstractAxis* axis, DoubleArray scale) override;
  int32_t transformableZColor(TransformableGradient* gradient) override;
  void setZColorTransform(int32_t color, double a, double b, double c, double f) override;
  int32_t preciseTransformColor(int32_t color, double m0, double m1, double m2, double m3,
                                double m4, double m5) override;
  int32_t rectColor(int32_t color, double x0, double y0, double x1, double y1) override;
  int32_t multiLayerColor(int32_t count, const int32_t* colors) override;
  int32_t reduceColors(int32_t colorCount, bool greyscale) override;

  // --- fonts, resources --------------------------------------------------------------
  void setDefaultFonts(const char* normal, const char* bold, const char* italic,
                       const char* boldItalic) override;
  void setFontTable(int32_t index, const char* fontName) override;
  const char* resolveFontName(const char* name) override;
  ByteBlock findByteResource(const char* name) override;
  DrawArea* createSubArea(int32_t width, int32_t height) override;
  void mergeToParent(double x, double y, double angle) override;
  const char* getSearchPath() override { return searchPath_.c_str(); }
  void beginSuperPixelMode() override;
  ImageResource* findNamedObject(const char* name) override;
  void addNamedObject(const char* name, ImageResource* object) override;
  int32_t registerImage(DrawArea* area) override;
  DrawArea* getRegisteredImage(int32_t index) override;
  void setResource(const char* name, ByteBlock bytes) override;
  void setResource2(const char* name, DrawArea* area) override;
  DrawArea* findImageResource(const char* name) override;

  // --- more lines and shapes ------------------------------------------------------------
  void fillBetweenCurves(bool swap, LineObj* curveA, LineObj* curveB, int32_t c1, int32_t c2,
                         int32_t c3, int32_t c4, int32_t xOffset, int32_t yOffset,
                         int32_t columns, int32_t extent) override;
  DoubleArray smoothPath(int32_t count, const double* values, bool newPath) override;
  void polygonXY(int32_t count, const double* values, int32_t edgeColor,
                 int32_t fillColor) override;
  void circleSegment(int32_t cx, int32_t cy, int32_t r, int32_t fillColor, int32_t edgeColor,
                     double start, double end, int32_t w) override;
  ByteBlock readImageBytes(const char* name, int32_t limit) override;
  DrawArea* loadImageArea(const char* name) override;
  void multiRoundedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t r2,
                        int32_t r3, int32_t r4, int32_t edgeLeft, int32_t edgeTop,
                        int32_t edgeRight, int32_t edgeBottom, int32_t fillColor) override;

  DrawBMP* createCanvas() override;
  bool writeSVG(qor::ostream& out, const char* options) override;
  bool writeKVG(qor::ostream& out) override;

  // --- for the library's own code and tests ------------------------------------------
  // The recording; owned by the area.
  [[nodiscard]] MetaDraw* getMetaDraw() const { return recording_; }
  // The recording a page of a multi-page PDF replays (rasteriseIfRequested).
  [[nodiscard]] MetaDraw* pageRecording() { return rasteriseIfRequested(); }
  [[nodiscard]] int32_t getRefCount() const { return refCount_.load(std::memory_order_relaxed); }
  // The canvas without bringing it up to date (null before the first use),
  // and the stream position its last replay reached.
  [[nodiscard]] DrawBMP* currentCanvas() const { return canvas_; }
  [[nodiscard]] int32_t replayPosition() const { return replayPosition_; }
  [[nodiscard]] const std::vector<uint32_t>& colorTable() const { return colorTable_; }
  [[nodiscard]] int32_t dynamicColorCounter() const { return dynamicColorCounter_; }
  [[nodiscard]] size_t colorCacheSize() const { return colorCache_.size(); }
  [[nodiscard]] const std::vector<std::string>& fontTable() const { return fontTable_; }
  // The bytes registered on this area under name, or (0, null).
  [[nodiscard]] ByteBlock ownByteResource(const char* name) const;
  // The PNG bytes a byte lookup of "@/name" gets from a surface: one
  // registered on this area (a sub-area asks its parent) encoded now, else the
  // copy the library made when it was registered there. The caller frees them
  // with free(); (0, null) when no surface is registered under the name.
  [[nodiscard]] virtual ByteBlock imageResourcePng(const char* name);

 protected:
  ~DrawAreaImpl() override;

  // The number of dynamic colour ids handed out by the area whose ids this
  // one uses (a sub-area answers its parent's).
  [[nodiscard]] virtual int32_t dynamicColorCount() const { return dynamicColorCounter_; }

 private:
  // A sub-area keeps its canvas in canvas_ and reads its parent's dynamic
  // colour count.
  friend class SubDrawArea;

  // One resolved colour cache entry: the key is the metal colour itself, or
  // (factor << 32 | colour) with bit 60 set for brightness adjustments.
  struct CachedColor {
    uint64_t key;
    uint32_t color;
  };

  // Helpers shared by the drawing files (defined beside their users).
  [[nodiscard]] uint32_t argb(uint32_t color) { return static_cast<uint32_t>(getARGBColor(static_cast<int32_t>(color))); }
  [[nodiscard]] bool sizeFits(int64_t width, int64_t height);
  void storeSize(int32_t width, int32_t height);
  [[nodiscard]] IntArray resolveInto(int32_t count, const int32_t* input, int32_t step);
  void lightingToColorStops(int32_t count, const int32_t* stops, uint32_t base,
                            std::vector<int32_t>& out) const;
  [[nodiscard]] uint32_t resolveMetalColor(uint32_t color);
  // A new dynamic id through the (overridable) newDynamicColor.
  [[nodiscard]] uint32_t newDynamicId() { return static_cast<uint32_t>(newDynamicColor()); }
  [[nodiscard]] const CachedColor* findCached(uint64_t key) const;
  void addCached(uint64_t key, uint32_t color);
  void truncateCache(size_t length);
  // Images (draw_area_images.cpp): records length encoded bytes of the type
  // (-1: any) as the content, taking them over (freed on failure too) when
  // own is set, copying them otherwise; the bytes of one file or "@/"
  // resource.
  [[nodiscard]] bool decodeImageFromMemory(int32_t length, const char* bytes, int32_t type,
                                           bool own);
  [[nodiscard]] bool loadWithType(const char* fileName, int32_t type);
  [[nodiscard]] ByteBlock readImageFile(const char* name, int32_t limit);
  // The area's private copy of the surface registered with the library under
  // name (draw_area_resources.cpp), made again when the registration has
  // changed; null when none is registered or its image does not load.
  [[nodiscard]] DrawArea* libraryImageCopy(const char* name);
  // The raster outputs (draw_area_output.cpp): one canvas writer into a file
  // or into the rewound output buffer. The quality reaches the JPEG writer
  // only.
  using CanvasWriter = bool (*)(DrawBMP& canvas, qor::ostream& out, int32_t quality);
  [[nodiscard]] bool writeCanvasFile(const char* fileName, CanvasWriter writer,
                                     int32_t quality = -1);
  [[nodiscard]] ByteBlock writeCanvasMemory(CanvasWriter writer, int32_t quality = -1);
  // The recording a vector output replays: the surface's own, or with the
  // output option "bitmap" a new one (the caller destroys it) holding the
  // canvas as one bitmap and reading its options from the surface's.
  [[nodiscard]] MetaDraw* rasteriseIfRequested();
  // The recording rasteriseIfRequested made, destroyed at the end of the
  // output however it ends; nothing when it handed back the surface's own.
  class ScratchRecording {
   public:
    ScratchRecording(MetaDraw* recording, MetaDraw* own) : recording_(recording != own ? recording : nullptr) {}
    ScratchRecording(const ScratchRecording&) = delete;
    ScratchRecording& operator=(const ScratchRecording&) = delete;
    ~ScratchRecording();

   private:
    MetaDraw* recording_;
  };
  // The PDF document of the drawing into out (draw_area_pdf_output.cpp);
  // empties the output options.
  [[nodiscard]] bool writePDF(qor::ostream& out);
  void addRoundedRectPath(double x1, double y1, double x2, double y2, int32_t r1, int32_t r2,
                          int32_t r3, int32_t r4, uint32_t color);
  void addRingSectorPath(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                         double a1, double a2, uint32_t startColor, uint32_t endColor,
                         uint32_t outerColor, uint32_t innerColor);
  void drawRingShape(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                     uint32_t outerColor, uint32_t innerColor, uint32_t fillColor, bool flag);
  void drawGlare(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const int32_t radii[4],
                 uint32_t edge, uint32_t fill, uint32_t e);
  void drawBevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const int32_t radii[4],
                 int32_t effect, uint32_t e);

  // A private copy of a surface registered with the library, and the serial
  // of the registration it was made from.
  struct LibraryImageCopy {
    uint64_t serial;
    DrawArea* copy;  // one reference
  };

  // Fields in the order of the object's description. The count is atomic:
  // the library's image registry takes and gives back references from
  // whichever thread registers.
  std::atomic<int32_t> refCount_{1};
  MetaDraw* recording_ = nullptr;
  DrawBMP* canvas_ = nullptr;  // made with the raster canvas; null until then
  int32_t replayPosition_ = 0;
  std::vector<uint32_t> resolution_;  // reusable buffer of resolved colours
  std::vector<double> pathBuffer_;
  std::vector<DrawArea*> registeredImages_;  // one reference each
  std::map<std::string, DrawArea*> imageResources_;  // one reference each
  std::map<std::string, ByteBlock> byteResources_;   // the caller's bytes
  qor::ostrstream outputBuffer_;
  int32_t width_ = 1;
  int32_t height_ = 1;
  bool sizeRefused_ = false;  // the last size asked for passed the pixel cap
  int32_t savedDynamicColorCounter_ = 0;
  int32_t savedColorCacheLength_ = 0;
  int32_t layerMark_ = -1;
  int32_t clipLeft_ = 0;
  int32_t clipTop_ = 0;
  int32_t clipRight_ = 0;
  int32_t clipBottom_ = 0;
  bool interlace_ = false;
  uint32_t transparentColor_ = 0xFF000000u;
  int32_t textAntiAlias_ = 2;
  bool shapeAntiAlias_ = true;
  int32_t paletteMode_ = 0;
  int32_t ditherMethod_ = 0;
  std::vector<uint32_t> colorTable_;
  int32_t dynamicColorCounter_ = 0;
  int32_t reservedDynamicIndex_ = -1;
  // The cache in the order of its entries (the dynamic layer cuts it back to
  // a length) and an index from key to the first entry with that key, so that
  // thousands of distinct brightness or metal colours stay a constant-time
  // lookup each.
  std::vector<CachedColor> colorCache_;
  std::unordered_map<uint64_t, size_t> colorCacheIndex_;
  std::string searchPath_;
  std::vector<std::string> fontTable_;
  std::vector<std::pair<std::string, ImageResource*>> namedObjects_;  // one reference each
  std::map<std::string, LibraryImageCopy> libraryImageCopies_;
  std::vector<DrawArea*> retiredImageCopies_;  // superseded copies, one reference each
};

}  // namespace zd
