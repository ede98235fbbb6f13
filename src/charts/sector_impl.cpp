// The sector's own settings, its image-map shapes and its legend text.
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

}  // namespace

SectorImpl::SectorImpl(double v, const char* text, int32_t c)
    : value(std::isfinite(v) ? v : MissingValue), label(text ? text : ""), color(c) {}

void SectorImpl::setLabelFormat(const char* format) { labelBox.setText(format); }

TextBox* SectorImpl::setLabelStyle(const char* font, double fontSize, int32_t fontColor) {
  labelBox.setFontStyle(font, labelBox.fontIndex());
  labelBox.setFontSize(fontSize, 0);
  labelBox.setFontColor(fontColor);
  return &labelBox;
}

void SectorImpl::setLabelPos(int32_t pos, int32_t joinColor) {
  if (pos >= 0x8000) {
    labelPos = pos & 0x7FFF;
    labelLayout = 0;
  } else {
    labelPos = pos;
  }
  if (joinColor != -1) joinLineColor = joinColor;
}

void SectorImpl::setLabelLayout(int32_t layout, int32_t pos) {
  labelLayout = layout;
  labelPos = pos;
}

void SectorImpl::setJoinLine(int32_t c, int32_t width) {
  joinLineColor = c;
  joinLineWidth = width;
}

void SectorImpl::setColor(int32_t c, int32_t edge, int32_t joinColor) {
  if (c != -1) color = c;
  if (edge != -1) edgeColor = edge;
  if (joinColor != -1) joinLineColor = joinColor;
}

void SectorImpl::setStyle(int32_t shadingMethod, int32_t edge, int32_t width) {
  if (shadingMethod != -1) shading = shadingMethod;
  if (edge != -1) edgeColor = edge;
  if (width != -1) edgeWidth = width;
}

// The whole slice from the centre: a donut's hole belongs to the area too.
const char* SectorImpl::getImageCoor(int32_t offsetX, int32_t offsetY) {
  if (isMissing()) return nullptr;
  int32_t buffer[kArcPolygonCapacity];
  const IntArray points = arcToPolygon(buffer, kArcPolygonCapacity, rx, ry, 0, 0, startAngle,
                                       endAngle);
  // Room for the longest shape text, so that every call answers the same
  // buffer (a caller may keep the pointer).
  imageMapText_.reserve(kLongestShapeText);
  const std::string shape = formatAreaShape(points.len, points.data,
                                            clampToInt32(int64_t{centerX} + offsetX),
                                            clampToInt32(int64_t{centerY} + offsetY));
  imageMapText_.assign(shape);
  return imageMapText_.c_str();
}

bool SectorImpl::hasLabel() {
  if (isMissing()) return false;
  const char* text = labelBox.getText();
  if (text[0] == '\0' || (text[0] == ' ' && text[1] == '\0')) return false;
  return labelBox.fontColor() != static_cast<int32_t>(0xFF000000u);
}

const char* SectorImpl::getLabelCoor(int32_t offsetX, int32_t offsetY) {
  if (!hasLabel()) return nullptr;
  return labelBox.getImageCoor(offsetX, offsetY);
}

const char* SectorLegend::getText(const char* templ, uint32_t mode) {
  FieldTemplate t(templ, mode);
  text_ = chart_ ? chart_->formatSectorFields(t, index_) : std::string();
  return text_.c_str();
}

}  // namespace zd
