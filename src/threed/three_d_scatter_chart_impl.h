// ThreeDScatterChartImpl: the 3D scatter chart on top of the 3D chart base.
// three_d_scatter_chart_impl.cpp holds the chart and its groups, the legend
// entries, the layout that scales the axes to the groups and the text
// fields; three_d_scatter_draw.cpp the drawing of the points from far to
// near with their drop lines, and the image map.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "threed/three_d_chart_impl.h"
#include "threed/three_d_scatter_chart.h"
#include "xy/data_symbol.h"

namespace zd {

class FieldTemplate;
class ThreeDScatterChartImpl;

class ThreeDScatterGroupImpl final : public ThreeDScatterGroup {
 public:
  ThreeDScatterGroupImpl(ThreeDScatterChartImpl* chart, int32_t index, DoubleArray xData,
                         DoubleArray yData, DoubleArray zData, const char* name);

  void setDataSymbol(int32_t symbol, int32_t size, int32_t fillColor, int32_t edgeColor,
                     int32_t lineWidth) override;
  void setDataSymbol2(const char* imageFile) override;
  void setDataSymbol3(DrawArea* image) override;
  void setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                      int32_t edgeColor) override;
  void setSymbolOffset(int32_t offsetX, int32_t offsetY) override;
  void setDropLine(int32_t color, int32_t width) override;
  void setLegendIcon(int32_t width, int32_t height, int32_t color) override;

  [[nodiscard]] bool hasDropLine() const;

  int32_t index;
  std::string name;
  std::vector<double> xData, yData, zData;
  DataSymbol symbol;
  int32_t symbolOffsetX = 0;
  int32_t symbolOffsetY = 0;
  ThreeDScatterChartImpl* chart;
  int32_t fillColor = static_cast<int32_t>(0xFF000000u);
  int32_t edgeColor = static_cast<int32_t>(0xFFFF0001u);
  int32_t dropLineColor = static_cast<int32_t>(0xFF000000u);
  int32_t dropLineWidth = 0;
  int32_t legendIconWidth = -1;
  int32_t legendIconHeight = -1;
  int32_t legendIconColor = -1;
};

class ThreeDScatterChartImpl final : public ThreeDScatterChart, public virtual ThreeDChartImpl {
 public:
  // One drawn point: its projection, group and item, data values and the
  // projected foot of its drop line.
  struct PointRecord {
    double px = 0, py = 0, depth = 0;
    int32_t group = 0;
    int32_t item = 0;
    double x = 0, y = 0, z = 0;
    double baseX = 0, baseY = 0, baseDepth = 0;
  };

  ThreeDScatterChartImpl() = default;
  ThreeDScatterChartImpl(const ThreeDScatterChartImpl&) = delete;
  ThreeDScatterChartImpl& operator=(const ThreeDScatterChartImpl&) = delete;
  ~ThreeDScatterChartImpl() override;

  void destroy() override { delete this; }

  ThreeDScatterGroup* addScatterGroup(DoubleArray xData, DoubleArray yData, DoubleArray zData,
                                      const char* name, int32_t symbol, int32_t symbolSize,
                                      int32_t fillColor, int32_t edgeColor) override;

  // --- chart-type operations -----------------------------------------------------
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  void addLegendEntries() override;
  void layoutData() override;
  void drawData(int32_t backCorner) override;  // three_d_scatter_draw.cpp
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;
  const char* getDataImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override;

  // --- for the groups and the tests ----------------------------------------------
  // Palette entry 7 set to the group's colour (legend icon, symbol).
  int32_t applyGroupColor(const ThreeDScatterGroupImpl& group);
  // The colour of a point of the group with that z.
  int32_t pointColor(const ThreeDScatterGroupImpl& group, double z);
  // The template's fields for a point (the legend: item 0, values 0).
  std::string expandFields(FieldTemplate& templ, const ThreeDScatterGroupImpl& group,
                           int32_t item, double x, double y, double z);
  [[nodiscard]] const std::vector<PointRecord>& points() const { return points_; }
  [[nodiscard]] ThreeDScatterGroupImpl& group(size_t i) const { return *groups_[i]; }
  [[nodiscard]] size_t groupCount() const { return groups_.size(); }

 private:
  // Palette entry 7 to c, unless it holds c already in this drawing.
  void setEntry7(int32_t c);
  void collectPoints(int32_t dropCorner);

  std::vector<std::unique_ptr<ThreeDScatterGroupImpl>> groups_;
  std::vector<PointRecord> points_;
  qor::ostrstream mapText_;
  int32_t entry7_ = 0;
  bool entry7Set_ = false;
};

}  // namespace zd
