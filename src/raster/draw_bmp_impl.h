// DrawBMPImpl: the raster canvas. It owns width x height ARGB pixels (rows top
// to bottom, no gap; pixel (x, y) at y x width + x, its centre on the whole
// coordinates), the clip rectangle, the settings the writers read, the brush
// table through which dynamic colour ids resolve, the table of symbol
// canvases the merges read, the super-pixel pools and the dynamic-layer
// backup.
//
// The canvas's operations are defined in several files, one per kind of
// drawing; this header declares them all and the shared state they work on.
// Its fields are public on purpose: the primitives, brushes, text painter and
// writers are parts of one object spread over files, and tests read the state
// directly. Outside src/raster only the DrawBMP interface is used.
//
//   draw_bmp_impl.cpp   construction, size, clip, background, settings,
//                       symbols, brush table and colour resolution, pixel,
//                       super-pixel pools, dynamic layer, loadStream
//   compositing.cpp     blendOver and the buffer routines (compositing.h)
//   aa_shape.cpp, polygon_fill.cpp, gouraud.cpp   paths, polygons, triangles
//   lines.cpp, rounded_rect.cpp                   lines, polylines, boxes,
//                                                 background corners, shadow
//   color_brush.cpp ...                           the brush factories
//   quantizer.cpp, png_writer.cpp, bmp_writer.cpp reduceColors and writers
//   text_painter.cpp    text (glyph bitmaps)
//
// Invariants: width, height >= 1 and width x height <= kMaxCanvasPixels;
// pixels.size() == width x height; the clip lies inside the canvas (it may
// be empty: left > right or top > bottom); no stored pixel is a dynamic
// colour id; a stored value from 0xFF800000 up is a super-pixel marker whose
// record is in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/value_array.h"
#include "draw/draw_bmp.h"
#include "raster/color_brush.h"
#include "raster/compositing.h"

namespace zd {

class AAShape;  // raster/aa_shape.h: the canvas's path object

// A brush may answer with another dynamic colour: chains are followed this
// many brushes deep, and brushes that resolve colours of their own nest at
// most this deep.
inline constexpr int32_t kMaxBrushChain = 20;
// All brush evaluations one resolution may make, nested ones included: a
// brush stack that refers to itself many times over cannot run away.
inline constexpr int32_t kMaxBrushEvaluations = 1024;
// Brush indexes are the low 16 bits of a dynamic colour id.
inline constexpr int32_t kMaxBrushTableSize = 65536;
// The super-pixel pools grow by doubling up to these record counts (and never
// past the canvas's pixel count, which bounds the markers in use). The mixed
// limit is the marker's 22-bit index field; at it a pool holds 48 MiB
// (mixed) or 64 MiB (sampled). A full pool makes the painter settle the pixel
// at once instead.
inline constexpr int32_t kMaxMixedRecords = 1 << 22;
inline constexpr int32_t kMaxSampledRecords = 1 << 20;

// An inclusive pixel rectangle.
struct ClipRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  [[nodiscard]] constexpr bool contains(int32_t x, int32_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  [[nodiscard]] constexpr bool empty() const { return left > right || top > bottom; }
};

struct PointD {
  double x = 0.0, y = 0.0;
};

// An image as a decoder hands it over.
struct DecodedImage {
  std::vector<uint32_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
};

// Decodes an encoded image of type 0 PNG, 1 GIF, 2 JPEG or 4 BMP into ARGB
// pixels (a fully transparent pixel as 0xFF000000); false, leaving `out`
// empty, for any other type or a file that cannot be read. Defined with the
// image readers.
[[nodiscard]] bool decodeImage(const char* bytes, int32_t length, int32_t type, DecodedImage& out);

class DrawBMPImpl final : public DrawBMP {
 public:
  // options: the recording whose output options the canvas reads (not owned,
  // may be null); parent: the canvas of the enclosing surface (not owned, may
  // be null), asked for brushes in sub-draw mode.
  DrawBMPImpl(MetaDraw* options, DrawBMP* parent);
  ~DrawBMPImpl() override;

  DrawBMPImpl(const DrawBMPImpl&) = delete;
  DrawBMPImpl& operator=(const DrawBMPImpl&) = delete;

  // --- the DrawBMP operations, in interface order --------------------------
  void destroy() override;
  void setSubDrawMode() override;
  void setPixelScale(int32_t n) override;
  void setSymbolCanvas(int32_t id, DrawBMP* canvas) override;
  DrawBMP* getSymbolCanvas(int32_t id) override;
  void removeSymbolCanvas(int32_t id) override;
  void loadStream(int32_t length, const char* bytes, int32_t imageType, int32_t width,
                  int32_t height) override;
  void commitSuperPixels() override;
  void setSize(int32_t width, int32_t height, uint32_t bgColor) override;
  void resize(int32_t width, int32_t height) override;
  int32_t getWidth() override { return width; }
  int32_t getHeight() override { return height; }
  ValueArray<uint32_t> getPixels() override;
  void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void setBgColor(uint32_t color) override;
  void setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3,
                        uint32_t color) override;  // rounded_rect.cpp
  void setBgDropShadow(uint32_t shadowColor, int32_t offsetX, int32_t offsetY, int32_t blurRadius,
                       uint32_t baseColor) override;  // rounded_rect.cpp
  void line(double x0, double y0, double x1, double y1, uint32_t color,
            int32_t width) override;  // lines.cpp
  void polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor,
               uint32_t fillColor) override;                                 // polygon_fill.cpp
  void exactPolygon(DoubleArray x, DoubleArray y, uint32_t color) override;  // gouraud.cpp
  void roundedRect(double x0, double y0, double x1, double y1, int32_t r0, int32_t r1, int32_t r2,
                   int32_t r3, uint32_t edgeLeft, uint32_t edgeTop, uint32_t edgeRight,
                   uint32_t edgeBottom,
                   uint32_t fillColor) override;  // rounded_rect.cpp
  void gouraudShadedTriangle(double x0, double y0, double k0, double x1, double y1, double k1,
                             double x2, double y2, double k2,
                             uint32_t color) override;  // gouraud.cpp

  // Brush factories (color_brush.cpp and the brush files): each builds its
  // brush and returns registerBrush(id, brush).
  uint32_t adjustBrightness(uint32_t id, uint32_t color, double factor) override;
  uint32_t dashLineColor(uint32_t id, uint32_t color, int32_t pattern) override;
  uint32_t linearGradientColor(uint32_t id, IntArray stops, bool periodic, double x0, double y0,
                               double x1, double y1) override;
  uint32_t linearLightingColor(uint32_t id, IntArray intensities, uint32_t color, bool repeat,
                               double x0, double y0, double x1, double y1) override;
  uint32_t radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                               IntArray stops, bool periodic) override;
  uint32_t angleGradientColor(uint32_t id, IntArray stops, double cx, double cy, double startAngle,
                              double endAngle, double unused1, double unused2) override;
  uint32_t transformedColor(uint32_t id, uint32_t color, double a, double b, double c, double d,
                            double e, double f) override;
  uint32_t preciseTransformColor(uint32_t id, uint32_t color, double a, double b, double c,
                                 double d, double e, double f) override;
  uint32_t patternColor(uint32_t id, ValueArray<uint32_t> colors, int32_t width, int32_t height,
                        int32_t originX, int32_t originY) override;
  uint32_t patternColor2(uint32_t id, const char* imageName, int32_t originX,
                         int32_t originY) override;
  uint32_t lightingColor(uint32_t id, IntArray intensities, uint32_t color, double angle,
                         double length, double x0, double y0) override;
  uint32_t radialLightingColor(uint32_t id, IntArray intensities, uint32_t color, int32_t cx,
                               int32_t cy, int32_t rx, int32_t ry) override;
  uint32_t brushedTextureColor(uint32_t id, uint32_t color, int32_t strength) override;

  void beginPolyline() override;  // lines.cpp
  void beginJoinedPolyline(int32_t width, double xa, double ya, double xb,
                           double yb) override;  // lines.cpp
  void polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                       double y1) override;  // lines.cpp

  uint32_t zoneColor(uint32_t id, bool vertical, int32_t position, uint32_t colorAbove,
                     uint32_t colorBelow) override;
  uint32_t rectColor(uint32_t id, uint32_t color, double x0, double y0, double x1,
                     double y1) override;
  uint32_t multiLayerColor(uint32_t id, ValueArray<uint32_t> colors) override;

  void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
            uint32_t color) override;
  void mergeWithScaling(DrawBMP* source, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t transparency) override;
  void mergeWithRotation(DrawBMP* source, double x, double y, double angle) override;
  void mergeBitMap(int32_t count, const uint32_t* pixels, int32_t width, int32_t x,
                   int32_t y) override;
  void replayWarning(const char* format, ...) override;

  void setPaletteMode(int32_t mode) override { paletteMode = mode; }
  void setDitherMethod(int32_t method) override { ditherMethod = method; }
  void setTransparentColor(uint32_t color) override { transparentColor = color; }
  void setAntiAlias(bool shapes, int32_t textMode) override {
    shapeAntiAlias = shapes;
    textAntiAlias = textMode;
  }
  void setInterlace(bool on) override { interlace = on; }

  void pixel(int32_t x, int32_t y, uint32_t color) override { putPixel(x, y, color); }
  uint32_t getPixel(int32_t x, int32_t y) override;
  uint32_t resolveColor(uint32_t color, int32_t x, int32_t y) override {
    return resolve(color, x, y);
  }
  int32_t reduceColors(int32_t colorCount, bool greyscale) override;  // quantizer.cpp
  void fill2(int32_t x, int32_t y, uint32_t fillColor, uint32_t borderColor) override;
  void fill(int32_t x, int32_t y, uint32_t fillColor) override;

  void rAffineTransform(uint32_t bgColor, int32_t filter, double a, double b, double c, double d,
                        double e, double f, double blur) override;
  void affineTransform(double a, double b, double c, double d, double e, double f, uint32_t bgColor,
                       int32_t filter, double blur) override;
  void sphereTransform(int32_t xDiameter, int32_t yDiameter, uint32_t bgColor, int32_t filter,
                       double blur) override;
  void hCylinderTransform(int32_t yDiameter, uint32_t bgColor, int32_t filter,
                          double blur) override;
  void vCylinderTransform(int32_t xDiameter, uint32_t bgColor, int32_t filter,
                          double blur) override;
  void vTriangleTransform(int32_t height, uint32_t bgColor, int32_t filter, double blur) override;
  void hTriangleTransform(int32_t width, uint32_t bgColor, int32_t filter, double blur) override;
  void shearTransform(uint32_t bgColor, int32_t filter, double xShear, double yShear,
                      double blur) override;
  void waveTransform(int32_t period, bool mode, uint32_t bgColor, int32_t filter, double amplitude,
                     double angle, double phase, double blur) override;

  // Writers (png_writer.cpp, bmp_writer.cpp, ...). Each settles the pending
  // super pixels first (committedPixels), so no marker reaches an encoder.
  bool outGIF(qor::ostream& out) override;
  bool outPNG(qor::ostream& out) override;
  bool outJPG(qor::ostream& out, int32_t quality) override;
  bool outBMP(qor::ostream& out) override;
  bool outWMP(qor::ostream& out) override;
  bool outUncompressed(qor::ostream& out) override;

  void initDynamicLayer() override;
  bool restoreDynamicLayer() override;

  // --- colours -------------------------------------------------------------
  // resolveColor without the virtual call: plain values (below 0xFF800000)
  // come back at once, anything else goes through the brush chain.
  [[nodiscard]] uint32_t resolve(uint32_t color, int32_t x, int32_t y) {
    return color < kSuperPixelMarker ? color : resolveDynamic(color, x, y);
  }
  // The brush of a dynamic colour id (its low 16 bits): this canvas's, or in
  // sub-draw mode its parents' in turn; null when there is none.
  [[nodiscard]] ColorBrush* findBrush(uint32_t id);
  // findBrush for a canvas known only by its interface (the BrushFinder of
  // PreciseTransformBrush); null when the canvas is not a DrawBMPImpl.
  [[nodiscard]] static ColorBrush* findBrushFor(DrawBMP* canvas, uint32_t id);
  // Stores the brush at index id & 0xFFFF (deleting the one there), growing
  // the table to min(max(n + 100, 2 x size), 65536) entries when it holds n
  // or fewer; raises brushCount to n + 1. Returns id unchanged.
  uint32_t registerBrush(uint32_t id, std::unique_ptr<ColorBrush> brush);

  // --- pixels ----------------------------------------------------------------
  // The pixel operation: composites color into (x, y) when it lies in the
  // clip and is not 0xFF000000; into a super pixel's record when the pixel
  // holds one (an opaque plain colour replaces it and frees the record).
  void putPixel(int32_t x, int32_t y, uint32_t color) {
    if (!clipRect.contains(x, y) || color == 0xFF000000u) return;
    uint32_t& p =
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    if (p < kSuperPixelMarker) {
      p = blendPixel(p, color, x, y);
    } else if (color <= 0x00FFFFFFu) {
      releaseSuperPixel(p);
      p = color;
    } else {
      compositeIntoSuperPixel(p, color);
    }
  }
  // color resolved at (x, y) and composited over the stored plain value p;
  // where p is fully transparent (a marker counts as such) or the colour is
  // opaque, the colour itself.
  [[nodiscard]] uint32_t blendPixel(uint32_t p, uint32_t color, int32_t x, int32_t y) {
    const uint32_t c = resolve(color, x, y);
    const uint32_t pt = p >> 24;
    const uint32_t ct = c >> 24;
    if (pt == 0xFFu || ct == 0) return c;
    if (ct == 0xFFu) return p;
    return blendOver(c, p);
  }
  [[nodiscard]] uint32_t* row(int32_t y) {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  // The pixels with every pending super pixel settled: what encoders and
  // anything else that reads colours must use.
  [[nodiscard]] const uint32_t* committedPixels() {
    commitSuperPixels();
    return pixels.data();
  }

  // --- size ------------------------------------------------------------------
  [[nodiscard]] static constexpr bool sizeAllowed(int64_t w, int64_t h) {
    // Each side is checked on its own first, so that the product cannot overflow.
    return w >= 1 && h >= 1 && w <= kMaxCanvasPixels && h <= kMaxCanvasPixels &&
           w * h <= kMaxCanvasPixels;
  }
  // The content-keeping size change of setSize: the overlap stays, new
  // pixels get bg resolved at their position (plain stores; a fully
  // transparent colour as 0xFF000000). bgColor is not touched. False, leaving
  // the canvas as it was, when the size is refused.
  [[nodiscard]] bool growKeepingContent(int32_t w, int32_t h, uint32_t bg);
  // Replaces the buffer by an image of w x h pixels (resampled, decoded or
  // warped) and resets the clip; values from 0xFF800000 up in it become
  // 0xFF000000. False, leaving the canvas as it was, when the size is refused
  // or does not match the pixels.
  [[nodiscard]] bool replacePixels(std::vector<uint32_t>&& image, int32_t w, int32_t h);
  void resetClip() { clipRect = ClipRect{0, 0, width - 1, height - 1}; }

  // --- super-pixel pools -------------------------------------------------------
  // A free record index, or -1 when the pool is full at its limit; the caller
  // then settles the pixel itself (storeMixed and storeSampled do).
  [[nodiscard]] int32_t takeMixedRecord();
  [[nodiscard]] int32_t takeSampledRecord();
  [[nodiscard]] uint32_t* mixedRecord(int32_t index) {
    return mixedPixels.data() + static_cast<size_t>(index) * kMixedRecordWords;
  }
  [[nodiscard]] uint32_t* sampledRecord(int32_t index) {
    return sampledPixels.data() + static_cast<size_t>(index) * kSampledRecordWords;
  }
  // The record behind a marker, or null when the marker names none.
  [[nodiscard]] uint32_t* superPixelRecord(uint32_t marker);
  // Makes `pixel` a mixed super pixel {A, B, mask}, or stores its settled
  // colour when the pool is full.
  void storeMixed(uint32_t& pixel, uint32_t a, uint32_t b, uint32_t mask);
  // The same for sixteen samples.
  void storeSampled(uint32_t& pixel, const uint32_t* samples);
  // Gives the marker's record back to its pool.
  void releaseSuperPixel(uint32_t marker);
  // The settled colour of a marker; its record is given back.
  [[nodiscard]] uint32_t resolveSuperPixel(uint32_t marker);
  // Composites a colour into a marker's record without resolving it: every
  // sample (sampled) or A and B (mixed) gets blendOver(color, sample). A
  // colour of transparency 0xFF, dynamic ids included, changes nothing.
  void compositeIntoSuperPixel(uint32_t marker, uint32_t color);
  [[nodiscard]] bool hasPendingSuperPixels() const { return mixedCount != 0 || sampledCount != 0; }
  // Every record free again, the memory kept for reuse.
  void resetSuperPixelPools();

  // --- the canvas's path ----------------------------------------------------
  // Makes aaShape and points `shape` at it (aa_shape.cpp, which knows the
  // type); the deleter is defined there too.
  void attachShape();
  struct AAShapeDeleter {
    void operator()(AAShape* s) const;
  };

  // --- fields ------------------------------------------------------------------
  MetaDraw* options;        // not owned
  DrawBMP* parentCanvas;    // not owned, may be null
  DrawBMPImpl* parentImpl;  // parentCanvas when it is a DrawBMPImpl, else null
  bool subDrawMode = false;
  bool preciseText = true;  // output option "precisetext" > 0 (text painter)
  std::unique_ptr<AAShape, AAShapeDeleter> aaShape;  // `shape` points at it
  int32_t pixelScale = 1;
  std::map<int32_t, DrawBMP*> symbolCanvases;  // canvases not owned
  std::vector<std::unique_ptr<ColorBrush>> brushTable;
  int32_t brushCount = 0;  // lookups at or above it miss
  int32_t width = 0;       // 1 x 1 once constructed
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  int32_t bgCornerRadii[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
  ClipRect clipRect;
  bool interlace = false;
  uint32_t transparentColor = 0xFF000000u;
  uint32_t bgColor = 0xFF000000u;
  bool bgTransparent = false;
  int32_t textAntiAlias = 2;
  bool shapeAntiAlias = true;
  // One-pixel lines are walked section by section even where runs of them
  // could be painted at once (the same pixels; tests compare the two).
  bool linesBySection = false;
  int32_t paletteMode = 0;
  int32_t ditherMethod = 0;

  bool hasLayerBackup = false;
  int32_t layerBackupWidth = 0;
  int32_t layerBackupHeight = 0;
  std::vector<uint32_t> layerBackup;

  // Polyline joint state (lines.cpp); no previous segment while prevEnd.x is
  // MissingValue.
  PointD prevEnd{MissingValue, 0.0};
  PointD prevStart;
  int32_t prevWidth = 0;

  // Super-pixel pools: records of 3 words (mixed) and 16 words (sampled).
  // Each free array is a permutation of the record indexes whose entries from
  // position count on are the free ones.
  std::vector<uint32_t> mixedPixels;
  std::vector<int32_t> mixedFree;
  int32_t mixedCount = 0;
  std::vector<uint32_t> sampledPixels;
  std::vector<int32_t> sampledFree;
  int32_t sampledCount = 0;

  // Text painter state (text_painter.cpp): the rows of a glyph rendered only
  // as it is drawn, grown and kept between calls, and the gamma tables of the
  // gamma code gammaKey (-1: none built yet).
  std::vector<uint8_t> glyphRows;
  int32_t gammaKey = -1;
  uint8_t gammaTable[256] = {};
  uint8_t inverseGammaTable[256] = {};

 private:
  [[nodiscard]] uint32_t resolveDynamic(uint32_t color, int32_t x, int32_t y);
  [[nodiscard]] int32_t poolLimit(int32_t hardLimit) const;

  int32_t resolveDepth = 0;   // nesting of resolveDynamic
  int32_t resolveBudget = 0;  // brush evaluations left in the outermost one
};

}  // namespace zd
