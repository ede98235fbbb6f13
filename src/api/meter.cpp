// The exported functions of the angular and linear meters and their
// pointers, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/base_chart.h"
#include "chart/text_box.h"
#include "charts/angular_meter.h"
#include "charts/linear_meter.h"
#include "charts/meter_pointer.h"

#include "api/meter.def"
