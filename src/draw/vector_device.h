// VectorDevice: what the replay of a recording drives when a drawing is
// written as a vector document (SVG now, PDF on the same interface). The
// replay creates one device per output through the device kind's factory,
// calls one operation per record in recording order, asks the device for its
// document and destroys it; nothing reaches the output stream before the
// document is asked for.
//
// The vector subsystem implements the devices; this header and the device
// kinds' own headers (draw_svg.h) are all the drawing surface knows of them.
//
// Colours are 0xTTRRGGBB (TT transparency, 0 opaque); 0xFF000000 is no
// colour. A colour operation builds a brush, registers it under the dynamic
// colour id it is given (0xFFFE0000 | n) and returns that id; a fill or edge
// colour that is such an id paints with its brush, and an id without a brush
// paints nothing. Coordinates are those of the recording, unscaled: integer
// values denote pixel centres.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

using ColorArray = ValueArray<uint32_t>;

class GlyphContainer;
class VectorDevice;

// A device's path object: the replay of a Shape record clears it, adds the
// record's edges in order and draws it once. Edges stay until the next
// clearShape. The device owns its path object; there is no virtual
// destructor.
class VectorPath {
 public:
  virtual void clearShape() = 0;
  // A straight edge; the flag is the recorder's exactness flag.
  virtual void addLineEdge(double x0, double y0, double x1, double y1, uint32_t color,
                           bool flag) = 0;
  // The smaller arc of the ellipse (cx, cy, rx, ry) from (x0, y0) to (x1, y1).
  virtual void addArcEdge(double cx, double cy, double rx, double ry, double x0, double y0,
                          double x1, double y1, uint32_t color) = 0;
  // The arc from startAngle to endAngle (degrees) between the points A and B,
  // from B to A when reverse is set.
  virtual void addArc2Edge(double cx, double cy, double rx, double ry, double startAngle,
                           double endAngle, double xa, double ya, double xb, double yb,
                           uint32_t color, bool reverse) = 0;
  // Draws the outline into device, filled with fill; skipEdgeOfFillColour
  // leaves out an edge of the fill's colour, noEdge every edge. Returns the
  // device's serial of the drawn path, -1 when there was no edge.
  virtual int64_t drawShape(VectorDevice* device, uint32_t fill, bool skipEdgeOfFillColour,
                            bool noEdge) = 0;

 protected:
  VectorPath() = default;
  ~VectorPath() = default;
  VectorPath(const VectorPath&) = default;
  VectorPath& operator=(const VectorPath&) = default;
};

class VectorDevice {
 public:
  virtual ~VectorDevice() = default;
  // Deletes the device.
  virtual void destroy() = 0;
  // Replaces the drawing by the encoded image (type 0 PNG, 1 GIF, 2 JPEG,
  // 4 BMP) of width x height pixels. The bytes are borrowed for the call.
  virtual void loadStream(ByteBlock bytes, int32_t imageType, int32_t width, int32_t height) = 0;

  // --- size, transforms, clip and background ------------------------------
  virtual void setSize(int32_t width, int32_t height, uint32_t bgColor) = 0;
  virtual void resize(int32_t width, int32_t height) = 0;
  [[nodiscard]] virtual int32_t getWidth() = 0;
  [[nodiscard]] virtual int32_t getHeight() = 0;
  // x' = a x + b y + c, y' = d x + e y + f over everything drawn so far.
  virtual void affineTransform(double a, double b, double c, double d, double e, double f,
                               uint32_t bgColor, int32_t filter, double blur) = 0;
  // Inclusive pixel edges.
  virtual void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void setBgColor(uint32_t color) = 0;
  virtual void setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3,
                                uint32_t color) = 0;
  virtual void setBgDropShadow(uint32_t color, int32_t offsetX, int32_t offsetY,
                               int32_t blurRadius, int32_t unused) = 0;

  // --- drawing --------------------------------------------------------------
  virtual void line(double x0, double y0, double x1, double y1, uint32_t color,
                    int32_t width) = 0;
  // A closed polygon; returns the serial of its path, -1 when nothing drew.
  virtual int64_t polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor,
                          uint32_t fillColor) = 0;
  // Radii top-left, top-right, bottom-right, bottom-left; edge colours of the
  // sides left, top, right, bottom.
  virtual void roundedRect(double x0, double y0, double x1, double y1, int32_t r0, int32_t r1,
                           int32_t r2, int32_t r3, uint32_t edgeLeft, uint32_t edgeTop,
                           uint32_t edgeRight, uint32_t edgeBottom, uint32_t fillColor) = 0;
  virtual void gouraudShadedTriangle(double x0, double y0, double w0, double x1, double y1,
                                     double w1, double x2, double y2, double w2,
                                     uint32_t color) = 0;
  // From now on a brush this device lacks is looked up in its parent.
  virtual void setSubDrawMode() = 0;

  // --- colour operations: each registers a brush under id and returns id ------
  virtual uint32_t adjustBrightness(uint32_t id, uint32_t color, double factor) = 0;
  virtual uint32_t dashLineColor(uint32_t id, uint32_t color, uint32_t dashCode) = 0;
  virtual uint32_t linearGradientColor(uint32_t id, ColorArray stops, bool periodic, double x0,
                                       double y0, double x1, double y1) = 0;
  virtual uint32_t linearLightingColor(uint32_t id, IntArray stops, uint32_t color,
                                       bool periodic, double x0, double y0, double x1,
                                       double y1) = 0;
  virtual uint32_t radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx,
                                       int32_t ry, ColorArray stops, bool periodic) = 0;
  virtual uint32_t angleGradientColor(uint32_t id, ColorArray stops, double cx, double cy,
                                      double angle1, double angle2, double radius1,
                                      double radius2) = 0;
  // The six values in 4096ths: (x', y') = (m0 x + m1 y + m2, m3 x + m4 y + m5).
  virtual uint32_t transformedColor(uint32_t id, uint32_t baseColor, double m0, double m1,
                                    double m2, double m3, double m4, double m5) = 0;
  virtual uint32_t patternColor(uint32_t id, ColorArray pixels, int32_t width, int32_t height,
                                int32_t originX, int32_t originY) = 0;
  virtual uint32_t patternColor2(uint32_t id, const char* fileName, int32_t originX,
                                 int32_t originY) = 0;
  virtual uint32_t lightingColor(uint32_t id, IntArray stops, uint32_t color, bool periodic,
                                 double angle, double length, double x, double y) = 0;
  virtual uint32_t radialLightingColor(uint32_t id, IntArray stops, uint32_t color, int32_t cx,
                                       int32_t cy, int32_t rx, int32_t ry) = 0;
  virtual uint32_t brushedTextureColor(uint32_t id, uint32_t color) = 0;

  // --- polylines ----------------------------------------------------------------
  // The start of a polyline record whose first two points differ, or are one.
  // The devices join consecutive segments themselves.
  virtual void beginClosedPolyline() = 0;
  virtual void beginOpenPolyline() = 0;
  virtual void polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                               double y1) = 0;

  // The canvas split at position (horizontally when isYZone): upperColour at
  // or beyond it, lowerColour before.
  virtual uint32_t zoneColor(uint32_t id, bool isYZone, int32_t position, uint32_t upperColour,
                             uint32_t lowerColour) = 0;
  // Glyphs from .. to - 1 of the container with the line origin at (x, y).
  virtual void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                    uint32_t color) = 0;
  // Merges of a sub-drawing replayed into a device of the same kind whose
  // parent is this device; nothing for a null sub-device.
  virtual void mergeWithScaling(VectorDevice* sub, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t transparency) = 0;
  virtual void mergeWithRotation(VectorDevice* sub, double x, double y, double angle) = 0;
  // count / width rows of width 0xTTRRGGBB pixels at (x, y).
  virtual void mergeBitMap(ColorArray pixels, int32_t width, int32_t x, int32_t y) = 0;
  // Replay diagnostics; the devices ignore them.
  virtual void replayWarning(const char* text) = 0;

  // The device's path object, which Shape records fill and draw.
  [[nodiscard]] virtual VectorPath& shape() = 0;

 protected:
  VectorDevice() = default;
  VectorDevice(const VectorDevice&) = delete;
  VectorDevice& operator=(const VectorDevice&) = delete;
};

}  // namespace zd
