// Reads a type 0 WBMP back, for tests of the WBMP writer: strict about the
// header, the multi-byte sizes, the exact length and the zero spare bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd::test {

struct WbmpBits {
  bool ok = false;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> white;  // 1 white, 0 black, rows top to bottom
};

inline WbmpBits readWbmp(const uint8_t* data, size_t size) {
  WbmpBits w;
  size_t pos = 0;
  auto number = [&](uint32_t& value) {
    value = 0;
    for (int i = 0; i < 5; ++i) {
      if (pos >= size) return false;
      const uint8_t b = data[pos++];
      value = value << 7 | (b & 0x7Fu);
      if (!(b & 0x80)) return true;
    }
    return false;
  };
  if (size < 2 || data[0] != 0 || data[1] != 0) return w;
  pos = 2;
  if (!number(w.width) || !number(w.height)) return w;
  const size_t rowBytes = (size_t{w.width} + 7) / 8;
  if (size - pos != rowBytes * w.height) return w;
  for (uint32_t y = 0; y < w.height; ++y) {
    const uint8_t* row = data + pos + y * rowBytes;
    for (uint32_t x = 0; x < w.width; ++x) w.white.push_back((row[x / 8] >> (7 - x % 8)) & 1);
    if (w.width % 8 && (row[rowBytes - 1] & ((1u << (8 - w.width % 8)) - 1))) return w;
  }
  w.ok = true;
  return w;
}

}  // namespace zd::test
