/* zudori: library-wide functions (no object). */
#ifndef ZUDORI_STATIC_H
#define ZUDORI_STATIC_H

#include "zudori/zudori_base.h"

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

/* 0x7020000: major version in bits 24-31, minor in bits 16-23. */
ZUDORI_API int ZUdori_getVersion(void);
ZUDORI_API const char* ZUdori_getDescription(void);
ZUDORI_API const char* ZUdori_getCopyright(void);

/* Chart time: seconds since 0001-01-01 00:00:00, proleptic Gregorian, no
 * time zone. */
ZUDORI_API double ZUdori_chartTime(int year, int month, int day, int hour, int minute, int second);
/* The chart time of a C time (seconds since 1970-01-01 UTC) on the local
 * clock; negative C times count as 0. */
ZUDORI_API double ZUdori_chartTime2(int cTime);
/* year * 10000 + month * 100 + day of a chart time. */
ZUDORI_API int ZUdori_getChartYMD(double chartTime);

/* A label filter code: type in bits 28-31, fraction (0 to 1) in bits 16-27,
 * parameter in bits 0-15. */
ZUDORI_API int ZUdori_encodeFilter(int type, int parameter, double fraction);
/* The fractional index of value in an ascending array: -1 when empty. */
ZUDORI_API double ZUdori_bSearch(const double* data, int count, double value);
/* Text anti-alias codes for subpixel rendering with a gamma. */
ZUDORI_API int ZUdori_ClearTypeMono(double gamma);
ZUDORI_API int ZUdori_ClearTypeColor(double gamma);

ZUDORI_END_DECLS

#endif /* ZUDORI_STATIC_H */
