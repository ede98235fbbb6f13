// ContourTracer, joiner form: takes loose segments in pixel units, joins
// those that share end points into polylines and draws them, so that a line
// made of many short pieces becomes one path. End points are joined on a
// lattice of 1/16 unit, so that ends computed separately for two
// neighbouring faces meet exactly.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zd {

class DrawArea;

class ContourTracer {
 public:
  ContourTracer() = default;
  ContourTracer(const ContourTracer&) = delete;
  ContourTracer& operator=(const ContourTracer&) = delete;
  ~ContourTracer();

  // Drops every polyline.
  void clear();
  void addSegment(double x1, double y1, double x2, double y2);
  // Draws every polyline of two or more points, each point decoded and moved
  // by the offsets; swap exchanges x and y, reverse the point order. The
  // tolerance is accepted for the grid users and not applied here.
  void drawPolylines(DrawArea* d, int32_t color, int32_t width, bool swap, bool reverse,
                     double offsetX, double offsetY, double tolerance);

  // The polylines as decoded points (x, y pairs), in list order, for tests
  // and users that draw them themselves.
  [[nodiscard]] std::vector<std::vector<double>> polylines() const;

 private:
  struct Polyline;
  static int64_t pack(double x, double y);
  void addPointAt(Polyline* line, int64_t touching, int64_t point);

  std::vector<Polyline*> lines_;  // owned, in order of creation
  std::map<int64_t, Polyline*> ends_;
};

}  // namespace zd
