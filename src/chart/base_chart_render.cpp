// Rendering and output of a chart: the layout calls, the one-time painting of
// the draw objects in z-order bands with the frame on top, the incremental
// painting of later outputs, the output calls themselves, the viewer chart
// model and formatValue.
#include <algorithm>
#include <cstring>
#include <memory>

#include "chart/base_chart_impl.h"
#include "chart/draw_obj.h"
#include "chart/field_template.h"
#include "chart/json_writer.h"
#include "chart/legend_box.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kWhiteEdge = static_cast<int32_t>(0xFFFFFFFFu);

// Objects up to this z-order lie below the chart body.
constexpr int32_t kBelowBodyZOrder = 4095;

void sortByZOrder(std::vector<DrawObj*>& objs) {
  std::stable_sort(objs.begin(), objs.end(),
                   [](DrawObj* a, DrawObj* b) { return a->zOrderLess(*b); });
}

// A corner radius limited by the extent the image leaves it: half the side
// when the neighbouring corner along that side is rounded too, the whole side
// otherwise.
int32_t limitRadius(int32_t r, int32_t horizontal, int32_t vertical, int32_t w, int32_t h) {
  const int32_t hLimit = horizontal > 0 ? w / 2 : w;
  const int32_t vLimit = vertical > 0 ? h / 2 : h;
  return std::max(0, std::min(r, std::min(hLimit, vLimit)));
}

}  // namespace

LegendBox* BaseChartImpl::layoutLegend() {
  if (!legendLaidOut_) {
    legendLaidOut_ = true;
    if (!surfacePrepared_) prepareSurface();
    addLegendEntries();
    if (legend_) legend_->layout(drawArea_);
  }
  return legend_;
}

void BaseChartImpl::layout() {
  if (layoutDone_) return;
  layoutDone_ = true;
  layoutLegend();
  layoutChart();
}

void BaseChartImpl::paintDrawObjectsUpTo(int32_t maxZOrder) {
  // Outside a rendering there is no paint position to go on from.
  if (paintIndex_ < 0) return;
  while (static_cast<size_t>(paintIndex_) < drawObjs_.size()) {
    DrawObj* obj = drawObjs_[static_cast<size_t>(paintIndex_)];
    if (obj->getZOrder() > maxZOrder) break;
    obj->paint(drawArea_);
    ++paintIndex_;
  }
}

void BaseChartImpl::renderDrawObjects() {
  if (paintIndex_ >= 0) {
    // Rendered before: only what was added since, above everything.
    while (static_cast<size_t>(paintIndex_) < drawObjs_.size()) {
      drawObjs_[static_cast<size_t>(paintIndex_)]->paint(drawArea_);
      ++paintIndex_;
    }
    return;
  }

  const size_t countBeforeLayout = drawObjs_.size();
  sortByZOrder(drawObjs_);
  layout();
  if (drawObjs_.size() > countBeforeLayout) sortByZOrder(drawObjs_);

  paintIndex_ = 0;
  paintDrawObjectsUpTo(kBelowBodyZOrder);
  drawChart();
  if (legend_) legend_->paint(drawArea_);
  while (static_cast<size_t>(paintIndex_) < drawObjs_.size()) {
    drawObjs_[static_cast<size_t>(paintIndex_)]->paint(drawArea_);
    ++paintIndex_;
  }
  paintFrame();
}

void BaseChartImpl::paintFrame() {
  const int32_t w = drawArea_->getWidth();
  const int32_t h = drawArea_->getHeight();
  // Each corner is limited against its neighbours, the ones already limited
  // taking part with their new value.
  const int32_t r1 = limitRadius(radii_[0], radii_[1], radii_[3], w, h);
  const int32_t r2 = limitRadius(radii_[1], r1, radii_[2], w, h);
  const int32_t r3 = limitRadius(radii_[2], radii_[3], r2, w, h);
  const int32_t r4 = limitRadius(radii_[3], r3, r1, w, h);

  if (frameWidth_ > 0) {
    const int32_t outerEdge = raisedEffect_ == 0 ? edgeColor_ : kNoColor;
    drawArea_->roundedFrame(0, 0, w - 1, h - 1, r1, r2, r3, r4, frameWidth_, frameColor_,
                            outerEdge, innerEdgeColor_);
  }
  if (frameWidth_ <= 0 || raisedEffect_ != 0) {
    const int32_t edge = edgeColor_ == kWhiteEdge ? kNoColor : edgeColor_;
    drawArea_->boxWithEffect(0, 0, w - 1, h - 1, r1, r2, r3, r4, edge, kNoColor, raisedEffect_);
  }
  // With a shadow to follow, the corners are cut out transparent instead.
  drawArea_->setBgRoundedClip(r1, r2, r3, r4, shadowColor_ == kNoColor ? outsideColor_ : kNoColor);
  if (shadowColor_ != kNoColor)
    drawArea_->setBgDropShadow(shadowColor_, shadowOffsetX_, shadowOffsetY_, shadowBlur_,
                               outsideColor_);
}

bool BaseChartImpl::makeChart(const char* fileName) {
  renderDrawObjects();
  // A chart whose size the surface refused was not drawn: a failure even
  // when nothing is to be written.
  if (!fileName || !*fileName) return !drawArea_->isSizeRefused();
  return drawArea_->out(fileName);
}

bool BaseChartImpl::makeChart2(int32_t format, const char** data, int32_t* length) {
  renderDrawObjects();
  // The surface writes into locals, so that callers may leave out either
  // out parameter.
  const char* bytes = nullptr;
  int32_t count = 0;
  bool ok = false;
  ByteBlock block;
  bool fromBlock = false;
  switch (format) {
    case 1:
      ok = drawArea_->outGIF2(&bytes, &count);
      break;
    case 2:
      ok = drawArea_->outJPG2(&bytes, &count, 80);
      break;
    case 3:
      ok = drawArea_->outWMP2(&bytes, &count);
      break;
    case 4:
      ok = drawArea_->outBMP2(&bytes, &count);
      break;
    case 5:
      block = drawArea_->outSVG2(nullptr);
      fromBlock = true;
      break;
    case 6:
      block = drawArea_->outSVG2("compress");
      fromBlock = true;
      break;
    case 7:
      block = drawArea_->outPDF2();
      fromBlock = true;
      break;
    case 8:
      block = drawArea_->outKVG2();
      fromBlock = true;
      break;
    case 9:
      block = drawArea_->outPNGAlpha();
      fromBlock = true;
      break;
    default:
      ok = drawArea_->outPNG2(&bytes, &count);
      break;
  }
  if (fromBlock) {
    bytes = block.data;
    count = block.len;
    ok = count > 0 && bytes != nullptr;
  }
  if (!ok && count < 0) count = 0;
  if (data) *data = bytes;
  if (length) *length = count;
  return ok;
}

ByteBlock BaseChartImpl::makeChart2(int32_t format) {
  const char* bytes = nullptr;
  int32_t count = 0;
  (void)makeChart2(format, &bytes, &count);
  return ByteBlock(count, bytes);
}

DrawArea* BaseChartImpl::makeChart3() {
  renderDrawObjects();
  return drawArea_;
}

DrawArea* BaseChartImpl::initDynamicLayer() {
  makeChart3();
  drawArea_->initDynamicLayer();
  return drawArea_;
}

void BaseChartImpl::removeDynamicLayer() { drawArea_->removeDynamicLayer(); }

const char* BaseChartImpl::getJsChartModel() {
  modelWriter_.reset();
  modelWriter_ = std::make_unique<JsonWriter>();
  modelWriter_->beginObject();
  writeJsChartModel(modelWriter_.get());
  modelWriter_->endObject();
  return modelWriter_->finish();
}

const char* BaseChartImpl::formatValue(double value, const char* format) {
  if (!format || !std::strchr(format, '{')) return formatter_.format(format, value);
  FieldTemplate templ(format, FieldTemplate::kAmpersandFields);
  while (const char* name = templ.nextField()) {
    if (std::strcmp(name, "value") == 0)
      templ.replaceField(formatter_.format(templ.fieldBuffer(), value));
  }
  const char* text = templ.expandComputedFields(&formatter_);
  textBuffer_ = text ? text : "";
  return textBuffer_.c_str();
}

}  // namespace zd
