// The polar layer base: data, symbols, fields, data labels, the legend
// entry, the image map and the pixel positions of the points.
#include "charts/polar_layer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "axis/axis.h"
#include "chart/base_chart.h"
#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "chart/value_formatter.h"
#include "charts/angular_axis_impl.h"
#include "charts/polar_chart.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Font colour that drawDataLabel reads as "no label". The constructor starts with it, and
// setDataLabelFormat swaps it for kPaletteText.
constexpr int32_t kLabelsOff = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kPaletteText = static_cast<int32_t>(0xFFFF0002u);
constexpr int32_t kPaletteDataColor = static_cast<int32_t>(0xFFFF0007u);

// Copies the values, so the caller's array need not outlive the call. NaN becomes MissingValue,
// while infinities are kept here and filtered by usable later.
void copyValues(std::vector<double>& target, DoubleArray values) {
  target.assign(values.begin(), values.end());
  for (double& v : target)
    if (std::isnan(v)) v = MissingValue;
}

// A usable data value: present and finite.
bool usable(double v) { return v != MissingValue && std::isfinite(v); }

int32_t half(int32_t v) { return v / 2; }

}  // namespace

PolarLayerImpl::PolarLayerImpl() {
  dataLabelStyle_.setFontSize(8, 0);
  dataLabelStyle_.setFontColor(kLabelsOff);
  dataLabelStyle_.setAlignment(2);
}

PolarLayerImpl::~PolarLayerImpl() = default;

// --- data and settings --------------------------------------------------------------

void PolarLayerImpl::attach(int32_t layerIndex, PolarChart* chart, DrawArea* drawArea,
                            ValueFormatter* formatter) {
  // layoutPoints, addLegendEntries and draw use these pointers without a null check, so attach
  // must come first. The index also sets the legend order.
  layerIndex_ = layerIndex;
  chart_ = chart;
  drawArea_ = drawArea;
  formatter_ = formatter;
}

void PolarLayerImpl::setData(DoubleArray data, int32_t color, const char* name) {
  copyValues(radii_, data);
  color_ = color;
  // A null name is stored as empty, which keeps the layer out of the legend.
  name_ = name ? name : "";
}

void PolarLayerImpl::setAngles(DoubleArray angles) {
  copyValues(angles_, angles);
  // Set even for an empty array: usableCount is then 0, whereas a layer that was never given
  // angles uses the point index as angle.
  hasAngles_ = true;
}

void PolarLayerImpl::setDataSymbol2(const char* imageFile) { symbol_.setImageFile(imageFile); }

void PolarLayerImpl::setDataSymbol3(DrawArea* image) { symbol_.setImage(image); }

void PolarLayerImpl::setDataSymbol(int32_t symbol, int32_t size, int32_t fillColor,
                                   int32_t edgeColor, int32_t lineWidth) {
  symbol_.setSizedShape(symbol, size, fillColor, edgeColor, lineWidth);
}

void PolarLayerImpl::setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                                    int32_t edgeColor) {
  symbol_.setSizedPolygon(polygon.size(), polygon.data, size, fillColor, edgeColor);
}

// Applied in draw and getAreaCoords, not in layoutPoints, so the shape between the points stays at
// the data positions.
void PolarLayerImpl::setSymbolOffset(int32_t offsetX, int32_t offsetY) {
  symbolOffsetX_ = offsetX;
  symbolOffsetY_ = offsetY;
}

// The values are kept as given; getSymbolSize turns a size that is not finite into 0. A point
// beyond the end of the list takes the size of the symbol image.
void PolarLayerImpl::setSymbolScale(DoubleArray zData, int32_t scaleType) {
  symbolScale_.assign(zData.begin(), zData.end());
  symbolScaleType_ = scaleType;
}

// Works on magnitudes, so radii of 3 and -7 give 7. The result is 0 when no radius is usable.
double PolarLayerImpl::getMaxRadius() {
  double hi = 0;
  for (const double r : radii_)
    if (usable(r)) hi = std::max(hi, std::fabs(r));
  return hi;
}

double PolarLayerImpl::getMinRadius() {
  // Returned unchanged when no radius is usable. The flag lets the first usable radius replace it
  // whatever its size, so a lone 1e305 is still reported as 1e305.
  double lo = 1e304;
  bool any = false;
  for (const double r : radii_) {
    if (!usable(r)) continue;
    lo = any ? std::min(lo, std::fabs(r)) : std::fabs(r);
    any = true;
  }
  return lo;
}

void PolarLayerImpl::setHTMLImageMap(const char* url, const char* queryFormat,
                                     const char* extraAttr) {
  mapUrl_ = url ? url : "";
  mapQuery_ = queryFormat ? queryFormat : "";
  mapExtra_ = extraAttr ? extraAttr : "";
}

void PolarLayerImpl::setDataLabelFormat(const char* format) {
  dataLabelStyle_.setText(format ? format : "");
  // Giving a format is enough to turn the labels on, and a colour chosen earlier is kept.
  if (dataLabelStyle_.fontColor() == kLabelsOff) dataLabelStyle_.setFontColor(kPaletteText);
}

TextBox* PolarLayerImpl::setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                           double fontAngle) {
  dataLabelStyle_.setFontStyle(font ? font : "", 0);
  dataLabelStyle_.setFontSize(fontSize, 0);
  dataLabelStyle_.setFontColor(fontColor);
  dataLabelStyle_.setFontAngle(fontAngle, false);
  // The box is a member of the layer: the caller may go on styling it but must not delete it.
  return &dataLabelStyle_;
}

TextBox* PolarLayerImpl::addCustomDataLabel(int32_t i, const char* label, const char* font,
                                            double fontSize, int32_t fontColor,
                                            double fontAngle) {
  // Keyed by data index, not by position among the laid-out points. A second call for the same
  // index restyles the existing box, so pointers handed out before stay valid.
  std::unique_ptr<TextBoxImpl>& box = customLabels_[i];
  if (!box) box = std::make_unique<TextBoxImpl>();
  box->setText(label);
  box->setFontStyle(font, 0);
  box->setFontSize(fontSize, 0);
  box->setFontColor(fontColor);
  box->setFontAngle(fontAngle, false);
  box->setAlignment(2);
  return box.get();
}

// --- points ---------------------------------------------------------------------------

int32_t PolarLayerImpl::usableCount() const {
  const int32_t n = radiusCount();
  return hasAngles_ ? std::min(n, static_cast<int32_t>(angles_.size())) : n;
}

double PolarLayerImpl::angleOf(int32_t i) const {
  // Without angles the index is returned with no range check, so callers bound it through the
  // radius.
  if (!hasAngles_) return i;
  return i >= 0 && static_cast<size_t>(i) < angles_.size() ? angles_[static_cast<size_t>(i)]
                                                           : MissingValue;
}

// An index out of range gives MissingValue, which formatField relies on for fields such as
// "value99" and for the legend's point -1.
double PolarLayerImpl::radiusOf(int32_t i) const {
  return i >= 0 && i < radiusCount() ? radii_[static_cast<size_t>(i)] : MissingValue;
}

PolarLayerImpl::SymbolSize PolarLayerImpl::getSymbolSize(int32_t i) {
  SymbolSize size;
  if (i >= 0 && static_cast<size_t>(i) < symbolScale_.size()) {
    const double s = symbolScale_[static_cast<size_t>(i)];
    // Any scale type other than 1 and 2 takes the value directly as pixels.
    double d = s;
    if (symbolScaleType_ == 1) {
      // The span in degrees, used as pixels. Measured as a fraction of the
      // whole turn rather than between two wrapped angles, so that a span
      // of 360 or more does not wrap round to 0.
      const auto* angular = static_cast<AngularAxisImpl*>(chart_->angularAxis());
      // On an axis from 0 to 12, a span of 3 gives 3 / 12 * 360 = 90 pixels. An axis of zero
      // length gives no finite result and ends as 0 below.
      d = std::fabs(s) / std::fabs(angular->maximum() - angular->minimum()) * 360;
    } else if (symbolScaleType_ == 2) {
      const double r = radiusOf(i);
      Axis* radial = chart_->radialAxis();
      // The value is a length on the radial scale centred on the point: the size is the pixel
      // distance between its two ends. The sign depends on the scale's direction and is dropped
      // below.
      d = radial->valueToCoor(r - s / 2) - radial->valueToCoor(r + s / 2);
    }
    d = std::fabs(d);
    // Must come before the conversion to int32_t, which is undefined for infinity and NaN.
    if (!std::isfinite(d)) d = 0;
    // A symbol no larger than the symbols the library can paint.
    d = std::min(d, static_cast<double>(kMaxSymbolImageSize));
    // Rounds to the nearest pixel: 7.5 becomes 8, and 0.4 becomes 0, which draws no symbol.
    size.w = size.h = static_cast<int32_t>(std::floor(d + 0.5));
  } else if (DrawArea* image = symbol_.getImage()) {
    size.w = image->getWidth();
    size.h = image->getHeight();
  }
  return size;
}

void PolarLayerImpl::layoutPoints() {
  symbol_.renderImage(drawArea_, color_, borderColor_);
  // The three lists are read side by side: made in full aside, then taken
  // together, so that running out of memory leaves them of one length.
  const int32_t n = usableCount();
  std::vector<double> xs, ys;
  std::vector<int32_t> index;
  xs.reserve(static_cast<size_t>(n));
  ys.reserve(static_cast<size_t>(n));
  index.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double a = angleOf(i);
    if (!usable(a)) continue;
    const double r = radiusOf(i);
    if (!usable(r)) continue;
    const double x = chart_->getXCoorExact(r, a);
    const double y = chart_->getYCoorExact(r, a);
    if (std::isnan(x) || std::isnan(y)) continue;  // an angle the scale cannot place
    xs.push_back(x);
    ys.push_back(y);
    // Keeps the data index of each point that survives. Radii of 5, missing and 7 give the indices
    // 0 and 2, and that jump is how the line layers recognise a gap.
    index.push_back(i);
  }
  pointX_.swap(xs);
  pointY_.swap(ys);
  pointIndex_.swap(index);
}

void PolarLayerImpl::undoDrawing(int32_t borderColor, bool layoutPending,
                                 bool /*paintPending*/) noexcept {
  borderColor_ = borderColor;
  // Points laid out before the failed drawing are still good and stay.
  if (!layoutPending) return;
  pointX_.clear();
  pointY_.clear();
  pointIndex_.clear();
}

// --- fields -----------------------------------------------------------------------------

void PolarLayerImpl::formatField(FieldTemplate& templ, int32_t i, const char* field) {
  auto number = [&](double v) { templ.replaceField(formatter_->format(templ.fieldBuffer(), v)); };
  if (std::strcmp(field, "value") == 0) return number(radiusOf(i));
  // "value3" names the radius of data point 3 whatever i is. Text after the digits, as in
  // "value3x", makes the name fall through to the chart.
  if (std::strncmp(field, "value", 5) == 0 && field[5] >= '0' && field[5] <= '9') {
    char* end = nullptr;
    const long n = std::strtol(field + 5, &end, 10);
    // A number too large for int32_t is answered with MissingValue; a plain cast could wrap it
    // onto an existing point.
    if (end && *end == '\0')
      return number(n <= std::numeric_limits<int32_t>::max() ? radiusOf(static_cast<int32_t>(n))
                                                             : MissingValue);
  }
  if (std::strcmp(field, "dataSetName") == 0 || std::strcmp(field, "name") == 0) {
    templ.replaceField(name_.c_str());
    return;
  }
  // The legend passes -1, so for it the point fields below are skipped and go to the chart, as
  // unknown names do.
  if (i >= 0) {
    if (std::strcmp(field, "radius") == 0) return number(radiusOf(i));
    if (std::strcmp(field, "x") == 0 || std::strcmp(field, "angle") == 0) return number(angleOf(i));
    if (std::strcmp(field, "dataItem") == 0 || std::strcmp(field, "i") == 0) return number(i);
    if (std::strcmp(field, "xLabel") == 0 || std::strcmp(field, "label") == 0) {
      templ.replaceField(chart_->angularAxis()->getLabel(angleOf(i)));
      return;
    }
    // Without a scale entry for the point the field is 0, not MissingValue.
    if (std::strcmp(field, "z") == 0)
      return number(static_cast<size_t>(i) < symbolScale_.size()
                        ? symbolScale_[static_cast<size_t>(i)]
                        : 0.0);
  }
  chart_->formatLayerExtraField(templ, formatter_, this, i, field);
}

std::string PolarLayerImpl::expandFields(FieldTemplate& templ, int32_t i) {
  while (const char* field = templ.nextField()) {
    // The name lives in the template until the next field: keep a copy for
    // the formatters that look it up.
    const std::string name = field;
    formatField(templ, i, name.c_str());
  }
  // Runs after the loop, when the plain fields already hold their values.
  const char* text = templ.expandComputedFields(formatter_);
  return text ? text : "";
}

// The template object ends with this call, so the text is returned as a string of its own.
std::string PolarLayerImpl::expandPointTemplate(const char* templ, int32_t i, uint32_t mode) {
  FieldTemplate t(templ, mode);
  return expandFields(t, i);
}

const char* PolarLegend::getText(const char* templ, uint32_t mode) {
  FieldTemplate t(templ, mode);
  // Held in the entry so that the returned pointer stays valid until the next getText on it.
  text_ = layer_->expandFields(t, -1);
  return text_.c_str();
}

// --- legend and drawing --------------------------------------------------------------

void PolarLayerImpl::addLegendEntries() {
  // -1 stands for "not set". The resolved colour overwrites the setting, which is why undoDrawing
  // has to be given the earlier one.
  if (borderColor_ == -1) borderColor_ = drawArea_->halfColor(color_);
  // Made before the image is read for the legend entry, and also when the layer has no entry.
  symbol_.createImage(drawArea_);
  LegendBox* legend = chart_->getLegend();
  if (legend && !name_.empty()) {
    // The legend owns the text from the call on, also when it fails.
    auto text = std::make_unique<PolarLegend>(this);
    legend->addEntry(getLegendOrder(), text.release(), color_, lineWidth_, symbol_.getImage());
  }
}

void PolarLayerImpl::draw() {
  if (usableCount() == 0) return;
  drawArea_->setColorTable(&color_, 1, kPaletteDataColor);
  // Drawn first so that the symbols and labels lie on top.
  drawDataShape();
  for (int32_t k = 0; k < pointCount(); ++k) {
    // k counts laid-out points and i is the data index; symbol sizes, custom labels and fields all
    // go by i.
    const int32_t i = pointIndex_[static_cast<size_t>(k)];
    // The sum is made in 64 bits and then clamped, so a far point plus an offset cannot overflow.
    const int32_t px = clampToInt32(int64_t{roundToInt32(pointX_[static_cast<size_t>(k)])} +
                                    symbolOffsetX_);
    const int32_t py = clampToInt32(int64_t{roundToInt32(pointY_[static_cast<size_t>(k)])} +
                                    symbolOffsetY_);
    const SymbolSize size = getSymbolSize(i);
    // A point without a visible symbol still gets its label.
    if (size.visible()) symbol_.draw(drawArea_, px, py, size.w, size.h);
    drawDataLabel(i, px, py, size);
  }
}

void PolarLayerImpl::drawDataLabel(int32_t i, int32_t px, int32_t py, const SymbolSize& size) {
  const auto custom = customLabels_.find(i);
  // A custom label replaces the shared style as a whole; nothing is merged.
  TextBoxImpl& style = custom != customLabels_.end() ? *custom->second : dataLabelStyle_;
  if (style.fontColor() == kLabelsOff) return;
  // The label sits beside the symbol on the side its alignment names.
  const int32_t al = style.alignment();
  int64_t x = px;
  int64_t y = py;
  // Alignments 1 to 3 move the label up, 7 to 9 down, 6 left and 4 right; others stay at the
  // point. With alignment 2 and a symbol 11 high, y drops by 5.
  if (al >= 1 && al <= 3) y -= half(size.h);
  if (al >= 7 && al <= 9) y += half(size.h);
  if (al == 6) x -= half(size.w);
  if (al == 4) x += half(size.w);
  // Works on a copy, since the text and position set below would otherwise stay in the style and
  // carry over to the next point.
  TextBoxImpl label(style);
  const char* templ = label.getText();
  if (!templ || !*templ) templ = getDefaultDataLabel();
  const std::string text = expandPointTemplate(templ, i, 0);
  label.setText(text.c_str());
  // The style's own position acts as an offset from the point.
  label.setPos(clampToInt32(int64_t{label.getLeftX()} + x),
               clampToInt32(int64_t{label.getTopY()} + y));
  label.paint(drawArea_);
}

// --- image map ---------------------------------------------------------------------------

int32_t PolarLayerImpl::getAreaCoords(int32_t* out, int32_t i) {
  const double a = angleOf(i);
  if (!usable(a)) return 0;
  const double r = radiusOf(i);
  if (!usable(r)) return 0;
  // Asks the chart's scales directly instead of reading the laid-out points.
  int64_t x = chart_->getXCoor(r, a);
  int64_t y = chart_->getYCoor(r, a);
  SymbolSize size = getSymbolSize(i);
  // Without a symbol the area is a square of imageMapWidth_ around the point itself. The symbol
  // offset applies only when both sides have a size.
  if (size.w == 0 || size.h == 0) {
    if (size.w == 0) size.w = imageMapWidth_;
    if (size.h == 0) size.h = imageMapWidth_;
  } else {
    x += symbolOffsetX_;
    y += symbolOffsetY_;
  }
  const int64_t w = size.w;
  const int64_t h = size.h;
  out[0] = clampToInt32(x - w / 2);
  out[1] = clampToInt32(y - h / 2);
  // The odd pixel goes to the right and bottom: x = 100 and w = 11 give 95 to 106, exactly 11
  // wide.
  out[2] = clampToInt32(x + (w + 1) / 2);
  out[3] = clampToInt32(y + (h + 1) / 2);
  return 4;
}

const char* PolarLayerImpl::getImageCoor(int32_t dataItem, int32_t offsetX, int32_t offsetY) {
  int32_t coords[8];
  const int32_t n = getAreaCoords(coords, dataItem);
  if (n == 0) return nullptr;
  imageMapOut_.rewind();
  if (!writeAreaShape(imageMapOut_, n, coords, offsetX, offsetY)) return nullptr;
  // Points into the buffer shared with getHTMLImageMap, so the next call of either replaces the
  // text.
  return imageMapOut_.text();
}

const char* PolarLayerImpl::getHTMLImageMap(const char* url, const char* queryFormat,
                                            const char* extraAttr, int32_t offsetX,
                                            int32_t offsetY) {
  std::string u = applyDefaultTemplate(mapUrl_.c_str(), url);
  // A disabled layer returns null, while an enabled one without valid points returns the text with
  // no areas added.
  if (u == "{disable}") return nullptr;
  std::string q = applyDefaultTemplate(
      applyDefaultTemplate(mapQuery_.c_str(), queryFormat).c_str(), getDefaultImageMap());
  std::string e = applyDefaultTemplate(mapExtra_.c_str(), extraAttr);
  // Removed only after the defaults are applied: removed earlier, "{none}" would reach
  // applyDefaultTemplate as an empty text.
  u = replacePlaceholder(u.c_str(), "{none}", "");
  q = replacePlaceholder(q.c_str(), "{none}", "");
  e = replacePlaceholder(e.c_str(), "{none}", "");
  const std::string href = mergeUrlQuery(u.c_str(), q.c_str());
  imageMapOut_.rewind();
  // Runs over the radii even when there are fewer angles; angleOf then gives MissingValue and the
  // point is skipped.
  for (int32_t i = 0; i < radiusCount(); ++i) {
    int32_t coords[8];
    const int32_t n = getAreaCoords(coords, i);
    if (n == 0) continue;
    const AreaTextExpander expand = [&](const char* text, uint32_t mode) {
      return expandPointTemplate(text, i, mode);
    };
    writeImageMapPolygon(imageMapOut_, n, coords, offsetX, offsetY, href.c_str(), e.c_str(),
                         expand);
  }
  return imageMapOut_.text();
}

}  // namespace zd
