/* Images in and out: draws two pictures and writes them into the current
 * folder as image_merge_a.png and image_merge_b.jpg, loads both back,
 * wraps a third copy around a sphere, and merges them onto one page, scaled
 * and turned. The page is written as merged.png, merged.jpg, merged.gif and
 * merged.wbmp into the current folder. */
#include <stdio.h>

#include "zudori/zudori.h"

/* A picture of w x h: a sky gradient, a sun, hills and a frame. */
static void drawPicture(CDrawArea* a, int w, int h, int hillColor) {
  CDrawArea_setSize(a, w, h, 0xFFFFFF);
  const int sky = CDrawArea_linearGradientColor(a, 0, 0, 0, h, 0x3070D0, 0xD0E8FF, false);
  CDrawArea_rect(a, 0, 0, w - 1, h - 1, sky, sky, 0);
  CDrawArea_circle(a, w * 3 / 4, h / 4, h / 8, h / 8, 0xE0A000, 0xFFD030);
  const double hx[] = {0, w * 0.3, w * 0.55, w * 0.8, w, w, 0};
  const double hy[] = {h * 0.7, h * 0.45, h * 0.65, h * 0.5, h * 0.7, h, h};
  CDrawArea_polygon(a, hx, 7, hy, 7, hillColor, hillColor);
  CDrawArea_rect(a, 0, 0, w - 1, h - 1, 0x202020, ZD_TRANSPARENT, 0);
}

static int report(bool ok, const char* what) {
  if (!ok) fprintf(stderr, "image_merge: %s failed\n", what);
  return ok ? 0 : 1;
}

int main(void) {
  int failures = 0;
  CDrawArea* a = CDrawArea_create();
  CDrawArea* b = CDrawArea_create();
  drawPicture(a, 240, 160, 0x2E8B3A);
  drawPicture(b, 180, 120, 0x8B5A2E);
  failures += report(CDrawArea_outPNG(a, "image_merge_a.png"), "writing image_merge_a.png");
  failures += report(CDrawArea_outJPG(b, "image_merge_b.jpg", 90), "writing image_merge_b.jpg");
  CDrawArea_destroy(a);
  CDrawArea_destroy(b);

  /* Load them back: the surfaces take the images' sizes. */
  CDrawArea* png = CDrawArea_create();
  CDrawArea* jpeg = CDrawArea_create();
  CDrawArea* globe = CDrawArea_create();
  failures += report(CDrawArea_load(png, "image_merge_a.png"), "loading the PNG");
  failures += report(CDrawArea_loadJPG(jpeg, "image_merge_b.jpg"), "loading the JPEG");
  failures += report(CDrawArea_loadPNG(globe, "image_merge_a.png"), "loading the PNG again");

  /* Warps act on the raster image only, so the warped copy is taken back
   * as PNG bytes before it is merged. The PNG keeps no transparency, so the
   * uncovered part takes the page colour. */
  CDrawArea_sphereTransform(globe, 160, 160, 0xF0F0F0, 1, 1);
  CDrawArea* warped = CDrawArea_create();
  {
    const char* data = NULL;
    int length = 0;
    failures += report(CDrawArea_outPNG2(globe, &data, &length) &&
                           CDrawArea_load2(warped, data, length, -1),
                       "taking the warped copy");
  }

  /* Turn the JPEG picture by 30 degrees about its centre, inside a larger
   * transparent surface so that its corners stay in view. */
  CDrawArea* holder = CDrawArea_create();
  CDrawArea_setSize(holder, 220, 220, ZD_TRANSPARENT);
  CDrawArea_merge(holder, jpeg, 110, 110, ZD_CENTER, 0);
  CDrawArea_rotate(holder, 30, -1, -1, ZD_TRANSPARENT, 1, 1);

  CDrawArea* page = CDrawArea_create();
  CDrawArea_setSize(page, 640, 420, 0xF0F0F0);
  CDrawArea_clone(png, page, 20, 20, ZD_TOP_LEFT, 300, 200);   /* scaled up by a quarter */
  CDrawArea_clone(png, page, 620, 20, ZD_TOP_RIGHT, 120, 80); /* scaled down by half */
  CDrawArea_merge(page, holder, 480, 290, ZD_CENTER, 0);   /* turned, centred there */
  CDrawArea_merge(page, warped, 20, 400, ZD_BOTTOM_LEFT, 0);   /* warped */

  failures += report(CDrawArea_outPNG(page, "merged.png"), "writing merged.png");
  failures += report(CDrawArea_outJPG(page, "merged.jpg", 85), "writing merged.jpg");
  failures += report(CDrawArea_outGIF(page, "merged.gif"), "writing merged.gif");
  failures += report(CDrawArea_outWMP(page, "merged.wbmp"), "writing merged.wbmp");

  CDrawArea_destroy(page);
  CDrawArea_destroy(holder);
  CDrawArea_destroy(warped);
  CDrawArea_destroy(globe);
  CDrawArea_destroy(jpeg);
  CDrawArea_destroy(png);
  return failures == 0 ? 0 : 1;
}
