// The axis in the browser outputs: image-map areas along the axis and over
// its labels, and the axis entry of the viewer chart model. Both image maps
// are built in the painter's textOut buffer and handed out as a pointer into
// it, valid until the next image-map call on this axis or its deletion.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/label_text.h"
#include "chart/base_chart_impl.h"
#include "chart/field_template.h"
#include "chart/gfml_table.h"
#include "chart/image_map_area.h"
#include "chart/json_writer.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"

namespace zd {

namespace {

constexpr const char* kDefaultQuery = "value={value}&label={label}";
constexpr const char* kDisableUrl = "{disable}";
// The marker that makeLabelTable puts at the front of the style texts of the
// label row (or column) and of every label's column (or row).
constexpr const char* kLabelCellMarker = "*!";
// More hot spots than this along one axis cannot be told apart by any
// pointer; the cap keeps a hostile count from writing gigabytes of tags.
constexpr int32_t kMaxSegments = 1 << 16;

bool isDisabled(const char* url) { return url != nullptr && std::strcmp(url, kDisableUrl) == 0; }

bool hasLabelMarker(TextBox* style) {
  if (style == nullptr) return false;
  const char* text = style->getText();
  return text != nullptr && std::strncmp(text, kLabelCellMarker, 2) == 0;
}

// The data item an axis value stands for: the nearest whole number, -1 (no
// item) for a value without one.
int32_t itemIndexOf(double value) { return std::isnan(value) ? -1 : roundToInt32(value); }

int32_t sum32(int64_t a, int64_t b, int64_t c = 0) { return clampToInt32(a + b + c); }

}  // namespace

// --- field expansion -------------------------------------------------------------

const char* AxisImpl::formatImageMapField(FieldTemplate& templ, double value) {
  while (const char* name = templ.nextField()) {
    if (std::strcmp(name, "value") == 0) {
      // A plain field on a logarithmic axis names the value as its labels
      // would: in the exponent form where the automatic one loses it.
      const char* pattern = templ.fieldBuffer();
      std::string exponent;
      if (isLogScale() && (pattern == nullptr || *pattern == 0)) {
        const int32_t digits = exponentFormDigits(value, false);
        if (digits > 0) {
          exponent = exponentPattern(digits);
          pattern = exponent.c_str();
        }
      }
      templ.replaceField(formatter_ ? formatter_->format(pattern, value) : "");
    } else if (std::strcmp(name, "label") == 0) {
      templ.replaceField(formatTickLabel(templ.fieldBuffer(), value));
    } else if (chart_ != nullptr) {
      // The chart's extra fields, read at the data item the value names; a
      // field the chart does not know either stays as written.
      (void)chart_->formatExtraField(&templ, formatter_, 0, itemIndexOf(value), name);
    }
  }
  return templ.expandComputedFields(formatter_);
}

// Writes one area with the href and the extra attributes expanded for value.
static void writeValueArea(AxisImpl& axis, qor::ostream& out, IntArray polygon, int32_t offsetX,
                           int32_t offsetY, const std::string& href, const char* extra,
                           double value) {
  writeImageMapPolygon(out, polygon.size(), polygon.data, offsetX, offsetY, href.c_str(), extra,
                       [&](const char* text, uint32_t mode) {
                         FieldTemplate templ(text, mode);
                         return std::string(axis.formatImageMapField(templ, value));
                       });
}

// --- hot spots along the axis line ---------------------------------------------

const char* AxisImpl::getAxisImageMap(int32_t segments, int32_t width, const char* url,
                                      const char* queryFormat, const char* extraAttr,
                                      int32_t offsetX, int32_t offsetY) {
  if (isDisabled(url)) return nullptr;
  const int32_t n = std::clamp(segments, 1, kMaxSegments);
  const std::string query = applyDefaultTemplate(queryFormat, kDefaultQuery);
  const std::string href = mergeUrlQuery(url, query.c_str());

  const double length = getLength();
  // On a label scale a segment's middle value is moved onto a nearby whole
  // number, so that each segment names the label it covers.
  const double tol =
      scaleMode_ == kScaleMinMax ? std::fabs(getMaxValue() - getMinValue()) / (n * 100.0) : 0.0;
  AxisPainter& p = painter_;
  const int32_t bx = sum32(p.locationX, p.offsetX, offsetX);
  const int32_t by = sum32(p.locationY, p.offsetY, offsetY);
  p.textOut.rewind();

  double a = std::fmod(p.angle, 360.0);
  if (a < 0) a += 360.0;
  const bool unsided = p.side == 5;
  const bool slanted = unsided && a != 0 && a != 90 && a != 180 && a != 270;
  const double rad = a * 3.14159265358979 / 180;
  const double sinA = std::sin(rad);
  const double cosA = std::cos(rad);

  int32_t buffer[kLinePolygonCapacity];
  for (int32_t i = 0; i < n; ++i) {
    const double c0 = i * length / n;
    const double c1 = (i + 1) * length / n;
    const double m = coorToValue((c0 + c1) / 2);
    double value = m;
    if (m - std::floor(m) <= tol)
      value = std::floor(m);
    else if (std::ceil(m) - m <= tol)
      value = std::ceil(m);

    const int32_t r0 = roundToInt32(c0);
    const int32_t r1 = roundToInt32(c1);
    // Negation in 64 bits: -INT32_MIN has no int32 value.
    const int32_t n0 = clampToInt32(-int64_t{r0});
    const int32_t n1 = clampToInt32(-int64_t{r1});
    IntArray polygon;
    if (slanted) {
      polygon = lineToPolygon(buffer, kLinePolygonCapacity, roundToInt32(sinA * c0),
                              clampToInt32(std::floor(0.5 - cosA * c0)), roundToInt32(sinA * c1),
                              clampToInt32(std::floor(0.5 - cosA * c1)), width);
    } else if (p.side == 4 || p.side == 6 || (unsided && a == 0)) {
      polygon = lineToPolygon(buffer, kLinePolygonCapacity, 0, n0, 0, n1, width);
    } else if (unsided && a == 180) {
      polygon = lineToPolygon(buffer, kLinePolygonCapacity, 0, r0, 0, r1, width);
    } else if (unsided && a == 270) {
      polygon = lineToPolygon(buffer, kLinePolygonCapacity, n0, 0, n1, 0, width);
    } else {
      polygon = lineToPolygon(buffer, kLinePolygonCapacity, r0, 0, r1, 0, width);
    }
    writeValueArea(*this, p.textOut, polygon, bx, by, href, extraAttr, value);
    // A stream that ran out of memory stays failed; writing on is useless.
    if (p.textOut.failed()) break;
  }
  return p.textOut.text();
}

// --- hot spots over the labels ----------------------------------------------------

// The label cells of a label table made by makeLabelTable: the first row
// (column, for a vertical axis) whose style is marked holds the labels, and
// every marked column (row) names its label's value after the marker.
static void writeLabelTableAreas(AxisImpl& axis, GFMLTable& table, int32_t offsetX,
                                 int32_t offsetY, const std::string& href, const char* extra) {
  const bool vertical = axis.isVertical();
  const int32_t lines = vertical ? table.getColCount() : table.getRowCount();
  const int32_t places = vertical ? table.getRowCount() : table.getColCount();
  int32_t labelLine = -1;
  for (int32_t i = 0; i < lines && labelLine < 0; ++i)
    if (hasLabelMarker(vertical ? table.getColStyle(i) : table.getRowStyle(i))) labelLine = i;
  if (labelLine < 0) return;

  qor::ostrstream& out = axis.painter().textOut;
  for (int32_t k = 0; k < places; ++k) {
    TextBox* style = vertical ? table.getRowStyle(k) : table.getColStyle(k);
    if (!hasLabelMarker(style)) continue;
    const double value = std::strtod(style->getText() + 2, nullptr);
    TextBox* cell = vertical ? table.getCell(labelLine, k) : table.getCell(k, labelLine);
    if (cell == nullptr) continue;
    int32_t coords[8] = {};
    int32_t count = cell->getOutline(coords);
    if (count < 0 || count > 8) count = 0;
    writeValueArea(axis, out, {count, coords}, offsetX, offsetY, href, extra, value);
    if (out.failed()) return;
  }
}

const char* AxisImpl::getHTMLImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX, int32_t offsetY) {
  if (isDisabled(url)) return nullptr;
  const std::string query = applyDefaultTemplate(queryFormat, kDefaultQuery);
  const std::string href = mergeUrlQuery(url, query.c_str());
  qor::ostrstream& out = painter_.textOut;
  out.rewind();

  if (labelTable_ != nullptr) {
    writeLabelTableAreas(*this, *labelTable_, offsetX, offsetY, href, extraAttr);
    return out.text();
  }
  // A copy: the tick list lives in a buffer that later queries may reuse.
  const DoubleArray ticks = getTicks();
  const std::vector<double> values(ticks.begin(), ticks.end());
  for (const double v : values) {
    TickEntry* entry = findTick(v);
    if (entry == nullptr || !entry->labelBox) continue;
    int32_t coords[8] = {};
    int32_t count = entry->labelBox->getOutline(coords);
    if (count < 0 || count > 8) count = 0;
    writeValueArea(*this, out, {count, coords}, offsetX, offsetY, href, extraAttr, v);
    if (out.failed()) break;
  }
  return out.text();
}

// --- viewer model -------------------------------------------------------------------

void AxisImpl::writeJsChartModel(JsonWriter* writer) {
  if (writer == nullptr) return;
  const AxisPainter& p = painter_;
  const double minValue = getMinValue();
  const double maxValue = getMaxValue();
  const bool horizontal = p.side == 2 || p.side == 8;
  // The pixel of a value: along x from the left end of a horizontal axis,
  // along y upwards from the bottom end of any other.
  auto pixel = [&](double value) {
    const double c = valueToCoor(value);
    return horizontal ? roundToInt32(double(p.locationX) + p.offsetX + c)
                      : roundToInt32(double(p.locationY) + p.offsetY - c);
  };

  const int32_t thickness = getThickness();

  writer->beginObject();
  writer->addIntMember("x", sum32(p.locationX, p.offsetX));
  writer->addIntMember("y", sum32(p.locationY, p.offsetY));
  writer->addIntMember("l", getLength());
  writer->addIntMember("dir", p.side);
  writer->addIntMember("th", thickness);
  writer->addIntMember("st", getScaleType());
  writer->addDoubleMember("minV", minValue);
  writer->addDoubleMember("maxV", maxValue);
  writer->addIntMember("minC", pixel(minValue));
  writer->addIntMember("maxC", pixel(maxValue));
  writer->addKey("labels");
  writer->beginObject();
  for (const auto& [value, entry] : ticks_) {
    writer->addQuotedDouble(value);
    writer->beginArray();
    writer->addString(entry.text.c_str());
    writer->addDouble(entry.labelValue);
    writer->endArray();
  }
  writer->endObject();
  writer->endObject();
}

}  // namespace zd
