/* A C translation unit that includes every public header and calls the
 * library as a C program would. zudori_c_check returns NULL when every check
 * holds, otherwise the first check that failed. */
#include "zudori/zudori.h"

#include <string.h>

const char* zudori_c_check(void);

static bool load_nothing(const char* name, void* (*allocate)(int size), char** data, int* length) {
  (void)name;
  (void)allocate;
  (void)data;
  (void)length;
  return false;
}

const char* zudori_c_check(void) {
  static const double sorted[] = {10, 20, 30};
  static const char bytes[] = "payload";
  if (ZUdori_getVersion() != 117571584) return "ZUdori_getVersion";
  if (ZUdori_getDescription() == NULL || strlen(ZUdori_getDescription()) == 0) return "ZUdori_getDescription";
  if (ZUdori_getCopyright() == NULL || strlen(ZUdori_getCopyright()) == 0) return "ZUdori_getCopyright";
  if (ZUdori_chartTime(2001, 1, 1, 0, 0, 0) != 63113904000.0) return "ZUdori_chartTime";
  if (ZUdori_getChartYMD(63113904000.0) != 20010101) return "ZUdori_getChartYMD";
  if (ZUdori_bSearch(sorted, 3, 25) != 1.5) return "ZUdori_bSearch";
  if (ZUdori_encodeFilter(2, 5, 0.5) != 0x28000005) return "ZUdori_encodeFilter";
  if (ZUdori_ClearTypeColor(1.8) != 11525) return "ZUdori_ClearTypeColor";
  ZUdori_setResourceLoader(load_nothing);
  if (ZUdori_getResourceLoader() != load_nothing) return "ZUdori_getResourceLoader";
  ZUdori_setResourceLoader(NULL);
  if (ZUdori_getResourceLoader() != NULL) return "ZUdori_setResourceLoader(NULL)";
  ZUdori_setResource("c-test", bytes, (int)sizeof bytes);
  ZUdori_setResource("c-test", NULL, 0);
  ZUdori_setFontSearchPath(NULL);
  if (MultiChart2BaseChart(NULL) != NULL) return "MultiChart2BaseChart(NULL)";
  if (LegendBox2TextBox(NULL) != NULL) return "LegendBox2TextBox(NULL)";
  {
    CMultiChart* multi = CMultiChart_create(64, 48, 0xFFFFFF, (int)0xFF000000, 0);
    CBaseChart* chart = MultiChart2BaseChart(multi);
    CTextBox* text = CBaseChart_addText(chart, 1, 1, "c", "", 8, 0x000000, 7, 0, false);
    const char* failed = NULL;
    if (CBaseChart_getWidth(chart) != 64 || CBaseChart_getHeight(chart) != 48)
      failed = "CMultiChart_create";
    else if ((void*)TextBox2Box(text) != (void*)text) failed = "TextBox2Box";
    else if (!CBaseChart_makeChart(chart, NULL)) failed = "CBaseChart_makeChart(NULL)";
    CBaseChart_destroy(chart);
    if (failed) return failed;
  }
  return NULL;
}
