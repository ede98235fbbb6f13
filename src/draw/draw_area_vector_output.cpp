// DrawArea - vector output: SVG and compressed SVG to files and to the output
// buffer, and the "bitmap" option that turns a vector output into one
// embedded raster of the canvas.
#include <cstdlib>
#include <memory>

#include "core/compress.h"
#include "core/stream.h"
#include "draw/draw_area_impl.h"
#include "draw/draw_bmp.h"
#include "draw/meta_draw_impl.h"

namespace zd {

MetaDraw* DrawAreaImpl::rasteriseIfRequested() {
  if (!recording_->getOutputOption("bitmap")) return recording_;
  DrawBMP* canvas = getCanvas();
  auto bitmap = std::make_unique<MetaDrawImpl>(this);
  if (canvas) {
    const ValueArray<uint32_t> pixels = canvas->getPixels();
    bitmap->setSize(canvas->getWidth(), canvas->getHeight(), 0xFF000000u);
    bitmap->mergeBitMap(pixels.len, pixels.data, canvas->getWidth(), 0, 0);
  }
  bitmap->setOptionSource(recording_);
  return bitmap.release();
}

DrawAreaImpl::ScratchRecording::~ScratchRecording() {
  if (recording_) recording_->destroy();
}

bool DrawAreaImpl::writeSVG(qor::ostream& out, const char* options) {
  if (options && *options) setOutputOptions(options);
  const bool compress = recording_->getOutputOption("compress") != nullptr;
  MetaDraw* recording = rasteriseIfRequested();
  const ScratchRecording scratch(recording, recording_);
  bool written = false;
  if (!compress) {
    written = recording->writeSVG(out);
  } else {
    qor::ostrstream text;
    written = recording->writeSVG(text) && !text.failed();
    if (written) {
      // A document that cannot be compressed is a failed output: the caller
      // asked for gzip bytes and would not expect plain text.
      const ByteBlock plain = text.bytes();
      const int32_t bound = gzipBound(plain.len);
      written = false;
      if (bound >= 1) {
        std::unique_ptr<unsigned char, decltype(&std::free)> packed(
            static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bound))), &std::free);
        const int32_t n =
            packed ? gzipCompress(packed.get(), bound,
                                  reinterpret_cast<const unsigned char*>(plain.data), plain.len, 6)
                   : 0;
        if (n >= 1) {
          out.write(packed.get(), n);
          written = !out.failed();
        }
      }
    }
  }
  setOutputOptions(nullptr);
  return written && !out.failed();
}

bool DrawAreaImpl::outSVG(const char* fileName, const char* options) {
  // The options are applied only once the file is open.
  return qor::writeFile(fileName,
                        [&](qor::ostream& out) { return writeSVG(out, options); });
}

ByteBlock DrawAreaImpl::outSVG2(const char* options) {
  outputBuffer_.rewind();
  if (!writeSVG(outputBuffer_, options)) return ByteBlock();
  return outputBuffer_.bytes();
}

ByteBlock DrawAreaImpl::outSVG3() { return outSVG2(nullptr); }

}  // namespace zd
