/* A C translation unit that includes every public header and calls the
 * library as a C program would. zudori_c_check returns NULL when every check
 * holds, otherwise the first check that failed. */
#include "zudori/zudori.h"

#include <string.h>

/* Runs a chain of checks and hands back a string literal naming the first that failed, so the
   caller can report it without a C test framework. Named constants come first, then the plain
   library functions, then charts and handlers in blocks that each create, check and destroy their
   own objects. In those blocks a failure waits in a local until the objects are destroyed and is
   returned only then. Further functions are bound to typed pointers in constant tables, where the
   compiler compares the prototypes. */
const char* zudori_c_check(void);

/* Its address is set and read back below; if called, it reports that nothing was loaded. bool has
   to come from the public header, since this file includes no stdbool.h, and adding that here
   would hide a header that forgets it. */
static bool load_nothing(const char* name, void* (*allocate)(int size), char** data, int* length) {
  (void)name;
  (void)allocate;
  (void)data;
  (void)length;
  return false;
}

/* No axis can be reached from C before the charts that hand axes out, so the
 * axis functions are only bound here, to pointers of the types a C caller
 * writes: a prototype that differs from them fails to compile. */
typedef struct {
  CTextBox* (*setLabelStyle)(CAxis*, const char*, double, int, double);
  const char* (*getFormattedLabel)(CAxis*, double, const char*);
  void (*setMultiFormat)(CAxis*, int, const char*, int, const char*, int, bool);
  void (*setRounding)(CAxis*, bool, bool);
  CTextBox* (*setLabels)(CAxis*, const char* const*, int);
  CTextBox* (*setLabels2)(CAxis*, const double*, int, const char*);
  CGFMLTable* (*makeLabelTable)(CAxis*);
  void (*setLinearScale2)(CAxis*, double, double, const char* const*, int);
  void (*setDateScale)(CAxis*, double, double, double, double);
  void (*syncScale)(CAxis*, CAxis*, double, double);
  int (*getCoor)(CAxis*, double);
  void (*getTicks)(CAxis*, const double**, int*);
  const char* (*getLabel)(CAxis*, double);
  void (*setOffset)(CAxis*, int, int);
  CMark* (*addMark)(CAxis*, double, int, const char*, const char*, double);
  const char* (*getAxisImageMap)(CAxis*, int, int, const char*, const char*, const char*, int, int);
  const char* (*getHTMLImageMap)(CAxis*, const char*, const char*, const char*, int, int);
  int (*getThickness)(CAxis*);
} zudori_c_axis_functions;

/* Entries match the struct by position, so a new pointer goes into both at the same place. The
   table has external linkage, which a const object keeps in C, so the function addresses also have
   to resolve when the program is linked. */
const zudori_c_axis_functions zudori_c_axis_bound = {
    CAxis_setLabelStyle, CAxis_getFormattedLabel, CAxis_setMultiFormat, CAxis_setRounding,
    CAxis_setLabels,     CAxis_setLabels2,        CAxis_makeLabelTable, CAxis_setLinearScale2,
    CAxis_setDateScale,  CAxis_syncScale,         CAxis_getCoor,        CAxis_getTicks,
    CAxis_getLabel,      CAxis_setOffset,         CAxis_addMark,        CAxis_getAxisImageMap,
    CAxis_getHTMLImageMap, CAxis_getThickness,
};

/* zudori_c_check calls these same functions, but a call still compiles when an argument converts
   silently, such as int to double. The pointer types pin the exact prototypes. */
typedef struct {
  CTextBox* (*toTextBox)(CMark*);
  void (*setValue)(CMark*, double);
  void (*setMarkColor)(CMark*, int, int, int);
  void (*setLineWidth)(CMark*, int);
  void (*setDrawOnTop)(CMark*, bool);
  CLineObj* (*getLine)(CMark*);
} zudori_c_mark_functions;

const zudori_c_mark_functions zudori_c_mark_bound = {
    Mark2TextBox,       CMark_setValue,     CMark_setMarkColor,
    CMark_setLineWidth, CMark_setDrawOnTop, CMark_getLine,
};

/* Layers cannot be made from C before the layer kinds that the chart's layer
 * functions create, so the layer and data set functions are bound here to
 * the types a C caller writes. */
typedef struct {
  CDataSet* (*addDataSet)(CLayer*, const double*, int, int, const char*);
  void (*addExtraField)(CLayer*, const char* const*, int);
  void (*moveFront)(CLayer*, CLayer*);
  void (*setUseYAxis)(CLayer*, CAxis*);
  void (*setXData2)(CLayer*, double, double);
  double (*getXPosition)(CLayer*, int);
  void (*alignLayer)(CLayer*, CLayer*, int);
  int (*getYCoor)(CLayer*, double, bool);
  int (*yZoneColor2)(CLayer*, double, int, int, CAxis*);
  /* From here on the functions take a data set handle instead of a layer. */
  void (*setData)(CDataSet*, const double*, int);
  const char* (*getDataName)(CDataSet*);
  void (*setDataSymbol3)(CDataSet*, CDrawArea*);
  void (*setDataSymbol4)(CDataSet*, const int*, int, int, int, int);
  CTextBox* (*setDataLabelStyle)(CDataSet*, const char*, double, int, double);
  CAxis* (*getUseYAxis)(CDataSet*);
} zudori_c_layer_functions;

const zudori_c_layer_functions zudori_c_layer_bound = {
    CLayer_addDataSet,         CLayer_addExtraField,     CLayer_moveFront,
    CLayer_setUseYAxis,        CLayer_setXData2,         CLayer_getXPosition,
    CLayer_alignLayer,         CLayer_getYCoor,          CLayer_yZoneColor2,
    CDataSet_setData,          CDataSet_getDataName,     CDataSet_setDataSymbol3,
    CDataSet_setDataSymbol4,   CDataSet_setDataLabelStyle, CDataSet_getUseYAxis,
};

/* The named codes are integer constant expressions of type int in C too: in
 * static initialisers and in case labels. */
static const int c_named_colors[] = {ZD_TRANSPARENT, ZD_LINE_COLOR, ZD_DATA_COLOR + 1,
                                     ZD_ARGB(0x80, 0xFF, 0, 0), ZD_RGB(1, 2, 3)};
/* The cross scales its argument by 4096, so 0.5 becomes 2048 above the low 12 bits, which hold 8.
   The dash pattern puts its four numbers in bytes from the top, giving 0x04020101. */
static const int c_named_codes[] = {ZD_CROSS_SHAPE(0.5), ZD_DASH_PATTERN2(4, 2, 1, 1), ZD_PDF,
                                    ZD_TOP_RIGHT};

/* Case labels must be integer constants that differ from each other, so this compiles only while
   the shape macros meet both conditions. The star keeps its 5 above the low 12 bits: 13 | 5 << 12
   is 20493. */
static int c_shape_kind(int shape) {
  switch (shape) {
    case ZD_SHAPE_CIRCLE: return 1;
    case ZD_STAR_SHAPE(5): return 2;
    case ZD_SHAPE_ARROW: return 3;
    default: return 0;
  }
}

/* Checks the constants twice over: by value, and by letting a drawing surface resolve the palette
   colours. Returns NULL when they hold. */
static const char* c_check_constants(void) {
  /* Each entry ends in its own index, so a colour read back tells which entry was used: 0x000019
     is index 9, the last of ten. */
  static const int palette[] = {0x000010, 0x000011, 0x000012, 0x000013, 0x000014, 0x000015,
                                0x000016, 0x000017, 0x000018, 0x000019};
  CDrawArea* area = CDrawArea_create();
  const char* failed = NULL;
  CDrawArea_setColorTable(area, palette, 10, 0);
  /* -65535 is 0xFFFF0001, and the data colour plus 1 is 0xFFFF0009. The low bits carry the palette
     index, 1 and 9, which the last check of this chain looks up in the table set above. */
  if (c_named_colors[0] != (int)0xFF000000u || c_named_colors[1] != -65535 ||
      c_named_colors[2] != (int)0xFFFF0009u || c_named_colors[3] != (int)0x80FF0000u ||
      c_named_colors[4] != 0x010203)
    failed = "named colours";
  else if (c_named_codes[0] != (8 | 2048 << 12) || c_named_codes[1] != 0x04020101 ||
           c_named_codes[2] != 7 || c_named_codes[3] != 9)
    failed = "named codes";
  else if (c_shape_kind(7) != 1 || c_shape_kind(13 | 5 << 12) != 2 || c_shape_kind(18) != 3)
    failed = "shape case labels";
  else if (CDrawArea_getARGBColor(area, ZD_LINE_COLOR) != 0x000011 ||
           CDrawArea_getARGBColor(area, ZD_DATA_COLOR + 1) != 0x000019)
    failed = "palette colours through the surface";
  /* Every outcome of the chain passes here, so the surface is released on failure too; failed
     points to a literal and outlives it. */
  CDrawArea_destroy(area);
  return failed;
}

const char* zudori_c_check(void) {
  static const double sorted[] = {10, 20, 30};
  static const char bytes[] = "payload";
  const char* constants = c_check_constants();
  if (constants) return constants;
  if (ZUdori_getVersion() != 117571584) return "ZUdori_getVersion";
  if (ZUdori_getDescription() == NULL || strlen(ZUdori_getDescription()) == 0) return "ZUdori_getDescription";
  if (ZUdori_getCopyright() == NULL || strlen(ZUdori_getCopyright()) == 0) return "ZUdori_getCopyright";
  /* Time counts in seconds from the start of year 1: 2000 years are 730485 days, times 86400. The
     figure is a whole number well within a double's exact range, so comparing with != is sound. */
  if (ZUdori_chartTime(2001, 1, 1, 0, 0, 0) != 63113904000.0) return "ZUdori_chartTime";
  if (ZUdori_getChartYMD(63113904000.0) != 20010101) return "ZUdori_getChartYMD";
  /* 25 lies halfway between 20 at index 1 and 30 at index 2, hence 1.5. */
  if (ZUdori_bSearch(sorted, 3, 25) != 1.5) return "ZUdori_bSearch";
  if (ZUdori_encodeFilter(2, 5, 0.5) != 0x28000005) return "ZUdori_encodeFilter";
  if (ZUdori_ClearTypeColor(1.8) != 11525) return "ZUdori_ClearTypeColor";
  ZUdori_setResourceLoader(load_nothing);
  if (ZUdori_getResourceLoader() != load_nothing) return "ZUdori_getResourceLoader";
  /* The loader is shared by the whole process, so it is cleared again and not left set for tests
     that run later. */
  ZUdori_setResourceLoader(NULL);
  if (ZUdori_getResourceLoader() != NULL) return "ZUdori_setResourceLoader(NULL)";
  /* The size is 8: seven letters and the closing zero. No result is checked here; the calls only
     have to accept these arguments. */
  ZUdori_setResource("c-test", bytes, (int)sizeof bytes);
  ZUdori_setResource("c-test", NULL, 0);
  ZUdori_setFontSearchPath(NULL);
  /* A cast of NULL has to give NULL, so a C caller can convert a handle before testing it. */
  if (MultiChart2BaseChart(NULL) != NULL) return "MultiChart2BaseChart(NULL)";
  if (LegendBox2TextBox(NULL) != NULL) return "LegendBox2TextBox(NULL)";
  if (XYChart2BaseChart(NULL) != NULL) return "XYChart2BaseChart(NULL)";
  if (Mark2TextBox(NULL) != NULL) return "Mark2TextBox(NULL)";
  {
    CXYChart* xy = CXYChart_create(200, 150, 0xFFFFFF, (int)0xFF000000, 0);
    CPlotArea* plot = CXYChart_setPlotArea(xy, 30, 20, 140, 100, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
    /* A value followed by its colour, both as doubles: from 0 on, blue. The count passed below is
       2, for the numbers and not for pairs. */
    const double scale[] = {0, 0x0000FF};
    const char* failed = NULL;
    CXYChart_setTrimData(xy, 1, 2);
    /* The right edge is 30 + 140 = 170 and the bottom is 20 + 100 = 120. Side 5 is refused for an
       axis, while the second y axis reports side 6. */
    if (plot != CXYChart_getPlotArea(xy)) failed = "CXYChart_setPlotArea";
    else if (CPlotArea_getRightX(plot) != 170 || CPlotArea_getBottomY(plot) != 120)
      failed = "CPlotArea_getRightX";
    else if (CXYChart_addAxis(xy, 5, 0) != NULL) failed = "CXYChart_addAxis(5)";
    else if (CAxis_getAlignment(CXYChart_yAxis2(xy)) != 6) failed = "CXYChart_yAxis2";
    else if (CXYChart_xScaleColor(xy, scale, 2) != 0x0000FF) failed = "CXYChart_xScaleColor";
    else if (CXYChart_getLayerCount(xy) != 0 || CXYChart_getLayer(xy, 0) != NULL)
      failed = "CXYChart_getLayer";
    else if (!CBaseChart_makeChart(XYChart2BaseChart(xy), NULL)) failed = "CXYChart makeChart";
    /* Destroyed through the base handle before the early return, so a failed check does not leak
       the chart. */
    CBaseChart_destroy(XYChart2BaseChart(xy));
    if (failed) return failed;
  }
  {
    CXYChart* xy = CXYChart_create(200, 150, 0xFFFFFF, (int)0xFF000000, 0);
    CAxis* y = CXYChart_yAxis(xy);
    CMark* mark = NULL;
    const char* failed = NULL;
    CXYChart_setPlotArea(xy, 40, 20, 140, 100, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
    /* The fixed scale of 0 to 100 holds both values the mark takes, 50 and then 60. */
    CAxis_setLinearScale(y, 0, 100, 20, 0);
    mark = CAxis_addMark(y, 50, 0xFF0000, "target", "", 8);
    if (mark == NULL) failed = "CAxis_addMark";
    else if (Mark2TextBox(mark) == NULL) failed = "Mark2TextBox";
    else if (CMark_getLine(mark) == NULL) failed = "CMark_getLine";
    /* If no mark came back, the failure is already recorded and the setters are skipped, so they
       never receive NULL. */
    if (mark) {
      CMark_setValue(mark, 60);
      CMark_setMarkColor(mark, 0x0000FF, -1, -1);
      CMark_setLineWidth(mark, 2);
      CMark_setDrawOnTop(mark, false);
      CTextBox_setFontColor(Mark2TextBox(mark), 0x00FF00);
    }
    /* Thickness is read after this call because the layout of the axes determines it. */
    CXYChart_layoutAxes(xy);
    /* Each condition starts with !failed, so an earlier failure keeps its message and the calls
       behind it are not made. */
    if (!failed && CAxis_getThickness(y) <= 0) failed = "CAxis_getThickness";
    else if (!failed && !CBaseChart_makeChart(XYChart2BaseChart(xy), NULL)) failed = "makeChart with a mark";
    else if (!failed && CAxis_getHTMLImageMap(y, "{disable}", NULL, NULL, 0, 0) != NULL)
      failed = "CAxis_getHTMLImageMap({disable})";
    else if (!failed && CAxis_getAxisImageMap(y, 1, 10, "{disable}", NULL, NULL, 0, 0) != NULL)
      failed = "CAxis_getAxisImageMap({disable})";
    CBaseChart_destroy(XYChart2BaseChart(xy));
    if (failed) return failed;
  }
  {
    CMultiChart* multi = CMultiChart_create(64, 48, 0xFFFFFF, (int)0xFF000000, 0);
    CBaseChart* chart = MultiChart2BaseChart(multi);
    /* The text box is reached through the chart, and only the chart is destroyed. C has no
       inheritance between handle types, so the check below compares the cast result as plain
       addresses. */
    CTextBox* text = CBaseChart_addText(chart, 1, 1, "c", "", 8, 0x000000, 7, 0, false);
    const char* failed = NULL;
    if (CBaseChart_getWidth(chart) != 64 || CBaseChart_getHeight(chart) != 48)
      failed = "CMultiChart_create";
    else if ((void*)TextBox2Box(text) != (void*)text) failed = "TextBox2Box";
    else if (!CBaseChart_makeChart(chart, NULL)) failed = "CBaseChart_makeChart(NULL)";
    CBaseChart_destroy(chart);
    if (failed) return failed;
  }
  {
    /* A viewport control's handle is a manager handle after a cast. */
    CImageMapHandler* map = CImageMapHandler_create("<area coords=\"0,0,9,9\" href=\"a?b=c\">");
    CViewPortControlBase* control = CViewPortControlBase_create();
    const char* failed = NULL;
    /* (4, 4) lies inside the only area, which counts as 1. The value of b is read from the query
       part of that area's link, so the hot spot has to be looked up first. */
    if (CImageMapHandler_getHotSpot(map, 4, 4) != 1) failed = "CImageMapHandler_getHotSpot";
    else if (strcmp(CImageMapHandler_getValue(map, "b"), "c") != 0) failed = "CImageMapHandler_getValue";
    else if (CViewPortManager_getViewPortWidth((CViewPortManager*)control) != 1)
      failed = "CViewPortControlBase as CViewPortManager";
    /* The manager handle was only a cast of this pointer, so the control is destroyed once, under
       its own type. */
    CViewPortControlBase_destroy(control);
    CImageMapHandler_destroy(map);
    if (failed) return failed;
  }
  return NULL;
}
