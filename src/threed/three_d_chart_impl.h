// ThreeDChartImpl: the common part of the 3D charts. three_d_chart_impl.cpp
// holds the settings, the view set-up that builds a new scene at every
// layout, and the pixel of a data point; three_d_frame.cpp the frame: the
// walls behind the data with their thickness, grids, marks and outlines,
// and the axes on the box edges the view chooses.
//
// A derived chart plugs in through two operations: layoutData, which scales
// its axes from its data (autoScale, then applySyncedScale) and may add
// vertices to the new scene, and drawData, which paints the data after the
// frame, given the box corner farthest from the viewer. The chart-type hooks
// of BaseChartImpl are set here: layoutChart runs setupView, drawChart runs
// drawFrame.
//
// Scene coordinates: X from 0 to the plot width along the x axis, Y from 0
// to the plot height upwards along the z axis, Z from 0 to the plot depth
// along the y axis, Z being the plot depth minus the y axis coordinate. The
// pixel map has scale 1 and -1 and its offset at the plot region's centre.
#pragma once

#include <cstdint>
#include <memory>

#include "axis/axis.h"
#include "chart/base_chart_impl.h"
#include "threed/three_d_chart.h"

namespace zd {

class AxisImpl;
class ColorAxisImpl;
class ThreeDScene;
struct ThreeDPoint;

class ThreeDChartImpl : public virtual ThreeDChart, public virtual BaseChartImpl {
 public:
  // Brightness factors of the wall edge faces.
  static constexpr double kWallTopShade = 0.75;
  static constexpr double kWallEndShade1 = 0.55;
  static constexpr double kWallEndShade2 = 0.45;

  // The defaults of a 480 x 360 chart; a factory that makes another size
  // calls resetPlotRegion with it.
  ThreeDChartImpl();
  ThreeDChartImpl(const ThreeDChartImpl&) = delete;
  ThreeDChartImpl& operator=(const ThreeDChartImpl&) = delete;
  // Deletes the four axes and the scene.
  ~ThreeDChartImpl() override;

  // --- ThreeDChart -----------------------------------------------------------
  void setPlotRegion(int32_t cx, int32_t cy, int32_t xWidth, int32_t yDepth,
                     int32_t zHeight) override;
  int32_t getPlotRegionWidth() override { return plotWidth_; }
  int32_t getPlotRegionDepth() override { return plotDepth_; }
  int32_t getPlotRegionHeight() override { return plotHeight_; }
  void setViewAngle(double elevation, double rotation, double twist) override;
  double getElevationAngle() override { return elevationAngle_; }
  double getRotationAngle() override { return -rotationStore_; }
  void setPerspective(double perspective) override;
  int32_t getXCoor(double x, double y, double z) override;
  int32_t getYCoor(double x, double y, double z) override;
  Axis* xAxis() override;
  Axis* yAxis() override;
  Axis* zAxis() override;
  void setZAxisPos(int32_t pos) override { zAxisPos_ = pos; }
  ColorAxis* setColorAxis(int32_t x, int32_t y, int32_t alignment, int32_t length,
                          int32_t orientation) override;
  ColorAxis* colorAxis() override;
  void setWallVisibility(bool xyVisible, bool yzVisible, bool zxVisible) override;
  void setWallColor(int32_t xyColor, int32_t yzColor, int32_t zxColor,
                    int32_t borderColor) override;
  void setWallThickness(int32_t xyThickness, int32_t yzThickness, int32_t zxThickness) override;
  void setWallGrid(int32_t majorXGridColor, int32_t majorYGridColor, int32_t majorZGridColor,
                   int32_t minorXGridColor, int32_t minorYGridColor,
                   int32_t minorZGridColor) override;

  // --- internal operations of the 3D charts ----------------------------------
  // Builds a new scene for the current view, sets the axis lengths and runs
  // layoutData.
  virtual void setupView();
  // The derived chart's layout.
  virtual void layoutData() = 0;
  // The frame, the draw objects in two bands, drawData and the colour axis
  // (three_d_frame.cpp).
  virtual void drawFrame();
  // The derived chart's drawing, given the back corner (0 to 7).
  virtual void drawData(int32_t backCorner) = 0;
  // The derived chart's image map; none in the base.
  virtual const char* getDataImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX, int32_t offsetY);

  // --- chart-type hooks --------------------------------------------------------
  void addLegendEntries() override {}
  void layoutChart() override { setupView(); }
  void drawChart() override { drawFrame(); }
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;

  // --- undoing a failed drawing ---------------------------------------------------
  // What a drawing changes in the base: the four axes while a layout is to
  // come (the scene is then made afresh), and the back corner. A derived
  // chart's saved state extends it.
  struct SavedView : SavedLayout {
    bool layoutPending = false;
    std::unique_ptr<Axis::SavedLayout> axes[4];
    int32_t backCorner = -1;
    SavedView();
    ~SavedView() override;
  };
  // Fills saved (allocates, changes nothing); gives it back (allocates
  // nothing).
  void saveView(SavedView& saved);
  void restoreView(SavedView& saved) noexcept;

  // --- frame drawing, for the frame and the derived charts (three_d_frame.cpp) ----
  // count (X, Y, Z) triples projected on copies, mapped to pixels and drawn
  // as one polygon; nothing when a point lies at or behind the eye.
  void drawPolygon3D(const double* points, int32_t count, int32_t edgeColor, int32_t fillColor);
  // The quadrilateral of four scene points.
  void drawQuad3D(const ThreeDPoint& a, const ThreeDPoint& b, const ThreeDPoint& c,
                  const ThreeDPoint& d, int32_t fillColor);
  // A line between two scene points, projected on copies.
  void drawLine3D(const ThreeDPoint& a, const ThreeDPoint& b, int32_t color, int32_t width);
  // A polyline through count scene points; nothing when the count is 0, the
  // colour is 0xFF000000 or the width is 0 or less.
  void drawPolyline3D(const ThreeDPoint* points, int32_t count, int32_t color, int32_t width);
  // A line between two points already projected.
  void drawProjectedLine(const ThreeDPoint& a, const ThreeDPoint& b, int32_t color,
                         int32_t width);
  // Shaded thickness faces along the wall edges P-Q (grown by t1) and Q-R
  // (grown by t2); a null or zero vector is absent.
  void drawWallEdge(double shade, const ThreeDPoint& p, const ThreeDPoint& q,
                    const ThreeDPoint& r, const ThreeDPoint* t1, const ThreeDPoint* t2,
                    int32_t color1, int32_t color2);
  void drawXGridLine(double value, int32_t backCorner, int32_t color, int32_t width);
  void drawZGridLine(double value, int32_t backCorner, int32_t color, int32_t width);
  void drawYGridLine(double value, int32_t backCorner, int32_t color, int32_t width);

  // --- for the derived charts and the tests -------------------------------------
  // The scene of the last layout; null before the first.
  [[nodiscard]] ThreeDScene* scene() const { return scene_.get(); }
  [[nodiscard]] AxisImpl& xAxisImpl() const { return *xAxis_; }
  [[nodiscard]] AxisImpl& yAxisImpl() const { return *yAxis_; }
  [[nodiscard]] AxisImpl& zAxisImpl() const { return *zAxis_; }
  [[nodiscard]] ColorAxisImpl& colorAxisImpl() const { return *colorAxis_; }
  [[nodiscard]] int32_t centerX() const { return centerX_; }
  [[nodiscard]] int32_t centerY() const { return centerY_; }
  [[nodiscard]] double perspective() const { return perspective_; }
  [[nodiscard]] double twistAngle() const { return twistAngle_; }
  [[nodiscard]] int32_t zAxisPos() const { return zAxisPos_; }
  // The scene point of a data point (x, y, z): X from the x axis, Y from the
  // z axis, Z the y axis length minus its coordinate.
  [[nodiscard]] ThreeDPoint scenePointOf(double x, double y, double z) const;
  // The projected point's image pixel, held to the coordinate limit; false
  // without a scene or for a point at or behind the eye.
  [[nodiscard]] bool projectToPixel(const ThreeDPoint& scenePoint, double& px, double& py) const;
  // Wall settings by index: thickness and colour 0 xy, 1 yz, 2 zx (colour
  // 3 the border); grid colours 0 to 2 major x, y, z, 3 to 5 minor.
  [[nodiscard]] int32_t wallThickness(int32_t wall) const;
  [[nodiscard]] int32_t wallColor(int32_t wall) const;
  [[nodiscard]] int32_t gridColor(int32_t index) const;
  // The back corner of the last drawing (-1 before it).
  [[nodiscard]] int32_t backCorner() const { return backCorner_; }

  // The default plot region of a chart of that size: centred, width and
  // depth half the width, height half the height.
  void resetPlotRegion(int32_t width, int32_t height);

 protected:
  int32_t centerX_ = 240;
  int32_t centerY_ = 180;
  int32_t plotWidth_ = 240;
  int32_t plotHeight_ = 180;
  int32_t plotDepth_ = 240;
  double elevationAngle_ = 30;
  double rotationStore_ = -45;
  double twistAngle_ = 0;
  double perspective_ = 12;
  // The constructor's steps after the axes are made; the destructor's.
  void setUpAxes();
  void destroyAxes();

  AxisImpl* xAxis_ = nullptr;            // owned
  AxisImpl* yAxis_ = nullptr;            // owned
  AxisImpl* zAxis_ = nullptr;            // owned
  ColorAxisImpl* colorAxis_ = nullptr;   // owned
  int32_t zAxisPos_ = 8;
  std::unique_ptr<ThreeDScene> scene_;
  // Whether a drawing has projected the scene's points (projectAll
  // transforms every point again at each call).
  bool sceneProjected_ = false;
  int32_t majorXGridColor_ = 0xCCCCCC;
  int32_t majorYGridColor_ = 0xCCCCCC;
  int32_t majorZGridColor_ = 0xCCCCCC;
  int32_t minorXGridColor_ = 0xDDDDDD;
  int32_t minorYGridColor_ = 0xDDDDDD;
  int32_t minorZGridColor_ = 0xDDDDDD;
  bool xyWallVisible_ = true;
  bool yzWallVisible_ = true;
  bool zxWallVisible_ = true;
  int32_t xyWallThickness_ = 10;
  int32_t yzWallThickness_ = 10;
  int32_t zxWallThickness_ = 10;
  int32_t xyWallColor_ = 0xEEEEEE;
  int32_t yzWallColor_ = 0xEEEEEE;
  int32_t zxWallColor_ = 0xEEEEEE;
  int32_t wallBorderColor_ = 0x888888;
  int32_t backCorner_ = -1;
};

// A new 3D chart of the given kind as the create functions make it: the
// default plot region for its size, then its size and background.
template <class Impl>
Impl* newThreeDChart(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                     int32_t raisedEffect) {
  std::unique_ptr<Impl> chart = newChart<Impl>(width, height, bgColor, edgeColor, raisedEffect);
  chart->resetPlotRegion(width, height);
  return chart.release();
}

}  // namespace zd
