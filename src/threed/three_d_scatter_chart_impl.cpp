// The 3D scatter chart and its groups: creation, the group settings, the
// colours of groups and points, the legend entries, the layout that scales
// the axes to the groups' data, and the text fields of points and legend.
#include "threed/three_d_scatter_chart_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "chart/field_template.h"
#include "chart/legend_box.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "interact/array_math.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kLineColor = static_cast<int32_t>(0xFFFF0001u);
// This colour is an index to palette entry 7, which setEntry7 redefines while drawing, so what it
// paints depends on the last setting of the entry.
constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);
constexpr int32_t kDataColor = static_cast<int32_t>(0xFFFF0008u);

// The groups keep their own copies, so the caller's arrays may go after the call. NaN becomes
// MissingValue here, leaving later code a single marker for a gap.
void copyValues(std::vector<double>& out, DoubleArray values) {
  out.assign(values.begin(), values.end());
  for (double& v : out)
    if (std::isnan(v)) v = MissingValue;
}

// The symbol's own colour: palette entry 7 stays, anything else is taken
// from the group colour when the symbol is rendered.
int32_t symbolColor(int32_t c) { return c == kItemColor ? kItemColor : -1; }

// The legend text of a group: the legend's template with the group's fields.
class ThreeDScatterGroupLegend final : public LegendText {
 public:
  explicit ThreeDScatterGroupLegend(ThreeDScatterGroupImpl* group) : group_(group) {}
  // The returned text lives in text_, so it holds only until the next getText on this object or
  // its end.
  const char* getText(const char* templ, uint32_t mode) override {
    FieldTemplate t(templ, mode);
    // A legend entry stands for no single point, so the item number and the coordinates are passed
    // as 0, and a template that names x prints the format of 0.
    text_ = group_->chart->expandFields(t, *group_, 0, 0, 0, 0);
    return text_.c_str();
  }

 private:
  ThreeDScatterGroupImpl* group_;
  std::string text_;
};

// A legend icon of its own size, the group's symbol drawn in it.
class ResizedSymbol final : public Shape {
 public:
  // Both sizes arrive positive: addLegendEntries skips 0, handles a negative width elsewhere and
  // replaces a negative height by the width. Only the upper limit is therefore applied here.
  ResizedSymbol(ThreeDScatterGroupImpl* group, int32_t width, int32_t height)
      : group_(group),
        // No larger than the symbols the library paints: the legend lays
        // its keys out by these sizes.
        width_(std::min(width, kMaxSymbolImageSize)),
        height_(std::min(height, kMaxSymbolImageSize)) {}
  int32_t getWidth() override { return width_; }
  int32_t getHeight() override { return height_; }
  void paint(DrawArea* d, int32_t x, int32_t y) override {
    // Entry 7 must hold the group's colour before the symbol is drawn, since a symbol with the
    // colour kItemColor reads that entry.
    group_->chart->applyGroupColor(*group_);
    // The symbol is placed by its centre: an icon 15 wide at x = 100 is drawn at 107. The sum is
    // made in 64 bits so that it cannot overflow before it is clamped.
    group_->symbol.draw(d, clampToInt32(int64_t{x} + width_ / 2),
                        clampToInt32(int64_t{y} + height_ / 2), width_, height_);
  }

 private:
  ThreeDScatterGroupImpl* group_;
  int32_t width_;
  int32_t height_;
};

}  // namespace

ThreeDScatterChart* createThreeDScatterChart(int32_t width, int32_t height, int32_t bgColor,
                                             int32_t edgeColor, int32_t raisedEffect) {
  return newThreeDChart<ThreeDScatterChartImpl>(width, height, bgColor, edgeColor, raisedEffect);
}

// --- groups -------------------------------------------------------------------------

ThreeDScatterGroupImpl::ThreeDScatterGroupImpl(ThreeDScatterChartImpl* owner, int32_t groupIndex,
                                               DoubleArray x, DoubleArray y, DoubleArray z,
                                               const char* groupName)
    : index(groupIndex), name(groupName ? groupName : ""), chart(owner) {
  // Each array keeps its own length. Whether the values are pairs or a grid is not settled here;
  // layoutData works from the three counts.
  copyValues(xData, x);
  copyValues(yData, y);
  copyValues(zData, z);
}

void ThreeDScatterGroupImpl::setDataSymbol(int32_t shape, int32_t size, int32_t fill,
                                           int32_t edge, int32_t lineWidth) {
  // With a fill of -1 the group at index 2 gets 0xFFFF000A, that is palette entry 8 + 2. The
  // colour depends on the index, so index has to be set before this call.
  fillColor = fill == -1 ? clampToInt32(int64_t{kDataColor} + index) : fill;
  // An edge of -1 is kept as it is; layoutData replaces it by kLineColor when it renders the
  // symbol.
  edgeColor = edge;
  // The symbol learns only whether fill and edge follow palette entry 7. The actual colours stay
  // in the group and reach the symbol through renderImage in layoutData.
  symbol.setSizedShape(shape, size, symbolColor(fill), symbolColor(edge), lineWidth);
}

void ThreeDScatterGroupImpl::setDataSymbol2(const char* imageFile) {
  // An image brings its own colours. With this fill pointColor gives kNoColor for every z, and the
  // colour axis is not consulted.
  fillColor = kNoColor;
  edgeColor = kLineColor;
  symbol.setImageFile(imageFile);
}

void ThreeDScatterGroupImpl::setDataSymbol3(DrawArea* image) {
  fillColor = kNoColor;
  edgeColor = kLineColor;
  symbol.setImage(image);
}

void ThreeDScatterGroupImpl::setDataSymbol4(IntArray polygon, int32_t size, int32_t fill,
                                            int32_t edge) {
  // Unlike in setDataSymbol, a fill of -1 is not turned into the group's palette entry, so
  // pointColor returns -1 as well.
  fillColor = fill;
  edgeColor = edge;
  symbol.setSizedPolygon(polygon.size(), polygon.data, size, symbolColor(fill),
                         symbolColor(edge));
}

void ThreeDScatterGroupImpl::setSymbolOffset(int32_t offsetX, int32_t offsetY) {
  symbolOffsetX = offsetX;
  symbolOffsetY = offsetY;
}

void ThreeDScatterGroupImpl::setDropLine(int32_t color, int32_t width) {
  dropLineColor = color;
  dropLineWidth = width;
}

// The values are stored unchecked. addLegendEntries interprets zero and negative sizes, and
// applyGroupColor a colour of -1.
void ThreeDScatterGroupImpl::setLegendIcon(int32_t width, int32_t height, int32_t color) {
  legendIconWidth = width;
  legendIconHeight = height;
  legendIconColor = color;
}

bool ThreeDScatterGroupImpl::hasDropLine() const {
  return dropLineColor != kNoColor && dropLineWidth > 0;
}

// --- the chart ------------------------------------------------------------------------

ThreeDScatterChartImpl::~ThreeDScatterChartImpl() = default;

ThreeDScatterGroup* ThreeDScatterChartImpl::addScatterGroup(DoubleArray xData, DoubleArray yData,
                                                            DoubleArray zData, const char* name,
                                                            int32_t symbol, int32_t symbolSize,
                                                            int32_t fillColor,
                                                            int32_t edgeColor) {
  // The index is the group's position in groups_, taken before the group is added. It later
  // decides the default colour and the legend key.
  auto group = std::make_unique<ThreeDScatterGroupImpl>(
      this, static_cast<int32_t>(groups_.size()), xData, yData, zData, name);
  // The symbol is set before the group joins the list, so an exception here frees the group and
  // leaves the chart unchanged.
  group->setDataSymbol(symbol, symbolSize, fillColor, edgeColor, 1);
  groups_.push_back(std::move(group));
  // The pointer stays valid when more groups are added: the vector may move its unique_ptrs, but
  // not the groups they own.
  return groups_.back().get();
}

int32_t ThreeDScatterChartImpl::pointColor(const ThreeDScatterGroupImpl& group, double z) {
  return group.fillColor == kItemColor ? colorAxis_->getColor(z) : group.fillColor;
}

// The legend icon colour wins, then the fill; a fill by z has no single colour and takes that of
// the middle of the colour axis. The axis must be scaled by then, so layoutData calls this only
// after autoScale.
int32_t ThreeDScatterChartImpl::applyGroupColor(const ThreeDScatterGroupImpl& group) {
  int32_t c = group.legendIconColor;
  if (c == -1) {
    c = group.fillColor;
    if (c == kItemColor) {
      // The colour of the middle of the colour scale.
      const double lo = colorAxis_->getMinValue();
      const double hi = colorAxis_->getMaxValue();
      double mid = (lo + hi) / 2;
      // On a log scale the middle is the geometric mean with the sign of lo: 1 to 10000 gives 100
      // rather than 5000.5, and -100 to -1 gives -10. Ends of opposite sign have no such mean, and
      // 1 is used.
      if (colorAxis_->isLogScale()) {
        const double p = lo * hi;
        mid = p < 0 ? 1 : (lo < 0 ? -1 : lo > 0 ? 1 : 0) * std::sqrt(p);
      }
      c = colorAxis_->getColor(mid);
    }
  }
  // Clearing the flag gets past the early return in setEntry7, so the entry is recorded even when
  // the colour is the same as before.
  entry7Set_ = false;  // the legend paints apart from the points
  setEntry7(c);
  return c;
}

void ThreeDScatterChartImpl::setEntry7(int32_t c) {
  // Every later record reads the entry as set here; setting it again to the
  // same colour records nothing new.
  if (entry7Set_ && entry7_ == c) return;
  drawArea_->setColorTable(&c, 1, kItemColor);
  // The cache is updated only after setColorTable has returned; if that throws, the cache does not
  // claim a colour that was never set.
  entry7_ = c;
  entry7Set_ = true;
}

// --- undoing a failed drawing -----------------------------------------------------------

namespace {

// Palette entry 7 as the drawing last set it, and whether a first painting
// is to come (its point list is then empty).
struct SavedScatter final : ThreeDChartImpl::SavedView {
  int32_t entry7 = 0;
  bool entry7Set = false;
  bool paintPending = false;
};

}  // namespace

std::unique_ptr<BaseChartImpl::SavedLayout> ThreeDScatterChartImpl::saveLayout() {
  auto saved = std::make_unique<SavedScatter>();
  saveView(*saved);
  saved->entry7 = entry7_;
  saved->entry7Set = entry7Set_;
  // A negative paint index counts as a painting still to come.
  saved->paintPending = paintIndex() < 0;
  return saved;
}

void ThreeDScatterChartImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  // The cast relies on the object coming from saveLayout of this class.
  auto& s = *static_cast<SavedScatter*>(saved);
  // The cached entry goes back together with the view. If it kept a later colour, setEntry7 could
  // take a needed change for a repetition and skip it.
  entry7_ = s.entry7;
  entry7Set_ = s.entry7Set;
  // Points collected by the failed attempt are dropped, or the next painting would add to them. A
  // list from an earlier, finished painting is kept.
  if (s.paintPending) points_.clear();
  restoreView(s);
}

void ThreeDScatterChartImpl::addLegendEntries() {
  LegendBox* legend = getLegend();
  for (auto& owned : groups_) {
    ThreeDScatterGroupImpl& g = *owned;
    // This comes before the legend test because a group without a legend entry needs its symbol
    // image too, and getImage below relies on it.
    g.symbol.createImage(drawArea_);
    if (!legend || g.name.empty() || g.legendIconWidth == 0 || g.legendIconHeight == 0) continue;
    // Keys are 10000 apart: the first group has 10000, the third 30000. The product is made in 64
    // bits and clamped, as a very large index would overflow 32.
    const int32_t key = clampToInt32((int64_t{g.index} + 1) * 10000);
    // The legend owns text and icon from the call on, also when it fails.
    auto text = std::make_unique<ThreeDScatterGroupLegend>(&g);
    if (g.legendIconWidth < 0) {
      legend->addEntry(key, text.release(), kNoColor, 0, g.symbol.getImage());
    } else {
      // A width of 20 with a height of -1 gives an icon of 20 by 20.
      const int32_t h = g.legendIconHeight < 0 ? g.legendIconWidth : g.legendIconHeight;
      // The icon is created while text is still held by its unique_ptr, so a failed allocation
      // here leaks neither of them.
      auto icon = std::make_unique<ResizedSymbol>(&g, g.legendIconWidth, h);
      legend->insertEntry(key, text.release(), kNoColor, 0, icon.release());
    }
  }
}

void ThreeDScatterChartImpl::layoutData() {
  // An axis that no group widens keeps these starting values, and autoScale receives them as they
  // are.
  double lo[3] = {MissingValue, MissingValue, MissingValue};
  double hi[3] = {-MissingValue, -MissingValue, -MissingValue};
  auto widen = [&](int axis, double a, double b) {
    lo[axis] = std::min(lo[axis], a);
    hi[axis] = std::max(hi[axis], b);
  };
  auto values = [](const std::vector<double>& v) {
    return DoubleArray(static_cast<int32_t>(v.size()), v.data());
  };
  for (const auto& owned : groups_) {
    const ThreeDScatterGroupImpl& g = *owned;
    // The counts are doubles so that nz / ny below is not cut to a whole number.
    const double nx = static_cast<double>(g.xData.size());
    const double ny = static_cast<double>(g.yData.size());
    const double nz = static_cast<double>(g.zData.size());
    // Without x values the columns are numbered from 0: 12 z values over 4 y values give x from 0
    // to 2. The test on ny and nz prevents a division by zero and a negative upper end. The y axis
    // is treated the same way below.
    if (nx > 0)
      widen(0, arrayMin(values(g.xData)), arrayMax(values(g.xData)));
    else if (ny > 0 && nz >= ny)
      widen(0, 0, nz / ny - 1);
    if (ny > 0)
      widen(1, arrayMin(values(g.yData)), arrayMax(values(g.yData)));
    else if (nx > 0 && nz >= nx)
      widen(1, 0, nz / nx - 1);
    widen(2, arrayMin(values(g.zData)), arrayMax(values(g.zData)));
  }
  xAxis_->autoScale(lo[0], hi[0]);
  yAxis_->autoScale(lo[1], hi[1]);
  zAxis_->autoScale(lo[2], hi[2]);
  // The colour axis gets the z range, as points are coloured by z.
  colorAxis_->autoScale(lo[2], hi[2]);
  xAxis_->applySyncedScale();
  yAxis_->applySyncedScale();
  zAxis_->applySyncedScale();
  for (auto& owned : groups_) {
    ThreeDScatterGroupImpl& g = *owned;
    // This needs the colour axis scaled above, and it must precede renderImage so that entry 7
    // holds this group's colour rather than the previous one's.
    applyGroupColor(g);
    g.symbol.renderImage(drawArea_, g.fillColor, g.edgeColor == -1 ? kLineColor : g.edgeColor);
  }
}

// --- fields ---------------------------------------------------------------------------

std::string ThreeDScatterChartImpl::expandFields(FieldTemplate& templ,
                                                 const ThreeDScatterGroupImpl& group,
                                                 int32_t item, double x, double y, double z) {
  ValueFormatter* formatter = getValueFormatter();
  auto number = [&](double v) { templ.replaceField(formatter->format(templ.fieldBuffer(), v)); };
  auto label = [&](AxisImpl& axis, double v) {
    // An axis may have no label for the value; the field then becomes empty instead of staying in
    // the text.
    const char* text = axis.formatTickLabel(templ.fieldBuffer(), v);
    templ.replaceField(text ? text : "");
  };
  while (const char* f = templ.nextField()) {
    // The name lives in the template until the next field.
    const std::string field = f;
    // The fixed names are tried first, so formatExtraField sees only the others. Its result is
    // ignored, and an unknown name does not stop the loop.
    if (field == "x") number(x);
    else if (field == "y") number(y);
    else if (field == "z") number(z);
    else if (field == "xLabel") label(*xAxis_, x);
    else if (field == "yLabel") label(*yAxis_, y);
    else if (field == "zLabel") label(*zAxis_, z);
    else if (field == "dataSetName" || field == "name") templ.replaceField(group.name.c_str());
    else if (field == "dataItem") number(item);
    else if (field == "dataSetNo" || field == "dataSet") number(group.index);
    else (void)formatExtraField(&templ, formatter, group.index, item, field.c_str());
  }
  // Computed fields come last, once the loop has dealt with the plain ones.
  const char* text = templ.expandComputedFields(formatter);
  // The result is returned as a string of its own, so it does not depend on the template's buffer.
  return text ? text : "";
}

}  // namespace zd
