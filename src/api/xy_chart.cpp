// The exported functions of XY charts and their plot areas, expanded from
// their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "xy/area_layer.h"
#include "axis/axis.h"
#include "chart/base_chart.h"
#include "xy/bar_layer.h"
#include "xy/box_whisker_layer.h"
#include "xy/candle_stick_layer.h"
#include "xy/discrete_heat_map_layer.h"
#include "xy/hloc_layer.h"
#include "xy/inter_line_layer.h"
#include "xy/layer.h"
#include "xy/line_layer.h"
#include "xy/plot_area.h"
#include "xy/vector_layer.h"
#include "xy/spline_layer.h"
#include "xy/step_line_layer.h"
#include "xy/trend_layer.h"
#include "xy/xy_chart.h"

#include "api/xy_chart.def"
