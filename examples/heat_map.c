/* Discrete heat maps: a week of hourly readings in 12 x 7 cells.
 *   heat_map.png          a stepped colour scale boxed beside the plot, each
 *                         cell labelled with its reading;
 *   heat_map_smooth.png   the same readings on a smooth colour axis below
 *                         the plot;
 *   heat_map_direct.png   cells painted in their own colours, 2 pixels
 *                         apart.
 * Each image comes with an HTML page (same name, .html) holding its image
 * map: one area per cell with a tooltip giving the reading. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"
#include "map_page.h"

#define TRANSPARENT ((int)ZUDORI_TRANSPARENT)
#define COLS 12
#define ROWS 7

static const char* const kDays[ROWS] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
static const char* const kHours[COLS] = {"0h",  "2h",  "4h",  "6h",  "8h",  "10h",
                                         "12h", "14h", "16h", "18h", "20h", "22h"};

static bool writePage(const char* stem, CBaseChart* chart, const char* tooltip) {
  return writeMapPage(chart, stem, stem, "#cell", "", tooltip);
}

/* A chart with the day and hour labels on its axes. */
static CXYChart* newChart(int width, int height, const char* title, int plotW, int plotH) {
  CXYChart* c = CXYChart_create(width, height, 0xFFFFFF, 0xA0A0A0, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(c), true, 1);
  CBaseChart_addTitle(XYChart2BaseChart(c), title, "bold", 13, 0x203040, TRANSPARENT,
                      TRANSPARENT);
  CXYChart_setPlotArea(c, 60, 40, plotW, plotH, 0xFFFFFF, -1, TRANSPARENT, TRANSPARENT,
                       TRANSPARENT);
  CAxis_setLabels(CXYChart_xAxis(c), kHours, COLS);
  CAxis_setLabels(CXYChart_yAxis(c), kDays, ROWS);
  return c;
}

/* Cell centres 0, 1, 2 ...: the labels of the axes stand in the cells. */
static CDiscreteHeatMapLayer* addCells(CXYChart* c, const double* z) {
  double x[COLS], y[ROWS];
  for (int i = 0; i < COLS; ++i) x[i] = i;
  for (int j = 0; j < ROWS; ++j) y[j] = j;
  CDiscreteHeatMapLayer* layer = CXYChart_addDiscreteHeatMapLayer(c, x, COLS, y, ROWS, z, COLS * ROWS);
  CLayer_setBorderColor(DiscreteHeatMapLayer2Layer(layer), 0xFFFFFF, 0);
  return layer;
}

int main(void) {
  double z[COLS * ROWS];
  for (int r = 0; r < ROWS; ++r)
    for (int h = 0; h < COLS; ++h)
      z[r * COLS + h] = floor(40 + 35 * sin((h - 3) * 3.14159265358979 / 12) + 6 * (r % 3) +
                              (r >= 5 ? -15 : 0));
  bool ok = true;

  /* Stepped: five bands, boxed beside the plot, labels in the cells. */
  CXYChart* stepped = newChart(680, 380, "Load by hour and day (stepped)", 480, 280);
  CDiscreteHeatMapLayer* a = addCells(stepped, z);
  const double steps[] = {0, 0x2C7BB6, 20, 0xABD9E9, 40, 0xFFFFBF, 55, 0xFDAE61, 70, 0xD7191C, 90};
  CColorAxis* sa = CDiscreteHeatMapLayer_setColorAxis(a, 560, 40, 7, 280, 6);
  CColorAxis_setColorScale(sa, steps, 11, -1, -1);
  CColorAxis_setBoundingBox(sa, 0xF4F4F4, 0x808080, 0);
  CColorAxis_setBoxMargin(sa, 8);
  CAxis_setTitle(ColorAxis2Axis(sa), "kW", "", 9, 0x303030);
  /* Dark text on the light bands, white on the dark blue and red ends of the
   * scale: each cell whose band is dark gets a label of its own. */
  CLayer* cells = DiscreteHeatMapLayer2Layer(a);
  CLayer_setDataLabelStyle(cells, "", 7, 0x202020, 0);
  for (int i = 0; i < COLS * ROWS; ++i)
    if (z[i] < steps[2] || z[i] >= steps[8])
      CTextBox_setAlignment(CLayer_addCustomDataLabel(cells, 0, i, "", "", 7, 0xFFFFFF, 0),
                            ZD_CENTER);
  ok = writePage("heat_map", XYChart2BaseChart(stepped), "title='{xLabel} {yLabel}: {z} kW'") && ok;
  CBaseChart_destroy(XYChart2BaseChart(stepped));

  /* Smooth: the default gradient along a horizontal axis below the plot. */
  CXYChart* smooth = newChart(620, 440, "Load by hour and day (smooth)", 500, 280);
  CDiscreteHeatMapLayer* b = addCells(smooth, z);
  CColorAxis* ga = CDiscreteHeatMapLayer_setColorAxis(b, 60, 360, 7, 500, 2);
  CColorAxis_setColorGradient(ga, true, NULL, 0, -1, -1);
  ok = writePage("heat_map_smooth", XYChart2BaseChart(smooth), "title='{z} kW'") && ok;
  CBaseChart_destroy(XYChart2BaseChart(smooth));

  /* Direct colours: each cell's value is its colour, cells 2 pixels apart. */
  double colors[COLS * ROWS];
  for (int r = 0; r < ROWS; ++r)
    for (int h = 0; h < COLS; ++h)
      colors[r * COLS + h] = (double)((h * 21) << 16 | (r * 36) << 8 | (255 - h * 18));
  CXYChart* direct = newChart(600, 380, "Cells in their own colours", 480, 280);
  CDiscreteHeatMapLayer* d = addCells(direct, colors);
  CDiscreteHeatMapLayer_setDirectColoring(d, true);
  CDiscreteHeatMapLayer_setCellGap(d, 2);
  ok = writePage("heat_map_direct", XYChart2BaseChart(direct), "title='({xIndex}, {yIndex})'") &&
       ok;
  CBaseChart_destroy(XYChart2BaseChart(direct));

  if (!ok) fprintf(stderr, "heat_map: an image could not be written\n");
  return ok ? 0 : 1;
}
