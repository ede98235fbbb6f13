/* Writes a chart as <stem>.png beside <stem>.html, a page showing the image
 * with its image map. url, query and extra are the link, query parameters
 * and extra attributes of every area, as CBaseChart_getHTMLImageMap takes
 * them. writeMapPage names the map after the file and uses the title as the
 * image's alternative text too; writeNamedMapPage is for the pages that
 * give the map a name of its own and the image a text of its own. */
#ifndef ZUDORI_EXAMPLES_MAP_PAGE_H
#define ZUDORI_EXAMPLES_MAP_PAGE_H

#include <stdbool.h>
#include <stdio.h>

#include "zudori/zudori.h"

static inline bool writeNamedMapPage(CBaseChart* chart, const char* stem, const char* mapName,
                                     const char* title, const char* alt, const char* url,
                                     const char* query, const char* extra) {
  char image[256], page[256];
  snprintf(image, sizeof image, "%s.png", stem);
  snprintf(page, sizeof page, "%s.html", stem);
  if (!CBaseChart_makeChart(chart, image)) return false;
  const char* areas = CBaseChart_getHTMLImageMap(chart, url, query, extra, 0, 0);
  FILE* out = fopen(page, "w");
  if (!out) return false;
  fprintf(out,
          "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title></head>\n"
          "<body>\n<img src=\"%s\" usemap=\"#%s\" alt=\"%s\">\n<map name=\"%s\">\n%s</map>\n"
          "</body></html>\n",
          title, image, mapName, alt, mapName, areas ? areas : "");
  return fclose(out) == 0;
}

static inline bool writeMapPage(CBaseChart* chart, const char* stem, const char* title,
                                const char* url, const char* query, const char* extra) {
  return writeNamedMapPage(chart, stem, stem, title, title, url, query, extra);
}

#endif
