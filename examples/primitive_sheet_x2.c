/* Draws the primitive sheet of primitive_sheet.c at twice the resolution:
 * the output option "bmpscale=2" makes every raster output replay the
 * drawing at double scale, so the same calls give a 1500 x 1200 image,
 * primitives_x2.png, in the current folder. */
#include <stdio.h>

#include "primitive_sheet.h"

int main(void) {
  CDrawArea* area = CDrawArea_create();
  if (area == NULL) return 1;
  CDrawArea_setOutputOptions(area, "bmpscale=2");
  drawPrimitiveSheet(area);

  const bool written = CDrawArea_outPNG(area, "primitives_x2.png");
  CDrawArea_destroy(area);
  if (!written) {
    fprintf(stderr, "primitives_x2.png could not be written\n");
    return 1;
  }
  return 0;
}
