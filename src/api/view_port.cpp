// The exported functions of ViewPortManager and ViewPortControlBase,
// expanded from their table.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "axis/axis.h"
#include "chart/base_chart.h"
#include "interact/view_port_control.h"
#include "interact/view_port_manager.h"

#include "api/view_port.def"
