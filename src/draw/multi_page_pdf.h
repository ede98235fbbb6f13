// MultiPagePDF: one PDF document built page by page from drawing surfaces.
// Each page is replayed into the document when it is added, so a surface may
// change or go once addPage returns; the document is written on request, to a
// file or to memory, as often as wanted, with every page added so far.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stream.h"
#include "core/value_array.h"

namespace zd {

class DrawArea;
class DrawPDF;

class MultiPagePDF {
 public:
  // Destroys the document; nothing for null.
  virtual void destroy() = 0;
  // Adds the surface's drawing (one raster with its "bitmap" option) as the
  // next page, placed by its page options; a surface being replayed adds no
  // page. The surface's output options are emptied either way.
  virtual void addPage(DrawArea* area) = 0;
  // Writes the document to the file. False before any page, and when the
  // write fails part way; a file at the path is then left as it was.
  [[nodiscard]] virtual bool outPDF(const char* fileName) = 0;
  // The document in the builder's buffer, valid until the next outPDF2 or
  // destroy; (0, null) before any page.
  [[nodiscard]] virtual ByteBlock outPDF2() = 0;

  [[nodiscard]] static MultiPagePDF* create();
  virtual ~MultiPagePDF() = default;

 protected:
  MultiPagePDF() = default;
  MultiPagePDF(const MultiPagePDF&) = delete;
  MultiPagePDF& operator=(const MultiPagePDF&) = delete;
};

}  // namespace zd
