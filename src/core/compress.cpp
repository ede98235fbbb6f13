#include "core/compress.h"

#define ZLIB_CONST
#include <zlib.h>

#include <cstring>
#include <ctime>

namespace zd {

namespace {

// A gzip member wraps the raw deflate data in a 10-byte header and an 8-byte
// trailer (CRC-32 and input length).
constexpr int32_t kGzipHeaderBytes = 10;
constexpr int32_t kGzipFrameBytes = 18;

constexpr int kMemLevel = 8;

void putLe32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Deflates the whole input in one finishing call. Returns the compressed
// length, or -1 when the stream could not be set up or did not finish within
// room bytes.
int32_t deflateOnce(unsigned char* out, int32_t room, const unsigned char* in, int32_t length,
                    int level, int windowBits) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (deflateInit2(&zs, level, Z_DEFLATED, windowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    return -1;
  zs.next_in = in;
  zs.avail_in = static_cast<uInt>(length);
  zs.next_out = out;
  zs.avail_out = static_cast<uInt>(room);
  const int rc = deflate(&zs, Z_FINISH);
  const auto produced = static_cast<int32_t>(zs.total_out);
  deflateEnd(&zs);
  return rc == Z_STREAM_END ? produced : -1;
}

bool validArgs(const unsigned char* out, int32_t capacity, const unsigned char* in,
               int32_t length) {
  return out && capacity >= 0 && length >= 0 && (in || length == 0);
}

// Bounds are computed in double, as the callers size their buffers by them.
int32_t bound(int32_t n, double frame) {
  if (n < 0) return 0;
  const double b = (static_cast<double>(n) * 101.0 + 99.0) / 100.0 + 12.0 + frame + 0.49;
  return b > static_cast<double>(INT32_MAX) ? 0 : static_cast<int32_t>(b);
}

}  // namespace

int32_t gzipCompress(unsigned char* out, int32_t capacity, const unsigned char* in, int32_t length,
                     int level) {
  if (!validArgs(out, capacity, in, length) || capacity < kGzipFrameBytes) return 0;
  // Negative window bits: raw deflate, the header and trailer are ours.
  const int32_t packed =
      deflateOnce(out + kGzipHeaderBytes, capacity - kGzipFrameBytes, in, length, level, -15);
  if (packed < 0) return 0;

  const time_t now = std::time(nullptr);
  out[0] = 0x1F;
  out[1] = 0x8B;
  out[2] = 0x08;  // deflate
  out[3] = 0x00;  // no flags
  putLe32(out + 4, now < 0 ? 0u : static_cast<uint32_t>(now));
  out[8] = 0x02;  // extra flags
  out[9] = 0xFF;  // operating system: unknown

  const uLong crc = crc32(0L, in, static_cast<uInt>(length));
  unsigned char* trailer = out + kGzipHeaderBytes + packed;
  putLe32(trailer, static_cast<uint32_t>(crc));
  putLe32(trailer + 4, static_cast<uint32_t>(length));
  return packed + kGzipFrameBytes;
}

int32_t zlibCompress(unsigned char* out, int32_t capacity, const unsigned char* in, int32_t length,
                     int level) {
  if (!validArgs(out, capacity, in, length)) return 0;
  const int32_t packed = deflateOnce(out, capacity, in, length, level, 15);
  return packed < 0 ? 0 : packed;
}

int32_t gzipBound(int32_t n) { return bound(n, kGzipFrameBytes); }

int32_t zlibBound(int32_t n) { return bound(n, 0.0); }

}  // namespace zd
