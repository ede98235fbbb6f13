// The exported functions of the box layer kinds, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "xy/box_whisker_layer.h"
#include "xy/candle_stick_layer.h"
#include "xy/hloc_layer.h"

#include "api/box_layers.def"
