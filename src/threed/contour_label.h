// Contour labels: draws the polylines of one traced level with labels set
// into gaps along them. A label goes where a straight run of line is long
// enough for its text, inside the plot rectangle and clear of every label
// placed before (those of earlier levels too); the text is turned to follow
// the line and never reads upside down.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

class ContourTracer;
class DrawArea;
class TextBox;

// One placed label: where it sits along its polyline (path parameters: the
// integer part a point index, the fraction the way to the next point), its
// centre and angle, the four corners of the turned box and their bounds.
struct ContourLabel {
  double start = 0, end = 0;
  double cx = 0, cy = 0;
  double angle = 0;
  double corners[8] = {};
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The labels placed with one tracer, kept for the whole drawing so that
// later levels avoid them.
using ContourLabelList = std::vector<ContourLabel>;

// Whether two labels overlap: their bounds meet (touching counts) and no
// side of either box separates them.
[[nodiscard]] bool contourLabelsOverlap(const ContourLabel& a, const ContourLabel& b);

// Draws every polyline of the tracer with its labels. The tracer's points
// are moved by (left, top) as drawPolylines does, and (left, top, width,
// height) also bound every label. box holds the text and style; minLength
// is the shortest straight piece that gets labels (negative: three label
// widths), spacing the gap along the line between labels.
void placeContourLabels(ContourTracer& tracer, ContourLabelList& labels, DrawArea* d,
                        int32_t left, int32_t top, int32_t width, int32_t height,
                        double tolerance, double spacing, bool swap, int32_t color,
                        int32_t lineWidth, TextBox* box, int32_t minLength);

}  // namespace zd
