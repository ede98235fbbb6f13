// ViewPortControlBase: the mouse controller of a viewport control, a small
// chart of its own (the control chart, often a navigator under the main
// chart) whose plot area stands for the full data range. The viewport of
// another chart's manager (the attached manager) is shown on it as a box:
// dragging the box scrolls, dragging an edge or a corner resizes it (past
// the opposite edge it turns over), dragging outside it draws a selection
// that becomes the new viewport, and a click centres the box on the point.
//
// The host forwards the control chart's mouse events in its pixels; after
// each call it reads property 14 (the zone under the mouse: a keypad code,
// 5 the inside of the box, 4/6/8/2 the edges, 7/9/1/3 the corners, 0 none),
// 16 (the attached manager's viewport changed) and 17 (the change is final).
// The box, the shading outside it and the selection are painted on the
// control chart's dynamic layer, replacing the overlay painted before.
//
// Of its own manager part the controller uses only the control chart's
// geometry; the chart and the attached manager are borrowed and must
// outlive their use.
#pragma once

#include <cstdint>

#include "interact/view_port_manager.h"

namespace zd {

class BaseChart;

class ViewPortControlBase : public ViewPortManager {
 public:
  [[nodiscard]] static ViewPortControlBase* create() { return new ViewPortControlBase(); }
  ViewPortControlBase();

  // Stores the chart and reads its geometry (null: a 0 x 0 plot area).
  virtual void setChart(BaseChart* chart);
  virtual void setViewPortManager(ViewPortManager* manager);
  virtual void handleMouseDown(double x, double y);
  // Ends the drag from the last position given; the position is not read.
  virtual void handleMouseUp(double x, double y);
  virtual void handleMouseMove(double x, double y, bool dragging);
  virtual void paintViewPort();
  // Bounds included.
  virtual bool isOnPlotArea(double x, double y);
  // Properties 0 to 17 (the settings, directions, zone and output flags);
  // any other number reads 0 and is ignored when written.
  virtual int32_t getProperty(int32_t id);
  virtual void setProperty(int32_t id, int32_t value);

  enum Property : int32_t {
    kCanMove = 0,
    kCanResize = 1,
    kCanSelect = 2,
    kClickToCentre = 3,
    kGrabBand = 4,
    kCornerArm = 5,
    kOutsideFill = 6,
    kBoxEdge = 7,
    kBoxFill = 8,
    kBoxBorder = 9,
    kSelectionEdge = 10,
    kSelectionBorder = 11,
    kZoomDirection = 12,
    kScrollDirection = 13,
    kZone = 14,
    kPainted = 15,
    kChanged = 16,
    kFinal = 17,
    kPropertyCount = 18
  };

 private:
  struct Box {
    int32_t x1, y1, x2, y2;
  };
  struct Rect {
    double left, top, width, height;
  };
  [[nodiscard]] Box viewPortBox() const;
  [[nodiscard]] double fractionX(double x) const;
  [[nodiscard]] double fractionY(double y) const;
  [[nodiscard]] int32_t findZone(double x, double y) const;
  // The squared distance to the zone's reference point (doubled
  // coordinates), or a negative value when the point is outside the zone.
  [[nodiscard]] double zoneDistance(int32_t zone, int64_t x, int64_t y, const Box& box) const;
  [[nodiscard]] double cornerDistance(int64_t x, int64_t y, int64_t cx, int64_t cy, int64_t ox,
                                      int64_t oy) const;
  // The selection between the start and current positions with the kept
  // ratio r, as fractions clamped into [0, 1].
  [[nodiscard]] Rect aspectSelection(double r) const;
  // The resize zones' part of handleMouseMove.
  void resizeBox(Rect& v, double dx, double dy);
  void storeViewPort(Rect v, bool final);
  [[nodiscard]] Rect managerViewPort() const;
  void clearOutputs();

  BaseChart* chart_ = nullptr;                   // not owned
  ViewPortManager* viewPortManager_ = nullptr;  // not owned
  int32_t dragZone_ = -1;
  double startX_ = 0, startY_ = 0;
  double currentX_ = 0, currentY_ = 0;
  Rect start_ = {0, 0, 0, 0};
  bool selecting_ = false;
  bool boxDragged_ = false;
  bool dragSeen_ = false;
  bool selectionVisible_ = false;
  int32_t properties_[kPropertyCount] = {};
};

}  // namespace zd
