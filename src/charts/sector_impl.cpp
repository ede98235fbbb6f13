// The sector's own settings, its label boxes, its image-map shapes and its
// legend text.
#include "charts/sector_impl.h"

#include <cmath>

#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "charts/pie_chart_impl.h"
#include "draw/ttf_text.h"

namespace zd {

namespace {

// 13 points of two coordinates, each at most 11 characters and a comma,
// and the attribute names around them.
constexpr size_t kLongestShapeText = 26 * 12 + 32;

// A label is drawn for a text other than empty or " " in a visible colour.
bool showsText(const char* text, int32_t fontColor) {
  if (text[0] == '\0' || (text[0] == ' ' && text[1] == '\0')) return false;
  return fontColor != pie::kNoColor;
}

int32_t own(int32_t value, int32_t chart) { return value != -1 ? value : chart; }

}  // namespace

// --- label boxes ----------------------------------------------------------------------

void SectorLabel::handOver(PlacedLabel& p) {
  destroyText(p.text);
  p.text = layout_;
  layout_ = nullptr;
  keepPlace(p);
}

void SectorLabel::keepPlace(PlacedLabel& p) {
  dropLaidOutText();
  p.x = x_;
  p.y = y_;
  p.width = width_;
  p.height = height_;
  p.alignment = alignment_;
}

void SectorLabel::takePlace(const PlacedLabel& p) {
  x_ = p.x;
  y_ = p.y;
  width_ = p.width;
  height_ = p.height;
  alignment_ = p.alignment;
}

void SectorLabel::paintPlaced(DrawArea* d, PlacedLabel& p) {
  dropLaidOutText();
  takePlace(p);
  layout_ = p.text;
  p.text = nullptr;
  paint(d);
  dropLaidOutText();
}

void SectorLabel::paintAtPlace(DrawArea* d, const PlacedLabel& p) {
  layoutText(d);
  takePlace(p);
  paint(d);
  dropLaidOutText();
}

// --- the sector --------------------------------------------------------------------------

SectorImpl::SectorImpl(double v, const char* text, int32_t c)
    : value(std::isfinite(v) ? v : MissingValue), label(text ? text : ""), color(c) {}

SectorImpl::~SectorImpl() { destroyText(placed.text); }

SectorStyle& SectorImpl::ownStyle() {
  if (!ownStyle_) ownStyle_ = std::make_unique<SectorStyle>();
  return *ownStyle_;
}

SectorLabel& SectorImpl::ownLabelBox() {
  if (!ownLabel_) ownLabel_ = std::make_unique<SectorLabel>();
  return *ownLabel_;
}

SectorStyle SectorImpl::style(const SectorStyle& chart) const {
  if (!ownStyle_) return chart;
  const SectorStyle& o = *ownStyle_;
  return {own(o.edgeColor, chart.edgeColor),         own(o.edgeWidth, chart.edgeWidth),
          own(o.shading, chart.shading),             own(o.labelPos, chart.labelPos),
          own(o.labelLayout, chart.labelLayout),     own(o.joinLineColor, chart.joinLineColor),
          own(o.joinLineWidth, chart.joinLineWidth)};
}

void SectorImpl::setLabelFormat(const char* format) { ownLabelBox().setText(format); }

TextBox* SectorImpl::setLabelStyle(const char* font, double fontSize, int32_t fontColor) {
  SectorLabel& box = ownLabelBox();
  box.setFontStyle(font, box.fontIndex());
  box.setFontSize(fontSize, 0);
  box.setFontColor(fontColor);
  return &box;
}

void SectorImpl::setLabelPos(int32_t pos, int32_t joinColor) {
  SectorStyle& o = ownStyle();
  if (pos >= 0x8000) {
    o.labelPos = pos & 0x7FFF;
    o.labelLayout = 0;
  } else {
    o.labelPos = pos;
  }
  if (joinColor != -1) o.joinLineColor = joinColor;
}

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
  if (placed.laidOut) {
    if (!placed.shown) return false;
    SectorLabel box;
    box.setPos(placed.x, placed.y);
    box.setSize(placed.width, placed.height);
    out.assign(box.getImageCoor(offsetX, offsetY));
    return true;
  }
  // Before the layout only a label the caller gave a text of its own can show.
  if (!ownLabel_ || !showsText(ownLabel_->getText(), ownLabel_->fontColor())) return false;
  out.assign(ownLabel_->getImageCoor(offsetX, offsetY));
  return true;
}

const char* SectorImpl::getImageCoor(int32_t offsetX, int32_t offsetY) {
  if (isMissing()) return nullptr;
  if (!mapTexts_) mapTexts_ = std::make_unique<std::string[]>(2);
  // Room for the longest shape text, so that every call answers the same
  // buffer (a caller may keep the pointer).
  mapTexts_[0].reserve(kLongestShapeText);
  writeImageCoor(mapTexts_[0], offsetX, offsetY);
  return mapTexts_[0].c_str();
}

const char* SectorImpl::getLabelCoor(int32_t offsetX, int32_t offsetY) {
  if (!mapTexts_) mapTexts_ = std::make_unique<std::string[]>(2);
  if (!writeLabelCoor(mapTexts_[1], offsetX, offsetY)) return nullptr;
  return mapTexts_[1].c_str();
}

const char* SectorLegend::getText(const char* templ, uint32_t mode) {
  FieldTemplate t(templ, mode);
  text_ = chart_ ? chart_->formatSectorFields(t, index_) : std::string();
  return text_.c_str();
}

}  // namespace zd
