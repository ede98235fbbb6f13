// Fuzz target for the BMP reader. Built for libFuzzer, or into the replay
// run, which renames the entry point.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::fuzz::fuzzReader(zd::readBmpImage, zd::kImageBmp, false, data, size);
  return 0;
}
