// The exported functions of pie charts and their sectors, expanded from
// their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/base_chart.h"
#include "chart/text_box.h"
#include "charts/pie_chart.h"
#include "charts/sector.h"

#include "api/pie_chart.def"
