// ThreeDFace: a flat polygon of a ThreeDScene described by a closed ring of
// shared edges, painted flat (through the scene's light or a brush) or
// smoothly (through per-vertex normals), and able to hand its visible edges
// to a segment joiner. ColorBrush3D colours a face instead of the light;
// Lighting3D, its one kind, shades the face along an axis of two points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "threed/three_d_scene.h"

namespace zd {

class ContourTracer;
class DrawArea;

class ColorBrush3D {
 public:
  virtual ~ColorBrush3D() = default;
  // The fill colour of the face, normally a dynamic colour of the area.
  virtual int32_t faceColor(ThreeDScene* scene, DrawArea* d, ThreeDFace* face) = 0;
  // Gives the colour of faceColor back once the face is filled.
  virtual void releaseColor(DrawArea* d, int32_t color) = 0;
};

// The brightness of the face varies along the projected axis from a to b
// through the (position, brightness) pairs of values.
class Lighting3D final : public ColorBrush3D {
 public:
  // a and b are scene vertices, not owned; the values are copied.
  Lighting3D(ThreeDPoint* a, ThreeDPoint* b, int32_t count, const int32_t* values);
  int32_t faceColor(ThreeDScene* scene, DrawArea* d, ThreeDFace* face) override;
  void releaseColor(DrawArea* d, int32_t color) override;

 private:
  ThreeDPoint* a_;
  ThreeDPoint* b_;
  std::vector<int32_t> values_;
};

class ThreeDFace {
 public:
  ThreeDFace() = default;
  ThreeDFace(const ThreeDFace&) = delete;
  ThreeDFace& operator=(const ThreeDFace&) = delete;
  ~ThreeDFace();

  // Each coefficient that is 0 or more is stored.
  void setLighting(double ambient, double diffuse, double specular, double shininess);
  // The face owns the brush; a previous one is deleted.
  void setBrush(ColorBrush3D* brush);
  // The unit normal by Newell's method over the projected vertices, cached
  // on first use: ask for it only after projectAll.
  const double* getNormal();
  // Normal z above, respectively below, 0.001: a face at exactly 0.001 is
  // neither.
  bool isFrontFacing();
  bool isBackFacing();
  // Vertex i: the end point that edge i shares with edge i - 1.
  [[nodiscard]] ThreeDPoint* vertex(size_t i) const;
  void draw(ThreeDScene* scene, DrawArea* d);
  // Hands the visible edges not yet drawn to the tracer as pixel segments
  // and marks them drawn.
  void addVisibleEdges(ContourTracer* tracer, ThreeDScene* scene);

  std::vector<ThreeDEdge*> edges;
  std::vector<ThreeDPoint*> vertexNormals;
  int32_t groupId = -1;
  int32_t color = 0;
  double ambient = 1;
  double diffuse = 1;
  double specular = 0;
  double shininess = 0;
  ColorBrush3D* brush = nullptr;  // owned
  uint32_t flags = 0;             // reserved for the owner
  double normal[3] = {0, 0, 0};
  bool drawn = false;
};

// The end point edges e and f have in common; null when none.
[[nodiscard]] ThreeDPoint* sharedPoint(const ThreeDEdge* e, const ThreeDEdge* f);

}  // namespace zd
