// The exported functions of 3D charts and 3D scatter charts with their
// groups, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/axis.h"
#include "axis/color_axis.h"
#include "chart/base_chart.h"
#include "draw/draw_area.h"
#include "threed/three_d_chart.h"
#include "threed/three_d_scatter_chart.h"

#include "api/three_d_chart.def"
