// Size codes: a symbol's width and height in one 32-bit value,
// 0xC0000000 | width << 15 | (height & 0x7FFF). A value below 0xC0000000 (read
// unsigned) is a plain size, the same across and up.
#pragma once

#include <cstdint>

namespace zd {

// The width is not limited: widths of 0x8000 and more run into the top bits.
int32_t xySize(int32_t width, int32_t height);
int32_t xySizeWidth(int32_t size);
int32_t xySizeHeight(int32_t size);

}  // namespace zd
