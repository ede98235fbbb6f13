// DrawArea - PDF output: the drawing as a one-page PDF document, to a file
// or to the output buffer. The "bitmap" option makes the page one raster of
// the canvas.
#include "core/stream.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw.h"

namespace zd {

bool DrawAreaImpl::writePDF(qor::ostream& out) {
  MetaDraw* recording = rasteriseIfRequested();
  const ScratchRecording scratch(recording, recording_);
  const bool written = recording->writePDF(out);
  setOutputOptions(nullptr);
  return written && !out.failed();
}

bool DrawAreaImpl::outPDF(const char* fileName) {
  return qor::writeFile(fileName, [this](qor::ostream& out) { return writePDF(out); });
}

ByteBlock DrawAreaImpl::outPDF2() {
  outputBuffer_.rewind();
  if (!writePDF(outputBuffer_)) return ByteBlock();
  return outputBuffer_.bytes();
}

}  // namespace zd
