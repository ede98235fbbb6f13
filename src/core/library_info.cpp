/*
 * Returns fixed data: static strings the caller must not free, and a version number whose 7.2 the
 * description repeats by hand.
 */
#include "core/library_info.h"

namespace zd {

int getVersion() { return kLibraryVersion; }

const char* getDescription() {
  return "zudori 7.2 charting library: XY, pie, polar, meter, pyramid, tree-map, surface, contour and 3D "
         "charts as PNG, JPEG, GIF, BMP, WBMP, SVG, PDF and KVG";
}

const char* getCopyright() { return "Copyright (c) 2026 the zudori developers. All rights reserved."; }

}  // namespace zd
