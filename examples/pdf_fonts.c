/* PDF text in its own fonts: writes fonts.pdf, with every face embedded as a
 * subset of only the glyphs its text uses, and fonts.png, the same drawing
 * as an image, into the current folder. The lines show Liberation Sans,
 * Serif and Mono, DejaVu Sans with accents, Greek and a character past
 * U+FFFF, FreeSans from an OpenType (CFF) file, DejaVu Sans in a synthetic
 * bold and a synthetic italic (the file has neither style: the PDF slants
 * the text and strokes its outline), and a right-to-left line of Hebrew.
 * Copying the text out of the PDF gives the same characters back. */
#include <stdio.h>

#include "zudori/zudori.h"

struct Line {
  const char* font;
  const char* text;
};

int main(void) {
  static const struct Line lines[] = {
      {"LiberationSans-Regular.ttf", "Liberation Sans: The quick brown fox jumps over the lazy dog"},
      {"LiberationSerif-Regular.ttf", "Liberation Serif: Pack my box with five dozen liquor jugs"},
      {"LiberationMono-Regular.ttf", "Liberation Mono: 0123456789 {}[]() <=> +-*/"},
      {"DejaVuSans.ttf", "DejaVu Sans: Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9""e, "
                         "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xCE\xB1\xCE\xB2\xCE\xB3, "
                         "\xF0\x9D\x90\x80\xF0\x9D\x90\x81"},
      {"FreeSans.otf", "FreeSans (OpenType CFF): Sphinx of black quartz, judge my vow"},
      {"DejaVuSans.ttf Bold", "DejaVu Sans, synthetic bold"},
      {"DejaVuSans.ttf Italic", "DejaVu Sans, synthetic italic"},
      {"DejaVuSans.ttf", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D "
                         "(right to left)"},
  };
  CDrawArea* area = CDrawArea_create();
  if (area == NULL) return 1;
  CDrawArea_setSize(area, 760, 420, 0xFFFFFF);
  /* Grey anti-aliased text, as the other examples draw it. */
  CDrawArea_setAntiAlias(area, true, 1);
  CDrawArea_text(area, "Embedded fonts", "LiberationSans-Bold.ttf", 18, 20, 14, 0x203050);
  for (int i = 0; i < (int)(sizeof lines / sizeof lines[0]); ++i)
    CDrawArea_text(area, lines[i].text, lines[i].font, 14, 20, 60 + 42 * i, 0x000000);
  bool ok = CDrawArea_outPDF(area, "fonts.pdf");
  ok = CDrawArea_outPNG(area, "fonts.png") && ok;
  CDrawArea_destroy(area);
  if (!ok) fprintf(stderr, "pdf_fonts: writing fonts.pdf or fonts.png failed\n");
  return ok ? 0 : 1;
}
