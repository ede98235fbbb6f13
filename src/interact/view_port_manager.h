// ViewPortManager: the state of a chart the user zooms and scrolls.
//
// The viewport is the visible part of the chart's full data range as left,
// top, width and height, fractions from 0 to 1 of the plot area: horizontal
// positions from its left edge, vertical ones from its top edge, so that on a
// synchronised vertical axis the viewport's bottom (1 - top - height) maps to
// the low end of the range. The manager turns pixel drags and zooms into new
// viewports (always left valid: 0 <= width, height <= 1, 0 <= left <= 1 -
// width, 0 <= top <= 1 - height), converts between viewport positions and
// data values through full ranges kept per text id, and sets axis scales to
// the viewport part of their full range, queuing axes whose range is not
// known until the chart has scaled them (commitPendingSyncAxis).
//
// It draws nothing and receives no events: the caller, or the viewport
// control that derives from it, hands it pixel positions of the chart image,
// whose geometry it reads from the chart's metrics text. Axes and charts are
// borrowed, never owned. No operation divides by an empty span: the answers
// stay finite and no NaN reaches an axis.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zd {

class Axis;
class BaseChart;

// The fields of a chart metrics text "w=..&h=..&vl=..&vt=..&vw=..&vh=..":
// chart width and height, plot-area left, top, width and height, each with
// whether its item was read.
struct ChartMetrics {
  enum Field { kWidth, kHeight, kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight, kFieldCount };
  int32_t value[kFieldCount] = {};
  bool present[kFieldCount] = {};
};

class ViewPortManager {
 public:
  [[nodiscard]] static ViewPortManager* create() { return new ViewPortManager(); }
  ViewPortManager() = default;
  ViewPortManager(const ViewPortManager&) = delete;
  ViewPortManager& operator=(const ViewPortManager&) = delete;
  virtual ~ViewPortManager() = default;
  virtual void destroy() { delete this; }

  // The one reader of chart metrics texts (the web viewer's too): items
  // separated by '&', each picked by its first letters ('w', 'h', "vl",
  // "vt", "vw", "vh"; 'width=5' is the width), its value the text after '='
  // of at most 1024 characters, read as a signed decimal integer saturated to
  // 32 bits. An item without '=' is passed over; anything else is ignored.
  [[nodiscard]] static ChartMetrics parseChartMetrics(const char* text);
  // Takes the geometry from a metrics text; null zeroes the plot area and
  // keeps the chart size.
  void setChartMetrics(const char* text);
  int32_t getChartWidth() const { return chartWidth_; }
  int32_t getChartHeight() const { return chartHeight_; }
  int32_t getPlotAreaLeft() const { return plotAreaLeft_; }
  int32_t getPlotAreaTop() const { return plotAreaTop_; }
  int32_t getPlotAreaWidth() const { return plotAreaWidth_; }
  int32_t getPlotAreaHeight() const { return plotAreaHeight_; }

  double getViewPortLeft() const { return viewPortLeft_; }
  double getViewPortTop() const { return viewPortTop_; }
  double getViewPortWidth() const { return viewPortWidth_; }
  double getViewPortHeight() const { return viewPortHeight_; }
  // Stored as given; validateViewPort makes the viewport valid again.
  void setViewPortLeft(double v) { viewPortLeft_ = v; }
  void setViewPortTop(double v) { viewPortTop_ = v; }
  void setViewPortWidth(double v) { viewPortWidth_ = v; }
  void setViewPortHeight(double v) { viewPortHeight_ = v; }
  // Width and height into [0, 1], then left into [0, 1 - width] and top into
  // [0, 1 - height]; NaN becomes 0.
  void validateViewPort();

  void setKeepAspectRatio(bool keep) { keepAspectRatio_ = keep; }
  // The width/height ratio zooming keeps: taken from the viewport at its
  // first use after keeping was switched on (not while the height is 0),
  // 0 while keeping is off.
  double getZoomXYRatio();
  double getZoomInWidthLimit() const { return zoomInWidthLimit_; }
  double getZoomOutWidthLimit() const { return zoomOutWidthLimit_; }
  double getZoomInHeightLimit() const { return zoomInHeightLimit_; }
  double getZoomOutHeightLimit() const { return zoomOutHeightLimit_; }
  // Each limit is held inside [1e-30, 1]; NaN gives 1e-30.
  void setZoomInWidthLimit(double v);
  void setZoomOutWidthLimit(double v);
  void setZoomInHeightLimit(double v);
  void setZoomOutHeightLimit(double v);
  // The zoom-in limits with a kept ratio applied to the other direction's.
  double effectiveZoomInWidthLimit();
  double effectiveZoomInHeightLimit();
  double effectiveZoomOutWidthLimit();
  double effectiveZoomOutHeightLimit();

  // Bounds included, in either order.
  bool inPlotArea(double x, double y) const;
  void setPlotAreaMouseMargin(int32_t left, int32_t right, int32_t top, int32_t bottom);
  // The plot area grown by the mouse margins, inside the chart image.
  bool inExtendedPlotArea(int32_t x, int32_t y) const;
  // Direction codes: 0 horizontal, 1 vertical, 2 both.
  bool canZoomIn(int32_t direction);
  bool canZoomOut(int32_t direction);

  // Drags and zooms in pixels of the chart image; each answers whether the
  // viewport changed, and false for a zoom-in that the limits refuse.
  void startDrag();
  // dx, dy: the mouse's offset from where the drag began.
  bool dragTo(int32_t direction, double dx, double dy);
  // Zooms by ratio (above 1 in, below 1 out; not above 0 or NaN: refused)
  // and centres the viewport on the point.
  bool zoomAt(int32_t direction, double x, double y, double ratio);
  bool zoomTo(int32_t direction, double x1, double y1, double x2, double y2);
  // Zooms keeping the data under the point fixed.
  bool zoomAround(double x, double y, double xRatio, double yRatio);

  void setFullRange(const char* id, double minimum, double maximum);
  // Replaces the full range of id and moves the viewport by the update type
  // (0 same fractions, 1 same values, 2 values follow the maximum, 3 the
  // minimum); true when the visible values changed.
  bool updateFullRangeHV(const char* id, double minimum, double maximum, int32_t updateType,
                         bool horizontal);
  void clearAllRanges();
  double getValueAtViewPort(const char* id, double position, bool logScale);
  double getViewPortAtValue(const char* id, double value, bool logScale);
  void syncLinearAxisWithViewPort(Axis* axis, const char* id) { syncAxisWithViewPort(axis, id, kLinear); }
  void syncLogAxisWithViewPort(Axis* axis, const char* id) { syncAxisWithViewPort(axis, id, kLog); }
  void syncDateAxisWithViewPort(Axis* axis, const char* id) { syncAxisWithViewPort(axis, id, kDate); }
  // Lays the chart out (null: not) and records the full ranges of the queued
  // axes from the scales they gave themselves.
  void commitPendingSyncAxis(BaseChart* chart);

  // The range arithmetic the manager shares with the web viewer. The value
  // at a viewport position of the range lo ... hi (lo for an empty range),
  // and the position of a value (0 for an empty range).
  enum ScaleKind { kLinear, kLog, kDate };
  [[nodiscard]] static double valueInRange(double lo, double hi, double position, bool logScale);
  [[nodiscard]] static double positionInRange(double lo, double hi, double value, bool logScale);
  // The full range whose part from low to low + span is a ... b; false when
  // the span (or low + span) is not above 0 or the range is not finite.
  [[nodiscard]] static bool rangeFromPart(double a, double b, double low, double span,
                                          double& minimum, double& maximum);
  // Fixes the axis to from ... to exactly (ticks chosen by the axis); an end
  // that is not finite leaves the axis its own scale.
  static void setAxisScale(Axis* axis, ScaleKind kind, double from, double to);

  // v brought into the interval that a and b span, whichever is larger; NaN
  // gives the lower end.
  [[nodiscard]] static double clampBetween(double v, double a, double b);

 private:
  double getRangeValue(const std::string& key) const;
  void setRangeValue(const std::string& key, double value) { fullRanges_[key] = value; }
  void syncAxisWithViewPort(Axis* axis, const char* id, ScaleKind kind);
  // The last step of every drag and zoom: the limits and the kept ratio,
  // then a valid viewport; true when it changed.
  bool applyViewPort(int32_t direction, double left, double width, double top, double height);

  int32_t chartWidth_ = 0;
  int32_t chartHeight_ = 0;
  int32_t plotAreaLeft_ = 0;
  int32_t plotAreaTop_ = 0;
  int32_t plotAreaWidth_ = 0;
  int32_t plotAreaHeight_ = 0;
  int32_t mouseMarginLeft_ = 5;
  int32_t mouseMarginRight_ = 5;
  int32_t mouseMarginTop_ = 5;
  int32_t mouseMarginBottom_ = 5;
  double viewPortLeft_ = 0;
  double viewPortTop_ = 0;
  double viewPortWidth_ = 1;
  double viewPortHeight_ = 1;
  double zoomInWidthLimit_ = 0.01;
  double zoomOutWidthLimit_ = 1;
  double zoomInHeightLimit_ = 0.01;
  double zoomOutHeightLimit_ = 1;
  double dragOriginLeft_ = 0;
  double dragOriginTop_ = 0;
  bool keepAspectRatio_ = false;
  double zoomXYRatio_ = 0;
  std::vector<std::pair<Axis*, std::string>> pendingSyncs_;
  std::map<std::string, double> fullRanges_;
};

}  // namespace zd
