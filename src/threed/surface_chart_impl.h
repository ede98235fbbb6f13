// SurfaceChartImpl: the surface chart on the 3D chart base. The setters
// store into a SurfaceState; layoutData prepares the grid (surface_data),
// drawData paints it (surface_draw with surface_color and surface_lines),
// and the pixel query and the dynamic hot spot read what the drawing left
// (surface_pixel).
#pragma once

#include <cstdint>
#include <memory>

#include "threed/surface_chart.h"
#include "threed/surface_state.h"
#include "threed/three_d_chart_impl.h"

namespace zd {

// The expected order is data and settings first, then layoutData, drawData and finally the pixel
// queries. saveLayout and restoreLayout bracket a drawing so that a failure leaves the chart as it
// was set. Being final, the class can delete itself in destroy without a further derived part.
class SurfaceChartImpl final : public SurfaceChart, public virtual ThreeDChartImpl {
 public:
  SurfaceChartImpl() = default;
  ~SurfaceChartImpl() override = default;
  // The chart must have been made with new, and no pointer to it may be used afterwards.
  void destroy() override { delete this; }

  // --- SurfaceChart ---------------------------------------------------------------
  void setData(DoubleArray x, DoubleArray y, DoubleArray z) override;
  // An empty w is what setData passes.
  void setData2(DoubleArray x, DoubleArray y, DoubleArray z, DoubleArray w) override;
  void setInterpolation(int32_t xSamples, int32_t ySamples, bool isSmooth) override;
  void setInterpolation2(int32_t xSamples, int32_t ySamples, bool isSmoothZ,
                         bool isSmoothW) override;
  void setLighting(double ambient, double diffuse, double specular, double shininess) override;
  void setShadingMode(int32_t shadingMode, int32_t wireWidth) override;
  // A minor colour of -1 follows its major one, and a major y of -1 follows major x.
  void setSurfaceAxisGrid(int32_t majorXGridColor, int32_t majorYGridColor,
                          int32_t minorXGridColor, int32_t minorYGridColor) override;
  void setSurfaceDataGrid(int32_t xGridColor, int32_t yGridColor) override;
  void setContourColor(int32_t contourColor, int32_t minorContourColor) override;
  void setWContourColor(int32_t contourColor, int32_t minorContourColor) override;
  void setSurfaceTexture(int32_t texture) override;
  // Replaces any earlier offset.
  void addXYProjection(int32_t offset) override;
  void addSurfaceLine(DoubleArray x, DoubleArray y, int32_t color, int32_t lineWidth,
                      int32_t side) override;
  // Zones are layered in the order they were added, above the texture.
  void addSurfaceZone(double x1, double y1, double x2, double y2, int32_t fillColor,
                      int32_t edgeColor, int32_t edgeWidth) override;
  void setBackSideBrightness(double brightness) override;
  void setBackSideColor(int32_t color) override;
  void setBackSideLighting(double ambient, double diffuse, double specular,
                           double shininess) override;
  DoubleArray getValuesAtPixel(double x, double y) override;

  // --- BaseChart ---------------------------------------------------------------------
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                double y) override;

  // --- ThreeDChartImpl hooks -----------------------------------------------------------
  std::unique_ptr<SavedLayout> saveLayout() override;
  // Null is ignored; otherwise saved must be the object saveLayout returned, and its contents are
  // used up.
  void restoreLayout(SavedLayout* saved) noexcept override;
  void layoutData() override;
  void drawData(int32_t backCorner) override;
  // Gives the chart a new dynamic id on each call that isn't disabled.
  const char* getDataImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override;

  // Refers to the live state, so it changes with later setter calls and ends with the chart.
  [[nodiscard]] const SurfaceState& surfaceState() const { return state_; }

 private:
  // Not to be stored: it holds plain pointers and the sizes of the moment.
  [[nodiscard]] SurfaceView surfaceView();

  // Shared by all stages: setters write the settings, layout reworks the data in place, and
  // painting adds colour ids that belong to the drawing surface.
  SurfaceState state_;
};

}  // namespace zd
