// Lines on the surface: contours of z and of the colour values, axis grid
// lines, axis marks, zone edges and the user's surface lines. Each line is
// cut into pieces lying on one triangle of one cell; a piece is drawn where
// no nearer triangle of the other facing covers it, tested against the
// per-pixel triangle ids the cell painting left, and pieces on the back of
// the surface take a back-side colour. With no id buffers (the projection
// plane) nothing is hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "threed/surface_state.h"

namespace zd {

class Axis;
class AxisImpl;
class ContourTracer;
struct ThreeDPoint;

using SurfaceVertexGrid = std::vector<std::vector<ThreeDPoint*>>;

// The working state the line routines share with one drawing.
struct SurfaceOverlay {
  SurfaceState* state = nullptr;
  const SurfaceView* view = nullptr;
  const SurfaceVertexGrid* grid = nullptr;  // [column][row]
  // Empty for the projection: no cell ids, nothing hidden.
  const std::vector<int32_t>* cellState = nullptr;
  const std::vector<int32_t>* backIds = nullptr;
  const std::vector<int32_t>* frontIds = nullptr;
  int32_t width = 0;  // of the drawing surface, in pixels
  // The column and row coordinates in ascending order; reversed tells that
  // the grid's own order descends.
  std::vector<double> xs, ys;
  bool xReversed = false, yReversed = false;

  [[nodiscard]] bool onProjection() const { return !cellState || cellState->empty(); }
};

// The ascending coordinate lists of the grid, set into the overlay.
void setOverlayCoordinates(SurfaceOverlay& o, const std::vector<double>& gridX,
                           const std::vector<double>& gridY);

// The colour of an overlay line where it lies on the back of the surface.
[[nodiscard]] int32_t overlayBackColor(const SurfaceState& s, DrawArea* d, int32_t color);

// The visible parts of one piece between projected points (x1, y1) and
// (x2, y2), to the tracer or, without one, straight to the drawing surface.
void drawVisibleSegment(const SurfaceOverlay& o, const std::vector<int32_t>* buffer, int32_t id,
                        int32_t color, int32_t lineWidth, double x1, double y1, double x2,
                        double y2, ContourTracer* tracer);

void drawSurfaceLines(const SurfaceOverlay& o, const std::vector<const SurfaceLine*>& lines);
void drawSurfaceAxisGrid(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis,
                         int32_t major, int32_t minor);
void drawSurfaceMarks(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis);
// The contour of one level into the front and back tracers; at the top
// level nodes equal to it count as below.
void traceSurfaceContour(const SurfaceOverlay& o, double level, double top, ContourTracer& front,
                         ContourTracer& back, const std::vector<double>& values);
// Contours of the values (z or the colour values) at the axis's ticks and
// marks.
void drawSurfaceContours(const SurfaceOverlay& o, AxisImpl* axis, const std::vector<double>& values,
                         int32_t color, int32_t minor);
// Straight lines of the projection plane (no hiding).
void drawProjectionGridLine(const SurfaceOverlay& o, double c, int32_t direction, int32_t color,
                            int32_t lineWidth);
void drawProjectionMarks(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis);
void drawProjectionAxisGrid(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis,
                            int32_t major, int32_t minor);

// Whether a mark of the axis takes part in the surface's lines: drawn on
// top, in range, with a visible line.
[[nodiscard]] bool surfaceAxisHasMarks(AxisImpl* axis);

}  // namespace zd
