// The XY chart's part of the HTML image map and of the viewer chart model.
#include "axis/axis.h"
#include "chart/json_writer.h"
#include "xy/layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {

const char* XYChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                          const char* extraAttr, int32_t offsetX,
                                          int32_t offsetY) {
  const auto& layers = plotArea_.zList;
  if (layers.empty()) return nullptr;
  if (layers.size() == 1) {
    return layers.front()->getHTMLImageMap(url, queryFormat, extraAttr, offsetX, offsetY);
  }
  // An image map gives the first matching area precedence: the top layer
  // (zList entry 0) goes first so that its areas win where layers overlap.
  qor::ostrstream& out = imageMapStream();
  out.rewind();
  for (Layer* layer : layers) {
    const char* text = layer->getHTMLImageMap(url, queryFormat, extraAttr, offsetX, offsetY);
    if (text) out.puts(text);
  }
  (void)out.terminate();
  return out.text();
}

void XYChartImpl::writeJsChartModel(JsonWriter* writer) {
  if (!writer) return;
  PlotAreaImpl& p = plotArea_;
  writer->addKey("axes");
  writer->beginArray();
  for (Axis* axis : p.axes) {
    if (!axis) break;
    axis->writeJsChartModel(writer);
  }
  writer->endArray();

  writer->addKey("layers");
  writer->beginArray();
  for (auto it = p.zList.rbegin(); it != p.zList.rend(); ++it) (*it)->writeJsChartModel(writer);
  writer->endArray();

  writer->addKey("plotarea");
  writer->beginObject();
  writer->addIntMember("x", p.getLeftX());
  writer->addIntMember("y", p.getTopY());
  writer->addIntMember("w", p.getWidth());
  writer->addIntMember("h", p.getHeight());
  writer->endObject();
}

}  // namespace zd
