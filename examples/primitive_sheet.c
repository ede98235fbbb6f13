/* Draws a sheet of every drawing primitive of a drawing surface and every
 * kind of colour it makes (palette entries, plain colours, brightness
 * changes, dashed lines, patterns, linear, radial and angle gradients), one
 * cell each, and writes the recording as a KVG script, primitives.kvg, into
 * the current folder. */
#include <stdio.h>

#include "primitive_sheet.h"

int main(void) {
  CDrawArea* area = CDrawArea_create();
  if (area == NULL) return 1;
  drawPrimitiveSheet(area);

  const bool written = CDrawArea_outKVG(area, "primitives.kvg");
  CDrawArea_destroy(area);
  if (!written) {
    fprintf(stderr, "primitives.kvg could not be written\n");
    return 1;
  }
  return 0;
}
