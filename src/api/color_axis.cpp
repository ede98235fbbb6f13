// The exported functions of colour axes, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/color_axis.h"

#include "api/color_axis.def"
