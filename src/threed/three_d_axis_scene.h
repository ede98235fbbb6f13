// ThreeDAxisScene: the 3D chart's scene as the axes see it. The axes paint
// their ticks, labels and lines through the small AxisScene interface; this
// adapter hands those calls to the chart's ThreeDScene, so that axes and
// walls are projected by one and the same view.
#pragma once

#include "axis/axis_scene.h"

namespace zd {

class ThreeDScene;

class ThreeDAxisScene final : public AxisScene {
 public:
  // The scene is not owned; it must outlive the adapter.
  explicit ThreeDAxisScene(const ThreeDScene& scene) : scene_(scene) {}

  // A point at or behind the eye comes back far outside every image with
  // an infinite depth, so that a label anchored there is never seen and a line to
  // it is not drawn.
  ScenePoint projectPoint(const ScenePoint& p) override;
  ScenePoint rotatePoint(const ScenePoint& v) override;
  double toPixelX(double x) override;
  double toPixelY(double y) override;
  void drawLine(DrawArea* d, const ScenePoint& p1, const ScenePoint& p2, int32_t color,
                int32_t width) override;

 private:
  const ThreeDScene& scene_;
};

}  // namespace zd
