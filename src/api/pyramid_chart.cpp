// The exported functions of pyramid charts and their layers, expanded from
// their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/base_chart.h"
#include "chart/text_box.h"
#include "charts/pyramid_chart.h"

#include "api/pyramid_chart.def"
