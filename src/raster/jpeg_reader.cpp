// JPEG reader through libjpeg, from memory: baseline and progressive
// (Huffman-coded) files, decoded to RGB (grey widened by libjpeg) and stored
// as opaque pixels. A file whose length cannot hold the blocks its header
// announces is refused before the pixels are allocated, and one libjpeg
// could decode only by filling in damaged data is refused after.
//
// The source manager hands libjpeg the whole input at once; asking for more
// means the file is cut short, which is an error, not a shorter picture.
// libjpeg reports errors through error_exit, which long-jumps back to the
// guarded step that was running. The two guarded steps (header; pixels) are
// small functions that own nothing with a destructor; the pixel buffer and
// the row buffer are allocated between them, once the header's size has been
// checked against the limits, and before libjpeg allocates for the image.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <bit>
#include <csetjmp>
#include <memory>

#include "raster/image_decode.h"

namespace zd {

namespace {

// Whether libjpeg may write 32-bit pixels directly (byte order B, G, R, X is
// 0xXXRRGGBB only on a little-endian machine).
constexpr bool kDirectPixels = std::endian::native == std::endian::little;

// libjpeg's standard error manager with the jump target beside it; the
// decompressor reaches it through cinfo.err.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool damaged;  // libjpeg warned of data it could not decode
};

// Everything the guarded steps touch: plain C structures.
struct JpegReadJob {
  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
  jpeg_source_mgr source;
  bool created;
};

void jpegErrorExit(j_common_ptr cinfo) {
  // No message: the caller only learns that the file could not be read.
  std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg goes on past damaged data with a warning, filling in what it could
// not decode: a cut scan, a bad code, a lost restart marker, an AC scan with
// no DC scan before it. Any of these means the decode did not finish, so
// they are remembered; no message is printed.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
      reinterpret_cast<JpegErrorManager*>(cinfo->err)->damaged = true;
      break;
    default:
      break;
  }
}

void jpegSourceInit(j_decompress_ptr) {}
void jpegSourceTerm(j_decompress_ptr) {}

boolean jpegSourceFill(j_decompress_ptr cinfo) {
  ERREXIT(cinfo, JERR_INPUT_EMPTY);
  return FALSE;
}

void jpegSourceSkip(j_decompress_ptr cinfo, long n) {
  if (n <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (static_cast<unsigned long>(n) > src->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  src->next_input_byte += n;
  src->bytes_in_buffer -= static_cast<size_t>(n);
}

// Creates the decompressor over the memory source and reads the header,
// asking for RGB output. libjpeg may jump back here.
bool jpegReadHeader(JpegReadJob* job, const uint8_t* data, size_t length) {
  job->cinfo.err = jpeg_std_error(&job->error.pub);
  job->error.pub.error_exit = jpegErrorExit;
  job->error.pub.emit_message = jpegEmitMessage;
  if (setjmp(job->error.jump)) return false;
  job->created = true;  // destroying a half-created decompressor is safe
  jpeg_create_decompress(&job->cinfo);
  job->source.next_input_byte = data;
  job->source.bytes_in_buffer = length;
  job->source.init_source = jpegSourceInit;
  job->source.fill_input_buffer = jpegSourceFill;
  job->source.skip_input_data = jpegSourceSkip;
  job->source.resync_to_restart = jpeg_resync_to_restart;
  job->source.term_source = jpegSourceTerm;
  job->cinfo.src = &job->source;
  (void)jpeg_read_header(&job->cinfo, TRUE);
#ifdef JCS_EXTENSIONS
  // libjpeg-turbo writes B, G, R, X straight into the 32-bit pixel rows, which
  // on a little-endian machine is 0xXXRRGGBB; only the top byte is fixed up.
  job->cinfo.out_color_space = kDirectPixels ? JCS_EXT_BGRX : JCS_RGB;
#else
  job->cinfo.out_color_space = JCS_RGB;
#endif
  return true;
}

// Decodes every row into pixels (width x height, as the header said) through
// the row buffer of width x 3 bytes. libjpeg may jump back here.
bool jpegReadPixels(JpegReadJob* job, uint32_t* pixels, uint8_t* rowBuffer) {
  if (setjmp(job->error.jump)) return false;
  j_decompress_ptr cinfo = &job->cinfo;
  const JDIMENSION width = cinfo->image_width;
  const JDIMENSION height = cinfo->image_height;
  (void)jpeg_start_decompress(cinfo);
  if (cinfo->output_width != width || cinfo->output_height != height) return false;
  if (cinfo->output_components == 4) {
    while (cinfo->output_scanline < height) {
      uint32_t* out = pixels + size_t{cinfo->output_scanline} * width;
      JSAMPROW direct = reinterpret_cast<JSAMPROW>(out);
      if (jpeg_read_scanlines(cinfo, &direct, 1) != 1) return false;
      for (JDIMENSION x = 0; x < width; ++x) out[x] &= 0x00FFFFFFu;  // opaque
    }
    (void)jpeg_finish_decompress(cinfo);
    return true;
  }
  if (cinfo->output_components != 3) return false;
  JSAMPROW row = rowBuffer;
  while (cinfo->output_scanline < height) {
    const JDIMENSION y = cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    uint32_t* out = pixels + size_t{y} * width;
    for (JDIMENSION x = 0; x < width; ++x) {
      const uint8_t* p = rowBuffer + 3 * size_t{x};
      out[x] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  }
  (void)jpeg_finish_decompress(cinfo);
  return true;
}

// Whether the file could hold the scans of the image its header announces.
// A Huffman-coded file that decodes without damage codes every block of at
// least one component (sequential scans take 2 bits or more per block, a
// progressive file starts each component with a DC scan of at least a bit
// per block): at least the smallest component's block count in bits.
bool jpegDataCanFill(const jpeg_decompress_struct& cinfo, int32_t length) {
  int64_t fewest = -1;
  for (int i = 0; i < cinfo.num_components; ++i) {
    const jpeg_component_info& c = cinfo.comp_info[i];
    const int64_t blocks = int64_t{c.width_in_blocks} * c.height_in_blocks;
    if (fewest < 0 || blocks < fewest) fewest = blocks;
  }
  return fewest <= int64_t{length} * 8;
}

DecodeStatus readWith(JpegReadJob& job, const uint8_t* data, int32_t length,
                      const DecodeLimits& limits, DecodedImage& out) {
  if (!jpegReadHeader(&job, data, static_cast<size_t>(length))) return DecodeStatus::Corrupt;
  const int64_t width = job.cinfo.image_width;
  const int64_t height = job.cinfo.image_height;
  if (!imageSizeAllowed(width, height, limits)) return DecodeStatus::TooLarge;
  // Arithmetic coding has no useful bound on what a few bytes expand to (and
  // reads zeros past a cut without a warning): only Huffman-coded files, the
  // baseline and progressive kinds, are read.
  if (job.cinfo.arith_code) return DecodeStatus::Unsupported;
  if (!jpegDataCanFill(job.cinfo, length) || job.error.damaged) return DecodeStatus::Corrupt;
  std::vector<uint32_t> pixels;
  if (!allocateImagePixels(width, height, limits, pixels)) return DecodeStatus::TooLarge;
  std::vector<uint8_t> rowBuffer(static_cast<size_t>(width) * 3);
  if (!jpegReadPixels(&job, pixels.data(), rowBuffer.data()) || job.error.damaged) {
    return DecodeStatus::Corrupt;
  }
  out.pixels = std::move(pixels);
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(height);
  return DecodeStatus::Decoded;
}

}  // namespace

DecodeStatus readJpegImage(const uint8_t* data, int32_t length, const DecodeLimits& limits,
                           DecodedImage& out) {
  out = DecodedImage{};
  if (data == nullptr || length < 1) return DecodeStatus::Corrupt;
  // About 1 KiB of C structures, zeroed so that a failed create can be destroyed.
  auto job = std::make_unique<JpegReadJob>();
  const DecodeStatus status = readWith(*job, data, length, limits, out);
  if (job->created) jpeg_destroy_decompress(&job->cinfo);
  return status;
}

}  // namespace zd
