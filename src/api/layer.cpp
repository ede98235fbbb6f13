// The exported functions of layers and data sets, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/axis.h"
#include "chart/text_box.h"
#include "draw/draw_area.h"
#include "xy/data_set.h"
#include "xy/layer.h"

#include "api/layer.def"
