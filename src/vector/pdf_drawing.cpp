// PDF device - drawing operations: whole-image pages, transforms, clips and
// backgrounds, lines, polygons, rounded rectangles, shaded triangles,
// polylines joined into one path, and merges of sub-drawings (one form
// XObject per source, however often it is merged) and of bitmaps.
#include <algorithm>
#include <cmath>

#include "draw/draw_bmp.h"
#include "vector/pdf_device.h"

namespace zd::pdf {

namespace {

// Turns drawing calls into PDF content operators, appended as text pieces to the device's content.
// Whole-image operations capture the content so far as a form, reset it and draw the form back
// under a matrix, while merges do the same with the content of another device. Shapes with edges
// of several colours are gathered in a PDFShapeImpl; simpler ones go straight through paintPath.
// Input coordinates name pixels with y pointing down, so many operations add half a unit to reach
// pixel centres, and y changes sign on output. An open clip and a pending polyline are state kept
// between calls and must be closed in the right order.
constexpr uint32_t kNoColor = 0xFF000000u;
constexpr double kPi = 3.14159265358979;

}  // namespace

// PDF device - page operations ------------------------------------------------------------

void DrawPDFImpl::loadStream(ByteBlock bytes, int32_t imageType, int32_t width, int32_t height) {
  // Content and size are replaced before decoding, so if no canvas can be made the device is left
  // empty at the given size.
  resetContent();
  width_ = width;
  height_ = height;
  DrawBMP* canvas = createDrawBMP(options_, nullptr);
  if (!canvas) return;
  canvas->loadStream(bytes.len, bytes.data, imageType, width, height);
  const ColorArray pixels = canvas->getPixels();
  const int32_t w = canvas->getWidth();
  // The decoded size overrides the one passed in. The height comes from the pixel count, and at
  // least one full row is needed.
  if (w > 0 && pixels.len >= w) {
    width_ = w;
    height_ = pixels.len / w;
    mergeBitMap(pixels, w, 0, 0);
  }
  // The canvas is kept until its pixels have been merged.
  canvas->destroy();
}

void DrawPDFImpl::affineTransform(double a, double b, double c, double d, double e, double f,
                                  uint32_t bgColor, int32_t, double) {
  closeClip();
  // The form must be made before the reset, or the drawing would be lost. setSize then lays the
  // background first, and the transformed form is appended above it.
  const int32_t k = makeContentForm();
  resetContent();
  setSize(width_, height_, bgColor);
  std::string piece = "q ";
  writePdfNumber(piece, a);
  // Both coordinate systems have the same x but opposite y, so the two terms that mix x and y, b
  // and d, change sign while a and e keep theirs.
  writePdfNumber(piece, -d);
  writePdfNumber(piece, -b);
  writePdfNumber(piece, e);
  writePdfNumber(piece, pdfRound(c - (a - b - 1) * 0.5));
  writePdfNumber(piece, pdfRound((e - d - 1) * 0.5 - f));
  piece.append("cm /X");
  appendInt(piece, k);
  piece.append(" Do Q ");
  append(std::move(piece));
}

// Ends any earlier clip first, so clips replace each other and do not nest. The "q " written here
// is matched by the "Q " from closeClip, which clipOpen_ asks for.
void DrawPDFImpl::setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  closeClip();
  // Right and bottom are inclusive, hence the added 1, done in 64 bits so that the largest int32_t
  // does not overflow. Left 10, top 20, right 109 and bottom 69 give "10 -70 100 50 re".
  const int64_t r = int64_t{right} + 1, b = int64_t{bottom} + 1;
  // A rectangle that covers the whole image would clip nothing, so none is opened.
  if (left <= 0 && top <= 0 && r >= width_ && b >= height_) return;
  clipOpen_ = true;
  std::string piece = "q ";
  writePdfNumber(piece, left);
  writePdfNumber(piece, static_cast<double>(-b));
  writePdfNumber(piece, static_cast<double>(r - left));
  writePdfNumber(piece, static_cast<double>(b - top));
  piece.append("re W n ");
  append(std::move(piece));
}

// Drops everything drawn so far and leaves the background at the present size.
void DrawPDFImpl::setBgColor(uint32_t color) {
  resetContent();
  setSize(width_, height_, color);
}

void DrawPDFImpl::setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3, uint32_t) {
  closeClip();
  // closeClip flushes only when a clip is open, so the polyline needs its own flush to end up
  // inside the rounded clip.
  flushPolyline();
  std::string piece = "q ";
  writeRoundedRectPath(piece, 0, 0, width_, height_, r0, r1, r2, r3);
  piece.append("W n ");
  // Putting the clip in front and "Q " at the back encloses all existing content, background
  // included. What is drawn afterwards is not clipped.
  content_.insert(content_.begin(), std::move(piece));
  content_.emplace_back("Q ");
}

void DrawPDFImpl::setBgDropShadow(uint32_t, int32_t dx, int32_t dy, int32_t radius, int32_t) {
  // Limits each margin to between 0 and 2^20, so an offset larger than the radius cannot shrink
  // the image. Radius 5 with dx and dy of 3 gives 2 on the left and top and 8 on the right and
  // bottom.
  const auto clampAdd = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 1 << 20)); };
  const int32_t left = clampAdd(int64_t{radius} - dx);
  const int32_t top = clampAdd(int64_t{radius} - dy);
  const int32_t right = clampAdd(int64_t{dx} + radius);
  const int32_t bottom = clampAdd(int64_t{dy} + radius);
  // The size grows first because affineTransform passes these fields on to setSize. In the example
  // a 100 by 100 image becomes 110 by 110 and its content moves by 2 both ways. The cap of 2^30
  // keeps the sum within int32_t.
  width_ = static_cast<int32_t>(std::min<int64_t>(int64_t{width_} + left + right, 1 << 30));
  height_ = static_cast<int32_t>(std::min<int64_t>(int64_t{height_} + top + bottom, 1 << 30));
  if (left != 0 || top != 0) affineTransform(1, 0, left, 0, 1, top, kNoColor, 1, 1.0);
}

// PDF device - lines and shapes -------------------------------------------------------------

void DrawPDFImpl::line(double x0, double y0, double x1, double y1, uint32_t color,
                       int32_t width) {
  x0 += 0.5;
  y0 += 0.5;
  x1 += 0.5;
  y1 += 0.5;
  std::string path;
  // Wide level and upright lines get flat ends and half a unit more at each end, so they cover
  // their end pixels exactly: x from 10 to 20 runs from 10 to 21, eleven pixels. The direction
  // decides which end moves which way.
  if (width >= 2 && y0 == y1) {
    path.append("0 J ");
    if (x1 >= x0) {
      x0 -= 0.5;
      x1 += 0.5;
    } else {
      x0 += 0.5;
      x1 -= 0.5;
    }
  } else if (width >= 2 && x0 == x1) {
    path.append("0 J ");
    if (y1 >= y0) {
      y0 -= 0.5;
      y1 += 0.5;
    } else {
      y0 += 0.5;
      y1 -= 0.5;
    }
  }
  // Width and cap come before "m" because PDF allows no such settings between the start of a path
  // and its painting.
  writePdfNumber(path, pdfRound(width));
  path.append("w ");
  writePdfPoint(path, x0, y0);
  path.append("m ");
  writePdfPoint(path, x1, y1);
  path.append("l ");
  append(paintPath(path, color, kNoColor));
}

int64_t DrawPDFImpl::polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor,
                             uint32_t fillColor) {
  // Uses the shorter of the two arrays. With no points or a null array the result is -1; otherwise
  // it is what drawShape returns.
  const int32_t n = std::min(x.len, y.len);
  if (n < 1 || !x.data || !y.data) return -1;
  PDFShapeImpl s;
  for (int32_t i = 0; i < n; ++i) {
    // Each edge runs from the previous point to the current one, and the first starts at the last
    // point, which closes the outline. Three points give the edges 2-0, 0-1 and 1-2.
    const int32_t p = i == 0 ? n - 1 : i - 1;
    s.addLineEdge(x.data[p], y.data[p], x.data[i], y.data[i], edgeColor, false);
  }
  return s.drawShape(this, fillColor, false, false);
}

void DrawPDFImpl::roundedRect(double x0, double y0, double x1, double y1, int32_t r1,
                              int32_t r2, int32_t r3, int32_t r4, uint32_t e1, uint32_t e2,
                              uint32_t e3, uint32_t e4, uint32_t fill) {
  if (e1 == e2 && e1 == e3 && e1 == e4) {
    const uint32_t e = e1;
    std::string path;
    // With edge and fill alike, one fill over the full pixel area is enough: x from 0 to 9 covers
    // 0 to 10.
    if (e == fill) {
      if (fill == kNoColor) return;
      writeRoundedRectPath(path, x0, y0, x1 + 1, y1 + 1, r1, r2, r3, r4);
      append(paintPath(path, kNoColor, fill));
    } else if (e != kNoColor) {
      // The outline is stroked through the centres of the border pixels, hence the half unit on
      // all four sides.
      writeRoundedRectPath(path, x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, r1, r2, r3, r4);
      append(paintPath(path, e, fill));
    } else {
      // Without an edge the border pixels stay blank and only the inside is filled: 0 to 9 fills 1
      // to 9. A rectangle with no inside draws nothing.
      if (x0 + 1 >= x1 || y0 + 1 >= y1) return;
      writeRoundedRectPath(path, x0 + 1, y0 + 1, x1, y1, r1, r2, r3, r4);
      append(paintPath(path, kNoColor, fill));
    }
    return;
  }
  // The corners take the colour of their sides, or a vertical blend of the
  // two when the sides differ.
  const auto corner = [&](uint32_t id, uint32_t top, uint32_t side, double y, double r) {
    if (top == side) return top;
    const uint32_t stops[4] = {0, top, 256, side};
    return linearGradientColor(id, ColorArray(4, stops), false, 0, y, 0, y + r);
  };
  const uint32_t c1 = corner(0xFFFEFFF0u, e2, e1, y0, r1);
  // With equal radii and equal side colours the second blend would match the first, so its colour
  // is reused; the bottom pair works the same way.
  const uint32_t c2 =
      r1 == r2 && e1 == e3 && e2 != e1 ? c1 : corner(0xFFFEFFEFu, e2, e3, y0, r2);
  const uint32_t c3 = corner(0xFFFEFFEEu, e4, e3, y1, -r3);
  const uint32_t c4 =
      r3 == r4 && e1 == e3 && e4 != e1 ? c3 : corner(0xFFFEFFEDu, e4, e1, y1, -r4);
  PDFShapeImpl s;
  // The edges go clockwise on screen from the lower left, each starting where the one before
  // ended. A corner with radius 0 gets no arc, and its two sides meet directly.
  s.addLineEdge(x0, y1 - r4, x0, y0 + r1, e1, false);
  if (r1 > 0) s.addArcEdge(x0 + r1, y0 + r1, r1, r1, x0, y0 + r1, x0 + r1, y0, c1);
  s.addLineEdge(x0 + r1, y0, x1 - r2, y0, e2, false);
  if (r2 > 0) s.addArcEdge(x1 - r2, y0 + r2, r2, r2, x1 - r2, y0, x1, y0 + r2, c2);
  s.addLineEdge(x1, y0 + r2, x1, y1 - r3, e3, false);
  if (r3 > 0) s.addArcEdge(x1 - r3, y1 - r3, r3, r3, x1, y1 - r3, x1 - r3, y1, c3);
  s.addLineEdge(x1 - r3, y1, x0 + r4, y1, e4, false);
  if (r4 > 0) s.addArcEdge(x0 + r4, y1 - r4, r4, r4, x0 + r4, y1, x0, y1 - r4, c4);
  s.drawShape(this, fill, true, false);
}

void DrawPDFImpl::gouraudShadedTriangle(double x0, double y0, double br0, double x1, double y1,
                                        double br1, double x2, double y2, double br2,
                                        uint32_t color) {
  const double det = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
  // det is twice the signed area. The negated test rejects NaN as well as triangles too thin to
  // divide by.
  if (!(std::fabs(det) >= 0.001)) return;
  // Brightness is treated as a plane, A * x + B * y + C. With 0.5 at (0, 0), 1 at (10, 0) and 0.5
  // at (0, 10), det is 100, A is 0.05, B is 0 and C is 0.5.
  const double A = ((y2 - y0) * (br1 - br0) - (y1 - y0) * (br2 - br0)) / det;
  const double B = ((x1 - x0) * (br2 - br0) - (x2 - x0) * (br1 - br0)) / det;
  const double xs[3] = {x0, x1, x2};
  const double ys[3] = {y0, y1, y2};
  const DoubleArray X(3, xs), Y(3, ys);
  // Equal brightness at all corners needs no shading, so a single adjusted colour is filled.
  if (std::fabs(A) < 1e-9 && std::fabs(B) < 1e-9) {
    const uint32_t fill = br0 == 1 ? color : adjustBrightness(0xFFFEFFF0u, color, br0);
    polygon(X, Y, kNoColor, fill);
    return;
  }
  // The plain colour goes down first; the shading is a partly transparent layer painted over it
  // with the same outline.
  polygon(X, Y, kNoColor, color);
  const double C = br0 - A * x0 - B * y0;
  // The ramp is independent of the triangle, so it is defined once and then found by its number.
  if (!findBrush(0xFFFEFFFFu)) {
    static const uint32_t kRamp[18] = {0,   0x00000000, 32,  0xFF000000, 64,  0x80FFFFFF,
                                       96,  0x55FFFFFF, 128, 0x40FFFFFF, 160, 0x33FFFFFF,
                                       192, 0x2AFFFFFF, 224, 0x24FFFFFF, 256, 0x20FFFFFF};
    linearGradientColor(0xFFFEFFFFu, ColorArray(18, kRamp), false, -0.5, -0.5, 2047.5, -0.5);
  }
  const double k = 1048576;
  // Maps each point to its brightness along the ramp. The second row is at right angles to the
  // first and does not affect the colour, since the ramp varies only in x. The colour number is
  // taken again by the next triangle, so the polygon has to follow at once.
  transformedColor(0xFFFEFFF0u, 0xFFFEFFFFu, A * k, B * k, C * k, -B * k, A * k, 0);
  polygon(X, Y, kNoColor, 0xFFFEFFF0u);
}

// PDF device - polylines --------------------------------------------------------------------

void DrawPDFImpl::polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                                  double y1) {
  x0 += 0.5;
  y0 += 0.5;
  // A segment joins the pending path only if colour and width match and it starts exactly where
  // the last one ended; otherwise the path is written out first.
  if (color != pendingColor_ || width != pendingWidth_ || x0 != pendingLastX_ ||
      y0 != pendingLastY_)
    flushPolyline();
  // Only start points are stored, with the latest end kept apart: A-B followed by B-C stores A and
  // B and leaves C in pendingLastX_ and pendingLastY_.
  pendingPoints_.push_back(x0);
  pendingPoints_.push_back(y0);
  pendingLastX_ = x1 + 0.5;
  pendingLastY_ = y1 + 0.5;
  pendingWidth_ = width;
  pendingColor_ = color;
}

// PDF device - merges -------------------------------------------------------------------------

int32_t DrawPDFImpl::contentFormOf(DrawPDFImpl& source) {
  // The serial number is a steadier key than the address, which a later device could take over.
  // The form is made at the first merge, so later drawing in the source does not show in further
  // merges here.
  const auto it = mergedForms_.find(source.serialId_);
  if (it != mergedForms_.end()) return it->second;
  const int32_t k = source.makeContentForm();
  mergedForms_[source.serialId_] = k;
  return k;
}

void DrawPDFImpl::mergeWithScaling(VectorDevice* sub, int32_t x, int32_t y, int32_t w, int32_t h,
                                   int32_t t) {
  auto* source = static_cast<DrawPDFImpl*>(sub);
  // A value of t above 254 is fully transparent, so nothing is written; 0 or less needs no
  // graphics state.
  if (!source || w <= 0 || h <= 0 || source->width_ <= 0 || source->height_ <= 0 || t > 254)
    return;
  const int32_t k = contentFormOf(*source);
  std::string piece = "q ";
  if (t > 0) piece.append(alphaGState(t, true, true));
  // The move is a matrix of its own before the scaling, so x and y are not scaled. A source 200
  // wide drawn 100 wide gets 0.5.
  piece.append("1 0 0 1 ");
  writePdfPoint(piece, x, y);
  piece.append("cm ");
  writePdfNumber(piece, static_cast<double>(w) / source->width_);
  piece.append("0 0 ");
  writePdfNumber(piece, static_cast<double>(h) / source->height_);
  piece.append("0 0 cm /X");
  appendInt(piece, k);
  piece.append(" Do Q ");
  append(std::move(piece));
}

void DrawPDFImpl::mergeWithRotation(VectorDevice* sub, double x, double y, double angle) {
  auto* source = static_cast<DrawPDFImpl*>(sub);
  if (!source || source->width_ <= 0 || source->height_ <= 0) return;
  const int32_t k = contentFormOf(*source);
  const double r = angle * kPi / 180;
  std::string piece = "q ";
  // Turns the source about its top left corner, which lands on (x, y). A positive angle runs
  // anticlockwise on the page; 90 writes "0 1 -1 0".
  writePdfNumber(piece, std::cos(r));
  writePdfNumber(piece, std::sin(r));
  writePdfNumber(piece, -std::sin(r));
  writePdfNumber(piece, std::cos(r));
  writePdfPoint(piece, x, y);
  piece.append("cm /X");
  appendInt(piece, k);
  piece.append(" Do Q ");
  append(std::move(piece));
}

void DrawPDFImpl::mergeBitMap(ColorArray pixels, int32_t width, int32_t x, int32_t y) {
  if (width <= 0 || pixels.len < width) return;
  const int32_t n = addPdfImage(pixels, width);
  if (n == -1) return;
  const int32_t k = addXObject(n);
  // Pixels beyond the last full row are not counted.
  const int32_t height = pixels.len / width;
  std::string piece = "q 1 0 0 1 ";
  // PDF draws an image in a unit square that starts at its bottom left, so the origin is the lower
  // edge and the scale is the size in pixels. A 40 by 30 bitmap at (5, 10) is placed at "5 -40"
  // and reaches up to -10.
  writePdfPoint(piece, x, static_cast<double>(y) + height);
  piece.append("cm ");
  writePdfNumber(piece, width);
  piece.append("0 0 ");
  writePdfNumber(piece, height);
  piece.append("0 0 cm /X");
  appendInt(piece, k);
  piece.append(" Do Q ");
  append(std::move(piece));
}

}  // namespace zd::pdf
