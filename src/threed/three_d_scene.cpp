// The scene's points and edges, its view transform and its lighting formula.
#include "threed/three_d_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/int_clamp.h"
#include "core/reserve.h"
#include "draw/draw_area.h"
#include "threed/three_d_face.h"

namespace zd {

namespace {

void storeUnit(double out[3], double x, double y, double z) {
  normalize3(x, y, z);
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

void multiply(const double m[9], ThreeDPoint* p) {
  // The coordinates are copied first, because p->x and p->y are overwritten while the later rows
  // still need the old values.
  const double x = p->x, y = p->y, z = p->z;
  p->x = m[0] * x + m[1] * y + m[2] * z;
  p->y = m[3] * x + m[4] * y + m[5] * z;
  p->z = m[6] * x + m[7] * y + m[8] * z;
}

}  // namespace

// Divides the transposed cofactors by the determinant. For a diagonal of 2, 4, 5, c00 is 20 and
// det is 40, so m[0] becomes 0.5. The nine entries are read into locals first, since m is
// overwritten in place.
void invertMatrix3(double m[9]) {
  const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7],
               i = m[8];
  const double c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
  const double det = a * c00 + b * c01 + c * c02;
  if (det == 0) return;
  m[0] = c00 / det;
  m[1] = (c * h - b * i) / det;
  m[2] = (b * f - c * e) / det;
  m[3] = c01 / det;
  m[4] = (a * i - c * g) / det;
  m[5] = (c * d - a * f) / det;
  m[6] = c02 / det;
  m[7] = (b * g - a * h) / det;
  m[8] = (a * e - b * d) / det;
}

// The header only declares ThreeDFace, so the deque that holds faces by value is defined here,
// where the type is complete.
struct ThreeDScene::FaceStore {
  std::deque<ThreeDFace> faces;
};

// Constructor and destructor are defined after FaceStore because the unique_ptr needs the complete
// type to delete it.
ThreeDScene::ThreeDScene() = default;
ThreeDScene::~ThreeDScene() = default;

void ThreeDScene::setPixelTransform(double scaleX, double scaleY, double offsetX, double offsetY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
}

void ThreeDScene::setLightDirection(double x, double y, double z) {
  storeUnit(lightDirection_, x, y, z);
}

void ThreeDScene::setViewDirection(double x, double y, double z) {
  storeUnit(viewDirection_, x, y, z);
}

void ThreeDScene::setTranslation(double x, double y, double z) {
  translation_[0] = x;
  translation_[1] = y;
  translation_[2] = z;
}

// The inverse transpose keeps normals perpendicular to their surface even if the matrix scales:
// doubling x halves the x of a normal. For a pure rotation it equals the matrix itself.
void ThreeDScene::setRotation(const double m[9]) {
  double inverse[9];
  for (int k = 0; k < 9; ++k) rotation_[k] = inverse[k] = m[k];
  invertMatrix3(inverse);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) normalMatrix_[r * 3 + c] = inverse[c * 3 + r];
}

ThreeDPoint* ThreeDScene::addVertex(double x, double y, double z) {
  return &vertices_.emplace_back(ThreeDPoint{x, y, z});
}

ThreeDPoint* ThreeDScene::addVector(double x, double y, double z) {
  return &vectors_.emplace_back(ThreeDPoint{x, y, z});
}

ThreeDPoint* ThreeDScene::addNormal(double x, double y, double z) {
  return &normals_.emplace_back(ThreeDPoint{x, y, z});
}

ThreeDEdge* ThreeDScene::addEdge(ThreeDPoint* a, ThreeDPoint* b, int32_t color) {
  ThreeDEdge& e = edges_.emplace_back();
  e.a = a;
  e.b = b;
  e.color = color;
  return &e;
}

ThreeDFace* ThreeDScene::addFace(ThreeDEdge* const* ring, ThreeDPoint* const* normals,
                                 int32_t count, int32_t color) {
  // Room in faces_ is made before anything else changes, so that the push_back further down need
  // not allocate after the face is built.
  reserveOneMore(faces_);
  if (!faceStore_) faceStore_ = std::make_unique<FaceStore>();
  std::deque<ThreeDFace>& store = faceStore_->faces;
  ThreeDFace* f = &store.emplace_back();
  try {
    f->color = color;
    if (count > 0 && ring) {
      f->edges.assign(ring, ring + count);
      if (normals) f->vertexNormals.assign(normals, normals + count);
    }
  } catch (...) {
    // If copying a list fails, the half-built face is removed again. The edges are linked only
    // after this point, so none is left pointing at a deleted face.
    store.pop_back();
    throw;
  }
  faces_.push_back(f);
  for (ThreeDEdge* e : f->edges) {
    if (e->face1 == nullptr)
      e->face1 = f;
    else
      e->face2 = f;  // a third face replaces the second
  }
  return f;
}

ThreeDFace* ThreeDScene::addFace2(const std::vector<ThreeDEdge*>& ring,
                                  const std::vector<ThreeDPoint*>& normals, int32_t color) {
  // The normals are kept as given: a list whose length differs from the
  // ring's makes a face painted flat, never a read past either list.
  ThreeDFace* f = addFace(ring.data(), nullptr, static_cast<int32_t>(ring.size()), color);
  f->vertexNormals.assign(normals.data(), normals.data() + normals.size());
  return f;
}

ThreeDFace* ThreeDScene::addFace3(const std::vector<ThreeDEdge*>& ring, int32_t color) {
  return addFace(ring.data(), nullptr, static_cast<int32_t>(ring.size()), color);
}

ThreeDFace* ThreeDScene::addFace4(ThreeDEdge* const* ring, int32_t count, int32_t color) {
  return addFace(ring, nullptr, count, color);
}

// Translates, then rotates, then applies the perspective, so the rotation turns about the origin
// of the translated coordinates. Only x and y are scaled; z stays the rotated depth, which
// isInFront and the sorting by depth need.
ThreeDPoint* ThreeDScene::projectPoint(ThreeDPoint* p) const {
  p->x += translation_[0];
  p->y += translation_[1];
  p->z += translation_[2];
  multiply(rotation_, p);
  if (eyeDistance_ < 1e6) {
    // With an eye distance of 1000, a point at z = 500 is enlarged by 2 and one at z = -1000
    // shrunk by 0.5. The 100 only avoids a division by zero; isInFront refuses such a point.
    const double f = p->z == eyeDistance_ ? 100.0 : eyeDistance_ / (eyeDistance_ - p->z);
    p->x *= f;
    p->y *= f;
  }
  return p;
}

// Leaves out translation and perspective, as suits a direction, which has no position.
ThreeDPoint* ThreeDScene::rotatePoint(ThreeDPoint* p) const {
  multiply(rotation_, p);
  return p;
}

ThreeDPoint* ThreeDScene::transformNormal(ThreeDPoint* n) const {
  multiply(normalMatrix_, n);
  // A matrix that scales changes the length, and the lighting formula expects unit normals.
  normalize3(n->x, n->y, n->z);
  return n;
}

void ThreeDScene::projectAll() {
  for (ThreeDPoint& p : vertices_) projectPoint(&p);
  for (ThreeDPoint& p : vectors_) rotatePoint(&p);
  for (ThreeDPoint& p : normals_) transformNormal(&p);
}

bool ThreeDScene::isInFront(const ThreeDPoint& projected) const {
  if (!std::isfinite(projected.x) || !std::isfinite(projected.y) || !std::isfinite(projected.z))
    return false;
  // Written as a negation so that a NaN eye distance counts as parallel, just as projectPoint then
  // skips the perspective.
  if (!(eyeDistance_ < 1e6)) return true;
  // The perspective factor d / (d - z) must be positive and finite; an eye
  // given a negative distance looks from the other side.
  const double f = eyeDistance_ / (eyeDistance_ - projected.z);
  return f > 0 && std::isfinite(f);
}

bool ThreeDScene::toPixel(const ThreeDPoint& projected, double& x, double& y) const {
  if (!isInFront(projected)) return false;
  constexpr double limit = kCoordinateLimit;
  const double px = toPixelX(projected.x);
  const double py = toPixelY(projected.y);
  // std::clamp would let a NaN through, so it is refused before x and y are written; an infinite
  // value is held to the limit.
  if (std::isnan(px) || std::isnan(py)) return false;
  x = std::clamp(px, -limit, limit);
  y = std::clamp(py, -limit, limit);
  return true;
}

void ThreeDScene::drawLine(DrawArea* d, const ThreeDPoint* a, const ThreeDPoint* b,
                           int32_t color, int32_t width) const {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!toPixel(*a, x1, y1) || !toPixel(*b, x2, y2)) return;
  d->line(x1, y1, x2, y2, color, width);
}

// Adds ambient, diffuse and specular parts without limiting the sum. With the light, the view and
// n all along z, both light levels 0.5, and coefficients 0.5, 0.5 and 0.4, the result is 0.25 +
// 0.25 + 0.2 = 0.7.
double ThreeDScene::lightingIntensity(const double n[3], double ambient, double diffuse,
                                      double specular, double shininess) const {
  const double* L = lightDirection_;
  const double* V = viewDirection_;
  double intensity = ambient * ambientLight_;
  const double d = L[0] * n[0] + L[1] * n[1] + L[2] * n[2];
  // A negative diffuse coefficient lights the back of a surface instead.
  if ((diffuse >= 0 && d < 0) || (diffuse < 0 && d > 0)) return intensity;
  intensity += diffuse * d * lightLevel_;
  // R is the light direction mirrored about the normal; the closer it lies to the view direction,
  // the stronger the highlight.
  const double R[3] = {2 * d * n[0] - L[0], 2 * d * n[1] - L[1], 2 * d * n[2] - L[2]};
  const double r = R[0] * V[0] + R[1] * V[1] + R[2] * V[2];
  // The test also keeps std::pow from a negative base, which gives NaN for a fractional shininess.
  if (r > 0) intensity += lightLevel_ * specular * std::pow(r, shininess);
  return intensity;
}

}  // namespace zd
