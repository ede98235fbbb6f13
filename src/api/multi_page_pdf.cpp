// The exported functions of the multi-page PDF, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "draw/draw_area.h"
#include "draw/multi_page_pdf.h"

#include "api/multi_page_pdf.def"
