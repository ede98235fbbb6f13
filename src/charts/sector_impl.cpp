// The sector's own settings, its label boxes, its image-map shapes and its
// legend text.
#include "charts/sector_impl.h"

#include <cmath>

#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "charts/pie_chart_impl.h"

namespace zd {

namespace {

// 13 points of two coordinates, each at most 11 characters and a comma,
// and the attribute names around them.
constexpr size_t kLongestShapeText = 26 * 12 + 32;

// Only -1 falls back to the chart. 0 counts as given, so a sector's own edge width of 0 wins over
// a chart width of 2.
int32_t ownOr(int32_t value, int32_t chart) { return value != -1 ? value : chart; }

}  // namespace

// --- label boxes ----------------------------------------------------------------------

bool SectorLabel::showsText() {
  const char* text = getText();
  // Only an empty text or one single space hides the label; two spaces still go on to the colour
  // test.
  if (text[0] == '\0' || (text[0] == ' ' && text[1] == '\0')) return false;
  return fontColor() != pie::kNoColor;
}

// Copies the five place fields only. laidOut and shown stay as they were, so the caller sets them
// before writeLabelCoor can use the place.
void SectorLabel::keepPlace(PlacedLabel& p, bool dropText) {
  if (dropText) dropLaidOutText();
  p.x = x_;
  p.y = y_;
  p.width = width_;
  p.height = height_;
  p.alignment = alignment_;
}

void SectorLabel::paintAtPlace(DrawArea* d, const PlacedLabel& p) {
  layoutText(d);
  // Written back after layoutText and before paint, so the label lands where the chart put it,
  // whatever the new layout run left in these fields.
  x_ = p.x;
  y_ = p.y;
  width_ = p.width;
  height_ = p.height;
  alignment_ = p.alignment;
  paint(d);
  dropLaidOutText();
}

// --- the sector --------------------------------------------------------------------------

void SectorImpl::setData(double v, size_t at, int32_t c) {
  // NaN equals nothing, not even itself, so it must become MissingValue here for the comparison in
  // isMissing to catch it.
  value = std::isfinite(v) ? v : MissingValue;
  labelAt = at;
  color = c;
}

SectorImpl::Own& SectorImpl::own() {
  if (!own_) own_ = std::make_unique<Own>();
  return *own_;
}

// Only this path sets styled. A block made just for a label box or map texts leaves it false, and
// style() then returns the chart's values unchanged.
SectorStyle& SectorImpl::ownStyle() {
  Own& o = own();
  o.styled = true;
  return o.style;
}

SectorLabel& SectorImpl::ownLabelBox() {
  Own& o = own();
  if (!o.label) o.label = std::make_unique<SectorLabel>();
  return *o.label;
}

SectorStyle SectorImpl::style(const SectorStyle& chart) const {
  if (!own_ || !own_->styled) return chart;
  const SectorStyle& o = own_->style;
  // The order must match the members of SectorStyle: all seven are int32_t, so a swapped pair
  // would still compile. With only an own edgeWidth of 3, the result is the chart's style with
  // width 3.
  return {ownOr(o.edgeColor, chart.edgeColor),         ownOr(o.edgeWidth, chart.edgeWidth),
          ownOr(o.shading, chart.shading),             ownOr(o.labelPos, chart.labelPos),
          ownOr(o.labelLayout, chart.labelLayout),     ownOr(o.joinLineColor, chart.joinLineColor),
          ownOr(o.joinLineWidth, chart.joinLineWidth)};
}

// The box made here keeps its negative font size, so styledLabel still answers null and the label
// takes the chart's style with this text.
void SectorImpl::setLabelFormat(const char* format) { ownLabelBox().setText(format); }

TextBox* SectorImpl::setLabelStyle(const char* font, double fontSize, int32_t fontColor) {
  SectorLabel& box = ownLabelBox();
  box.setFontStyle(font, box.fontIndex());
  // The size is what marks the box as styled; a negative one would leave the label on the chart's
  // style.
  box.setFontSize(fontSize, 0);
  box.setFontColor(fontColor);
  return &box;
}

void SectorImpl::setLabelPos(int32_t pos, int32_t joinColor) {
  SectorStyle& o = ownStyle();
  if (pos >= 0x8000) {
    // The top flag is stripped from the position: 0x8014 stores position 0x14 and layout 0. A
    // smaller position leaves the layout alone.
    o.labelPos = pos & 0x7FFF;
    o.labelLayout = 0;
  } else {
    o.labelPos = pos;
  }
  if (joinColor != -1) o.joinLineColor = joinColor;
}

// Both values are stored unchecked, so a -1 here hands that setting back to the chart.
void SectorImpl::setLabelLayout(int32_t layout, int32_t pos) {
  SectorStyle& o = ownStyle();
  o.labelLayout = layout;
  o.labelPos = pos;
}

void SectorImpl::setJoinLine(int32_t c, int32_t width) {
  SectorStyle& o = ownStyle();
  o.joinLineColor = c;
  o.joinLineWidth = width;
}

void SectorImpl::setColor(int32_t c, int32_t edge, int32_t joinColor) {
  // The fill colour lives in the sector itself, so a call that gives only this colour makes no
  // block of own settings.
  if (c != -1) color = c;
  if (edge != -1) ownStyle().edgeColor = edge;
  if (joinColor != -1) ownStyle().joinLineColor = joinColor;
}

void SectorImpl::setStyle(int32_t shadingMethod, int32_t edge, int32_t width) {
  if (shadingMethod != -1) ownStyle().shading = shadingMethod;
  if (edge != -1) ownStyle().edgeColor = edge;
  if (width != -1) ownStyle().edgeWidth = width;
}

// --- image map ----------------------------------------------------------------------------

void SectorImpl::writeImageCoor(std::string& out, int32_t offsetX, int32_t offsetY) const {
  int32_t buffer[kArcPolygonCapacity];
  // The arc is built around 0,0; the centre goes in with the offset below, summed in 64 bits and
  // clamped so that a large offset cannot wrap.
  const IntArray points = arcToPolygon(buffer, kArcPolygonCapacity, rx, ry, 0, 0, startAngle,
                                       endAngle);
  // Copied in, so that out keeps its buffer.
  const std::string shape = formatAreaShape(points.len, points.data,
                                            clampToInt32(int64_t{centerX} + offsetX),
                                            clampToInt32(int64_t{centerY} + offsetY));
  out.assign(shape);
}

bool SectorImpl::writeLabelCoor(std::string& out, int32_t offsetX, int32_t offsetY) {
  if (isMissing()) return false;
  // Once the chart is laid out, the kept place alone decides the answer, even for a sector with
  // its own box.
  if (placed.laidOut) {
    if (!placed.shown) return false;
    // Copied in, so that out keeps its buffer.
    const std::string area = formatBoxArea(int64_t{placed.x} + offsetX,
                                           int64_t{placed.y} + offsetY, placed.width,
                                           placed.height);
    out.assign(area);
    return true;
  }
  // Before the layout only a label the caller gave a text of its own can show.
  SectorLabel* box = ownLabel();
  if (!box || !box->showsText()) return false;
  out.assign(box->getImageCoor(offsetX, offsetY));
  return true;
}

const char* SectorImpl::getImageCoor(int32_t offsetX, int32_t offsetY) {
  if (isMissing()) return nullptr;
  // The shape and the label each have their own string, so asking for one does not overwrite the
  // other's text.
  std::string& text = own().mapTexts[0];
  // Room for the longest shape text, so that every call answers the same
  // buffer (a caller may keep the pointer).
  text.reserve(kLongestShapeText);
  writeImageCoor(text, offsetX, offsetY);
  return text.c_str();
}

const char* SectorImpl::getLabelCoor(int32_t offsetX, int32_t offsetY) {
  std::string& text = own().mapTexts[1];
  if (!writeLabelCoor(text, offsetX, offsetY)) return nullptr;
  return text.c_str();
}

const char* SectorLegend::getText(const char* templ, uint32_t mode) {
  FieldTemplate t(templ, mode);
  // Without a chart the answer is an empty string, not null. The text is kept in the member
  // because the returned pointer refers to it until the next call.
  text_ = chart_ ? chart_->formatSectorFields(t, index_) : std::string();
  return text_.c_str();
}

// The value, colour, explode distance and own settings survive. Without shares the fraction does
// too, so percent() keeps its answer.
void SectorImpl::forgetLayout(bool shares) noexcept {
  if (shares) fraction = 0;
  startAngle = endAngle = 0;
  // This also clears laidOut, which sends writeLabelCoor back to the sector's own box until the
  // next layout.
  placed = PlacedLabel();
  centerX = centerY = rx = ry = innerRx = innerRy = depthX = depthY = 0;
  joinX = joinY = -1;
  labelShift = 0;
  hasJoinPoint = false;
}

}  // namespace zd
