/*
 * Compresses a canvas of 32-bit pixels to JPEG through libjpeg and writes the bytes to a stream.
 * The pixels are narrowed one row at a time into a 3-byte RGB buffer, which libjpeg compresses
 * into a fixed output buffer that the destination callbacks pass on to the stream. The row buffer
 * is allocated before the guarded call, because an error long-jumps past the frames in between. A
 * failed encode can leave part of a file in the stream.
 */
#include "raster/jpeg_writer.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

// libjpeg hands its output over in pieces of this size, plus a last one.
constexpr size_t kDestinationBufferSize = 8192;

struct JpegErrorManager {
  // Has to stay the first member: cinfo->err points at it, and jpegErrorExit casts that pointer
  // back to the whole struct.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg's fatal errors return to the guarded call; nothing is printed.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void jpegOutputMessage(j_common_ptr) {}

struct JpegDestination {
  jpeg_destination_mgr pub;
  qor::ostream* out;
  JOCTET* buffer;
};

JpegDestination* destinationOf(j_compress_ptr cinfo) {
  return reinterpret_cast<JpegDestination*>(cinfo->dest);
}

void jpegDestinationInit(j_compress_ptr cinfo) {
  JpegDestination* d = destinationOf(cinfo);
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = kDestinationBufferSize;
}

// libjpeg calls this with the buffer full, so the whole of it is written whatever free_in_buffer
// says. A failing stream doesn't stop the encode; encodeJpegImage asks for the failure at the end.
boolean jpegDestinationEmpty(j_compress_ptr cinfo) {
  JpegDestination* d = destinationOf(cinfo);
  d->out->write(d->buffer, static_cast<int32_t>(kDestinationBufferSize));
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = kDestinationBufferSize;
  return TRUE;
}

void jpegDestinationTerm(j_compress_ptr cinfo) {
  JpegDestination* d = destinationOf(cinfo);
  // With 8000 bytes still free, 8192 - 8000 = 192 bytes are left to write.
  const size_t pending = kDestinationBufferSize - d->pub.free_in_buffer;
  if (pending > 0) d->out->write(d->buffer, static_cast<int32_t>(pending));
}

// Everything the libjpeg calls need, prepared before the error return is
// armed, so that the frame holding setjmp owns nothing with a destructor.
struct JpegJob {
  qor::ostream* out = nullptr;
  const uint32_t* pixels = nullptr;
  JDIMENSION width = 0, height = 0;
  int quality = -1;
  bool progressive = false;
  JSAMPLE* row = nullptr;  // width x 3 bytes
};

// The libjpeg calls proper; errors long-jump out of here to compressGuarded.
void writeJpegBody(j_compress_ptr cinfo, const JpegJob& job) {
  // Both blocks come from libjpeg's permanent pool, so jpeg_destroy_compress frees them on either
  // way out.
  auto* d = static_cast<JpegDestination*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegDestination)));
  d->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kDestinationBufferSize));
  d->out = job.out;
  d->pub.init_destination = jpegDestinationInit;
  d->pub.empty_output_buffer = jpegDestinationEmpty;
  d->pub.term_destination = jpegDestinationTerm;
  cinfo->dest = &d->pub;

  cinfo->image_width = job.width;
  cinfo->image_height = job.height;
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and resets the parameters, so quality and progression
  // must follow it.
  jpeg_set_defaults(cinfo);
  // A negative quality keeps libjpeg's default.
  if (job.quality >= 0) jpeg_set_quality(cinfo, job.quality, TRUE);
  if (job.progressive) jpeg_simple_progression(cinfo);
  jpeg_start_compress(cinfo, TRUE);
  JSAMPROW rows[1] = {job.row};
  while (cinfo->next_scanline < cinfo->image_height) {
    const uint32_t* src = job.pixels + size_t{cinfo->next_scanline} * job.width;
    JSAMPLE* dst = job.row;
    for (JDIMENSION x = 0; x < job.width; ++x) {
      // The top byte, the transparency, is dropped: 0x80102030 gives the bytes 0x10, 0x20, 0x30.
      const uint32_t p = src[x];
      *dst++ = static_cast<JSAMPLE>(p >> 16);
      *dst++ = static_cast<JSAMPLE>(p >> 8);
      *dst++ = static_cast<JSAMPLE>(p);
    }
    (void)jpeg_write_scanlines(cinfo, rows, 1);
  }
  jpeg_finish_compress(cinfo);
}

bool compressGuarded(const JpegJob& job) {
  jpeg_compress_struct cinfo{};
  JpegErrorManager err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = jpegErrorExit;
  err.pub.output_message = jpegOutputMessage;
  // Armed before jpeg_create_compress, which can itself fail; the zeroed cinfo can be destroyed
  // even then.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  writeJpegBody(&cinfo, job);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool encodeJpegImage(qor::ostream& out, PixelView view, int32_t quality, bool progressive) {
  if (view.count() == 0) return false;
  std::vector<JSAMPLE> row(static_cast<size_t>(view.width) * 3);
  JpegJob job;
  job.out = &out;
  job.pixels = view.pixels;
  job.width = static_cast<JDIMENSION>(view.width);
  job.height = static_cast<JDIMENSION>(view.height);
  job.quality = quality;
  job.progressive = progressive;
  job.row = row.data();
  return compressGuarded(job) && !out.failed();
}

bool DrawBMPImpl::outJPG(qor::ostream& out, int32_t quality) {
  const PixelView view{committedPixels(), width, height};
  // The canvas's interlace flag selects a progressive file.
  return encodeJpegImage(out, view, quality, interlace);
}

}  // namespace zd
