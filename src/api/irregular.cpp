// The exported functions that fit no shape of the tables, each with the
// reason it is written out.
#include "zudori/zudori.h"

#include "api/shapes.h"
#include "chart/base_chart.h"
#include "chart/legend_box.h"
#include "charts/polar_layer.h"
#include "charts/pie_chart.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"
#include "interact/array_math.h"
#include "interact/web_chart_viewer.h"
#include "text/text_layout.h"
#include "xy/vector_layer.h"

// The list of these functions is irregular.def; the export test expands it.
#define ZD_IRREGULAR(name)
#include "api/irregular.def"
#undef ZD_IRREGULAR

// The C caller gives the stops before the periodic flag; the operation takes
// the flag first and the stops as a count and a pointer.
ZD_EXPORT int CDrawArea_linearGradientColor2(CDrawArea* area, int x0, int y0, int x1, int y1,
                                              const int* stops, int count, bool periodic) {
  ZD_GUARDED(int, return area->linearGradientColor2(x0, y0, x1, y1, periodic, count, stops));
}

// The C caller gives the stops before the periodic flag; the operation takes
// the flag first.
ZD_EXPORT int CDrawArea_radialGradientColor2(CDrawArea* area, int cx, int cy, int rx, int ry,
                                              const int* stops, int count, bool periodic) {
  ZD_GUARDED(int,
             return area->radialGradientColor2(cx, cy, rx, ry, periodic, zd::IntArray(count, stops)));
}

// The C caller gives five doubles; the operation takes six, the fifth passed
// once more as the sixth.
ZD_EXPORT int CDrawArea_angleGradientColor(CDrawArea* area, const int* stops, int count, double cx,
                                            double cy, double startAngle, double endAngle,
                                            double length) {
  ZD_GUARDED(int,
             return area->angleGradientColor(count, stops, cx, cy, startAngle, endAngle, length, length));
}

// The buffer length is fixed (the caller's buffer holds 2048 bytes), and the
// surface's size pair (width, height) reaches the driver as (height, width).
ZD_EXPORT bool ZUdori_testFont(const char* font, int style, char* buffer, double fontSize,
                               double fontHeight) {
  ZD_GUARDED(bool, return zd::testFont(font, style, buffer, 2048, fontHeight, fontSize));
}

// The element pointer handed back is the caller's own source pointer, also
// for an empty source, which the folding into a ValueArray would turn to null.
ZD_EXPORT void CArrayMath_aggregate(CArrayMath* am, double* source, int count, int method,
                                    double parameter, const double** data, int* resultCount) {
  if (resultCount) *resultCount = 0;
  ZD_GUARDED(void,
    const zd::DoubleArray result = am->aggregate(zd::DoubleArray(count, source), method, parameter);
    if (data) *data = source;
    if (resultCount) *resultCount = result.len;
  );
}

// The chart's makeChart2 has two forms; the exported function is the one that
// writes the data pointer and length through the caller's out-parameters.
ZD_EXPORT bool CBaseChart_makeChart2(CBaseChart* chart, int format, const char** data,
                                     int* length) {
  if (data) *data = nullptr;
  if (length) *length = 0;
  ZD_GUARDED(bool, return chart->makeChart2(format, data, length));
}

// The legend keeps its box's getImageCoor (the whole legend) beside its own
// of the same name (one entry); the exported function is the entry's.
ZD_EXPORT const char* CLegendBox_getImageCoor(CLegendBox* legend, int index, int offsetX,
                                              int offsetY) {
  ZD_GUARDED(const char*, return legend->getImageCoor(index, offsetX, offsetY));
}

// The chart's setData has two forms; the exported function is the one that
// takes the data and the labels each with its own count.
ZD_EXPORT void CPieChart_setData(CPieChart* chart, const double* data, int count,
                                 const char* const* labels, int labelCount) {
  ZD_GUARDED(void,
             chart->setData(zd::DoubleArray(count, data), zd::StringArray(labelCount, labels)));
}

// The C caller gives the key's length first; the operation takes the head
// width first.
ZD_EXPORT void CVectorLayer_setIconSize(CVectorLayer* layer, int length, int headWidth) {
  ZD_GUARDED(void, layer->setIconSize(headWidth, length));
}

// As the XY vector layer's: the key's length first, the head width second.
ZD_EXPORT void CPolarVectorLayer_setIconSize(CPolarVectorLayer* layer, int length,
                                             int headWidth) {
  ZD_GUARDED(void, layer->setIconSize(headWidth, length));
}

// The out-parameters follow the text and level, where the bytes-out shape
// puts them first.
ZD_EXPORT bool CWebChartViewer_compressText(CWebChartViewer* viewer, const char* text, int level,
                                            const char** data, int* length) {
  if (data) *data = nullptr;
  if (length) *length = 0;
  ZD_GUARDED(bool,
    const zd::ByteBlock bytes = viewer->compressText(text, level);
    if (data) *data = bytes.empty() ? nullptr : bytes.data;
    if (length) *length = bytes.empty() ? 0 : bytes.len;
    return !bytes.empty();
  );
}
