/* Draws a sheet of brushes and effects: the lighting, glass and border
 * effects of boxes, metal colours, gradients used as fills and as line
 * colours, patterns, dashed outlines and see-through layers, one cell each,
 * and writes it as a PNG image, brushes.png, into the current folder. */
#include <stdio.h>

#include "zudori/zudori.h"

enum { kCell = 150, kColumns = 5, kRows = 3 };

/* The top-left corner of the next cell, left to right, then row by row. */
static void nextCell(int* i, int* x, int* y) {
  *x = (*i % kColumns) * kCell;
  *y = (*i / kColumns) * kCell;
  ++*i;
}

int main(void) {
  CDrawArea* area = CDrawArea_create();
  if (area == NULL) return 1;
  CDrawArea_setSize(area, kColumns * kCell, kRows * kCell, 0xF4F4F4);
  for (int c = 1; c < kColumns; ++c) CDrawArea_vline(area, 0, kRows * kCell - 1, c * kCell, 0xC0C0C0);
  for (int r = 1; r < kRows; ++r) CDrawArea_hline(area, 0, kColumns * kCell - 1, r * kCell, 0xC0C0C0);

  int i = 0;
  int x, y;

  /* 0: glass with a glare of size 1, 2 and 3, and a raised border. */
  nextCell(&i, &x, &y);
  for (int k = 0; k < 3; ++k)
    CDrawArea_rect(area, x + 12 + 44 * k, y + 20, x + 48 + 44 * k, y + 130, 0x000000, 0x3366CC,
                   ZUdori_glassEffect(k + 1, 0, 3));

  /* 1: soft lighting from the three directions. */
  nextCell(&i, &x, &y);
  {
    const int directions[] = {2, 4, 6};
    for (int k = 0; k < 3; ++k)
      CDrawArea_rect(area, x + 12 + 44 * k, y + 20, x + 48 + 44 * k, y + 130, 0x000000, 0xCC3333,
                     ZUdori_softLighting(directions[k], 2));
  }

  /* 2: raised and sunken bevels of growing width. */
  nextCell(&i, &x, &y);
  for (int k = 0; k < 3; ++k) {
    CDrawArea_rect(area, x + 12 + 44 * k, y + 15, x + 48 + 44 * k, y + 65, 0x000000, 0x66BB66, 2 + 3 * k);
    CDrawArea_rect(area, x + 12 + 44 * k, y + 80, x + 48 + 44 * k, y + 135, 0x000000, 0x66BB66, -(2 + 3 * k));
  }

  /* 3: cylinder lighting, across and along. */
  nextCell(&i, &x, &y);
  CDrawArea_rect(area, x + 15, y + 20, x + 135, y + 60, 0x000000, 0xCC9900,
                 ZUdori_cylinderEffect(4, 8, 0.5, 0.5, 0.75));
  CDrawArea_rect(area, x + 55, y + 70, x + 95, y + 135, 0x000000, 0xCC9900,
                 ZUdori_cylinderEffect(8, 8, 0.5, 0.5, 0.75));

  /* 4: phong lighting and flat borders of growing width. */
  nextCell(&i, &x, &y);
  CDrawArea_rect(area, x + 15, y + 15, x + 135, y + 60, 0x000000, 0x9933CC, ZUdori_phongLighting(12, 0.4, 0.6, 0.8));
  for (int k = 0; k < 3; ++k)
    CDrawArea_rect(area, x + 15 + 42 * k, y + 80, x + 50 + 42 * k, y + 135, 0x000080, 0xFFFFCC,
                   ZUdori_flatBorder(k * 2 + 1));

  /* 5: metal colours shaded at four angles. */
  nextCell(&i, &x, &y);
  {
    const int angles[] = {0, 45, 90, 135};
    for (int k = 0; k < 4; ++k)
      CDrawArea_rect(area, x + 12 + 33 * k, y + 20, x + 38 + 33 * k, y + 130, 0x404040,
                     ZUdori_metalColor(0xAAAAAA, angles[k]), 0);
  }

  /* 6: gold and copper metal discs. */
  nextCell(&i, &x, &y);
  CDrawArea_circle(area, x + 50, y + 50, 38, 38, 0x806000, ZUdori_metalColor(0xE0B030, 45));
  CDrawArea_circle(area, x + 100, y + 100, 38, 38, 0x803000, ZUdori_metalColor(0xC87040, 90));

  /* 7: spheres made of radial gradients, each over a soft shadow of
   * see-through ellipses. */
  nextCell(&i, &x, &y);
  {
    const int cx[] = {50, 105};
    const int cy[] = {55, 95};
    const int base[] = {0x0066CC, 0xCC0033};
    for (int k = 0; k < 2; ++k) {
      for (int s = 0; s < 6; ++s)
        CDrawArea_circle(area, x + cx[k] + 6, y + cy[k] + 34, 32 - 4 * s, 9 - s, ZD_TRANSPARENT, ZD_ARGB(0xE0, 0, 0, 0));
      const int g = CDrawArea_radialGradientColor(area, x + cx[k] - 10, y + cy[k] - 10, 40, 40, 0xFFFFFF,
                                                  base[k], false);
      CDrawArea_circle(area, x + cx[k], y + cy[k], 30, 30, ZD_TRANSPARENT, g);
    }
  }

  /* 8: a repeating linear gradient and a multi-stop radial one. */
  nextCell(&i, &x, &y);
  {
    const int stripes = CDrawArea_linearGradientColor(area, x + 15, y + 15, x + 35, y + 35, 0xFFCC00,
                                                      0x663300, true);
    CDrawArea_rect(area, x + 15, y + 15, x + 135, y + 60, 0x000000, stripes, 0);
    const int stops[] = {0, 0xFFFFFF, 100, 0x66CCFF, 200, 0x003366, 256, 0x000000};
    const int deep = CDrawArea_radialGradientColor2(area, x + 75, y + 105, 60, 30, stops, 8, false);
    CDrawArea_circle(area, x + 75, y + 105, 60, 30, 0x000000, deep);
  }

  /* 9: gradients as line colours. */
  nextCell(&i, &x, &y);
  {
    const int rainbow[] = {0, 0xFF0000, 64, 0xFFFF00, 128, 0x00CC00, 192, 0x0000FF, 256, 0xCC00CC};
    const int g = CDrawArea_linearGradientColor2(area, x + 15, y, x + 135, y, rainbow, 10, false);
    for (int w = 1; w <= 4; ++w) CDrawArea_line(area, x + 15, y + 10 + 25 * w, x + 135, y + 25 * w - 5, g, 2 * w);
    CDrawArea_arc(area, x + 75, y + 130, 55, 25, 270, 450, g);
  }

  /* 10: a two-colour tile pattern and a stripe pattern. */
  nextCell(&i, &x, &y);
  {
    const int tile[] = {0x336699, 0x336699, 0xFFFFFF, 0xFFFFFF, 0x336699, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                        0xFFFFFF, 0xFFFFFF, 0x336699, 0x336699, 0xFFFFFF, 0xFFFFFF, 0x336699, 0xFFFFFF};
    const int p = CDrawArea_patternColor(area, tile, 16, 4, x, y);
    CDrawArea_rect(area, x + 15, y + 15, x + 135, y + 65, 0x000000, p, 0);
    const int stripes[] = {0xCC3333, 0xCC3333, 0xCC3333, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const int q = CDrawArea_patternColor(area, stripes, 6, 1, x, y);
    CDrawArea_circle(area, x + 75, y + 105, 32, 32, 0x000000, q);
  }

  /* 11: dashed outlines. */
  nextCell(&i, &x, &y);
  CDrawArea_circle(area, x + 50, y + 50, 35, 35, CDrawArea_dashLineColor(area, 0x000000, ZD_DASH_PATTERN(3, 3)), 0xCCFFCC);
  CDrawArea_rect(area, x + 70, y + 80, x + 135, y + 135, CDrawArea_dashLineColor(area, 0xCC0000, ZD_DASH_PATTERN(10, 5)),
                 0xFFEEEE, 0);

  /* 12: an angle gradient on a ring and on a sector. */
  nextCell(&i, &x, &y);
  {
    const int stops[] = {0, 0xFF0000, 85, 0xFFFF00, 170, 0x00CC66, 256, 0xFF0000};
    const int wheel = CDrawArea_angleGradientColor(area, stops, 8, x + 50, y + 50, 0, 360, 40);
    CDrawArea_ring(area, x + 50, y + 50, 40, 40, 22, 22, 0x000000, wheel);
    const int fan = CDrawArea_angleGradientColor(area, stops, 8, x + 105, y + 105, 30, 150, 40);
    CDrawArea_sector(area, x + 105, y + 105, 40, 40, 30, 150, 0x000000, fan);
  }

  /* 13: brightness steps of a gradient and see-through gradient layers. */
  nextCell(&i, &x, &y);
  {
    const int g = CDrawArea_linearGradientColor(area, x + 15, 0, x + 135, 0, ZD_ARGB(0x80, 0xFF, 0, 0),
                                                ZD_ARGB(0x80, 0, 0, 0xFF), false);
    CDrawArea_rect(area, x + 15, y + 15, x + 135, y + 70, ZD_TRANSPARENT, g, 0);
    const int h = CDrawArea_linearGradientColor(area, 0, y + 15, 0, y + 135, ZD_ARGB(0x80, 0, 0xCC, 0),
                                                ZD_ARGB(0x80, 0xFF, 0xFF, 0), false);
    CDrawArea_rect(area, x + 50, y + 40, x + 100, y + 135, ZD_TRANSPARENT, h, 0);
  }

  /* 14: anti-aliased thin shapes: a fan of hairlines and small circles. */
  nextCell(&i, &x, &y);
  for (int k = 0; k <= 12; ++k)
    CDrawArea_line(area, x + 15, y + 135, x + 15 + 10 * k, y + 15, 0x202060, 1);
  for (int k = 0; k < 5; ++k) CDrawArea_circle(area, x + 110 + 0, y + 40 + 20 * k, 3 + k, 3 + k, 0x000000, 0xFFCC00);

  const bool written = CDrawArea_outPNG(area, "brushes.png");
  CDrawArea_destroy(area);
  if (!written) {
    fprintf(stderr, "brushes.png could not be written\n");
    return 1;
  }
  return 0;
}
