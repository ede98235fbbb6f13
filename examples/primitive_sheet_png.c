/* Draws the primitive sheet of primitive_sheet.c and writes it as a PNG
 * image, primitives.png, into the current folder. */
#include <stdio.h>

#include "primitive_sheet.h"

int main(void) {
  CDrawArea* area = CDrawArea_create();
  if (area == NULL) return 1;
  drawPrimitiveSheet(area);

  const bool written = CDrawArea_out(area, "primitives.png");
  CDrawArea_destroy(area);
  if (!written) {
    fprintf(stderr, "primitives.png could not be written\n");
    return 1;
  }
  return 0;
}
