// The benchmarks that lay out text read only the test fonts: through the
// font search path, and through their fontconfig file for family names.
#pragma once

#include <cstdlib>

#include "core/resources.h"

namespace zd::bench {

inline void useTestFonts() {
  static const bool done = [] {
    setenv("FONTCONFIG_FILE", ZUDORI_BENCH_FONTCONFIG, 0);
    zd::setFontSearchPath(ZUDORI_BENCH_FONTS);
    return true;
  }();
  (void)done;
}

}  // namespace zd::bench
