/* Writes a chart as <stem>.png beside <stem>.html, a page showing the image
 * with its image map. url, query and extra are the link, query parameters
 * and extra attributes of every area, as CBaseChart_getHTMLImageMap takes
 * them. The url is a fragment of the page itself, such as "#sale", so that
 * a click stays on the page: the fragment then carries the area's query
 * fields, and a box under the image shows the clicked area's title and
 * fields, written as text. Without script the click only changes the
 * fragment, and the titles are still the tooltips.
 *
 * A dynamic area (the plot of a surface or contour chart) holds templates
 * that a viewer or a server fills for the exact point, through
 * CImageMapHandler_getHotSpot2. The page has neither, so it holds the area
 * as a grid of cells instead, each filled as the handler fills it for the
 * cell's centre.
 *
 * writeMapPage names the map after the file and uses the title as the
 * image's alternative text too; writeNamedMapPage is for the pages that give
 * the map a name of its own and the image a text of its own. */
#ifndef ZUDORI_EXAMPLES_MAP_PAGE_H
#define ZUDORI_EXAMPLES_MAP_PAGE_H

#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zudori/zudori.h"

/* The side of a grid cell of a dynamic area, in pixels. */
#define MAP_PAGE_CELL 20

/* Shows the area clicked last: its title, then each field of the fragment
 * decoded. Only textContent is written, so no label can add markup. */
static const char mapPageScript[] =
    "<script>\n"
    "function decodeField(text) {\n"
    "  try { return decodeURIComponent(text); } catch (e) { return text; }\n"
    "}\n"
    "function showClicked() {\n"
    "  var hash = location.hash, query = hash.indexOf('?'), lines = [];\n"
    "  var areas = document.getElementsByTagName('area');\n"
    "  for (var i = 0; i < areas.length; ++i) {\n"
    "    if (areas[i].hash === hash && areas[i].title) { lines.push(areas[i].title); break; }\n"
    "  }\n"
    "  if (query >= 0) {\n"
    "    hash.slice(query + 1).split('&').forEach(function (pair) {\n"
    "      var eq = pair.indexOf('=');\n"
    "      if (eq < 0) lines.push(decodeField(pair));\n"
    "      else lines.push(decodeField(pair.slice(0, eq)) + ': ' +\n"
    "                      decodeField(pair.slice(eq + 1)));\n"
    "    });\n"
    "  }\n"
    "  if (!lines.length) lines.push('Click an area of the chart to see its fields here.');\n"
    "  document.getElementById('clicked').textContent = lines.join('\\n');\n"
    "}\n"
    "window.addEventListener('hashchange', showClicked);\n"
    "showClicked();\n"
    "</script>\n";

static inline void mapPageHtml(FILE* out, const char* text) {
  for (; *text; ++text) {
    switch (*text) {
      case '&':
        fputs("&amp;", out);
        break;
      case '<':
        fputs("&lt;", out);
        break;
      case '>':
        fputs("&gt;", out);
        break;
      case '"':
        fputs("&quot;", out);
        break;
      case '\'':
        fputs("&#39;", out);
        break;
      default:
        fputc(*text, out);
    }
  }
}

/* Percent escapes all but the unreserved characters, so that the text is
 * one field of the query whatever it holds, and needs no HTML escaping. */
static inline void mapPageUrl(FILE* out, const char* text) {
  for (const unsigned char* c = (const unsigned char*)text; *c; ++c) {
    if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
        strchr("-._~", *c))
      fputc(*c, out);
    else
      fprintf(out, "%%%02X", *c);
  }
}

/* The cells of the dynamic area that one line of the map holds. The
 * handler's pairs are the href's path, its query fields, then coords, title
 * and dynamic. */
static inline void writeMapPageCells(FILE* out, CBaseChart* chart, CImageMapHandler* handler,
                                     const char* area) {
  const char* coords = strstr(area, " coords=\"");
  const char* dynamic = strstr(area, " dynamic=\"");
  int left, top, right, bottom, id;
  if (!coords || !dynamic ||
      sscanf(coords, " coords=\"%d,%d,%d,%d\"", &left, &top, &right, &bottom) != 4 ||
      sscanf(dynamic, " dynamic=\"%d\"", &id) != 1)
    return;
  char wanted[16];
  snprintf(wanted, sizeof wanted, "%d", id);
  for (int y = top; y <= bottom; y += MAP_PAGE_CELL) {
    for (int x = left; x <= right; x += MAP_PAGE_CELL) {
      const int x1 = x + MAP_PAGE_CELL - 1 < right ? x + MAP_PAGE_CELL - 1 : right;
      const int y1 = y + MAP_PAGE_CELL - 1 < bottom ? y + MAP_PAGE_CELL - 1 : bottom;
      const char* hit = NULL;
      if (CImageMapHandler_getHotSpot2(handler, (x + x1) / 2, (y + y1) / 2, chart) > 0)
        hit = CImageMapHandler_getValue(handler, "dynamic");
      /* No value at the centre (off the surface), or another area on top. */
      if (!hit || strcmp(hit, wanted) != 0) continue;
      fprintf(out, "<area shape=\"rect\" coords=\"%d,%d,%d,%d\"", x, y, x1, y1);
      const char* title = CImageMapHandler_getValue(handler, "title");
      /* The handler marks a filled title as markup for a viewer's tooltip. */
      if (title && strncmp(title, "<*gfml*>", 8) == 0) title += 8;
      if (title && *title) {
        fputs(" title=\"", out);
        mapPageHtml(out, title);
        fputc('"', out);
      }
      const char* key = CImageMapHandler_getKey(handler, 0);
      const char* path = CImageMapHandler_getValue2(handler, 0);
      if (key && strcmp(key, "path") == 0 && path && *path) {
        fputs(" href=\"", out);
        mapPageHtml(out, path);
        for (int i = 1; CImageMapHandler_getKey(handler, i) &&
                        strcmp(CImageMapHandler_getKey(handler, i), "coords") != 0;
             ++i) {
          fputs(i == 1 ? "?" : "&amp;", out);
          mapPageUrl(out, CImageMapHandler_getKey(handler, i));
          fputc('=', out);
          mapPageUrl(out, CImageMapHandler_getValue2(handler, i));
        }
        fputc('"', out);
      }
      fputs(" />\n", out);
    }
  }
}

static inline bool writeNamedMapPage(CBaseChart* chart, const char* stem, const char* mapName,
                                     const char* title, const char* alt, const char* url,
                                     const char* query, const char* extra) {
  char image[256], page[256];
  snprintf(image, sizeof image, "%s.png", stem);
  snprintf(page, sizeof page, "%s.html", stem);
  if (!CBaseChart_makeChart(chart, image)) return false;
  const char* map = CBaseChart_getHTMLImageMap(chart, url, query, extra, 0, 0);
  if (!map) map = "";
  /* A copy to split into its lines, one area each. */
  const size_t size = strlen(map) + 1;
  char* areas = (char*)malloc(size);
  CImageMapHandler* handler = areas ? CImageMapHandler_create(map) : NULL;
  FILE* out = handler ? fopen(page, "w") : NULL;
  if (!out) {
    CImageMapHandler_destroy(handler);
    free(areas);
    return false;
  }
  memcpy(areas, map, size);
  fprintf(out,
          "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title></head>\n"
          "<body>\n<img src=\"%s\" usemap=\"#%s\" alt=\"%s\">\n<map name=\"%s\">\n",
          title, image, mapName, alt, mapName);
  for (char* line = areas; *line;) {
    char* end = strchr(line, '\n');
    if (end) *end = '\0';
    if (strstr(line, " dynamic=\""))
      writeMapPageCells(out, chart, handler, line);
    else
      fprintf(out, "%s\n", line);
    line = end ? end + 1 : line + strlen(line);
  }
  fprintf(out,
          "</map>\n<pre id=\"clicked\" style=\"display: inline-block; border: 1px solid #b0b0b0; "
          "padding: 4px 8px\"></pre>\n%s</body></html>\n",
          mapPageScript);
  CImageMapHandler_destroy(handler);
  free(areas);
  return fclose(out) == 0;
}

static inline bool writeMapPage(CBaseChart* chart, const char* stem, const char* title,
                                const char* url, const char* query, const char* extra) {
  return writeNamedMapPage(chart, stem, stem, title, title, url, query, extra);
}

#endif
