/* The pictures and the printout of docs/markup.md, the reference of the text
 * markup: docs_markup_runs.png (run tags), docs_markup_blocks.png (blocks,
 * images, symbols, right-to-left text) and docs_markup.txt (measured sizes),
 * written into the current folder. The page shows the code between the
 * sample marks. */
#include <stdio.h>

#include "zudori/zudori.h"

static int report(bool ok, const char* what) {
  if (!ok) fprintf(stderr, "docs_markup: %s failed\n", what);
  return ok ? 0 : 1;
}

static int drawRuns(void) {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 600, 200, 0xFFFFFF);
  /* Grey anti-aliased text, as the other examples draw it. */
  CDrawArea_setAntiAlias(area, true, 1);
  /* sample runs */
  const char* lines[] = {
      "<*size=20*>Big, <*size=14*>medium <*size=9*>and small",
      "<*color=CC0000*>red, <*color=2266CC*>blue, <*color=802266CC*>half-transparent blue",
      "<*font=timesbd.ttf*>Times bold<*/font*>, <*font=Courier New*>Courier New<*/font*>, "
      "<*font=italic*>the italic font<*/font*>, back to the text's font",
      "H<*font,sub*>2<*/font*>O and x<*font,super*>2<*/font*> + 1",
      "<*underline=1*>underlined<*underline=0*>, <*bgcolor=FFF080*>on yellow<*bgcolor=FF000000*>,"
      " a<*advance=30*>gap, <*yoffset=4*>4 pixels up<*yoffset=0*> and back",
  };
  for (int i = 0; i < 5; ++i)
    CDrawArea_text(area, lines[i], "arial.ttf", 13, 12, 12 + 38 * i, 0x000000);
  /* end runs */
  const int failed = report(CDrawArea_outPNG(area, "docs_markup_runs.png"), "docs_markup_runs.png");
  CDrawArea_destroy(area);
  return failed;
}

static int drawBlocks(void) {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 600, 246, 0xFFFFFF);
  CDrawArea_setAntiAlias(area, true, 1);
  /* sample logo */
  /* A picture that texts of this surface show as <*img=@/logo*>. */
  CDrawArea* logo = CDrawArea_create();
  CDrawArea_setSize(logo, 24, 24, 0x2050A0);
  CDrawArea_circle(logo, 12, 12, 8, 8, 0xFFFFFF, 0xFFC020);
  CDrawArea_setResource2(area, "logo", logo);
  CDrawArea_destroy(logo);
  /* end logo */
  /* sample blocks */
  const char* font = "arial.ttf;DejaVuSans.ttf";
  CDrawArea_text(area,
                 "<*block,width=250,halign=center,bgcolor=FFF4D0,edgecolor=806000,margin=8,"
                 "roundedcorners=10*>A centred block that wraps within its width of 250 "
                 "pixels, in a rounded box with a margin of 8.<*/*>",
                 font, 11, 12, 12, 0x402000);
  CDrawArea_text(area,
                 "<*block,width=260,halign=right,truncate=2,bgcolor=E8F0FF,margin=4*>A "
                 "right-aligned block cut after two lines, so that the rest of this "
                 "sentence never shows.<*/*>",
                 font, 11, 320, 12, 0x000040);
  CDrawArea_text(area,
                 "Symbols <*img=@square,size=12,color=CC0000*> <*img=@diamond,size=14,color=00AA00*>"
                 " <*img=@star(5),size=18,color=FFAA00,edgecolor=805000*>"
                 " <*img=@circle,size=13,color=3366CC*> and a picture <*img=@/logo*> in a line",
                 font, 14, 12, 100, 0x000000);
  CDrawArea_text(area,
                 "Line one<*br*>line two, then <*block,bgcolor=E0E0E0,margin=2*>a block<*br*>"
                 "of two lines<*/*> inside line two",
                 font, 12, 12, 140, 0x000000);
  CDrawArea_text(area,
                 "Hebrew in a line: \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123 "
                 "<*block,rtl=2,bgcolor=F0F0F0,margin=4*>\xD7\x9E\xD7\x97\xD7\x99\xD7\xA8: 42 "
                 "(\xD7\xA9\xD7\xA7\xD7\x9C)<*/*>",
                 font, 14, 12, 210, 0x000000);
  /* end blocks */
  const int failed =
      report(CDrawArea_outPNG(area, "docs_markup_blocks.png"), "docs_markup_blocks.png");
  CDrawArea_destroy(area);
  return failed;
}

/* The sizes of texts whose size the markup fixes, whatever the font. */
static int writeSizes(void) {
  FILE* out = fopen("docs_markup.txt", "w");
  if (!out) return report(false, "writing docs_markup.txt");
  CDrawArea* area = CDrawArea_create();
  fputs("== sizes ==\n", out);
  /* sample sizes */
  const char* texts[] = {
      "<*img=@square*>",
      "<*img=@star(5),size=18*>",
      "<*img=@square,width=10,height=20*>",
      "<*block,size=50*>Ab<*/*>",
      "<*block,width=120,height=30,margin=8*>Ab<*/*>",
      "<*block,width=120,height=30,angle=90*>Ab<*/*>",
  };
  for (int i = 0; i < 6; ++i) {
    CTTFText* text = CDrawArea_text3(area, texts[i], "arial.ttf", 12);
    fprintf(out, "%-48s %d x %d\n", texts[i], CTTFText_getWidth(text), CTTFText_getHeight(text));
    CTTFText_destroy(text);
  }
  /* end sizes */
  CDrawArea_destroy(area);
  return report(fclose(out) == 0, "writing docs_markup.txt");
}

int main(void) {
  int failures = drawRuns();
  failures += drawBlocks();
  failures += writeSizes();
  return failures == 0 ? 0 : 1;
}
