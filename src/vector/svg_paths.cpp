// SVG device - paths: the path object that Shape records, polygons and
// rounded rectangles fill with line and elliptic-arc edges, and its drawing
// as one "path" element painted by "use" elements. Edges of different
// colours are stroked once more, each in its own colour.
#include <cmath>

#include "core/serial.h"
#include "core/value_array.h"
#include "vector/svg_device.h"

namespace zd::svg {

namespace {

constexpr uint32_t kNoColor = 0xFF000000u;

bool samePoint(double xa, double ya, double xb, double yb) {
  return roundCoord(xa) == roundCoord(xb) && roundCoord(ya) == roundCoord(yb);
}

void appendPoint(std::string& out, double x, double y) {
  appendCoord(out, x);
  out.push_back(',');
  appendCoord(out, y);
}

void appendArc(std::string& out, const SVGEdge& e, bool large, double x, double y) {
  out.append(" A");
  appendNumber(out, e.rx, kCoordDigits);
  out.push_back(',');
  appendNumber(out, e.ry, kCoordDigits);
  out.append(" 0 ");
  out.push_back(large ? '1' : '0');
  out.append(e.reverse ? " 0 " : " 1 ");
  appendPoint(out, x, y);
}

// One edge into the path data; a new subpath when it does not continue from
// the previous edge's end (prevX, prevY), or when there is none.
void writeSvgEdge(const SVGEdge& e, std::string& out, double prevX, double prevY) {
  const bool none = prevX == MissingValue || prevY == MissingValue;
  if (none || std::fabs(e.x0 - prevX) > 0.00001 || std::fabs(e.y0 - prevY) > 0.00001) {
    if (!none) out.push_back(' ');
    out.push_back('M');
    appendPoint(out, e.x0, e.y0);
  }
  e.writeSegment(out);
}

}  // namespace

void SVGEdge::writeSegment(std::string& out) const {
  const bool same = samePoint(x0, y0, x1, y1);
  if (!ellipse) {
    if (same) return;
    out.append(" L");
    appendPoint(out, x1, y1);
    return;
  }
  if (!same) {
    appendArc(out, *this, largeArc, x1, y1);
    return;
  }
  if (!largeArc) return;
  if (std::fabs(cx - x0) <= 0.005 && std::fabs(cy - y0) <= 0.005) return;
  // A full ellipse: two half arcs through the point opposite the start. The
  // flags are written " 0 0 " and the sweep text, as readers accept.
  const auto half = [&](double x, double y) {
    out.append(" A");
    appendNumber(out, rx, kCoordDigits);
    out.push_back(',');
    appendNumber(out, ry, kCoordDigits);
    out.append(" 0 0 ");
    out.append(reverse ? " 0 " : " 1 ");
    appendPoint(out, x, y);
  };
  half(2 * cx - x0, 2 * cy - y0);
  half(x1, y1);
}

void SVGShapeImpl::add(const SVGEdge& e) {
  if (edges_.empty()) {
    firstColour_ = e.color;
    sameColour_ = true;
  } else if (firstColour_ != e.color) {
    sameColour_ = false;
  }
  edges_.push_back(e);
}

void SVGShapeImpl::addLineEdge(double x0, double y0, double x1, double y1, uint32_t color, bool) {
  add(SVGEdge{x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, color});
}

void SVGShapeImpl::addArcEdge(double cx, double cy, double rx, double ry, double x0, double y0,
                              double x1, double y1, uint32_t color) {
  SVGEdge e{x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, color};
  e.ellipse = true;
  e.cx = cx + 0.5;
  e.cy = cy + 0.5;
  e.rx = rx;
  e.ry = ry;
  add(e);
}

void SVGShapeImpl::addArc2Edge(double cx, double cy, double rx, double ry, double startAngle,
                               double endAngle, double xa, double ya, double xb, double yb,
                               uint32_t color, bool reverse) {
  SVGEdge e = reverse ? SVGEdge{xb + 0.5, yb + 0.5, xa + 0.5, ya + 0.5, color}
                      : SVGEdge{xa + 0.5, ya + 0.5, xb + 0.5, yb + 0.5, color};
  double span = std::fmod(endAngle - startAngle, 360.0);
  if (span < 0) span += 360;
  e.ellipse = true;
  e.cx = cx + 0.5;
  e.cy = cy + 0.5;
  e.rx = rx;
  e.ry = ry;
  e.largeArc = span > 180;
  e.reverse = reverse;
  add(e);
}

int64_t SVGShapeImpl::drawShape(VectorDevice* device, uint32_t fill, bool skipEdgeOfFillColour,
                                bool noEdge) {
  if (edges_.empty() || !device) return -1;
  auto& dev = static_cast<DrawSVGImpl&>(*device);
  const auto id = static_cast<int64_t>(nextSerialId());
  if (fill != kNoColor || sameColour_) {
    SvgWriter w;
    w.openWithId("path", 'b', id);
    w.attr("stroke-linecap", "butt");
    std::string& t = w.text();
    t.append(" d='");
    double px = MissingValue, py = MissingValue;
    for (const SVGEdge& e : edges_) {
      writeSvgEdge(e, t, px, py);
      px = e.x1;
      py = e.y1;
    }
    if (fill != kNoColor ||
        samePoint(edges_.back().x1, edges_.back().y1, edges_.front().x0, edges_.front().y0))
      t.append(" Z");
    t.push_back('\'');
    w.close();
    uint32_t stroke = kNoColor;
    if (sameColour_ && !noEdge && !(skipEdgeOfFillColour && firstColour_ == fill))
      stroke = firstColour_;
    w.raw(dev.makeSvgUse(id, stroke, fill));
    dev.appendSvgBody(w.take());
    if (sameColour_ || noEdge) return id;
  }
  if (noEdge) return id;
  for (const SVGEdge& e : edges_) {
    const auto id2 = static_cast<int64_t>(nextSerialId());
    SvgWriter w;
    w.openWithId("path", 'b', id2);
    w.attr("stroke-linecap", "butt");
    std::string& t = w.text();
    t.append(" d='");
    writeSvgEdge(e, t, MissingValue, MissingValue);
    t.push_back('\'');
    w.close();
    w.raw(dev.makeSvgUse(id2, e.color, kNoColor));
    dev.appendSvgBody(w.take());
  }
  return id;
}

}  // namespace zd::svg
