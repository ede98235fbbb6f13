// The exported functions of the bar layer, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "xy/bar_layer.h"

#include "api/bar_layer.def"
