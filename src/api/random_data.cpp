// The exported functions of the random tables, series and finance simulator,
// expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "interact/finance_simulator.h"
#include "interact/ran_series.h"
#include "interact/ran_table.h"

#include "api/random_data.def"
