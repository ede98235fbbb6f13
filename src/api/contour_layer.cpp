// The exported functions of the contour layer, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/color_axis.h"
#include "axis/mark.h"
#include "xy/contour_layer.h"

#include "api/contour_layer.def"
