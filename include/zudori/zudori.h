/* zudori: the whole public interface. Include this one header. */
#ifndef ZUDORI_H
#define ZUDORI_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_constants.h"
#include "zudori/zudori_static.h"
#include "zudori/zudori_drawarea.h"
#include "zudori/zudori_arraymath.h"
#include "zudori/zudori_drawobj.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_mark.h"
#include "zudori/zudori_axis.h"
#include "zudori/zudori_coloraxis.h"
#include "zudori/zudori_layer.h"
#include "zudori/zudori_barlayer.h"
#include "zudori/zudori_boxlayer.h"
#include "zudori/zudori_vectorlayer.h"
#include "zudori/zudori_heatmaplayer.h"
#include "zudori/zudori_curvelayers.h"
#include "zudori/zudori_xychart.h"
#include "zudori/zudori_piechart.h"
#include "zudori/zudori_treemap.h"
#include "zudori/zudori_meter.h"
#include "zudori/zudori_polarchart.h"
#include "zudori/zudori_pyramidchart.h"
#include "zudori/zudori_threedchart.h"
#include "zudori/zudori_surfacechart.h"
#include "zudori/zudori_datautil.h"
#include "zudori/zudori_webviewer.h"
#include "zudori/zudori_multipagepdf.h"

#endif /* ZUDORI_H */
