// Faces of a scene: their normal, painting and visible edges, and the
// lighting brush.
#include "threed/three_d_face.h"

#include <algorithm>
#include <cmath>

#include "core/int_clamp.h"
#include "core/value_array.h"
#include "draw/draw_area.h"
#include "threed/contour_tracer.h"

namespace zd {

namespace {

// Treats a face as a closed ring of edges whose corners are the points that neighbouring edges
// share. The normal follows from those corners and decides both shading and facing. draw paints
// the face and marks it drawn; addVisibleEdges then reads the marks on this face's neighbours and
// edges to choose which outlines go to the tracer. The result therefore depends on the order in
// which the faces are painted.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr double kFacing = 0.001;

// A pixel position as the drawing surface takes it, held to the coordinate
// limit so that a far-off face cannot overflow the integer conversion.
int32_t pixelInt(double v) {
  return clampToRange(v, -kCoordinateLimit, kCoordinateLimit);
}

}  // namespace

ThreeDPoint* sharedPoint(const ThreeDEdge* e, const ThreeDEdge* f) {
  // Compares addresses, not coordinates: two separate points at the same position do not count as
  // shared.
  if (e->a == f->a || e->a == f->b) return e->a;
  if (e->b == f->a || e->b == f->b) return e->b;
  return nullptr;
}

// --- Lighting3D ----------------------------------------------------------------

Lighting3D::Lighting3D(ThreeDPoint* a, ThreeDPoint* b, int32_t count, const int32_t* values)
    : a_(a), b_(b) {
  // Without values count_ is not set here, and faceColor passes a null array when it is 0.
  // Otherwise the values are copied, so the caller's array need not outlive this object.
  if (count <= 0 || !values) return;
  if (count > kInline) more_ = std::make_unique<int32_t[]>(static_cast<size_t>(count));
  std::copy(values, values + count, more_ ? more_.get() : inline_);
  count_ = count;
}

int32_t Lighting3D::faceColor(ThreeDScene* scene, DrawArea* d, ThreeDFace* face) {
  const double* n = face->getNormal();
  const double dx = b_->x - a_->x, dy = b_->y - a_->y, dz = b_->z - a_->z;
  // (c1, c2): the image direction of the lines on the face along which the
  // position between a and b stays the same.
  const double c1 = dy * n[2] - dz * n[1];
  // c1 and c2 are the x and y parts of the cross product of the a-b axis and the normal.
  const double c2 = dz * n[0] - dx * n[2];
  const double q = c1 * c1 + c2 * c2;
  // A face whose normal lies along the axis has no such direction: it keeps
  // its plain colour.
  if (q == 0 || !std::isfinite(q)) return face->color;
  const double s = dx * c2 - dy * c1;
  // Moves from a at right angles to the lines of equal colour until it reaches the line through b,
  // giving the gradient's end. With normal (0, 0, 1) and axis (10, 0, 5), c1 = 0, c2 = -10, q =
  // 100 and s = -100, so the end is a + (10, 0).
  const double ex = a_->x + s / q * c2;
  const double ey = a_->y - s / q * c1;
  return d->linearLightingColor(count_, count_ > 0 ? values() : nullptr, face->color,
                                pixelInt(scene->toPixelX(a_->x)), pixelInt(scene->toPixelY(a_->y)),
                                pixelInt(scene->toPixelX(ex)), pixelInt(scene->toPixelY(ey)));
}

void Lighting3D::releaseColor(DrawArea* d, int32_t color) { d->releaseDynamicColor(color); }

// --- ThreeDFace ------------------------------------------------------------------

ThreeDFace::~ThreeDFace() { delete brush; }

void ThreeDFace::setBrush(ColorBrush3D* b) {
  // The face owns its brush. Without this test, setting the same brush again would delete it and
  // keep the dead pointer.
  if (b == brush) return;
  delete brush;
  brush = b;
}

void ThreeDFace::setLighting(double a, double d, double s, double sh) {
  // A negative value, or NaN, leaves the stored factor unchanged.
  if (a >= 0) ambient = a;
  if (d >= 0) diffuse = d;
  if (s >= 0) specular = s;
  if (sh >= 0) shininess = sh;
}

ThreeDPoint* ThreeDFace::vertex(size_t i) const {
  const size_t n = edges.size();
  // Corner i joins edge i to the one before it. Adding n keeps the unsigned index from wrapping:
  // for i = 0 and n = 4 it gives 3.
  return sharedPoint(edges[i], edges[(i + n - 1) % n]);
}

const double* ThreeDFace::getNormal() {
  // All zeros means not yet computed. A stored normal is returned even if the points have moved
  // since.
  if (normal[0] != 0 || normal[1] != 0 || normal[2] != 0) return normal;
  const size_t n = edges.size();
  double nx = 0, ny = 0, nz = 0;
  for (size_t i = 0; i < n; ++i) {
    const ThreeDPoint* p = vertex(i);
    const ThreeDPoint* q = vertex((i + 1) % n);
    if (!p || !q) continue;
    // Newell's sum over the ring, which also suits rings of more than three corners. The unit
    // square (0,0), (1,0), (1,1), (0,1) gives nz = 2, so a counter-clockwise ring points towards
    // +z.
    nx += (p->y - q->y) * (p->z + q->z);
    ny += (p->z - q->z) * (p->x + q->x);
    nz += (p->x - q->x) * (p->y + q->y);
  }
  normalize3(nx, ny, nz);
  normal[0] = nx;
  normal[1] = ny;
  normal[2] = nz;
  return normal;
}

// An edge-on face, with a normal z near 0, is not front facing; isBackFacing uses the same
// positive limit and so counts it as back.
bool ThreeDFace::isFrontFacing() { return getNormal()[2] > kFacing; }

bool ThreeDFace::isBackFacing() { return getNormal()[2] < kFacing; }

void ThreeDFace::draw(ThreeDScene* scene, DrawArea* d) {
  // Set before the early returns, so that neighbours also see a face without a polygon as drawn.
  drawn = true;
  const size_t n = edges.size();
  if (n < 3) return;
  std::vector<double> xs(n), ys(n);
  for (size_t i = 0; i < n; ++i) {
    const ThreeDPoint* p = vertex(i);
    if (!p) return;  // an open ring has no polygon
    xs[i] = scene->toPixelX(p->x);
    ys[i] = scene->toPixelY(p->y);
  }
  if (vertexNormals.size() == n) {
    std::vector<double> light(n);
    for (size_t i = 0; i < n; ++i) {
      const ThreeDPoint* vn = vertexNormals[i];
      const double nv[3] = {vn->x, vn->y, vn->z};
      light[i] = scene->lightingIntensity(nv, ambient, diffuse, specular, shininess);
    }
    // A fan from corner 0: four corners give the triangles 0-1-2 and 0-2-3. The brush is not used
    // on this path.
    for (size_t i = 2; i < n; ++i)
      d->shadedTriangle(color, xs[0], ys[0], light[0], xs[i - 1], ys[i - 1], light[i - 1], xs[i],
                        ys[i], light[i]);
    return;
  }
  int32_t fill;
  if (brush) {
    fill = brush->faceColor(scene, d, this);
  } else {
    fill = d->adjustBrightness(
        color, scene->lightingIntensity(getNormal(), ambient, diffuse, specular, shininess));
  }
  const auto count = static_cast<int32_t>(n);
  d->exactPolygon(DoubleArray(count, xs.data()), DoubleArray(count, ys.data()), fill);
  if (brush) brush->releaseColor(d, fill);
}

void ThreeDFace::addVisibleEdges(ContourTracer* tracer, ThreeDScene* scene) {
  const size_t n = edges.size();
  const bool smooth = vertexNormals.size() == n && groupId >= 1;
  const bool front = isFrontFacing();
  for (size_t i = 0; i < n; ++i) {
    ThreeDEdge* e = edges[i];
    // An edge belongs to up to two faces; its mark keeps the second from tracing it again.
    if (e->color == kNoColor || e->drawn) continue;
    ThreeDFace* other = e->face1 != this ? e->face1 : e->face2;
    if (other) {
      const bool sameGroup = smooth && other->groupId == groupId;
      if (front) {
        // A front neighbour still to be painted will trace the edge itself. Within a smooth group,
        // an edge between two front faces is left out, so only its silhouette shows.
        if ((!other->drawn && other->isFrontFacing()) || (sameGroup && other->isFrontFacing()))
          continue;
      } else {
        if (!other->drawn || (sameGroup && !other->isFrontFacing())) continue;
      }
    }
    // From the end not shared with the next ring edge to the shared one.
    const ThreeDEdge* next = edges[(i + 1) % n];
    ThreeDPoint* to = sharedPoint(e, next);
    if (!to) to = e->b;
    ThreeDPoint* from = to == e->a ? e->b : e->a;
    tracer->addSegment(scene->toPixelX(from->x), scene->toPixelY(from->y), scene->toPixelX(to->x),
                       scene->toPixelY(to->y));
    e->drawn = true;
  }
}

}  // namespace zd
