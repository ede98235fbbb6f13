// The surface chart's pixel query and dynamic hot spot.
#include "threed/surface_pixel.h"

#include <algorithm>
#include <cstring>

#include "axis/axis_impl.h"
#include "threed/dynamic_area_fields.h"
#include "threed/three_d_scene.h"

namespace zd {

namespace {

// Answers which surface point lies under an image pixel by walking cellOrder from its end,
// projecting each cell's corners to pixels and stopping at the first triangle that holds the
// point. The weights that prove the hit also interpolate the grid coordinates and data, which the
// axes then turn back into values. The hot spot resolver runs this query for its own id and hands
// the result to the field filler by letter.
struct PixelCorner {
  double px, py;
  int32_t i, j;
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The barycentric weights of (x, y) in the triangle, when it holds it.
bool weightsIn(const PixelCorner& a, const PixelCorner& b, const PixelCorner& c, double x, double y,
               double w[3]) {
  const double det = cross(b.px - a.px, b.py - a.py, c.px - a.px, c.py - a.py);
  // Corners in one line on the image give no area to divide by; the self-comparison rejects a
  // determinant that is not a number.
  if (det == 0 || !(det == det)) return false;
  // Dividing by the signed determinant makes the test independent of winding. For corners (0,0),
  // (4,0), (0,4) and point (1,1), det is 16 and the weights are 0.5, 0.25 and 0.25.
  w[0] = cross(b.px - x, b.py - y, c.px - x, c.py - y) / det;
  w[1] = cross(c.px - x, c.py - y, a.px - x, a.py - y) / det;
  w[2] = cross(a.px - x, a.py - y, b.px - x, b.py - y) / det;
  return w[0] >= 0 && w[1] >= 0 && w[2] >= 0;
}

}  // namespace

DoubleArray surfaceValuesAtPixel(SurfaceState& s, const SurfaceView& view, double x, double y) {
  if (s.cellOrder.empty() || !view.scene) return {};
  const ThreeDScene& scene = *view.scene;
  const size_t nx = s.gridXCoor.size();
  const size_t ny = s.gridYCoor.size();
  for (auto it = s.cellOrder.rbegin(); it != s.cellOrder.rend(); ++it) {
    const int64_t key = *it;
    if (key == kCellKeyMissing) continue;
    // The column sits above the row in the low 32 bits: 0x00030005 is column 3, row 5.
    const auto i = static_cast<int32_t>((key >> 16) & 0xFFFF);
    const auto j = static_cast<int32_t>(key & 0xFFFF);
    if (static_cast<size_t>(i) + 1 >= nx || static_cast<size_t>(j) + 1 >= ny ||
        static_cast<size_t>(i) + 1 >= s.gridVertices.size())
      continue;
    PixelCorner corner[4];
    bool complete = true;
    const int32_t ci[4] = {i, i, i + 1, i + 1}, cj[4] = {j, j + 1, j, j + 1};
    for (int k = 0; k < 4; ++k) {
      const ThreeDPoint* p = s.gridVertices[static_cast<size_t>(ci[k])][static_cast<size_t>(cj[k])];
      if (!p) {
        complete = false;
        break;
      }
      corner[k] = {scene.toPixelX(p->x), scene.toPixelY(p->y), ci[k], cj[k]};
    }
    if (!complete) continue;
    // Cheap bounding-box rejection; the strict comparisons keep a pixel lying exactly on the
    // border.
    auto outside = [&](auto coord, double v) {
      bool below = true, above = true;
      for (const PixelCorner& c : corner) {
        below = below && v < coord(c);
        above = above && v > coord(c);
      }
      return below || above;
    };
    if (outside([](const PixelCorner& c) { return c.px; }, x) ||
        outside([](const PixelCorner& c) { return c.py; }, y))
      continue;
    const double ex = s.eyeGroundX, ey = s.eyeGroundY;
    const double x0 = s.gridXCoor[static_cast<size_t>(i)], x1 = s.gridXCoor[static_cast<size_t>(i) + 1];
    const double y0 = s.gridYCoor[static_cast<size_t>(j)], y1 = s.gridYCoor[static_cast<size_t>(j) + 1];
    const double d1 = (ex - x0) * (ex - x0) + (ey - y1) * (ey - y1);
    const double d2 = (ex - x1) * (ex - x1) + (ey - y0) * (ey - y0);
    const int order[2][3] = {{0, 3, 2}, {0, 1, 3}};
    // Both triangles share the diagonal 0-3 and can overlap on the image, so the one whose third
    // corner is nearer the eye goes first. With x and y from 0 to 10 and the eye at (20, 0), d1 is
    // 500 and d2 is 100, which picks the triangle with corner 2.
    const int first = d1 >= d2 ? 0 : 1;
    for (int pass = 0; pass < 2; ++pass) {
      const int* t = order[pass == 0 ? first : 1 - first];
      double w[3];
      if (!weightsIn(corner[t[0]], corner[t[1]], corner[t[2]], x, y, w)) continue;
      double cx = 0, cy = 0, z = 0, wv = 0;
      for (int k = 0; k < 3; ++k) {
        const PixelCorner& c = corner[t[k]];
        const size_t at = static_cast<size_t>(c.j) * nx + static_cast<size_t>(c.i);
        cx += w[k] * s.gridXCoor[static_cast<size_t>(c.i)];
        cy += w[k] * s.gridYCoor[static_cast<size_t>(c.j)];
        z += w[k] * (at < s.zData.size() ? s.zData[at] : 0.0);
        wv += w[k] * (at < s.wData.size() ? s.wData[at] : 0.0);
      }
      s.pixelValues[0] = view.xAxis->coorToValue(cx);
      // Grid depth runs opposite to the y axis coordinate, hence the subtraction.
      s.pixelValues[1] = view.yAxis->coorToValue(view.plotDepth - cy);
      s.pixelValues[2] = z;
      s.pixelValues[3] = s.wData.empty() ? z : wv;
      return {4, s.pixelValues};
    }
  }
  return {};
}

int32_t resolveSurfaceHotSpot(SurfaceState& s, const SurfaceView& view, ValueFormatter& formatter,
                              int32_t id, ImageMapHandler& handler, double x, double y) {
  if (id != s.dynamicId) return -1;
  const DoubleArray values = surfaceValuesAtPixel(s, view, x, y);
  if (values.size() < 4) return 0;
  // A field stands for x, y, z or w by its first letter alone.
  static constexpr char kNames[] = "xyzw";
  fillDynamicAreaFields(handler, &formatter, true, [&values](const char* name, double& v) {
    // strchr also matches the terminator, so an empty name must be refused first or it would yield
    // index 4.
    const char* at = name[0] ? std::strchr(kNames, name[0]) : nullptr;
    if (!at) return false;
    v = values[static_cast<int32_t>(at - kNames)];
    return true;
  });
  return 1;
}

}  // namespace zd
