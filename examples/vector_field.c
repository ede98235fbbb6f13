/* A vector field: the flow around a cylinder on a 15 x 10 grid of arrows.
 *   vector_field.png   arrows as long as the local speed (in pixels), their
 *                      bearings along the flow, a legend key and a title;
 *   vector_field.html  its image map: one area per arrow with a tooltip
 *                      giving the speed and bearing. */
#include <math.h>
#include <stdio.h>

#include "map_page.h"

#define TRANSPARENT ((int)ZUDORI_TRANSPARENT)
#define NX 15
#define NY 10

int main(void) {
  double x[NX * NY], y[NX * NY], len[NX * NY], dir[NX * NY];
  int n = 0;
  for (int j = 0; j < NY; ++j)
    for (int i = 0; i < NX; ++i) {
      const double px = i - 7.0, py = j - 4.5;
      const double r2 = px * px + py * py;
      if (r2 < 2.0) continue; /* inside the cylinder: no flow */
      /* Potential flow past a cylinder of radius 1.2. */
      const double a2 = 1.44;
      const double u = 1 - a2 * (px * px - py * py) / (r2 * r2);
      const double v = -2 * a2 * px * py / (r2 * r2);
      x[n] = i;
      y[n] = j;
      len[n] = 26 * sqrt(u * u + v * v);
      dir[n] = fmod(atan2(u, v) * 180 / 3.14159265358979 + 360, 360);
      ++n;
    }
  CXYChart* c = CXYChart_create(640, 460, 0xFFFFFF, 0xA0A0A0, 0);
  CBaseChart* base = XYChart2BaseChart(c);
  CBaseChart_setAntiAlias(base, true, 1);
  CBaseChart_addTitle(base, "Flow around a cylinder", "bold", 13, 0x203040, TRANSPARENT,
                      TRANSPARENT);
  CXYChart_setPlotArea(c, 50, 40, 560, 370, 0xFFFFFF, -1, 0xC0C0C0, 0xE8E8E8, 0xE8E8E8);
  CBaseChart_addLegend(base, 450, 8, false, "", 9);
  CVectorLayer* layer =
      CXYChart_addVectorLayer(c, x, n, y, n, len, n, dir, n, 0, 0x1F5FAF, "local speed");
  CVectorLayer_setArrowAlignment(layer, 5);
  CVectorLayer_setArrowHead(layer, 7, 7);
  CAxis_setLinearScale(CXYChart_xAxis(c), -1, NX, 1, 0);
  CAxis_setLinearScale(CXYChart_yAxis(c), -1, NY, 1, 0);
  const bool ok = writeNamedMapPage(base, "vector_field", "vf", "Flow around a cylinder",
                                    "Flow around a cylinder", "#arrow", "",
                                    "title='speed {len|1} px, bearing {dir|0}'");
  if (!ok) fprintf(stderr, "vector_field: writing vector_field.png or vector_field.html failed\n");
  CBaseChart_destroy(base);
  return ok ? 0 : 1;
}
