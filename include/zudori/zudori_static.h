/* zudori: library-wide functions (no object). */
#ifndef ZUDORI_STATIC_H
#define ZUDORI_STATIC_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_drawarea.h"

ZUDORI_BEGIN_DECLS

/* Font directories searched before the system's: entries separated by ';'
 * (or ':' when there is no ';'); "%PATH%" stands for the default list. Set it
 * before the first text is laid out. */
ZUDORI_API void ZUdori_setFontSearchPath(const char* path);
/* The callback asked for "@/" resources that nothing has registered; null
 * removes it. Set it before concurrent use. */
ZUDORI_API void ZUdori_setResourceLoader(ZUdoriResourceLoader loader);
ZUDORI_API ZUdoriResourceLoader ZUdori_getResourceLoader(void);
/* Registers bytes under a name, reachable as "@/name". The bytes are not
 * copied: keep them valid until the entry is replaced or removed. A null
 * pointer or a length of 0 removes the entry. */
ZUDORI_API void ZUdori_setResource(const char* name, const char* data, int length);
/* Registers a surface under a name, reachable as "@/name" by every surface;
 * the library keeps one reference to it until the entry is replaced or
 * removed (null removes it), so the caller may destroy its own at once. Its
 * image is taken as PNG when it is registered: register it again to publish
 * later drawing. */
ZUDORI_API void ZUdori_setResource2(const char* name, CDrawArea* area);

/* 0x7020000: major version in bits 24-31, minor in bits 16-23. */
ZUDORI_API int ZUdori_getVersion(void);
ZUDORI_API const char* ZUdori_getDescription(void);
ZUDORI_API const char* ZUdori_getCopyright(void);
/* Looks a font up as text would (a null or blank name means "arial.ttf")
 * and writes a report of every file tried into buffer, which must hold 2048
 * bytes; the report is cut to 2047 bytes and always NUL-terminated. style is
 * the face index inside a font collection; sizes in points. True once the
 * report is written; false for a negative face index (given as style or
 * after a '|' in the name), which names no face and is reported as refused. */
ZUDORI_API bool ZUdori_testFont(const char* font, int style, char* buffer, double fontSize,
                                double fontHeight);

/* Chart time: seconds since 0001-01-01 00:00:00, proleptic Gregorian, no
 * time zone. */
ZUDORI_API double ZUdori_chartTime(int year, int month, int day, int hour, int minute, int second);
/* The chart time of a C time (seconds since 1970-01-01 UTC) on the local
 * clock; negative C times count as 0. */
ZUDORI_API double ZUdori_chartTime2(int cTime);
/* year * 10000 + month * 100 + day of a chart time. */
ZUDORI_API int ZUdori_getChartYMD(double chartTime);

/* A metal colour: the colour (or palette or dynamic colour reference) shaded
 * across at an angle in degrees, in steps of 45; usable wherever a colour is.
 * Colours of transparency 247 or more, and 0xFFFFFFFF, give 0xFF000000
 * (none). */
ZUDORI_API int ZUdori_metalColor(int color, int angle);

/* A label filter code: type in bits 28-31, fraction (0 to 1) in bits 16-27,
 * parameter in bits 0-15. */
ZUDORI_API int ZUdori_encodeFilter(int type, int parameter, double fraction);

/* Effect codes, passed where a raised effect is taken.
 * Glass: a glare of size 0 to 3 (0: none) from the direction 2, 4 or 6 (any
 * other: the default direction), with the border of a raised effect (a
 * positive raisedEffect up to 4045, a negative one down to -50). */
ZUDORI_API int ZUdori_glassEffect(int glareSize, int glareDirection, int raisedEffect);
/* Soft lighting from the direction 2, 4 or 6 (any other: the default
 * direction), with a border as for glass. */
ZUDORI_API int ZUdori_softLighting(int direction, int raisedEffect);
/* A brightness ramp along a bar: brightness factors at its far and near
 * ends (1 keeps the colour). */
ZUDORI_API int ZUdori_barLighting(double farEnd, double nearEnd);
/* Cylinder lighting for the orientation 2 or 8, 4 or 6, or any other;
 * specular exponent 1 to 32. */
ZUDORI_API int ZUdori_cylinderEffect(int orientation, int specularExponent, double ambient,
                                     double diffuse, double specular);
/* The fractional index of value in an ascending array: -1 when empty. */
ZUDORI_API double ZUdori_bSearch(const double* data, int count, double value);
/* Text anti-alias codes for subpixel rendering with a gamma. */
ZUDORI_API int ZUdori_ClearTypeMono(double gamma);
ZUDORI_API int ZUdori_ClearTypeColor(double gamma);

/* Phong lighting; specular exponent 1 to 32. */
ZUDORI_API int ZUdori_phongLighting(int specularExponent, double ambient, double diffuse,
                                    double specular);
/* A flat border of the thickness (magnitude at most 4095); a negative
 * thickness gives the negated code. */
ZUDORI_API int ZUdori_flatBorder(int thickness);
/* A symbol shape: an arrow pointing up, turned by the angle in degrees (in
 * steps of 6); head width, stem width and stem length are ratios 0 to 1. */
ZUDORI_API int ZUdori_arrowShape(double angle, double headWidth, double stemWidth,
                                 double stemLength);
/* A symbol size of different width and height (each up to 32767). */
ZUDORI_API int ZUdori_xySize(int width, int height);

ZUDORI_END_DECLS

#endif /* ZUDORI_STATIC_H */
