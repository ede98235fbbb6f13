// The exported functions of charts and multi-charts, expanded from their
// table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/base_chart.h"
#include "chart/gfml_table.h"
#include "chart/legend_box.h"
#include "chart/line.h"
#include "chart/multi_chart.h"
#include "chart/text_box.h"
#include "draw/draw_area.h"

#include "api/base_chart.def"
