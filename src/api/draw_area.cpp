// The exported functions of the drawing surface, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "draw/draw_area_impl.h"
#include "draw/ttf_text.h"

#include "api/draw_area.def"
