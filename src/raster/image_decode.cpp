/*
 * Guards the way into the format readers. A decode passes the type check, the null and length
 * check and the byte limit before its reader runs, and the same limits travel on into the reader
 * for the pixel count. The convenience calls at the end use the limits from the settings and
 * reduce the status to a bool or a size.
 */
#include "raster/image_decode.h"

#include "core/settings.h"
#include "draw/draw_area.h"

namespace zd {

int32_t detectImageType(int32_t length, const char* bytes) {
  if (bytes == nullptr || length < 3) return -1;
  // Plain char may be signed, and 0x89 or 0xFF would then compare as negative numbers and never
  // match.
  const auto b = [&](int32_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (b(0) == 0x89 && b(1) == 'P' && b(2) == 'N') return kImagePng;
  if (b(0) == 'G' && b(1) == 'I' && b(2) == 'F') return kImageGif;
  if (b(0) == 0xFF && b(1) == 0xD8 && b(2) == 0xFF) return kImageJpeg;
  if (b(0) == 'B' && b(1) == 'M') return kImageBmp;
  return -1;
}

DecodeLimits defaultDecodeLimits() {
  DecodeLimits limits;
  limits.maxBytes = fileLimitSetting();
  const int32_t pixels = pixelLimitSetting();
  // A setting below 1 becomes the canvas maximum here, not an absent limit.
  limits.maxPixels = pixels > 0 ? pixels : kMaxCanvasPixels;
  if (limits.maxPixels > kMaxCanvasPixels) limits.maxPixels = kMaxCanvasPixels;
  return limits;
}

bool imageSizeAllowed(int64_t w, int64_t h, const DecodeLimits& limits) {
  // Each side is bounded on its own first, so that the product cannot overflow.
  if (w < 1 || h < 1 || w > kMaxCanvasPixels || h > kMaxCanvasPixels) return false;
  const int64_t count = w * h;
  // Holds even when maxPixels is below 1 and sets no limit of its own.
  if (count > kMaxCanvasPixels) return false;
  return limits.maxPixels < 1 || count <= limits.maxPixels;
}

bool allocateImagePixels(int64_t w, int64_t h, const DecodeLimits& limits,
                         std::vector<uint32_t>& pixels) {
  if (!imageSizeAllowed(w, h, limits)) return false;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  return true;
}

DecodeStatus decodeImageWith(const char* bytes, int32_t length, int32_t type,
                             const DecodeLimits& limits, DecodedImage& out) {
  // Cleared first, so that the early returns also leave no earlier image behind.
  out = DecodedImage{};
  if (type != kImagePng && type != kImageGif && type != kImageJpeg && type != kImageBmp) {
    return DecodeStatus::Unsupported;
  }
  if (bytes == nullptr || length < 1) return DecodeStatus::Corrupt;
  if (limits.maxBytes >= 1 && length > limits.maxBytes) return DecodeStatus::TooLarge;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes);
  DecodeStatus status = DecodeStatus::Corrupt;
  switch (type) {
    case kImagePng:
      status = readPngImage(data, length, limits, out);
      break;
    case kImageGif:
      status = readGifImage(data, length, limits, out);
      break;
    case kImageJpeg:
      status = readJpegImage(data, length, limits, out);
      break;
    default:
      status = readBmpImage(data, length, limits, out);
      break;
  }
  // A reader may fail after filling part of the image; the remains are dropped.
  if (status != DecodeStatus::Decoded) out = DecodedImage{};
  return status;
}

bool decodeImage(const char* bytes, int32_t length, int32_t type, DecodedImage& out) {
  return decodeImageWith(bytes, length, type, defaultDecodeLimits(), out) == DecodeStatus::Decoded;
}

// Runs a full decode, so an image with a readable header but a failing body has an empty size.
ImageSize decodedImageSize(int32_t length, const char* bytes, int32_t type) {
  DecodedImage image;
  if (!decodeImage(bytes, length, type, image)) return {};
  return {image.width, image.height};
}

}  // namespace zd
