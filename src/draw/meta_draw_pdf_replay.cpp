// MetaDraw - PDF replay: the PDF kind of vector device for the one record
// loop of meta_draw_vector_replay.cpp, and the recording's PDF document
// writer.
#include "draw/draw_pdf.h"
#include "draw/meta_draw_impl.h"
#include "draw/meta_draw_vector_replay.h"

namespace zd {

namespace {

VectorDevice* createPdfDevice(MetaDrawImpl& rec, VectorDevice* parent) {
  return createDrawPDF(&rec, static_cast<DrawPDF*>(parent));
}

VectorDevice* replayNestedPdf(MetaDrawImpl& nested, VectorDevice* parent) {
  return nested.createPDF(static_cast<DrawPDF*>(parent));
}

constexpr VectorDeviceKind kPdfKind = {createPdfDevice, replayNestedPdf};

}  // namespace

DrawPDF* MetaDrawImpl::createPDF(DrawPDF* parent) {
  return static_cast<DrawPDF*>(replayIntoVectorDevice(*this, parent, kPdfKind));
}

bool MetaDrawImpl::writePDF(qor::ostream& out) {
  const DevicePtr device(createPDF(nullptr));
  return device && static_cast<DrawPDF*>(device.get())->writePdfDocument(out, 0, nullptr);
}

}  // namespace zd
