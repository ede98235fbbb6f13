/* Multi-page PDF: the drawings of several surfaces (charts or plain drawing
 * surfaces) as the pages of one PDF document. */
#ifndef ZUDORI_MULTIPAGEPDF_H
#define ZUDORI_MULTIPAGEPDF_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_drawarea.h"

ZUDORI_HANDLE(MultiPagePDF)

ZUDORI_BEGIN_DECLS

/* A new, empty document, owned by the caller until CMultiPagePDF_destroy. */
ZUDORI_API CMultiPagePDF* CMultiPagePDF_create(void);
/* Ends the document and frees its bytes; NULL does nothing. */
ZUDORI_API void CMultiPagePDF_destroy(CMultiPagePDF* pdf);
/* Adds the surface's drawing as the next page, placed by its output options
 * ("width", "height", "pagewidth", "pageheight", "leftx", "topy", "dpi",
 * "bitmap"), which are emptied afterwards. The surface may change or be
 * destroyed once the call returns. (output: docs/output.md) */
ZUDORI_API void CMultiPagePDF_addPage(CMultiPagePDF* pdf, CDrawArea* area);
/* Writes every page added so far into a file, as CDrawArea_out writes one;
 * false before any page or when the file cannot be written, and a file
 * already at that name is then left as it was if it was to be replaced
 * through a temporary name (CDrawArea_out tells when). (output: docs/output.md) */
ZUDORI_API bool CMultiPagePDF_outPDF(CMultiPagePDF* pdf, const char* fileName);
/* The document in the document's own buffer, valid until the next call or
 * CMultiPagePDF_destroy: returns the length (also stored in *length), 0 with
 * NULL before any page. */
ZUDORI_API int CMultiPagePDF_outPDF2(CMultiPagePDF* pdf, const char** data, int* length);

ZUDORI_END_DECLS

#endif /* ZUDORI_MULTIPAGEPDF_H */
