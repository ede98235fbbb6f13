// ContourTracer: turns line segments into polylines and draws them. It has
// two forms:
//
// - The grid form holds a regular grid of z values (the caller's, not
//   copied) and traces one level at a time: a marching-squares pass over the
//   cells, with exact rules for nodes lying on the level, emits segments in
//   grid units that are joined into polylines. The 16 x 16-cell blocks keep
//   their z range so that a level skips every block it cannot cross.
// - The joiner form has no grid: the caller hands it loose segments (in
//   pixels) and it joins those that share end points, so that a line made of
//   many short pieces is drawn as one path.
//
// End points are joined on a lattice of 1/16 unit, so that ends computed
// separately for two neighbouring cells or faces meet exactly. A segment with
// an end that is not finite or lies beyond +/-2^26 units is dropped: 16 times
// the coordinate must stay a 32-bit integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace zd {

class DrawArea;

// One polyline: packed points (x in 1/16 in the upper 32 bits, y in 1/16 in
// the lower) in the middle of an array, so that it grows at either end. An
// end that runs out of room doubles the capacity and re-centres the points.
struct ContourPolyline {
  static constexpr int32_t kFirstCapacity = 100;

  std::vector<int64_t> slots = std::vector<int64_t>(kFirstCapacity);
  int32_t first = kFirstCapacity / 2;
  int32_t last = kFirstCapacity / 2;  // one past the last point

  [[nodiscard]] int32_t count() const { return last - first; }
  [[nodiscard]] int32_t capacity() const { return static_cast<int32_t>(slots.size()); }
  [[nodiscard]] int64_t at(int32_t k) const { return slots[static_cast<std::size_t>(first + k)]; }
  [[nodiscard]] int64_t front() const { return at(0); }
  [[nodiscard]] int64_t back() const { return at(count() - 1); }
  void prepend(int64_t p);
  void append(int64_t p);

 private:
  void grow();
};

class ContourTracer {
 public:
  // The joiner form.
  ContourTracer() = default;
  // The grid form over count values of z, width nodes a row (the height is
  // count / width); z must outlive the tracer.
  ContourTracer(int32_t count, const double* z, int32_t width);
  ContourTracer(const ContourTracer&) = delete;
  ContourTracer& operator=(const ContourTracer&) = delete;
  ~ContourTracer();

  // Drops every polyline; the grid and the work buffer stay.
  void clear();
  void addSegment(double x1, double y1, double x2, double y2);
  // Replaces the polylines by those of one level over every block the level
  // can cross. Tie mode (-1, 0, +1) decides where an edge lying on the level
  // is drawn when the cells on both sides touch it.
  void traceLevel(int32_t tieMode, double level);
  // The segments of every cell of the node range (end column and row
  // exclusive), rows upward and columns rightward.
  void traceBlock(int32_t firstColumn, int32_t firstRow, int32_t endColumn, int32_t endRow,
                  int32_t tieMode, double level);
  // Draws every polyline of two or more points, each point decoded and moved
  // by the offsets; swap exchanges x and y, reverse the point order. A
  // tolerance above 0 first drops points within it of the simplified line.
  void drawPolylines(DrawArea* d, int32_t color, int32_t width, bool swap, bool reverse,
                     double offsetX, double offsetY, double tolerance);

  // The polylines as decoded points (x, y pairs), in list order, for tests
  // and users that draw them themselves.
  [[nodiscard]] std::vector<std::vector<double>> polylines() const;
  [[nodiscard]] const std::vector<ContourPolyline*>& lines() const { return lines_; }
  // Scratch space for one polyline being drawn; never shrinks.
  [[nodiscard]] std::vector<double>& workBuffer() { return work_; }

  [[nodiscard]] static int64_t pack(double x, double y);
  [[nodiscard]] static double unpackX(int64_t p);
  [[nodiscard]] static double unpackY(int64_t p);

 private:
  [[nodiscard]] double node(int32_t i, int32_t j) const {
    const auto row = static_cast<std::size_t>(j) * static_cast<std::size_t>(width_);
    return z_[row + static_cast<std::size_t>(i)];
  }
  // A new polyline of the points a and b (one point when they are equal),
  // appended to lines_.
  ContourPolyline* newLine(int64_t a, int64_t b);
  void traceCell(int32_t i, int32_t j, int32_t tieMode, double level);
  [[nodiscard]] bool neighbourAllows(int32_t tieMode, double level, double p, double q) const;

  std::vector<ContourPolyline*> lines_;  // owned, in order of creation
  std::map<int64_t, ContourPolyline*> ends_;
  std::vector<double> work_;
  int32_t count_ = 0;
  const double* z_ = nullptr;  // not owned
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t blockColumns_ = 0;
  int32_t blockRows_ = 0;
  std::vector<double> blockMax_;
  std::vector<double> blockMin_;
};

}  // namespace zd
