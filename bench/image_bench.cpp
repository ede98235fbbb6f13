// Image decoding and rescaling: a 2000 x 2000 PNG and JPEG decoded by the
// library's readers, side by side with libpng and libjpeg decoding the same
// bytes into plain rows (the codec libraries' own cost), and a 2000 x 2000
// image reduced to 500 x 500 by the two-pass rescale and by Lanczos sampling.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"
#include "raster/image_decode.h"
#include "raster/jpeg_writer.h"
#include "raster/png_writer.h"
#include "raster/resample.h"

namespace {

// Both formats and both rescalers work from one synthetic picture, computed once by sourceImage.
// encoded turns it into PNG or JPEG bytes once per format, and the library's reader and the bare
// codec loop then decode the same buffer, so their times can be compared directly. The rescale
// benchmarks skip the codecs and read the pixels themselves. These cached inputs are fetched
// before each timed loop, so building them is not measured.
constexpr int32_t kSide = 2000;

// A photo-like test image: smooth colour fields with some fine detail.
const std::vector<uint32_t>& sourceImage() {
  static const std::vector<uint32_t> pixels = [] {
    std::vector<uint32_t> p(static_cast<size_t>(kSide) * kSide);
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x) {
        // The sine term keeps red within 1 to 255, so the cast never sees a negative value and the
        // shift below cannot spill into another channel.
        const auto r = static_cast<uint32_t>(128 + 127 * std::sin(x * 0.004 + y * 0.001));
        const auto g = static_cast<uint32_t>(128 + 127 * std::cos(y * 0.003));
        // The low six bits of x ^ y give 0 to 63, so blue stays within 96 to 159 and changes from
        // pixel to pixel: x = 5, y = 3 gives 6 + 96 = 102.
        const auto b = static_cast<uint32_t>(((x ^ y) & 0x3F) + 96);
        // Packed as 0x00RRGGBB, row by row: the pixel at (0, 0) has r = 128, g = 255, b = 96 and
        // is stored as 0x80FF60.
        p[static_cast<size_t>(y) * kSide + static_cast<size_t>(x)] = r << 16 | g << 8 | b;
      }
    return p;
  }();
  return pixels;
}

const std::vector<unsigned char>& encoded(bool jpeg) {
  static std::vector<unsigned char> png, jpg;
  std::vector<unsigned char>& bytes = jpeg ? jpg : png;
  // Empty means not encoded yet. A failed encode leaves the vector empty, so the next call tries
  // again.
  if (bytes.empty()) {
    qor::ostrstream out;
    const zd::PixelView view{sourceImage().data(), kSide, kSide};
    const bool ok = jpeg ? zd::encodeJpegImage(out, view, 80, false)
                         : zd::encodePngImage(out, view, zd::RasterOutputSettings{}, -1);
    if (ok) bytes.assign(out.start(), out.start() + out.size());
  }
  return bytes;
}

void BM_DecodePng(benchmark::State& state) {
  const auto& bytes = encoded(false);
  for (auto _ : state) {
    zd::DecodedImage image;
    benchmark::DoNotOptimize(zd::readPngImage(bytes.data(), static_cast<int32_t>(bytes.size()),
                                              zd::DecodeLimits{}, image));
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

// libpng alone: the same bytes into 8-bit RGB rows.
struct PngSource {
  const unsigned char* data;
  size_t size;
  // Offset of the next unread byte; readFromMemory advances it and keeps it at or below size.
  size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in libpngDecode, so the copy never runs
  // past the buffer.
  if (src->at + n > src->size) png_error(png, "short");
  std::copy(src->data + src->at, src->data + src->at + n, out);
  src->at += n;
}

bool libpngDecode(png_structp png, png_infop info, PngSource* src, std::vector<unsigned char>* rows) {
  // Must come before the read calls, whose errors land here. The vector and the png structs belong
  // to the caller, so a jump skips no destructor in this function.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, src, readFromMemory);
  png_read_info(png, info);
  const size_t stride = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The caller reuses rows, so passes after the first find the capacity already there.
  rows->resize(stride * height);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, rows->data() + stride * y, nullptr);
  png_read_end(png, nullptr);
  return true;
}

void BM_DecodePngLibpngAlone(benchmark::State& state) {
  const auto& bytes = encoded(false);
  std::vector<unsigned char> rows;
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Rebuilt for each pass because decoding moves the offset to the end of the data.
    PngSource src{bytes.data(), bytes.size(), 0};
    benchmark::DoNotOptimize(libpngDecode(png, info, &src, &rows));
    png_destroy_read_struct(&png, &info, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodePngLibpngAlone)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state) {
  const auto& bytes = encoded(true);
  for (auto _ : state) {
    zd::DecodedImage image;
    benchmark::DoNotOptimize(zd::readJpegImage(bytes.data(), static_cast<int32_t>(bytes.size()),
                                               zd::DecodeLimits{}, image));
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

struct JpegError {
  // Must stay the first member: jpegFail casts the jpeg_error_mgr pointer back to JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires error_exit not to return; the jump makes libjpegDecode return false.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

bool libjpegDecode(jpeg_decompress_struct* info, JpegError* error, const std::vector<unsigned char>* bytes,
                   std::vector<unsigned char>* rows) {
  if (setjmp(error->jump)) return false;
  jpeg_mem_src(info, bytes->data(), static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(info, TRUE);
  jpeg_start_decompress(info);
  // The output dimensions are final only after jpeg_start_decompress, so the stride is computed
  // here.
  const size_t stride = static_cast<size_t>(info->output_width) * static_cast<size_t>(info->output_components);
  rows->resize(stride * info->output_height);
  // jpeg_read_scanlines advances output_scanline, which serves as both loop counter and row index.
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = rows->data() + stride * info->output_scanline;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

void BM_DecodeJpegLibjpegAlone(benchmark::State& state) {
  const auto& bytes = encoded(true);
  std::vector<unsigned char> rows;
  for (auto _ : state) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    // Set after jpeg_std_error, which fills in every handler and would overwrite this one.
    error.manager.error_exit = jpegFail;
    jpeg_create_decompress(&info);
    benchmark::DoNotOptimize(libjpegDecode(&info, &error, &bytes, &rows));
    jpeg_destroy_decompress(&info);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodeJpegLibjpegAlone)->Unit(benchmark::kMillisecond);

void BM_RescaleTo500(benchmark::State& state) {
  const auto& src = sourceImage();
  for (auto _ : state) benchmark::DoNotOptimize(zd::rescaleImage(src.data(), kSide, kSide, 500, 500));
  // Counts output pixels, whereas the decode benchmarks count source pixels, so the two rates are
  // not comparable.
  state.SetItemsProcessed(state.iterations() * 500 * 500);
}
BENCHMARK(BM_RescaleTo500)->Unit(benchmark::kMillisecond);

// Filter 8 is Lanczos-3; each output pixel samples the source with the kernel
// stretched by the reduction factor.
void BM_LanczosSampleTo500(benchmark::State& state) {
  const auto& src = sourceImage();
  const zd::SampleImage image{src.data(), kSide, kSide};
  std::vector<uint32_t> out(500 * 500);
  // Step is 4 source pixels per output pixel. The half-pixel terms below align pixel centres: x =
  // 0 samples at 0.5 * 4 - 0.5 = 1.5, the middle of source pixels 0 to 3.
  const double step = static_cast<double>(kSide) / 500;
  for (auto _ : state) {
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x)
        out[static_cast<size_t>(y) * 500 + static_cast<size_t>(x)] =
            zd::filteredSample(image, 8, (x + 0.5) * step - 0.5, (y + 0.5) * step - 0.5, step, step);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 500 * 500);
}
BENCHMARK(BM_LanczosSampleTo500)->Unit(benchmark::kMillisecond);

}  // namespace
