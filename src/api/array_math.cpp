// The exported functions of ArrayMath, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "interact/array_math.h"

#include "api/array_math.def"
