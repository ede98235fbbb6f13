// The polar chart object: creation, its settings, the mapping of (radius,
// angle) to pixels, the adding of layers, the layout that scales the radial
// axis to the layers' radii, the legend and the image map.
#include "charts/polar_chart_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "chart/field_template.h"
#include "charts/angular_axis_impl.h"
#include "charts/polar_chart_radial_axis.h"
#include "charts/polar_layer_impl.h"
#include "charts/polar_line_layer_impl.h"
#include "charts/polar_spline_layers.h"
#include "charts/polar_vector_layer_impl.h"
#include "core/int_clamp.h"
#include "core/reserve.h"

namespace zd {

namespace {

// Builds the chart with its two axes, stores settings and layers, and turns data into pixels. Most
// setters only record values; the start angle goes straight to the axes, and centre and radius
// reach the radial axis when the layout runs. The layout merges the layers' radius ranges, scales
// the radial axis to them and then lets the layers place their points, so coordinates asked for
// earlier lack the final scale. A save and restore pair around a drawing puts back what a failed
// one had changed.
constexpr double kPi = 3.14159265358979;
// Radial distances are held here before they are turned by the angle, so
// that sin(a) * distance is finite and the held pixel keeps its direction.
constexpr double kMaxDistance = 4.0 * kCoordinateLimit;
// Applied after the centre is added, so the held value fits an int32 when it is rounded.
constexpr double kMaxCoor = kCoordinateLimit;

}  // namespace

// The caller owns the result and gives it up through destroy().
PolarChart* createPolarChart(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                             int32_t raisedEffect) {
  return newChart<PolarChartImpl>(width, height, bgColor, edgeColor, raisedEffect).release();
}

PolarChartImpl::PolarChartImpl() {
  try {
    angular_ = createAngularAxis(this, getChartDrawArea(), getValueFormatter());
    radial_ = createRadialAxis(this, getChartDrawArea(), getValueFormatter());
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so an angular axis
    // already made must be released here. It is still null when its own creation was what failed.
    if (angular_) angular_->destroy();
    throw;
  }
}

PolarChartImpl::~PolarChartImpl() {
  // Layers go before the axes they were laid out on. Both axis pointers are set once construction
  // has succeeded, so they need no null test.
  for (PolarLayerImpl* layer : layers_) delete layer;
  layers_.clear();
  angular_->destroy();
  radial_->destroy();
}

// --- settings ---------------------------------------------------------------------

void PolarChartImpl::setPlotArea(int32_t x, int32_t y, int32_t r, int32_t bgColor,
                                 int32_t edgeColor, int32_t edgeWidth) {
  settings_.centerX = x;
  settings_.centerY = y;
  // Keeps the radial axis' length positive: 0 and -5 both become 1.
  settings_.radius = r <= 0 ? 1 : r;
  settings_.bgColor = bgColor;
  settings_.edgeColor = edgeColor;
  settings_.edgeWidth = edgeWidth;
}

void PolarChartImpl::setPlotAreaBg(int32_t bgColor1, int32_t bgColor2, bool altRings) {
  // This is the same field setPlotArea writes, so the later of the two calls decides the main
  // background; the second colour is changed only here.
  settings_.bgColor = bgColor1;
  settings_.altBgColor = bgColor2;
  settings_.altRings = altRings;
}

void PolarChartImpl::setGridColor(int32_t spokeColor, int32_t spokeWidth, int32_t circleColor,
                                  int32_t circleWidth) {
  settings_.spokeColor = spokeColor;
  settings_.spokeWidth = spokeWidth;
  settings_.circleColor = circleColor;
  settings_.circleWidth = circleWidth;
}

void PolarChartImpl::setGridStyle(bool polygonGrid, bool gridOnTop) {
  settings_.polygonGrid = polygonGrid;
  settings_.gridOnTop = gridOnTop;
}

void PolarChartImpl::setStartAngle(double startAngle, bool clockwise) {
  // Returning before the first setter keeps both axes in step; the direction is ignored too.
  if (!std::isfinite(startAngle)) return;
  // The two axes must get the same angle, or the radial axis would no longer stand where the
  // angular scale begins.
  radial_->setAngle(startAngle);
  angular_->setStartAngle(startAngle);
  angular_->setCounterClockwise(!clockwise);
}

AngularAxis* PolarChartImpl::angularAxis() { return angular_; }

Axis* PolarChartImpl::radialAxis() { return radial_; }

// --- coordinates --------------------------------------------------------------------

double PolarChartImpl::getXCoorExact(double r, double a) {
  const double theta = angular_->valueToAngle(a) * kPi / 180;
  // Holding the distance before the multiplication matters at angle 0: an infinite distance times
  // sin 0 would be NaN, while a held one gives 0 and the point stays above the centre.
  const double rho = std::clamp(radial_->valueToCoor(r), -kMaxDistance, kMaxDistance);
  const double x = settings_.centerX + std::sin(theta) * rho;
  // NaN is passed on so that callers can tell a point without a place from one at the limit.
  return std::isnan(x) ? x : std::clamp(x, -kMaxCoor, kMaxCoor);
}

double PolarChartImpl::getYCoorExact(double r, double a) {
  const double theta = angular_->valueToAngle(a) * kPi / 180;
  const double rho = std::clamp(radial_->valueToCoor(r), -kMaxDistance, kMaxDistance);
  // Screen y grows downwards, hence the minus. With centre (150, 100) and distance 70, angle 0
  // gives (150, 30) and angle 90 gives (220, 100).
  const double y = settings_.centerY - std::cos(theta) * rho;
  return std::isnan(y) ? y : std::clamp(y, -kMaxCoor, kMaxCoor);
}

int32_t PolarChartImpl::getXCoor(double r, double a) {
  const double x = getXCoorExact(r, a);
  // A NaN angle or distance makes both coordinates NaN, so getXCoor and getYCoor together fall
  // back to the centre.
  return std::isnan(x) ? settings_.centerX : roundToInt32(x);
}

int32_t PolarChartImpl::getYCoor(double r, double a) {
  const double y = getYCoorExact(r, a);
  return std::isnan(y) ? settings_.centerY : roundToInt32(y);
}

// --- layers -------------------------------------------------------------------------

template <class Layer>
Layer* PolarChartImpl::addPolarLayer(Layer* layer, DoubleArray data, int32_t color,
                                     const char* name) {
  // The chart owns the layer from here on; one that cannot be set up whole
  // is not kept.
  try {
    // Room is made first, so that the push_back after the try block cannot fail on a layer that is
    // already attached.
    reserveOneMore(layers_);
    // A data colour is taken from the sequence only when none was given, so explicit colours do
    // not use one up.
    if (color == -1) color = nextDataColor();
    layer->setData(data, color, name);
    // The size before the push is the index the layer will have in layers_.
    layer->attach(static_cast<int32_t>(layers_.size()), this, getChartDrawArea(),
                  getValueFormatter());
  } catch (...) {
    delete layer;
    throw;
  }
  layers_.push_back(layer);
  return layer;
}

PolarAreaLayer* PolarChartImpl::addAreaLayer(DoubleArray data, int32_t color, const char* name) {
  return addPolarLayer(new PolarAreaLayerImpl(), data, color, name);
}

PolarLineLayer* PolarChartImpl::addLineLayer(DoubleArray data, int32_t color, const char* name) {
  return addPolarLayer(new PolarLineLayerImpl(), data, color, name);
}

PolarSplineLineLayer* PolarChartImpl::addSplineLineLayer(DoubleArray data, int32_t color,
                                                         const char* name) {
  return addPolarLayer(new PolarSplineLineLayerImpl(), data, color, name);
}

PolarSplineAreaLayer* PolarChartImpl::addSplineAreaLayer(DoubleArray data, int32_t color,
                                                         const char* name) {
  return addPolarLayer(new PolarSplineAreaLayerImpl(), data, color, name);
}

PolarVectorLayer* PolarChartImpl::addVectorLayer(DoubleArray rData, DoubleArray aData,
                                                 DoubleArray lengths, DoubleArray directions,
                                                 int32_t lengthScale, int32_t color,
                                                 const char* name) {
  PolarVectorLayerImpl* layer = addPolarLayer(new PolarVectorLayerImpl(), rData, color, name);
  // Without angles the layer keeps its default, point i at angle value i.
  if (aData.len > 0 && aData.data) layer->setAngles(aData);
  layer->setVector(lengths, directions, lengthScale);
  return layer;
}

bool PolarChartImpl::formatLayerExtraField(FieldTemplate& templ, ValueFormatter* formatter,
                                           PolarLayer* layer, int32_t point, const char* field) {
  // The layer's index is found by address. The cast brings both pointers to the same base type,
  // and the index follows the order in which layers were added.
  int32_t index = 0;
  while (index < layerCount() && static_cast<PolarLayer*>(layers_[index]) != layer) ++index;
  return formatExtraField(&templ, formatter, index, point, field);
}

// --- hooks --------------------------------------------------------------------------

void PolarChartImpl::addLegendEntries() {
  for (PolarLayerImpl* layer : layers_) layer->addLegendEntries();
}

// The order matters: the axis needs its place and length before it is scaled, and its scale before
// the layers can map radii to pixels.
void PolarChartImpl::layoutChart() {
  radial_->setLocation(settings_.centerX, settings_.centerY, 0);
  radial_->setAxisSide(5);
  radial_->setLength(settings_.radius);
  // The engine's no-data pair, unless some layer has a usable radius.
  double lo = MissingValue;
  // Starting from an inverted pair lets the first usable layer set both ends. Layers spanning 3 to
  // 12 and 5 to 40 give lo = 3 and hi = 40.
  double hi = -MissingValue;
  for (PolarLayerImpl* layer : layers_) {
    const double minR = layer->getMinRadius();
    const double maxR = layer->getMaxRadius();
    // Such a layer reports 1e304 and 0; merging it would pull hi up to 0 even when no layer has
    // data.
    if (minR > maxR) continue;  // no usable radius
    lo = std::min(lo, minR);
    hi = std::max(hi, maxR);
  }
  radial_->autoScale(lo, hi);
  for (PolarLayerImpl* layer : layers_) layer->layoutPoints();
}

// --- undoing a failed drawing ------------------------------------------------------

namespace {

// The radial axis as the layout found it, each layer's border colour before
// the legend step resolved it, and which steps the drawing was to do first.
struct SavedPolar final : BaseChartImpl::SavedLayout {
  // Null when the layout was already done before the drawing, as there is then nothing to put
  // back.
  std::unique_ptr<Axis::SavedLayout> radial;
  // One entry per layer, in the order of layers_.
  std::vector<int32_t> borderColors;
  bool layoutPending = false;
  bool paintPending = false;
};

}  // namespace

// Must be called before the drawing's first step, since it records which steps are still pending.
// The angular axis is not saved because the layout does not change it.
std::unique_ptr<BaseChartImpl::SavedLayout> PolarChartImpl::saveLayout() {
  auto saved = std::make_unique<SavedPolar>();
  saved->layoutPending = !layoutDone_;
  saved->paintPending = paintIndex() < 0;
  if (saved->layoutPending) saved->radial = radial_->saveLayout();
  saved->borderColors.reserve(layers_.size());
  for (PolarLayerImpl* layer : layers_) saved->borderColors.push_back(layer->borderColorSetting());
  return saved;
}

void PolarChartImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  // The downcast relies on the argument having come from this class's saveLayout().
  auto& s = *static_cast<SavedPolar*>(saved);
  if (s.radial) radial_->restoreLayout(s.radial.get());
  // Both sizes bound the loop, so a layer without a saved colour is left alone.
  for (size_t k = 0; k < layers_.size() && k < s.borderColors.size(); ++k)
    layers_[k]->undoDrawing(s.borderColors[k], s.layoutPending, s.paintPending);
  // Label areas are dropped only if this drawing was to paint them; those of an earlier finished
  // painting still hold.
  if (s.paintPending) angular_->forgetLabelAreas();
}

const char* PolarChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                             const char* extraAttr, int32_t offsetX,
                                             int32_t offsetY) {
  if (layers_.empty()) return nullptr;
  // A single layer's text is returned straight from that layer's buffer, without a copy.
  if (layers_.size() == 1)
    return layers_[0]->getHTMLImageMap(url, queryFormat, extraAttr, offsetX, offsetY);
  qor::ostrstream& out = imageMapStream();
  // The stream is reused between calls, so the previous text is discarded first, and a pointer
  // returned earlier should not be kept.
  out.rewind();
  for (PolarLayerImpl* layer : layers_) {
    const char* text = layer->getHTMLImageMap(url, queryFormat, extraAttr, offsetX, offsetY);
    // A layer may have no text; it is skipped and the others are still joined.
    if (text) out.puts(text);
  }
  return out.text();
}

}  // namespace zd
