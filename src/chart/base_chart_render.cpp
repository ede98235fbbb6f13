// Rendering and output of a chart: the layout calls, the one-time painting of
// the draw objects in z-order bands with the frame on top, the incremental
// painting of later outputs, the output calls themselves, the viewer chart
// model and formatValue.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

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

// --- undoing a failed drawing -------------------------------------------------

// Everything a layout or a first painting changes, taken before it starts
// (so that running out of memory while taking it changes nothing) and given
// back when it ends by an exception: the surface's recording and state, the
// draw-object list, the legend, the chart type's layout and the chart's own
// progress flags. The next drawing then starts afresh, as if this one had
// never been tried.
class BaseChartImpl::Drawing {
 public:
  explicit Drawing(BaseChartImpl& chart)
      : chart_(chart),
        surface_(chart.drawArea_->checkpoint()),
        objects_(chart.drawObjs_),
        hadLegend_(chart.legend_ != nullptr),
        legend_(chart.legend_ ? chart.legend_->save() : nullptr),
        layout_(chart.saveLayout()),
        layoutDone_(chart.layoutDone_),
        legendLaidOut_(chart.legendLaidOut_),
        surfacePrepared_(chart.surfacePrepared_),
        paintIndex_(chart.paintIndex_) {}
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  ~Drawing() {
    if (!committed_) undo();
  }
  void commit() { committed_ = true; }

 private:
  void undo() noexcept {
    BaseChartImpl& c = chart_;
    c.restoreLayout(layout_.get());
    if (legend_ && c.legend_) c.legend_->restore(*legend_);
    if (!hadLegend_ && c.legend_) {
      c.legend_->destroy();
      c.legend_ = nullptr;
    }
    // Objects that layout added go; the others return to their order.
    for (DrawObj* obj : c.drawObjs_)
      if (std::find(objects_.begin(), objects_.end(), obj) == objects_.end()) destroyDrawObj(obj);
    c.drawObjs_.swap(objects_);
    c.layoutDone_ = layoutDone_;
    c.legendLaidOut_ = legendLaidOut_;
    c.surfacePrepared_ = surfacePrepared_;
    c.paintIndex_ = paintIndex_;
    c.drawArea_->rollBack(surface_);
  }

  BaseChartImpl& chart_;
  const DrawArea::Checkpoint surface_;
  std::vector<DrawObj*> objects_;
  const bool hadLegend_;
  std::unique_ptr<LegendBox::Saved> legend_;
  std::unique_ptr<SavedLayout> layout_;
  const bool layoutDone_;
  const bool legendLaidOut_;
  const bool surfacePrepared_;
  const int32_t paintIndex_;
  bool committed_ = false;
};

class BaseChartImpl::Held final : public HeldDrawing {
 public:
  explicit Held(BaseChartImpl& chart) { drawing_.emplace(chart); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() override {
    if (drawing_) drawing_->commit();
  }
  void undo() noexcept override { drawing_.reset(); }

 private:
  std::optional<Drawing> drawing_;
};

std::unique_ptr<BaseChartImpl::HeldDrawing> BaseChartImpl::holdDrawing() {
  return std::make_unique<Held>(*this);
}

// --- layout and painting ---------------------------------------------------------

void BaseChartImpl::layoutLegendSteps() {
  if (legendLaidOut_) return;
  legendLaidOut_ = true;
  if (!surfacePrepared_) prepareSurface();
  addLegendEntries();
  if (legend_) legend_->layout(drawArea_);
}

void BaseChartImpl::layoutSteps() {
  if (layoutDone_) return;
  layoutDone_ = true;
  layoutLegendSteps();
  layoutChart();
}

LegendBox* BaseChartImpl::layoutLegend() {
  if (!legendLaidOut_) {
    Drawing drawing(*this);
    layoutLegendSteps();
    drawing.commit();
  }
  return legend_;
}

void BaseChartImpl::layout() {
  if (layoutDone_) return;
  Drawing drawing(*this);
  layoutSteps();
  drawing.commit();
}

void BaseChartImpl::paintOne(DrawObj* obj) {
  const DrawArea::Checkpoint point = drawArea_->checkpoint();
  try {
    obj->paint(drawArea_);
  } catch (...) {
    drawArea_->rollBack(point);
    throw;
  }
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
    // Rendered before: only what was added since, above everything, each
    // counted as painted once its records are in.
    while (static_cast<size_t>(paintIndex_) < drawObjs_.size()) {
      paintOne(drawObjs_[static_cast<size_t>(paintIndex_)]);
      ++paintIndex_;
    }
    return;
  }

  Drawing drawing(*this);
  const size_t countBeforeLayout = drawObjs_.size();
  sortByZOrder(drawObjs_);
  layoutSteps();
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
  drawing.commit();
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
