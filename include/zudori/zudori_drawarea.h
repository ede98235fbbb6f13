/* zudori: the drawing surface (CDrawArea_).
 *
 * A drawing surface records every drawing call and turns the recording into
 * an output on request. Coordinates are pixels, y growing downwards; angles
 * are degrees, 0 pointing up and growing clockwise. Colours are 0xTTRRGGBB
 * (TT transparency, 0 opaque); 0xFF000000 draws nothing, 0xFFFF0000 | i is
 * palette entry i, and the colour makers below return dynamic colours that
 * mean something only on the surface that made them.
 *
 * Shape functions take the edge colour before the fill colour. Arrays are a
 * pointer followed by a count; a count of 0 is an empty array whatever the
 * pointer. Arrays and texts are copied unless said otherwise.
 */
#ifndef ZUDORI_DRAWAREA_H
#define ZUDORI_DRAWAREA_H

#include "zudori/zudori_base.h"

ZUDORI_HANDLE(DrawArea)
ZUDORI_HANDLE(TTFText)

ZUDORI_BEGIN_DECLS

/* A new surface of 1 x 1 pixels holding one reference for the caller. */
ZUDORI_API CDrawArea* CDrawArea_create(void);
/* Gives back the caller's reference; the surface ends when none is left. */
ZUDORI_API void CDrawArea_destroy(CDrawArea* area);

ZUDORI_API void CDrawArea_enableVectorOutput(CDrawArea* area);
/* Marks the drawing; what is drawn after the mark is dropped by
 * CDrawArea_removeDynamicLayer. */
ZUDORI_API void CDrawArea_initDynamicLayer(CDrawArea* area);
ZUDORI_API void CDrawArea_removeDynamicLayer(CDrawArea* area);
/* Sizes below 1 become 1. A size of more than 2^28 pixels (counted at the
 * raster scale of the output options "bmpscale" and "dpi") is refused: the
 * surface keeps its old size, and every output fails, writing nothing (no
 * file is created), until a size or a load is accepted. */
ZUDORI_API void CDrawArea_setSize(CDrawArea* area, int width, int height, int bgColor);
ZUDORI_API void CDrawArea_resize(CDrawArea* area, int width, int height, int filter, double blur);
ZUDORI_API int CDrawArea_getWidth(CDrawArea* area);
ZUDORI_API int CDrawArea_getHeight(CDrawArea* area);
ZUDORI_API void CDrawArea_setClipRect(CDrawArea* area, int left, int top, int right, int bottom);
ZUDORI_API void CDrawArea_setBgColor(CDrawArea* area, int color);

/* Transforms of everything drawn so far, recorded (every output shows them).
 * rotate turns by angle degrees about (cx, cy); -1 for either means the
 * centre. */
ZUDORI_API void CDrawArea_move(CDrawArea* area, double dx, double dy, int bgColor, int filter,
                               double blur);
ZUDORI_API void CDrawArea_rotate(CDrawArea* area, double angle, double cx, double cy, int bgColor,
                                 int filter, double blur);
ZUDORI_API void CDrawArea_hFlip(CDrawArea* area);
ZUDORI_API void CDrawArea_vFlip(CDrawArea* area);
/* Draws this surface into dest, scaled to width x height (-1: this
 * surface's size) and placed at (x, y) by a keypad alignment code. */
ZUDORI_API void CDrawArea_clone(CDrawArea* area, CDrawArea* dest, int x, int y, int alignment,
                                int width, int height);

/* Direct access to the surface's raster image, brought up to date first. A
 * pixel set here is not recorded: it shows in raster output only, and
 * is lost when the image has to be rebuilt from the recording. */
ZUDORI_API void CDrawArea_pixel(CDrawArea* area, int x, int y, int color);
/* The ARGB value at (x, y); 0xFFFFFFFF outside the image. */
ZUDORI_API int CDrawArea_getPixel(CDrawArea* area, int x, int y);

ZUDORI_API void CDrawArea_hline(CDrawArea* area, int x1, int x2, int y, int color);
ZUDORI_API void CDrawArea_vline(CDrawArea* area, int y1, int y2, int x, int color);
ZUDORI_API void CDrawArea_line(CDrawArea* area, double x1, double y1, double x2, double y2, int color,
                               int width);
ZUDORI_API void CDrawArea_arc(CDrawArea* area, int cx, int cy, int rx, int ry, double startAngle,
                              double endAngle, int color);
/* raisedEffect: a bevel width (negative: sunken) or an effect code. */
ZUDORI_API void CDrawArea_rect(CDrawArea* area, int x1, int y1, int x2, int y2, int edgeColor,
                               int fillColor, int raisedEffect);
ZUDORI_API void CDrawArea_polygon2(CDrawArea* area, const int* x, int xCount, const int* y, int yCount,
                                   int edgeColor, int fillColor);
ZUDORI_API void CDrawArea_polygon(CDrawArea* area, const double* x, int xCount, const double* y,
                                  int yCount, int edgeColor, int fillColor);
/* A shape list: polygons (x, y pairs, 6 values or more) and ellipses (cx, cy,
 * r, or cx, cy, rx, ry) separated by values below -1073741822. */
ZUDORI_API void CDrawArea_polyShape(CDrawArea* area, const int* shape, int count, int edgeColor,
                                    int fillColor);
ZUDORI_API void CDrawArea_surface(CDrawArea* area, double x0, double y0, double x1, double y1, int dx,
                                  int dy, int edgeColor, int fillColor);
ZUDORI_API void CDrawArea_sector(CDrawArea* area, int cx, int cy, int rx, int ry, double startAngle,
                                 double endAngle, int edgeColor, int fillColor);
ZUDORI_API void CDrawArea_cylinder(CDrawArea* area, int cx, int cy, int rx, int ry, int dx, int dy,
                                   double startAngle, double endAngle, int edgeColor, int fillColor);
ZUDORI_API void CDrawArea_circle(CDrawArea* area, int cx, int cy, int rx, int ry, int edgeColor,
                                 int fillColor);
ZUDORI_API void CDrawArea_ringSector(CDrawArea* area, int cx, int cy, int rx, int ry, int rx2, int ry2,
                                     double startAngle, double endAngle, int edgeColor, int fillColor);
ZUDORI_API void CDrawArea_ring(CDrawArea* area, int cx, int cy, int rx, int ry, int rx2, int ry2,
                               int edgeColor, int fillColor);

/* Flood fills on the raster image only (SVG, PDF and KVG output do not show
 * them): fill2 spreads the colour from (x, y) up to pixels of the border
 * colour, fill over the region of the starting pixel's colour. */
ZUDORI_API void CDrawArea_fill2(CDrawArea* area, int x, int y, int color, int borderColor);
ZUDORI_API void CDrawArea_fill(CDrawArea* area, int x, int y, int color);

/* Text. Every text is GFML markup (markup: docs/markup.md): UTF-8, or
 * 32-bit characters in the w forms. font is a font file or family name ("arial.ttf", "Liberation Sans
 * Bold"), a ';' list of names (later ones supply missing characters), or a
 * style name of the font table; faceIndex picks a face inside a font
 * collection; fontSize is the font's width and fontHeight its height in
 * points; angle turns the text counter-clockwise by degrees. alignment is a
 * keypad code (7 8 9 top row, 4 5 6 middle, 1 2 3 bottom) naming the point of
 * the text's box placed at (x, y). Nothing is drawn in a colour that resolves
 * to 0xFF000000. */
ZUDORI_API void CDrawArea_text2(CDrawArea* area, const char* text, const char* font, int faceIndex,
                                double fontSize, double fontHeight, double angle, bool vertical,
                                int x, int y, int color, int alignment);
ZUDORI_API void CDrawArea_text2w(CDrawArea* area, const wchar_t* text, const char* font,
                                 int faceIndex, double fontSize, double fontHeight, double angle,
                                 bool vertical, int x, int y, int color, int alignment);
/* The text's top-left corner at (x, y) (markup: docs/markup.md). */
ZUDORI_API void CDrawArea_text(CDrawArea* area, const char* text, const char* font, double fontSize,
                               int x, int y, int color);
ZUDORI_API void CDrawArea_textw(CDrawArea* area, const wchar_t* text, const char* font,
                                double fontSize, int x, int y, int color);
/* Laid-out text to measure and draw (CTTFText_); owned by the caller, who
 * ends it with CTTFText_destroy or CDrawArea_close before the surface
 * (markup: docs/markup.md). */
ZUDORI_API CTTFText* CDrawArea_text4w(CDrawArea* area, const wchar_t* text, const char* font,
                                      int faceIndex, double fontSize, double fontHeight,
                                      double angle, bool vertical);
ZUDORI_API CTTFText* CDrawArea_text4(CDrawArea* area, const char* text, const char* font,
                                     int faceIndex, double fontSize, double fontHeight,
                                     double angle, bool vertical);
ZUDORI_API CTTFText* CDrawArea_text3(CDrawArea* area, const char* text, const char* font,
                                     double fontSize);
ZUDORI_API CTTFText* CDrawArea_text3w(CDrawArea* area, const wchar_t* text, const char* font,
                                      double fontSize);
/* Destroys a laid-out text; null is ignored. */
ZUDORI_API void CDrawArea_close(CDrawArea* area, CTTFText* text);

/* Draws src at its own size, placed at (x, y) by a keypad alignment code;
 * transparency 0 (opaque) to 255 (nothing drawn). */
ZUDORI_API void CDrawArea_merge(CDrawArea* area, CDrawArea* src, int x, int y, int alignment,
                                int transparency);
/* Covers the surface with copies of src. */
ZUDORI_API void CDrawArea_tile(CDrawArea* area, CDrawArea* src, int transparency);

/* Directories searched for image files (';' or ':' separated). */
ZUDORI_API void CDrawArea_setSearchPath(CDrawArea* area, const char* path);

/* Loads an image file (a name beginning with "@/" names a resource) as the
 * surface's content; the surface takes the image's size. False, changing
 * nothing, when the file cannot be read, is not a regular file, is larger
 * than "@FileLimit", has more pixels than "@PixelLimit" or is of another
 * type. load takes PNG, GIF, JPEG or BMP; loadWMP always fails. */
ZUDORI_API bool CDrawArea_loadGIF(CDrawArea* area, const char* fileName);
ZUDORI_API bool CDrawArea_loadPNG(CDrawArea* area, const char* fileName);
ZUDORI_API bool CDrawArea_loadJPG(CDrawArea* area, const char* fileName);
ZUDORI_API bool CDrawArea_loadWMP(CDrawArea* area, const char* fileName);
ZUDORI_API bool CDrawArea_load(CDrawArea* area, const char* fileName);
/* The same from bytes in memory (copied); type 0 PNG, 1 GIF, 2 JPEG, 4 BMP,
 * -1 any. */
ZUDORI_API bool CDrawArea_load2(CDrawArea* area, const char* data, int length, int type);
/* Recorded transforms: affineTransform maps with (a ... f), rAffineTransform
 * with the inverse matrix; nothing for a singular matrix. */
ZUDORI_API void CDrawArea_rAffineTransform(CDrawArea* area, double a, double b, double c, double d,
                                           double e, double f, int bgColor, int filter,
                                           double blur);
ZUDORI_API void CDrawArea_affineTransform(CDrawArea* area, double a, double b, double c, double d,
                                          double e, double f, int bgColor, int filter,
                                          double blur);
/* Warps of the raster image: not recorded, so they show in raster output
 * only and are lost when the image is rebuilt from the recording. */
ZUDORI_API void CDrawArea_sphereTransform(CDrawArea* area, int xDiameter, int yDiameter,
                                          int bgColor, int filter, double blur);
ZUDORI_API void CDrawArea_hCylinderTransform(CDrawArea* area, int yDiameter, int bgColor,
                                             int filter, double blur);
ZUDORI_API void CDrawArea_vCylinderTransform(CDrawArea* area, int xDiameter, int bgColor,
                                             int filter, double blur);
/* height / width -1: the surface's. */
ZUDORI_API void CDrawArea_vTriangleTransform(CDrawArea* area, int height, int bgColor, int filter,
                                             double blur);
ZUDORI_API void CDrawArea_hTriangleTransform(CDrawArea* area, int width, int bgColor, int filter,
                                             double blur);
/* Recorded. */
ZUDORI_API void CDrawArea_shearTransform(CDrawArea* area, double xShear, double yShear,
                                         int bgColor, int filter, double blur);
ZUDORI_API void CDrawArea_waveTransform(CDrawArea* area, int period, int mode, double amplitude,
                                        double angle, double phase, double blur, int bgColor,
                                        int filter);

/* Writes the drawing into a file in the format its name ends with, compared
 * without regard to case: ".gif", ".jpg" and ".jpeg" (quality 80), ".png",
 * ".wbmp" and ".wmp", ".bmp", ".svg", ".svgz" (gzip-compressed SVG),
 * ".kvg", ".pdf"; any other name gives PNG. False when the file cannot be
 * opened (where fopen(fileName, "wb") fails) or written.
 *
 * Every output to a file is written so. Where the file can be replaced with
 * nothing but its bytes changed, the output is written under a temporary
 * name in the file's folder and takes the file's place only when complete,
 * so that on failure a file already at that name is left as it was and
 * nothing is left beside it: when there is no file yet (for a symbolic link
 * that leads nowhere, the file it names is made), or for a regular file,
 * reached directly or through symbolic links, with one hard link, not
 * mounted over another, in a folder the process may write (a sticky one
 * only for the file's or the folder's owner, or root), whose owner, group
 * and permissions the new file can be given (always as root). Everything
 * else is written in place as fopen writes it, and a failed write leaves it
 * part written: standard output into a pipe ("/dev/stdout", "/dev/fd/1"), a
 * device such as /dev/null, a file with several hard links, another user's
 * file written by a process other than root, a file in a folder the process
 * may not write, a path too long for the 22 bytes the temporary name adds.
 * A symbolic link stays. (output: docs/output.md) */
ZUDORI_API bool CDrawArea_out(CDrawArea* area, const char* fileName);
ZUDORI_API bool CDrawArea_outGIF(CDrawArea* area, const char* fileName);
ZUDORI_API bool CDrawArea_outPNG(CDrawArea* area, const char* fileName);
/* quality: 0 to 100; a negative value keeps the JPEG library's default.
 * Progressive when interlace is set. (output: docs/output.md) */
ZUDORI_API bool CDrawArea_outJPG(CDrawArea* area, const char* fileName, int quality);
/* Black and white WBMP, reduced by lightness with the dither method. (output: docs/output.md) */
ZUDORI_API bool CDrawArea_outWMP(CDrawArea* area, const char* fileName);
ZUDORI_API bool CDrawArea_outBMP(CDrawArea* area, const char* fileName);
/* The drawing as an SVG document. options (NULL keeps the output options
 * set) replace the output options first: "compress" (gzip), "bitmap" (one
 * embedded raster), "noxmldecl", "nodoctype", "width" and "height" (a
 * number with an optional unit px, pt, mm, cm, in, em or %; "0" leaves the
 * attribute out), "precisetext" (0 never fixes text lengths, 2 always).
 * The output options are emptied afterwards. (output: docs/output.md) */
ZUDORI_API bool CDrawArea_outSVG(CDrawArea* area, const char* fileName, const char* options);
/* The drawing as a one-page PDF 1.4 document, placed by the output options
 * "width", "height", "pagewidth", "pageheight", "leftx", "topy", "dpi" (96),
 * "bitmap" and "precisetext"; each font it can read embedded as a subset,
 * the standard Type1 fonts otherwise. The output options are emptied
 * afterwards. (output: docs/output.md) */
ZUDORI_API bool CDrawArea_outPDF(CDrawArea* area, const char* fileName);
/* The drawing as a KVG script, to a file or into the surface's output buffer
 * (valid until the next output to memory); false when nothing was written.
 * (output: docs/output.md) */
ZUDORI_API bool CDrawArea_outKVG(CDrawArea* area, const char* fileName);
/* GIF, PNG, JPEG, WBMP or BMP bytes in the surface's output buffer: *data
 * and *length are valid until the next output to memory from this surface;
 * on failure they are NULL and 0 and the result is false. (output: docs/output.md) */
ZUDORI_API bool CDrawArea_outGIF2(CDrawArea* area, const char** data, int* length);
ZUDORI_API bool CDrawArea_outPNG2(CDrawArea* area, const char** data, int* length);
ZUDORI_API bool CDrawArea_outJPG2(CDrawArea* area, const char** data, int* length, int quality);
ZUDORI_API bool CDrawArea_outWMP2(CDrawArea* area, const char** data, int* length);
ZUDORI_API bool CDrawArea_outBMP2(CDrawArea* area, const char** data, int* length);
ZUDORI_API bool CDrawArea_outSVG2(CDrawArea* area, const char** data, int* length,
                                  const char* options);
ZUDORI_API bool CDrawArea_outPDF2(CDrawArea* area, const char** data, int* length);
ZUDORI_API bool CDrawArea_outKVG2(CDrawArea* area, const char** data, int* length);
/* Options for the next SVG, PDF or KVG output, e.g. "compress;dpi=300";
 * "bmpscale=2" draws raster output at twice the size. (output: docs/output.md) */
ZUDORI_API void CDrawArea_setOutputOptions(CDrawArea* area, const char* options);
/* Makes the surface exactly as large as the markup text (Arial, 8 points) on
 * a transparent background and draws the text in black; drawing on the
 * surface afterwards reaches no output (markup: docs/markup.md). */
ZUDORI_API void CDrawArea_renderGFML(CDrawArea* area, const char* text);

/* Raster settings, applied to every later raster output. (output: docs/output.md) */
ZUDORI_API void CDrawArea_setPaletteMode(CDrawArea* area, int mode);
ZUDORI_API void CDrawArea_setDitherMethod(CDrawArea* area, int method);
/* The colour written as transparent (0xFF000000: none). A palette entry is
 * taken with the colour it has at the moment of the call. (output: docs/output.md) */
ZUDORI_API void CDrawArea_setTransparentColor(CDrawArea* area, int color);
ZUDORI_API void CDrawArea_setAntiAliasText(CDrawArea* area, int mode);
ZUDORI_API void CDrawArea_setAntiAlias(CDrawArea* area, bool shapes, int textMode);
ZUDORI_API void CDrawArea_setInterlace(CDrawArea* area, bool interlace);

/* Palette entries from `first` on (at most up to entry 32767). */
ZUDORI_API void CDrawArea_setColorTable(CDrawArea* area, const int* colors, int count, int first);
ZUDORI_API int CDrawArea_getARGBColor(CDrawArea* area, int color);
ZUDORI_API int CDrawArea_halfColor(CDrawArea* area, int color);
ZUDORI_API int CDrawArea_adjustBrightness(CDrawArea* area, int color, double factor);
ZUDORI_API int CDrawArea_dashLineColor(CDrawArea* area, int color, int dashPattern);
/* A tile of count / height x height pixels. */
ZUDORI_API int CDrawArea_patternColor(CDrawArea* area, const int* colors, int count, int height,
                                      int startX, int startY);
ZUDORI_API int CDrawArea_patternColor2(CDrawArea* area, const char* fileName, int startX, int startY);
/* Stops are (position 0 to 256, colour) pairs; the list of gradientColor2a
 * ends with, and includes, the first pair whose position is above 255. */
ZUDORI_API int CDrawArea_gradientColor2a(CDrawArea* area, const int* stops, double angle, double scale,
                                         int startX, int startY);
ZUDORI_API int CDrawArea_gradientColor2(CDrawArea* area, const int* stops, int count, double angle,
                                        double scale, int startX, int startY);
ZUDORI_API int CDrawArea_gradientColor(CDrawArea* area, int x0, int y0, int x1, int y1, int color0,
                                       int color1);
ZUDORI_API int CDrawArea_linearGradientColor(CDrawArea* area, int x0, int y0, int x1, int y1, int color0,
                                             int color1, bool periodic);
ZUDORI_API int CDrawArea_linearGradientColor2(CDrawArea* area, int x0, int y0, int x1, int y1,
                                              const int* stops, int count, bool periodic);
ZUDORI_API int CDrawArea_radialGradientColor(CDrawArea* area, int cx, int cy, int rx, int ry, int color0,
                                             int color1, bool periodic);
ZUDORI_API int CDrawArea_radialGradientColor2(CDrawArea* area, int cx, int cy, int rx, int ry,
                                              const int* stops, int count, bool periodic);
/* The gradient round (cx, cy) from startAngle to endAngle; an odd stop count
 * gives solid bands. */
ZUDORI_API int CDrawArea_angleGradientColor(CDrawArea* area, const int* stops, int count, double cx,
                                            double cy, double startAngle, double endAngle,
                                            double length);

/* Reduces the raster image to at most `colorCount` colours (2 to 256),
 * grey first when asked; returns the number of colours kept. Not recorded:
 * vector output and a rebuilt image do not show it. */
ZUDORI_API int CDrawArea_reduceColors(CDrawArea* area, int colorCount, bool greyscale);

/* Font files for normal, bold, italic and bold italic text; null or empty
 * names keep their entry. */
ZUDORI_API void CDrawArea_setDefaultFonts(CDrawArea* area, const char* normal, const char* bold,
                                          const char* italic, const char* boldItalic);
/* Entry index (0 to 255) of the font table; other indexes are ignored. */
ZUDORI_API void CDrawArea_setFontTable(CDrawArea* area, int index, const char* fontName);
/* Registers bytes under a name on this surface, reachable as "@/name". The
 * bytes are not copied: keep them valid until the entry is replaced or
 * removed or the surface ends. A null pointer or a length of 0 removes it. */
ZUDORI_API void CDrawArea_setResource(CDrawArea* area, const char* name, const char* data, int length);
/* Registers a surface under a name on this surface, reachable as "@/name"
 * before the library's resources. This surface keeps one reference to it
 * until the entry is replaced or removed (null removes it) or this surface
 * ends. */
ZUDORI_API void CDrawArea_setResource2(CDrawArea* area, const char* name, CDrawArea* image);

/* Laid-out text (from CDrawArea_text3, CDrawArea_text4 and their w forms;
 * markup: docs/markup.md). */
/* Ends the text; null is ignored. */
ZUDORI_API void CTTFText_destroy(CTTFText* text);
/* Size of the laid-out text in pixels (a turned text: its bounding box). */
ZUDORI_API int CTTFText_getWidth(CTTFText* text);
ZUDORI_API int CTTFText_getHeight(CTTFText* text);
/* Height of the first line, and the distance from the top of the text to
 * where a following line would start. */
ZUDORI_API int CTTFText_getLineHeight(CTTFText* text);
ZUDORI_API int CTTFText_getLineDistance(CTTFText* text);
/* Draws the text on the surface it was made for, the point of its box that
 * the keypad alignment code names at (x, y). */
ZUDORI_API void CTTFText_draw(CTTFText* text, int x, int y, int color, int alignment);

ZUDORI_END_DECLS

#endif /* ZUDORI_DRAWAREA_H */
