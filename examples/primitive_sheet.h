/* The primitive sheet shared by the examples: every drawing primitive of a
 * drawing surface and every kind of colour it makes (palette entries, plain
 * colours, brightness changes, dashed lines, patterns, linear, radial and
 * angle gradients), one cell each, on a 750 x 600 surface. */
#pragma once

#include "zudori/zudori.h"

enum { kCell = 150, kColumns = 5, kRows = 4 };

/* The top-left corner of cell i, left to right, then row by row. */
static inline int cellX(int i) { return (i % kColumns) * kCell; }
static inline int cellY(int i) { return (i / kColumns) * kCell; }

/* Moves to the next cell: its corner into x and y. */
static inline void next(int* i, int* x, int* y) {
  *x = cellX(*i);
  *y = cellY(*i);
  ++*i;
}

/* Sizes the surface and draws the whole sheet on it. */
static inline void drawPrimitiveSheet(CDrawArea* area) {
  CDrawArea_setSize(area, kColumns * kCell, kRows * kCell, 0xFFFFFF);

  /* A small palette: background, line, text, then data colours from 8. */
  const int palette[] = {0xFFFFFF, 0x000000, 0x000000, 0x808080, 0x808080, 0x808080, 0x808080,
                         0x808080, 0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00};
  CDrawArea_setColorTable(area, palette, (int)(sizeof palette / sizeof palette[0]), 0);
  const int lineColor = ZD_LINE_COLOR;                /* palette entry 1 */
  const int dataColor = ZD_DATA_COLOR;                /* the first data colour */
  const int wrappedColor = ZD_PALETTE_COLOR(13);      /* wraps onto the data colours */

  /* Grid between the cells. */
  for (int c = 1; c < kColumns; ++c) CDrawArea_vline(area, 0, kRows * kCell - 1, c * kCell, 0xC0C0C0);
  for (int r = 1; r < kRows; ++r) CDrawArea_hline(area, 0, kColumns * kCell - 1, r * kCell, 0xC0C0C0);

  int i = 0;
  int x, y;

  /* 0: lines of growing width. */
  next(&i, &x, &y);
  for (int w = 1; w <= 5; ++w)
    CDrawArea_line(area, x + 15, y + 20 * w, x + 135, y + 20 * w + 15, lineColor, w);

  /* 1: arcs. */
  next(&i, &x, &y);
  CDrawArea_arc(area, x + 75, y + 75, 60, 40, 0, 270, 0x0000CC);
  CDrawArea_arc(area, x + 75, y + 75, 30, 50, -45, 45, 0xCC0000);

  /* 2: rectangles, flat and raised. */
  next(&i, &x, &y);
  CDrawArea_rect(area, x + 15, y + 15, x + 65, y + 65, lineColor, dataColor, 0);
  CDrawArea_rect(area, x + 80, y + 15, x + 135, y + 65, 0x000000, 0x99CCFF, 3);
  CDrawArea_rect(area, x + 15, y + 80, x + 65, y + 135, 0x000000, 0x99CCFF, -3);
  CDrawArea_rect(area, x + 80, y + 80, x + 135, y + 135, 0x000080, 0xFFFFCC, ZUdori_flatBorder(4));

  /* 3: polygons from integer and double arrays. */
  next(&i, &x, &y);
  {
    const int px[] = {x + 20, x + 70, x + 45};
    const int py[] = {y + 130, y + 130, y + 80};
    CDrawArea_polygon2(area, px, 3, py, 3, 0x000000, 0x33CC33);
    const double dx[] = {x + 80.5, x + 135.5, x + 120.0, x + 95.0};
    const double dy[] = {y + 20.0, y + 40.0, y + 70.5, y + 60.5};
    CDrawArea_polygon(area, dx, 4, dy, 4, 0x000000, wrappedColor);
  }

  /* 4: a shape list: a triangle, a circle and an ellipse in one shape. */
  next(&i, &x, &y);
  {
    const int marker = -1073741823;
    const int shape[] = {x + 20, y + 60, x + 70, y + 60, x + 45, y + 15, marker,
                         x + 100, y + 40, 25, marker,
                         x + 75, y + 110, 55, 20};
    CDrawArea_polyShape(area, shape, (int)(sizeof shape / sizeof shape[0]), 0x000000, 0xFFCC66);
  }

  /* 5: a 3D surface face. */
  next(&i, &x, &y);
  CDrawArea_surface(area, x + 20, y + 120, x + 100, y + 120, 30, 60, 0x000000, 0xCCCCFF);

  /* 6: sectors. */
  next(&i, &x, &y);
  CDrawArea_sector(area, x + 75, y + 75, 60, 60, 0, 90, 0x000000, 0xFF6666);
  CDrawArea_sector(area, x + 75, y + 75, 50, 50, 120, 300, 0x000000, 0x66FF66);

  /* 7: a cylinder side. */
  next(&i, &x, &y);
  CDrawArea_cylinder(area, x + 65, y + 50, 45, 15, 0, 70, 90, 270, 0x000000, 0xAACCEE);

  /* 8: circles and ellipses. */
  next(&i, &x, &y);
  CDrawArea_circle(area, x + 50, y + 50, 35, 35, 0x000000, 0xFFFF66);
  CDrawArea_circle(area, x + 95, y + 105, 45, 25, 0x000000, 0x66FFFF);

  /* 9: rings and a ring sector. */
  next(&i, &x, &y);
  CDrawArea_ring(area, x + 50, y + 50, 35, 35, 15, 15, 0x000000, 0xFF99FF);
  CDrawArea_ringSector(area, x + 95, y + 100, 45, 45, 20, 20, 200, 340, 0x000000, 0x9999FF);

  /* 10: brightness changes of one colour. */
  next(&i, &x, &y);
  {
    const int base = 0x3366CC;
    const int shades[] = {CDrawArea_adjustBrightness(area, base, 0.4), CDrawArea_halfColor(area, base),
                          base, CDrawArea_adjustBrightness(area, base, 1.5),
                          CDrawArea_adjustBrightness(area, base, 2.5)};
    for (int k = 0; k < 5; ++k)
      CDrawArea_rect(area, x + 10 + 26 * k, y + 40, x + 32 + 26 * k, y + 110, 0x000000, shades[k], 0);
  }

  /* 11: dashed lines. */
  next(&i, &x, &y);
  {
    const int dashes[] = {ZD_DASH_PATTERN(5, 5), ZD_DASH_PATTERN(10, 10), ZD_DASH_PATTERN(15, 5),
                          ZD_DASH_PATTERN2(2, 2, 2, 2)};
    for (int k = 0; k < 4; ++k)
      CDrawArea_line(area, x + 15, y + 30 + 30 * k, x + 135, y + 30 + 30 * k,
                     CDrawArea_dashLineColor(area, 0x000000, dashes[k]), 2);
  }

  /* 12: a pixel pattern. */
  next(&i, &x, &y);
  {
    const int checks[] = {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF};
    const int pattern = CDrawArea_patternColor(area, checks, 4, 2, x, y);
    CDrawArea_rect(area, x + 15, y + 15, x + 135, y + 135, 0x000000, pattern, 0);
  }

  /* 13: two-colour and multi-stop linear gradients. */
  next(&i, &x, &y);
  {
    const int two = CDrawArea_linearGradientColor(area, x + 15, 0, x + 135, 0, 0xFF0000, 0x0000FF, false);
    CDrawArea_rect(area, x + 15, y + 15, x + 135, y + 65, 0x000000, two, 0);
    const int stops[] = {0, 0xFF0000, 128, 0xFFFF00, 256, 0x00CC00};
    const int many = CDrawArea_linearGradientColor2(area, x, y + 80, x, y + 135, stops, 6, false);
    CDrawArea_rect(area, x + 15, y + 80, x + 135, y + 135, 0x000000, many, 0);
  }

  /* 14: a repeating gradient at an angle. */
  next(&i, &x, &y);
  {
    const int stops[] = {0, 0xFFFFFF, 128, 0x336699, 256, 0xFFFFFF};
    const int stripes = CDrawArea_gradientColor2(area, stops, 6, 45, 0.2, x, y);
    CDrawArea_circle(area, x + 75, y + 75, 60, 60, 0x000000, stripes);
  }

  /* 15: radial gradients. */
  next(&i, &x, &y);
  {
    const int glow = CDrawArea_radialGradientColor(area, x + 50, y + 50, 40, 40, 0xFFFFFF, 0xCC3300, false);
    CDrawArea_circle(area, x + 50, y + 50, 40, 40, 0x000000, glow);
    const int stops[] = {64, 0x00FF00, 256, 0x003300};
    const int rings = CDrawArea_radialGradientColor2(area, x + 100, y + 100, 15, 15, stops, 4, true);
    CDrawArea_circle(area, x + 100, y + 100, 40, 40, 0x000000, rings);
  }

  /* 16: an angle gradient and its banded form (an odd stop count). */
  next(&i, &x, &y);
  {
    const int smooth[] = {0, 0xFF0000, 128, 0x00FF00, 256, 0x0000FF};
    const int wheel = CDrawArea_angleGradientColor(area, smooth, 6, x + 45, y + 45, 0, 360, 35);
    CDrawArea_circle(area, x + 45, y + 45, 35, 35, 0x000000, wheel);
    const int bands[] = {0, 0xFF0000, 85, 0x00FF00, 170, 0x0000FF, 256};
    const int banded = CDrawArea_angleGradientColor(area, bands, 7, x + 105, y + 105, 0, 360, 35);
    CDrawArea_circle(area, x + 105, y + 105, 35, 35, 0x000000, banded);
  }

  /* 17: a gradient given as a list that ends with its last stop. */
  next(&i, &x, &y);
  {
    const int stops[] = {0, 0x000000, 256, 0xFFFFFF};
    const int fade = CDrawArea_gradientColor2a(area, stops, 90, 0.5, x + 15, y);
    CDrawArea_rect(area, x + 15, y + 15, x + 135, y + 135, 0x000000, fade, 0);
  }

  /* 18: transparency: overlapping see-through circles. */
  next(&i, &x, &y);
  CDrawArea_circle(area, x + 55, y + 60, 40, 40, ZD_ARGB(0x80, 0xFF, 0, 0), ZD_ARGB(0x80, 0xFF, 0, 0));
  CDrawArea_circle(area, x + 95, y + 60, 40, 40, ZD_ARGB(0x80, 0, 0, 0xFF), ZD_ARGB(0x80, 0, 0, 0xFF));
  CDrawArea_circle(area, x + 75, y + 95, 40, 40, ZD_ARGB(0x80, 0, 0xFF, 0), ZD_ARGB(0x80, 0, 0xFF, 0));

  /* 19: a clipped fan of lines. */
  next(&i, &x, &y);
  CDrawArea_setClipRect(area, x + 20, y + 20, x + 130, y + 130);
  for (int k = 0; k <= 12; ++k) CDrawArea_hline(area, x, x + kCell, y + 10 * k + 15, dataColor);
  CDrawArea_setClipRect(area, 0, 0, kColumns * kCell - 1, kRows * kCell - 1);
}
