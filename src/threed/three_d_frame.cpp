// The frame of a 3D chart: the three walls behind the data as seen from the
// current view, each with a thickness and shaded edge faces, the grid lines
// and marks on the walls, the wall outlines, and the x, y and z axes on the
// box edges the view chooses; then the draw objects, the data and the
// colour axis. Everything is computed in scene coordinates and projected
// with the chart's scene.
//
// Box corners: corner k is (X, Y, Z) with X the plot width when bit 4 of k
// is set, Y the plot height when bit 1 is set and Z the plot depth when bit
// 2 is set, so k ^ 4 differs in X, k ^ 1 in Y, k ^ 2 in Z.
#include <cmath>
#include <cstdlib>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "axis/mark_impl.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "threed/three_d_axis_scene.h"
#include "threed/three_d_chart_impl.h"
#include "threed/three_d_scene.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

ThreeDPoint plus(const ThreeDPoint& a, const ThreeDPoint& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

ThreeDPoint plus(const ThreeDPoint& a, const ThreeDPoint* b) { return b ? plus(a, *b) : a; }

bool isZero(const ThreeDPoint& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The unit vector from b to a times the length; zero for a hidden wall or
// coincident corners.
ThreeDPoint thickness(const ThreeDPoint& a, const ThreeDPoint& b, bool shown, double length) {
  if (!shown) return {};
  double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  normalize3(x, y, z);
  return {x * length, y * length, z * length};
}

}  // namespace

// --- drawing operations -----------------------------------------------------------------

void ThreeDChartImpl::drawPolygon3D(const double* points, int32_t count, int32_t edgeColor,
                                    int32_t fillColor) {
  if (!scene_ || count <= 0 || points == nullptr) return;
  std::vector<double> xs(static_cast<size_t>(count));
  std::vector<double> ys(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    ThreeDPoint p{points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    scene_->projectPoint(&p);
    if (!scene_->toPixel(p, xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)])) return;
  }
  drawArea_->polygon(DoubleArray(count, xs.data()), DoubleArray(count, ys.data()), edgeColor,
                     fillColor);
}

void ThreeDChartImpl::drawQuad3D(const ThreeDPoint& a, const ThreeDPoint& b,
                                 const ThreeDPoint& c, const ThreeDPoint& d,
                                 int32_t fillColor) {
  const double points[12] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z};
  drawPolygon3D(points, 4, kNoColor, fillColor);
}

void ThreeDChartImpl::drawLine3D(const ThreeDPoint& a, const ThreeDPoint& b, int32_t color,
                                 int32_t width) {
  if (!scene_) return;
  ThreeDPoint p = a, q = b;
  scene_->projectPoint(&p);
  scene_->projectPoint(&q);
  scene_->drawLine(drawArea_, &p, &q, color, width);
}

void ThreeDChartImpl::drawPolyline3D(const ThreeDPoint* points, int32_t count, int32_t color,
                                     int32_t width) {
  if (!scene_ || count <= 0 || points == nullptr || color == kNoColor || width <= 0) return;
  ThreeDPoint prev = points[0];
  scene_->projectPoint(&prev);
  for (int32_t i = 1; i < count; ++i) {
    ThreeDPoint p = points[i];
    scene_->projectPoint(&p);
    scene_->drawLine(drawArea_, &prev, &p, color, width);
    prev = p;
  }
}

void ThreeDChartImpl::drawProjectedLine(const ThreeDPoint& a, const ThreeDPoint& b,
                                        int32_t color, int32_t width) {
  if (scene_) scene_->drawLine(drawArea_, &a, &b, color, width);
}

void ThreeDChartImpl::drawWallEdge(double shade, const ThreeDPoint& p, const ThreeDPoint& q,
                                   const ThreeDPoint& r, const ThreeDPoint* t1,
                                   const ThreeDPoint* t2, int32_t color1, int32_t color2) {
  if (t1 && isZero(*t1)) t1 = nullptr;
  if (t2 && isZero(*t2)) t2 = nullptr;
  if (!t1 && !t2) return;
  int32_t s1 = 0, s2 = 0;
  if (color1 == color2) {
    s1 = s2 = drawArea_->adjustBrightness(color1, shade);
  } else {
    if (t1) s1 = drawArea_->adjustBrightness(color1, shade);
    if (t2) s2 = drawArea_->adjustBrightness(color2, shade);
  }
  const bool lines = wallBorderColor_ != kNoColor;
  auto line = [&](const ThreeDPoint& a, const ThreeDPoint& b) {
    if (lines) drawLine3D(a, b, wallBorderColor_, 1);
  };
  const ThreeDPoint p1 = plus(p, t1), q1 = plus(q, t1), q2 = plus(q, t2), r2 = plus(r, t2);
  const ThreeDPoint q12 = plus(q1, t2);
  if (t1 && !t2) {
    drawQuad3D(p, p1, q1, q, s1);
    line(p, p1);
    line(p1, q1);
    line(q1, q);
  } else if (!t1) {
    drawQuad3D(q, q2, r2, r, s2);
    line(q, q2);
    line(q2, r2);
    line(r2, r);
  } else if (s1 == s2) {
    const double hex[18] = {p.x,   p.y,   p.z,   p1.x, p1.y, p1.z, q12.x, q12.y, q12.z,
                            r2.x,  r2.y,  r2.z,  r.x,  r.y,  r.z,  q.x,   q.y,   q.z};
    drawPolygon3D(hex, 6, kNoColor, s1);
    line(p, p1);
    line(p1, q12);
    line(q12, r2);
  } else {
    drawQuad3D(p, p1, q1, q, s1);
    line(p, p1);
    line(p1, q1);
    line(q1, q);
    drawQuad3D(r, r2, q12, q1, s2);
    line(r, r2);
    line(r2, q12);
    line(q12, q1);
  }
}

void ThreeDChartImpl::drawXGridLine(double value, int32_t backCorner, int32_t color,
                                    int32_t width) {
  const double h = plotHeight_, d = plotDepth_;
  const double c = xAxis_->valueToCoor(value);
  const double y = (backCorner & 1) ? h : 0;
  const double z = (backCorner & 2) ? d : 0;
  if (xyWallVisible_) drawLine3D({c, y, 0}, {c, y, d}, color, width);
  if (zxWallVisible_) drawLine3D({c, 0, z}, {c, h, z}, color, width);
}

void ThreeDChartImpl::drawZGridLine(double value, int32_t backCorner, int32_t color,
                                    int32_t width) {
  const double w = plotWidth_, d = plotDepth_;
  const double c = zAxis_->valueToCoor(value);
  const double x = (backCorner & 4) ? w : 0;
  const double z = (backCorner & 2) ? d : 0;
  if (yzWallVisible_) drawLine3D({x, c, 0}, {x, c, d}, color, width);
  if (zxWallVisible_) drawLine3D({0, c, z}, {w, c, z}, color, width);
}

void ThreeDChartImpl::drawYGridLine(double value, int32_t backCorner, int32_t color,
                                    int32_t width) {
  const double w = plotWidth_, h = plotHeight_;
  const double c = yAxis_->getLength() - yAxis_->valueToCoor(value);
  const double x = (backCorner & 4) ? w : 0;
  const double y = (backCorner & 1) ? h : 0;
  if (yzWallVisible_) drawLine3D({x, 0, c}, {x, h, c}, color, width);
  if (xyWallVisible_) drawLine3D({0, y, c}, {w, y, c}, color, width);
}

// --- the frame ----------------------------------------------------------------------

void ThreeDChartImpl::drawFrame() {
  if (!scene_) return;
  ThreeDScene& s = *scene_;
  const double W = plotWidth_, H = plotHeight_, D = plotDepth_;

  // 1. The corners, projected together with the derived chart's vertices;
  // on their own when a drawing that failed projected the scene already.
  ThreeDPoint c[8];
  ThreeDPoint* projected[8];
  for (int k = 0; k < 8; ++k) {
    c[k] = {(k & 4) ? W : 0, (k & 1) ? H : 0, (k & 2) ? D : 0};
    projected[k] = s.addVertex(c[k].x, c[k].y, c[k].z);
  }
  if (sceneProjected_) {
    for (ThreeDPoint* p : projected) s.projectPoint(p);
  } else {
    s.projectAll();
    sceneProjected_ = true;
  }
  const auto pc = [&](int k) -> const ThreeDPoint& { return *projected[k]; };

  // 2. The back corner: the farthest, ties to the lower index.
  int32_t b = 0;
  for (int k = 1; k < 8; ++k)
    if (pc(k).z < pc(b).z) b = k;
  backCorner_ = b;
  const bool bx = (b & 4) != 0, by = (b & 1) != 0, bz = (b & 2) != 0;

  // 3, 4. The x and y axes on the edges of the floor (or ceiling).
  const bool parity = ((bx + by + bz) & 1) != 0;
  bool side = pc(b ^ 6).y > pc(b).y;
  if (pc(b ^ 6).y == pc(b).y) side = pc(b).y > pc(b ^ 1).y;
  const int32_t iw = plotWidth_, ih = plotHeight_, id = plotDepth_;
  xAxis_->setLocation(0, by ? ih : 0, bz ? 0 : id);
  xAxis_->setAxisSide(parity != side ? 1 : -1);
  yAxis_->setLocation(bx ? 0 : iw, by ? ih : 0, id);
  yAxis_->setAxisSide(parity == side ? 4 : -4);

  // 5. The z axis on one of the two vertical edges beside the back one.
  ThreeDPoint a{bz ? W : 0, 0, bx ? 0 : D};
  ThreeDPoint bb{W - a.x, 0, D - a.z};
  const bool aOnYz = bx == bz;
  ThreeDPoint& onZx = aOnYz ? bb : a;
  ThreeDPoint& onYz = aOnYz ? a : bb;
  if (!zxWallVisible_) onZx.x = bx ? W : 0;
  if (!yzWallVisible_) onYz.z = bz ? D : 0;
  ThreeDPoint ta = a, tb = bb;
  s.rotatePoint(&ta);
  s.rotatePoint(&tb);
  bool chooseB = false;
  if (zAxisPos_ == 4 || zAxisPos_ == 6) {
    chooseB = (tb.x > ta.x) != (zAxisPos_ == 4);
  } else {
    chooseB = (tb.z > ta.z + 0.000001) != (zAxisPos_ == 2);
  }
  const ThreeDPoint& chosen = chooseB ? bb : a;
  zAxis_->setLocation(clampToInt32(chosen.x), 0, clampToInt32(chosen.z));
  const bool onZxWall = chooseB == aOnYz;
  int32_t zSide = 2;
  if (zxWallVisible_ && !yzWallVisible_) zSide = 3;
  if (zxWallVisible_ && yzWallVisible_) zSide = 2 + (onZxWall ? 1 : 0);
  zAxis_->setAxisSide(zSide);
  const bool zOnZx = (zSide & 1) != 0;

  // 6. Thickness vectors, outward from the walls.
  const ThreeDPoint tXy = thickness(c[b ^ 4], c[b ^ 5], xyWallVisible_, xyWallThickness_);
  const ThreeDPoint tZx = thickness(c[b ^ 4], c[b ^ 6], zxWallVisible_, zxWallThickness_);
  const ThreeDPoint tYz = thickness(c[b ^ 2], c[b ^ 6], yzWallVisible_, yzWallThickness_);

  // 7. The rim first when the view looks at the walls' tops from the side.
  double em = std::fmod(elevationAngle_, 360.0);
  if (em < 0) em += 360;
  const int32_t ei = clampToInt32(em);
  const bool rimFirst = ei < 45 || ei > 315 || (elevationAngle_ >= 135 && elevationAngle_ <= 225);
  auto rim = [&] {
    drawWallEdge(kWallTopShade, c[b ^ 5], c[b ^ 1], c[b ^ 3], &tZx, &tYz, zxWallColor_,
                 yzWallColor_);
  };
  if (rimFirst) rim();

  // 8. The wall ends, the farther first.
  auto end1 = [&] {
    drawWallEdge(kWallEndShade1, c[b ^ 6], c[b ^ 4], c[b ^ 5], &tXy, &tZx, xyWallColor_,
                 zxWallColor_);
  };
  auto end2 = [&] {
    drawWallEdge(kWallEndShade2, c[b ^ 6], c[b ^ 2], c[b ^ 3], &tXy, &tYz, xyWallColor_,
                 yzWallColor_);
  };
  if (pc(b ^ 2).z >= pc(b ^ 4).z) {
    end1();
    end2();
  } else {
    end2();
    end1();
  }

  // 9. Ticks and labels outside the walls.
  ThreeDAxisScene axisScene(s);
  if (xyWallVisible_) {
    xAxis_->draw3D(&axisScene, xyWallThickness_);
    yAxis_->draw3D(&axisScene, xyWallThickness_);
  }
  if (zOnZx && zxWallVisible_) zAxis_->draw3D(&axisScene, zxWallThickness_);
  if (!zOnZx && yzWallVisible_) zAxis_->draw3D(&axisScene, yzWallThickness_);

  // 10, 11. The rim now when it was not drawn first, then the wall faces.
  if (!rimFirst) rim();
  if (xyWallVisible_) drawQuad3D(c[b], c[b ^ 2], c[b ^ 6], c[b ^ 4], xyWallColor_);
  if (zxWallVisible_) drawQuad3D(c[b], c[b ^ 1], c[b ^ 5], c[b ^ 4], zxWallColor_);
  if (yzWallVisible_) drawQuad3D(c[b], c[b ^ 1], c[b ^ 3], c[b ^ 2], yzWallColor_);

  // 12.
  paintDrawObjectsUpTo(8191);

  // 13. Grid lines at the ticks.
  auto grid = [&](AxisImpl& axis, int32_t major, int32_t minor,
                  void (ThreeDChartImpl::*draw)(double, int32_t, int32_t, int32_t)) {
    const double* values = nullptr;
    const uint8_t* flags = nullptr;
    const int32_t n = axis.getTicksWithFlags(&values, &flags);
    // A copy: the axis reuses its buffers.
    const std::vector<double> v(values, values + (values ? n : 0));
    const std::vector<uint8_t> f(flags, flags + (flags ? n : 0));
    for (size_t i = 0; i < v.size(); ++i)
      (this->*draw)(v[i], b, i < f.size() && f[i] != 0 ? minor : major, 1);
  };
  grid(*xAxis_, majorXGridColor_, minorXGridColor_, &ThreeDChartImpl::drawXGridLine);
  grid(*zAxis_, majorZGridColor_, minorZGridColor_, &ThreeDChartImpl::drawZGridLine);
  grid(*yAxis_, majorYGridColor_, minorYGridColor_, &ThreeDChartImpl::drawYGridLine);

  // 14. Marks behind the data.
  auto marks = [&](AxisImpl& axis, void (ThreeDChartImpl::*draw)(double, int32_t, int32_t, int32_t)) {
    for (const auto& mark : axis.painter().marks)
      if (mark->isInRange() && mark->hasLine() && !mark->isDrawOnTop())
        (this->*draw)(mark->getValue(), b, mark->getMarkColor(), mark->getLineWidth());
  };
  marks(*xAxis_, &ThreeDChartImpl::drawXGridLine);
  marks(*zAxis_, &ThreeDChartImpl::drawZGridLine);
  marks(*yAxis_, &ThreeDChartImpl::drawYGridLine);

  // 15. Wall outlines.
  auto outline = [&](int i, int j) { drawProjectedLine(pc(i), pc(j), wallBorderColor_, 1); };
  if (xyWallVisible_ || zxWallVisible_) outline(b, b ^ 4);
  if (xyWallVisible_) {
    outline(b ^ 4, b ^ 6);
    outline(b ^ 6, b ^ 2);
  }
  if (xyWallVisible_ || yzWallVisible_) outline(b, b ^ 2);
  if (yzWallVisible_) {
    outline(b ^ 2, b ^ 3);
    outline(b ^ 3, b ^ 1);
  }
  if (yzWallVisible_ || zxWallVisible_) outline(b, b ^ 1);
  if (zxWallVisible_) {
    outline(b ^ 1, b ^ 5);
    outline(b ^ 5, b ^ 4);
  }

  // 16. Axis lines and titles.
  if (xyWallVisible_) {
    xAxis_->drawLine3D(&axisScene);
    yAxis_->drawLine3D(&axisScene);
  }
  if (zxWallVisible_ || yzWallVisible_) zAxis_->drawLine3D(&axisScene);

  // 17 - 19.
  paintDrawObjectsUpTo(65534);
  drawData(b);
  colorAxis_->draw();
}

}  // namespace zd
