// AxisScene: what an axis needs of a 3D scene to draw itself there: points
// projected and directions turned by the scene's view, projected
// coordinates mapped to image pixels, and lines drawn between projected
// points. The 3D charts implement it with their scene.
//
// The three routines below do the geometry of an axis in a scene: one tick
// mark, the anchoring of one label box beside a tick end, and how far a
// placed label reaches from the axis line on the image.
#pragma once

#include <cstdint>

#include "axis/axis.h"

namespace zd {

class DrawArea;
class TextBoxImpl2;
struct AxisPainter;

// Scene coordinates: x to the right, y up, z in depth.
struct ScenePoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

class AxisScene {
 public:
  virtual ~AxisScene() = default;
  // Translated and turned by the view, then put in perspective.
  virtual ScenePoint projectPoint(const ScenePoint& p) = 0;
  // A direction turned by the view alone.
  virtual ScenePoint rotatePoint(const ScenePoint& v) = 0;
  virtual double toPixelX(double x) = 0;
  virtual double toPixelY(double y) = 0;
  // A line between two projected points.
  virtual void drawLine(DrawArea* d, const ScenePoint& p1, const ScenePoint& p2, int32_t color,
                        int32_t width) = 0;
};

// One tick mark at p pixels along the axis; nothing for a length or width
// of 0 or a transparent colour. A negative length points into the box.
void drawTick3D(const AxisPainter& painter, AxisScene& scene, DrawArea* d, int32_t length,
                int32_t color, int32_t width, double p);
// Anchors the label box of the tick at p beside the tick's end on the image.
void placeLabel3D(const AxisPainter& painter, AxisScene& scene, TextBoxImpl2& box, int32_t extra,
                  double p);
// Widens the extent by the farthest reach of the placed box from the axis
// line through the origin along (dirX, dirY).
void widenLabelExtent3D(double originX, double originY, double dirX, double dirY, int32_t side,
                        AxisExtent& extent, TextBoxImpl2& box);

}  // namespace zd
