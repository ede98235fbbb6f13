/* zudori: the whole public interface. Include this one header. */
#ifndef ZUDORI_H
#define ZUDORI_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_static.h"
#include "zudori/zudori_drawarea.h"
#include "zudori/zudori_arraymath.h"
#include "zudori/zudori_drawobj.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_mark.h"
#include "zudori/zudori_axis.h"
#include "zudori/zudori_layer.h"
#include "zudori/zudori_xychart.h"
#include "zudori/zudori_multipagepdf.h"

#endif /* ZUDORI_H */
