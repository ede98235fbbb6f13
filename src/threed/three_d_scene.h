// ThreeDScene: the small 3D engine behind the library's 3D pictures. It owns
// points, edges and faces, holds one rigid view transform (translation,
// rotation, optional perspective), a fixed light, and the affine map from
// projected coordinates to image pixels. It orders nothing by depth: each
// user paints its faces in its own back-to-front order.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace zd {

class DrawArea;
class ThreeDFace;

// A position before projection; after it, projected x and y and the depth z
// (larger is nearer the viewer).
struct ThreeDPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

// An edge between two points of the scene, shared by up to two faces.
struct ThreeDEdge {
  ThreeDPoint* a = nullptr;  // not owned
  ThreeDPoint* b = nullptr;  // not owned
  ThreeDFace* face1 = nullptr;
  ThreeDFace* face2 = nullptr;
  // 0xFF000000: never drawn as a line.
  int32_t color = 0;
  // Set once the edge has been handed out as a visible line.
  bool drawn = false;
  // Reserved for the scene's owner; the scene never reads it.
  uint32_t flags = 0;
};

// Divides the vector by its length; a vector of length 0 stays as it is.
// Inline: the surface calls it for every node and every cell.
inline void normalize3(double& x, double& y, double& z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len == 0) return;
  x /= len;
  y /= len;
  z /= len;
}

// Replaces the 3 x 3 matrix (by rows) by its inverse; a singular matrix is
// left unchanged.
void invertMatrix3(double m[9]);

class ThreeDScene {
 public:
  ThreeDScene();
  ThreeDScene(const ThreeDScene&) = delete;
  ThreeDScene& operator=(const ThreeDScene&) = delete;
  // Deletes every point, edge and face (each face with its brush).
  ~ThreeDScene();

  void setPixelTransform(double scaleX, double scaleY, double offsetX, double offsetY);
  // Stored as unit vectors; a vector of length 0 is stored as it is.
  void setLightDirection(double x, double y, double z);
  void setViewDirection(double x, double y, double z);
  void setTranslation(double x, double y, double z);
  // The rotation by rows; the normals follow the transpose of its inverse.
  void setRotation(const double m[9]);
  [[nodiscard]] const double* getRotation() const { return rotation_; }
  // Below 1e6 the projection has perspective; from 1e6 on it is parallel.
  void setEyeDistance(double d) { eyeDistance_ = d; }
  [[nodiscard]] double getEyeDistance() const { return eyeDistance_; }

  // Points, edges and faces stay valid until the scene is destroyed.
  ThreeDPoint* addVertex(double x, double y, double z);
  ThreeDPoint* addVector(double x, double y, double z);
  ThreeDPoint* addNormal(double x, double y, double z);
  ThreeDEdge* addEdge(ThreeDPoint* a, ThreeDPoint* b, int32_t color);
  // A face of count ring edges, with count per-vertex normals when normals
  // is not null; it registers itself in each of its edges.
  ThreeDFace* addFace(ThreeDEdge* const* ring, ThreeDPoint* const* normals, int32_t count,
                      int32_t color);
  ThreeDFace* addFace2(const std::vector<ThreeDEdge*>& ring,
                       const std::vector<ThreeDPoint*>& normals, int32_t color);
  ThreeDFace* addFace3(const std::vector<ThreeDEdge*>& ring, int32_t color);
  ThreeDFace* addFace4(ThreeDEdge* const* ring, int32_t count, int32_t color);

  // Transforms every vertex, vector and normal in place; call once, after
  // every point to be projected together has been added.
  void projectAll();
  ThreeDPoint* projectPoint(ThreeDPoint* p) const;
  ThreeDPoint* rotatePoint(ThreeDPoint* p) const;
  ThreeDPoint* transformNormal(ThreeDPoint* n) const;
  [[nodiscard]] double toPixelX(double x) const { return x * scaleX_ + offsetX_; }
  [[nodiscard]] double toPixelY(double y) const { return y * scaleY_ + offsetY_; }
  // Whether a projected point lies in front of the eye and is finite. With
  // perspective, a point at or behind the eye has no place on the image (its
  // factor would be 100, infinite or mirrored); its users leave it out.
  [[nodiscard]] bool isInFront(const ThreeDPoint& projected) const;
  // The image pixel of a projected point, each coordinate held to the
  // library's coordinate limit; false (and nothing stored) for a point that
  // is not in front of the eye.
  [[nodiscard]] bool toPixel(const ThreeDPoint& projected, double& x, double& y) const;
  // A line between two projected points; nothing when either is not in
  // front of the eye.
  void drawLine(DrawArea* d, const ThreeDPoint* a, const ThreeDPoint* b, int32_t color,
                int32_t width) const;
  // The brightness factor of a surface with unit normal n.
  [[nodiscard]] double lightingIntensity(const double n[3], double ambient, double diffuse,
                                         double specular, double shininess) const;
  // The boundary of the connected front-facing part of the faces, as a ring
  // of edges; empty when nothing faces the viewer (three_d_outline.cpp).
  [[nodiscard]] std::vector<ThreeDEdge*> visibleOutline(const std::vector<ThreeDFace*>& faces) const;

  [[nodiscard]] const std::vector<ThreeDFace*>& faces() const { return faces_; }
  [[nodiscard]] const double* lightDirection() const { return lightDirection_; }
  [[nodiscard]] const double* viewDirection() const { return viewDirection_; }

 private:
  // Held by value in blocks: points, edges and faces keep their addresses
  // as more are added, and a surface of millions of nodes (or a pyramid of
  // millions of layers) costs no allocation a point, an edge or a face.
  std::deque<ThreeDPoint> vertices_;
  std::deque<ThreeDPoint> vectors_;
  std::deque<ThreeDPoint> normals_;
  std::deque<ThreeDEdge> edges_;
  struct FaceStore;  // the faces by value, made with the first
  std::unique_ptr<FaceStore> faceStore_;
  std::vector<ThreeDFace*> faces_;  // the faces in order
  double ambientLight_ = 0.5;
  double lightLevel_ = 0.5;
  double lightDirection_[3] = {0, 0, 1};
  double viewDirection_[3] = {0, 0, 1};
  double translation_[3] = {0, 0, 0};
  double rotation_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double normalMatrix_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double eyeDistance_ = 1e100;
  double scaleX_ = 1;
  double scaleY_ = 1;
  double offsetX_ = 0;
  double offsetY_ = 0;
};

}  // namespace zd
