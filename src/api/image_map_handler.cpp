// The exported functions of ImageMapHandler, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/base_chart.h"
#include "interact/image_map_handler.h"

#include "api/image_map_handler.def"
