// MultiPagePDF - the builder: one root PDF device without options holds the
// document's tables; every page is a child device of it, replayed from the
// page's recording, closed into a page object and destroyed at once.
#include "draw/multi_page_pdf.h"

#include "draw/draw_area_impl.h"
#include "draw/draw_pdf.h"
#include "draw/meta_draw.h"

namespace zd {

namespace {

class PDFBuilder final : public MultiPagePDF {
 public:
  PDFBuilder() : root_(createDrawPDF(nullptr, nullptr)) {}
  ~PDFBuilder() override { root_->destroy(); }

  void destroy() override { delete this; }

  void addPage(DrawArea* area) override {
    if (!area) return;
    auto* impl = static_cast<DrawAreaImpl*>(area);
    MetaDraw* recording = impl->pageRecording();
    if (DrawPDF* page = recording->createPDF(root_)) {
      const int32_t n = page->writePdfPage();
      if (n >= 0) pages_.push_back(n);
      page->destroy();
    }
    if (recording != impl->getMetaDraw()) recording->destroy();
    area->setOutputOptions(nullptr);
  }

  bool outPDF(const char* fileName) override {
    return qor::writeFile(fileName, [this](qor::ostream& out) { return write(out); });
  }

  ByteBlock outPDF2() override {
    buffer_.rewind();
    if (!write(buffer_)) return ByteBlock();
    return buffer_.bytes();
  }

 private:
  bool write(qor::ostream& out) {
    if (pages_.empty()) return false;
    return root_->writePdfDocument(out, static_cast<int32_t>(pages_.size()), pages_.data()) &&
           !out.failed();
  }

  DrawPDF* root_;
  std::vector<int32_t> pages_;
  qor::ostrstream buffer_;
};

}  // namespace

MultiPagePDF* MultiPagePDF::create() { return new PDFBuilder(); }

}  // namespace zd
