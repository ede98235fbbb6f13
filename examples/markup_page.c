/* A page of GFML markup: font sizes, colours, fonts, sub- and superscript,
 * underlines and backgrounds, a wrapped block in a rounded box, text turned
 * by 0, 30, 90 and 270 degrees, Hebrew and Arabic, built-in symbols and an
 * image inside text. Writes markup_logo.png (the image the page shows) and
 * markup_page.png into the current folder. */
#include <stdio.h>

#include "zudori/zudori.h"

static int report(bool ok, const char* what) {
  if (!ok) fprintf(stderr, "markup_page: %s failed\n", what);
  return ok ? 0 : 1;
}

/* A small picture for the page to show inside a line of text. */
static int writeLogo(void) {
  CDrawArea* logo = CDrawArea_create();
  CDrawArea_setSize(logo, 40, 40, 0x2050A0);
  CDrawArea_circle(logo, 20, 20, 14, 14, 0xFFFFFF, 0xFFC020);
  CDrawArea_rect(logo, 0, 0, 39, 39, 0x102040, ZD_TRANSPARENT, 0);
  const int failed = report(CDrawArea_outPNG(logo, "markup_logo.png"), "writing markup_logo.png");
  CDrawArea_destroy(logo);
  return failed;
}

int main(void) {
  int failures = writeLogo();
  CDrawArea* page = CDrawArea_create();
  CDrawArea_setSize(page, 820, 620, 0xFFFFFF);
  /* Grey anti-aliased text, as the other examples draw it. */
  CDrawArea_setAntiAlias(page, true, 1);
  const char* font = "arial.ttf";

  CDrawArea_text(page, "<*size=22*>Big <*size=15*>medium <*size=10*>small <*size=7*>tiny", font,
                 12, 20, 16, 0x000000);
  CDrawArea_text(page,
                 "<*color=CC0000*>red <*color=008800*>green <*color=0000CC*>blue "
                 "<*color=80FF6600*>half-transparent orange <*color*>and black",
                 font, 13, 20, 56, 0x000000);
  CDrawArea_text(page,
                 "<*font=times.ttf*>Times New Roman<*/font*>, <*font=cour.ttf*>Courier New<*/font*>,"
                 " <*font=arialbd.ttf*>Arial bold<*/font*>, <*font=Arial Italic*>Arial italic<*/font*>,"
                 " <*font=Arial Bold Italic*>both<*/font*>",
                 font, 13, 20, 86, 0x000000);
  CDrawArea_text(page,
                 "E = mc<*font,super*>2<*/font*>,  H<*font,sub*>2<*/font*>O,  "
                 "<*underline=1*>underlined<*underline=0*>,  <*bgcolor=FFF080*>highlighted<*bgcolor=FF000000*>,"
                 "  a<*advance=30*>gap",
                 font, 14, 20, 116, 0x000000);
  CDrawArea_text(page,
                 "<*block,width=260,halign=center,bgcolor=FFF4D0,edgecolor=806000,margin=8,"
                 "roundedcorners=10*>A centred block of text that wraps within its width and "
                 "sits in a rounded box with a margin.<*/*>",
                 font, 11, 20, 160, 0x402000);
  CDrawArea_text(page,
                 "<*block,width=200,halign=right,truncate=2,bgcolor=E8F0FF,margin=4*>This "
                 "right-aligned block is cut after two lines, so the rest of this sentence "
                 "never shows.<*/*>",
                 font, 11, 320, 160, 0x000040);

  /* Turned text: the anchor (the centre) is marked with a red dot. */
  const double angles[] = {0, 30, 90, 270};
  for (int i = 0; i < 4; ++i) {
    char text[64];
    snprintf(text, sizeof text, "turned %d\xC2\xB0", (int)angles[i]);
    const int x = 120 + i * 170;
    CDrawArea_text2(page, text, font, 0, 14, 14, angles[i], false, x, 330, 0x204080, ZD_CENTER);
    CDrawArea_circle(page, x, 330, 2, 2, 0xFF0000, 0xFF0000);
  }

  CDrawArea_text(page,
                 "Hebrew: \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D 123,  "
                 "Arabic: \xD8\xA7\xD9\x84\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 "
                 "\xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85",
                 "arial.ttf;DejaVuSans.ttf", 16, 20, 420, 0x000000);
  CDrawArea_text(page,
                 "<*block,rtl=2,bgcolor=F0F0F0,margin=4*>\xD7\x9E\xD7\x97\xD7\x99\xD7\xA8: 42 "
                 "(\xD7\xA9\xD7\xA7\xD7\x9C)<*/*>",
                 "arial.ttf;DejaVuSans.ttf", 16, 520, 420, 0x000000);
  CDrawArea_text(page,
                 "Symbols <*img=@square,size=12,color=CC0000*> <*img=@diamond,size=14,color=00AA00*>"
                 " <*img=@star(5),size=18,color=FFAA00,edgecolor=805000*>"
                 " <*img=@circle,size=13,color=3366CC*> <*img=@triangle,size=14,color=AA00AA*>"
                 " and an image <*img=markup_logo.png,height=28*> in a line of text.",
                 font, 14, 20, 480, 0x000000);

  /* The same kind of text, laid out once, measured and drawn twice. */
  CTTFText* tag = CDrawArea_text3(page, "<*bgcolor=203040,color=FFFFFF*> measured label ", font, 12);
  const int w = CTTFText_getWidth(tag);
  const int h = CTTFText_getHeight(tag);
  CTTFText_draw(tag, 20, 540, 0x000000, ZD_TOP_LEFT);
  CTTFText_draw(tag, 40 + w, 540, 0x000000, ZD_TOP_LEFT);
  CDrawArea_rect(page, 20, 540, 20 + w - 1, 540 + h - 1, 0xFF0000, ZD_TRANSPARENT, 0);
  CDrawArea_close(page, tag);

  failures += report(CDrawArea_outPNG(page, "markup_page.png"), "writing markup_page.png");
  CDrawArea_destroy(page);
  return failures == 0 ? 0 : 1;
}
