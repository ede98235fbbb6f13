// PolarChartImpl: the chart type behind PolarChart. polar_chart_impl.cpp
// holds the object, its settings, the mapping of (radius, angle) to pixels,
// the adding of layers, the layout and the image map; polar_chart_draw.cpp
// the painting of the plot area in its fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/base_chart_impl.h"
#include "charts/polar_chart.h"

namespace zd {

// Declares the concrete polar chart, which joins the public interface to the shared chart engine
// and keeps all its own state in one settings struct, two axes and a list of layers. Setters fill
// the settings, adding a layer appends to the list, and the engine's hooks then read both: layout
// first, painting after it. The axes exist from construction to destruction, so the accessors hand
// them out as references without a test.
class AngularAxisImpl;
class PolarLayerImpl;
class RadialAxisImpl;

// The values a chart has before any setter is called. The painting reads them directly, so a
// change counts at the next drawing.
struct PolarSettings {
  int32_t centerX = 150;
  int32_t centerY = 100;
  int32_t radius = 70;
  int32_t edgeColor = static_cast<int32_t>(0xFF000000u);
  int32_t edgeWidth = 1;
  int32_t bgColor = static_cast<int32_t>(0xFF000000u);
  // -1 means one background colour, so altRings has no effect until a second colour is set.
  int32_t altBgColor = -1;
  bool altRings = true;
  // Differs from the colour the painting skips, so spokes and circles are drawn by default.
  int32_t spokeColor = static_cast<int32_t>(0x80000000u);
  int32_t spokeWidth = 1;
  int32_t circleColor = static_cast<int32_t>(0x80000000u);
  int32_t circleWidth = 1;
  bool polygonGrid = true;
  bool gridOnTop = true;
};

class PolarChartImpl final : public PolarChart, public BaseChartImpl {
 public:
  PolarChartImpl();
  // The chart deletes its axes and layers through raw pointers; a copy would delete them a second
  // time.
  PolarChartImpl(const PolarChartImpl&) = delete;
  PolarChartImpl& operator=(const PolarChartImpl&) = delete;
  // The layers, then the angular axis, then the radial axis.
  ~PolarChartImpl() override;

  // --- BaseChart -------------------------------------------------------------
  void destroy() override { delete this; }

  // --- PolarChart ------------------------------------------------------------
  void setPlotArea(int32_t x, int32_t y, int32_t r, int32_t bgColor, int32_t edgeColor,
                   int32_t edgeWidth) override;
  void setPlotAreaBg(int32_t bgColor1, int32_t bgColor2, bool altRings) override;
  void setGridColor(int32_t spokeColor, int32_t spokeWidth, int32_t circleColor,
                    int32_t circleWidth) override;
  void setGridStyle(bool polygonGrid, bool gridOnTop) override;
  void setStartAngle(double startAngle, bool clockwise) override;
  AngularAxis* angularAxis() override;
  Axis* radialAxis() override;
  int32_t getXCoor(double r, double a) override;
  int32_t getYCoor(double r, double a) override;
  PolarAreaLayer* addAreaLayer(DoubleArray data, int32_t color, const char* name) override;
  PolarLineLayer* addLineLayer(DoubleArray data, int32_t color, const char* name) override;
  PolarSplineLineLayer* addSplineLineLayer(DoubleArray data, int32_t color,
                                           const char* name) override;
  PolarSplineAreaLayer* addSplineAreaLayer(DoubleArray data, int32_t color,
                                           const char* name) override;
  PolarVectorLayer* addVectorLayer(DoubleArray rData, DoubleArray aData, DoubleArray lengths,
                                   DoubleArray directions, int32_t lengthScale, int32_t color,
                                   const char* name) override;
  bool formatLayerExtraField(FieldTemplate& templ, ValueFormatter* formatter, PolarLayer* layer,
                             int32_t point, const char* field) override;
  // The exact forms hold the mapping, and the integer forms round their results.
  double getXCoorExact(double r, double a) override;
  double getYCoorExact(double r, double a) override;
  int32_t getCenterX() override { return settings_.centerX; }
  int32_t getCenterY() override { return settings_.centerY; }
  int32_t getRadius() override { return settings_.radius; }
  bool isPolygonGrid() override { return settings_.polygonGrid; }

  // --- chart-type hooks --------------------------------------------------------
  void addLegendEntries() override;
  // Safe use of the coordinate functions starts only after this has scaled the radial axis.
  void layoutChart() override;
  void drawChart() override;  // polar_chart_draw.cpp
  // The caller owns the saved state and hands it back to restoreLayout only if the drawing fails;
  // a null there does nothing.
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;

  // --- for the painting and the tests --------------------------------------------
  [[nodiscard]] const PolarSettings& settings() const { return settings_; }
  [[nodiscard]] AngularAxisImpl& angular() { return *angular_; }
  [[nodiscard]] RadialAxisImpl& radial() { return *radial_; }
  [[nodiscard]] int32_t layerCount() const { return static_cast<int32_t>(layers_.size()); }

 private:
  // Defined in polar_chart_impl.cpp, so only code in that file can instantiate it. It takes
  // ownership of the layer even when it throws.
  template <class Layer>
  Layer* addPolarLayer(Layer* layer, DoubleArray data, int32_t color, const char* name);
  // polar_chart_draw.cpp
  void drawBackground(const std::vector<double>& angles, const std::vector<double>& spokes);
  // angles holds every spoke to draw; spokes is the outline for the rings, either the same list or
  // empty.
  void drawGrid(const std::vector<double>& angles, const std::vector<double>& spokes);

  PolarSettings settings_;
  // Null only while the constructor runs; the null start lets its error path tell whether there is
  // an axis to release.
  AngularAxisImpl* angular_ = nullptr;  // owned
  RadialAxisImpl* radial_ = nullptr;    // owned
  // A layer's position is also the index it was attached with, so entries must not be reordered or
  // removed singly.
  std::vector<PolarLayerImpl*> layers_;  // owned, in the order added
};

}  // namespace zd
