#include "xy/data_symbol.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>

#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "core/shape_codes.h"
#include "core/size_codes.h"
#include "core/value_array.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
constexpr int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

// Geometry is worked out in 64 bits: sizes reach us from users' data and
// markup, and the sphere fractions (4 rx / 5, 13 rx / 20) overflow 32 bits
// long before the sizes do; sat() is the short name of the saturating
// conversion back, written many times below.
constexpr int32_t sat(int64_t v) { return clampToInt32(v); }

constexpr int32_t kNoColor = s(0xFF000000u);
// Palette entry 7 is the colour of the item being drawn; layers set it to the
// data set's colour, and the spheres set it to their lighting colour.
constexpr int32_t kItemColor = s(0xFFFF0007u);

constexpr int32_t kShapeNone = 0;
constexpr int32_t kShapeCross = 8;
constexpr int32_t kShapeDiagonalCross = 9;
constexpr int32_t kShapePolygon = 14;
constexpr int32_t kShapeGlassSphere = 15;
constexpr int32_t kShapeGlassSphere2 = 16;
constexpr int32_t kShapeSolidSphere = 17;

// Centre-to-rim lighting of the spheres: (position 0..256, level with 1024
// the colour unchanged) pairs.
constexpr int32_t kRimShade[] = {0, 1024, 208, 1024, 256, 640};
constexpr int32_t kLowerGlow[] = {0, 1024, 256, 512};
constexpr int32_t kBrightSpot[] = {0, 4096, 256, 512};
constexpr int32_t kGlassRim[] = {0, 1024, 180, 1024, 200, 980, 220, 930, 240, 800, 256, 384};
constexpr int32_t kTopToBottom[] = {0, 384, 176, 1000, 256, 1280};

template <std::size_t N>
constexpr int32_t countOf(const int32_t (&)[N]) {
  return static_cast<int32_t>(N);
}

bool needsOddSize(int32_t shape) {
  return shape == kShapeCircle || shape == kShapeCross || shape == kShapeGlassSphere ||
         shape == kShapeGlassSphere2 || shape == kShapeSolidSphere;
}

// The white of a sphere's highlight, as transparent as the fill and then
// some: an opaque fill gives a quarter-opaque white. Special fills (palette,
// dynamic) count as opaque; the transparent fill gives no highlight.
int32_t highlightColor(int32_t fill) {
  const uint32_t f = u(fill);
  if (f == 0xFF000000u) return s(0xFFFFFFFFu);
  const uint32_t t = f >> 24;
  if (t == 0xFFu) return 0x40FFFFFF;
  const uint32_t alpha = 0xFFu - (0xFFu - t) * 191u / 255u;
  return s(alpha << 24 | 0xFFFFFFu);
}

}  // namespace

// --- setters -------------------------------------------------------------------

DataSymbol::~DataSymbol() { clear(); }

void DataSymbol::releaseCachedImage() {
  if (cachedImage_) cachedImage_->release();
  cachedImage_ = nullptr;
}

void DataSymbol::clear() {
  points_.clear();
  points_.shrink_to_fit();
  releaseCachedImage();
  image_ = nullptr;
  imageFile_.clear();
  shape_ = kShapeNone;
}

void DataSymbol::setImageFile(const char* fileName) {
  clear();
  if (fileName) imageFile_ = fileName;
}

void DataSymbol::setImage(DrawArea* image) {
  clear();
  image_ = image;
}

void DataSymbol::setShape(int32_t shape, int32_t width, int32_t height, int32_t fillColor,
                          int32_t edgeColor, int32_t lineWidth) {
  clear();
  shape_ = shape;
  width_ = width;
  height_ = height;
  fillColor_ = fillColor;
  edgeColor_ = edgeColor;
  lineWidth_ = std::max(lineWidth, 0);
}

void DataSymbol::setSizedShape(int32_t shape, int32_t size, int32_t fillColor, int32_t edgeColor,
                               int32_t lineWidth) {
  setShape(shape, xySizeWidth(size), xySizeHeight(size), fillColor, edgeColor, lineWidth);
}

void DataSymbol::setPolygon(int32_t count, const int32_t* points, int32_t width, int32_t height,
                            int32_t fillColor, int32_t edgeColor) {
  setShape(kShapePolygon, width, height, fillColor, edgeColor, 1);
  const IntArray given(count, points);
  points_.assign(given.begin(), given.end());
}

void DataSymbol::setSizedPolygon(int32_t count, const int32_t* points, int32_t size,
                                 int32_t fillColor, int32_t edgeColor) {
  setPolygon(count, points, xySizeWidth(size), xySizeHeight(size), fillColor, edgeColor);
}

// --- the symbol's own image ------------------------------------------------------

void DataSymbol::createImage(DrawArea* surface) {
  if (image_ || !surface) return;
  if (needsOddSize(shape_)) {
    // INT32_MAX is odd, so the step up cannot overflow.
    if (width_ % 2 == 0) ++width_;
    if (height_ % 2 == 0) ++height_;
  }
  releaseCachedImage();
  if (shape_ == kShapeNone) {
    if (imageFile_.empty()) return;
    cachedImage_ = surface->createSubArea(1, 1);
    // A file that does not load leaves the empty 1 x 1 area, which draws as
    // nothing.
    if (cachedImage_) (void)cachedImage_->load(imageFile_.c_str());
    return;
  }
  cachedImage_ = surface->createSubArea(std::min(width_, kMaxSymbolImageSize),
                                        std::min(height_, kMaxSymbolImageSize));
}

void DataSymbol::renderImage(DrawArea* surface, int32_t dataColor, int32_t dataEdgeColor) {
  if (!surface) return;
  if (fillColor_ == -1) fillColor_ = surface->getARGBColor(dataColor);
  if (edgeColor_ == -1) edgeColor_ = surface->getARGBColor(dataEdgeColor);
  if (image_ || shape_ == kShapeNone || !cachedImage_) return;
  const int32_t saved = cachedImage_->getARGBColor(kItemColor);
  // Painted at the image's own size: an oversized symbol shows whole, only
  // smaller, where its image is used as it is (in text).
  paintShape(cachedImage_, 0, 0, std::min(width_, kMaxSymbolImageSize),
             std::min(height_, kMaxSymbolImageSize));
  // Only the spheres change the entry; putting it back after the others would
  // grow a surface's palette that never had an entry 7.
  if (shape_ >= kShapeGlassSphere && shape_ <= kShapeSolidSphere)
    cachedImage_->setColor(kItemColor, saved);
}

DrawArea* DataSymbol::getImage() { return image_ ? image_ : cachedImage_; }

// --- drawing -----------------------------------------------------------------------

void DataSymbol::draw(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!target || w <= 0 || h <= 0) return;
  constexpr int32_t kCentred = 5;
  if (image_) {
    image_->clone(target, x, y, kCentred, w, h);
    return;
  }
  if (shape_ == kShapeNone) {
    if (cachedImage_) cachedImage_->clone(target, x, y, kCentred, -1, -1);
    return;
  }
  // The copy looks like direct painting only at the image's size and when
  // neither colour depends on where it is drawn (an edge in the item colour
  // was resolved when the image was painted, as the layer intends).
  const bool cacheServes = cachedImage_ && w == width_ && h == height_ &&
                           w <= kMaxSymbolImageSize && h <= kMaxSymbolImageSize &&
                           !target->isSpecialColor(fillColor_) &&
                           (edgeColor_ == kItemColor || !target->isSpecialColor(edgeColor_));
  if (cacheServes) {
    cachedImage_->clone(target, x, y, kCentred, -1, -1);
    return;
  }
  const int32_t saved = target->getARGBColor(kItemColor);
  paintShape(target, sat(int64_t{x} - w / 2), sat(int64_t{y} - h / 2), w, h);
  if (shape_ >= kShapeGlassSphere && shape_ <= kShapeSolidSphere) target->setColor(kItemColor, saved);
}

void DataSymbol::paintShape(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h) {
  // A box without pixels, or no shape (an image symbol), paints nothing.
  if (!target || w <= 0 || h <= 0 || shape_ == kShapeNone) return;
  const int64_t X = x, Y = y, W = w, H = h;
  const int32_t fill = fillColor_;
  const int32_t edge = edgeColor_;
  const int32_t lw = lineWidth_;
  switch (shape_) {
    case kShapeSquare:
      if (lw > 0)
        target->rect(x, y, sat(X + W - 1), sat(Y + H - 1), edge, fill, flatBorder(lw));
      else
        target->rect(x, y, sat(X + W - 1), sat(Y + H - 1), fill, fill, 0);
      return;
    case kShapeCross: {
      // Bars of even length from the box's edge: on the odd sizes createImage
      // gives, they span the box and meet at its centre pixel.
      const double cx = static_cast<double>(X + W / 2), cy = static_cast<double>(Y + H / 2);
      const double evenW = static_cast<double>(W - W % 2), evenH = static_cast<double>(H - H % 2);
      target->line(cx, static_cast<double>(Y), cx, static_cast<double>(Y) + evenH, fill, lw);
      target->line(static_cast<double>(X), cy, static_cast<double>(X) + evenW, cy, fill, lw);
      return;
    }
    case kShapeDiagonalCross: {
      const double x0 = static_cast<double>(X), y0 = static_cast<double>(Y);
      const double x1 = static_cast<double>(X + W - 1), y1 = static_cast<double>(Y + H - 1);
      target->line(x0, y0, x1, y1, fill, lw);
      target->line(x0, y1, x1, y0, fill, lw);
      return;
    }
    case kShapeGlassSphere:
    case kShapeGlassSphere2:
    case kShapeSolidSphere:
      paintSphere(target, x, y, w, h);
      return;
    default:
      paintPolygon(target, x, y, w, h);
      return;
  }
}

void DataSymbol::paintPolygon(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h) {
  const int64_t X = x, Y = y, W = w, H = h;
  if (points_.empty()) {
    // A built-in shape's polygon, computed once; the array is ours to free,
    // also when there is no room for the copy.
    const IntArray polygon = shapeToPolygon(shape_);
    const std::unique_ptr<const int32_t[]> owned(polygon.data);
    points_.assign(polygon.begin(), polygon.end());
  }
  const int32_t fill = fillColor_;
  const int32_t edge = lineWidth_ > 0 ? edgeColor_ : fill;
  if (points_.size() < 6 || shape_ == kShapeCircle) {
    // The circle, and polygons of fewer than three points (which enclose
    // nothing; the circle's polygon is two points), are the ellipse filling
    // the box.
    target->ringEx(sat(X + W / 2), sat(Y + H / 2), sat(W / 2), sat(H / 2), 0, 0, edge, edge,
                   lineWidth_, fill, false, true);
    return;
  }
  // The box -500..500 x 0..1000 onto the rectangle, y = 0 on its bottom row.
  target->polyShapeEx(IntArray(static_cast<int32_t>(points_.size()), points_.data()), edge, fill,
                      static_cast<double>(X) + 0.5 * static_cast<double>(W - 1),
                      static_cast<double>(Y + H - 1), 0.0, static_cast<double>(W - 1) / 1000.0,
                      static_cast<double>(H - 1) / 1000.0);
}

void DataSymbol::paintSphere(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h) {
  const int64_t X = x, Y = y, W = w, H = h;
  const int64_t cx = X + W / 2, cy = Y + H / 2, rx = W / 2, ry = H / 2;
  const int64_t evenH = H - H % 2;
  const int32_t fill = fillColor_;

  int32_t c1 = 0;
  int32_t c2 = 0;
  switch (shape_) {
    case kShapeGlassSphere:
      c1 = target->radialLightingColor(countOf(kRimShade), kRimShade, fill, sat(cx), sat(cy),
                                       sat(rx), sat(ry));
      c2 = target->radialLightingColor(countOf(kLowerGlow), kLowerGlow, c1, sat(cx),
                                       sat(cy + H / 4), sat(4 * rx / 5), sat(3 * ry / 4));
      break;
    case kShapeGlassSphere2:
      c1 = target->radialLightingColor(countOf(kGlassRim), kGlassRim, fill, sat(cx), sat(cy),
                                       sat(rx), sat(ry));
      c2 = target->linearLightingColor(countOf(kTopToBottom), kTopToBottom, c1, 0, y, 0,
                                       sat(Y + evenH));
      break;
    default:
      c1 = target->radialLightingColor(countOf(kRimShade), kRimShade, fill, sat(cx), sat(cy),
                                       sat(rx), sat(ry));
      c2 = target->radialLightingColor(countOf(kBrightSpot), kBrightSpot, c1, sat(cx),
                                       sat(Y + H / 4), sat(rx), sat(ry));
      break;
  }
  target->setColor(kItemColor, c2);
  target->circle(sat(cx), sat(cy), sat(rx), sat(ry), c2, c2);
  if (shape_ == kShapeSolidSphere) return;

  // The highlight: a band of white fading out downwards, in the upper part.
  int64_t hy = Y + 3 * evenH / 10;
  if (hy - H / 4 == Y) ++hy;
  const int32_t g = target->linearGradientColor(0, sat(hy - H / 4), 0, sat(hy + H / 8),
                                                highlightColor(fill), kNoColor, false);
  target->ringEx(sat(cx), sat(hy), sat(13 * rx / 20), sat(H / 4), 0, 0, g, g, 1, g, true, false);
}

MarkupSymbol* createMarkupSymbol() { return new DataSymbol(); }

}  // namespace zd
