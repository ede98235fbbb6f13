// The exported functions of polar charts, their angular axis and their
// layers, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/axis.h"
#include "chart/base_chart.h"
#include "chart/text_box.h"
#include "charts/angular_axis.h"
#include "charts/polar_chart.h"
#include "charts/polar_layer.h"
#include "draw/draw_area.h"

#include "api/polar_chart.def"
