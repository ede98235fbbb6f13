// DiscreteHeatMapLayerImpl: the discrete heat map. The x positions and the
// values of data set 0 (the y positions) are cell boundaries when there are
// enough of them for the z values, else cell centres; the pixel edges are
// converted once per draw and serve the cells, labels, hot spots and the
// image map.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "axis/color_axis_impl.h"
#include "xy/discrete_heat_map_layer.h"
#include "xy/layer_impl.h"

namespace zd {

class DiscreteHeatMapLayerImpl : public virtual DiscreteHeatMapLayer, public virtual LayerImpl {
 public:
  DiscreteHeatMapLayerImpl() = default;
  DiscreteHeatMapLayerImpl(const DiscreteHeatMapLayerImpl&) = delete;
  DiscreteHeatMapLayerImpl& operator=(const DiscreteHeatMapLayerImpl&) = delete;
  ~DiscreteHeatMapLayerImpl() override;

  void destroy() override { delete this; }

  // --- DiscreteHeatMapLayer ------------------------------------------------------
  void setDirectColoring(bool direct) override { directColoring_ = direct; }
  void setCellGap(int32_t gap) override { cellGap_ = gap; }
  ColorAxis* setColorAxis(int32_t x, int32_t y, int32_t alignment, int32_t length,
                          int32_t orientation) override;
  ColorAxis* colorAxis() override { return colorAxis_; }
  // The z values, trimmed and NaN made MissingValue as every data array.
  void setZData(DoubleArray z);

  // --- Layer and LayerImpl ---------------------------------------------------------
  void attach(int32_t index, XYChartImpl* chart, DrawArea* drawArea,
              ValueFormatter* formatter) override;
  void renderSymbols() override;
  void draw() override;
  void paintOverlay() override;
  // The base's, the colour axis's and the grid of a first drawing
  // (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  double reduceX(Combine f) override;
  double reduceY(Axis* axis, Combine f) override;
  const char* getDefaultImageMap() override { return "x={x}&y={y}&z={z}"; }
  const char* getDefaultDataLabel() override { return "{z}"; }
  // (column, row) name a cell; none outside the grid of the last draw.
  IntArray getPointHotSpot(int32_t column, int32_t row) override;
  IntArray getHotSpotRect(int32_t column, int32_t row) override;
  void formatLayerField(FieldTemplate& templ, const char* field, int32_t column, int32_t row,
                        double value) override;
  const char* writeImageMap(const char* url, const char* extraAttr, int32_t offsetX,
                            int32_t offsetY) override;

  // --- for tests and the colour axis ------------------------------------------------
  [[nodiscard]] const std::vector<int32_t>& xEdges() const { return xEdges_; }
  [[nodiscard]] const std::vector<int32_t>& yEdges() const { return yEdges_; }
  [[nodiscard]] const std::vector<int32_t>& cellColors() const { return cellColors_; }
  [[nodiscard]] const std::vector<double>& zValues() const { return zValues_; }
  // Whether the positions are cell centres (else boundaries).
  [[nodiscard]] bool isCentreMode() const;

 private:
  struct Cell {
    int32_t column, row, index;
    int32_t x1, y1, x2, y2;  // with the gap applied and, with swapXY, exchanged
  };
  // The y positions: data set 0's values (empty without it).
  [[nodiscard]] const std::vector<double>& yPositions() const;
  // The cell's rectangle; false for a cell that does not exist, has no
  // value or no room left inside its gap.
  [[nodiscard]] bool cellRect(int32_t column, int32_t row, Cell& cell) const;
  template <class F>
  void forEachCell(F&& visit) const;
  // X(i) and Y(j) of the fields, one step past the last centre at the end.
  [[nodiscard]] double xAt(int32_t i);
  [[nodiscard]] double yAt(int32_t j);
  [[nodiscard]] const char* axisLabel(Axis* axis, const char* format, double at, double mid);

  struct SavedHeatMap;

  std::vector<int32_t> xEdges_;
  std::vector<int32_t> yEdges_;
  std::vector<double> zValues_;
  std::vector<int32_t> cellColors_;
  bool directColoring_ = false;
  int32_t cellGap_ = -1;
  ColorAxisImpl* colorAxis_ = nullptr;  // owned
  std::array<int32_t, 4> hotSpotRect_{};
};

// The n + 1 boundaries of n cell centres: halfway between neighbours, half a
// step beyond the ends (0.5 for a single centre).
[[nodiscard]] std::vector<double> centreBoundaries(const std::vector<double>& centres);
// The colour of a z value taken as a colour: its low 32 bits once rounded;
// transparent for MissingValue, a value that is not finite or lies outside
// the 64-bit range.
[[nodiscard]] int32_t directCellColor(double z);

}  // namespace zd
