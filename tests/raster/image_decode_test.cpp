/*
 * Builds small PNG, JPEG, GIF and BMP files in memory, passes them to the decoder and compares the
 * status, the size and the pixels it returns. PNG and JPEG input comes from library encoders or
 * the project's own PNG writers, while GIF and BMP input is laid out byte by byte from a spec
 * struct, so that a test can copy a good spec and change one field. Pixels are 32-bit words, top
 * row first, with transparency in the top byte (0 opaque, 255 clear) above red, green and blue. A
 * failed decode has to leave the output's pixel vector empty, even when an earlier decode had
 * filled it. A few tests read damaged files from a fixture directory instead, and one group goes
 * through the canvas to show that a failure leaves its pixels alone.
 */
#include "raster/image_decode.h"

#include <sys/resource.h>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"
#include "raster/png_writer.h"

namespace zd {
namespace {

using Bytes = std::vector<uint8_t>;

// The one form of a fully transparent pixel: transparency 255 over black. Pixels are compared as
// whole words, so a decoder that kept the hidden colour under a clear pixel would fail these
// tests.
constexpr uint32_t kClear = 0xFF000000u;

// Shared entry to the decoder for the tests. Callers that pass no limits get the defaults, which
// may depend on the setup, so tests about limits pass their own or look at the defaults first.
DecodeStatus decode(const Bytes& bytes, int32_t type, DecodedImage& out,
                    DecodeLimits limits = defaultDecodeLimits()) {
  return decodeImageWith(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<int32_t>(bytes.size()), type, limits, out);
}

// --- writing PNGs with libpng ----------------------------------------------------

struct PngSpec {
  // Both sizes have to be set. A height of 0 would divide by zero in writePng, which derives the
  // row length from it.
  uint32_t width = 0, height = 0;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  Bytes rows;  // packed rows as the file stores them, top first
  std::vector<png_color> palette;
  // One alpha byte per palette entry from the start of the palette, 0 clear and 255 opaque.
  // Entries past the end of this list stay opaque.
  Bytes trnsAlpha;    // palette transparency
  // Any negative value means that no transparent grey is written. The value is in the file's own
  // bit depth, so 2 in a 2-bit image means the third of four levels.
  int trnsGrey = -1;  // grey value written as transparent
};

// Output callback for libpng, which calls it many times per file. The io pointer is the vector
// given to png_set_write_fn, so the pieces join up there in order.
void appendPng(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Holds the setjmp in a frame of its own. When libpng meets an error it jumps back here and the
// function returns false; the vectors and the png structs belong to the caller, so the jump skips
// no destructor and writePng can still free everything.
bool writePngGuarded(png_structp png, png_infop info, const PngSpec* spec, Bytes* out,
                     png_bytepp rows, const png_color_16* trnsColor) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendPng, nullptr);
  png_set_IHDR(png, info, spec->width, spec->height, spec->bitDepth, spec->colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before its transparency, and both before png_write_info, which is
  // the call that writes these chunks ahead of the image data.
  if (!spec->palette.empty()) {
    png_set_PLTE(png, info, spec->palette.data(), static_cast<int>(spec->palette.size()));
  }
  if (!spec->trnsAlpha.empty()) {
    png_set_tRNS(png, info, spec->trnsAlpha.data(), static_cast<int>(spec->trnsAlpha.size()),
                 nullptr);
  }
  // For grey images the transparent value travels in the colour argument, with no alpha list and a
  // count of 0. A null trnsColor leaves the chunk out.
  if (trnsColor != nullptr) png_set_tRNS(png, info, nullptr, 0, trnsColor);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

Bytes writePng(const PngSpec& spec) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The row length comes from the data and not from width and depth, so packed depths need no
  // arithmetic here. Two rows of 1-bit pixels held in 2 bytes give 1 byte a row.
  const size_t rowBytes = spec.rows.size() / spec.height;
  std::vector<png_bytep> rows(spec.height);
  for (size_t y = 0; y < spec.height; ++y) {
    // libpng takes pointers to mutable rows even for writing, hence the cast on the const spec.
    rows[y] = const_cast<png_bytep>(spec.rows.data()) + y * rowBytes;
  }
  png_color_16 grey{};
  // With trnsGrey at -1 this holds a meaningless 65535, which does no harm because the pointer
  // passed below is then null.
  grey.gray = static_cast<png_uint_16>(spec.trnsGrey);
  const bool ok =
      writePngGuarded(png, info, &spec, &out, rows.data(), spec.trnsGrey >= 0 ? &grey : nullptr);
  png_destroy_write_struct(&png, &info);
  // Checked only after the structs are freed. A failure is recorded but does not stop the test, so
  // the caller may go on with a partial file.
  EXPECT_TRUE(ok);
  return out;
}

// PNG stores its numbers high byte first: 12000 is 0x2EE0 and becomes 00 00 2E E0.
Bytes be32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// Writes length, type, data and checksum. The length counts the data alone, while the CRC covers
// type and data together, which is why those two are joined in body first. An empty IEND therefore
// takes 4 + 4 + 0 + 4 = 12 bytes.
void appendChunk(Bytes& png, const char* type, const Bytes& data) {
  const Bytes length = be32(static_cast<uint32_t>(data.size()));
  png.insert(png.end(), length.begin(), length.end());
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  const Bytes crc =
      be32(static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  png.insert(png.end(), crc.begin(), crc.end());
}

// A PNG whose header announces width x height RGB pixels, followed by a token
// IDAT and IEND: enough for libpng to pass the header.
Bytes craftedPngHeader(uint32_t width, uint32_t height) {
  Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  Bytes ihdr = be32(width);
  const Bytes h = be32(height);
  ihdr.insert(ihdr.end(), h.begin(), h.end());
  // These five bytes follow the two sizes and bring the header data to 13 bytes: 8 bits a sample,
  // colour type 2 for RGB, then default compression and filtering and no interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  appendChunk(png, "IHDR", ihdr);
  appendChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00});
  appendChunk(png, "IEND", {});
  return png;
}

// 13 x 9 pixels of distinct colours; column 0 fully transparent, column 1
// half transparent, column 2 nearly transparent, the rest opaque.
std::vector<uint32_t> testImage(bool withAlpha) {
  std::vector<uint32_t> p;
  for (uint32_t y = 0; y < 9; ++y) {
    for (uint32_t x = 0; x < 13; ++x) {
      // No channel wraps: the largest values are 12 * 19 = 228 red, 8 * 27 = 216 green and 84 + 88
      // = 172 blue. Red depends on x alone and green on y alone, so a swapped, shifted or mirrored
      // pixel shows up as a mismatch.
      uint32_t c = (x * 19) << 16 | (y * 27) << 8 | ((x * 7 + y * 11) & 0xFF);
      // Replaces the colour as well, since a decoded clear pixel carries none. The next two
      // columns keep their colour and get transparency 128 and 254, that is PNG alpha 127 and 1.
      if (withAlpha && x == 0) c = kClear;
      if (withAlpha && x == 1) c |= 0x80000000u;
      if (withAlpha && x == 2) c |= 0xFE000000u;
      p.push_back(c);
    }
  }
  return p;
}

// Takes a copy of the stream's bytes, so the result stays valid after the stream is gone.
Bytes streamBytes(const qor::ostrstream& s) {
  return Bytes(reinterpret_cast<const uint8_t*>(s.start()),
               reinterpret_cast<const uint8_t*>(s.start()) + s.size());
}

// The near misses differ from a real signature in the last byte that is looked at, which pins down
// how many bytes have to match for each format.
TEST(ImageDecodeTest, DetectsTypesByFirstBytes) {
  const struct {
    Bytes bytes;
    int32_t type;
  } cases[] = {
      {{0x89, 'P', 'N', 'G'}, kImagePng},
      {{'G', 'I', 'F', '8'}, kImageGif},
      {{0xFF, 0xD8, 0xFF, 0xE0}, kImageJpeg},
      {{'B', 'M', 0}, kImageBmp},
      {{'B', 'M'}, -1},  // fewer than 3 bytes
      {{0xFF, 0xD8, 0x00}, -1},
      {{'G', 'I', 'X'}, -1},
      {{0x89, 'P', 'X'}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detectImageType(static_cast<int32_t>(c.bytes.size()),
                              reinterpret_cast<const char*>(c.bytes.data())),
              c.type);
  }
  // A null pointer with a length that would otherwise be enough must be answered without reading
  // from it.
  EXPECT_EQ(detectImageType(3, nullptr), -1);
}

// The bytes start with a real PNG signature, so the refusal can only come from the type argument:
// the decoder must not fall back on looking at the content.
TEST(ImageDecodeTest, UnknownTypesDecodeNothing) {
  const Bytes bytes = craftedPngHeader(2, 2);
  for (const int32_t type : {3, 5, -1, 100}) {
    DecodedImage out;
    EXPECT_EQ(decode(bytes, type, out), DecodeStatus::Unsupported);
    EXPECT_TRUE(out.pixels.empty());
  }
}

// --- PNG ----------------------------------------------------------------------------

TEST(ImageDecodeTest, PngRoundTripsThroughTheWritersPixelForPixel) {
  struct Case {
    const char* name;
    bool alpha;
    RasterOutputSettings settings;
  };
  RasterOutputSettings trueColorAlpha;
  trueColorAlpha.paletteMode = 2;
  trueColorAlpha.transparentColor = kAlphaChannel;
  // Copied after both fields are set, so the two alpha cases differ in interlacing alone.
  RasterOutputSettings interlacedAlpha = trueColorAlpha;
  interlacedAlpha.interlace = true;
  RasterOutputSettings opaqueRgb;
  opaqueRgb.paletteMode = 2;
  RasterOutputSettings interlacedPalette;
  interlacedPalette.paletteMode = 1;
  interlacedPalette.interlace = true;
  const Case cases[] = {{"rgba", true, trueColorAlpha},
                        {"interlaced rgba", true, interlacedAlpha},
                        {"rgb", false, opaqueRgb},
                        {"interlaced palette", false, interlacedPalette}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The opaque image has 13 * 9 = 117 distinct colours. They fit in a PNG palette of 256
    // entries, so the palette case can be held to an exact match as well.
    const std::vector<uint32_t> image = testImage(c.alpha);
    qor::ostrstream s;
    ASSERT_TRUE(encodePngImage(s, PixelView{image.data(), 13, 9}, c.settings, -1));
    DecodedImage out;
    ASSERT_EQ(decode(streamBytes(s), kImagePng, out), DecodeStatus::Decoded);
    EXPECT_EQ(out.width, 13);
    EXPECT_EQ(out.height, 9);
    EXPECT_EQ(out.pixels, image);
  }
  // The plain RGBA writer, transparency in every column.
  std::vector<uint32_t> image = testImage(true);
  // Column 0 stays clear, and the other pixels take transparency from their index, up to 116 here.
  // The modulo would keep a larger image below 255, where a pixel would lose its colour in
  // decoding and no longer match.
  for (size_t i = 0; i < image.size(); ++i) {
    if (image[i] != kClear)
      image[i] = (image[i] & 0xFFFFFFu) | static_cast<uint32_t>(i % 255) << 24;
  }
  qor::ostrstream s;
  ASSERT_TRUE(encodePngRgba(s, image.data(), 13, 9));
  DecodedImage out;
  ASSERT_EQ(decode(streamBytes(s), kImagePng, out), DecodeStatus::Decoded);
  EXPECT_EQ(out.pixels, image);
}

TEST(ImageDecodeTest, PngTransparencyAndDepthsExpandToTrueColour) {
  // Palette of four with tRNS for the first two entries.
  PngSpec palette;
  palette.width = 4;
  palette.height = 1;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}};
  // Transparency is 255 minus alpha. Entry 0 with alpha 0 becomes kClear and loses its colour 10,
  // 20, 30; entry 1 with alpha 128 becomes 127, hence 0x7F28323C below. Entries 2 and 3 have no
  // alpha byte and come out opaque.
  palette.trnsAlpha = {0, 128};
  palette.rows = {0, 1, 2, 3};
  // Grey 8-bit, grey 100 transparent.
  PngSpec grey;
  grey.width = 3;
  grey.height = 1;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  grey.trnsGrey = 100;
  // Only the middle pixel equals the transparent grey. Its neighbours have to stay opaque, and the
  // match drops the grey level itself.
  grey.rows = {0, 100, 255};
  // Grey 2-bit with tRNS: values 0..3 widen to 0, 85, 170, 255; value 2 transparent.
  PngSpec grey2;
  grey2.width = 4;
  grey2.height = 1;
  grey2.colorType = PNG_COLOR_TYPE_GRAY;
  grey2.bitDepth = 2;
  grey2.trnsGrey = 2;
  // Four 2-bit pixels in one byte, leftmost pixel in the highest bits: 0, 1, 2, 3. The transparent
  // value 2 is matched before widening, as it would be 170 afterwards.
  grey2.rows = {0b00011011};
  // 1-bit grey: black and white.
  PngSpec mono;
  mono.width = 3;
  mono.height = 2;
  mono.colorType = PNG_COLOR_TYPE_GRAY;
  mono.bitDepth = 1;
  // One byte per row, of which the top three bits are pixels: 1 0 1 above 0 1 0. The five low bits
  // are padding and must not turn into pixels.
  mono.rows = {0b10100000, 0b01000000};
  // 16-bit RGBA keeps the high byte of every sample.
  PngSpec deep;
  deep.width = 2;
  deep.height = 1;
  deep.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  deep.bitDepth = 16;
  // Samples are stored high byte first, so red is 0x12FF. Expecting 0x12 shows that the low byte
  // is dropped, since rounding would give 0x13. The second pixel has alpha 0, so its colour AB CD
  // EF vanishes into kClear.
  deep.rows = {0x12, 0xFF, 0x34, 0x01, 0x56, 0x80, 0xFF, 0xFF,  //
               0xAB, 0x00, 0xCD, 0x00, 0xEF, 0x00, 0x00, 0x00};
  // Grey with alpha.
  PngSpec greyAlpha;
  greyAlpha.width = 2;
  greyAlpha.height = 1;
  greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  // The second pixel has grey 0x90 and alpha 0x20, and 0xFF - 0x20 = 0xDF gives 0xDF909090. The
  // grey is copied to all three channels and is not scaled by the alpha.
  greyAlpha.rows = {0x40, 0xFF, 0x90, 0x20};

  const struct {
    const char* name;
    const PngSpec* spec;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"palette tRNS", &palette, {kClear, 0x7F28323Cu, 0x0046505Au, 0x00C8D2DCu}},
      {"grey tRNS", &grey, {0x00000000u, kClear, 0x00FFFFFFu}},
      {"grey 2-bit tRNS", &grey2, {0x00000000u, 0x00555555u, kClear, 0x00FFFFFFu}},
      {"grey 1-bit", &mono, {0x00FFFFFFu, 0, 0x00FFFFFFu, 0, 0x00FFFFFFu, 0}},
      {"rgba 16-bit", &deep, {0x00123456u, kClear}},
      {"grey alpha", &greyAlpha, {0x00404040u, 0xDF909090u}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage out;
    ASSERT_EQ(decode(writePng(*c.spec), kImagePng, out), DecodeStatus::Decoded);
    EXPECT_EQ(out.width, static_cast<int32_t>(c.spec->width));
    EXPECT_EQ(out.height, static_cast<int32_t>(c.spec->height));
    EXPECT_EQ(out.pixels, c.expected);
  }
}

// Each broken file is tried twice: directly, where the output must be empty, and through a canvas,
// where the old contents must survive. The intact file then goes through the same canvas call, so
// the unchanged pixels above cannot be explained by a call that does nothing.
TEST(ImageDecodeTest, BrokenPngsFailAndLeaveTheCanvas) {
  const std::vector<uint32_t> image = testImage(false);
  qor::ostrstream s;
  ASSERT_TRUE(encodePngRgba(s, image.data(), 13, 9));
  const Bytes whole = streamBytes(s);
  // IEND is the last 12 bytes; the image data end just before it.
  const Bytes cutInData(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
  const Bytes cutBeforeEnd(whole.begin(), whole.end() - 12);
  const Bytes badCrc = [&] {
    Bytes b = whole;
    // The 12 bytes of IEND and the 4-byte IDAT checksum come last, so this index is the fourth
    // byte from the end of the data. XOR with a nonzero value is certain to change it, whatever it
    // was.
    b[whole.size() - 20] ^= 0x55;  // inside the IDAT data
    return b;
  }();
  for (const Bytes* bytes : {&cutInData, &cutBeforeEnd, &badCrc}) {
    DecodedImage out;
    EXPECT_EQ(decode(*bytes, kImagePng, out), DecodeStatus::Corrupt);
    EXPECT_TRUE(out.pixels.empty());

    DrawBMPImpl canvas(nullptr, nullptr);
    // A fill colour that the test image does not contain, so even one decoded pixel written to the
    // canvas would be noticed.
    canvas.setSize(13, 9, 0x00336699u);
    canvas.loadStream(static_cast<int32_t>(bytes->size()),
                      reinterpret_cast<const char*>(bytes->data()), kImagePng, 13, 9);
    EXPECT_EQ(canvas.pixels, std::vector<uint32_t>(13 * 9, 0x00336699u));
  }
  // The whole file installs through loadStream with its size and clip.
  DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(13, 9, 0x00336699u);
  // Narrowed on purpose before the load. Right 12 and bottom 8 afterwards show that a successful
  // load resets the clip to the whole 13 x 9 picture, with inclusive edges.
  canvas.setClipRect(2, 2, 3, 3);
  canvas.loadStream(static_cast<int32_t>(whole.size()), reinterpret_cast<const char*>(whole.data()),
                    kImagePng, 13, 9);
  EXPECT_EQ(canvas.pixels, image);
  EXPECT_EQ(canvas.clipRect.right, 12);
  EXPECT_EQ(canvas.clipRect.bottom, 8);
}

// Only a header and a few data bytes are supplied, so TooLarge rather than Corrupt shows that the
// size is judged before the image data.
TEST(ImageDecodeTest, PixelLimitRefusesAHugeHeaderBeforeAllocating) {
  const DecodeLimits limits = defaultDecodeLimits();
  // A limit of 0 means no limit, as the next test shows with a zero field. The refusal can
  // therefore be expected only when the default lies from 1 to 143,999,999 pixels.
  if (limits.maxPixels < 1 || limits.maxPixels >= int64_t{12000} * 12000) {
    GTEST_SKIP() << "the pixel limit is set above 12000 x 12000 here";
  }
  DecodedImage out;
  EXPECT_EQ(decode(craftedPngHeader(12000, 12000), kImagePng, out), DecodeStatus::TooLarge);
  // The same token file with a small header gets past the limit and fails on
  // its image data.
  EXPECT_EQ(decode(craftedPngHeader(12, 12), kImagePng, out), DecodeStatus::Corrupt);
}

// DecodeLimits holds a byte limit, then a pixel limit, and a 0 in either field switches that one
// off. Both are inclusive: 117 pixels pass a limit of 117 and fail at 116, and the file passes at
// exactly its own length.
TEST(ImageDecodeTest, LimitsApplyToEveryFormat) {
  const std::vector<uint32_t> image = testImage(false);  // 13 x 9 = 117 pixels
  qor::ostrstream s;
  ASSERT_TRUE(encodePngRgba(s, image.data(), 13, 9));
  const Bytes png = streamBytes(s);
  DecodedImage out;
  EXPECT_EQ(decode(png, kImagePng, out, DecodeLimits{0, 117}), DecodeStatus::Decoded);
  EXPECT_EQ(decode(png, kImagePng, out, DecodeLimits{0, 116}), DecodeStatus::TooLarge);
  const auto size = static_cast<int64_t>(png.size());
  EXPECT_EQ(decode(png, kImagePng, out, DecodeLimits{size, 0}), DecodeStatus::Decoded);
  EXPECT_EQ(decode(png, kImagePng, out, DecodeLimits{size - 1, 0}), DecodeStatus::TooLarge);
  // The same output object held a picture from the earlier successful call, so this also checks
  // that a refusal clears old pixels.
  EXPECT_TRUE(out.pixels.empty());
  // 2^14 x 2^14 is 2^28 pixels, which passes because both limits are off. The bound on each side
  // and the refusal of a zero side below hold even without limits.
  EXPECT_TRUE(imageSizeAllowed(int64_t{1} << 14, int64_t{1} << 14, DecodeLimits{}));
  // 2^32 x 2^32 would overflow a 64-bit product: each side is bounded first.
  EXPECT_FALSE(imageSizeAllowed(int64_t{1} << 32, int64_t{1} << 32, DecodeLimits{}));
  EXPECT_FALSE(imageSizeAllowed(0, 5, DecodeLimits{}));
}

// --- JPEG ---------------------------------------------------------------------------

Bytes writeJpeg(int width, int height, int components, bool progressive,
                const std::vector<uint8_t>& samples, bool arithmetic = false) {
  // The standard error manager ends the process on a fatal error, so no setjmp is used on this
  // writing side. It has to be attached before jpeg_create_compress, which can already report
  // errors.
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates the buffer and may replace it as it grows. The pointer and the size are
  // final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // Needs the input colour space set beforehand, and overwrites the other parameters. Quality,
  // progression and arithmetic coding must therefore come after it or they would be lost.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are packed without padding, width * components bytes each. next_scanline advances with
    // every row written, which both moves the pointer and ends the loop.
    JSAMPROW row = const_cast<JSAMPROW>(samples.data()) +
                   size_t{cinfo.next_scanline} * static_cast<size_t>(width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  // The memory destination leaves its malloc buffer to the caller, and jpeg_destroy_compress does
  // not free it. It is released only after the bytes are copied.
  std::free(buffer);
  return out;
}

// Largest difference over the four bytes of two pixels, transparency included. For 0x00102030 and
// 0x00122A30 the differences are 0, 2, 10 and 0, so the result is 10. A maximum keeps one bad
// channel from being averaged away.
int channelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d =
        std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
    most = std::max(most, d);
  }
  return most;
}

// JPEG is lossy: at quality 95 a smooth image comes back within 12 levels in
// every channel; the transparency byte is exactly 0.
constexpr int kJpegTolerance = 12;

TEST(ImageDecodeTest, JpegDecodesWithinTolerance) {
  constexpr int kW = 40, kH = 24;
  std::vector<uint8_t> rgb, grey;
  std::vector<uint32_t> expectedRgb, expectedGrey;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Slopes are chosen so that nothing wraps: red reaches 39 * 6 = 234, green 230, grey 117 +
      // 92 = 209, and blue falls no lower than 200 - 78 - 46 = 76. A wrap would make a hard edge,
      // which lossy coding could blur past the tolerance.
      const auto r = static_cast<uint8_t>(x * 6), g = static_cast<uint8_t>(y * 10),
                 b = static_cast<uint8_t>(200 - x * 2 - y * 2),
                 k = static_cast<uint8_t>(x * 3 + y * 4);
      rgb.insert(rgb.end(), {r, g, b});
      grey.push_back(k);
      expectedRgb.push_back(uint32_t{r} << 16 | uint32_t{g} << 8 | b);
      // The multiplication copies the grey level into all three colour channels: 5 becomes
      // 0x050505.
      expectedGrey.push_back(uint32_t{k} * 0x010101u);
    }
  }
  const struct {
    const char* name;
    Bytes file;
    const std::vector<uint32_t>* expected;
  } cases[] = {{"baseline", writeJpeg(kW, kH, 3, false, rgb), &expectedRgb},
               {"progressive", writeJpeg(kW, kH, 3, true, rgb), &expectedRgb},
               {"grey", writeJpeg(kW, kH, 1, false, grey), &expectedGrey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage out;
    ASSERT_EQ(decode(c.file, kImageJpeg, out), DecodeStatus::Decoded);
    ASSERT_EQ(out.width, kW);
    ASSERT_EQ(out.height, kH);
    int worst = 0;
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      EXPECT_EQ(out.pixels[i] >> 24, 0u);
      const uint32_t p = out.pixels[i];
      // For grey input the three channels must agree exactly with each other, although their level
      // may be off by the tolerance.
      if (c.expected == &expectedGrey) {
        EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);
        EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF);
      }
      worst = std::max(worst, channelDistance(p, (*c.expected)[i]));
    }
    EXPECT_LE(worst, kJpegTolerance);

    // Cut short, the file fails rather than giving a partial picture.
    const Bytes cut(c.file.begin(), c.file.begin() + static_cast<long>(c.file.size() * 2 / 3));
    EXPECT_EQ(decode(cut, kImageJpeg, out), DecodeStatus::Corrupt);
    EXPECT_TRUE(out.pixels.empty());
    // One pixel below the 40 * 24 = 960 of the picture, so the limit and not the data decides.
    EXPECT_EQ(decode(c.file, kImageJpeg, out, DecodeLimits{0, kW * kH - 1}),
              DecodeStatus::TooLarge);
  }
}

// --- GIF ----------------------------------------------------------------------------

// Packs codes of the given widths least significant bit first into sub-blocks.
Bytes packCodes(const std::vector<std::pair<int, int>>& codes, size_t blockSize = 255) {
  // Codes 4, 1, 6, 6 at 3 bits and 5 at 4 bits make 16 bits: bytes 0x8C and 0x5D, stored as 02 8C
  // 5D 00. At most 7 bits wait in acc before a code of up to 12 is added, so 32 bits are enough.
  Bytes bits;
  uint32_t acc = 0;
  int count = 0;
  for (const auto& [code, width] : codes) {
    acc |= static_cast<uint32_t>(code) << count;
    count += width;
    while (count >= 8) {
      bits.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      count -= 8;
    }
  }
  // A last partial byte is padded with zero bits at the top. After a multiple of 8 bits nothing is
  // left, and no extra byte is written.
  if (count > 0) bits.push_back(static_cast<uint8_t>(acc));
  Bytes out;
  // Each sub-block starts with a one-byte length, so blockSize must lie from 1 to 255; with 0 the
  // loop would not advance. The zero length after the loop ends the list.
  for (size_t i = 0; i < bits.size(); i += blockSize) {
    const size_t n = std::min(blockSize, bits.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), bits.begin() + static_cast<long>(i),
               bits.begin() + static_cast<long>(i + n));
  }
  out.push_back(0);
  return out;
}

// The indices as literal codes only, with the code width the decoder will
// expect at each code: clear, literals, end.
std::vector<std::pair<int, int>> literalCodes(const std::vector<int>& indices, int m) {
  // For m = 2 the literals are 0 to 3, 4 is clear, 5 is the end code and 6 the first free entry.
  // Codes start one bit wider than the literals to make room for the two special ones.
  const int clear = 1 << m;
  int width = m + 1, nextFree = clear + 2;
  std::vector<std::pair<int, int>> codes{{clear, width}};
  bool first = true;
  for (const int index : indices) {
    // The clear code still goes out at the old width, because the decoder narrows its width only
    // after reading it. With m = 2 this happens after 4090 literals.
    if (nextFree == 4095) {  // keep the table from filling: start over
      codes.push_back({clear, width});
      width = m + 1;
      nextFree = clear + 2;
      first = true;
    }
    codes.push_back({index, width});
    // The first literal after a clear has no predecessor and adds no table entry; each later one
    // adds one. For 0, 1, 2, 3, 3, 0 with m = 2 the next free entry reaches 8 after the third
    // literal, so the codes from the fourth on, the end code included, take 4 bits.
    if (!first && ++nextFree == (1 << width) && width < 12) ++width;
    first = false;
  }
  codes.push_back({clear + 1, width});
  return codes;
}

struct GifSpec {
  const char* version = "89a";
  int screenWidth = 0, screenHeight = 0;  // 0: the image size
  std::vector<uint32_t> globalTable;      // size a power of two from 2
  // -1 leaves out the extension block that carries the transparent index.
  int transparentIndex = -1;
  int width = 0, height = 0;
  bool interlaced = false;
  // Empty means that the image uses the global table. The size rule of the global table applies
  // here too.
  std::vector<uint32_t> localTable;
  // Written as given and not derived from data, so it has to equal the m passed to literalCodes
  // unless a test wants the mismatch.
  int minCodeSize = 2;
  Bytes data;  // sub-blocks after the minimum code size
};

// Low byte first, the order of both GIF and BMP: 300 is 0x012C and becomes 2C 01.
void putU16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// GIF stores a table size as the power of two minus one: 2 entries give 0, 4 give 1 and 256 give
// 7. A size that is no power of two would be rounded up and no longer match the entries written.
int tableBits(size_t n) {
  int bits = 0;
  while ((size_t{2} << bits) < n) ++bits;
  return bits;
}

void putTable(Bytes& b, const std::vector<uint32_t>& table) {
  for (const uint32_t c : table) b.insert(b.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
}

// Order matters, as the decoder reads straight through: header and screen in 13 bytes, global
// table, comment, optional transparency block, image descriptor, local table, data and trailer.
// Nothing is validated, so broken specs are written as they stand.
Bytes makeGif(const GifSpec& g) {
  Bytes b = {'G', 'I', 'F'};
  for (int i = 0; i < 3; ++i) b.push_back(static_cast<uint8_t>(g.version[i]));
  putU16(b, g.screenWidth != 0 ? g.screenWidth : g.width);
  putU16(b, g.screenHeight != 0 ? g.screenHeight : g.height);
  b.push_back(g.globalTable.empty() ? 0
                                    : static_cast<uint8_t>(0x80 | tableBits(g.globalTable.size())));
  b.insert(b.end(), {0, 0});
  putTable(b, g.globalTable);
  b.insert(b.end(), {0x21, 0xFE, 3, 'h', 'e', 'y', 0});  // a comment, skipped
  if (g.transparentIndex >= 0) {
    // The lowest bit of the 0x05 flags marks the transparent index as valid; without it the index
    // near the end would be ignored.
    b.insert(b.end(), {0x21, 0xF9, 4, 0x05, 10, 0, static_cast<uint8_t>(g.transparentIndex), 0});
  }
  b.push_back(0x2C);
  putU16(b, 0);
  putU16(b, 0);
  putU16(b, g.width);
  putU16(b, g.height);
  uint8_t flags = g.interlaced ? 0x40 : 0;
  if (!g.localTable.empty()) flags |= static_cast<uint8_t>(0x80 | tableBits(g.localTable.size()));
  b.push_back(flags);
  putTable(b, g.localTable);
  b.push_back(static_cast<uint8_t>(g.minCodeSize));
  b.insert(b.end(), g.data.begin(), g.data.end());
  b.push_back(0x3B);
  return b;
}

const std::vector<uint32_t> kFour = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu};

TEST(ImageDecodeTest, GifDecodesExactPixels) {
  GifSpec plain;
  plain.globalTable = kFour;
  plain.width = 3;
  plain.height = 2;
  plain.data = packCodes(literalCodes({0, 1, 2, 3, 3, 0}, 2), 1);  // one-byte sub-blocks

  // The specs copied from plain keep its palette, and this one its data too, so the two pixels of
  // index 3 are all that changes: from white to kClear.
  GifSpec transparent = plain;
  transparent.transparentIndex = 3;

  // Height 3, interlaced: the stream holds rows 0, 2, 1 in that order.
  GifSpec interlaced = plain;
  interlaced.width = 2;
  interlaced.height = 3;
  interlaced.interlaced = true;
  // The stream carries rows 0, 2, 1 with indices 0, 2, 1. Put back in place, the picture reads 0,
  // 1, 2 downwards, which is the red, green, blue expected below.
  interlaced.data = packCodes(literalCodes({0, 0, 2, 2, 1, 1}, 2));

  // Height 10, one pixel a row, 16 colours: the stream holds rows 0, 8 (pass
  // one), 4 (two), 2, 6 (three), 1, 3, 5, 7, 9 (four); row y has colour y.
  GifSpec tall;
  tall.width = 1;
  tall.height = 10;
  tall.interlaced = true;
  tall.minCodeSize = 4;
  std::vector<uint32_t> sixteen, tallExpected;
  // The factor stays below 16, so no channel carries into the next and the 16 colours are
  // distinct. Each row of the tall image can then be told from all others.
  for (uint32_t i = 0; i < 16; ++i) sixteen.push_back(0x00010203u * i);
  for (uint32_t y = 0; y < 10; ++y) tallExpected.push_back(sixteen[y]);
  tall.globalTable = sixteen;
  tall.data = packCodes(literalCodes({0, 8, 4, 2, 6, 1, 3, 5, 7, 9}, 4));

  // Codes clear, 1, 6 (the string not yet in the table: 1 1), 6 again (now
  // from the table), end at the grown width: five pixels of index 1.
  GifSpec kwkwk = plain;
  kwkwk.width = 5;
  kwkwk.height = 1;
  // After code 1 the next free entry is 6, so the first 6 names the entry being made: the last
  // string plus its own first index. It fills entry 6 and the second 6 fills entry 7, so the next
  // free entry is 8 and the end code takes 4 bits. The output is 1, 1 1, 1 1.
  kwkwk.data = packCodes({{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 4}});

  // A local table replaces the global one; 8-bit codes with a 256-entry table.
  GifSpec local = plain;
  local.localTable.assign(256, 0x00101010u);
  // Index 200 is the only entry with another colour and lies far past the four global colours, so
  // using the wrong table cannot give the expected result.
  local.localTable[200] = 0x00ABCDEFu;
  local.minCodeSize = 8;
  local.data = packCodes(literalCodes({200, 1, 200, 1, 0, 200}, 8));

  // Enough literals to grow the code width to 12 bits and restart.
  GifSpec wide;
  wide.globalTable = kFour;
  wide.width = 100;
  wide.height = 50;
  std::vector<int> many;
  std::vector<uint32_t> manyExpected;
  for (int i = 0; i < 5000; ++i) {
    // An index sequence without a short simple period. The 5000 literals pass the restart at 4090,
    // so 910 pixels are decoded with a fresh table.
    many.push_back((i * 7 / 3) % 4);
    manyExpected.push_back(kFour[static_cast<size_t>((i * 7 / 3) % 4)]);
  }
  wide.data = packCodes(literalCodes(many, 2));

  const uint32_t R = kFour[0], G = kFour[1], B = kFour[2], W = kFour[3];
  const struct {
    const char* name;
    const GifSpec* spec;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"plain", &plain, {R, G, B, W, W, R}},
      {"transparent index 3", &transparent, {R, G, B, kClear, kClear, R}},
      {"interlaced height 3", &interlaced, {R, R, G, G, B, B}},
      {"interlaced height 10", &tall, tallExpected},
      {"new code", &kwkwk, {G, G, G, G, G}},
      {"local table",
       &local,
       {0x00ABCDEFu, 0x00101010u, 0x00ABCDEFu, 0x00101010u, 0x00101010u, 0x00ABCDEFu}},
      {"wide codes", &wide, manyExpected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage out;
    ASSERT_EQ(decode(makeGif(*c.spec), kImageGif, out), DecodeStatus::Decoded);
    EXPECT_EQ(out.width, c.spec->width);
    EXPECT_EQ(out.height, c.spec->height);
    EXPECT_EQ(out.pixels, c.expected);
  }
}

// Each case starts from a good 3 x 1 file and changes one aspect. A few of them are expected to
// decode: a colour index without a table entry gives an opaque black pixel rather than a failure.
TEST(ImageDecodeTest, HostileGifsFailCleanly) {
  GifSpec base;
  base.globalTable = kFour;
  base.width = 3;
  base.height = 1;
  base.data = packCodes(literalCodes({0, 1, 2}, 2));
  const uint32_t R = kFour[0];

  struct Case {
    const char* name;
    GifSpec spec;
    DecodeStatus status;
    std::vector<uint32_t> expected;  // when decoded
  };
  std::vector<Case> cases;
  // Takes a fresh copy of base for every case, so changes do not add up. The expected pixels stay
  // empty for failing cases, so the one comparison in the loop also checks that a failure leaves
  // no pixels.
  const auto add = [&](const char* name, auto change, DecodeStatus status,
                       std::vector<uint32_t> expected = {}) {
    GifSpec g = base;
    change(g);
    cases.push_back({name, g, status, std::move(expected)});
  };
  add(
      "version 88a", [](GifSpec& g) { g.version = "88a"; }, DecodeStatus::Corrupt);
  add(
      "code size 1", [](GifSpec& g) { g.minCodeSize = 1; }, DecodeStatus::Corrupt);
  add(
      "code size 9", [](GifSpec& g) { g.minCodeSize = 9; }, DecodeStatus::Corrupt);
  add(
      "0 x 0 image",
      [](GifSpec& g) {
        g.width = g.height = 0;
        // makeGif puts the image size in place of a zero screen size. Setting 5 x 5 keeps the
        // screen valid, so that only the empty image can be the cause of the failure.
        g.screenWidth = g.screenHeight = 5;
      },
      DecodeStatus::Corrupt);
  add(
      "image wider than the screen",
      [](GifSpec& g) {
        g.screenWidth = 2;
        g.screenHeight = 1;
      },
      DecodeStatus::Corrupt);
  // Decoding stops at the bad code, before the last pixel: a failure.
  add("code beyond the next free one",
      [](GifSpec& g) {
        // After the literal 1 the next free entry is 6. A 6 would still be legal as the entry
        // being made, but 7 refers to nothing.
        g.data = packCodes({{4, 3}, {1, 3}, {7, 3}, {0, 3}, {5, 3}});
      },
      DecodeStatus::Corrupt);
  add("first code not a literal",
      [](GifSpec& g) {
        // Right after a clear there is no previous string to extend, so even the next free code 6
        // has no meaning here.
        g.data = packCodes({{4, 3}, {6, 3}, {0, 3}, {0, 3}, {5, 3}});
      },
      DecodeStatus::Corrupt);
  add("first code after a later clear not a literal",
      [](GifSpec& g) {
        // The clear in the middle must also forget the previous string. If it were kept, the code
        // after the clear might be taken for a table entry.
        g.data = packCodes({{4, 3}, {1, 3}, {4, 3}, {7, 3}, {0, 3}});
      },
      DecodeStatus::Corrupt);
  add("index past the colour table",
      [](GifSpec& g) {
        // The code size of 2 still allows indices up to 3 while the table has two entries. Indices
        // 3 and 2 give 0, and index 0 between them gives red.
        g.globalTable.resize(2);
        g.data = packCodes(literalCodes({3, 0, 2}, 2));
      },
      DecodeStatus::Decoded, {0, R, 0});
  add("no colour table", [](GifSpec& g) { g.globalTable.clear(); }, DecodeStatus::Decoded,
      {0, 0, 0});
  // One sub-block holding clear and 1, then a length byte with nothing after it.
  add("data end early", [](GifSpec& g) { g.data = {1, 0x0C}; }, DecodeStatus::Corrupt);
  add("end code before the last pixel",
      [](GifSpec& g) { g.data = packCodes({{4, 3}, {1, 3}, {5, 3}}); }, DecodeStatus::Corrupt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage out;
    ASSERT_EQ(decode(makeGif(c.spec), kImageGif, out), c.status);
    EXPECT_EQ(out.pixels, c.expected);
  }

  // Cut anywhere before the image data: the header, screen, table, extensions
  // and descriptor all have to be whole.
  const Bytes whole = makeGif(base);
  // The 2 stands for the minimum code size byte before the data and the trailer after it. That
  // gives 13 + 12 + 7 + 10 = 42, so prefixes of 0 to 41 bytes are tried, the empty file among
  // them.
  const size_t dataStart = whole.size() - base.data.size() - 2;
  for (size_t n = 0; n < dataStart; ++n) {
    DecodedImage out;
    EXPECT_EQ(decode(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), kImageGif, out),
              DecodeStatus::Corrupt)
        << n;
  }
  // A trailer before any image.
  Bytes trailer(whole.begin(), whole.begin() + 13 + 12);
  trailer.push_back(0x3B);
  DecodedImage out;
  EXPECT_EQ(decode(trailer, kImageGif, out), DecodeStatus::Corrupt);
  // The descriptor size is checked against the pixel limit.
  GifSpec big = base;
  big.width = 300;
  big.height = 200;
  // 300 * 200 = 60000, one more than allowed. The data hold only three pixels, so TooLarge also
  // shows that the limit is applied before the data are found to be short.
  EXPECT_EQ(decode(makeGif(big), kImageGif, out, DecodeLimits{0, 59999}), DecodeStatus::TooLarge);
}

// --- BMP ----------------------------------------------------------------------------

struct BmpSpec {
  uint32_t width = 0;
  // Signed, because BMP marks rows stored top first with a negative height.
  int32_t height = 0;
  int depth = 24;
  uint32_t compression = 0;
  // 0 stands for the full table of the depth, 2 entries at 1 bit and 256 at 8 bits. A shorter
  // table needs its count here.
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> table;
  Bytes rows;  // as stored: bottom row first, padded
  // Only the number written to the file. makeBmp lays out a 40-byte info header whatever this
  // says, so other values make the field disagree with the content.
  int32_t infoSize = 40;
  int64_t pixelOffset = -1;  // -1: right after the table
};

// Low byte first. Signed fields are cast on the way in, so a height of -2 is written as FE FF FF
// FF.
void putU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes makeBmp(const BmpSpec& s) {
  Bytes b = {'B', 'M'};
  putU32(b, 0);  // file size, not read
  putU32(b, 0);
  // The file header takes 14 bytes and the info header 40, so a table starts at byte 54 and 256
  // entries of 4 bytes put the pixels at 1078.
  const int64_t tableStart = 14 + 40;
  const int64_t offset =
      s.pixelOffset >= 0 ? s.pixelOffset : tableStart + 4 * static_cast<int64_t>(s.table.size());
  putU32(b, static_cast<uint32_t>(offset));
  putU32(b, static_cast<uint32_t>(s.infoSize));
  putU32(b, s.width);
  putU32(b, static_cast<uint32_t>(s.height));
  putU16(b, 1);
  putU16(b, s.depth);
  putU32(b, s.compression);
  putU32(b, 0);
  putU32(b, 2835);
  putU32(b, 2835);
  putU32(b, s.colorsUsed);
  putU32(b, 0);
  // Written low byte first, a 0x00RRGGBB word becomes blue, green, red, 0, which is the order BMP
  // uses. The mask keeps the fourth byte zero.
  for (const uint32_t c : s.table) putU32(b, c & 0xFFFFFFu);
  b.insert(b.end(), s.rows.begin(), s.rows.end());
  return b;
}

TEST(ImageDecodeTest, BmpDecodesExactPixels) {
  // 2 x 2 at 24 bits: rows of 6 data bytes and 2 padding bytes, bottom row first.
  BmpSpec rgb24;
  rgb24.width = 2;
  rgb24.height = 2;
  // Bytes run blue, green, red, so 03 02 01 is 0x010203. The 0xEE padding would show up as a wrong
  // colour if the row length were not rounded up to 4 bytes.
  rgb24.rows = {0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0xEE, 0xEE,   // bottom
                0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0xEE, 0xEE};  // top
  BmpSpec rgb32;
  rgb32.width = 2;
  rgb32.height = 1;
  rgb32.depth = 32;
  // The fourth byte of each pixel is 0xFF and then 0x80, yet both pixels are expected opaque: at
  // 32 bits that byte is not taken as alpha.
  rgb32.rows = {0x03, 0x02, 0x01, 0xFF, 0x06, 0x05, 0x04, 0x80};
  // 16 bits: 5-5-5, each value widened by repeating its top bits.
  BmpSpec rgb16;
  rgb16.width = 2;
  rgb16.height = 1;
  rgb16.depth = 16;
  // In 0x7C1F red and blue are both 31, and widening gives 31 << 3 | 31 >> 2 = 255. A plain shift
  // would stop at 248 and fail the comparison.
  rgb16.rows = {0x1F, 0x7C, 0xE0, 0x03};  // 0x7C1F red + blue; 0x03E0 green
  const std::vector<uint32_t> table = {0x00112233u, 0x00445566u, 0x00778899u, 0x00AABBCCu};
  BmpSpec mono;
  mono.width = 10;
  mono.height = 2;
  mono.depth = 1;
  mono.table = {table[0], table[1]};
  // Ten pixels need 2 bytes, padded to 4. The top row A5 40 reads 1 0 1 0 0 1 0 1, then 0 1 from
  // the highest two bits of the second byte.
  mono.rows = {0xFF, 0xC0, 0, 0,  // bottom: all 1
               0xA5, 0x40, 0, 0};
  BmpSpec two;
  two.width = 5;
  two.height = 1;
  two.depth = 2;
  two.table = table;
  // Five 2-bit pixels: 0, 1, 2, 3 in the first byte, and the fifth, 2, in the top bits of the
  // second.
  two.rows = {0b00011011, 0b10000000, 0, 0};
  BmpSpec four;
  four.width = 3;
  four.height = 1;
  four.depth = 4;
  // Without this count a 4-bit file would be read as having 16 table entries. With it the high
  // half of each byte comes first, so 30 20 gives indices 3, 0 and 2.
  four.colorsUsed = 4;
  four.table = table;
  four.rows = {0x30, 0x20, 0, 0};
  BmpSpec eight;
  eight.width = 4;
  eight.height = 1;
  eight.depth = 8;
  eight.colorsUsed = 3;  // index 3 is past the table
  eight.table = {table[0], table[1], table[2]};
  eight.rows = {2, 0, 3, 1};

  const uint32_t a = table[0], b = table[1];
  const struct {
    const char* name;
    const BmpSpec* spec;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"24 bits", &rgb24, {0x00102030u, 0x00405060u, 0x00010203u, 0x00040506u}},
      {"32 bits opaque", &rgb32, {0x00010203u, 0x00040506u}},
      {"16 bits", &rgb16, {0x00FF00FFu, 0x0000FF00u}},
      {"1 bit", &mono, {b, a, b, a, a, b, a, b, a, b, b, b, b, b, b, b, b, b, b, b}},
      {"2 bits", &two, {table[0], table[1], table[2], table[3], table[2]}},
      {"4 bits", &four, {table[3], table[0], table[2]}},
      {"8 bits, index past the table", &eight, {table[2], table[0], 0, table[1]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage out;
    ASSERT_EQ(decode(makeBmp(*c.spec), kImageBmp, out), DecodeStatus::Decoded);
    EXPECT_EQ(out.width, static_cast<int32_t>(c.spec->width));
    EXPECT_EQ(out.height, c.spec->height);
    EXPECT_EQ(out.pixels, c.expected);
  }
}

TEST(ImageDecodeTest, HostileBmpsFailCleanly) {
  BmpSpec base;
  base.width = 3;
  base.height = 2;
  base.depth = 8;
  base.table.assign(256, 0x00445566u);
  // Three 8-bit pixels padded to 4 bytes, two rows, and index 7 throughout. As all table entries
  // are equal, a case that still decodes gives six equal pixels.
  base.rows.assign(8, 7);

  const struct {
    const char* name;
    // Lambdas without captures convert to plain function pointers, which lets the table be a
    // simple array.
    void (*change)(BmpSpec&);
    DecodeStatus status;
  } cases[] = {
      {"top-down", [](BmpSpec& s) { s.height = -2; }, DecodeStatus::Corrupt},
      {"RLE", [](BmpSpec& s) { s.compression = 1; }, DecodeStatus::Corrupt},
      {"width 0", [](BmpSpec& s) { s.width = 0; }, DecodeStatus::Corrupt},
      {"depth 12", [](BmpSpec& s) { s.depth = 12; }, DecodeStatus::Corrupt},
      {"rows past the data", [](BmpSpec& s) { s.rows.pop_back(); }, DecodeStatus::Corrupt},
      {"pixel offset past the data", [](BmpSpec& s) { s.pixelOffset = 0xFFFFFFF0; },
       DecodeStatus::Corrupt},
      {"table past the data",
       [](BmpSpec& s) {
         // With colorsUsed at 0 and 8 bits a pixel the table should have 256 entries. Only 100 are
         // written and no rows follow, so the file ends inside the table.
         s.table.resize(100);
         s.rows.clear();
       },
       DecodeStatus::Corrupt},
      {"info header size negative", [](BmpSpec& s) { s.infoSize = -60; }, DecodeStatus::Corrupt},
      {"info header size huge", [](BmpSpec& s) { s.infoSize = 0x7FFFFFF0; }, DecodeStatus::Corrupt},
      {"side above a million", [](BmpSpec& s) { s.width = 1000001; }, DecodeStatus::Corrupt},
      {"colour count above 256 reads 256", [](BmpSpec& s) { s.colorsUsed = 100000; },
       DecodeStatus::Decoded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so one change does not carry over into the next.
    BmpSpec s = base;
    c.change(s);
    DecodedImage out;
    ASSERT_EQ(decode(makeBmp(s), kImageBmp, out), c.status);
    if (c.status == DecodeStatus::Decoded) {
      EXPECT_EQ(out.pixels, std::vector<uint32_t>(6, 0x00445566u));
    } else {
      EXPECT_TRUE(out.pixels.empty());
    }
  }
  const Bytes whole = makeBmp(base);
  DecodedImage out;
  // 49 bytes end inside the info header, which runs to byte 54.
  EXPECT_EQ(decode(Bytes(whole.begin(), whole.begin() + 49), kImageBmp, out),
            DecodeStatus::Corrupt);
  // The picture has 6 pixels, one more than allowed.
  EXPECT_EQ(decode(whole, kImageBmp, out, DecodeLimits{0, 5}), DecodeStatus::TooLarge);
}

// --- known-bad files ---------------------------------------------------------------------

TEST(ImageDecodeTest, KnownBadFilesAreRefused) {
  const struct {
    const char* name;
    DecodeStatus status;
  } files[] = {
      {"png_12000x12000_header.png", DecodeStatus::TooLarge},
      {"gif_code_size_9.gif", DecodeStatus::Corrupt},
      {"gif_zero_size_image.gif", DecodeStatus::Corrupt},
      {"gif_image_larger_than_screen.gif", DecodeStatus::Corrupt},
      {"gif_trailer_before_image.gif", DecodeStatus::Corrupt},
      {"bmp_top_down.bmp", DecodeStatus::Corrupt},
      {"bmp_rle8.bmp", DecodeStatus::Corrupt},
      {"bmp_rows_past_end.bmp", DecodeStatus::Corrupt},
      {"bmp_pixel_offset_past_end.bmp", DecodeStatus::Corrupt},
      {"bmp_table_past_end.bmp", DecodeStatus::Corrupt},
      {"png_cut_at_60.png", DecodeStatus::Corrupt},
      {"png_8000x8000_in_few_bytes.png", DecodeStatus::Corrupt},
      {"gif_cut_at_40.gif", DecodeStatus::Corrupt},
      {"gif_cut_in_image_data.gif", DecodeStatus::Corrupt},
      {"gif_8000x8000_in_few_bytes.gif", DecodeStatus::Corrupt},
      {"jpeg_cut_at_200.jpg", DecodeStatus::Corrupt},
      {"jpeg_8000x8000_in_few_bytes.jpg", DecodeStatus::Corrupt},
      {"bmp_cut_at_60.bmp", DecodeStatus::Corrupt},
      {"bmp_width_bit_flipped.bmp", DecodeStatus::Corrupt},
  };
  // The exact status of the 12000 x 12000 file depends on the configured limit, so with a higher
  // one it is not compared. The file must still fail to decode, and leave no pixels.
  const bool defaultPixelLimit = defaultDecodeLimits().maxPixels < int64_t{12000} * 12000;
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string path = std::string(ZUDORI_TEST_FIXTURES) + "/bad/" + f.name;
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Bytes bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    const int32_t type = detectImageType(static_cast<int32_t>(bytes.size()),
                                         reinterpret_cast<const char*>(bytes.data()));
    // The type comes from the content and not from the file name, so even the cut files must keep
    // a recognisable start. An unrecognised file would otherwise be refused for its type and pass
    // for the wrong reason.
    ASSERT_NE(type, -1);
    DecodedImage out;
    const DecodeStatus status = decode(bytes, type, out);
    if (f.status != DecodeStatus::TooLarge || defaultPixelLimit) {
      EXPECT_EQ(status, f.status);
    }
    EXPECT_NE(status, DecodeStatus::Decoded);
    EXPECT_TRUE(out.pixels.empty());
  }
}

// --- headers the file cannot fill -------------------------------------------------------

// The peak resident memory of this process in bytes (ctest runs each case in
// a process of its own, so an earlier case does not hide a new peak).
int64_t peakMemory() {
  // Linux reports ru_maxrss in units of 1024 bytes. The value is a high-water mark that never
  // falls, so only a rise between two calls says something.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}

// Returns an empty vector when the file cannot be opened, so the caller has to check for that
// before decoding.
Bytes fixture(const char* name) {
  const std::string path = std::string(ZUDORI_TEST_FIXTURES) + "/bad/" + name;
  Bytes bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
      bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
  }
  return bytes;
}

TEST(ImageDecodeTest, HeadersTheFileCannotFillAreRefusedBeforeAllocating) {
  // Each announces 8000 x 8000 pixels (256 MB) within the pixel limit, in
  // fewer than a thousand bytes: deflate, Huffman-coded blocks and LZW codes
  // cannot expand that far, so the size is refused unallocated.
  const struct {
    const char* name;
    int32_t type;
  } files[] = {{"png_8000x8000_in_few_bytes.png", kImagePng},
               {"jpeg_8000x8000_in_few_bytes.jpg", kImageJpeg},
               {"gif_8000x8000_in_few_bytes.gif", kImageGif}};
  // Exactly the announced 64,000,000 pixels, and no byte limit. The size passes the limits, so the
  // status has to be Corrupt and not TooLarge.
  const DecodeLimits limits{0, int64_t{8000} * 8000};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const Bytes bytes = fixture(f.name);
    ASSERT_FALSE(bytes.empty());
    // Taken after the file is loaded, so the difference covers the decoding alone. The full
    // picture would need 256,000,000 bytes, against an allowance of 64 << 20, about 67 million,
    // for the decoder's own working memory.
    const int64_t before = peakMemory();
    DecodedImage out;
    EXPECT_EQ(decode(bytes, f.type, out, limits), DecodeStatus::Corrupt);
    EXPECT_LT(peakMemory() - before, int64_t{64} << 20);
  }
}

TEST(ImageDecodeTest, JpegsDecodedOnlyByFillingInDamageAreRefused) {
  std::vector<uint8_t> rgb(64 * 48 * 3);
  // The values wrap round, which makes a busy picture with plenty of coded data to cut away.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const Bytes whole = writeJpeg(64, 48, 3, progressive, rgb);
    DecodedImage out;
    ASSERT_EQ(decode(whole, kImageJpeg, out), DecodeStatus::Decoded);
    // The first scan ends a few bytes in at an end-of-image marker: libjpeg
    // would warn and fill the rest of the picture with grey.
    size_t sos = 2;
    while (sos + 3 < whole.size() && !(whole[sos] == 0xFF && whole[sos + 1] == 0xDA)) ++sos;
    ASSERT_LT(sos + 3, whole.size());
    // The two bytes after the marker give the segment length, high byte first, and count
    // themselves. With a length of 12 the coded data start at sos + 14.
    const size_t scan = sos + 2 + (size_t{whole[sos + 2]} << 8 | whole[sos + 3]);
    // Keeps the complete headers and just 4 bytes of coded data. The end marker added next makes
    // the file look properly finished, so the missing data must be noticed by other means than
    // running out of bytes.
    Bytes cut(whole.begin(), whole.begin() + static_cast<long>(scan + 4));
    cut.insert(cut.end(), {0xFF, 0xD9});
    EXPECT_EQ(decode(cut, kImageJpeg, out), DecodeStatus::Corrupt);
    EXPECT_TRUE(out.pixels.empty());
  }
  // Arithmetic coding has no bound on what few bytes expand to: refused.
  const Bytes arithmetic = writeJpeg(64, 48, 3, false, rgb, true);
  DecodedImage out;
  EXPECT_EQ(decode(arithmetic, kImageJpeg, out), DecodeStatus::Unsupported);
}

// --- every reader on damaged copies of good files --------------------------------------

TEST(ImageDecodeTest, DamagedFilesNeverReadOutOfBounds) {
  // One small good file per format is damaged at random, 300 times each. Either outcome is
  // accepted, as long as the output is consistent with the status.
  const std::vector<uint32_t> image = testImage(true);
  qor::ostrstream s;
  ASSERT_TRUE(encodePngRgba(s, image.data(), 13, 9));
  std::vector<uint8_t> rgb(16 * 16 * 3, 90);
  GifSpec gif;
  gif.globalTable = kFour;
  gif.width = 7;
  gif.height = 5;
  gif.interlaced = true;
  std::vector<int> indices;
  for (int i = 0; i < 35; ++i) indices.push_back(i % 4);
  // 35 indices fill the 7 x 5 picture. Sub-blocks of 7 bytes put several length bytes into the
  // data, so damage can hit those as well as the codes.
  gif.data = packCodes(literalCodes(indices, 2), 7);
  BmpSpec bmp;
  bmp.width = 5;
  bmp.height = 3;
  bmp.depth = 4;
  bmp.table.assign(16, 0x00808080u);
  // Five 4-bit pixels take 3 bytes, padded to 4, times three rows. The byte 0x5A gives indices 5
  // and 10, both inside the 16-entry table.
  bmp.rows.assign(12, 0x5A);
  const struct {
    int32_t type;
    Bytes file;
  } files[] = {{kImagePng, streamBytes(s)},
               {kImageJpeg, writeJpeg(16, 16, 3, true, rgb)},
               {kImageGif, makeGif(gif)},
               {kImageBmp, makeBmp(bmp)}};
  // The fixed seed makes each run damage the files in the same way, so a failing trial can be
  // repeated.
  std::mt19937 random(12345);
  for (const auto& f : files) {
    for (int trial = 0; trial < 300; ++trial) {
      Bytes damaged = f.file;
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < flips; ++i) {
        // The new byte may equal the old one or land where it does not matter, so a damaged copy
        // may still decode.
        damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
      }
      // Every fifth trial also shortens the file, to a length from 1 up to its full size and so
      // never to nothing.
      if (trial % 5 == 0) damaged.resize(random() % damaged.size() + 1);
      DecodedImage out;
      // A small pixel limit: a damaged header must not make the test allocate much.
      if (decode(damaged, f.type, out, DecodeLimits{0, 100000}) == DecodeStatus::Decoded) {
        ASSERT_EQ(out.pixels.size(),
                  static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
      } else {
        ASSERT_TRUE(out.pixels.empty());
      }
    }
  }
}

}  // namespace
}  // namespace zd
