// The interactive side of a chart: its HTML image map (the chart type's
// areas, moved by the drop shadow's displacement), the geometry string a
// browser-side viewer reads, dynamic hot spots, and the extra fields that
// label templates show.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "chart/base_chart_impl.h"
#include "chart/field_template.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// How far the drop shadow moves the chart inside the image along one axis.
int64_t shadowShift(int32_t blur, int32_t offset) {
  return std::max<int64_t>(0, int64_t{blur} - offset);
}

}  // namespace

const char* BaseChartImpl::getHTMLImageMap(const char* url, const char* queryFormat,
                                           const char* extraAttr, int32_t offsetX,
                                           int32_t offsetY) {
  if (shadowColor_ != kNoColor) {
    offsetX = clampToInt32(offsetX + shadowShift(shadowBlur_, shadowOffsetX_));
    offsetY = clampToInt32(offsetY + shadowShift(shadowBlur_, shadowOffsetY_));
  }
  return getChartImageMap(url, queryFormat, extraAttr, offsetX, offsetY);
}

const char* BaseChartImpl::getChartMetrics() {
  const int32_t w = drawArea_->getWidth();
  const int32_t h = drawArea_->getHeight();
  const int64_t left = clampToInt32(getAttribute(0x200 | 4));
  const int64_t top = clampToInt32(getAttribute(0x200 | 8));
  const int64_t right = clampToInt32(getAttribute(0x200 | 6));
  const int64_t bottom = clampToInt32(getAttribute(0x200 | 2));
  char text[160];
  std::snprintf(text, sizeof text, "w=%d&h=%d&vl=%lld&vt=%lld&vw=%lld&vh=%lld", w, h,
                static_cast<long long>(left), static_cast<long long>(top),
                static_cast<long long>(right - left), static_cast<long long>(bottom - top));
  // The buffer keeps room for any metrics text, so that every call answers
  // the same address (a caller may keep the pointer).
  textBuffer_.reserve(sizeof text);
  textBuffer_ = text;
  return textBuffer_.c_str();
}

int32_t BaseChartImpl::resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                             double y) {
  // The chart itself owns no dynamic areas; chart types that do answer here.
  (void)id;
  (void)handler;
  (void)x;
  (void)y;
  return -1;
}

void BaseChartImpl::addExtraField(StringArray texts) { extraFields_.addTexts(texts); }

void BaseChartImpl::addExtraField2(DoubleArray numbers) { extraFields_.addNumbers(numbers); }

bool BaseChartImpl::formatExtraField(FieldTemplate* templ, ValueFormatter* formatter,
                                     int32_t dataSet, int32_t dataItem, const char* field) {
  if (!templ) return false;
  return expandFieldTemplate(&extraFields_, *templ, formatter, dataSet, dataItem, field);
}

}  // namespace zd
