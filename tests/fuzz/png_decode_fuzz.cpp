// Fuzz target for the PNG reader. Built for libFuzzer, or into the replay
// run, which renames the entry point.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace {

// libpng rejects a chunk whose checksum is wrong, so nearly every mutation
// would stop at the first CRC. The bytes are decoded as given and once more
// with every complete chunk's CRC recomputed, which lets mutations reach the
// header, palette, transparency and image data paths.
std::vector<uint8_t> withRepairedCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  size_t pos = 8;  // the signature
  while (pos + 12 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const size_t length = size_t{chunk[0]} << 24 | size_t{chunk[1]} << 16 | size_t{chunk[2]} << 8 | chunk[3];
    if (length > bytes.size() - pos - 12) break;
    const auto crc = static_cast<uint32_t>(crc32(0, chunk + 4, static_cast<uInt>(length + 4)));
    uint8_t* field = bytes.data() + pos + 8 + length;
    field[0] = static_cast<uint8_t>(crc >> 24);
    field[1] = static_cast<uint8_t>(crc >> 16);
    field[2] = static_cast<uint8_t>(crc >> 8);
    field[3] = static_cast<uint8_t>(crc);
    pos += 12 + length;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::fuzz::fuzzReader(zd::readPngImage, zd::kImagePng, false, data, size);
  const std::vector<uint8_t> repaired = withRepairedCrcs(data, size);
  if (!repaired.empty()) {
    zd::fuzz::fuzzReader(zd::readPngImage, zd::kImagePng, false, repaired.data(), repaired.size());
  }
  return 0;
}
