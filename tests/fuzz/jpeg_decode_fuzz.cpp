// Fuzz target for the JPEG reader. Built for libFuzzer, or into the replay
// run, which renames the entry point.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::fuzz::fuzzReader(zd::readJpegImage, zd::kImageJpeg, true, data, size);
  return 0;
}
