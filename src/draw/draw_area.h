// DrawArea: the drawing surface every chart paints into and that callers may
// create for free drawing.
//
// A surface paints nothing while it is drawn on. Each call checks and converts
// its arguments, resolves its colours through the surface's palette and
// becomes records of the surface's recording (MetaDraw); outputs replay or
// print that recording. The operations below keep the fixed order of the
// interface, which the exported CDrawArea_ functions follow.
//
// Colour arguments and results are 32-bit colour values (0xTTRRGGBB, palette
// references 0xFFFF0000 | i, dynamic ids 0xFFFE0000 | n, metal colours
// 0xFF8xxxxx) carried in int32_t, the type the exported functions pass; the
// bit pattern is what counts.
//
// Lifetime: a surface counts references (atomically: the library's image
// registry may take and give back its reference on another thread). It is
// born with one; release() of the last deletes it with its recording and
// canvas. A surface is drawn and output by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/resources.h"
#include "core/value_array.h"

namespace qor {
class ostream;
}

namespace zd {

class AbstractAxis;
class DrawBMP;
class GlyphContainer;
class LineObj;
class TTFText;
class TransformableGradient;

class DrawArea : public ImageResource {
 public:
  // --- reference counting (the destructors follow, from ImageResource) ----
  void addRef() override = 0;
  // Gives back one reference; deletes the surface when it held the last.
  void release() override = 0;

  // --- canvas and layer ---------------------------------------------------
  // The raster canvas, brought up to date: made at the first call, handed
  // the surface's raster settings, then given the records added since the
  // last call (the whole recording again when the replay cannot go on from
  // there). Owned by the surface; valid until the surface ends or a later
  // call rebuilds it.
  virtual DrawBMP* getCanvas() = 0;
  // Does nothing: every surface can always be written as SVG or PDF.
  virtual void enableVectorOutput() = 0;
  // Marks the current state of the drawing; what is drawn from here on can be
  // dropped with removeDynamicLayer. A second call first removes the layer.
  virtual void initDynamicLayer() = 0;
  // Drops what was drawn since initDynamicLayer, with the dynamic colours and
  // colour cache entries made in between. Nothing without a layer.
  virtual void removeDynamicLayer() = 0;

  // What a drawing that fails part way (out of memory) gives back: the end
  // of the recording, the objects registered with it, and the surface state
  // drawing calls change (size, clip, dynamic colours, colour cache, images
  // registered, the raster canvas's progress).
  struct Checkpoint {
    int32_t recordEnd = -1;
    int32_t recordObjects = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool sizeRefused = false;
    int32_t clip[4] = {0, 0, 0, 0};
    int32_t dynamicColors = 0;
    int32_t reservedDynamicIndex = -1;
    size_t colorCacheLength = 0;
    size_t registeredImages = 0;
    size_t namedObjects = 0;
    const DrawBMP* canvas = nullptr;
    int32_t replayPosition = 0;
  };
  // Ends any pending line run and marks the present state.
  [[nodiscard]] virtual Checkpoint checkpoint() = 0;
  // Returns the surface to point, taken on it earlier with nothing cut back
  // since: what was recorded, registered or made after it goes, and a canvas
  // that replayed past it is made again at the next output. Allocates
  // nothing.
  virtual void rollBack(const Checkpoint& point) noexcept = 0;

  // --- size, clip and background -----------------------------------------
  // Sizes below 1 become 1; the clip rectangle becomes the whole area. A size
  // whose pixel count at the raster scale passes kMaxAreaPixels is refused:
  // nothing changes and nothing is recorded.
  virtual void setSize(int32_t width, int32_t height, int32_t bgColor) = 0;
  // As setSize, without a background; filter and blur are not used.
  virtual void resize(int32_t width, int32_t height, int32_t filter, double blur) = 0;
  [[nodiscard]] virtual int32_t getWidth() = 0;
  [[nodiscard]] virtual int32_t getHeight() = 0;
  // Whether the last size asked for (setSize, resize, a drop shadow) was
  // refused for the pixel cap, or the size no longer fits it at the raster
  // scale the output options now ask for. The drawing then does not match
  // the size its caller meant, so every raster output fails, writing
  // nothing (no file is created), until a size is accepted (a successful
  // load included). The KVG outputs, which need no canvas, fail for a
  // refused size only: the recording lacks the size it was drawn for.
  [[nodiscard]] virtual bool isSizeRefused() = 0;
  // The pixels of the up-to-date canvas: width x height ARGB values (at the
  // raster scale), rows from the top. Owned by the canvas, valid until the
  // next drawing reaches it.
  [[nodiscard]] virtual ValueArray<uint32_t> getPixelBuffer() = 0;
  // Left and top below 0 become 0, right and bottom are cut to the area;
  // nothing else is adjusted (right may lie left of left).
  virtual void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // Copies left, top, right, bottom into out (four values) and returns out.
  virtual int32_t* getClipRect(int32_t* out) = 0;
  virtual void setBgColor(int32_t color) = 0;
  // Records a drop shadow of the whole image and enlarges the area so that
  // the shadow fits; refused (nothing recorded) when the enlarged area would
  // pass kMaxAreaPixels.
  virtual void setBgDropShadow(int32_t shadowColor, int32_t offsetX, int32_t offsetY,
                               int32_t blurRadius, int32_t outerColor) = 0;

  // A frame band of the given thickness inside the rectangle (a chart's
  // rounded frame); radii top-left, top-right, bottom-right, bottom-left.
  virtual void roundedFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t r2,
                            int32_t r3, int32_t r4, int32_t thickness, int32_t frameColor,
                            int32_t outerEdgeColor, int32_t innerEdgeColor) = 0;

  // --- whole-area transforms and copies --------------------------------------
  // Recorded transforms of everything drawn so far (every device shows them).
  // move shifts by (dx, dy); rotate turns by angle degrees about (cx, cy), a
  // coordinate of exactly -1 being the centre; the flips mirror the area.
  virtual void move(double dx, double dy, int32_t bgColor, int32_t filter, double blur) = 0;
  virtual void rotate(double angle, double cx, double cy, int32_t bgColor, int32_t filter,
                      double blur) = 0;
  virtual void hFlip() = 0;
  virtual void vFlip() = 0;
  // Records this area into dest, scaled to w x h (-1: this area's size; 0 or
  // less: 1) and aligned at (x, y) by a keypad code. Nothing for a null dest.
  virtual void clone(DrawArea* dest, int32_t x, int32_t y, int32_t alignment, int32_t w,
                     int32_t h) = 0;
  // Blends one pixel of the canvas with the colour (resolved first). Not
  // recorded: it shows in raster output only and is lost when the canvas is
  // rebuilt from the recording.
  virtual void pixel(int32_t x, int32_t y, int32_t color) = 0;
  // The canvas's ARGB pixel at (x, y); 0xFFFFFFFF outside the canvas.
  [[nodiscard]] virtual int32_t getPixel(int32_t x, int32_t y) = 0;
  // Ends a block begun with beginSuperPixelMode.
  virtual void commitSuperPixels() = 0;

  // --- lines ---------------------------------------------------------------
  // Horizontal and vertical lines of width 1, cut to the clip rectangle.
  virtual void hline(int32_t x1, int32_t x2, int32_t y, int32_t color) = 0;
  virtual void vline(int32_t y1, int32_t y2, int32_t x, int32_t color) = 0;
  // A straight line; the width is limited to the larger side of the area.
  virtual void line(double x1, double y1, double x2, double y2, int32_t color, int32_t width) = 0;
  // Polyline segments: connected segments are gathered by the recording and
  // written as one record per run. endPolyline ends the run; closePolyline
  // ends it and starts a closed run with its closing segment.
  virtual void endPolyline() = 0;
  virtual void closePolyline(int32_t width, double x1, double y1, double x2, double y2) = 0;
  virtual void polylineSegment(double x1, double y1, double x2, double y2, int32_t color,
                               int32_t width) = 0;
  // The segments between consecutive points (x, y pairs) of xy, as that
  // many polylineSegment calls in order.
  virtual void polylineRun(const double* xy, int32_t points, int32_t color, int32_t width) {
    for (int32_t i = 1; i < points; ++i) {
      polylineSegment(xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1], color, width);
    }
  }
  // An elliptic arc; angles in degrees, 0 up, growing clockwise.
  virtual void arc(int32_t cx, int32_t cy, int32_t rx, int32_t ry, double start, double end,
                   int32_t color) = 0;
  // boxWithEffect with square corners.
  virtual void rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t edgeColor,
                    int32_t fillColor, int32_t raisedEffect) = 0;

  // --- boxes -----------------------------------------------------------------
  // A box between two corners (both included) with corner radii top-left,
  // top-right, bottom-right, bottom-left and an EffectCode look.
  virtual void boxWithEffect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1,
                             int32_t r2, int32_t r3, int32_t r4, int32_t edgeColor,
                             int32_t fillColor, int32_t effect) = 0;
  // Fills what lies outside the rounded corners of the whole image.
  virtual void setBgRoundedClip(int32_t r1, int32_t r2, int32_t r3, int32_t r4, int32_t color) = 0;

  // --- polygons --------------------------------------------------------------
  virtual void polygon3(const int32_t* x, const int32_t* y, int32_t count, int32_t edgeColor,
                        int32_t fillColor) = 0;
  virtual void polygon2(IntArray x, IntArray y, int32_t edgeColor, int32_t fillColor) = 0;
  // Uses as many points as the shorter array holds; nothing below 3.
  virtual void polygon(DoubleArray x, DoubleArray y, int32_t edgeColor, int32_t fillColor) = 0;
  // A shape list (polygons and ellipses separated by markers below
  // -1073741822) placed at (ox, oy), turned by angle and scaled, as one shape.
  virtual void polyShapeEx(IntArray shape, int32_t edgeColor, int32_t fillColor, double ox,
                           double oy, double angle, double sx, double sy) = 0;
  // The shape list with its coordinates as they are.
  virtual void polyShape(IntArray shape, int32_t edgeColor, int32_t fillColor) = 0;
  // A polygon filled without widening its outline; no edge.
  virtual void exactPolygon(DoubleArray x, DoubleArray y, int32_t color) = 0;

  // --- solid shapes ------------------------------------------------------------
  // The parallelogram (x0, y0), (x0 + dx, y0 - dy), (x1 + dx, y1 - dy), (x1, y1).
  virtual void surface(double x0, double y0, double x1, double y1, int32_t dx, int32_t dy,
                       int32_t edgeColor, int32_t fillColor) = 0;
  // As surface; with shear set, a pattern or gradient colour is sheared to
  // follow the slanted face.
  virtual void surfaceEx(double x0, double y0, double x1, double y1, int32_t dx, int32_t dy,
                         int32_t edgeColor, int32_t fillColor, bool shear) = 0;
  virtual void sector(int32_t cx, int32_t cy, int32_t rx, int32_t ry, double start, double end,
                      int32_t edgeColor, int32_t fillColor) = 0;
  // The curved side of an elliptic cylinder: the arc swept along (dx, dy).
  virtual void cylinder(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t dx, int32_t dy,
                        double start, double end, int32_t edgeColor, int32_t fillColor) = 0;
  virtual void circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t edgeColor,
                      int32_t fillColor) = 0;
  virtual void ringSector(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                          double start, double end, int32_t edgeColor, int32_t fillColor) = 0;
  // Side colours: c1 start side, c2 end side, c3 outer arc, c4 inner arc.
  virtual void ringSectorEx(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2,
                            int32_t ry2, double start, double end, int32_t c1, int32_t c2,
                            int32_t c3, int32_t c4, int32_t width, int32_t fillColor) = 0;
  virtual void ring(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                    int32_t edgeColor, int32_t fillColor) = 0;
  virtual void ringEx(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                      int32_t outerEdgeColor, int32_t innerEdgeColor, int32_t width,
                      int32_t fillColor, bool shapeFlag, bool innerEdgeFlag) = 0;
  // A triangle whose corner brightness (1.0 unchanged) is blended across it.
  virtual void shadedTriangle(int32_t color, double x0, double y0, double s0, double x1,
                              double y1, double s1, double x2, double y2, double s2) = 0;
  // Many shadedTriangle calls over one table of nodes (x, y, value), each
  // triangle seven words (draw/shaded_mesh.h): three node indices, the
  // colour, three indices into factors. A triangle flagged in its first index
  // first sets the z colour zColor to the plane of its nodes' values, as
  // setZColorTransform with f = 1 would. Colours are plain or zColor. False,
  // with nothing drawn, when zColor is no z colour this area can transform.
  [[nodiscard]] virtual bool shadedMesh(int32_t zColor, DoubleArray nodes, DoubleArray factors,
                                        IntArray triangles) = 0;
  // Flood fills on the raster canvas (not recorded: raster output only, lost
  // when the canvas is rebuilt): fill2 up to pixels of the border colour,
  // fill over the region of the starting pixel's colour.
  virtual void fill2(int32_t x, int32_t y, int32_t color, int32_t borderColor) = 0;
  virtual void fill(int32_t x, int32_t y, int32_t color) = 0;
  // --- text ------------------------------------------------------------------
  // Texts are GFML markup, UTF-8 or (the w forms) 32-bit characters. font is
  // a font file or family name, a ';' list of them, or a style name of the
  // font table; faceIndex the face inside a font collection; fontSize the
  // font's width and fontHeight its height in points; angle in degrees.
  // text2 lays out, draws with the box point that the alignment (1 to 9, as
  // on a numeric keypad) names at (x, y), and discards the text; nothing when
  // the colour resolves to 0xFF000000.
  virtual void text2(const char* text, const char* font, int32_t faceIndex, double fontSize,
                     double fontHeight, double angle, bool vertical, int32_t x, int32_t y,
                     int32_t color, int32_t alignment) = 0;
  virtual void text2w(const wchar_t* text, const char* font, int32_t faceIndex, double fontSize,
                      double fontHeight, double angle, bool vertical, int32_t x, int32_t y,
                      int32_t color, int32_t alignment) = 0;
  // text2 with face 0, height = size, no angle, top-left corner at (x, y).
  virtual void text(const char* text, const char* font, double fontSize, int32_t x, int32_t y,
                    int32_t color) = 0;
  virtual void textw(const wchar_t* text, const char* font, double fontSize, int32_t x,
                     int32_t y, int32_t color) = 0;
  // The laid-out text, owned by the caller (close or its destroy); it keeps
  // a pointer to this surface, which must outlive it.
  [[nodiscard]] virtual TTFText* text4w(const wchar_t* text, const char* font, int32_t faceIndex,
                                        double fontSize, double fontHeight, double angle,
                                        bool vertical) = 0;
  [[nodiscard]] virtual TTFText* text4(const char* text, const char* font, int32_t faceIndex,
                                       double fontSize, double fontHeight, double angle,
                                       bool vertical) = 0;
  [[nodiscard]] virtual TTFText* text3(const char* text, const char* font, double fontSize) = 0;
  [[nodiscard]] virtual TTFText* text3w(const wchar_t* text, const char* font,
                                        double fontSize) = 0;
  // text4 with a wrapping width (0 or less: none), a line limit and a layout
  // mode (0: from the angle).
  [[nodiscard]] virtual TTFText* createText(const char* text, const char* font, int32_t faceIndex,
                                            double fontSize, double fontHeight, double angle,
                                            bool vertical, int32_t widthLimit, int32_t maxLines,
                                            int32_t mode) = 0;
  [[nodiscard]] virtual TTFText* createTextW(const wchar_t* text, const char* font,
                                             int32_t faceIndex, double fontSize,
                                             double fontHeight, double angle, bool vertical,
                                             int32_t widthLimit, int32_t maxLines,
                                             int32_t mode) = 0;
  // Destroys a text returned by the create operations; null is ignored.
  virtual void close(TTFText* text) = 0;
  // Records src at its own size aligned at (x, y); nothing for a null src or
  // a transparency above 254. The recording holds src, so the caller may
  // release it at once.
  virtual void merge(DrawArea* src, int32_t x, int32_t y, int32_t alignment,
                     int32_t transparency) = 0;
  virtual void mergeWithRotation(DrawArea* src, double x, double y, double angle) = 0;
  // count / width rows of width ARGB pixels at (x, y). Not copied: the
  // pixels must stay valid and unchanged as long as the area may be output.
  virtual void mergeBitMap(int32_t count, const int32_t* pixels, int32_t width, int32_t x,
                           int32_t y) = 0;
  // Covers the area with copies of src from (0, 0); a 1 x 1 src fills it
  // with its pixel.
  virtual void tile(DrawArea* src, int32_t transparency) = 0;

  // Directories searched for image files; copied.
  virtual void setSearchPath(const char* path) = 0;
  // Loads an image file (through the search path, "@/" names from the
  // resources) as the area's content; the area takes the image's size. False,
  // changing nothing, for an unreadable, oversized or unrecognised file or
  // one of another type; load takes any of PNG, GIF, JPEG and BMP, loadWMP
  // never loads. File names are only opened when they name regular files.
  [[nodiscard]] virtual bool loadGIF(const char* fileName) = 0;
  [[nodiscard]] virtual bool loadPNG(const char* fileName) = 0;
  [[nodiscard]] virtual bool loadJPG(const char* fileName) = 0;
  [[nodiscard]] virtual bool loadBMP(const char* fileName) = 0;
  [[nodiscard]] virtual bool loadWMP(const char* fileName) = 0;
  [[nodiscard]] virtual bool load(const char* fileName) = 0;
  // The same from bytes in memory (copied when accepted); type -1 takes it
  // from the bytes.
  [[nodiscard]] virtual bool load2(ByteBlock bytes, int32_t type) = 0;
  // Recorded transforms: affineTransform maps with (a ... f) as the record
  // does, rAffineTransform with its inverse; nothing for a singular matrix.
  virtual void rAffineTransform(double a, double b, double c, double d, double e, double f,
                                int32_t bgColor, int32_t filter, double blur) = 0;
  virtual void affineTransform(double a, double b, double c, double d, double e, double f,
                               int32_t bgColor, int32_t filter, double blur) = 0;
  // Raster warps: the canvas's operations of the same name, the background
  // resolved. Not recorded: raster output only, lost when the canvas is
  // rebuilt from the recording. A triangle size of -1 is the area's.
  virtual void sphereTransform(int32_t xDiameter, int32_t yDiameter, int32_t bgColor,
                               int32_t filter, double blur) = 0;
  virtual void hCylinderTransform(int32_t yDiameter, int32_t bgColor, int32_t filter,
                                  double blur) = 0;
  virtual void vCylinderTransform(int32_t xDiameter, int32_t bgColor, int32_t filter,
                                  double blur) = 0;
  virtual void vTriangleTransform(int32_t height, int32_t bgColor, int32_t filter,
                                  double blur) = 0;
  virtual void hTriangleTransform(int32_t width, int32_t bgColor, int32_t filter,
                                  double blur) = 0;
  // Recorded, as rAffineTransform of (1 + sx sy, -sx, 0, -sy, 1, 0).
  virtual void shearTransform(double xShear, double yShear, int32_t bgColor, int32_t filter,
                              double blur) = 0;
  virtual void waveTransform(int32_t period, int32_t mode, double amplitude, double angle,
                             double phase, double blur, int32_t bgColor, int32_t filter) = 0;

  // --- output ----------------------------------------------------------------
  // Writes the drawing into a file in the format its name ends with, compared
  // without regard to case: ".gif", ".jpg", ".jpeg" (quality 80), ".png",
  // ".wbmp", ".wmp", ".bmp", ".kvg", ".svg", ".svgz", ".pdf"; any other name
  // gives PNG. False when the file cannot be opened or written. Every output
  // to a file below goes through qor::writeFile: on failure a file already at
  // the name is left as it was.
  [[nodiscard]] virtual bool out(const char* fileName) = 0;
  // The canvas as a GIF, PNG, JPEG, WBMP or BMP file; false when the file
  // cannot be opened, the encoder fails or closing the file fails. quality:
  // 0 to 100, negative for libjpeg's default.
  [[nodiscard]] virtual bool outGIF(const char* fileName) = 0;
  [[nodiscard]] virtual bool outPNG(const char* fileName) = 0;
  [[nodiscard]] virtual bool outJPG(const char* fileName, int32_t quality) = 0;
  [[nodiscard]] virtual bool outWMP(const char* fileName) = 0;
  [[nodiscard]] virtual bool outBMP(const char* fileName) = 0;
  // Writes the drawing as SVG into a file (writeSVG); false when the file
  // cannot be opened (the options are then neither applied nor emptied) or
  // the document could not be written.
  [[nodiscard]] virtual bool outSVG(const char* fileName, const char* options) = 0;
  // Writes the drawing as a one-page PDF into a file (writePDF); false when
  // the file cannot be opened or the document could not be written. Empties
  // the output options once it has written.
  [[nodiscard]] virtual bool outPDF(const char* fileName) = 0;
  // Writes the KVG script of the recording to a file; false when it cannot be
  // opened or written. Empties the output options once it has written.
  [[nodiscard]] virtual bool outKVG(const char* fileName) = 0;
  // The canvas as GIF, PNG, JPEG, WBMP or BMP in the surface's output
  // buffer: *data and *length point at the bytes, valid until the next output
  // to memory from this surface; null and 0 (result false) when the encoder
  // or the buffer failed.
  [[nodiscard]] virtual bool outGIF2(const char** data, int32_t* length) = 0;
  [[nodiscard]] virtual bool outPNG2(const char** data, int32_t* length) = 0;
  [[nodiscard]] virtual bool outJPG2(const char** data, int32_t* length, int32_t quality) = 0;
  [[nodiscard]] virtual bool outWMP2(const char** data, int32_t* length) = 0;
  [[nodiscard]] virtual bool outBMP2(const char** data, int32_t* length) = 0;
  // The same as a ByteBlock; (0, null) on failure.
  [[nodiscard]] virtual ByteBlock outGIF3() = 0;
  [[nodiscard]] virtual ByteBlock outPNG3() = 0;
  [[nodiscard]] virtual ByteBlock outJPG3(int32_t quality) = 0;
  [[nodiscard]] virtual ByteBlock outWMP3() = 0;
  [[nodiscard]] virtual ByteBlock outBMP3() = 0;
  // The SVG document in the surface's output buffer, valid until the next
  // output to memory; (0, null) when it could not be written. outSVG3 is
  // outSVG2 without options.
  [[nodiscard]] virtual ByteBlock outSVG3() = 0;
  [[nodiscard]] virtual ByteBlock outSVG2(const char* options) = 0;
  // The PDF document in the surface's output buffer, valid until the next
  // output to memory; (0, null) when it could not be written.
  [[nodiscard]] virtual ByteBlock outPDF2() = 0;
  // The KVG script in the surface's output buffer, valid until the next output
  // to memory; (0, null) when it could not be written.
  [[nodiscard]] virtual ByteBlock outKVG2() = 0;
  // True colour in the output buffer (format code 9): a BMP when the
  // transparent colour setting is not 0xFFFFFFFF and the canvas background
  // is opaque, otherwise a PNG without compression. (0, null) on failure.
  [[nodiscard]] virtual ByteBlock outPNGAlpha() = 0;
  // Options for the next SVG, PDF or KVG output ("compress;dpi=300");
  // handed to the recording.
  virtual void setOutputOptions(const char* options) = 0;
  // Makes the surface exactly as large as the markup text (Arial, 8 points),
  // on a transparent background, draws the text in black at (0, 0) and
  // freezes the recording: later drawing reaches no output.
  virtual void renderGFML(const char* text) = 0;
  // Raster settings, handed to the canvas before every raster output (the
  // canvas gives each code its meaning); stored unchanged.
  virtual void setPaletteMode(int32_t mode) = 0;
  virtual void setDitherMethod(int32_t method) = 0;
  // The colour the encoders write as transparent (0xFF000000: none).
  // 0xFFFFFFFE and 0xFFFFFFFF are kept as they are; any other value is
  // resolved now, so a palette entry counts with its colour of this moment.
  virtual void setTransparentColor(int32_t color) = 0;
  virtual void setAntiAliasText(int32_t mode) = 0;
  virtual void setAntiAlias(bool shapes, int32_t textMode) = 0;
  virtual void setInterlace(bool interlace) = 0;

  // --- colours ---------------------------------------------------------------
  // Palette entry index (a palette reference 0xFFFF0000 | i also works).
  virtual void setColor(int32_t index, int32_t color) = 0;
  virtual void setColorTable(const int32_t* colors, int32_t count, int32_t first) = 0;
  // Resolves each colour and stores it from entry (first & 0xFFFF) on, up to
  // entry 32767; the table grows as needed.
  virtual void setColorTableAt(int32_t count, const int32_t* colors, int32_t first) = 0;
  // The ARGB value of a colour: palette references and metal colours are
  // resolved; 0xFFFFFFFF gives 0xFF000000, 0xFFFF8000..0xFFFFFFFE their low
  // 16 bits; other values, dynamic ids included, come back unchanged.
  [[nodiscard]] virtual int32_t getARGBColor(int32_t color) = 0;
  // Copies of a stop array (position, colour pairs) and of a colour list with
  // every colour resolved. The result lies in the surface's resolution buffer,
  // valid until the next resolveGradientStops, resolveColors or
  // angleGradientColor; the input may be that buffer.
  [[nodiscard]] virtual IntArray resolveGradientStops(int32_t count, const int32_t* stops) = 0;
  [[nodiscard]] virtual IntArray resolveColors(int32_t count, const int32_t* colors) = 0;
  // resolveColor slots in here, with the raster canvas.
  [[nodiscard]] virtual bool isOpaqueColor(int32_t color) = 0;
  [[nodiscard]] virtual bool isSpecialColor(int32_t color) = 0;
  [[nodiscard]] virtual int32_t halfColor(int32_t color) = 0;
  // The colour with its brightness scaled (1.0 unchanged, above 1 towards
  // white); colours known only at replay become a cached dynamic colour.
  [[nodiscard]] virtual int32_t adjustBrightness(int32_t color, double factor) = 0;
  // A new dynamic colour id 0xFFFE0000 | n. An area hands out at most 65536
  // ids; past them it answers 0xFF000000 (no colour), and every colour maker
  // that finds no id refuses with 0xFF000000.
  [[nodiscard]] virtual int32_t newDynamicColor() = 0;
  [[nodiscard]] virtual bool isDynamicColor(int32_t color) = 0;
  // Hands a dynamic id already given out to the next newDynamicColor.
  virtual void reuseDynamicColor(int32_t color) = 0;
  // Gives back the id handed out last; any other value changes nothing.
  virtual void releaseDynamicColor(int32_t color) = 0;

  // Colour makers: each records a brush under a new dynamic id and returns
  // it, or returns a plain colour, or 0xFF000000 when it refuses.
  [[nodiscard]] virtual int32_t dashLineColor(int32_t color, int32_t dashPattern) = 0;
  [[nodiscard]] virtual int32_t patternColor3(const int32_t* colors, int32_t width,
                                              int32_t height, int32_t startX, int32_t startY) = 0;
  [[nodiscard]] virtual int32_t patternColor(IntArray colors, int32_t height, int32_t startX,
                                             int32_t startY) = 0;
  [[nodiscard]] virtual int32_t patternColor2(const char* fileName, int32_t startX,
                                              int32_t startY) = 0;
  // Stops end with, and include, the first pair whose position is above 255
  // (at most 257 pairs are read).
  [[nodiscard]] virtual int32_t gradientColor2a(const int32_t* stops, double angle, double scale,
                                                int32_t startX, int32_t startY) = 0;
  [[nodiscard]] virtual int32_t gradientColor2(IntArray stops, double angle, double scale,
                                               int32_t startX, int32_t startY) = 0;
  [[nodiscard]] virtual int32_t gradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                              int32_t color0, int32_t color1) = 0;
  [[nodiscard]] virtual int32_t linearGradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                                    int32_t color0, int32_t color1,
                                                    bool periodic) = 0;
  [[nodiscard]] virtual int32_t linearGradientColor2(int32_t x0, int32_t y0, int32_t x1,
                                                     int32_t y1, bool periodic, int32_t count,
                                                     const int32_t* stops) = 0;
  [[nodiscard]] virtual int32_t linearGradientColor3(int32_t count, const int32_t* stops,
                                                     bool periodic, double x0, double y0,
                                                     double x1, double y1) = 0;
  [[nodiscard]] virtual int32_t radialGradientColor(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                                    int32_t color0, int32_t color1,
                                                    bool periodic) = 0;
  [[nodiscard]] virtual int32_t radialGradientColor2(int32_t cx, int32_t cy, int32_t rx,
                                                     int32_t ry, bool periodic,
                                                     IntArray stops) = 0;
  // Lighting stops are (position, brightness) pairs, 1024 the base unchanged.
  // x may be 0x80000001 (not given): the gradient is then laid over the box
  // of the shape it fills, y being an offset in 1/1024.
  [[nodiscard]] virtual int32_t relativeGradientColor(int32_t count, const int32_t* stops,
                                                      int32_t baseColor, int32_t x, int32_t y,
                                                      double angle, double scale) = 0;
  [[nodiscard]] virtual int32_t linearLightingColor(int32_t count, const int32_t* stops,
                                                    int32_t baseColor, int32_t x0, int32_t y0,
                                                    int32_t x1, int32_t y1) = 0;
  [[nodiscard]] virtual int32_t radialLightingColor(int32_t count, const int32_t* stops,
                                                    int32_t baseColor, int32_t cx, int32_t cy,
                                                    int32_t rx, int32_t ry) = 0;
  // An odd stop count gives bands of solid colour.
  [[nodiscard]] virtual int32_t angleGradientColor(int32_t count, const int32_t* stops, double a,
                                                   double b, double c, double d, double e,
                                                   double f) = 0;
  // The axis (owned by the surface from here on, even when refused) and the
  // colours on either side of a threshold value.
  [[nodiscard]] virtual int32_t xyZoneColor(AbstractAxis* axis, double threshold,
                                            int32_t color1, int32_t color2) = 0;
  // The axis (owned from here on) and values and colours in turn.
  [[nodiscard]] virtual int32_t scaleColor(AbstractAxis* axis, DoubleArray scale) = 0;
  // The gradient is owned by the surface from here on.
  [[nodiscard]] virtual int32_t transformableZColor(TransformableGradient* gradient) = 0;
  // Maps z = a x + b y + c onto the strip of a z colour, brightness f.
  virtual void setZColorTransform(int32_t color, double a, double b, double c, double f) = 0;
  [[nodiscard]] virtual int32_t preciseTransformColor(int32_t color, double m0, double m1,
                                                      double m2, double m3, double m4,
                                                      double m5) = 0;
  [[nodiscard]] virtual int32_t rectColor(int32_t color, double x0, double y0, double x1,
                                          double y1) = 0;
  [[nodiscard]] virtual int32_t multiLayerColor(int32_t count, const int32_t* colors) = 0;
  // Reduces the canvas to at most colorCount colours (2 to 256), turning it
  // grey first when asked; returns the canvas's palette size. Acts on the
  // canvas only: vector outputs and a rebuilt canvas do not show it.
  virtual int32_t reduceColors(int32_t colorCount, bool greyscale) = 0;

  // --- fonts -----------------------------------------------------------------
  // Replaces font table entries 0 to 3 by each name that is not null or empty.
  virtual void setDefaultFonts(const char* normal, const char* bold, const char* italic,
                               const char* boldItalic) = 0;
  // Entry index (0 to 255; others are ignored) becomes the name, the table
  // growing with empty entries; null makes it empty.
  virtual void setFontTable(int32_t index, const char* fontName) = 0;
  // The font file for a name or a style name ("bold", "italic", "boldItalic",
  // "font" followed by a table index); file names (with a '.') and unknown
  // names come back unchanged. Valid until the table or the caller's text
  // changes.
  [[nodiscard]] virtual const char* resolveFontName(const char* name) = 0;
  // The bytes of a resource (name without "@/"): this surface's own, else the
  // library's, else the loader's. The caller owns them and frees them with
  // free(); (0, null) when nothing was found.
  [[nodiscard]] virtual ByteBlock findByteResource(const char* name) = 0;

  // --- sub-areas -------------------------------------------------------------
  // A new transparent surface that records apart but shares this surface's
  // palette, dynamic colour ids, output options, resources and registered
  // images; one reference for the caller. This surface must outlive it.
  [[nodiscard]] virtual DrawArea* createSubArea(int32_t width, int32_t height) = 0;
  // On a sub-area: records it into the parent, turned by angle degrees, with
  // the turned box's top-left corner at (x, y). Nothing on other surfaces.
  virtual void mergeToParent(double x, double y, double angle) = 0;

  // --- resources and named objects -------------------------------------------
  // The text set by setSearchPath; never null.
  [[nodiscard]] virtual const char* getSearchPath() = 0;
  // Begins a block drawn pixel-exact through the raster side.
  virtual void beginSuperPixelMode() = 0;
  // The first object added under exactly this name, or null; still the
  // surface's.
  [[nodiscard]] virtual ImageResource* findNamedObject(const char* name) = 0;
  // Appends (name, object); the surface owns the object from then on and
  // releases it when it ends. Nothing when either is null.
  virtual void addNamedObject(const char* name, ImageResource* object) = 0;
  // Appends a surface to the registered images and returns its index. The
  // caller hands one reference over: the list releases it when this surface
  // ends.
  virtual int32_t registerImage(DrawArea* area) = 0;
  // Registered image i, or null outside the list; no reference added.
  [[nodiscard]] virtual DrawArea* getRegisteredImage(int32_t index) = 0;
  // Registers the caller's bytes under name on this surface (not copied: keep
  // them valid until replaced, removed or the surface ends); a length of 0
  // or null bytes removes the entry.
  virtual void setResource(const char* name, ByteBlock bytes) = 0;
  // Registers a surface under name on this surface, taking one reference and
  // giving back the one of the surface it replaces; null removes the entry.
  virtual void setResource2(const char* name, DrawArea* area) = 0;
  // The surface registered under name (without "@/") here, else this area's
  // private copy of the one registered in the library (decoded from the PNG
  // made at registration, and kept by the area: a surface shared between
  // threads is never drawn from), or null; no reference added.
  [[nodiscard]] virtual DrawArea* findImageResource(const char* name) = 0;
  // Records glyphs from .. to - 1 of a container with the pen at (x, y) in
  // colour (its glyphs' own colours resolved); the recording keeps a
  // reference to the container.
  virtual void drawGlyphs(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                          int32_t color) = 0;

  // --- more lines and shapes -------------------------------------------------
  // The band between two curves, column by column in one colour of a pair.
  virtual void fillBetweenCurves(bool swap, LineObj* curveA, LineObj* curveB, int32_t c1,
                                 int32_t c2, int32_t c3, int32_t c4, int32_t xOffset,
                                 int32_t yOffset, int32_t columns, int32_t extent) = 0;
  // A smooth curve through interleaved (x, y) points, appended to the path
  // buffer (emptied first when newPath is set). The result is the whole
  // buffer, valid until the next smoothPath.
  [[nodiscard]] virtual DoubleArray smoothPath(int32_t count, const double* values,
                                               bool newPath) = 0;
  // A polygon of interleaved (x, y) values; an odd last value is ignored.
  virtual void polygonXY(int32_t count, const double* values, int32_t edgeColor,
                         int32_t fillColor) = 0;
  // The circular segment between an arc and its chord, with an edge band of
  // width |w| inside (w > 0) or outside (w < 0).
  virtual void circleSegment(int32_t cx, int32_t cy, int32_t r, int32_t fillColor,
                             int32_t edgeColor, double start, double end, int32_t w) = 0;
  // The bytes of an image file or "@/" resource, found as the loads find
  // them; files above limit bytes (when limit is 1 or more) give nothing.
  // The caller owns the bytes and frees them with free(); (0, null) when
  // nothing could be read.
  [[nodiscard]] virtual ByteBlock readImageBytes(const char* name, int32_t limit) = 0;
  // The surface registered under an "@/" name, or a new one loaded from the
  // file, with one reference for the caller; null when nothing loads.
  [[nodiscard]] virtual DrawArea* loadImageArea(const char* name) = 0;
  // A rounded rectangle with four corner radii and four side colours (left,
  // top, right, bottom); colours are resolved by the recording.
  virtual void multiRoundedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1,
                                int32_t r2, int32_t r3, int32_t r4, int32_t edgeLeft,
                                int32_t edgeTop, int32_t edgeRight, int32_t edgeBottom,
                                int32_t fillColor) = 0;

  // --- writers -----------------------------------------------------------------
  // The surface's canvas as it is, made (empty, reading this surface's
  // output options) when there is none yet; owned by the surface.
  virtual DrawBMP* createCanvas() = 0;
  // Writes the drawing as SVG into the stream: the options (when not null or
  // empty) replace the output options first; "compress" gzips the document,
  // "bitmap" makes it one raster of the canvas. The output options are
  // emptied afterwards, whatever the result. False when the recording is
  // being replayed, the compression failed or the stream failed.
  [[nodiscard]] virtual bool writeSVG(qor::ostream& out, const char* options) = 0;
  // Writes the KVG script into the stream and empties the output options;
  // false when the stream failed.
  [[nodiscard]] virtual bool writeKVG(qor::ostream& out) = 0;

 protected:
  DrawArea() = default;
  ~DrawArea() override = default;
  DrawArea(const DrawArea&) = delete;
  DrawArea& operator=(const DrawArea&) = delete;
};

// The largest pixel count a surface may reach, measured at the raster scale
// ("bmpscale" x "dpi" / 96) on both sides: 2^28 pixels, 16384 x 16384, about
// 1 GiB of ARGB canvas. Larger sizes are refused rather than allocated.
inline constexpr int64_t kMaxAreaPixels = int64_t{1} << 28;

// A new surface holding one reference for the caller: 1 x 1 pixels, an empty
// recording, the default font table.
[[nodiscard]] DrawArea* createDrawArea();

// Where a box of the given width or height is anchored by an alignment code
// (1 to 9, as on a numeric keypad): the top-left corner of a w x h box
// aligned at (x, y) is (x - alignmentOffsetX(w, a), y - alignmentOffsetY(h, a)).
[[nodiscard]] int32_t alignmentOffsetX(int32_t width, int32_t alignment);
[[nodiscard]] int32_t alignmentOffsetY(int32_t height, int32_t alignment);

// Width and height an image header announces; both 0 when it gives none.
struct ImageSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The type of encoded image bytes by their first bytes: 0 PNG, 1 GIF, 2 JPEG,
// 4 BMP; -1 for anything else, fewer than 3 bytes or null. Defined by the
// raster subsystem, whose decoders dispatch on the same answer.
[[nodiscard]] int32_t detectImageType(int32_t length, const char* bytes);
// The size from the header of PNG, GIF, BMP or JPEG bytes (a JPEG's segments
// are walked to its frame header).
[[nodiscard]] ImageSize sniffImageSize(int32_t length, const char* bytes);
// Decodes length bytes of the type (0 PNG, 1 GIF, 2 JPEG, 4 BMP) to the end
// under the library's file and pixel limits, only to learn whether that
// succeeds, and answers the size of the decoded image (a GIF's first image);
// both 0 when the decode does not finish. Defined by the raster subsystem.
[[nodiscard]] ImageSize decodedImageSize(int32_t length, const char* bytes, int32_t type);
// The colour with each colour byte scaled by factor / 1024 (negative counts
// as 0), above 1024 moved towards 255; transparency kept. Colours above
// 0xFEFFFFFF give 0xFF000000.
[[nodiscard]] uint32_t scaleColorBrightness(uint32_t color, int32_t factor);
// width x height ARGB pixels as an RGBA PNG; false when encoding failed.
[[nodiscard]] bool encodeArgbAsPng(qor::ostream& out, const uint32_t* pixels, int32_t width,
                                   int32_t height);
// The raster subsystem's RGBA PNG encoder behind encodeArgbAsPng; defined
// there.
[[nodiscard]] bool encodePngRgba(qor::ostream& out, const uint32_t* pixels, int32_t width,
                                 int32_t height);

// The library-wide registration behind ZUdori_setResource2: the library's
// image registry takes one reference to the surface (null removes the entry),
// and the surface's PNG image is encoded once, here, on the caller's thread.
// Byte lookups of "@/name" from any thread serve that copy, so they never
// touch the surface, whose reference count and canvas belong to one thread.
// Register again to publish later drawing.
void setLibraryImageResource(const char* name, DrawArea* area);

// One reference to a surface, given back when it goes: for a surface made
// or taken for the length of a call, so that a call that runs out of memory
// part way does not keep it.
struct DrawAreaRelease {
  void operator()(DrawArea* area) const {
    if (area) area->release();
  }
};
using DrawAreaRef = std::unique_ptr<DrawArea, DrawAreaRelease>;

}  // namespace zd
