// DrawAreaImpl: images and whole-area transforms. Loads record the still
// encoded bytes (the devices decode them at replay); merges record the
// source's recording as a symbol; recorded transforms replay on every device,
// while the raster warps act on the canvas alone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file.h"
#include "core/int_clamp.h"
#include "core/resources.h"
#include "core/settings.h"
#include "core/stream.h"
#include "draw/draw_area_impl.h"
#include "draw/draw_bmp.h"
#include "draw/meta_draw.h"

namespace zd {

namespace {

constexpr uint32_t kNoColour = 0xFF000000u;

// The top-left corner of a w x h box placed at (x, y) with a keypad
// alignment code.
void alignBox(int32_t& x, int32_t& y, int32_t alignment, int32_t w, int32_t h) {
  // The arithmetic is done in 64 bits and clamped at the end, so a corner near the int32 limits
  // cannot wrap round to the other side.
  int64_t ax = x;
  int64_t ay = y;
  switch (alignment) {
    case 2: case 5: case 8: ax -= w / 2; break;
    // The anchor is the last pixel of the box, not the one after it: x = 100 with w = 20 gives 81,
    // and the box covers 81 to 100. The bottom codes below do the same for y.
    case 3: case 6: case 9: ax -= int64_t{w} - 1; break;
    default: break;
  }
  switch (alignment) {
    case 1: case 2: case 3: ay -= int64_t{h} - 1; break;
    case 4: case 5: case 6: ay -= h / 2; break;
    default: break;
  }
  x = clampToInt32(ax);
  y = clampToInt32(ay);
}

uint32_t be32(const unsigned char* p) {
  // Each byte is widened to unsigned before the shift; a byte of 0x80 or more shifted by 24 as an
  // int would run into the sign bit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t le32(const unsigned char* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}
int32_t be16(const unsigned char* p) { return (int32_t{p[0]} << 8) | p[1]; }
int32_t le16(const unsigned char* p) { return (int32_t{p[1]} << 8) | p[0]; }

bool isJpegFrameMarker(int32_t m) {
  // C4, C8 and CC lie in the same range but do not start a frame header, so they are left out and
  // skipped like other segments.
  return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
         (m >= 0xCD && m <= 0xCF);
}

ImageSize sniffJpegSize(int64_t length, const unsigned char* p) {
  // Starts behind the two-byte start marker, then goes from segment to segment until a frame
  // header is found.
  int64_t i = 2;
  while (i < length) {
    while (i < length && p[i] != 0xFF) ++i;
    while (i < length && p[i] == 0xFF) ++i;
    if (i >= length) return {};
    const int32_t marker = p[i];
    // At the end marker or the start of the scan data no frame header can follow that would still
    // give the size.
    if (marker == 0xD9 || marker == 0xDA) return {};
    if (isJpegFrameMarker(marker)) {
      // From the marker on, the header holds a 2-byte length, 1 byte of precision, then height and
      // width. The width ends at i + 7, so 8 bytes must be left.
      if (length - i < 8) return {};
      return {be16(p + i + 6), be16(p + i + 4)};
    }
    if (length - i < 3) return {};
    const int32_t segment = be16(p + i + 1);
    // The length counts its own two bytes, so a smaller value is damaged.
    if (segment < 2) return {};
    // Steps over the marker byte and the segment: a marker at 3 with length 16 continues at 20.
    i += 1 + segment;
  }
  return {};
}

// A copy of bytes into a new malloc buffer (the recording and the callers of
// readImageBytes free with free()); (0, null) when it cannot be made.
ByteBlock mallocCopy(ByteBlock bytes) {
  if (bytes.len < 1 || !bytes.data) return {};
  char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(bytes.len)));
  if (!copy) return {};
  std::memcpy(copy, bytes.data, static_cast<size_t>(bytes.len));
  return {bytes.len, copy};
}

}  // namespace

// Reads the size from the header alone and decodes nothing. An unknown type or a header cut short
// gives an empty size, which the loading code refuses.
ImageSize sniffImageSize(int32_t length, const char* bytes) {
  if (!bytes || length < 3) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  switch (detectImageType(length, bytes)) {
    case 4:
      if (length < 26) return {};
      // The fields are signed: a bitmap stored top row first has a negative height, which comes
      // back negative.
      return {static_cast<int32_t>(le32(p + 18)), static_cast<int32_t>(le32(p + 22))};
    case 1:
      if (length < 10) return {};
      return {le16(p + 6), le16(p + 8)};
    case 0:
      if (length < 24) return {};
      return {static_cast<int32_t>(be32(p + 16)), static_cast<int32_t>(be32(p + 20))};
    case 2:
      return sniffJpegSize(length, p);
    default:
      return {};
  }
}

uint32_t scaleColorBrightness(uint32_t color, int32_t factor) {
  // The transparent value and everything above it have no channels that could be scaled.
  if (color > 0xFEFFFFFFu) return kNoColour;
  // A negative factor counts as 0 and gives black with the transparency kept.
  const int64_t f = std::max<int64_t>(factor, 0);
  uint32_t out = color & 0xFF000000u;
  // Darkening scales each channel towards 0: 200 at factor 512 gives 100. The top byte is never
  // touched.
  if (f <= 1024) {
    for (int shift = 16; shift >= 0; shift -= 8) {
      const int64_t byte = (color >> shift) & 0xFFu;
      out |= static_cast<uint32_t>(byte * f / 1024) << shift;
    }
  } else {
    // Brightening shrinks the distance to 255 instead, so no channel can overflow. Factor 2048
    // gives k = 128, and a channel of 55 becomes 255 - 200 * 128 / 256 = 155.
    const int64_t k = (f / 2 + 262144) / f;
    for (int shift = 16; shift >= 0; shift -= 8) {
      const int64_t byte = (color >> shift) & 0xFFu;
      out |= static_cast<uint32_t>(255 - ((255 - byte) * k) / 256) << shift;
    }
  }
  return out;
}

bool encodeArgbAsPng(qor::ostream& out, const uint32_t* pixels, int32_t width, int32_t height) {
  if (!pixels || width < 1 || height < 1) return false;
  return encodePngRgba(out, pixels, width, height);
}

// --- whole-area transforms ------------------------------------------------------

void DrawAreaImpl::move(double dx, double dy, int32_t bgColor, int32_t filter, double blur) {
  // Only the two offsets differ from the identity matrix; dx enters negated and dy as given.
  recording_->affineTransform(static_cast<uint32_t>(bgColor), filter, 1, 0, -dx, 0, 1, dy, blur);
}

void DrawAreaImpl::rotate(double angle, double cx, double cy, int32_t bgColor, int32_t filter,
                          double blur) {
  // -1 stands for the middle of the area, measured between the first and last pixel: a width of
  // 100 gives 49.5. An actual centre at -1 can therefore not be asked for.
  if (cx == -1) cx = (width_ - 1) / 2.0;
  if (cy == -1) cy = (height_ - 1) / 2.0;
  double s = 0;
  double c = 1;
  detail::exactSinCos(angle, s, c);
  // The two offsets are chosen so that the centre maps onto itself; without them the turn would be
  // about the point (0, 0).
  recording_->affineTransform(static_cast<uint32_t>(bgColor), filter, c, s, cx - cx * c - cy * s,
                              -s, c, cx * s + cy - cy * c, blur);
}

void DrawAreaImpl::hFlip() {
  // Column x is exchanged with width - 1 - x, so at a width of 100 column 0 trades places with 99.
  // The mapping is its own inverse.
  recording_->affineTransform(kNoColour, 1, -1, 0, width_ - 1.0, 0, 1, 0, 1);
}

void DrawAreaImpl::vFlip() {
  recording_->affineTransform(kNoColour, 1, 1, 0, 0, 0, -1, height_ - 1.0, 1);
}

void DrawAreaImpl::clone(DrawArea* dest, int32_t x, int32_t y, int32_t alignment, int32_t w,
                         int32_t h) {
  if (!dest) return;
  if (w == -1) w = width_;
  if (h == -1) h = height_;
  w = std::max(w, 1);
  h = std::max(h, 1);
  // The box is aligned with its final size, so the defaults and the minimum of 1 have to be
  // settled first.
  alignBox(x, y, alignment, w, h);
  // The record goes into the destination's recording; this area is only the source and stays
  // unchanged.
  static_cast<DrawAreaImpl*>(dest)->recording_->mergeWithScaling(recording_, x, y, w, h, 0);
}

void DrawAreaImpl::merge(DrawArea* src, int32_t x, int32_t y, int32_t alignment,
                         int32_t transparency) {
  // A transparency of 255 would show nothing, so no record is made.
  if (!src || transparency > 254) return;
  auto* source = static_cast<DrawAreaImpl*>(src);
  alignBox(x, y, alignment, source->width_, source->height_);
  recording_->mergeWithScaling(source->recording_, x, y, source->width_, source->height_,
                               transparency);
}

void DrawAreaImpl::mergeWithRotation(DrawArea* src, double x, double y, double angle) {
  if (!src) return;
  recording_->mergeWithRotation(static_cast<DrawAreaImpl*>(src)->recording_, x, y, angle);
}

void DrawAreaImpl::mergeBitMap(int32_t count, const int32_t* pixels, int32_t width, int32_t x,
                               int32_t y) {
  // At least one full row is required: 5 pixels at width 10 give 0 rows and are ignored.
  if (!pixels || width <= 0 || count / width <= 0) return;
  recording_->mergeBitMap(count, reinterpret_cast<const uint32_t*>(pixels), width, x, y);
}

void DrawAreaImpl::tile(DrawArea* src, int32_t transparency) {
  if (!src) return;
  const int32_t w = src->getWidth();
  const int32_t h = src->getHeight();
  if (w <= 0 || h <= 0) return;
  // A single pixel is drawn as one filled rectangle; tiling it would make a merge record for every
  // pixel of the area.
  if (w == 1 && h == 1) {
    const int32_t colour = src->getPixel(0, 0);
    if (static_cast<uint32_t>(colour) != kNoColour)
      rect(0, 0, width_ - 1, height_ - 1, colour, colour, 0);
    return;
  }
  // The 64-bit counters cannot overflow when the last step goes past the area. An area of 250 x
  // 100 with a 100 x 100 tile gets merges at x = 0, 100 and 200, each placed by its top-left
  // corner.
  for (int64_t ty = 0; ty < height_; ty += h)
    for (int64_t tx = 0; tx < width_; tx += w)
      merge(src, static_cast<int32_t>(tx), static_cast<int32_t>(ty), 7, transparency);
}

// --- loading ------------------------------------------------------------------------

bool DrawAreaImpl::decodeImageFromMemory(int32_t length, const char* bytes, int32_t type,
                                         bool own) {
  // With own set, this function takes over the malloc buffer even when it refuses, so the caller
  // must not free it after either result.
  auto fail = [&] {
    if (own) std::free(const_cast<char*>(bytes));
    return false;
  };
  if (!bytes || length < 1) return fail();
  const int32_t detected = detectImageType(length, bytes);
  // Type -1 accepts whatever is detected; other values must match the content, whatever the file
  // is called.
  if (detected == -1 || (type != -1 && type != detected)) return fail();
  const ImageSize size = sniffImageSize(length, bytes);
  if (size.width < 1 || size.height < 1) return fail();
  // The product in 64 bits: two 16-bit JPEG sides, or 32-bit PNG ones, would
  // overflow a 32-bit one and slip under the limit.
  const int64_t pixels = int64_t{size.width} * size.height;
  const int32_t limit = pixelLimitSetting();
  // A limit of 0 or less switches this check off.
  if (limit > 0 && pixels > limit) return fail();
  // The area itself cannot grow past what a canvas can hold.
  if (!sizeFits(size.width, size.height)) return fail();
  // The header alone is not believed: a file cut short or damaged would
  // give the surface its size and keep the old content. Only bytes that
  // decode to the end are taken (the replay decodes them again).
  const ImageSize decoded = decodedImageSize(length, bytes, detected);
  if (decoded.width < 1 || decoded.height < 1) return fail();
  // Apart from a GIF's first image, which may be smaller than its screen,
  // the decoded image is the one the header announced.
  if (detected != 1 && (decoded.width != size.width || decoded.height != size.height))
    return fail();
  char* held = const_cast<char*>(bytes);
  // The recording keeps the buffer it is given, so borrowed bytes are copied. This comes after all
  // checks, which spares the copy for refused images.
  if (!own) {
    const ByteBlock copy = mallocCopy(ByteBlock(length, bytes));
    if (!copy.data) return false;
    held = const_cast<char*>(copy.data);
  }
  recording_->loadStream(static_cast<uint32_t>(length), held, detected, size.width, size.height);
  // Set only once the load is recorded, so a refused image leaves the area with its old size.
  storeSize(size.width, size.height);
  return true;
}

bool DrawAreaImpl::loadWithType(const char* fileName, int32_t type) {
  const ByteBlock bytes = readImageBytes(fileName, fileLimitSetting());
  // A file that cannot be read gives an empty block, which is refused by the first check, so no
  // separate test is needed here.
  return decodeImageFromMemory(bytes.len, bytes.data, type, true);
}

bool DrawAreaImpl::loadGIF(const char* fileName) { return loadWithType(fileName, 1); }
bool DrawAreaImpl::loadPNG(const char* fileName) { return loadWithType(fileName, 0); }
bool DrawAreaImpl::loadJPG(const char* fileName) { return loadWithType(fileName, 2); }
bool DrawAreaImpl::loadBMP(const char* fileName) { return loadWithType(fileName, 4); }
bool DrawAreaImpl::loadWMP(const char*) { return false; }

bool DrawAreaImpl::load(const char* fileName) {
  if (!fileName || !*fileName) return false;
  return loadWithType(fileName, -1);
}

bool DrawAreaImpl::load2(ByteBlock bytes, int32_t type) {
  // The caller keeps its bytes and may free them afterwards, since a copy is recorded.
  return decodeImageFromMemory(bytes.len, bytes.data, type, false);
}

ByteBlock DrawAreaImpl::readImageFile(const char* name, int32_t limit) {
  if (const char* resource = resourceName(name)) {
    // Resources are the caller's or the library's own bytes: no file limit.
    const ByteBlock bytes = findByteResource(resource);
    if (bytes.len != 0 && bytes.data) return bytes;
    // An empty result may still own a buffer; free accepts null as well.
    std::free(const_cast<char*>(bytes.data));
    // A registered surface: the area's own encoded now, a library-wide one
    // from the copy made at registration (safe from any thread).
    return imageResourcePng(resource);
  }
  return readRegularFile(name, limit);
}

ByteBlock DrawAreaImpl::readImageBytes(const char* name, int32_t limit) {
  if (!name || !*name) return {};
  while (*name == ' ' || *name == '\t') ++name;
  // Absolute paths and names starting with @/ do not use the search path.
  if (*name == '/' || *name == '\\' || (name[0] == '@' && name[1] == '/'))
    return readImageFile(name, limit);
  const std::string& path = searchPath_;
  if (!path.empty()) {
    // One semicolon anywhere makes it the separator for the whole path, so that entries with a
    // drive letter and colon stay in one piece.
    const char separator = path.find(';') != std::string::npos ? ';' : ':';
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find(separator, start);
      if (end == std::string::npos) end = path.size();
      // Empty entries, such as those from doubled or trailing separators, are skipped.
      if (end > start) {
        std::string candidate = path.substr(start, end - start);
        if (candidate.back() != '/' && candidate.back() != '\\') candidate += '/';
        candidate += name;
        const ByteBlock bytes = readImageFile(candidate.c_str(), limit);
        // The first entry that yields data wins. With the path img:/data the name a.png is tried
        // as img/a.png, then /data/a.png, and finally on its own.
        if (bytes.len != 0) return bytes;
      }
      start = end + 1;
    }
  }
  return readImageFile(name, limit);
}

DrawArea* DrawAreaImpl::loadImageArea(const char* name) {
  if (const char* resource = resourceName(name)) {
    if (DrawArea* surface = findImageResource(resource)) {
      // The extra reference is for the caller, who has to release the result in the same way
      // whether it is a registered surface or a new area.
      surface->addRef();
      return surface;
    }
  }
  // The 1 x 1 size is only a start; a successful load sets the size of the image. On failure the
  // holder still owns the area when null is returned.
  DrawAreaRef area(createSubArea(1, 1));
  if (!area || !area->load(name)) return nullptr;
  return area.release();
}

// --- recorded and raster transforms -------------------------------------------------

void DrawAreaImpl::rAffineTransform(double a, double b, double c, double d, double e, double f,
                                    int32_t bgColor, int32_t filter, double blur) {
  const double det = a * e - b * d;
  if (det == 0 || !std::isfinite(det)) return;
  // Passes on the inverse matrix. For example a = e = 2 and c = 10 with the rest 0 gives det 4, a
  // scale of 0.5 and an offset of -5, which is (x - 10) / 2.
  affineTransform(e / det, -b / det, (b * f - c * e) / det, -d / det, a / det,
                  (c * d - a * f) / det, bgColor, filter, blur);
}

void DrawAreaImpl::affineTransform(double a, double b, double c, double d, double e, double f,
                                   int32_t bgColor, int32_t filter, double blur) {
  const double det = a * e - b * d;
  // A matrix that flattens the plane, or one whose determinant is infinite or NaN, is ignored and
  // nothing is recorded.
  if (det == 0 || !std::isfinite(det)) return;
  recording_->affineTransform(argb(static_cast<uint32_t>(bgColor)), filter, a, b, c, d, e, f,
                              blur);
}

void DrawAreaImpl::sphereTransform(int32_t xDiameter, int32_t yDiameter, int32_t bgColor,
                                   int32_t filter, double blur) {
  // The warp changes the canvas pixels directly and makes no record. Without a canvas the call
  // does nothing, which holds for the other warps below as well.
  if (DrawBMP* canvas = getCanvas())
    canvas->sphereTransform(xDiameter, yDiameter, argb(static_cast<uint32_t>(bgColor)), filter,
                            blur);
}

void DrawAreaImpl::hCylinderTransform(int32_t yDiameter, int32_t bgColor, int32_t filter,
                                      double blur) {
  if (DrawBMP* canvas = getCanvas())
    canvas->hCylinderTransform(yDiameter, argb(static_cast<uint32_t>(bgColor)), filter, blur);
}

void DrawAreaImpl::vCylinderTransform(int32_t xDiameter, int32_t bgColor, int32_t filter,
                                      double blur) {
  if (DrawBMP* canvas = getCanvas())
    canvas->vCylinderTransform(xDiameter, argb(static_cast<uint32_t>(bgColor)), filter, blur);
}

void DrawAreaImpl::vTriangleTransform(int32_t height, int32_t bgColor, int32_t filter,
                                      double blur) {
  // -1 takes the full height of the area.
  if (height == -1) height = height_;
  if (DrawBMP* canvas = getCanvas())
    canvas->vTriangleTransform(height, argb(static_cast<uint32_t>(bgColor)), filter, blur);
}

void DrawAreaImpl::hTriangleTransform(int32_t width, int32_t bgColor, int32_t filter,
                                      double blur) {
  if (width == -1) width = width_;
  if (DrawBMP* canvas = getCanvas())
    canvas->hTriangleTransform(width, argb(static_cast<uint32_t>(bgColor)), filter, blur);
}

void DrawAreaImpl::shearTransform(double xShear, double yShear, int32_t bgColor, int32_t filter,
                                  double blur) {
  // The determinant is (1 + xShear * yShear) - xShear * yShear = 1, so apart from rounding the
  // matrix can be inverted. For xShear 0.5 and yShear 0 the recorded matrix is 1, 0.5, 0, 0, 1, 0.
  rAffineTransform(1 + xShear * yShear, -xShear, 0, -yShear, 1, 0, bgColor, filter, blur);
}

void DrawAreaImpl::waveTransform(int32_t period, int32_t mode, double amplitude, double angle,
                                 double phase, double blur, int32_t bgColor, int32_t filter) {
  if (DrawBMP* canvas = getCanvas())
    canvas->waveTransform(period, mode != 0, argb(static_cast<uint32_t>(bgColor)), filter,
                          amplitude, angle, phase, blur);
}

}  // namespace zd
