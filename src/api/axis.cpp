// The exported functions of axes, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/axis.h"
#include "chart/gfml_table.h"
#include "chart/text_box.h"

#include "api/axis.def"
