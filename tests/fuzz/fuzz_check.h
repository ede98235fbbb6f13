// What every decoder fuzz target asks of a reader, whatever the bytes: a
// decoded image is at least 1 x 1 with exactly width x height pixels, and a
// fully transparent pixel is exactly 0xFF000000; any other result leaves the
// image empty. A broken promise aborts, so that the fuzzer and the replay
// run both report it as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "raster/image_decode.h"

namespace zd::fuzz {

// Far above what a few kilobytes of mutated seed can fill, yet small enough
// that allocating an announced size does not dominate each run.
inline constexpr DecodeLimits kFuzzLimits{1 << 22, 1 << 16};

inline void fuzzFail(const char* what) {
  std::fprintf(stderr, "decoder promise broken: %s\n", what);
  std::abort();
}

inline void checkDecoded(DecodeStatus status, const DecodedImage& image, bool opaqueOnly) {
  if (status != DecodeStatus::Decoded) {
    if (!image.pixels.empty() || image.width != 0 || image.height != 0) {
      fuzzFail("failed decode left pixels behind");
    }
    return;
  }
  if (image.width < 1 || image.height < 1) fuzzFail("decoded image with an empty side");
  const int64_t count = int64_t{image.width} * image.height;
  if (count > kFuzzLimits.maxPixels) fuzzFail("decoded image above the pixel limit");
  if (static_cast<int64_t>(image.pixels.size()) != count) fuzzFail("pixel count differs from width x height");
  for (const uint32_t pixel : image.pixels) {
    const uint32_t transparency = pixel >> 24;
    if (transparency == 0xFF && pixel != 0xFF000000u) fuzzFail("transparent pixel with colour");
    if (opaqueOnly && transparency != 0) fuzzFail("transparency from an opaque format");
  }
}

// Runs one reader directly and once more through the dispatch by type code.
template <typename Reader>
void fuzzReader(Reader reader, int32_t type, bool opaqueOnly, const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(kFuzzLimits.maxBytes)) return;
  const auto length = static_cast<int32_t>(size);
  DecodedImage direct;
  checkDecoded(reader(data, length, kFuzzLimits, direct), direct, opaqueOnly);
  DecodedImage dispatched;
  const DecodeStatus status =
      decodeImageWith(reinterpret_cast<const char*>(data), length, type, kFuzzLimits, dispatched);
  checkDecoded(status, dispatched, opaqueOnly);
  if (status == DecodeStatus::Decoded &&
      (dispatched.width != direct.width || dispatched.height != direct.height ||
       dispatched.pixels != direct.pixels)) {
    fuzzFail("dispatch and reader disagree");
  }
}

}  // namespace zd::fuzz
