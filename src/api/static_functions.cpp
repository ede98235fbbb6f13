// The library-wide exported functions, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "core/chart_time.h"
#include "core/effect_codes.h"
#include "core/library_info.h"
#include "core/metal_color.h"
#include "core/packed_codes.h"
#include "core/resources.h"
#include "core/search.h"
#include "core/shape_codes.h"
#include "core/size_codes.h"
#include "draw/draw_area.h"

#include "api/static_functions.def"
