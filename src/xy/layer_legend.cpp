// Legend entries, legend texts and legend icons of a layer.
//
// An icon is drawn on a sub-area of the chart's surface that the surface
// keeps in its registered images, so that the markup "<*img=@@n*>" can show
// it in any text of the chart. The sub-area is repainted at the legend's key
// size once the symbols are rendered, when the colours are final.
#include "xy/layer_legend.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "chart/field_template.h"
#include "draw/draw_area.h"
#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Layers sit this far apart in the legend order, data sets 10 apart inside one.
constexpr int64_t kLayerKeyStep = 10000;
constexpr int64_t kDataSetKeyStep = 10;
// An icon surface is never smaller than one pixel.
int32_t iconSide(int32_t v) { return std::max(v, 1); }

}  // namespace

// --- LayerLegend ------------------------------------------------------------------

const char* LayerLegend::getText(const char* templ, uint32_t mode) {
  FieldTemplate t(templ, mode);
  text_ = layer_ ? layer_->formatDataSetText(t, dataSet_) : std::string();
  return text_.c_str();
}

// --- LayerIcon ----------------------------------------------------------------------

LegendBox* LayerIcon::legendBox() const {
  return layer_ && layer_->chart ? layer_->chart->getLegend() : nullptr;
}

int32_t LayerIcon::getWidth() {
  LegendBox* box = legendBox();
  return box ? box->getKeyWidth() : 0;
}

int32_t LayerIcon::getHeight() {
  LegendBox* box = legendBox();
  return box ? box->getKeyHeight() : 0;
}

void LayerIcon::paint(DrawArea* d, int32_t x, int32_t y) {
  LegendBox* box = legendBox();
  DataSet* ds = layer_ ? layer_->getDataSet(dataSet_) : nullptr;
  if (!box || !ds || !d) return;
  box->paintEntry(d, x, y, ds->getDataColor(), 0, nullptr, nullptr, 0);
}

// --- texts -------------------------------------------------------------------------

std::string LayerImpl::formatDataSetText(FieldTemplate& templ, int32_t dataSet) {
  while (const char* field = templ.nextField()) formatLayerField(templ, field, dataSet, -1, 0);
  const char* text = templ.expandComputedFields(formatter);
  return text ? text : "";
}

// --- legend entries -------------------------------------------------------------------

int32_t LayerImpl::legendSortKey(int32_t dataSet) {
  // In 64 bits: a large layer index, layer order or data-set count would
  // overflow int32. The key stays below the hidden-entry key, so that a
  // named data set is always listed.
  const int64_t base = legendLayerOrder != -1 ? int64_t{legendLayerOrder}
                                              : int64_t{layerIndex} * kLayerKeyStep + kLayerKeyStep;
  const int64_t n = static_cast<int64_t>(dataSets.size());
  const int64_t step = legendOrder == 0 ? int64_t{dataSet} + 1 : n - dataSet;
  const int64_t key = base + kDataSetKeyStep * step;
  return static_cast<int32_t>(
      std::clamp<int64_t>(key, INT32_MIN, int64_t{LegendBox::kHiddenKey} - 1));
}

void LayerImpl::addLegendEntries() {
  for (const auto& ds : dataSets) {
    if (!ds->name.empty()) {
      addLegendEntry(ds->index);
    } else if (!ds->legendIcon.empty()) {
      addUnnamedLegendEntry(ds->index);
    }
  }
}

void LayerImpl::addLegendEntry(int32_t dataSet) {
  LegendBox* box = chart ? chart->getLegend() : nullptr;
  DataSet* ds = getDataSet(dataSet);
  if (!box || !ds) return;
  box->addEntry(legendSortKey(dataSet), new LayerLegend(this, dataSet), ds->getDataColor(), 0,
                nullptr);
}

void LayerImpl::addUnnamedLegendEntry(int32_t) {}

// --- legend icons -----------------------------------------------------------------------

const char* LayerImpl::getLegendIcon(int32_t dataSet) {
  if (dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return nullptr;
  return legendIconMarkup(dataSets[static_cast<size_t>(dataSet)]->legendIcon, dataSet);
}

const char* LayerImpl::legendIconMarkup(std::string& markup, int32_t index) {
  if (markup.empty()) {
    const int32_t n = registerLegendIcon(index);
    // Without a surface there is nothing to show; a later call tries again.
    if (n < 0) return nullptr;
    char text[32];
    std::snprintf(text, sizeof text, "<*img=@@%d*>", n);
    markup = text;
  }
  return markup.c_str();
}

Shape* LayerImpl::createLegendIcon(int32_t dataSet) { return new LayerIcon(this, dataSet); }

int32_t LayerImpl::registerLegendIcon(int32_t dataSet) {
  DrawArea* surface = chart ? chart->getChartDrawArea() : drawArea;
  if (!surface) return -1;
  std::unique_ptr<Shape> icon(createLegendIcon(dataSet));
  if (!icon) return -1;
  DrawArea* image = surface->createSubArea(iconSide(icon->getWidth()), iconSide(icon->getHeight()));
  if (!image) return -1;
  const int32_t n = surface->registerImage(image);
  legendIcons.push_back({std::move(icon), image});
  return n;
}

void LayerImpl::paintLegendIcons() {
  for (RegisteredIcon& r : legendIcons) {
    if (!r.icon || !r.image) continue;
    r.image->setSize(iconSide(r.icon->getWidth()), iconSide(r.icon->getHeight()),
                     static_cast<int32_t>(0xFF000000u));
    r.icon->paint(r.image, 0, 0);
  }
}

const char* DataSetImpl::getLegendIcon() { return layer ? layer->getLegendIcon(index) : nullptr; }

}  // namespace zd
