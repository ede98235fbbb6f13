// The exported functions of marks, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/mark.h"
#include "chart/text_box.h"
#include "draw/line_obj.h"

#include "api/mark.def"
