/* zudori: reading a chart's HTML image map back (CImageMapHandler_).
 *
 * A handler is made over the text that CBaseChart_getHTMLImageMap wrote (or
 * any image map: the text is copied and read defensively) and answers which
 * area lies under a pixel of the chart image. The text is split at the '>'
 * that ends each tag, and the number a hit test answers is the position of
 * the area's piece of text plus one, every piece counted (the <map> tag
 * too); 0 means no area.
 *
 * The area found becomes the current one; its attributes are read as
 * key/value pairs: first the href's part before '?' under "path" and each
 * query parameter under its lower-cased name (percent escapes decoded, a
 * repeated name's values joined by the byte 0x1F), then "coords", "title"
 * (HTML entities decoded) and, for a dynamic area, "dynamic". A dynamic area
 * (a surface or contour plot) is resolved by the chart given to
 * CImageMapHandler_getHotSpot2, which fills in its values for the exact
 * point; one the chart does not resolve, or any without a chart, is passed
 * over for the next area under the point.
 *
 * Returned texts belong to the handler and stay valid until the next hit
 * test or CImageMapHandler_destroy. Reads without a current area, or with an
 * index outside its pairs, give NULL. The functions test no handle but
 * destroy: each must be a live handler.
 */
#ifndef ZUDORI_IMAGEMAPHANDLER_H
#define ZUDORI_IMAGEMAPHANDLER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_chart.h"

ZUDORI_HANDLE(ImageMapHandler)

ZUDORI_BEGIN_DECLS

/* A new handler over a copy of the map text (NULL reads as empty), owned by
 * the caller. (output: docs/output.md) */
ZUDORI_API CImageMapHandler* CImageMapHandler_create(const char* imageMap);
/* Deletes the handler; NULL does nothing. */
ZUDORI_API void CImageMapHandler_destroy(CImageMapHandler* handler);
/* The area under the pixel, without a chart. */
ZUDORI_API int CImageMapHandler_getHotSpot(CImageMapHandler* handler, int x, int y);
/* The area under the point (rounded to the nearest pixel), dynamic areas
 * resolved through the chart (NULL for none). */
ZUDORI_API int CImageMapHandler_getHotSpot2(CImageMapHandler* handler, double x, double y,
                                            CBaseChart* chart);
/* The value of the current area's first pair with the key, compared without
 * regard to ASCII case. */
ZUDORI_API const char* CImageMapHandler_getValue(CImageMapHandler* handler, const char* key);
/* Key and value of pair i of the current area. */
ZUDORI_API const char* CImageMapHandler_getKey(CImageMapHandler* handler, int i);
ZUDORI_API const char* CImageMapHandler_getValue2(CImageMapHandler* handler, int i);

ZUDORI_END_DECLS

#endif /* ZUDORI_IMAGEMAPHANDLER_H */
