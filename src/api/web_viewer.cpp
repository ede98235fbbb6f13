// The exported functions of WebChartViewer, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/axis.h"
#include "chart/base_chart.h"
#include "interact/web_chart_viewer.h"

#include "api/web_viewer.def"
