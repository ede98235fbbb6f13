// Helpers of the PDF device tests: a device with a recording for its options,
// its content pieces and document, the pieces of a written file, and the
// independent checks (qpdf, ghostscript, pdfinfo, pdftoppm).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/stream.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw.h"
#include "support/pdf_tools.h"
#include "vector/pdf_device.h"

namespace zd::test {

inline std::string pdfOutputPath(const std::string& name) {
  return std::string(ZUDORI_TEST_OUTPUT) + "/" + name;
}

// A device over the recording of a surface of the size given, owned by the
// test.
class PdfDevice {
 public:
  explicit PdfDevice(int32_t w = 480, int32_t h = 360, const char* options = nullptr)
      : area_(createDrawArea()) {
    area_->setSize(w, h, static_cast<int32_t>(0xFF000000u));
    if (options) area_->setOutputOptions(options);
    dev_ = new pdf::DrawPDFImpl(static_cast<DrawAreaImpl*>(area_)->getMetaDraw(), nullptr);
    dev_->setSize(w, h, 0xFF000000u);
  }
  ~PdfDevice() {
    dev_->destroy();
    area_->release();
  }
  PdfDevice(const PdfDevice&) = delete;
  PdfDevice& operator=(const PdfDevice&) = delete;
  pdf::DrawPDFImpl* operator->() const { return dev_; }
  pdf::DrawPDFImpl& operator*() const { return *dev_; }
  // The content pieces so far, joined.
  [[nodiscard]] std::string content() const {
    dev_->flushPolyline();
    std::string s;
    for (const std::string& p : dev_->contentList()) s += p;
    return s;
  }
  // The dictionary of object n.
  [[nodiscard]] std::string dict(size_t n) const {
    const auto& o = dev_->objects();
    return n < o.size() && o[n] ? o[n]->dictionary : std::string();
  }
  [[nodiscard]] std::string doc() const {
    qor::ostrstream out;
    EXPECT_TRUE(dev_->writePdfDocument(out, 0, nullptr));
    const ByteBlock b = out.bytes();
    return std::string(b.data ? b.data : "", static_cast<size_t>(b.len));
  }

 private:
  DrawArea* area_;
  pdf::DrawPDFImpl* dev_;
};

inline std::string numberText(double v) {
  std::string s;
  pdf::writePdfNumber(s, v);
  return s;
}

inline std::string checkPdf(const std::string& bytes, const std::string& name) {
  const std::string path = pdfOutputPath(name);
  writeBytes(path, bytes);
  return checkPdfFile(path);
}

// The document with its streams inflated, as qpdf writes it for reading.
inline std::string readablePdf(const std::string& bytes, const std::string& name) {
  const std::string in = pdfOutputPath(name);
  const std::string out = in + ".qdf";
  writeBytes(in, bytes);
  runTool("qpdf --qdf --object-streams=disable '" + in + "' '" + out + "'");
  return readBytes(out);
}

}  // namespace zd::test
