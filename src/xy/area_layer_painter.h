// AreaPainter: one run of an area layer's drawing, made on the stack. It
// collects (x, top, bottom) triples into polygons (flushed when the fill
// changes or a column repeats), draws the leading edge of the run, the 3D
// top and side faces and the face along the baseline where the area lies on
// the side away from the depth.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

class SwapXYDrawer;

class AreaPainter {
 public:
  // hasBase false: no baseline (stacked bands above the first).
  AreaPainter(SwapXYDrawer& drawer, bool hasBase, int32_t baseY, int32_t edgeDX, int32_t edgeDY);

  // Collects the trapezoid from the previous point to (x, y) down to bottom
  // and writes it to trapezoid (prevX, prevY, x, y, x, bottom, prevX,
  // prevBottom); false for the first point of a run.
  bool addPoint(int32_t x, int32_t y, int32_t bottom, int32_t fill, int32_t edgeColor,
                int32_t (&trapezoid)[8]);
  // Makes (x, y, bottom) the previous point.
  void advance(int32_t x, int32_t y, int32_t bottom);
  void flushPolygon();
  void topFace(int32_t x, int32_t y, int32_t fill, int32_t edgeColor);
  void baselineFace(int32_t x, int32_t y, int32_t fill, int32_t edgeColor);
  // Closes the run (side face, baseline face, polygon, closing edges) and
  // restarts the painter.
  void finishRun(int32_t fill, int32_t edgeColor);

  [[nodiscard]] int32_t count() const { return count_; }
  [[nodiscard]] int32_t prevX() const { return prevX_; }
  [[nodiscard]] int32_t prevY() const { return prevY_; }
  [[nodiscard]] int32_t prevBottom() const { return prevBottom_; }
  [[nodiscard]] int32_t firstX() const { return firstX_; }
  void restart();

 private:
  [[nodiscard]] bool depthStep() const { return edgeDX_ != 0 || edgeDY_ != 0; }
  void edge(double x1, double y1, double x2, double y2, int32_t color);
  void facePiece(int32_t xa, int32_t xb, int32_t color);

  SwapXYDrawer& drawer_;
  bool hasBase_;
  int32_t baseY_;
  int32_t edgeDX_;
  int32_t edgeDY_;
  int32_t firstX_ = 0;
  int32_t prevX_ = 0;
  int32_t prevY_ = 0;
  int32_t prevBottom_ = 0;
  std::vector<int32_t> triples_;
  int32_t pendingEdge_;
  int32_t fill_;
  bool faceOpen_ = false;
  int32_t faceStart_ = 0;
  int32_t faceDrawnTo_ = 0;
  int32_t faceColor_ = 0;
  int32_t count_ = 0;
};

}  // namespace zd
