// The exported functions of the vector and discrete heat-map layers,
// expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/color_axis.h"
#include "xy/discrete_heat_map_layer.h"
#include "xy/vector_layer.h"

#include "api/field_layers.def"
