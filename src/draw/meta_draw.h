// MetaDraw: the recording of a drawing surface. The surface paints nothing
// itself; each drawing call it accepts becomes an operation here, which
// appends a record to the recording's word stream (polyline segments are
// gathered first and recorded one connected run at a time). Outputs replay
// the stream into the raster canvas or a vector device, or print it as KVG.
//
// Colours are 32-bit values: 0xTTRRGGBB, palette references 0xFFFF0000 | i,
// dynamic colour ids 0xFFFE0000 | n. The drawing operations resolve their
// colours through the owner surface before writing them (see MetaDrawImpl).
//
// A recording belongs to one surface and is used by one thread at a time.
// The operations keep the fixed order of the interface.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace qor {
class ostream;
}

namespace zd {

using ColorArray = ValueArray<uint32_t>;

class AbstractAxis;
class DrawArea;
class DrawBMP;
class DrawPDF;
class DrawSVG;
class GlyphContainer;
class LineObj;
class TransformableGradient;

class MetaDraw {
 public:
  // The path builder: the drawing surface assembles the edges of one outline
  // here and records them as one Shape record with drawShape. It belongs to
  // the recording; clearShape empties it, drawShape leaves it as it is.
  class MetaShape {
   public:
    virtual void clearShape() = 0;
    // A straight edge; the flag word is recorded as given.
    virtual void addLineEdge(uint32_t color, int32_t flag, double x0, double y0, double x1,
                             double y1) = 0;
    // Elliptic arcs as the devices' path objects take them: eight doubles,
    // or ten doubles and a flag. The doubles are copied unchanged.
    virtual void addArcEdge(uint32_t color, double a0, double a1, double a2, double a3, double a4,
                            double a5, double a6, double a7) = 0;
    virtual void addArc2Edge(uint32_t color, int32_t flag, double a0, double a1, double a2,
                             double a3, double a4, double a5, double a6, double a7, double a8,
                             double a9) = 0;
    // Records the edges added so far into target as one Shape record with the
    // colour (resolved in target) and the two flags (their low eight bits).
    virtual void drawShape(MetaDraw* target, uint32_t color, int32_t flag1, int32_t flag2) = 0;
    // The closed polygon through the first n points: clearShape, a line
    // edge from point i - 1 to point i for each i (point -1 being point
    // n - 1) in the colour with the flag, and drawShape into target with the
    // fill colour and flags 0. The recording's own builder writes the edges
    // straight into the record and leaves the path empty, so that a polygon
    // of many points costs its record only.
    virtual void drawPolygon(MetaDraw* target, uint32_t color, int32_t flag, const double* x,
                             const double* y, int32_t n, uint32_t fillColor);

   protected:
    MetaShape() = default;
    virtual ~MetaShape() = default;
    MetaShape(const MetaShape&) = default;
    MetaShape& operator=(const MetaShape&) = default;
  };

  virtual ~MetaDraw() = default;

  // In sub-draw mode (parent not null) the recording resolves brushes through
  // its parent chain and realises them into the root; a SetSubDrawMode record
  // is written. The parent is not owned.
  virtual void setSubDrawMode(MetaDraw* parent) = 0;
  // Deletes the recording (with every object and brush it holds).
  virtual void destroy() = 0;
  // Sets the overwrite mark at the end of what is recorded: drawing after it
  // changes no output. Returns the mark; final for the recording's life.
  virtual int32_t freeze() = 0;
  [[nodiscard]] virtual bool isFrozen() const = 0;
  // The bytes of an image file or named resource, read as the owner surface's
  // loads read them (regular files only, under the file limit); the caller
  // owns them and frees them with free(). (0, null) when unreadable.
  [[nodiscard]] virtual ByteBlock readImageBytes(const char* name) = 0;
  // A surface holding the image (or the surface registered under an "@/"
  // name), with one reference for the caller; null when nothing can be read.
  [[nodiscard]] virtual DrawArea* loadImageArea(const char* name) = 0;
  // Records an encoded image as the canvas content. The recording takes the
  // bytes over (they were allocated with malloc and are freed with free).
  // Image type 0 PNG, 1 GIF, 2 JPEG, 4 BMP; width and height of the image.
  virtual void loadStream(uint32_t length, char* bytes, int32_t imageType, int32_t width,
                          int32_t height) = 0;
  // Prints the recording as a KVG script.
  virtual void dump(qor::ostream& out) = 0;
  // Replays the recording into a new vector device and writes its document;
  // false while the recording is itself being replayed.
  [[nodiscard]] virtual bool writeSVG(qor::ostream& out) = 0;
  [[nodiscard]] virtual bool writePDF(qor::ostream& out) = 0;
  // A new device holding the whole drawing, owned by the caller (its
  // destroy); null while the recording is being replayed.
  [[nodiscard]] virtual DrawSVG* createSVG(DrawSVG* parent) = 0;
  // The owner's raster canvas, brought up to date; not owned by the caller.
  [[nodiscard]] virtual DrawBMP* getOwnerCanvas() = 0;
  [[nodiscard]] virtual DrawPDF* createPDF(DrawPDF* parent) = 0;
  // The recording's serial id, under which other recordings register it.
  [[nodiscard]] virtual uint32_t getId() const = 0;

  // Output options: looked up in the parent when there is one, else in the
  // option source when set, else in the recording's own set. The text stays
  // valid until the option set changes; null when absent.
  [[nodiscard]] virtual const char* getOutputOption(const char* name) const = 0;
  [[nodiscard]] virtual double getOutputOptionNumber(const char* name,
                                                     double defaultValue) const = 0;
  [[nodiscard]] virtual double getOutputOptionPositive(const char* name,
                                                       double defaultValue) const = 0;
  virtual void setOutputOptions(const char* options) = 0;
  // Where this recording reads its options (not owned); returns the previous
  // source.
  virtual MetaDraw* setOptionSource(MetaDraw* source) = 0;

  virtual void beginSuperPixelMode() = 0;
  // Marks where a dynamic layer starts; returns the mark (a stream position).
  virtual int32_t initDynamicLayer() = 0;
  // Drops the layer (records and objects registered after the mark) and
  // restores the canvas's backup when one is given; returns the mark that was
  // set, or 0 when none was.
  virtual int32_t removeDynamicLayer(DrawBMP* canvas) = 0;
  // A place in the recording that a drawing which failed part way is cut
  // back to: the records and the objects registered after it go.
  struct Mark {
    int32_t position = -1;
    int32_t registered = 0;
  };
  // Ends any pending run (its records belong before the mark) and returns
  // the mark at the end of the recording.
  [[nodiscard]] virtual Mark markEnd() = 0;
  // Drops every record and registered object after mark, and a pending run
  // begun after it. Allocates nothing.
  virtual void cutBack(const Mark& mark) noexcept = 0;
  // Replays the records after position into the canvas; returns the new
  // position, 0 when an incremental replay had to be refused.
  virtual int32_t replayToCanvas(DrawBMP* canvas, int32_t position) = 0;

  // --- drawing records ---------------------------------------------------
  virtual void setSize(int32_t width, int32_t height, uint32_t bgColor) = 0;
  virtual void resize(int32_t width, int32_t height) = 0;
  virtual void affineTransform(uint32_t bgColor, int32_t filter, double a, double b, double c,
                               double d, double e, double f, double blur) = 0;
  virtual void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void setBgColor(uint32_t color) = 0;
  // The source is entered once as a symbol, holding a reference on its
  // surface, so the caller may release the source surface at once.
  virtual void mergeWithScaling(MetaDraw* source, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t transparency) = 0;
  virtual void mergeWithRotation(MetaDraw* source, double x, double y, double angle) = 0;
  // The pixels are not copied: the caller keeps them valid while the
  // recording lives.
  virtual void mergeBitMap(int32_t count, const uint32_t* pixels, int32_t width, int32_t x,
                           int32_t y) = 0;
  virtual void line(uint32_t color, int32_t width, double x0, double y0, double x1, double y1) = 0;
  // Polyline segments are gathered; a run is recorded as one PolyLine (one
  // style) or MultiLine (several) when it ends: at endPolyline, at a segment
  // that does not start where the last ended, at the next record, or when the
  // recording is read. closePolyline ends the run and starts a closed one
  // with its closing segment.
  virtual void endPolyline() = 0;
  virtual void closePolyline(int32_t width, double x0, double y0, double x1, double y1) = 0;
  virtual void polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                               double y1) = 0;
  // The segments between consecutive points (x, y pairs) of xy, as that
  // many polylineSegment calls in order.
  virtual void polylineRun(uint32_t color, int32_t width, const double* xy, int32_t points) {
    for (int32_t i = 1; i < points; ++i) {
      polylineSegment(color, width, xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1]);
    }
  }
  // Radii top-left, top-right, bottom-right, bottom-left; edge colours of the
  // sides left, top, right, bottom.
  virtual void multiRoundedRect(double x0, double y0, double x1, double y1, int32_t r0,
                                int32_t r1, int32_t r2, int32_t r3, uint32_t edge0,
                                uint32_t edge1, uint32_t edge2, uint32_t edge3,
                                uint32_t fillColor) = 0;
  virtual void setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3,
                                uint32_t color) = 0;
  // The shadow colour is recorded as given; the outer colour is resolved.
  virtual void setBgDropShadow(uint32_t shadowColor, int32_t offsetX, int32_t offsetY,
                               int32_t blurRadius, uint32_t outerColor) = 0;
  // Both arrays are recorded with their own counts, also when they differ.
  virtual void polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor, uint32_t fillColor) = 0;
  virtual void exactPolygon(DoubleArray x, DoubleArray y, uint32_t color) = 0;
  // Three vertices, each x, y and a shading value.
  virtual void gouraudShadedTriangle(uint32_t color, double x0, double y0, double k0, double x1,
                                     double y1, double k1, double x2, double y2, double k2) = 0;
  // GouraudShadedTriangle records over one node table, as one ShadedMesh
  // record (records.def): nodes are x, y and value; each triangle is
  // kMeshTriangleWords words. Triangles flagged for the z colour zColor take
  // its transform over the plane of their values first. False, with nothing
  // recorded, when zColor is no z colour with a strip.
  [[nodiscard]] virtual bool shadedMesh(uint32_t zColor, DoubleArray nodes, DoubleArray factors,
                                        IntArray triangles) = 0;
  virtual void commitSuperPixels() = 0;
  // The band between two curves sampled at the columns 0 .. columns - 1: c1
  // and c2 where B lies above or below A, c3 and c4 for the columns either
  // curve flags. One Polygon record per run of one colour in which both
  // curves have values.
  virtual void fillBetweenCurves(bool swap, LineObj* curveA, LineObj* curveB, uint32_t c1,
                                 uint32_t c2, uint32_t c3, uint32_t c4, int32_t xOffset,
                                 int32_t yOffset, int32_t columns, int32_t extent) = 0;

  // --- colour records and brushes -----------------------------------------
  // Each takes the dynamic colour id the surface handed out. Colour stops are
  // (position, colour) pairs; lighting stops are passed to the devices as
  // they are.
  virtual void adjustBrightness(uint32_t id, uint32_t baseColor, double factor) = 0;
  virtual void dashLineColor(uint32_t id, uint32_t baseColor, int32_t dashPattern) = 0;
  virtual void relativeLinearGradientColor(uint32_t id, ColorArray stops, double angle,
                                           double length, double offset) = 0;
  virtual void linearGradientColor(uint32_t id, ColorArray stops, bool periodic, double x0,
                                   double y0, double x1, double y1) = 0;
  virtual void radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                   ColorArray stops, bool periodic) = 0;
  virtual void angleGradientColor(uint32_t id, ColorArray stops, double a, double b, double c,
                                  double d, double e, double f) = 0;
  virtual void transformedColor(uint32_t id, uint32_t baseColor, double a, double b, double c,
                                double d, double e, double f) = 0;
  virtual void preciseTransformColor(uint32_t id, uint32_t baseColor, double a, double b,
                                     double c, double d, double e, double f) = 0;
  virtual void patternColor(uint32_t id, ColorArray colors, int32_t width, int32_t height,
                            int32_t originX, int32_t originY) = 0;
  // A null name is recorded as the empty text.
  virtual void patternColor2(uint32_t id, const char* fileName, int32_t originX,
                             int32_t originY) = 0;
  virtual void lightingColor(uint32_t id, IntArray stops, uint32_t baseColor, bool flag,
                             double angle, double scale, double x, double y) = 0;
  virtual void linearLightingColor(uint32_t id, IntArray stops, uint32_t baseColor,
                                   bool periodic, double x0, double y0, double x1,
                                   double y1) = 0;
  virtual void relativeLinearLightingColor(uint32_t id, IntArray stops, uint32_t baseColor,
                                           double angle, double length, double offset) = 0;
  virtual void radialLightingColor(uint32_t id, IntArray stops, uint32_t baseColor, int32_t cx,
                                   int32_t cy, int32_t rx, int32_t ry) = 0;
  virtual void brushedTextureColor(uint32_t id, uint32_t baseColor, int32_t textureSize) = 0;
  // The axis is owned by the recording from here on.
  virtual void xyZoneColor(uint32_t id, AbstractAxis* axis, double threshold, uint32_t color1,
                           uint32_t color2) = 0;
  virtual void rectColor(uint32_t id, uint32_t color, double x0, double y0, double x1,
                         double y1) = 0;
  // The axis is owned from here on; the scale (values and colours in turn) is
  // copied.
  virtual void scaleColor(uint32_t id, AbstractAxis* axis, DoubleArray scale) = 0;
  virtual void multiLayerColor(uint32_t id, ColorArray colors) = 0;
  // The gradient is owned by the recording from here on.
  virtual void transformableZColor(uint32_t id, TransformableGradient* gradient) = 0;
  // Maps z = a x + b y + c onto the strip of the z colour id, brightness f.
  virtual void setZColorTransform(uint32_t id, double a, double b, double c, double f) = 0;

  // Records glyphs from .. to - 1 of the container at (x, y). The container
  // gains a reference for the recording; its glyph colours are replaced by
  // their resolved values. Nothing when from is not below to.
  virtual void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                    uint32_t color) = 0;

  // The recording's path builder.
  [[nodiscard]] MetaShape& getShape() { return *shape_; }

 protected:
  MetaDraw() = default;
  MetaDraw(const MetaDraw&) = delete;
  MetaDraw& operator=(const MetaDraw&) = delete;

  MetaShape* shape_ = nullptr;  // set by the implementation to its own builder
};

}  // namespace zd
