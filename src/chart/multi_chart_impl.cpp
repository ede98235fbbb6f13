/*
 * Draws a set of charts as one picture and answers questions about that picture by asking them.
 * Each member renders on its own surface, which is merged here at the member's position; image
 * map, hot spots, chart model and body edges are likewise passed on with shifted coordinates.
 * Drawing walks the member list in the order of adding, and hot spots walk it backwards. Members
 * may be multi-charts themselves, so a call can lead back to the chart that started it; guard
 * flags held for one scope end such loops.
 */
#include "chart/multi_chart_impl.h"

#include <algorithm>
#include <memory>

#include "chart/json_writer.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Holds a re-entrancy flag set for one scope, so that every return path
// clears it.
class FlagScope {
 public:
  // The destructor clears the flag instead of restoring its former value, so a caller must test
  // the flag and return before it builds the scope.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

constexpr int32_t kClassCornerRadius = 0x100;
constexpr int32_t kClassBodyEdge = 0x200;

int32_t addClamped(int32_t a, int32_t b) {
  return clampToInt32(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

}  // namespace

MultiChartImpl::~MultiChartImpl() {
  // Members outlive us; leave none of them pointing at a dead parent.
  MultiChart* self = this;
  for (const Member& m : members_) {
    auto* impl = dynamic_cast<BaseChartImpl*>(m.chart);
    // A member may by now name another multi-chart as its parent, and that link must survive.
    // Charts not built on BaseChartImpl make the cast null and are skipped.
    if (impl && impl->parentChart() == self) impl->setParentChart(nullptr);
  }
}

// --- members ---------------------------------------------------------------

void MultiChartImpl::addChart(int32_t x, int32_t y, BaseChart* chart) {
  if (!chart) return;
  members_.push_back({x, y, chart});
  chart->setParentChart(this);
}

BaseChart* MultiChartImpl::getChart(int32_t index) {
  if (index == -1) return mainChart_;
  if (index < 0 || static_cast<size_t>(index) >= members_.size()) return nullptr;
  return members_[static_cast<size_t>(index)].chart;
}

int32_t MultiChartImpl::getChartCount() { return static_cast<int32_t>(members_.size()); }

const MultiChartImpl::Member* MultiChartImpl::findMember(const BaseChart* chart) const {
  for (const Member& m : members_)
    if (m.chart == chart) return &m;
  return nullptr;
}

// --- absolute offsets ------------------------------------------------------

MultiChartImpl::Offset MultiChartImpl::absChartOffset(BaseChart* chart) {
  // The flag stays set while the parent is asked below, so multi-charts that contain each other
  // end with (0, 0) instead of endless recursion.
  if (offsetGuard_) return {0, 0};
  FlagScope guard(offsetGuard_);
  const BaseChart* self = this;
  if (chart == self) return {0, 0};
  const Member* m = findMember(chart);
  if (!m) return {0, 0};
  Offset result{m->x, m->y};
  if (MultiChart* parent = parentChart()) {
    // The parent looks this chart up among its own members and adds its own parent's share in
    // turn. A member at x 10 in a multi-chart that sits at x 100 in an outermost one gets 110.
    result.x = addClamped(result.x, parent->getAbsChartOffsetX(this));
    result.y = addClamped(result.y, parent->getAbsChartOffsetY(this));
  }
  return result;
}

int32_t MultiChartImpl::getAbsChartOffsetX(BaseChart* chart) { return absChartOffset(chart).x; }

int32_t MultiChartImpl::getAbsChartOffsetY(BaseChart* chart) { return absChartOffset(chart).y; }

// --- hot spots -------------------------------------------------------------

int32_t MultiChartImpl::resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                              double y) {
  if (hotSpotGuard_) return -1;
  FlagScope guard(hotSpotGuard_);
  // Members added later lie on top, so they are asked first.
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
    const double left = it->x;
    const double top = it->y;
    // The last pixel still counts as inside: at x 100 and width 50 a member covers 100 to 149.
    const double right = left + static_cast<double>(it->chart->getWidth()) - 1.0;
    const double bottom = top + static_cast<double>(it->chart->getHeight()) - 1.0;
    if (x < left || x > right || y < top || y > bottom) continue;
    const int32_t result = it->chart->resolveDynamicHotSpot(id, handler, x - left, y - top);
    if (result != -1) return result;
  }
  return -1;
}

// --- attributes ------------------------------------------------------------

double MultiChartImpl::getAttribute(int32_t code) {
  const int32_t cls = code & ~0xFF;
  if (cls == kClassCornerRadius) return BaseChartImpl::getAttribute(code);
  if (cls != kClassBodyEdge) return 0;
  // A main chart that leads back here (directly or through other
  // multi-charts) would ask forever; the inner call answers plainly.
  if (attributeGuard_) return BaseChartImpl::getAttribute(code);
  FlagScope guard(attributeGuard_);
  return mainChartEdge(code);
}

double MultiChartImpl::mainChartEdge(int32_t code) {
  const int32_t alignment = code & 0xFF;
  const BaseChart* self = this;
  // This chart as its own main chart, but without members, must stop here too: the union below
  // would return its start value.
  if (!mainChart_ || (mainChart_ == self && members_.empty()))
    return BaseChartImpl::getAttribute(code);

  if (mainChart_ == self) {
    // The edge of the union of the members' plot areas.
    const bool smallest = alignment == 4 || alignment == 8;
    const bool horizontal = alignment == 4 || alignment == 6;
    // The start values lose against the first member's edge. Members at x 10 and 300 with left
    // edges at 50 and 40 give 60 and 340, so alignment 4 returns 60.
    double edge = smallest ? 1e308 : -1e308;
    for (const Member& m : members_) {
      const double v = m.chart->getAttribute(code) + (horizontal ? m.x : m.y);
      edge = smallest ? std::min(edge, v) : std::max(edge, v);
    }
    return edge;
  }

  if (const Member* m = findMember(mainChart_)) {
    const bool vertical = alignment == 2 || alignment == 8;
    return m->chart->getAttribute(code) + (vertical ? m->y : m->x);
  }
  // A main chart outside the member list has no position here, so its edge comes back unshifted.
  return mainChart_->getAttribute(code);
}

// --- chart model -----------------------------------------------------------

void MultiChartImpl::writeJsChartModel(JsonWriter* writer) {
  if (!writer) return;
  writer->addKey("charts");
  writer->beginArray();
  for (const Member& m : members_) {
    const Offset offset = absChartOffset(m.chart);
    writer->beginObject();
    writer->addIntMember("x", offset.x);
    writer->addIntMember("y", offset.y);
    writer->addKey("c");
    writer->beginObject();
    // The member writes only its keys, so the object around them is opened and closed here. This
    // method in turn writes "charts" into an object its caller has opened, which lets multi-charts
    // nest.
    m.chart->writeJsChartModel(writer);
    writer->endObject();
    writer->endObject();
  }
  writer->endArray();
}

// --- hooks -----------------------------------------------------------------

void MultiChartImpl::addLegendEntries() {
  for (const Member& m : members_) (void)m.chart->layoutLegend();
}

void MultiChartImpl::layoutChart() {
  for (const Member& m : members_) m.chart->layout();
}

void MultiChartImpl::drawChart() {
  DrawArea* target = getChartDrawArea();
  for (const Member& m : members_) {
    // The member renders once; a member rendered before only hands out its
    // surface again.
    DrawArea* surface = m.chart->makeChart3();
    // Later members cover earlier ones, which is why hot spots are asked in reverse. The position
    // is relative to this surface, not the absolute offset.
    target->merge(surface, m.x, m.y, 7, 0);
  }
}

namespace {

class SavedMembers : public BaseChartImpl::SavedLayout {
 public:
  std::vector<std::unique_ptr<BaseChartImpl::HeldDrawing>> held;
};

}  // namespace

std::unique_ptr<BaseChartImpl::SavedLayout> MultiChartImpl::saveLayout() {
  if (savingGuard_) return nullptr;
  FlagScope guard(savingGuard_);
  auto saved = std::make_unique<SavedMembers>();
  saved->held.reserve(members_.size());
  std::vector<BaseChartImpl*> seen;
  seen.reserve(members_.size());
  for (const Member& m : members_) {
    auto* impl = dynamic_cast<BaseChartImpl*>(m.chart);
    // A chart added twice is held once, and this chart is left out should it be its own member.
    if (!impl || impl == this || std::find(seen.begin(), seen.end(), impl) != seen.end())
      continue;
    seen.push_back(impl);
    saved->held.push_back(impl->holdDrawing());
  }
  return saved;
}

void MultiChartImpl::restoreLayout(SavedLayout* saved) noexcept {
  // saveLayout gives null for a re-entered call; otherwise it makes a SavedMembers, which the
  // static_cast below relies on.
  if (!saved) return;
  // The members drawn last give back first.
  auto& held = static_cast<SavedMembers*>(saved)->held;
  for (auto it = held.rbegin(); it != held.rend(); ++it) (*it)->undo();
}

const char* MultiChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                             const char* extraAttr, int32_t offsetX,
                                             int32_t offsetY) {
  qor::ostrstream& out = imageMapStream();
  out.rewind();
  for (const Member& m : members_) {
    out.puts(m.chart->getHTMLImageMap(url, queryFormat, extraAttr, addClamped(offsetX, m.x),
                                      addClamped(offsetY, m.y)));
  }
  return out.text();
}

// --- factory ---------------------------------------------------------------

MultiChart* createMultiChart(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                             int32_t raisedEffect) {
  return newChart<MultiChartImpl>(width, height, bgColor, edgeColor, raisedEffect).release();
}

}  // namespace zd
