// The fonts of the fuzz targets that lay out text: only the test fonts,
// through the search path and a private fontconfig file, set once per
// process before the first text is laid out.
#pragma once

#include <cstdlib>

#include "core/resources.h"

namespace zd::fuzz {

inline void useTestFonts() {
  static const bool done = [] {
    // fontconfig reads the variable when the text engine first asks it.
    setenv("FONTCONFIG_FILE", ZUDORI_FUZZ_FONTCONFIG, 0);
    zd::setFontSearchPath(ZUDORI_TEST_FONTS);
    return true;
  }();
  (void)done;
}

}  // namespace zd::fuzz
