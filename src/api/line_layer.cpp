// The exported functions of the XY layer kinds, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "draw/line_obj.h"
#include "xy/line_layer.h"

#include "api/line_layer.def"
