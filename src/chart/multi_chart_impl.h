// MultiChartImpl: a chart whose body is made of other charts. Each member is
// rendered on its own surface and merged into this chart's surface at its
// position; image map, hot spots and chart model come from the members,
// shifted by their positions. The members are not owned: they must outlive
// the multi-chart, which on destruction only drops their pointer back to it.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/base_chart_impl.h"
#include "chart/multi_chart.h"

namespace zd {

class MultiChartImpl : public MultiChart, public BaseChartImpl {
 public:
  MultiChartImpl() = default;
  ~MultiChartImpl() override;

  // --- BaseChart -----------------------------------------------------------
  void destroy() override { delete this; }
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                double y) override;
  double getAttribute(int32_t code) override;
  void writeJsChartModel(JsonWriter* writer) override;

  // --- MultiChart ----------------------------------------------------------
  void addChart(int32_t x, int32_t y, BaseChart* chart) override;
  BaseChart* getChart(int32_t index) override;
  int32_t getChartCount() override;
  void setMainChart(BaseChart* chart) override { mainChart_ = chart; }
  int32_t getAbsChartOffsetX(BaseChart* chart) override;
  int32_t getAbsChartOffsetY(BaseChart* chart) override;

  // --- chart-type hooks ----------------------------------------------------
  void addLegendEntries() override;
  void layoutChart() override;
  void drawChart() override;
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;
  // The members lay out and paint inside this chart's drawing: each one's
  // drawing is held open until this one ends, and given back with it.
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;

 private:
  struct Member {
    int32_t x;
    int32_t y;
    BaseChart* chart;  // not owned
  };

  struct Offset {
    int32_t x;
    int32_t y;
  };

  // The chart's position in this multi-chart plus this one's own absolute
  // offset; (0, 0) for a non-member, for this chart itself and for a call
  // that re-enters while an offset is being computed.
  Offset absChartOffset(BaseChart* chart);
  // The first member entry that holds the chart, or null.
  const Member* findMember(const BaseChart* chart) const;
  // The body edge (class 0x200) as the main chart sees it.
  double mainChartEdge(int32_t code);

  std::vector<Member> members_;
  BaseChart* mainChart_ = nullptr;  // not owned
  bool offsetGuard_ = false;
  bool hotSpotGuard_ = false;
  // Set while getAttribute asks the main chart or the members, so that a
  // chart that reaches itself again answers as a chart without main chart.
  bool attributeGuard_ = false;
  // Set while saveLayout holds the members' drawings, so that a member that
  // leads back here holds nothing twice.
  bool savingGuard_ = false;
};

}  // namespace zd
