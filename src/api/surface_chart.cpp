// The exported functions of surface charts, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "threed/surface_chart.h"
#include "threed/three_d_chart.h"

#define ZD_IRREGULAR(name)
#include "api/surface_chart.def"
#undef ZD_IRREGULAR

// Out-parameters first, then the pixel as integers, which the operation
// takes as doubles; an empty result stores null and 0.
ZD_EXPORT void CSurfaceChart_getValuesAtPixel(CSurfaceChart* chart, const double** values,
                                              int* count, int x, int y) {
  if (values) *values = nullptr;
  if (count) *count = 0;
  ZD_GUARDED(void,
    const zd::DoubleArray v = chart->getValuesAtPixel(static_cast<double>(x), static_cast<double>(y));
    if (values) *values = v.size() > 0 ? v.data : nullptr;
    if (count) *count = v.size();
  );
}
