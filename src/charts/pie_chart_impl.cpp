// The pie chart object: creation, its settings, the data and the sectors'
// fractions, legend entries, the fields of sector templates, the image map
// and the painting order of the body.
#include "charts/pie_chart_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "chart/legend_box.h"
#include "charts/sector_surfaces.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// The colour of sector 0; sector i gets this plus i, so sector 3 has 0xFFFF000B.
constexpr int32_t kFirstDataColor = static_cast<int32_t>(0xFFFF0008u);
// Legend positions of the sectors are this far apart, in sector order.
constexpr int64_t kLegendStep = 10000;
constexpr int64_t kLastListedPosition = 0x7FFFFFFE;

constexpr const char* kDefaultQuery =
    "sector={sector}&label={label}&value={value}&percent={percent}";

}  // namespace

// release gives up ownership, so the caller has to destroy the chart.
PieChart* createPieChart(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                         int32_t raisedEffect) {
  return newChart<PieChartImpl>(width, height, bgColor, edgeColor, raisedEffect).release();
}

PieChartImpl::PieChartImpl() { labelStyle_.setBackground(-1, -1, 0); }

PieChartImpl::~PieChartImpl() = default;

// --- settings ---------------------------------------------------------------------

void PieChartImpl::setPieSize(int32_t x, int32_t y, int32_t r) { setDonutSize(x, y, r, 0); }

void PieChartImpl::setDonutSize(int32_t x, int32_t y, int32_t r, int32_t r2) {
  settings_.centerX = x;
  settings_.centerY = y;
  const int32_t outer = std::max(r, r2);
  const int32_t inner = std::min(r, r2);
  settings_.radius = outer <= 0 ? 1 : outer;
  settings_.innerRadius = inner < 0 ? 0 : inner;
}

// The default angle goes by the depth as passed, not by the resolved one: -1 counts as 3D and
// gives 45, 0 gives 0. At a height of 600 a depth of -1 becomes 30; heights below 20 still get 1.
void PieChartImpl::set3D(int32_t depth, double angle, bool shadowMode) {
  if (!std::isfinite(angle)) return;
  const double d = depth == -1 ? std::max(height_ / 20, 1) : depth;
  settings_.angle3D = angle == -1 ? (depth != 0 ? 45 : 0) : angle;
  settings_.depth = d;
  settings_.shadowMode = shadowMode;
}

void PieChartImpl::set3D2(DoubleArray depths, double angle, bool shadowMode) {
  if (!std::isfinite(angle)) return;
  // All depths are checked before anything is stored, so one bad depth cannot leave a half-changed
  // setting.
  for (const double d : depths)
    if (!std::isfinite(d)) return;
  settings_.sectorDepths.assign(depths.begin(), depths.end());
  settings_.angle3D = angle == -1 ? 45 : angle;
  settings_.shadowMode = shadowMode;
}

void PieChartImpl::setSectorStyle(int32_t shading, int32_t edgeColor, int32_t edgeWidth) {
  if (shading != -1) settings_.shading = shading;
  if (edgeColor != -1) settings_.edgeColor = edgeColor;
  if (edgeWidth != -1) settings_.edgeWidth = edgeWidth;
}

// The sign of the stored angle carries the direction: clockwise lies in [0, 360), anticlockwise in
// [-360, 0). 90 is stored as 90 or -270, and 0 anticlockwise as -360, so the two directions never
// share a value.
void PieChartImpl::setStartAngle(double angle, bool clockwise) {
  if (!std::isfinite(angle)) return;
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360;
  // A tiny negative angle rounds up to a whole turn, which is 0 again.
  if (a >= 360) a = 0;
  settings_.startAngle = clockwise ? a : a - 360;
}

// A group of one sector. Groups add up in the order of the calls; neither this nor setExplodeGroup
// replaces an earlier entry, and setData keeps them.
void PieChartImpl::setExplode(int32_t sector, int32_t distance) {
  settings_.explodeGroups.push_back({sector, sector, distance});
}

void PieChartImpl::setExplodeGroup(int32_t first, int32_t last, int32_t distance) {
  settings_.explodeGroups.push_back({first, last, distance});
}

void PieChartImpl::setLabelFormat(const char* format) { labelStyle_.setText(format); }

TextBox* PieChartImpl::setLabelStyle(const char* font, double fontSize, int32_t fontColor) {
  labelStyle_.setFontStyle(font, 0);
  labelStyle_.setFontSize(fontSize, 0);
  labelStyle_.setFontColor(fontColor);
  return &labelStyle_;
}

// 0x8014 selects the side layout with position 20. A negative position is below 0x8000 and so goes
// to the circular layout. The bounds set by setLabelLayout stay.
void PieChartImpl::setLabelPos(int32_t pos, int32_t joinLineColor) {
  if (pos >= 0x8000) {
    settings_.labelLayout = 0;
    settings_.labelPos = pos & 0x7FFF;
  } else {
    settings_.labelLayout = 1;
    settings_.labelPos = pos;
  }
  settings_.joinLineColor = joinLineColor;
}

void PieChartImpl::setLabelLayout(int32_t layout, int32_t pos, int32_t topBound,
                                  int32_t bottomBound) {
  settings_.labelLayout = layout;
  settings_.labelPos = pos;
  settings_.topBound = topBound;
  settings_.bottomBound = bottomBound;
}

void PieChartImpl::setJoinLine(int32_t color, int32_t width) {
  settings_.joinLineColor = color;
  settings_.joinLineWidth = width;
}

void PieChartImpl::setLineColor(int32_t edgeColor, int32_t joinLineColor) {
  if (edgeColor != -1) settings_.edgeColor = edgeColor;
  if (joinLineColor != -1) settings_.joinLineColor = joinLineColor;
}

// --- data -------------------------------------------------------------------------

void PieChartImpl::setData(DoubleArray data, const char* const* labels) {
  setData(data, StringArray(labels ? data.len : 0, labels));
}

// The labels are packed into one string and each sector keeps the offset of its own, which stays
// right when the string's storage moves. Offset 0 holds a lone terminator, the empty label shared
// by sectors with a null, empty or absent one. Labels "ab", "" and null give the offsets 1, 0 and
// 0.
void PieChartImpl::setData(DoubleArray data, StringArray labels) {
  const int32_t n = std::max(data.len, 0);
  // An upper bound on the packed size: the leading terminator, then each label with its own.
  // Reserving it keeps the appends below from reallocating.
  size_t length = 1;
  for (int32_t i = 0; i < n && i < labels.len; ++i)
    if (labels[i]) length += std::strlen(labels[i]) + 1;
  // Made aside and swapped in, so that data that does not fit leaves the
  // chart as it was; the sectors made are never moved.
  std::string text;
  text.reserve(length);
  text.push_back('\0');
  std::vector<SectorImpl> made(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    // Unsigned: the palette index of a sector far down a long list wraps
    // rather than overflowing.
    const auto color = static_cast<int32_t>(static_cast<uint32_t>(kFirstDataColor) +
                                            static_cast<uint32_t>(i));
    const char* label = i < labels.len ? labels[i] : nullptr;
    size_t at = 0;
    if (label && label[0]) {
      at = text.size();
      text.append(label).push_back('\0');
    }
    made[static_cast<size_t>(i)].setData(data[i], at, color);
  }
  // Both are swapped together, since the new sectors' offsets only fit the new text, and after
  // everything that can throw. The old sectors die with the local vector, so pointers from
  // getSector end here.
  labels_.swap(text);
  sectors_.swap(made);
}

Sector* PieChartImpl::getSector(int32_t index) {
  if (index < 0 || index >= sectorCount()) return nullptr;
  return &sectors_[static_cast<size_t>(index)];
}

// Shares go by absolute value: 30, -10 and a missing value give 0.75, 0.25 and 0. When the total
// is 0, as with all values zero or missing, each sector gets an equal share, the missing ones
// included, and nothing is divided by 0.
void PieChartImpl::computeFractions() {
  double total = 0;
  double largest = 0;
  for (const SectorImpl& s : sectors_) {
    if (s.isMissing()) continue;
    total += std::fabs(s.value);
    largest = std::max(largest, std::fabs(s.value));
  }
  // Values near the largest double add up past it; their shares are then
  // taken from the sum of the values scaled by the largest.
  double scale = 1;
  // Two values of 1e308 overflow the total; scaled by 1e-308 they add up to 2 and get 0.5 each.
  if (!std::isfinite(total)) {
    scale = 1 / largest;
    total = 0;
    for (const SectorImpl& s : sectors_)
      if (!s.isMissing()) total += std::fabs(s.value) * scale;
  }
  const double even = sectors_.empty() ? 0 : 1.0 / static_cast<double>(sectors_.size());
  for (SectorImpl& s : sectors_) {
    if (total == 0)
      s.fraction = even;
    else
      s.fraction = s.isMissing() ? 0 : std::fabs(s.value) * scale / total;
  }
}

// What a failed drawing gives back: the sectors' layout, when the drawing
// was to make it (the shares come with the legend pass, the rest with the
// layout).
class PieChartImpl::PendingLayout final : public SavedLayout {
 public:
  // True when the shares were not yet worked out as the drawing began, so a failure has to drop
  // them too; false keeps those of an earlier legend pass.
  explicit PendingLayout(bool pendingShares) : shares(pendingShares) {}
  const bool shares;
};

// Null means the layout was finished before this drawing, so a failure has nothing to take back.
std::unique_ptr<BaseChartImpl::SavedLayout> PieChartImpl::saveLayout() {
  if (layoutDone_) return nullptr;
  return std::make_unique<PendingLayout>(!legendLaidOut_);
}

// The cast relies on saveLayout making nothing but PendingLayout objects. A null leaves the
// sectors untouched.
void PieChartImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  const bool shares = static_cast<PendingLayout*>(saved)->shares;
  for (SectorImpl& s : sectors_) s.forgetLayout(shares);
}

// The shares are worked out before the legend is looked up, so a chart without one has them as
// well.
void PieChartImpl::addLegendEntries() {
  computeFractions();
  LegendBox* legend = legendBox();
  if (!legend) return;
  for (int32_t i = 0; i < sectorCount(); ++i) {
    SectorImpl& s = sectorAt(i);
    if (s.isMissing() || labelOf(s)[0] == '\0') continue;
    // The position comes from the sector's index, so a skipped sector leaves a gap: with sector 1
    // unlabelled the entries stand at 10000 and 30000. The product is taken in 64 bits and capped
    // to fit 32; sectors from index 214748 on share the last position.
    const int64_t position = std::min(kLegendStep * (int64_t{i} + 1), kLastListedPosition);
    legend->insertEntry(static_cast<int32_t>(position), new SectorLegend(this, i), s.color, 0,
                        nullptr);
  }
}

// --- fields -----------------------------------------------------------------------

std::string PieChartImpl::formatSectorFields(FieldTemplate& templ, int32_t index) {
  // Null for an index outside the sectors. The label, value and percent fields then fall through
  // to formatExtraField, while sector and dataSet still print the index.
  SectorImpl* s = index >= 0 && index < sectorCount() ? &sectorAt(index) : nullptr;
  while (const char* field = templ.nextField()) {
    if (s && (std::strcmp(field, "label") == 0 || std::strcmp(field, "dataSetName") == 0)) {
      templ.replaceField(labelOf(*s));
    } else if (s && std::strcmp(field, "value") == 0) {
      templ.replaceField(formatter_.format(templ.fieldBuffer(), s->value));
    } else if (s && std::strcmp(field, "percent") == 0) {
      // The field's own format wins; "2" serves only when it has none.
      const char* format = templ.fieldBuffer()[0] ? templ.fieldBuffer() : "2";
      templ.replaceField(formatter_.format(format, s->percent()));
    } else if (std::strcmp(field, "sector") == 0 || std::strcmp(field, "dataSet") == 0) {
      templ.replaceField(formatter_.format(templ.fieldBuffer(), index));
    } else {
      formatExtraField(&templ, &formatter_, -1, index, field);
    }
  }
  // Runs after the loop, once the plain fields have been replaced. A std::string must not be made
  // from null, hence the empty text.
  const char* text = templ.expandComputedFields(&formatter_);
  return text ? text : "";
}

// --- image map ----------------------------------------------------------------------

const char* PieChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                           const char* extraAttr, int32_t offsetX,
                                           int32_t offsetY) {
  if (sectors_.empty() || (url && std::strcmp(url, "{disable}") == 0)) return nullptr;
  const std::string query = applyDefaultTemplate(queryFormat, kDefaultQuery);
  const std::string href = mergeUrlQuery(url, query.c_str());
  qor::ostrstream& out = imageMapStream();
  // The stream is shared between calls, so it is rewound before the new map is written.
  out.rewind();
  // One buffer for the shapes of all the sectors, so that making the map
  // leaves nothing behind in them.
  std::string shape;
  for (int32_t i = 0; i < sectorCount(); ++i) {
    SectorImpl& s = sectorAt(i);
    if (s.isMissing()) continue;
    // Reads i by reference when called, so it has to be used before the loop moves on. Each text
    // gets a fresh template, because resolving the fields works through it from front to back.
    const AreaTextExpander expand = [&](const char* text, uint32_t mode) {
      FieldTemplate templ(text, mode);
      return formatSectorFields(templ, i);
    };
    s.writeImageCoor(shape, offsetX, offsetY);
    writeImageMapArea(out, shape.c_str(), href.c_str(), extraAttr, expand);
    // The label's coordinates reuse the buffer, so the sector's area has to be written out first.
    // A label without an area returns false and adds nothing.
    if (s.writeLabelCoor(shape, offsetX, offsetY))
      writeImageMapArea(out, shape.c_str(), href.c_str(), extraAttr, expand);
  }
  return out.text();
}

// --- painting -----------------------------------------------------------------------

const TextBoxImpl& PieChartImpl::labelStyleOf(const SectorImpl& s) const {
  // A sector with a label style of its own uses that; the others share the chart's.
  const SectorLabel* own = s.styledLabel();
  return own ? *own : labelStyle_;
}

void PieChartImpl::drawChart() {
  DrawArea* d = getChartDrawArea();
  // The surfaces of all sectors are built and painted as one set, not sector by sector. The labels
  // follow in a pass of their own, so no sector's body covers a neighbour's label.
  paintSectorSurfaces(d, buildSectorSurfaces(d, sectors_, sectorDefaults_, frontDirection_,
                                             !settings_.sectorDepths.empty()));
  for (int32_t i = 0; i < sectorCount(); ++i) drawLabel(sectorAt(i), i);
}

}  // namespace zd
