// DrawBMP: the raster canvas a drawing surface keeps from its first pixel
// access. The replay of a recording turns each record into one call here; the
// surface also reaches the pixels directly (pixel, fills, warps, colour
// reduction) and the image writers encode them. The raster subsystem
// implements it; this header is all the drawing surface knows of it.
//
// Pixels are 0xTTRRGGBB (TT transparency, 0 opaque); 0xFF000000 is no colour
// and draws nothing. Colour arguments may be dynamic colour ids 0xFFFE0000 | n,
// resolved through the brushes the colour operations register under them;
// any other value from 0xFF800000 up is no colour either. A canvas is used by
// one thread at a time.
//
// The operations keep a fixed order. Arrays arrive as ValueArray (a count and
// a pointer, borrowed for the call).
#pragma once

#include <cstdint>
#include <vector>

#include "core/value_array.h"

namespace qor {
class ostream;
}

namespace zd {

class GlyphContainer;
class MetaDraw;

// The largest canvas, in pixels: the same 2^28 (1 GiB of ARGB) that caps a
// drawing surface. A size beyond it is refused and the canvas stays as it was.
inline constexpr int64_t kMaxCanvasPixels = int64_t{1} << 28;

class DrawBMP {
 public:
  // The canvas's path object: the replay of a Shape record clears it, adds
  // the record's edges and fills the outline with drawShape. Edges stay until
  // the next clearShape. Colours may be dynamic colour ids. The destructor
  // is not part of the interface: implementations are final and are deleted
  // by their owner through their own type.
  class BMPShape {
   public:
    virtual void clearShape() = 0;
    // A straight edge; unless exact, ends within 0.001 of a whole pixel snap.
    virtual void addLineEdge(double x0, double y0, double x1, double y1, uint32_t edgeColor,
                             bool exact) = 0;
    // The arc of the ellipse (cx, cy, rx, ry) from a to b, both on one half
    // of it and the arc monotone in y.
    virtual void addArcEdge(double cx, double cy, double rx, double ry, double xa, double ya,
                            double xb, double yb, uint32_t edgeColor) = 0;
    // The arc clockwise from startAngle (at s) to endAngle (at e), degrees
    // from the top of the ellipse.
    virtual void addArc2Edge(double cx, double cy, double rx, double ry, double startAngle,
                             double endAngle, double xs, double ys, double xe, double ye,
                             uint32_t edgeColor, bool reverse) = 0;
    // Fills the path (even-odd) and outlines every edge in its own colour.
    virtual void drawShape(DrawBMP* canvas, uint32_t fillColor, bool inset, bool noOutline) = 0;

   protected:
    BMPShape() = default;
    ~BMPShape() = default;
    BMPShape(const BMPShape&) = default;
    BMPShape& operator=(const BMPShape&) = default;
  };

  virtual ~DrawBMP() = default;

  // Deletes the canvas.
  virtual void destroy() = 0;
  // From now on dynamic colours this canvas cannot resolve are looked up in
  // the parent canvas (and its parents in turn). Never cleared.
  virtual void setSubDrawMode() = 0;
  // 1 in an unscaled replay, the integer scale of a scaled one: square
  // rectangles draw their sides this many pixels wide when above 1.
  virtual void setPixelScale(int32_t n) = 0;
  // The canvases of nested drawings, by symbol id (not owned): stored by the
  // replay of DefineSymbol records and found by the merges. Removing an entry
  // leaves the canvas alone.
  virtual void setSymbolCanvas(int32_t id, DrawBMP* canvas) = 0;
  [[nodiscard]] virtual DrawBMP* getSymbolCanvas(int32_t id) = 0;
  virtual void removeSymbolCanvas(int32_t id) = 0;
  // Decodes an encoded image (type 0 PNG, 1 GIF, 2 JPEG, 4 BMP) as the canvas
  // content, then rescales to width x height when the sizes differ. A failed
  // decode keeps the content.
  virtual void loadStream(int32_t length, const char* bytes, int32_t imageType, int32_t width,
                          int32_t height) = 0;
  // Settles every partly covered pixel whose samples are still pending.
  virtual void commitSuperPixels() = 0;

  // --- size, clip, background --------------------------------------------
  // Sizes below 1 become 1. The first call after creation paints the whole
  // canvas with the background; later ones keep the content where the sizes
  // overlap and paint only the new pixels.
  virtual void setSize(int32_t width, int32_t height, uint32_t bgColor) = 0;
  // Resamples the content to the new size.
  virtual void resize(int32_t width, int32_t height) = 0;
  [[nodiscard]] virtual int32_t getWidth() = 0;
  [[nodiscard]] virtual int32_t getHeight() = 0;
  // width x height pixels, rows from the top; owned by the canvas and valid
  // until it changes size or is destroyed.
  [[nodiscard]] virtual ValueArray<uint32_t> getPixels() = 0;
  // Inclusive, clamped to the canvas; left > right or top > bottom draws
  // nothing.
  virtual void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // Replaces (no blending) every pixel of the clip.
  virtual void setBgColor(uint32_t color) = 0;
  virtual void setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3, uint32_t color) = 0;
  virtual void setBgDropShadow(uint32_t shadowColor, int32_t offsetX, int32_t offsetY,
                               int32_t blurRadius, uint32_t baseColor) = 0;

  // --- drawing -------------------------------------------------------------
  virtual void line(double x0, double y0, double x1, double y1, uint32_t color, int32_t width) = 0;
  virtual void polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor, uint32_t fillColor) = 0;
  // Filled without widening the outline; no edge.
  virtual void exactPolygon(DoubleArray x, DoubleArray y, uint32_t color) = 0;
  // Radii top-left, top-right, bottom-right, bottom-left; edge colours of the
  // sides left, top, right, bottom.
  virtual void roundedRect(double x0, double y0, double x1, double y1, int32_t r0, int32_t r1,
                           int32_t r2, int32_t r3, uint32_t edgeLeft, uint32_t edgeTop,
                           uint32_t edgeRight, uint32_t edgeBottom, uint32_t fillColor) = 0;
  virtual void gouraudShadedTriangle(double x0, double y0, double k0, double x1, double y1,
                                     double k1, double x2, double y2, double k2,
                                     uint32_t color) = 0;

  // --- brushes: each builds a brush, registers it under the id (replacing
  // the one there) and returns the id ----------------------------------------
  virtual uint32_t adjustBrightness(uint32_t id, uint32_t color, double factor) = 0;
  virtual uint32_t dashLineColor(uint32_t id, uint32_t color, int32_t pattern) = 0;
  virtual uint32_t linearGradientColor(uint32_t id, IntArray stops, bool periodic, double x0,
                                       double y0, double x1, double y1) = 0;
  // The record's repeat flag is passed and not used: lighting clamps.
  virtual uint32_t linearLightingColor(uint32_t id, IntArray intensities, uint32_t color,
                                       bool repeat, double x0, double y0, double x1, double y1) = 0;
  virtual uint32_t radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                       IntArray stops, bool periodic) = 0;
  // The last two doubles of the record are passed and not used.
  virtual uint32_t angleGradientColor(uint32_t id, IntArray stops, double cx, double cy,
                                      double startAngle, double endAngle, double unused1,
                                      double unused2) = 0;
  // Matrices in 4096ths.
  virtual uint32_t transformedColor(uint32_t id, uint32_t color, double a, double b, double c,
                                    double d, double e, double f) = 0;
  virtual uint32_t preciseTransformColor(uint32_t id, uint32_t color, double a, double b, double c,
                                         double d, double e, double f) = 0;
  virtual uint32_t patternColor(uint32_t id, ValueArray<uint32_t> colors, int32_t width,
                                int32_t height, int32_t originX, int32_t originY) = 0;
  virtual uint32_t patternColor2(uint32_t id, const char* imageName, int32_t originX,
                                 int32_t originY) = 0;
  virtual uint32_t lightingColor(uint32_t id, IntArray intensities, uint32_t color, double angle,
                                 double length, double x0, double y0) = 0;
  virtual uint32_t radialLightingColor(uint32_t id, IntArray intensities, uint32_t color,
                                       int32_t cx, int32_t cy, int32_t rx, int32_t ry) = 0;
  virtual uint32_t brushedTextureColor(uint32_t id, uint32_t color, int32_t strength) = 0;

  // --- polylines -------------------------------------------------------------
  // A run with no previous segment.
  virtual void beginPolyline() = 0;
  // A run whose first segment joins (xa, ya) - (xb, yb) of that width (the
  // closing segment of a ring); that segment is not drawn.
  virtual void beginJoinedPolyline(int32_t width, double xa, double ya, double xb, double yb) = 0;
  // One segment joined to the previous one.
  virtual void polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                               double y1) = 0;

  virtual uint32_t zoneColor(uint32_t id, bool vertical, int32_t position, uint32_t colorAbove,
                             uint32_t colorBelow) = 0;
  virtual uint32_t rectColor(uint32_t id, uint32_t color, double x0, double y0, double x1,
                             double y1) = 0;
  // Layers bottom first.
  virtual uint32_t multiLayerColor(uint32_t id, ValueArray<uint32_t> colors) = 0;

  // Glyphs from .. to - 1 of the container with the pen at (x, y).
  virtual void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                    uint32_t color) = 0;
  // Nothing for a null source or a transparency above 254.
  virtual void mergeWithScaling(DrawBMP* source, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t transparency) = 0;
  virtual void mergeWithRotation(DrawBMP* source, double x, double y, double angle) = 0;
  // count / width rows of width pixels at (x, y); nothing when the width is
  // below 1 or above the count.
  virtual void mergeBitMap(int32_t count, const uint32_t* pixels, int32_t width, int32_t x,
                           int32_t y) = 0;
  // Replay diagnostics, printf style ("Unknown OpCode %d, skipping %d
  // bytes"); the raster canvas ignores them.
  virtual void replayWarning(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

  // --- settings read by the writers (stored, nothing else) -------------------
  virtual void setPaletteMode(int32_t mode) = 0;
  virtual void setDitherMethod(int32_t method) = 0;
  virtual void setTransparentColor(uint32_t color) = 0;
  virtual void setAntiAlias(bool shapes, int32_t textMode) = 0;
  virtual void setInterlace(bool on) = 0;

  // --- direct pixel access (not recorded) -------------------------------------
  // Blends one pixel inside the clip; nothing for 0xFF000000.
  virtual void pixel(int32_t x, int32_t y, uint32_t color) = 0;
  // The pixel's colour; 0xFFFFFFFF outside the canvas.
  [[nodiscard]] virtual uint32_t getPixel(int32_t x, int32_t y) = 0;
  // A plain colour for any colour value at (x, y): a dynamic colour through
  // its brush chain (at most 20 brushes), 0xFF000000 when none is found.
  [[nodiscard]] virtual uint32_t resolveColor(uint32_t color, int32_t x, int32_t y) = 0;
  // Reduces the canvas to at most max(min(count, 256), 2) colours; returns
  // the palette's entry count.
  virtual int32_t reduceColors(int32_t colorCount, bool greyscale) = 0;
  virtual void fill2(int32_t x, int32_t y, uint32_t fillColor, uint32_t borderColor) = 0;
  virtual void fill(int32_t x, int32_t y, uint32_t fillColor) = 0;

  // --- warps ---------------------------------------------------------------------
  virtual void rAffineTransform(uint32_t bgColor, int32_t filter, double a, double b, double c,
                                double d, double e, double f, double blur) = 0;
  virtual void affineTransform(double a, double b, double c, double d, double e, double f,
                               uint32_t bgColor, int32_t filter, double blur) = 0;
  virtual void sphereTransform(int32_t xDiameter, int32_t yDiameter, uint32_t bgColor,
                               int32_t filter, double blur) = 0;
  virtual void hCylinderTransform(int32_t yDiameter, uint32_t bgColor, int32_t filter,
                                  double blur) = 0;
  virtual void vCylinderTransform(int32_t xDiameter, uint32_t bgColor, int32_t filter,
                                  double blur) = 0;
  virtual void vTriangleTransform(int32_t height, uint32_t bgColor, int32_t filter,
                                  double blur) = 0;
  virtual void hTriangleTransform(int32_t width, uint32_t bgColor, int32_t filter, double blur) = 0;
  virtual void shearTransform(uint32_t bgColor, int32_t filter, double xShear, double yShear,
                              double blur) = 0;
  virtual void waveTransform(int32_t period, bool mode, uint32_t bgColor, int32_t filter,
                             double amplitude, double angle, double phase, double blur) = 0;

  // --- writers: the whole canvas as one image file; false when encoding failed
  [[nodiscard]] virtual bool outGIF(qor::ostream& out) = 0;
  [[nodiscard]] virtual bool outPNG(qor::ostream& out) = 0;
  [[nodiscard]] virtual bool outJPG(qor::ostream& out, int32_t quality) = 0;
  [[nodiscard]] virtual bool outBMP(qor::ostream& out) = 0;
  [[nodiscard]] virtual bool outWMP(qor::ostream& out) = 0;
  [[nodiscard]] virtual bool outUncompressed(qor::ostream& out) = 0;

  // --- dynamic layer ---------------------------------------------------------------
  // Keeps a copy of the pixels (a second call replaces it).
  virtual void initDynamicLayer() = 0;
  // Puts the copy back (size included), resets the clip to the whole canvas
  // and drops the copy; false, changing nothing, without one.
  virtual bool restoreDynamicLayer() = 0;

  // --- the names the drawing surface's replay and recorder use -----------------
  // Same operations as above, under the names of the recording's side.
  void setEdgeWidth(int32_t width) { setPixelScale(width); }
  void setDynamicColor(int32_t id, DrawBMP* canvas) { setSymbolCanvas(id, canvas); }
  [[nodiscard]] DrawBMP* getDynamicColor(int32_t id) { return getSymbolCanvas(id); }
  // The recorder's registered ids name symbol canvases (brushes stay).
  void removeDynamicColor(int32_t id) { removeSymbolCanvas(id); }
  void beginOpenPolyline() { beginPolyline(); }
  void beginClosedPolyline(int32_t width, double x0, double y0, double x1, double y1) {
    beginJoinedPolyline(width, x0, y0, x1, y1);
  }

  // The canvas's path object; the implementation points it at its own.
  BMPShape* shape = nullptr;

 protected:
  DrawBMP() = default;
  DrawBMP(const DrawBMP&) = delete;
  DrawBMP& operator=(const DrawBMP&) = delete;
};

// Resamples width x height ARGB pixels (rows top to bottom) to newWidth x
// newHeight: bilinear where the image grows both ways, a triangle filter
// otherwise. The result belongs to the caller; it is empty when a size is
// below 1 or the pixels are null. Defined by the raster subsystem.
[[nodiscard]] std::vector<uint32_t> rescaleImage(const uint32_t* pixels, int32_t width,
                                                 int32_t height, int32_t newWidth,
                                                 int32_t newHeight);

// A new empty canvas (1 x 1, no colour) owned by the caller, who gives it back
// with destroy. options is the recording whose output options the canvas
// reads (not owned, may be null); parent is the canvas of the enclosing
// surface of a sub-area, or null. Defined by the raster subsystem.
[[nodiscard]] DrawBMP* createDrawBMP(MetaDraw* options, DrawBMP* parent);

}  // namespace zd
