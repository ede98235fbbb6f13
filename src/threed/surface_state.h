// The surface chart's shared state: what its setters store, what its data
// preparation writes, and what its drawing, colouring and pixel query read.
// SurfaceView lends the drawing what the 3D chart base owns (scene, drawing
// surface, axes, plot box), so that the drawing can run against any scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/large_pages.h"

namespace zd {

class AxisImpl;
class ColorAxisImpl;
class DrawArea;
class ThreeDScene;
struct ThreeDPoint;

inline constexpr double kSurfaceMissing = 1.7e308;
inline constexpr int32_t kSurfaceNoColor = static_cast<int32_t>(0xFF000000u);
// The key of a cell with a missing corner; sorts below every real key.
inline constexpr int64_t kCellKeyMissing = static_cast<int64_t>(0x8000000000000001ull);
// The projection offset that means no projection.
inline constexpr int32_t kNoProjection = 0x3FFFFFFF;
// The drawn grid has at most this many columns and rows: the cell keys hold
// 16-bit indices, and a larger grid would not be seen on any image anyway.
inline constexpr int32_t kSurfaceMaxSamples = 2000;

// Wire-frame lines are drawn at most this wide: a wider line covers the whole
// image at every cell edge and turns the drawing into minutes of filling.
inline constexpr int32_t kSurfaceMaxWireWidth = 64;

// A user line laid on the surface, in data units.
struct SurfaceLine {
  std::vector<double> points;  // x0, y0, x1, y1, ...
  int32_t color = kSurfaceNoColor;
  int32_t lineWidth = 1;
  // >= 0: drawn on the front side; <= 0: on the back side.
  int32_t side = 0;
};

// A rectangle of the x-y plane filled and outlined on the surface.
struct SurfaceZone {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t fillColor = kSurfaceNoColor;
  int32_t edgeColor = kSurfaceNoColor;
  int32_t edgeWidth = 0;
  // Plane bounds, filled with fillColorId the first time the colouring uses
  // the zone.
  double minX = 0, minDepth = 0, maxX = 0, maxDepth = 0;
  int32_t fillColorId = kSurfaceNoColor;
};

struct SurfaceState {
  double ambientIntensity = 0.5;
  double diffuseIntensity = 0.5;
  double specularIntensity = 1.0;
  double shininess = 8.0;
  int32_t shadingMode = 0;
  int32_t wireWidth = 1;
  // Brightness b: {b, missing}; fixed colour c: {missing, c}; otherwise
  // ambient, diffuse, specular, shininess of the back side.
  double backSideLighting[4] = {0.5, kSurfaceMissing, 0.0, 8.0};
  std::vector<double> xData, yData, zData, wData;
  std::vector<std::unique_ptr<SurfaceLine>> surfaceLines;
  std::vector<std::unique_ptr<SurfaceZone>> surfaceZones;
  std::vector<double> gridXCoor;  // per column, x pixel coordinate
  std::vector<double> gridYCoor;  // per row, depth coordinate
  // [column][row]; the points belong to the scene; null where z is missing.
  std::vector<std::vector<ThreeDPoint*>> gridVertices;
  double eyeGroundX = 0, eyeGroundY = 0;
  std::vector<int64_t> cellOrder;
  int32_t xSamples = 0, ySamples = 0;
  bool isSmoothZ = true, isSmoothW = true;
  int32_t majorXGridColor = kSurfaceNoColor;
  int32_t majorYGridColor = kSurfaceNoColor;
  int32_t contourColor = kSurfaceNoColor;
  int32_t wContourColor = kSurfaceNoColor;
  int32_t minorXGridColor = kSurfaceNoColor;
  int32_t minorYGridColor = kSurfaceNoColor;
  int32_t minorContourColor = kSurfaceNoColor;
  int32_t minorWContourColor = kSurfaceNoColor;
  int32_t xDataGridColor = kSurfaceNoColor;
  int32_t yDataGridColor = kSurfaceNoColor;
  int32_t zColorId = 0;
  int32_t surfaceTexture = kSurfaceNoColor;
  // 0: mapped texture-and-zone layer, 1: final layering, 2: zone layer list.
  int32_t surfaceColorCache[3] = {kSurfaceNoColor, kSurfaceNoColor, kSurfaceNoColor};
  int32_t xyProjectionOffset = kNoProjection;
  bool superPixelPending = false;
  int32_t dynamicId = static_cast<int32_t>(0x80000001u);
  double pixelValues[4] = {0, 0, 0, 0};

  [[nodiscard]] int32_t columns() const { return static_cast<int32_t>(gridXCoor.size()); }
  [[nodiscard]] int32_t rows() const { return static_cast<int32_t>(gridYCoor.size()); }
  // The colour value of node (i, j): w when there are w data, else z.
  [[nodiscard]] double colorValue(int32_t i, int32_t j) const {
    const size_t k = static_cast<size_t>(j) * gridXCoor.size() + static_cast<size_t>(i);
    const std::vector<double>& v = wData.empty() ? zData : wData;
    return k < v.size() ? v[k] : kSurfaceMissing;
  }
};

// Makes room for n elements in an empty or outgrown vector, asking for large
// pages: the drawing's per-node and per-cell arrays are read in distance
// order, all over the grid, where small pages would cost a table walk for
// nearly every read.
template <class T>
void reserveLargePages(std::vector<T>& v, size_t n) {
  if (v.capacity() >= n) return;
  std::vector<T>().swap(v);
  v.reserve(n);
  adviseLargePages(v.data(), n * sizeof(T));
}

// What the drawing borrows from the 3D chart base.
struct SurfaceView {
  ThreeDScene* scene = nullptr;
  DrawArea* drawArea = nullptr;
  AxisImpl* xAxis = nullptr;
  AxisImpl* yAxis = nullptr;
  AxisImpl* zAxis = nullptr;
  ColorAxisImpl* colorAxis = nullptr;
  int32_t plotWidth = 0;
  int32_t plotHeight = 0;
  int32_t plotDepth = 0;
};

// A back-colour element converted to a colour: 0 (opaque black) beyond 32
// bits and for a value that is not a number.
[[nodiscard]] int32_t surfaceBackColor(double value);

}  // namespace zd
