// PieChartImpl: the chart type behind PieChart. The work is spread over
// files: pie_chart_impl.cpp (the object, its settings, the data and
// fractions, legend entries, sector fields, the image map and the body's
// painting order), pie_geometry.cpp (angles, radii, centres, explosion and
// depth of every sector), pie_labels.cpp (the layout hook: automatic
// settings, label placement, the side columns, the labels' drawing) and
// sector_surfaces.cpp (the faces of the sectors).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/base_chart_impl.h"
#include "chart/text_box_impl.h"
#include "charts/pie_chart.h"
#include "charts/sector_impl.h"

namespace zd {

// The chart's own settings; -1 marks the automatic ones, which the layout
// fills in.
struct PieSettings {
  struct ExplodeGroup {
    int32_t first;
    int32_t last;
    int32_t distance;
  };
  std::vector<ExplodeGroup> explodeGroups;  // applied in the order added
  int32_t centerX = 150;
  int32_t centerY = 100;
  int32_t radius = 70;
  int32_t innerRadius = 0;
  // Degrees: [0, 360) clockwise, [-360, 0) anticlockwise.
  double startAngle = 0;
  double angle3D = 0;
  double depth = 0;
  std::vector<double> sectorDepths;
  bool shadowMode = false;
  int32_t labelPos = -1;
  int32_t labelLayout = 1;
  int32_t topBound = -1;
  int32_t bottomBound = -1;
  int32_t joinLineColor = -1;
  int32_t joinLineWidth = 1;
  int32_t edgeColor = -1;
  int32_t edgeWidth = 1;
  int32_t shading = 0;
};

class PieChartImpl final : public PieChart, public BaseChartImpl {
 public:
  PieChartImpl();
  PieChartImpl(const PieChartImpl&) = delete;
  PieChartImpl& operator=(const PieChartImpl&) = delete;
  ~PieChartImpl() override;

  // --- BaseChart -------------------------------------------------------------
  void destroy() override { delete this; }

  // --- PieChart ----------------------------------------------------------------
  void setPieSize(int32_t x, int32_t y, int32_t r) override;
  void setDonutSize(int32_t x, int32_t y, int32_t r, int32_t r2) override;
  void set3D(int32_t depth, double angle, bool shadowMode) override;
  void set3D2(DoubleArray depths, double angle, bool shadowMode) override;
  void setSectorStyle(int32_t shading, int32_t edgeColor, int32_t edgeWidth) override;
  void setStartAngle(double angle, bool clockwise) override;
  void setExplode(int32_t sector, int32_t distance) override;
  void setExplodeGroup(int32_t first, int32_t last, int32_t distance) override;
  void setLabelFormat(const char* format) override;
  TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor) override;
  void setLabelPos(int32_t pos, int32_t joinLineColor) override;
  void setLabelLayout(int32_t layout, int32_t pos, int32_t topBound, int32_t bottomBound) override;
  void setJoinLine(int32_t color, int32_t width) override;
  void setLineColor(int32_t edgeColor, int32_t joinLineColor) override;
  void setData(DoubleArray data, const char* const* labels) override;
  void setData(DoubleArray data, StringArray labels) override;
  Sector* sector(int32_t index) override { return getSector(index); }
  Sector* getSector(int32_t index) override;
  std::string formatSectorFields(FieldTemplate& templ, int32_t index) override;

  // --- chart-type hooks ----------------------------------------------------------
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;
  // The fractions, then one legend entry per present, labelled sector.
  void addLegendEntries() override;
  // A drawing that fails part way leaves the sectors as never laid out
  // (shares, angles, places), as far as it was the one to lay them out.
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  void layoutChart() override;  // pie_labels.cpp
  // The faces of every sector, then the labels and join lines.
  void drawChart() override;

  // --- for the layout, the faces and the tests --------------------------------------
  [[nodiscard]] const PieSettings& settings() const { return settings_; }
  [[nodiscard]] const TextBoxImpl& labelStyle() const { return labelStyle_; }
  // The styling every sector takes where it has none of its own; filled in
  // at layout.
  [[nodiscard]] const SectorStyle& sectorDefaults() const { return sectorDefaults_; }
  [[nodiscard]] SectorStyle sectorStyle(const SectorImpl& s) const { return s.style(sectorDefaults_); }
  // The box whose style sector s's label is drawn in: the sector's own
  // when the caller styled it, else the chart's label style.
  [[nodiscard]] const TextBoxImpl& labelStyleOf(const SectorImpl& s) const;
  [[nodiscard]] int32_t sectorCount() const { return static_cast<int32_t>(sectors_.size()); }
  [[nodiscard]] SectorImpl& sectorAt(int32_t i) { return sectors_[static_cast<size_t>(i)]; }
  [[nodiscard]] const std::vector<SectorImpl>& sectors() const { return sectors_; }
  // Sector s's label ("" for none).
  [[nodiscard]] const char* labelOf(const SectorImpl& s) const { return labels_.c_str() + s.labelAt; }
  // Each sector's share of the total (0 for a missing value); 1 / n each
  // when the total is 0.
  void computeFractions();
  // Angles, radii, centres, depth offsets and explosion (pie_geometry.cpp).
  void layoutSectors();
  // The direction the pie faces, the same for every sector; set by
  // layoutSectors.
  [[nodiscard]] double frontDirection() const { return frontDirection_; }

 private:
  class PendingLayout;
  // pie_labels.cpp
  void fillAutomaticSettings();
  // The box that holds sector index's label text, resolved, and its style.
  SectorLabel& resolveLabel(SectorImpl& s, int32_t index);
  void placeLabel(SectorImpl& s, SectorLabel& box);
  void layoutSideColumns();
  // The join line and the label of sector index; a label without a box of
  // its own is laid out again through the shared box.
  void drawLabel(SectorImpl& s, int32_t index);

  // Made all at once by setData and never moved, so that the sectors'
  // addresses stay valid until the next setData.
  std::vector<SectorImpl> sectors_;
  // The sectors' labels end to end, each ended by a zero, after an empty
  // one that the sectors without a label share.
  std::string labels_;
  PieSettings settings_;
  TextBoxImpl labelStyle_;
  SectorStyle sectorDefaults_;
  double frontDirection_ = pie::kPi;
  // A copy of the label style, taken anew for each label of a sector
  // without a box of its own, through which that label is measured at
  // layout and laid out again to be painted.
  SectorLabel sharedLabel_;
};

}  // namespace zd
