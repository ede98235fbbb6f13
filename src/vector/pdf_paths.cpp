// PDF device - paths: the path object of Shape records, polygons and rounded
// rectangles, made of straight and elliptic edges, each with its own colour.
// An arc becomes cubic Bezier curves of at most 30 degrees (the remainder,
// below 35 degrees, one more curve); the outline is filled even-odd and
// stroked in one piece when its edges share a colour, else filled once and
// stroked edge by edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "vector/pdf_device.h"

namespace zd::pdf {

namespace {

constexpr uint32_t kNoColor = 0xFF000000u;
constexpr double kPi = 3.14159265358979;

// Degrees clockwise from straight up, in coordinates whose y grows downwards: a point right of the
// centre gives 90, one below it 180, one left of it 270.
double angleOf(double px, double py, double cx, double cy) {
  return std::fmod(std::atan2(px - cx, cy - py) * 180 / kPi + 360, 360);
}

double normalised(double a) {
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 360);
  return a < 0 ? a + 360 : a;
}

// Rounds both sides instead of testing their distance: 1.2341 and 1.2344 are equal, 1.2344 and
// 1.2346 are not.
bool sameAtThousandth(double a, double b) {
  return std::floor(a * 1000 + 0.5) == std::floor(b * 1000 + 0.5);
}

}  // namespace

// Continues from the current point, which the caller must have set to (x0, y0).
void PDFEdge::writeEdge(std::string& out) const {
  const auto lineTo = [&] {
    writePdfPoint(out, x1, y1);
    out.append("l ");
  };
  if (!ellipse) {
    if (sameAtThousandth(x0, x1) && sameAtThousandth(y0, y1)) return;
    lineTo();
    return;
  }
  const double start = normalised(a0);
  const double end = normalised(a1);
  double span = std::fmod(end - start, 360);
  if (span < 0) span += 360;
  // Angles 360 apart also end up with a span of 0, so a whole ellipse has to come as several
  // edges.
  if ((rx == 0 && ry == 0) || span == 0) {
    lineTo();
    return;
  }
  std::vector<double> numbers;
  double done = 0;
  do {
    const double rest = span - done;
    // A span of 94 is cut into 30, 30 and 34. What is left after a step of 30 is at least 5, so
    // the 2.5 in the loop condition only absorbs rounding error; testing at the end lets a span
    // below 2.5 still give one curve.
    const double sigma = rest < 35 ? rest : 30;
    const double alpha = start + done;
    const double theta = sigma / 2 * kPi / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    // End points and control points of a curve centred on angle 0, theta to either side, are
    // turned to the direction m below: u is the sine part, v the cosine part. Dividing by s is
    // possible because sigma is above 0.
    const double k1 = (4 - c) / 3, k2 = (1 - c) * (3 - c) / (-3 * s);
    const double m = (alpha + sigma / 2) * kPi / 180;
    const double cm = std::cos(m), sm = std::sin(m);
    const double u[4] = {c * sm - s * cm, k1 * sm + k2 * cm, k1 * sm - k2 * cm, s * cm + c * sm};
    const double v[4] = {c * cm + s * sm, k1 * cm - k2 * sm, k1 * cm + k2 * sm, c * cm - s * sm};
    for (int i = 0; i < 4; ++i) {
      // PDF's y axis points up, so y is written negated.
      const double px = cx + rx * u[i], py = ry * v[i] - cy;
      if (reversed) {
        // Swapped here, so that reversing the whole list restores x before y while the points run
        // backwards.
        numbers.push_back(py);
        numbers.push_back(px);
      } else {
        numbers.push_back(px);
        numbers.push_back(py);
      }
    }
    done += sigma;
  } while (span - done >= 2.5);
  if (reversed) std::reverse(numbers.begin(), numbers.end());
  // The first point of a group is where the path already stands, and c takes only the other three.
  for (size_t g = 0; g + 8 <= numbers.size(); g += 8) {
    for (size_t i = 2; i < 8; ++i) writePdfNumber(out, pdfRound(numbers[g + i]));
    out.append("c ");
  }
}

void appendEdge(const PDFEdge& e, std::string& out, double cx, double cy) {
  // A new m would start another subpath, so edges that meet within 1e-5 are joined without one.
  const bool continues = cx != MissingValue && cy != MissingValue &&
                         std::fabs(e.x0 - cx) <= 1e-5 && std::fabs(e.y0 - cy) <= 1e-5;
  if (!continues) {
    writePdfPoint(out, e.x0, e.y0);
    out.append("m ");
  }
  e.writeEdge(out);
}

void PDFShapeImpl::add(const PDFEdge& e) {
  if (edges_.empty()) {
    firstColour_ = e.color;
    singleColour_ = true;
  } else if (e.color != firstColour_) {
    singleColour_ = false;
  }
  edges_.push_back(e);
}

void PDFShapeImpl::addLineEdge(double x0, double y0, double x1, double y1, uint32_t color,
                               bool) {
  add(PDFEdge{x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, color});
}

void PDFShapeImpl::addArcEdge(double cx, double cy, double rx, double ry, double x0, double y0,
                              double x1, double y1, uint32_t color) {
  PDFEdge e{x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, color};
  e.ellipse = true;
  e.cx = cx + 0.5;
  e.cy = cy + 0.5;
  e.rx = rx;
  e.ry = ry;
  e.a0 = angleOf(e.x0, e.y0, e.cx, e.cy);
  e.a1 = angleOf(e.x1, e.y1, e.cx, e.cy);
  add(e);
}

void PDFShapeImpl::addArc2Edge(double cx, double cy, double rx, double ry, double startAngle,
                               double endAngle, double xa, double ya, double xb, double yb,
                               uint32_t color, bool reverse) {
  PDFEdge e{xa + 0.5, ya + 0.5, xb + 0.5, yb + 0.5, color};
  // Only the end points are swapped; the angles keep their clockwise order and writeEdge turns the
  // finished curves round.
  if (reverse) {
    std::swap(e.x0, e.x1);
    std::swap(e.y0, e.y1);
  }
  e.ellipse = true;
  e.cx = cx + 0.5;
  e.cy = cy + 0.5;
  e.rx = rx;
  e.ry = ry;
  e.a0 = startAngle;
  e.a1 = endAngle;
  e.reversed = reverse;
  add(e);
}

int64_t PDFShapeImpl::drawShape(VectorDevice* device, uint32_t fill, bool outlineWhereDifferent,
                                bool fillOnly) {
  if (edges_.empty() || !device) return -1;
  auto& d = static_cast<DrawPDFImpl&>(*device);
  const bool hasFill = fill != kNoColor;
  if (hasFill || singleColour_) {
    std::string path = "0 J ";
    double cx = MissingValue, cy = MissingValue;
    for (const PDFEdge& e : edges_) {
      appendEdge(e, path, cx, cy);
      cx = e.x1;
      cy = e.y1;
    }
    const PDFEdge& first = edges_.front();
    const PDFEdge& last = edges_.back();
    // Closing gives the corner where the outline meets itself a proper join instead of two line
    // ends.
    if (hasFill || (sameAtThousandth(last.x1, first.x0) && sameAtThousandth(last.y1, first.y0)))
      path.append("h ");
    uint32_t stroke = firstColour_;
    // Edges of several colours are stroked one by one below, after the fill, so that they lie on
    // top of it.
    if (!singleColour_ || fillOnly) stroke = kNoColor;
    if (outlineWhereDifferent && firstColour_ == fill) stroke = kNoColor;
    d.append(d.paintPath(path, stroke, fill));
  }
  if (singleColour_ || fillOnly) return 0;
  for (const PDFEdge& e : edges_) {
    std::string path = "0 J ";
    writePdfPoint(path, e.x0, e.y0);
    path.append("m ");
    e.writeEdge(path);
    d.append(d.paintPath(path, e.color, kNoColor));
  }
  return 0;
}

}  // namespace zd::pdf
