/*
 * Packs a symbol's width and height into one integer and reads either back, passing plain sizes
 * through.
 */
#include "core/size_codes.h"

namespace zd {

namespace {

constexpr uint32_t kSizeCodeMark = 0xC0000000u;

// Holds exactly when both top bits are set, so every code is negative when read as signed.
bool isSizeCode(int32_t size) { return static_cast<uint32_t>(size) >= kSizeCodeMark; }

}  // namespace

int32_t xySize(int32_t width, int32_t height) {
  return static_cast<int32_t>(kSizeCodeMark | static_cast<uint32_t>(width) << 15 |
                              (static_cast<uint32_t>(height) & 0x7FFFu));
}

int32_t xySizeWidth(int32_t size) {
  if (!isSizeCode(size)) return size;
  return static_cast<int32_t>((static_cast<uint32_t>(size) >> 15) & 0x7FFFu);
}

int32_t xySizeHeight(int32_t size) {
  if (!isSizeCode(size)) return size;
  return static_cast<int32_t>(static_cast<uint32_t>(size) & 0x7FFFu);
}

}  // namespace zd
