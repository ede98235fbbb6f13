// The pyramid chart object: creation, its settings and layers, the data,
// legend entries and the fields of layer templates.
#include "charts/pyramid_chart_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "chart/field_template.h"
#include "chart/legend_box.h"
#include "core/reserve.h"
#include "threed/three_d_face.h"

namespace zd {

namespace {

// Keeps the settings, layers and label boxes of a pyramid chart and expands its text templates.
// setData builds a layer for each value and sums the total that percentages are measured against.
// Three prototype boxes hold the chart-wide label styling, and a layer's own box is made on first
// request and listed in its prototype. Those lists hold plain pointers to boxes the layers own, so
// they must be emptied whenever the layers go. Layer overrides sit in a record made on demand, and
// gapOf and borderColorOf fall back to the chart's value where a layer has none.
constexpr int32_t kFirstDataColor = static_cast<int32_t>(0xFFFF0008u);
constexpr int64_t kLegendStep = 10000;
constexpr int64_t kLastListedPosition = 0x7FFFFFFE;
// Join-line gaps below this keep the chart's value.
constexpr int32_t kLowestGap = -9998;

// An angle, gap or coefficient the caller did not give: MissingValue, and
// values that are not finite, which no setting can use.
bool unset(double v) { return v == MissingValue || !std::isfinite(v); }

}  // namespace

PyramidChart* createPyramidChart(int32_t width, int32_t height, int32_t bgColor,
                                 int32_t edgeColor, int32_t raisedEffect) {
  return newChart<PyramidChartImpl>(width, height, bgColor, edgeColor, raisedEffect).release();
}

PyramidChartImpl::PyramidChartImpl()
    : centerProto_(std::make_unique<TextBoxPrototype>(getChartDrawArea(), 5, this, kCenterLabel)),
      leftProto_(std::make_unique<TextBoxPrototype>(getChartDrawArea(), 6, this, kLeftLabel)),
      rightProto_(std::make_unique<TextBoxPrototype>(getChartDrawArea(), 4, this, kRightLabel)) {}

PyramidChartImpl::~PyramidChartImpl() {
  scene_.reset();
  // Called here in the body, while the prototypes whose lists it empties still exist; members are
  // destroyed only after the body ends.
  clearLayers();
}

void PyramidChartImpl::clearLayers() {
  // The prototypes forget every derived box at once before the boxes go.
  centerProto_->derived.clear();
  leftProto_->derived.clear();
  rightProto_->derived.clear();
  layers_.clear();
}

// --- settings ---------------------------------------------------------------------

void PyramidChartImpl::setPyramidSize(int32_t cx, int32_t cy, int32_t radius, int32_t height) {
  centerX_ = cx;
  centerY_ = cy;
  radius_ = radius;
  height_ = height;
}

void PyramidChartImpl::setConeSize(int32_t cx, int32_t cy, int32_t radius, int32_t height) {
  setPyramidSize(cx, cy, radius, height);
  // 0 sides selects the circular shape, for which facetCount gives 120.
  setPyramidSides(0);
}

void PyramidChartImpl::setFunnelSize(int32_t cx, int32_t cy, int32_t radius, int32_t height,
                                     double tubeRadius, double tubeHeight) {
  setPyramidSize(cx, cy, radius, height);
  setPyramidSides(0);
  tubeRadius_ = tubeRadius;
  tubeHeight_ = tubeHeight;
}

void PyramidChartImpl::setJoinLineGap(int32_t pyramidGap, int32_t pyramidMargin,
                                      int32_t labelGap) {
  const int32_t given[3] = {pyramidGap, pyramidMargin, labelGap};
  // Each gap is judged by itself: -9998 is still stored, while -9999 keeps the earlier gap.
  for (int k = 0; k < 3; ++k)
    if (given[k] >= kLowestGap) joinGaps_[k] = given[k];
}

void PyramidChartImpl::setViewAngle(double elevation, double rotation, double twist) {
  if (!unset(elevation)) elevation_ = elevation;
  // Rotation is stored with its sign turned, so a call with 45 leaves -45 in rotation_; code that
  // reads the field must expect that. The other two angles are stored as given.
  if (!unset(rotation)) rotation_ = -rotation;
  if (!unset(twist)) twist_ = twist;
}

void PyramidChartImpl::setGradientShading(double a, double b) {
  // The mode switches even when both values are refused, so the later of setGradientShading and
  // setLighting decides the shading, using whatever coefficients are already stored.
  shadingMode_ = 1;
  if (!unset(a) && a >= 0) gradient_[0] = a;
  if (!unset(b) && b >= 0) gradient_[1] = b;
}

void PyramidChartImpl::setLighting(double ambient, double diffuse, double specular,
                                   double shininess) {
  shadingMode_ = 2;
  const double given[4] = {ambient, diffuse, specular, shininess};
  // Coefficients are accepted one by one, so passing MissingValue for three of them changes just
  // the fourth.
  for (int k = 0; k < 4; ++k)
    if (!unset(given[k]) && given[k] >= 0) lighting_[k] = given[k];
}

void PyramidChartImpl::setJoinLine(int32_t color, int32_t width) {
  if (color != -1) joinLineColor_ = color;
  if (width >= 0) joinLineWidth_ = width;
}

// Unlike the setters that keep a value when given none, this one resets: MissingValue, a
// non-finite gap or a negative one sets the gap to 0.
void PyramidChartImpl::setLayerGap(double gap) { layerGap_ = !unset(gap) && gap > 0 ? gap : 0; }

void PyramidChartImpl::setLayerBorder(int32_t color, int32_t width) {
  if (color != -1) borderColor_ = color;
  if (width >= 0) borderWidth_ = width;
}

PyramidLayer* PyramidChartImpl::getLayer(int32_t index) {
  if (index < 0 || index >= layerCount()) return nullptr;
  return &layers_[static_cast<size_t>(index)];
}

TextBox* PyramidChartImpl::setCenterLabel(const char* label, const char* font, double fontSize,
                                          int32_t fontColor) {
  return styleLabel(centerProto_.get(), label, font, fontSize, fontColor);
}

TextBox* PyramidChartImpl::setRightLabel(const char* label, const char* font, double fontSize,
                                         int32_t fontColor) {
  return styleLabel(rightProto_.get(), label, font, fontSize, fontColor);
}

TextBox* PyramidChartImpl::setLeftLabel(const char* label, const char* font, double fontSize,
                                        int32_t fontColor) {
  return styleLabel(leftProto_.get(), label, font, fontSize, fontColor);
}

// For example, 3 gives 3, 5000 gives kMaxSides, -6 gives 6, and -1, 0 and 1 give 120. The negation
// is done in 64 bits because the lowest int32_t has no positive counterpart in 32.
int32_t PyramidChartImpl::facetCount() const {
  if (sides_ >= 2) return std::min(sides_, kMaxSides);
  // A circular shape of -sides facets, capped like the pyramids: an
  // uncapped count would let one call allocate without bound.
  if (sides_ < -1) return static_cast<int32_t>(std::min<int64_t>(-int64_t{sides_}, kMaxSides));
  return 120;
}

// Only MissingValue falls through to the chart, so a layer gap of 0 is a real override that closes
// the gap for that layer.
double PyramidChartImpl::gapOf(const PyramidLayerImpl& layer) const {
  const double gap = layer.style().layerGap;
  return gap != MissingValue ? gap : layerGap_;
}

int32_t PyramidChartImpl::borderColorOf(const PyramidLayerImpl& layer) const {
  const int32_t color = layer.style().borderColor;
  return color != -1 ? color : borderColor_;
}

// --- data ------------------------------------------------------------------------------

void PyramidChartImpl::setData(DoubleArray values, StringArray labels) {
  // The new layers are made aside, so that data that does not fit leaves
  // the chart as it was; the prototypes forget the old layers' boxes as the
  // new layers take their place (the new ones make theirs when asked).
  std::deque<PyramidLayerImpl> layers;
  double total = 0;
  for (int32_t i = 0; i < values.size(); ++i) {
    // Layers beyond the end of the labels get null, which the layer's constructor turns into an
    // empty label.
    const char* label = i < labels.size() ? labels[i] : nullptr;
    layers.emplace_back(this, i, values[i], label);
    // Magnitudes are summed, so negative values add to the total: 30, -10 and 0 give 40. Zero,
    // missing and infinite values are still layers but add nothing.
    if (layers.back().isValid()) total += std::fabs(layers.back().value);
  }
  centerProto_->derived.clear();
  leftProto_->derived.clear();
  rightProto_->derived.clear();
  // After the swap the local deque holds the old layers, which are destroyed with their boxes when
  // the function returns. That is why the derived lists are emptied first, and why pointers from
  // getLayer or a layer's label setters end with this call.
  layers_.swap(layers);
  total_ = total;
  centerProto_->dropLayout();
  leftProto_->dropLayout();
  rightProto_->dropLayout();
}

TextBoxPrototype& PyramidChartImpl::prototypeOf(int32_t kind) {
  // A kind other than centre or right yields the left prototype; there is no error value.
  return kind == kCenterLabel ? *centerProto_ : kind == kRightLabel ? *rightProto_ : *leftProto_;
}

// Called for its side effect: labelBox makes the missing boxes. Layers get a box here even when
// the prototype's text is empty, which labelBoxToShow would not do.
void PyramidChartImpl::makeLabelBoxes(int32_t kind) {
  for (PyramidLayerImpl& layer : layers_) layer.labelBox(kind);
}

void PyramidChartImpl::addLegendEntries() {
  LegendBox* legend = legendBox();
  if (!legend) return;
  for (const PyramidLayerImpl& layer : layers_) {
    // A layer of value 0 is still listed if it has a label, although it takes no height.
    if (layer.value == MissingValue || layer.label.empty()) continue;
    // Positions are 10000, 20000 and so on, which keeps the layers in order with room between
    // them. The product is formed in 64 bits and capped, since from index 214748 on it would pass
    // the int32_t range.
    const int64_t position = std::min(kLegendStep * (int64_t{layer.index} + 1), kLastListedPosition);
    // The entry keeps the layer's index, not a pointer, and looks the layer up again each time its
    // text is asked for.
    legend->addEntry(static_cast<int32_t>(position), new PyramidLegend(this, layer.index),
                     layer.color, 0, nullptr);
  }
}

const char* PyramidChartImpl::PyramidLegend::getText(const char* templ, uint32_t mode) {
  // Kept in a member so that the returned pointer outlives the call; the next getText on the same
  // entry replaces it.
  text_ = chart_->expandPyramidFields(index_, templ, mode);
  return text_.c_str();
}

// --- fields ------------------------------------------------------------------------------

std::string PyramidChartImpl::expandPyramidFields(int32_t index, const char* templ,
                                                  uint32_t mode) {
  // An index outside the layers leaves this null. The label, value and percent fields then go to
  // formatExtraField, while "index" and "dataSet" still print the number.
  PyramidLayerImpl* layer = index >= 0 && index < layerCount() ? &layerAt(index) : nullptr;
  FieldTemplate t(templ, mode);
  while (const char* field = t.nextField()) {
    if (layer && (std::strcmp(field, "label") == 0 || std::strcmp(field, "dataSetName") == 0)) {
      t.replaceField(layer->label.c_str());
    } else if (layer && std::strcmp(field, "value") == 0) {
      t.replaceField(formatter_.format(t.fieldBuffer(), layer->value));
    } else if (layer && std::strcmp(field, "percent") == 0) {
      // Only percent swaps an empty format for "2"; value and index pass the empty one on.
      const char* format = t.fieldBuffer()[0] ? t.fieldBuffer() : "2";
      // The sign of the value is kept although the total is made of magnitudes: with 30 and -10
      // the percentages are 75 and -25. A total of 0, as when all values are 0, gives 0 instead of
      // dividing by it.
      const double percent = total_ != 0 ? layer->value * 100 / total_ : 0;
      t.replaceField(formatter_.format(format, percent));
    } else if (std::strcmp(field, "index") == 0 || std::strcmp(field, "dataSet") == 0) {
      t.replaceField(formatter_.format(t.fieldBuffer(), index));
    } else {
      formatExtraField(&t, &formatter_, -1, index, field);
    }
  }
  const char* text = t.expandComputedFields(&formatter_);
  // A null result becomes an empty string, because a std::string must not be built from a null
  // pointer.
  return text ? text : "";
}

// --- layers ------------------------------------------------------------------------------

PyramidChartImpl::PyramidLayerImpl::PyramidLayerImpl(PyramidChartImpl* owner, int32_t i,
                                                     double v, const char* text)
    : chart(owner),
      index(i),
      value(v),
      label(text ? text : ""),
      color(static_cast<int32_t>(static_cast<uint32_t>(kFirstDataColor) + static_cast<uint32_t>(i))) {}

bool PyramidChartImpl::PyramidLayerImpl::isValid() const {
  // Infinite values have no share of a total; they count as missing.
  return std::isfinite(value) && value != 0 && value != MissingValue;
}

// A layer's faces are one unbroken run of the scene's list, given by firstFace and faceCount. Both
// numbers must belong to the chart's current scene, since the run is cut without a range check.
// Without a scene or faces the span is empty.
std::span<ThreeDFace* const> PyramidChartImpl::PyramidLayerImpl::faces() const {
  const ThreeDScene* scene = chart->scene();
  if (!scene || faceCount == 0) return {};
  return std::span<ThreeDFace* const>(scene->faces()).subspan(static_cast<size_t>(firstFace),
                                                             static_cast<size_t>(faceCount));
}

const PyramidChartImpl::LayerStyle& PyramidChartImpl::PyramidLayerImpl::style() const {
  // One shared, read-only set of defaults serves the layers that have no record, so reading a
  // style does not allocate.
  static const LayerStyle kUnset;
  return own_ ? own_->style : kUnset;
}

PyramidChartImpl::PyramidLayerImpl::Own& PyramidChartImpl::PyramidLayerImpl::own() {
  // Made on first write. Calling a style setter creates the record even when its arguments keep
  // everything as it was.
  if (!own_) own_ = std::make_unique<Own>();
  return *own_;
}

TextBoxTemplate& PyramidChartImpl::PyramidLayerImpl::labelBox(int32_t kind) {
  // A reference to the layer's slot, so the box made below is stored there and later calls return
  // the same box with its styling.
  std::unique_ptr<TextBoxTemplate>& box = own().boxes[kind];
  if (!box) {
    // Room in the prototype's list first, so that a box made is always in it.
    TextBoxPrototype& prototype = chart->prototypeOf(kind);
    reserveOneMore(prototype.derived);
    auto made = std::make_unique<TextBoxTemplate>(chart->getChartDrawArea(), &prototype, chart,
                                                  index);
    prototype.derived.push_back(made.get());
    box = std::move(made);
  }
  return *box;
}

TextBoxTemplate* PyramidChartImpl::PyramidLayerImpl::labelBoxToShow(int32_t kind) {
  // A box the layer already has is returned whatever its text says, so a label set on one layer
  // counts even if the chart-wide label is empty.
  if (own_ && own_->boxes[kind]) return own_->boxes[kind].get();
  // The qualified name calls the TextBoxImpl2 version directly, bypassing any override in the
  // prototype's class.
  const char* t = chart->prototypeOf(kind).TextBoxImpl2::getText();
  // An empty or "{none}" chart-wide text means no label, and no box is made for the layer.
  if (*t == '\0' || std::strcmp(t, "{none}") == 0) return nullptr;
  return &labelBox(kind);
}

TextBox* PyramidChartImpl::PyramidLayerImpl::setCenterLabel(const char* l, const char* font,
                                                            double fontSize, int32_t fontColor) {
  return styleLabel(&centerLabel(), l, font, fontSize, fontColor);
}

TextBox* PyramidChartImpl::PyramidLayerImpl::setRightLabel(const char* l, const char* font,
                                                           double fontSize, int32_t fontColor) {
  return styleLabel(&rightLabel(), l, font, fontSize, fontColor);
}

TextBox* PyramidChartImpl::PyramidLayerImpl::setLeftLabel(const char* l, const char* font,
                                                          double fontSize, int32_t fontColor) {
  return styleLabel(&leftLabel(), l, font, fontSize, fontColor);
}

void PyramidChartImpl::PyramidLayerImpl::setColor(int32_t c) {
  if (c != -1) color = c;
}

void PyramidChartImpl::PyramidLayerImpl::setJoinLine(int32_t c, int32_t width) {
  LayerStyle& s = own().style;
  if (c != -1) s.joinLineColor = c;
  if (width >= 0) s.joinLineWidth = width;
}

void PyramidChartImpl::PyramidLayerImpl::setJoinLineGap(int32_t g1, int32_t g2, int32_t g3) {
  LayerStyle& s = own().style;
  // The mark for keeping a gap differs from the chart's setter: here -9999 is stored, which lets a
  // caller drop an earlier override and return to the chart's gap.
  if (g1 != kUnsetGap) s.pyramidGap = g1;
  if (g2 != kUnsetGap) s.pyramidMargin = g2;
  if (g3 != kUnsetGap) s.labelGap = g3;
}

void PyramidChartImpl::PyramidLayerImpl::setLayerGap(double gap) {
  LayerStyle& s = own().style;
  // MissingValue is stored as it is because gapOf reads it as no override. A gap of 0 or -0.1 is
  // stored as 0 and remains an override.
  if (gap == MissingValue)
    s.layerGap = MissingValue;
  else
    s.layerGap = !unset(gap) && gap > 0 ? gap : 0;
}

void PyramidChartImpl::PyramidLayerImpl::setLayerBorder(int32_t c, int32_t width) {
  LayerStyle& s = own().style;
  // As -1 means keep, a layer that has its own border colour does not go back to the chart's
  // colour through this call.
  if (c != -1) s.borderColor = c;
  if (width >= 0) s.borderWidth = width;
}

}  // namespace zd
