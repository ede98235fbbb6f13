// The exported functions of the draw objects, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/draw_obj.h"
#include "chart/gfml_table.h"
#include "chart/legend_box.h"
#include "chart/line.h"
#include "chart/text_box.h"
#include "draw/draw_area.h"

#include "api/draw_obj.def"
