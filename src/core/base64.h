// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks), used for
// the data URIs of embedded images.
#pragma once

#include <cstdint>

namespace zd {

// The size of base64Encode's output for n bytes, terminating NUL included:
// 1 for n <= 0, and 0 when the encoded text would not fit 32 bits.
[[nodiscard]] int32_t base64EncodedLength(int32_t n);

// Encodes n bytes into out, which holds base64EncodedLength(n) characters,
// and ends it with a NUL. Returns out; returns null without writing anything
// when base64EncodedLength(n) is 0.
char* base64Encode(char* out, const unsigned char* in, int32_t n);

}  // namespace zd
