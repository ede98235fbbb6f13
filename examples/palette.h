/* The data colours of the examples, in one place.
 *
 * The library's own palette starts with saturated red and green side by
 * side, the pair that readers with red-green colour blindness (about one man
 * in twelve) cannot tell apart. The examples use Paul Tol's "muted"
 * qualitative scheme instead: nine colours chosen to stay distinct under the
 * common forms of colour blindness and in greyscale print, and soft enough
 * for large filled areas such as pie sectors. They are listed light and dark
 * in turn, so that neighbouring sectors, bars and levels stand apart.
 *
 * useExamplePalette writes them into the chart's palette from entry 8, the
 * first data colour, so that layers, sectors and nodes without a colour of
 * their own take them in order. Charts that name their colours outright can
 * still take them from examplePalette. */
#ifndef ZUDORI_EXAMPLES_PALETTE_H
#define ZUDORI_EXAMPLES_PALETTE_H

#include "zudori/zudori.h"

enum { kExamplePaletteCount = 9, kFirstDataColor = 8 };

static const int examplePalette[kExamplePaletteCount] = {
    0xCC6677, /* rose */
    0x332288, /* indigo */
    0xDDCC77, /* sand */
    0x117733, /* green */
    0x88CCEE, /* cyan */
    0x882255, /* wine */
    0x44AA99, /* teal */
    0x999933, /* olive */
    0xAA4499, /* purple */
};

static inline void useExamplePalette(CBaseChart* chart) {
  CBaseChart_setColors(chart, kFirstDataColor, examplePalette, kExamplePaletteCount);
}

#endif
