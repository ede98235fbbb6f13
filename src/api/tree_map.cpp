// The exported functions of tree maps and their nodes, expanded from their
// table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/base_chart.h"
#include "chart/text_box.h"
#include "charts/tree_map.h"

#include "api/tree_map.def"
