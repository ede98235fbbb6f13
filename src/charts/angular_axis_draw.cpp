// The angular axis on the chart: the labels round the rim, the angular zones
// (ring sectors, or polygons that follow the spokes) and the two image maps,
// one of the drawn labels and one of a ring of segments round the rim.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "axis/axis.h"
#include "chart/image_map_area.h"
#include "charts/angular_axis_impl.h"
#include "charts/polar_chart.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// A ring of more segments than this would only write areas too thin to
// click on; the bound keeps the text in proportion to the request.
constexpr int32_t kMaxMapSegments = 3600;
constexpr double kMaxCoor = kCoordinateLimit;

double degreesMod360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

// The alignment code of a label at whole-degree angle a: the box corner or
// edge middle nearest the circle stands at the anchor.
int32_t labelAlignment(int32_t a) {
  if (a < 5) return 2;
  if (a < 60) return 1;
  if (a < 120) return 4;
  if (a < 175) return 7;
  if (a < 185) return 8;
  if (a < 240) return 9;
  if (a < 300) return 6;
  if (a < 355) return 3;
  return 2;
}

int32_t heldCoor(double v) { return clampToInt32(std::clamp(v, -kMaxCoor, kMaxCoor)); }

}  // namespace

// --- labels ---------------------------------------------------------------------------

namespace {

// The box every label of the axis is painted with in turn (a copy of the
// label style), keeping the frame its last paint placed: for upright text
// that frame is the label's outline, so the outline need not be measured
// again.
class LabelBox final : public TextBoxImpl2 {
 public:
  explicit LabelBox(const TextBoxImpl2& style) : TextBoxImpl2(style) {}

  void paintFrame(DrawArea* d, int32_t x, int32_t y, int32_t w, int32_t h) override {
    framed_ = true;
    frame_[0] = x;
    frame_[1] = y;
    frame_[2] = w;
    frame_[3] = h;
    TextBoxImpl2::paintFrame(d, x, y, w, h);
  }

  // Paints the label and writes its outline as getOutline does; `upright`
  // is the style's (the font angle within 10 degrees of a quarter turn).
  int32_t paintWithOutline(DrawArea* d, bool upright, int32_t* coords) {
    framed_ = false;
    paint(d);
    if (!upright || !framed_) return getOutline(coords);
    const auto [x, y, w, h] = frame_;
    if (w < 1 || h < 1) return 0;
    coords[0] = x;
    coords[1] = y;
    coords[2] = clampToInt32(int64_t{x} + w - 1);
    coords[3] = clampToInt32(int64_t{y} + h - 1);
    return 4;
  }

 private:
  bool framed_ = false;
  std::array<int32_t, 4> frame_{};
};

}  // namespace

void AngularAxisImpl::drawLabels(int32_t cx, int32_t cy, int32_t r) {
  labelAreas_.clear();
  if (labelStyle_.getFontColor() == kNoColor) return;
  const double dist = static_cast<double>(r) + labelGap_;
  LabelBox box(labelStyle_);
  // Automatic margins follow from the style alone (frame, font size and
  // angle), so they are worked out once here instead of at every measure of
  // every label.
  box.setMargin2(box.resolveMargin(box.getMarginLeft(), 3),
                 box.resolveMargin(box.getMarginRight(), 1),
                 box.resolveMargin(box.getMarginTop(), 0),
                 box.resolveMargin(box.getMarginBottom(), 2));
  const double inQuadrant = std::fmod(box.getFontAngle(), 90.0);
  const bool upright = !(inQuadrant >= 10 && inQuadrant <= 80);
  // The labels in value order, as getAllLabelValues lists them.
  for (const auto& [v, raw] : labels_) {
    if (raw.empty() || raw.compare(0, 2, "~~") == 0) continue;
    const std::string text = formatLabelText(raw.c_str(), false, v);
    if (text.empty()) continue;
    const int32_t a = getRoundedAngle(v);
    const double t = a * kPi / 180;
    box.setText(text.c_str());
    box.setAlignment(labelAlignment(a));
    box.setPos(heldCoor(cx + dist * std::sin(t)), heldCoor(cy - dist * std::cos(t)));
    LabelArea area;
    area.count = box.paintWithOutline(drawArea_, upright, area.coords);
    area.alignment = box.getAlignment();
    labelAreas_.emplace_back(v, area);
  }
}

// --- zones ----------------------------------------------------------------------------

void AngularAxisImpl::drawZones(int32_t cx, int32_t cy, int32_t r, bool polygonGrid) {
  if (zones_.empty()) return;
  Axis* radial = chart_->radialAxis();
  const DoubleArray spokeArray = getLabelValues(false, false);
  const std::vector<double> spokes(spokeArray.begin(), spokeArray.end());
  for (const Zone& zone : zones_) {
    const double r1 = zone.startRadius != MissingValue ? radial->getCoor(zone.startRadius) : 0;
    const double r2 = zone.endRadius != MissingValue ? radial->getCoor(zone.endRadius) : r;
    if (polygonGrid && spokes.size() >= 3) {
      drawPolygonZone(zone, cx, cy, r1, r2,
                      DoubleArray(static_cast<int32_t>(spokes.size()), spokes.data()));
      continue;
    }
    double a1 = valueToAngle(zone.startValue);
    double a2 = valueToAngle(zone.endValue);
    if (!std::isfinite(a1) || !std::isfinite(a2)) continue;
    if (isReversed()) std::swap(a1, a2);
    const int32_t ri1 = static_cast<int32_t>(r1);
    const int32_t ri2 = static_cast<int32_t>(r2);
    drawArea_->ringSector(cx, cy, ri1, ri1, ri2, ri2, a1, a2, zone.edgeColor, zone.fillColor);
  }
}

void AngularAxisImpl::drawPolygonZone(const Zone& zone, int32_t cx, int32_t cy, double r1,
                                      double r2, DoubleArray spokes) {
  const int32_t m = spokes.size();
  const double lo = std::min(minimum_, maximum_);
  const double hi = std::max(minimum_, maximum_);
  const double span = hi - lo;
  auto wrap = [&](double v) {
    if (v >= lo && v <= hi) return v;
    v = std::fmod(v - lo, span);
    if (v < 0) v += span;
    return v + lo;
  };
  const double s = wrap(zone.startValue);
  const double e = wrap(zone.endValue);
  if (!std::isfinite(s) || !std::isfinite(e)) return;
  const bool reversed = isReversed();

  struct UnitPoint {
    double direction;  // degrees
    double factor;
  };
  std::vector<UnitPoint> outline;
  auto firstAtLeast = [&](double v) {
    return static_cast<int32_t>(std::lower_bound(spokes.begin(), spokes.end(), v) - spokes.begin());
  };
  auto spokeAngle = [&](int32_t i) { return valueToAngle(spokes[((i % m) + m) % m]); };
  // The point of value v on the chord between the spokes around it; none
  // when those spokes are more than half a turn apart.
  auto chordPoint = [&](double v, int32_t i) {
    const double aPrev = spokeAngle(i - 1);
    const double aS = valueToAngle(v);
    const double aNext = spokeAngle(i);
    const double between = degreesMod360(reversed ? aPrev - aNext : aNext - aPrev);
    const double off = degreesMod360(reversed ? aS - aNext : aNext - aS);
    if (between > 180) return;
    const double half = between / 2 * kPi / 180;
    outline.push_back({aS, std::cos(half) / std::cos(half - off * kPi / 180)});
  };

  int32_t i = firstAtLeast(s);
  if (i == m || spokes[i] != s) chordPoint(s, i);
  const int32_t j = firstAtLeast(e);
  if (e < s && i % m == j % m) {
    outline.push_back({spokeAngle(i), 1});
    i = (i + 1) % m;
  }
  for (int32_t k = i % m; k != j % m; k = (k + 1) % m) outline.push_back({spokeAngle(k), 1});
  if (j < m && spokes[j] == e)
    outline.push_back({spokeAngle(j), 1});
  else
    chordPoint(e, j);

  std::vector<double> xs;
  std::vector<double> ys;
  auto add = [&](const UnitPoint& p, double radius) {
    const double t = p.direction * kPi / 180;
    xs.push_back(cx + p.factor * radius * std::sin(t));
    ys.push_back(cy - p.factor * radius * std::cos(t));
  };
  for (const UnitPoint& p : outline) add(p, r2);
  if (r1 == 0) {
    xs.push_back(cx);
    ys.push_back(cy);
  } else {
    for (auto it = outline.rbegin(); it != outline.rend(); ++it) add(*it, r1);
  }
  drawArea_->polygon(DoubleArray(static_cast<int32_t>(xs.size()), xs.data()),
                     DoubleArray(static_cast<int32_t>(ys.size()), ys.data()), zone.edgeColor,
                     zone.fillColor);
}

// --- image maps -------------------------------------------------------------------------

const AngularAxisImpl::LabelArea* AngularAxisImpl::labelArea(double v) const {
  const auto it = std::lower_bound(labelAreas_.begin(), labelAreas_.end(), v,
                                   [](const auto& entry, double key) { return entry.first < key; });
  return it != labelAreas_.end() && it->first == v ? &it->second : nullptr;
}

const char* AngularAxisImpl::getHTMLImageMap(const char* url, const char* queryFormat,
                                             const char* extraAttr, int32_t offsetX,
                                             int32_t offsetY) {
  if (url && std::strcmp(url, "{disable}") == 0) return nullptr;
  const std::string query = applyDefaultTemplate(queryFormat, "value={value}&label={label}");
  const std::string href = mergeUrlQuery(url, query.c_str());
  imageMapOut_.rewind();
  const DoubleArray all = getAllLabelValues();
  const std::vector<double> values(all.begin(), all.end());
  for (const double v : values) {
    const LabelArea* found = labelArea(v);
    if (found == nullptr) continue;
    const LabelArea& area = *found;
    const AreaTextExpander expand = [&](const char* text, uint32_t mode) {
      return expandAxisTemplate(text, mode, v);
    };
    writeImageMapPolygon(imageMapOut_, area.count, area.coords, offsetX, offsetY, href.c_str(),
                         extraAttr, expand);
  }
  return imageMapOut_.text();
}

const char* AngularAxisImpl::getAxisImageMap(int32_t noOfSegments, int32_t mapWidth,
                                             const char* url, const char* queryFormat,
                                             const char* extraAttr, int32_t offsetX,
                                             int32_t offsetY) {
  const int32_t n = std::clamp(noOfSegments, 2, kMaxMapSegments);
  const int64_t ox = int64_t{chart_->getCenterX()} + offsetX;
  const int64_t oy = int64_t{chart_->getCenterY()} + offsetY;
  if (url && std::strcmp(url, "{disable}") == 0) return nullptr;
  const std::string query = applyDefaultTemplate(queryFormat, "value={value}&label={label}");
  const std::string href = mergeUrlQuery(url, query.c_str());

  const double outer = std::clamp(static_cast<double>(chart_->getRadius()) + mapWidth / 2,
                                  -kMaxCoor, kMaxCoor);
  const double inner = std::clamp(outer - mapWidth, -kMaxCoor, kMaxCoor);
  const double step = 360.0 / n;
  const double tolerance = std::fabs(maximum_ - minimum_) / (static_cast<double>(n) * 10000);
  imageMapOut_.rewind();
  for (int32_t k = 0; k < n; ++k) {
    const double a0 = startAngle_ + k * 360.0 / n;
    const double a1 = degreesMod360(a0 + step);
    int32_t buffer[kArcPolygonCapacity];
    const IntArray area = arcToPolygon(buffer, kArcPolygonCapacity, outer, outer, inner, inner,
                                       a0 * kPi / 180, a1 * kPi / 180);
    const double mid = a0 + step / 2;
    const double d = degreesMod360(anticlockwise_ ? startAngle_ - mid : mid - startAngle_);
    double v = minimum_ + (maximum_ - minimum_) * d / 360;
    if (v - std::floor(v) <= tolerance)
      v = std::floor(v);
    else if (std::ceil(v) - v <= tolerance)
      v = std::ceil(v);
    const AreaTextExpander expand = [&](const char* text, uint32_t mode) {
      return expandAxisTemplate(text, mode, v);
    };
    writeImageMapPolygon(imageMapOut_, area.size(), area.data, clampToInt32(ox), clampToInt32(oy),
                         href.c_str(), extraAttr, expand);
  }
  return imageMapOut_.text();
}

}  // namespace zd
