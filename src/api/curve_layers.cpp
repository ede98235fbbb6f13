// The exported functions of the curve and trend layers, expanded from their
// table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "xy/area_layer.h"
#include "draw/line_obj.h"
#include "xy/inter_line_layer.h"
#include "xy/spline_layer.h"
#include "xy/step_line_layer.h"
#include "xy/trend_layer.h"

#include "api/curve_layers.def"
