// The exported functions of DataAccelerator, expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "interact/data_accelerator.h"

#include "api/data_accelerator.def"
