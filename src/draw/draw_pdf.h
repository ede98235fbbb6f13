// DrawPDF: the PDF kind of vector device. The replay of a recording drives it
// through VectorDevice; the recording's document writer then asks it for the
// whole document, and the multi-page builder for one page at a time. The
// vector subsystem defines the factory.
//
// A device may have a parent: every table of the document (objects,
// resources, fonts) lives in the root of the parent chain, so that pages and
// merged sub-drawings all write into one file.
#pragma once

#include <cstdint>

#include "draw/vector_device.h"

namespace qor {
class ostream;
}

namespace zd {

class MetaDraw;

class DrawPDF : public VectorDevice {
 public:
  // Closes the page and adds its page object, placed by the recording's page
  // options; the page object number, -1 for a device without options.
  [[nodiscard]] virtual int32_t writePdfPage() = 0;
  // Writes the whole file. With pageCount <= 0 the device's own page is
  // closed first; otherwise pages are the page numbers writePdfPage gave, in
  // page order. False (nothing written) when there is no page.
  [[nodiscard]] virtual bool writePdfDocument(qor::ostream& out, int32_t pageCount,
                                              const int32_t* pages) = 0;
  // Adds an object to the root's table (the stream deflated from 31 bytes
  // on) and returns its number.
  virtual int32_t addPdfObject(const char* dictionary, int32_t streamLength,
                               const unsigned char* stream) = 0;
  // An image XObject of count / width rows of 0xTTRRGGBB pixels, with a
  // soft mask when any pixel is transparent; -1 for less than one row.
  virtual int32_t addPdfImage(ColorArray pixels, int32_t width) = 0;

 protected:
  DrawPDF() = default;
};

// A new PDF device owned by the caller (its destroy). options is the
// recording whose output options the device reads (null for a multi-page
// document's own device); parent owns the document's tables, null for a root.
[[nodiscard]] DrawPDF* createDrawPDF(MetaDraw* options, DrawPDF* parent);

}  // namespace zd
