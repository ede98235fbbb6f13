// One-shot deflate compression of a whole buffer, as a gzip member (compressed
// SVG) or a zlib stream (PDF content streams). The caller owns both buffers
// and sizes the output with the matching bound.
#pragma once

#include <cstdint>

namespace zd {

// Writes one gzip member holding the whole input, compressed at level (0-9,
// or -1 for zlib's default; the library uses 6). Returns its length, or 0
// when the stream cannot be set up or the output does not fit capacity.
[[nodiscard]] int32_t gzipCompress(unsigned char* out, int32_t capacity, const unsigned char* in,
                                   int32_t length, int level);

// Writes one zlib stream of the whole input; its length, or 0 on failure.
[[nodiscard]] int32_t zlibCompress(unsigned char* out, int32_t capacity, const unsigned char* in,
                                   int32_t length, int level);

// The output capacity to allocate for n input bytes; 0 for a negative n or
// when the bound does not fit 32 bits (compressing into it then fails).
[[nodiscard]] int32_t gzipBound(int32_t n);
[[nodiscard]] int32_t zlibBound(int32_t n);

}  // namespace zd
