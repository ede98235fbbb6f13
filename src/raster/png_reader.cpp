// PNG reader through libpng, from memory. libpng expands every colour type
// to four 8-bit bytes per pixel in the order blue, green, red, transparency
// (palette and grey widened, tRNS made an alpha channel, 16-bit samples cut
// to their high byte, alpha inverted, a 0 filler where there is no alpha).
//
// libpng reports errors by long-jumping to the last setjmp. The two guarded
// steps below (header and transformations; rows and the end of the file) are
// small functions that own nothing with a destructor; the pixel buffer and
// the row table are allocated between them, after the size has been checked
// against the limits and against what the file's length could hold.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "raster/image_decode.h"
#include "raster/png_messages.h"

namespace zd {

namespace {

// The memory source libpng reads through, and what the guarded steps pass
// back: plain data only.
struct PngReadJob {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t pos = 0;
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  size_t rowBytes = 0;
};

// Deflate turns at most 258 bytes into one length/distance pair of at least
// 2 bits: no stream inflates by more than 1032 times its own length.
constexpr int64_t kMaxInflation = 1032;

// Whether the whole file could hold the image data its header announces:
// every row is a filter byte and its samples (interlacing only adds filter
// bytes), deflated at best kMaxInflation to one.
bool pngDataCanFill(const PngReadJob& job) {
  int64_t channels = 1;
  switch (job.colorType) {
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: break;
  }
  const int64_t rowBytes = (int64_t{job.width} * channels * job.bitDepth + 7) / 8 + 1;
  const int64_t raw = rowBytes * job.height;
  return raw <= (int64_t{job.length} + 1) * kMaxInflation;
}

void pngReadCallback(png_structp png, png_bytep out, size_t requested) {
  auto* job = static_cast<PngReadJob*>(png_get_io_ptr(png));
  const size_t left = job->length - job->pos;
  const size_t n = requested < left ? requested : left;
  if (n > 0) std::memcpy(out, job->data + job->pos, n);
  job->pos += static_cast<uint32_t>(n);
  if (n < requested) png_error(png, "Unexpected EOF");
}

// Reads the header and sets the transformations. libpng may jump back here.
bool pngReadHeader(png_structp png, png_infop info, PngReadJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, job, pngReadCallback);
  png_read_info(png, info);
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &job->width, &job->height, &bitDepth, &colorType, nullptr, nullptr,
               nullptr);
  job->bitDepth = bitDepth;
  job->colorType = colorType;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
    if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_set_invert_alpha(png);
  // Interlaced files (the writer makes them) read as whole rows.
  (void)png_set_interlace_handling(png);
  png_read_update_info(png, info);
  job->rowBytes = png_get_rowbytes(png, info);
  return true;
}

// Reads every row and the chunks after the image data. libpng may jump back
// here.
bool pngReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Reads the file into pixels (allocated here); the structures stay the
// caller's to destroy.
DecodeStatus readWith(png_structp png, png_infop info, PngReadJob& job, const DecodeLimits& limits,
                      DecodedImage& out) {
  if (!pngReadHeader(png, info, &job)) return DecodeStatus::Corrupt;
  if (!imageSizeAllowed(job.width, job.height, limits)) return DecodeStatus::TooLarge;
  // A header whose size the file cannot fill is not believed (nor allocated).
  if (!pngDataCanFill(job)) return DecodeStatus::Corrupt;
  if (job.rowBytes != size_t{job.width} * 4) return DecodeStatus::Corrupt;
  std::vector<uint32_t> pixels;
  if (!allocateImagePixels(job.width, job.height, limits, pixels)) return DecodeStatus::TooLarge;
  std::vector<png_bytep> rows(job.height);
  auto* base = reinterpret_cast<png_bytep>(pixels.data());
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = base + y * job.rowBytes;
  if (!pngReadRows(png, rows.data())) return DecodeStatus::Corrupt;

  for (uint32_t& p : pixels) {
    uint8_t bgrt[4];
    std::memcpy(bgrt, &p, 4);
    p = bgrt[3] == 0xFF
            ? 0xFF000000u
            : uint32_t{bgrt[3]} << 24 | uint32_t{bgrt[2]} << 16 | uint32_t{bgrt[1]} << 8 | bgrt[0];
  }
  out.pixels = std::move(pixels);
  out.width = static_cast<int32_t>(job.width);
  out.height = static_cast<int32_t>(job.height);
  return DecodeStatus::Decoded;
}

}  // namespace

DecodeStatus readPngImage(const uint8_t* data, int32_t length, const DecodeLimits& limits,
                          DecodedImage& out) {
  out = DecodedImage{};
  if (data == nullptr || length < 1) return DecodeStatus::Corrupt;
  png_structp png = detail::createPngRead();
  if (png == nullptr) return DecodeStatus::Corrupt;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return DecodeStatus::Corrupt;
  }
  PngReadJob job;
  job.data = data;
  job.length = static_cast<uint32_t>(length);
  const DecodeStatus status = readWith(png, info, job, limits, out);
  png_destroy_read_struct(&png, &info, nullptr);
  return status;
}

}  // namespace zd
