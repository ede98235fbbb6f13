// SVG device - drawing operations: images, transforms, clips and backgrounds,
// lines, polygons, rounded rectangles, shaded triangles, merges of
// sub-drawings and bitmaps.
//
// Recorded coordinates denote pixel centres at integer values, so lines and
// stroked rectangles add 0.5 to them (the path object adds it itself).
// Operations that wrap everything drawn so far insert a group start at the
// front of the body and append its end.
#include <algorithm>
#include <cmath>

#include "core/int_clamp.h"
#include "core/serial.h"
#include "core/stream.h"
#include "draw/draw_area.h"
#include "draw/draw_area_output.h"
#include "vector/svg_device.h"

namespace zd::svg {

namespace {

constexpr uint32_t kNoColor = 0xFF000000u;

// The device's own dynamic colour ids.
constexpr uint32_t kScratchColor = 0xFFFEFFF0u;
// Each corner has an id of its own because one path can carry all four gradients at once, and a
// shared id would lead every corner to the brush registered last. The 0xFFFE upper half is what
// findBrush asks for.
constexpr uint32_t kCornerColor2 = 0xFFFEFFEFu;
constexpr uint32_t kCornerColor3 = 0xFFFEFFEEu;
constexpr uint32_t kCornerColor4 = 0xFFFEFFEDu;
constexpr uint32_t kShadingColor = 0xFFFEFFFFu;

int64_t newSerial() { return static_cast<int64_t>(nextSerialId()); }

// Returns just the start tag. The caller must either append the end tag or set groupOpen_ so that
// it is closed later.
std::string groupWithUrl(const char* attribute, int64_t id) {
  SvgWriter w;
  w.open("g");
  w.url(attribute, 'b', id);
  w.endStartTag();
  return w.take();
}

}  // namespace

// SVG device - image, transforms, clip and background -----------------------------------

void DrawSVGImpl::loadStream(ByteBlock bytes, int32_t imageType, int32_t width, int32_t height) {
  // The image replaces the drawing: the clip group that was open and the
  // pending run belong to the drawing and go with it.
  body_.clear();
  // The group starts held here have their ends in the body, so the two lists can only be emptied
  // together.
  front_.clear();
  groupOpen_ = false;
  runPoints_.clear();
  width_ = width;
  height_ = height;
  SvgWriter w;
  w.image(0, 0, width, height, mimeTypeOf(imageType), bytes.data, bytes.empty() ? 0 : bytes.len);
  w.close();
  appendSvgBody(w.take());
}

void DrawSVGImpl::affineTransform(double a, double b, double c, double d, double e, double f,
                                  uint32_t bgColor, int32_t, double) {
  // An open clip has to end inside the new group, so it is closed before the group's own end is
  // appended.
  closeClipGroup();
  std::string g = "<g transform='matrix(";
  // SVG lists a matrix by columns, hence a, d, b, e. The offsets allow for the 0.5 between a
  // pixel's index and its centre: with a = 2, b = 0 and c = 0 the x offset is -0.5, so pixel 3,
  // drawn at 3.5, lands at 6.5, the centre of pixel 6.
  const double m[6] = {a, d, b, e, c - (a + b - 1) / 2, f - (d + e - 1) / 2};
  for (int i = 0; i < 6; ++i) {
    if (i) g.push_back(',');
    appendNumber(g, m[i], kCoordDigits);
  }
  g.append(")'>");
  prependSvgBody(std::move(g));
  appendSvgBody("</g>");
  // Called after the group start was inserted, so the background comes before the group and fills
  // the canvas without being transformed.
  setSize(width_, height_, bgColor);
}

void DrawSVGImpl::setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // A new clip replaces the previous one; the two are not intersected.
  closeClipGroup();
  // Right and bottom are inclusive, so on a device 200 wide the range 0 to 199 covers everything
  // and only the old clip is removed. The sums are made in 64 bits because right and bottom may be
  // as large as the type allows.
  if (left <= 0 && top <= 0 && int64_t{right} + 1 >= width_ && int64_t{bottom} + 1 >= height_)
    return;
  const int64_t id = newSerial();
  SvgWriter w;
  w.openWithId("clipPath", 'b', id);
  w.open("rect");
  w.coord("x", left).coord("y", top);
  // From left 5 to right 9 makes 5 pixels. A reversed range becomes width 0, which hides all that
  // is drawn under the clip.
  w.number("width", std::max<double>(static_cast<double>(right) + 1 - left, 0));
  w.number("height", std::max<double>(static_cast<double>(bottom) + 1 - top, 0));
  w.closeAll();
  appendSvgDefs(w.take());
  appendSvgBody(groupWithUrl("clip-path", id));
  // The group stays open for the operations that follow, until closeClipGroup ends it or the
  // document is written.
  groupOpen_ = true;
}

void DrawSVGImpl::setBgColor(uint32_t color) {
  closeClipGroup();
  body_.clear();
  // The wrapping groups go together with the body that holds their ends. The clip was closed
  // first, so groupOpen_ no longer refers to a start tag that is dropped here.
  front_.clear();
  setSize(width_, height_, color);
}

void DrawSVGImpl::setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3, uint32_t) {
  closeClipGroup();
  const int64_t id = newSerial();
  SvgWriter w;
  w.openWithId("clipPath", 'b', id);
  w.roundedRectPath(-1, r0, r1, r2, r3, 0, 0, width_, height_);
  w.close();
  appendSvgDefs(w.take());
  // The group encloses what has been drawn up to now; anything added later lies outside the
  // rounded clip.
  prependSvgBody(groupWithUrl("clip-path", id));
  appendSvgBody("</g>");
}

void DrawSVGImpl::setBgDropShadow(uint32_t color, int32_t dx, int32_t dy, int32_t blur, int32_t) {
  closeClipGroup();
  // The canvas grows by what the shadow needs on each side. With width 100, blur 6 and offset 2,
  // the left margin is 4 and the right one 8, so the new width is 112.
  const int64_t left = std::max<int64_t>(int64_t{blur} - dx, 0);
  const int64_t top = std::max<int64_t>(int64_t{blur} - dy, 0);
  const int32_t w0 = width_;
  const int32_t h0 = height_;
  width_ = clampToInt32(w0 + std::max<int64_t>(int64_t{blur} + dx, 0) + left);
  height_ = clampToInt32(h0 + std::max<int64_t>(int64_t{blur} + dy, 0) + top);
  // An empty drawing casts no shadow, and its size could not serve as the divisor below. The
  // enlarged size is kept all the same.
  if (w0 < 1 || h0 < 1) return;
  const int64_t id = newSerial();
  SvgWriter w;
  w.openWithId("filter", 'b', id);
  w.integer("x", 0).integer("y", 0);
  // A filter region is by default a fraction of the bounding box of what it filters, so the new
  // size is divided by the old one: 112 / 100 gives 1.12.
  w.number("width", static_cast<double>(width_) / w0);
  w.number("height", static_cast<double>(height_) / h0);
  // The drawing moves right and down by the margins. The shadow, made from its alpha alone, moves
  // by the margin plus the offset, 4 + 2 = 6 in the example above, which leaves the blur its full
  // 6 pixels on the left.
  w.open("feOffset").attr("result", "ofG").integer("dx", left).integer("dy", top).close();
  w.open("feOffset").attr("result", "ofA").attr("in", "SourceAlpha");
  w.integer("dx", left + dx).integer("dy", top + dy).close();
  w.open("feGaussianBlur").attr("result", "brR").attr("in", "ofA");
  w.number("stdDeviation", blur * 0.5).close();
  w.open("feColorMatrix").attr("type", "matrix").attr("result", "cmR").attr("in", "brR");
  std::string& t = w.text();
  t.append(" values='0 0 0 0 ");
  const auto channel = [](uint32_t v) {
    const double c = static_cast<double>(v & 255u) / 255;
    return c * c;
  };
  appendNumber(t, channel(color >> 16), kCoordDigits);
  t.append(" 0 0 0 0 ");
  appendNumber(t, channel(color >> 8), kCoordDigits);
  t.append(" 0 0 0 0 ");
  appendNumber(t, channel(color), kCoordDigits);
  t.append(" 0 0 0 ");
  // The top byte of a colour is transparency, so it is turned round into the factor for the
  // blurred alpha: 0x80 gives about 0.5.
  appendNumber(t, 1 - static_cast<double>(color >> 24) / 255, kCoordDigits);
  t.append(" 0'");
  w.close();
  // The first input lies on top, so the drawing covers its shadow.
  w.open("feBlend").attr("in", "ofG").attr("in2", "cmR").close();
  w.closeAll();
  appendSvgDefs(w.take());
  prependSvgBody(groupWithUrl("filter", id));
  appendSvgBody("</g>");
}

// SVG device - shapes ----------------------------------------------------------------------

void DrawSVGImpl::line(double x0, double y0, double x1, double y1, uint32_t color,
                       int32_t width) {
  const int64_t id = newSerial();
  SvgWriter w;
  w.openWithId("line", 'b', id);
  w.coord("x1", x0 + 0.5).coord("y1", y0 + 0.5).coord("x2", x1 + 0.5).coord("y2", y1 + 0.5);
  if (width != 1) w.integer("stroke-width", width);
  w.close();
  // The element and its painting as one chunk.
  w.raw(makeSvgUse(id, color, kNoColor));
  appendSvgBody(w.take());
}

int64_t DrawSVGImpl::polygon(DoubleArray x, DoubleArray y, uint32_t edge, uint32_t fill) {
  // Arrays of different length are cut to the shorter one. Without a point nothing is drawn and -1
  // is returned, which gouraudShadedTriangle tests for.
  const int32_t n = std::min(x.len, y.len);
  if (n < 1) return -1;
  SVGShapeImpl path;
  for (int32_t i = 0; i < n; ++i) {
    // The first edge runs from the last point to the first, so the outline is closed and each edge
    // starts where the one before ended: 2-0, 0-1, 1-2 for three points.
    const int32_t from = i == 0 ? n - 1 : i - 1;
    path.addLineEdge(x.data[from], y.data[from], x.data[i], y.data[i], edge, false);
  }
  return path.drawShape(this, fill, false, false);
}

void DrawSVGImpl::roundedRect(double x0, double y0, double x1, double y1, int32_t r1, int32_t r2,
                              int32_t r3, int32_t r4, uint32_t c1, uint32_t c2, uint32_t c3,
                              uint32_t c4, uint32_t fill) {
  if (c1 == c2 && c2 == c3 && c3 == c4) {
    uint32_t edge = c1;
    double ax, ay, bx, by;
    // Fill and edge of one colour need no stroke. The filled area is extended to the outer side of
    // the edge pixels: corners 10 and 19 give 10 to 20.
    if (fill == edge) {
      if (fill == kNoColor) return;
      ax = x0;
      ay = y0;
      bx = x1 + 1;
      by = y1 + 1;
      edge = kNoColor;
    } else if (edge == kNoColor) {
      // Without an edge only the inside is filled and the edge pixels stay free: corners 10 and 19
      // give 11 to 19. If nothing is left inside, nothing is drawn.
      if (x0 + 1 >= x1 || y0 + 1 >= y1) return;
      ax = x0 + 1;
      ay = y0 + 1;
      bx = x1;
      by = y1;
    } else {
      // The stroke runs through the pixel centres, 10.5 to 19.5, so at width 1 it covers exactly
      // 10 to 20.
      ax = x0 + 0.5;
      ay = y0 + 0.5;
      bx = x1 + 0.5;
      by = y1 + 0.5;
    }
    const int64_t id = newSerial();
    SvgWriter w;
    if (r1 == r2 && r2 == r3 && r3 == r4) {
      w.openWithId("rect", 'b', id);
      w.coord("x", ax).coord("y", ay);
      // SVG does not render a rectangle of width or height 0, not even its stroke, so a box that
      // is one pixel wide keeps a tiny size.
      w.number("width", std::max(bx - ax, 0.001)).number("height", std::max(by - ay, 0.001));
      if (r1 > 0) w.integer("rx", r1);
      w.close();
    } else {
      w.roundedRectPath(id, r1, r2, r3, r4, ax, ay, bx, by);
    }
    appendSvgBody(w.take());
    appendSvgBody(makeSvgUse(id, edge, fill));
    return;
  }

  // Corner colours: the side colour where both sides agree, else a two-stop
  // vertical gradient from one side's colour to the other's.
  const auto gradient = [this](uint32_t id, uint32_t from, uint32_t to, double ya, double yb) {
    // The stops are pairs of position and colour, with 256 as the far end, so the first colour
    // sits at ya and the second at yb. At the upper left that is the top colour at y0 and the left
    // colour at y0 + r1.
    const uint32_t stops[4] = {0, from, 256, to};
    return linearGradientColor(id, ColorArray(4, stops), false, 0, ya, 0, yb);
  };
  // A corner without radius has no arc, so it needs no colour.
  uint32_t k1 = kNoColor, k2 = kNoColor, k3 = kNoColor, k4 = kNoColor;
  if (r1 > 0) k1 = c1 == c2 ? c1 : gradient(kScratchColor, c2, c1, y0, y0 + r1);
  // With equal radii and equal left and right colours, both upper corners need the same gradient.
  // It runs vertically, so the x position does not matter and the first one serves again; the
  // lower corners follow the same rule.
  if (r2 > 0)
    k2 = (r1 == r2 && c1 == c3) ? k1
         : c2 == c3             ? c2
                                : gradient(kCornerColor2, c2, c3, y0, y0 + r2);
  if (r3 > 0) k3 = c3 == c4 ? c3 : gradient(kCornerColor3, c4, c3, y1, y1 - r3);
  if (r4 > 0)
    k4 = (r3 == r4 && c1 == c3) ? k3
         : c1 == c4             ? c1
                                : gradient(kCornerColor4, c4, c1, y1, y1 - r4);
  SVGShapeImpl path;
  // The pieces go clockwise from the lower end of the left side, each starting where the last one
  // ended, and a corner with radius 0 simply joins its two sides.
  path.addLineEdge(x0, y1 - r4, x0, y0 + r1, c1, false);
  if (r1 > 0) path.addArcEdge(x0 + r1, y0 + r1, r1, r1, x0, y0 + r1, x0 + r1, y0, k1);
  path.addLineEdge(x0 + r1, y0, x1 - r2, y0, c2, false);
  if (r2 > 0) path.addArcEdge(x1 - r2, y0 + r2, r2, r2, x1 - r2, y0, x1, y0 + r2, k2);
  path.addLineEdge(x1, y0 + r2, x1, y1 - r3, c3, false);
  if (r3 > 0) path.addArcEdge(x1 - r3, y1 - r3, r3, r3, x1, y1 - r3, x1 - r3, y1, k3);
  path.addLineEdge(x1 - r3, y1, x0 + r4, y1, c4, false);
  if (r4 > 0) path.addArcEdge(x0 + r4, y1 - r4, r4, r4, x0 + r4, y1, x0, y1 - r4, k4);
  (void)path.drawShape(this, fill, true, false);
}

void DrawSVGImpl::gouraudShadedTriangle(double x0, double y0, double w0, double x1, double y1,
                                        double w1, double x2, double y2, double w2,
                                        uint32_t color) {
  const double dx1 = x1 - x0, dy1 = y1 - y0, dx2 = x2 - x0, dy2 = y2 - y0;
  const double det = dx1 * dy2 - dy1 * dx2;
  // The determinant is twice the signed area, and a triangle too thin to divide by is skipped. The
  // negated comparison also catches NaN coordinates.
  if (!(std::fabs(det) >= 0.001)) return;
  // Solves for the plane w = a*x + b*y + c through the three weights. Weights 0, 1, 0 at (0,0),
  // (10,0), (0,10) give a = 0.1, b = 0 and c = 0.
  const double a = ((w1 - w0) * dy2 - (w2 - w0) * dy1) / det;
  const double b = (dx1 * (w2 - w0) - dx2 * (w1 - w0)) / det;
  const double c = w0 - a * x0 - b * y0;
  const double xs[3] = {x0, x1, x2};
  const double ys[3] = {y0, y1, y2};
  // A flat weight needs no gradient, only one adjusted colour. It also has to be handled here
  // because the transform below would collapse with a and b both zero.
  if (std::fabs(a) < 1e-9 && std::fabs(b) < 1e-9) {
    if (w0 != 1) color = adjustBrightness(kScratchColor, color, w0);
    (void)polygon(DoubleArray(3, xs), DoubleArray(3, ys), kNoColor, color);
    return;
  }
  // The triangle is painted in its plain colour first, and the same element is painted again below
  // with the shading on top.
  const int64_t s = polygon(DoubleArray(3, xs), DoubleArray(3, ys), kNoColor, color);
  if (s < 0) return;
  // The gradient is the same for every triangle, so it is registered once and only its transform
  // changes from one triangle to the next.
  if (!findBrush(kShadingColor)) {
    // Stop k stands for the weight k / 32: black at 0, no change at 1,
    // white of falling transparency above.
    static const uint32_t kStops[18] = {
        0,   0x00000000,
        32,  0xFF000000u,
        64,  0x80FFFFFFu,
        96,  0x55FFFFFF,
        128, 0x40FFFFFF,
        160, 0x33FFFFFF,
        192, 0x2AFFFFFF,
        224, 0x24FFFFFF,
        256, 0x20FFFFFF};
    (void)linearGradientColor(kShadingColor, ColorArray(18, kStops), false, 0, 0, 2048, 0);
  }
  constexpr double k = 1 << 20;
  (void)transformedColor(kScratchColor, kShadingColor, k * a, k * b, k * c, -k * b, k * a, 0);
  // The scratch id is reused by each triangle, so the painting must be written before the next one
  // registers it again.
  appendSvgBody(makeSvgUse(s, kNoColor, kScratchColor));
}

// SVG device - merges ----------------------------------------------------------------------

void DrawSVGImpl::placeSymbol(SvgWriter& w, DrawSVGImpl& sub) {
  const int64_t serial = sub.serialId();
  // The symbol is defined at the first merge and later merges only refer to it, so what is drawn
  // into the sub-drawing after that first merge does not appear. Defining it also moves its
  // brushes and definitions out, which can be done only once.
  if (std::find(definedSymbols_.begin(), definedSymbols_.end(), serial) == definedSymbols_.end()) {
    definedSymbols_.push_back(serial);
    sub.defineSvgSymbol(w.text(), *this);
  }
}

void DrawSVGImpl::mergeWithScaling(VectorDevice* device, int32_t x, int32_t y, int32_t width,
                                   int32_t height, int32_t transparency) {
  if (!device) return;
  // The cast is unchecked: the sub-drawing must come from this same kind of device.
  auto& sub = static_cast<DrawSVGImpl&>(*device);
  SvgWriter w;
  placeSymbol(w, sub);
  int64_t filter = -1;
  if (transparency != 0) {
    filter = newSerial();
    SvgWriter f;
    f.openWithId("filter", 'b', filter);
    f.open("feColorMatrix").attr("type", "matrix");
    std::string& t = f.text();
    t.append(" values='1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 ");
    // Transparency runs from 0 for opaque to 255 for invisible, so 51 scales the alpha by 0.8.
    appendNumber(t, 1 - transparency / 255.0, kOpacityDigits);
    t.append(" 0'");
    f.closeAll();
    appendSvgDefs(f.take());
  }
  w.open("use");
  w.coord("x", x).coord("y", y);
  w.number("width", std::max(width, 0)).number("height", std::max(height, 0));
  w.href('g', sub.serialId());
  if (filter >= 0) w.url("filter", 'b', filter);
  w.close();
  appendSvgBody(w.take());
}

void DrawSVGImpl::mergeWithRotation(VectorDevice* device, double x, double y, double angle) {
  if (!device) return;
  auto& sub = static_cast<DrawSVGImpl&>(*device);
  SvgWriter w;
  placeSymbol(w, sub);
  w.open("use");
  w.coord("x", x).coord("y", y);
  w.number("width", std::max(sub.getWidth(), 0)).number("height", std::max(sub.getHeight(), 0));
  w.href('g', sub.serialId());
  if (angle != 0) {
    std::string& t = w.text();
    t.append(" transform='rotate(");
    // With y pointing down, a positive SVG rotation turns clockwise, so the sign is reversed and a
    // positive angle turns counter-clockwise, about the point (x, y) where the sub-drawing's
    // corner is placed.
    appendNumber(t, -angle, kCoordDigits);
    t.push_back(',');
    appendNumber(t, x, kCoordDigits);
    t.push_back(',');
    appendNumber(t, y, kCoordDigits);
    t.append(")'");
  }
  w.close();
  appendSvgBody(w.take());
}

void DrawSVGImpl::mergeBitMap(ColorArray pixels, int32_t width, int32_t x, int32_t y) {
  if (width < 1 || pixels.len < width) return;
  // Only full rows count: 10 pixels at width 4 give 2 rows and the last 2 pixels are ignored.
  const int32_t height = pixels.len / width;
  qor::ostrstream png;
  // If encoding fails or yields no bytes, the body is left as it was.
  if (!encodeArgbAsPng(png, pixels.data, width, height)) return;
  const ByteBlock bytes = png.bytes();
  if (bytes.empty()) return;
  SvgWriter w;
  w.image(x, y, width, height, "image/png", bytes.data, bytes.len);
  w.close();
  appendSvgBody(w.take());
}

}  // namespace zd::svg
