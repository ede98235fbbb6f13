// What a chart shows a later caller, in forms two charts of the same kind
// can be compared by: the output bytes, and the image map and KVG script
// with the numbers that the library's counters hand out left out.
#pragma once

#include <string>

#include "zudori/zudori.h"

namespace zdtest {

// The output of format as bytes; "(failed)" when the output fails.
std::string chartOutput(CBaseChart* chart, int format);

// The image map for "x.html" with its dynamic area ids as "#"; "(none)" when
// the chart has none.
std::string chartImageMap(CBaseChart* chart);

// A KVG script with the ids of nested recordings and bitmaps numbered in
// their order of appearance.
std::string withSymbolsNumbered(const std::string& script);

}  // namespace zdtest
