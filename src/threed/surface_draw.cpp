// Surface drawing: cell order, lighting, cell painting, the projection and
// the hand-over to the overlay lines.
#include "threed/surface_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "draw/draw_area.h"
#include "threed/surface_color.h"
#include "threed/surface_lines.h"
#include "threed/surface_mesh.h"
#include "threed/three_d_scene.h"

namespace zd {

namespace {

// Pixels beyond this distance from the image are off any canvas; held out so
// that neither the id buffers nor the joiner's lattice see them.
constexpr double kSurfacePixelLimit = 1e7;

// The comparison is negated so that a NaN coordinate fails it as well. drawSurface turns a
// rejected vertex into a hole.
bool surfacePixelUsable(const ThreeDScene& scene, const ThreeDPoint* p) {
  const double x = scene.toPixelX(p->x);
  const double y = scene.toPixelY(p->y);
  if (!(std::fabs(x) <= kSurfacePixelLimit && std::fabs(y) <= kSurfacePixelLimit)) return false;
  // In perspective a point at or behind the eye has no image.
  return scene.isInFront(*p);
}

// Cross product of the edges p0 to p1 and p1 to p2. Swapping two points flips the sign, so callers
// must keep one winding: 00, 01, 11 and 00, 11, 10. For (0,0,0), (1,0,0), (1,1,0) the result is
// (0,0,1).
SurfaceNormal normalOf(const ThreeDPoint* p0, const ThreeDPoint* p1, const ThreeDPoint* p2) {
  const double ax = p1->x - p0->x, ay = p1->y - p0->y, az = p1->z - p0->z;
  const double bx = p2->x - p1->x, by = p2->y - p1->y, bz = p2->z - p1->z;
  SurfaceNormal n{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
  normalize3(n.x, n.y, n.z);
  return n;
}

// Newell's normal of the cell's quadrilateral 00, 01, 11, 10.
SurfaceNormal quadNormal(const ThreeDPoint* const ring[4]) {
  SurfaceNormal n;
  // Summing over the four edges gives one normal even when the corners do not lie in a plane. The
  // modulo closes the ring from the last corner to the first.
  for (int k = 0; k < 4; ++k) {
    const ThreeDPoint* a = ring[k];
    const ThreeDPoint* b = ring[(k + 1) % 4];
    n.x += (a->y - b->y) * (a->z + b->z);
    n.y += (a->z - b->z) * (a->x + b->x);
    n.z += (a->x - b->x) * (a->y + b->y);
  }
  normalize3(n.x, n.y, n.z);
  return n;
}

double frontLighting(const SurfaceState& s, const ThreeDScene& scene, const SurfaceNormal& n) {
  const double v[3] = {n.x, n.y, n.z};
  return scene.lightingIntensity(v, 2 * s.ambientIntensity, 2 * s.diffuseIntensity,
                                 2 * s.specularIntensity, s.shininess);
}

// A factor that is not a number or infinite leaves the colour as it is.
double usableFactor(double f) { return std::isfinite(f) ? f : 1.0; }

int32_t brightened(DrawArea* d, int32_t color, double factor) {
  factor = usableFactor(factor);
  // Factors within 0.01 of 1 keep the colour as it is: 1.005 changes nothing, 1.05 does.
  return std::fabs(factor - 1) > 0.01 ? d->adjustBrightness(color, factor) : color;
}

// The nearest grid line to e and which side of it the eye lies on.
int32_t referenceOffset(const std::vector<double>& g, double e) {
  const size_t n = g.size();
  if (n < 2) return 0;
  size_t k = 0;
  while (k + 1 != n - 1 && std::fabs(e - g[k + 1]) <= std::fabs(e - g[k])) ++k;
  return ((g[n - 1] < g[0]) != (e < g[k])) ? 1 : 0;
}

double clampedTo(double v, double a, double b) {
  // The bounds may come in either order.
  const double lo = std::min(a, b), hi = std::max(a, b);
  return std::min(std::max(v, lo), hi);
}

// Borrows what drawSurface works on and must not outlive that call. Its methods are const, yet
// they can change s, because asking for an element's colour may record a colour transform there.
struct SurfacePainter {
  SurfaceState& s;
  const SurfaceView& view;
  const ThreeDScene& scene;
  DrawArea* d;
  int32_t nx, ny;

  [[nodiscard]] const ThreeDPoint* vertex(int32_t i, int32_t j) const {
    // Does no range check; the result is null for a hole.
    return s.gridVertices[static_cast<size_t>(i)][static_cast<size_t>(j)];
  }
  [[nodiscard]] bool drawable(int32_t i, int32_t j) const {
    // The last column and the last row start no cell. Out-of-range indices give false, so callers
    // may ask about neighbours beyond the border.
    if (i < 0 || j < 0 || i >= nx - 1 || j >= ny - 1) return false;
    return vertex(i, j) && vertex(i, j + 1) && vertex(i + 1, j) && vertex(i + 1, j + 1);
  }
  // The pixel comes from p, but the plane position and colour value come from node (i, j). The
  // projection can therefore pass its own flattened points and still be coloured like the surface.
  [[nodiscard]] SurfaceNode node(const ThreeDPoint* p, int32_t i, int32_t j) const {
    return {scene.toPixelX(p->x), scene.toPixelY(p->y), s.gridXCoor[static_cast<size_t>(i)],
            s.gridYCoor[static_cast<size_t>(j)], s.colorValue(i, j)};
  }
  [[nodiscard]] int32_t segmentColor(const SurfaceNode& a, const SurfaceNode& b) const {
    // The third node repeats b's position and value, so it adds no new value to the fit; its
    // missing pixel marks the element as a segment.
    SurfaceNode c = b;
    c.px = kSurfaceMissing;
    c.py = kSurfaceMissing;
    return surfaceElementColor(s, view, a, b, c);
  }
  void segment(const SurfaceNode& a, const SurfaceNode& b, double factor, int32_t width) const {
    // The colour is fetched right before the line that uses it, since a later request may reuse
    // the same cached dynamic colour.
    const int32_t color = brightened(d, segmentColor(a, b), factor);
    d->line(a.px, a.py, b.px, b.py, color, width);
  }
  // The wire frame of one cell; lighting factors for the lines of A and B.
  void wireCell(const SurfaceNode n[4], int32_t i, int32_t j, double la, double lb) const {
    // n: 00, 01, 10, 11.
    const int32_t w = std::min(s.wireWidth, kSurfaceMaxWireWidth);
    // A cell draws its own first column edge and first row edge. The two far edges belong to the
    // next cells, so they are drawn here only when that neighbour is outside the grid or has a
    // hole. Inner lines are thus drawn once and border lines are still closed.
    segment(n[0], n[1], la, w);
    if (s.shadingMode == 3) segment(n[0], n[3], la, w);
    segment(n[0], n[2], lb, w);
    if (j == ny - 2 || !drawable(i, j + 1)) segment(n[1], n[3], lb, w);
    if (i == nx - 2 || !drawable(i + 1, j)) segment(n[2], n[3], lb, w);
  }
};

}  // namespace

double lightingValue(const SurfaceState& s, const ThreeDScene& scene, const SurfaceNormal& n,
                     bool back) {
  // The back has three cases, told apart by missing entries. Without entry 0 the result is the
  // missing marker, which drawSurface takes as "paint a plain back colour". Without entry 1, entry
  // 0 scales the front intensities. Otherwise the four entries are ambient, diffuse, specular and
  // shininess.
  if (!back) return frontLighting(s, scene, n);
  const double* b = s.backSideLighting;
  const double v[3] = {n.x, n.y, n.z};
  if (b[0] == kSurfaceMissing) return kSurfaceMissing;
  // With entry 0 at 0.5 the ambient and specular terms are half those of the front. The diffuse
  // term is negated because the normal passed in still belongs to the front side.
  if (b[1] == kSurfaceMissing)
    return scene.lightingIntensity(v, s.ambientIntensity * 2 * b[0],
                                   -s.diffuseIntensity * 2 * b[0],
                                   s.specularIntensity * 2 * b[0], s.shininess);
  return scene.lightingIntensity(v, 2 * b[0], -2 * b[1], 2 * b[2], b[3]);
}

// Crosses the difference of the two column neighbours with that of the two row neighbours. The
// order of the differences gives the same sign as normalOf for a cell's triangles, so vertex and
// triangle lighting agree on which side is the front.
SurfaceNormal vertexNormal(const SurfaceState& s, int32_t i, int32_t j) {
  const int32_t nx = s.columns(), ny = s.rows();
  auto at = [&](int32_t c, int32_t r) -> const ThreeDPoint* {
    if (c < 0 || r < 0 || c >= nx || r >= ny) return nullptr;
    return s.gridVertices[static_cast<size_t>(c)][static_cast<size_t>(r)];
  };
  const ThreeDPoint* self = at(i, j);
  SurfaceNormal n;
  if (!self) return n;
  // A missing neighbour is replaced by the node itself, which turns the difference into a
  // one-sided one at borders and holes.
  auto orSelf = [&](const ThreeDPoint* p) { return p ? p : self; };
  const ThreeDPoint* px = orSelf(at(i - 1, j));
  const ThreeDPoint* nxp = orSelf(at(i + 1, j));
  const ThreeDPoint* py = orSelf(at(i, j - 1));
  const ThreeDPoint* nyp = orSelf(at(i, j + 1));
  const double ax = px->x - nxp->x, ay = px->y - nxp->y, az = px->z - nxp->z;
  const double bx = nyp->x - py->x, by = nyp->y - py->y, bz = nyp->z - py->z;
  n = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
  normalize3(n.x, n.y, n.z);
  return n;
}

// Writes id to the pixels a triangle covers, row by row. The height follows from the buffer size.
// Later calls overwrite earlier ones, so painting far triangles first leaves the nearest id at
// each pixel.
void fillTriangleIds(std::vector<int32_t>& buffer, int32_t width, int32_t id, double x0, double y0,
                     double x1, double y1, double x2, double y2) {
  if (width <= 0) return;
  const int64_t height = static_cast<int64_t>(buffer.size()) / width;
  if (height <= 0) return;
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
        std::isfinite(x2) && std::isfinite(y2)))
    return;
  struct P {
    double x, y;
  } p[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
  // After sorting by y the edge from p[0] to p[2] spans all the rows, and the other two share
  // them, meeting at p[1].
  std::sort(p, p + 3, [](const P& a, const P& b) { return a.y < b.y; });
  auto slope = [](const P& a, const P& b) {
    const double dx = b.x - a.x;
    const double k = a.y == b.y ? 1000 * dx : dx / (b.y - a.y);
    return std::clamp(k, -1e7, 1e7);
  };
  const double kLong = slope(p[0], p[2]);
  const double kTop = slope(p[0], p[1]);
  const double kBottom = slope(p[1], p[2]);
  // Corners at 2.3 and 5.1 give rows 2 to 5. Both limits are held to the buffer before the cast,
  // so off-screen corners cost no loop steps.
  const auto first = static_cast<int64_t>(std::max(std::floor(p[0].y), 0.0));
  const auto end = static_cast<int64_t>(std::min(std::ceil(p[2].y), static_cast<double>(height)));
  auto column = [width](double x) {
    // Rounds to the nearest column after removing noise below a millionth. 2.4999999 would
    // truncate to column 2, but here counts as 2.5 and gives 3, so neighbouring triangles agree on
    // a shared edge.
    const double v = std::floor((x + 0.5) * 1e6 + 0.5) / 1e6;
    return static_cast<int64_t>(std::clamp(std::trunc(v), -1.0, static_cast<double>(width) + 1));
  };
  for (int64_t r = first; r < end; ++r) {
    const auto y = static_cast<double>(r);
    const double xa = p[0].x + (y - p[0].y) * kLong;
    const double xb = y < p[1].y ? p[0].x + (y - p[0].y) * kTop : p[1].x + (y - p[1].y) * kBottom;
    int64_t left = column(std::min(xa, xb));
    int64_t right = column(std::max(xa, xb));
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, width);
    int32_t* row = buffer.data() + r * width;
    // The right column is exclusive: edges at 2.2 and 5.6 fill columns 2 to 5. When both edges
    // round to the same column nothing is written.
    for (int64_t c = left; c < right; ++c) row[c] = id;
  }
}

// Finds the point of the plot floor nearest the eye and sorts the cells by their distance from it,
// farthest first, so that near cells paint over far ones. It must run after unusable vertices were
// set to null, since a cell with a null corner gets the missing key.
void orderSurfaceCells(SurfaceState& s, const SurfaceView& view) {
  const ThreeDScene& scene = *view.scene;
  const double W = view.plotWidth, D = view.plotDepth;
  const double* R = scene.getRotation();
  // The second column of the rotation is the plot's height direction after turning.
  const double vx = R[1], vy = R[4], vz = R[7];
  double d = scene.getEyeDistance();
  // Without an eye distance, a far eye at 100 plot depths gives the viewing direction.
  if (d == 0) d = 100 * D;
  // The eye (0, 0, d) less its part along the height direction, which leaves its place on the
  // plane of the floor. The inverse rotation then brings it into plot coordinates. Without
  // rotation, with depth 200 and d 20000, this ends at ground depth 100 + 20000 = 20100.
  double g[3] = {-vx * vz * d, -vy * vz * d, d - vz * vz * d};
  double inv[9];
  std::copy(R, R + 9, inv);
  invertMatrix3(inv);
  const double gx = inv[0] * g[0] + inv[1] * g[1] + inv[2] * g[2];
  const double gz = inv[6] * g[0] + inv[7] * g[1] + inv[8] * g[2];
  // Stored unclamped, because drawSurface needs the true position to order the two triangles of a
  // cell.
  s.eyeGroundX = W * 0.5 + gx;
  s.eyeGroundY = D * 0.5 + gz;
  // The cell order needs a point on the floor itself: 20100 becomes 200 for a depth of 200.
  const double ex = clampedTo(s.eyeGroundX, 0, W);
  const double ey = clampedTo(s.eyeGroundY, 0, D);

  const int32_t nx = s.columns(), ny = s.rows();
  s.cellOrder.clear();
  if (nx < 2 || ny < 2) return;
  const int32_t ox = referenceOffset(s.gridXCoor, ex);
  const int32_t oy = referenceOffset(s.gridYCoor, ey);
  const size_t cells = static_cast<size_t>(nx - 1) * static_cast<size_t>(ny - 1);
  reserveLargePages(s.cellOrder, cells);
  s.cellOrder.resize(cells);
  auto present = [&](int32_t i, int32_t j) {
    const auto& c0 = s.gridVertices[static_cast<size_t>(i)];
    const auto& c1 = s.gridVertices[static_cast<size_t>(i) + 1];
    return c0[static_cast<size_t>(j)] && c0[static_cast<size_t>(j) + 1] &&
           c1[static_cast<size_t>(j)] && c1[static_cast<size_t>(j) + 1];
  };
  // Held to 31 bits, so that the key stays positive for any plot size.
  auto rounded = [](double squared) {
    const double dist = std::min(std::floor(squared + 0.5), 2147483647.0);
    return static_cast<int64_t>(dist >= 0 ? dist : 0);
  };
  // Squared distance from the eye's floor point to one corner of the cell. The offsets pick the
  // same corner for every cell and are at most 1, so the last cell reads the last grid line.
  auto distance = [&](int32_t i, int32_t j) {
    const double dx = ex - s.gridXCoor[static_cast<size_t>(i + ox)];
    const double dy = ey - s.gridYCoor[static_cast<size_t>(j + oy)];
    return rounded(dx * dx + dy * dy);
  };
  // The distance fills the upper half, so it decides the order first; column and then row break
  // ties. Both indices must stay below 65536, or a column would spill into the distance and a row
  // into the column.
  auto key = [](int64_t dk, int32_t i, int32_t j) {
    return (dk << 32) | (static_cast<int64_t>(i) << 16) | j;
  };
  // The largest distance any cell can have: the rounding keeps the order of
  // the sums, so the largest x term and the largest depth term bound them.
  double farX = 0, farY = 0;
  for (int32_t i = 0; i < nx - 1; ++i) {
    const double dx = ex - s.gridXCoor[static_cast<size_t>(i + ox)];
    farX = std::max(farX, dx * dx);
  }
  for (int32_t j = 0; j < ny - 1; ++j) {
    const double dy = ey - s.gridYCoor[static_cast<size_t>(j + oy)];
    farY = std::max(farY, dy * dy);
  }
  // A sum that is not finite selects the sort below, since no counting table could be sized from
  // it.
  const int64_t far = std::isfinite(farX + farY) ? rounded(farX + farY) : INT64_MAX;
  // The counting table needs far + 1 entries, so it is used only when that is no more than the
  // number of cells. With far at 5200, 99 by 99 cells (9801) are counted, while 50 by 50 (2500)
  // are sorted.
  if (far >= static_cast<int64_t>(cells)) {
    for (int32_t j = 0; j < ny - 1; ++j)
      for (int32_t i = 0; i < nx - 1; ++i)
        s.cellOrder[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(nx - 1)] =
            present(i, j) ? key(distance(i, j), i, j) : kCellKeyMissing;
    // Farthest first; keys are distinct but for the missing ones, which are
    // equal, so one descending sort is the same order as sorting and reversing.
    std::sort(s.cellOrder.begin(), s.cellOrder.end(), std::greater<>());
    return;
  }
  // Fewer distances than cells (the usual case for a large grid): the same
  // order by counting. The cells are visited by descending column, then
  // descending row, so that each distance's cells land in descending key
  // order; the missing ones fill the end.
  std::vector<uint32_t> next(static_cast<size_t>(far) + 1, 0);
  // First pass: counts the present cells at each distance.
  for (int32_t i = nx - 2; i >= 0; --i)
    for (int32_t j = ny - 2; j >= 0; --j)
      if (present(i, j)) ++next[static_cast<size_t>(distance(i, j))];
  uint32_t placed = 0;
  // Turns the counts into start positions, from the greatest distance down. Counts 2, 0, 3 for
  // distances 0, 1, 2 give starts 3, 3, 0, so the three farthest cells take places 0 to 2.
  for (size_t dk = next.size(); dk-- > 0;) {
    const uint32_t count = next[dk];
    next[dk] = placed;
    placed += count;
  }
  // Second pass: must visit the cells with the same test and distance as the first, or a group
  // would run into the next. Each placement moves its group's position on by one.
  for (int32_t i = nx - 2; i >= 0; --i)
    for (int32_t j = ny - 2; j >= 0; --j)
      if (present(i, j)) {
        const int64_t dk = distance(i, j);
        s.cellOrder[next[static_cast<size_t>(dk)]++] = key(dk, i, j);
      }
  std::fill(s.cellOrder.begin() + placed, s.cellOrder.end(), kCellKeyMissing);
}

// Paints in layers: the flat projection, the cells from far to near, then contours, grids, marks
// and lines clipped by what the cells covered. Bit 0 of b makes the projection offset count from
// the plot height instead of from 0. It sets unusable entries of s.gridVertices to null, and these
// stay null after the call.
void drawSurface(SurfaceState& s, const SurfaceView& view, int32_t b) {
  if (s.gridVertices.empty() || !view.scene || !view.drawArea) return;
  const ThreeDScene& scene = *view.scene;
  DrawArea* d = view.drawArea;
  const int32_t nx = s.columns(), ny = s.rows();
  if (static_cast<int32_t>(s.gridVertices.size()) != nx) return;

  // Vertices without a usable image count as missing.
  for (auto& column : s.gridVertices)
    for (ThreeDPoint*& p : column)
      if (p && !surfacePixelUsable(scene, p)) p = nullptr;

  // Needs the nulls set just above, since the order marks the cells that touch one.
  orderSurfaceCells(s, view);
  SurfacePainter painter{s, view, scene, d, nx, ny};

  d->beginSuperPixelMode();
  // Remembers that this batch is still open. The end of the function commits only if the flag is
  // still set.
  s.superPixelPending = true;

  // The part both overlay passes share. Each pass copies it and adds its own vertex grid.
  SurfaceOverlay base;
  base.state = &s;
  base.view = &view;
  base.width = d->getWidth();
  setOverlayCoordinates(base, s.gridXCoor, s.gridYCoor);
  // Without coordinate lists the axis grids, the marks and the lines are skipped in both passes.
  const bool haveLists = !base.xs.empty() && !base.ys.empty();

  bool zoneEdges = false;
  for (const auto& z : s.surfaceZones)
    if (z->edgeColor != kSurfaceNoColor && z->edgeWidth >= 1) zoneEdges = true;
  // Owns the zone outlines while zoneList holds plain pointers to them, so it must live until the
  // last overlay has been drawn.
  std::vector<std::unique_ptr<SurfaceLine>> zoneLines;
  for (const auto& z : s.surfaceZones) {
    if (z->edgeColor == kSurfaceNoColor || z->edgeWidth <= 0) continue;
    auto line = std::make_unique<SurfaceLine>();
    // Five points: the first corner is repeated to close the rectangle.
    line->points = {z->x1, z->y1, z->x2, z->y1, z->x2, z->y2, z->x1, z->y2, z->x1, z->y1};
    line->color = z->edgeColor;
    line->lineWidth = z->edgeWidth;
    line->side = 0;
    zoneLines.push_back(std::move(line));
  }
  std::vector<const SurfaceLine*> zoneList, userList;
  for (const auto& l : zoneLines) zoneList.push_back(l.get());
  for (const auto& l : s.surfaceLines) userList.push_back(l.get());
  // A reference, not a copy: the stored values must not be resized while drawing. Without w the
  // colour follows z.
  const std::vector<double>& colorValues = s.wData.empty() ? s.zData : s.wData;

  // --- projection -------------------------------------------------------------
  if (std::abs(static_cast<int64_t>(s.xyProjectionOffset)) < 0x10000000) {
    const double h = (b & 1) ? static_cast<double>(view.plotHeight) - s.xyProjectionOffset
                             : static_cast<double>(s.xyProjectionOffset);
    // Sized once and not grown afterwards, because grid keeps pointers into it.
    std::vector<ThreeDPoint> points(static_cast<size_t>(nx) * static_cast<size_t>(ny));
    SurfaceVertexGrid grid(static_cast<size_t>(nx), std::vector<ThreeDPoint*>(static_cast<size_t>(ny)));
    for (int32_t i = 0; i < nx; ++i) {
      for (int32_t j = 0; j < ny; ++j) {
        if (s.colorValue(i, j) == kSurfaceMissing) continue;
        ThreeDPoint& p = points[static_cast<size_t>(i) * static_cast<size_t>(ny) + static_cast<size_t>(j)];
        p = {s.gridXCoor[static_cast<size_t>(i)], h, s.gridYCoor[static_cast<size_t>(j)]};
        // Must come before the usable test, which reads the projected coordinates.
        scene.projectPoint(&p);
        if (surfacePixelUsable(scene, &p)) grid[static_cast<size_t>(i)][static_cast<size_t>(j)] = &p;
      }
    }
    auto at = [&](int32_t i, int32_t j) { return grid[static_cast<size_t>(i)][static_cast<size_t>(j)]; };
    auto projectedDrawable = [&](int32_t i, int32_t j) {
      return i >= 0 && j >= 0 && i < nx - 1 && j < ny - 1 && at(i, j) && at(i, j + 1) &&
             at(i + 1, j) && at(i + 1, j + 1);
    };
    // Follows the surface's own cell order, so a cell with a missing surface corner is left out
    // here too, even if its flat corners exist.
    for (const int64_t key : s.cellOrder) {
      if (key == kCellKeyMissing) continue;
      const auto i = static_cast<int32_t>((key >> 16) & 0xFFFF);
      const auto j = static_cast<int32_t>(key & 0xFFFF);
      if (!projectedDrawable(i, j)) continue;
      const SurfaceNode n[4] = {painter.node(at(i, j), i, j), painter.node(at(i, j + 1), i, j + 1),
                                painter.node(at(i + 1, j), i + 1, j),
                                painter.node(at(i + 1, j + 1), i + 1, j + 1)};
      if (s.shadingMode == 3 || s.shadingMode == 4) {
        // The same rule as wireCell, but with a factor of 1 for the unlit flat copy, and asking
        // the projected grid for neighbours.
        const int32_t w = std::min(s.wireWidth, kSurfaceMaxWireWidth);
        painter.segment(n[0], n[1], 1, w);
        if (s.shadingMode == 3) painter.segment(n[0], n[3], 1, w);
        painter.segment(n[0], n[2], 1, w);
        if (j == ny - 2 || !projectedDrawable(i, j + 1)) painter.segment(n[1], n[3], 1, w);
        if (i == nx - 2 || !projectedDrawable(i + 1, j)) painter.segment(n[2], n[3], 1, w);
      } else {
        // Two triangles share the diagonal 00 to 11, the same split as on the surface, so both are
        // coloured by the same fits of values.
        int32_t c = surfaceElementColor(s, view, n[0], n[1], n[3]);
        d->shadedTriangle(c, n[0].px, n[0].py, 1, n[1].px, n[1].py, 1, n[3].px, n[3].py, 1);
        c = surfaceElementColor(s, view, n[0], n[3], n[2]);
        d->shadedTriangle(c, n[0].px, n[0].py, 1, n[3].px, n[3].py, 1, n[2].px, n[2].py, 1);
      }
    }
    SurfaceOverlay o = base;
    o.grid = &grid;
    if (haveLists && zoneEdges) drawSurfaceLines(o, zoneList);
    // The data grid: runs of consecutive nodes along each row, then each column.
    const int32_t yc = d->getARGBColor(s.yDataGridColor);
    const int32_t xc = d->getARGBColor(s.xDataGridColor);
    if (yc != kSurfaceNoColor) {
      for (int32_t j = 0; j < ny; ++j) {
        // On the flat projection a row is straight, so one line from end to end of a run is
        // enough. With nodes 0, 1, 2 and 4 present, a line joins 0 to 2 and the lone node 4 draws
        // nothing.
        for (int32_t i = 0; i < nx;) {
          if (!at(i, j)) { ++i; continue; }
          int32_t e = i;
          while (e + 1 < nx && at(e + 1, j)) ++e;
          if (e > i) scene.drawLine(d, at(i, j), at(e, j), yc, 1);
          i = e + 1;
        }
      }
    }
    if (xc != kSurfaceNoColor) {
      for (int32_t i = 0; i < nx; ++i) {
        for (int32_t j = 0; j < ny;) {
          if (!at(i, j)) { ++j; continue; }
          int32_t e = j;
          while (e + 1 < ny && at(i, e + 1)) ++e;
          if (e > j) scene.drawLine(d, at(i, j), at(i, e), xc, 1);
          j = e + 1;
        }
      }
    }
    if (haveLists) {
      drawSurfaceContours(o, view.zAxis, s.zData, s.contourColor, s.minorContourColor);
      drawSurfaceContours(o, view.colorAxis, colorValues, s.wContourColor, s.minorWContourColor);
      drawProjectionAxisGrid(o, 0, view.xAxis, s.majorXGridColor, s.minorXGridColor);
      drawProjectionAxisGrid(o, 1, view.yAxis, s.majorYGridColor, s.minorYGridColor);
      drawProjectionMarks(o, 0, view.xAxis);
      drawProjectionMarks(o, 1, view.yAxis);
      // The caller's lines come last, so they lie over contours, grids and marks.
      drawSurfaceLines(o, userList);
    }
  }

  // --- overlay decision -----------------------------------------------------------
  bool overlays = zoneEdges || !s.surfaceLines.empty();
  for (const int32_t c : {s.majorXGridColor, s.minorXGridColor, s.majorYGridColor,
                          s.minorYGridColor, s.contourColor, s.minorContourColor,
                          s.wContourColor, s.minorWContourColor})
    if (c != kSurfaceNoColor) overlays = true;
  for (AxisImpl* axis : {view.xAxis, view.yAxis, view.zAxis, static_cast<AxisImpl*>(view.colorAxis)})
    if (axis && surfaceAxisHasMarks(axis)) overlays = true;
  const bool filled = s.shadingMode != 3 && s.shadingMode != 4;
  std::vector<int32_t> backIds, frontIds, cellState;
  const int32_t width = d->getWidth();
  if (overlays) {
    // Multiplied in 64 bits, with negative sizes taken as 0. An id of 0 marks a pixel that no
    // triangle covers.
    const int64_t pixels = int64_t{std::max(width, 0)} * std::max(d->getHeight(), 0);
    backIds.assign(static_cast<size_t>(pixels), 0);
    frontIds.assign(static_cast<size_t>(pixels), 0);
    cellState.assign(static_cast<size_t>(nx - 1) * static_cast<size_t>(std::max(ny - 1, 0)), 2);
  }

  // --- data grid set-up -------------------------------------------------------------
  const int32_t xGrid = d->getARGBColor(s.xDataGridColor);
  const int32_t yGrid = d->getARGBColor(s.yDataGridColor);
  std::vector<bool> xEdgeDrawn, yEdgeDrawn;
  auto has = [&](int32_t i, int32_t j) { return painter.vertex(i, j) != nullptr; };
  // One flag per edge from (i, j) to (i, j + 1). An inner edge touches two triangles: the first
  // visit sets the flag and the second draws the line, so the later triangle cannot paint over
  // half of it. The first and last edges of each strip are set beforehand, because they get a
  // single visit.
  if (xGrid != kSurfaceNoColor && ny >= 2) {
    xEdgeDrawn.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny - 1), false);
    for (int32_t j = 0; j + 1 < ny; ++j) {
      int32_t first = -1;
      for (int32_t i = 0; i <= nx - 2 && first < 0; ++i)
        if (has(i, j) && has(i, j + 1)) first = i;
      if (first < 0) continue;
      xEdgeDrawn[static_cast<size_t>(j) * nx + first] = true;
      // Searches from the other end. If the strip has a single edge, this finds the same one
      // again.
      for (int32_t i = nx - 1; i >= 1; --i)
        if (has(i, j) && has(i, j + 1)) {
          xEdgeDrawn[static_cast<size_t>(j) * nx + i] = true;
          break;
        }
    }
  }
  // The same scheme for edges from (i, j) to (i + 1, j), with nx - 1 entries per row.
  if (yGrid != kSurfaceNoColor && nx >= 2) {
    yEdgeDrawn.assign(static_cast<size_t>(nx - 1) * static_cast<size_t>(ny), false);
    for (int32_t i = 0; i + 1 < nx; ++i) {
      int32_t first = -1;
      for (int32_t j = 0; j <= ny - 2 && first < 0; ++j)
        if (has(i, j) && has(i + 1, j)) first = j;
      if (first < 0) continue;
      yEdgeDrawn[static_cast<size_t>(first) * (nx - 1) + i] = true;
      for (int32_t j = ny - 1; j >= 1; --j)
        if (has(i, j) && has(i + 1, j)) {
          yEdgeDrawn[static_cast<size_t>(j) * (nx - 1) + i] = true;
          break;
        }
    }
  }
  // Filled cells without texture and zones go to the drawing surface as
  // shaded meshes; anything else drawn in between writes the mesh out first.
  const bool meshed = filled && !surfaceLayered(s);
  SurfaceMesh mesh(d, meshed ? static_cast<size_t>(nx) * static_cast<size_t>(ny) : 0);
  auto edge = [&](std::vector<bool>& bits, size_t at, const SurfaceNode& a, const SurfaceNode& e,
                  int32_t color) {
    if (bits.empty()) return;
    if (bits[at]) {
      // Collected triangles must reach the surface before the line, or they would be painted over
      // it later.
      mesh.flush();
      d->line(a.px, a.py, e.px, e.py, color, 1);
    } else {
      bits[at] = true;
    }
  };
  // Vertex-normal lighting (mode 0 and the unlisted modes) gives each node
  // one factor per side, which the triangles around it share.
  const bool nodeFactors = s.shadingMode != 1 && s.shadingMode != 2;
  // Per node, column by column (i * ny + j) as a cell's two columns are read,
  // what a cell reads of it side by side: its point (null where it has none)
  // and, lit by vertex normals, its front factor. The factors are worked out
  // beforehand, row by row as the points lie: the cells come in distance
  // order, in which the neighbours that a node's normal needs are far apart
  // in memory. Back factors, which few nodes need, are taken from the mesh
  // batch when a triangle of it has them already.
  struct CellNode {
    const ThreeDPoint* point = nullptr;
    double front = 0;
  };
  std::vector<CellNode> cellNodes;
  reserveLargePages(cellNodes, static_cast<size_t>(nx) * static_cast<size_t>(ny));
  // The push order must match the index i * ny + j that cellNode computes.
  for (int32_t i = 0; i < nx; ++i)
    for (int32_t j = 0; j < ny; ++j) cellNodes.push_back({painter.vertex(i, j), 0});
  auto cellNode = [&](int32_t i, int32_t j) -> CellNode& {
    return cellNodes[static_cast<size_t>(i) * static_cast<size_t>(ny) + static_cast<size_t>(j)];
  };
  if (filled && nodeFactors)
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        CellNode& n = cellNode(i, j);
        if (n.point) n.front = lightingValue(s, scene, vertexNormal(s, i, j), false);
      }
  auto nodeLight = [&](int32_t i, int32_t j, bool back) {
    if (!back) return cellNode(i, j).front;
    double f;
    // Keys are twice the node number, plus 1 for the back, as in the keys passed to mesh.add
    // below. Node 7 has 14 for its front and 15 for its back.
    if (meshed && mesh.sharedFactor(2 * (int64_t{i} * ny + j) + 1, f)) return f;
    return lightingValue(s, scene, vertexNormal(s, i, j), true);
  };

  // --- cells -------------------------------------------------------------------------
  // The cells come in distance order, which jumps about the grid: the nodes
  // of the cells a few steps ahead are asked for early, in two stages (the
  // cell's nodes, then the points they name).
  auto cellAhead = [&](size_t k, int32_t& i, int32_t& j) {
    // Missing keys fill the end of the order, so they are treated like the end itself.
    if (k >= s.cellOrder.size() || s.cellOrder[k] == kCellKeyMissing) return false;
    i = static_cast<int32_t>((s.cellOrder[k] >> 16) & 0xFFFF);
    j = static_cast<int32_t>(s.cellOrder[k] & 0xFFFF);
    return true;
  };
  // The near stage reads pointers from the nodes that the far stage asked for 32 steps earlier.
  // Without that gap, reading the pointer would itself wait for memory.
  constexpr size_t kNear = 16, kFar = 48;
  for (size_t k = 0; k < s.cellOrder.size(); ++k) {
    int32_t ai, aj;
    if (cellAhead(k + kFar, ai, aj)) {
      __builtin_prefetch(&cellNode(ai, aj));
      __builtin_prefetch(&cellNode(ai, aj + 1));
      __builtin_prefetch(&cellNode(ai + 1, aj));
      __builtin_prefetch(&cellNode(ai + 1, aj + 1));
      if (meshed) {
        mesh.prefetch(int64_t{ai} * ny + aj);
        mesh.prefetch(int64_t{ai + 1} * ny + aj);
      }
      // The node values are laid out row by row: the cell's two rows.
      const size_t r0 = static_cast<size_t>(aj) * static_cast<size_t>(nx) + static_cast<size_t>(ai);
      const size_t r1 = r0 + static_cast<size_t>(nx);
      if (r1 < colorValues.size()) {
        __builtin_prefetch(&colorValues[r0]);
        __builtin_prefetch(&colorValues[r1]);
      }
    }
    if (cellAhead(k + kNear, ai, aj)) {
      __builtin_prefetch(cellNode(ai, aj).point);
      __builtin_prefetch(cellNode(ai, aj + 1).point);
      __builtin_prefetch(cellNode(ai + 1, aj).point);
      __builtin_prefetch(cellNode(ai + 1, aj + 1).point);
    }
    const int64_t key = s.cellOrder[k];
    if (key == kCellKeyMissing) continue;
    const auto i = static_cast<int32_t>((key >> 16) & 0xFFFF);
    const auto j = static_cast<int32_t>(key & 0xFFFF);
    // A cell with a valid key had four present corners when the order was built, so these pointers
    // are used without a null test.
    const ThreeDPoint* p00 = cellNode(i, j).point;
    const ThreeDPoint* p01 = cellNode(i, j + 1).point;
    const ThreeDPoint* p10 = cellNode(i + 1, j).point;
    const ThreeDPoint* p11 = cellNode(i + 1, j + 1).point;
    const SurfaceNode n[4] = {painter.node(p00, i, j), painter.node(p01, i, j + 1),
                              painter.node(p10, i + 1, j), painter.node(p11, i + 1, j + 1)};
    if (!filled) {
      if (s.shadingMode == 3) {
        // The first triangle's light goes to the first column edge and the diagonal, the second's
        // to the remaining edges.
        painter.wireCell(n, i, j, frontLighting(s, scene, normalOf(p00, p01, p11)),
                         frontLighting(s, scene, normalOf(p00, p11, p10)));
      } else {
        // Corners in order around the cell, unlike n, which lists 10 before 11. The order of n
        // would give a crossed quadrilateral and a wrong normal.
        const ThreeDPoint* ring[4] = {p00, p01, p11, p10};
        const double l = frontLighting(s, scene, quadNormal(ring));
        painter.wireCell(n, i, j, l, l);
      }
      continue;
    }
    const SurfaceNormal nA = normalOf(p00, p01, p11);
    const SurfaceNormal nB = normalOf(p00, p11, p10);
    // A negative z means the triangle shows its back. The two may differ where the cell is folded
    // along its diagonal.
    const bool sideA = nA.z < 0, sideB = nB.z < 0;
    double fA[3], fB[3];  // A: 00, 01, 11; B: 00, 11, 10
    const int32_t mode = s.shadingMode;
    // Flat light per triangle. Mode 2 normally lights the cell as one, but a folded cell shows a
    // front and a back, which one factor cannot serve.
    if (mode == 1 || (mode == 2 && sideA != sideB)) {
      std::fill(fA, fA + 3, lightingValue(s, scene, nA, sideA));
      std::fill(fB, fB + 3, lightingValue(s, scene, nB, sideB));
    } else if (mode == 2) {
      const ThreeDPoint* ring[4] = {p00, p01, p11, p10};
      const double l = lightingValue(s, scene, quadNormal(ring), sideA);
      std::fill(fA, fA + 3, l);
      std::fill(fB, fB + 3, l);
    } else {
      fA[0] = nodeLight(i, j, sideA);
      fA[1] = nodeLight(i, j + 1, sideA);
      fA[2] = nodeLight(i + 1, j + 1, sideA);
      // When both triangles show the same side, the two corners on the diagonal are reused instead
      // of being computed again.
      if (sideB == sideA) {
        fB[0] = fA[0];
        fB[1] = fA[2];
      } else {
        fB[0] = nodeLight(i, j, sideB);
        fB[1] = nodeLight(i + 1, j + 1, sideB);
      }
      fB[2] = nodeLight(i + 1, j, sideB);
    }
    const double x0 = s.gridXCoor[static_cast<size_t>(i)], x1 = s.gridXCoor[static_cast<size_t>(i) + 1];
    const double y0 = s.gridYCoor[static_cast<size_t>(j)], y1 = s.gridYCoor[static_cast<size_t>(j) + 1];
    // Corner 01 belongs only to triangle A and 10 only to B; the triangle whose own corner is
    // farther from the eye is painted first. With the eye at (0, 0) and a cell from (10, 10) to
    // (20, 40), d01 is 1700 and d10 is 500, so A goes first.
    const double d01 = (s.eyeGroundX - x0) * (s.eyeGroundX - x0) + (s.eyeGroundY - y1) * (s.eyeGroundY - y1);
    const double d10 = (s.eyeGroundX - x1) * (s.eyeGroundX - x1) + (s.eyeGroundY - y0) * (s.eyeGroundY - y0);
    const bool aFirst = d01 >= d10;
    // Cell k gets the ids 2k + 1 and 2k + 2, so the first cell has 1 and 2. Ids grow in painting
    // order, and 0 stays free for empty pixels.
    const auto idFirst = static_cast<int32_t>(2 * k + 1);
    for (int pass = 0; pass < 2; ++pass) {
      const bool isA = (pass == 0) == aFirst;
      const SurfaceNode& q0 = n[0];
      const SurfaceNode& q1 = isA ? n[1] : n[3];
      const SurfaceNode& q2 = isA ? n[3] : n[2];
      const double* f = isA ? fA : fB;
      int32_t color;
      double g[3];
      bool zColor = false;
      // Testing one corner is enough: whether the marker is returned depends on the side and the
      // back lighting settings, which are the same for all three corners.
      const bool backColor = f[0] == kSurfaceMissing;
      if (backColor) {
        // With entry 0 missing, entry 1 holds the colour of the back instead of a diffuse
        // intensity.
        color = surfaceBackColor(s.backSideLighting[1]);
        g[0] = g[1] = g[2] = 1;
      } else {
        if (meshed) {
          const SurfaceTriangleColor t = surfaceTriangleColor(s, view, q0, q1, q2);
          color = t.color;
          zColor = t.zColor;
        } else {
          color = surfaceElementColor(s, view, q0, q1, q2);
        }
        for (int c = 0; c < 3; ++c) g[c] = usableFactor(f[c]);
      }
      // The mesh takes z colours, which it gets flagged, and plain colours. Another dynamic colour
      // may be reused by the next request, so such a triangle is painted at once, after a flush
      // that keeps the far-to-near order.
      if (meshed && (zColor || !d->isDynamicColor(d->getARGBColor(color)))) {
        const int64_t n00 = int64_t{i} * ny + j;
        const int64_t n01 = n00 + 1, n10 = n00 + ny, n11 = n10 + 1;
        const int64_t node[3] = {n00, isA ? n01 : n11, isA ? n11 : n10};
        const SurfaceNode* corner[3] = {&q0, &q1, &q2};
        const bool back = isA ? sideA : sideB;
        // A key of -1 marks a factor as not shared. With flat light or a plain back colour,
        // neighbouring triangles can have different factors at the same node.
        int64_t factorKey[3] = {-1, -1, -1};
        if (nodeFactors && !backColor)
          for (int c = 0; c < 3; ++c) factorKey[c] = 2 * node[c] + (back ? 1 : 0);
        mesh.add(node, corner, color, zColor, g, factorKey);
      } else {
        mesh.flush();
        d->shadedTriangle(color, q0.px, q0.py, g[0], q1.px, q1.py, g[1], q2.px, q2.py, g[2]);
      }
      if (isA) {
        // Runs after the triangle is painted, so the line lies on top of it. A owns the edges 00
        // to 01 and 01 to 11, B the edges 10 to 11 and 00 to 10; the diagonal is no grid line.
        edge(xEdgeDrawn, static_cast<size_t>(j) * nx + i, n[0], n[1], xGrid);
        edge(yEdgeDrawn, static_cast<size_t>(j + 1) * (nx - 1) + i, n[1], n[3], yGrid);
      } else {
        edge(xEdgeDrawn, static_cast<size_t>(j) * nx + i + 1, n[2], n[3], xGrid);
        edge(yEdgeDrawn, static_cast<size_t>(j) * (nx - 1) + i, n[0], n[2], yGrid);
      }
      if (overlays) {
        const int32_t id = idFirst + pass;
        // Stores A's id, which also tells the order: it is odd when A was painted first, with B at
        // the next id, and even when B came first, with B at the id before.
        if (isA) cellState[static_cast<size_t>(j) * (nx - 1) + i] = id;
        const bool back = isA ? sideA : sideB;
        // Front and back keep separate buffers, so a nearer triangle hides ids of its own side
        // alone.
        fillTriangleIds(back ? backIds : frontIds, width, id, q0.px, q0.py, q1.px, q1.py, q2.px,
                        q2.py);
      }
    }
  }

  // Writes out the last collected triangles, so that the overlays are drawn over them.
  mesh.flush();

  // --- overlays on the surface --------------------------------------------------------
  SurfaceOverlay o = base;
  // This pass uses the real surface vertices, and the id buffers and cell states just filled let
  // the overlays find what is visible.
  o.grid = &s.gridVertices;
  o.cellState = &cellState;
  o.backIds = &backIds;
  o.frontIds = &frontIds;
  if (zoneEdges && haveLists) drawSurfaceLines(o, zoneList);
  drawSurfaceContours(o, view.zAxis, s.zData, s.contourColor, s.minorContourColor);
  drawSurfaceContours(o, view.colorAxis, colorValues, s.wContourColor, s.minorWContourColor);
  if (overlays && haveLists) {
    drawSurfaceAxisGrid(o, 0, view.xAxis, s.majorXGridColor, s.minorXGridColor);
    drawSurfaceAxisGrid(o, 1, view.yAxis, s.majorYGridColor, s.minorYGridColor);
    drawSurfaceMarks(o, 0, view.xAxis);
    drawSurfaceMarks(o, 1, view.yAxis);
    drawSurfaceLines(o, userList);
  }

  if (s.superPixelPending) {
    d->commitSuperPixels();
    s.superPixelPending = false;
  }
}

}  // namespace zd
