// ThreeDFace: a flat polygon of a ThreeDScene described by a closed ring of
// shared edges, painted flat (through the scene's light or a brush) or
// smoothly (through per-vertex normals), and able to hand its visible edges
// to a segment joiner. ColorBrush3D colours a face instead of the light;
// Lighting3D, its one kind, shades the face along an axis of two points.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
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
  [[nodiscard]] const int32_t* values() const { return more_ ? more_.get() : inline_; }

  // Up to four values in the brush itself (a pyramid's shading has four),
  // more in an array of their own: a face of millions has a brush each.
  static constexpr int32_t kInline = 4;
  ThreeDPoint* a_;
  ThreeDPoint* b_;
  int32_t count_ = 0;
  int32_t inline_[kInline] = {};
  std::unique_ptr<int32_t[]> more_;
};

// A list of pointers, not owned, held in the object itself up to N of them
// and in an array of its own beyond: the ring and the normals of a face, of
// which a pyramid of millions of layers has millions.
template <class T, size_t N>
class SmallList {
 public:
  SmallList() = default;
  SmallList(const SmallList&) = delete;
  SmallList& operator=(const SmallList&) = delete;
  ~SmallList() {
    if (size_ > N) delete[] more_;
  }

  // Replaces the list by [first, last); unchanged when the room for a long
  // one cannot be had.
  void assign(T* const* first, T* const* last) {
    const auto n = static_cast<size_t>(last - first);
    if (n > N) {
      T** more = new T*[n];
      std::copy(first, last, more);
      if (size_ > N) delete[] more_;
      more_ = more;
    } else {
      T* held[N > 0 ? N : 1];
      std::copy(first, last, held);
      if (size_ > N) delete[] more_;
      std::copy(held, held + n, inline_);
    }
    size_ = static_cast<uint32_t>(n);
  }
  [[nodiscard]] size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] T* operator[](size_t i) const { return begin()[i]; }
  [[nodiscard]] T* const* begin() const { return size_ > N ? more_ : inline_; }
  [[nodiscard]] T* const* end() const { return begin() + size_; }

 private:
  union {
    T* inline_[N > 0 ? N : 1] = {};
    T** more_;
  };
  uint32_t size_ = 0;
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

  // The ring: up to four edges (the side faces of a pyramid) in the face.
  SmallList<ThreeDEdge, 4> edges;
  SmallList<ThreeDPoint, 1> vertexNormals;
  int32_t groupId = -1;
  int32_t color = 0;
  double ambient = 1;
  double diffuse = 1;
  double specular = 0;
  double shininess = 0;
  ColorBrush3D* brush = nullptr;  // owned
  double normal[3] = {0, 0, 0};
  uint32_t flags = 0;  // reserved for the owner
  bool drawn = false;
};

// The end point edges e and f have in common; null when none.
[[nodiscard]] ThreeDPoint* sharedPoint(const ThreeDEdge* e, const ThreeDEdge* f);

}  // namespace zd
