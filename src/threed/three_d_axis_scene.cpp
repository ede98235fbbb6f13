// The axes' scene operations passed to the chart's ThreeDScene.
#include "threed/three_d_axis_scene.h"

#include <cmath>

#include "core/int_clamp.h"
#include "threed/three_d_scene.h"

namespace zd {

namespace {

// Converts between the axes' ScenePoint and the scene's ThreeDPoint around the scene calls that
// take points. Projection and rotation run on a local copy, so the caller's point stays as it was.
// An axis projects its points first and then passes the results to drawLine, which expects
// projected ends.
ThreeDPoint toScene(const ScenePoint& p) { return {p.x, p.y, p.z}; }
ScenePoint fromScene(const ThreeDPoint& p) { return {p.x, p.y, p.z}; }

}  // namespace

ScenePoint ThreeDAxisScene::projectPoint(const ScenePoint& p) {
  ThreeDPoint q = toScene(p);
  scene_.projectPoint(&q);
  if (!scene_.isInFront(q)) {
    // x and y get finite values, so that later pixel arithmetic stays ordinary; the depth alone
    // carries the infinite mark.
    constexpr double far = 4.0 * kCoordinateLimit;
    q.x = far;
    q.y = far;
    q.z = HUGE_VAL;  // marks it for drawLine
  }
  return fromScene(q);
}

ScenePoint ThreeDAxisScene::rotatePoint(const ScenePoint& v) {
  ThreeDPoint q = toScene(v);
  scene_.rotatePoint(&q);
  return fromScene(q);
}

double ThreeDAxisScene::toPixelX(double x) { return scene_.toPixelX(x); }

double ThreeDAxisScene::toPixelY(double y) { return scene_.toPixelY(y); }

void ThreeDAxisScene::drawLine(DrawArea* d, const ScenePoint& p1, const ScenePoint& p2,
                               int32_t color, int32_t width) {
  if (d == nullptr) return;
  const ThreeDPoint a = toScene(p1);
  const ThreeDPoint b = toScene(p2);
  scene_.drawLine(d, &a, &b, color, width);
}

}  // namespace zd
